/*
 * Maps report pane lines back to problem indices, so that a click on a link line emits
 * problemActivated. setReport() sizes a table to the highest report line any problem cites. For
 * each line it stores the first problem with a valid place, and gives the pane one link flag per
 * line.
 */
#include "build/ReportLinks.h"

#include <QPointer>

#include "highlighter/EditorTheme.h"
#include "ui/ReportPane.h"

ReportLinks::ReportLinks(ReportPane &pane, QObject *parent)
    : QObject(parent)
    , m_pane(pane)
{
    // The handler holds a QPointer, so a click after this object is destroyed does nothing.
    m_pane.setLinkHandler([self = QPointer<ReportLinks>(this)](qsizetype line) {
        if (!self)
            return;
        if (const int problem = self->problemOfLine(line); problem >= 0)
            emit self->problemActivated(problem);
    });
}

ReportLinks::~ReportLinks() = default;

void ReportLinks::applyTheme(const EditorTheme &theme)
{
    m_pane.setLinkColor(theme.link());
}

void ReportLinks::setReport(const ReportReading &reading)
{
    qsizetype last = -1;
    for (const ReportProblem &p : reading.problems)
        for (qsizetype line : p.reportLines)
            last = qMax(last, line);
    // With no problems, last stays -1 and the table is empty.
    m_problemOfLine.assign(size_t(last + 1), -1);
    std::vector<bool> links(m_problemOfLine.size(), false);
    for (int i = 0; i < reading.problems.size(); ++i) {
        if (!reading.problems[i].place.isValid())
            continue;
        for (qsizetype line : reading.problems[i].reportLines) {
            // When two problems cite one line, the lower index keeps it.
            if (m_problemOfLine[size_t(line)] < 0)
                m_problemOfLine[size_t(line)] = i;
            links[size_t(line)] = true;
        }
    }
    m_pane.setLinkLines(std::move(links));
}

void ReportLinks::clear()
{
    m_problemOfLine.clear();
    m_pane.setLinkLines({});
}

// Returns -1 for a line the pane no longer marks as a link or one beyond the table.
int ReportLinks::problemOfLine(qsizetype line) const
{
    // The pane's links end with the text they were made for.
    if (!m_pane.isLinkLine(line) || line >= qsizetype(m_problemOfLine.size()))
        return -1;
    return m_problemOfLine[size_t(line)];
}

bool ReportLinks::isLink(qsizetype line) const
{
    return problemOfLine(line) >= 0;
}
