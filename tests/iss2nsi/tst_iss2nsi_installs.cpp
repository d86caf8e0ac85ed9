// Small scripts in the shapes real setup scripts use, each converted and, where what gets
// installed is at stake, compiled by the real makensis: the lines the installer must run, the
// report lines the user must see, and no preprocessor text left for makensis to stumble on.
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "IssFixtures.h"
#include "support/TestFiles.h"

// Data-driven test: installs_data builds one row per script shape, and QtTest runs installs once
// for each row. Each run converts the script, checks script lines and report notes, and may
// compile the result with makensis.
class TstIss2nsiInstalls : public QObject
{
    Q_OBJECT
private slots:
    // Fills five columns per row: the script text, the files to place beside it, the expected
    // script lines, the expected report notes, and whether makensis must compile the output.
    void installs_data();
    void installs();
};

// Most rows prepend #define lines to the shared setupHead, so the defines come first, as they
// would in a real script.
void TstIss2nsiInstalls::installs_data()
{
    // Full text of the .iss script, written as UTF-8 before conversion.
    QTest::addColumn<QString>("iss");
    // Files beside the script (a trailing '/' makes a folder, "name<path" copies a real file);
    // the first may name the script's own path when it is not demo.iss, as "script:sub/demo.iss".
    QTest::addColumn<QStringList>("files");
    // Lines the script must hold (trimmed); "not: " in front: the line must be absent.
    QTest::addColumn<QStringList>("lines");
    // Text some report line must hold; "not: " in front: no report line may hold it.
    QTest::addColumn<QStringList>("notes");
    // When false, the row only checks conversion and notes, and makensis is never started for it.
    QTest::addColumn<bool>("compile");

    // setupHead is read as Latin-1 so it can be joined with the QString row texts by plain
    // concatenation.
    const QString h = QString::fromLatin1(setupHead);

    // WebSite, Website, WEBSITE and website must all resolve to the name as first defined,
    // ${WebSite}. "not: Website" makes sure no note calls one of these spellings unknown.
    QTest::newRow("define names are read whatever their case")
        << "#define WebSite \"https://example.com\"\n" + h
               + "AppPublisherURL={#Website}\nAppComments={#=WEBSITE} {#emit website}\n"
        << QStringList{}
        << QStringList{"!define WebSite \"https://example.com\"",
                       "WriteRegStr ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\" \"URLInfoAbout\" \"${WebSite}\"",
                       "WriteRegStr ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\" \"Comments\" \"${WebSite} ${WebSite}\""}
        << QStringList{"not: Website"} << true;
    // GetEnv becomes a helper define on NSIS's $%USERNAME%. The Inno date format maps field by
    // field: yyyy/mm/dd hh:nn with '-' for '/' and '.' for ':' gives %Y-%m-%d %H.%M.
    QTest::newRow("environment and build date are read by makensis")
        << "#define Builder GetEnv(\"USERNAME\")\n#define Stamp GetDateTimeString('yyyy/mm/dd hh:nn', '-', '.')\n" + h
               + "AppComments=built by {#Builder} on {#Stamp}\n"
        << QStringList{}
        << QStringList{"!define ISS_ENV_USERNAME \"$%USERNAME%\"", "!define Builder \"${ISS_ENV_USERNAME}\"",
                       "!define /date ISS_BUILD_DATE \"%Y-%m-%d %H.%M\"", "!define Stamp \"${ISS_BUILD_DATE}\"",
                       "WriteRegStr ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\" \"Comments\" \"built by ${Builder} on "
                       "${Stamp}\""}
        << QStringList{} << true;
    // {#file ...} names a preprocessed copy; the expected output installs the plain file and
    // deletes it again on uninstall.
    QTest::newRow("a preprocessed copy of a file is the file")
        << h + "[Files]\nSource: \"{#file \"readme.txt\"}\"; DestDir: \"{app}\"\n"
        << QStringList{"readme.txt"} << QStringList{"File \"readme.txt\"", "Delete \"$INSTDIR\\readme.txt\""}
        << QStringList{} << true;
    // A define used inside [CustomMessages] must survive into the LangString as ${Site}, not as
    // raw {#Site}.
    QTest::newRow("defines inside custom messages")
        << "#define Site \"example.com\"\n" + h
               + "[CustomMessages]\nVisit=Visit {#Site} now\n[Icons]\nName: \"{group}\\{cm:Visit}\"; "
                 "Filename: \"{app}\\demo.exe\"\n"
        << QStringList{} << QStringList{"LangString cm_Visit ${LANG_ENGLISH} \"Visit ${Site} now\""} << QStringList{}
        << true;
    // A name nobody defines gets one empty fallback wrapped in !ifndef/!endif, so makensis
    // compiles, and a note tells the user to pass /DBuildNo=....
    QTest::newRow("a name only the compiler's command line defines")
        << h + "AppComments=build {#BuildNo}, again {#BuildNo}\n"
        << QStringList{}
        << QStringList{"!ifndef BuildNo", "!define BuildNo \"\"", "!endif",
                       "WriteRegStr ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\" \"Comments\" \"build ${BuildNo}, again "
                       "${BuildNo}\""}
        << QStringList{"makensis /DBuildNo=..."} << true;
    // Frobnicate is unknown, so Major becomes an empty guarded define. The inline {#ifdef X} and
    // {#endif} become numbered ISS_EXPR placeholders, and "endif" must never be taken for a define
    // name.
    QTest::newRow("a define whose value cannot be worked out is left to the command line")
        << "#define Major Frobnicate(1)\n" + h + "AppComments={#Major} {#ifdef X}x{#endif}\n"
        << QStringList{}
        << QStringList{"!ifndef Major", "!define Major \"\"", "not: !ifndef endif", "not: !define endif \"\"",
                       "WriteRegStr ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\" \"Comments\" \"${Major} "
                       "${ISS_EXPR}x${ISS_EXPR2}\""}
        << QStringList{"#define Major became ${Major}, empty unless makensis /DMajor=... sets it: the function "
                       "Frobnicate()",
                       "not: Major is not defined in the script", "not: /Dendif",
                       "{#ifdef X} became ${ISS_EXPR}, empty unless makensis /DISS_EXPR=... sets it"}
        << true;
    // Ver comes from a file, so Short (Copy of Ver) is left to the command line. OutName keeps
    // ${Short}. Arch and APP are undefined names. Format('%s %s-%.3d%%', OutName, Bits, 7) pads 7
    // to 007 and turns %% into %, giving "${OutName} ${Bits}-007%".
    QTest::newRow("values built on what only makensis or its command line knows")
        << "#define Ver GetFileVersion(\"app.dll\")\n#define Short Copy(Ver, 1, 3)\n#define OutName \"demo-\" + Short\n"
           "#define Bits Arch + \"-bit\"\n"
               + h + "AppComments={#APP+'-'+Short} {#Bits}\nAppVerName={#Format('%s %s-%.3d%%', OutName, Bits, 7)}\n"
        << QStringList{"app.dll</usr/share/nsis/Plugins/x86-unicode/System.dll"}
        << QStringList{"!ifndef Short",
                       "!define OutName \"demo-${Short}\"",
                       "!ifndef Arch",
                       "!define Bits \"${Arch}-bit\"",
                       "!ifndef APP",
                       "WriteRegStr ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\" \"Comments\" \"${APP}-${Short} ${Bits}\"",
                       "WriteRegStr ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\" \"DisplayName\" \"${OutName} ${Bits}-007%\""}
        << QStringList{"#define Short became ${Short}, empty unless makensis /DShort=... sets it: Copy() of a value "
                       "known only to makensis",
                       "Arch is not defined in the script; it became ${Arch}", "APP is not defined in the script",
                       "not: OutName"}
        << true;
    // At the redefinition, Dir on the right still holds "base", so the new value is base-${Ver}.
    // It must not refer to itself as ${Dir}, which makensis could not resolve.
    QTest::newRow("a define given again on a command-line value keeps its earlier value")
        << "#define Ver Frobnicate(1)\n#define Dir \"base\"\n#define Dir Dir + \"-\" + Ver\n" + h
               + "AppComments={#Dir}\n"
        << QStringList{}
        << QStringList{"!define Dir \"base-${Ver}\"", "not: !define Dir \"${Dir}-${Ver}\"",
                       "WriteRegStr ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\" \"Comments\" \"base-${Ver}\""}
        << QStringList{"/DVer=..."} << true;
    // ProductName has no makensis reader, so it goes to the command line. ProductVersion and
    // FileVersion become !getdllversion prefixes. StringChange becomes !searchreplace, and the
    // cm:LaunchProgram argument turns into its own LangString.
    QTest::newRow("version texts of a file")
        << "#define Exe \"app.dll\"\n#define Product GetStringFileInfo(Exe, \"ProductName\")\n"
           "#define ProductVer GetStringFileInfo(Exe, \"ProductVersion\")\n"
               + h
               + "AppComments={#Product} {#ProductVer} {#GetStringFileInfo(Exe, 'FileVersion')}\n[Run]\n"
                 "Filename: \"{app}\\demo.exe\"; Description: \"{cm:LaunchProgram,{#StringChange(Product, '&', "
                 "'&&')}}\"; Flags: postinstall\n"
        << QStringList{"app.dll</usr/share/nsis/Plugins/x86-unicode/System.dll"}
        << QStringList{"!ifndef Product",
                       "!getdllversion /productversion \"${Exe}\" ProductVer_",
                       "!getdllversion \"${Exe}\" ISS_FILE_VERSION_4_",
                       "!searchreplace /ignorecase ISS_CHANGED \"${Product}\" \"&\" \"&&\"",
                       "LangString cm_LaunchProgram_1 ${LANG_ENGLISH} \"Launch ${ISS_CHANGED}\"",
                       "WriteRegStr ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\" \"Comments\" \"${Product} ${ProductVer} "
                       "${ISS_FILE_VERSION_4}\""}
        << QStringList{"/DProduct=... sets it: GetStringFileInfo(..., \"ProductName\") reads the file's version texts",
                       "#define ProductVer: GetStringFileInfo(..., \"ProductVersion\") became the four numbers",
                       "GetStringFileInfo(..., \"FileVersion\") became the four numbers"}
        << true;
    // The expected 6 assumes setupHead fills the five lines ahead of AppComments. Changing
    // setupHead's line count changes this number.
    QTest::newRow("the line number")
        << h + "AppComments=line {#__LINE__}\n"
        << QStringList{} << QStringList{"WriteRegStr ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\" \"Comments\" \"line 6\""}
        << QStringList{} << true;

    // Each architecture check maps to a LogicLib test. IsX64Compatible becomes ${RunningX64}, "and
    // not IsArm64" becomes ${AndIfNot} ${IsNativeARM64}, and "not Is64BitInstallMode()" tests
    // $Is64BitMode.
    QTest::newRow("builtin checks keep the architectures apart")
        << h
               + "ArchitecturesInstallIn64BitMode=x64compatible or arm64\n[Files]\n"
                 "Source: \"x64\\app.exe\"; DestDir: \"{app}\"; Check: IsX64Compatible and not IsArm64\n"
                 "Source: \"arm64\\app.exe\"; DestDir: \"{app}\"; Check: IsArm64\n"
                 "Source: \"x86\\app.exe\"; DestDir: \"{app}\"; Check: not Is64BitInstallMode()\n"
        << QStringList{"x64/app.exe", "arm64/app.exe", "x86/app.exe"}
        << QStringList{"${If} ${RunningX64}",    "${AndIfNot} ${IsNativeARM64}", "File \"x64\\app.exe\"",
                       "${If} ${IsNativeARM64}", "File \"arm64\\app.exe\"",      "${IfNot} $Is64BitMode = 1",
                       "File \"x86\\app.exe\""}
        << QStringList{"not: Check:"} << true;
    // WizardNoIcons reads the $NoIcons variable. IsAdminLoggedOn is filled from
    // UserInfo::GetAccountType. No raw "Check:" text may appear in any note.
    QTest::newRow("builtin checks on tasks, icons and the user")
        << h
               + "DefaultGroupName=Demo\n[Tasks]\nName: desktopicon; Description: \"Desktop icon\"\n[Icons]\n"
                 "Name: \"{group}\\Demo\"; Filename: \"{app}\\demo.exe\"; Check: not WizardNoIcons\n"
                 "Name: \"{autodesktop}\\Demo\"; Filename: \"{app}\\demo.exe\"; "
                 "Check: IsTaskSelected('desktopicon') and (IsWin64 or IsAdminLoggedOn)\n"
        << QStringList{}
        << QStringList{"Var NoIcons",
                       "Var IsAdminLoggedOn",
                       "${IfNot} $NoIcons = 1",
                       "UserInfo::GetAccountType",
                       "Pop $IsAdminLoggedOn",
                       "CreateShortcut \"$COMMONDESKTOP\\Demo.lnk\" \"$INSTDIR\\demo.exe\" \"\" \"\" 0 "
                       "SW_SHOWNORMAL \"\" \"\""}
        << QStringList{"not: Check:"} << true;
    // NeedsA is not a built-in, so the file is still installed unconditionally and a note names
    // the whole Check as Pascal script.
    QTest::newRow("a check of the script's own Pascal code is reported")
        << h + "[Files]\nSource: \"a.txt\"; DestDir: \"{app}\"; Check: NeedsA and IsWin64\n"
        << QStringList{"a.txt"} << QStringList{"File \"a.txt\""}
        << QStringList{"Check: NeedsA and IsWin64 is Pascal script"} << true;

    // A trailing backslash joins the three physical lines into one [Registry] entry, and {olddata}
    // becomes $R0. The later DestDir "{app}\" ends in a backslash that must not join the next
    // line.
    QTest::newRow("an entry continued over lines")
        << h
               + "[Registry]\nRoot: HKLM; Subkey: \"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\"
                 "Environment\"; \\\n    ValueType: expandsz; ValueName: \"Path\"; ValueData: \"{olddata};{app}\"; \\\n"
                 "    Check: IsAdminInstallMode\n[Files]\nSource: \"a.txt\"; DestDir: \"{app}\\\"\n"
        << QStringList{"a.txt"}
        << QStringList{"WriteRegExpandStr HKLM \"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\"
                       "Environment\" \"Path\" \"$R0;$INSTDIR\"",
                       "File \"a.txt\""}
        << QStringList{"not: Line"} << true;
    // // lines are dropped everywhere outside [Code], even when indented. Inside [Code] they
    // survive as NSIS comments starting with ';'.
    QTest::newRow("comment lines of the preprocessor")
        << "// the build number comes from CI\n" + h
               + "// not an entry\n[Files]\n  // nor this\nSource: \"a.txt\"; DestDir: \"{app}\"\n"
                 "[Code]\n// Pascal keeps its comments\n"
        << QStringList{"a.txt"} << QStringList{"File \"a.txt\"", "; // Pascal keeps its comments"}
        << QStringList{"not: //"} << true;

    QTest::newRow("quotes in the descriptions of components and tasks")
        << h
               + "[Types]\nName: full; Description: \"Full\"\n[Components]\n"
                 "Name: main; Description: \"Main \"\"core\"\" files\"; Types: full\n"
                 "Name: help; Description: \"Help 'n `docs`\"; Types: full\n[Tasks]\n"
                 "Name: icon; Description: \"A \"\"desktop\"\" icon\"\n"
        << QStringList{}
        << QStringList{"!insertmacro MUI_DESCRIPTION_TEXT ${SEC_main} \"Main $\\\"core$\\\" files\"",
                       "!insertmacro MUI_DESCRIPTION_TEXT ${SEC_help} \"Help $\\'n $\\`docs$\\`\"",
                       "!insertmacro MUI_DESCRIPTION_TEXT ${TASK_icon} \"A $\\\"desktop$\\\" icon\""}
        << QStringList{} << true;
    // Without a [Types] section, full, compact and custom become InstTypes 1, 2 and a
    // /CUSTOMSTRING type. So "full compact custom" gives SectionIn 1 2, and fixed adds RO.
    QTest::newRow("components without types get the three standard types")
        << h
               + "[Components]\nName: main; Description: \"Main\"; Types: full compact custom; Flags: fixed\n"
                 "Name: help; Description: \"Help\"; Types: full\n"
                 "[Files]\nSource: \"a.txt\"; DestDir: \"{app}\"; Components: help\n"
        << QStringList{"a.txt"}
        << QStringList{"InstType \"Full installation\"", "InstType \"Compact installation\"",
                       "InstType \"/CUSTOMSTRING=Custom installation\"", "SectionIn 1 2 RO", "SectionIn 1"}
        << QStringList{"not: Types:"} << true;

    // "script:" puts demo.iss in installer/. SourcePath becomes ${__FILEDIR__}, relative sources
    // get the SourceDir prefix ${Root}, and sources already built on SourcePath are not prefixed a
    // second time.
    QTest::newRow("paths on the script's folder stay there under SourceDir")
        << "#define Root SourcePath + '\\..'\n" + h
               + "SourceDir={#Root}\nLicenseFile={#SourcePath}license.txt\n[Files]\n"
                 "Source: \"files\\a.txt\"; DestDir: \"{app}\"\n"
                 "Source: \"{#SourcePath}\\notes.txt\"; DestDir: \"{app}\"\n"
        << QStringList{"script:installer/demo.iss", "files/a.txt", "installer/notes.txt", "installer/license.txt"}
        << QStringList{"!define Root \"${__FILEDIR__}\\..\"", "File \"${Root}\\files\\a.txt\"",
                       "File \"${__FILEDIR__}\\notes.txt\"",
                       "!insertmacro MUI_PAGE_LICENSE \"${__FILEDIR__}\\license.txt\""}
        << QStringList{} << true;

    // The .islu files, including those under Unofficial, must map to Modern UI language names,
    // with no note saying NSIS lacks the language.
    QTest::newRow("Unicode-only language files")
        << h
               + "[Languages]\nName: en; MessagesFile: \"compiler:Default.isl\"\n"
                 "Name: hy; MessagesFile: \"compiler:Languages\\Armenian.islu\"\n"
                 "Name: hi; MessagesFile: \"compiler:Languages\\Unofficial\\Hindi.islu\"\n"
                 "Name: vi; MessagesFile: \"compiler:Languages\\Unofficial\\Vietnamese.islu\"\n"
        << QStringList{}
        << QStringList{"!insertmacro MUI_LANGUAGE \"Armenian\"", "!insertmacro MUI_LANGUAGE \"Hindi\"",
                       "!insertmacro MUI_LANGUAGE \"Vietnamese\""}
        << QStringList{"not: NSIS has no language"} << true;

    // The installer-wide MinVersion and OnlyBelowVersion become checks on WinVer.nsh macros. The
    // per-entry versions guard only their own File line.
    QTest::newRow("Windows versions of the installer and of entries")
        << h
               + "MinVersion=6.1sp1\nOnlyBelowVersion=10.0.22000\n[Files]\n"
                 "Source: \"a.txt\"; DestDir: \"{app}\"; MinVersion: 6.2\n"
                 "Source: \"b.txt\"; DestDir: \"{app}\"; OnlyBelowVersion: 0,6.0\n"
        << QStringList{"a.txt", "b.txt"}
        << QStringList{"!include \"WinVer.nsh\"", "${IfNot} ${AtLeastWin7}", "${If} ${AtLeastBuild} 22000",
                       "${If} ${AtLeastWin8}", "${IfNot} ${AtLeastWinVista}"}
        << QStringList{"not: Windows version"} << true;
    // With AllowNoIcons, the start menu page may be disabled, so MUI_STARTMENUPAGE_NODISABLE is
    // absent. A folder starting with '>' means the user opted out, which sets the flag guarding
    // every shortcut.
    QTest::newRow("a start menu folder the user may skip")
        << h
               + "DefaultGroupName=Demo\nAllowNoIcons=yes\n[Icons]\n"
                 "Name: \"{group}\\Demo\"; Filename: \"{app}\\demo.exe\"\n"
                 "Name: \"{autodesktop}\\Demo\"; Filename: \"{app}\\demo.exe\"\n"
        << QStringList{}
        << QStringList{"not: !define MUI_STARTMENUPAGE_NODISABLE", "${If} $0 == \">\"", "${IfNot} $NoIcons = 1",
                       "CreateShortcut \"$COMMONDESKTOP\\Demo.lnk\" \"$INSTDIR\\demo.exe\" \"\" \"\" 0 "
                       "SW_SHOWNORMAL \"\" \"\""}
        << QStringList{"not: AllowNoIcons"} << true;
    // CloseApplications has no direct counterpart, so only a hint note is checked and nothing is
    // compiled.
    QTest::newRow("closing running programs is left to the user, with a hint")
        << h + "CloseApplications=yes\n"
        << QStringList{} << QStringList{}
        << QStringList{"CloseApplications=yes: running programs are not closed; to do it, add to .onInit"} << false;

    // [name] and [name/ver] are filled from AppName and AppVersion, %n becomes $\r$\n, and the
    // lone $ is doubled for BrandingText. ButtonNext has no Modern UI setting and is reported
    // instead.
    QTest::newRow("wizard texts Modern UI can set")
        << h
               + "DisableWelcomePage=no\n[Messages]\nWelcomeLabel1=Welcome to [name]\n"
                 "WelcomeLabel2=This installs [name/ver].%n%nClose \"other\" programs first.\n"
                 "FinishedHeadingLabel=Done with [name]\nBeveledLabel=Demo $ Inc.\nButtonNext=&Forward\n"
        << QStringList{}
        << QStringList{"BrandingText \"Demo $$ Inc.\"", "!define MUI_WELCOMEPAGE_TITLE \"Welcome to Demo\"",
                       "!define MUI_WELCOMEPAGE_TEXT \"This installs Demo 1.2.$\\r$\\n$\\r$\\nClose $\\\"other$\\\" "
                       "programs first.\"",
                       "!define MUI_FINISHPAGE_TITLE \"Done with Demo\""}
        << QStringList{"[Messages] ButtonNext: the wizard's texts are NSIS's own", "not: WelcomeLabel"} << true;
    // This row writes its own [Setup] in place of setupHead, because it needs the
    // PrivilegesRequired settings. The dialog override must give MultiUser.nsh with its mode page,
    // and HKA must write to SHCTX.
    QTest::newRow("the user picks all users or the current user")
        << "[Setup]\nAppName=Demo\nAppVersion=1.2\nDefaultDirName={autopf}\\Demo\nOutputBaseFilename=demo-setup\n"
           "PrivilegesRequired=lowest\nPrivilegesRequiredOverridesAllowed=dialog\n"
           "[Icons]\nName: \"{autoprograms}\\Demo\"; Filename: \"{app}\\demo.exe\"\n"
           "[Dirs]\nName: \"{commondocs}\\Demo\"\n"
           "[Registry]\nRoot: HKA; Subkey: \"Software\\Demo\"; ValueType: string; ValueName: \"Path\"; "
           "ValueData: \"{app}\"\n"
        << QStringList{}
        << QStringList{"!define MULTIUSER_EXECUTIONLEVEL Highest",
                       "!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER",
                       "!define MULTIUSER_INSTALLMODE_INSTDIR \"Demo\"",
                       "!include \"MultiUser.nsh\"",
                       "!insertmacro MULTIUSER_PAGE_INSTALLMODE",
                       "!insertmacro MULTIUSER_INIT",
                       "!insertmacro MULTIUSER_UNINIT",
                       "!define UNINSTALL_ROOT \"SHCTX\"",
                       "CreateShortcut \"$SMPROGRAMS\\Demo.lnk\" \"$INSTDIR\\demo.exe\" \"\" \"\" 0 SW_SHOWNORMAL \"\" "
                       "\"\"",
                       "WriteRegStr SHCTX \"Software\\Demo\" \"Path\" \"$INSTDIR\"",
                       "${IfThen} $MultiUser.InstallMode == \"AllUsers\" ${|} SetShellVarContext all ${|}",
                       "not: RequestExecutionLevel user"}
        << QStringList{"not: PrivilegesRequiredOverridesAllowed"} << true;
    // The #for runs AddFile for I = 0, 1, 2. Then I = 7 and I += 2 give file7 and file9. The
    // second loop's step is unknown, so it must emit nothing (no file3), and both unknown calls
    // are reported.
    QTest::newRow("preprocessor subroutines, loops and statements")
        << "#define Count 3\n#define I\n#sub AddFile\nSource: \"file{#I}.txt\"; DestDir: \"{app}\"\n#endsub\n" + h
               + "[Files]\n#for {I = 0; I < Count; I++} AddFile\n#expr I = 7\n#expr AddFile\n#expr I += 2\n"
                 "#expr AddFile()\n#expr Undefined(1)\n#for {I = 0; I < 5; Undefined(I)} AddFile\n"
        << QStringList{"file0.txt", "file1.txt", "file2.txt", "file7.txt", "file9.txt"}
        << QStringList{"File \"file0.txt\"", "File \"file1.txt\"", "File \"file2.txt\"",
                       "File \"file7.txt\"", "File \"file9.txt\"", "not: File \"file3.txt\""}
        << QStringList{"#expr Undefined(1): the function Undefined()", "#expr Undefined(I)"} << true;
    // C:\Work and UNC paths are kept but reported, and OutputDir built on an environment define
    // becomes ${Profile}. No compile is attempted, since those paths do not exist here.
    QTest::newRow("paths of the machine the script was written on")
        << "#define Profile GetEnv(\"USERPROFILE\")\n" + h
               + "SourceDir=src\nOutputDir={#Profile}\nLicenseFile=C:\\Work\\license.txt\n"
                 "[Files]\nSource: \"C:\\Work\\app.exe\"; DestDir: \"{app}\"\n"
                 "Source: \"\\\\server\\share\\tool.exe\"; DestDir: \"{app}\"\n"
        << QStringList{"src/"} << QStringList{"OutFile \"${Profile}\\demo-setup.exe\"", "File \"C:\\Work\\app.exe\""}
        << QStringList{"OutputDir={#Profile}: the folder is known when makensis runs",
                       "\"C:\\Work\\license.txt\" is a path on the machine the script was written on",
                       "\"C:\\Work\\app.exe\" is a path on the machine the script was written on",
                       "\"\\\\server\\share\\tool.exe\" is a path on the machine", "not: src\\{#"}
        << false;
    // GetVersionComponents fills four variables at once, so one !getdllversion prefix supplies _1
    // to _4. ParseVersion gets its own prefix, and neither function name may reach a note.
    QTest::newRow("version parts read from the file by makensis")
        << "#define Major\n#define Minor\n#define Rev\n#define Build\n"
           "#expr GetVersionComponents(\"app.dll\", Major, Minor, Rev, Build)\n"
           "#define Short Str(Major) + \".\" + Str(Minor)\n#define Full ParseVersion(\"app.dll\", A, B, C, D)\n"
               + h + "AppVerName=Demo {#Short} ({#Full}, build {#Build})\n"
        << QStringList{"app.dll</usr/share/nsis/Plugins/x86-unicode/System.dll"}
        << QStringList{"!getdllversion \"app.dll\" ISS_FILEVERSION_",
                       "!define Major \"${ISS_FILEVERSION_1}\"",
                       "!define Build \"${ISS_FILEVERSION_4}\"",
                       "!define Short \"${Major}.${Minor}\"",
                       "!getdllversion \"app.dll\" ISS_FILEVERSION2_",
                       "!define Full \"${ISS_FILEVERSION2}\"",
                       "WriteRegStr ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\" \"DisplayName\" \"Demo ${Short} (${Full}, "
                       "build "
                       "${Build})\""}
        << QStringList{"not: GetVersionComponents", "not: ParseVersion"} << true;
}

// Builds the row's files in a fresh temporary folder, converts, checks lines and notes, and then,
// if the row asks, compiles with makensis and fails on any warning.
void TstIss2nsiInstalls::installs()
{
    QFETCH(QString, iss);
    QFETCH(QStringList, files);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, notes);
    QFETCH(bool, compile);

    // The folder and everything in it are removed when the method returns, so rows never see each
    // other's files.
    QTemporaryDir dir;
    QString issName = QStringLiteral("demo.iss");
    for (const QString &f : files) {
        // mid(7) drops the "script:" prefix: "script:installer/demo.iss" becomes
        // "installer/demo.iss".
        if (f.startsWith(QLatin1String("script:"))) {
            issName = f.mid(7);
        } else if (f.contains(QLatin1Char('<'))) {
            // name<path: a copy of a real file, for makensis to read
            const QString from = f.section(QLatin1Char('<'), 1);
            // Skips the whole row rather than failing when the copied source, such as NSIS's
            // System.dll, is absent on this machine.
            if (!QFileInfo::exists(from))
                QSKIP(qPrintable(from + QStringLiteral(" is not installed")));
            // The part before '<' is the name beside the script, e.g. "app.dll".
            QVERIFY(QFile::copy(from, dir.filePath(f.section(QLatin1Char('<'), 0, 0))));
        } else if (f.endsWith(QLatin1Char('/'))) {
            // A trailing '/' only creates a folder, such as "src/" for SourceDir.
            QVERIFY(QDir().mkpath(dir.filePath(f)));
        } else {
            // Other files get one byte, "x", which is enough for makensis to pack them.
            writeFile(dir.filePath(f), QByteArray("x"));
        }
    }
    ConversionOptions options;
    options.issPath = dir.filePath(issName);
    // The .nsi path is derived from the script path; makensis later runs on that file's name from
    // its folder.
    options.outputPath = defaultOutputPath(options.issPath);
    writeFile(options.issPath, iss.toUtf8());
    const ConversionResult r = convertInnoFile(options);
    QVERIFY2(r.converted, qPrintable(r.failure));
    // Every failure message carries all notes and the whole converted script, so one failing row
    // shows everything needed.
    const QString context = QStringLiteral("\n--- notes:\n") + r.notes.join(QLatin1Char('\n'))
                            + QStringLiteral("\n--- script:\n") + QString::fromUtf8(r.script);

    // Lines are compared trimmed and whole, so indentation in the output never matters, but a
    // partial line never matches.
    const QStringList script = trimmedLines(r.script);
    for (const QString &expected : lines) {
        // "not: " is five characters, hence mid(5).
        if (expected.startsWith(QLatin1String("not: ")))
            QVERIFY2(!script.contains(expected.mid(5)), qPrintable("unexpected line: " + expected.mid(5) + context));
        else
            QVERIFY2(script.contains(expected), qPrintable("missing line: " + expected + context));
    }
    // Nothing the preprocessor would have expanded reaches makensis as it was written.
    for (const QString &line : script)
        QVERIFY2(line.startsWith(QLatin1Char(';')) || !line.contains(QLatin1String("{#")), qPrintable(line + context));
    // Notes match by substring in any note. found != absent requires a hit for plain entries and
    // no hit for "not: " entries.
    for (const QString &note : notes) {
        const bool absent = note.startsWith(QLatin1String("not: "));
        const QString text = absent ? note.mid(5) : note;
        const bool found =
            std::any_of(r.notes.cbegin(), r.notes.cend(), [&](const QString &n) { return n.contains(text); });
        QVERIFY2(found != absent, qPrintable((absent ? "unexpected note: " : "no note with: ") + text + context));
    }
    // Rows with compile false end after the text checks.
    if (!compile)
        return;
    // Skips instead of failing when makensis is not on PATH.
    const QString makensisPath = QStandardPaths::findExecutable(QStringLiteral("makensis"));
    if (makensisPath.isEmpty())
        QSKIP("makensis is not installed");
    QString error;
    // The converted script is written only now, as only compiled rows need it on disk.
    QVERIFY2(writeWholeFile(options.outputPath, r.script, &error), qPrintable(error));
    const QString nsiDir = QFileInfo(options.outputPath).absolutePath();
    // An empty outputFolder falls back to "." so mkpath gets a valid path relative to the .nsi
    // folder.
    QVERIFY(QDir(nsiDir).mkpath(r.outputFolder.isEmpty() ? QStringLiteral(".") : r.outputFolder));
    QProcess makensis;
    // Relative File and !include paths resolve from the folder holding the .nsi.
    makensis.setWorkingDirectory(nsiDir);
    // Merged channels put makensis's errors and warnings into one log for the checks and messages
    // below.
    makensis.setProcessChannelMode(QProcess::MergedChannels);
    // makensis warns about an environment variable that is not set; the fixtures read USERNAME.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A fixed USERNAME keeps the GetEnv row from depending on the build machine.
    env.insert(QStringLiteral("USERNAME"), QStringLiteral("builder"));
    makensis.setProcessEnvironment(env);
    // -V2 limits makensis output to warnings and errors, so the log holds only what the warning
    // check looks at.
    makensis.start(makensisPath, {QStringLiteral("-V2"), QFileInfo(options.outputPath).fileName()});
    // Two minutes; a timeout fails the row.
    QVERIFY(makensis.waitForFinished(120000));
    const QString log = QString::fromLocal8Bit(makensis.readAll());
    QVERIFY2(makensis.exitStatus() == QProcess::NormalExit && makensis.exitCode() == 0, qPrintable(log + context));
    // Any "warning" in any case fails, so output that compiles with warnings is not accepted.
    QVERIFY2(!log.contains(QLatin1String("warning"), Qt::CaseInsensitive), qPrintable(log + context));
}

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TstIss2nsiInstalls)
#include "tst_iss2nsi_installs.moc"
