// What a new user meets in the first hour: a template over an opened file, an Open that fails,
// the changed-on-disk questions, Save As and the Reopen list, the boxes' caption.
#include <QPushButton>
#include <QTimer>

#include <sys/stat.h>

#include "MainWindowFixture.h"
#include "app/StatusPanel.h"
#include "templates/TemplateCommands.h"
#include "templates/TmpUnit.h"

class TestMainWindowCommands : public MainWindowFixture
{
    Q_OBJECT

    // Templates (Ctrl+M) with a name typed and Accept pressed.
    void acceptTemplate()
    {
        QTimer::singleShot(0, this, [this] {
            TTmpForm *dialog = m_root->templates().TmpForm();
            QVERIFY(dialog->isVisible());
            dialog->LabeledEdit1->setText(QStringLiteral("Demo"));
            dialog->BitBtn1->click();
        });
        QTest::keyClick(editor(), Qt::Key_M, Qt::ControlModifier);
    }
    void focusBack()
    {
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(m_form, &activate);
        QCoreApplication::processEvents();
    }

private slots:
    void init() { setUpWindow(); }
    void cleanup() { tearDownWindow(); }

    // The template is a new, unnamed script in the line breaks of the document it replaces; the
    // file that was open keeps its text whatever is saved or compiled next.
    void templateOverAnOpenedFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("lineBreak");
        QTest::newRow("CR LF file") << QByteArray("Name keep\r\n") << "\r\n";
        QTest::newRow("LF file") << QByteArray("Name keep\n") << "\n";
        QTest::newRow("CR file") << QByteArray("Name keep\r") << "\r";
    }
    void templateOverAnOpenedFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, lineBreak);
        const QString keep = write(QStringLiteral("keep.nsi"), file);
        open(keep);
        type(QStringLiteral("; mine "));
        m_prompter->messageAnswers.enqueue(MsgResult::No); // "save it first?"
        acceptTemplate();

        QVERIFY(doc().text().startsWith(QLatin1String(";This is just a template.")));
        QVERIFY(doc().scriptFileName().isEmpty());
        QVERIFY(m_form->statusPanel(2).isEmpty());
        QVERIFY(doc().isModified());
        QString other = doc().text();
        other.remove(lineBreak);
        QVERIFY2(!other.contains(QLatin1Char('\r')) && !other.contains(QLatin1Char('\n')), "mixed line breaks");

        act(Cmd::SaveAct)->trigger();
        act(Cmd::CompileAct)->trigger();
        QCOMPARE(read(keep), file);
        QCOMPARE(m_prompter->messages.size(), 3); // the question, no file name to save, none to compile

        // One line more, then saved: one kind of line break in the file.
        editor()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        QTest::keyClick(editor(), Qt::Key_Return);
        type(QStringLiteral("; more"));
        m_prompter->saveAnswers.enqueue(path(QStringLiteral("new.nsi")));
        act(Cmd::SaveAsAct)->trigger();
        QString saved = QString::fromUtf8(read(QStringLiteral("new.nsi")));
        QVERIFY(saved.endsWith(QStringLiteral("; more") + lineBreak));
        saved.remove(lineBreak);
        QVERIFY2(!saved.contains(QLatin1Char('\r')) && !saved.contains(QLatin1Char('\n')), "mixed line breaks");
        QCOMPARE(read(keep), file);
    }

    // A file that cannot be read replaces nothing: the script stays with its name and its edits.
    void failedOpenKeepsTheScript_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("command");
        QTest::newRow("folder") << "folder"
                                << "open";
        QTest::newRow("named pipe") << "pipe.nsi"
                                    << "open";
        QTest::newRow("binary file") << "binary.exe"
                                     << "open";
        QTest::newRow("unreadable") << "locked.nsi"
                                    << "open";
        QTest::newRow("recent entry deleted") << "gone.nsi"
                                              << "reopen";
    }
    void failedOpenKeepsTheScript()
    {
        QFETCH(QString, name);
        QFETCH(QString, command);
        QDir(m_dir->path()).mkpath(QStringLiteral("folder"));
        QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe.nsi"))).constData(), 0600), 0);
        write(QStringLiteral("binary.exe"), QByteArray("MZ\0\0\x01", 5));
        write(QStringLiteral("locked.nsi"), "Name locked\n");
        QFile::setPermissions(path(QStringLiteral("locked.nsi")), {});
        if (name == QLatin1String("locked.nsi") && QFile(path(name)).open(QIODevice::ReadOnly))
            QSKIP("this user reads files without read permission");
        const QString gone = write(QStringLiteral("gone.nsi"), "Name gone\n");
        doc().recentFiles().add(gone);
        m_form->rebuildReopenMenu();
        QVERIFY(QFile::remove(gone));

        const QString mine = write(QStringLiteral("mine.nsi"), "Name mine\r\n");
        open(mine);
        type(QStringLiteral("; edit "));
        m_form->outputPane()->setPlainText(QStringLiteral("report"));
        m_prompter->messageAnswers.enqueue(MsgResult::No); // "save the changed script?"
        if (command == QLatin1String("open")) {
            open(path(name));
        } else {
            const QList<QAction *> entries = m_form->reopenMenu()->actions();
            entries.at(entries.size() - 1)->trigger(); // gone.nsi, below mine.nsi
        }

        QCOMPARE(m_prompter->messages.size(), 2);
        QCOMPARE(m_prompter->messages.last().icon, MsgIcon::Error);
        QVERIFY(m_prompter->messages.last().text.contains(path(name)));
        QCOMPARE(doc().text(), QStringLiteral("; edit Name mine\r\n"));
        QCOMPARE(doc().scriptFileName(), mine);
        QCOMPARE(m_form->statusPanel(2), mine);
        QVERIFY(doc().isModified());
        QCOMPARE(m_form->outputPane()->toPlainText(), QStringLiteral("report"));
        act(Cmd::Action1)->trigger(); // the edit is still there to undo
        QCOMPARE(doc().text(), QStringLiteral("Name mine\r\n"));
    }

    // One answer per state of the file on disk, whichever question asked first; a changed file
    // asks again. "focus" comes back to the window, "save" saves.
    void diskChangeAskedOncePerState_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<MsgResult>("answer");
        QTest::addColumn<bool>("changeAgain");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("askedAgain");
        QTest::newRow("save cancelled, then focus") << "save" << MsgResult::Cancel << false << "focus" << false;
        QTest::newRow("focus kept, then focus") << "focus" << MsgResult::Yes << false << "focus" << false;
        QTest::newRow("focus kept, then save") << "focus" << MsgResult::Yes << false << "save" << false;
        // Cancel there says "decide when saving".
        QTest::newRow("focus cancelled, then save") << "focus" << MsgResult::Cancel << false << "save" << true;
        QTest::newRow("save cancelled, changed again, focus") << "save" << MsgResult::Cancel << true << "focus" << true;
    }
    void diskChangeAskedOncePerState()
    {
        QFETCH(QString, first);
        QFETCH(MsgResult, answer);
        QFETCH(bool, changeAgain);
        QFETCH(QString, second);
        QFETCH(bool, askedAgain);
        const QString file = write(QStringLiteral("shared.nsi"), "Name first\r\n");
        open(file);
        type(QStringLiteral("; mine "));
        QTest::qWait(20); // a later modification time even on coarse clocks
        write(QStringLiteral("shared.nsi"), "Name theirs\r\n");
        auto run = [this](const QString &how) {
            if (how == QLatin1String("save"))
                act(Cmd::SaveAct)->trigger();
            else
                focusBack();
        };

        m_prompter->messageAnswers.enqueue(answer);
        run(first);
        QCOMPARE(m_prompter->messages.size(), 1);
        QVERIFY(m_prompter->messages.first().text.contains(QStringLiteral("changed by another program")));
        if (changeAgain) {
            QTest::qWait(20);
            write(QStringLiteral("shared.nsi"), "Name theirs again\r\n");
        }
        m_prompter->messageAnswers.enqueue(MsgResult::Cancel);
        run(second);
        QCOMPARE(m_prompter->messages.size(), askedAgain ? 2 : 1);
        QCOMPARE(doc().text(), QStringLiteral("; mine Name first\r\n"));
    }

    // Every box names the program as the window does, whatever the program file is called.
    void boxCaptionsNameTheProgram_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("error box") << "SaveAct";  // no file name to save to
        QTest::newRow("plain box") << "TestAct";  // nothing compiled to test
        QTest::newRow("open error") << "LoadAct"; // a missing file
    }
    void boxCaptionsNameTheProgram()
    {
        QFETCH(QString, command);
        type(QStringLiteral("Name x"));
        m_prompter->messageAnswers.enqueue(MsgResult::No);
        m_prompter->openAnswers.enqueue(path(QStringLiteral("missing.nsi")));
        actNamed(command)->trigger();
        QVERIFY(!m_prompter->messages.isEmpty());
        QCOMPARE(m_prompter->messages.last().caption, QStringLiteral("Vellumix"));
        QCOMPARE(m_form->windowTitle().remove(QStringLiteral("[*]")), QStringLiteral("Vellumix"));
    }

    // A script saved under a new name is the first entry of Reopen.
    void saveAsAddsARecentEntry()
    {
        const QString first = write(QStringLiteral("first.nsi"), "Name first\r\n");
        open(first);
        m_prompter->saveAnswers.enqueue(path(QStringLiteral("second.nsi")));
        act(Cmd::SaveAsAct)->trigger();
        QCOMPARE(doc().recentFiles().entries(), QStringList({path(QStringLiteral("second.nsi")), first}));
        QCOMPARE(menuTexts(m_form->reopenMenu()).first(), QStringLiteral("&0: ") + path(QStringLiteral("second.nsi")));
        // Cancelled: nothing added.
        act(Cmd::SaveAsAct)->trigger();
        QCOMPARE(doc().recentFiles().count(), 2);
    }

    // A hint shows whole while it fits beside the caret and the path; only a longer one is cut,
    // with "…", the whole text then its tool tip. The path gives way before the hint does.
    void statusHintShowsWhole()
    {
        m_form->resize(696, 498);
        // The status bar runs under the script only; the outline beside it would take its width.
        act(Cmd::OutlineAct)->trigger();
        const QString path = QStringLiteral("/home/somebody/projects/a rather long folder name/setup.nsi");
        const QString hint = QStringLiteral("Zum nächsten Fehler oder zur nächsten Warnung der letzten Kompilierung");
        m_form->setStatusPanel(2, path);
        m_form->showStatus(hint);
        auto *panel = m_form->findChild<StatusPanel *>(QStringLiteral("mxStatusPanel0"));
        auto *pathPanel = m_form->findChild<StatusPanel *>(QStringLiteral("mxStatusPanel2"));
        QVERIFY(panel && pathPanel);
        QTRY_COMPARE(panel->shownText(), hint);
        QVERIFY(panel->toolTip().isEmpty());
        QVERIFY(pathPanel->shownText().contains(QStringLiteral("…"))); // the path gave way
        QCOMPARE(pathPanel->toolTip(), path);

        const QString longer = QString(hint + QLatin1Char(' ')).repeated(4).trimmed();
        m_form->showStatus(longer);
        QTRY_VERIFY(panel->shownText().endsWith(QStringLiteral("…")));
        QVERIFY(panel->shownText().startsWith(QStringLiteral("Zum nächsten Fehler")));
        QCOMPARE(panel->toolTip(), longer);
        QCOMPARE(m_form->statusPanel(0), longer);
    }
};

QTEST_MAIN(TestMainWindowCommands)
#include "tst_mainwindow_commands.moc"
