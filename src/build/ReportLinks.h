#pragma once
#include <QObject>
#include <QPointer>
#include <QTextCharFormat>

#include <vector>

#include "build/ReportReader.h"

class EditorTheme;
class QPlainTextEdit;
class QTextCursor;
class QTextDocument;

// The report lines of a pane, counted as ReportText counts them, whichever way the pane groups
// them into blocks.
qsizetype paneLineAt(const QTextCursor &cursor);
// The cursor selecting one pane line; a null cursor when the pane has no such line.
QTextCursor paneLineCursor(QTextDocument *document, qsizetype line);

// Makes the lines of a report that lead to a place look like links (colour, underline, a pointing
// hand) and reports a double-click or Enter on one. Forgets the report when the pane's text is
// replaced.
class ReportLinks : public QObject
{
    Q_OBJECT
public:
    explicit ReportLinks(QPlainTextEdit *pane, QObject *parent = nullptr);
    ~ReportLinks() override;

    // The pane must hold the report; lines after it (the summary) lead nowhere.
    void setReport(const ReportReading &reading);
    void clear();
    bool isLink(qsizetype line) const;
    // The problem whose place a pane line leads to; -1 when none.
    int problemOfLine(qsizetype line) const;
    // The links' colour from the theme; the lines in view are drawn again.
    void applyTheme(const EditorTheme &theme);

signals:
    void problemActivated(int problem);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void activate(qsizetype line);
    void markVisibleLinks();

    QPointer<QPlainTextEdit> m_pane;
    QTextCharFormat m_linkFormat;
    qsizetype m_shownFrom = -1; // first line in view when the links were last drawn; -1: none
    int m_shownHeight = 0;
    std::vector<int> m_problemOfLine;
    bool m_hand = false;
};
