// The script editor object: numbers handed out by name, the one position type and its
// conversions, and the change, modified and folding notices features build on.
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QClipboard>
#include <QtTest>

#include <stdexcept>

#include "core/TextCodec.h"
#include "editor/ScriptEditor.h"

namespace {
// A kept invalid byte (0xE9) as the loader puts it in the text: two UTF-16 units, four bytes.
QString rawByte()
{
    // Built from one code point, so QString stores it as the pair the comment counts. In "x" +
    // rawByte() + "y", column 3 lands after the pair: offset 3, byte 1 + 4 = 5, two characters.
    const char32_t cp = RawByteBase + 0xE9;
    return QString::fromUcs4(&cp, 1);
}
} // namespace

namespace QTest {
// QTest prints QCOMPARE failures through these and frees the result with delete[], which matches
// the new[] allocation of qstrdup. A position prints as line:column.
template <>
char *toString(const TextPosition &p)
{
    return qstrdup(QByteArray::number(p.line) + ':' + QByteArray::number(p.column));
}
template <>
char *toString(const TextChange &c)
{
    // Fields print in the order start, removed length, removed lines, added length, added lines.
    return qstrdup(QStringLiteral("at %1:%2 -%3 (%4 lines) +%5 (%6 lines)")
                       .arg(c.start.line)
                       .arg(c.start.column)
                       .arg(c.removedLength)
                       .arg(c.removedLines)
                       .arg(c.addedLength)
                       .arg(c.addedLines)
                       .toUtf8());
}
} // namespace QTest

// init builds a fresh ScriptEditor for every test function and cleanup drops it, so no test sees
// another's allocated numbers, text or connections.
class TstScriptEditor : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScriptEditor> m_editor;

private slots:
    void init()
    {
        m_editor = std::make_unique<ScriptEditor>();
        // Set before each test, so no result depends on the editor's default line break; the CR LF
        // rows carry their own line ends in their text.
        m_editor->setLineBreak(ScriptEditor::LineBreak::Lf);
    }
    void cleanup() { m_editor.reset(); }

    void widgetIsTheScriptMemo()
    {
        QCOMPARE(m_editor->widget()->objectName(), QStringLiteral("MainMemo1"));
        // The byte positions checked later equal UTF-8 lengths only because the widget is in UTF-8
        // mode.
        QVERIFY(m_editor->widget()->isUtf8());
    }

    // Names asked for in turn, per kind; the same name always gets its first number back.
    void allocationByName_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        const QStringList names = {"problems.error", "problems.warning", "problems.error",
                                   "bookmarks",      "problems.warning", "search"};
        // Six requests but four distinct names, so four numbers are handed out; the repeated
        // "problems.error" and "problems.warning" must get their first numbers back.
        QTest::newRow("markers") << "marker" << names << 0 << 24;
        QTest::newRow("indicators") << "indicator" << names << 8 << 31;
        // Margins start at 1 because the line numbers keep margin 0.
        QTest::newRow("margins") << "margin" << (QStringList{"problems", "folding"} + names) << 1 << 1000;
    }
    void allocationByName()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, names);
        QFETCH(int, first);
        QFETCH(int, last);
        // given keeps each name's first number, and numbers all the numbers handed out, so a new
        // name that reuses one is caught.
        QHash<QString, int> given;
        QSet<int> numbers;
        for (const QString &name : names) {
            // Any kind other than "marker" or "indicator" goes to margin.
            const int n = kind == "marker"      ? m_editor->marker(name)
                          : kind == "indicator" ? m_editor->indicator(name)
                                                : m_editor->margin(name);
            QVERIFY2(n >= first && n <= last, qPrintable(QStringLiteral("%1 %2 got %3").arg(kind, name).arg(n)));
            if (given.contains(name)) {
                QCOMPARE(n, given.value(name));
            } else {
                QVERIFY2(!numbers.contains(n), qPrintable(QStringLiteral("%1 %2 shares %3").arg(kind, name).arg(n)));
                given.insert(name, n);
                numbers.insert(n);
            }
        }
        if (kind == "margin") {
            // Made as needed, each a symbol margin of its own; the line numbers keep margin 0.
            QVERIFY(m_editor->widget()->margins() > *std::max_element(numbers.begin(), numbers.end()));
            for (int n : numbers)
                QCOMPARE(m_editor->widget()->marginType(n), QsciScintilla::SymbolMargin);
        }
    }

    void allocationRunsOutClearly_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("count");
        // 25 and 24 are the sizes of the ranges 0..24 and 8..31 checked above, so the loop uses up
        // every number before the extra name.
        QTest::newRow("markers") << "marker" << 25;
        QTest::newRow("indicators") << "indicator" << 24;
    }
    void allocationRunsOutClearly()
    {
        QFETCH(QString, kind);
        QFETCH(int, count);
        auto take = [&](const QString &name) {
            // Only markers and indicators are run out here; margins are not part of this check.
            return kind == "marker" ? m_editor->marker(name) : m_editor->indicator(name);
        };
        for (int i = 0; i < count; ++i)
            take(QStringLiteral("feature%1").arg(i));
        // A returned number falls through to QFAIL, and any exception other than std::length_error
        // escapes and fails the test.
        try {
            take(QStringLiteral("one too many"));
            QFAIL("no failure when every number was taken");
        } catch (const std::length_error &e) {
            const QString message = QString::fromUtf8(e.what());
            // The message must name both the kind and the name that was refused.
            QVERIFY2(message.contains(kind) && message.contains("one too many"), e.what());
        }
        // A name that has its number still gets it.
        QCOMPARE(take(QStringLiteral("feature3")), take(QStringLiteral("feature3")));
    }

    // One position, as offset of text(), as Scintilla's byte, and back.
    void positionConversions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("backColumn"); // the column both ways back give (same line)
        // characters counts code points before the column, so a surrogate pair counts once: the
        // emoji row has column 3 but two characters.
        QTest::addColumn<int>("characters");
        QTest::newRow("ASCII") << "abc\ndef" << 1 << 2 << 6 << 6 << 2 << 2;
        QTest::newRow("e acute") << "\u00e9\nx\u00e9 y" << 1 << 2 << 4 << 6 << 2 << 2;
        QTest::newRow("euro sign") << "a\u20acb" << 0 << 2 << 2 << 4 << 2 << 2;
        QTest::newRow("emoji: a surrogate pair") << "a\U0001F600b" << 0 << 3 << 3 << 5 << 3 << 2;
        // Column 2 falls between the pair's two units. The byte snaps back to the pair's start,
        // byte 1, which maps back to column 1, one character.
        QTest::newRow("inside the pair: its start") << "a\U0001F600b" << 0 << 2 << 2 << 1 << 1 << 1;
        QTest::newRow("CR LF line") << "ab\r\ncd\r\n" << 1 << 1 << 5 << 5 << 1 << 1;
        QTest::newRow("CR LF: end of line") << "ab\r\ncd" << 0 << 2 << 2 << 2 << 2 << 2;
        // Column 9 is past "ab", so it is clamped to the end of the line before the CR LF: offset
        // and byte 2.
        QTest::newRow("past the line: its end") << "ab\r\ncd" << 0 << 9 << 2 << 2 << 2 << 2;
        QTest::newRow("invalid byte kept") << "x" + rawByte() + "y" << 0 << 3 << 3 << 5 << 3 << 2;
        QTest::newRow("end of text") << "ab\n\u20acd" << 1 << 2 << 5 << 7 << 2 << 2;
        QTest::newRow("empty last line") << "ab\n" << 1 << 0 << 3 << 3 << 0 << 0;
    }
    void positionConversions()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(int, offset);
        QFETCH(int, byte);
        QFETCH(int, backColumn);
        QFETCH(int, characters);
        m_editor->setText(text);
        QCOMPARE(m_editor->text(), text);
        const TextPosition at{line, column};
        const TextPosition back{line, backColumn};
        QCOMPARE(m_editor->offsetAt(at), offset);
        QCOMPARE(m_editor->bytePosition(at), long(byte));
        QCOMPARE(m_editor->positionAtByte(byte), back);
        QCOMPARE(m_editor->characterColumn(at), characters);
        // An offset inside a pair has no byte of its own; elsewhere offset and byte agree.
        if (backColumn == column || column > backColumn + 1) {
            QCOMPARE(m_editor->positionAt(offset), back);
            // For the clamped row the offset is 2, so the prefix "ab" is 2 bytes and still agrees.
            QCOMPARE(QStringView(text).left(offset).toUtf8().size(), qsizetype(byte));
        }
        // The caret and the selection speak the same positions.
        m_editor->setCaret(at);
        // setCaret takes the raw position, yet the caret reads back the snapped or clamped one.
        QCOMPARE(m_editor->caret(), back);
        QCOMPARE(m_editor->caretPosition(), m_editor->offsetAt(back));
    }

    void endAndLines()
    {
        m_editor->setText(QStringLiteral("one\r\ntw\u00e9\r\n\U0001F600"));
        // Three lines of 5, 5 and 2 UTF-16 units, counting the line ends, so the text is 12 units
        // long.
        QCOMPARE(m_editor->lineCount(), 3);
        QCOMPARE(m_editor->lineText(1), QStringLiteral("tw\u00e9"));
        // A line number past the last line gives an empty string.
        QCOMPARE(m_editor->lineText(3), QString());
        // The end column is 2 because the final emoji is two units.
        QCOMPARE(m_editor->endPosition(), (TextPosition{2, 2}));
        QCOMPARE(m_editor->offsetAt({7, 0}), int(m_editor->text().size()));
        QCOMPARE(m_editor->positionAt(1000), (TextPosition{2, 2}));
        m_editor->select({{0, 1}, {1, 3}});
        QCOMPARE(m_editor->selectedText(), QStringLiteral("ne\r\ntw\u00e9"));
        QCOMPARE(m_editor->selection(), (TextRange{{0, 1}, {1, 3}}));
        QCOMPARE(m_editor->selectionStart(), 1);
        QCOMPARE(m_editor->selectionLength(), 7);
    }

    // What textChanged reports for edits made as a user makes them.
    void textChangedRange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TextRange>("selected");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("argument");
        // Each change lists start, removed length, added length, removed lines, added lines, with
        // lengths in UTF-16 units: the typed é adds 1 even though it is two UTF-8 bytes.
        QTest::addColumn<QList<TextChange>>("changes");
        QTest::newRow("typed character") << "ab\ncd" << TextRange{{1, 1}, {1, 1}} << "type"
                                         << "\u00e9" << QList<TextChange>{{{1, 1}, 0, 1, 0, 0}};
        // Backspacing after the emoji removes both of its units at column 1.
        QTest::newRow("backspace over an emoji") << "a\U0001F600b" << TextRange{{0, 3}, {0, 3}} << "backspace"
                                                 << "" << QList<TextChange>{{{0, 1}, 2, 0, 0, 0}};
        // From (0,1) to (2,1) the span is "b\r\ncd\r\ne" = 1 + 2 + 2 + 2 + 1 = 8 units over 2 line
        // breaks.
        QTest::newRow("selection across lines deleted") << "ab\r\ncd\r\nef" << TextRange{{0, 1}, {2, 1}} << "delete"
                                                        << "" << QList<TextChange>{{{0, 1}, 8, 0, 2, 0}};
        QTest::newRow("multi-line paste") << "ab\ncd" << TextRange{{1, 1}, {1, 1}} << "paste"
                                          << "x\ny\n\u20acz" << QList<TextChange>{{{1, 1}, 0, 6, 0, 2}};
        // A paste over a selection is reported as two changes at the same start, never as one
        // replacement.
        QTest::newRow("paste over a selection: removed, then added")
            << "ab\ncd" << TextRange{{0, 1}, {1, 1}} << "paste"
            << "q" << QList<TextChange>{{{0, 1}, 3, 0, 1, 0}, {{0, 1}, 0, 1, 0, 0}};
        QTest::newRow("undo of a paste") << "ab" << TextRange{{0, 2}, {0, 2}} << "paste then undo"
                                         << "1\n2" << QList<TextChange>{{{0, 2}, 0, 3, 0, 1}, {{0, 2}, 3, 0, 1, 0}};
    }
    void textChangedRange()
    {
        QFETCH(QString, text);
        QFETCH(TextRange, selected);
        QFETCH(QString, action);
        QFETCH(QString, argument);
        QFETCH(QList<TextChange>, changes);
        m_editor->setText(text);
        m_editor->select(selected);
        QList<TextChange> told;
        // Connected after setText and select, so only the action's own changes are collected.
        connect(m_editor.get(), &ScriptEditor::textChanged, this, [&](const TextChange &c) { told << c; });
        QsciScintilla *w = m_editor->widget();
        if (action == "type") {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, argument); // as an input method types it
            QApplication::sendEvent(w, &key);
        } else if (action == "backspace") {
            QTest::keyClick(w, Qt::Key_Backspace);
        } else if (action == "delete") {
            QTest::keyClick(w, Qt::Key_Delete);
        } else {
            // paste reads the system clipboard, so the argument must be put there first.
            QApplication::clipboard()->setText(argument);
            m_editor->paste();
            if (action == "paste then undo")
                m_editor->undo();
        }
        QCOMPARE(told, changes);
    }

    // Modified follows edits and undo back to the point the text was saved.
    void modifiedFollowsTheSavedPoint()
    {
        m_editor->setText(QStringLiteral("Name x\n"));
        QList<bool> told;
        connect(m_editor.get(), &ScriptEditor::modifiedChanged, this, [&](bool m) { told << m; });
        // Undo directly after setText leaves the loaded text in place.
        m_editor->undo(); // a loaded text is no undo step
        QCOMPARE(m_editor->text(), QStringLiteral("Name x\n"));
        QVERIFY(!m_editor->isModified());

        // Two keys are typed but the flag changes only once, so this adds a single true.
        QTest::keyClicks(m_editor->widget(), QStringLiteral("ab"));
        QVERIFY(m_editor->isModified());
        m_editor->setModified(false); // saved
        QTest::keyClicks(m_editor->widget(), QStringLiteral("c"));
        m_editor->undo();
        QVERIFY(!m_editor->isModified());
        m_editor->undo(); // before the saved point
        QVERIFY(m_editor->isModified());
        m_editor->redo();
        QVERIFY(!m_editor->isModified());
        // The sequence is traced from the steps: "ab" true, save false, "c" true, undo false, undo
        // past the save true, redo false.
        QCOMPARE(told, (QList<bool>{true, false, true, false, true, false}));
    }

    // The folding hook hears of the whole text first, then of the lines an edit touched.
    void foldingHookGetsTheEditedLines()
    {
        m_editor->setText(QStringLiteral("a\nb\nc\nd\n"));
        QList<QPair<int, int>> asked;
        m_editor->setFoldingProvider([&](int first, int last) { asked << qMakePair(first, last); });
        // QTRY is needed because the hook is called some time after it is set; the text ends in
        // '\n', so its lines are 0 to 4.
        QTRY_COMPARE(asked, (QList<QPair<int, int>>{{0, 4}}));
        m_editor->setCaret({2, 0});
        m_editor->replaceSelection(QStringLiteral("x\ny\n"));
        m_editor->setCaret({0, 1});
        m_editor->replaceSelection(QStringLiteral("!"));
        // Both edits are made before control returns to the event loop, so they must arrive as a
        // single second call.
        QTRY_COMPARE(asked.size(), 2);
        QCOMPARE(asked.last(), qMakePair(0, 4)); // both edits at once: lines 0 and 2..4
    }
};

QTEST_MAIN(TstScriptEditor)
#include "tst_scripteditor.moc"
