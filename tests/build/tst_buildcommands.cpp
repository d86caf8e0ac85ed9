/*
 * Drives BuildCommands against a FakeHost and a RecordingOpener and checks what ends up in the
 * output pane, message boxes, errors, busy calls and opened files. Each test gets a fresh
 * temporary folder, which also holds the program-folder override. Some tests need a real makensis
 * on PATH; others write a shell-script compiler under tmp/fake and name it through
 * VELLUMIX_MAKENSIS. compile() returns only after runEnded, so every check sees a finished run.
 * init builds the objects and cleanup tears them down in reverse order.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QtTest>

#include "build/BuildCommands.h"
#include "core/ProgramDir.h"
#include "support/FakeHost.h"
#include "support/RecordingOpener.h"
#include "support/TestFiles.h"

namespace {
// Builds cleanly under makensis. Its OutFile has a blank in it, so the tests see the installer
// path survive quoting, both in the Output line and in Test.
const QString GoodScript = QStringLiteral("Name \"Demo\"\nOutFile \"demo setup.exe\"\nRequestExecutionLevel user\n"
                                          "Unicode True\nSection\nSectionEnd\n");
// The third line of the script holds an unknown command, which compileScriptWithError expects
// makensis to report by script path and line.
const QString BadScript = QStringLiteral("OutFile \"bad.exe\"\nSection\n  NoSuchCommand foo\nSectionEnd\n");

} // namespace

class TstBuildCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_tmp = nullptr;
    FakeHost *m_host = nullptr;
    RecordingOpener *m_opener = nullptr;
    BuildCommands *m_commands = nullptr;
    // Created in init before either variable is touched and deleted last in cleanup, after
    // everything that could read them.
    EnvGuard *m_path = nullptr, *m_named = nullptr;

    QString tmp(const QString &name) const { return m_tmp->filePath(name); }

    // A stand-in compiler named through VELLUMIX_MAKENSIS.
    void useFakeMakensis(const QByteArray &body)
    {
        // Kept under tmp/fake so the compiler's folder differs from the script's. The
        // argument-echo row expects the child's working folder to print as tmp/fake.
        writeFile(tmp("fake/makensis"), "#!/bin/sh\n" + body + "\n", true);
        qputenv("VELLUMIX_MAKENSIS", tmp("fake/makensis").toLocal8Bit());
    }

    void scriptAt(const QString &path, const QString &text)
    {
        // Only the folder is created; the script file is written by the commands' save, which some
        // tests check against stale text.
        QDir().mkpath(QFileInfo(path).absolutePath());
        m_host->ScriptFileName = path;
        m_host->editorText = text;
    }

    // Compile, then the event loop until the report is shown.
    void compile()
    {
        // The spy exists before the command starts, so the signal cannot be missed. When the
        // command ends without starting a child (no script name, no compiler, failed save),
        // isRunning is false and no wait happens. The two-minute limit allows for the 5 MB report.
        QSignalSpy ended(m_commands, &BuildCommands::runEnded);
        m_commands->CompileActExecute();
        if (m_commands->isRunning())
            QVERIFY(ended.wait(120000));
    }

    QString readFile(const QString &path)
    {
        QFile file(path);
        // Gives an empty string when the file cannot be opened, so a missing file compares unequal
        // to any script.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private slots:
    void init()
    {
        m_path = new EnvGuard("PATH");
        m_named = new EnvGuard("VELLUMIX_MAKENSIS");
        qunsetenv("VELLUMIX_MAKENSIS");
        m_tmp = new QTemporaryDir;
        // Each test reads its program folder from inside its own temporary folder.
        setProgramDirOverride(m_tmp->filePath("program"));
        m_host = new FakeHost;
        m_opener = new RecordingOpener;
        // The host fills two of the constructor's roles, and the opener records what Test asks to
        // open.
        m_commands = new BuildCommands(*m_host, *m_host, *m_opener);
        // Shown so the pane has real geometry: stopNeverEndingCompiler checks the Stop button's
        // visibility and place against the viewport.
        m_host->widget()->show();
    }
    void cleanup()
    {
        // The commands go first because they were built on the host and opener. The program-folder
        // override is cleared before its temporary folder is removed.
        delete m_commands;
        delete m_opener;
        delete m_host;
        setProgramDirOverride(QString());
        delete m_tmp;
        delete m_named;
        delete m_path;
    }

    void compileUnnamed_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("message");
        // An empty editor gives message 1, and text in a script that has no name gives message 5.
        // The fake host turns key n into "msgn".
        QTest::newRow("empty editor") << ""
                                      << "msg1";
        QTest::newRow("editor with text") << "Name x"
                                          << "msg5";
    }
    // Without a script name nothing is saved, nothing runs and the old report stays in the pane.
    void compileUnnamed()
    {
        QFETCH(QString, editor);
        QFETCH(QString, message);
        m_host->editorText = editor;
        m_host->pane()->setPlainText("old report");
        compile();
        QCOMPARE(m_host->fakePrompter.messages.size(), 1);
        const MessageRequest box = m_host->fakePrompter.messages.first();
        QCOMPARE(box.text, message);
        QCOMPARE(box.caption, QString("Information"));
        QCOMPARE(box.icon, MsgIcon::Information);
        QCOMPARE(box.buttons, MsgButtons::Ok);
        QCOMPARE(m_host->writes, 0);
        QVERIFY(m_host->busyCalls.isEmpty());
        QCOMPARE(m_host->pane()->toPlainText(), QString("old report"));
    }

    void compileGoodScript_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("plain folder") << "src/demo.nsi";
        // Blanks in both the folder and the file name check that the path reaches makensis and the
        // report whole.
        QTest::newRow("blanks in the path") << "my setups/demo script.nsi";
    }
    void compileGoodScript()
    {
        QFETCH(QString, script);
        const QString path = tmp(script);
        scriptAt(path, GoodScript);
        // The stale file must be overwritten by the editor's text before the compiler reads it.
        writeFile(path, "stale text on disk");
        compile();

        QVERIFY(m_host->fakePrompter.messages.isEmpty());
        QVERIFY(m_host->errors.isEmpty());
        QCOMPARE(readFile(path), GoodScript); // saved before compiling
        const QString installer = QFileInfo(path).absolutePath() + "/demo setup.exe";
        QVERIFY(QFileInfo::exists(installer));
        const QString report = m_host->pane()->toPlainText();
        QVERIFY2(report.contains("Processing script file: \"" + path + "\""), qPrintable(report));
        // makensis names the installer as OutFile has it: relative to the script's folder.
        QVERIFY2(report.contains("\nOutput: \"demo setup.exe\"\n"), qPrintable(report));
        // No trailing newline is left at the end of the pane.
        QVERIFY(!report.endsWith('\n'));
        QScrollBar *bar = m_host->pane()->verticalScrollBar();
        // The pane is scrolled to its end once the run finishes.
        QCOMPARE(bar->value(), bar->maximum());
        // There is exactly one busy-on call, whose text names the script, followed by one busy-off
        // call.
        QCOMPARE(m_host->busyCalls.size(), 2);
        QVERIFY(m_host->busyCalls[0].first && m_host->busyCalls[0].second.contains("demo"));
        QVERIFY(!m_host->busyCalls[1].first);
        // With VELLUMIX_MAKENSIS unset, the commands find makensis on PATH and keep that path.
        QCOMPARE(m_commands->nsis().MakensisPath, QStandardPaths::findExecutable("makensis"));

        // Test starts what was just built, in its own folder.
        m_commands->TestActExecute();
        QCOMPARE(m_opener->files.size(), 1);
        QCOMPARE(m_opener->files[0].first, installer);
        // The opener gets the installer and, as its working folder, the folder holding the
        // installer.
        QCOMPARE(m_opener->files[0].second, QFileInfo(path).absolutePath());
    }

    void compileScriptWithError()
    {
        const QString path = tmp("bad/broken script.nsi");
        scriptAt(path, BadScript);
        m_host->pane()->setPlainText("old report");
        compile();
        const QString report = m_host->pane()->toPlainText();
        // makensis writes these to standard error.
        QVERIFY2(report.contains("Invalid command: \"NoSuchCommand\""), qPrintable(report));
        QVERIFY2(report.contains("Error in script \"" + path + "\" on line 3"), qPrintable(report));
        // The old report is cleared when the compile starts, and the compiler's error output takes
        // its place.
        QVERIFY(!report.contains("old report"));
        QVERIFY(m_host->fakePrompter.messages.isEmpty());
        QVERIFY(m_host->errors.isEmpty());
        m_commands->TestActExecute();
        QCOMPARE(m_host->fakePrompter.messages.size(), 1);
        // After a failed build there is no Output line, so Test shows message 4 and opens nothing.
        QCOMPARE(m_host->fakePrompter.messages[0].text, QString("msg4"));
        QVERIFY(m_opener->files.isEmpty());
    }

    void compileWithoutMakensisThenInstalled()
    {
        const QString path = tmp("demo.nsi");
        scriptAt(path, GoodScript);
        m_host->pane()->setPlainText("old report");
        const QByteArray realPath = qgetenv("PATH");
        QDir().mkpath(tmp("empty"));
        // PATH now names only an empty folder, so no makensis can be found there.
        qputenv("PATH", tmp("empty").toLocal8Bit());

        compile();
        QCOMPARE(m_host->fakePrompter.messages.size(), 1);
        const MessageRequest box = m_host->fakePrompter.messages.first();
        QCOMPARE(box.text, QString("msg2"));
        QCOMPARE(box.caption, QString("Vellumix"));
        QCOMPARE(box.icon, MsgIcon::Error);
        // The missing compiler gives a system-modal error box. The script is still saved first,
        // and nothing runs.
        QVERIFY(box.systemModal);
        QCOMPARE(readFile(path), GoodScript); // saved all the same
        QVERIFY(m_host->busyCalls.isEmpty()); // nothing ran
        QCOMPARE(m_host->pane()->toPlainText(), QString("old report"));
        QVERIFY(m_commands->nsis().MakensisPath.isEmpty());

        // With PATH restored, the second compile finds makensis, so a failed lookup is not
        // remembered. The message count staying at 1 shows that no new box appeared.
        qputenv("PATH", realPath);
        compile();
        QCOMPARE(m_host->fakePrompter.messages.size(), 1);
        QVERIFY(m_host->pane()->toPlainText().contains("Output: \""));
    }

    void compileUnwritableScript()
    {
        scriptAt(tmp("demo.nsi"), GoodScript);
        // The editor text is valid, but the name points into a folder that does not exist. The
        // save fails, exactly one error names the file, and nothing runs.
        m_host->ScriptFileName = tmp("missing folder/demo.nsi");
        m_host->pane()->setPlainText("old report");
        compile();
        QCOMPARE(m_host->errors.size(), 1);
        QVERIFY(m_host->errors[0].contains("missing folder/demo.nsi"));
        QVERIFY(m_host->busyCalls.isEmpty());
        QCOMPARE(m_host->pane()->toPlainText(), QString("old report"));
    }

    void compileCapturesWhatTheChildWrites_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("pane");
        // A compiler that ends badly says so in the last line.
        QTest::newRow("writes nothing") << QByteArray("exit 1") << "*** makensis ended with exit status 1 ***";
        QTest::newRow("only standard error") << QByteArray("echo 'Error: no way' >&2; exit 1")
                                             << "Error: no way\n*** makensis ended with exit status 1 ***";
        // The shell kills itself with SEGV after one line, so the pane must give both the signal
        // number and its name.
        QTest::newRow("killed by a signal") << QByteArray("echo half; kill -SEGV $$")
                                            << "half\n*** makensis was ended by signal 11 (Segmentation fault) ***";
        // The child prints its argument count, its first argument and its working folder. The test
        // expects one argument equal to the script path, and the compiler's folder as the working
        // folder.
        QTest::newRow("script path is one argument") << QByteArray("echo \"$#\"; echo \"$1\"; pwd") << "1\n%1\n%2";
    }
    void compileCapturesWhatTheChildWrites()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, pane);
        useFakeMakensis(body);
        // The blank and the dollar sign would split or expand the path if it went through a shell
        // unquoted.
        const QString path = tmp("a b/c $d.nsi");
        scriptAt(path, "Name x\n");
        m_host->pane()->setPlainText("old report");
        compile();
        // The report, then the summary, also shown in the status bar.
        QString shown = m_host->pane()->toPlainText();
        const QString summary = shown.section('\n', -1);
        // Cuts off the summary and the newline before it. qMin stops the cut at the text's length:
        // a pane holding only "Failed" gives a summary of 6 characters, and the cut is min(6, 7) =
        // 6, leaving "".
        shown.chop(qMin(shown.size(), summary.size() + 1));
        QCOMPARE(shown, pane.contains("%1") ? pane.arg(path, tmp("fake")) : pane);
        QCOMPARE(summary, m_host->statusTexts.value(m_host->statusTexts.size() - 1));
        // A compiler that failed or was killed did not build anything.
        const bool failed = body.contains("exit 1") || body.contains("kill");
        QVERIFY2(summary.startsWith(failed ? "Failed" : "Built "), qPrintable(summary));
        QVERIFY(m_host->fakePrompter.messages.isEmpty());
    }

    void testUsesTheCompiledScriptsFolder()
    {
        useFakeMakensis("echo 'Output: \"out/setup.exe\"'");
        scriptAt(tmp("first/a.nsi"), "Name x\n");
        compile();
        // Changing the name after compiling must not move where Test looks. The relative Output is
        // resolved against the folder of the script that was compiled, first/out/setup.exe here.
        m_host->ScriptFileName = tmp("second/b.nsi"); // Save As elsewhere keeps the pane
        m_commands->TestActExecute();
        QCOMPARE(m_opener->files.size(), 1);
        QCOMPARE(m_opener->files[0].first, tmp("first/out/setup.exe"));
        QCOMPARE(m_opener->files[0].second, tmp("first/out"));
    }

    void compileCompilerThatCannotStart()
    {
        // Executable, but its interpreter does not exist: the start itself fails.
        useFakeMakensis("");
        writeFile(tmp("fake/makensis"), "#!/nonexistent/interpreter\n", true);
        scriptAt(tmp("demo.nsi"), "Name x\n");
        m_host->pane()->setPlainText("old report");
        // Counts reportRead emissions, each carrying a ReportReading whose problems list is
        // checked below.
        QSignalSpy read(m_commands, &BuildCommands::reportRead);
        compile();
        // Whoever cleared problems at the start learns that there are none.
        QCOMPARE(read.size(), 1);
        QVERIFY(read.first().first().value<ReportReading>().problems.isEmpty());
        QCOMPARE(m_host->fakePrompter.messages.size(), 1);
        const MessageRequest box = m_host->fakePrompter.messages.first();
        QCOMPARE(box.caption, QString("RunCaptured Error"));
        // A failed start gives a box captioned "RunCaptured Error" with no icon, and its text
        // carries the system's reason.
        QCOMPARE(box.icon, MsgIcon::None);
        QVERIFY2(box.text.contains("No such file or directory"), qPrintable(box.text));
        QCOMPARE(m_host->pane()->toPlainText(), QString()); // the old report went when the compile began
        QVERIFY(!m_host->busy);
    }

    void largeReportShownWhole()
    {
        // 5 MB in lines of 64 bytes.
        const int lines = 5 * 1024 * 1024 / 64;
        writeFile(tmp("fake/report.txt"), QByteArray(63, 'x').append('\n').repeated(lines));
        useFakeMakensis("cat '" + tmp("fake/report.txt").toLocal8Bit() + "'; echo 'Output: \"/tmp/big.exe\"'");
        scriptAt(tmp("demo.nsi"), "Name x\n");
        compile();
        QPlainTextEdit *pane = m_host->pane();
        const QString expected = QString(QString(63, 'x') + '\n').repeated(lines) + "Output: \"/tmp/big.exe\"";
        // The pane must start with every line in order, then the Output line, then a summary
        // naming big.exe.
        QVERIFY(pane->toPlainText().startsWith(expected + "\nBuilt big.exe"));
        QCOMPARE(pane->verticalScrollBar()->value(), pane->verticalScrollBar()->maximum());
        // A maximum above zero shows that the pane really scrolls, so value equal to maximum means
        // it sits at the end.
        QVERIFY(pane->verticalScrollBar()->maximum() > 0);
    }

    void paneLinesAndBlocks_data()
    {
        QTest::addColumn<int>("lines");
        QTest::newRow("ordinary report: a block per line") << 300;
        // Exactly PaneGroupingFrom lines still get one block per line; above that, lines are
        // packed PaneLinesPerBlock to a block.
        QTest::newRow("largest with a block per line") << PaneGroupingFrom;
        QTest::newRow("huge report: lines grouped") << PaneGroupingFrom * 3 + 5;
    }
    void paneLinesAndBlocks()
    {
        QFETCH(int, lines);
        QStringList text;
        for (int i = 0; i < lines; ++i)
            text << QString("line %1").arg(i);
        m_host->pane()->setText(text.join('\n'));
        QTextDocument *doc = m_host->pane()->document();
        const bool grouped = lines > PaneGroupingFrom;
        // Rounds up. If PaneLinesPerBlock were 100, then 305 grouped lines would give (305 + 99) /
        // 100 = 4 blocks.
        QCOMPARE(doc->blockCount(), grouped ? (lines + PaneLinesPerBlock - 1) / PaneLinesPerBlock : lines);
        // What the commands read back is the same either way.
        QCOMPARE(m_host->pane()->toPlainText(), text.join('\n'));
        m_host->pane()->selectAll();
        QCOMPARE(m_host->pane()->textCursor().selection().toPlainText(), text.join('\n'));
        // Test reads the installer line wherever it sits in a group.
        text[lines / 2] = "Output: \"/tmp/mid.exe\"";
        m_host->pane()->setText(text.join('\n'));
        m_commands->TestActExecute();
        QCOMPARE(m_opener->files.value(0).first, QString("/tmp/mid.exe"));
    }

    // The pane keeps a window of a long report and says how many lines it left out; Save whole
    // report writes every byte the compiler wrote, kept or not, CR and stray bytes included.
    void saveWholeReport_data()
    {
        QTest::addColumn<int>("lines");
        QTest::newRow("fits in the pane") << 100;
        QTest::newRow("past the kept size") << 20000;
    }
    void saveWholeReport()
    {
        QFETCH(int, lines);
        // Caps what the pane keeps at 64 KiB, while Save whole report must still get every byte.
        m_commands->runner().setOutputLimit(64 * 1024);
        QByteArray report;
        for (int i = 0; i < lines; ++i)
            report += "warning " + QByteArray::number(i) + (i % 7 ? ": \xE9t\xE9\n" : ": progress\r");
        report += "Output: \"/tmp/big.exe\"\n";
        writeFile(tmp("fake/report.txt"), report);
        useFakeMakensis("cat '" + tmp("fake/report.txt").toLocal8Bit() + "'");
        scriptAt(tmp("demo.nsi"), "Name x\n");
        compile();

        const QString pane = m_host->pane()->toPlainText();
        // Captures the number of left-out lines and their byte count, which may contain commas.
        static const QRegularExpression leftOut("\\*\\*\\* (\\d+) lines of output \\(([\\d,]+) bytes\\) left out here");
        const QRegularExpressionMatch said = leftOut.match(pane);
        QCOMPARE(said.hasMatch(), lines > 100);
        if (said.hasMatch()) {
            // The lines the pane shows (less the one saying what it left out) and those it left
            // out make the whole report.
            const qsizetype shown = pane.left(pane.lastIndexOf("\nBuilt ")).count('\n');
            QCOMPARE(shown + said.captured(1).toLongLong(), qsizetype(lines + 1));
            // However long the report, the pane stays under twice the kept size.
            QVERIFY(pane.size() < 2 * 64 * 1024);
        }

        m_host->fakePrompter.saveAnswers.enqueue(tmp("saved/whole report.txt"));
        QDir().mkpath(tmp("saved"));
        m_commands->SaveReportActExecute();
        QCOMPARE(m_host->fakePrompter.saveRequests.size(), 1);
        // The save dialog starts in the script's folder with the script's base name plus "
        // report.txt": demo.nsi gives "demo report.txt".
        QCOMPARE(m_host->fakePrompter.saveRequests[0].initialPath, tmp("demo report.txt"));
        QVERIFY2(m_host->errors.isEmpty(), qPrintable(m_host->errors.join('\n')));
        QFile saved(tmp("saved/whole report.txt"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The saved file is compared as raw bytes, so the CRs and stray bytes must come through
        // unchanged.
        QVERIFY(saved.readAll() == report);
    }

    // The whole report waits in a temporary file of ours only until the next compile or the end.
    void wholeReportFileGoesAway()
    {
        m_commands->runner().setOutputLimit(4096);
        useFakeMakensis("seq 1 20000");
        scriptAt(tmp("demo.nsi"), "Name x\n");
        // Files the process holds open in the temporary folder, named or not.
        const auto held = [] {
            QStringList files;
            for (const QFileInfo &fd :
                 QDir("/proc/self/fd").entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
                if (const QString target = fd.symLinkTarget(); target.startsWith(QDir::tempPath() + '/'))
                    files << target;
            return files;
        };
        const qsizetype before = held().size();
        compile();
        // One compile holds one more file. A second compile replaces that file rather than adding
        // one, and deleting the commands releases it.
        QCOMPARE(held().size(), before + 1);
        compile();
        QCOMPARE(held().size(), before + 1);
        delete m_commands;
        m_commands = nullptr;
        QCOMPARE(held().size(), before);
    }

    void saveWholeReportRefused_data()
    {
        QTest::addColumn<bool>("compiled");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("error");
        // Without a report there is no dialog, only an error. A cancelled dialog gives neither an
        // error nor a file. A folder that does not exist gives an error that starts with the
        // chosen path.
        QTest::newRow("nothing compiled")
            << false << QString() << "There is no report to save: compile a script first.";
        QTest::newRow("dialog cancelled") << true << QString() << QString();
        QTest::newRow("folder missing") << true << "no/such/folder/r.txt"
                                        << "The report could not be saved as %1: ";
    }
    void saveWholeReportRefused()
    {
        QFETCH(bool, compiled);
        QFETCH(QString, answer);
        QFETCH(QString, error);
        if (compiled) {
            useFakeMakensis("echo done");
            scriptAt(tmp("demo.nsi"), "Name x\n");
            compile();
        }
        if (!answer.isEmpty())
            m_host->fakePrompter.saveAnswers.enqueue(tmp(answer));
        m_commands->SaveReportActExecute();
        // The save dialog is offered only once a compile has left a report.
        QCOMPARE(m_host->fakePrompter.saveRequests.size(), compiled ? 1 : 0);
        if (error.isEmpty()) {
            QVERIFY(m_host->errors.isEmpty());
        } else {
            QCOMPARE(m_host->errors.size(), 1);
            QVERIFY2(m_host->errors[0].startsWith(error.contains("%1") ? error.arg(tmp(answer)) : error),
                     qPrintable(m_host->errors[0]));
        }
        // No file appears at a refused path.
        QVERIFY(!QFile::exists(tmp(answer)) || answer.isEmpty());
    }

    void testSaysWhyNothingOpened()
    {
        m_host->pane()->setPlainText("Output: \"/tmp/setup.exe\"");
        // The opener's failure text must come back as the single error, word for word.
        m_opener->failure = "Cannot run /tmp/setup.exe: wine is not installed.";
        m_commands->TestActExecute();
        QCOMPARE(m_host->errors, QStringList({m_opener->failure}));
    }

    void stopNeverEndingCompiler_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("Esc") << false;
        QTest::newRow("Stop button") << true;
    }
    void stopNeverEndingCompiler()
    {
        QFETCH(bool, byButton);
        // The marker says the first line is written: a child at low priority on a busy machine
        // may take longer than any fixed delay to get there.
        const QString marker = tmp("wrote-first-line");
        // The child writes one line, touches the marker and then loops forever, so only Stop or
        // Esc can end it.
        useFakeMakensis("echo 'Processing script'; touch '" + marker.toLocal8Bit() + "'; while :; do sleep 1; done");
        scriptAt(tmp("demo.nsi"), "Name x\n");
        const QMargins margins = m_host->pane()->contentsMargins();
        bool wroteFirstLine = false, sawBusy = false, sawButton = false, testRefused = false, buttonBesideText = false;
        // Runs when the child has started; the 200 ms timer lets the window process events before
        // the checks.
        connect(&m_commands->runner(), &ProcessRunner::started, this, [&] {
            // Events are still delivered while the child runs: the window paints and takes input.
            QTimer::singleShot(200, this, [&] {
                // qWaitFor keeps processing events for up to 10 seconds while it waits for the
                // marker.
                wroteFirstLine = QTest::qWaitFor([&] { return QFile::exists(marker); }, 10000);
                sawBusy = m_host->busy;
                auto *button = m_host->pane()->findChild<QPushButton *>("StopButton");
                sawButton = button && button->isVisible();
                // The report's text is drawn in the viewport; the button must stay out of it.
                buttonBesideText = button && !button->geometry().intersects(m_host->pane()->viewport()->geometry());
                // The window's gate holds these commands off while the compiler runs.
                testRefused = !m_host->gate.allows(Cmd::TestAct) && !m_host->gate.allows(Cmd::CompileAct);
                if (byButton && button)
                    QTest::mouseClick(button, Qt::LeftButton);
                else
                    QTest::keyClick(m_host->pane(), Qt::Key_Escape);
            });
        });
        compile();
        QVERIFY(wroteFirstLine);
        QVERIFY(sawBusy);
        QVERIFY(sawButton);
        QVERIFY(buttonBesideText);
        QVERIFY(testRefused);
        QVERIFY(!m_host->busy);
        QVERIFY(!m_commands->isRunning());
        const QStringList pane = m_host->pane()->toPlainText().split('\n');
        // After the stop, the pane holds the child's line, the stopped line, then a summary
        // starting "Stopped after".
        QCOMPARE(pane.mid(0, 2), QStringList({"Processing script", BuildCommands::stoppedLine()}));
        QVERIFY2(pane.value(2).startsWith("Stopped after "), qPrintable(pane.value(2)));
        QVERIFY(!m_host->pane()->findChild<QPushButton *>("StopButton"));
        // Once the Stop button is gone, the pane's margins are back to what they were before the
        // run.
        QCOMPARE(m_host->pane()->contentsMargins(), margins);
    }

    // A compiler that floods the pane faster than it can be shown still stops on Esc: the
    // window takes keys while the output streams in, and the pane says it was stopped.
    void stopFloodingCompiler()
    {
        m_commands->runner().setOutputLimit(64 * 1024);
        // The marker says the output has passed the kept size; the flood goes on after it.
        const QString marker = tmp("past-the-limit");
        // Counting to 100000 pushes the output past 64 KiB. exec then makes yes the child itself,
        // so the flood goes on until the stop ends that process.
        useFakeMakensis("seq 1 100000; touch '" + marker.toLocal8Bit()
                        + "'; exec yes 'warning 6000: something about line 1 of a long script'");
        scriptAt(tmp("demo.nsi"), "Name x\n");
        bool passed = false;
        connect(&m_commands->runner(), &ProcessRunner::started, this, [&] {
            QTimer::singleShot(100, this, [&] {
                passed = QTest::qWaitFor([&] { return QFile::exists(marker); }, 10000);
                QTest::keyClick(m_host->pane(), Qt::Key_Escape);
            });
        });
        compile();
        QVERIFY(passed);
        QVERIFY(!m_commands->isRunning());
        QVERIFY(!m_host->busy);
        const QString text = m_host->pane()->toPlainText();
        const QStringList pane = text.split('\n');
        QCOMPARE(pane.value(pane.size() - 2), BuildCommands::stoppedLine());
        QVERIFY2(pane.last().startsWith("Stopped after "), qPrintable(pane.last()));
        // The start of the report is kept, a left-out notice is shown, and the pane stays under
        // twice the kept size.
        QVERIFY(text.startsWith("1\n2\n3\n"));
        QVERIFY(text.contains(" lines of output ("));
        QVERIFY(text.size() < 2 * 64 * 1024);
    }

    void testCommand_data()
    {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QString>("opened"); // empty: message 4
        QTest::addColumn<QString>("folder");
        // Test uses the last Output line. A bare "Output:" after a good line makes it find nothing
        // rather than fall back to the earlier one.
        QTest::newRow("last Output line wins")
            << "Output: \"/tmp/first/a.exe\"\nx\nOutput: \"/tmp/second/b c.exe\"\nTotal size: 1"
            << "/tmp/second/b c.exe"
            << "/tmp/second";
        QTest::newRow("Output: alone after a good line") << "Output: \"/tmp/first/a.exe\"\nOutput:"
                                                         << ""
                                                         << "";
        QTest::newRow("no Output line") << "Error in script"
                                        << ""
                                        << "";
        QTest::newRow("empty pane") << ""
                                    << ""
                                    << "";
        // A relative Output is resolved against the script's folder; %1 stands for tmp("scripts")
        // in both columns.
        QTest::newRow("relative to the script's folder") << "Output: \"out/setup.exe\""
                                                         << "%1/out/setup.exe"
                                                         << "%1/out";
    }
    void testCommand()
    {
        QFETCH(QString, pane);
        QFETCH(QString, opened);
        QFETCH(QString, folder);
        m_host->ScriptFileName = tmp("scripts/demo.nsi");
        m_host->pane()->setPlainText(pane);
        m_commands->TestActExecute();
        if (opened.isEmpty()) {
            QVERIFY(m_opener->files.isEmpty());
            QCOMPARE(m_host->fakePrompter.messages.size(), 1);
            const MessageRequest box = m_host->fakePrompter.messages.first();
            // When nothing can be opened, Test shows message 4 in an Ok box captioned "Vellumix"
            // with no icon.
            QCOMPARE(box.text, QString("msg4"));
            QCOMPARE(box.caption, QStringLiteral("Vellumix"));
            QCOMPARE(box.icon, MsgIcon::None);
            QCOMPARE(box.buttons, MsgButtons::Ok);
        } else {
            QVERIFY(m_host->fakePrompter.messages.isEmpty());
            QCOMPARE(m_opener->files.size(), 1);
            // The %1 placeholder is replaced by the script's folder before comparing.
            QCOMPARE(m_opener->files[0].first, QString(opened).replace("%1", tmp("scripts")));
            QCOMPARE(m_opener->files[0].second, QString(folder).replace("%1", tmp("scripts")));
        }
    }
};

QTEST_MAIN(TstBuildCommands)
#include "tst_buildcommands.moc"
