#pragma once
#include <QObject>
#include <QString>

#include <memory>

#include "build/NsisLocator.h"

class TAboutForm;
class WindowHost;
class Opener;

// Editor Help, Nsis Help and the web page, each handed to the desktop's opener; the about box.
class HelpCommands : public QObject
{
    Q_OBJECT
public:
    HelpCommands(WindowHost &host, Opener &opener, std::unique_ptr<NsisLocator> locator = createNsisLocator(),
                 const QString &nsisDocsDir = QString::fromLatin1(DebianNsisDocsDir));

    void HelpActExecute();
    void NsisHelpActExecute();
    void WebActExecute();
    void AboutActExecute();

    // Made once, over the host's window, and kept.
    TAboutForm *aboutForm();

    static QString helpFilePath(); // beside the program, wherever the current folder is
    static constexpr const char *HelpFileName = "Vellumix_Help.html";
    static constexpr const char *WebPageAddress = "https://vellumix.example.org/";

private:
    void notFound();
    void reportFailure(const QString &why);

    WindowHost &m_host;
    Opener &m_opener;
    std::unique_ptr<NsisLocator> m_locator;
    QString m_docsDir;
    TAboutForm *m_aboutForm = nullptr;
};
