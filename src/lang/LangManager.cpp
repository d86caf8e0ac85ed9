/*
 * Lists the .lng files of a folder as language names and keeps the current language's LangFile
 * loaded. setLangsDir picks the starting language, and SetCurrentLang switches languages and calls
 * the changed handler.
 */
#include "lang/LangManager.h"

#include <QDir>

void LanguageManager::setLangsDir(const QString &dir)
{
    // The trailing slash lets filePath join folder and name directly; an empty folder stays empty.
    m_dir = dir.endsWith(QLatin1Char('/')) || dir.isEmpty() ? dir : dir + QLatin1Char('/');
    m_available.clear();
    const QStringList files = QDir(dir).entryList({QStringLiteral("*")}, QDir::Files, QDir::Name);
    for (const QString &f : files)
        if (f.endsWith(QStringLiteral(".lng"), Qt::CaseInsensitive))
            m_available << f.left(f.size() - 4);
    m_current.clear();
    // English is found in any case but stored as "English"; filePath then finds the folder's own
    // spelling.
    if (m_available.contains(QStringLiteral("English"), Qt::CaseInsensitive))
        m_current = QStringLiteral("English");
    else if (!m_available.isEmpty())
        m_current = m_available.first();
    loadCurrent();
}

bool LanguageManager::SetCurrentLang(const QString &name)
{
    // The comparison with the current name is exact, so "english" while "English" is current
    // reloads the file.
    if (name == m_current || !m_available.contains(name, Qt::CaseInsensitive))
        return false;
    m_current = name;
    loadCurrent();
    if (m_changed)
        m_changed();
    return true;
}

QString LanguageManager::filePath(const QString &name) const
{
    for (const QString &lang : m_available)
        if (lang.compare(name, Qt::CaseInsensitive) == 0)
            return m_dir + lang + QStringLiteral(".lng");
    return QString();
}

void LanguageManager::loadCurrent()
{
    // The file is reset first, so a failed load leaves an empty file rather than the old one.
    m_file = LangFile();
    if (!m_current.isEmpty())
        m_file.load(filePath(m_current));
}
