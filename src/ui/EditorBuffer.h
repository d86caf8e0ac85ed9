#pragma once
#include <QString>

// The script editor's text as editing commands see it. Offsets count UTF-16 code units of
// text(), whose line breaks are the editor's own.
class EditorBuffer
{
public:
    virtual ~EditorBuffer() = default;
    virtual QString text() const = 0;
    virtual int selectionStart() const = 0;
    virtual int selectionLength() const = 0;
    virtual QString selectedText() const = 0;
    virtual int caretPosition() const = 0;
    // Selects and scrolls it into view; the caret ends at the selection's end.
    virtual void setSelection(int start, int length) = 0;
    // One undo step; afterwards the caret stands after the new text.
    virtual void replaceSelection(const QString &text) = 0;
    // Edits between the two are undone as one step; the pair nests.
    virtual void beginUndoGroup() = 0;
    virtual void endUndoGroup() = 0;
    // Gives the editor the keyboard focus.
    virtual void focusEditor() = 0;
};

// Holds an undo group open for a scope.
class UndoGroup
{
public:
    explicit UndoGroup(EditorBuffer &buffer)
        : m_buffer(buffer)
    {
        m_buffer.beginUndoGroup();
    }
    ~UndoGroup() { m_buffer.endUndoGroup(); }
    UndoGroup(const UndoGroup &) = delete;
    UndoGroup &operator=(const UndoGroup &) = delete;

private:
    EditorBuffer &m_buffer;
};
