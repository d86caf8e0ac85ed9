#pragma once
#include <QObject>

#include <vector>

#include "build/ReportReader.h"

class EditorTheme;
class ReportPane;

// Makes the lines of a report that lead to a place the pane's links and says which problem a
// followed link leads to. The pane forgets them when its text is replaced.
class ReportLinks : public QObject
{
    Q_OBJECT
public:
    explicit ReportLinks(ReportPane &pane, QObject *parent = nullptr);
    ~ReportLinks() override;

    // The pane must hold the report; lines after it (the summary) lead nowhere.
    void setReport(const ReportReading &reading);
    void clear();
    bool isLink(qsizetype line) const;
    // The problem whose place a pane line leads to; -1 when none.
    int problemOfLine(qsizetype line) const;
    // The links' colour from the theme.
    void applyTheme(const EditorTheme &theme);

signals:
    void problemActivated(int problem);

private:
    ReportPane &m_pane;
    std::vector<int> m_problemOfLine;
};
