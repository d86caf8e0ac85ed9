#include "build/PreprocessCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include "build/MainScript.h"
#include "build/ProcessRunner.h"
#include "build/ReportOutput.h"
#include "build/RunStopper.h"
#include "lang/ResourceStrings.h"
#include "ui/Document.h"
#include "ui/MessageBoxes.h"
#include "ui/Prompter.h"
#include "ui/WindowHost.h"

PreprocessCommand::PreprocessCommand(WindowHost &host, Document &document, ProcessRunner &runner,
                                     std::function<QString()> editorText, std::unique_ptr<NsisLocator> locator)
    : m_host(host)
    , m_document(document)
    , m_runner(runner)
    , m_editorText(std::move(editorText))
    , m_locator(std::move(locator))
{}

PreprocessCommand::~PreprocessCommand() = default;

QStringList PreprocessCommand::arguments(const QString &scriptPath)
{
    // makensis would change to the folder of the file it reads, which for unsaved text is the
    // temporary copy's: it stays in the folder it is started in, the script's, for the !includes.
    return {QStringLiteral("-NOCD"), QStringLiteral("-SAFEPPO"), QFileInfo(scriptPath).absoluteFilePath()};
}

void PreprocessCommand::ShowPreprocessedActExecute()
{
    if (m_document.isEmpty()) {
        showMessage(m_host, 1);
        return;
    }
    if (!m_nsis.lookupCompiler(*m_locator)) {
        m_host.showError(resourceString(ResPreprocessNoNsis));
        return;
    }
    const QString open = m_document.scriptFileName();
    // A header is shown as part of the script it compiles through, as that script is on disk.
    const QString main = open.isEmpty() || !m_compiledScript ? QString() : m_compiledScript(open);
    const bool throughMain = !main.isEmpty() && !isSameFile(main, open);
    const QString named = throughMain ? main : open;
    QString script = named;
    // Unsaved text goes to a file of its own rather than over the user's file: this command
    // shows, it does not save.
    auto copy = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/vellumix-ppo-XXXXXX.nsi"));
    if (!throughMain && (named.isEmpty() || m_document.isModified())) {
        QByteArray bytes("\xEF\xBB\xBF"); // makensis reads a file with this mark as UTF-8
        bytes += m_editorText().toUtf8();
        if (!copy->open() || copy->write(bytes) != bytes.size() || !copy->flush()) {
            m_host.showError(resourceString(ResPreprocessNoTemp).arg(copy->fileName(), copy->errorString()));
            return;
        }
        script = copy->fileName();
    }
    const QString folder = named.isEmpty() ? QFileInfo(script).absolutePath() : QFileInfo(named).absolutePath();
    const QString title = named.isEmpty() ? QStringLiteral("NewScript.nsi") : QFileInfo(named).fileName();
    // The header's own edits reach makensis only through its file.
    const QString note = throughMain && m_document.isModified()
                             ? resourceString(ResPreprocessHeaderUnsaved).arg(QFileInfo(open).fileName(), title)
                             : QString();

    m_host.setBusy(true, resourceString(ResPreprocessing).arg(title));
    m_stopper = std::make_unique<RunStopper>(m_runner, m_host.reportPane());
    m_copy = std::move(copy);
    connect(
        &m_runner, &ProcessRunner::finished, this,
        [this, title, note](const ProcessRunner::Result &result) { runFinished(title, note, result); },
        Qt::SingleShotConnection);
    if (!m_runner.start(m_nsis.MakensisPath, arguments(script), folder)) {
        m_runner.disconnect(this);
        m_stopper.reset();
        m_copy.reset();
        m_host.setBusy(false, QString());
    }
}

void PreprocessCommand::runFinished(const QString &title, const QString &note, const ProcessRunner::Result &result)
{
    m_stopper.reset();
    m_copy.reset();
    m_host.setBusy(false, QString());
    switch (result.outcome) {
    case ProcessRunner::Outcome::Busy:
    case ProcessRunner::Outcome::Stopped: break;
    case ProcessRunner::Outcome::FailedToStart: m_host.showError(result.errorText); break;
    case ProcessRunner::Outcome::Finished:
        if (result.exitCode != 0 || result.killedBySignal) {
            // makensis names the line it stopped at; the report pane shows it as after a compile.
            showReportInPane(m_host.reportPane(), result.output);
            m_host.showStatus(resourceString(ResPreprocessFailed).arg(title));
        } else {
            emit preprocessed(title, QString::fromUtf8(result.output));
            if (!note.isEmpty())
                m_host.showStatus(note);
        }
        break;
    }
    emit runEnded();
}
