/*
 * Checks the EditCommands that insert into the script (quote, colour, file name) and the
 * clipboard, undo, redo and select-all commands, all against a real ScriptEditor. Fixtures are
 * strings in which «…» marks a selection and | the caret. load parses them into text and
 * selection, and shown renders the editor back into the same notation, so expected results read
 * like the input. The prompter's queued answers stand for the user's choices in the colour and
 * file dialogs. undoOnce then requires each insertion to be exactly one undo step.
 */
#include <Qsci/qsciscintilla.h>

#include <QClipboard>
#include <QLayout>
#include <QPlainTextEdit>
#include <QtTest>

#include "editor/ScriptEditor.h"
#include "support/FakeHost.h"
#include "tools/EditCommands.h"

namespace {
// Fixture texts: «…» marks the selection, | the caret.
struct Marked {
    // The text without its markers, with the selection start and length in UTF-16 units of that
    // text.
    QString text;
    int start = 0;
    int length = 0;
};
// A « takes precedence over |. Removing « first shifts » one place left, so its new index is the
// selection's end. For example, "x «abc» y" gives start 2 and length 5 − 2 = 3. Without «, the
// index of | becomes the caret and the length stays 0.
Marked parse(QString fixture)
{
    Marked m;
    const int open = int(fixture.indexOf(QStringLiteral("«")));
    if (open >= 0) {
        fixture.remove(open, 1);
        const int close = int(fixture.indexOf(QStringLiteral("»")));
        fixture.remove(close, 1);
        m.start = open;
        m.length = close - open;
    } else {
        m.start = int(fixture.indexOf(QLatin1Char('|')));
        fixture.remove(m.start, 1);
    }
    m.text = fixture;
    return m;
}
} // namespace

class TstInsertions : public QObject
{
    Q_OBJECT

    FakeHost *m_host = nullptr;
    QsciScintilla *m_editor = nullptr;
    ScriptEditor *m_buffer = nullptr;
    EditCommands *m_commands = nullptr;

    // The EOL mode is set for each fixture because inserted line breaks follow it. Emptying the
    // undo buffer lets undoOnce require that the command added exactly one step.
    void load(const QString &fixture, QsciScintilla::EolMode eol = QsciScintilla::EolWindows)
    {
        const Marked m = parse(fixture);
        m_editor->setEolMode(eol);
        m_editor->setText(m.text);
        m_editor->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
        m_buffer->setSelection(m.start, m.length);
    }
    // The editor's text with | at the caret; a selection would show as «…».
    QString shown() const
    {
        QString text = m_editor->text();
        if (m_buffer->selectionLength() > 0) {
            text.insert(m_buffer->selectionStart() + m_buffer->selectionLength(), QStringLiteral("»"));
            return text.insert(m_buffer->selectionStart(), QStringLiteral("«"));
        }
        return text.insert(m_buffer->caretPosition(), QLatin1Char('|'));
    }
    // One Undo takes the whole insertion back.
    void undoOnce(const QString &before)
    {
        m_editor->undo();
        QCOMPARE(m_editor->text(), before);
        QVERIFY(!m_editor->isUndoAvailable());
    }

private slots:
    // Builds a host with a real editor in its layout, shows it and makes it active so that focus
    // changes take effect. It then gives the focus to the output pane.
    void init()
    {
        m_host = new FakeHost;
        m_buffer = new ScriptEditor(m_host->widget());
        m_editor = m_buffer->widget();
        // The editor goes into the host's layout so that it is shown with the window and can take
        // the focus in clipboardFollowsFocus.
        m_host->widget()->layout()->addWidget(m_editor);
        m_commands = new EditCommands(*m_host, *m_buffer);
        m_host->widget()->show();
        // Widgets get the focus only in the active window, so the setFocus calls in the tests
        // would otherwise have no effect.
        QApplication::setActiveWindow(m_host->widget());
        // Insertions act on the script whichever control has the focus.
        m_host->pane()->setFocus();
    }
    void cleanup()
    {
        // The commands hold references to the buffer and the host, so they are deleted first, and
        // the buffer goes before the host window it lives in.
        delete m_commands;
        delete m_buffer;
        delete m_host;
    }

    // Each row gives a fixture, an EOL mode and the quoted result, with the caret after the
    // closing quote.
    void quoteSelection_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("eol");
        QTest::addColumn<QString>("result");
        const int crLf = QsciScintilla::EolWindows, lf = QsciScintilla::EolUnix;
        // The selection is wrapped in double quotes.
        QTest::newRow("one line") << "x «abc» y" << crLf << "x \"abc\"| y";
        // A selection containing a double quote gets single quotes.
        QTest::newRow("double quote inside") << "«say \"hi\"»" << crLf << "'say \"hi\"'|";
        // A selection containing both kinds of quote gets backticks.
        QTest::newRow("both quotes inside") << "«it's \"x\"»" << crLf << "`it's \"x\"`|";
        // Each break inside the quoted text becomes $\r$\n followed by a space, a backslash and
        // the document's own break, so the string continues on the next line.
        QTest::newRow("two lines, CR LF") << "«Hello\r\nWorld»" << crLf << "\"Hello$\\r$\\n \\\r\nWorld\"|";
        QTest::newRow("two lines, LF") << "«Hello\nWorld»" << lf << "\"Hello$\\r$\\n \\\nWorld\"|";
        // A line that already ends with a backslash keeps its break as it is, with no $\r$\n
        // added.
        QTest::newRow("first line ends with a backslash") << "«C:\\\nx»" << lf << "\"C:\\\nx\"|";
        // A break at the end of the selection is turned into an escape as well, so the closing
        // quote lands on the next line.
        QTest::newRow("trailing line break") << "«abc\r\n»" << crLf << "\"abc$\\r$\\n \\\r\n\"|";
        // With no selection, the word around the caret is quoted. It includes the $ but stops at
        // the backslash, giving "$INSTDIR".
        QTest::newRow("word at the caret, LF") << "File\n$INS|TDIR\\x" << lf << "File\n\"$INSTDIR\"|\\x";
        QTest::newRow("word at the caret, CR LF") << "File\r\n$INS|TDIR\\x" << crLf << "File\r\n\"$INSTDIR\"|\\x";
        // With no word at the caret, an empty pair of quotes is inserted.
        QTest::newRow("caret between blanks") << "a | b" << crLf << "a \"\"| b";
        QTest::newRow("empty document") << "|" << crLf << "\"\"|";
        QTest::newRow("whole text selected") << "«a\nb»" << lf << "\"a$\\r$\\n \\\nb\"|";
    }
    void quoteSelection()
    {
        QFETCH(QString, fixture);
        QFETCH(int, eol);
        QFETCH(QString, result);
        load(fixture, QsciScintilla::EolMode(eol));
        const QString before = m_editor->text();
        m_commands->QuoteActExecute();
        QCOMPARE(shown(), result);
        undoOnce(before);
    }

    // Each row gives a colour answer, a fixture and the result. A space and six uppercase hex
    // digits, RRGGBB, replace the selection or go in at the caret.
    void insertColor_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("result");
        QTest::newRow("red after a word") << QColor(Qt::red) << "Color|"
                                          << "Color FF0000|";
        // The selected "old" is replaced by " 0000FF", which leaves two blanks after x.
        QTest::newRow("blue over a selection") << QColor(Qt::blue) << "x «old» y"
                                               << "x  0000FF| y";
        QTest::newRow("black") << QColor(Qt::black) << "|"
                               << " 000000|";
        // An HSV colour is written as RGB: hue 120 at full saturation and value is pure green,
        // 00FF00.
        QTest::newRow("a colour given otherwise") << QColor::fromHsv(120, 255, 255) << "|"
                                                  << " 00FF00|";
    }
    void insertColor()
    {
        QFETCH(QColor, color);
        QFETCH(QString, fixture);
        QFETCH(QString, result);
        load(fixture);
        const QString before = m_editor->text();
        // The queued answer is what the colour dialog returns for this call.
        m_host->fakePrompter.colorAnswers << color;
        m_commands->ColorActExecute();
        QCOMPARE(shown(), result);
        QCOMPARE(m_host->fakePrompter.colorRequests.size(), 1);
        // The colour dialog opens on black, not on the colour in the text.
        QCOMPARE(m_host->fakePrompter.colorRequests[0].initial, QColor(Qt::black));
        undoOnce(before);

        // Each use starts from black again.
        m_host->fakePrompter.colorAnswers << QColor(Qt::white);
        m_commands->ColorActExecute();
        QCOMPARE(m_host->fakePrompter.colorRequests.last().initial, QColor(Qt::black));
    }

    // Each row gives a chosen path and what goes in after "File": a space, then the path, quoted
    // only when it contains a blank.
    void insertFileName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("inserted");
        QTest::newRow("no blank") << "/tmp/setup.exe"
                                  << " /tmp/setup.exe";
        QTest::newRow("blank") << "/home/me/my setup.exe"
                               << " \"/home/me/my setup.exe\"";
        QTest::newRow("quote, no blank") << "/tmp/it's.nsi"
                                         << " /tmp/it's.nsi";
        // A path with both a blank and a double quote is wrapped in single quotes.
        QTest::newRow("blank and double quote") << "/tmp/a \"b\".nsi"
                                                << " '/tmp/a \"b\".nsi'";
        QTest::newRow("letters beyond ASCII") << QString::fromUtf8("/tmp/Übersicht für alle.nsi")
                                              << QString::fromUtf8(" \"/tmp/Übersicht für alle.nsi\"");
    }
    void insertFileName()
    {
        QFETCH(QString, path);
        QFETCH(QString, inserted);
        load(QStringLiteral("File|\nSection"));
        m_host->fakePrompter.openAnswers << path;
        m_commands->InsFileActExecute();
        QCOMPARE(shown(), QStringLiteral("File") + inserted + QStringLiteral("|\nSection"));
        QCOMPARE(m_host->fakePrompter.openRequests.size(), 1);
        const FileDialogRequest request = m_host->fakePrompter.openRequests[0];
        // The open dialog offers all files and starts without an initial path.
        QCOMPARE(request.filter, QStringLiteral("All Files (*)"));
        QVERIFY(request.initialPath.isEmpty());
        undoOnce(QStringLiteral("File\nSection"));
    }

    void cancelledDialogsChangeNothing()
    {
        load(QStringLiteral("a «b» c"));
        // No answers are queued, so both dialogs come back empty. Neither command may change the
        // text or the selection, or add an undo step.
        m_commands->ColorActExecute();
        m_commands->InsFileActExecute();
        QCOMPARE(shown(), QStringLiteral("a «b» c"));
        QVERIFY(!m_editor->isUndoAvailable());
    }

    // Copy, cut and paste act only when the editor has the focus. Focus on the pane, or on
    // nothing, leaves both the editor and the clipboard unchanged.
    void clipboardFollowsFocus_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("clipboard");
        QTest::newRow("copy, editor") << "editor"
                                      << "copy"
                                      << "a «bc» d"
                                      << "bc";
        QTest::newRow("cut, editor") << "editor"
                                     << "cut"
                                     << "a | d"
                                     << "bc";
        QTest::newRow("paste, editor") << "editor"
                                       << "paste"
                                       << "a old| d"
                                       << "old";
        QTest::newRow("copy, pane") << "pane"
                                    << "copy"
                                    << "a «bc» d"
                                    << "old";
        QTest::newRow("cut, pane") << "pane"
                                   << "cut"
                                   << "a «bc» d"
                                   << "old";
        QTest::newRow("paste, pane") << "pane"
                                     << "paste"
                                     << "a «bc» d"
                                     << "old";
        QTest::newRow("paste, no focus") << "none"
                                         << "paste"
                                         << "a «bc» d"
                                         << "old";
    }
    void clipboardFollowsFocus()
    {
        QFETCH(QString, focus);
        QFETCH(QString, command);
        QFETCH(QString, result);
        QFETCH(QString, clipboard);
        load(QStringLiteral("a «bc» d"));
        QApplication::clipboard()->setText(QStringLiteral("old"));
        // The "pane" rows keep the focus that init gave the output pane.
        if (focus == QLatin1String("editor"))
            m_editor->setFocus();
        else if (focus == QLatin1String("none"))
            m_host->pane()->clearFocus();
        if (command == QLatin1String("copy"))
            m_commands->CopyActExecute();
        else if (command == QLatin1String("cut"))
            m_commands->CutExecute();
        else
            m_commands->PasteActExecute();
        QCOMPARE(shown(), result);
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
    }

    // Undo, Redo and Select all reach the editor with the output pane focused.
    void historyAndSelectionAlwaysOnTheEditor()
    {
        load(QStringLiteral("ab|"));
        // replaceSelection at the caret makes "abc" as one undoable edit while the pane still has
        // the focus.
        m_buffer->replaceSelection(QStringLiteral("c"));
        m_commands->Undo1Click();
        QCOMPARE(m_editor->text(), QStringLiteral("ab"));
        // Repeatcommand1Click acts as Redo here, bringing back the undone "c".
        m_commands->Repeatcommand1Click();
        QCOMPARE(m_editor->text(), QStringLiteral("abc"));
        m_commands->Undo1Click();
        m_buffer->replaceSelection(QStringLiteral("x"));
        m_commands->Repeatcommand1Click(); // a new edit after Undo leaves nothing to redo
        QCOMPARE(m_editor->text(), QStringLiteral("abx"));

        m_editor->setText(QStringLiteral("one\r\ntwo"));
        // Select all covers the whole text, CR LF included, and leaves the focus on the pane.
        m_commands->SelectActExecute();
        QCOMPARE(shown(), QStringLiteral("«one\r\ntwo»"));
        QCOMPARE(m_host->widget()->focusWidget(), m_host->pane());

        m_editor->setText(QString());
        // On an empty document, Select all leaves just a caret at 0.
        m_commands->SelectActExecute();
        QCOMPARE(shown(), QStringLiteral("|"));
    }
};

QTEST_MAIN(TstInsertions)
#include "tst_insertions.moc"
