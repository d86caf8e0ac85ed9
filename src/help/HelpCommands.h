#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include "build/NsisLocator.h"
#include "nsis/NsisKnowledge.h"

class NsisManualWindow;
class TAboutForm;
class WindowHost;
class Opener;
class QUrl;

// Editor Help, Nsis Help and the web page, each handed to the desktop's opener; the about box.
class HelpCommands : public QObject
{
    Q_OBJECT
public:
    HelpCommands(WindowHost &host, Opener &opener, std::unique_ptr<NsisLocator> locator = createNsisLocator(),
                 const QString &nsisDocsDir = QString::fromLatin1(DebianNsisDocsDir));
    ~HelpCommands() override;

    void HelpActExecute();
    // The manual at the entry of the word under the caret when it has one, else its contents.
    void NsisHelpActExecute();
    void WebActExecute();
    void AboutActExecute();

    // Where F1 reads the word under the caret; without it F1 always opens the contents.
    void setWordAtCaret(std::function<QString()> wordAtCaret) { m_wordAtCaret = std::move(wordAtCaret); }

    // Made once, over the host's window, and kept.
    TAboutForm *aboutForm();
    // The program's own manual viewer, made the first time no browser could show the manual.
    NsisManualWindow *manualWindow() const;
    // NSIS.words beside the program, read at the first F1.
    const NsisKnowledge &nsisWords();

    static QString helpFilePath(); // beside the program, wherever the current folder is
    static constexpr const char *HelpFileName = "Vellumix_Help.html";
    static constexpr const char *WebPageAddress = "https://vellumix.example.org/";

private:
    void notFound();
    void reportFailure(const QString &why);
    void showOwnManual(const QUrl &page, const QUrl &contents);

    WindowHost &m_host;
    Opener &m_opener;
    std::unique_ptr<NsisLocator> m_locator;
    QString m_docsDir;
    TAboutForm *m_aboutForm = nullptr;
    QPointer<NsisManualWindow> m_manualWindow;
    std::function<QString()> m_wordAtCaret;
    NsisKnowledge m_words;
    bool m_wordsRead = false;
};
