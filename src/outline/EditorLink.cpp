#include "outline/EditorLink.h"

#include <Qsci/qsciscintilla.h>

#include <QMouseEvent>

#include <algorithm>

using SCI = QsciScintillaBase;

EditorLink::EditorLink(QsciScintilla *editor, int foldMargin, int matchIndicator, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
    , m_indicator(matchIndicator)
{
    connect(editor, &QsciScintilla::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int, int linesAdded, int, int, int, int, int) {
                modified(position, type, linesAdded);
            });
    connect(editor, &QsciScintilla::cursorPositionChanged, this, [this] { emit caretMoved(); });
    connect(editor, &QsciScintilla::SCN_CHARADDED, this, [this](int ch) { emit charAdded(ch); });
    editor->viewport()->installEventFilter(this);

    editor->setFolding(QsciScintilla::BoxedTreeFoldStyle, foldMargin);
    editor->SendScintilla(SCI::SCI_SETAUTOMATICFOLD, SCI::SC_AUTOMATICFOLD_CHANGE);
    editor->indicatorDefine(QsciScintilla::StraightBoxIndicator, m_indicator);
    editor->setIndicatorForegroundColor(QColor(0x40, 0x90, 0xff, 0x60), m_indicator);
    editor->SendScintilla(SCI::SCI_INDICSETUNDER, m_indicator, 1);
    m_levels.assign(std::size_t(lineCount()), -1);
}

QWidget *EditorLink::widget() const
{
    return m_editor;
}

int EditorLink::lineCount() const
{
    return int(m_editor->SendScintilla(SCI::SCI_GETLINECOUNT));
}

QString EditorLink::lineText(int line) const
{
    const long start = m_editor->SendScintilla(SCI::SCI_POSITIONFROMLINE, long(line));
    const long end = m_editor->SendScintilla(SCI::SCI_GETLINEENDPOSITION, long(line));
    if (start < 0 || end < start)
        return {};
    const char *text = static_cast<const char *>(
        reinterpret_cast<void *>(m_editor->SendScintilla(SCI::SCI_GETRANGEPOINTER, start, end - start)));
    return text ? QString::fromUtf8(text, end - start) : QString();
}

int EditorLink::caretLine() const
{
    const long pos = m_editor->SendScintilla(SCI::SCI_GETCURRENTPOS);
    return int(m_editor->SendScintilla(SCI::SCI_LINEFROMPOSITION, pos));
}

int EditorLink::caretColumn() const
{
    const long pos = m_editor->SendScintilla(SCI::SCI_GETCURRENTPOS);
    const long line = m_editor->SendScintilla(SCI::SCI_LINEFROMPOSITION, pos);
    const long start = m_editor->SendScintilla(SCI::SCI_POSITIONFROMLINE, line);
    const char *text = static_cast<const char *>(
        reinterpret_cast<void *>(m_editor->SendScintilla(SCI::SCI_GETRANGEPOINTER, start, pos - start)));
    // Columns count UTF-16 units, as the reader's do.
    return text ? int(QString::fromUtf8(text, pos - start).size()) : 0;
}

long EditorLink::bytePosition(int line, int column) const
{
    line = std::clamp(line, 0, lineCount() - 1);
    const long start = m_editor->SendScintilla(SCI::SCI_POSITIONFROMLINE, long(line));
    return start + lineText(line).left(std::max(column, 0)).toUtf8().size();
}

void EditorLink::setCaret(int line, int column)
{
    line = std::clamp(line, 0, std::max(lineCount() - 1, 0));
    m_editor->SendScintilla(SCI::SCI_ENSUREVISIBLE, long(line)); // unfolds, without scrolling
    const long pos = bytePosition(line, column);
    // A line off screen comes to the upper third, where a definition is read from its start.
    const long shown = m_editor->SendScintilla(SCI::SCI_VISIBLEFROMDOCLINE, long(line));
    const long first = m_editor->SendScintilla(SCI::SCI_GETFIRSTVISIBLELINE);
    const long rows = m_editor->SendScintilla(SCI::SCI_LINESONSCREEN);
    if (shown < first || shown >= first + rows)
        m_editor->SendScintilla(SCI::SCI_SETFIRSTVISIBLELINE, std::max(0L, shown - rows / 3));
    m_editor->SendScintilla(SCI::SCI_GOTOPOS, pos);
    m_editor->setFocus();
}

int EditorLink::lineIndentation(int line) const
{
    return int(m_editor->SendScintilla(SCI::SCI_GETLINEINDENTATION, long(line)));
}

void EditorLink::setLineIndentation(int line, int columns)
{
    const long caret = m_editor->SendScintilla(SCI::SCI_GETCURRENTPOS);
    const long indentEnd = m_editor->SendScintilla(SCI::SCI_GETLINEINDENTPOSITION, long(line));
    const bool inside = caret <= indentEnd && caret >= m_editor->SendScintilla(SCI::SCI_POSITIONFROMLINE, long(line));
    const long fromEnd = m_editor->SendScintilla(SCI::SCI_GETLINEENDPOSITION, long(line)) - caret;
    m_editor->SendScintilla(SCI::SCI_SETLINEINDENTATION, long(line), long(std::max(columns, 0)));
    const long newIndentEnd = m_editor->SendScintilla(SCI::SCI_GETLINEINDENTPOSITION, long(line));
    m_editor->SendScintilla(SCI::SCI_GOTOPOS,
                            inside ? newIndentEnd
                                   : m_editor->SendScintilla(SCI::SCI_GETLINEENDPOSITION, long(line)) - fromEnd);
}

int EditorLink::indentStep() const
{
    const int indent = int(m_editor->SendScintilla(SCI::SCI_GETINDENT));
    return indent > 0 ? indent : 2; // NSIS scripts mostly indent by two
}

void EditorLink::modified(int position, int type, int linesAdded)
{
    if (!(type & (SCI::SC_MOD_INSERTTEXT | SCI::SC_MOD_DELETETEXT)))
        return;
    const int first = int(m_editor->SendScintilla(SCI::SCI_LINEFROMPOSITION, long(position)));
    const int removed = 1 + std::max(0, -linesAdded);
    const int added = 1 + std::max(0, linesAdded);
    if (first <= int(m_levels.size())) {
        const auto at = m_levels.begin() + first;
        m_levels.erase(at, m_levels.begin() + std::min<int>(first + removed, int(m_levels.size())));
        m_levels.insert(m_levels.begin() + first, std::size_t(added), -1);
    }
    emit linesChanged(first, removed, added);
}

void EditorLink::applyFolds(const NsisSymbolReader &reader)
{
    const int count = std::min(lineCount(), reader.lineCount());
    m_levels.resize(std::size_t(lineCount()), -1);
    for (int n = 0; n < count; ++n) {
        const int level =
            (SCI::SC_FOLDLEVELBASE + reader.foldDepth(n)) | (reader.isFoldHeader(n) ? SCI::SC_FOLDLEVELHEADERFLAG : 0);
        if (m_levels[std::size_t(n)] != level) {
            m_levels[std::size_t(n)] = level;
            m_editor->SendScintilla(SCI::SCI_SETFOLDLEVEL, long(n), long(level));
        }
    }
}

void EditorLink::foldAll(bool fold)
{
    m_editor->SendScintilla(SCI::SCI_FOLDALL, fold ? SCI::SC_FOLDACTION_CONTRACT : SCI::SC_FOLDACTION_EXPAND);
    if (fold)
        m_editor->SendScintilla(SCI::SCI_SCROLLCARET);
}

bool EditorLink::isLineVisible(int line) const
{
    return m_editor->SendScintilla(SCI::SCI_GETLINEVISIBLE, long(line)) != 0;
}

void EditorLink::setMatches(const std::vector<NsisRange> &ranges)
{
    if (ranges == m_matches)
        return;
    m_editor->SendScintilla(SCI::SCI_SETINDICATORCURRENT, m_indicator);
    for (const NsisRange &r : m_matches) {
        const long start = bytePosition(r.line, r.start);
        m_editor->SendScintilla(SCI::SCI_INDICATORCLEARRANGE, start, bytePosition(r.line, r.end) - start);
    }
    m_matches = ranges;
    for (const NsisRange &r : m_matches) {
        const long start = bytePosition(r.line, r.start);
        m_editor->SendScintilla(SCI::SCI_INDICATORFILLRANGE, start, bytePosition(r.line, r.end) - start);
    }
}

bool EditorLink::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ControlModifier)) {
            const QPoint p = mouse->position().toPoint();
            const long pos = m_editor->SendScintilla(SCI::SCI_POSITIONFROMPOINTCLOSE, long(p.x()), long(p.y()));
            if (pos >= 0) {
                m_editor->SendScintilla(SCI::SCI_GOTOPOS, pos);
                emit definitionRequested();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
