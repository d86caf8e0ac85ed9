#pragma once
#include <QObject>
#include <QString>

class EditorBuffer;
class ReplaceDialog;
class ScriptEditor;
class WindowHost;

// Find / Replace, the insertions (colour code, file name, quoted string) and the clipboard,
// history and selection commands of the script editor.
class EditCommands : public QObject
{
    Q_OBJECT
public:
    // editor: the script editor behind buffer, for undo, the clipboard and its line-break mode;
    // without it those commands do nothing and inserted line breaks follow the text's own.
    EditCommands(WindowHost &window, EditorBuffer &buffer, ScriptEditor *editor = nullptr, QObject *parent = nullptr);
    // The script editor is the buffer.
    EditCommands(WindowHost &window, ScriptEditor &editor, QObject *parent = nullptr);

    void FindActExecute();
    // The dialog's search again, forwards or backwards from the selection, without showing the
    // dialog; "not found" goes to the status bar. With nothing searched yet, the dialog opens.
    void FindNextActExecute();
    void FindPrevActExecute();
    void ReplaceDialog1Find();
    void ReplaceDialog1Replace();

    void ColorActExecute();
    void InsFileActExecute();
    void QuoteActExecute();

    void Undo1Click();
    void Repeatcommand1Click();
    void CopyActExecute();
    void CutExecute();
    void PasteActExecute();
    void SelectActExecute();

    // Made on first use with the host's window as parent, then kept for the run.
    ReplaceDialog *replaceDialog1();

    static const QString InsertFileFilter;

private:
    QString lineBreak() const;
    void findAgain(bool forward);
    void insert(const QString &text);
    void replaceAll();
    // The clipboard commands act only while the script editor has the focus.
    bool editorFocused() const;

    WindowHost &m_window;
    EditorBuffer &m_buffer;
    ScriptEditor *m_editor;
    ReplaceDialog *m_dialog = nullptr;
};
