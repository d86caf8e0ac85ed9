#pragma once
#include <QObject>

class ScriptEditor;
class WindowHost;

// The commands that belong to the editor itself: Go to line and Select Font.
class EditorCommands : public QObject
{
    Q_OBJECT
public:
    EditorCommands(WindowHost &window, ScriptEditor &editor, QObject *parent = nullptr);

    // Asks for a line and puts the caret at its start, nothing selected.
    void GotoLineActExecute();
    // The font dialog on the editor's font; a new one is the editor's for the rest of the run
    // (the window keeps it for the next start).
    void FontActExecute();

private:
    WindowHost &m_window;
    ScriptEditor &m_editor;
};
