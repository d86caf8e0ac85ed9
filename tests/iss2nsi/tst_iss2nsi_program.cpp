// The iss2nsi program as the editor and a person at a shell use it: its arguments, where it
// writes, what it reports and its exit status.
#include <QProcess>
#include <QtTest>

#include "support/TestFiles.h"

namespace {
// The outcome of one run of the program. status is the exit code after a normal exit and stays -1
// after a crash or a timeout, a value no test expects. out and err hold the text split into lines.
// rawOut keeps the bytes of standard output so a test can check the byte-order mark at the front
// of a script written there.
struct Run {
    int status = -1;
    QStringList out; // standard output, by line
    QStringList err;
    QByteArray rawOut;
};

// Runs the program as the editor does: its own folder as working folder.
Run runProgram(const QStringList &arguments,
               const QString &workingDir = QFileInfo(QStringLiteral(ISS2NSI_PROGRAM)).absolutePath())
{
    QProcess p;
    p.setWorkingDirectory(workingDir);
    p.start(QStringLiteral(ISS2NSI_PROGRAM), arguments);
    Run r;
    // Waits at most 60 seconds. A program that hangs is killed and waited for, and the empty Run
    // that comes back fails the test's status check instead of blocking the whole suite.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.rawOut = p.readAllStandardOutput();
    // Text that ends in a newline splits with one empty element at the end, which the next lines
    // drop: "a\nb\n" gives "a", "b", "" and then "a", "b". Empty output gives a single empty
    // element and so an empty list, which the checks on r.out.isEmpty() and r.err.isEmpty() rely
    // on.
    r.out = QString::fromUtf8(r.rawOut).split(QLatin1Char('\n'));
    r.err = QString::fromUtf8(p.readAllStandardError()).split(QLatin1Char('\n'));
    if (!r.out.isEmpty() && r.out.last().isEmpty())
        r.out.removeLast();
    if (!r.err.isEmpty() && r.err.last().isEmpty())
        r.err.removeLast();
    return r;
}

const QByteArray goodIss = "[Setup]\nAppName=App\nAppVersion=1\nDefaultDirName={autopf}\\App\nSignTool=x\n"
                           "[Files]\nSource: \"a.exe\"; DestDir: \"{app}\"; Flags: odd\n";

// Lists file names only, sorted by name and with hidden ones included, so a left-over temporary
// file shows up in a comparison while subfolders never do.
QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}
} // namespace

class TstIss2nsiProgram : public QObject
{
    Q_OBJECT
private slots:
    void convertsBesideTheScript();
    void reportLayout();
    void outputAndStdout();
    void help();
    void wrongCommandLines_data();
    void wrongCommandLines();
    void unreadableScripts_data();
    void unreadableScripts();
    void replacesOnlyItsOwnScripts_data();
    void replacesOnlyItsOwnScripts();
    void makesTheOutputFolder();
    void unwritableOutputLeavesNothing();
    void namesWithBlanksQuotesAndLetters();
};

// With only the script named, the NSIS script goes beside it under the same base name. It is UTF-8
// with a byte-order mark, and its first line names the source.
void TstIss2nsiProgram::convertsBesideTheScript()
{
    QTemporaryDir dir;
    const QString iss = dir.filePath(QStringLiteral("setup.iss"));
    writeFile(iss, goodIss);
    const Run r = runProgram({iss});
    QCOMPARE(r.status, 0);
    QFile nsi(dir.filePath(QStringLiteral("setup.nsi")));
    QVERIFY(nsi.open(QIODevice::ReadOnly));
    const QByteArray script = nsi.readAll();
    QVERIFY(script.startsWith("\xEF\xBB\xBF; NSIS script converted from the Inno Setup script setup.iss"));
    QVERIFY(script.contains("\nUnicode True\n"));
    // Exactly the two files: the run leaves nothing else behind in the folder.
    QCOMPARE(filesIn(dir.path()), (QStringList{"setup.iss", "setup.nsi"}));
}

void TstIss2nsiProgram::reportLayout()
{
    QTemporaryDir dir;
    const QString iss = dir.filePath(QStringLiteral("setup.iss"));
    writeFile(iss, goodIss);
    const Run r = runProgram({iss});
    QCOMPARE(r.status, 0);
    // Line 1 names what was converted; 2 to 7 are the banner the editor drops; 8 on matter.
    QCOMPARE(r.out.value(0),
             QStringLiteral("Converted \"%1\" to \"%2\"").arg(iss, dir.filePath(QStringLiteral("setup.nsi"))));
    QVERIFY(r.out.value(1).startsWith(QLatin1String("iss2nsi ")));
    QVERIFY(r.out.value(6).startsWith(QLatin1String("-----")));
    // From index 7 on, the report has one line for each script line not converted, naming its line
    // number, followed by the summary with its counts.
    QCOMPARE(r.out.mid(7),
             (QStringList{
                 "Line 5: not converted: [Setup] SignTool=x: the installer is not signed",
                 "Line 7: not converted: [Files] the unknown flag odd",
                 "Summary: 7 lines read; 4 entries and directives converted; 2 not converted; 0 converted in part."}));
    // A successful run that writes a file reports on standard output only.
    QVERIFY(r.err.isEmpty());
}

void TstIss2nsiProgram::outputAndStdout()
{
    QTemporaryDir dir;
    const QString iss = dir.filePath(QStringLiteral("setup.iss"));
    writeFile(iss, goodIss);
    // The output goes one folder below the script, so the checks below expect the script's
    // relative paths to begin with "..\" and reach the sources from there.
    const QString other = dir.filePath(QStringLiteral("out/elsewhere.nsi"));
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    Run r = runProgram({QStringLiteral("--output"), other, iss});
    QCOMPARE(r.status, 0);
    QVERIFY(QFileInfo::exists(other));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("setup.nsi"))));
    QFile written(other);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The sources stay where they are: the script reaches them from its own folder.
    const QByteArray script = written.readAll();
    QVERIFY(script.contains("File \"..\\a.exe\""));
    QVERIFY(script.contains("OutFile \"..\\Output\\mysetup.exe\""));

    // With --stdout the script itself is standard output, so the report moves to standard error.
    // Its first line ends in "to standard output", its last line is the summary, and no file is
    // written.
    r = runProgram({QStringLiteral("--stdout"), iss});
    QCOMPARE(r.status, 0);
    QVERIFY(r.rawOut.startsWith("\xEF\xBB\xBF; NSIS script converted"));
    QVERIFY(r.err.value(0).startsWith(QLatin1String("Converted \"")));
    QVERIFY(r.err.value(0).endsWith(QLatin1String("to standard output")));
    QVERIFY(r.err.last().startsWith(QLatin1String("Summary:")));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("setup.nsi"))));
}

// --help prints the usage line first and exits with status 0, even with no script named.
void TstIss2nsiProgram::help()
{
    const Run r = runProgram({QStringLiteral("--help")});
    QCOMPARE(r.status, 0);
    QVERIFY(r.out.value(0).startsWith(QLatin1String("Usage: iss2nsi [--output FILE] [--stdout] [--force] SCRIPT.iss")));
    QVERIFY(r.out.join('\n').contains(QLatin1String("Exit status")));
}

// Each row is a command line the program must refuse before reading anything: status 2, the
// message as the first line of standard error, and nothing on standard output. The last row gives
// "-o" as a short form of --output.
void TstIss2nsiProgram::wrongCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << QStringList{} << "iss2nsi: no Inno Setup script named";
    QTest::newRow("unknown option") << QStringList{"--fast", "a.iss"} << "iss2nsi: unknown option --fast";
    QTest::newRow("two scripts") << QStringList{"a.iss", "b.iss"}
                                 << "iss2nsi: one script at a time; \"b.iss\" is one too many";
    QTest::newRow("output without a name") << QStringList{"a.iss", "--output"} << "iss2nsi: --output needs a file name";
    QTest::newRow("output and stdout") << QStringList{"-o", "x.nsi", "--stdout", "a.iss"}
                                       << "iss2nsi: --output and --stdout do not go together";
}

void TstIss2nsiProgram::wrongCommandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run r = runProgram(arguments);
    QCOMPARE(r.status, 2);
    QCOMPARE(r.err.value(0), message);
    QVERIFY(r.out.isEmpty());
}

// The bytes column also chooses the setup: "DIR" makes a folder under the name, "NONE" makes
// nothing, and any other value is written as the file. The last row names the script "script.nsi",
// so the NSIS script it would produce is the input itself.
void TstIss2nsiProgram::unreadableScripts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // "DIR" makes a folder, "NONE" nothing
    QTest::addColumn<QString>("error");
    QTest::newRow("missing") << "missing.iss" << QByteArray("NONE") << "Error: The file does not exist.";
    QTest::newRow("folder") << "folder.iss" << QByteArray("DIR") << "Error: It is a folder, not a file.";
    QTest::newRow("empty") << "empty.iss" << QByteArray() << "Error: The file is empty.";
    QTest::newRow("binary") << "tool.iss"
                            << QByteArray("\x7F"
                                          "ELF\x02\x01\x01\0\0\0",
                                          10)
                            << "Error: It is a binary file, not an Inno Setup script.";
    QTest::newRow("not inno") << "script.iss" << QByteArray("Name \"x\"\nSection\nSectionEnd\n")
                              << "Error: It is not an Inno Setup script";
    QTest::newRow("would overwrite itself")
        << "script.nsi" << goodIss << "Error: The NSIS script would overwrite the Inno Setup script itself.";
}

void TstIss2nsiProgram::unreadableScripts()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (bytes == "DIR")
        QVERIFY(QDir().mkpath(path));
    else if (bytes != "NONE")
        writeFile(path, bytes);
    // An older converted script stays as it was.
    const QString nsi = dir.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".nsi"));
    if (!QFileInfo::exists(nsi))
        writeFile(nsi, "old");
    // The snapshot shows that a refused run created and removed nothing.
    const QStringList before = filesIn(dir.path());
    const Run r = runProgram({path});
    QCOMPARE(r.status, 1);
    QVERIFY(r.out.value(0).startsWith(QLatin1String("Not converted: \"")));
    // Index 0 says what was not converted, 1 to 6 are the banner, and 7 is the error. The actual
    // line is printed if the check fails.
    QVERIFY2(r.out.value(7).startsWith(error), qPrintable(r.out.value(7)));
    QCOMPARE(r.out.value(8), QStringLiteral("Summary: nothing was converted and no NSIS script was written."));
    QCOMPARE(filesIn(dir.path()), before);
    QFile old(nsi);
    QVERIFY(old.open(QIODevice::ReadOnly));
    // In the self-overwrite row the nsi file is the script itself, so it holds goodIss rather than
    // "old".
    if (bytes != goodIss)
        QCOMPARE(old.readAll(), QByteArray("old"));
}

// The program recognises its own output by its first line: the byte-order mark plus the header
// naming the source. Lines after that may have been edited by hand. A hand-written script, that
// header on a later line, or an empty file is kept unless --force is given.
void TstIss2nsiProgram::replacesOnlyItsOwnScripts_data()
{
    QTest::addColumn<QByteArray>("existing");
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("replaced");
    const QByteArray own = "\xEF\xBB\xBF; NSIS script converted from the Inno Setup script setup.iss by iss2nsi.\n"
                           "; edited by hand since\nName \"x\"\n";
    QTest::newRow("a hand-written script") << QByteArray("Name \"mine\"\n") << false << false;
    QTest::newRow("a hand-written script, --force") << QByteArray("Name \"mine\"\n") << true << true;
    QTest::newRow("one it wrote") << own << false << true;
    QTest::newRow("its first line further down") << "; mine\n" + own << false << false;
    QTest::newRow("an empty file") << QByteArray() << false << false;
}

void TstIss2nsiProgram::replacesOnlyItsOwnScripts()
{
    QFETCH(QByteArray, existing);
    QFETCH(bool, force);
    QFETCH(bool, replaced);
    QTemporaryDir dir;
    const QString iss = dir.filePath(QStringLiteral("setup.iss"));
    const QString nsi = dir.filePath(QStringLiteral("setup.nsi"));
    writeFile(iss, goodIss);
    writeFile(nsi, existing);
    const Run r = force ? runProgram({QStringLiteral("--force"), iss}) : runProgram({iss});
    // Status 0 when the old script was replaced, 1 when it was refused.
    QCOMPARE(r.status, replaced ? 0 : 1);
    QFile file(nsi);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray now = file.readAll();
    if (replaced) {
        QVERIFY(now != existing);
        QVERIFY(now.contains("by iss2nsi.\n"));
    } else {
        QCOMPARE(now, existing);
        QCOMPARE(r.out.value(7), QStringLiteral("Error: \"%1\" exists and was not written by iss2nsi; it was left as "
                                                "it is. Give --force to replace it.")
                                     .arg(nsi));
    }
}

// OutputDir names a folder below the script's folder, with a backslash between its parts and a
// backtick and a double quote in its last name. The run creates that folder, which is checked here
// with a forward slash.
void TstIss2nsiProgram::makesTheOutputFolder()
{
    QTemporaryDir dir;
    const QString iss = dir.filePath(QStringLiteral("setup.iss"));
    writeFile(iss, "[Setup]\nAppName=A\nAppVersion=1\nDefaultDirName={autopf}\\A\nOutputDir=dist\\a`b\"c\n");
    const Run r = runProgram({iss});
    QCOMPARE(r.status, 0);
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("dist/a`b\"c"))).isDir());
}

// Two failed writes, each of which must leave nothing behind.
void TstIss2nsiProgram::unwritableOutputLeavesNothing()
{
    QTemporaryDir dir;
    const QString iss = dir.filePath(QStringLiteral("setup.iss"));
    writeFile(iss, goodIss);
    // A folder where the script should go: the temporary file beside it cannot replace it.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("setup.nsi"))));
    Run r = runProgram({QStringLiteral("--force"), iss});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.out.value(7).startsWith(QLatin1String("Error: The NSIS script could not be written to")),
             qPrintable(r.out.value(7)));
    // filesIn lists files only, so the folder named setup.nsi does not appear. A list holding just
    // setup.iss shows that no temporary file was left.
    QCOMPARE(filesIn(dir.path()), QStringList{"setup.iss"});
    // Writing with --output into folders that do not exist fails with status 1, and unlike
    // OutputDir none of the missing folders is created.
    r = runProgram({QStringLiteral("--output"), dir.filePath(QStringLiteral("no/such/folder/x.nsi")), iss});
    QCOMPARE(r.status, 1);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("no"))));
}

// A folder and file name with blanks, double and single quotes, and letters outside ASCII must
// pass as one argument and appear unchanged in the reported paths.
void TstIss2nsiProgram::namesWithBlanksQuotesAndLetters()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("My \"Setups\" für Ünïcode"));
    const QString iss = folder + QStringLiteral("/Mission 'é' setup.iss");
    writeFile(iss, goodIss);
    // As the editor starts it: the field's quoted text split into one argument.
    const Run r = runProgram({iss});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out.value(0),
             QStringLiteral("Converted \"%1\" to \"%2\"").arg(iss, folder + QStringLiteral("/Mission 'é' setup.nsi")));
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/Mission 'é' setup.nsi")));
}

QTEST_GUILESS_MAIN(TstIss2nsiProgram)
#include "tst_iss2nsi_program.moc"
