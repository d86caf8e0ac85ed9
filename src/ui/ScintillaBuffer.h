/*
 * Adapts a QScintilla editor to EditorBuffer, which counts in UTF-16 offsets while Scintilla
 * counts in UTF-8 bytes. Selection start, caret and setSelection positions pass through toOffset
 * or toBytePosition, which use Scintilla's per-line UTF-16 index when the document has one.
 */
#pragma once
#include "ui/EditorBuffer.h"

class QsciScintilla;

// EditorBuffer over a QScintilla editor, whose positions are UTF-8 bytes.
class ScintillaBuffer : public EditorBuffer
{
public:
    explicit ScintillaBuffer(QsciScintilla *editor)
        : m_editor(editor)
    {}

    QString text() const override;
    int selectionStart() const override;
    int selectionLength() const override;
    QString selectedText() const override;
    int caretPosition() const override;
    void setSelection(int start, int length) override;
    void replaceSelection(const QString &text) override;
    void beginUndoGroup() override;
    void endUndoGroup() override;
    void focusEditor() override;

private:
    int toOffset(long bytePosition) const;
    long toBytePosition(int offset) const;
    QsciScintilla *m_editor;
};
