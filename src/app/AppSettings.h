#pragma once
#include <QString>
#include <QStringList>

#include <optional>

// options.ini: beside the program, or in the user's configuration folder when the program's
// folder cannot be written (an installed copy). Read at start and written at exit only when the
// file already exists; only the language commands create it.
QString optionsPath();
bool optionsExist();

// [Language] CurrentLang when options.ini exists (empty when the key is missing), else "english".
QString GetSavedLang();

struct StartupSettings {
    bool present = false; // options.ini exists
    QString currentLang;
    QString fontName;            // empty: keep the editor's font
    std::optional<int> fontSize; // missing or malformed: keep the designed size
    QStringList recent;          // [MRU] 0..4 as stored
    QString error;               // a malformed FontSize or an unreadable file, for the error box
};

// Reads CurrentLang, FontName and FontSize, in that order, and the recent files.
StartupSettings readStartupSettings();

// Writes [Options] FontName, FontSize and [MRU] 0..4 in that order, when options.ini exists.
// Returns false with the reason when the file exists and cannot be written.
bool writeExitSettings(const QString &fontName, int fontSize, const QStringList &recent, QString *error);

// The language commands' write: creates the file when needed.
bool writeCurrentLang(const QString &name, QString *error);
