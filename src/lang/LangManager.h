#pragma once
#include <QString>
#include <QStringList>

#include <functional>

#include "lang/LangFile.h"

// The interface languages found in the language folder and the one in use, whose file is held
// in memory while it is current.
class LanguageManager
{
public:
    // Starts with "English" when its file is there, else the first language found, else none.
    void setLangsDir(const QString &dir);
    QString langsDir() const { return m_dir; }
    QStringList available() const { return m_available; }
    // Changes the language only to another name (exact comparison) that has a file (any case);
    // then the windows are translated through the changed handler.
    bool SetCurrentLang(const QString &name);
    QString GetCurrentLang() const { return m_current; }
    const LangFile &currentFile() const { return m_file; }
    // The file of an available language, as it is spelt in the folder; empty when there is none.
    QString filePath(const QString &name) const;

    void setChangedHandler(std::function<void()> handler) { m_changed = std::move(handler); }

private:
    void loadCurrent();

    QString m_dir;
    QStringList m_available;
    QString m_current;
    LangFile m_file;
    std::function<void()> m_changed;
};
