#include "ui/ScintillaBuffer.h"

#include <Qsci/qsciscintilla.h>

int ScintillaBuffer::toOffset(long bytePosition) const
{
    // The editor holds UTF-8; the count of UTF-16 units before a position is that of its prefix.
    return int(m_editor->text(0, int(bytePosition)).size());
}

long ScintillaBuffer::toBytePosition(int offset) const
{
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
    m_editor->beginUndoAction();
    m_editor->replaceSelectedText(text);
    m_editor->endUndoAction();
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
