#pragma once
#include <QObject>
#include <QString>

#include <functional>

class LanguageManager;
class WindowHost;

// The six language commands of Options › Language.
class LangCommands : public QObject
{
    Q_OBJECT
public:
    // formShow: the main window's showing handler, which re-reads the menu captions.
    LangCommands(LanguageManager &languages, WindowHost &host, std::function<void()> formShow,
                 QObject *parent = nullptr);

    void BosActExecute() { switchLanguage(QStringLiteral("bosnian")); }
    void EngActExecute() { switchLanguage(QStringLiteral("english")); }
    void FraActExecute() { switchLanguage(QStringLiteral("french")); }
    void GerActExecute() { switchLanguage(QStringLiteral("german")); }
    void RusActExecute() { switchLanguage(QStringLiteral("russian")); }
    void SpaActExecute() { switchLanguage(QStringLiteral("spain")); }

    // Switches when the language has a file, saves the language now current either way, and
    // re-reads the menu captions; a failed save is reported and leaves the captions alone.
    void switchLanguage(const QString &name);

private:
    LanguageManager &m_languages;
    WindowHost &m_host;
    std::function<void()> m_formShow;
};
