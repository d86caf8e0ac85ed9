/*
 * Qt Test suite that drives the fixture's main window through its actions, menus, keys and status
 * panels, and through the options and language files it reads and writes. Each test slot gets a
 * new window from init and loses it in cleanup. Most checks hook QAction::triggered to count which
 * command ran, or read the fixture's prompter, which records messages and open requests and
 * answers queued questions. Tests that need a particular options.ini drop the root and form, write
 * the file, then call makeForm, so the file is there when the window is built. Data-driven slots
 * pair a _data method that adds named columns and rows with a test method that fetches those
 * columns with the same types.
 */
#include <QDockWidget>

#include "MainWindowFixture.h"
#include "app/StatusPanel.h"
#include "ui/CommandGate.h"

// The fixture supplies m_form, editor(), act(), doc(), the prompter and the file helpers; QTest
// runs every private slot as a test, with init and cleanup around each one.
class TestMainWindow : public MainWindowFixture
{
    Q_OBJECT
private slots:
    // QTest calls this before every test function and before every data row, so no row sees text,
    // focus or busy state left by the row before it.
    void init() { setUpWindow(); }
    // QTest calls this after every test function and every row, including those whose checks
    // failed.
    void cleanup() { tearDownWindow(); }

    // Checks the window by looking up children by object name, then checks editor settings; the
    // caret panel reads 1:1 on an empty script, so line and column both count from one.
    void windowLayout()
    {
        QCOMPARE(m_form->objectName(), QStringLiteral("Form1"));
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Vellumix[*]"));
        // QVERIFY2 reports the missing name itself, so a renamed or absent widget is named in the
        // failure.
        for (const char *name : {"MainMemo1", "Memo1", "mxStatusBar1", "Panel1", "Panel2", "Bevel1", "RxSplitter1",
                                 "ActionMainMenuBar1", "ActionToolBar1", "PopupMenu1", "ReopenItem", "AboutForm"})
            QVERIFY2(m_form->findChild<QObject *>(QString::fromLatin1(name)), name);
        QVERIFY(m_form->outputPane()->isReadOnly());
        // A very wide edge column, together with word wrap below, means long lines wrap rather
        // than showing an edge marker at a normal width.
        QCOMPARE(editor()->edgeColumn(), 1000);
        QCOMPARE(editor()->wrapMode(), QsciScintilla::WrapWord);
        QVERIFY(editor()->isUtf8());
        QVERIFY(editor()->marginLineNumbers(0));
        // QFontInfo describes the font actually matched, not the one requested, so this holds only
        // if a fixed-pitch face was found.
        QVERIFY(QFontInfo(m_form->editorFont()).fixedPitch());
        QCOMPARE(m_form->statusPanel(1), QStringLiteral("1:1"));
    }

    // Walks the command table and checks each action's hint, caption, icon and key. A key goes
    // only to the first entry that lists it; a later entry with the same key, or an entry with
    // none, must carry no shortcut. Example: if two entries list Ctrl+L, the first must have
    // Ctrl+L and the second an empty shortcut, so no key maps to two actions.
    void everyCommandIsThere()
    {
        // Keys already given out, in table order.
        QStringList seenKeys;
        for (const CommandEntry &cmd : commandTable()) {
            QAction *a = act(cmd.name);
            QVERIFY2(a, cmd.name);
            QCOMPARE(a->statusTip(), QString::fromUtf8(cmd.hint));
            QCOMPARE(a->text(), QString::fromUtf8(cmd.caption));
            if (cmd.icon)
                QVERIFY2(!a->icon().isNull() && !a->icon().pixmap(16, 16).isNull(), cmd.name);
            // A null shortcut pointer in the table is treated as no key.
            const QString key = cmd.shortcut ? QString::fromLatin1(cmd.shortcut) : QString();
            if (key.isEmpty() || seenKeys.contains(key))
                QVERIFY2(a->shortcut().isEmpty(), cmd.name);
            else
                QCOMPARE(a->shortcuts(), QKeySequence::listFromString(key));
            // Appended even when empty or repeated; the empty string is caught by isEmpty first,
            // so this never changes which branch runs.
            seenKeys << key;
        }
        // The command on Ctrl+Shift+Z in the shortcuts rows has two keys; comparing the lists also
        // checks that Ctrl+Y comes first.
        QCOMPARE(act(Cmd::Action2)->shortcuts(), QList<QKeySequence>({QKeySequence(QStringLiteral("Ctrl+Y")),
                                                                      QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
        // Ctrl+L opens; Close script shows no key that would say otherwise.
        QVERIFY(act(Cmd::CloseAct)->shortcut().isEmpty());
        // The Close menu item must read as its bare caption, with no tab and key after it.
        QCOMPARE(m_form->findChild<ActionItem *>(QStringLiteral("CloseItem"))->shown()->text(),
                 QStringLiteral("&Close script"));
    }

    // Each row gives a menu's object name and its entries in order as menuTexts returns them: the
    // caption, then a tab and the key if there is one, with "-" where a separator sits.
    void menus_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("File") << "FileMenu"
                              << QStringList{"&Open script\tCtrl+L",
                                             "Reopen...",
                                             "-",
                                             "&Save script\tAlt+S",
                                             "S&ave script As...\tCtrl+Alt+S",
                                             "-",
                                             "&Close script",
                                             "-",
                                             "&Print\tCtrl+P",
                                             "Pr&int Setup\tCtrl+Alt+P"};
        QTest::newRow("Edit") << "EditMenu"
                              << QStringList{"&Undo\tCtrl+Z",
                                             "&Redo\tCtrl+Y",
                                             "-",
                                             "&Find / Replace\tCtrl+F",
                                             "Find &next\tF3",
                                             "Find pre&vious\tShift+F3",
                                             "-",
                                             "&Copy\tCtrl+C",
                                             "Cu&t\tCtrl+X",
                                             "&Paste\tCtrl+V",
                                             "-",
                                             "&Select all\tCtrl+A",
                                             "-",
                                             "Go to &definition\tF12",
                                             "&Back\tAlt+Left"};
        QTest::newRow("Tools") << "ToolsMenu"
                               << QStringList{"&Compile script\tCtrl+S",
                                              "&Test *.exe\tCtrl+T",
                                              "Compile &options...",
                                              "&Main script...",
                                              "Save &whole report...",
                                              "Show p&reprocessed script",
                                              "-",
                                              "&Next problem\tF4",
                                              "&Previous problem\tShift+F4",
                                              "&Go to line...\tCtrl+G",
                                              "-",
                                              "Insert color\tShift+F5",
                                              "Insert file name\tShift+F6",
                                              "Quote selection\tCtrl+Q",
                                              "-",
                                              "T&emplates\tCtrl+M",
                                              "-",
                                              "InnoSetup Converter"};
        // Language here is the title of a submenu, and Select &Font has no key.
        QTest::newRow("Options") << "OptionsMenu" << QStringList{"Language", "Select &Font"};
        QTest::newRow("Language") << "LanguageMenu"
                                  << QStringList{"Bosnian", "&English", "&French", "&German", "&Russian", "&Spain"};
        QTest::newRow("Help") << "HelpMenu"
                              << QStringList{"Editor Help\tCtrl+H", "Nsis Help\tF1", "-", "Thornwick web page",
                                             "&About\tCtrl+U"};
        // Cut1, Copy1, Paste1 and Replace1 show their actions' captions.
        QTest::newRow("PopupMenu1") << "PopupMenu1"
                                    << QStringList{"&Undo\tCtrl+Z",         "&Redo\tCtrl+Y", "-",
                                                   "Cut\tCtrl+X",           "Copy\tCtrl+C",  "Paste\tCtrl+V",
                                                   "Find / Replace\tCtrl+F"};
    }

    // Besides the row's own menu, every row also checks the menu bar, where Exit is an entry of
    // the bar itself rather than an item of File.
    void menus()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, items);
        QMenu *m = m_form->findChild<QMenu *>(menu);
        QVERIFY(m);
        QCOMPARE(menuTexts(m), items);
        QStringList bar;
        for (QAction *a : m_form->menuBar()->actions())
            bar << a->text();
        QCOMPARE(bar, QStringList({"&File", "&Edit", "&View", "&Tools", "&Options", "&Help", "Exit"}));
    }

    // The pop-up's own items run the commands and follow their state.
    void popupItemsRunTheirCommands()
    {
        // The pop-up's items are QActions of their own, not the window's commands, so each must be
        // shown to forward its trigger and mirror its command's enabled state.
        auto *popup = m_form->findChild<QMenu *>(QStringLiteral("PopupMenu1"));
        QStringList names;
        for (const QAction *a : popup->actions())
            names << a->objectName();
        // Object names must appear in this exact order, matching the captions in the PopupMenu1
        // row of menus_data.
        QCOMPARE(names, QStringList({"Undo1", "Repeatcommand1", "N3", "Cut1", "Copy1", "Paste1", "Replace1"}));
        // Counts triggers by action object name over all the window's actions, so the map shows
        // exactly which commands ran and how often.
        QMap<QString, int> fired;
        for (QAction *a : m_form->actions())
            connect(a, &QAction::triggered, this, [&fired, a] { ++fired[a->objectName()]; });
        for (const char *item : {"Cut1", "Copy1", "Paste1", "Replace1"})
            popup->findChild<QAction *>(QString::fromLatin1(item))->trigger();
        // Each pop-up item fires its own command exactly once and nothing else; Replace1 runs the
        // Find command.
        QCOMPARE(fired, (QMap<QString, int>{{QString(Cmd::Cut), 1},
                                            {QString(Cmd::CopyAct), 1},
                                            {QString(Cmd::PasteAct), 1},
                                            {QString(Cmd::FindAct), 1}}));
        QCOMPARE(popup->findChild<QAction *>(QStringLiteral("Copy1"))->statusTip(),
                 QStringLiteral("Copy selected text to clipboard"));
        // Paste is off in the pop-up while busy and comes back when busy ends, so the item follows
        // its command both ways.
        m_form->setBusy(true, QStringLiteral("Compiling..."));
        QVERIFY(!popup->findChild<QAction *>(QStringLiteral("Paste1"))->isEnabled());
        m_form->setBusy(false, QString());
        QVERIFY(popup->findChild<QAction *>(QStringLiteral("Paste1"))->isEnabled());
    }

    // Rebuilds the toolbar's order from the action manager's layout. Each toolbar QAction is
    // matched to the layout item that shows it, and written as "|" for a separator or as the
    // object name of the command that item runs, so the string checks both button order and which
    // command each button reaches.
    void toolBar()
    {
        auto *tb = m_form->findChild<QToolBar *>(QStringLiteral("ActionToolBar1"));
        QStringList items;
        const QList<ActionItem *> layout = m_form->actionManager().actionBar(ToolBarIndex)->items();
        for (QAction *a : tb->actions()) {
            if (qobject_cast<QWidgetAction *>(a))
                continue; // the left margin
            auto item = std::find_if(layout.begin(), layout.end(), [a](ActionItem *i) { return i->shown() == a; });
            // Any toolbar button that no layout item shows fails here.
            QVERIFY(item != layout.end());
            items << (a->isSeparator() ? QStringLiteral("|") : (*item)->action()->objectName());
            // Every button that is not a separator must have an icon.
            QVERIFY(a->isSeparator() || !a->icon().isNull());
        }
        QCOMPARE(
            items.join(QLatin1Char(' ')),
            QStringLiteral(
                "LoadAct CloseAct SaveAct | TmpAct | ColorAct InsFileAct QuoteAct | CompileAct TestAct | FindAct | "
                "Action1 Action2 | SelectAct Cut CopyAct PasteAct | PrintAct | HelpAct AboutAct | ExitAct"));
    }

    // A key runs the first command of the action list that bears it, whichever text control has the focus.
    void shortcuts_data()
    {
        // Each row: the key sent, the object name of the one action it must fire, and whether the
        // output pane or the editor has focus.
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("inOutputPane");
        // Each key is listed twice, giving rows such as "Ctrl+L opens in editor" and "Ctrl+L opens
        // in pane".
        for (bool pane : {false, true}) {
            const char *where = pane ? " in pane" : " in editor";
            QTest::addRow("Ctrl+L opens%s", where)
                << QKeySequence(QStringLiteral("Ctrl+L")) << QString(Cmd::LoadAct) << pane;
            QTest::addRow("Ctrl+S compiles%s", where)
                << QKeySequence(QStringLiteral("Ctrl+S")) << QString(Cmd::CompileAct) << pane;
            QTest::addRow("Alt+S saves%s", where)
                << QKeySequence(QStringLiteral("Alt+S")) << QString(Cmd::SaveAct) << pane;
            QTest::addRow("Ctrl+Alt+S saves as%s", where)
                << QKeySequence(QStringLiteral("Ctrl+Alt+S")) << QString(Cmd::SaveAsAct) << pane;
            // Ctrl+Z and Ctrl+Shift+Z must reach the window's commands, not the text control's own
            // undo and redo.
            QTest::addRow("Ctrl+Z%s", where) << QKeySequence(QStringLiteral("Ctrl+Z")) << QString(Cmd::Action1) << pane;
            QTest::addRow("Ctrl+A%s", where)
                << QKeySequence(QStringLiteral("Ctrl+A")) << QString(Cmd::SelectAct) << pane;
            QTest::addRow("Ctrl+C%s", where) << QKeySequence(QStringLiteral("Ctrl+C")) << QString(Cmd::CopyAct) << pane;
            QTest::addRow("Ctrl+T%s", where) << QKeySequence(QStringLiteral("Ctrl+T")) << QString(Cmd::TestAct) << pane;
            QTest::addRow("Shift+F5%s", where)
                << QKeySequence(QStringLiteral("Shift+F5")) << QString(Cmd::ColorAct) << pane;
            QTest::addRow("F1%s", where) << QKeySequence(QStringLiteral("F1")) << QString(Cmd::NsisHelpAct) << pane;
            QTest::addRow("Ctrl+Shift+Z redoes%s", where)
                << QKeySequence(QStringLiteral("Ctrl+Shift+Z")) << QString(Cmd::Action2) << pane;
            QTest::addRow("F3 finds next%s", where)
                << QKeySequence(QStringLiteral("F3")) << QString(Cmd::FindNextAct) << pane;
            QTest::addRow("Shift+F3 finds previous%s", where)
                << QKeySequence(QStringLiteral("Shift+F3")) << QString(Cmd::FindPrevAct) << pane;
        }
    }

    // Sends the row's key to the focused control and checks that the window's action list, not the
    // control, handled it.
    void shortcuts()
    {
        QFETCH(QKeySequence, key);
        QFETCH(QString, action);
        QFETCH(bool, inOutputPane);
        QWidget *target = inOutputPane ? static_cast<QWidget *>(m_form->outputPane()) : editor();
        target->setFocus();
        // Focus changes arrive through the event loop, so the test waits until the target really
        // has focus; otherwise the key would go through another widget's shortcut context.
        QTRY_COMPARE(QApplication::focusWidget(), target);
        QMap<QString, int> fired;
        for (QAction *a : m_form->actions())
            connect(a, &QAction::triggered, this, [&fired, a] { ++fired[a->objectName()]; });
        QTest::keySequence(target, key);
        // Exactly one action fires, and it is the expected one.
        QCOMPARE(fired.value(action), 1);
        // Close is named on its own because Ctrl+L must open and never close.
        QCOMPARE(fired.value(QString(Cmd::CloseAct)), 0);
        QCOMPARE(fired.size(), 1);
    }

    // Keys of the table are no longer the editor's own (Scintilla cuts a line on Ctrl+L).
    void editorKeepsNoBindingOfOurKeys()
    {
        // Only each action's primary shortcut is checked, so the second key of a two-key command
        // such as Ctrl+Shift+Z is not looked at here.
        for (QAction *a : m_form->actions())
            if (!a->shortcut().isEmpty())
                QVERIFY2(!editor()->standardCommands()->boundTo(a->shortcut()[0].toCombined()),
                         qPrintable(a->objectName()));
    }

    // Types text so the script is changed, then presses Ctrl+L in the editor.
    void ctrlLNeverCloses()
    {
        type(QStringLiteral("Name test"));
        // A No is queued so that a question about the changed script, if one is asked, is answered
        // without a dialog blocking the test.
        m_prompter->messageAnswers.enqueue(MsgResult::No);
        QTest::keySequence(editor(), QKeySequence(QStringLiteral("Ctrl+L")));
        QCOMPARE(m_prompter->openRequests.size(), 1); // the Open command ran
    }

    // Alt with a menu's letter opens that menu; no Alt with a letter types into the script.
    void altLettersOpenMenusAndTypeNothing_data()
    {
        // Each row: the letter pressed with Alt, and the object name of the menu that must open.
        QTest::addColumn<char>("letter");
        QTest::addColumn<QString>("menu"); // empty: no menu has the letter
        QTest::newRow("Alt+F") << 'f' << "FileMenu";
        QTest::newRow("Alt+E") << 'e' << "EditMenu";
        QTest::newRow("Alt+T") << 't' << "ToolsMenu";
        QTest::newRow("Alt+O") << 'o' << "OptionsMenu";
        QTest::newRow("Alt+H") << 'h' << "HelpMenu";
        // No menu is titled with Q, so Alt+Q must open nothing and still type nothing.
        QTest::newRow("Alt+Q") << 'q' << "";
    }

    void altLettersOpenMenusAndTypeNothing()
    {
        QFETCH(char, letter);
        QFETCH(QString, menu);
        // Empties the script without marking it saved, so both the empty check and the modified
        // check below start from a known state.
        doc().putUnsavedText(QString());
        QTest::keyClick(editor(), letter, Qt::AltModifier);
        QMenu *opened = nullptr;
        // Scans every menu in the window; if more than one were visible the last one found would
        // be compared.
        for (QMenu *m : m_form->findChildren<QMenu *>())
            if (m->isVisible())
                opened = m;
        QCOMPARE(opened ? opened->objectName() : QString(), menu);
        if (opened) {
            opened->close();
            // Closing a menu leaves the menu bar active for a moment; the wait lets it settle
            // before focus is taken back.
            QTRY_VERIFY(!m_form->menuBar()->activeAction() || !opened->isVisible());
            editor()->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editor()));
        }
        // Alt with a letter must not reach the text: the script is still empty and still not
        // modified.
        QVERIFY(doc().isEmpty());
        QVERIFY(!doc().isModified());
        QTest::keyClick(editor(), letter); // without Alt the letter is typed as usual
        // Example: the Alt+F row types f, and the script becomes exactly "f".
        QCOMPARE(doc().text(), QString(QLatin1Char(letter)));
    }

    // The pop-up menu's hints reach status panel 0 as the menu bar's do.
    void popupHintsReachTheStatusBar()
    {
        // Hover on a pop-up item must set status panel 0 to that item's hint.
        QMenu *popup = m_form->actionManager().popupMenu();
        // Moves the pointer away from where the pop-up will open so that no item is hovered before
        // the move onto Copy1.
        QTest::mouseMove(m_form, QPoint(300, 300));
        popup->popup(m_form->mapToGlobal(QPoint(40, 80)));
        // actionGeometry is only meaningful once the pop-up is laid out and shown.
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        QAction *copy = popup->findChild<QAction *>(QStringLiteral("Copy1"));
        QTest::mouseMove(popup, popup->actionGeometry(copy).center());
        // Hover, status tip and panel update pass through the event loop, so the panel is polled.
        QTRY_COMPARE(m_form->statusPanel(0), QStringLiteral("Copy selected text to clipboard"));
        popup->close();
    }

    // Every View entry, a panel's too, has a letter of its own that picks it in the open menu,
    // and its hint in the status bar.
    void viewEntriesHaveLettersAndHints_data()
    {
        // Each row: the View entry's object name, its caption without key, its hint, and the dock
        // it toggles.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("panel"); // the dock it shows or hides; empty: none
        QTest::newRow("fold all") << "FoldAllItem"
                                  << "F&old all"
                                  << "Fold every section, function, macro and other block of the script"
                                  << "";
        QTest::newRow("unfold all") << "UnfoldAllItem"
                                    << "&Unfold all"
                                    << "Unfold every block of the script"
                                    << "";
        QTest::newRow("outline") << "OutlineDockView"
                                 << "Out&line"
                                 << "Show or hide the list of sections, functions, macros and other names of the script"
                                 << "OutlineDock";
        QTest::newRow("preprocessed script")
            << "PreprocessedDockView"
            << "&Preprocessed script"
            << "Show or hide the script as makensis sees it, from the last Show preprocessed script"
            << "PreprocessedDock";
    }
    // Opens the View menu with Alt+V, highlights the entry, checks its hint in status panel 0,
    // then picks it by its letter.
    void viewEntriesHaveLettersAndHints()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        QFETCH(QString, panel);
        // A script with a section so that fold and unfold have a block to act on.
        open(write(QStringLiteral("a.nsi"), "Section\r\nSectionEnd\r\n")); // something to fold
        QMenu *view = m_form->findChild<QMenu *>(QStringLiteral("ViewMenu"));
        QAction *entry = nullptr;
        for (QAction *a : view->actions())
            if (a->objectName() == name)
                entry = a;
        QVERIFY(entry);
        // Drops any tab and key so only the caption is compared.
        QCOMPARE(entry->text().section(QLatin1Char('\t'), 0, 0), caption);
        // Entries with no dock count as not shown; the value is only used when there is a dock.
        const bool shownBefore = !panel.isEmpty() && m_form->panel(panel)->isVisible();

        editor()->setFocus();
        QTest::keyClick(editor(), 'v', Qt::AltModifier);
        QTRY_VERIFY(view->isVisible());
        view->setActiveAction(entry); // as the arrow keys or the pointer make it

        QTRY_COMPARE(m_form->statusPanel(0), hint);

        QSignalSpy picked(entry, &QAction::triggered);
        // The letter after the ampersand: "F&old all" gives O, sent as a lowercase o.
        const QChar letter = caption.at(caption.indexOf(QLatin1Char('&')) + 1);
        QTest::keyClick(view, letter.toLower().toLatin1());
        // The letter must trigger the entry once and close the menu, so each entry's letter is
        // unique within View.
        QCOMPARE(picked.size(), 1);
        QVERIFY(!view->isVisible());
        if (!panel.isEmpty()) {
            // Picking a panel's entry flips its dock's visibility and the entry's check mark
            // together.
            QCOMPARE(m_form->panel(panel)->isVisible(), !shownBefore);
            QCOMPARE(entry->isChecked(), !shownBefore);
        }
    }

    // With no options.ini before the start, closing the window must not create one.
    void optionsAbsentNothingWritten()
    {
        open(write(QStringLiteral("a.nsi"), "A\r\n"));
        QVERIFY(m_form->close());
        QVERIFY(!QFile::exists(path(QStringLiteral("options.ini"))));
    }

    // Options read at start must be applied, and written back on close with the new recent file
    // added.
    void optionsPresentAreReadAndWritten()
    {
        // The window is dropped and made again so that it is built after options.ini exists.
        m_root.reset();
        m_form = nullptr;
        // The recent list has a gap at entry 1; the reopen menu skips it and numbers the rest from
        // zero, giving &0 and &1.
        write(QStringLiteral("options.ini"),
              "[Options]\nFontName=Arial\nFontSize=14\n[MRU]\n0=/old/one.nsi\n1=\n2=/old/two.nsi\n");
        makeForm();
        QCOMPARE(m_form->editorFont().family(), QStringLiteral("Arial"));
        QCOMPARE(m_form->editorFont().pointSize(), 14);
        QCOMPARE(menuTexts(m_form->reopenMenu()), QStringList({"&0: /old/one.nsi", "&1: /old/two.nsi"}));
        open(write(QStringLiteral("new.nsi"), "N\r\n"));
        QVERIFY(m_form->close());
        const QByteArray written = read(QStringLiteral("options.ini"));
        // The newly opened file goes first and the old ones shift down, so the list reads 0=new,
        // 1=one, 2=two, then 3 and 4 empty; the test stops at Geometry= and does not check its
        // value.
        QVERIFY2(written.startsWith(QByteArray("[Options]\nFontName=Arial\nFontSize=14\n[MRU]\n0=")
                                    + path(QStringLiteral("new.nsi")).toUtf8()
                                    + "\n1=/old/one.nsi\n2=/old/two.nsi\n3=\n4=\n\n[Window]\nGeometry="),
                 written.constData());
    }

    void badFontSizeIsReportedAndStartGoesOn_data()
    {
        // Each row: the options.ini content and whether an error message must be shown.
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("error");
        // With no size given there is no error, only the default size.
        QTest::newRow("missing size") << QByteArray("[Language]\nCurrentLang=english\n") << false;
        QTest::newRow("malformed size") << QByteArray("[Options]\nFontSize=ten\n") << true;
    }

    // Either way the start finishes with a 10-point font and the window accepts drops.
    void badFontSizeIsReportedAndStartGoesOn()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, error);
        m_root.reset();
        m_form = nullptr;
        write(QStringLiteral("options.ini"), ini);
        makeForm();
        QCOMPARE(m_prompter->messages.size(), error ? 1 : 0);
        if (error) {
            QCOMPARE(m_prompter->messages.first().icon, MsgIcon::Error);
            // The message must quote the bad value so the user can find it in the file.
            QVERIFY(m_prompter->messages.first().text.contains(QStringLiteral("ten")));
        }
        QCOMPARE(m_form->editorFont().pointSize(), 10);
        QVERIFY(m_form->acceptDrops());
    }

    // A directory named options.ini makes writing the file fail; close must still return true and
    // show one error.
    void unwritableOptionsAtExitIsReportedAndExitGoesOn()
    {
        QDir(m_dir->path()).mkpath(QStringLiteral("options.ini")); // exists, but cannot be written
        QVERIFY(m_form->close());
        QCOMPARE(m_prompter->messages.size(), 1);
        QCOMPARE(m_prompter->messages.first().icon, MsgIcon::Error);
    }

    void caretPanel_data()
    {
        // Each row: the script text, the caret line and byte index passed to the editor, and the
        // caret panel text that must result.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        // The panel shows characters, so multi-byte text shows a smaller column than the byte
        // index.
        QTest::addColumn<int>("index"); // byte index in the line
        QTest::addColumn<QString>("shown");
        QTest::newRow("start of line 3") << "one\r\ntwo\r\nthree" << 2 << 0 << "3:1";
        QTest::newRow("line 12 char 5") << QString(QStringLiteral("x\n")).repeated(11) + QStringLiteral("abcdef") << 11
                                        << 4 << "12:5";
        // Each é is two bytes in UTF-8, so byte 5 falls after é, é, a; three characters precede it
        // and the column is 4.
        QTest::newRow("characters, not bytes") << QStringLiteral("\u00e9\u00e9a") << 0 << 5 << "1:4";
        QTest::newRow("wrapped line counts once")
            << QString(3000, QLatin1Char('w')) + QStringLiteral("\nz") << 1 << 1 << "2:2";
        QTest::newRow("far down a long line")
            << QString(QStringLiteral("x\n")).repeated(9999) + QString(1200, QLatin1Char('y')) << 9999 << 1100
            << "10000:1101";
    }

    void caretPanel()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(int, index);
        QFETCH(QString, shown);
        doc().putUnsavedText(text);
        editor()->setCursorPosition(line, index);
        // The panel may update after the caret move is processed, so it is polled.
        QTRY_COMPARE(m_form->statusPanel(1), shown);
        // Shown whole, not cut to an ellipsis.
        QCOMPARE(m_form->findChild<StatusPanel *>(QStringLiteral("mxStatusPanel1"))->shownText(), shown);
    }

    // Copy, Cut and Paste act on the focused script editor only; Undo, Redo and Select all always on MainMemo1.
    void focusRules_data()
    {
        // Each row: the action's name, whether the output pane has focus with its text selected,
        // the clipboard text expected afterwards, the script text expected afterwards, and whether
        // the script is selected first.
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("paneFocused");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("selected");
        QTest::newRow("copy in editor") << QString(Cmd::CopyAct) << false << "hello"
                                        << "hello" << true;
        // Cut with the whole script selected leaves the clipboard "hello" and the script empty.
        QTest::newRow("cut in editor") << QString(Cmd::Cut) << false << "hello"
                                       << "" << true;
        QTest::newRow("paste in editor") << QString(Cmd::PasteAct) << false << "CLIP"
                                         << "CLIP" << true;
        // With nothing selected, Copy and Cut leave both the clipboard at "CLIP" and the script at
        // "hello".
        QTest::newRow("copy, nothing selected") << QString(Cmd::CopyAct) << false << "CLIP"
                                                << "hello" << false;
        QTest::newRow("cut, nothing selected") << QString(Cmd::Cut) << false << "CLIP"
                                               << "hello" << false;
        // With the pane focused and its text selected, Copy does not copy the pane text; the
        // clipboard stays "CLIP".
        QTest::newRow("copy in pane") << QString(Cmd::CopyAct) << true << "CLIP"
                                      << "hello" << true;
        QTest::newRow("cut in pane") << QString(Cmd::Cut) << true << "CLIP"
                                     << "hello" << true;
        QTest::newRow("paste in pane") << QString(Cmd::PasteAct) << true << "CLIP"
                                       << "hello" << true;
        // Undo with the pane focused still undoes the typing in the script, leaving it empty.
        QTest::newRow("undo in pane") << QString(Cmd::Action1) << true << "CLIP"
                                      << "" << true;
    }

    void focusRules()
    {
        QFETCH(QString, action);
        QFETCH(bool, paneFocused);
        QFETCH(QString, clipboard);
        QFETCH(QString, text);
        QFETCH(bool, selected);
        type(QStringLiteral("hello"));
        if (selected)
            editor()->selectAll(true);
        // Set after typing and selection, so a clipboard still reading "CLIP" afterwards means the
        // action did not write it.
        QApplication::clipboard()->setText(QStringLiteral("CLIP"));
        m_form->outputPane()->setPlainText(QStringLiteral("pane text"));
        if (paneFocused) {
            m_form->outputPane()->setFocus();
            m_form->outputPane()->selectAll();
        }
        actNamed(action)->trigger();
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
        QCOMPARE(doc().text(), text);
    }

    // Select all run from the pane selects the whole script but leaves keyboard focus in the pane.
    void selectAllFromPaneSelectsScriptAndKeepsFocus()
    {
        type(QStringLiteral("one two"));
        m_form->outputPane()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_form->outputPane()));
        act(Cmd::SelectAct)->trigger();
        QCOMPARE(editor()->selectedText(), QStringLiteral("one two"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_form->outputPane()));
    }

    // While busy, every command the gate does not allow must be off, status tips must not replace
    // the busy text, the window must refuse to close, and keys in the editor must change nothing;
    // after busy ends, all of that returns.
    void busyDisablesEveryCommand()
    {
        m_form->setBusy(true, QStringLiteral("Compiling..."));
        // Commands that the gate allows while running are skipped here and covered by
        // gateWhileRunning.
        for (const CommandEntry &cmd : commandTable())
            if (!CommandGate::enabledWhileRunning(cmd.name))
                QVERIFY2(!act(cmd.name)->isEnabled(), cmd.name);
        QCOMPARE(m_form->statusPanel(0), QStringLiteral("Compiling..."));
        QStatusTipEvent tip(QStringLiteral("a hint"));
        QApplication::sendEvent(m_form, &tip);
        QCOMPARE(m_form->statusPanel(0), QStringLiteral("Compiling..."));
        // close returns false while busy, so the window stays.
        QVERIFY(!m_form->close());
        type(QStringLiteral("one"));
        QTest::keySequence(editor(), QKeySequence(QStringLiteral("Ctrl+L"))); // the editor's own binding cuts a line
        QTest::keySequence(editor(), QKeySequence(QStringLiteral("Ctrl+Z")));
        QTest::keySequence(editor(),
                           QKeySequence(QStringLiteral("Alt+S"))); // the editor types Alt+letter as the letter
        QTest::keySequence(editor(), QKeySequence(QStringLiteral("Alt+X")));
        // None of the keys above changed the script: neither the commands nor the editor's own
        // handling of those keys acted.
        QCOMPARE(doc().text(), QStringLiteral("one"));
        // Ctrl+L did not ask to open a file.
        QVERIFY(m_prompter->openRequests.isEmpty());
        m_form->setBusy(false, QString());
        QVERIFY(act(Cmd::LoadAct)->isEnabled());
        // Ending busy clears the busy text from panel 0.
        QVERIFY(m_form->statusPanel(0).isEmpty());
        // The same tip event is sent again; now it must reach panel 0.
        QApplication::sendEvent(m_form, &tip);
        QCOMPARE(m_form->statusPanel(0), QStringLiteral("a hint"));
    }

    // What stays usable while a child runs: reading, moving, help; nothing that writes the
    // file, replaces the text, starts a run or changes the report.
    void gateWhileRunning_data()
    {
        // Each row: a command's name and whether it is enabled while busy.
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("enabled");
        const QList<QPair<CommandId, bool>> rows = {
            {Cmd::LoadAct, false},        {Cmd::SaveAct, false},       {Cmd::SaveAsAct, false},
            {Cmd::CloseAct, false},       {Cmd::CompileAct, false},    {Cmd::TestAct, false},
            {Cmd::iss2nsiAct, false},     {Cmd::Action1, false},       {Cmd::PasteAct, false},
            {Cmd::TmpAct, false},         {Cmd::ExitAct, false},       {Cmd::GerAct, false},
            {Cmd::NextProblemAct, false}, {Cmd::SaveReportAct, false}, {Cmd::ShowPreprocessedAct, false},
            {Cmd::MainScriptAct, false},  {Cmd::CopyAct, true},        {Cmd::SelectAct, true},
            {Cmd::FindAct, true},         {Cmd::FindNextAct, true},    {Cmd::GotoLineAct, true},
            {Cmd::NsisHelpAct, true},     {Cmd::AboutAct, true},
        };
        // Each row is named after its command, so a failing command is named in the output.
        for (const auto &[command, enabled] : rows)
            QTest::newRow(command.name()) << QString::fromLatin1(command.name()) << enabled;
    }
    // Checks the command's state while busy, then that it is enabled again once busy ends.
    void gateWhileRunning()
    {
        QFETCH(QString, command);
        QFETCH(bool, enabled);
        m_form->setBusy(true, QStringLiteral("Compiling..."));
        QCOMPARE(actNamed(command)->isEnabled(), enabled);
        m_form->setBusy(false, QString());
        QVERIFY(actNamed(command)->isEnabled());
    }

    // A feature's panel: listed in the View menu with a check, shown and hidden from there, and
    // back in its place and visibility at the next start.
    void panelsKeptWithTheWindow_data()
    {
        // Each row: whether both docks end shown or hidden, and the dock area they are moved to
        // before the window closes.
        QTest::addColumn<bool>("visible");
        QTest::addColumn<Qt::DockWidgetArea>("area");
        QTest::newRow("shown at the left") << true << Qt::LeftDockWidgetArea;
        QTest::newRow("shown below") << true << Qt::BottomDockWidgetArea;
        // The hidden row is moved to the right, the area Late was added in, then hidden.
        QTest::newRow("hidden again") << false << Qt::RightDockWidgetArea;
    }
    void panelsKeptWithTheWindow()
    {
        QFETCH(bool, visible);
        QFETCH(Qt::DockWidgetArea, area);
        // Finds a View entry by its caption with ampersands removed, so "&Preprocessed script"
        // matches "Preprocessed script"; returns null if none matches.
        const auto viewEntry = [this](const QString &title) -> QAction * {
            for (QAction *a : m_form->findChild<QMenu *>(QStringLiteral("ViewMenu"))->actions())
                if (a->text().remove(QLatin1Char('&')) == title)
                    return a;
            return nullptr;
        };
        // Late is added after the window is up; it must get a View entry like the built-in docks.
        m_form->addPanel(QStringLiteral("LateDock"), QStringLiteral("Late"), new QLabel(QStringLiteral("late")),
                         Qt::RightDockWidgetArea);
        // Both entries start checkable and unchecked with their docks hidden; triggering one shows
        // its dock and checks it.
        for (const QString &title : {QStringLiteral("Preprocessed script"), QStringLiteral("Late")}) {
            QAction *entry = viewEntry(title);
            QVERIFY2(entry && entry->isCheckable() && !entry->isChecked(), qPrintable(title));
            entry->trigger();
            QVERIFY(entry->isChecked());
        }
        QDockWidget *preprocessed = m_form->panel(QStringLiteral("PreprocessedDock"));
        QDockWidget *late = m_form->panel(QStringLiteral("LateDock"));
        QVERIFY(preprocessed->isVisible() && late->isVisible());
        // Moves both docks to the row's area so the saved place differs from where they started.
        m_form->addDockWidget(area, preprocessed);
        m_form->addDockWidget(area, late);
        if (!visible) {
            viewEntry(QStringLiteral("Preprocessed script"))->trigger();
            viewEntry(QStringLiteral("Late"))->trigger();
        }
        // Closing saves the docks' places and visibility.
        QVERIFY(m_form->close());

        // A new window must restore the preprocessed dock's visibility, area and check mark.
        makeForm();
        QCOMPARE(m_form->panel(QStringLiteral("PreprocessedDock"))->isVisible(), visible);
        QCOMPARE(m_form->dockWidgetArea(m_form->panel(QStringLiteral("PreprocessedDock"))), area);
        QCOMPARE(viewEntry(QStringLiteral("Preprocessed script"))->isChecked(), visible);
        // A panel made once the window is up takes its kept place as well.
        m_form->addPanel(QStringLiteral("LateDock"), QStringLiteral("Late"), new QLabel(QStringLiteral("late")),
                         Qt::RightDockWidgetArea);
        // Late gets back its saved visibility and area even though it is added with the right area
        // asked for.
        QCOMPARE(m_form->panel(QStringLiteral("LateDock"))->isVisible(), visible);
        QCOMPARE(m_form->dockWidgetArea(m_form->panel(QStringLiteral("LateDock"))), area);
        QCOMPARE(viewEntry(QStringLiteral("Late"))->isChecked(), visible);
    }

    void messagesComeFromCurrentLanguage_data()
    {
        // Each row: the current language's name and the text expected for message 3.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("english") << "english"
                                 << "Save the changed script?";
        // Message 3 comes from the German file written below.
        QTest::newRow("german") << "german"
                                << "Skript speichern?";
        // Never an empty box: the built-in English text.
        QTest::newRow("no file") << ""
                                 << "The script has been modified. Do you want to save it?";
    }

    // Writes a German file with message 3, selects the row's language, and checks that the Close
    // question for a changed script uses that text.
    void messagesComeFromCurrentLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, expected);
        write(QStringLiteral("Language/german.lng"), "[Messages]\n3=Skript speichern?\n");
        // The row with no language removes the English file and does not point the languages at
        // the directory, leaving no file to supply message 3.
        if (language.isEmpty())
            QFile::remove(path(QStringLiteral("Language/english.lng")));
        else
            m_form->languages().setLangsDir(path(QStringLiteral("Language")));
        m_form->languages().SetCurrentLang(language);
        QCOMPARE(m_form->localMessage(3), expected);
        // Typing makes the script changed, so Close must ask about saving.
        type(QStringLiteral("x"));
        act(Cmd::CloseAct)->trigger();
        QCOMPARE(m_prompter->messages.size(), 1);
        QCOMPARE(m_prompter->messages.first().text, expected);
        // The caption is the same whatever the language.
        QCOMPARE(m_prompter->messages.first().caption, QStringLiteral("Attention!"));
    }

    // With German saved as the language, the menu bar captions, the reopen menu title, the first
    // Options item and message 3 come from the German file.
    void menuCaptionsFromSavedLanguage()
    {
        write(QStringLiteral("options.ini"), "[Language]\nCurrentLang=german\n[Options]\nFontSize=10\n");
        write(QStringLiteral("Language/german.lng"),
              "[TForm1]\nFile=Datei\nEdit=Bearbeiten\nTools=Werkzeuge\nOptions=Optionen\nHelp=Hilfe\nExit=Beenden\n"
              "LangAct.Caption=Sprache\nMRUAct.Caption=Zuletzt\n[Messages]\n3=Speichern?\n");
        // The directory is set before FormShow so the language file is found when the saved
        // language is applied.
        m_form->languages().setLangsDir(path(QStringLiteral("Language")));
        m_form->FormShow();
        QStringList bar;
        for (QAction *a : m_form->menuBar()->actions())
            bar << a->text();
        // View has no key in the file, so it keeps its built-in caption.
        QCOMPARE(bar, QStringList({"Datei", "Bearbeiten", "&View", "Werkzeuge", "Optionen", "Hilfe", "Beenden"}));
        QCOMPARE(m_form->reopenMenu()->title(), QStringLiteral("Zuletzt"));
        QCOMPARE(menuTexts(m_form->findChild<QMenu *>(QStringLiteral("OptionsMenu"))).first(),
                 QStringLiteral("Sprache"));
        QCOMPARE(m_form->localMessage(3), QStringLiteral("Speichern?"));
    }
};

// Builds the QApplication and runs every test slot; the moc include is needed because the Q_OBJECT
// class is declared in this file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
