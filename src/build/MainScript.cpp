/*
 * Keeps, per file, which script a compile goes through, in a settings file with one section per
 * file, and decides from a script's text whether it makes an installer by itself. A section is
 * named from the SHA-1 digest of the file's cleaned absolute path, and its File value must match
 * that path before Main or Alone is believed. saveMainScript writes all three values together, so
 * each save replaces the whole earlier choice. scriptStandsAlone runs the NSIS highlighter's
 * scanner line by line, carrying its state across lines.
 */
#include "build/MainScript.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include "build/CompileOptions.h"
#include "core/IniFile.h"
#include "highlighter/SynHighlighterNSIS.h"
#include "nsis/NsisStatement.h"

namespace {
// Value names inside a file's section: File holds the quoted path, Main the quoted main script,
// Alone is "1" when the file compiles by itself.
const QString kFile = QStringLiteral("File");
const QString kMain = QStringLiteral("Main");
const QString kAlone = QStringLiteral("Alone");

QString absolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The hex digest keeps path characters out of the section name, which is always "MainScript "
// followed by 40 hex digits.
QString sectionFor(const QString &file)
{
    const QByteArray digest = QCryptographicHash::hash(file.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("MainScript ") + QString::fromLatin1(digest);
}

// The first word of a statement that makes a script an installer of its own. MementoSection is
// a Section under another name.
bool makesInstaller(const QString &word)
{
    // The match ignores case, so "section" or "OUTFILE" counts as well.
    for (const char16_t *w : {u"Section", u"SectionGroup", u"OutFile", u"${MementoSection}"})
        if (word.compare(QStringView(w), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
} // namespace

bool isHeaderFile(const QString &path)
{
    return path.endsWith(QLatin1String(".nsh"), Qt::CaseInsensitive);
}

bool scriptStandsAlone(QStringView text)
{
    TSynNSISSyn scanner(NsisKeywordTable::Builtin());
    int state = 0;
    bool continued = false;
    qsizetype start = 0;
    // The test is <= so that empty text, or text ending in a line break, still scans one last
    // empty line; the break below ends the loop after it.
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        const NsisLineArgs line = nsisLineArgs(scanner, text.mid(start, end - start), state);
        // A line inside a comment or string carried over, or continuing a statement, starts none.
        if (state == 0 && !continued && !line.args.empty() && !line.args.front().quoted
            && makesInstaller(line.args.front().text))
            return true;
        // The scanner's end state and the continuation flag carry over, so the next line is known
        // to sit inside a comment, a string or a continued statement.
        state = line.endState;
        continued = line.continues;
        if (end >= text.size())
            break;
        // A CR LF pair is skipped as one break, and a lone CR or LF as one: in "A\r\nB" the break
        // is at 1 and the next line starts at 3.
        start = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
    }
    return false;
}

bool isSameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    // Cleaned absolute paths are compared first; QFileInfo's own comparison is the second test.
    return absolute(a) == absolute(b) || QFileInfo(a) == QFileInfo(b);
}

MainScriptChoice loadMainScript(const QString &iniPath, const QString &file)
{
    // Without a settings file nothing is read or created, and the result is Kind::None.
    if (iniPath.isEmpty() || file.isEmpty() || !QFileInfo::exists(iniPath))
        return {};
    IniFile ini;
    if (!ini.load(iniPath))
        return {};
    const QString path = absolute(file);
    const QString section = sectionFor(path);
    // A section whose File value is another path is not this file's, and reads as none.
    if (unquoteSettingValue(ini.value(section, kFile)) != path)
        return {};
    // Alone wins over any Main value the section may hold.
    if (ini.value(section, kAlone) == QLatin1String("1"))
        return MainScriptChoice::alone();
    const QString main = unquoteSettingValue(ini.value(section, kMain));
    return main.isEmpty() ? MainScriptChoice() : MainScriptChoice::of(main);
}

bool saveMainScript(const QString &iniPath, const QString &file, const MainScriptChoice &choice, QString *error)
{
    if (iniPath.isEmpty() || file.isEmpty())
        return true;
    IniFile ini;
    if (!ini.load(iniPath, error))
        return false;
    const QString path = absolute(file);
    const QString section = sectionFor(path);
    // Forgetting a file that never had a section writes nothing, so no settings file is created
    // just to hold empty values.
    if (choice.kind == MainScriptChoice::Kind::None && !ini.hasSection(section))
        return true;
    const QString quotedFile = quoteSettingValue(path);
    const QString quotedMain =
        choice.kind == MainScriptChoice::Kind::Script ? quoteSettingValue(absolute(choice.script)) : QString();
    // Both lengths are checked before anything is written, so a path that is too long leaves the
    // file as it was.
    if (quotedFile.size() > IniFile::MaxValueLength || quotedMain.size() > IniFile::MaxValueLength) {
        if (error)
            *error = QStringLiteral("the path is too long for \"%1\"").arg(QDir::toNativeSeparators(iniPath));
        return false;
    }
    if (!QDir().mkpath(QFileInfo(iniPath).absolutePath())) {
        if (error)
            *error = QStringLiteral("the folder of \"%1\" cannot be made").arg(QDir::toNativeSeparators(iniPath));
        return false;
    }
    // Writing all three values each time clears what the last choice left: None stores an empty
    // Main and Alone, which loadMainScript reads back as none.
    ini.setValue(section, kFile, quotedFile);
    ini.setValue(section, kMain, quotedMain);
    ini.setValue(section, kAlone, choice.kind == MainScriptChoice::Kind::Alone ? QStringLiteral("1") : QString());
    return ini.save(iniPath, error);
}
