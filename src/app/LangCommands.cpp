/*
 * Changes the interface language. It sets the name on the language manager, saves whatever
 * language the manager reports as current afterwards, and then runs the window's show handler to
 * re-read the captions.
 */
#include "app/LangCommands.h"

#include "app/AppSettings.h"
#include "lang/LangManager.h"
#include "ui/WindowHost.h"

LangCommands::LangCommands(LanguageManager &languages, WindowHost &host, std::function<void()> formShow,
                           QObject *parent)
    : QObject(parent)
    , m_languages(languages)
    , m_host(host)
    , m_formShow(std::move(formShow))
{}

void LangCommands::switchLanguage(const QString &name)
{
    m_languages.SetCurrentLang(name);
    QString error;
    // What is saved is the manager's current language, which can differ from name.
    if (!writeCurrentLang(m_languages.GetCurrentLang(), &error)) {
        if (!error.isEmpty()) // empty: already told
            m_host.showError(error);
        return;
    }
    // formShow may be empty; then the captions are left as they are.
    if (m_formShow)
        m_formShow();
}
