// A header compiled through the script that includes it, as a user meets it with the real
// makensis: a report link into the header, the fix, Compile; the question for a header opened on
// its own; the choice kept over a restart; a main script that has gone.
#include <QDockWidget>
#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>

#include "MainWindowFixture.h"
#include "app/AppSettings.h"
#include "app/StatusPanel.h"
#include "build/CompileOptionsForm.h"
#include "build/MainScript.h"
#include "build/MainScripts.h"
#include "build/ProblemMarks.h"
#include "build/ProblemNavigator.h"
#include "build/ReportLinks.h"
#include "support/RecordingOpener.h"

namespace {
const QByteArray MainText = "Name demo\nOutFile main.exe\nRequestExecutionLevel user\n"
                            "!include \"inc/helpers.nsh\"\n!warning \"in main\"\nSection\n  Call Helper\nSectionEnd\n";
const QByteArray BrokenHeader = "; helpers\nFunction Helper\n  BogusCommand here\nFunctionEnd\n";
const QByteArray GoodHeader = "; helpers\nFunction Helper\n  DetailPrint hi\nFunctionEnd\n!warning \"in header\"\n";
// Says in the report which VERSION the compile was given.
const QByteArray VersionedMain = "Name demo\nOutFile main.exe\nRequestExecutionLevel user\n"
                                 "!include \"inc/helpers.nsh\"\n!ifdef VERSION\n!warning \"version ${VERSION}\"\n"
                                 "!endif\nSection\n  Call Helper\nSectionEnd\n";

// What the compile options dialog showed when it opened.
struct OptionsSeen {
    QString title;
    QString note; // empty while hidden
    QString defines;
};
} // namespace

class TestMainWindowMainScript : public MainWindowFixture
{
    Q_OBJECT

    std::unique_ptr<RecordingOpener> m_opener;

    QPlainTextEdit *pane() const { return m_form->outputPane(); }
    QString processed(const QString &file) const
    {
        return QStringLiteral("Processing script file: \"%1\"").arg(path(file));
    }
    // The window again, as after quitting and starting the program: only the settings file stays.
    void restart()
    {
        m_root.reset();
        m_form = nullptr;
        m_prompter = std::make_unique<FakePrompter>();
        m_opener = std::make_unique<RecordingOpener>();
        m_root = std::make_unique<AppRoot>(m_prompter.get(), m_opener.get());
        m_form = &m_root->form();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
    }
    void compile()
    {
        act(Cmd::CompileAct)->trigger();
        waitForRun();
    }
    qsizetype paneLineContaining(const QString &text) const
    {
        const QStringList lines = pane()->toPlainText().split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].contains(text))
                return i;
        return -1;
    }
    void follow(const QString &lineText)
    {
        const qsizetype line = paneLineContaining(lineText);
        QVERIFY2(line >= 0, qPrintable(pane()->toPlainText()));
        QVERIFY(m_root->build().links().isLink(line));
        pane()->setFocus();
        pane()->setTextCursor(paneLineCursor(pane()->document(), line));
        QTest::keyClick(pane(), Qt::Key_Return);
    }
    QString header() const { return path("inc/helpers.nsh"); }

    // Tools › Compile options...: what the dialog shows; defines, when given, are typed and taken.
    OptionsSeen editOptions(const QString &defines = QString())
    {
        OptionsSeen seen;
        QTimer::singleShot(0, this, [&] {
            auto *form = qobject_cast<CompileOptionsForm *>(QApplication::activeModalWidget());
            if (!form)
                return;
            seen = {form->windowTitle(), form->NoteLabel->isVisible() ? form->NoteLabel->text() : QString(),
                    form->DefinesMemo->toPlainText()};
            if (defines.isEmpty()) {
                form->reject();
                return;
            }
            form->DefinesMemo->setPlainText(defines);
            form->accept();
        });
        act(Cmd::CompileOptionsAct)->trigger();
        return seen;
    }
    // Reaches the header as the row says: through Go to definition from the main script, opened
    // on its own and compiled alone, or not at all (the main script stays open).
    void reach(const QString &how)
    {
        const QString main = write("main.nsi", VersionedMain);
        write("inc/helpers.nsh", GoodHeader);
        if (how == "jump") {
            open(main);
            editor()->setCursorPosition(3, 12); // the !include line
            QTest::keyClick(editor(), Qt::Key_F12);
        } else if (how == "alone") {
            open(header());
            m_prompter->messageAnswers.enqueue(MsgResult::No);
            compile();
        } else {
            open(main);
        }
        m_prompter->messages.clear();
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable("makensis").isEmpty())
            QSKIP("makensis (Debian package nsis) is not installed");
    }
    void init()
    {
        setUpWindow();
        restart();
    }
    void cleanup() { tearDownWindow(); }

    // The loop of the complaint: the link into the header, the fix, Compile builds the script
    // that includes it; its report links into both files, and Test starts its installer.
    void headerFixedAndCompiledThroughItsMainScript()
    {
        write("inc/helpers.nsh", BrokenHeader);
        const QString main = write("main.nsi", MainText);
        open(main);
        QVERIFY(m_form->mainScriptShown().isEmpty());
        compile();
        follow(QStringLiteral("Invalid command"));
        QCOMPARE(doc().scriptFileName(), header());
        QCOMPARE(m_form->mainScriptShown(), QStringLiteral("Main script: ../main.nsi"));

        editor()->setText(QString::fromLatin1(GoodHeader));
        compile();
        QVERIFY2(m_prompter->messages.isEmpty(), qPrintable(m_prompter->messages.value(0).text));
        QCOMPARE(read(header()), GoodHeader); // saved first, as Compile saves the open script
        QCOMPARE(doc().scriptFileName(), header());
        QVERIFY2(pane()->toPlainText().contains(processed("main.nsi")), qPrintable(pane()->toPlainText()));
        QVERIFY2(m_form->statusPanel(0).startsWith(QStringLiteral("Built")), qPrintable(m_form->statusPanel(0)));
        QCOMPARE(m_root->build().reading().installer, path("main.exe"));
        QVERIFY(QFileInfo::exists(path("main.exe")));
        QCOMPARE(m_root->problems().marks().markedLines(false), QList<int>{4}); // the header's !warning

        act(Cmd::TestAct)->trigger();
        QCOMPARE(m_opener->files.size(), 1);
        QCOMPARE(m_opener->files[0].first, path("main.exe"));

        follow(QStringLiteral("in main"));
        QCOMPARE(doc().scriptFileName(), main);
        QVERIFY(m_form->mainScriptShown().isEmpty()); // the main script compiles itself
        follow(QStringLiteral("in header"));
        QCOMPARE(doc().scriptFileName(), header());
        QCOMPARE(m_form->mainScriptShown(), QStringLiteral("Main script: ../main.nsi"));
    }

    // A .nsi reached from another script: one with a section or an installer of its own compiles
    // alone, a part without compiles through the script it came from.
    void scriptReachedFromAnother_data()
    {
        QTest::addColumn<QByteArray>("part");
        QTest::addColumn<QString>("compiled");
        QTest::addColumn<QString>("shown");
        QTest::newRow("part without sections")
            << QByteArray("Function Helper\n  DetailPrint hi\nFunctionEnd\n") << "main.nsi"
            << "Main script: ../main.nsi";
        QTest::newRow("script of its own") << QByteArray("OutFile part.exe\nSection\nSectionEnd\n"
                                                         "Function Helper\n  DetailPrint hi\nFunctionEnd\n")
                                           << "inc/part.nsi"
                                           << "";
    }
    void scriptReachedFromAnother()
    {
        QFETCH(QByteArray, part);
        QFETCH(QString, compiled);
        QFETCH(QString, shown);
        write("inc/part.nsi", part);
        QByteArray mainText = MainText;
        mainText.replace("helpers.nsh", "part.nsi");
        open(write("main.nsi", mainText));
        // Go to definition on the !include line.
        editor()->setCursorPosition(3, 12);
        QTest::keyClick(editor(), Qt::Key_F12);
        QCOMPARE(doc().scriptFileName(), path("inc/part.nsi"));
        QCOMPARE(m_form->mainScriptShown(), shown);
        compile();
        QVERIFY2(pane()->toPlainText().contains(processed(compiled)), qPrintable(pane()->toPlainText()));
    }

    // A header opened on its own asks; the answer holds for the compiles after it, and after a
    // restart.
    void headerOpenedAloneAsks_data()
    {
        QTest::addColumn<MsgResult>("answer");
        QTest::addColumn<QString>("chosen");   // the file dialog's answer; empty: cancelled
        QTest::addColumn<QString>("compiled"); // empty: nothing
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("asksAgain"); // after a restart
        QTest::newRow("choose a script") << MsgResult::Yes << "main.nsi"
                                         << "main.nsi"
                                         << "Main script: ../main.nsi" << false;
        QTest::newRow("choose, dialog cancelled") << MsgResult::Yes << ""
                                                  << ""
                                                  << "Main script: not chosen" << true;
        QTest::newRow("choose the header itself") << MsgResult::Yes << "inc/helpers.nsh"
                                                  << "inc/helpers.nsh"
                                                  << "Compiled alone" << false;
        QTest::newRow("choose a file that is not there") << MsgResult::Yes << "gone.nsi"
                                                         << ""
                                                         << "Main script: not chosen" << true;
        QTest::newRow("compile alone") << MsgResult::No << ""
                                       << "inc/helpers.nsh"
                                       << "Compiled alone" << false;
        QTest::newRow("cancel") << MsgResult::Cancel << ""
                                << ""
                                << "Main script: not chosen" << true;
    }
    void headerOpenedAloneAsks()
    {
        QFETCH(MsgResult, answer);
        QFETCH(QString, chosen);
        QFETCH(QString, compiled);
        QFETCH(QString, shown);
        QFETCH(bool, asksAgain);
        write("main.nsi", MainText);
        open(write("inc/helpers.nsh", GoodHeader));
        QCOMPARE(m_form->mainScriptShown(), QStringLiteral("Main script: not chosen"));
        m_prompter->messages.clear();
        m_prompter->messageAnswers.enqueue(answer);
        if (!chosen.isEmpty())
            m_prompter->openAnswers.enqueue(path(chosen));
        compile();
        QVERIFY(!m_prompter->messages.isEmpty());
        QVERIFY2(m_prompter->messages[0].text.contains(QStringLiteral("no sections specified")),
                 qPrintable(m_prompter->messages[0].text));
        QCOMPARE(m_prompter->messages[0].buttons, MsgButtons::YesNoCancel);
        if (chosen == "gone.nsi")
            QVERIFY2(m_prompter->messages.last().text.contains(QStringLiteral("does not exist")),
                     qPrintable(m_prompter->messages.last().text));
        if (compiled.isEmpty())
            QVERIFY2(pane()->toPlainText().isEmpty(), qPrintable(pane()->toPlainText()));
        else
            QVERIFY2(pane()->toPlainText().contains(processed(compiled)), qPrintable(pane()->toPlainText()));
        QCOMPARE(m_form->mainScriptShown(), shown);

        restart();
        open(header());
        QCOMPARE(m_form->mainScriptShown(), shown);
        m_prompter->messages.clear();
        m_prompter->messageAnswers.enqueue(MsgResult::Cancel);
        compile();
        QCOMPARE(m_prompter->messages.size(), asksAgain ? 1 : 0);
        if (!asksAgain)
            QVERIFY2(pane()->toPlainText().contains(processed(compiled)), qPrintable(pane()->toPlainText()));
    }

    // Compile options and the preprocessed view are those of the script that is compiled: a
    // header reached from its main script edits and shows the main script's; a header compiled
    // alone, and a script of its own, keep theirs.
    void optionsAndPreprocessedFollowTheCompiledScript_data()
    {
        QTest::addColumn<QString>("reached");
        QTest::addColumn<QString>("owner"); // whose options and preprocessed text
        QTest::addColumn<bool>("noted");
        QTest::newRow("header reached from its main script") << "jump"
                                                             << "main.nsi" << true;
        QTest::newRow("header compiled alone") << "alone"
                                               << "helpers.nsh" << false;
        QTest::newRow("the main script itself") << "itself"
                                                << "main.nsi" << false;
    }
    void optionsAndPreprocessedFollowTheCompiledScript()
    {
        QFETCH(QString, reached);
        QFETCH(QString, owner);
        QFETCH(bool, noted);
        write("options.ini", "[Language]\nCurrentLang=english\n"); // compile options are kept in it
        restart();
        reach(reached);
        const QString open = QFileInfo(doc().scriptFileName()).fileName();

        const OptionsSeen seen = editOptions("VERSION=7");
        QCOMPARE(seen.title, QStringLiteral("Compile options for ") + owner);
        QCOMPARE(seen.defines, QString());
        if (noted)
            QCOMPARE(seen.note, QStringLiteral("\"%1\" compiles through its main script \"%2\": these are the options "
                                               "of \"%2\".")
                                    .arg(open, owner));
        else
            QCOMPARE(seen.note, QString());
        QVERIFY2(m_prompter->messages.isEmpty(), qPrintable(m_prompter->messages.value(0).text));

        // The main script's compile uses the options only when they are its own.
        if (reached != "alone") {
            compile();
            QVERIFY2(pane()->toPlainText().contains(processed("main.nsi")), qPrintable(pane()->toPlainText()));
            QVERIFY2(pane()->toPlainText().contains("version 7"), qPrintable(pane()->toPlainText()));
        }
        // The edits are unsaved; a header shown through its main script is shown as saved.
        editor()->append("Caption \"an unsaved line\"\n");
        act(Cmd::ShowPreprocessedAct)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->commandGate().isRunning(), 60000);
        auto *shown = m_form->findChild<QPlainTextEdit *>("PreprocessedMemo");
        QTRY_VERIFY(shown->isVisible());
        QCOMPARE(m_form->findChild<QDockWidget *>("PreprocessedDock")->windowTitle(),
                 QStringLiteral("Preprocessed: ") + owner);
        const QString text = shown->toPlainText();
        QVERIFY2(text.contains("DetailPrint hi"), qPrintable(text));
        QCOMPARE(text.contains("OutFile main.exe"), owner == "main.nsi");
        QCOMPARE(text.contains("an unsaved line"), !noted);
        QCOMPARE(m_form->statusPanel(0).contains("not saved yet"), noted);
        QVERIFY(doc().isModified()); // shown, not saved

        // Kept for their owner: the main script opened on its own has them, or has none.
        m_prompter->messageAnswers.enqueue(MsgResult::No); // do not save the edit
        this->open(path("main.nsi"));
        QCOMPARE(editOptions().defines, owner == "main.nsi" ? QStringLiteral("VERSION=7") : QString());
    }

    // Save As of a header keeps the main script it compiles through, also after a restart.
    void headerSavedAsKeepsItsMainScript_data()
    {
        QTest::addColumn<QString>("reached");
        QTest::newRow("main script from a jump") << "jump";
        QTest::newRow("main script chosen") << "chosen";
    }
    void headerSavedAsKeepsItsMainScript()
    {
        QFETCH(QString, reached);
        if (reached == "chosen") {
            write("main.nsi", VersionedMain);
            open(write("inc/helpers.nsh", GoodHeader));
            m_prompter->messageAnswers.enqueue(MsgResult::Yes);
            m_prompter->openAnswers.enqueue(path("main.nsi"));
            act(Cmd::MainScriptAct)->trigger();
        } else {
            reach(reached);
        }
        QCOMPARE(m_form->mainScriptShown(), QStringLiteral("Main script: ../main.nsi"));
        // A choice kept for an earlier file of the new name goes with that file.
        write("inc/copy.nsh", "; an older file\n");
        QVERIFY(saveMainScript(optionsPath(), path("inc/copy.nsh"), MainScriptChoice::alone()));

        m_prompter->saveAnswers.enqueue(path("inc/copy.nsh"));
        act(Cmd::SaveAsAct)->trigger();
        QCOMPARE(doc().scriptFileName(), path("inc/copy.nsh"));
        QCOMPARE(m_form->mainScriptShown(), QStringLiteral("Main script: ../main.nsi"));
        m_prompter->messages.clear();
        compile();
        QVERIFY2(m_prompter->messages.isEmpty(), qPrintable(m_prompter->messages.value(0).text));
        QVERIFY2(pane()->toPlainText().contains(processed("main.nsi")), qPrintable(pane()->toPlainText()));

        restart();
        open(path("inc/copy.nsh"));
        QCOMPARE(m_form->mainScriptShown(), QStringLiteral("Main script: ../main.nsi"));
        open(header()); // the old name keeps what it had
        QCOMPARE(m_form->mainScriptShown(), reached == "chosen" ? QStringLiteral("Main script: ../main.nsi")
                                                                : QStringLiteral("Main script: not chosen"));
    }

    // The remembered main script has gone: Compile says so and asks again. A click on the status
    // panel (Tools › Main script...) changes the choice without compiling.
    void missingMainScriptAsksAgain()
    {
        const QString main = write("main.nsi", MainText);
        open(write("inc/helpers.nsh", GoodHeader));
        m_prompter->messageAnswers.enqueue(MsgResult::Yes);
        m_prompter->openAnswers.enqueue(main);
        auto *panel = m_form->findChild<StatusPanel *>(QStringLiteral("mxMainScriptPanel"));
        QVERIFY(panel && panel->isVisible());
        QTest::mouseClick(panel, Qt::LeftButton);
        QCOMPARE(m_prompter->messages.size(), 1);
        QVERIFY(pane()->toPlainText().isEmpty());
        QCOMPARE(m_form->mainScriptShown(), QStringLiteral("Main script: ../main.nsi"));

        QVERIFY(QFile::rename(main, path("setup.nsi")));
        m_prompter->messages.clear();
        m_prompter->messageAnswers.enqueue(MsgResult::Yes);
        m_prompter->openAnswers.enqueue(path("setup.nsi"));
        compile();
        QCOMPARE(m_prompter->messages.size(), 1);
        const QString asked = m_prompter->messages[0].text;
        QVERIFY2(asked.contains(QStringLiteral("no longer exists")) && asked.contains(QDir::toNativeSeparators(main)),
                 qPrintable(asked));
        QVERIFY2(pane()->toPlainText().contains(processed("setup.nsi")), qPrintable(pane()->toPlainText()));
        QCOMPARE(m_form->mainScriptShown(), QStringLiteral("Main script: ../setup.nsi"));
    }
};

QTEST_MAIN(TestMainWindowMainScript)
#include "tst_mainwindow_mainscript.moc"
