/*
 * Keeps per-script compile options in the settings file and turns them into compiler arguments.
 * Loading and saving find a script's section by the SHA-1 hex digest of its cleaned absolute path.
 * They then check the stored Script value against that path, so a section whose path differs reads
 * as no options. Every text value is stored through quote and read through unquote. Define and
 * Command lists are numbered keys from 1, ended by the first empty entry.
 */
#include "build/CompileOptions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/IniFile.h"

namespace {
const QString kScript = QStringLiteral("Script");
const QString kVerbosity = QStringLiteral("Verbosity");
const QString kWarningsAsErrors = QStringLiteral("WarningsAsErrors");
const QString kInputCharset = QStringLiteral("InputCharset");
const QString kDefine = QStringLiteral("Define");
const QString kCommand = QStringLiteral("Command");

QString absoluteScript(const QString &scriptFileName)
{
    // Relative names count from the current folder, and cleanPath folds "." and ".." parts, so
    // "a/../s.nsi" and "s.nsi" share one section.
    return QDir::cleanPath(QFileInfo(scriptFileName).absoluteFilePath());
}

// Paths may hold '=', brackets, ';' and letters the file's encoding lacks; names of sections do
// not match case. A digest is none of these.
QString sectionFor(const QString &script)
{
    // toHex yields 40 lowercase hex digits, so the section name is plain ASCII of fixed length.
    const QByteArray digest = QCryptographicHash::hash(script.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("CompileOptions ") + QString::fromLatin1(digest);
}

// Quoted, with backslash escapes, ASCII only: the settings file trims values and may be
// written in an 8-bit encoding.
QString quote(const QString &value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += QLatin1Char('"');
    for (const QChar ch : value) {
        const char16_t u = ch.unicode();
        // A quote or backslash gets a backslash in front, so unquote can tell a stored quote from
        // the closing one.
        if (u == '"' || u == '\\') {
            out += QLatin1Char('\\');
            out += ch;
        } else if (u == '\n') {
            out += QLatin1String("\\n");
        } else if (u == '\r') {
            out += QLatin1String("\\r");
        } else if (u == '\t') {
            out += QLatin1String("\\t");
        } else if (u < 0x20 || u > 0x7E) {
            out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
        } else {
            out += ch;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// A value not in quotes was written by hand and is taken as it stands.
QString unquote(const QString &stored)
{
    // Anything shorter than two characters, or not both starting and ending in a quote, is
    // returned unchanged.
    if (stored.size() < 2 || !stored.startsWith(QLatin1Char('"')) || !stored.endsWith(QLatin1Char('"')))
        return stored;
    QString out;
    out.reserve(stored.size());
    const qsizetype end = stored.size() - 1;
    for (qsizetype i = 1; i < end; ++i) {
        const QChar ch = stored[i];
        // A backslash just before the closing quote has nothing to escape and is kept as itself.
        if (ch != QLatin1Char('\\') || i + 1 >= end) {
            out += ch;
            continue;
        }
        const QChar next = stored[++i];
        if (next == QLatin1Char('n')) {
            out += QLatin1Char('\n');
        } else if (next == QLatin1Char('r')) {
            out += QLatin1Char('\r');
        } else if (next == QLatin1Char('t')) {
            out += QLatin1Char('\t');
        } else if (next == QLatin1Char('u') && i + 4 < end) {
            bool ok = false;
            const ushort code = stored.mid(i + 1, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 4;
            } else {
                out += next;
            }
        } else {
            out += next;
        }
    }
    return out;
}

QString numbered(const QString &key, qsizetype n)
{
    // Keys count from 1: n = 0 gives Define1.
    return key + QString::number(n + 1);
}
} // namespace

QString quoteSettingValue(const QString &value)
{
    return quote(value);
}

QString unquoteSettingValue(const QString &stored)
{
    return unquote(stored);
}

bool CompileOptions::isEmpty() const
{
    return arguments().isEmpty();
}

QStringList CompileOptions::arguments() const
{
    // The compiler reads its arguments in order: verbosity first so it covers what the others
    // print, symbols before the commands that may use them.
    QStringList args;
    // A verbosity outside 0 to 4 yields no -V option; 2 gives -V2.
    if (verbosity && *verbosity >= 0 && *verbosity <= 4)
        args << QStringLiteral("-V%1").arg(*verbosity);
    if (!inputCharset.trimmed().isEmpty())
        args << QStringLiteral("-INPUTCHARSET") << inputCharset.trimmed();
    if (warningsAsErrors)
        args << QStringLiteral("-WX");
    for (const Define &define : defines) {
        const QString name = define.name.trimmed();
        if (name.isEmpty())
            continue;
        // The name is trimmed but the value is passed as typed: VERSION with value 1.2 gives
        // -DVERSION=1.2, and DEBUG with no value gives -DDEBUG.
        args << (define.value.isEmpty() ? QStringLiteral("-D") + name
                                        : QStringLiteral("-D") + name + QLatin1Char('=') + define.value);
    }
    for (const QString &command : commands)
        if (!command.trimmed().isEmpty())
            args << QStringLiteral("-X") + command;
    return args;
}

QStringList CompileOptions::knownCharsets()
{
    return {QStringLiteral("UTF8"),  QStringLiteral("UTF16LE"), QStringLiteral("UTF16BE"), QStringLiteral("ACP"),
            QStringLiteral("OEM"),   QStringLiteral("CP1252"),  QStringLiteral("CP1250"),  QStringLiteral("CP1251"),
            QStringLiteral("CP437"), QStringLiteral("CP850")};
}

bool CompileOptions::isValidCharset(const QString &name)
{
    static const QRegularExpression codePage(QStringLiteral("^CP[0-9]{1,5}$"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Listed names match in any case. Otherwise "CP" with one to five digits passes: cp65001 is
    // accepted, CP123456 is not.
    return knownCharsets().contains(name, Qt::CaseInsensitive) || codePage.match(name).hasMatch();
}

CompileOptions loadCompileOptions(const QString &iniPath, const QString &scriptFileName)
{
    CompileOptions options;
    // With no script name or no settings file the defaults come back; nothing here creates the
    // file.
    if (scriptFileName.isEmpty() || !QFileInfo::exists(iniPath))
        return options;
    IniFile ini;
    if (!ini.load(iniPath))
        return options;
    const QString script = absoluteScript(scriptFileName);
    const QString section = sectionFor(script);
    if (unquote(ini.value(section, kScript)) != script)
        return options;

    bool ok = false;
    // A missing or non-numeric value, or one outside 0 to 4, leaves verbosity unset.
    const int verbosity = ini.value(section, kVerbosity).toInt(&ok);
    if (ok && verbosity >= 0 && verbosity <= 4)
        options.verbosity = verbosity;
    // Only the exact text "1" turns warnings-as-errors on; an emptied entry reads as off.
    options.warningsAsErrors = ini.value(section, kWarningsAsErrors) == QLatin1String("1");
    options.inputCharset = unquote(ini.value(section, kInputCharset));
    // A list ends at its first missing or emptied entry.
    for (qsizetype n = 0;; ++n) {
        const QString stored = ini.value(section, numbered(kDefine, n));
        if (stored.isEmpty())
            break;
        const QString define = unquote(stored);
        // The first '=' splits name from value, so A=b=c gives name A and value b=c. A define with
        // no '=' gets an empty value.
        const qsizetype eq = define.indexOf(QLatin1Char('='));
        options.defines << CompileOptions::Define{eq < 0 ? define : define.left(eq),
                                                  eq < 0 ? QString() : define.mid(eq + 1)};
    }
    for (qsizetype n = 0;; ++n) {
        const QString stored = ini.value(section, numbered(kCommand, n));
        if (stored.isEmpty())
            break;
        options.commands << unquote(stored);
    }
    return options;
}

bool saveCompileOptions(const QString &iniPath, const QString &scriptFileName, const CompileOptions &options,
                        QString *error)
{
    // Succeeds without writing when there is no script name or no settings file, just as
    // loadCompileOptions then returns defaults.
    if (scriptFileName.isEmpty() || !QFileInfo::exists(iniPath))
        return true;
    IniFile ini;
    if (!ini.load(iniPath, error))
        return false;
    const QString script = absoluteScript(scriptFileName);
    const QString section = sectionFor(script);
    // Nothing to keep and nothing kept: the file stays as it is.
    if (options.isEmpty() && !ini.hasSection(section))
        return true;

    QStringList defines;
    for (const CompileOptions::Define &define : options.defines) {
        const QString name = define.name.trimmed();
        // Names are trimmed and blank ones dropped as in arguments(), so the stored defines match
        // what the compiler is given.
        if (!name.isEmpty())
            defines << quote(define.value.isEmpty() ? name : name + QLatin1Char('=') + define.value);
    }
    QStringList commands;
    for (const QString &command : options.commands)
        if (!command.trimmed().isEmpty())
            commands << quote(command);
    const QString quotedScript = quote(script);
    // Every quoted value, the Script path included, is checked before anything is set. A value
    // that is too long therefore returns false and leaves the file unwritten.
    for (const QString &value : QStringList(defines) + commands + QStringList{quotedScript}) {
        if (value.size() > IniFile::MaxValueLength) {
            if (error)
                *error =
                    QStringLiteral(
                        "The compile option %1 is too long to be kept in \"%2\" (%3 characters stored, at most %4).")
                        .arg(value.left(40) + QStringLiteral("..."), QFileInfo(iniPath).absoluteFilePath())
                        .arg(value.size())
                        .arg(IniFile::MaxValueLength);
            return false;
        }
    }

    ini.setValue(section, kScript, quotedScript);
    // An empty value stands for unset: loadCompileOptions reads it back as no verbosity,
    // warnings-as-errors off, or no charset.
    ini.setValue(section, kVerbosity, options.verbosity ? QString::number(*options.verbosity) : QString());
    ini.setValue(section, kWarningsAsErrors, options.warningsAsErrors ? QStringLiteral("1") : QString());
    ini.setValue(section, kInputCharset,
                 options.inputCharset.trimmed().isEmpty() ? QString() : quote(options.inputCharset.trimmed()));
    // Entries past the new end are emptied: the file keeps no removal of its own.
    const auto writeList = [&](const QString &key, const QStringList &values) {
        qsizetype n = 0;
        for (; n < values.size(); ++n)
            ini.setValue(section, numbered(key, n), values[n]);
        // Old entries past the new count are emptied for as long as their keys exist. Going from
        // Define1 to Define3 down to one define empties Define2 and Define3, and reading then
        // stops at Define2.
        for (; ini.hasKey(section, numbered(key, n)); ++n)
            ini.setValue(section, numbered(key, n), QString());
    };
    writeList(kDefine, defines);
    writeList(kCommand, commands);
    return ini.save(iniPath, error);
}
