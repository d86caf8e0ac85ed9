#include "build/BuildCommands.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>

#include "build/BuildReport.h"
#include "build/ReportPane.h"
#include "build/RunStopper.h"
#include "build/iss2nsiUnit.h"
#include "core/ProgramDir.h"
#include "ui/Document.h"
#include "ui/MessageBoxes.h"
#include "ui/Opener.h"
#include "ui/Prompter.h"
#include "ui/WindowHost.h"

const QString BuildCommands::StoppedLine = QStringLiteral("*** Stopped by the user ***");

BuildCommands::BuildCommands(WindowHost &host, Document &document, Opener &opener, std::unique_ptr<NsisLocator> locator,
                             QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_document(document)
    , m_opener(opener)
    , m_locator(std::move(locator))
{}

BuildCommands::~BuildCommands() = default;

QString BuildCommands::converterDir()
{
    return ProgramDir() + QStringLiteral("iss2nsi/");
}

QString BuildCommands::converterProgram()
{
#ifdef Q_OS_WIN
    return converterDir() + QStringLiteral("iss2nsi.exe");
#else
    return converterDir() + QStringLiteral("iss2nsi");
#endif
}

TForm2 *BuildCommands::form2()
{
    if (!m_form2) {
        m_form2 = new TForm2(m_host.prompter(), m_host.ownerWindow());
        connect(m_form2->SpeedButton1, &QAbstractButton::clicked, this, &BuildCommands::SpeedButton1Click);
    }
    return m_form2;
}

ProcessRunner::Outcome BuildCommands::runCaptured(const QString &workingDirectory, const QString &program,
                                                  const QStringList &arguments, const QString &what)
{
    ProcessRunner::Result result;
    m_host.setBusy(true, what);
    {
        RunStopper stopper(m_runner, m_host.outputPane());
        result = m_runner.run(program, arguments, workingDirectory);
    }
    m_host.setBusy(false, QString());

    switch (result.outcome) {
    case ProcessRunner::Outcome::Busy: break;
    case ProcessRunner::Outcome::FailedToStart: {
        MessageRequest box;
        box.text = result.errorText;
        box.caption = QStringLiteral("RunCaptured Error");
        m_host.prompter().message(box);
        break;
    }
    case ProcessRunner::Outcome::Finished:
    case ProcessRunner::Outcome::Stopped: {
        // Past the cap the runner itself marks what it left out between the two ends.
        QStringList extra;
        if (result.outcome == ProcessRunner::Outcome::Stopped)
            extra << StoppedLine;
        else if (const QString end = endOfRunLine(program, result); !end.isEmpty())
            extra << end;
        showReportInPane(m_host.outputPane(), result.output, extra);
        break;
    }
    }
    return result.outcome;
}

void BuildCommands::CompileActExecute()
{
    if (isRunning())
        return;
    const QString script = m_document.scriptFileName();
    if (script.isEmpty()) {
        showMessage(m_host, m_document.isEmpty() ? 1 : 5);
        return;
    }
    QString error;
    if (!m_document.write(&error)) {
        if (!error.isEmpty()) // empty: the user chose not to overwrite a file changed on disk
            m_host.showError(error);
        return;
    }
    if (!m_nsis.lookupCompiler(*m_locator)) {
        showMessage(m_host, 2);
        return;
    }
    // One argument, blanks and all: no shell splits it.
    const auto outcome = runCaptured(m_nsis.NsisDir, m_nsis.MakensisPath, {QFileInfo(script).absoluteFilePath()},
                                     tr("Compiling %1 - Esc stops").arg(QFileInfo(script).fileName()));
    if (outcome == ProcessRunner::Outcome::Finished || outcome == ProcessRunner::Outcome::Stopped)
        m_compiledScript = script;
}

void BuildCommands::TestActExecute()
{
    if (isRunning())
        return;
    QPlainTextEdit *pane = m_host.outputPane();
    const QStringList lines = pane ? pane->toPlainText().split(QLatin1Char('\n')) : QStringList();
    const QString candidate = installerPathFromReport(lines);
    if (candidate.isEmpty()) {
        showMessage(m_host, 4);
        return;
    }
    // Save As may have moved the document since; the report's OutFile is relative to the script
    // that was compiled.
    const QString installer =
        resolveInstallerPath(candidate, m_compiledScript.isEmpty() ? m_document.scriptFileName() : m_compiledScript);
    m_opener.openFile(installer, QFileInfo(installer).absolutePath());
}

void BuildCommands::iss2nsiActExecute()
{
    if (isRunning())
        return;
    // A save the user asked for but that did not happen keeps the text: the conversion would
    // replace it without another question.
    if (!offerSaveBeforeReplacing(m_host, m_document))
        return;
    form2()->exec();
}

void BuildCommands::deleteConverterHeader()
{
    // The converter's banner: lines 2 to 7 go, the first line and the rest stay. Done on lines,
    // not blocks, since a large report holds several lines per block.
    QPlainTextEdit *pane = m_host.outputPane();
    if (!pane)
        return;
    QStringList lines = pane->toPlainText().split(QLatin1Char('\n'));
    if (lines.size() < 2)
        return;
    lines.remove(1, qMin<qsizetype>(6, lines.size() - 1));
    showInPane(pane, lines.join(QLatin1Char('\n')));
}

void BuildCommands::SpeedButton1Click()
{
    if (isRunning())
        return;
    TForm2 *dialog = form2();
    const QString field = dialog->FilenameEdit1->text();
    if (field.trimmed().isEmpty())
        return;

    dialog->setBusy(true);
    const auto outcome =
        runCaptured(converterDir(), converterProgram(), converterArguments(field), tr("Converting - Esc stops"));
    dialog->setBusy(false);
    // A stopped converter leaves nothing worth loading.
    if (outcome == ProcessRunner::Outcome::Stopped || outcome == ProcessRunner::Outcome::Busy)
        return;

    deleteConverterHeader();
    const QString converted = convertedScriptPath(field);
    QString error;
    if (converted.isEmpty())
        error = tr("The name \"%1\" does not end in .iss, so no converted script can be found.").arg(field);
    else if (m_document.load(converted, &error))
        return;
    m_host.showError(error);
}
