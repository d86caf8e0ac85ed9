#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <memory>
#include <optional>

#include "build/CompileOptions.h"
#include "build/NsisLocator.h"
#include "build/ProcessRunner.h"
#include "build/ReportReader.h"

class Document;
class WindowHost;
class Opener;
class QTemporaryFile;
class ReportLinks;
class RunStopper;

// Compile and Test, and the runner every captured child goes through.
class BuildCommands : public QObject
{
    Q_OBJECT
public:
    BuildCommands(WindowHost &host, Document &document, Opener &opener,
                  std::unique_ptr<NsisLocator> locator = createNsisLocator(), QObject *parent = nullptr);
    ~BuildCommands() override;

    void CompileActExecute();
    void TestActExecute();
    void CompileOptionsActExecute();
    // Saves the last run's whole output, also the part the pane left out, to a file the user names.
    void SaveReportActExecute();

    // Compile options are remembered in this settings file; empty: for this session only.
    void setOptionsFile(const QString &iniPath) { m_optionsFile = iniPath; }
    CompileOptions compileOptions(const QString &scriptFileName);
    // Which script Compile compiles while the given one is open (a header's main script);
    // nullopt stops the compile. Unset: the open script itself.
    using CompileTarget = std::function<std::optional<QString>(const QString &openScript)>;
    void setCompileTarget(CompileTarget target) { m_compileTarget = std::move(target); }
    // The script a compile goes through while the given one is open, as known without asking;
    // Compile options edit its options. Unset: the open script itself.
    using KnownTarget = std::function<QString(const QString &openScript)>;
    void setKnownTarget(KnownTarget target) { m_knownTarget = std::move(target); }
    const ReportReading &reading() const { return m_reading; }
    ReportLinks &links() const { return *m_links; }

    bool isRunning() const { return m_runner.isRunning(); }
    void stop() { m_runner.stop(); }
    ProcessRunner &runner() { return m_runner; }
    const NsisLookup &nsis() const { return m_nsis; }

    // The report's last line after Stop, in the current language.
    static QString stoppedLine();

    using RunStep = std::function<void(const ProcessRunner::Result &)>;
    // Starts a child whose output becomes the report. alongsideShow runs once the output is in,
    // just before the pane is filled with it; done after that. False when one already runs.
    bool startCaptured(const QString &workingDirectory, const QString &program, const QStringList &arguments,
                       const QString &what, RunStep done, RunStep alongsideShow = {});

signals:
    // A run (compile or conversion) has ended and its report is shown.
    void runEnded();
    void compileStarting();
    // Every compile that started ends with this; a run that could not start reads as no problems.
    void reportRead(const ReportReading &reading);
    // A link of the report was followed: the index of its problem in reading().
    void problemActivated(int problem);

private:
    void runFinished(const ProcessRunner::Result &result);
    void compileFinished(const QString &script, qint64 startedAt, std::future<ReportReading> &reading,
                         const ProcessRunner::Result &result);
    bool saveWholeReport(const QString &path, QString *why);

    WindowHost &m_host;
    Document &m_document;
    Opener &m_opener;
    std::unique_ptr<NsisLocator> m_locator;
    NsisLookup m_nsis;
    QString m_compiledScript; // whose report the pane shows, for a relative OutFile
    ProcessRunner m_runner;
    // The run of ours under way: its stop button and what follows its end.
    std::unique_ptr<RunStopper> m_stopper;
    QString m_runProgram;
    RunStep m_runDone;
    RunStep m_alongsideShow;
    std::unique_ptr<QTemporaryFile> m_runCopy;
    ReportLinks *m_links;
    ReportReading m_reading;
    QString m_optionsFile;
    CompileTarget m_compileTarget;
    KnownTarget m_knownTarget;
    QHash<QString, CompileOptions> m_options; // by script, as chosen this session
    // The last run's output: whole when it fit, else the whole is in m_wholeReport, a temporary
    // file of ours that lives until the next run or the end of the program.
    bool m_hasReport = false;
    QByteArray m_lastOutput;
    std::unique_ptr<QTemporaryFile> m_wholeReport;
    QString m_wholeReportError;
};
