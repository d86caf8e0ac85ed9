/*
 * Builds small .iss inputs where text of the user's lands in every kind of spot the NSIS script
 * takes it to. Each place is a complete script with "@" marking where the text goes, and
 * hostileIss puts one text in at every mark. Paired with each entry of hostileTexts, the places
 * give one input per combination. The places range from [Setup] values and a define through [Code]
 * to every field of the entry sections, so each way text is carried over can be checked on its
 * own.
 */
#pragma once
#include <QString>
#include <QStringList>

// The places of an .iss where text of the user's reaches the NSIS script, as a script with
// "@" where the text goes. Each place's text is written as a comment, a quoted string, a path
// or a define value.
struct HostilePlace {
    // A label naming the fields the place covers.
    const char *name;
    // A whole script: each template has a [Setup] section with AppName, AppVersion and
    // DefaultDirName. Some marks sit inside quotes, and others stand bare, as in "IconIndex: @" or
    // "Components: @". One template often holds several marks, so several fields are checked at
    // once.
    const char *iss;
};

// An inline variable, so every test that includes the header shares one array. The entries before
// the "entry sections" comment take one or a few fields each; those after it cover the fields of
// [Files], [Icons], [Registry], [INI], [Run], the delete sections and conditions, together with
// the flags that lead to more instructions.
inline const HostilePlace hostilePlaces[] = {
    {"AppName", "[Setup]\nAppName=@\nAppVersion=1\nDefaultDirName={autopf}\\App\n"},
    {"AppVerName and publisher",
     "[Setup]\nAppName=A\nAppVersion=1\nAppVerName=@\nAppPublisher=@\nAppCopyright=@\nVersionInfoVersion=1.0\n"
     "DefaultDirName={autopf}\\App\n"},
    {"OutputDir", "[Setup]\nAppName=A\nAppVersion=1\nDefaultDirName={autopf}\\App\nOutputDir=@\n"},
    {"OutputBaseFilename", "[Setup]\nAppName=A\nAppVersion=1\nDefaultDirName={autopf}\\App\nOutputBaseFilename=@\n"},
    {"DefaultDirName and group", "[Setup]\nAppName=A\nAppVersion=1\nDefaultDirName={autopf}\\@\nDefaultGroupName=@\n"
                                 "[Icons]\nName: \"{group}\\A\"; Filename: \"{app}\\a.exe\"\n"},
    {"define value", "#define V \"@\"\n[Setup]\nAppName={#V}\nAppVersion=1\nDefaultDirName={autopf}\\App\n"},
    {"task and component description",
     "[Setup]\nAppName=A\nAppVersion=1\nDefaultDirName={autopf}\\App\n[Types]\nName: full; Description: \"@\"\n"
     "[Components]\nName: main; Description: \"@\"; Types: full\n[Tasks]\nName: icon; Description: \"@\"; "
     "GroupDescription: \"@\"\n"},
    {"registry and ini",
     "[Setup]\nAppName=A\nAppVersion=1\nDefaultDirName={autopf}\\App\n[Registry]\nRoot: HKCU; Subkey: \"Software\\@\"; "
     "ValueType: string; ValueName: \"@\"; ValueData: \"@\"\n[INI]\nFilename: \"{app}\\a.ini\"; Section: \"@\"; "
     "Key: \"@\"; String: \"@\"\n"},
    {"run and messages",
     "[Setup]\nAppName=A\nAppVersion=1\nDefaultDirName={autopf}\\App\n[Run]\nFilename: \"{app}\\a.exe\"; "
     "Parameters: \"@\"; Description: \"@\"; Flags: postinstall\n[CustomMessages]\nHello=@\n"
     "[Icons]\nName: \"{group}\\{cm:Hello}\"; Filename: \"{app}\\a.exe\"\n"},
    {"[Code]", "[Setup]\nAppName=A\nAppVersion=1\nDefaultDirName={autopf}\\App\n[Code]\n@\n"},
    // Every field of the entry sections that reaches an instruction.
    {"file source, folder and names",
     "[Setup]\nAppName=A\nAppVersion=1\nDefaultDirName={autopf}\\App\n[Files]\nSource: \"@\"; DestDir: \"{app}\\@\"; DestName: \"@\"; Flags: skipifsourcedoesntexist "
     "overwritereadonly onlyifdestfileexists regserver uninsremovereadonly\nSource: \"x\\@*\"; DestDir: \"{app}\"; "
     "Excludes: \"@\"; Flags: recursesubdirs\nSource: \"{src}\\@\"; DestDir: \"{app}\\@\"; Flags: external\n"},
    {"font and readme",
     "[Setup]\nAppName=A\nAppVersion=1\nDefaultDirName={autopf}\\App\n[Files]\nSource: \"f.ttf\"; DestDir: \"{fonts}\"; DestName: \"@.ttf\"; FontInstall: \"@\"\n"
     "Source: \"r.txt\"; DestDir: \"{app}\"; DestName: \"@\"; Flags: isreadme\n"
     "Source: \"t.txt\"; DestDir: \"{app}\"; DestName: \"@\"; Flags: deleteafterinstall\n"},
    {"icon name, target and parameters",
     "[Setup]\nAppName=A\nAppVersion=1\nDefaultDirName={autopf}\\App\n[Icons]\nName: \"{group}\\@\\@\"; Filename: \"{app}\\@.exe\"; Parameters: \"@\"; WorkingDir: \"{app}\\@\"; "
     "Comment: \"@\"; IconFilename: \"{app}\\@.ico\"; IconIndex: @; HotKey: @; Flags: createonlyiffileexists\n"
     "Name: \"{autodesktop}\\@\"; Filename: \"https://example.org/@\"\n"},
    {"registry key, value name and data",
     "[Setup]\nAppName=A\nAppVersion=1\nDefaultDirName={autopf}\\App\n[Registry]\nRoot: HKLM; Subkey: \"Software\\@\"; ValueType: expandsz; ValueName: \"@\"; "
     "ValueData: \"{olddata};@\"; Flags: createvalueifdoesntexist dontcreatekey uninsdeletevalue uninsclearvalue\n"
     "Root: HKA; Subkey: \"@\"; ValueType: dword; ValueName: \"@\"; ValueData: \"@\"\n"
     "Root: HKCU64; Subkey: \"@\"; ValueType: binary; ValueName: \"@\"; ValueData: \"@\"\n"
     "Root: HKCU; Subkey: \"@\"; ValueType: multisz; ValueName: \"@\"; ValueData: \"@{break}@\"; Flags: uninsdeletekey\n"
     "Root: HKCU; Subkey: \"@\"; Flags: uninsdeletekeyifempty deletevalue\n"},
    {"ini file, section, key and string",
     "[Setup]\nAppName=A\nAppVersion=1\nDefaultDirName={autopf}\\App\n[INI]\nFilename: \"{app}\\@.ini\"; Section: \"@\"; Key: \"@\"; String: \"@\"; "
     "Flags: createkeyifdoesntexist uninsdeleteentry uninsdeletesection\n"},
    {"run file, parameters, status and verb",
     "[Setup]\nAppName=A\nAppVersion=1\nDefaultDirName={autopf}\\App\n[Run]\nFilename: \"{app}\\@.exe\"; Parameters: \"@\"; StatusMsg: \"@\"; WorkingDir: \"{app}\\@\"; "
     "Flags: skipifdoesntexist runhidden\nFilename: \"{app}\\@.txt\"; Verb: \"@\"; Flags: shellexec nowait\n"
     "Filename: \"{app}\\b.exe\"; Parameters: \"@\"; Flags: runminimized\n"
     "[UninstallRun]\nFilename: \"{app}\\@.exe\"; Parameters: \"@\"; RunOnceId: \"x\"\n"},
    {"delete and folder names",
     "[Setup]\nAppName=A\nAppVersion=1\nDefaultDirName={autopf}\\App\n[InstallDelete]\nType: files; Name: \"{app}\\@\"\nType: filesandordirs; Name: \"{app}\\@\"\n"
     "[UninstallDelete]\nType: dirifempty; Name: \"{app}\\@\"\n[Dirs]\nName: \"{app}\\@\"; Flags: deleteafterinstall\n"},
    {"conditions",
     "[Setup]\nAppName=A\nAppVersion=1\nDefaultDirName={autopf}\\App\n[Components]\nName: main; Description: \"Main\"\n[Files]\nSource: \"a\"; DestDir: \"{app}\"; "
     "Components: @; Tasks: @ main; Languages: @; Check: IsTaskSelected('@') or not IsWin64\n"},
};

inline QString hostileIss(const HostilePlace &place, const QString &text)
{
    // Every "@" of the template gets the same text, so "@{break}@" carries it twice in one value.
    // The template is decoded as UTF-8 before the marks are replaced.
    return QString::fromUtf8(place.iss).replace(QLatin1Char('@'), text);
}

// Texts that try to leave their place: quotes of every kind, NSIS escapes, a shell's
// substitutions, a trailing backslash that joins lines, and define references.
inline const QStringList hostileTexts = {
    QStringLiteral("x\"; !system \"touch PWNED\"; \""),
    QStringLiteral("x`touch PWNED`"),
    QStringLiteral("x'; touch PWNED; echo '"),
    QStringLiteral("$(touch PWNED)"),
    QStringLiteral("a\" 'b` PWNED `c' \"d"),
    QStringLiteral("PWNED\\"),
    QStringLiteral("x $\\\" PWNED"),
    QStringLiteral("${PWNED} $${PWNED} $$${PWNED}"),
    QStringLiteral("x\" \"PWNED"),
};
