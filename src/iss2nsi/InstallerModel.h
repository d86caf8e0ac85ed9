#pragma once
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "iss2nsi/CodeModel.h"
#include "iss2nsi/Conditions.h"
#include "iss2nsi/ConversionReport.h"
#include "iss2nsi/NsisCode.h"
#include "iss2nsi/NsisText.h"

// What the installer does, as read from the .iss: plain data the reader fills and the writer
// only reads. Texts marked "NSIS content" have their constants mapped ($INSTDIR, $(msg)) and
// '$' doubled, but are not yet quoted for any place in the script: the writer does that.

// One NSIS section or section group made from a component, a task, or a task group.
struct SectionNode {
    QString issName; // as in the .iss, "" for a task group heading
    QString id;      // SEC_main, TASK_desktopicon; the group's own files go to id + "_files"
    QString title;   // NSIS content
    bool optional = false;
    bool readOnly = false;
    bool task = false;
    QList<int> types; // 1-based InstType numbers
    qint64 addSizeKb = 0;
    NsisCode code;
    QList<SectionNode> children;
    SourceRef at;
};

// [Setup]; texts are NSIS content.
struct SetupInfo {
    QString appName, appVersion, verName, publisher, copyright;
    QString appId;
    QString installDir;
    QString groupName;
    bool groupPage = true;
    bool allowNoIcons = false;
    bool dirPage = true;
    bool welcomePage = false;
    bool finishPage = true;
    QString outputDir = QStringLiteral("Output");
    QString outFile;
    NsisCode compressor; // the SetCompressor/SetCompress lines
    QString licenseFile, infoBefore, infoAfter;
    QString icon, wizardImage, wizardSmallImage;
    bool admin = true;
    // PrivilegesRequiredOverridesAllowed: the user may pick all users or the current user, on
    // the command line (/AllUsers, /CurrentUser) and, with the dialog, on a page of its own.
    bool multiUser = false;
    bool multiUserPage = false;
    QString multiUserInstDir; // DefaultDirName below {autopf}, NSIS content; empty: InstallDir
    bool has64BitMode = false;
    QString minVersion, onlyBelowVersion;         // as in the .iss
    QString minVersionTest, onlyBelowVersionTest; // their WinVer.nsh tests
    Condition x64Mode;
    bool hasArchitectures = false;
    Condition architectures;
    QString architecturesText;
    bool uninstallable = true;
    bool uninstallRegKey = true;
    QString uninstallDir = QStringLiteral("$INSTDIR");
    QString sourceDir;
    bool languageDialog = true;
    bool changesAssociations = false;
    bool changesEnvironment = false;
    bool alwaysRestart = false;
    bool usePreviousAppDir = true;
    bool createAppDir = true;
    QList<QPair<QString, QString>> uninstallValues; // value name, NSIS content
    qint64 estimatedSizeKb = -1;
    QString productVersion; // X.X.X.X or empty
    QList<QPair<QString, QString>> versionKeys;
    qint64 extraDiskKb = 0;
};

struct LanguageInfo {
    QString issName;  // Name: of [Languages]
    QString nsisName; // MUI_LANGUAGE argument
    QString licenseFile, infoBefore, infoAfter;
    SourceRef at;
    QString langId() const { return QStringLiteral("${LANG_%1}").arg(nsisName.toUpper()); }
};

// A define of the .iss as makensis gets it.
struct DefineInfo {
    enum class Kind { CommandLine, Verbatim, Date, FileVersion, Value, Replace };
    Kind kind = Kind::Value;
    QString name;                // the NSIS name
    QString value;               // Verbatim: the define's text as is; Date: the format (plain text);
                                 // FileVersion: the file's path (NSIS content); Value, Replace: NSIS content
    bool productVersion = false; // FileVersion: the product version, not the file version
    QString find, replacement;   // Replace: plain text, replaced in value whatever its case
};

// A per-language text: LangString (a message, with its arguments) or LicenseLangString (a file).
struct LanguageText {
    QString name;     // the LangString's name
    QString langId;   // ${LANG_X}
    QString message;  // plain text as in the .iss: %1..%9, %n, && and {#Name} still in it
    QStringList args; // NSIS content for %1..%9
    QString file;     // LicenseLangString: NSIS content
};

// A post-install [Run] entry or readme offered on the finish page.
struct FinishAction {
    QString text; // empty: the finish page's own wording
    bool readme = false;
    NsisCode code;
    bool unchecked = false;
    SourceRef at;
};

// The finish page's two check boxes, decided once: the first program goes on "run", a readme or
// a second program on "show readme"; any further entry runs with the second box.
struct FinishBoxes {
    bool hasRun = false;
    bool hasSecond = false;
    FinishAction run;
    FinishAction second; // its code includes the further entries'
};

// [Code] as the installer gets it: the translation, which the writer calls at the points the
// events stand for, and keeps as a comment where it is not converted.
struct CodeModel {
    bool present = false; // the script has [Code] with lines in it
    CodeTranslation translation;
    // .onInit's lines that withdraw a component or task whose Check: does not hold.
    NsisCode offers;
};

// Lines of install code: where each entry goes, in the order Inno Setup carries them out.
struct InstallCode {
    NsisCode main;    // the always-run section, before components and tasks
    NsisCode post;    // after every component's and task's section
    NsisCode run;     // [Run] entries that are not on the finish page
    NsisCode cleanup; // deleteafterinstall
};

struct UninstallCode {
    NsisCode run;         // [UninstallRun]
    QList<NsisCode> undo; // undone in reverse order
    NsisCode deletes;     // [UninstallDelete]
    QStringList dirs;     // folders (NSIS content) removed when empty, deepest first when written
    // Choices the installer keeps for the uninstaller: the uninstall key's value name and the
    // lines that leave 1 or 0 in $R0. The name is NSIS content.
    QList<QPair<QString, NsisCode>> remembered;
};

// Headers and variables the written lines need.
struct Needs {
    bool x64 = false;
    bool winVer = false;
    bool adminTest = false;
    bool noIconsTest = false;
    bool startMenuFolder = false; // {group} is used
    bool pluginsDir = false;      // {tmp} is used
};

struct InstallerModel {
    QString origin;       // the .iss's file name, for the first comment line
    QString sourceBase;   // the .iss's folder as mapped paths name it
    QString sourcePrefix; // the same folder as the NSIS script reaches it, "" when beside it
    QList<DefineInfo> defines;
    QHash<QString, QString> defineRefs; // lower-case .iss name -> ${NSIS name}

    SetupInfo setup;
    QList<LanguageInfo> languages;
    QList<LanguageText> licenseTexts;    // LicenseFile, InfoBeforeFile, InfoAfterFile per language
    QList<LanguageText> messages;        // {cm:...} uses per language
    QHash<QString, QString> wizardTexts; // [Messages] name in lower case -> text as in the .iss
    QList<QPair<QString, bool>> types;   // description (NSIS content), custom
    QList<SectionNode> components;
    QList<SectionNode> tasks;
    QList<RuntimeVar> runtimeVars;

    InstallCode install;
    UninstallCode uninstall;
    FinishBoxes finish;
    NsisCode x64ModeOpen;        // ${If} lines for the 64-bit install mode, empty without one
    NsisCode architecturesBlock; // ${If} lines that hold when the architecture is not allowed
    Needs needs;
    CodeModel code;
};
