#include "convert/ConvertCommands.h"

#include <QDir>
#include <QPushButton>

#include "build/BuildCommands.h"
#include "build/BuildReport.h"
#include "convert/iss2nsiUnit.h"
#include "core/ProgramDir.h"
#include "lang/ResourceStrings.h"
#include "ui/Document.h"
#include "ui/MessageBoxes.h"
#include "ui/Prompter.h"
#include "ui/ReportPane.h"
#include "ui/WindowHost.h"

ConvertCommands::ConvertCommands(WindowHost &host, Document &document, BuildCommands &build, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_document(document)
    , m_build(build)
{}

ConvertCommands::~ConvertCommands() = default;

QString ConvertCommands::converterDir()
{
    return ProgramDir() + QStringLiteral("iss2nsi/");
}

QString ConvertCommands::converterProgram()
{
#ifdef Q_OS_WIN
    return converterDir() + QStringLiteral("iss2nsi.exe");
#else
    return converterDir() + QStringLiteral("iss2nsi");
#endif
}

TForm2 *ConvertCommands::form2()
{
    if (!m_form2) {
        m_form2 = new TForm2(m_host.prompter(), m_host.ownerWindow());
        connect(m_form2->SpeedButton1, &QAbstractButton::clicked, this, &ConvertCommands::SpeedButton1Click);
    }
    return m_form2;
}

void ConvertCommands::iss2nsiActExecute()
{
    // A save the user asked for but that did not happen keeps the text: the conversion would
    // replace it without another question.
    if (!offerSaveBeforeReplacing(m_host, m_document))
        return;
    form2()->exec();
}

void ConvertCommands::deleteConverterHeader()
{
    // The converter's banner: lines 2 to 7 go, the first line and the rest stay. Done on lines,
    // not blocks, since a large report holds several lines per block.
    ReportPane &pane = m_host.reportPane();
    QStringList lines = pane.text().split(QLatin1Char('\n'));
    if (lines.size() < 2)
        return;
    lines.remove(1, qMin<qsizetype>(6, lines.size() - 1));
    pane.setText(lines.join(QLatin1Char('\n')));
}

void ConvertCommands::SpeedButton1Click()
{
    TForm2 *dialog = form2();
    const QString field = dialog->FilenameEdit1->text();
    if (field.trimmed().isEmpty())
        return;
    const QString converted = convertedScriptPath(field, converterDir());
    QStringList arguments = converterArguments(field);
    const FileStamp before = fileStamp(converted);
    if (before.exists) {
        // The question Save As asks; the converter replaces a file it did not write only when told.
        MessageRequest box;
        box.caption = applicationTitle();
        box.icon = MsgIcon::Warning;
        box.buttons = MsgButtons::YesNo;
        box.owner = dialog;
        box.text = resourceString(ResReplaceConverted, QStringLiteral("%1 already exists.\nDo you want to replace it?"))
                       .arg(QDir::toNativeSeparators(converted));
        if (m_host.prompter().message(box) != MsgResult::Yes)
            return;
        arguments.prepend(QStringLiteral("--force"));
    }

    dialog->setBusy(true);
    const bool started =
        m_build.startCaptured(converterDir(), converterProgram(), arguments, resourceString(ResConverting),
                              [this, field, converted, before](const ProcessRunner::Result &result) {
                                  conversionFinished(field, converted, before, result);
                              });
    if (!started)
        dialog->setBusy(false);
}

void ConvertCommands::conversionFinished(const QString &field, const QString &converted, const FileStamp &before,
                                         const ProcessRunner::Result &result)
{
    if (m_form2)
        m_form2->setBusy(false);
    // Stopped, not started or failed: the report or the box says why, and whatever lies at
    // the derived name is not this run's script.
    if (result.outcome != ProcessRunner::Outcome::Finished)
        return;
    deleteConverterHeader();
    if (result.killedBySignal || result.exitCode != 0)
        return;

    QString error;
    if (converted.isEmpty())
        error = resourceString(ResNoConvertedName, QStringLiteral("\"%1\" names no Inno Setup script to convert."))
                    .arg(field);
    else if (const FileStamp after = fileStamp(converted); !after.exists || after == before)
        error = resourceString(ResNothingConverted, QStringLiteral("The converter wrote no script to \"%1\"."))
                    .arg(QDir::toNativeSeparators(converted));
    else if (m_document.load(converted, &error))
        return;
    m_host.showError(error);
}
