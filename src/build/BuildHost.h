#pragma once
#include <QString>

class Prompter;
class QPlainTextEdit;
class QWidget;

// What the build, test, conversion and help commands need of the main window.
class BuildHost
{
public:
    virtual ~BuildHost() = default;
    virtual Prompter &prompter() = 0;
    virtual QWidget *window() = 0;
    virtual QString localMessage(int key) = 0;     // [Messages] key of the current language file
    virtual QString scriptFileName() const = 0;
    virtual bool editorIsEmpty() const = 0;        // the "empty editor" rule
    virtual bool writeScript(QString *error) = 0;  // editor text -> ScriptFileName as Save writes it
    virtual bool saveScriptAs() = 0;               // the Save script As... command; false: cancelled/failed
    virtual bool loadScript(const QString &path, QString *error) = 0; // read as Open reads; ScriptFileName=path,
                                                   // status panel 2 shows it; no recent entry; pane untouched
    virtual QPlainTextEdit *outputPane() = 0;      // Memo1 (read-only QPlainTextEdit)
    virtual void showError(const QString &text) = 0;  // the standard error box
    virtual void setBusy(bool busy, const QString &what) = 0; // child runs: all commands off, status shows what
};
