#include "build/ProblemNavigator.h"

#include <Qsci/qsciscintilla.h>

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>

#include <algorithm>

#include "build/ProblemMarks.h"
#include "build/ReportLinks.h"
#include "lang/ResourceStrings.h"
#include "ui/Document.h"
#include "ui/Prompter.h"
#include "ui/WindowHost.h"

namespace {
using SCI = QsciScintillaBase;

bool sameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    return a == b || QFileInfo(a) == QFileInfo(b);
}

QString describe(const ReportProblem &p)
{
    const QString first = p.text.section(QLatin1Char('\n'), 0, 0);
    if (p.isError())
        return resourceString(ResProblemError).arg(first);
    if (p.number)
        return resourceString(ResProblemWarningNumber).arg(p.number).arg(first);
    return resourceString(ResProblemWarning).arg(first);
}
} // namespace

ProblemNavigator::ProblemNavigator(WindowHost &host, Document &document, QsciScintilla *editor, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_document(document)
    , m_editor(editor)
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

bool ProblemNavigator::goToLine(int line, LineTarget target)
{
    if (!m_editor)
        return false;
    if (line < 0 || line >= m_editor->lines()) {
        m_host.showStatus(resourceString(ResNoSuchLine)
                              .arg(QFileInfo(m_document.scriptFileName()).fileName())
                              .arg(line + 1)
                              .arg(m_editor->lines()));
        return false;
    }
    const long start = m_editor->SendScintilla(SCI::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end = m_editor->SendScintilla(SCI::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    if (target == LineTarget::Select)
        m_editor->SendScintilla(SCI::SCI_SETSEL, static_cast<unsigned long>(end), start);
    else // the next key typed must not replace the line
        m_editor->SendScintilla(SCI::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(start));
    // Into the middle of the view, counting wrapped rows as the view does.
    const long shown = m_editor->SendScintilla(SCI::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(line));
    const long rows = m_editor->SendScintilla(SCI::SCI_LINESONSCREEN);
    m_editor->SendScintilla(SCI::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(qMax(0L, shown - rows / 2)));
    m_editor->setFocus();
    return true;
}

bool ProblemNavigator::jumpTo(int problem)
{
    if (problem < 0 || problem >= m_reading.problems.size())
        return false;
    m_current = problem;
    const ReportProblem &p = m_reading.problems[problem];
    const QString where = describe(p);
    if (!sameFile(p.place.file, m_document.scriptFileName())) {
        if (!QFileInfo(p.place.file).isFile()) {
            m_host.showStatus(resourceString(ResCannotFind).arg(QDir::toNativeSeparators(p.place.file)));
            return false;
        }
        if (!m_document.open(p.place.file, OpenReason::Jump))
            return false;
    }
    if (p.place.line <= 0) {
        m_host.showStatus(where);
        return true;
    }
    const int marked = m_marks->lineOf(problem);
    if (!goToLine(marked >= 0 ? marked : p.place.line - 1))
        return false;
    m_host.showStatus(where);
    return true;
}

void ProblemNavigator::step(int direction)
{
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
        auto it = std::upper_bound(reachable.begin(), reachable.end(), m_current);
        next = it == reachable.end() ? reachable.first() : *it;
    } else {
        auto it = std::lower_bound(reachable.begin(), reachable.end(), m_current);
        next = (m_current < 0 || it == reachable.begin()) ? reachable.last() : *std::prev(it);
    }
    // The report follows, so the pane shows which problem this is.
    if (QPlainTextEdit *pane = m_host.outputPane()) {
        const QList<qsizetype> &lines = m_reading.problems[next].reportLines;
        const QTextCursor line = lines.isEmpty() ? QTextCursor() : paneLineCursor(pane->document(), lines.first());
        if (!line.isNull()) {
            pane->setTextCursor(line);
            pane->ensureCursorVisible();
        }
    }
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

void ProblemNavigator::GotoLineActExecute()
{
    if (!m_editor)
        return;
    int line = 0, index = 0;
    m_editor->getCursorPosition(&line, &index);
    NumberRequest request;
    request.caption = resourceString(ResGotoLineCaption);
    request.label = resourceString(ResGotoLineLabel).arg(m_editor->lines());
    request.value = line + 1;
    request.minimum = 1;
    request.maximum = m_editor->lines();
    request.owner = m_host.ownerWindow();
    if (const auto chosen = m_host.prompter().number(request))
        goToLine(*chosen - 1, LineTarget::Caret);
}
