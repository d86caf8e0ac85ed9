#pragma once
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "build/NsisLocator.h"
#include "build/ProcessRunner.h"

class Document;
class ProcessRunner;
class RunStopper;
class WindowHost;
class QTemporaryFile;

// Show preprocessed script: makensis -SAFEPPO over the script as the editor holds it, so a user
// sees what defines, includes and macros turn into. Never -PPO: that one runs !system lines.
class PreprocessCommand : public QObject
{
    Q_OBJECT
public:
    PreprocessCommand(WindowHost &host, Document &document, ProcessRunner &runner, std::function<QString()> editorText,
                      std::unique_ptr<NsisLocator> locator = createNsisLocator());
    ~PreprocessCommand() override;

    void ShowPreprocessedActExecute();

    // The script a compile goes through while the given one is open (a header's main script), as
    // known without asking; that script is the one shown. Unset: the open script itself.
    void setCompiledScript(std::function<QString(const QString &openScript)> compiledScript)
    {
        m_compiledScript = std::move(compiledScript);
    }

    // The arguments for the script file, run in the script's folder; the script is one argument,
    // no shell sees it.
    static QStringList arguments(const QString &scriptPath);

signals:
    // The run has ended and what it made is shown.
    void runEnded();
    // title: the script's name; text: what makensis printed.
    void preprocessed(const QString &title, const QString &text);

private:
    // note: a word for the status bar once the text is shown; empty: none.
    void runFinished(const QString &title, const QString &note, const ProcessRunner::Result &result);

    WindowHost &m_host;
    Document &m_document;
    ProcessRunner &m_runner;
    std::function<QString()> m_editorText;
    std::function<QString(const QString &)> m_compiledScript;
    std::unique_ptr<NsisLocator> m_locator;
    NsisLookup m_nsis;
    std::unique_ptr<RunStopper> m_stopper;
    std::unique_ptr<QTemporaryFile> m_copy; // unsaved text, while makensis reads it
};
