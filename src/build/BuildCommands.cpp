/*
 * Runs external programs whose output becomes the report, chiefly the compiler. startCaptured
 * clears the last report, opens a temporary copy for output beyond the pane's cap, and sets up a
 * stop button and the busy state. runFinished takes these down, keeps the output for Save whole
 * report, fills the pane and calls the run's steps. A compile saves the document first, then
 * parses the report on a worker thread while the pane fills. compileFinished collects that parse,
 * appends a summary and emits reportRead.
 */
#include "build/BuildCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTimer>

#include <future>
#include <utility>

#include "build/BuildReport.h"
#include "build/BuildSummary.h"
#include "build/CompileOptionsForm.h"
#include "build/MainScript.h"
#include "build/ReportLinks.h"
#include "build/ReportOutput.h"
#include "build/RunStopper.h"
#include "core/SafeFile.h"
#include "lang/ResourceStrings.h"
#include "ui/Document.h"
#include "ui/MessageBoxes.h"
#include "ui/Opener.h"
#include "ui/Prompter.h"
#include "ui/ReportPane.h"
#include "ui/WindowHost.h"

QString BuildCommands::stoppedLine()
{
    return resourceString(ResStoppedByUser);
}

// m_links has this object as its parent, so it is deleted along with it. Its problemActivated
// signal is forwarded as this object's own.
BuildCommands::BuildCommands(WindowHost &host, Document &document, Opener &opener, std::unique_ptr<NsisLocator> locator,
                             QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_document(document)
    , m_opener(opener)
    , m_locator(std::move(locator))
    , m_links(new ReportLinks(host.reportPane(), this))
{
    connect(m_links, &ReportLinks::problemActivated, this, &BuildCommands::problemActivated);
}

BuildCommands::~BuildCommands() = default;

bool BuildCommands::startCaptured(const QString &workingDirectory, const QString &program, const QStringList &arguments,
                                  const QString &what, RunStep done, RunStep alongsideShow)
{
    // One run at a time; a refused start leaves the previous report untouched.
    if (m_runner.isRunning())
        return false;
    // The last run's whole report goes with the next run.
    m_hasReport = false;
    m_lastOutput.clear();
    m_wholeReport.reset();
    m_wholeReportError.clear();
    // If the copy file cannot be opened, the run still goes ahead. The error is kept, so Save
    // whole report can explain why the whole output is missing.
    m_runCopy = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/vellumix-report-XXXXXX.txt"));
    if (m_runCopy->open())
        m_runner.setOutputCopy(m_runCopy.get());
    else
        m_wholeReportError = m_runCopy->errorString();
    m_runner.setOmittedLineText(resourceString(
        ResOutputLeftOut,
        QStringLiteral(
            "*** %1 lines of output (%2 bytes) left out here: Tools > Save whole report... saves them ***")));
    m_runProgram = program;
    m_runDone = std::move(done);
    m_alongsideShow = std::move(alongsideShow);
    m_host.setBusy(true, what);
    m_stopper = std::make_unique<RunStopper>(m_runner, m_host.reportPane());
    // With a single-shot connection, each run reaches runFinished at most once.
    connect(&m_runner, &ProcessRunner::finished, this, &BuildCommands::runFinished, Qt::SingleShotConnection);
    if (!m_runner.start(program, arguments, workingDirectory)) {
        // A failed start takes back the connection, the stop button and the busy state. The stored
        // steps stay until the next startCaptured replaces them.
        m_runner.disconnect(this);
        m_stopper.reset();
        m_host.setBusy(false, QString());
        return false;
    }
    return true;
}

void BuildCommands::runFinished(const ProcessRunner::Result &result)
{
    m_stopper.reset();
    m_host.setBusy(false, QString());
    m_runner.setOutputCopy(nullptr);
    // The copy and the steps are moved out of the members before the steps run, so the members are
    // already empty for any run a step starts.
    std::unique_ptr<QTemporaryFile> copy = std::move(m_runCopy);
    const RunStep done = std::exchange(m_runDone, RunStep());
    const RunStep alongsideShow = std::exchange(m_alongsideShow, RunStep());
    // Only a run that produced output (finished or stopped) replaces the kept report. The copy
    // file is kept only when the output was truncated; otherwise it is destroyed on return and
    // m_lastOutput holds everything.
    if (result.outcome == ProcessRunner::Outcome::Finished || result.outcome == ProcessRunner::Outcome::Stopped) {
        m_hasReport = true;
        m_lastOutput = result.output;
        if (result.truncated) {
            m_wholeReport = std::move(copy);
            // An error from opening the copy takes precedence over the runner's copy error.
            if (m_wholeReportError.isEmpty())
                m_wholeReportError = result.copyError;
        }
    }

    switch (result.outcome) {
    case ProcessRunner::Outcome::Busy: break;
    case ProcessRunner::Outcome::FailedToStart: {
        MessageRequest box;
        box.text = result.errorText;
        box.caption = resourceString(ResRunCapturedError);
        m_host.prompter().message(box);
        break;
    }
    case ProcessRunner::Outcome::Finished:
    case ProcessRunner::Outcome::Stopped: {
        // Past the cap the runner itself marks what it left out between the two ends.
        QStringList extra;
        if (result.outcome == ProcessRunner::Outcome::Stopped)
            extra << stoppedLine();
        else if (const QString end = endOfRunLine(m_runProgram, result); !end.isEmpty())
            extra << end;
        // alongsideShow runs before the pane is filled, so a compile's report parse overlaps the
        // filling.
        if (alongsideShow)
            alongsideShow(result);
        showReportInPane(m_host.reportPane(), result.output, extra);
        break;
    }
    }
    // done is called for every outcome, a failed start included, and runEnded follows.
    if (done)
        done(result);
    emit runEnded();
}

void BuildCommands::CompileActExecute()
{
    const QString openScript = m_document.scriptFileName();
    if (openScript.isEmpty()) {
        // The unnamed document gets one of two messages, depending on whether it is empty.
        showMessage(m_host, m_document.isEmpty() ? 1 : 5);
        return;
    }
    QString error;
    if (!m_document.writeIfChanged(&error)) {
        if (!error.isEmpty()) // empty: the user chose not to overwrite a file changed on disk
            m_host.showError(error);
        return;
    }
    // The open file is saved first; a header then compiles through its main script.
    const std::optional<QString> target = m_compileTarget ? m_compileTarget(openScript) : openScript;
    if (!target)
        return;
    const QString script = *target;
    // The compiler is looked up after saving, so a failed lookup still leaves the file saved.
    if (!m_nsis.lookupCompiler(*m_locator)) {
        showMessage(m_host, 2);
        return;
    }
    // An old report must not pass for the running one's. A large one is freed while the
    // compiler runs rather than before it starts.
    QTimer::singleShot(0, this, [old = std::exchange(m_reading, ReportReading())] {});
    m_host.reportPane().clear();
    emit compileStarting();
    // The options come first; the script is one argument, blanks and all: no shell splits it.
    const QStringList arguments = compileOptions(script).arguments() << QFileInfo(script).absoluteFilePath();
    QElapsedTimer clock;
    clock.start();
    // The report is read on a second thread while this one fills the pane with it: for a
    // large report the two take about as long, and the reader touches no widget.
    auto reading = std::make_shared<std::future<ReportReading>>();
    // Elapsed time is measured from this reference against the one taken in compileFinished. For
    // example, 5000 and 7300 give 2300 ms, which includes parsing the report.
    const qint64 startedAt = clock.msecsSinceReference();
    startCaptured(
        m_nsis.NsisDir, m_nsis.MakensisPath, arguments, resourceString(ResCompiling).arg(QFileInfo(script).fileName()),
        [this, script, startedAt, reading](const ProcessRunner::Result &run) {
            compileFinished(script, startedAt, *reading, run);
        },
        [reading, script](const ProcessRunner::Result &run) {
            *reading =
                std::async(std::launch::async, [output = run.output, script] { return readReport(output, script); });
        });
}

void BuildCommands::compileFinished(const QString &script, qint64 startedAt, std::future<ReportReading> &reading,
                                    const ProcessRunner::Result &result)
{
    if (result.outcome != ProcessRunner::Outcome::Finished && result.outcome != ProcessRunner::Outcome::Stopped) {
        emit reportRead(m_reading); // none: what the start cleared stays cleared
        return;
    }
    m_compiledScript = script;
    // get() waits for the worker thread. Without a future, the report is parsed here on this
    // thread.
    m_reading = reading.valid() ? reading.get() : readReport(result.output, script);
    QElapsedTimer now;
    now.start();
    // The same summary goes to the end of the pane and to the status bar.
    const QString summary =
        buildSummary(buildFactsOf(buildOutcomeOf(result), m_reading, now.msecsSinceReference() - startedAt));
    m_host.reportPane().appendLine(summary);
    // The links switch to the new reading before reportRead, so the problem indices they send
    // refer to it.
    m_links->setReport(m_reading);
    m_host.showStatus(summary);
    emit reportRead(m_reading);
}

CompileOptions BuildCommands::compileOptions(const QString &scriptFileName)
{
    // The first request for a script loads its options from the settings file, or uses the
    // defaults when there is none. After that the hash answers, and the file is not read again for
    // that script.
    auto it = m_options.find(scriptFileName);
    if (it == m_options.end())
        it = m_options.insert(scriptFileName, m_optionsFile.isEmpty()
                                                  ? CompileOptions()
                                                  : loadCompileOptions(m_optionsFile, scriptFileName));
    return *it;
}

void BuildCommands::CompileOptionsActExecute()
{
    const QString open = m_document.scriptFileName();
    if (open.isEmpty()) {
        m_host.showError(resourceString(ResOptionsNeedName));
        return;
    }
    // A header compiled through its main script uses that script's options, so those are edited.
    const QString script = m_knownTarget ? m_knownTarget(open) : open;
    const QString name = QFileInfo(script).fileName();
    // The note shows only when the options belong to a different script from the open one.
    const QString note = isSameFile(script, open)
                             ? QString()
                             : resourceString(ResOptionsOfMainScript).arg(QFileInfo(open).fileName(), name);
    CompileOptionsForm form(compileOptions(script), name, m_host.prompter(), m_host.ownerWindow(), note);
    if (form.exec() != QDialog::Accepted)
        return;
    // Kept for this session even when the settings file cannot take them.
    m_options.insert(script, form.options());
    QString error;
    if (!m_optionsFile.isEmpty() && !saveCompileOptions(m_optionsFile, script, form.options(), &error))
        m_host.showError(resourceString(ResOptionsNotKept).arg(error));
}

void BuildCommands::SaveReportActExecute()
{
    // Stays false until a run has finished or been stopped.
    if (!m_hasReport) {
        m_host.showError(
            resourceString(ResNoReport, QStringLiteral("There is no report to save: compile a script first.")));
        return;
    }
    // The copy error matters only when output was truncated. Without truncation, m_lastOutput
    // holds the whole report.
    if (m_wholeReport && !m_wholeReportError.isEmpty()) {
        m_host.showError(
            resourceString(ResReportNotKept, QStringLiteral("The whole report could not be kept while the compiler "
                                                            "wrote it (%1), so only what the pane shows is left."))
                .arg(m_wholeReportError));
        return;
    }
    FileDialogRequest request;
    request.caption = resourceString(ResSaveReportCaption, QStringLiteral("Save whole report"));
    request.filter = resourceString(ResSaveReportFilter, QStringLiteral("Text files (*.txt);;All files (*)"));
    request.defaultSuffix = QStringLiteral("txt");
    if (!m_compiledScript.isEmpty()) {
        const QFileInfo script(m_compiledScript);
        // The suggested name sits next to the compiled script: /x/setup.nsi suggests "/x/setup
        // report.txt".
        request.initialPath = script.absoluteDir().filePath(script.completeBaseName() + QStringLiteral(" report.txt"));
    }
    const QString path = m_host.prompter().saveFileName(request);
    if (path.isEmpty())
        return;
    QString why;
    if (!saveWholeReport(path, &why))
        m_host.showError(resourceString(ResReportNotSaved, QStringLiteral("The report could not be saved as %1: %2"))
                             .arg(QDir::toNativeSeparators(path), why));
}

bool BuildCommands::saveWholeReport(const QString &path, QString *why)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit; returning
    // before commit leaves the target as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        *why = out.errorString();
        return false;
    }
    if (!m_wholeReport) {
        out.write(m_lastOutput);
    } else if (!m_wholeReport->seek(0)) {
        *why = m_wholeReport->errorString();
        return false;
    } else {
        // Tens of megabytes: copied a piece at a time, never held whole.
        QByteArray piece;
        while (!m_wholeReport->atEnd()) {
            // The copy is read in pieces of 1 MiB. An empty piece before the end means a read
            // error.
            piece = m_wholeReport->read(1024 * 1024);
            if (piece.isEmpty()) {
                *why = m_wholeReport->errorString();
                return false;
            }
            if (out.write(piece) != piece.size())
                break;
        }
    }
    if (!out.commit()) {
        *why = out.errorString();
        return false;
    }
    return true;
}

void BuildCommands::TestActExecute()
{
    // The installer path comes from the pane's text, so what the pane shows decides.
    const QStringList lines = m_host.reportPane().text().split(QLatin1Char('\n'));
    const QString candidate = installerPathFromReport(lines);
    if (candidate.isEmpty()) {
        showMessage(m_host, 4);
        return;
    }
    // Save As may have moved the document since; the report's OutFile is relative to the script
    // that was compiled.
    const QString installer =
        resolveInstallerPath(candidate, m_compiledScript.isEmpty() ? m_document.scriptFileName() : m_compiledScript);
    // An empty result means the file was opened. The installer starts in its own folder.
    const QString why = m_opener.openFile(installer, QFileInfo(installer).absolutePath());
    if (!why.isEmpty())
        m_host.showError(why);
}
