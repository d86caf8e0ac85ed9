/*
 * Finds a language's file and reads from it the numbered texts of [Messages] and the main menu
 * captions of [TForm1], with English texts wherever the file gives none.
 */
#include "lang/LocalMessages.h"

#include <QDir>
#include <QFileInfo>

#include "core/ProgramDir.h"
#include "lang/LangFile.h"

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
    // An empty name gives the bare .lng path without any search. Otherwise a missing exact file
    // leads to a listing of the folder, where the first name equal to it ignoring case is taken,
    // so German finds german.lng; with no match the exact path comes back anyway, so that loading
    // it fails.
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
    LangFile file;
    if (language.isEmpty() || !file.load(languageFilePath(language)))
        return QString();
    // The number is the key as decimal text: key 3 reads the entry 3= of [Messages].
    return file.value(QStringLiteral("Messages"), QString::number(key));
}

QString builtInMessage(int key)
{
    switch (key) {
    case 1: return QStringLiteral("There is no script to compile. Open a script or write one first.");
    case 2:
        return QStringLiteral(
            "NSIS was not found on this computer (makensis is missing). The script has been saved but not compiled.");
    case 3: return QStringLiteral("The script has been modified. Do you want to save it?");
    case 4: return QStringLiteral("There is no compiled installer to test. Compile the script first.");
    case 5:
        return QStringLiteral("This script has no file name yet. Save it with \"Save script As...\" before compiling.");
    case 6: return QStringLiteral("The help file was not found.");
    case 7: return QStringLiteral("Please enter the name of the program.");
    case 8: return QStringLiteral("The editor holds a script. Do you want to save it first?");
    // Any number outside 1..8 gives an empty string.
    default: return QString();
    }
}

bool readMenuCaptions(const QString &language, MenuCaptions *out)
{
    const QString path = languageFilePath(language);
    if (language.isEmpty() || !QFileInfo(path).isFile())
        return false;
    LangFile file;
    file.load(path);
    const QString s = QStringLiteral("TForm1");
    const MenuCaptions d;
    // A caption the file leaves empty takes the default of the freshly built MenuCaptions d, so
    // all eight fields of out are written whether or not the file has them.
    const auto value = [&file, &s](const QString &key, const QString &builtIn) {
        const QString text = file.value(s, key);
        return text.isEmpty() ? builtIn : text;
    };
    out->file = value(QStringLiteral("File"), d.file);
    out->edit = value(QStringLiteral("Edit"), d.edit);
    out->tools = value(QStringLiteral("Tools"), d.tools);
    out->options = value(QStringLiteral("Options"), d.options);
    out->help = value(QStringLiteral("Help"), d.help);
    out->exit = value(QStringLiteral("Exit"), d.exit);
    out->language = value(QStringLiteral("LangAct.Caption"), d.language);
    out->reopen = value(QStringLiteral("MRUAct.Caption"), d.reopen);
    return true;
}
