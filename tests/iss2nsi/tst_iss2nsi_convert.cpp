// What the converter makes of each kind of .iss line: a table of small scripts, the NSIS
// lines each must produce, and the notes the report must carry.
#include <QtTest>

#include "IssFixtures.h"

// Qt Test runs each private slot as a test case. Because convert_data has the same name as convert
// plus "_data", QtTest calls it first and then runs convert once for each row it adds.
class TstIss2nsiConvert : public QObject
{
    Q_OBJECT
private slots:
    // Builds one row per kind of .iss input. Each row holds the whole script text, the NSIS lines
    // to require or forbid, and the note texts to require.
    void convert_data();
    // Converts one row's script and checks its lines and notes. Any extra note makes the row fail
    // only when the row expects no notes at all.
    void convert();
    // Checks that notes are numbered by source line and follow line order, even when an unknown
    // directive comes back in a second [Setup] section.
    void reportListsEveryNoteInLineOrder();
    // Checks that the uninstall section reverses the install order, removes folders after their
    // files, and removes the installation folder last.
    void uninstallerUndoesInReverseOrder();
    // Checks that a wildcard source is expanded against a real folder, so the uninstaller deletes
    // each matching file by name instead of the pattern.
    void wildcardSourcesAreListedForTheUninstaller();
};

// Most rows build on minimalSetup. The rows that use it unchanged expect an application folder
// named App, an admin install and HKLM as the uninstall root, so the text it returns must keep
// those defaults.
void TstIss2nsiConvert::convert_data()
{
    // The complete .iss text handed to convertText, including any preprocessor lines placed before
    // [Setup].
    QTest::addColumn<QString>("iss");
    // Lines the script must contain (trimmed); "not: " in front means the line must be absent.
    QTest::addColumn<QStringList>("lines");
    // Text each of which some report note must contain.
    QTest::addColumn<QStringList>("notes");

    // Shared by rows that need only a valid [Setup]. Rows that test a [Setup] directive pass it to
    // minimalSetup instead of appending it, so it lands inside that section.
    const QString s = minimalSetup();
    // The ampersand stays single everywhere except in Name's second argument, where it is doubled.
    // The "{{" in AppId is Inno's escape for a literal brace, so the key ends in {ABCD-1234}. The
    // version 1.0 is padded to four parts, giving 1.0.0.0.
    QTest::newRow("application and its uninstall entry")
        << "[Setup]\nAppName=Tom & Jerry\nAppVersion=1.0\nAppPublisher=Me & Co\nAppPublisherURL=https://example.com/\n"
           "AppId={{ABCD-1234}\n"
        << QStringList{"Name \"Tom & Jerry\" \"Tom && Jerry\"",
                       "InstallDir \"$PROGRAMFILES\\Tom & Jerry\"",
                       "!define UNINSTALL_KEY \"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{ABCD-1234}\"",
                       "WriteRegStr ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\" \"DisplayName\" \"Tom & Jerry 1.0\"",
                       "WriteRegStr ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\" \"Publisher\" \"Me & Co\"",
                       "WriteRegStr ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\" \"URLInfoAbout\" \"https://example.com/\"",
                       "WriteUninstaller \"$INSTDIR\\Uninstall.exe\"",
                       "VIProductVersion \"1.0.0.0\"",
                       "DeleteRegKey ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\""}
        << QStringList{};
    // With no PrivilegesRequired line, the install is for all users: the program files folder,
    // admin execution level and HKLM for the uninstall entry.
    QTest::newRow("administrative install")
        << s
        << QStringList{"InstallDir \"$PROGRAMFILES\\App\"", "RequestExecutionLevel admin",
                       "!define UNINSTALL_ROOT \"HKLM\""}
        << QStringList{};
    // PrivilegesRequired=lowest switches all three settings together: a per-user Programs folder,
    // the user execution level and HKCU.
    QTest::newRow("per-user install") << minimalSetup("PrivilegesRequired=lowest\n")
                                      << QStringList{"InstallDir \"$LOCALAPPDATA\\Programs\\App\"",
                                                     "RequestExecutionLevel user", "!define UNINSTALL_ROOT \"HKCU\""}
                                      << QStringList{};
    // 64-bit mode changes the install folder, the registry view and file-system redirection.
    // ArchitecturesAllowed adds a guard that aborts on machines that are not 64-bit.
    QTest::newRow("64-bit mode")
        << minimalSetup("ArchitecturesInstallIn64BitMode=x64compatible\nArchitecturesAllowed=x64compatible\n")
        << QStringList{"InstallDir \"$PROGRAMFILES64\\App\"", "!include \"x64.nsh\"",   "SetRegView 64",
                       "${DisableX64FSRedirection}",          "${IfNot} ${RunningX64}", "Abort"}
        << QStringList{};
    // zip maps to NSIS's zlib, and SolidCompression=yes adds /SOLID. The level 9 produces no line
    // that is checked.
    QTest::newRow("compression") << minimalSetup("Compression=zip/9\nSolidCompression=yes\n")
                                 << QStringList{"SetCompressor /SOLID zlib"} << QStringList{};
    // Without a Compression directive the script still names LZMA explicitly.
    QTest::newRow("default compression is LZMA") << s << QStringList{"SetCompressor lzma"} << QStringList{};
    // Compression=none turns compression off instead of choosing a compressor.
    QTest::newRow("no compression") << minimalSetup("Compression=none\n") << QStringList{"SetCompress off"}
                                    << QStringList{};
    // An unknown method must not fall back to the LZMA default. The directive is quoted in a note
    // instead.
    QTest::newRow("unknown compression") << minimalSetup("Compression=zstd\n") << QStringList{"not: SetCompressor lzma"}
                                         << QStringList{"Compression=zstd"};
    // OutputDir and OutputBaseFilename are joined with a backslash and ".exe" is appended. The
    // forbidden line rules out a shell mkdir for the output folder.
    QTest::newRow("output file") << minimalSetup("OutputDir=dist\\setups\nOutputBaseFilename=app-1.0\n")
                                 << QStringList{"OutFile \"dist\\setups\\app-1.0.exe\"",
                                                "not: !system 'mkdir -p \"dist/setups\"'"}
                                 << QStringList{};
    // All three files reuse the license page macro. The button define expected alongside them
    // gives those pages a Next button text.
    QTest::newRow("license and information pages")
        << minimalSetup("LicenseFile=license.txt\nInfoBeforeFile=before.txt\nInfoAfterFile=after.txt\n")
        << QStringList{"!insertmacro MUI_PAGE_LICENSE \"license.txt\"", "!insertmacro MUI_PAGE_LICENSE \"before.txt\"",
                       "!insertmacro MUI_PAGE_LICENSE \"after.txt\"", "!define MUI_LICENSEPAGE_BUTTON \"$(^NextBtn)\""}
        << QStringList{};
    // One icon serves both the installer and the uninstaller. Of the comma-separated small images,
    // only small.bmp is used, and a note says the rest were dropped.
    QTest::newRow("setup icon and wizard images")
        << minimalSetup("SetupIconFile=app.ico\nWizardImageFile=big.bmp\nWizardSmallImageFile=small.bmp,small2.bmp\n")
        << QStringList{"!define MUI_ICON \"app.ico\"", "!define MUI_UNICON \"app.ico\"",
                       "!define MUI_WELCOMEFINISHPAGE_BITMAP \"big.bmp\"",
                       "!define MUI_HEADERIMAGE_BITMAP \"small.bmp\""}
        << QStringList{"only the first of the images"};
    // A "compiler:" path points into the Inno Setup installation, which the NSIS build cannot
    // read. The bitmap define is therefore left out and explained in a note.
    QTest::newRow("a file of the Inno Setup installation")
        << minimalSetup("WizardImageFile=compiler:WizModernImage.bmp\n")
        << QStringList{"not: !define MUI_WELCOMEFINISHPAGE_BITMAP"}
        << QStringList{"a file of the Inno Setup installation"};
    // Each Disable…Page value is inverted: "no" adds the welcome page, while "yes" drops the
    // directory and finish pages.
    QTest::newRow("pages switched on and off")
        << minimalSetup("DisableWelcomePage=no\nDisableDirPage=yes\nDisableFinishedPage=yes\n")
        << QStringList{"!insertmacro MUI_PAGE_WELCOME", "not: !insertmacro MUI_PAGE_DIRECTORY",
                       "not: !insertmacro MUI_PAGE_FINISH"}
        << QStringList{};
    // {group} becomes the start-menu variable chosen on the page. The uninstaller reads that
    // variable back from the uninstall key value StartMenuFolder before removing the folder. The
    // empty strings and 0 in CreateShortcut are the defaults for parameters, icon, icon index,
    // hotkey and description.
    QTest::newRow("start menu page")
        << minimalSetup("DefaultGroupName=My App\n[Icons]\nName: \"{group}\\App\"; Filename: \"{app}\\app.exe\"\n")
        << QStringList{"Var StartMenuFolder",
                       "!define MUI_STARTMENUPAGE_DEFAULTFOLDER \"My App\"",
                       "!insertmacro MUI_PAGE_STARTMENU Application $StartMenuFolder",
                       "CreateShortcut \"$COMMONSMPROGRAMS\\$StartMenuFolder\\App.lnk\" \"$INSTDIR\\app.exe\" \"\" "
                       "\"\" 0 SW_SHOWNORMAL \"\" \"\"",
                       "ReadRegStr $StartMenuFolder ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\" \"StartMenuFolder\"",
                       "RMDir \"$COMMONSMPROGRAMS\\$StartMenuFolder\""}
        << QStringList{};
    // Without the page the variable is never set by the user, so it is filled with
    // DefaultGroupName directly.
    QTest::newRow("start menu folder without its page")
        << minimalSetup("DefaultGroupName=My App\nDisableProgramGroupPage=yes\n[Icons]\nName: \"{group}\\App\"; "
                        "Filename: \"{app}\\app.exe\"\n")
        << QStringList{"not: !insertmacro MUI_PAGE_STARTMENU Application $StartMenuFolder",
                       "StrCpy $StartMenuFolder \"My App\""}
        << QStringList{};
    // Three kinds of note are covered: a directive with no counterpart, a supported-looking one
    // that is refused (signing), and a yes/no directive with another value. With notes expected,
    // extra notes such as one for WizardStyle neither pass nor fail the row.
    QTest::newRow("unknown and unsupported directives")
        << minimalSetup("Frobnicate=yes\nSignTool=signer\nDisableDirPage=perhaps\nWizardStyle=modern\n")
        << QStringList{}
        << QStringList{"[Setup] Frobnicate=yes: no counterpart", "[Setup] SignTool=signer: the installer is not signed",
                       "DisableDirPage=perhaps: expected yes or no"};
    // Each Inno directory constant maps to an NSIS variable. {tmp} needs InitPluginsDir so that
    // $PLUGINSDIR exists. {sd} is derived from the first two characters of $WINDIR; for example,
    // "C:\Windows" gives "C:".
    QTest::newRow("directory constants")
        << s
               + "[Dirs]\nName: \"{sys}\\a\"\nName: \"{win}\\b\"\nName: \"{tmp}\\c\"\nName: \"{src}\\d\"\nName: "
                 "\"{commonappdata}\\e\"\n"
                 "Name: \"{userappdata}\\f\"\nName: \"{autodesktop}\\g\"\nName: \"{cf}\\h\"\nName: "
                 "\"{localappdata}\\i\"\nName: \"{sd}\\j\"\n"
        << QStringList{"CreateDirectory \"$SYSDIR\\a\"",      "CreateDirectory \"$WINDIR\\b\"",
                       "CreateDirectory \"$PLUGINSDIR\\c\"",  "InitPluginsDir",
                       "CreateDirectory \"$EXEDIR\\d\"",      "CreateDirectory \"$COMMONPROGRAMDATA\\e\"",
                       "CreateDirectory \"$APPDATA\\f\"",     "CreateDirectory \"$COMMONDESKTOP\\g\"",
                       "CreateDirectory \"$COMMONFILES\\h\"", "CreateDirectory \"$LOCALAPPDATA\\i\"",
                       "CreateDirectory \"$SystemDrive\\j\"", "StrCpy $SystemDrive $WINDIR 2"}
        << QStringList{};
    // {commondocs} has no all-users variable of its own. It is reached by switching the shell
    // context to all users and then back to current.
    QTest::newRow("all-users folders switch the shell context")
        << s + "[Dirs]\nName: \"{commondocs}\\App\"\n"
        << QStringList{"SetShellVarContext all", "CreateDirectory \"$DOCUMENTS\\App\"", "SetShellVarContext current"}
        << QStringList{};
    // Tracing String: "{{x}" gives "{x}", "$" is doubled for NSIS, {%TEMP|C:\t} reads the variable
    // with C:\t as its fallback, and "{\}" gives "\". {nonsense} stays verbatim with a note, and
    // {code:Fn} becomes empty, which leaves the trailing space, and is noted.
    QTest::newRow("escapes, environment and unknown constants")
        << s
               + "[INI]\nFilename: \"{app}\\a.ini\"; Section: \"s\"; Key: \"k\"; String: \"{{x} 50$ {%TEMP|C:\\t} {\\} "
                 "{nonsense} {code:Fn}\"\n"
        << QStringList{"WriteINIStr \"$INSTDIR\\a.ini\" \"s\" \"k\" \"{x} 50$$ $env_TEMP \\ {nonsense} \"",
                       "Var env_TEMP", "ReadEnvStr $env_TEMP \"TEMP\"", "StrCpy $env_TEMP \"C:\\t\""}
        << QStringList{"unknown constant {nonsense}", "{code:Fn}: a value from Pascal script"};
    // Plain strings and concatenations stay symbolic as ${Name}. GetFileVersion becomes
    // !getdllversion and the four returned parts are rejoined. The define Silent is emitted as
    // ISS_Silent, with its "$" doubled.
    QTest::newRow("defines become !define")
        << "#define Name \"Tool\"\n#define Exe Name + \".exe\"\n#define Ver GetFileVersion(\"bin\\tool.exe\")\n"
           "#define Silent \"50$\"\n"
               + s + "[Files]\nSource: \"bin\\{#Exe}\"; DestDir: \"{app}\\{#Silent}\"\n"
        << QStringList{"!define Name \"Tool\"",
                       "!define Exe \"${Name}.exe\"",
                       "!getdllversion \"bin\\tool.exe\" Ver_",
                       "!define Ver \"${Ver_1}.${Ver_2}.${Ver_3}.${Ver_4}\"",
                       "File \"bin\\${Exe}\"",
                       "!define ISS_Silent \"50$$\"",
                       "SetOutPath \"$INSTDIR\\${ISS_Silent}\""}
        << QStringList{};
    // When a name is defined twice, each {#V} is replaced by the value current at its line. The
    // two directories therefore get the literal "one" and "two" rather than a ${V} reference.
    QTest::newRow("a define given twice is used by its value at the time")
        << "#define V \"one\"\n" + s + "[Dirs]\nName: \"{app}\\{#V}\"\n#define V \"two\"\nName: \"{app}\\{#V}\"\n"
        << QStringList{"CreateDirectory \"$INSTDIR\\one\"", "CreateDirectory \"$INSTDIR\\two\""} << QStringList{};
    // #ifdef Pro holds, so only the Pro branch produces a !define. #if Edition == "Pro" is
    // evaluated to true, so the [Setup] it wraps is kept. The later use stays symbolic as
    // ${Edition}.
    QTest::newRow("preprocessor conditions") << "#define Pro\n#ifdef Pro\n#define Edition \"Pro\"\n#else\n#define "
                                                "Edition \"Free\"\n#endif\n#if Edition == \"Pro\"\n"
                                                    + s + "#endif\n[Dirs]\nName: \"{app}\\{#Edition}\"\n"
                                             << QStringList{"!define Edition \"Pro\"", "not: !define Edition \"Free\"",
                                                            "CreateDirectory \"$INSTDIR\\${Edition}\""}
                                             << QStringList{};
    // No script lines are required here, only notes: one for a parameterised macro, one for an #if
    // calling an unknown function, and one for a #for whose body names nothing defined.
    QTest::newRow("preprocessor what is not evaluated")
        << "#define Odd(x) x\n#if Foo(1)\n#endif\n#for {i = 0; i < 2; i++} Emit\n" + s << QStringList{}
        << QStringList{"a preprocessor macro with parameters", "#if Foo(1)", "#expr Emit: the undefined name Emit"};
    // Traced per entry: DestName gives /oname; the excludes split on commas, with "\tmp" becoming
    // "tmp"; skipifsourcedoesntexist gives /nonfatal; onlyifdoesntexist brackets File with
    // SetOverwrite off and then on; uninsneveruninstall drops the Delete; regserver registers and
    // unregisters; external copies from the setup's folder at install time. No source folder is
    // passed, so the wildcard cannot be listed.
    QTest::newRow("files")
        << s
               + "[Files]\nSource: \"bin\\app.exe\"; DestDir: \"{app}\\bin\"; DestName: \"my app.exe\"\n"
                 "Source: \"data\\*\"; DestDir: \"{app}\\data\"; Excludes: \"*.bak,\\tmp\"; Flags: recursesubdirs "
                 "skipifsourcedoesntexist\n"
                 "Source: \"cfg.ini\"; DestDir: \"{app}\"; Flags: onlyifdoesntexist uninsneveruninstall\n"
                 "Source: \"tool.dll\"; DestDir: \"{sys}\"; Flags: regserver uninsrestartdelete\n"
                 "Source: \"{src}\\extra.dat\"; DestDir: \"{app}\"; Flags: external\n"
                 "Source: \"temp.exe\"; DestDir: \"{tmp}\"; Flags: deleteafterinstall\n"
        << QStringList{"SetOutPath \"$INSTDIR\\bin\"",
                       "File \"/oname=my app.exe\" \"bin\\app.exe\"",
                       "Delete \"$INSTDIR\\bin\\my app.exe\"",
                       "RMDir \"$INSTDIR\\bin\"",
                       "File /nonfatal /r /x \"*.bak\" /x \"tmp\" \"data\\*\"",
                       "SetOverwrite off",
                       "File \"cfg.ini\"",
                       "SetOverwrite on",
                       "not: Delete \"$INSTDIR\\cfg.ini\"",
                       "RegDLL \"$SYSDIR\\tool.dll\"",
                       "UnRegDLL \"$SYSDIR\\tool.dll\"",
                       "Delete /REBOOTOK \"$SYSDIR\\tool.dll\"",
                       "CopyFiles /SILENT \"$EXEDIR\\extra.dat\" \"$INSTDIR\"",
                       "Delete \"$PLUGINSDIR\\temp.exe\""}
        << QStringList{"data\\*: the source files could not be listed"};
    // Unsupported flags and parameters are noted while the file is still installed; c.dll is
    // installed despite its Check. dontcopy and a {code:} destination skip the entry entirely. For
    // d.dll that also means no Delete with an empty path in front of the name.
    QTest::newRow("files: flags and parameters left out")
        << s
               + "[Files]\nSource: \"a.dll\"; DestDir: \"{app}\"; Permissions: users-full; Flags: sharedfile "
                 "frobnicate\n"
                 "Source: \"b.dll\"; DestDir: \"{app}\"; Flags: dontcopy\nSource: \"c.dll\"; DestDir: \"{app}\"; "
                 "Check: IsOk; Colour: red\n"
                 "Source: \"d.dll\"; DestDir: \"{code:Where}\"\n"
        << QStringList{"File \"a.dll\"", "not: File \"b.dll\"", "File \"c.dll\"", "not: File \"d.dll\"",
                       "not: Delete \"\\d.dll\""}
        << QStringList{"flag sharedfile",
                       "the unknown flag frobnicate",
                       "Permissions",
                       "flag dontcopy",
                       "Check: IsOk",
                       "the unknown parameter colour",
                       "the entry's path is not known"};
    // The font is registered under its FontInstall name plus " (TrueType)". It is loaded through
    // the System plugin with the path in $R0, and the uninstaller reverses both steps.
    // onlyifdoesntexist raises no note here, since the row expects none.
    QTest::newRow("fonts")
        << s + "[Files]\nSource: \"f.ttf\"; DestDir: \"{fonts}\"; FontInstall: \"Sans\"; Flags: onlyifdoesntexist\n"
        << QStringList{"WriteRegStr HKLM \"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts\" \"Sans "
                       "(TrueType)\" \"f.ttf\"",
                       "StrCpy $R0 \"$FONTS\\f.ttf\"", "System::Call \"gdi32::AddFontResource(t R0) i\"",
                       "System::Call \"gdi32::RemoveFontResource(t R0) i\"",
                       "DeleteRegValue HKLM \"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts\" \"Sans "
                       "(TrueType)\""}
        << QStringList{};
    // The path reaches the system call through a register, so a quote in the name stays in it.
    QTest::newRow("font file name with quotes")
        << s + "[Files]\nSource: \"it's.ttf\"; DestDir: \"{fonts}\"; DestName: \"a'b\"\"c.ttf\"; FontInstall: \"Sans\"\n"
        << QStringList{"StrCpy $R0 `$FONTS\\a'b\"c.ttf`", "System::Call \"gdi32::AddFontResource(t R0) i\""}
        << QStringList{};
    // Values written bare into the line are taken only when they are what NSIS expects there.
    QTest::newRow("binary registry data that is not hexadecimal")
        << s + "[Registry]\nRoot: HKCU; Subkey: \"K\"; ValueType: binary; ValueName: \"n\"; ValueData: \"01 ab\"\n"
               "Root: HKCU; Subkey: \"K\"; ValueType: binary; ValueName: \"m\"; ValueData: \"01 Quit\"\n"
        << QStringList{"WriteRegBin HKCU \"K\" \"n\" 01ab", "not: WriteRegBin HKCU \"K\" \"m\" 01Quit"}
        << QStringList{"ValueData: 01Quit is not hexadecimal bytes"};
    // IconIndex is written bare into CreateShortcut, so only a number is accepted. "1 SW_HIDE"
    // falls back to index 0 with a note instead of adding a show-mode argument.
    QTest::newRow("icon index that is not a number")
        << s + "[Icons]\nName: \"{app}\\a\"; Filename: \"{app}\\a.exe\"; IconIndex: 2\n"
               "Name: \"{app}\\b\"; Filename: \"{app}\\b.exe\"; IconIndex: 1 SW_HIDE\n"
        << QStringList{"CreateShortcut \"$INSTDIR\\a.lnk\" \"$INSTDIR\\a.exe\" \"\" \"\" 2 SW_SHOWNORMAL \"\" \"\"",
                       "CreateShortcut \"$INSTDIR\\b.lnk\" \"$INSTDIR\\b.exe\" \"\" \"\" 0 SW_SHOWNORMAL \"\" \"\""}
        << QStringList{"IconIndex: 1 SW_HIDE is not a number"};
    // Attribs become uppercase SetFileAttributes flags joined by "|". uninsneveruninstall keeps
    // the folder out of the uninstaller's RMDir lines.
    QTest::newRow("dirs") << s
                                 + "[Dirs]\nName: \"{app}\\logs\"; Attribs: hidden system\nName: \"{app}\\keep\"; "
                                   "Flags: uninsneveruninstall\n"
                          << QStringList{"CreateDirectory \"$INSTDIR\\logs\"",
                                         "SetFileAttributes \"$INSTDIR\\logs\" HIDDEN|SYSTEM",
                                         "RMDir \"$INSTDIR\\logs\"", "not: RMDir \"$INSTDIR\\keep\""}
                          << QStringList{};
    // The parent folder Tools is created first, and WorkingDir becomes SetOutPath. Parameters
    // containing double quotes switch to NSIS single quotes. ctrl+shift+F5 gives CONTROL|SHIFT|F5,
    // and a URL target becomes a .url INI file. createonlyiffileexists adds a FileExists guard.
    // The uninstaller removes shortcuts but never the desktop folder itself.
    QTest::newRow("icons")
        << s
               + "[Icons]\nName: \"{autoprograms}\\Tools\\App\"; Filename: \"{app}\\app.exe\"; Parameters: \"-x "
                 "\"\"y\"\"\"; "
                 "WorkingDir: \"{app}\"; HotKey: ctrl+shift+F5; Comment: \"Starts\"; IconFilename: \"{app}\\a.ico\"; "
                 "IconIndex: 2; Flags: runminimized\n"
                 "Name: \"{autodesktop}\\Site\"; Filename: \"https://example.com\"\n"
                 "Name: \"{app}\\Maybe\"; Filename: \"{app}\\m.exe\"; Flags: createonlyiffileexists foldershortcut\n"
        << QStringList{"CreateDirectory \"$COMMONSMPROGRAMS\\Tools\"",
                       "SetOutPath \"$INSTDIR\"",
                       "CreateShortcut \"$COMMONSMPROGRAMS\\Tools\\App.lnk\" \"$INSTDIR\\app.exe\" '-x \"y\"' "
                       "\"$INSTDIR\\a.ico\" 2 "
                       "SW_SHOWMINIMIZED \"CONTROL|SHIFT|F5\" \"Starts\"",
                       "WriteINIStr \"$COMMONDESKTOP\\Site.url\" \"InternetShortcut\" \"URL\" \"https://example.com\"",
                       "${If} ${FileExists} \"$INSTDIR\\m.exe\"",
                       "Delete \"$COMMONSMPROGRAMS\\Tools\\App.lnk\"",
                       "Delete \"$COMMONDESKTOP\\Site.url\"",
                       "not: RMDir \"$COMMONDESKTOP\""}
        << QStringList{"flag foldershortcut"};
    // uninsdeletesection and uninsdeleteentry map to section and key deletion in the uninstaller.
    // createkeyifdoesntexist reads the key into $R0 first.
    QTest::newRow("ini") << s
                                + "[INI]\nFilename: \"{app}\\a.ini\"; Section: \"Main\"; Key: \"Path\"; String: "
                                  "\"{app}\"; Flags: uninsdeletesection\n"
                                  "Filename: \"{win}\\b.ini\"; Section: \"S\"; Key: \"K\"; String: \"v\"; Flags: "
                                  "createkeyifdoesntexist uninsdeleteentry\n"
                         << QStringList{"WriteINIStr \"$INSTDIR\\a.ini\" \"Main\" \"Path\" \"$INSTDIR\"",
                                        "DeleteINISec \"$INSTDIR\\a.ini\" \"Main\"",
                                        "ReadINIStr $R0 \"$WINDIR\\b.ini\" \"S\" \"K\"",
                                        "DeleteINIStr \"$WINDIR\\b.ini\" \"S\" \"K\""}
                         << QStringList{};
    // HKA resolves to HKLM under the admin default, and "$10" is Inno hex, giving 0x10. {olddata}
    // is read into $R0 before the write. multisz is encoded as UTF-16: 61,00 for a, 00,00 for the
    // break, 62,00 for b, then 00,00 twice. A key-only entry gets a placeholder value, with the
    // 64-bit view set around it. qword and HKXX are noted.
    QTest::newRow("registry")
        << s
               + "[Registry]\nRoot: HKA; Subkey: \"Software\\App\"; ValueType: string; ValueName: \"Dir\"; ValueData: "
                 "\"{app}\"; Flags: uninsdeletekey\n"
                 "Root: HKCU; Subkey: \"Software\\App\"; ValueType: dword; ValueName: \"N\"; ValueData: \"$10\"; "
                 "Flags: uninsdeletevalue\n"
                 "Root: HKLM; Subkey: \"Software\\App\"; ValueType: expandsz; ValueName: \"P\"; ValueData: "
                 "\"{olddata};{app}\"\n"
                 "Root: HKCU; Subkey: \"Software\\App\"; ValueType: binary; ValueName: \"B\"; ValueData: \"0a 0b\"\n"
                 "Root: HKCU; Subkey: \"Software\\App\"; ValueType: multisz; ValueName: \"M\"; ValueData: "
                 "\"a{break}b\"\n"
                 "Root: HKLM64; Subkey: \"Software\\Wide\"; Flags: uninsdeletekeyifempty\n"
                 "Root: HKCU; Subkey: \"Software\\App\"; ValueType: qword; ValueName: \"Q\"; ValueData: \"1\"\n"
                 "Root: HKXX; Subkey: \"Software\\App\"\n"
        << QStringList{"WriteRegStr HKLM \"Software\\App\" \"Dir\" \"$INSTDIR\"",
                       "DeleteRegKey HKLM \"Software\\App\"",
                       "WriteRegDWORD HKCU \"Software\\App\" \"N\" \"0x10\"",
                       "DeleteRegValue HKCU \"Software\\App\" \"N\"",
                       "ReadRegStr $R0 HKLM \"Software\\App\" \"P\"",
                       "WriteRegExpandStr HKLM \"Software\\App\" \"P\" \"$R0;$INSTDIR\"",
                       "WriteRegBin HKCU \"Software\\App\" \"B\" 0a0b",
                       "WriteRegMultiStr /REGEDIT5 HKCU \"Software\\App\" \"M\" 61,00,00,00,62,00,00,00,00,00",
                       "SetRegView 64",
                       "WriteRegDWORD HKLM \"Software\\Wide\" \"iss2nsi-created\" 0",
                       "DeleteRegKey /ifempty HKLM \"Software\\Wide\"",
                       "SetRegView lastused"}
        << QStringList{"qword", "Root \"HKXX\""};
    // Without nowait, an entry waits for the program. nowait with runhidden uses a hidden
    // ExecShell, while runhidden alone uses nsExec. skipifsilent adds a Silent guard. The
    // postinstall entry becomes the finish page's run checkbox, unchecked by default, whose
    // FinishRun function uses Exec without waiting.
    QTest::newRow("run")
        << s
               + "[Run]\nFilename: \"{app}\\setup.exe\"; Parameters: \"/q\"; StatusMsg: \"Preparing...\"\n"
                 "Filename: \"{app}\\bg.exe\"; Flags: nowait runhidden\nFilename: \"{app}\\quiet.exe\"; Flags: "
                 "runhidden\n"
                 "Filename: \"{app}\\readme.html\"; Flags: shellexec skipifsilent\n"
                 "Filename: \"{app}\\app.exe\"; Description: \"Start it\"; Flags: postinstall nowait unchecked\n"
        << QStringList{"DetailPrint \"Preparing...\"",
                       "ExecWait '\"$INSTDIR\\setup.exe\" /q'",
                       "ExecShell \"\" \"$INSTDIR\\bg.exe\" \"\" SW_HIDE",
                       "nsExec::Exec '\"$INSTDIR\\quiet.exe\"'",
                       "${IfNot} ${Silent}",
                       "ExecShellWait \"\" \"$INSTDIR\\readme.html\" \"\" SW_SHOWNORMAL",
                       "!define MUI_FINISHPAGE_RUN",
                       "!define MUI_FINISHPAGE_RUN_TEXT \"Start it\"",
                       "!define MUI_FINISHPAGE_RUN_NOTCHECKED",
                       "Function FinishRun",
                       "Exec '\"$INSTDIR\\app.exe\"'"}
        << QStringList{};
    // With no postinstall [Run] entry, the finish page gets only the readme checkbox, which opens
    // the installed file through FinishSecond.
    QTest::newRow("readme file on the finish page")
        << s + "[Files]\nSource: \"readme.txt\"; DestDir: \"{app}\"; Flags: isreadme\n"
        << QStringList{"!define MUI_FINISHPAGE_SHOWREADME", "not: !define MUI_FINISHPAGE_RUN", "Function FinishSecond",
                       "ExecShell \"open\" \"$INSTDIR\\readme.txt\""}
        << QStringList{};
    // filesandordirs removes recursively, dirifempty uses a plain RMDir, and "files" keeps its
    // wildcard. InstallDelete's "files" runs at install time, while its "folders" type produces a
    // note.
    QTest::newRow("uninstall run and deletes")
        << s
               + "[UninstallRun]\nFilename: \"{app}\\app.exe\"; Parameters: \"/unregister\"; RunOnceId: \"Unreg\"\n"
                 "[UninstallDelete]\nType: filesandordirs; Name: \"{app}\\cache\"\nType: dirifempty; Name: "
                 "\"{app}\\x\"\n"
                 "Type: files; Name: \"{app}\\*.log\"\n[InstallDelete]\nType: files; Name: \"{app}\\old.dll\"\nType: "
                 "folders; Name: \"{app}\\y\"\n"
        << QStringList{"ExecWait '\"$INSTDIR\\app.exe\" /unregister'", "RMDir /r \"$INSTDIR\\cache\"",
                       "RMDir \"$INSTDIR\\x\"", "Delete \"$INSTDIR\\*.log\"", "Delete \"$INSTDIR\\old.dll\""}
        << QStringList{"Type: folders"};
    // Types are numbered from 1 in declaration order, and with no custom type /NOCUSTOM is added.
    // fixed gives RO. help has a child, so it becomes an expanded SectionGroup, and the backslash
    // in help\de becomes an underscore. help\de is not in the first type, so it starts unselected
    // (/o).
    QTest::newRow("types and components")
        << s
               + "[Types]\nName: \"full\"; Description: \"Full\"\nName: \"compact\"; Description: \"Compact\"\n"
                 "[Components]\nName: \"main\"; Description: \"Main\"; Types: full compact; Flags: fixed\n"
                 "Name: \"help\"; Description: \"Help\"; Types: full; ExtraDiskSpaceRequired: 2048\n"
                 "Name: \"help\\de\"; Description: \"German\"; Types: compact\n"
                 "[Files]\nSource: \"main.exe\"; DestDir: \"{app}\"; Components: main\nSource: \"de.chm\"; DestDir: "
                 "\"{app}\"; Components: help\\de\n"
        << QStringList{"InstType \"Full\"",
                       "InstType \"Compact\"",
                       "InstType /NOCUSTOM",
                       "Section \"Main\" SEC_main",
                       "SectionIn 1 2 RO",
                       "SectionGroup /e \"Help\" SEC_help",
                       "Section /o \"German\" SEC_help_de",
                       "SectionIn 2",
                       "File \"de.chm\"",
                       "!insertmacro MUI_PAGE_COMPONENTS",
                       "!insertmacro MUI_DESCRIPTION_TEXT ${SEC_help_de} \"German\""}
        << QStringList{};
    // The iscustom type becomes the custom string and takes no index. "full custom" therefore
    // yields only SectionIn 1, and the type "nope" is noted.
    QTest::newRow("custom install type") << s
                                                + "[Types]\nName: \"full\"; Description: \"Full\"\nName: \"custom\"; "
                                                  "Description: \"Pick\"; Flags: iscustom\n"
                                                  "[Components]\nName: \"a\"; Description: \"A\"; Types: full "
                                                  "custom\nName: \"b\"; Description: \"B\"; Types: nope\n"
                                         << QStringList{"InstType \"/CUSTOMSTRING=Pick\"", "not: InstType /NOCUSTOM",
                                                        "SectionIn 1"}
                                         << QStringList{"the type \"nope\" is not in [Types]"};
    // GroupDescription opens a numbered task group, and the "&" accelerator is stripped from the
    // section name. unchecked gives /o, and the exclusive flag is noted.
    QTest::newRow("tasks")
        << s
               + "[Tasks]\nName: \"desktopicon\"; Description: \"Desktop &icon\"; GroupDescription: \"Icons:\"; Flags: "
                 "unchecked\n"
                 "Name: \"assoc\"; Description: \"Associate\"; Flags: exclusive\n"
                 "[Icons]\nName: \"{autodesktop}\\App\"; Filename: \"{app}\\app.exe\"; Tasks: desktopicon\n"
        << QStringList{"SectionGroup /e \"Icons:\" TASKGROUP_1", "Section /o \"Desktop icon\" TASK_desktopicon",
                       "Section \"Associate\" TASK_assoc"}
        << QStringList{"flag exclusive"};
    // "a b" (or) and "not t" are too complex for LogicLib, so they are computed in $R0 and $R1
    // with IntOp and then tested. "a and b" maps to If/AndIf. Task states are stored in the
    // uninstall key and component states read back, so the uninstaller can evaluate the same
    // conditions.
    QTest::newRow("conditions that need registers")
        << s
               + "[Components]\nName: \"a\"; Description: \"A\"\nName: \"b\"; Description: \"B\"\n[Tasks]\nName: "
                 "\"t\"; Description: \"T\"\n"
                 "[Registry]\nRoot: HKCU; Subkey: \"Software\\X\"; Flags: uninsdeletekey; Components: a b; Tasks: not "
                 "t\n"
                 "[Files]\nSource: \"x.dll\"; DestDir: \"{app}\"; Components: a and b\nSource: \"y.dll\"; DestDir: "
                 "\"{app}\"; Components: ghost\n"
        << QStringList{"IntOp $R0 $R0 || $R1",
                       "IntOp $R1 $R1 !",
                       "${If} $R0 <> 0",
                       "${If} ${SectionIsSelected} ${SEC_a}",
                       "${AndIf} ${SectionIsSelected} ${SEC_b}",
                       "WriteRegDWORD ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\" \"Task t\" $R0",
                       "ReadRegDWORD $R0 ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\" \"Component a\""}
        << QStringList{"the component \"ghost\" named in a condition does not exist"};
    // Language files map to NSIS names, with BrazilianPortuguese becoming PortugueseBR; Klingon
    // has none and is noted. Several languages add the language dialog. Tracing
    // {cm:Greeting,World}, %1 becomes World and %n becomes $\r$\n. German UninstallProgram falls
    // back to English with a note, and the [Messages] override is noted.
    QTest::newRow("languages and messages")
        << minimalSetup("LicenseFile=en.txt\n")
               + "[Languages]\nName: \"en\"; MessagesFile: \"compiler:Default.isl\"\n"
                 "Name: \"de\"; MessagesFile: \"compiler:Languages\\German.isl\"; LicenseFile: \"de.txt\"\n"
                 "Name: \"pt\"; MessagesFile: \"compiler:Languages\\BrazilianPortuguese.isl\"\n"
                 "Name: \"tlh\"; MessagesFile: \"compiler:Languages\\Klingon.isl\"\n"
                 "[CustomMessages]\nGreeting=Hello %1!%nBye\nde.Greeting=Hallo %1!\n"
                 "[Messages]\nButtonNext=&Onward\n"
                 "[Icons]\nName: \"{autodesktop}\\{cm:Greeting,World}\"; Filename: \"{app}\\a.exe\"\n"
                 "Name: \"{autodesktop}\\{cm:UninstallProgram,App}\"; Filename: \"{uninstallexe}\"\n"
        << QStringList{"!insertmacro MUI_LANGUAGE \"English\"",
                       "!insertmacro MUI_LANGUAGE \"German\"",
                       "!insertmacro MUI_LANGUAGE \"PortugueseBR\"",
                       "!insertmacro MUI_LANGDLL_DISPLAY",
                       "!insertmacro MUI_UNGETLANGUAGE",
                       "!insertmacro MUI_PAGE_LICENSE \"$(LicenseFile)\"",
                       "LicenseLangString LicenseFile ${LANG_GERMAN} \"de.txt\"",
                       "LicenseLangString LicenseFile ${LANG_ENGLISH} \"en.txt\"",
                       "LangString cm_Greeting_1 ${LANG_ENGLISH} \"Hello World!$\\r$\\nBye\"",
                       "LangString cm_Greeting_1 ${LANG_GERMAN} \"Hallo World!\"",
                       "LangString cm_UninstallProgram_1 ${LANG_GERMAN} \"Uninstall App\"",
                       "CreateShortcut \"$COMMONDESKTOP\\$(cm_Greeting_1).lnk\" \"$INSTDIR\\a.exe\" \"\" \"\" 0 "
                       "SW_SHOWNORMAL \"\" \"\""}
        << QStringList{"NSIS has no language for", "[Messages] ButtonNext",
                       "de: the standard messages UninstallProgram are in English"};
    // Pascal script that cannot be translated is copied line by line as ";" comments. The line
    // ending in a backslash must still appear whole as one comment line.
    QTest::newRow("pascal script beyond translation kept as a comment")
        << s + "[Code]\nfunction InitializeSetup(): Boolean;\nbegin\n  Result := WizardForm.Visible; // ends in \\\nend;\n"
        << QStringList{"; function InitializeSetup(): Boolean;", ";   Result := WizardForm.Visible; // ends in \\", "; end;",
                       "not: Function Pas_InitializeSetup"}
        << QStringList{"[Code] the event function InitializeSetup is not converted"};
    // Text before the first section and each unknown section are noted. The note counts the
    // section's lines, here 2.
    QTest::newRow("unknown section and stray lines")
        << "stray text\n" + s + "[Extras]\nOne=1\nTwo=2\n"
        << QStringList{}
        << QStringList{"\"stray text\" is outside any section", "the unknown section [Extras] (2 lines)"};
    // Uninstallable=no drops the uninstaller and its section, while files are still installed.
    QTest::newRow("not uninstallable") << minimalSetup("Uninstallable=no\n")
                                              + "[Files]\nSource: \"a.exe\"; DestDir: \"{app}\"\n"
                                       << QStringList{"not: WriteUninstaller \"$INSTDIR\\Uninstall.exe\"",
                                                      "not: Section \"Uninstall\"", "File \"a.exe\""}
                                       << QStringList{};
    // Each malformed line yields its own note, and none of them produces a File line: an unclosed
    // quote, a name without a colon, a lone DestDir with no Source, and text after a closing
    // quote.
    QTest::newRow("entries that cannot be read")
        << s
               + "[Files]\nSource: \"a.exe; DestDir: {app}\nSource \"b.exe\"\nDestDir: \"{app}\"\nSource: \"c\" x; "
                 "DestDir: \"{app}\"\n"
        << QStringList{"not: File \"a.exe\""}
        << QStringList{"has no closing quote", "expected \"Name: value\"", "an entry needs Source and DestDir",
                       "text after the closing quote of source"};
}

void TstIss2nsiConvert::convert()
{
    QFETCH(QString, iss);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, notes);
    // A single argument means no source folder, so wildcard sources cannot be listed against files
    // on disk.
    const ConversionResult r = convertText(iss);
    // If the conversion fails as a whole, the row stops here and shows the failure text, since
    // there is no script to check.
    QVERIFY2(r.converted, qPrintable(r.failure));
    // The lines are compared whole and case-sensitively with QStringList::contains, so an expected
    // line must match exactly, not just as a substring.
    const QStringList script = scriptLines(r);
    for (const QString &expected : lines) {
        // "not: " is five characters long, so mid(5) leaves the line that must be absent.
        if (expected.startsWith(QLatin1String("not: "))) {
            QVERIFY2(!script.contains(expected.mid(5)),
                     qPrintable(QStringLiteral("unexpected line: ") + expected.mid(5)));
            continue;
        }
        // On failure the whole generated script is printed, showing what was produced instead.
        QVERIFY2(script.contains(expected),
                 qPrintable(QStringLiteral("missing line: ") + expected + QStringLiteral("\n--- script:\n")
                            + QString::fromUtf8(r.script)));
    }
    // Expected notes need only be substrings, so a row can name the key phrase without the "Line
    // N: not converted:" prefix.
    for (const QString &note : notes) {
        const bool found =
            std::any_of(r.notes.cbegin(), r.notes.cend(), [&](const QString &n) { return n.contains(note); });
        QVERIFY2(found, qPrintable(QStringLiteral("no note with: ") + note + QStringLiteral("\n--- notes:\n")
                                   + r.notes.join('\n')));
    }
    // An empty notes column is a requirement in itself: any note at all fails the row.
    if (notes.isEmpty())
        QVERIFY2(r.notes.isEmpty(), qPrintable(r.notes.join('\n')));
}

void TstIss2nsiConvert::reportListsEveryNoteInLineOrder()
{
    const ConversionResult r = convertText(minimalSetup("Bogus1=1\n")
                                           + "[Files]\nSource: \"a\"; DestDir: \"{app}\"; Flags: zap\n"
                                             "[Setup]\nBogus2=2\n");
    // Three notes from three lines. notConvertedCount must agree with the number of notes.
    QCOMPARE(r.notes.size(), 3);
    QVERIFY(r.notes[0].startsWith("Line 5: not converted: [Setup] Bogus1=1"));
    QVERIFY(r.notes[1].startsWith("Line 7: not converted: [Files] the unknown flag zap"));
    QVERIFY(r.notes[2].startsWith("Line 9: not converted: [Setup] Bogus2=2"));
    QCOMPARE(r.notConvertedCount, 3);
    QCOMPARE(r.linesRead, 9);
}

// Entries are declared as a deeper folder first, then a shallower one, then a registry key. The
// checks require the opposite order in the uninstaller.
void TstIss2nsiConvert::uninstallerUndoesInReverseOrder()
{
    const ConversionResult r =
        convertText(minimalSetup()
                    + "[Files]\nSource: \"first.dll\"; DestDir: \"{app}\\lib\\x\"\n"
                      "Source: \"second.dll\"; DestDir: \"{app}\\lib\"\n"
                      "[Registry]\nRoot: HKCU; Subkey: \"Software\\App\"; Flags: uninsdeletekey\n");
    const QStringList s = scriptLines(r);
    // Searching from the uninstall section onward keeps the matching install lines from being
    // found first.
    const qsizetype uninstall = s.indexOf("Section \"Uninstall\"");
    QVERIFY(uninstall > 0);
    // Each lookup starts at the uninstall section, so only the uninstaller's copy of a line
    // counts.
    const auto at = [&](const char *line) { return s.indexOf(QString::fromLatin1(line), uninstall); };
    // The last install entry (the registry key) is undone first, and second.dll is deleted before
    // first.dll.
    QVERIFY(at("DeleteRegKey HKCU \"Software\\App\"") < at("Delete \"$INSTDIR\\lib\\second.dll\""));
    QVERIFY(at("Delete \"$INSTDIR\\lib\\second.dll\"") < at("Delete \"$INSTDIR\\lib\\x\\first.dll\""));
    // Folders go deepest first and after the files, the installation folder last.
    QVERIFY(at("Delete \"$INSTDIR\\lib\\x\\first.dll\"") < at("RMDir \"$INSTDIR\\lib\\x\""));
    QVERIFY(at("RMDir \"$INSTDIR\\lib\\x\"") < at("RMDir \"$INSTDIR\\lib\""));
    QVERIFY(at("RMDir \"$INSTDIR\\lib\"") < at("RMDir \"$INSTDIR\""));
}

// The source tree holds a matching file at each depth, a non-matching b.txt, an excluded folder,
// and a folder with no match.
void TstIss2nsiConvert::wildcardSourcesAreListedForTheUninstaller()
{
    // QTemporaryDir deletes the tree when it goes out of scope at the end of the test.
    QTemporaryDir dir;
    // Entries ending in "/" are folders; the others are empty files whose parent folders are
    // created first.
    for (const char *f :
         {"bin/a.dll", "bin/b.txt", "bin/sub/c.dll", "bin/sub/deep/d.dll", "bin/skip/e.dll", "bin/empty/"}) {
        const QString path = dir.filePath(QString::fromLatin1(f));
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!path.endsWith('/')) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            QDir().mkpath(path);
        }
    }
    // The second argument is the folder that "bin\*.dll" is resolved against.
    const ConversionResult r =
        convertText(minimalSetup()
                        + "[Files]\nSource: \"bin\\*.dll\"; DestDir: \"{app}\"; Excludes: \"skip\"; "
                          "Flags: recursesubdirs\n",
                    dir.path());
    const QStringList s = scriptLines(r);
    // Only .dll files are listed, recursively, with paths relative to bin. A folder is removed
    // only when it received a file.
    for (const char *line :
         {"Delete \"$INSTDIR\\a.dll\"", "Delete \"$INSTDIR\\sub\\c.dll\"", "Delete \"$INSTDIR\\sub\\deep\\d.dll\"",
          "RMDir \"$INSTDIR\\sub\\deep\"", "RMDir \"$INSTDIR\\sub\""})
        QVERIFY2(s.contains(QString::fromLatin1(line)), line);
    // The non-matching b.txt, the excluded skip folder, the empty folder and the unexpanded
    // pattern must all be absent.
    for (const char *line : {"Delete \"$INSTDIR\\b.txt\"", "Delete \"$INSTDIR\\skip\\e.dll\"",
                             "RMDir \"$INSTDIR\\empty\"", "Delete \"$INSTDIR\\*.dll\""})
        QVERIFY2(!s.contains(QString::fromLatin1(line)), line);
    // Unlike the "files" row, the listing succeeds here, so no note is expected.
    QVERIFY2(r.notes.isEmpty(), qPrintable(r.notes.join('\n')));
}

// Provides main with a QCoreApplication, since no test needs a GUI. The .moc include that follows
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstIss2nsiConvert)
#include "tst_iss2nsi_convert.moc"
