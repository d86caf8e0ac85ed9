#pragma once
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "build/MainScript.h"
#include "ui/Document.h"

class WindowHost;

// Which script Compile compiles while a file is open. A header, or a script without sections of
// its own, reached from another script (a report link, Go to definition, an !include line)
// compiles through the script it came from; a header opened on its own asks. The choice is kept
// per file in the settings file and shown in the status bar.
class MainScripts : public QObject
{
    Q_OBJECT
public:
    // text: the editor's text, read when a file has just been opened.
    MainScripts(WindowHost &host, Document &document, std::function<QString()> text, QObject *parent = nullptr);

    // Choices are kept in this settings file; empty: for this session only.
    void setSettingsFile(const QString &iniPath) { m_settingsFile = iniPath; }

    // The script to compile while script is open, asking when nothing is known of a header (or
    // the remembered main script is gone); nullopt when the user cancelled.
    std::optional<QString> compileTarget(const QString &script);
    // What is known for a file now, without asking.
    MainScriptChoice choiceFor(const QString &file) const;
    // The script a compile goes through while file is open, as far as is known without asking:
    // its main script when one is chosen and still there, else the file itself.
    QString compiledScript(const QString &file) const;
    // The status bar's text for the open script; empty when it simply compiles itself.
    QString statusText() const;

    // Tools › Main script...: choose a script, or the file alone.
    void MainScriptActExecute();

public slots:
    // The document opened path for reason; from is the file that was open before.
    void scriptOpened(const QString &path, OpenReason reason, const QString &from);
    // The document was saved under a new name path; from is its name before. The file under its
    // new name compiles as it did under the old one.
    void scriptSavedAs(const QString &path, const QString &from);
    // The open script or the language changed: the status text is given again.
    void refresh();

signals:
    void statusChanged(const QString &text);

private:
    // The question: choose a script, compile alone, or cancel. preface goes first.
    std::optional<MainScriptChoice> ask(const QString &file, const QString &preface, bool compiling);
    void remember(const QString &file, const MainScriptChoice &choice);
    MainScriptChoice remembered(const QString &file) const;

    WindowHost &m_host;
    Document &m_document;
    std::function<QString()> m_text;
    QString m_settingsFile;
    // The file as opened last, and the main script its opening brought (a jump's origin).
    QString m_openedFile;
    MainScriptChoice m_openedMain;
    // Choices of this session, by absolute path; they stand even when the file could not keep them.
    mutable QHash<QString, MainScriptChoice> m_choices;
};
