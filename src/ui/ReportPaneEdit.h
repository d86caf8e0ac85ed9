#pragma once
#include <QMargins>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCharFormat>
#include <QTextCursor>

#include "ui/ReportPane.h"

class QPushButton;

// Past this many lines a report is held PaneLinesPerBlock lines to a text block.
inline constexpr int PaneGroupingFrom = 4096;
inline constexpr int PaneLinesPerBlock = 64;

// The report lines of a pane, counted as the report's text counts them, whichever way the pane
// groups them into blocks.
qsizetype paneLineAt(const QTextCursor &cursor);
// The cursor selecting one pane line; a null cursor when the pane has no such line.
QTextCursor paneLineCursor(QTextDocument *document, qsizetype line);

// The report pane (Memo1): read-only text that holds a large report cheaply, draws only the links
// in view, and makes room for the Stop button beside its text.
class ReportPaneEdit : public QPlainTextEdit, public ReportPane
{
    Q_OBJECT
public:
    explicit ReportPaneEdit(QWidget *parent = nullptr);
    ~ReportPaneEdit() override;

    void clear() override;
    void beginText(qsizetype lineCount) override;
    void addText(const QString &piece) override;
    void endText() override;
    void appendLine(const QString &line) override;
    QString text() const override;
    void showLine(qsizetype line) override;
    void setLinkLines(std::vector<bool> isLink) override;
    bool isLinkLine(qsizetype line) const override;
    void setLinkColor(const QColor &color) override;
    void setLinkHandler(std::function<void(qsizetype line)> handler) override;
    void showStopButton(std::function<void()> stop) override;
    void hideStopButton() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void dropLinks();
    void markVisibleLinks();
    void placeStopButton();
    bool activate(qsizetype line);

    // Filling
    QTextCursor m_fill;
    bool m_group = false;
    int m_inBlock = 0;
    bool m_undo = false;
    // Links
    std::vector<bool> m_links;
    std::function<void(qsizetype)> m_linkHandler;
    QTextCharFormat m_linkFormat;
    qsizetype m_shownFrom = -1; // first line in view when the links were last drawn; -1: none
    int m_shownHeight = 0;
    bool m_hand = false;
    // Stop
    QPointer<QPushButton> m_stopButton;
    QMargins m_margins;
};
