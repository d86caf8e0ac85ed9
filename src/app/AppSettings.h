#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// options.ini: beside the program when one stands there (a portable copy), else
// $XDG_CONFIG_HOME/vellumix/options.ini (~/.config by default), created at the first exit or
// language choice.
QString optionsPath();
bool optionsExist();

// [Language] CurrentLang when options.ini exists (empty when the key is missing), else "english".
QString GetSavedLang();

// Where and how large the main window was; empty: the designed place.
struct WindowPlace {
    QByteArray geometry; // QWidget::saveGeometry()
    QList<int> splitter; // editor and output pane heights
    QByteArray panels;   // QMainWindow::saveState(): the panels' places and visibility
};

struct StartupSettings {
    bool present = false; // options.ini exists
    QString currentLang;
    QString fontName;            // empty: keep the editor's font
    std::optional<int> fontSize; // missing or malformed: keep the designed size
    QStringList recent;          // [MRU] 0..4 as stored
    WindowPlace place;           // [Window]
    QString error;               // a malformed FontSize or an unreadable file, for the error box
};

// Reads CurrentLang, FontName and FontSize, in that order, and the recent files.
StartupSettings readStartupSettings();

// Writes [Options] FontName, FontSize, [MRU] 0..4 and, when given, [Window], creating the file.
// Returns false with the reason when it cannot be written. A settings folder that cannot be
// made is reported once per run: later failures give false with an empty reason.
bool writeExitSettings(const QString &fontName, int fontSize, const QStringList &recent, QString *error,
                       const WindowPlace *place = nullptr);

// The language commands' write: creates the file when needed (the folder rule as above).
bool writeCurrentLang(const QString &name, QString *error);

// Tests: the settings folder's failure is told again.
void resetSettingsFolderReport();
