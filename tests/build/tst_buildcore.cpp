/*
 * Unit tests for the build side of the editor, run by Qt Test. They cover the text helpers that
 * read a compiler report and work out paths: the installer named in the report, a converter's
 * output script, command-line splitting, and report decoding and cutting into pieces. They also
 * cover NSIS lookup through PATH or the locator's own variable, and the `ProcessRunner`: start
 * failures, captured output, the output limit, Stop, the child's process group, priority,
 * inherited pipes and locale, and children killed along with it. The anonymous-namespace helpers
 * write shell-script fakes, run `/bin/sh -c` through `runAndWait` in the temp folder, and read
 * `/proc` to see whether a process is gone. Tests that change PATH or the locator variable hold
 * `EnvGuard` objects for those variables for the length of the test.
 */
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>

#include "build/BuildReport.h"
#include "build/NsisLocator.h"
#include "build/ProcessRunner.h"
#include "support/RunAndWait.h"
#include "support/TestFiles.h"

namespace {
// Creates a fake program: a `/bin/sh` shebang, the body, and a final newline. `true` is passed to
// `writeFile`, and the lookups below accept these files as programs, unlike the plain readme made
// with `QFile`.
void writeProgram(const QString &path, const QByteArray &body)
{
    writeFile(path, "#!/bin/sh\n" + body + "\n", true);
}

// Every runner test that needs only a shell command goes through here. The script is passed as the
// single argument after `-c`, so no extra quoting is applied, and the run blocks in `runAndWait`
// until the runner gives its result.
ProcessRunner::Result runShell(ProcessRunner &runner, const QString &script)
{
    return runAndWait(runner, QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, QDir::tempPath());
}

// Gone, or a zombie waiting for whoever adopted it.
bool processEnded(const QByteArray &pid)
{
    // A stat file that cannot be opened means no such process. Otherwise the state letter follows
    // the command name's closing parenthesis, so `") Z "` marks a zombie, which these tests count
    // as ended because they are not its parent and cannot reap it.
    QFile stat("/proc/" + pid + "/stat");
    return !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
}
} // namespace

// Qt Test runs each private slot as a test. A slot with a `_data` twin runs once per row of that
// table, and `QFETCH` pulls each column by name and type.
class TstBuildCore : public QObject
{
    Q_OBJECT
private slots:
    void installerPath_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("expected");
        // The path holds a blank, so only the quotes can delimit it.
        const QString good = QStringLiteral("Output: \"/home/u/My Setups/setup.exe\"");
        QTest::newRow("compiler line") << QStringList{"Processed 1 file", good, "Total size: 1"}
                                       << "/home/u/My Setups/setup.exe";
        QTest::newRow("no line") << QStringList{"Error in script", ""} << "";
        QTest::newRow("empty pane") << QStringList{} << "";
        // With two good lines, the value comes from the later one.
        QTest::newRow("last line wins") << QStringList{good, "x", "Output: \"/tmp/second.exe\""} << "/tmp/second.exe";
        // A bare `Output:` after a good line still counts as the last one and yields an empty
        // path, so an earlier path does not survive it.
        QTest::newRow("Output: alone after a good line") << QStringList{good, "Output:"} << "";
        QTest::newRow("empty quotes") << QStringList{"Output: \"\""} << "";
        QTest::newRow("case-sensitive") << QStringList{"output: \"/tmp/a.exe\""} << "";
        // Taken by position: a marker further in keeps the length of a line-start one.
        QTest::newRow("marker inside the line") << QStringList{"  Output: \"a.exe\""} << "a.exe\"";
    }
    void installerPath()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, expected);
        // `installerPathFromReport` receives the pane's lines as a list, without their line ends.
        QCOMPARE(installerPathFromReport(lines), expected);
    }

    void resolveInstaller_data()
    {
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        // An absolute candidate comes back unchanged, whatever the script's folder.
        QTest::newRow("absolute") << "/opt/out/setup.exe"
                                  << "/home/u/s.nsi"
                                  << "/opt/out/setup.exe";
        QTest::newRow("relative to the script") << "setup.exe"
                                                << "/home/u/my dir/s.nsi"
                                                << "/home/u/my dir/setup.exe";
        // The expected result holds no `..`: the path is resolved against the script's folder and
        // then cleaned.
        QTest::newRow("relative subfolder") << "../bin/setup.exe"
                                            << "/home/u/src/s.nsi"
                                            << "/home/u/bin/setup.exe";
        // With no script name there is no folder to resolve against, and the candidate is returned
        // as given.
        QTest::newRow("unnamed script") << "setup.exe"
                                        << ""
                                        << "setup.exe";
    }
    void resolveInstaller()
    {
        QFETCH(QString, candidate);
        QFETCH(QString, script);
        QFETCH(QString, expected);
        QCOMPARE(resolveInstallerPath(candidate, script), expected);
    }

    // The converter's own rule, its options and its working folder.
    void convertedPath_data()
    {
        // `field` is the converter's command-line text as the user typed it. `expected` is the
        // `.nsi` file that conversion should produce, or empty when none can be named.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "/home/u/Setups/demo.iss"
                               << "/home/u/Setups/demo.nsi";
        QTest::newRow("quoted with blank") << "\"/home/u/My Setups/demo.iss\""
                                           << "/home/u/My Setups/demo.nsi";
        // The folder contains the letters of the extension, so only the last suffix of the file
        // name may be replaced.
        QTest::newRow("folder Mission") << "/home/u/Mission/demo.iss"
                                        << "/home/u/Mission/demo.nsi";
        QTest::newRow("quoted folder Mission") << "\"/home/u/My Mission/demo.iss\""
                                               << "/home/u/My Mission/demo.nsi";
        // The extension is matched regardless of case, and the stem keeps its own case.
        QTest::newRow("upper-case extension") << "/home/u/iss/SETUP.ISS"
                                              << "/home/u/iss/SETUP.nsi";
        QTest::newRow("another extension") << "/home/u/demo.txt"
                                           << "/home/u/demo.nsi";
        // The dot belongs to a folder and not to the file name, so `.nsi` is appended rather than
        // replacing anything.
        QTest::newRow("dot only in a folder") << "/home/u.v/demo"
                                              << "/home/u.v/demo.nsi";
        QTest::newRow("--output") << "-o /out/x.nsi /home/u/demo.iss"
                                  << "/out/x.nsi";
        // A relative output name is resolved against the converter's folder, the second argument
        // at the call below, and not against the `.iss` file's folder.
        QTest::newRow("relative --output: the converter's folder") << "--output=out.nsi /home/u/demo.iss"
                                                                   << "/prog/iss2nsi/out.nsi";
        QTest::newRow("standard output") << "--stdout /home/u/demo.iss"
                                         << "";
        // An option with no file after it leaves nothing to name.
        QTest::newRow("options only") << "-o"
                                      << "";
    }
    void convertedPath()
    {
        QFETCH(QString, field);
        QFETCH(QString, expected);
        // `/prog/iss2nsi` is the converter folder that the relative `--output` row expects as its
        // base.
        QCOMPARE(convertedScriptPath(field, QStringLiteral("/prog/iss2nsi")), expected);
    }

    void splitCommandLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("plain") << "/a/demo.iss" << QStringList{"/a/demo.iss"};
        QTest::newRow("quoted blank") << "\"/a b/demo.iss\"" << QStringList{"/a b/demo.iss"};
        QTest::newRow("two words") << "\"/a b/demo.iss\" /q" << QStringList{"/a b/demo.iss", "/q"};
        // Without quotes a blank separates words, even inside what looks like one path.
        QTest::newRow("unquoted blank splits") << "/a b/demo.iss" << QStringList{"/a", "b/demo.iss"};
        // No shell takes part, so `$`, backquotes, `;` and `|` remain plain characters of one
        // word.
        QTest::newRow("shell characters stay literal") << "$(rm);`y`|z" << QStringList{"$(rm);`y`|z"};
        QTest::newRow("blank only") << "   " << QStringList{};
    }
    void splitCommandLine()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        // The global qualifier is needed because this slot's own name would otherwise hide the
        // free function.
        QCOMPARE(::splitCommandLine(text), expected);
    }

    void reportText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QByteArray() << "";
        // Line ends become `\n`, and one final line end is dropped.
        QTest::newRow("LF") << QByteArray("a\nb\n") << "a\nb";
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << "a\nb";
        QTest::newRow("lone CR") << QByteArray("a\rb") << "a\nb";
        // Only one trailing line end goes, so `"a\n\n"` keeps the empty last line as `"a\n"`.
        QTest::newRow("blank last line kept") << QByteArray("a\n\n") << "a\n";
        QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9\n") << QString::fromUtf8("caf\xc3\xa9");
        // Bytes that are not valid UTF-8 are read as Latin-1 rather than turned into replacement
        // characters.
        QTest::newRow("8-bit") << QByteArray("caf\xe9\n") << QString::fromLatin1("caf\xe9");
        QTest::newRow("BOM dropped") << QByteArray("\xEF\xBB\xBF"
                                                   "a\r\n")
                                     << "a";
        // One stray byte garbles no other line.
        QTest::newRow("UTF-8 and 8-bit lines") << QByteArray("caf\xc3\xa9\r\nna\xefve\n\xe2\x82\xac")
                                               << QString::fromUtf8("caf\xc3\xa9\nna\xc3\xafve\n\xe2\x82\xac");
        const QByteArray longLine(3 * 1024 * 1024, 'x');
        // The line keeps `MaxReportLineBytes` bytes, followed by the mark for the bytes dropped: 3
        // MiB minus that limit. The `Output:` line after it is still read whole.
        QTest::newRow("3 MB line cut") << longLine + "\nOutput: \"a.exe\"\n"
                                       << QString(MaxReportLineBytes, QLatin1Char('x'))
                                              + longLineMark(longLine.size() - MaxReportLineBytes)
                                              + "\nOutput: \"a.exe\"";
        // The cut backs off to a character's start, so the line stays UTF-8.
        QByteArray accents("a");
        // The string is `"a"` plus M two-byte characters, so characters start at odd offsets. With
        // M = 8 it is 17 bytes; a cut at byte 8 would split the fourth character, so it backs off
        // to 7 bytes, `"a"` plus 3 characters (M/2 - 1), and the mark counts 17 - 7 = 10 bytes.
        for (int i = 0; i < MaxReportLineBytes; ++i)
            accents += "\xc3\xa9";
        QTest::newRow("long UTF-8 line cut whole characters")
            << accents
            << QStringLiteral("a") + QString(MaxReportLineBytes / 2 - 1, QChar(0xe9))
                   + longLineMark(accents.size() - (MaxReportLineBytes - 1));
    }
    void reportText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QCOMPARE(ReportText(bytes), expected);
    }

    void reportPieces_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("pieceBytes");
        const QByteArray mixed("one\r\ntwo caf\xc3\xa9\r\n\r\na line longer than any piece\rX\n\xe2\x82\xac\n");
        // Piece sizes from 1 byte up are smaller than a line, a CR LF pair or a two-byte
        // character, to show the cut waits for a line break.
        for (int size : {1, 2, 3, 5, 7, 64})
            QTest::addRow("UTF-8, CR LF, pieces of %d", size) << mixed << size;
        QTest::newRow("8-bit") << QByteArray("caf\xe9\r\nna\xefve\r\n") << 4;
        QTest::newRow("BOM") << QByteArray("\xEF\xBB\xBF"
                                           "a\nb\n")
                             << 2;
        // With no break at all, the bytes have to come out as a single piece.
        QTest::newRow("no break at all") << QByteArray("abcdefgh") << 3;
    }
    void reportPieces()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, pieceBytes);
        QStringList pieces;
        // The third argument is the piece size in bytes. Each decoded piece reaches the lambda in
        // order.
        forEachReportPiece(
            bytes, [&](const QString &piece) { pieces << piece; }, pieceBytes);
        // Cut only after line breaks, so CR LF pairs and characters stay whole.
        QCOMPARE(pieces.join(QString()), ReportText(bytes));
        // Every piece except the last must end a line, so a piece never splits a line.
        for (qsizetype i = 0; i + 1 < pieces.size(); ++i)
            QVERIFY2(pieces[i].endsWith('\n'), qPrintable(pieces[i]));
        // Rejoined, the pieces must show that no CR survived and no character was decoded from
        // half its bytes.
        QVERIFY(!pieces.join(QString()).contains('\r'));
        QVERIFY(!pieces.join(QString()).contains(QChar::ReplacementCharacter));
    }

    // Output whose lines end in CR alone is cut there like any other line, CR LF kept whole.
    void crOnlyOutputComesInPieces()
    {
        QByteArray bytes;
        // The output is 1000 progress lines; every hundredth ends in CR LF and the rest in a lone
        // CR. That is 12,900 bytes: 10×11 + 90×12 + 900×13 bytes, plus 10 LFs.
        for (int i = 0; i < 1000; ++i)
            bytes += "progress " + QByteArray::number(i) + (i % 100 == 99 ? "\r\n" : "\r");
        QStringList pieces;
        forEachReportPiece(
            bytes, [&](const QString &piece) { pieces << piece; }, 256);
        QCOMPARE(pieces.join(QString()), ReportText(bytes));
        // More than 12900 / 256 = 50 pieces means the lone CRs broke the text up; it did not come
        // out in a few big runs.
        QVERIFY(pieces.size() > bytes.size() / 256);
        for (const QString &piece : pieces)
            QVERIFY2(piece.size() <= 256, qPrintable(piece));
    }

    void lookupFollowsPath()
    {
        EnvGuard path("PATH"), named(PathNsisLocator::EnvVar);
        // With the locator's own variable unset, only PATH decides.
        qunsetenv(PathNsisLocator::EnvVar);
        QTemporaryDir tmp;
        const QString first = tmp.filePath("first"), second = tmp.filePath("second"), none = tmp.filePath("none");
        writeProgram(first + "/makensis", "exit 0");
        writeProgram(second + "/makensis", "exit 0");
        QDir().mkpath(none);
        PathNsisLocator locator;
        // The same lookup object is reused throughout, so the folder and path it keeps carry over
        // from one call to the next. Each call reads PATH again.
        NsisLookup lookup;

        qputenv("PATH", none.toLocal8Bit());
        QVERIFY(!lookup.lookupCompiler(locator));
        // A failed first lookup leaves both fields empty.
        QVERIFY(lookup.NsisDir.isEmpty() && lookup.MakensisPath.isEmpty());

        // Installed while running: found without a restart.
        qputenv("PATH", (none + ":" + first).toLocal8Bit());
        QVERIFY(lookup.lookupCompiler(locator));
        QCOMPARE(lookup.NsisDir, first);
        QCOMPARE(lookup.MakensisPath, first + "/makensis");

        // Moved: the new compiler runs, in the folder of the first lookup.
        qputenv("PATH", second.toLocal8Bit());
        QVERIFY(lookup.lookupCompiler(locator));
        QCOMPARE(lookup.NsisDir, first);
        QCOMPARE(lookup.MakensisPath, second + "/makensis");

        // Removed: not found, and the state stays.
        qputenv("PATH", none.toLocal8Bit());
        QVERIFY(!lookup.lookupCompiler(locator));
        QCOMPARE(lookup.MakensisPath, second + "/makensis");

        // The first folder gone: running there would fail, so the compiler's own folder serves.
        QVERIFY(QDir(first).removeRecursively());
        qputenv("PATH", second.toLocal8Bit());
        QVERIFY(lookup.lookupCompiler(locator));
        QCOMPARE(lookup.NsisDir, second);
        QCOMPARE(lookup.MakensisPath, second + "/makensis");
    }

    void lookupByVariable_data()
    {
        // A value containing a slash becomes a path inside the scratch folder. A bare name stays
        // bare and must be searched for on PATH.
        QTest::addColumn<QString>("value"); // relative to the scratch folder, or a bare name
        QTest::addColumn<QString>("expected");
        QTest::newRow("path") << "opt/nsis/makensis-3"
                              << "opt/nsis/makensis-3";
        QTest::newRow("name on PATH") << "mk-on-path"
                                      << "bin/mk-on-path";
        // In the rows with an empty result, `bin/makensis` is still on PATH and would be found if
        // the variable were ignored.
        QTest::newRow("missing file") << "opt/nsis/missing"
                                      << "";
        QTest::newRow("not executable") << "opt/nsis/readme"
                                        << "";
        QTest::newRow("a folder") << "opt/nsis"
                                  << "";
    }
    void lookupByVariable()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        EnvGuard path("PATH"), named(PathNsisLocator::EnvVar);
        QTemporaryDir tmp;
        writeProgram(tmp.filePath("opt/nsis/makensis-3"), "exit 0");
        writeProgram(tmp.filePath("bin/mk-on-path"), "exit 0");
        writeProgram(tmp.filePath("bin/makensis"), "exit 0");
        QFile readme(tmp.filePath("opt/nsis/readme"));
        QVERIFY(readme.open(QIODevice::WriteOnly));
        readme.close();
        qputenv("PATH", tmp.filePath("bin").toLocal8Bit());
        // The variable is set only after PATH, and both are set before the locator is built, so
        // `find` sees them together.
        qputenv(PathNsisLocator::EnvVar, (value.contains('/') ? tmp.filePath(value) : value).toLocal8Bit());

        const auto found = PathNsisLocator().find();
        if (expected.isEmpty()) {
            // The variable wins: a wrong one is not silently replaced by PATH's makensis.
            QVERIFY(!found);
        } else {
            QVERIFY(found);
            QCOMPARE(found->makensis, tmp.filePath(expected));
            // `dir` is the folder that holds the `makensis` that was found.
            QCOMPARE(found->dir, QFileInfo(tmp.filePath(expected)).absolutePath());
        }
    }

    void manualPath_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("chm");
        QTest::addColumn<bool>("docs");
        QTest::addColumn<QString>("expected");
        // The `.chm` beside `makensis` is preferred to the HTML manual when both exist.
        QTest::newRow("chm beside makensis") << true << true << true << "bin/NSIS.chm";
        QTest::newRow("HTML manual") << true << false << true << "docs/Contents.html";
        QTest::newRow("neither") << true << false << false << "";
        // The help files exist, but PATH holds only `bin/other`, so no NSIS is found and no manual
        // is offered.
        QTest::newRow("NSIS not found") << false << true << true << "";
    }
    void manualPath()
    {
        QFETCH(bool, installed);
        QFETCH(bool, chm);
        QFETCH(bool, docs);
        QFETCH(QString, expected);
        EnvGuard path("PATH"), named(PathNsisLocator::EnvVar);
        qunsetenv(PathNsisLocator::EnvVar);
        QTemporaryDir tmp;
        // When NSIS is not installed, `bin` still exists but holds only `bin/other`.
        writeProgram(tmp.filePath(installed ? "bin/makensis" : "bin/other"), "exit 0");
        QDir().mkpath(tmp.filePath("docs"));
        if (chm)
            QFile(tmp.filePath("bin/NSIS.chm")).open(QIODevice::WriteOnly);
        if (docs)
            QFile(tmp.filePath("docs/Contents.html")).open(QIODevice::WriteOnly);
        qputenv("PATH", tmp.filePath("bin").toLocal8Bit());
        // The docs folder is passed in explicitly; the `.chm` is looked for beside the `makensis`
        // that the locator finds.
        const QString found = nsisManualPath(PathNsisLocator(), tmp.filePath("docs"));
        QCOMPARE(found, expected.isEmpty() ? QString() : tmp.filePath(expected));
    }

    void runnerStartFailure_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("workingDirectory");
        QTest::addColumn<QString>("expected");
        // The message has the form "Cannot start <program>: <system reason>".
        QTest::newRow("missing program") << "/nonexistent/iss2nsi/iss2nsi" << QDir::tempPath()
                                         << "Cannot start /nonexistent/iss2nsi/iss2nsi: No such file or directory";
        // Only when the working folder is the cause is it appended in parentheses.
        QTest::newRow("missing working folder")
            << "/bin/true"
            << "/nonexistent/folder"
            << "Cannot start /bin/true: No such file or directory (working folder /nonexistent/folder)";
        // Starting a folder as a program fails with a different reason, and no folder is named
        // because the folder exists.
        QTest::newRow("a folder") << QDir::tempPath() << QDir::tempPath()
                                  << "Cannot start " + QDir::tempPath() + ": Permission denied";
    }
    void runnerStartFailure()
    {
        QFETCH(QString, program);
        QFETCH(QString, workingDirectory);
        QFETCH(QString, expected);
        ProcessRunner runner;
        const auto result = runAndWait(runner, program, {}, workingDirectory);
        QCOMPARE(result.outcome, ProcessRunner::Outcome::FailedToStart);
        QCOMPARE(result.errorText, expected);
        // A start failure must not leave the runner marked as running, or later runs would be
        // refused.
        QVERIFY(!runner.isRunning());
    }

    // Without the call's name (another Qt), the folder is still named when it is the cause.
    void startFailureText_data()
    {
        // `systemText` is the error text that Qt reports. Both rows use a working folder that does
        // not exist and expect it to be named. The call name, the final period and the CR LF are
        // stripped from the reason.
        QTest::addColumn<QString>("systemText");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bare reason, folder missing")
            << "No such file or directory."
            << "Cannot start mk: No such file or directory (working folder /nonexistent/folder)";
        QTest::newRow("execve") << "execve: Exec format error\r\n"
                                << "Cannot start mk: Exec format error (working folder /nonexistent/folder)";
    }
    void startFailureText()
    {
        QFETCH(QString, systemText);
        QFETCH(QString, expected);
        QCOMPARE(::startFailureText("mk", "/nonexistent/folder", systemText), expected);
    }

    void runnerCaptures_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("writes nothing") << "exit 3" << QByteArray();
        // Standard error is captured into the same output as standard output.
        QTest::newRow("only standard error") << "echo oops >&2" << QByteArray("oops\n");
        // The two streams must keep the order in which the lines were written, not be grouped by
        // stream.
        QTest::newRow("both streams in order")
            << "echo 1; echo 2 >&2; echo 3; echo 4 >&2" << QByteArray("1\n2\n3\n4\n");
        // `cat` ends at once, so the child's standard input gives end of file and the run cannot
        // hang waiting for input.
        QTest::newRow("no input to wait for") << "cat; echo done" << QByteArray("done\n");
        // `nice` with no command prints the current niceness, so 19 shows the child runs at the
        // lowest priority.
        QTest::newRow("low priority") << "nice" << QByteArray("19\n");
    }
    void runnerCaptures()
    {
        QFETCH(QString, script);
        QFETCH(QByteArray, expected);
        ProcessRunner runner;
        const auto result = runShell(runner, script);
        QCOMPARE(result.outcome, ProcessRunner::Outcome::Finished);
        QCOMPARE(result.output, expected);
    }

    void runnerPassesArgumentsUntouched()
    {
        ProcessRunner runner;
        // After `-c` and the script, `sh` becomes `$0` and the rest become the positional
        // arguments that printf echoes, each followed by `|`. The blank, `$HOME`, the quotes and
        // `;` must arrive literally.
        const QStringList args{"-c", "printf '%s|' \"$@\"", "sh", "/tmp/my dir/a.nsi", "$HOME", "\"q\"", "a;b"};
        const auto result = runAndWait(runner, "/bin/sh", args, QDir::tempPath());
        QCOMPARE(result.output, QByteArray("/tmp/my dir/a.nsi|$HOME|\"q\"|a;b|"));
    }

    void runnerLargeOutputWhole()
    {
        ProcessRunner runner;
        // 5 MiB must come through whole and must not be flagged as truncated under the runner's
        // default settings.
        const qsizetype size = 5 * 1024 * 1024;
        const auto result =
            runShell(runner, QStringLiteral("yes 0123456789abcdefghijklmnopqrstuvwxyz | head -c %1").arg(size));
        QCOMPARE(result.outcome, ProcessRunner::Outcome::Finished);
        QCOMPARE(result.output.size(), size);
        QVERIFY(!result.truncated);
        QByteArray expected;
        while (expected.size() < size)
            expected += "0123456789abcdefghijklmnopqrstuvwxyz\n";
        expected.truncate(size);
        QVERIFY(result.output == expected);
    }

    // Past the limit the first and the last lines stay, whole, with the lines and bytes left out
    // between; the copy holds every byte. A CR alone ends a line too.
    void runnerOutputLimit_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QByteArray>("eol");
        QTest::newRow("small limit") << 1000 << 100000 << QByteArray("\n");
        QTest::newRow("just over") << 4096 << 460 << QByteArray("\n");
        QTest::newRow("large") << 8 * 1024 * 1024 << 1000000 << QByteArray("\n");
        QTest::newRow("CR LF") << 4096 << 5000 << QByteArray("\r\n");
        QTest::newRow("CR alone") << 4096 << 5000 << QByteArray("\r");
    }
    void runnerOutputLimit()
    {
        QFETCH(int, limit);
        QFETCH(int, lines);
        QFETCH(QByteArray, eol);
        ProcessRunner runner;
        // The limit applies only to `result.output`. The copy device set below must still receive
        // every byte.
        runner.setOutputLimit(limit);
        QBuffer copy;
        copy.open(QIODevice::WriteOnly);
        runner.setOutputCopy(&copy);
        // Numbered lines of 10 bytes each, then the report's end.
        const QString ending = eol == "\r" ? "tr '\\n' '\\r'" : eol == "\r\n" ? "sed 's/$/\\r/'" : "cat";
        const auto result = runShell(
            runner, QStringLiteral("{ seq -w 0 %1 | sed 's/^/line /'; echo end; } | %2").arg(lines - 1).arg(ending));
        QCOMPARE(result.outcome, ProcessRunner::Outcome::Finished);
        QVERIFY(result.truncated);

        const QByteArray total = [&] {
            QByteArray all;
            for (int i = 0; i < lines; ++i)
                all += "line " + QByteArray::number(i).rightJustified(QByteArray::number(lines - 1).size(), '0') + eol;
            return all + "end" + eol;
        }();
        QCOMPARE(copy.data().size(), total.size());
        QVERIFY(copy.data() == total);
        QVERIFY(result.copyError.isEmpty());

        // The marker line that replaces the middle is found by searching for it. What comes before
        // it is the kept head, and what follows it is the kept tail.
        const QByteArray marker = omittedOutputLine(result.omittedLines, result.omittedBytes) + '\n';
        const qsizetype at = result.output.indexOf(marker);
        QVERIFY2(at > 0, result.output.left(200).constData());
        const QByteArray head = result.output.left(at);
        const QByteArray tail = result.output.mid(at + marker.size());
        QVERIFY(total.startsWith(head));
        QVERIFY(total.endsWith(tail));
        QVERIFY(head.endsWith(eol) && tail.endsWith("end" + eol));
        // The kept bytes plus the omitted ones must add up to the whole output, so nothing is
        // counted twice or lost.
        QCOMPARE(head.size() + tail.size() + result.omittedBytes, total.size());
        // The lines add up the same way; the extra 1 is the `end` line.
        QCOMPARE(head.count(eol) + result.omittedLines + tail.count(eol), qsizetype(lines + 1));
        QVERIFY(result.output.size() <= limit + 100);
        // Each side keeps roughly half of the limit, within 32 bytes, so neither end is sacrificed
        // for the other.
        QVERIFY(head.size() > limit / 2 - 32 && tail.size() > limit / 2 - 32);
    }

    void runnerStopsNeverEndingChild()
    {
        ProcessRunner runner;
        bool refused = false;
        // The marker says the grandchild is started: a child at low priority on a busy machine may
        // take longer than any fixed delay to get there.
        QTemporaryDir dir;
        const QString marker = dir.filePath(QStringLiteral("started"));
        // The child and what it started go; the second run is refused while the first goes on.
        connect(
            &runner, &ProcessRunner::started, this,
            [&] {
                // The delay lets the run settle before the timer fires. The rest runs in the event
                // loop that `runAndWait` spins while the first run is active.
                QTimer::singleShot(100, &runner, [&] {
                    // The result is ignored: if the marker never appears, Stop is still called and
                    // the later checks report what went wrong.
                    [[maybe_unused]] const bool seen = QTest::qWaitFor([&] { return QFile::exists(marker); }, 10000);
                    // A nested run started while the first is still active must come back at once
                    // with `Busy`, without disturbing the first.
                    refused = runShell(runner, "echo no").outcome == ProcessRunner::Outcome::Busy;
                    runner.stop();
                });
            },
            Qt::SingleShotConnection); // the later runs are left alone
        QElapsedTimer clock;
        clock.start();
        // The shell prints the background sleep's pid, touches the marker, and then waits forever,
        // so only Stop can end this run.
        const auto result = runShell(runner, "sleep 1000 & echo $!; touch '" + marker + "'; wait");
        QCOMPARE(result.outcome, ProcessRunner::Outcome::Stopped);
        const QByteArray grandchild = result.output.trimmed();
        QVERIFY2(grandchild.toInt() > 0, result.output.constData());
        // Gone, or a zombie waiting for whoever adopted it.
        QTRY_VERIFY_WITH_TIMEOUT(processEnded(grandchild), 10000);
        QVERIFY(refused);
        QVERIFY(!runner.isRunning());
        // 30 seconds is far below the sleep's 1000, so passing shows Stop did not wait for the
        // children to end on their own.
        QVERIFY2(clock.elapsed() < 30000, "the stopped child was waited for");

        // The runner is free again.
        QCOMPARE(runShell(runner, "echo again").output, QByteArray("again\n"));
    }

    // A child that ends badly says so in the pane's last line.
    void endOfRun_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("line");
        QTest::newRow("success") << "echo ok"
                                 << "";
        // A nonzero status is reported with the program name, which comes from the first argument
        // of `endOfRunLine`.
        QTest::newRow("exit status") << "exit 3"
                                     << "*** sh ended with exit status 3 ***";
        // The shell kills itself, and the line gives the signal's number and its name.
        QTest::newRow("segfault") << "kill -SEGV $$"
                                  << "*** sh was ended by signal 11 (Segmentation fault) ***";
        QTest::newRow("terminated") << "kill -TERM $$"
                                    << "*** sh was ended by signal 15 (Terminated) ***";
    }
    void endOfRun()
    {
        QFETCH(QString, script);
        QFETCH(QString, line);
        ProcessRunner runner;
        const auto result = runShell(runner, script);
        // A crash still counts as `Finished`; only the end-of-run line shows that it went badly.
        QCOMPARE(result.outcome, ProcessRunner::Outcome::Finished);
        QCOMPARE(endOfRunLine(QStringLiteral("/bin/sh"), result), line);
    }

    // The child leads a process group of its own (so Stop and the end of the run reach all it
    // started), runs at idle priority, and inherits no pipe of the editor's but its output.
    void childIsSetUp()
    {
        ProcessRunner runner;
        // The child prints its own stat line, then the target of each descriptor it holds.
        const auto result =
            runShell(runner, "read -r stat < /proc/$$/stat; echo $stat; for f in /proc/$$/fd/*; do readlink $f; done");
        QCOMPARE(result.outcome, ProcessRunner::Outcome::Finished);
        const QList<QByteArray> lines = result.output.trimmed().split('\n');
        // Splitting on blanks is safe here because the command name `(sh)` contains none. Field 0
        // is the pid, 4 the process group and 18 the nice value.
        const QList<QByteArray> stat = lines.value(0).split(' ');
        QVERIFY2(stat.size() > 18, result.output.constData());
        QCOMPARE(stat[4], stat[0]);               // process group = its own pid
        QCOMPARE(stat[18].toInt(), 19);           // nice
        QSet<QByteArray> allowed{lines.value(2)}; // fd 1; and what the test itself was given
        // `symLinkTarget` makes a `pipe:[n]` target look like a path, so its last section recovers
        // the name to compare with the child's `readlink` output.
        for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System))
            allowed << fd.symLinkTarget().section(QLatin1Char('/'), -1).toUtf8();
        for (const QByteArray &target : lines.mid(1))
            QVERIFY2(!target.startsWith("pipe:") || allowed.contains(target), lines.mid(1).join(" ").constData());
    }

    // A child's character type is UTF-8 whatever the editor inherited; other locale settings
    // stay as they were. Columns: LC_ALL, LC_CTYPE, LANG given; LC_ALL, LC_CTYPE the child gets.
    void childEnvironmentIsUtf8_data()
    {
        QTest::addColumn<QString>("all");
        QTest::addColumn<QString>("ctype");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("childAll");
        QTest::addColumn<QString>("childCtype");
        // Each row's fifth and sixth columns give what the child should see. The variable that
        // decides the character type is corrected: LC_ALL when it is set, otherwise LC_CTYPE. LANG
        // is never changed.
        QTest::newRow("no locale variables") << ""
                                             << ""
                                             << ""
                                             << ""
                                             << "C.UTF-8";
        QTest::newRow("LANG=C") << ""
                                << ""
                                << "C"
                                << ""
                                << "C.UTF-8";
        QTest::newRow("UTF-8 LANG kept") << ""
                                         << ""
                                         << "de_DE.UTF-8"
                                         << ""
                                         << "";
        QTest::newRow("utf8 spelling kept") << ""
                                            << ""
                                            << "de_DE.utf8"
                                            << ""
                                            << "";
        QTest::newRow("LC_CTYPE=POSIX over a UTF-8 LANG") << ""
                                                          << "POSIX"
                                                          << "en_US.UTF-8"
                                                          << ""
                                                          << "C.UTF-8";
        QTest::newRow("UTF-8 LC_CTYPE kept") << ""
                                             << "ru_RU.UTF-8"
                                             << "C"
                                             << ""
                                             << "ru_RU.UTF-8";
        // A one-byte LC_ALL overrides everything else, so it is LC_ALL that gets `C.UTF-8`, and
        // LC_CTYPE stays unset.
        QTest::newRow("one-byte LC_ALL") << "fr_FR.ISO-8859-1"
                                         << ""
                                         << "fr_FR.UTF-8"
                                         << "C.UTF-8"
                                         << "";
        QTest::newRow("UTF-8 LC_ALL kept") << "C.UTF-8"
                                           << "C"
                                           << ""
                                           << "C.UTF-8"
                                           << "C";
    }
    void childEnvironmentIsUtf8()
    {
        QFETCH(QString, all);
        QFETCH(QString, ctype);
        QFETCH(QString, lang);
        QFETCH(QString, childAll);
        QFETCH(QString, childCtype);
        QProcessEnvironment inherited;
        inherited.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        // An empty column means the variable is absent, not set to an empty value.
        for (const auto &[name, value] : {std::pair{"LC_ALL", all}, {"LC_CTYPE", ctype}, {"LANG", lang}})
            if (!value.isEmpty())
                inherited.insert(QString::fromLatin1(name), value);
        const QProcessEnvironment child = childEnvironment(inherited);
        QCOMPARE(child.value(QStringLiteral("LC_ALL")), childAll);
        QCOMPARE(child.value(QStringLiteral("LC_CTYPE")), childCtype);
        QCOMPARE(child.value(QStringLiteral("LANG")), lang);
        // Variables that have nothing to do with the locale pass through untouched.
        QCOMPARE(child.value(QStringLiteral("PATH")), QStringLiteral("/usr/bin:/bin"));
    }

    // A child started by an editor that has no locale variables reads its arguments as UTF-8.
    void childReadsUtf8WithoutLocaleVariables()
    {
        EnvGuard all("LC_ALL"), ctype("LC_CTYPE"), lang("LANG");
        // The variables are cleared in this test process, so the runner's child inherits none of
        // them.
        for (const char *name : {"LC_ALL", "LC_CTYPE", "LANG"})
            qunsetenv(name);
        ProcessRunner runner;
        const auto result = runShell(runner, QStringLiteral("locale charmap"));
        QCOMPARE(result.outcome, ProcessRunner::Outcome::Finished);
        // `locale charmap` reports the character set that the child's locale actually gives it.
        QCOMPARE(result.output.trimmed(), QByteArray("UTF-8"));
    }

    // What a compile leaves running in the background ends with it.
    void runnerEndsBackgroundChildren()
    {
        ProcessRunner runner;
        // The sleep's streams are redirected so it holds no copy of the output pipe. The run can
        // therefore finish while the sleep is still alive, and the check afterwards shows the
        // runner ends it.
        const auto result = runShell(runner, "sleep 1000 >/dev/null 2>&1 & echo $!");
        QCOMPARE(result.outcome, ProcessRunner::Outcome::Finished);
        const QByteArray background = result.output.trimmed();
        QVERIFY2(background.toInt() > 0, result.output.constData());
        QTRY_VERIFY_WITH_TIMEOUT(processEnded(background), 10000);
    }

    // An editor killed during a run takes its child and the child's own children with it.
    void childrenDieWithTheEditor()
    {
        QTemporaryDir dir;
        const QString pids = dir.filePath(QStringLiteral("pids"));
        QProcess editor;
        // `RUNNER_HOST` is a program path fixed at build time. It is given the shell command to
        // run as its child.
        editor.start(QStringLiteral(RUNNER_HOST),
                     {QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                      QStringLiteral("sleep 1000 & echo $$ $! > '%1.tmp'; mv '%1.tmp' '%1'; wait").arg(pids)});
        QVERIFY(editor.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pids), 10000);
        QFile file(pids);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> children = file.readAll().simplified().split(' ');
        // One pid is the shell's (`$$`), the other the background sleep's (`$!`).
        QCOMPARE(children.size(), 2);
        ::kill(pid_t(editor.processId()), SIGKILL);
        QVERIFY(editor.waitForFinished());
        for (const QByteArray &pid : children)
            QTRY_VERIFY2_WITH_TIMEOUT(processEnded(pid), pid.constData(), 10000);
    }

    // Relative .iss names reach the converter absolute, so none reads as an option.
    void converterArgumentsAreAbsolute()
    {
        // The quoted first word starts with `-` and, left relative, would read as an option. Made
        // absolute against the current folder, it begins with `/`. The value of `-o` and the
        // already absolute name stay as they are.
        const QStringList arguments = converterArguments(QStringLiteral("\"-X!system rm.iss\" -o out.nsi /abs/b.iss"));
        QCOMPARE(arguments, QStringList({QDir::current().absoluteFilePath(QStringLiteral("-X!system rm.iss")), "-o",
                                         "out.nsi", "/abs/b.iss"}));
    }
};

// `QTEST_GUILESS_MAIN` provides a core application without a GUI; its event loop is what the
// runner's signals and the timers need. The moc include is required because the Q_OBJECT class is
// defined in this `.cpp`.
QTEST_GUILESS_MAIN(TstBuildCore)
#include "tst_buildcore.moc"
