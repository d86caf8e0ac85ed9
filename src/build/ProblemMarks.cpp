#include "build/ProblemMarks.h"

#include <Qsci/qsciscintilla.h>

#include <QHelpEvent>
#include <QToolTip>

#include "highlighter/EditorTheme.h"

namespace {
using SCI = QsciScintillaBase;
} // namespace

ProblemMarks::ProblemMarks(QsciScintilla *editor, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
{
    m_editor->markerDefine(QsciScintilla::Circle, ErrorMarker);
    m_editor->markerDefine(QsciScintilla::Circle, WarningMarker);
    m_errorIndicator = m_editor->indicatorDefine(QsciScintilla::SquiggleLowIndicator);
    m_warningIndicator = m_editor->indicatorDefine(QsciScintilla::SquiggleLowIndicator);
    applyTheme(EditorTheme());

    // The margin stays hidden until there is something to show in it.
    m_editor->setMarginType(Margin, QsciScintilla::SymbolMargin);
    m_editor->setMarginMarkerMask(Margin, (1 << ErrorMarker) | (1 << WarningMarker));
    m_editor->setMarginSensitivity(Margin, false);
    m_editor->setMarginWidth(Margin, 0);
    m_editor->viewport()->installEventFilter(this);
}

void ProblemMarks::add(int line, bool error, const QString &message, int problem)
{
    if (!m_editor || line < 0 || line >= m_editor->lines())
        return;
    const int handle = m_editor->markerAdd(line, error ? ErrorMarker : WarningMarker);
    if (handle < 0)
        return;
    m_marks << Mark{handle, error, message, problem};
    // By positions: the line/index form copies the line's text for every mark.
    const long start = m_editor->SendScintilla(SCI::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end = m_editor->SendScintilla(SCI::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    m_editor->SendScintilla(SCI::SCI_SETINDICATORCURRENT,
                            static_cast<unsigned long>(error ? m_errorIndicator : m_warningIndicator));
    m_editor->SendScintilla(SCI::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start), end - start);
}

void ProblemMarks::applyTheme(const EditorTheme &theme)
{
    if (!m_editor)
        return;
    m_editor->setMarkerBackgroundColor(theme.error(), ErrorMarker);
    m_editor->setMarkerForegroundColor(theme.error().darker(), ErrorMarker);
    m_editor->setMarkerBackgroundColor(theme.warning(), WarningMarker);
    m_editor->setMarkerForegroundColor(theme.warning().darker(), WarningMarker);
    m_editor->setIndicatorForegroundColor(theme.error(), m_errorIndicator);
    m_editor->setIndicatorForegroundColor(theme.warning(), m_warningIndicator);
}

void ProblemMarks::fitMargin()
{
    if (m_editor)
        m_editor->setMarginWidth(Margin, m_marks.isEmpty() ? 0 : 16);
}

void ProblemMarks::clear()
{
    m_marks.clear();
    if (!m_editor)
        return;
    m_editor->markerDeleteAll(ErrorMarker);
    m_editor->markerDeleteAll(WarningMarker);
    const long length = m_editor->SendScintilla(SCI::SCI_GETLENGTH);
    for (const int indicator : {m_errorIndicator, m_warningIndicator}) {
        m_editor->SendScintilla(SCI::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(indicator));
        m_editor->SendScintilla(SCI::SCI_INDICATORCLEARRANGE, 0UL, length);
    }
}

int ProblemMarks::lineOf(int problem) const
{
    for (const Mark &m : m_marks)
        if (m.problem == problem)
            return m_editor->markerLine(m.handle);
    return -1;
}

QString ProblemMarks::messagesAt(int line) const
{
    QStringList errors, warnings;
    for (const Mark &m : m_marks)
        if (m_editor->markerLine(m.handle) == line)
            (m.error ? errors : warnings) << m.message;
    return (errors + warnings).join(QLatin1Char('\n'));
}

QList<int> ProblemMarks::markedLines(bool errors) const
{
    QList<int> lines;
    const int marker = errors ? ErrorMarker : WarningMarker;
    for (int line = m_editor->markerFindNext(0, 1 << marker); line >= 0;
         line = m_editor->markerFindNext(line + 1, 1 << marker))
        lines << line;
    return lines;
}

bool ProblemMarks::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ToolTip || m_marks.isEmpty() || !m_editor)
        return QObject::eventFilter(watched, event);
    const auto *help = static_cast<QHelpEvent *>(event);
    int left = 0;
    for (int m = 0; m < Margin; ++m)
        left += m_editor->marginWidth(m);
    const int x = help->pos().x();
    if (x < left || x >= left + m_editor->marginWidth(Margin))
        return QObject::eventFilter(watched, event);
    const long pos = m_editor->SendScintilla(SCI::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(x),
                                             static_cast<long>(help->pos().y()));
    const int line = int(m_editor->SendScintilla(SCI::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos)));
    const QString text = messagesAt(line);
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, m_editor->viewport());
    return true;
}
