/*
 * Drives the find-and-replace dialog that EditCommands opens, and checks the text, the selection,
 * the dialog's message and the undo steps that result. init gives each test a new FakeHost and
 * EditCommands. A test puts text and a selection into the host, calls FindActExecute to open
 * replaceDialog1, fills its edits and boxes, and clicks its buttons through press. F3 and Shift+F3
 * are driven through FindNextActExecute and FindPrevActExecute once the dialog is closed. The last
 * test edits a real ScriptEditor instead of the host's text, so that offsets and undo are checked
 * on QsciScintilla itself.
 */
#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "editor/ScriptEditor.h"
#include "support/FakeHost.h"
#include "tools/EditCommands.h"
#include "tools/ReplaceDialog.h"

namespace {
// Presses the dialog's buttons: f Find Next, r Replace, a Replace All.
void press(ReplaceDialog *dialog, const QString &keys)
{
    // Each character clicks one button in turn. Any character other than f or r clicks Replace
    // All, so "fra" means Find Next, then Replace, then Replace All.
    for (QChar key : keys) {
        QPushButton *button = key == QLatin1Char('f')   ? dialog->findNextButton()
                              : key == QLatin1Char('r') ? dialog->replaceButton()
                                                        : dialog->replaceAllButton();
        // A disabled button fails the test here. QVERIFY returns only from press, so the caller's
        // own checks still run after the failure is recorded.
        QVERIFY(button->isEnabled());
        button->click();
    }
}
} // namespace

// Table-driven and single-scenario checks of the dialog. Each slot runs between init and cleanup,
// so no state carries over from one test to the next.
class TstFindReplace : public QObject
{
    Q_OBJECT

    FakeHost *m_host = nullptr;
    EditCommands *m_commands = nullptr;

private slots:
    void init()
    {
        m_host = new FakeHost;
        // The host is passed in both places. The second place is the buffer the commands edit,
        // which is why scintillaEditor passes a ScriptEditor there instead.
        m_commands = new EditCommands(*m_host, *m_host);
        m_host->widget()->show();
    }
    void cleanup()
    {
        // The commands were built on references to the host, so they are deleted before it.
        delete m_commands;
        delete m_host;
    }

    // Each row gives the starting text and selection, the dialog's inputs and the buttons to
    // press. It then gives the expected text, the expected selection, and whether the dialog ends
    // up showing a message.
    void findAndReplace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QString>("presses");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("endStart");
        QTest::addColumn<int>("endLength");
        QTest::addColumn<bool>("notFound");

        // With the caret at 0, Find Next selects the first occurrence: start 0, length 3.
        QTest::newRow("first Find Next") << "abc abc" << 0 << 0 << "abc"
                                         << "" << true << false << "f"
                                         << "abc abc" << 0 << 3 << false;
        QTest::newRow("second Find Next") << "abc abc" << 0 << 0 << "abc"
                                          << "" << true << false << "ff"
                                          << "abc abc" << 4 << 3 << false;
        // There is no wrap-around. The third press finds nothing after offset 7, so the second
        // match stays selected and the message appears.
        QTest::newRow("third finds nothing, no wrap") << "abc abc" << 0 << 0 << "abc"
                                                      << "" << true << false << "fff"
                                                      << "abc abc" << 4 << 3 << true;
        // With Match case ticked, ABC does not match abc, and the caret stays at 0 with nothing
        // selected.
        QTest::newRow("case differs") << "abc" << 0 << 0 << "ABC"
                                      << "" << true << false << "f"
                                      << "abc" << 0 << 0 << true;
        // Unticking Match case lets ABC find abc at 0.
        QTest::newRow("case box unticked") << "abc" << 0 << 0 << "ABC"
                                           << "" << false << false << "f"
                                           << "abc" << 0 << 3 << false;
        // Without Whole word, the cat inside concatenate is found first, at offset 3.
        QTest::newRow("inside a word") << "concatenate cat" << 0 << 0 << "cat"
                                       << "" << true << false << "f"
                                       << "concatenate cat" << 3 << 3 << false;
        // With Whole word ticked, the embedded cat is skipped and the standalone cat at offset 12
        // is selected.
        QTest::newRow("whole word box ticked") << "concatenate cat" << 0 << 0 << "cat"
                                               << "" << true << true << "f"
                                               << "concatenate cat" << 12 << 3 << false;
        QTest::newRow("later line, LF") << "one\ntwo\nabc" << 0 << 0 << "abc"
                                        << "" << true << false << "f"
                                        << "one\ntwo\nabc" << 8 << 3 << false;
        // Offsets count both characters of each CR LF: "one\r\ntwo\r\n" is 10 units long, so abc
        // starts at 10.
        QTest::newRow("later line, CR LF") << "one\r\ntwo\r\nabc" << 0 << 0 << "abc"
                                           << "" << true << false << "f"
                                           << "one\r\ntwo\r\nabc" << 10 << 3 << false;
        // A line feed in the search text matches the document's CR LF. The match "e\r\nt"
        // therefore starts at 2 and is 4 units long.
        QTest::newRow("search over a break, CR LF") << "one\r\ntwo" << 0 << 0 << "e\nt"
                                                    << "" << true << false << "f"
                                                    << "one\r\ntwo" << 2 << 4 << false;
        // The reverse also holds: a CR LF in the search matches a bare LF, and the match is only 3
        // units long.
        QTest::newRow("search over a break, LF") << "one\ntwo" << 0 << 0 << "e\r\nt"
                                                 << "" << true << false << "f"
                                                 << "one\ntwo" << 2 << 3 << false;
        QTest::newRow("empty document") << "" << 0 << 0 << "abc"
                                        << "x" << true << false << "f"
                                        << "" << 0 << 0 << true;
        // The search edits take at most 255 characters, so the longest possible search text must
        // still be found. Here it starts at 2, after "a ".
        const QString longest(255, QLatin1Char('z'));
        QTest::newRow("255 characters") << "a " + longest + " b" << 0 << 0 << longest << "" << true << false << "f"
                                        << "a " + longest + " b" << 2 << 255 << false;
        // The search starts after the selection's end, at 7. Nothing lies beyond that, so the
        // selection is kept and the message is shown.
        QTest::newRow("whole text selected") << "abc abc" << 0 << 7 << "abc"
                                             << "" << true << false << "f"
                                             << "abc abc" << 0 << 7 << true;

        // The selected text is the search text, so Replace replaces it in place and leaves the
        // caret just after "xyz", at 3.
        QTest::newRow("Replace, occurrence selected") << "abc abc" << 0 << 3 << "abc"
                                                      << "xyz" << true << false << "r"
                                                      << "xyz abc" << 3 << 0 << false;
        // The second Replace finds the next abc, at 4, replaces it too, and leaves the caret at 7.
        // The two presses give two undo steps.
        QTest::newRow("Replace twice") << "abc abc" << 0 << 3 << "abc"
                                       << "xyz" << true << false << "rr"
                                       << "xyz xyz" << 7 << 0 << false;
        // With nothing selected, one Replace press both finds the first occurrence and replaces
        // it.
        QTest::newRow("Replace finds first") << "abc abc" << 0 << 0 << "abc"
                                             << "xyz" << true << false << "r"
                                             << "xyz abc" << 3 << 0 << false;
        // The selected "ab" does not match abc, so Replace moves on to the abc at 3 and leaves the
        // caret at 6.
        QTest::newRow("Replace, other text selected") << "ab abc" << 0 << 2 << "abc"
                                                      << "xyz" << true << false << "r"
                                                      << "ab xyz" << 6 << 0 << false;
        // From the end of the text there is nothing to replace. The caret stays at 7 and the
        // message is shown.
        QTest::newRow("Replace, none follows") << "abc abc" << 7 << 0 << "abc"
                                               << "xyz" << true << false << "r"
                                               << "abc abc" << 7 << 0 << true;
        // The abc before the selected xyz is never reached, because the search starts after the
        // selection. The text and the selection stay as they were.
        QTest::newRow("Replace keeps a selection that is none") << "abc xyz" << 4 << 3 << "abc"
                                                                << "q" << true << false << "r"
                                                                << "abc xyz" << 4 << 3 << true;
        // Without Match case, the selected ABC counts as a match for abc and is replaced by x,
        // which leaves the caret at 1.
        QTest::newRow("Replace, case box unticked") << "ABC" << 0 << 3 << "abc"
                                                    << "x" << false << false << "r"
                                                    << "x" << 1 << 0 << false;
        // Replace All over a fully selected text replaces the only occurrence and leaves the caret
        // after it, at 3.
        QTest::newRow("Replace, whole text selected") << "abc" << 0 << 3 << "abc"
                                                      << "xyz" << true << false << "a"
                                                      << "xyz" << 3 << 0 << false;

        // Inserted text is not searched again. Each of the three a becomes aa once, giving six
        // characters, with the caret at 6 after the last replacement.
        QTest::newRow("Replace All a by aa") << "aaa" << 0 << 0 << "a"
                                             << "aa" << true << false << "a"
                                             << "aaaaaa" << 6 << 0 << false;
        // Replace All works only from the caret onwards. With the caret at 5, just the third abc
        // changes, and the caret ends at 11.
        QTest::newRow("Replace All from the middle") << "abc abc abc" << 5 << 0 << "abc"
                                                     << "xyz" << true << false << "a"
                                                     << "abc abc xyz" << 11 << 0 << false;
        // Only the matched text changes, so mixed LF and CR LF breaks survive. The caret ends at
        // 8, just after the last Z.
        QTest::newRow("Replace All keeps line breaks") << "abc\nabc\r\nx abc y" << 0 << 0 << "abc"
                                                       << "Z" << true << false << "a"
                                                       << "Z\nZ\r\nx Z y" << 8 << 0 << false;
        // Whole word applies to Replace All as well: concatenate keeps its inner cat, and the
        // caret ends at the text's end, 19.
        QTest::newRow("Replace All, whole words") << "cat concatenate cat" << 0 << 0 << "cat"
                                                  << "dog" << true << true << "a"
                                                  << "dog concatenate dog" << 19 << 0 << false;
        // A Replace All that finds nothing leaves the text and the caret alone and shows the
        // message.
        QTest::newRow("Replace All, nothing") << "abc" << 0 << 0 << "q"
                                              << "x" << true << false << "a"
                                              << "abc" << 0 << 0 << true;
        // Replacing with nothing removes both dashes. The caret ends at 2, where the second dash
        // was in the shortened text.
        QTest::newRow("Replace All by nothing") << "a-b-c" << 0 << 0 << "-"
                                                << "" << true << false << "a"
                                                << "abc" << 2 << 0 << false;
        // A CR LF typed into the replacement goes into an LF document as a bare LF, so " " becomes
        // "\n".
        QTest::newRow("replacement's break follows the document") << "a b\nc" << 0 << 0 << " "
                                                                  << "\r\n"
                                                                  << true << false << "a"
                                                                  << "a\nb\nc" << 2 << 0 << false;
    }
    void findAndReplace()
    {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(QString, presses);
        QFETCH(QString, result);
        QFETCH(int, endStart);
        QFETCH(int, endLength);
        QFETCH(bool, notFound);

        m_host->editorText = text;
        m_host->setSelection(selStart, selLength);
        // Opening the dialog seeds the find edit from the selection, but setText below overrides
        // the seed, so only the typed search counts.
        m_commands->FindActExecute();
        ReplaceDialog *dialog = m_commands->replaceDialog1();
        dialog->findEdit()->setText(search);
        dialog->replaceEdit()->setText(replacement);
        dialog->matchCaseBox()->setChecked(matchCase);
        dialog->wholeWordBox()->setChecked(wholeWord);
        press(dialog, presses);

        QCOMPARE(m_host->editorText, result);
        QCOMPARE(m_host->selStart, endStart);
        QCOMPARE(m_host->selLength, endLength);
        // The dialog's message line is non-empty exactly when the row expects a not-found report.
        QCOMPARE(!dialog->message().isEmpty(), notFound);
        // Each r or a press that changes the text adds one undo step, and an unchanged text must
        // add none. For example, "rr" in "Replace twice" gives 2 steps, and "Replace All a by aa"
        // gives 1 step for its three replacements.
        QCOMPARE(m_host->undoSteps.size(),
                 result == text ? 0 : presses.count(QLatin1Char('r')) + presses.count(QLatin1Char('a')));
    }

    // Checks the dialog's state right after the first FindActExecute, before anything has been
    // typed.
    void dialogAtStart()
    {
        m_commands->FindActExecute();
        ReplaceDialog *dialog = m_commands->replaceDialog1();
        QCOMPARE(dialog->objectName(), QStringLiteral("ReplaceDialog1"));
        QCOMPARE(dialog->parentWidget(), m_host->widget());
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal());
        // Match case starts ticked and Whole word unticked. The find rows that leave the boxes as
        // they are rely on these defaults.
        QVERIFY(dialog->matchCaseBox()->isChecked());
        QVERIFY(!dialog->wholeWordBox()->isChecked());
        QCOMPARE(dialog->findEdit()->maxLength(), 255);
        QCOMPARE(dialog->replaceEdit()->maxLength(), 255);

        // Nothing to look for: the three buttons wait for a search text.
        QCOMPARE(dialog->findText(), QString());
        for (QPushButton *b : {dialog->findNextButton(), dialog->replaceButton(), dialog->replaceAllButton()})
            QVERIFY(!b->isEnabled());
        QVERIFY(dialog->cancelButton()->isEnabled());
        // Typing a single character, as a user would, is enough to enable all three action
        // buttons.
        QTest::keyClicks(dialog->findEdit(), QStringLiteral("x"));
        for (QPushButton *b : {dialog->findNextButton(), dialog->replaceButton(), dialog->replaceAllButton()})
            QVERIFY(b->isEnabled());

        // The main window stays usable while the dialog is open.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        dialog->cancelButton()->click();
        QVERIFY(!dialog->isVisible());
    }

    // Rows give a selection and the search text the dialog should start with.
    void seededFromSelection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("seeded");
        // An empty selection seeds nothing. Quoting, in the insertions tests, uses the word at the
        // caret instead.
        QTest::newRow("nothing selected") << "abc" << 1 << 0 << "";
        QTest::newRow("a word") << "abc abc" << 4 << 3 << "abc";
        // A 300-character selection is cut to the edit's 255-character limit.
        QTest::newRow("long selection cut")
            << QString(300, QLatin1Char('x')) << 0 << 300 << QString(255, QLatin1Char('x'));
        // An LF in the selected text reaches the find edit as CR LF, so "b\nc" is seeded as
        // "b\r\nc".
        QTest::newRow("two lines") << "ab\ncd" << 1 << 3 << "b\r\nc";
    }
    void seededFromSelection()
    {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, seeded);
        m_host->editorText = text;
        m_host->setSelection(selStart, selLength);
        m_commands->FindActExecute();
        QCOMPARE(m_commands->replaceDialog1()->findText(), seeded);
    }

    // The selected first abc is the search text; Find Next goes on to the second.
    void findNextAfterSeededSelection()
    {
        // The dialog seeds "abc" from the selection, and Find Next starts after that selection's
        // end, at 3. It therefore lands on the second abc, at 4.
        m_host->editorText = QStringLiteral("abc abc");
        m_host->setSelection(0, 3);
        m_commands->FindActExecute();
        press(m_commands->replaceDialog1(), QStringLiteral("f"));
        QCOMPARE(m_host->selStart, 4);
        QCOMPARE(m_host->selLength, 3);
    }

    void reopeningKeepsTexts()
    {
        m_host->editorText = QStringLiteral("one two");
        m_host->setSelection(0, 3);
        m_commands->FindActExecute();
        ReplaceDialog *dialog = m_commands->replaceDialog1();
        dialog->replaceEdit()->setText(QStringLiteral("1"));
        dialog->wholeWordBox()->setChecked(true);

        // Open: only brought to the front, its search text stays.
        m_host->setSelection(4, 3);
        // While the dialog is open, the command only raises the same instance. The new selection
        // "two" does not replace the search text "one".
        m_commands->FindActExecute();
        QCOMPARE(m_commands->replaceDialog1(), dialog);
        QCOMPARE(dialog->findText(), QStringLiteral("one"));

        // Closed and opened again: the new selection, the other settings as left.
        dialog->reject();
        m_commands->FindActExecute();
        QVERIFY(dialog->isVisible());
        // The find edit now holds "two" from the new selection, while the replacement and Whole
        // word keep the values set before closing.
        QCOMPARE(dialog->findText(), QStringLiteral("two"));
        QCOMPARE(dialog->replaceText(), QStringLiteral("1"));
        QVERIFY(dialog->wholeWordBox()->isChecked());
    }

    void notFoundLineClears()
    {
        m_host->editorText = QStringLiteral("abc");
        m_commands->FindActExecute();
        ReplaceDialog *dialog = m_commands->replaceDialog1();
        dialog->findEdit()->setText(QStringLiteral("zz"));
        press(dialog, QStringLiteral("f"));
        QVERIFY(!dialog->message().isEmpty());
        // The not-found report is written into the dialog itself. No modal box is open, and the
        // prompter has received no message.
        QCOMPARE(QApplication::activeModalWidget(), nullptr); // said in the dialog, not in a box
        QVERIFY(m_host->fakePrompter.messages.isEmpty());
        // Editing the search text clears the previous not-found message before any new search
        // runs.
        dialog->findEdit()->setText(QStringLiteral("b"));
        QVERIFY(dialog->message().isEmpty());
        press(dialog, QStringLiteral("f"));
        QVERIFY(dialog->message().isEmpty());
        // The successful search for b leaves the message empty and selects the b at 1.
        QCOMPARE(m_host->selStart, 1);
    }

    // Offsets on a real editor count UTF-16 units, whatever Scintilla's bytes; Replace All is
    // one undo step there.
    // F3 / Shift+F3: the dialog's last search from the selection, the dialog left closed; the
    // status bar says when there is nothing more. n: find next, p: find previous.
    void findAgain_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("endStart");
        QTest::addColumn<int>("endLength");
        QTest::addColumn<bool>("notFound");

        // From the caret at 0, the first n selects 0 and the second selects 3, each 2 long.
        QTest::newRow("next, next") << "ab ab ab" << 0 << false << "nn" << 3 << 2 << false;
        // The third n finds nothing after 5, so the selection at 3 stays and the status bar
        // reports Not found.
        QTest::newRow("next past the last: kept, told") << "ab ab" << 0 << false << "nnn" << 3 << 2 << true;
        // Searching backwards from the caret at 8 reaches the last ab, at 6.
        QTest::newRow("previous from the end") << "ab ab ab" << 8 << false << "p" << 6 << 2 << false;
        // The matches lie at 0, 3 and 6. After nnn reaches 6, p moves to 3 instead of reselecting
        // the current match.
        QTest::newRow("previous skips the selection") << "ab ab ab" << 0 << false << "nnnp" << 3 << 2 << false;
        // Once n has selected the first match at 0, p finds nothing before it. The selection is
        // kept and Not found is reported.
        QTest::newRow("previous before the first: told") << "ab ab" << 0 << false << "np" << 0 << 2 << true;
        // In "ab abc ab", backward steps from 9 land on 7, then skip the abc at 3 and land on 0.
        QTest::newRow("previous, whole words") << "ab abc ab" << 9 << true << "pp" << 0 << 2 << false;
        // The search "a\r\nb" is 4 units long and occurs at 0 and 5. nn ends on 5, and p returns
        // to 0.
        QTest::newRow("line break in the search") << "a\r\nb a\r\nb" << 0 << false << "nnp" << 0 << 4 << false;
    }
    void findAgain()
    {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(bool, wholeWord);
        QFETCH(QString, keys);
        QFETCH(int, endStart);
        QFETCH(int, endLength);
        QFETCH(bool, notFound);
        m_host->editorText = text;
        m_commands->FindActExecute();
        ReplaceDialog *dialog = m_commands->replaceDialog1();
        // Rows whose text contains CR LF search for "a\r\nb", and all others search for "ab".
        dialog->findEdit()->setText(text.contains(QLatin1Char('\r')) ? QStringLiteral("a\r\nb") : QStringLiteral("ab"));
        dialog->wholeWordBox()->setChecked(wholeWord);
        // The dialog is closed before any key is used, so find-again must work from the remembered
        // search with the dialog shut.
        dialog->close();
        // The selection is set after closing, so the rows start from an empty selection at
        // selStart whatever the dialog was seeded with.
        m_host->setSelection(selStart, 0);

        for (QChar key : keys)
            key == QLatin1Char('n') ? m_commands->FindNextActExecute() : m_commands->FindPrevActExecute();
        QCOMPARE(m_host->selectionStart(), endStart);
        QCOMPARE(m_host->selectionLength(), endLength);
        QVERIFY(!dialog->isVisible());
        // The latest status text carries Not found only when the last step failed.
        QCOMPARE(m_host->statusTexts.last().contains(QStringLiteral("Not found")), notFound);
        // Find-again reports only through the status bar and never writes into the dialog's
        // message line.
        QVERIFY(dialog->message().isEmpty());
    }

    // Nothing searched yet: the key opens the dialog instead.
    void findAgainWithoutSearchOpensTheDialog()
    {
        m_host->editorText = QStringLiteral("ab ab");
        // No search text has been entered yet, so FindNextActExecute shows the dialog instead of
        // searching.
        m_commands->FindNextActExecute();
        QVERIFY(m_commands->replaceDialog1()->isVisible());
        // Nothing is selected, because no search ran.
        QCOMPARE(m_host->selectionLength(), 0);
    }

    // Rows give text, search and replacement for the real editor, and the text expected after
    // Replace All.
    void scintillaEditor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("result");
        // The offsets must count UTF-16 units, not UTF-8 bytes. The ab after the emoji starts at 9
        // in UTF-16 units, because the emoji takes two of them, but at byte 13, because Ä, ö and
        // the emoji take 2, 2 and 4 bytes.
        QTest::newRow("LF, letters beyond ASCII") << QString::fromUtf8("Ä ab\nö😀 ab\nab") << "ab"
                                                  << QString::fromUtf8("ü") << QString::fromUtf8("Ä ü\nö😀 ü\nü");
        // The CR LF in the search matches the editor's breaks, so each "\r\ny" becomes "-" and
        // each line pair joins.
        QTest::newRow("CR LF, over a break") << "x1\r\ny1\r\nx2\r\ny2"
                                             << "\r\ny"
                                             << "-"
                                             << "x1-1\r\nx2-2";
        // An empty document must give a not-found report and keep undo empty.
        QTest::newRow("empty document") << ""
                                        << "x"
                                        << "y"
                                        << "";
    }
    void scintillaEditor()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(QString, result);
        // A real ScriptEditor on the host's window, so offsets and undo come from QsciScintilla.
        ScriptEditor buffer(m_host->widget());
        QsciScintilla *editor = buffer.widget();
        editor->setText(text);
        // Emptying the undo buffer keeps setText from counting as an undo step. Later undo checks
        // then see only Replace All.
        editor->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
        // These commands pair the host with the real buffer, so searches and edits go through
        // ScriptEditor.
        EditCommands commands(*m_host, buffer);
        commands.FindActExecute();
        ReplaceDialog *dialog = commands.replaceDialog1();
        dialog->findEdit()->setText(search);
        dialog->replaceEdit()->setText(replacement);

        // Find Next walks the occurrences where the text has them.
        QList<int> found;
        // The expected offsets come from QString::indexOf, which counts UTF-16 units. The start
        // moves past each match, so matches do not overlap.
        for (int from = 0; (from = int(text.indexOf(search, from))) >= 0; from += int(search.size()))
            found << from;
        for (int at : found) {
            press(dialog, QStringLiteral("f"));
            QCOMPARE(buffer.selectionStart(), at);
            QCOMPARE(buffer.selectedText(), search);
        }
        // One press beyond the last occurrence must report not found, because the search does not
        // wrap.
        press(dialog, QStringLiteral("f"));
        QVERIFY(!dialog->message().isEmpty());

        // The caret is moved back to 0, because Replace All covers only the text after the caret.
        buffer.setSelection(0, 0);
        press(dialog, QStringLiteral("a"));
        QCOMPARE(editor->text(), result);
        // Undo is available only if Replace All changed the text, which is not the case for the
        // empty document.
        QCOMPARE(editor->isUndoAvailable(), result != text);
        QCOMPARE(editor->annotationDisplay(), QsciScintilla::AnnotationStandard); // hidden only while replacing
        // A single undo must restore the whole text and leave nothing more to undo, so all
        // replacements form one undo step.
        editor->undo();
        QCOMPARE(editor->text(), text);
        QVERIFY(!editor->isUndoAvailable());
    }
};

QTEST_MAIN(TstFindReplace)
#include "tst_findreplace.moc"
