// The build and help commands as a user reaches them: keys on the main window, the real makensis.
#include <Qsci/qsciscintilla.h>

#include <QDockWidget>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "app/AppRoot.h"
#include "app/MainUnit.h"
#include "app/ScriptDocument.h"
#include "app/Startup.h"
#include "build/BuildCommands.h"
#include "core/ProgramDir.h"
#include "support/FakePrompter.h"
#include "support/RecordingOpener.h"
#include "support/ScratchConfig.h"
#include "ui/ReportPaneEdit.h"

// Drives the main window as a user would, through key presses on the editor. Each test gets a
// fresh temporary folder that serves as both the program folder and the config location, plus a
// new AppRoot wired to a recording prompter and opener. init and cleanup bracket every test.
class TestMainWindowBuild : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    // Its openAnswers queue supplies the file that Ctrl+L opens, and its messages list records
    // every box shown, which the tests check.
    std::unique_ptr<FakePrompter> m_prompter;
    // Each recorded entry is a pair: the opened file and the working folder it was opened in.
    std::unique_ptr<RecordingOpener> m_opener;
    // Declared after the prompter and opener, so it is destroyed before them: AppRoot holds raw
    // pointers to both.
    std::unique_ptr<AppRoot> m_root;
    // Points into m_root and becomes dangling once m_root is reset, so cleanup sets it to null.
    TForm1 *m_form = nullptr;
    ScriptDocument &doc() const { return m_root->document(); }

    // Creates any missing parent folders first, so names such as "my setup/demo.nsi" work. A write
    // failure aborts the whole test run rather than only the current test.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir->filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write fixture");
        f.write(bytes);
        return path;
    }
    // Clicks go to the editor, which init focused, so the window's shortcuts receive them the way
    // they would from a keyboard.
    void key(int k, Qt::KeyboardModifiers mods) { QTest::keyClick(m_form->editor(), Qt::Key(k), mods); }
    // Returns at once when nothing runs, because runEnded would then never come and the wait would
    // fail after its timeout.
    void waitForRun()
    {
        if (!m_form->commandGate().isRunning())
            return;
        // The generous 120 s timeout leaves room for a slow real makensis.
        QSignalSpy ended(&m_root->build(), &BuildCommands::runEnded);
        QVERIFY(ended.wait(120000));
    }
    // A stand-in compiler that says it started (one line per run in runs.txt), starts a
    // grandchild in its group, writes both ids and runs until it is stopped.
    QString slowCompiler()
    {
        // runs.txt gets one "run" line per start; a second line would mean a second compile
        // started.
        const QString runs = m_dir->filePath("runs.txt");
        const QString ids = m_dir->filePath("ids.txt");
        // `sleep 1000 &` starts a grandchild, and "$$ $!" writes the shell's id and then the
        // sleep's id. `wait` keeps the shell alive until it is stopped. The paths are
        // single-quoted so spaces in the temporary path survive.
        writeFile("fake/makensis", "#!/bin/sh\nsleep 1000 &\necho \"$$ $!\" > '" + ids.toLocal8Bit()
                                       + "'\necho run >> '" + runs.toLocal8Bit() + "'\nwait\n");
        // The owner-execute bit lets the build run this file as a program.
        QFile::setPermissions(m_dir->filePath("fake/makensis"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Makes the build run this script; cleanup unsets the variable so later tests use the real
        // makensis.
        qputenv("VELLUMIX_MAKENSIS", QFile::encodeName(m_dir->filePath("fake/makensis")));
        return ids;
    }
    // Polls for up to 20 s for the script to write its ids. On timeout it returns an empty list,
    // so the callers' size checks fail instead of hanging.
    QList<qint64> startedIds(const QString &ids)
    {
        QList<qint64> out;
        if (!QTest::qWaitFor([&] { return QFileInfo(ids).size() > 0; }, 20000))
            return out;
        QFile f(ids);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray &id : f.readAll().trimmed().split(' '))
                out << id.toLongLong();
        return out;
    }
    // No live process is left in the group.
    static bool groupEnded(qint64 group)
    {
        // Entries whose stat file cannot be opened, such as a process that just exited, are
        // skipped.
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = stat.readAll();
            // The command name sits in parentheses and may itself contain spaces or ')', so fields
            // are taken two characters after the last ')'. For "123 (sh) S 1 123 …" this yields "S
            // 1 123 …": state, parent id, then process group, so fields[2] is "123".
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            // A zombie in the group counts as ended; any other state means the group is still
            // alive.
            if (fields.size() > 2 && fields[2].toLongLong() == group && fields[0] != "Z")
                return false;
        }
        return true;
    }
    // Gone, or a zombie nobody has waited for yet.
    static bool ended(qint64 pid)
    {
        // A missing stat file means the process has already been reaped.
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray line = stat.readAll();
        // The single character after ") " is the process state.
        return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
    }

private slots:
    void initTestCase()
    {
        initVellumixResources();
        // findExecutable searches PATH. Skipping here skips every test in the class, including
        // those that use the script compiler.
        if (QStandardPaths::findExecutable("makensis").isEmpty())
            QSKIP("makensis (Debian package nsis) is not installed");
    }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // The help file and Language folder written below are found because the program folder now
        // points into the temporary folder.
        setProgramDirOverride(m_dir->path());
        useScratchConfig(m_dir->path());
        // Supplies messages 4 and 5, whose texts the tests compare against.
        writeFile("Language/english.lng", "[Messages]\n4=Nothing to test\n5=Save the script first\n");
        m_prompter = std::make_unique<FakePrompter>();
        m_opener = std::make_unique<RecordingOpener>();
        m_root = std::make_unique<AppRoot>(m_prompter.get(), m_opener.get());
        m_form = &m_root->form();
        m_form->show();
        // Key clicks reach the focus widget only once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        m_form->editor()->setFocus();
    }
    void cleanup()
    {
        qunsetenv("VELLUMIX_MAKENSIS");
        // The window goes before the program-folder override is cleared, so nothing still running
        // reads the old folder.
        m_root.reset();
        m_form = nullptr;
        setProgramDirOverride(QString());
    }

    // Ctrl+S saves and compiles, the report fills the pane, Ctrl+T starts what it built.
    void compileThenTestWithKeys()
    {
        // The space in the folder name exercises paths with spaces end to end.
        const QString script = writeFile("my setup/demo.nsi", "Name demo\nOutFile demo.exe\nSection\nSectionEnd\n");
        m_prompter->openAnswers.enqueue(script);
        key(Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(doc().scriptFileName(), script);
        // The edit leaves the document modified, so Ctrl+S must write the file before it compiles.
        m_form->editor()->append("; edited\n");

        key(Qt::Key_S, Qt::ControlModifier);
        waitForRun();
        QFile saved(script);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().contains("; edited"));
        QVERIFY(!doc().isModified()); // Compile's write is a save: exit asks nothing
        const QString report = m_form->outputPane()->toPlainText();
        const QString installer = QFileInfo(script).absolutePath() + "/demo.exe";
        // makensis names the installer as OutFile has it: relative to the script's folder.
        QVERIFY2(report.trimmed().contains("Output: \"demo.exe\""), qPrintable(report));
        QVERIFY(QFileInfo::exists(installer));
        QVERIFY(m_form->findChild<QAction *>("CompileAct")->isEnabled()); // not left busy

        // The opener must get the built installer with the script's folder as its working folder.
        key(Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(m_opener->files.size(), 1);
        QCOMPARE(QFileInfo(m_opener->files[0].first).absoluteFilePath(), installer);
        QCOMPARE(QDir(m_opener->files[0].second), QDir(QFileInfo(script).absolutePath()));
        QVERIFY(m_prompter->messages.isEmpty());
    }

    // Show preprocessed script: what makensis makes of the editor's text, shown beside it, without
    // saving the script and without running its !system lines.
    void showPreprocessedScript_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::newRow("as saved") << false;
        QTest::newRow("with an unsaved edit") << true;
    }
    void showPreprocessedScript()
    {
        QFETCH(bool, edited);
        // The define and the macro expand to a DetailPrint of the greeting. The !system line would
        // create pp/ran.txt if it were executed.
        const QByteArray text = "!define GREETING \"hello from a define\"\n"
                                "!macro Say what\n  DetailPrint \"${what}\"\n!macroend\n"
                                "!system \"touch ran.txt\"\n"
                                "Name demo\nOutFile demo.exe\nSection\n  !insertmacro Say \"${GREETING}\"\nSectionEnd\n";
        const QString script = writeFile("pp/demo.nsi", text);
        m_prompter->openAnswers.enqueue(script);
        key(Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(doc().scriptFileName(), script);
        if (edited)
            m_form->editor()->append("Caption \"an edited caption\"\n");

        m_form->findChild<QAction *>("ShowPreprocessedAct")->trigger();
        // Preprocessing runs makensis, so the test waits up to 60 s for the command gate to clear.
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->commandGate().isRunning(), 60000);
        auto *shown = m_form->findChild<QPlainTextEdit *>("PreprocessedMemo");
        QVERIFY(shown);
        QTRY_VERIFY(shown->isVisible());
        const QString out = shown->toPlainText();
        QVERIFY2(out.contains("DetailPrint \"hello from a define\""), qPrintable(out));
        // The edited caption appears only in the "edited" row, which shows that the editor's text
        // was used rather than the file on disk.
        QCOMPARE(out.contains("an edited caption"), edited);
        QCOMPARE(m_form->findChild<QDockWidget *>("PreprocessedDock")->windowTitle(), QStringLiteral("Preprocessed: demo.nsi"));
        // Shown, not saved; and the script's commands were not run.
        QFile onDisk(script);
        QVERIFY(onDisk.open(QIODevice::ReadOnly));
        QCOMPARE(onDisk.readAll(), text);
        QCOMPARE(doc().isModified(), edited);
        QVERIFY(!QFileInfo::exists(m_dir->filePath("pp/ran.txt")));
        QVERIFY(m_prompter->messages.isEmpty());
    }

    // A script its user cannot write, opened and not edited, compiles: Compile writes only a
    // text that differs from the file.
    void unchangedReadOnlyScriptCompiles()
    {
        // Switching effective ids to another user requires root.
        if (::geteuid() != 0)
            QSKIP("needs root to compile as another user");
        const QString out = m_dir->filePath("out");
        // The output folder is world-writable so that user 65534 can write the installer into it.
        QVERIFY(QDir().mkpath(out) && ::chmod(QFile::encodeName(out), 0777) == 0);
        const QString script =
            writeFile("examples/ro.nsi", "Name ro\nOutFile \"" + out.toUtf8() + "/ro.exe\"\nSection\nSectionEnd\n");
        QVERIFY(::chmod(QFile::encodeName(script), 0444) == 0);
        QVERIFY(::chmod(QFile::encodeName(m_dir->filePath("examples")), 0555) == 0);
        // With 0711 the other user can reach examples/ but can list or write nothing in the
        // temporary root. The script and its folder are read-only.
        QVERIFY(::chmod(QFile::encodeName(m_dir->path()), 0711) == 0);
        m_prompter->openAnswers.enqueue(script);
        key(Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(doc().scriptFileName(), script);
        // The group id is changed before the user id, because once root is dropped setegid is
        // refused. The restore runs in the reverse order, user first, for the same reason.
        QVERIFY(::setegid(65534) == 0 && ::seteuid(65534) == 0);
        key(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(::seteuid(0) == 0 && ::setegid(0) == 0);
        waitForRun();
        // An empty list shows Compile did not try to write the file it could not write.
        QVERIFY2(m_prompter->messages.isEmpty(), qPrintable(m_prompter->messages.value(0).text));
        QVERIFY2(QFileInfo::exists(out + "/ro.exe"), qPrintable(m_form->outputPane()->toPlainText()));
    }

    // While one compile runs, Ctrl+S starts no second one and types nothing; Esc stops it.
    void secondCompileRefusedWhileOneRuns()
    {
        const QString ids = slowCompiler();
        const QString script = writeFile("demo.nsi", "Name demo\n");
        m_prompter->openAnswers.enqueue(script);
        key(Qt::Key_L, Qt::ControlModifier);
        key(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(m_form->commandGate().isRunning());
        // Both ids present means the script has started and its sleep is running.
        QCOMPARE(startedIds(ids).size(), 2);
        // The Stop button shows inside the pane, beside the report's text.
        const auto *stop = m_form->outputPane()->findChild<QPushButton *>("StopButton");
        QVERIFY(stop && stop->isVisible());
        // The button lies inside the pane but outside the viewport, so it never covers report
        // text.
        QVERIFY(m_form->outputPane()->rect().contains(stop->geometry()));
        QVERIFY(!stop->geometry().intersects(m_form->outputPane()->viewport()->geometry()));
        key(Qt::Key_S, Qt::ControlModifier);
        m_root->build().CompileActExecute(); // the runner itself refuses a second child too
        // The editor text being unchanged shows the second Ctrl+S typed no "s".
        QCOMPARE(m_form->editor()->text(), QString("Name demo\n"));
        key(Qt::Key_Escape, Qt::NoModifier);
        waitForRun();
        QFile runs(m_dir->filePath("runs.txt"));
        QVERIFY(runs.open(QIODevice::ReadOnly));
        // Exactly one line: neither the key press nor the direct call started a second run.
        QCOMPARE(runs.readAll(), QByteArray("run\n"));
        QVERIFY2(m_form->outputPane()->toPlainText().contains(BuildCommands::stoppedLine()),
                 qPrintable(m_form->outputPane()->toPlainText()));
        QVERIFY(m_prompter->messages.isEmpty());
    }

    // Closing the window while the compiler runs ends it and all it started, then closes.
    void closingDuringCompileEndsTheChild()
    {
        const QString ids = slowCompiler();
        const QString script = writeFile("demo.nsi", "Name demo\n");
        m_prompter->openAnswers.enqueue(script);
        key(Qt::Key_L, Qt::ControlModifier);
        key(Qt::Key_S, Qt::ControlModifier);
        const QList<qint64> pids = startedIds(ids);
        QCOMPARE(pids.size(), 2);
        // Both processes are confirmed alive before the close, so their ending afterwards is
        // caused by it.
        QVERIFY(!ended(pids[0]) && !ended(pids[1]));
        m_form->close();
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->isVisible(), 20000);
        QVERIFY(!m_form->commandGate().isRunning());
        QTRY_VERIFY_WITH_TIMEOUT(ended(pids[0]) && ended(pids[1]), 10000);
        // The shell's id is passed as the group id, so this holds only when the run is started as
        // its own group leader.
        QTRY_VERIFY_WITH_TIMEOUT(groupEnded(pids[0]), 10000); // the stand-in's watcher included
    }

    // With no file name, Ctrl+S shows message 5 as an Information box and compiles nothing.
    void compileUnnamedTextAsksForAName()
    {
        m_form->editor()->setText("Name x\n");
        key(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_prompter->messages.size(), 1);
        QCOMPARE(m_prompter->messages[0].text, QString("Save the script first"));
        QCOMPARE(m_prompter->messages[0].caption, QString("Information"));
        QVERIFY(m_form->outputPane()->toPlainText().isEmpty());
    }

    // With no compile report, Ctrl+T shows message 4 and opens nothing.
    void testWithoutReportSaysSo()
    {
        key(Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(m_prompter->messages.size(), 1);
        QCOMPARE(m_prompter->messages[0].text, QString("Nothing to test"));
        QVERIFY(m_opener->files.isEmpty());
    }

    void editorHelpOpensTheDocumentBesideTheProgram()
    {
        // The help file is written in the overridden program folder, which is where Ctrl+H must
        // look for it.
        writeFile("Vellumix_Help.html", "<html></html>");
        key(Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(m_opener->files.size(), 1);
        QCOMPARE(QFileInfo(m_opener->files[0].first).absoluteFilePath(), m_dir->filePath("Vellumix_Help.html"));
    }
};

// Builds the test executable whose main runs this class's private slots.
QTEST_MAIN(TestMainWindowBuild)
#include "tst_mainwindow_build.moc"
