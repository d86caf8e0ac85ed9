#pragma once
#include <QString>
#include <QStringList>

// Which of the three license-page radio buttons is chosen.
enum class LicenseChoice { Standard, RadioButtons, CheckBox };

// What the template dialog holds when Accept is pressed. The defaults are the dialog's state at
// start. Dependent options (noDisable, runProgram, ...) are read only under their parent's option.
struct TemplateChoices {
    QString name;
    QString version;
    QString author;
    QString web;

    bool modern = false;
    bool uninstaller = false;
    bool icons = false;
    bool registry = false;
    bool shortcuts = false;
    int compressorIndex = 0; // 0 is zlib, which needs no line; -1 for a typed name
    QString compressor = QStringLiteral("zlib");
    QString language = QStringLiteral("English");

    bool welcome = false;
    bool license = false;
    LicenseChoice licenseChoice = LicenseChoice::Standard;
    bool components = false;
    int sectionCount = 0; // extra empty sections after the main one; at least one is written
    bool directory = false;
    bool startMenu = false;
    bool noDisable = false;
    bool finish = false;
    bool runProgram = false;
    bool runNotChecked = false;
    bool readme = false;
    bool readmeNotChecked = false;
};

struct GeneratedTemplate {
    int messageKey = 0; // a [Messages] key when the choices cannot make a script; lines are then empty
    QStringList lines;
};

// The starter script for the choices, one string per editor line. Field texts are written as a
// quoted NSIS string holds them ($\" for a quote); a '$' stays as typed.
GeneratedTemplate generateTemplate(const TemplateChoices &choices);

// The upper case of a compressor name as the script writes it: only a to z change.
QString compressorUpper(const QString &name);
