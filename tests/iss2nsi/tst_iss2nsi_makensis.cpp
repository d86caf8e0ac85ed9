// Complete Inno Setup scripts, converted and compiled by the real makensis: each must give an
// installer, without a warning from makensis.
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "iss2nsi/Converter.h"
#include "support/TestFiles.h"

namespace {
// A 1x1 icon: makensis reads the icon it puts into the installer.
QByteArray tinyIcon()
{
    // Explicit lengths are required because these literals contain zero bytes; without them
    // QByteArray would stop at the first zero.
    QByteArray ico("\0\0\1\0\1\0", 6);
    const QByteArray entry("\x01\x01\x00\x00\x01\x00\x20\x00\x30\x00\x00\x00\x16\x00\x00\x00", 16);
    QByteArray image("\x28\0\0\0\x01\0\0\0\x02\0\0\0\x01\0\x20\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0",
                     40);
    image += QByteArray("\xFF\x00\x00\xFF", 4) + QByteArray(4, '\0');
    // Directory header, one entry and the image data, in the order an .ico file stores them.
    return ico + entry + image;
}

// A 1x1 24-bit bitmap for the wizard images.
QByteArray tinyBitmap()
{
    // As with the icon, the length argument keeps the embedded zero bytes.
    QByteArray bmp("BM\x3A\0\0\0\0\0\0\0\x36\0\0\0", 14);
    bmp +=
        QByteArray("\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0\0\0\0\0\x04\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 40);
    bmp += QByteArray("\0\0\xFF\0", 4);
    return bmp;
}

// Shared [Setup] lines for every row but [Setup]. OutputBaseFilename demo-setup with no OutputDir
// is why those rows expect Output/demo-setup.exe.
const char *header = "[Setup]\nAppName=Demo\nAppVersion=1.2\nAppPublisher=Demo Ltd\nDefaultDirName={autopf}\\Demo\n"
                     "DefaultGroupName=Demo\nOutputBaseFilename=demo-setup\n";
} // namespace

// Data-driven test: every row must convert and then compile with makensis into an installer, with
// no warning in the log.
class TstIss2nsiMakensis : public QObject
{
    Q_OBJECT
private slots:
    // QSKIP here skips every row at once when makensis is missing.
    void initTestCase();
    void compiles_data();
    void compiles();

private:
    // Path to makensis found once in initTestCase and reused by each row.
    QString m_makensis;
};

void TstIss2nsiMakensis::initTestCase()
{
    m_makensis = QStandardPaths::findExecutable(QStringLiteral("makensis"));
    if (m_makensis.isEmpty())
        QSKIP("makensis is not installed");
}

void TstIss2nsiMakensis::compiles_data()
{
    QTest::addColumn<QByteArray>("iss");
    QTest::addColumn<QStringList>("files"); // to create beside the script, ".ico" and ".bmp" real ones
    // Installer path, relative to the temporary folder, that must exist and be non-empty after
    // makensis runs.
    QTest::addColumn<QString>("installer");
    const QByteArray h(header);

    // The installer path follows from OutputDir=dist\{#Ver} and OutputBaseFilename=setup-{#Ver},
    // giving dist/3.1.4/setup-3.1.4.exe. AppId's {{ is the escaped brace.
    QTest::newRow("[Setup]") << QByteArray(
        "#define Ver \"3.1.4\"\n[Setup]\nAppName=Setup Demo\nAppVersion={#Ver}\nAppVerName=Setup Demo {#Ver}\n"
        "AppId={{6D2B3F0E-1234-4A5B-9C8D-0123456789AB}\nAppPublisherURL=https://example.com\n"
        "AppSupportURL=https://example.com/help\nAppCopyright=(c) Demo\nDefaultDirName={autopf}\\Setup Demo\n"
        "DisableWelcomePage=no\nLicenseFile=docs\\license.txt\nInfoBeforeFile=docs\\before.txt\n"
        "InfoAfterFile=docs\\after.txt\nSetupIconFile=art\\setup.ico\nWizardImageFile=art\\big.bmp\n"
        "WizardSmallImageFile=art\\small.bmp\nOutputDir=dist\\{#Ver}\nOutputBaseFilename=setup-{#Ver}\n"
        "Compression=bzip/9\nSolidCompression=yes\nUninstallDisplayIcon={app}\\demo.exe\n"
        "VersionInfoVersion=3.1.4.0\nVersionInfoDescription=Setup Demo installer\nChangesAssociations=yes\n"
        "ChangesEnvironment=yes\nAlwaysRestart=yes\nExtraDiskSpaceRequired=1048576\n")
                             << QStringList{"docs/license.txt", "docs/before.txt", "docs/after.txt",
                                            "art/setup.ico",    "art/big.bmp",     "art/small.bmp"}
                             << "dist/3.1.4/setup-3.1.4.exe";
    // data/empty/ gives createallsubdirs an empty folder, and data/b.bak must be dropped by
    // Excludes. extra.dat is external and deliberately not created.
    QTest::newRow("[Files]")
        << h
               + "[Files]\nSource: \"bin\\demo.exe\"; DestDir: \"{app}\"; Flags: ignoreversion\n"
                 "Source: \"bin\\demo.dll\"; DestDir: \"{app}\"; DestName: \"demo core.dll\"; Flags: regserver "
                 "uninsrestartdelete\n"
                 "Source: \"data\\*\"; DestDir: \"{app}\\data\"; Excludes: \"*.bak\"; Flags: recursesubdirs "
                 "createallsubdirs\n"
                 "Source: \"conf\\demo.ini\"; DestDir: \"{userappdata}\\Demo\"; Flags: onlyifdoesntexist "
                 "uninsneveruninstall\n"
                 "Source: \"fonts\\demo.ttf\"; DestDir: \"{fonts}\"; FontInstall: \"Demo Sans\"; Flags: "
                 "onlyifdoesntexist\n"
                 "Source: \"{src}\\extra.dat\"; DestDir: \"{app}\"; Flags: external skipifsourcedoesntexist\n"
                 "Source: \"readme.txt\"; DestDir: \"{app}\"; Flags: isreadme\n"
                 "Source: \"tools\\temp.exe\"; DestDir: \"{tmp}\"; Flags: deleteafterinstall\n"
        << QStringList{"bin/demo.exe", "bin/demo.dll",  "data/a.txt",     "data/b.bak", "data/sub/c.txt",
                       "data/empty/",  "conf/demo.ini", "fonts/demo.ttf", "readme.txt", "tools/temp.exe"}
        << "Output/demo-setup.exe";
    // Only runtime folders are involved, so no files are created.
    QTest::newRow("[Dirs]") << h
                                   + "[Dirs]\nName: \"{app}\\logs\"; Attribs: hidden\nName: "
                                     "\"{commonappdata}\\Demo\\cache\"; Flags: uninsalwaysuninstall\n"
                                     "Name: \"{commondocs}\\Demo\"; Flags: uninsneveruninstall\nName: \"{tmp}\\work\"; "
                                     "Flags: deleteafterinstall\n"
                            << QStringList{} << "Output/demo-setup.exe";
    // Shortcuts with hot keys, icons, nested group folders, a URL target and {uninstallexe} must
    // all turn into commands makensis accepts.
    QTest::newRow("[Icons]")
        << h
               + "[Files]\nSource: \"demo.exe\"; DestDir: \"{app}\"\n"
                 "[Icons]\nName: \"{group}\\Demo\"; Filename: \"{app}\\demo.exe\"; WorkingDir: \"{app}\"; HotKey: "
                 "ctrl+alt+d; "
                 "Comment: \"Starts Demo\"; IconFilename: \"{app}\\demo.exe\"; IconIndex: 0\n"
                 "Name: \"{group}\\Tools\\Demo safe mode\"; Filename: \"{app}\\demo.exe\"; Parameters: \"/safe "
                 "\"\"x\"\"\"; Flags: runminimized\n"
                 "Name: \"{group}\\{cm:UninstallProgram,Demo}\"; Filename: \"{uninstallexe}\"\n"
                 "Name: \"{group}\\{cm:ProgramOnTheWeb,Demo}\"; Filename: \"https://example.com\"\n"
                 "Name: \"{autodesktop}\\Demo\"; Filename: \"{app}\\demo.exe\"; Flags: createonlyiffileexists\n"
                 "Name: \"{autostartup}\\Demo\"; Filename: \"{app}\\demo.exe\"; Parameters: \"/tray\"\n"
        << QStringList{"demo.exe"} << "Output/demo-setup.exe";
    QTest::newRow("[INI]") << h
                                  + "[INI]\nFilename: \"{app}\\demo.ini\"; Section: \"Paths\"; Key: \"Data\"; String: "
                                    "\"{app}\\data\"; Flags: uninsdeletesection\n"
                                    "Filename: \"{win}\\demo.ini\"; Section: \"Demo\"; Key: \"Seen\"; String: \"1\"; "
                                    "Flags: createkeyifdoesntexist uninsdeleteentry\n"
                           << QStringList{} << "Output/demo-setup.exe";
    // Covers every value type and the delete-only and dontcreatekey entries, with no files needed.
    QTest::newRow("[Registry]") << h
                                       + "[Registry]\nRoot: HKA; Subkey: \"Software\\Demo\"; ValueType: string; "
                                         "ValueName: \"Path\"; ValueData: \"{app}\"; Flags: uninsdeletekey\n"
                                         "Root: HKA; Subkey: \"Software\\Demo\"; ValueType: dword; ValueName: "
                                         "\"Runs\"; ValueData: \"$10\"; Flags: createvalueifdoesntexist\n"
                                         "Root: HKLM; Subkey: \"SYSTEM\\CurrentControlSet\\Control\\Session "
                                         "Manager\\Environment\"; ValueType: expandsz; "
                                         "ValueName: \"Path\"; ValueData: \"{olddata};{app}\\bin\"\n"
                                         "Root: HKCU; Subkey: \"Software\\Demo\"; ValueType: binary; ValueName: "
                                         "\"Blob\"; ValueData: \"01 02 03\"\n"
                                         "Root: HKCU; Subkey: \"Software\\Demo\"; ValueType: multisz; ValueName: "
                                         "\"List\"; ValueData: \"one{break}two\"\n"
                                         "Root: HKLM64; Subkey: \"Software\\Demo64\"; Flags: uninsdeletekeyifempty\n"
                                         "Root: HKCU; Subkey: \"Software\\Old\"; Flags: deletekey dontcreatekey\n"
                                         "Root: HKCR; Subkey: \".demo\"; ValueType: string; ValueName: \"\"; "
                                         "ValueData: \"DemoFile\"; Flags: uninsdeletevalue\n"
                                << QStringList{} << "Output/demo-setup.exe";
    QTest::newRow("[Run]")
        << h
               + "[Files]\nSource: \"demo.exe\"; DestDir: \"{app}\"\nSource: \"readme.txt\"; DestDir: \"{app}\"\n"
                 "[Run]\nFilename: \"{app}\\demo.exe\"; Parameters: \"/register\"; StatusMsg: \"Registering...\"; "
                 "Flags: runhidden\n"
                 "Filename: \"{sys}\\cmd.exe\"; Parameters: \"/c echo done\"; WorkingDir: \"{app}\"; Flags: "
                 "runminimized skipifdoesntexist\n"
                 "Filename: \"{app}\\demo.exe\"; Description: \"{cm:LaunchProgram,Demo}\"; Flags: nowait postinstall "
                 "skipifsilent\n"
                 "Filename: \"{app}\\readme.txt\"; Description: \"Read me\"; Flags: shellexec postinstall unchecked\n"
                 "Filename: \"https://example.com\"; Description: \"Web site\"; Flags: shellexec postinstall\n"
        << QStringList{"demo.exe", "readme.txt"} << "Output/demo-setup.exe";
    // Cleanup sections run before install and at uninstall.
    QTest::newRow("[UninstallRun], [UninstallDelete], [InstallDelete]")
        << h
               + "[Files]\nSource: \"demo.exe\"; DestDir: \"{app}\"\n[InstallDelete]\nType: files; Name: "
                 "\"{app}\\old.dll\"\n"
                 "Type: filesandordirs; Name: \"{app}\\oldplugins\"\n"
                 "[UninstallRun]\nFilename: \"{app}\\demo.exe\"; Parameters: \"/unregister\"; RunOnceId: \"Unreg\"; "
                 "Flags: runhidden\n"
                 "[UninstallDelete]\nType: filesandordirs; Name: \"{app}\\cache\"\nType: files; Name: "
                 "\"{app}\\*.log\"\n"
                 "Type: dirifempty; Name: \"{app}\\plugins\"\n"
        << QStringList{"demo.exe"} << "Output/demo-setup.exe";
    // The Pascal body holds a brace comment with a backslash, and {code:GetDir} and Check refer to
    // script functions; makensis must still compile it.
    QTest::newRow("[Code]") << h
                                   + "[Files]\nSource: \"demo.exe\"; DestDir: \"{code:GetDir}\"; Check: ShouldInstall\n"
                                     "[Code]\nfunction GetDir(Param: String): String;\nbegin\n  Result := "
                                     "ExpandConstant('{app}'); { \\ }\nend;\n"
                            << QStringList{"demo.exe"} << "Output/demo-setup.exe";
    // Nested components and tasks, custom types, and Components/Tasks expressions with and, or,
    // not and parentheses must become valid section logic.
    QTest::newRow("components and tasks")
        << h
               + "[Types]\nName: \"full\"; Description: \"Full installation\"\nName: \"compact\"; Description: "
                 "\"Compact installation\"\n"
                 "Name: \"custom\"; Description: \"Custom installation\"; Flags: iscustom\n"
                 "[Components]\nName: \"main\"; Description: \"Program\"; Types: full compact custom; Flags: fixed\n"
                 "Name: \"help\"; Description: \"Help\"; Types: full\nName: \"help\\en\"; Description: \"English\"; "
                 "Types: full\n"
                 "Name: \"help\\de\"; Description: \"German\"; Types: full\nName: \"plugins\"; Description: "
                 "\"Plug-ins\"; Types: full; "
                 "ExtraDiskSpaceRequired: 4096\n"
                 "[Tasks]\nName: \"desktopicon\"; Description: \"{cm:CreateDesktopIcon}\"; GroupDescription: "
                 "\"{cm:AdditionalIcons}\"\n"
                 "Name: \"quicklaunch\"; Description: \"{cm:CreateQuickLaunchIcon}\"; GroupDescription: "
                 "\"{cm:AdditionalIcons}\"; Flags: unchecked\n"
                 "Name: \"assoc\"; Description: \"Open .demo files with Demo\"\nName: \"assoc\\edit\"; Description: "
                 "\"Also for editing\"\n"
                 "[Files]\nSource: \"demo.exe\"; DestDir: \"{app}\"; Components: main\nSource: \"help\\en.chm\"; "
                 "DestDir: \"{app}\"; Components: help\\en\n"
                 "Source: \"help\\de.chm\"; DestDir: \"{app}\"; Components: help\\de or (main and not plugins)\n"
                 "Source: \"plugins\\*.dll\"; DestDir: \"{app}\\plugins\"; Components: plugins\n"
                 "[Icons]\nName: \"{group}\\Demo\"; Filename: \"{app}\\demo.exe\"\n"
                 "Name: \"{autodesktop}\\Demo\"; Filename: \"{app}\\demo.exe\"; Tasks: desktopicon\n"
                 "[Registry]\nRoot: HKA; Subkey: \"Software\\Classes\\.demo\"; ValueType: string; ValueName: \"\"; "
                 "ValueData: \"Demo\"; "
                 "Flags: uninsdeletevalue; Tasks: assoc\n"
                 "Root: HKA; Subkey: \"Software\\Classes\\Demo\\shell\\edit\"; Flags: uninsdeletekey; Tasks: "
                 "assoc\\edit and not desktopicon; Components: help\n"
        << QStringList{"demo.exe", "help/en.chm", "help/de.chm", "plugins/a.dll", "plugins/b.dll"}
        << "Output/demo-setup.exe";
    // 64-bit mode with {sys}, {syswow64} and HKLM32 paths.
    QTest::newRow("64-bit mode")
        << h
               + "ArchitecturesAllowed=x64compatible and not arm64\nArchitecturesInstallIn64BitMode=x64compatible\n"
                 "[Files]\nSource: \"demo64.exe\"; DestDir: \"{app}\"\nSource: \"demo.sys\"; DestDir: "
                 "\"{sys}\\drivers\"\n"
                 "Source: \"demo32.dll\"; DestDir: \"{syswow64}\"\n"
                 "[Registry]\nRoot: HKLM; Subkey: \"Software\\Demo\"; ValueType: string; ValueName: \"Dir\"; "
                 "ValueData: \"{app}\"; Flags: uninsdeletekey\n"
                 "Root: HKLM32; Subkey: \"Software\\Demo\"; ValueType: string; ValueName: \"Dir\"; ValueData: "
                 "\"{pf32}\\Demo\"; Flags: uninsdeletekey\n"
        << QStringList{"demo64.exe", "demo.sys", "demo32.dll"} << "Output/demo-setup.exe";
    // Per-language license and info files, [CustomMessages] overrides and Languages filters on
    // files; every file the entries name is created.
    QTest::newRow("several languages")
        << h
               + "LicenseFile=license-en.txt\n[Languages]\nName: \"en\"; MessagesFile: \"compiler:Default.isl\"\n"
                 "Name: \"de\"; MessagesFile: \"compiler:Languages\\German.isl\"; LicenseFile: \"license-de.txt\"; "
                 "InfoBeforeFile: \"info-de.txt\"\n"
                 "Name: \"fr\"; MessagesFile: \"compiler:Languages\\French.isl\"\n"
                 "Name: \"ptbr\"; MessagesFile: \"compiler:Languages\\BrazilianPortuguese.isl\"\n"
                 "[CustomMessages]\nWelcome=Welcome to %1%nEnjoy\nde.Welcome=Willkommen bei %1\nfr.Welcome=Bienvenue "
                 "dans %1\n"
                 "[Messages]\nButtonNext=&Forward\n"
                 "[Files]\nSource: \"readme-de.txt\"; DestDir: \"{app}\"; Languages: de\nSource: \"readme.txt\"; "
                 "DestDir: \"{app}\"; Languages: en fr ptbr\n"
                 "[Icons]\nName: \"{group}\\{cm:Welcome,Demo}\"; Filename: \"{app}\\readme.txt\"\n"
        << QStringList{"license-en.txt", "license-de.txt", "info-de.txt", "readme-de.txt", "readme.txt"}
        << "Output/demo-setup.exe";
    // PrivilegesRequired=lowest with per-user folders, a separate uninstaller folder and
    // {%HOMEPATH|none} with its default.
    QTest::newRow("per-user install")
        << h
               + "PrivilegesRequired=lowest\nUninstallFilesDir={app}\\uninst\n"
                 "[Files]\nSource: \"demo.exe\"; DestDir: \"{app}\"\nSource: \"demo.cfg\"; DestDir: "
                 "\"{userdocs}\\Demo\"\n"
                 "[Icons]\nName: \"{userprograms}\\Demo\"; Filename: \"{app}\\demo.exe\"\n"
                 "[Registry]\nRoot: HKA; Subkey: \"Software\\Demo\"; ValueType: string; ValueName: \"User\"; "
                 "ValueData: \"{username} {%HOMEPATH|none}\"\n"
        << QStringList{"demo.exe", "demo.cfg"} << "Output/demo-setup.exe";
}

// Creates the row's files, converts demo.iss, writes the .nsi and runs makensis in the temporary
// folder. It then requires a clean exit, no warning and a non-empty installer.
void TstIss2nsiMakensis::compiles()
{
    QFETCH(QByteArray, iss);
    QFETCH(QStringList, files);
    QFETCH(QString, installer);
    // Removed when the row ends, so rows share no files.
    QTemporaryDir dir;
    for (const QString &f : files) {
        const QString path = dir.filePath(f);
        if (f.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(path));
        else
            writeFile(path, f.endsWith(QLatin1String(".ico"))   ? tinyIcon()
                            : f.endsWith(QLatin1String(".bmp")) ? tinyBitmap()
                                                                : QByteArray("x"));
    }
    ConversionOptions options;
    options.issPath = dir.filePath(QStringLiteral("demo.iss"));
    options.outputPath = defaultOutputPath(options.issPath);
    writeFile(options.issPath, iss);
    const ConversionResult r = convertInnoFile(options);
    QVERIFY2(r.converted, qPrintable(r.failure));
    QString error;
    QVERIFY2(writeWholeFile(options.outputPath, r.script, &error), qPrintable(error));
    // The output folder, such as Output or dist/3.1.4, is created relative to the temporary
    // folder.
    QVERIFY(QDir(dir.path()).mkpath(r.outputFolder));

    QProcess makensis;
    // The installer's expected path is checked relative to this same folder.
    makensis.setWorkingDirectory(dir.path());
    makensis.setProcessChannelMode(QProcess::MergedChannels);
    // -V2 keeps only warnings and errors in the log.
    makensis.start(m_makensis, {QStringLiteral("-V2"), QFileInfo(options.outputPath).fileName()});
    QVERIFY(makensis.waitForFinished(120000));
    const QString log = QString::fromLocal8Bit(makensis.readAll());
    const QString context = log + QStringLiteral("\n--- script:\n") + QString::fromUtf8(r.script);
    QVERIFY2(makensis.exitStatus() == QProcess::NormalExit && makensis.exitCode() == 0, qPrintable(context));
    QVERIFY2(!log.contains(QLatin1String("warning"), Qt::CaseInsensitive), qPrintable(context));
    // QFileInfo::size gives 0 for a missing file, so this one check covers both a missing and an
    // empty installer.
    QVERIFY2(QFileInfo(dir.filePath(installer)).size() > 0, qPrintable(context));
}

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TstIss2nsiMakensis)
#include "tst_iss2nsi_makensis.moc"
