#include "help/HelpCommands.h"

#include <QFileInfo>
#include <QUrl>

#include "core/ProgramDir.h"
#include "help/AboutUnit.h"
#include "ui/MessageBoxes.h"
#include "ui/Opener.h"
#include "ui/WindowHost.h"

HelpCommands::HelpCommands(WindowHost &host, Opener &opener, std::unique_ptr<NsisLocator> locator,
                           const QString &nsisDocsDir)
    : m_host(host)
    , m_opener(opener)
    , m_locator(std::move(locator))
    , m_docsDir(nsisDocsDir)
{}

QString HelpCommands::helpFilePath()
{
    return ProgramDir() + QLatin1String(HelpFileName);
}

void HelpCommands::notFound()
{
    showMessage(m_host, 6);
}

void HelpCommands::reportFailure(const QString &why)
{
    if (!why.isEmpty())
        m_host.showError(why);
}

void HelpCommands::HelpActExecute()
{
    const QString path = helpFilePath();
    if (!QFileInfo(path).isFile()) {
        notFound();
        return;
    }
    reportFailure(m_opener.openFile(path, QString()));
}

void HelpCommands::NsisHelpActExecute()
{
    // Looked up afresh each time: NSIS may have come or gone since the last compile.
    const QString manual = nsisManualPath(*m_locator, m_docsDir);
    if (manual.isEmpty()) {
        notFound();
        return;
    }
    reportFailure(m_opener.openFile(manual, QString()));
}

void HelpCommands::WebActExecute()
{
    reportFailure(m_opener.openUrl(QUrl(QString::fromLatin1(WebPageAddress))));
}

TAboutForm *HelpCommands::aboutForm()
{
    if (!m_aboutForm) {
        m_aboutForm = new TAboutForm(m_host.ownerWindow());
        m_aboutForm->setObjectName(QStringLiteral("AboutForm"));
    }
    return m_aboutForm;
}

void HelpCommands::AboutActExecute()
{
    aboutForm()->showAsAboutBox(m_host.ownerWindow());
}
