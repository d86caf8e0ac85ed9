/*
 * Carries out the Help menu's commands: the program's help file, the NSIS manual, the web page and
 * the about box. Files and pages go to the Opener, whose calls return an empty string on success
 * or otherwise a reason to show. The manual is looked up through the NsisLocator on each request.
 * When the opener fails, an NsisManualWindow, made on first need and held in a QPointer, shows the
 * HTML manual.
 */
#include "help/HelpCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "core/ProgramDir.h"
#include "help/AboutUnit.h"
#include "help/NsisManualWindow.h"
#include "lang/ResourceStrings.h"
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

HelpCommands::~HelpCommands()
{
    // m_manualWindow is a QPointer, so it is null when the window was already destroyed with its
    // parent, and deleting null does nothing.
    delete m_manualWindow;
}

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
    // An empty reason means the opener succeeded, so nothing is shown.
    if (!why.isEmpty())
        m_host.showError(why);
}

void HelpCommands::HelpActExecute()
{
    const QString path = helpFilePath();
    // Checked first so a missing file gets the program's own not-found message rather than
    // whatever the opener would report.
    if (!QFileInfo(path).isFile()) {
        notFound();
        return;
    }
    reportFailure(m_opener.openFile(path, QString()));
}

const NsisKnowledge &HelpCommands::nsisWords()
{
    if (!m_wordsRead) {
        // Set before loading, so a missing or unreadable file is tried only once for the life of
        // this object.
        m_wordsRead = true;
        // Without the file F1 opens the contents, as it always did.
        m_words.load(ProgramDir() + QLatin1String(NsisKnowledge::FileName));
    }
    return m_words;
}

void HelpCommands::NsisHelpActExecute()
{
    // Looked up afresh each time: NSIS may have come or gone since the last compile.
    const QString manual = nsisManualPath(*m_locator, m_docsDir);
    if (manual.isEmpty()) {
        // When canShowPages is false, a longer text names the package that supplies the manual.
        if (m_opener.canShowPages())
            notFound();
        else
            m_host.showError(resourceString(
                ResManualMissing, QStringLiteral("The NSIS manual is not installed. Install the package nsis-doc to "
                                                 "read it here")));
        return;
    }
    const bool html = manual.endsWith(QLatin1String(".html"), Qt::CaseInsensitive);
    const QDir docs = QFileInfo(manual).absoluteDir();
    QUrl page;
    // Only an HTML manual gets an entry page: an anchor such as "file.html#entry" is split at '#'
    // and used only if that file exists beside the manual; otherwise page stays empty and the
    // manual itself is opened.
    if (html && m_wordAtCaret) {
        const QString anchor = nsisManualAnchor(nsisWords(), m_wordAtCaret());
        const QString file = anchor.section(QLatin1Char('#'), 0, 0);
        if (!file.isEmpty() && QFileInfo(docs.filePath(file)).isFile()) {
            page = QUrl::fromLocalFile(docs.filePath(file));
            if (anchor.contains(QLatin1Char('#')))
                page.setFragment(anchor.section(QLatin1Char('#'), 1));
        }
    }
    const QString why = page.isEmpty() ? m_opener.openFile(manual, QString()) : m_opener.openUrl(page);
    if (why.isEmpty())
        return;
    // No browser: the HTML manual in our own window. A .chm needs its own viewer.
    const QString htmlContents = html ? manual : QDir(m_docsDir).filePath(QStringLiteral("Contents.html"));
    if (QFileInfo(htmlContents).isFile())
        showOwnManual(page.isEmpty() ? QUrl::fromLocalFile(htmlContents) : page, QUrl::fromLocalFile(htmlContents));
    else
        reportFailure(why);
}

NsisManualWindow *HelpCommands::manualWindow() const
{
    return m_manualWindow.data();
}

void HelpCommands::showOwnManual(const QUrl &page, const QUrl &contents)
{
    if (!m_manualWindow)
        m_manualWindow = new NsisManualWindow(m_host.ownerWindow());
    m_manualWindow->showPage(page, contents);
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
