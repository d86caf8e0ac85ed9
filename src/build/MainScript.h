#pragma once
#include <QString>
#include <QStringView>

// What Compile compiles while a file is open: the file itself, or the script that includes it
// (its main script).
struct MainScriptChoice {
    enum class Kind {
        None,   // nothing known
        Alone,  // the file itself
        Script, // another script
    };
    Kind kind = Kind::None;
    QString script; // Script: the main script's absolute path

    static MainScriptChoice alone() { return {Kind::Alone, QString()}; }
    static MainScriptChoice of(const QString &script) { return {Kind::Script, script}; }
    bool operator==(const MainScriptChoice &) const = default;
};

// A header (*.nsh): a part of a script, which makensis rarely compiles on its own.
bool isHeaderFile(const QString &path);

// Whether a script's text makes an installer on its own: it has a section (makensis stops with
// "no sections specified" otherwise) or names its installer with OutFile. Comments and strings
// are read as the scanner reads them.
bool scriptStandsAlone(QStringView text);

// Two names of one file (relative, through links).
bool isSameFile(const QString &a, const QString &b);

// Kept per file in the settings file, one section each named after a digest of the file's
// absolute path, as the compile options are. A missing file reads as Kind::None.
MainScriptChoice loadMainScript(const QString &iniPath, const QString &file);
// Creates the settings file (and its folder) when needed. Kind::None forgets the file's choice.
bool saveMainScript(const QString &iniPath, const QString &file, const MainScriptChoice &choice,
                    QString *error = nullptr);
