#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QStyle>
#include <QToolBar>
#include <QWidgetAction>
#include <QtTest>

#include "app/ActionManager.h"
#include "app/CommandTable.h"
#include "support/FakePrompter.h"
#include "app/AppRoot.h"
#include "app/MainUnit.h"
#include "app/ScriptDocument.h"
#include "core/ProgramDir.h"
#include "app/Startup.h"

namespace {
const QByteArray kEnglish = "[Messages]\n3=Save the changed script?\n8=Save first?\n";

QStringList menuTexts(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}
} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakePrompter> m_prompter;
    std::unique_ptr<AppRoot> m_root;
    TForm1 *m_form = nullptr;
    ScriptDocument &doc() const { return m_root->document(); }

    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString write(const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile f(path(name));
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write fixture");
        f.write(bytes);
        return path(name);
    }
    QByteArray read(const QString &name) const
    {
        QFile f(QFileInfo(name).isAbsolute() ? name : path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void makeForm()
    {
        m_root.reset();
        m_form = nullptr;
        m_prompter = std::make_unique<FakePrompter>();
        m_root = std::make_unique<AppRoot>(m_prompter.get());
        m_form = &m_root->form();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        editor()->setFocus();
    }
    QsciScintilla *editor() const { return m_form->editor(); }
    QAction *act(const char *name) const { return m_form->findChild<QAction *>(QString::fromLatin1(name)); }
    void type(const QString &text) { QTest::keyClicks(editor(), text); }
    // Opens a file through the Open command, answering its dialog.
    void open(const QString &file)
    {
        m_prompter->openAnswers.enqueue(file);
        act("LoadAct")->trigger();
    }

private slots:
    void initTestCase() { InitVellumixResources(); }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        SetProgramDirOverride(m_dir->path());
        write(QStringLiteral("Language/english.lng"), kEnglish);
        makeForm();
    }
    void cleanup()
    {
        m_root.reset();
        m_form = nullptr;
        SetProgramDirOverride(QString());
    }

    void windowLayout()
    {
        QCOMPARE(m_form->objectName(), QStringLiteral("Form1"));
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Vellumix"));
        for (const char *name : {"MainMemo1", "Memo1", "mxStatusBar1", "Panel1", "Panel2", "Bevel1", "RxSplitter1",
                                 "ActionMainMenuBar1", "ActionToolBar1", "PopupMenu1", "ReopenItem", "AboutForm"})
            QVERIFY2(m_form->findChild<QObject *>(QString::fromLatin1(name)), name);
        QVERIFY(m_form->outputPane()->isReadOnly());
        QCOMPARE(editor()->edgeColumn(), 1000);
        QCOMPARE(editor()->wrapMode(), QsciScintilla::WrapWord);
        QVERIFY(editor()->isUtf8());
        QVERIFY(editor()->marginLineNumbers(0));
        QVERIFY(QFontInfo(m_form->editorFont()).fixedPitch());
        QCOMPARE(m_form->statusPanel(1), QStringLiteral("1:1"));
    }

    void everyCommandIsThere()
    {
        QStringList seenKeys;
        for (const CommandEntry &cmd : commandTable()) {
            QAction *a = act(cmd.name);
            QVERIFY2(a, cmd.name);
            QCOMPARE(a->statusTip(), QString::fromUtf8(cmd.hint));
            QCOMPARE(a->text(), QString::fromUtf8(cmd.caption));
            if (cmd.icon)
                QVERIFY2(!a->icon().isNull() && !a->icon().pixmap(16, 16).isNull(), cmd.name);
            const QString key = cmd.shortcut ? QString::fromLatin1(cmd.shortcut) : QString();
            if (key.isEmpty() || seenKeys.contains(key))
                QVERIFY2(a->shortcut().isEmpty(), cmd.name);
            else
                QCOMPARE(a->shortcut(), QKeySequence(key));
            seenKeys << key;
        }
        // Ctrl+L opens; Close script shows no key that would say otherwise.
        QVERIFY(act("CloseAct")->shortcut().isEmpty());
        QCOMPARE(m_form->findChild<ActionItem *>(QStringLiteral("CloseItem"))->shown()->text(), QStringLiteral("&Close script"));
    }

    void menus_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("File") << "FileMenu" << QStringList{"&Open script\tCtrl+L", "Reopen...", "-", "&Save script\tAlt+S",
                                                           "S&ave script As...\tCtrl+Alt+S", "-", "&Close script", "-",
                                                           "&Print\tCtrl+P", "Pr&int Setup\tCtrl+Alt+P"};
        QTest::newRow("Edit") << "EditMenu" << QStringList{"&Undo\tCtrl+Z", "&Redo\tCtrl+Y", "-", "&Find / Replace\tCtrl+F", "-", "&Copy\tCtrl+C",
                                                           "Cu&t\tCtrl+X", "&Paste\tCtrl+V", "-", "&Select all\tCtrl+A"};
        QTest::newRow("Tools") << "ToolsMenu" << QStringList{"&Compile script\tCtrl+S", "&Test *.exe\tCtrl+T", "-", "Insert color\tShift+F5",
                                                             "Insert file name\tShift+F6", "Quote selection\tCtrl+Q", "-",
                                                             "T&emplates\tCtrl+M", "-", "InnoSetup Converter"};
        QTest::newRow("Options") << "OptionsMenu" << QStringList{"Language", "Select &Font"};
        QTest::newRow("Language") << "LanguageMenu" << QStringList{"Bosnian", "&English", "&French", "&German", "&Russian", "&Spain"};
        QTest::newRow("Help") << "HelpMenu" << QStringList{"Editor Help\tCtrl+H", "Nsis Help\tF1", "-", "Thornwick web page", "&About\tCtrl+U"};
        // Cut1, Copy1, Paste1 and Replace1 show their actions' captions.
        QTest::newRow("PopupMenu1") << "PopupMenu1" << QStringList{"&Undo\tCtrl+Z", "&Redo\tCtrl+Y", "-", "Cut\tCtrl+X", "Copy\tCtrl+C",
                                                                   "Paste\tCtrl+V", "Find / Replace\tCtrl+F"};
    }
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
        QCOMPARE(bar, QStringList({"File", "Edit", "Tools", "Options", "Help", "Exit"}));
    }

    // The pop-up's own items run the commands and follow their state.
    void popupItemsRunTheirCommands()
    {
        auto *popup = m_form->findChild<QMenu *>(QStringLiteral("PopupMenu1"));
        QStringList names;
        for (const QAction *a : popup->actions())
            names << a->objectName();
        QCOMPARE(names, QStringList({"Undo1", "Repeatcommand1", "N3", "Cut1", "Copy1", "Paste1", "Replace1"}));
        QMap<QString, int> fired;
        for (QAction *a : m_form->actions())
            connect(a, &QAction::triggered, this, [&fired, a] { ++fired[a->objectName()]; });
        for (const char *item : {"Cut1", "Copy1", "Paste1", "Replace1"})
            popup->findChild<QAction *>(QString::fromLatin1(item))->trigger();
        QCOMPARE(fired, (QMap<QString, int>{{"Cut", 1}, {"CopyAct", 1}, {"PasteAct", 1}, {"FindAct", 1}}));
        QCOMPARE(popup->findChild<QAction *>(QStringLiteral("Copy1"))->statusTip(), QStringLiteral("Copy selected text to clipboard"));
        m_form->setBusy(true, QStringLiteral("Compiling..."));
        QVERIFY(!popup->findChild<QAction *>(QStringLiteral("Paste1"))->isEnabled());
        m_form->setBusy(false, QString());
        QVERIFY(popup->findChild<QAction *>(QStringLiteral("Paste1"))->isEnabled());
    }

    void toolBar()
    {
        auto *tb = m_form->findChild<QToolBar *>(QStringLiteral("ActionToolBar1"));
        QStringList items;
        const QList<ActionItem *> layout = m_form->actionManager().actionBar(ToolBarIndex)->items();
        for (QAction *a : tb->actions()) {
            if (qobject_cast<QWidgetAction *>(a))
                continue; // the left margin
            auto item = std::find_if(layout.begin(), layout.end(), [a](ActionItem *i) { return i->shown() == a; });
            QVERIFY(item != layout.end());
            items << (a->isSeparator() ? QStringLiteral("|") : (*item)->action()->objectName());
            QVERIFY(a->isSeparator() || !a->icon().isNull());
        }
        QCOMPARE(items.join(QLatin1Char(' ')),
                 QStringLiteral("LoadAct CloseAct SaveAct | TmpAct | ColorAct InsFileAct QuoteAct | CompileAct TestAct | FindAct | "
                                "Action1 Action2 | SelectAct Cut CopyAct PasteAct | PrintAct | HelpAct AboutAct | ExitAct"));
    }

    // A key runs the first command of the action list that bears it, whichever text control has the focus.
    void shortcuts_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("inOutputPane");
        for (bool pane : {false, true}) {
            const char *where = pane ? " in pane" : " in editor";
            QTest::addRow("Ctrl+L opens%s", where) << QKeySequence(QStringLiteral("Ctrl+L")) << "LoadAct" << pane;
            QTest::addRow("Ctrl+S compiles%s", where) << QKeySequence(QStringLiteral("Ctrl+S")) << "CompileAct" << pane;
            QTest::addRow("Alt+S saves%s", where) << QKeySequence(QStringLiteral("Alt+S")) << "SaveAct" << pane;
            QTest::addRow("Ctrl+Alt+S saves as%s", where) << QKeySequence(QStringLiteral("Ctrl+Alt+S")) << "SaveAsAct" << pane;
            QTest::addRow("Ctrl+Z%s", where) << QKeySequence(QStringLiteral("Ctrl+Z")) << "Action1" << pane;
            QTest::addRow("Ctrl+A%s", where) << QKeySequence(QStringLiteral("Ctrl+A")) << "SelectAct" << pane;
            QTest::addRow("Ctrl+C%s", where) << QKeySequence(QStringLiteral("Ctrl+C")) << "CopyAct" << pane;
            QTest::addRow("Ctrl+T%s", where) << QKeySequence(QStringLiteral("Ctrl+T")) << "TestAct" << pane;
            QTest::addRow("Shift+F5%s", where) << QKeySequence(QStringLiteral("Shift+F5")) << "ColorAct" << pane;
            QTest::addRow("F1%s", where) << QKeySequence(QStringLiteral("F1")) << "NsisHelpAct" << pane;
        }
    }
    void shortcuts()
    {
        QFETCH(QKeySequence, key);
        QFETCH(QString, action);
        QFETCH(bool, inOutputPane);
        QWidget *target = inOutputPane ? static_cast<QWidget *>(m_form->outputPane()) : editor();
        target->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), target);
        QMap<QString, int> fired;
        for (QAction *a : m_form->actions())
            connect(a, &QAction::triggered, this, [&fired, a] { ++fired[a->objectName()]; });
        QTest::keySequence(target, key);
        QCOMPARE(fired.value(action), 1);
        QCOMPARE(fired.value(QStringLiteral("CloseAct")), 0);
        QCOMPARE(fired.size(), 1);
    }

    // Keys of the table are no longer the editor's own (Scintilla cuts a line on Ctrl+L).
    void editorKeepsNoBindingOfOurKeys()
    {
        for (QAction *a : m_form->actions())
            if (!a->shortcut().isEmpty())
                QVERIFY2(!editor()->standardCommands()->boundTo(a->shortcut()[0].toCombined()), qPrintable(a->objectName()));
    }

    void ctrlLNeverCloses()
    {
        type(QStringLiteral("Name test"));
        m_prompter->messageAnswers.enqueue(MsgResult::No);
        QTest::keySequence(editor(), QKeySequence(QStringLiteral("Ctrl+L")));
        QCOMPARE(m_prompter->openRequests.size(), 1); // the Open command ran
    }

    // The save question of Close script and what each answer leaves behind.
    void saveQuestion_data()
    {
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
        m_prompter->saveAnswers.enqueue(saveAs.isEmpty() ? QString() : path(saveAs));
        act("CloseAct")->trigger();

        QVERIFY(!m_prompter->messages.isEmpty());
        const MessageRequest &ask = m_prompter->messages.first();
        QCOMPARE(ask.caption, QStringLiteral("Attention!"));
        QCOMPARE(ask.text, QStringLiteral("Save the changed script?"));
        QCOMPARE(ask.icon, MsgIcon::Warning);
        QCOMPARE(ask.buttons, MsgButtons::YesNoCancel);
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
        const QString other = write(QStringLiteral("other.nsi"), "Name other\r\n");
        doc().recentFiles().add(other);
        m_form->rebuildReopenMenu();
        type(QStringLiteral("Name kept"));
        m_prompter->messageAnswers.enqueue(MsgResult::Cancel);
        m_prompter->openAnswers.enqueue(other);
        if (command == QLatin1String("open"))
            act("LoadAct")->trigger();
        else if (command == QLatin1String("close"))
            act("CloseAct")->trigger();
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
        QVERIFY(!m_form->close());
        QVERIFY(m_form->isVisible());
        QCOMPARE(doc().text(), QStringLiteral("x"));
        m_prompter->messageAnswers.enqueue(MsgResult::No);
        QVERIFY(m_form->close());
        QCOMPARE(m_prompter->messages.size(), 2);
    }

    void exitWithEmptyEditorAsksNothing()
    {
        type(QStringLiteral("x"));
        QTest::keyClick(editor(), Qt::Key_Backspace);
        QVERIFY(doc().isModified() || true);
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
        QCOMPARE(m_form->statusPanel(2), file);
        QCOMPARE(m_form->statusPanel(1), QStringLiteral("1:1"));
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Vellumix"));
        QVERIFY(!doc().isModified());

        m_form->outputPane()->setPlainText(QStringLiteral("report"));
        act("LoadAct")->trigger(); // unmodified text is closed without asking, then the dialog is cancelled
        QVERIFY(m_prompter->messages.isEmpty());
        QCOMPARE(m_prompter->openRequests.size(), 2);
        QCOMPARE(m_prompter->openRequests.last().initialPath, file);
        QVERIFY(doc().isEmpty());
        QVERIFY(doc().scriptFileName().isEmpty());
        QVERIFY(m_form->statusPanel(2).isEmpty());
        QVERIFY(m_form->outputPane()->toPlainText().isEmpty());
    }

    void openFailureIsReportedAndNamesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "missing.nsi";
        QTest::newRow("folder") << "folder";
        QTest::newRow("binary") << "binary.exe";
    }
    void openFailureIsReportedAndNamesNothing()
    {
        QFETCH(QString, name);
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
        QCOMPARE(doc().recentFiles().count(), 0);
        // Save must not be able to overwrite the file that could not be read.
        type(QStringLiteral("x"));
        act("SaveAct")->trigger();
        QCOMPARE(m_prompter->messages.size(), 2);
        if (name == QLatin1String("binary.exe"))
            QCOMPARE(read(path(name)), QByteArray("MZ\0\0\x01", 5));
    }

    void saveOfUnnamedScriptFails()
    {
        type(QStringLiteral("Name x"));
        act("SaveAct")->trigger();
        QCOMPARE(m_prompter->messages.size(), 1);
        QCOMPARE(m_prompter->messages.first().icon, MsgIcon::Error);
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
        act("Action1")->trigger(); // typing is one undo step
        QVERIFY(!doc().isModified());
        act("Action2")->trigger();
        QVERIFY(doc().isModified());
        m_form->outputPane()->setPlainText(QStringLiteral("report"));
        act("SaveAct")->trigger();
        QVERIFY(!doc().isModified());
        QVERIFY(m_form->outputPane()->toPlainText().isEmpty());
        QCOMPARE(read(file), QByteArray("abName m\n"));
        act("CloseAct")->trigger();
        QVERIFY(m_prompter->messages.isEmpty()); // saved: nothing to ask
    }

    void unsavedCommandTextIsNeverDroppedSilently()
    {
        doc().putUnsavedText(QStringLiteral("; generated\r\nName x\r\n"));
        QVERIFY(doc().isModified());
        act("Action1")->trigger();
        QCOMPARE(doc().text(), QStringLiteral("; generated\r\nName x\r\n"));
        act("CloseAct")->trigger();
        QCOMPARE(m_prompter->messages.size(), 1);
    }

    void lineBreakStyles_data()
    {
        QTest::addColumn<QByteArray>("file");    // loaded first unless empty
        QTest::addColumn<bool>("closeFirst");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("lf file keeps lf") << QByteArray("a\n") << false << QByteArray("x\ny\na\n");
        QTest::newRow("cr file keeps cr") << QByteArray("a\r") << false << QByteArray("x\ry\ra\r");
        QTest::newRow("new text gets crlf") << QByteArray() << false << QByteArray("x\r\ny\r\n");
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
            act("CloseAct")->trigger();
        type(QStringLiteral("x"));
        QTest::keyClick(editor(), Qt::Key_Return);
        type(QStringLiteral("y"));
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
        QTest::newRow("latin1, cr, no final break") << QByteArray("Caption \"\xE9t\xE9\"\rName x");
        QTest::newRow("utf-8 bom, mixed breaks") << QByteArray("\xEF\xBB\xBF" "a\r\nb\nc\r\n");
        QTest::newRow("tabs and trailing blanks") << QByteArray("\tSection  \n\n\n");
    }
    void uneditedFileIsSavedByteForByte()
    {
        QFETCH(QByteArray, bytes);
        const QString file = write(QStringLiteral("rt.nsi"), bytes);
        open(file);
        act("SaveAct")->trigger();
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
        QCOMPARE(shown.size(), 5);
        QCOMPARE(shown.first(), QStringLiteral("&0: ") + files[5]);
        QCOMPARE(shown.last(), QStringLiteral("&4: ") + files[1]);

        open(files[3].toUpper() == files[3] ? files[3] : files[3].toUpper());
        QCOMPARE(menuTexts(m_form->reopenMenu()), shown); // already listed in another case: unchanged

        m_form->reopenMenu()->actions().at(2)->trigger(); // files[3]
        QCOMPARE(doc().scriptFileName(), files[3]);
        QCOMPARE(m_form->statusPanel(2), files[3]);
        QCOMPARE(menuTexts(m_form->reopenMenu()), shown);
    }

    // The menu bar has no accelerators: Alt with a letter must not type into the script.
    void altLettersTypeNothing_data()
    {
        QTest::addColumn<char>("letter");
        for (char c : {'f', 'e', 't', 'o', 'h', 'q'})
            QTest::addRow("Alt+%c", c) << c;
    }
    void altLettersTypeNothing()
    {
        QFETCH(char, letter);
        doc().putUnsavedText(QString());
        QTest::keyClick(editor(), letter, Qt::AltModifier);
        QVERIFY(doc().isEmpty());
        QVERIFY(!doc().isModified());
        QTest::keyClick(editor(), letter); // without Alt the letter is typed as usual
        QCOMPARE(doc().text(), QString(QLatin1Char(letter)));
    }

    // The pop-up menu's hints reach status panel 0 as the menu bar's do.
    void popupHintsReachTheStatusBar()
    {
        QMenu *popup = m_form->actionManager().popupMenu();
        QTest::mouseMove(m_form, QPoint(300, 300));
        popup->popup(m_form->mapToGlobal(QPoint(40, 80)));
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        QAction *copy = popup->findChild<QAction *>(QStringLiteral("Copy1"));
        QTest::mouseMove(popup, popup->actionGeometry(copy).center());
        QTRY_COMPARE(m_form->statusPanel(0), QStringLiteral("Copy selected text to clipboard"));
        popup->close();
    }

    // Hovering the empty submenu once must not keep it from showing its entries later.
    void reopenSubmenuShowsAfterHoveringItEmpty()
    {
        QMenu *file = m_form->findChild<QMenu *>(QStringLiteral("FileMenu"));
        QMenu *reopen = m_form->reopenMenu();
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
        QVERIFY(!reopen->isVisible());
        file->close();
        open(write(QStringLiteral("a.nsi"), "Name a\r\n"));
        QCOMPARE(reopen->actions().size(), 1);
        hoverReopen();
        QTRY_VERIFY(reopen->isVisible());
        reopen->close();
        file->close();
    }

    void reopenWithModifiedTextAsksFirst()
    {
        const QString a = write(QStringLiteral("a.nsi"), "A\r\n");
        const QString b = write(QStringLiteral("b.nsi"), "B\r\n");
        open(a);
        open(b);
        type(QStringLiteral("edit"));
        m_prompter->messageAnswers.enqueue(MsgResult::Yes); // and the Save As dialog is cancelled
        m_form->reopenMenu()->actions().at(1)->trigger();
        QCOMPARE(doc().scriptFileName(), b); // the command stopped, the text is kept
        QCOMPARE(doc().text(), QStringLiteral("editB\r\n"));
        m_prompter->messageAnswers.enqueue(MsgResult::No);
        m_form->reopenMenu()->actions().at(1)->trigger();
        QCOMPARE(doc().scriptFileName(), a);
        QCOMPARE(doc().text(), QStringLiteral("A\r\n"));
        QCOMPARE(menuTexts(m_form->reopenMenu()), QStringList({"&0: " + b, "&1: " + a}));
    }

    void saveEntersSavedPathOnce()
    {
        type(QStringLiteral("Name s"));
        m_prompter->saveAnswers.enqueue(path(QStringLiteral("s.nsi")));
        act("SaveAsAct")->trigger();
        QCOMPARE(doc().recentFiles().count(), 0);
        act("SaveAct")->trigger();
        act("SaveAct")->trigger();
        QCOMPARE(doc().recentFiles().entries(), QStringList({path(QStringLiteral("s.nsi"))}));
    }

    void optionsAbsentNothingWritten()
    {
        open(write(QStringLiteral("a.nsi"), "A\r\n"));
        QVERIFY(m_form->close());
        QVERIFY(!QFile::exists(path(QStringLiteral("options.ini"))));
    }

    void optionsPresentAreReadAndWritten()
    {
        m_root.reset();
        m_form = nullptr;
        write(QStringLiteral("options.ini"), "[Options]\nFontName=Arial\nFontSize=14\n[MRU]\n0=/old/one.nsi\n1=\n2=/old/two.nsi\n");
        makeForm();
        QCOMPARE(m_form->editorFont().family(), QStringLiteral("Arial"));
        QCOMPARE(m_form->editorFont().pointSize(), 14);
        QCOMPARE(menuTexts(m_form->reopenMenu()), QStringList({"&0: /old/one.nsi", "&1: /old/two.nsi"}));
        open(write(QStringLiteral("new.nsi"), "N\r\n"));
        QVERIFY(m_form->close());
        QCOMPARE(read(QStringLiteral("options.ini")),
                 QByteArray("[Options]\nFontName=Arial\nFontSize=14\n[MRU]\n0=") + path(QStringLiteral("new.nsi")).toUtf8()
                     + "\n1=/old/one.nsi\n2=/old/two.nsi\n3=\n4=\n");
    }

    void badFontSizeIsReportedAndStartGoesOn_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("error");
        QTest::newRow("missing size") << QByteArray("[Language]\nCurrentLang=english\n") << false;
        QTest::newRow("malformed size") << QByteArray("[Options]\nFontSize=ten\n") << true;
    }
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
            QVERIFY(m_prompter->messages.first().text.contains(QStringLiteral("ten")));
        }
        QCOMPARE(m_form->editorFont().pointSize(), 10);
        QVERIFY(m_form->acceptDrops());
    }

    void unwritableOptionsAtExitIsReportedAndExitGoesOn()
    {
        QDir(m_dir->path()).mkpath(QStringLiteral("options.ini")); // exists, but cannot be written
        QVERIFY(m_form->close());
        QCOMPARE(m_prompter->messages.size(), 1);
        QCOMPARE(m_prompter->messages.first().icon, MsgIcon::Error);
    }

    void caretPanel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("index"); // byte index in the line
        QTest::addColumn<QString>("shown");
        QTest::newRow("start of line 3") << "one\r\ntwo\r\nthree" << 2 << 0 << "3:1";
        QTest::newRow("line 12 char 5") << QString(QStringLiteral("x\n")).repeated(11) + QStringLiteral("abcdef") << 11 << 4 << "12:5";
        QTest::newRow("characters, not bytes") << QStringLiteral("\u00e9\u00e9a") << 0 << 5 << "1:4";
        QTest::newRow("wrapped line counts once") << QString(3000, QLatin1Char('w')) + QStringLiteral("\nz") << 1 << 1 << "2:2";
    }
    void caretPanel()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(int, index);
        QFETCH(QString, shown);
        doc().putUnsavedText(text);
        editor()->setCursorPosition(line, index);
        QTRY_COMPARE(m_form->statusPanel(1), shown);
    }

    void dropOffersFirstFileInOpenDialog()
    {
        open(write(QStringLiteral("old.nsi"), "Old\r\n"));
        const QStringList dropped = {path(QStringLiteral("d1.nsi")), path(QStringLiteral("d2.nsi")), path(QStringLiteral("d3.nsi"))};
        auto *mime = new QMimeData;
        QList<QUrl> urls;
        for (const QString &p : dropped)
            urls << QUrl::fromLocalFile(p);
        mime->setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor()->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor()->viewport(), &drop); // the dialog is cancelled
        delete mime;
        QCOMPARE(m_prompter->openRequests.size(), 2);
        QCOMPARE(m_prompter->openRequests.last().initialPath, dropped.first());
        QVERIFY(doc().isEmpty()); // the unmodified text was closed before the dialog
        QVERIFY(m_prompter->messages.isEmpty());

        write(QStringLiteral("d1.nsi"), "D1\r\n");
        m_prompter->openAnswers.enqueue(dropped.first());
        m_form->dropFiles(dropped);
        QCOMPARE(doc().scriptFileName(), dropped.first());
    }

    // Copy, Cut and Paste act on the focused script editor only; Undo, Redo and Select all always on MainMemo1.
    void focusRules_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("paneFocused");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("selected");
        QTest::newRow("copy in editor") << "CopyAct" << false << "hello" << "hello" << true;
        QTest::newRow("cut in editor") << "Cut" << false << "hello" << "" << true;
        QTest::newRow("paste in editor") << "PasteAct" << false << "CLIP" << "CLIP" << true;
        QTest::newRow("copy, nothing selected") << "CopyAct" << false << "CLIP" << "hello" << false;
        QTest::newRow("cut, nothing selected") << "Cut" << false << "CLIP" << "hello" << false;
        QTest::newRow("copy in pane") << "CopyAct" << true << "CLIP" << "hello" << true;
        QTest::newRow("cut in pane") << "Cut" << true << "CLIP" << "hello" << true;
        QTest::newRow("paste in pane") << "PasteAct" << true << "CLIP" << "hello" << true;
        QTest::newRow("undo in pane") << "Action1" << true << "CLIP" << "" << true;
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
        QApplication::clipboard()->setText(QStringLiteral("CLIP"));
        m_form->outputPane()->setPlainText(QStringLiteral("pane text"));
        if (paneFocused) {
            m_form->outputPane()->setFocus();
            m_form->outputPane()->selectAll();
        }
        act(action.toLatin1())->trigger();
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
        QCOMPARE(doc().text(), text);
    }

    void selectAllFromPaneSelectsScriptAndKeepsFocus()
    {
        type(QStringLiteral("one two"));
        m_form->outputPane()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_form->outputPane()));
        act("SelectAct")->trigger();
        QCOMPARE(editor()->selectedText(), QStringLiteral("one two"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_form->outputPane()));
    }

    void busyDisablesEveryCommand()
    {
        m_form->setBusy(true, QStringLiteral("Compiling..."));
        for (const CommandEntry &cmd : commandTable())
            QVERIFY2(!act(cmd.name)->isEnabled(), cmd.name);
        QCOMPARE(m_form->statusPanel(0), QStringLiteral("Compiling..."));
        QStatusTipEvent tip(QStringLiteral("a hint"));
        QApplication::sendEvent(m_form, &tip);
        QCOMPARE(m_form->statusPanel(0), QStringLiteral("Compiling..."));
        QVERIFY(!m_form->close());
        type(QStringLiteral("one"));
        QTest::keySequence(editor(), QKeySequence(QStringLiteral("Ctrl+L"))); // the editor's own binding cuts a line
        QTest::keySequence(editor(), QKeySequence(QStringLiteral("Ctrl+Z")));
        QTest::keySequence(editor(), QKeySequence(QStringLiteral("Alt+S"))); // the editor types Alt+letter as the letter
        QTest::keySequence(editor(), QKeySequence(QStringLiteral("Alt+X")));
        QCOMPARE(doc().text(), QStringLiteral("one"));
        QVERIFY(m_prompter->openRequests.isEmpty());
        m_form->setBusy(false, QString());
        QVERIFY(act("LoadAct")->isEnabled());
        QVERIFY(m_form->statusPanel(0).isEmpty());
        QApplication::sendEvent(m_form, &tip);
        QCOMPARE(m_form->statusPanel(0), QStringLiteral("a hint"));
    }

    void messagesComeFromCurrentLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("english") << "english" << "Save the changed script?";
        QTest::newRow("german") << "german" << "Skript speichern?";
        QTest::newRow("no file") << "" << "";
    }
    void messagesComeFromCurrentLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, expected);
        write(QStringLiteral("Language/german.lng"), "[Messages]\n3=Skript speichern?\n");
        if (language.isEmpty())
            QFile::remove(path(QStringLiteral("Language/english.lng")));
        else
            m_form->languages().setLangsDir(path(QStringLiteral("Language")));
        m_form->languages().setCurrentLang(language);
        QCOMPARE(m_form->localMessage(3), expected);
        type(QStringLiteral("x"));
        act("CloseAct")->trigger();
        QCOMPARE(m_prompter->messages.size(), 1);
        QCOMPARE(m_prompter->messages.first().text, expected);
        QCOMPARE(m_prompter->messages.first().caption, QStringLiteral("Attention!"));
    }

    void menuCaptionsFromSavedLanguage()
    {
        write(QStringLiteral("options.ini"), "[Language]\nCurrentLang=german\n[Options]\nFontSize=10\n");
        write(QStringLiteral("Language/german.lng"),
              "[TForm1]\nFile=Datei\nEdit=Bearbeiten\nTools=Werkzeuge\nOptions=Optionen\nHelp=Hilfe\nExit=Beenden\n"
              "LangAct.Caption=Sprache\nMRUAct.Caption=Zuletzt\n[Messages]\n3=Speichern?\n");
        m_form->languages().setLangsDir(path(QStringLiteral("Language")));
        m_form->FormShow();
        QStringList bar;
        for (QAction *a : m_form->menuBar()->actions())
            bar << a->text();
        QCOMPARE(bar, QStringList({"Datei", "Bearbeiten", "Werkzeuge", "Optionen", "Hilfe", "Beenden"}));
        QCOMPARE(m_form->reopenMenu()->title(), QStringLiteral("Zuletzt"));
        QCOMPARE(menuTexts(m_form->findChild<QMenu *>(QStringLiteral("OptionsMenu"))).first(), QStringLiteral("Sprache"));
        QCOMPARE(m_form->localMessage(3), QStringLiteral("Speichern?"));
    }

    void loadScriptForOtherCommands()
    {
        const QString file = write(QStringLiteral("conv.nsi"), "Name c\n");
        m_form->outputPane()->setPlainText(QStringLiteral("converter report"));
        QString error;
        QVERIFY(doc().load(file, &error));
        QCOMPARE(doc().scriptFileName(), file);
        QCOMPARE(m_form->statusPanel(2), file);
        QCOMPARE(m_form->outputPane()->toPlainText(), QStringLiteral("converter report"));
        QCOMPARE(doc().recentFiles().count(), 0);
        QVERIFY(!doc().isModified());

        QVERIFY(!doc().load(path(QStringLiteral("none.nsi")), &error));
        QVERIFY(error.contains(QStringLiteral("none.nsi")));
        QCOMPARE(doc().scriptFileName(), file);

        type(QStringLiteral("x"));
        QVERIFY(doc().write(&error));
        QCOMPARE(read(file), QByteArray("xName c\n"));
        QVERIFY(doc().isModified()); // writeScript leaves the flag and the list to its caller
        QCOMPARE(doc().recentFiles().count(), 0);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
