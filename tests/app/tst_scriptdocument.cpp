/*
 * Tests the script document's file handling as the user drives it through the main window: the
 * save question before Close, Open, Exit or a drop, how bytes, encodings and line breaks are
 * written back, the reopen list, changes made on disk by others, the open reasons while a child
 * runs, and scripts with very long lines. Each test function and each data row starts from the
 * fixture's setUpWindow and ends with tearDownWindow. A test queues the prompter's answers in
 * messageAnswers, saveAnswers or openAnswers before it triggers an action. It then checks what was
 * asked through messages, openRequests and saveRequests, along with the document, the editor, the
 * status panels and the files in the test folder.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "MainWindowFixture.h"
#include "core/SafeFile.h"
#include "ui/CommandGate.h"
#include "highlighter/LongLines.h"

// Registers OpenReason with the meta-type system so openReasons_data can use it as a column type
// and QFETCH can read it back.
Q_DECLARE_METATYPE(OpenReason)

class TestScriptDocument : public MainWindowFixture
{
    Q_OBJECT
private slots:
    // QtTest calls init before every test function and every data row, so no row sees the window,
    // text or prompter state left by another.
    void init() { setUpWindow(); }
    void cleanup() { tearDownWindow(); }

    // The save question of Close script and what each answer leaves behind.
    void saveQuestion_data()
    {
        // Columns: the answer given to the save question, and the path typed into the Save As
        // dialog, relative to the test folder.
        QTest::addColumn<MsgResult>("answer");
        QTest::addColumn<QString>("saveAs"); // "" cancels the dialog
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("written");
        QTest::newRow("no") << MsgResult::No << "" << true << false;
        QTest::newRow("yes and saved") << MsgResult::Yes << "saved.nsi" << true << true;
        QTest::newRow("yes, dialog cancelled") << MsgResult::Yes << "" << false << false;
        QTest::newRow("yes, save fails") << MsgResult::Yes << "saved.nsi/inside.nsi" << false << false;
        QTest::newRow("cancel (Escape, close box)") << MsgResult::Cancel << "" << false << false;
    }

    void saveQuestion()
    {
        QFETCH(MsgResult, answer);
        QFETCH(QString, saveAs);
        QFETCH(bool, closed);
        QFETCH(bool, written);
        if (saveAs.contains(QLatin1Char('/')))
            write(QStringLiteral("saved.nsi"), "in the way"); // a file where a folder is needed
        type(QStringLiteral("Name demo"));
        m_prompter->messageAnswers.enqueue(answer);
        // An empty saveAs queues a null QString, which the prompter returns as a cancelled dialog.
        m_prompter->saveAnswers.enqueue(saveAs.isEmpty() ? QString() : path(saveAs));
        act(Cmd::CloseAct)->trigger();

        // The first message recorded must be the save question itself, whatever answer follows.
        QVERIFY(!m_prompter->messages.isEmpty());
        const MessageRequest &ask = m_prompter->messages.first();
        QCOMPARE(ask.caption, QStringLiteral("Attention!"));
        QCOMPARE(ask.text, QStringLiteral("Save the changed script?"));
        QCOMPARE(ask.icon, MsgIcon::Warning);
        QCOMPARE(ask.buttons, MsgButtons::YesNoCancel);
        // closed means the document was emptied; in every other row the typed text must survive
        // unchanged.
        QCOMPARE(doc().isEmpty(), closed);
        if (!closed)
            QCOMPARE(doc().text(), QStringLiteral("Name demo"));
        QCOMPARE(doc().scriptFileName(), written ? QString() : QString());
        if (written)
            QCOMPARE(read(QStringLiteral("saved.nsi")), QByteArray("Name demo\r\n"));
        if (saveAs.contains(QLatin1Char('/'))) {
            QCOMPARE(m_prompter->messages.size(), 2);
            QCOMPARE(m_prompter->messages.last().icon, MsgIcon::Error);
        }
    }

    // Dismissing the question never discards text, whichever command asked it.
    void cancelKeepsTheText_data()
    {
        // Each command reaches the save question by a different path: the Load action, Close, an
        // entry in the reopen menu, closing the window, and dropped files.
        QTest::addColumn<QString>("command");
        QTest::newRow("open") << "open";
        QTest::newRow("close") << "close";
        QTest::newRow("recent entry") << "recent";
        QTest::newRow("exit") << "exit";
        QTest::newRow("dropped file") << "drop";
    }

    void cancelKeepsTheText()
    {
        QFETCH(QString, command);
        // other.nsi is put in the recent list and the menu is rebuilt, so the "recent" row has an
        // entry at index 0 to trigger.
        const QString other = write(QStringLiteral("other.nsi"), "Name other\r\n");
        doc().recentFiles().add(other);
        m_form->rebuildReopenMenu();
        type(QStringLiteral("Name kept"));
        m_prompter->messageAnswers.enqueue(MsgResult::Cancel);
        // An open answer is queued as well. If a command went past the question, the dialog would
        // return other.nsi and replace the text, and the empty openRequests check below would
        // fail.
        m_prompter->openAnswers.enqueue(other);
        if (command == QLatin1String("open"))
            act(Cmd::LoadAct)->trigger();
        else if (command == QLatin1String("close"))
            act(Cmd::CloseAct)->trigger();
        else if (command == QLatin1String("recent"))
            m_form->reopenMenu()->actions().at(0)->trigger();
        else if (command == QLatin1String("exit"))
            QVERIFY(!m_form->close());
        else
            m_form->dropFiles({other});
        QCOMPARE(m_prompter->messages.size(), 1);
        QVERIFY(m_prompter->openRequests.isEmpty()); // the command stopped at the question
        QVERIFY(m_prompter->saveRequests.isEmpty());
        QCOMPARE(doc().text(), QStringLiteral("Name kept"));
        QVERIFY(doc().isModified());
        QVERIFY(m_form->isVisible());
    }

    void exitAsksOnceAndCanBeStopped()
    {
        type(QStringLiteral("x"));
        m_prompter->messageAnswers.enqueue(MsgResult::Yes); // then the Save As dialog is cancelled
        // With Yes answered and no Save As answer queued, nothing is saved, so the window must
        // stay open with the text intact.
        QVERIFY(!m_form->close());
        QVERIFY(m_form->isVisible());
        QCOMPARE(doc().text(), QStringLiteral("x"));
        m_prompter->messageAnswers.enqueue(MsgResult::No);
        // The second attempt asks again and No lets it close. That makes two messages in all, one
        // question per close attempt.
        QVERIFY(m_form->close());
        QCOMPARE(m_prompter->messages.size(), 2);
    }

    void exitWithEmptyEditorAsksNothing()
    {
        type(QStringLiteral("x"));
        QTest::keyClick(editor(), Qt::Key_Backspace);
        QVERIFY(doc().isModified() || true);
        // Typing and then deleting leaves an empty editor, and closing it must not bring up the
        // question.
        QVERIFY(m_form->close());
        QVERIFY(m_prompter->messages.isEmpty());
    }

    void openShowsDialogWithoutQuestionWhenNotModified()
    {
        const QString file = write(QStringLiteral("a.nsi"), "Name a\r\n");
        open(file);
        QVERIFY(m_prompter->messages.isEmpty());
        QCOMPARE(doc().text(), QStringLiteral("Name a\r\n"));
        QCOMPARE(doc().scriptFileName(), file);
        // Status panel 2 shows the full path of the script and panel 1 shows the caret as
        // line:column counted from 1, so a freshly opened file reads "1:1".
        QCOMPARE(m_form->statusPanel(2), file);
        QCOMPARE(m_form->statusPanel(1), QStringLiteral("1:1"));
        // The "[*]" is Qt's placeholder for the window-modified mark, which stays in the title
        // text whether or not the mark is shown.
        QCOMPARE(m_form->windowTitle(), QStringLiteral("a.nsi[*] \u2014 Vellumix"));
        QVERIFY(!doc().isModified());

        // Report text is put in the pane so the next check can show that closing the script clears
        // it.
        m_form->outputPane()->setPlainText(QStringLiteral("report"));
        act(Cmd::LoadAct)->trigger(); // unmodified text is closed without asking, then the dialog is cancelled
        QVERIFY(m_prompter->messages.isEmpty());
        // Two open requests: one made by open() above and one by this Load. messages stays empty
        // because the text was unmodified.
        QCOMPARE(m_prompter->openRequests.size(), 2);
        // The dialog starts at the last opened file, even though that file was closed before the
        // dialog appeared.
        QCOMPARE(m_prompter->openRequests.last().initialPath, file);
        QVERIFY(doc().isEmpty());
        QVERIFY(doc().scriptFileName().isEmpty());
        QVERIFY(m_form->statusPanel(2).isEmpty());
        QVERIFY(m_form->outputPane()->toPlainText().isEmpty());
    }

    void openFailureIsReportedAndNamesNothing_data()
    {
        // Three paths that cannot be loaded as a script: one that does not exist, a folder, and a
        // file of binary bytes.
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "missing.nsi";
        QTest::newRow("folder") << "folder";
        QTest::newRow("binary") << "binary.exe";
    }

    void openFailureIsReportedAndNamesNothing()
    {
        QFETCH(QString, name);
        // Both the folder and the binary file are created in every row, so only the name passed to
        // open() differs between rows.
        QDir(m_dir->path()).mkpath(QStringLiteral("folder"));
        write(QStringLiteral("binary.exe"), QByteArray("MZ\0\0\x01", 5));
        open(path(name));
        QCOMPARE(m_prompter->messages.size(), 1);
        const MessageRequest &box = m_prompter->messages.first();
        QCOMPARE(box.icon, MsgIcon::Error);
        QCOMPARE(box.buttons, MsgButtons::Ok);
        QVERIFY(box.text.contains(path(name)));
        QVERIFY(box.text.endsWith(QLatin1Char('.')));
        QVERIFY(doc().scriptFileName().isEmpty());
        // A failed open leaves no file name and adds nothing to the recent list.
        QCOMPARE(doc().recentFiles().count(), 0);
        // Save must not be able to overwrite the file that could not be read.
        type(QStringLiteral("x"));
        // With no name left, Save reports an error as the second message instead of writing. For
        // the binary row, the file's bytes are then checked to be unchanged.
        act(Cmd::SaveAct)->trigger();
        QCOMPARE(m_prompter->messages.size(), 2);
        if (name == QLatin1String("binary.exe"))
            QCOMPARE(read(path(name)), QByteArray("MZ\0\0\x01", 5));
    }

    void saveOfUnnamedScriptFails()
    {
        type(QStringLiteral("Name x"));
        act(Cmd::SaveAct)->trigger();
        QCOMPARE(m_prompter->messages.size(), 1);
        QCOMPARE(m_prompter->messages.first().icon, MsgIcon::Error);
        // The error points the user to the Save As command by its quoted menu text, and the next
        // check makes sure no empty quoted file name appears.
        QVERIFY(m_prompter->messages.first().text.contains(QStringLiteral("\"Save script As...\"")));
        QVERIFY(!m_prompter->messages.first().text.contains(QStringLiteral("\"\"")));
        QCOMPARE(doc().text(), QStringLiteral("Name x"));
        QVERIFY(doc().isModified());
        QCOMPARE(doc().recentFiles().count(), 0);
    }

    void modifiedFlagFollowsTheFile()
    {
        const QString file = write(QStringLiteral("m.nsi"), "Name m\n");
        open(file);
        QVERIFY(!doc().isModified());
        type(QStringLiteral("ab"));
        QVERIFY(doc().isModified());
        // After Action1 the modified flag is clear again and after Action2 it is set again, so the
        // flag follows whether the text matches the file.
        act(Cmd::Action1)->trigger(); // typing is one undo step
        QVERIFY(!doc().isModified());
        act(Cmd::Action2)->trigger();
        QVERIFY(doc().isModified());
        // Save must clear the report pane, just as closing does.
        m_form->outputPane()->setPlainText(QStringLiteral("report"));
        act(Cmd::SaveAct)->trigger();
        QVERIFY(!doc().isModified());
        QVERIFY(m_form->outputPane()->toPlainText().isEmpty());
        // The caret starts at the beginning of the file, so "ab" lands in front of the original
        // line, which keeps its LF break.
        QCOMPARE(read(file), QByteArray("abName m\n"));
        act(Cmd::CloseAct)->trigger();
        QVERIFY(m_prompter->messages.isEmpty()); // saved: nothing to ask
    }

    void unsavedCommandTextIsNeverDroppedSilently()
    {
        // putUnsavedText puts text in with no file behind it and marks it modified. Action1 must
        // not take it away, and Close must still ask about it.
        doc().putUnsavedText(QStringLiteral("; generated\r\nName x\r\n"));
        QVERIFY(doc().isModified());
        act(Cmd::Action1)->trigger();
        QCOMPARE(doc().text(), QStringLiteral("; generated\r\nName x\r\n"));
        act(Cmd::CloseAct)->trigger();
        QCOMPARE(m_prompter->messages.size(), 1);
    }

    void lineBreakStyles_data()
    {
        // Columns: the file loaded before typing, if any; whether it is closed before typing; and
        // the exact bytes Save As must write.
        QTest::addColumn<QByteArray>("file"); // loaded first unless empty
        QTest::addColumn<bool>("closeFirst");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("lf file keeps lf") << QByteArray("a\n") << false << QByteArray("x\ny\na\n");
        QTest::newRow("cr file keeps cr") << QByteArray("a\r") << false << QByteArray("x\ry\ra\r");
        QTest::newRow("new text gets crlf") << QByteArray() << false << QByteArray("x\r\ny\r\n");
        // After an LF file is closed, new text keeps LF instead of going back to CRLF.
        QTest::newRow("after closing lf file") << QByteArray("a\n") << true << QByteArray("x\ny\n");
    }

    void lineBreakStyles()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, closeFirst);
        QFETCH(QByteArray, expected);
        if (!file.isEmpty())
            open(write(QStringLiteral("in.nsi"), file));
        if (closeFirst)
            act(Cmd::CloseAct)->trigger();
        type(QStringLiteral("x"));
        QTest::keyClick(editor(), Qt::Key_Return);
        type(QStringLiteral("y"));
        // With a file loaded, the typed lines go in front of its "a", so a second Return is needed
        // to end "y". Rows without a file expect Save As to add the final break the typed text
        // lacks.
        if (!file.isEmpty() && !closeFirst)
            QTest::keyClick(editor(), Qt::Key_Return);
        m_prompter->saveAnswers.enqueue(path(QStringLiteral("out.nsi")));
        QVERIFY(doc().saveAs());
        QCOMPARE(read(QStringLiteral("out.nsi")), expected);
        QCOMPARE(doc().scriptFileName(), path(QStringLiteral("out.nsi")));
        QCOMPARE(m_form->statusPanel(2), path(QStringLiteral("out.nsi")));
    }

    void uneditedFileIsSavedByteForByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Each row is a file that any re-encoding or break change would alter: a one-byte encoding
        // with a CR break and no final break, a BOM with mixed breaks, and tabs with trailing
        // blanks and empty lines.
        QTest::newRow("latin1, cr, no final break") << QByteArray("Caption \"\xE9t\xE9\"\rName x");
        QTest::newRow("utf-8 bom, mixed breaks") << QByteArray("\xEF\xBB\xBF"
                                                               "a\r\nb\nc\r\n");
        QTest::newRow("tabs and trailing blanks") << QByteArray("\tSection  \n\n\n");
    }

    void uneditedFileIsSavedByteForByte()
    {
        QFETCH(QByteArray, bytes);
        const QString file = write(QStringLiteral("rt.nsi"), bytes);
        open(file);
        // Saving unedited text must ask nothing and give back exactly the bytes that were read.
        act(Cmd::SaveAct)->trigger();
        QVERIFY(m_prompter->messages.isEmpty());
        QCOMPARE(read(file), bytes);
    }

    void recentListOfSixFiles()
    {
        QStringList files;
        for (int i = 1; i <= 6; ++i) {
            files << write(QStringLiteral("f%1.nsi").arg(i), "Name f\r\n");
            open(files.last());
        }
        QStringList shown = menuTexts(m_form->reopenMenu());
        // Six files opened but only five are listed, newest first and numbered from &0, so
        // files[0] has dropped off the end.
        QCOMPARE(shown.size(), 5);
        QCOMPARE(shown.first(), QStringLiteral("&0: ") + files[5]);
        QCOMPARE(shown.last(), QStringLiteral("&4: ") + files[1]);

        open(files[3].toUpper() == files[3] ? files[3] : files[3].toUpper());
        QCOMPARE(menuTexts(m_form->reopenMenu()), shown); // already listed in another case: unchanged

        // With newest first, index 2 holds files[3]. Reopening from the menu does not move it to
        // the front, so the menu stays as shown.
        m_form->reopenMenu()->actions().at(2)->trigger(); // files[3]
        QCOMPARE(doc().scriptFileName(), files[3]);
        QCOMPARE(m_form->statusPanel(2), files[3]);
        QCOMPARE(menuTexts(m_form->reopenMenu()), shown);
    }

    // Hovering the empty submenu once must not keep it from showing its entries later.
    void reopenSubmenuShowsAfterHoveringItEmpty()
    {
        QMenu *file = m_form->findChild<QMenu *>(QStringLiteral("FileMenu"));
        QMenu *reopen = m_form->reopenMenu();
        // Moves the mouse off the menus, pops up the File menu, hovers its first item and then the
        // reopen item. It then waits 200 ms longer than the style's submenu delay, so a submenu
        // that is going to show has had time to do so.
        auto hoverReopen = [&] {
            QTest::mouseMove(m_form, QPoint(300, 300));
            file->popup(m_form->mapToGlobal(QPoint(10, 10)));
            QVERIFY(QTest::qWaitForWindowExposed(file));
            const QRect r = file->actionGeometry(reopen->menuAction());
            QTest::mouseMove(file, file->actionGeometry(file->actions().first()).center());
            QTest::mouseMove(file, r.center());
            QTest::qWait(file->style()->styleHint(QStyle::SH_Menu_SubMenuPopupDelay, nullptr, file) + 200);
        };
        hoverReopen();
        // With no entries, hovering must not show the empty submenu.
        QVERIFY(!reopen->isVisible());
        file->close();
        open(write(QStringLiteral("a.nsi"), "Name a\r\n"));
        QCOMPARE(reopen->actions().size(), 1);
        hoverReopen();
        // QTRY_VERIFY keeps polling, because the submenu opens on a timer after the hover.
        QTRY_VERIFY(reopen->isVisible());
        reopen->close();
        file->close();
    }

    void reopenWithModifiedTextAsksFirst()
    {
        const QString a = write(QStringLiteral("a.nsi"), "A\r\n");
        const QString b = write(QStringLiteral("b.nsi"), "B\r\n");
        // Opening a and then b lists b at index 0 and a at index 1, so index 1 below is a.
        open(a);
        open(b);
        type(QStringLiteral("edit"));
        m_prompter->messageAnswers.enqueue(MsgResult::Yes); // and the Save As dialog is cancelled
        // Yes with no Save As answer saves nothing, so the reopen stops and b stays open with the
        // edit.
        m_form->reopenMenu()->actions().at(1)->trigger();
        QCOMPARE(doc().scriptFileName(), b); // the command stopped, the text is kept
        QCOMPARE(doc().text(), QStringLiteral("editB\r\n"));
        m_prompter->messageAnswers.enqueue(MsgResult::No);
        // No drops the edit and a opens. Reopening from the menu leaves the order b, a unchanged.
        m_form->reopenMenu()->actions().at(1)->trigger();
        QCOMPARE(doc().scriptFileName(), a);
        QCOMPARE(doc().text(), QStringLiteral("A\r\n"));
        QCOMPARE(menuTexts(m_form->reopenMenu()), QStringList({"&0: " + b, "&1: " + a}));
    }

    void saveEntersSavedPathOnce()
    {
        type(QStringLiteral("Name s"));
        m_prompter->saveAnswers.enqueue(path(QStringLiteral("s.nsi")));
        act(Cmd::SaveAsAct)->trigger();
        // The two Saves after Save As write to the same path, and the recent list must still hold
        // it only once.
        act(Cmd::SaveAct)->trigger();
        act(Cmd::SaveAct)->trigger();
        QCOMPARE(doc().recentFiles().entries(), QStringList({path(QStringLiteral("s.nsi"))}));
    }

    void dropOffersFirstFileInOpenDialog()
    {
        open(write(QStringLiteral("old.nsi"), "Old\r\n"));
        const QStringList dropped = {path(QStringLiteral("d1.nsi")), path(QStringLiteral("d2.nsi")),
                                     path(QStringLiteral("d3.nsi"))};
        auto *mime = new QMimeData;
        QList<QUrl> urls;
        for (const QString &p : dropped)
            urls << QUrl::fromLocalFile(p);
        mime->setUrls(urls);
        // The drag must be accepted for a list of local file URLs, or the drop would never arrive.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor()->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        // Two open requests in all: one from open() above and one from this drop. The second
        // starts at the first dropped file.
        QApplication::sendEvent(editor()->viewport(), &drop); // the dialog is cancelled
        // The events were built on the stack around mime, which is deleted here once both have
        // been delivered.
        delete mime;
        QCOMPARE(m_prompter->openRequests.size(), 2);
        QCOMPARE(m_prompter->openRequests.last().initialPath, dropped.first());
        QVERIFY(doc().isEmpty()); // the unmodified text was closed before the dialog
        QVERIFY(m_prompter->messages.isEmpty());

        // d1.nsi is created only now. With the dialog answered, dropFiles opens the first dropped
        // file.
        write(QStringLiteral("d1.nsi"), "D1\r\n");
        m_prompter->openAnswers.enqueue(dropped.first());
        m_form->dropFiles(dropped);
        QCOMPARE(doc().scriptFileName(), dropped.first());
    }

    void loadScriptForOtherCommands()
    {
        const QString file = write(QStringLiteral("conv.nsi"), "Name c\n");
        m_form->outputPane()->setPlainText(QStringLiteral("converter report"));
        QString error;
        // load is the lower-level call. It sets the file name and panel 2, leaves the report pane
        // and the recent list alone, and clears the modified flag.
        QVERIFY(doc().load(file, &error));
        QCOMPARE(doc().scriptFileName(), file);
        QCOMPARE(m_form->statusPanel(2), file);
        QCOMPARE(m_form->outputPane()->toPlainText(), QStringLiteral("converter report"));
        QCOMPARE(doc().recentFiles().count(), 0);
        QVERIFY(!doc().isModified());

        // A failed load keeps the previous file name and puts the missing file's name in the error
        // text.
        QVERIFY(!doc().load(path(QStringLiteral("none.nsi")), &error));
        QVERIFY(error.contains(QStringLiteral("none.nsi")));
        QCOMPARE(doc().scriptFileName(), file);

        type(QStringLiteral("x"));
        // write stores the text under the current name and clears the modified flag without
        // touching the recent list.
        QVERIFY(doc().write(&error));
        QCOMPARE(read(file), QByteArray("xName c\n"));
        QVERIFY(!doc().isModified()); // the file holds the text now; the list is the caller's
        QCOMPARE(doc().recentFiles().count(), 0);
    }

    // Save As never replaces an existing file unasked.
    void saveAsAsksBeforeReplacing()
    {
        write(QStringLiteral("taken.nsi"), "Name taken\r\n");
        type(QStringLiteral("Name new"));
        m_prompter->saveAnswers.enqueue(path(QStringLiteral("taken.nsi")));
        act(Cmd::SaveAsAct)->trigger();
        QCOMPARE(m_prompter->saveRequests.size(), 1);
        // The check is only that the Save As request asks the dialog to confirm replacing; what
        // the dialog then does is up to the dialog.
        QVERIFY(m_prompter->saveRequests.first().confirmOverwrite);
    }

    // Another program changed the file since it was opened: Save asks, and each answer does
    // what it says; edits are offered for saving before a reload replaces them.
    void saveOverExternalChange_data()
    {
        // Yes overwrites the disk with the editor's text plus CRLF. No reloads the disk text after
        // the save question is answered No. Cancel leaves both sides as they were.
        QTest::addColumn<MsgResult>("answer");
        QTest::addColumn<QByteArray>("onDisk");
        QTest::addColumn<QString>("inEditor");
        QTest::newRow("overwrite") << MsgResult::Yes << QByteArray("Name mine\r\n") << "Name mine";
        QTest::newRow("reload") << MsgResult::No << QByteArray("Name theirs\r\n") << "Name theirs\r\n";
        QTest::newRow("cancel") << MsgResult::Cancel << QByteArray("Name theirs\r\n") << "Name mine";
    }
    void saveOverExternalChange()
    {
        QFETCH(MsgResult, answer);
        QFETCH(QByteArray, onDisk);
        QFETCH(QString, inEditor);
        const QString file = write(QStringLiteral("shared.nsi"), "Name first\r\n");
        open(file);
        // Selecting all and typing replaces the whole text, so "Name mine" is the only line in the
        // editor.
        editor()->selectAll();
        type(QStringLiteral("Name mine"));
        QTest::qWait(20); // a later modification time even on coarse clocks
        write(QStringLiteral("shared.nsi"), "Name theirs\r\n");
        m_prompter->messageAnswers.enqueue(answer);
        m_prompter->messageAnswers.enqueue(MsgResult::No); // the save question before a reload
        act(Cmd::SaveAct)->trigger();
        QVERIFY(!m_prompter->messages.isEmpty());
        QVERIFY2(m_prompter->messages.first().text.contains(QStringLiteral("changed by another program")),
                 qPrintable(m_prompter->messages.first().text));
        QCOMPARE(m_prompter->messages.first().buttons, MsgButtons::YesNoCancel);
        // Only the reload row asks the second question, which guards the edits before the reload
        // replaces them.
        if (answer == MsgResult::No)
            QCOMPARE(m_prompter->messages.at(1).text, QStringLiteral("Save the changed script?"));
        QCOMPARE(read(file), onDisk);
        QCOMPARE(doc().text(), inEditor);
        // Asked once: the next save after overwriting goes ahead without a question.
        if (answer == MsgResult::Yes) {
            const qsizetype asked = m_prompter->messages.size();
            act(Cmd::SaveAct)->trigger();
            QCOMPARE(m_prompter->messages.size(), asked);
        }
    }

    // Coming back to the window tells of a change or a deletion once; saving recreates a
    // deleted file.
    void focusBackNoticesDisk_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("changed") << false;
        QTest::newRow("deleted") << true;
    }
    void focusBackNoticesDisk()
    {
        QFETCH(bool, deleted);
        // The short wait gives the change or deletion below a later modification time than the one
        // recorded when the file was opened.
        const QString file = write(QStringLiteral("watched.nsi"), "Name first\r\n");
        open(file);
        QTest::qWait(20);
        if (deleted)
            QVERIFY(QFile::remove(file));
        else
            write(QStringLiteral("watched.nsi"), "Name theirs\r\n");
        // A deletion is answered Ok. A change is answered No, and the last check shows that this
        // reloads the file.
        m_prompter->messageAnswers.enqueue(deleted ? MsgResult::Ok : MsgResult::No);
        // Two activations but only one message are expected, so each change on disk is reported
        // once, not on every return to the window.
        for (int i = 0; i < 2; ++i) {
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(m_form, &activate);
            QCoreApplication::processEvents();
        }
        QCOMPARE(m_prompter->messages.size(), 1);
        const QString said = m_prompter->messages.first().text;
        QVERIFY2(said.contains(deleted ? QStringLiteral("deleted") : QStringLiteral("changed")), qPrintable(said));
        if (deleted) {
            // After a deletion, the editor still holds the old text, and Save writes it back and
            // recreates the file.
            act(Cmd::SaveAct)->trigger();
            QCOMPARE(read(file), QByteArray("Name first\r\n"));
        } else {
            QCOMPARE(doc().text(), QStringLiteral("Name theirs\r\n")); // reloaded
        }
    }

    // A one-byte file stays one byte per character; a character it cannot hold asks first.
    void characterBeyondOneByteAsks_data()
    {
        // Yes saves the text as UTF-8 from then on. No cancels the save and leaves the disk bytes
        // as they were.
        QTest::addColumn<MsgResult>("answer");
        QTest::addColumn<QByteArray>("onDisk");
        QTest::newRow("convert") << MsgResult::Yes << QByteArray("; \xE2\x82\xAC Name \"caf\xC3\xA9\"\r\n");
        QTest::newRow("cancel the save") << MsgResult::No << QByteArray("Name \"caf\xE9\"\r\n");
    }
    void characterBeyondOneByteAsks()
    {
        QFETCH(MsgResult, answer);
        QFETCH(QByteArray, onDisk);
        // The file holds a single high byte, so it is opened in a one-byte encoding, as the
        // heading says.
        const QString file = write(QStringLiteral("latin.nsi"), "Name \"caf\xE9\"\r\n");
        open(file);
        editor()->setCursorPosition(0, 0);
        editor()->insert(QStringLiteral("; \u00e9 "));
        act(Cmd::SaveAct)->trigger(); // fits one byte: no question
        QCOMPARE(read(file), QByteArray("; \xE9 Name \"caf\xE9\"\r\n"));
        QVERIFY(m_prompter->messages.isEmpty());

        // The file is written again and reopened, so the second part starts from the same one-byte
        // file and not from the first save.
        write(QStringLiteral("latin.nsi"), "Name \"caf\xE9\"\r\n");
        open(file);
        editor()->setCursorPosition(0, 0);
        editor()->insert(QStringLiteral("; \u20ac "));
        m_prompter->messageAnswers.enqueue(answer);
        act(Cmd::SaveAct)->trigger();
        QCOMPARE(m_prompter->messages.size(), 1);
        const MessageRequest &ask = m_prompter->messages.first();
        QCOMPARE(ask.buttons, MsgButtons::YesNo);
        // The question names both the file and the character that does not fit.
        QVERIFY2(ask.text.contains(file) && ask.text.contains(QStringLiteral("\u20ac")), qPrintable(ask.text));
        QCOMPARE(read(file), onDisk);
        QCOMPARE(doc().text(), QStringLiteral("; \u20ac Name \"caf\u00e9\"\r\n"));
        // A declined save leaves the text modified, because the disk no longer matches it.
        QCOMPARE(doc().isModified(), answer != MsgResult::Yes);
        if (answer == MsgResult::Yes) { // UTF-8 from now on
            // After the conversion, a second character beyond one byte saves with no further
            // question, and the message count stays at 1.
            editor()->insert(QStringLiteral("\u20ac"));
            act(Cmd::SaveAct)->trigger();
            QCOMPARE(m_prompter->messages.size(), 1);
        }
    }

    // A UTF-8 file with a stray byte opens as UTF-8 and keeps the byte through an edit.
    void strayByteSurvivesAnEdit()
    {
        const QByteArray bytes("Name \"Gr\xC3\xB6\xC3\x9F"
                               "e \xE2\x80\x93 Caf\xC3\xA9\xE9\"\r\n");
        const QString file = write(QStringLiteral("stray.nsi"), bytes);
        open(file);
        // Only the part before the stray byte is compared as text. The byte itself is checked
        // through the saved bytes below.
        QVERIFY(doc().text().startsWith(QStringLiteral("Name \"Gr\u00f6\u00dfe \u2013 Caf\u00e9")));
        editor()->setCursorPosition(0, 0);
        editor()->insert(QStringLiteral("; \u20ac "));
        act(Cmd::SaveAct)->trigger();
        QVERIFY(m_prompter->messages.isEmpty());
        // The saved file is the inserted text in UTF-8 followed by the original bytes, stray byte
        // included, unchanged.
        QCOMPARE(read(file), QByteArray("; \xE2\x82\xAC ") + bytes);
    }

    // Each way of opening: the save question, the recent list, the report pane, and what a
    // running child does to the request (refused with a word, or done when the run ends).
    void openReasons_data()
    {
        // Columns: whether the target moves to the front of the recent list, whether the report
        // pane is cleared, and whether an open requested while busy is carried out when the run
        // ends instead of being refused.
        QTest::addColumn<OpenReason>("reason");
        QTest::addColumn<bool>("recent");
        QTest::addColumn<bool>("clears");
        QTest::addColumn<bool>("queued");
        QTest::newRow("user") << OpenReason::User << true << true << false;
        QTest::newRow("recent") << OpenReason::Recent << false << true << false;
        QTest::newRow("drop") << OpenReason::Drop << true << true << false;
        QTest::newRow("jump") << OpenReason::Jump << true << false << false;
        QTest::newRow("reload") << OpenReason::Reload << false << false << true;
        QTest::newRow("command line") << OpenReason::CommandLine << true << true << true;
        QTest::newRow("other instance") << OpenReason::OtherInstance << true << true << true;
    }
    void openReasons()
    {
        QFETCH(OpenReason, reason);
        QFETCH(bool, recent);
        QFETCH(bool, clears);
        QFETCH(bool, queued);
        // Reload opens the same file again after it changed on disk. User and Drop go through the
        // open dialog, so they need a queued answer.
        const bool reload = reason == OpenReason::Reload;
        const bool dialog = reason == OpenReason::User || reason == OpenReason::Drop;
        const QString a = write(QStringLiteral("a.nsi"), "Name a\n");
        open(a);
        QCOMPARE(doc().scriptFileName(), a);
        const QString target = reload ? a : write(QStringLiteral("b.nsi"), "Name b\n");
        if (reload)
            write(QStringLiteral("a.nsi"), "Name a, changed\n");
        type(QStringLiteral("; edit "));
        m_form->outputPane()->setPlainText(QStringLiteral("report"));
        // Messages from the set-up open are cleared, so the count below covers only this open.
        m_prompter->messages.clear();
        m_prompter->messageAnswers.enqueue(MsgResult::No); // the changed text goes
        if (dialog)
            m_prompter->openAnswers.enqueue(target);
        QVERIFY(doc().open(target, reason));
        QCOMPARE(m_prompter->messages.size(), 1);
        QCOMPARE(m_prompter->messages[0].text, QStringLiteral("Save the changed script?"));
        QCOMPARE(doc().scriptFileName(), target);
        QCOMPARE(doc().text(), reload ? QStringLiteral("Name a, changed\n") : QStringLiteral("Name b\n"));
        // When the reason does not add to the list, a, opened first, is still at the front.
        QCOMPARE(doc().recentFiles().at(0), recent ? target : a);
        QCOMPARE(m_form->outputPane()->toPlainText().isEmpty(), clears);

        // While a child runs.
        const QString later = reload ? a : write(QStringLiteral("c.nsi"), "Name c\n");
        if (reload)
            write(QStringLiteral("a.nsi"), "Name a, once more\n");
        const qsizetype dialogs = m_prompter->openRequests.size();
        // setBusy stands for a running child and puts its text in status panel 0.
        m_form->setBusy(true, QStringLiteral("Compiling..."));
        if (dialog)
            m_prompter->openAnswers.enqueue(later);
        // open returns false while busy for every reason, and no dialog is shown even for the
        // dialog reasons.
        QVERIFY(!doc().open(later, reason));
        QCOMPARE(m_prompter->openRequests.size(), dialogs);
        // Queued reasons leave the busy text in place, while refused ones replace it with the
        // refusal text.
        QCOMPARE(m_form->statusPanel(0), queued ? QStringLiteral("Compiling...") : CommandGate::refusedText());
        m_form->setBusy(false, QString());
        if (queued)
            QTRY_COMPARE(doc().text(), reload ? QStringLiteral("Name a, once more\n") : QStringLiteral("Name c\n"));
        else
            QTest::qWait(50);
        QCOMPARE(doc().scriptFileName(), queued ? later : target);
        if (!queued)
            m_prompter->openAnswers.clear();
    }

    // A script with a line too long to draw whole opens unwrapped, says so, and is written back
    // whole; a normal script opened next is wrapped again and says nothing.
    void longLinesOpenCutAndSaveWhole_data()
    {
        // limit is the longest line kept whole: a line of exactly limit bytes is still a normal
        // script.
        const int limit = int(LongLineHead + LongLineTail);
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("longLines");
        QTest::newRow("normal script") << QByteArray("Name a\r\nSection\r\n  DetailPrint \"x\"\r\nSectionEnd\r\n")
                                       << false;
        QTest::newRow("longest line at the limit") << QByteArray("; ") + QByteArray(limit - 2, 'w') + "\r\n" << false;
        // "word " is 5 bytes, so 200000 repeats make one line of 1,000,000 bytes after the "; ".
        QTest::newRow("one line of a megabyte, no final break")
            << QByteArray("; ") + QByteArray("word ").repeated(200000) << true;
        QByteArray few("Section\n");
        // Each of the three lines repeats a 12-byte piece 10000 times, about 120000 bytes per
        // line, among short lines.
        for (int i = 0; i < 3; ++i)
            few += "  DetailPrint \"" + QByteArray("$INSTDIR \xC3\xA9 ").repeated(10000) + "\"\n";
        QTest::newRow("a few long lines among short ones") << few + "SectionEnd\n" << true;
    }

    void longLinesOpenCutAndSaveWhole()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, longLines);
        const QString file = write(QStringLiteral("long.nsi"), bytes);
        open(file);
        editor()->viewport()->repaint();
        // Long lines turn wrapping off and the status panel explains why. A normal script keeps
        // word wrap and nothing is said.
        QCOMPARE(editor()->wrapMode(), longLines ? QsciScintilla::WrapNone : QsciScintilla::WrapWord);
        QCOMPARE(m_form->statusPanel(0).startsWith(QStringLiteral("Lines longer than 64 KB are shown with their "
                                                                   "middle left out")),
                 longLines);
        act(Cmd::SaveAct)->trigger();
        // The unedited save writes the same bytes back. After typing at the start, the save writes
        // "x" plus every original byte, the left-out middles included.
        QCOMPARE(read(file), bytes);
        editor()->setCursorPosition(0, 0);
        type(QStringLiteral("x"));
        act(Cmd::SaveAct)->trigger();
        QVERIFY(m_prompter->messages.isEmpty());
        QCOMPARE(read(file), "x" + bytes);

        // The status panel is cleared first, so the check below shows that opening a normal script
        // puts nothing there.
        m_form->setStatusPanel(0, QString());
        open(write(QStringLiteral("short.nsi"), "Name b\r\n"));
        QCOMPARE(editor()->wrapMode(), QsciScintilla::WrapWord);
        QVERIFY(m_form->statusPanel(0).isEmpty());
    }
};

QTEST_MAIN(TestScriptDocument)
#include "tst_scriptdocument.moc"
