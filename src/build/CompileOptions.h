#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the user adds to a compile of one script. All empty: the compiler's command line is the
// script's path alone.
struct CompileOptions {
    struct Define {
        QString name;
        QString value; // empty: the symbol is defined without a value
        bool operator==(const Define &) const = default;
    };
    QList<Define> defines;
    std::optional<int> verbosity; // 0 to 4; unset: the compiler's own default
    bool warningsAsErrors = false;
    QString inputCharset; // empty: the compiler decides (UTF-8 when the file is, else ACP)
    QStringList commands; // script commands run before the script, one per entry

    bool isEmpty() const;
    bool operator==(const CompileOptions &) const = default;

    // The compiler's arguments placed before the script's path. The dash form: the Linux
    // compiler takes "/D..." for a file name.
    QStringList arguments() const;

    // Charsets the compiler reads, for a choice list; "CP" followed by a code page number is
    // taken too.
    static QStringList knownCharsets();
    static bool isValidCharset(const QString &name);
};

// A settings value quoted as the per-script settings keep it: ASCII only, so blanks, quotes and
// any letters survive a settings file of any encoding; and read back (a value not in quotes was
// written by hand and is taken as it stands).
QString quoteSettingValue(const QString &value);
QString unquoteSettingValue(const QString &stored);

// Options are kept per script in the settings file, one section each, named after a digest of
// the script's absolute path so that no character of the path can break the file; the section
// holds the path too. Values are stored quoted, so blanks, quotes and any letters survive a
// settings file of any encoding.
CompileOptions loadCompileOptions(const QString &iniPath, const QString &scriptFileName);

// Written only when the settings file exists, as every other setting. False with the reason
// when it exists and cannot be written, or when a value is too long for the file.
bool saveCompileOptions(const QString &iniPath, const QString &scriptFileName, const CompileOptions &options,
                        QString *error = nullptr);
