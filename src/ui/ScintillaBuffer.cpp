#include "ui/ScintillaBuffer.h"

#include <Qsci/qsciscintilla.h>

namespace {
using SCI = QsciScintillaBase;

// Scintilla's per-line count of UTF-16 units, which turns an offset into a position (and back)
// by one line's walk instead of the whole text's. Only UTF-8 documents have one.
bool hasUtf16Index(QsciScintilla *editor)
{
    const long index = editor->SendScintilla(SCI::SCI_GETLINECHARACTERINDEX);
    if (index & SCI::SC_LINECHARACTERINDEX_UTF16)
        return true;
    if (editor->SendScintilla(SCI::SCI_GETCODEPAGE) != SCI::SC_CP_UTF8)
        return false;
    editor->SendScintilla(SCI::SCI_ALLOCATELINECHARACTERINDEX, long(SCI::SC_LINECHARACTERINDEX_UTF16));
    return editor->SendScintilla(SCI::SCI_GETLINECHARACTERINDEX) & SCI::SC_LINECHARACTERINDEX_UTF16;
}
} // namespace

int ScintillaBuffer::toOffset(long bytePosition) const
{
    if (hasUtf16Index(m_editor)) {
        const long line = m_editor->SendScintilla(SCI::SCI_LINEFROMPOSITION, bytePosition);
        const long lineStart = m_editor->SendScintilla(SCI::SCI_POSITIONFROMLINE, line);
        return int(m_editor->SendScintilla(SCI::SCI_INDEXPOSITIONFROMLINE, line, long(SCI::SC_LINECHARACTERINDEX_UTF16))
                   + m_editor->SendScintilla(SCI::SCI_COUNTCODEUNITS, lineStart, bytePosition));
    }
    // The count of UTF-16 units before a position is that of its prefix.
    return int(m_editor->text(0, int(bytePosition)).size());
}

long ScintillaBuffer::toBytePosition(int offset) const
{
    if (hasUtf16Index(m_editor)) {
        const long length = m_editor->SendScintilla(SCI::SCI_GETLENGTH);
        const long lines = m_editor->SendScintilla(SCI::SCI_GETLINECOUNT);
        const long units =
            m_editor->SendScintilla(SCI::SCI_INDEXPOSITIONFROMLINE, lines, long(SCI::SC_LINECHARACTERINDEX_UTF16));
        if (offset <= 0)
            return 0;
        if (offset >= units)
            return length;
        const long line = m_editor->SendScintilla(SCI::SCI_LINEFROMINDEXPOSITION, long(offset),
                                                  long(SCI::SC_LINECHARACTERINDEX_UTF16));
        const long lineUnits =
            m_editor->SendScintilla(SCI::SCI_INDEXPOSITIONFROMLINE, line, long(SCI::SC_LINECHARACTERINDEX_UTF16));
        const long lineStart = m_editor->SendScintilla(SCI::SCI_POSITIONFROMLINE, line);
        const long pos =
            m_editor->SendScintilla(SCI::SCI_POSITIONRELATIVECODEUNITS, lineStart, long(offset - lineUnits));
        if (pos > 0 || offset == lineUnits)
            return pos;
        // An offset inside a surrogate pair: Scintilla gives up, the walk over the whole text decides.
    }
    const QString all = text();
    offset = qBound(0, offset, int(all.size()));
    return long(QStringView(all).left(offset).toUtf8().size());
}

QString ScintillaBuffer::text() const
{
    return m_editor->text();
}

int ScintillaBuffer::selectionStart() const
{
    return toOffset(m_editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART));
}

int ScintillaBuffer::selectionLength() const
{
    const long start = m_editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART);
    const long end = m_editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONEND);
    return int(m_editor->text(int(start), int(end)).size());
}

QString ScintillaBuffer::selectedText() const
{
    const long start = m_editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART);
    const long end = m_editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONEND);
    return m_editor->text(int(start), int(end));
}

int ScintillaBuffer::caretPosition() const
{
    return toOffset(m_editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS));
}

void ScintillaBuffer::setSelection(int start, int length)
{
    const long from = toBytePosition(start);
    const long to = toBytePosition(start + length);
    m_editor->SendScintilla(QsciScintilla::SCI_SETSEL, from, to);
    m_editor->SendScintilla(QsciScintilla::SCI_SCROLLCARET);
}

void ScintillaBuffer::replaceSelection(const QString &text)
{
    // With annotations shown (QScintilla's default) and lines wrapped, Scintilla lays out every
    // inserted line at once to size its annotation: a second for a 40,000-line text. Wrapping
    // lays them out anyway, as they come into view, and sizes annotations then.
    const long annotations = m_editor->SendScintilla(SCI::SCI_ANNOTATIONGETVISIBLE);
    if (annotations != SCI::ANNOTATION_HIDDEN)
        m_editor->SendScintilla(SCI::SCI_ANNOTATIONSETVISIBLE, long(SCI::ANNOTATION_HIDDEN));
    m_editor->beginUndoAction();
    m_editor->replaceSelectedText(text);
    m_editor->endUndoAction();
    if (annotations != SCI::ANNOTATION_HIDDEN)
        m_editor->SendScintilla(SCI::SCI_ANNOTATIONSETVISIBLE, annotations);
}

void ScintillaBuffer::beginUndoGroup()
{
    m_editor->beginUndoAction();
}

void ScintillaBuffer::endUndoGroup()
{
    m_editor->endUndoAction();
}

void ScintillaBuffer::focusEditor()
{
    m_editor->setFocus(Qt::OtherFocusReason);
}
