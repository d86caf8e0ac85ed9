#pragma once
#include <QString>
#include <QStringList>

// The places of an .iss where text of the user's reaches the NSIS script, as a script with
// "@" where the text goes. Each place's text is written as a comment, a quoted string, a path
// or a define value.
struct HostilePlace {
    const char *name;
    const char *iss;
};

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
};

inline QString hostileIss(const HostilePlace &place, const QString &text)
{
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
