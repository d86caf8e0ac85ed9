// Finding one's way in the whole window: the outline of a real example, its filter and clicks,
// Go to definition by F12 and Ctrl+click into the script and its headers, Back, folding, the
// matching marks and hiding the outline.
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

#include "MainWindowFixture.h"
#include "outline/EditorLink.h"
#include "outline/ScriptNavigator.h"

namespace {
// Drives the main window through the fixture to check the outline tree and its filter, Go to
// definition by F12 or Ctrl+click and Back by Alt+Left, folding, matching marks, auto-indent and
// the Outline dock's View-menu entry. Each test writes scripts into the fixture's folder, opens
// one with the caret placed at a "|" marker by openWithCaret, then acts by key, mouse or command.
// Results are read back through the navigator's EditorLink, the tree and the first status panel.
// init and cleanup build and tear down the window around every test function and every data row.
const QString Example2 = QStringLiteral("/usr/share/doc/nsis/Examples/example2.nsi");

// The children's texts of a top-level item of the tree, those shown only.
QStringList shownChildren(QTreeWidget *tree, const QString &group)
{
    // Collects the visible children of every visible top-level item named group, so rows hidden by
    // the filter drop out; a missing or hidden group gives an empty list.
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *g = tree->topLevelItem(i);
        if (g->text(0) != group || g->isHidden())
            continue;
        for (int c = 0; c < g->childCount(); ++c)
            if (!g->child(c)->isHidden())
                out << g->child(c)->text(0);
    }
    return out;
}

// Zero-based index of the first line that begins with start, or -1; lines are split on '\n' only,
// so a trailing '\r' is kept but does not affect startsWith.
int lineOf(const QString &text, const QString &start)
{
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(start))
            return i;
    return -1;
}
} // namespace

class TestMainWindowOutline : public MainWindowFixture
{
    Q_OBJECT

    QTreeWidget *tree() const { return m_form->findChild<QTreeWidget *>(QStringLiteral("OutlineTree")); }
    EditorLink *link() const { return m_root->navigator().editor(); }
    int caretLine() const { return link()->caretLine(); }
    int caretColumn() const { return link()->caretColumn(); }

    // Opens name (written from text, "|" the caret) and puts the caret there.
    void openWithCaret(const QString &name, QString text)
    {
        // The marker's offset in the text becomes the caret; it is removed before the file is
        // written, so the saved script never contains "|".
        const int caret = int(text.indexOf(u'|'));
        text.remove(caret, 1);
        open(write(name, text.toUtf8()));
        const int line = int(text.left(caret).count(u'\n'));
        link()->setCaret(line, caret - int(text.lastIndexOf(u'\n', caret - 1)) - 1);
    }

private slots:
    void init() { setUpWindow(); }
    void cleanup() { tearDownWindow(); }

    void outlineOfAnExample()
    {
        // Reads the example from the Debian nsis package's documentation folder and skips where it
        // is absent.
        if (!QFileInfo::exists(Example2))
            QSKIP("the NSIS examples are not installed");
        open(Example2);
        // The outline is refreshed at once, so the first comparison needs no retry; later checks
        // that follow typing or caret moves use QTRY instead.
        m_root->navigator().refreshNow();
        QCOMPARE(shownChildren(tree(), "Sections"),
                 (QStringList{"Example2 (required)", "Start Menu Shortcuts", "Uninstall"}));
        const QString text = QString::fromUtf8(read(Example2));

        // The caret's section is selected as the caret moves.
        link()->setCaret(lineOf(text, "Section \"Uninstall\"") + 2, 0);
        // Two lines below the Uninstall header lies inside that section's body; QTRY retries
        // because the tree's selection follows the caret only after a later update.
        QTRY_COMPARE(tree()->currentItem() ? tree()->currentItem()->text(0) : QString(), QStringLiteral("Uninstall"));

        auto *filter = m_form->findChild<QLineEdit *>(QStringLiteral("OutlineFilter"));
        // The lowercase "start" still keeps "Start Menu Shortcuts", so the filter ignores case for
        // this row.
        QTest::keyClicks(filter, "start");
        QCOMPARE(shownChildren(tree(), "Sections"), QStringList{"Start Menu Shortcuts"});

        // Hiding items keeps their indexes, so child 1 of the first group is still "Start Menu
        // Shortcuts" after the filter hides its neighbours.
        QTreeWidgetItem *item = tree()->topLevelItem(0)->child(1);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(item).center());
        QCOMPARE(caretLine(), lineOf(text, "Section \"Start Menu Shortcuts\""));
        QVERIFY(editor()->hasFocus());
    }

    void typingUpdatesTheOutline()
    {
        // The caret sits after the final newline, so the typed function starts a line of its own
        // and the existing section must stay in the outline.
        openWithCaret("typed.nsi", "Section \"One\"\nSectionEnd\n|");
        QTest::keyClicks(editor(), "Function Typed");
        QTRY_COMPARE(shownChildren(tree(), "Functions"), QStringList{"Typed"});
        QCOMPARE(shownChildren(tree(), "Sections"), QStringList{"One"});
    }

    void jumps_data()
    {
        QTest::addColumn<QString>("script"); // main.nsi, "|" the caret
        QTest::addColumn<bool>("ctrlClick");
        QTest::addColumn<QString>("file"); // where the jump lands
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");

        const QString functions = "Function Helper\nFunctionEnd\nSection\n  Call ";
        QTest::newRow("F12 on Call") << functions + "Hel|per\nSectionEnd" << false << "main.nsi" << 0 << 9;
        QTest::newRow("Ctrl+click on Call") << functions + "Hel|per\nSectionEnd" << true << "main.nsi" << 0 << 9;
        QTest::newRow("!insertmacro into a header")
            << "!include \"lib.nsh\"\n!insertmacro Lib|Mac" << false << "lib.nsh" << 2 << 7;
        QTest::newRow("${define} into a header")
            << "!include lib.nsh\nDetailPrint \"${LIB_|VER}\"" << false << "lib.nsh" << 1 << 8;
        QTest::newRow("!include line") << "!include \"li|b.nsh\"" << false << "lib.nsh" << 0 << 0;
    }

    void jumps()
    {
        QFETCH(QString, script);
        QFETCH(bool, ctrlClick);
        QFETCH(QString, file);
        QFETCH(int, line);
        QFETCH(int, column);
        write("lib.nsh", "; helpers\n!define LIB_VER 3\n!macro LibMac\n!macroend\n");
        openWithCaret("main.nsi", script);
        // Kept so the Alt+Left step below can prove Back returns to the exact starting caret.
        const int startLine = caretLine(), startColumn = caretColumn();

        if (ctrlClick) {
            // The click point is the caret's pixel position nudged one right and two down so it
            // falls inside the glyph; moving the caret to 0,0 first makes the jump depend on the
            // click, not on where the caret was.
            const long pos = editor()->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
            const QPoint at(int(editor()->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, pos)) + 1,
                            int(editor()->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, pos)) + 2);
            link()->setCaret(0, 0);
            QTest::mouseClick(editor()->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
        } else {
            QTest::keyClick(editor(), Qt::Key_F12);
        }
        QCOMPARE(QFileInfo(doc().scriptFileName()).fileName(), file);
        QCOMPARE(caretLine(), line);
        QCOMPARE(caretColumn(), column);

        // Alt+Left is Back: it reopens main.nsi when the jump went into a header.
        QTest::keyClick(editor(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(QFileInfo(doc().scriptFileName()).fileName(), QStringLiteral("main.nsi"));
        QCOMPARE(caretLine(), startLine);
        QCOMPARE(caretColumn(), startColumn);
    }

    void aJumpThatFindsNothing_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("status");
        QTest::newRow("no such function") << "Call Nowh|ere"
                                          << "No definition of \"Nowhere\" in the script or the headers it includes";
        QTest::newRow("missing header") << "!include gone|.nsh"
                                        << "Header \"gone.nsh\" not found beside the script, in the !addincludedir "
                                           "folders or in NSIS's Include folder";
        // The caret sits on the empty line between two Nop lines.
        QTest::newRow("blank") << "Nop\n|\nNop"
                               << "Go to definition: the caret is on no name";
    }

    void aJumpThatFindsNothing()
    {
        QFETCH(QString, script);
        QFETCH(QString, status);
        openWithCaret("main.nsi", script);
        const int startLine = caretLine();
        QTest::keyClick(editor(), Qt::Key_F12);
        // A failed jump leaves the caret in place, and the Back below finds nothing to return to,
        // so a failed jump is never recorded as one.
        QCOMPARE(m_form->statusPanel(0), status);
        QCOMPARE(caretLine(), startLine);
        QTest::keyClick(editor(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(m_form->statusPanel(0), QStringLiteral("No jump to go back from"));
    }

    // Scripts and headers that could trap the reader or the include search: each jump ends,
    // at its definition or with a word in the status bar.
    void badInputEndsTheJump_data()
    {
        // A flat list of file name and content pairs, written by the loop in the test; an unpaired
        // trailing name is ignored by the i + 1 check.
        QTest::addColumn<QList<QByteArray>>("headers"); // name, bytes, name, bytes...
        QTest::addColumn<QString>("script");            // main.nsi, "|" the caret
        QTest::addColumn<QString>("file");              // where the jump lands; empty: it stays
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("functions"); // in the outline after the jump

        QTest::newRow("unbalanced blocks")
            << QList<QByteArray>{} << "SectionEnd\nFunction f\nSection s\nFunctionEnd\n!endif\n!else\nCall |f"
            << "main.nsi" << 1 << QString() << 1;
        // b.nsh includes both a.nsh and itself, so the header search must stop on files it has
        // already read and still report no definition.
        QTest::newRow("an include cycle")
            << QList<QByteArray>{"a.nsh", "!include b.nsh\n", "b.nsh", "!include a.nsh\n!include b.nsh\n"}
            << "!include a.nsh\nCall Nowh|ere" << QString() << 0
            << "No definition of \"Nowhere\" in the script or the headers it includes" << 0;
        // Writing a file inside folder.nsh makes a folder of that name, which must not be taken as
        // the header.
        QTest::newRow("a header that is a folder")
            << QList<QByteArray>{"folder.nsh/inside.nsh", "Var x\n"} << "!include fold|er.nsh" << QString() << 0
            << "Header \"folder.nsh\" not found beside the script, in the !addincludedir folders or in NSIS's "
               "Include folder"
            << 0;
        QList<QByteArray> chain;
        for (int n = 0; n < 100; ++n)
            chain << QByteArray("h") + QByteArray::number(n) + ".nsh"
                  << (n < 99 ? QByteArray("!include h") + QByteArray::number(n + 1) + ".nsh\n"
                             : QByteArray("; the last\nFunction Deep\nFunctionEnd\n"));
        QTest::newRow("100 levels of includes") << chain << "!include h0.nsh\nCall De|ep" << "h99.nsh" << 1 << QString() << 1;
        // Single-byte accented letters and CRLF endings in the header; the script names the
        // function in UTF-8, so the jump works only if the header is decoded by its own encoding.
        QTest::newRow("a cp1252 header")
            << QList<QByteArray>{"latin.nsh", "; caf\xE9 cr\xE8me\r\nVar /GLOBAL \xE9t\xE9\r\nFunction Na\xEFve\r\nFunctionEnd\r\n"}
            << QString::fromUtf8("!include latin.nsh\nCall Na|ïve") << "latin.nsh" << 2 << QString() << 1;
        QString big;
        for (int n = 0; n < 5000; ++n)
            big += QStringLiteral("Function F%1\n  Push $0\n  Pop $0\n  Nop\n  Nop\n  Nop\n  Nop\nFunctionEnd\n").arg(n);
        QTest::newRow("40,000 lines, 5,000 functions")
            << QList<QByteArray>{} << big + "Section\n  Call F49|99\nSectionEnd" << "main.nsi" << 4999 * 8 << QString() << 5000;
    }

    void badInputEndsTheJump()
    {
        QFETCH(QList<QByteArray>, headers);
        QFETCH(QString, script);
        QFETCH(QString, file);
        QFETCH(int, line);
        QFETCH(QString, status);
        QFETCH(int, functions);
        for (qsizetype i = 0; i + 1 < headers.size(); i += 2)
            write(QString::fromLatin1(headers[i]), headers[i + 1]);
        openWithCaret("main.nsi", script);
        const int startLine = caretLine();
        // Cleared so a status left by opening the file cannot satisfy the comparison.
        m_form->showStatus(QString());
        QTest::keyClick(editor(), Qt::Key_F12);
        if (file.isEmpty()) {
            QCOMPARE(m_form->statusPanel(0), status);
            QCOMPARE(caretLine(), startLine);
            return;
        }
        QCOMPARE(QFileInfo(doc().scriptFileName()).fileName(), file);
        QCOMPARE(caretLine(), line);
        // The header's own letters, read as its encoding has them.
        const QString at = link()->lineText(caretLine()).mid(caretColumn());
        // Rebuilds the name under the caret: the word before "|" plus the rest of that line after
        // it, e.g. "Call De|ep" gives "De" + "ep" = "Deep", and "Call |f" gives "f".
        const QString name = script.section(u'|', 0, 0).section(u' ', -1) + script.section(u'|', 1).section(u'\n', 0, 0);
        QVERIFY2(at.startsWith(name), qPrintable(at));
        // The outline of where it landed.
        m_root->navigator().refreshNow();
        QCOMPARE(shownChildren(tree(), "Functions").size(), functions);
    }

    // A long script opened is read after its first paint: the outline and the folds still come,
    // and a jump made before then finds its definition.
    void aLongScriptIsReadOnceShown()
    {
        QString text;
        for (int n = 0; n < 1000; ++n)
            text += QStringLiteral("Function F%1\n  Nop\nFunctionEnd\n").arg(n);
        openWithCaret("long.nsi", text + "Call F99|9");
        QTest::keyClick(editor(), Qt::Key_F12);
        QCOMPARE(caretLine(), 999 * 3);
        QTRY_COMPARE(shownChildren(tree(), "Functions").size(), 1000);
        act(Cmd::FoldAllAct)->trigger();
        QVERIFY(!link()->isLineVisible(1) && !link()->isLineVisible(2998));
    }

    void foldAllAndUnfoldAll()
    {
        openWithCaret("fold.nsi", "|Function a\n  Nop\nFunctionEnd\n!ifdef X\n  Nop\n!endif\nVar last");
        act(Cmd::FoldAllAct)->trigger();
        QList<bool> visible;
        for (int n = 0; n < 7; ++n)
            visible << link()->isLineVisible(n);
        QCOMPARE(visible, (QList<bool>{true, false, false, true, false, false, true}));
        act(Cmd::UnfoldAllAct)->trigger();
        for (int n = 0; n < 7; ++n)
            QVERIFY(link()->isLineVisible(n));
    }

    void matchingMarks_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QList<int>>("marks"); // line, start, end per mark
        // Triples of line, start and end: the opening keyword and its closing one; for !else all
        // three directives; for a quote each quote character; none when the caret is on no block
        // word.
        QTest::newRow("block end") << "Function a\n  Nop\nFunction|End" << QList<int>{0, 0, 8, 2, 0, 11};
        QTest::newRow("!else") << "!ifdef X\n!el|se\n!endif" << QList<int>{0, 0, 6, 1, 0, 5, 2, 0, 6};
        QTest::newRow("quote") << "DetailPrint |\"a\"" << QList<int>{0, 12, 13, 0, 14, 15};
        QTest::newRow("nothing") << "Nop |x" << QList<int>{};
    }

    void matchingMarks()
    {
        QFETCH(QString, script);
        QFETCH(QList<int>, marks);
        openWithCaret("match.nsi", script);
        m_root->navigator().refreshNow();
        QList<int> shown;
        for (const NsisRange &r : link()->matches())
            shown << r.line << r.start << r.end;
        QCOMPARE(shown, marks);
    }

    void indentationFollowsTheBlocks_data()
    {
        // Enter indents two spaces inside a block per level, and closing or middle keywords such
        // as ${Else} return to their block's level.
        QTest::addColumn<QStringList>("typed"); // lines typed, Enter after each but the last
        QTest::addColumn<QString>("text");
        QTest::newRow("function") << QStringList{"Function f", "Nop", "FunctionEnd"}
                                  << "Function f\n  Nop\nFunctionEnd";
        QTest::newRow("nested") << QStringList{"Section s", "${If} $0 == 1", "Nop",       "${Else}",
                                               "Nop",       "${EndIf}",      "SectionEnd"}
                                << "Section s\n  ${If} $0 == 1\n    Nop\n  ${Else}\n    Nop\n  ${EndIf}\nSectionEnd";
        QTest::newRow("plain lines keep theirs") << QStringList{"Nop", "Nop"} << "Nop\nNop";
        QTest::newRow("conditional") << QStringList{"!ifdef X", "!define Y", "!endif"}
                                     << "!ifdef X\n  !define Y\n!endif";
    }

    void indentationFollowsTheBlocks()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, text);
        openWithCaret("indent.nsi", "|");
        for (int i = 0; i < typed.size(); ++i) {
            if (i > 0)
                QTest::keyClick(editor(), Qt::Key_Return);
            QTest::keyClicks(editor(), typed[i]);
        }
        // CRLF is folded to LF so the comparison holds whatever line endings the editor uses.
        QCOMPARE(editor()->text().replace("\r\n", "\n"), text);
    }

    // One View-menu entry shows and hides the outline, as the Outline command does; hidden, it
    // stays hidden at the next start.
    void outlineCanBeHidden()
    {
        // Looked up each time because makeForm replaces the form, and a pointer kept from before
        // would point at the old one.
        const auto dock = [this] { return m_form->findChild<QDockWidget *>(QStringLiteral("OutlineDock")); };
        QList<QAction *> entries;
        // Mnemonic ampersands are stripped so "&Outline" counts; exactly one entry must match.
        for (QAction *a : m_form->findChild<QMenu *>(QStringLiteral("ViewMenu"))->actions())
            if (a->text().remove(u'&') == QStringLiteral("Outline"))
                entries << a;
        QCOMPARE(entries.size(), 1);
        QVERIFY(dock()->isVisible());
        QVERIFY(entries[0]->isChecked() && act(Cmd::OutlineAct)->isChecked());
        act(Cmd::OutlineAct)->trigger();
        QVERIFY(!dock()->isVisible());
        QVERIFY(!entries[0]->isChecked() && !act(Cmd::OutlineAct)->isChecked());
        entries[0]->trigger();
        QVERIFY(dock()->isVisible());
        QVERIFY(act(Cmd::OutlineAct)->isChecked());

        // Hidden again before closing, so the new form shows that the hidden state is what carries
        // over to the next start.
        entries[0]->trigger();
        QVERIFY(m_form->close());
        makeForm();
        QVERIFY(!dock()->isVisible());
        QVERIFY(!act(Cmd::OutlineAct)->isChecked());
    }
};

QTEST_MAIN(TestMainWindowOutline)
#include "tst_mainwindow_outline.moc"
