/*
 * Reads interface text from per-language ".lng" INI files in the program's Language folder. It
 * also keeps track of which languages exist and which one is current. A language name is resolved
 * to a file case-insensitively. Messages come from the "Messages" section, keyed by number, and
 * menu captions from "TForm1".
 */
#include "app/LocalMessages.h"

#include <QDir>
#include <QFileInfo>

#include "core/IniFile.h"
#include "core/ProgramDir.h"

namespace {
QString languageDir()
{
    return ProgramDir() + QStringLiteral("Language/");
}
} // namespace

QString languageFilePath(const QString &name)
{
    const QString wanted = name + QStringLiteral(".lng");
    const QString exact = languageDir() + wanted;
    // For example, "english" with only "English.lng" on disk misses the exact path, and the scan
    // below finds "English.lng". When nothing matches, the exact path is returned anyway, and the
    // caller's load or isFile check fails on it.
    if (name.isEmpty() || QFileInfo::exists(exact))
        return exact;
    const QStringList files = QDir(languageDir()).entryList({QStringLiteral("*")}, QDir::Files);
    for (const QString &f : files)
        if (f.compare(wanted, Qt::CaseInsensitive) == 0)
            return languageDir() + f;
    return exact;
}

QString ReadLocalMessage(const QString &language, int key)
{
    IniFile ini;
    if (language.isEmpty() || !ini.load(languageFilePath(language)))
        return QString();
    return ini.value(QStringLiteral("Messages"), QString::number(key));
}

bool readMenuCaptions(const QString &language, MenuCaptions *out)
{
    const QString path = languageFilePath(language);
    // When the file is missing, false is returned and *out is left untouched.
    if (language.isEmpty() || !QFileInfo(path).isFile())
        return false;
    IniFile ini;
    ini.load(path);
    const QString s = QStringLiteral("TForm1");
    // A default MenuCaptions supplies the value for each key the file lacks.
    const MenuCaptions d;
    out->file = ini.value(s, QStringLiteral("File"), d.file);
    out->edit = ini.value(s, QStringLiteral("Edit"), d.edit);
    out->tools = ini.value(s, QStringLiteral("Tools"), d.tools);
    out->options = ini.value(s, QStringLiteral("Options"), d.options);
    out->help = ini.value(s, QStringLiteral("Help"), d.help);
    out->exit = ini.value(s, QStringLiteral("Exit"), d.exit);
    out->language = ini.value(s, QStringLiteral("LangAct.Caption"), d.language);
    out->reopen = ini.value(s, QStringLiteral("MRUAct.Caption"), d.reopen);
    return true;
}

void LanguageManager::setLangsDir(const QString &dir)
{
    m_dir = dir;
    m_available.clear();
    const QStringList files = QDir(dir).entryList({QStringLiteral("*")}, QDir::Files, QDir::Name);
    for (const QString &f : files)
        if (f.endsWith(QStringLiteral(".lng"), Qt::CaseInsensitive))
            m_available << f.left(f.size() - 4);
    m_current.clear();
    // English is preferred whenever such a file exists; otherwise the first file in name order is
    // used; with no files, the current language stays empty.
    if (m_available.contains(QStringLiteral("English"), Qt::CaseInsensitive))
        m_current = QStringLiteral("English");
    else if (!m_available.isEmpty())
        m_current = m_available.first();
}

bool LanguageManager::setCurrentLang(const QString &name)
{
    // The same name, or one not found in the folder, returns false and changes nothing.
    if (name == m_current || !m_available.contains(name, Qt::CaseInsensitive))
        return false;
    m_current = name;
    return true;
}
