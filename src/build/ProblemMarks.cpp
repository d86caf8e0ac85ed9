/*
 * Keeps one record per error or warning mark. Each record pairs the handle the editor returned for
 * its marker with the message and the problem's index. Lines are always looked up through the
 * handle rather than stored, so lineOf() and messagesAt() report where the marker is after edits.
 * clear() drops the records and every marker and underline but leaves the margin's width alone.
 * Callers add all marks first and then call fitMargin() once to show or hide the margin.
 */
#include "build/ProblemMarks.h"

#include "editor/ScriptEditor.h"
#include "highlighter/EditorTheme.h"

ProblemMarks::ProblemMarks(ScriptEditor &editor, QObject *parent)
    : QObject(parent)
    , m_editor(&editor)
    , m_margin(editor.margin(QStringLiteral("problems")))
    , m_errorMarker(editor.marker(QStringLiteral("problems.error")))
    , m_warningMarker(editor.marker(QStringLiteral("problems.warning")))
    , m_errorIndicator(editor.indicator(QStringLiteral("problems.error")))
    , m_warningIndicator(editor.indicator(QStringLiteral("problems.warning")))
{
    editor.defineMarker(m_errorMarker, ScriptEditor::MarkerSymbol::Circle);
    editor.defineMarker(m_warningMarker, ScriptEditor::MarkerSymbol::Circle);
    editor.defineIndicator(m_errorIndicator, ScriptEditor::IndicatorStyle::Squiggle);
    editor.defineIndicator(m_warningIndicator, ScriptEditor::IndicatorStyle::Squiggle);
    applyTheme(EditorTheme());

    // The margin stays hidden until there is something to show in it.
    editor.setSymbolMargin(m_margin, {m_errorMarker, m_warningMarker});
    // Width 0 hides the margin; fitMargin() sets it to 16 once there are marks.
    editor.setMarginWidth(m_margin, 0);
    // The tool tip text is built at hover time from the current records; the destructor removes
    // this handler, since it captures this.
    editor.setMarginToolTip(m_margin, [this](int line) { return messagesAt(line); });
}

ProblemMarks::~ProblemMarks()
{
    // The editor may be destroyed first; the QPointer is null then and there is no handler left to
    // remove.
    if (m_editor)
        m_editor->setMarginToolTip(m_margin, {});
}

void ProblemMarks::add(int line, bool error, const QString &message, int problem)
{
    if (!m_editor)
        return;
    const int handle = m_editor->addMarker(line, error ? m_errorMarker : m_warningMarker);
    // A negative handle means no marker was placed, for example for a line past the end. No record
    // is kept then, so the line gets no underline and no tool tip, and the mark does not count for
    // fitMargin().
    if (handle < 0)
        return;
    m_marks << Mark{handle, error, message, problem};
    m_editor->fillIndicatorLine(error ? m_errorIndicator : m_warningIndicator, line);
}

void ProblemMarks::applyTheme(const EditorTheme &theme)
{
    if (!m_editor)
        return;
    m_editor->setMarkerColours(m_errorMarker, theme.error(), theme.error().darker());
    m_editor->setMarkerColours(m_warningMarker, theme.warning(), theme.warning().darker());
    m_editor->setIndicatorColour(m_errorIndicator, theme.error());
    m_editor->setIndicatorColour(m_warningIndicator, theme.warning());
}

void ProblemMarks::fitMargin()
{
    if (m_editor)
        m_editor->setMarginWidth(m_margin, m_marks.isEmpty() ? 0 : 16);
}

void ProblemMarks::clear()
{
    // The records are dropped even without an editor, so isEmpty() matches what is shown.
    m_marks.clear();
    if (!m_editor)
        return;
    m_editor->clearMarkers(m_errorMarker);
    m_editor->clearMarkers(m_warningMarker);
    m_editor->clearIndicator(m_errorIndicator);
    m_editor->clearIndicator(m_warningIndicator);
}

int ProblemMarks::lineOf(int problem) const
{
    // A linear search; the first record with that problem index wins.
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
    // Errors come before warnings, each group in the order its marks were added. A warning added
    // before an error on the same line still shows second.
    return (errors + warnings).join(QLatin1Char('\n'));
}

QList<int> ProblemMarks::markedLines(bool errors) const
{
    return m_editor ? m_editor->markedLines(errors ? m_errorMarker : m_warningMarker) : QList<int>();
}
