#pragma once
#include <QString>
#include <Qt>

class CommandGate;
class Prompter;
class ReportPane;
class QWidget;

// What a command needs of the main window: where its boxes belong, the language's messages,
// the report pane and the status bar.
class WindowHost
{
public:
    virtual ~WindowHost() = default;
    virtual QWidget *ownerWindow() = 0;
    virtual Prompter &prompter() = 0;
    virtual QString localMessage(int key) = 0;                // [Messages] key of the current language
    virtual ReportPane &reportPane() = 0;                     // Memo1
    virtual void showError(const QString &text) = 0;          // the standard error box
    virtual void setBusy(bool busy, const QString &what) = 0; // a child runs: commands off, status says what
    virtual void showStatus(const QString &text) = 0;         // status panel 0
    // What may go on while a child runs; setBusy switches it.
    virtual CommandGate &commandGate() = 0;
    // A dockable panel for a feature, hidden until shown; the View menu lists it, and its place
    // and visibility are kept with the window. id names it (its dock's objectName); the window
    // takes widget.
    virtual void addPanel(const QString &id, const QString &title, QWidget *widget, Qt::DockWidgetArea side) = 0;
    // Shown and in front, with a new title when one is given.
    virtual void showPanel(const QString &id, const QString &title = QString()) = 0;
    // The panel's View entry as the other commands have theirs: a caption with & before the
    // letter that picks it, and a hint for the status bar; the language files reach it as
    // [TForm1] <id>View.Caption and .Hint. Until given, the entry shows the panel's title.
    virtual void setPanelEntry(const QString &id, const QString &caption, const QString &hint)
    {
        Q_UNUSED(id)
        Q_UNUSED(caption)
        Q_UNUSED(hint)
    }
};
