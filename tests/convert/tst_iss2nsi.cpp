/*
 * Runs the iss-to-nsi converter command end to end. Each test gets a fresh temporary folder as the
 * program folder, a FakeHost that records the pane, prompts, errors and editor, and real
 * BuildCommands and ConvertCommands wired to it. A shell script written to converterProgram() is
 * what gets run as the converter. runDialog opens the modal TForm2 through iss2nsiActExecute, acts
 * on it from a zero-delay timer and then closes it. Runs go through BuildCommands, so waitRun
 * spins the event loop until runEnded before anyone looks at the pane, the editor or the prompts.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

#include "build/BuildCommands.h"
#include "convert/ConvertCommands.h"
#include "convert/iss2nsiUnit.h"
#include "core/ProgramDir.h"
#include "support/FakeHost.h"
#include "support/RecordingOpener.h"
#include "support/TestFiles.h"

// Lets MsgResult be a QFETCH column, as in loadsOnlyWhatThisRunWrote.
Q_DECLARE_METATYPE(MsgResult)

namespace {
// Prints a first line, a six-line banner, then what it was given, and writes the .nsi beside
// a lower-case .iss, as the real converter does.
const QByteArray StandIn = R"SH(#!/bin/sh
echo "Stand-in converter"
for i in 2 3 4 5 6 7; do echo "banner line $i"; done
echo "arguments: $#"
echo "source: $1"
echo "folder: $(pwd)"
case "$1" in *.iss) printf 'Name "converted"\n; from %s\n' "$1" > "${1%.iss}.nsi";; esac
echo "done"
)SH";

} // namespace

class TstIss2nsi : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_tmp = nullptr;
    FakeHost *m_host = nullptr;
    RecordingOpener *m_opener = nullptr;
    BuildCommands *m_build = nullptr;
    // Made fresh in init from m_host and m_build, so cleanup deletes it before either of them.
    ConvertCommands *m_commands = nullptr;

    QString tmp(const QString &name) const { return m_tmp->filePath(name); }
    void installConverter(const QByteArray &script = StandIn)
    {
        // Written under the overridden program folder, so each test installs its own converter
        // script.
        writeFile(ConvertCommands::converterProgram(), script, true);
    }

    // Runs the command; the steps act on the open dialog, which is then closed.
    bool runDialog(const std::function<void(TForm2 *)> &steps)
    {
        bool opened = false;
        // A local timer: when the command returns without showing the dialog, the pending
        // step dies with it instead of firing into a later test.
        QTimer timer;
        timer.setSingleShot(true);
        // Fires from the event loop that opening the dialog enters. It records whether the dialog
        // is shown and modal, runs the steps only then, and always clicks Close.
        connect(&timer, &QTimer::timeout, this, [&] {
            TForm2 *dialog = m_commands->form2();
            opened = dialog->isVisible() && dialog->isModal();
            if (opened)
                steps(dialog);
            dialog->BitBtn1->click();
        });
        timer.start(0);
        // Opening the dialog happens here; the timer's zero delay means its step runs while this
        // call is still in progress.
        m_commands->iss2nsiActExecute();
        return opened;
    }

    // The converter runs on in the event loop; its report is shown when runEnded comes.
    void waitRun()
    {
        // Returns at once when no run was started, as with an empty field or a refused
        // replacement.
        if (!m_build->isRunning())
            return;
        QSignalSpy ended(m_build, &BuildCommands::runEnded);
        // Fails the test if runEnded does not come within 120 seconds.
        QVERIFY(ended.wait(120000));
    }

    void convert(const QString &field)
    {
        QVERIFY(runDialog([&](TForm2 *dialog) {
            dialog->FilenameEdit1->setText(field);
            dialog->SpeedButton1->click();
            waitRun();
            QVERIFY(dialog->isVisible()); // stays open after Convert
        }));
    }

private slots:
    void init()
    {
        m_tmp = new QTemporaryDir;
        // The override is set before the commands are made, so converterProgram() and
        // converterDir() lie inside the temporary folder.
        setProgramDirOverride(m_tmp->filePath("program"));
        m_host = new FakeHost;
        m_opener = new RecordingOpener;
        m_build = new BuildCommands(*m_host, *m_host, *m_opener);
        m_commands = new ConvertCommands(*m_host, *m_host, *m_build);
        m_host->widget()->show();
    }
    void cleanup()
    {
        delete m_commands;
        delete m_build;
        delete m_opener;
        delete m_host;
        // The override is cleared before the temporary folder goes, so no later test sees a path
        // into it.
        setProgramDirOverride(QString());
        delete m_tmp;
    }

    void dialogLayout()
    {
        TForm2 *dialog = m_commands->form2();
        QCOMPARE(dialog->objectName(), QString("Form2"));
        QCOMPARE(dialog->windowTitle(), QString("iss to nsi converter"));
        QCOMPARE(dialog->size(), QSize(321, 105));
        QCOMPARE(dialog->parentWidget(), m_host->ownerWindow());
        QCOMPARE(dialog->findChild<QLabel *>("Label1")->text(), QString("Choose location of *.iss file"));
        QVERIFY(dialog->Label1->font().bold());
        QCOMPARE(dialog->findChild<QWidget *>("FilenameEdit1")->geometry(), QRect(8, 32, 305, 21));
        QCOMPARE(dialog->findChild<QPushButton *>("SpeedButton1")->text(), QString("Convert"));
        QCOMPARE(dialog->findChild<QPushButton *>("BitBtn1")->text(), QString("Close"));
        QCOMPARE(m_commands->form2(), dialog); // made once
    }

    void convertFlow_data()
    {
        QTest::addColumn<QString>("iss");
        QTest::addColumn<bool>("quoted");
        QTest::newRow("plain") << "setups/demo.iss" << false;
        QTest::newRow("blanks, quoted") << "my setups/demo script.iss" << true;
        QTest::newRow("folder Mission") << "Mission/demo.iss" << false;
        QTest::newRow("quoted folder Mission") << "My Mission/mission.iss" << true;
    }
    void convertFlow()
    {
        QFETCH(QString, iss);
        QFETCH(bool, quoted);
        installConverter();
        const QString source = tmp(iss);
        writeFile(source, "[Setup]\n");
        // chopped(3) drops "iss", so tmp("setups/demo.iss") gives the same path ending in
        // demo.nsi.
        const QString nsi = source.chopped(3) + "nsi";
        m_host->pane()->setPlainText("old report");

        // Quoted rows wrap the path in double quotes, as the field holds a command line.
        convert(quoted ? '"' + source + '"' : source);

        const QStringList pane = m_host->pane()->toPlainText().split('\n');
        // The first line is kept and the six banner lines dropped. "arguments: 1" shows the quoted
        // path reached the converter as one argument without its quotes, and the run's folder is
        // the converter's.
        const QStringList expected{"Stand-in converter", "arguments: 1", "source: " + source,
                                   "folder: " + QDir::cleanPath(ConvertCommands::converterDir()), "done"};
        QCOMPARE(pane, expected);
        QVERIFY(m_host->errors.isEmpty());
        QVERIFY(m_host->fakePrompter.messages.isEmpty());
        QCOMPARE(m_host->ScriptFileName, nsi);
        // The editor holds exactly the .nsi that StandIn wrote beside the source.
        QCOMPARE(m_host->editorText, "Name \"converted\"\n; from " + source + "\n");
        QCOMPARE(m_host->busyCalls.size(), 2);
    }

    // The converter that ships: the script it writes is loaded and its report starts with what
    // matters, the banner gone.
    void convertsWithTheRealConverter()
    {
        QDir().mkpath(ConvertCommands::converterDir());
        QVERIFY(QFile::copy(QStringLiteral(ISS2NSI_PROGRAM), ConvertCommands::converterProgram()));
        const QString source = tmp("my setup/Demo App.iss");
        writeFile(tmp("my setup/app.txt"), "payload");
        // CRLF lines and a [Code] section, which must give the note expected right after the
        // pane's first line.
        writeFile(source,
                  "[Setup]\r\nAppName=Demo App\r\nAppVersion=1.2\r\nDefaultDirName={autopf}\\Demo App\r\n"
                  "[Files]\r\nSource: \"app.txt\"; DestDir: \"{app}\"\r\n[Code]\r\nprocedure X; begin end;\r\n");
        convert('"' + source + '"'); // the field holds a command line: blanks need quotes

        QVERIFY2(m_host->errors.isEmpty(), qPrintable(m_host->errors.join('\n')));
        QCOMPARE(m_host->ScriptFileName, tmp("my setup/Demo App.nsi"));
        QVERIFY(m_host->editorText.contains("Unicode True"));
        QVERIFY(m_host->editorText.contains("MUI2.nsh"));
        QVERIFY(m_host->editorText.contains("Demo App"));
        const QStringList pane = m_host->pane()->toPlainText().split('\n');
        // The pane's first line names the source file.
        QVERIFY2(pane.first().contains("Demo App.iss"), qPrintable(pane.first()));
        // Right after the first line come the converter's notes: here the [Code] section.
        QVERIFY2(pane.value(1).startsWith("Line 8: not converted: [Code]"), qPrintable(pane.join('\n')));
        QVERIFY(pane.last().startsWith("Summary:"));
    }

    void convertAsksToSaveFirst_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<int>("answer"); // MsgResult
        QTest::addColumn<int>("saveAsCalls");
        QTest::addColumn<QString>("saveAsTarget"); // empty: the Save As dialog is cancelled
        QTest::addColumn<bool>("dialogShown");
        // An empty editor asks nothing; a Yes whose Save As is cancelled keeps the text and opens
        // no dialog.
        QTest::newRow("empty editor: no question") << "" << int(MsgResult::Yes) << 0 << "" << true;
        QTest::newRow("No") << "Name x" << int(MsgResult::No) << 0 << "" << true;
        QTest::newRow("Yes, saved") << "Name x" << int(MsgResult::Yes) << 1 << "saved.nsi" << true;
        QTest::newRow("Yes, save cancelled: text kept, no dialog")
            << "Name x" << int(MsgResult::Yes) << 1 << "" << false;
    }
    void convertAsksToSaveFirst()
    {
        QFETCH(QString, editor);
        QFETCH(int, answer);
        QFETCH(int, saveAsCalls);
        QFETCH(QString, saveAsTarget);
        QFETCH(bool, dialogShown);
        m_host->editorText = editor;
        if (!saveAsTarget.isEmpty())
            m_host->saveAsTarget = m_tmp->filePath(saveAsTarget);
        // The answer is queued even when no question comes; it then goes unused.
        m_host->fakePrompter.messageAnswers.enqueue(MsgResult(answer));
        QCOMPARE(runDialog([](TForm2 *) {}), dialogShown);
        QCOMPARE(m_host->saveAsCalls, saveAsCalls);
        // In every row the editor text stays as it was, saved or not.
        QCOMPARE(m_host->editorText, editor);
        if (editor.isEmpty()) {
            QVERIFY(m_host->fakePrompter.messages.isEmpty());
        } else {
            QCOMPARE(m_host->fakePrompter.messages.size(), 1);
            const MessageRequest box = m_host->fakePrompter.messages.first();
            QCOMPARE(box.text, QString("msg8"));
            QCOMPARE(box.caption, QString("Save script?"));
            QCOMPARE(box.icon, MsgIcon::Question);
            QCOMPARE(box.buttons, MsgButtons::YesNo);
        }
    }

    void fieldKeptBetweenUses()
    {
        QVERIFY(runDialog([](TForm2 *dialog) { dialog->FilenameEdit1->setText("/x/kept.iss"); }));
        QString seen;
        // TForm2 is made once, so a second run sees the text left in the field by the first.
        QVERIFY(runDialog([&](TForm2 *dialog) { seen = dialog->FilenameEdit1->text(); }));
        QCOMPARE(seen, QString("/x/kept.iss"));
    }

    void emptyFieldDoesNothing()
    {
        installConverter();
        m_host->pane()->setPlainText("old report");
        convert("");
        // No busy call means no run was started, and the pane keeps its old text.
        QVERIFY(m_host->busyCalls.isEmpty());
        QVERIFY(m_host->fakePrompter.messages.isEmpty());
        QVERIFY(m_host->errors.isEmpty());
        QCOMPARE(m_host->pane()->toPlainText(), QString("old report"));
    }

    void missingConverter_data()
    {
        QTest::addColumn<bool>("nsiExists");
        QTest::newRow("no script at the derived name") << false;
        QTest::newRow("a script already at the derived name") << true;
    }
    void missingConverter()
    {
        QFETCH(bool, nsiExists);
        // A file at demo.nsi makes the command ask whether to replace it before running.
        if (nsiExists)
            writeFile(tmp("demo.nsi"), "Name old\n");
        m_host->ScriptFileName = tmp("before.nsi");
        m_host->editorText = "before";
        m_host->pane()->setPlainText("1\n2\n3");
        m_host->fakePrompter.messageAnswers << MsgResult::No; // "Save script?"
        if (nsiExists)
            m_host->fakePrompter.messageAnswers << MsgResult::Yes; // replace it
        convert(tmp("demo.iss"));

        // Messages are the save question, the replace question when a file exists, and the start
        // error: 2 or 3 in all.
        QCOMPARE(m_host->fakePrompter.messages.size(), nsiExists ? 3 : 2);
        const MessageRequest box = m_host->fakePrompter.messages.last();
        QCOMPARE(box.caption, QString("RunCaptured Error"));
        QCOMPARE(box.icon, MsgIcon::None);
        QVERIFY2(box.text.contains("No such file or directory"), qPrintable(box.text));
        // An old script at the derived name is not this run's: the editor keeps its text.
        QVERIFY(m_host->errors.isEmpty());
        // A converter that cannot be started leaves the pane, the file name and the editor as they
        // were.
        QCOMPARE(m_host->pane()->toPlainText(), QString("1\n2\n3"));
        QCOMPARE(m_host->ScriptFileName, tmp("before.nsi"));
        QCOMPARE(m_host->editorText, QString("before"));
    }

    void shortReportKeepsFirstLine()
    {
        // A report of one line loses nothing, as there is no banner after it.
        installConverter("#!/bin/sh\necho only line\necho 'Name x' > \"${1%.iss}.nsi\"\n");
        convert(tmp("x.iss"));
        QCOMPARE(m_host->pane()->toPlainText(), QString("only line"));
        QCOMPARE(m_host->ScriptFileName, tmp("x.nsi"));
    }

    void longReportLosesOnlyTheBanner()
    {
        // Long enough for the pane to hold several lines per block.
        installConverter("#!/bin/sh\necho first\nfor i in 2 3 4 5 6 7; do echo banner; done\n"
                         "i=0; while [ $i -lt 5000 ]; do echo \"rest $i\"; i=$((i+1)); done\n");
        convert(tmp("x.iss"));
        const QStringList lines = m_host->pane()->toPlainText().split('\n');
        // 5001 lines are "first" and the 5000 "rest" lines; all six banner lines are gone.
        QCOMPARE(lines.size(), 5001);
        QCOMPARE(lines[0], QString("first"));
        QCOMPARE(lines[1], QString("rest 0"));
        QCOMPARE(lines.last(), QString("rest 4999"));
    }

    // Only a script this run wrote is loaded: the converter ended with status 0 and the file
    // at the derived name is a new one. An existing one is replaced only when the user says so,
    // and the converter is then told to replace it.
    void loadsOnlyWhatThisRunWrote_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("stale");        // an older script at the derived name
        QTest::addColumn<MsgResult>("replace"); // the answer when asked
        QTest::addColumn<QString>("run");       // what the stand-in does after its report
        QTest::addColumn<QString>("loaded");    // the editor's text afterwards
        QTest::addColumn<bool>("error");
        // The script takes its last argument as src and writes the .nsi beside it, so a --force
        // before the path does not change the target.
        const QString write = QStringLiteral("printf 'Name fresh\\n' > \"${src%.*}.nsi\"");
        QTest::newRow("fresh") << "demo.iss" << false << MsgResult::No << write << "Name fresh\n" << false;
        // DEMO.ISS gives DEMO.nsi both here and in the script, so the derived name keeps the case
        // of the base name.
        QTest::newRow("upper-case extension") << "DEMO.ISS" << false << MsgResult::No << write << "Name fresh\n"
                                              << false;
        QTest::newRow("replace accepted") << "demo.iss" << true << MsgResult::Yes << write << "Name fresh\n" << false;
        QTest::newRow("replace refused: not run") << "demo.iss" << true << MsgResult::No << write << "before" << false;
        QTest::newRow("exit status 1, stale script") << "demo.iss" << true << MsgResult::Yes << "exit 1"
                                                     << "before" << false;
        QTest::newRow("written, then exit status 2") << "demo.iss" << false << MsgResult::No << write + "; exit 2"
                                                     << "before" << false;
        QTest::newRow("written, then killed") << "demo.iss" << false << MsgResult::No << write + "; kill -9 $$"
                                              << "before" << false;
        // Status 0 with no new file gives one error naming the .nsi, even when an old file sits
        // there.
        QTest::newRow("status 0, nothing written, stale script") << "demo.iss" << true << MsgResult::Yes << "exit 0"
                                                                 << "before" << true;
        QTest::newRow("status 0, nothing written") << "demo.iss" << false << MsgResult::No << "exit 0"
                                                   << "before" << true;
    }
    void loadsOnlyWhatThisRunWrote()
    {
        QFETCH(QString, field);
        QFETCH(bool, stale);
        QFETCH(MsgResult, replace);
        QFETCH(QString, run);
        QFETCH(QString, loaded);
        QFETCH(bool, error);
        // The script echoes all its arguments first, so the pane's first line shows whether
        // --force was passed.
        installConverter("#!/bin/sh\necho \"arguments: $*\"\nfor a; do src=\"$a\"; done\n" + run.toUtf8() + "\n");
        // section() keeps the part before the first dot, so demo.iss gives tmp("demo.nsi").
        const QString nsi = tmp(field.section(QLatin1Char('.'), 0, 0) + ".nsi");
        if (stale)
            writeFile(nsi, "Name stale\n");
        m_host->ScriptFileName = tmp("before.nsi");
        m_host->editorText = "before";
        m_host->fakePrompter.messageAnswers << MsgResult::No; // "Save script?"
        m_host->fakePrompter.messageAnswers << replace;
        convert(tmp(field));

        const qsizetype asked = m_host->fakePrompter.messages.size();
        // The save question is always asked; the replace question is asked only when a stale file
        // is there.
        QCOMPARE(asked, stale ? 2 : 1);
        if (stale) {
            const MessageRequest &box = m_host->fakePrompter.messages.last();
            QCOMPARE(box.text, nsi + " already exists.\nDo you want to replace it?");
            QCOMPARE(box.buttons, MsgButtons::YesNo);
        }
        // The converter runs unless a stale file was there and replacing it was refused.
        const bool ran = !stale || replace == MsgResult::Yes;
        QCOMPARE(m_host->busyCalls.isEmpty(), !ran);
        if (ran) // told to replace exactly when there was something to replace
            QCOMPARE(m_host->pane()->toPlainText().split('\n').first(),
                     "arguments: " + QString(stale ? "--force " : "") + tmp(field));
        QCOMPARE(m_host->editorText, loaded);
        // Only a loaded script changes the file name.
        QCOMPARE(m_host->ScriptFileName, loaded == "before" ? tmp("before.nsi") : nsi);
        QCOMPARE(m_host->errors.size(), error ? 1 : 0);
        if (error)
            QVERIFY2(m_host->errors.first().contains(nsi), qPrintable(m_host->errors.first()));
        // When nothing new was loaded, the stale file keeps its 11 bytes, the length of "Name
        // stale\n".
        if (stale && loaded == "before")
            QCOMPARE(QFile(nsi).size(), qint64(QByteArray("Name stale\n").size()));
    }

    void stopConverter()
    {
        // The marker says the first line is written: a child at low priority on a busy machine
        // may take longer than any fixed delay to get there.
        const QString marker = tmp("wrote-first-line");
        // The marker path is single-quoted for the shell, and the endless loop keeps the child
        // running until it is stopped.
        installConverter("#!/bin/sh\necho converting\ntouch '" + marker.toLocal8Bit()
                         + "'\nwhile :; do sleep 1; done\n");
        writeFile(tmp("demo.nsi"), "Name stale\n");
        m_host->fakePrompter.messageAnswers << MsgResult::Yes; // replace it
        bool closable = true;
        // When the child starts, a 200 ms timer waits up to 10 seconds for the marker, notes
        // whether Close is enabled, and presses Esc in the field's line edit.
        connect(&m_build->runner(), &ProcessRunner::started, this, [&] {
            QTimer::singleShot(200, this, [&] {
                QVERIFY(QTest::qWaitFor([&] { return QFile::exists(marker); }, 10000));
                TForm2 *dialog = m_commands->form2();
                // Close must be disabled while the converter runs.
                closable = dialog->BitBtn1->isEnabled();
                QTest::keyClick(dialog->FilenameEdit1->lineEdit(), Qt::Key_Escape);
            });
        });
        bool openAfterStop = false;
        QVERIFY(runDialog([&](TForm2 *dialog) {
            dialog->FilenameEdit1->setText(tmp("demo.iss"));
            dialog->SpeedButton1->click();
            waitRun();
            openAfterStop = dialog->isVisible(); // Esc stopped the child, not the dialog
        }));
        QVERIFY(!closable);
        QVERIFY(openAfterStop);
        // After what the child printed, the pane ends with BuildCommands::stoppedLine().
        QCOMPARE(m_host->pane()->toPlainText(), "converting\n" + BuildCommands::stoppedLine());
        QVERIFY(m_host->errors.isEmpty());
        QVERIFY(m_host->ScriptFileName.isEmpty()); // nothing loaded
    }

    void browse_data()
    {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "/home/u/demo.iss"
                               << "/home/u/demo.iss";
        // A picked path with a blank goes into the field quoted.
        QTest::newRow("blank gets quotes") << "/home/u/My Setups/demo.iss"
                                           << "\"/home/u/My Setups/demo.iss\"";
        // A cancelled pick leaves the field as it was, quotes included.
        QTest::newRow("cancelled") << ""
                                   << "\"/kept/a b.iss\"";
    }
    void browse()
    {
        QFETCH(QString, picked);
        QFETCH(QString, field);
        TForm2 *dialog = m_commands->form2();
        dialog->FilenameEdit1->setText("\"/kept/a b.iss\"");
        m_host->fakePrompter.openAnswers.enqueue(picked);
        // The edit's button opens the file prompt.
        dialog->FilenameEdit1->button()->click();
        QCOMPARE(m_host->fakePrompter.openRequests.size(), 1);
        QCOMPARE(m_host->fakePrompter.openRequests[0].filter, QString("Inno Setup files (*.iss)"));
        // The prompt starts at the field's path with its quotes removed.
        QCOMPARE(m_host->fakePrompter.openRequests[0].initialPath, QString("/kept/a b.iss"));
        QCOMPARE(dialog->FilenameEdit1->text(), field);
    }
};

QTEST_MAIN(TstIss2nsi)
#include "tst_iss2nsi.moc"
