/*
 * Adapts ScriptEditor to the outline's line-and-column terms: edit, caret, typing, Ctrl+click and
 * fold requests go out as signals, reads and jumps pass straight through. A copy of the fold
 * levels last sent lets applyFolds touch only lines whose level changed; it is spliced on each
 * textChanged before linesChanged is emitted, so every stored level stays on its own line.
 */
#include "outline/EditorLink.h"

#include <QColor>

#include <algorithm>

#include "editor/ScriptEditor.h"
#include "highlighter/EditorTheme.h"

EditorLink::EditorLink(ScriptEditor &editor, QObject *parent)
    : QObject(parent)
    , m_editor(&editor)
    , m_indicator(editor.indicator(QStringLiteral("matching")))
{
    connect(&editor, &ScriptEditor::textChanged, this, [this](const TextChange &change) {
        const int first = change.start.line;
        // The start line is always counted, so removed and added are each one more than the
        // change's line counts; the new lines get -1 so their levels are sent again.
        const int removed = 1 + change.removedLines;
        const int added = 1 + change.addedLines;
        // When first lies past the copy nothing is spliced; applyFolds resizes it later.
        if (first <= int(m_levels.size())) {
            const auto at = m_levels.begin() + first;
            m_levels.erase(at, m_levels.begin() + std::min<int>(first + removed, int(m_levels.size())));
            m_levels.insert(m_levels.begin() + first, std::size_t(added), -1);
        }
        emit linesChanged(first, removed, added);
    });
    connect(&editor, &ScriptEditor::caretMoved, this, [this] { emit caretMoved(); });
    connect(&editor, &ScriptEditor::charTyped, this, [this](char32_t ch) { emit charAdded(int(ch)); });
    editor.setCtrlClickHandler([this](TextPosition) {
        emit definitionRequested();
        return true;
    });
    editor.setFoldMargin(editor.margin(QLatin1String(ScriptEditor::FoldingMargin)));
    editor.defineIndicator(m_indicator, ScriptEditor::IndicatorStyle::Box);
    applyTheme(EditorTheme());
    // Every level starts unknown, so the first applyFolds sends each line.
    m_levels.assign(std::size_t(lineCount()), -1);
    // The line range the editor passes is ignored; only foldsWanted is emitted.
    editor.setFoldingProvider([this](int, int) { emit foldsWanted(); });
}

EditorLink::~EditorLink()
{
    // m_editor is a QPointer, so nothing is reset when the editor was destroyed first.
    if (m_editor) {
        m_editor->setFoldingProvider({});
        m_editor->setCtrlClickHandler({});
    }
}

ScriptEditor &EditorLink::editor() const
{
    return *m_editor;
}

void EditorLink::applyTheme(const EditorTheme &theme)
{
    // A see-through box under the text: blue on white, a lighter blue that still shows on a dark page.
    m_editor->setIndicatorColour(m_indicator, theme.isDark() ? QColor(0x5a, 0xa0, 0xff, 0x78)
                                                             : QColor(0x40, 0x90, 0xff, 0x60));
}

QString EditorLink::text() const
{
    return m_editor->text();
}

int EditorLink::lineCount() const
{
    return m_editor->lineCount();
}

QString EditorLink::lineText(int line) const
{
    return m_editor->lineText(line);
}

int EditorLink::caretLine() const
{
    return m_editor->caret().line;
}

int EditorLink::caretColumn() const
{
    return m_editor->caret().column;
}

void EditorLink::setCaret(int line, int column)
{
    m_editor->jumpTo({line, std::max(column, 0)});
}

int EditorLink::lineIndentation(int line) const
{
    return m_editor->lineIndentation(line);
}

void EditorLink::setLineIndentation(int line, int columns)
{
    m_editor->setLineIndentation(line, columns);
}

int EditorLink::indentStep() const
{
    return m_editor->indentStep();
}

void EditorLink::applyFolds(const NsisSymbolReader &reader)
{
    const int lines = lineCount();
    // Only lines both the editor and the reader know are set; lines past the reader keep their
    // stored level.
    const int count = std::min(lines, reader.lineCount());
    m_levels.resize(std::size_t(lines), -1);
    for (int n = 0; n < count; ++n) {
        const int depth = reader.foldDepth(n);
        const bool header = reader.isFoldHeader(n);
        // Depth and header are packed into one number to compare: depth 3 with a header is 7,
        // without it 6; the unknown -1 never matches.
        const int level = depth * 2 + (header ? 1 : 0);
        if (m_levels[std::size_t(n)] != level) {
            m_levels[std::size_t(n)] = level;
            m_editor->setFoldLevel(n, depth, header);
        }
    }
}

void EditorLink::foldAll(bool fold)
{
    m_editor->foldAll(fold);
}

bool EditorLink::isLineVisible(int line) const
{
    return m_editor->isLineShown(line);
}

void EditorLink::setMatches(const std::vector<NsisRange> &ranges)
{
    // Equal ranges return at once; otherwise the old boxes are cleared before the new ones are
    // filled, so ranges in both sets end up filled.
    if (ranges == m_matches)
        return;
    for (const NsisRange &r : m_matches)
        m_editor->clearIndicator(m_indicator, {{r.line, r.start}, {r.line, r.end}});
    m_matches = ranges;
    for (const NsisRange &r : m_matches)
        m_editor->fillIndicator(m_indicator, {{r.line, r.start}, {r.line, r.end}});
}
