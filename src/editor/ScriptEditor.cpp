/*
 * Wraps a QsciScintilla in UTF-8 mode and converts between its byte positions and line/column
 * positions counted in UTF-16 units, which is what callers and offsets into text() use.
 * Conversions use Scintilla's per-line UTF-16 index when it can be allocated; otherwise they walk
 * a line's bytes one character at a time. Scintilla's modification notifications become
 * textChanged records. A deletion is measured in the before-delete notice and reported in the
 * delete notice that follows, so m_removedStart and m_removedLength carry state between those two
 * calls. Edits also queue a fold recomputation whenever a folding provider is set.
 */
#include "editor/ScriptEditor.h"

#include <Qsci/qsciscintilla.h>

#include <QMetaMethod>

#include <limits>

#include "editor/LongLineMode.h"

namespace {
using SCI = QsciScintillaBase;

// The text reaches Scintilla only through QString, so its bytes are valid UTF-8: a lead byte
// tells a character's length, and four bytes are two UTF-16 units.
int utf8Length(unsigned char lead)
{
    // Lead bytes 0xC0 to 0xDF start two-byte sequences, 0xE0 to 0xEF three-byte ones, and 0xF0 and
    // up four-byte ones; for example, 0xE3 gives 3.
    if (lead < 0xC0)
        return 1; // ASCII (a stray continuation byte would count alone too)
    if (lead < 0xE0)
        return 2;
    return lead < 0xF0 ? 3 : 4;
}

// UTF-16 units of whole UTF-8 text; written to let the compiler vectorise it, as a loaded script
// of megabytes passes here once.
int utf16Units(const char *bytes, qsizetype size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    qsizetype units = 0;
    for (qsizetype i = 0; i < size; ++i)
        units += ((p[i] & 0xC0) != 0x80) + (p[i] >= 0xF0);
    // The count is clamped to int because every offset here is an int; a larger text reports the
    // maximum instead of wrapping.
    return int(qMin<qsizetype>(units, std::numeric_limits<int>::max()));
}

// A walk over a line's bytes by whole characters, up to a count of UTF-16 units.
struct Walk {
    // Bytes consumed, UTF-16 units covered and whole characters counted, all stopping at the same
    // character boundary.
    qsizetype bytes = 0;
    int units = 0;
    int characters = 0;
};
Walk walkUnits(const char *bytes, qsizetype size, int maxUnits)
{
    Walk w;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    while (w.bytes < size) {
        const int length = utf8Length(p[w.bytes]);
        const int units = length == 4 ? 2 : 1;
        // The walk stops before any character that would go past maxUnits, so a column inside a
        // surrogate pair lands at the pair's start. It also stops at a sequence cut short by the
        // end of the range. For example, maxUnits 1 over a four-byte character walks 0 bytes.
        if (w.units + units > maxUnits || w.bytes + length > size)
            break;
        w.bytes += length;
        w.units += units;
        ++w.characters;
    }
    return w;
}

} // namespace

// Unlike the fixed marker and indicator ranges, m_margins is built here with an open top, starting
// at 1.
ScriptEditor::ScriptEditor(QWidget *parentWidget, QObject *parent)
    : QObject(parent)
    , m_widget(new QsciScintilla(parentWidget))
    , m_margins("margin", 1, std::numeric_limits<int>::max())
{
    m_widget->setObjectName(QStringLiteral("MainMemo1"));
    // Every position here is a UTF-8 byte of Scintilla's.
    m_widget->setUtf8(true);
    // SCN_MODIFIED carries ten arguments; only the position, type, text, length and lines added
    // are used.
    connect(m_widget, &QsciScintilla::SCN_MODIFIED, this,
            [this](int position, int type, const char *text, int length, int linesAdded, int, int, int, int, int) {
                modified(position, type, text, length, linesAdded);
            });
    connect(m_widget, &QsciScintilla::cursorPositionChanged, this, [this] {
        // caret() converts bytes to units on every call, so the conversion is skipped while
        // nothing listens.
        if (isSignalConnected(QMetaMethod::fromSignal(&ScriptEditor::caretMoved)))
            emit caretMoved(caret());
    });
    connect(m_widget, &QsciScintilla::modificationChanged, this, &ScriptEditor::modifiedChanged);
    connect(m_widget, &QsciScintilla::SCN_CHARADDED, this, &ScriptEditor::charAdded);
    connect(m_widget, &QsciScintilla::SCN_DWELLSTART, this, &ScriptEditor::dwellStarted);
    connect(m_widget, &QsciScintilla::SCN_DWELLEND, this, &ScriptEditor::dwellEnded);
    // These are kept as plain QObject pointers so that eventFilter can match events that still
    // arrive while the widget is being destroyed.
    m_filteredEditor = m_widget.data();
    m_filteredViewport = m_widget->viewport();
    // Both are filtered because a scroll area's viewport receives its own events apart from the
    // widget.
    m_widget->installEventFilter(this);
    m_widget->viewport()->installEventFilter(this);
}

ScriptEditor::~ScriptEditor()
{
    // The QPointer is null when the parent widget already destroyed the editor, and deleting null
    // does nothing.
    delete m_widget.data();
}

QsciScintilla *ScriptEditor::widget() const
{
    return m_widget;
}

void ScriptEditor::modified(int position, int type, const char *text, int length, int linesAdded)
{
    // Only insertions, deletions and the before-delete notice matter; style, marker and fold
    // notifications end here.
    if (!(type & (SCI::SC_MOD_INSERTTEXT | SCI::SC_MOD_DELETETEXT | SCI::SC_MOD_BEFOREDELETE)))
        return;
    // Measuring takes a pass over the changed bytes, so it is done only while textChanged has a
    // listener.
    const bool told = isSignalConnected(QMetaMethod::fromSignal(&ScriptEditor::textChanged));
    // A removal is measured while its text is still there: Scintilla hands it over afterwards
    // only when it keeps it for undo.
    if (type & SCI::SC_MOD_BEFOREDELETE) {
        if (told) {
            m_removedStart = positionAtByte(position);
            const auto *removed = reinterpret_cast<const char *>(
                m_widget->SendScintilla(SCI::SCI_GETRANGEPOINTER, static_cast<unsigned long>(position), long(length)));
            // m_removedLength becomes non-negative only here, which tells the delete notice that
            // follows to use these figures.
            m_removedLength = removed ? utf16Units(removed, length) : 0;
        }
        return;
    }
    const int line = int(m_widget->SendScintilla(SCI::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position)));
    if (type & SCI::SC_MOD_DELETETEXT) {
        if (told) {
            TextChange change;
            // When nothing was measured beforehand, for instance because the listener connected
            // between the two notices, the start comes from the current position and the length
            // from any text Scintilla passed.
            const bool measured = m_removedLength >= 0;
            change.start = measured ? m_removedStart : positionAtByte(position);
            change.removedLength = measured ? m_removedLength : (text ? utf16Units(text, length) : 0);
            // linesAdded is negative for a removal: joining three lines into one reports -2, which
            // is stored as removedLines 2.
            change.removedLines = -linesAdded;
            // The reset keeps a later deletion without its own before-delete measure from reusing
            // these numbers.
            m_removedLength = -1;
            emit textChanged(change);
        }
        // Only the line that now holds the removal point is queued for folding.
        if (m_folding)
            foldLater(line, line);
        return;
    }
    if (told) {
        TextChange change;
        change.start = positionAtByte(position);
        // Scintilla may pass no text for an insertion, so it is read back from the document, where
        // it now stands.
        if (!text)
            text = reinterpret_cast<const char *>(
                m_widget->SendScintilla(SCI::SCI_GETRANGEPOINTER, static_cast<unsigned long>(position), long(length)));
        change.addedLength = text ? utf16Units(text, length) : 0;
        change.addedLines = linesAdded;
        emit textChanged(change);
    }
    if (m_folding)
        foldLater(line, line + linesAdded);
}

QString ScriptEditor::text() const
{
    // SCI_GETCHARACTERPOINTER exposes the whole document as contiguous bytes, so one UTF-8
    // conversion builds the string. An empty document returns early, before that pointer is asked
    // for.
    const long length = m_widget->SendScintilla(SCI::SCI_GETLENGTH);
    if (length <= 0)
        return QString();
    const auto *data = reinterpret_cast<const char *>(m_widget->SendScintilla(SCI::SCI_GETCHARACTERPOINTER));
    // Passing the length keeps any NUL characters inside the text.
    return QString::fromUtf8(data, length);
}

void ScriptEditor::setText(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // Undo collection is off while the text is replaced, so the load records no step, and the
    // buffer is emptied afterwards as well.
    m_widget->SendScintilla(SCI::SCI_SETUNDOCOLLECTION, 0L);
    m_widget->SendScintilla(SCI::SCI_CLEARALL);
    // The document was just cleared, so empty text needs no SCI_ADDTEXT.
    if (!bytes.isEmpty())
        m_widget->SendScintilla(SCI::SCI_ADDTEXT, static_cast<unsigned long>(bytes.size()), bytes.constData());
    // Before the caret moves: that lays out the first line, which must be styled by then.
    applyLongLineMode(m_widget, bytes);
    m_widget->SendScintilla(SCI::SCI_SETUNDOCOLLECTION, 1L);
    m_widget->SendScintilla(SCI::SCI_EMPTYUNDOBUFFER);
    // The caret moves to the start and the modified flag clears only after the new text and its
    // wrap mode are in place.
    m_widget->SendScintilla(SCI::SCI_GOTOPOS, 0L);
    m_widget->setModified(false);
}

bool ScriptEditor::isEmpty() const
{
    return m_widget->SendScintilla(SCI::SCI_GETLENGTH) == 0;
}

int ScriptEditor::lineCount() const
{
    return int(m_widget->SendScintilla(SCI::SCI_GETLINECOUNT));
}

QString ScriptEditor::lineText(int line) const
{
    // Lines out of range give an empty string without asking Scintilla.
    if (line < 0 || line >= lineCount())
        return QString();
    const long start = lineStartByte(line);
    // SCI_GETLINEENDPOSITION stops before the line break, so the break is not part of the result.
    const long end = m_widget->SendScintilla(SCI::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    if (end <= start)
        return QString();
    const auto *bytes = reinterpret_cast<const char *>(
        m_widget->SendScintilla(SCI::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
    return QString::fromUtf8(bytes, end - start);
}

bool ScriptEditor::isModified() const
{
    return m_widget->isModified();
}

void ScriptEditor::setModified(bool modified)
{
    m_widget->setModified(modified);
}

void ScriptEditor::setLineBreak(LineBreak lineBreak)
{
    switch (lineBreak) {
    case LineBreak::Lf: m_widget->setEolMode(QsciScintilla::EolUnix); break;
    case LineBreak::Cr: m_widget->setEolMode(QsciScintilla::EolMac); break;
    case LineBreak::CrLf: m_widget->setEolMode(QsciScintilla::EolWindows); break;
    }
}

ScriptEditor::LineBreak ScriptEditor::lineBreak() const
{
    // Any mode other than Unix or Mac reads as CrLf.
    switch (m_widget->eolMode()) {
    case QsciScintilla::EolUnix: return LineBreak::Lf;
    case QsciScintilla::EolMac: return LineBreak::Cr;
    case QsciScintilla::EolWindows: break;
    }
    return LineBreak::CrLf;
}

QString ScriptEditor::lineBreakText() const
{
    switch (lineBreak()) {
    case LineBreak::Lf: return QStringLiteral("\n");
    case LineBreak::Cr: return QStringLiteral("\r");
    case LineBreak::CrLf: break;
    }
    return QStringLiteral("\r\n");
}

// Positions ----------------------------------------------------------------------------------

bool ScriptEditor::hasUtf16Index() const
{
    // The index is allocated only when it is missing. If Scintilla still does not report it
    // afterwards, callers fall back to walking bytes.
    const long index = m_widget->SendScintilla(SCI::SCI_GETLINECHARACTERINDEX);
    if (index & SCI::SC_LINECHARACTERINDEX_UTF16)
        return true;
    m_widget->SendScintilla(SCI::SCI_ALLOCATELINECHARACTERINDEX, long(SCI::SC_LINECHARACTERINDEX_UTF16));
    return m_widget->SendScintilla(SCI::SCI_GETLINECHARACTERINDEX) & SCI::SC_LINECHARACTERINDEX_UTF16;
}

long ScriptEditor::lineStartByte(int line) const
{
    return m_widget->SendScintilla(SCI::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
}

int ScriptEditor::lineStartOffset(int line) const
{
    // With the index this is a lookup. Without it, every byte from the document's start up to the
    // line is counted: a line starting at byte 20, after 17 ASCII bytes and one three-byte
    // character, starts at unit 18.
    if (hasUtf16Index())
        return int(m_widget->SendScintilla(SCI::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line),
                                           long(SCI::SC_LINECHARACTERINDEX_UTF16)));
    const long start = lineStartByte(line);
    const auto *bytes = reinterpret_cast<const char *>(m_widget->SendScintilla(SCI::SCI_GETRANGEPOINTER, 0UL, start));
    return utf16Units(bytes, start);
}

int ScriptEditor::lineLength(int line) const
{
    const long start = lineStartByte(line);
    const long end = m_widget->SendScintilla(SCI::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    // The last line has no next line to take a difference against, so its bytes are counted below
    // instead.
    if (hasUtf16Index() && line + 1 < lineCount()) {
        // The line's units less those of its break, which is ASCII.
        const long breakBytes = lineStartByte(line + 1) - end;
        // For example, with the next line at unit 50, this line at 40 and a two-byte CrLf, the
        // text is 8 units long.
        return lineStartOffset(line + 1) - lineStartOffset(line) - int(breakBytes);
    }
    const auto *bytes = reinterpret_cast<const char *>(
        m_widget->SendScintilla(SCI::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
    return utf16Units(bytes, end - start);
}

TextPosition ScriptEditor::endPosition() const
{
    // Scintilla always reports at least one line, so last is 0 for an empty text.
    const int last = lineCount() - 1;
    return {last, lineLength(last)};
}

int ScriptEditor::offsetAt(TextPosition position) const
{
    // Negative lines clamp to 0 and lines past the end clamp to the text's end. The column is
    // bounded by the line's text, so a column in the break or beyond maps to the line's end.
    if (position.line < 0)
        return 0;
    if (position.line >= lineCount())
        return lineStartOffset(lineCount() - 1) + lineLength(lineCount() - 1);
    return lineStartOffset(position.line) + qBound(0, position.column, lineLength(position.line));
}

TextPosition ScriptEditor::positionAt(int offset) const
{
    if (offset <= 0)
        return {};
    int line;
    if (hasUtf16Index()) {
        line = int(m_widget->SendScintilla(SCI::SCI_LINEFROMINDEXPOSITION, static_cast<unsigned long>(offset),
                                           long(SCI::SC_LINECHARACTERINDEX_UTF16)));
    } else {
        // Without the index, the first offset units of the whole text are re-encoded to find the
        // matching byte count, which is then converted from bytes.
        return positionAtByte(long(QStringView(text()).left(offset).toUtf8().size()));
    }
    // The column is capped at the line's text, so an offset inside a line break points at the
    // line's end.
    return {line, qMin(offset - lineStartOffset(line), lineLength(line))};
}

long ScriptEditor::bytePosition(TextPosition position) const
{
    // This clamps the way offsetAt does, but in bytes: negative lines give 0 and lines past the
    // end give the document length.
    if (position.line < 0)
        return 0;
    if (position.line >= lineCount())
        return m_widget->SendScintilla(SCI::SCI_GETLENGTH);
    const long start = lineStartByte(position.line);
    const long end = m_widget->SendScintilla(SCI::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(position.line));
    if (position.column <= 0)
        return start;
    const auto *bytes = reinterpret_cast<const char *>(
        m_widget->SendScintilla(SCI::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
    // walkUnits stops at the last whole character within the column. For example, column 3 over
    // 'a', a four-byte character and 'b' stops after the four-byte one, 5 bytes in. A column past
    // the text stops at the line's end.
    return start + long(walkUnits(bytes, end - start, position.column).bytes);
}

TextPosition ScriptEditor::positionAtByte(long bytePosition) const
{
    // The byte is clamped to the document, and the measured span ends at the line's text end, so a
    // byte inside the break reports the line's last column.
    bytePosition = qBound(0L, bytePosition, m_widget->SendScintilla(SCI::SCI_GETLENGTH));
    const int line = int(m_widget->SendScintilla(SCI::SCI_LINEFROMPOSITION, static_cast<unsigned long>(bytePosition)));
    const long start = lineStartByte(line);
    const long end =
        qMin(bytePosition, m_widget->SendScintilla(SCI::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)));
    if (end <= start)
        return {line, 0};
    const auto *bytes = reinterpret_cast<const char *>(
        m_widget->SendScintilla(SCI::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
    // The result is the units of all whole characters before the byte.
    return {line, walkUnits(bytes, end - start, std::numeric_limits<int>::max()).units};
}

int ScriptEditor::characterColumn(TextPosition position) const
{
    // This counts characters, not units: a four-byte character covers two units but adds one, and
    // each stray byte adds one.
    if (position.line < 0 || position.line >= lineCount() || position.column <= 0)
        return 0;
    const long start = lineStartByte(position.line);
    const long end = m_widget->SendScintilla(SCI::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(position.line));
    const auto *bytes = reinterpret_cast<const char *>(
        m_widget->SendScintilla(SCI::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
    return walkUnits(bytes, end - start, position.column).characters;
}

// Caret and selection ------------------------------------------------------------------------

TextPosition ScriptEditor::caret() const
{
    return positionAtByte(m_widget->SendScintilla(SCI::SCI_GETCURRENTPOS));
}

void ScriptEditor::setCaret(TextPosition position)
{
    m_widget->SendScintilla(SCI::SCI_GOTOPOS, static_cast<unsigned long>(bytePosition(position)));
}

TextRange ScriptEditor::selection() const
{
    return {positionAtByte(m_widget->SendScintilla(SCI::SCI_GETSELECTIONSTART)),
            positionAtByte(m_widget->SendScintilla(SCI::SCI_GETSELECTIONEND))};
}

void ScriptEditor::select(TextRange range)
{
    // SCI_SETSEL takes the anchor first and the caret second, so the caret ends at range.end.
    m_widget->SendScintilla(SCI::SCI_SETSEL, static_cast<unsigned long>(bytePosition(range.start)),
                            bytePosition(range.end));
    m_widget->SendScintilla(SCI::SCI_SCROLLCARET);
}

QString ScriptEditor::selectedText() const
{
    const long start = m_widget->SendScintilla(SCI::SCI_GETSELECTIONSTART);
    const long end = m_widget->SendScintilla(SCI::SCI_GETSELECTIONEND);
    // Both ends are Scintilla byte positions, handed as they are to QScintilla's text(start, end).
    return m_widget->text(int(start), int(end));
}

void ScriptEditor::replaceSelection(const QString &text)
{
    // With annotations shown (QScintilla's default) and lines wrapped, Scintilla lays out every
    // inserted line at once to size its annotation: a second for a 40,000-line text. Wrapping
    // lays them out anyway, as they come into view, and sizes annotations then.
    const long annotations = m_widget->SendScintilla(SCI::SCI_ANNOTATIONGETVISIBLE);
    if (annotations != SCI::ANNOTATION_HIDDEN)
        m_widget->SendScintilla(SCI::SCI_ANNOTATIONSETVISIBLE, long(SCI::ANNOTATION_HIDDEN));
    // The begin/end pair makes the replacement one undo step, even though it may record both a
    // deletion and an insertion.
    m_widget->beginUndoAction();
    m_widget->replaceSelectedText(text);
    m_widget->endUndoAction();
    // The visibility is restored only when it was changed, and to the mode read before.
    if (annotations != SCI::ANNOTATION_HIDDEN)
        m_widget->SendScintilla(SCI::SCI_ANNOTATIONSETVISIBLE, annotations);
}

void ScriptEditor::ensureLineVisible(int line)
{
    m_widget->ensureLineVisible(line);
}

bool ScriptEditor::goToLine(int line, LineTarget target)
{
    // An out-of-range line leaves the caret and view untouched and reports false.
    if (line < 0 || line >= lineCount())
        return false;
    const long start = lineStartByte(line);
    const long end = m_widget->SendScintilla(SCI::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    // With end as the anchor and start as the caret, the whole line is selected and the caret
    // stands at its start.
    if (target == LineTarget::Select)
        m_widget->SendScintilla(SCI::SCI_SETSEL, static_cast<unsigned long>(end), start);
    else // the next key typed must not replace the line
        m_widget->SendScintilla(SCI::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(start));
    // Into the middle of the view, counting wrapped rows as the view does.
    const long shown = m_widget->SendScintilla(SCI::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(line));
    const long rows = m_widget->SendScintilla(SCI::SCI_LINESONSCREEN);
    // For example, visible row 100 with 40 rows on screen makes row 80 the first shown; near the
    // top, qMax keeps the first row at 0.
    m_widget->SendScintilla(SCI::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(qMax(0L, shown - rows / 2)));
    m_widget->setFocus();
    return true;
}

void ScriptEditor::jumpTo(TextPosition position)
{
    // The line is clamped into the document, so any position lands on an existing line.
    const int line = qBound(0, position.line, lineCount() - 1);
    m_widget->SendScintilla(SCI::SCI_ENSUREVISIBLE, static_cast<unsigned long>(line)); // unfolds, no scrolling
    const long shown = m_widget->SendScintilla(SCI::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(line));
    const long first = m_widget->SendScintilla(SCI::SCI_GETFIRSTVISIBLELINE);
    const long rows = m_widget->SendScintilla(SCI::SCI_LINESONSCREEN);
    // The view scrolls only when the row is off screen, and then puts it a third of the way down:
    // row 90 with 30 rows on screen starts the view at row 80.
    if (shown < first || shown >= first + rows)
        m_widget->SendScintilla(SCI::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(qMax(0L, shown - rows / 3)));
    m_widget->SendScintilla(SCI::SCI_GOTOPOS, static_cast<unsigned long>(bytePosition({line, position.column})));
    m_widget->setFocus();
}

// Indentation --------------------------------------------------------------------------------

int ScriptEditor::lineIndentation(int line) const
{
    return int(m_widget->SendScintilla(SCI::SCI_GETLINEINDENTATION, static_cast<unsigned long>(line)));
}

void ScriptEditor::setLineIndentation(int line, int columns)
{
    if (line < 0 || line >= lineCount())
        return;
    const auto l = static_cast<unsigned long>(line);
    const long caret = m_widget->SendScintilla(SCI::SCI_GETCURRENTPOS);
    const long indentEnd = m_widget->SendScintilla(SCI::SCI_GETLINEINDENTPOSITION, l);
    // The caret counts as inside only when it stands on this line within the leading whitespace.
    const bool inside = caret <= indentEnd && caret >= lineStartByte(line);
    const long fromEnd = m_widget->SendScintilla(SCI::SCI_GETLINEENDPOSITION, l) - caret;
    // Negative columns are set as 0.
    m_widget->SendScintilla(SCI::SCI_SETLINEINDENTATION, l, long(qMax(columns, 0)));
    // An inside caret goes to the new end of the indentation. Otherwise its byte distance from the
    // line's end is kept, so a caret 5 bytes before the end stays 5 bytes before it.
    const long to = inside ? m_widget->SendScintilla(SCI::SCI_GETLINEINDENTPOSITION, l)
                           : m_widget->SendScintilla(SCI::SCI_GETLINEENDPOSITION, l) - fromEnd;
    m_widget->SendScintilla(SCI::SCI_GOTOPOS, static_cast<unsigned long>(to));
}

int ScriptEditor::indentStep() const
{
    const int indent = int(m_widget->SendScintilla(SCI::SCI_GETINDENT));
    return indent > 0 ? indent : 2; // NSIS scripts mostly indent by two
}

// EditorBuffer -------------------------------------------------------------------------------

int ScriptEditor::selectionStart() const
{
    return offsetAt(selection().start);
}

int ScriptEditor::selectionLength() const
{
    const TextRange range = selection();
    // Both ends are converted to UTF-16 offsets of text(), so the length is in units, not bytes.
    return offsetAt(range.end) - offsetAt(range.start);
}

int ScriptEditor::caretPosition() const
{
    return offsetAt(caret());
}

void ScriptEditor::setSelection(int start, int length)
{
    // Each end is converted on its own, and positionAt caps each one at its line's text.
    select({positionAt(start), positionAt(start + length)});
}

void ScriptEditor::beginUndoGroup()
{
    m_widget->beginUndoAction();
}

void ScriptEditor::endUndoGroup()
{
    m_widget->endUndoAction();
}

void ScriptEditor::focusEditor()
{
    m_widget->setFocus(Qt::OtherFocusReason);
}

// Edit commands ------------------------------------------------------------------------------

void ScriptEditor::undo()
{
    m_widget->undo();
}

void ScriptEditor::redo()
{
    m_widget->redo();
}

void ScriptEditor::selectAll()
{
    m_widget->selectAll(true);
}

void ScriptEditor::copy()
{
    m_widget->copy();
}

void ScriptEditor::cut()
{
    m_widget->cut();
}

void ScriptEditor::paste()
{
    m_widget->paste();
}

bool ScriptEditor::hasFocus() const
{
    // If the window has no focus widget, the loop below does not run and the result is false.
    QWidget *window = m_widget->window();
    // The walk climbs from the focus widget through its parents, so the viewport or any child of
    // the editor counts as the editor. It stops at the window rather than climbing past it.
    for (QWidget *w = window->focusWidget(); w; w = w->parentWidget()) {
        if (w == m_widget)
            return true;
        if (w == window)
            break;
    }
    return false;
}
