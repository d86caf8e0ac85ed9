/*
 * Connects a compile's parsed problems to the script. setReading() stores them and marks those
 * whose file is the open script. jumpTo() opens the problem's file when it is another one, selects
 * its line and reports the problem in the status bar. step() cycles through the problems that have
 * a valid place, starting from m_current: the index last jumped to, or -1 after clear() or a new
 * reading. Reported lines count from 1 and editor lines from 0, hence the -1 when marking and
 * jumping.
 */
#include "build/ProblemNavigator.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "build/ProblemMarks.h"
#include "editor/ScriptEditor.h"
#include "lang/ResourceStrings.h"
#include "ui/Document.h"
#include "ui/ReportPane.h"
#include "ui/WindowHost.h"

namespace {
bool sameFile(const QString &a, const QString &b)
{
    // Empty names never match, so a problem without a file never counts as the script's, even when
    // the script's name is empty too.
    if (a.isEmpty() || b.isEmpty())
        return false;
    // Comparing QFileInfo also matches two different spellings of one path, which plain string
    // equality misses.
    return a == b || QFileInfo(a) == QFileInfo(b);
}

QString describe(const ReportProblem &p)
{
    // Only the first line of a multi-line message goes into the status bar and the tool tip.
    const QString first = p.text.section(QLatin1Char('\n'), 0, 0);
    if (p.isError())
        return resourceString(ResProblemError).arg(first);
    // A warning numbered 0 uses the text without a number.
    if (p.number)
        return resourceString(ResProblemWarningNumber).arg(p.number).arg(first);
    return resourceString(ResProblemWarning).arg(first);
}
} // namespace

ProblemNavigator::ProblemNavigator(WindowHost &host, Document &document, ScriptEditor &editor, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_document(document)
    , m_editor(&editor)
    , m_marks(new ProblemMarks(editor, this))
{}

ProblemNavigator::~ProblemNavigator() = default;

void ProblemNavigator::clear()
{
    m_reading = ReportReading();
    m_current = -1;
    m_marks->clear();
}

void ProblemNavigator::setReading(const ReportReading &reading)
{
    m_reading = reading;
    m_current = -1;
    markScript();
}

void ProblemNavigator::scriptLoaded()
{
    markScript();
}

void ProblemNavigator::markScript()
{
    m_marks->clear();
    const QString script = m_document.scriptFileName();
    for (int i = 0; i < m_reading.problems.size(); ++i) {
        const ReportProblem &p = m_reading.problems[i];
        if (p.place.line > 0 && sameFile(p.place.file, script))
            m_marks->add(p.place.line - 1, p.isError(), describe(p), i);
    }
    m_marks->fitMargin();
}

bool ProblemNavigator::goToLine(int line)
{
    if (!m_editor)
        return false;
    if (m_editor->goToLine(line, ScriptEditor::LineTarget::Select))
        return true;
    m_host.showStatus(resourceString(ResNoSuchLine)
                          .arg(QFileInfo(m_document.scriptFileName()).fileName())
                          .arg(line + 1)
                          .arg(m_editor->lineCount()));
    return false;
}

bool ProblemNavigator::jumpTo(int problem)
{
    if (problem < 0 || problem >= m_reading.problems.size())
        return false;
    m_current = problem;
    const ReportProblem &p = m_reading.problems[problem];
    const QString where = describe(p);
    // A problem in another file needs that file to exist before Document opens it. m_current
    // already names this problem when the open fails.
    if (!sameFile(p.place.file, m_document.scriptFileName())) {
        if (!QFileInfo(p.place.file).isFile()) {
            m_host.showStatus(resourceString(ResCannotFind).arg(QDir::toNativeSeparators(p.place.file)));
            return false;
        }
        if (!m_document.open(p.place.file, OpenReason::Jump))
            return false;
    }
    // A place without a line still counts as reached: the right file is open and the description
    // is shown.
    if (p.place.line <= 0) {
        m_host.showStatus(where);
        return true;
    }
    // A marked line is preferred because it follows edits made since the compile; the reported
    // line is the fallback.
    const int marked = m_marks->lineOf(problem);
    if (!goToLine(marked >= 0 ? marked : p.place.line - 1))
        return false;
    m_host.showStatus(where);
    return true;
}

void ProblemNavigator::step(int direction)
{
    // Indices are collected in ascending order, which the binary searches below require.
    QList<int> reachable;
    for (int i = 0; i < m_reading.problems.size(); ++i)
        if (m_reading.problems[i].place.isValid())
            reachable << i;
    if (reachable.isEmpty()) {
        m_host.showStatus(resourceString(ResNoProblems));
        return;
    }
    int next;
    if (direction > 0) {
        // Forward means the first reachable index above m_current, wrapping to the first. With
        // reachable {2, 5, 9}: from 5 the next is 9, from 9 it wraps to 2, and from -1 it is 2.
        auto it = std::upper_bound(reachable.begin(), reachable.end(), m_current);
        next = it == reachable.end() ? reachable.first() : *it;
    } else {
        auto it = std::lower_bound(reachable.begin(), reachable.end(), m_current);
        // Backward means the last reachable index below m_current, wrapping to the last. From -1
        // it is the last. With {2, 5, 9}: from 5 the result is 2, and from 2 it wraps to 9.
        next = (m_current < 0 || it == reachable.begin()) ? reachable.last() : *std::prev(it);
    }
    // The report follows, so the pane shows which problem this is.
    if (const QList<qsizetype> &lines = m_reading.problems[next].reportLines; !lines.isEmpty())
        m_host.reportPane().showLine(lines.first());
    // The result is not needed here: on failure, jumpTo() either shows the reason in the status
    // bar itself or leaves it to Document.
    jumpTo(next);
}

void ProblemNavigator::NextProblemActExecute()
{
    step(1);
}

void ProblemNavigator::PrevProblemActExecute()
{
    step(-1);
}
