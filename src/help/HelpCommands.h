#pragma once
#include <QString>

#include <memory>

#include "build/NsisLocator.h"

class WindowHost;
class Opener;

// Editor Help, Nsis Help and the web page: each hands a document to the desktop's opener.
class HelpCommands
{
public:
    HelpCommands(WindowHost &host, Opener &opener, std::unique_ptr<NsisLocator> locator = CreateNsisLocator(),
                 const QString &nsisDocsDir = QString::fromLatin1(DebianNsisDocsDir));

    void HelpActExecute();
    void NsisHelpActExecute();
    void WebActExecute();

    static QString helpFilePath(); // beside the program, wherever the current folder is
    static constexpr const char *HelpFileName = "Vellumix_Help.html";
    static constexpr const char *WebPageAddress = "https://vellumix.example.org/";

private:
    void notFound();

    WindowHost &m_host;
    Opener &m_opener;
    std::unique_ptr<NsisLocator> m_locator;
    QString m_docsDir;
};
