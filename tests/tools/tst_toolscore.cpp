/*
 * Tests the editor's text tools: CR LF offset mapping, line-break detection and rewriting, forward
 * search and replace-all planning, word lookup at the caret, quoting text for NSIS and colour
 * codes. Each check is a Qt data-driven pair: the *_data slot adds columns and rows, and the
 * matching slot fetches one row at a time and compares a tool's result with the expected value.
 * Fixture text for word lookup marks the caret with "|", which withCaret strips out.
 */
#include <QtTest>

#include "tools/CrLfText.h"
#include "tools/FindReplace.h"
#include "tools/Insertions.h"

namespace {
// "|" marks the caret in a fixture text.
QPair<QString, int> withCaret(QString text)
{
    // The first "|" gives the caret, so each fixture must hold one. For example, "a |word b"
    // becomes the text "a word b" with caret 2.
    const int caret = int(text.indexOf(QLatin1Char('|')));
    text.remove(caret, 1);
    return {text, caret};
}
} // namespace

class TstToolsCore : public QObject
{
    Q_OBJECT
private slots:
    void crLfOffsets_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("crLf");
        QTest::addColumn<QList<int>>("editorOffsets"); // every editor offset, in order...
        QTest::addColumn<QList<int>>("crLfOffsets");   // ...and where it stands in the CR LF text
        // Offsets count UTF-16 units. fromEditor and toEditor are checked in both directions on
        // each listed pair, so the two maps must undo each other at these offsets.
        QTest::newRow("CR LF stays") << "a\r\nb"
                                     << "a\r\nb" << QList<int>{0, 1, 3, 4} << QList<int>{0, 1, 3, 4};
        QTest::newRow("LF widens") << "a\nb\nc"
                                   << "a\r\nb\r\nc" << QList<int>{0, 1, 2, 3, 4, 5} << QList<int>{0, 1, 3, 4, 6, 7};
        QTest::newRow("lone CR widens") << "a\rb"
                                        << "a\r\nb" << QList<int>{0, 1, 2, 3} << QList<int>{0, 1, 3, 4};
        // The offset between a CR and its LF (editor 3) is left out on purpose. Traced: editor 1
        // (after the first LF) maps to 2, editor 4 (after CR LF) maps to 5, and the end, 6, maps
        // to 8 because the lone final CR widens to CR LF.
        QTest::newRow("mixed, break first and last") << "\nx\r\ny\r"
                                                     << "\r\nx\r\ny\r\n"
                                                     << QList<int>{0, 1, 2, 4, 5, 6} << QList<int>{0, 2, 3, 5, 6, 8};
        // Even empty text has one offset, 0, and it maps to itself.
        QTest::newRow("empty") << ""
                               << "" << QList<int>{0} << QList<int>{0};
        // The emoji takes two UTF-16 units, so offset 2 between its halves is skipped. Only
        // offsets after the break shift by one: 4 maps to 5 and 5 maps to 6.
        QTest::newRow("non-ASCII, one line") << QString::fromUtf8("é😀\nß") << QString::fromUtf8("é😀\r\nß")
                                             << QList<int>{0, 1, 3, 4, 5} << QList<int>{0, 1, 3, 5, 6};
    }
    void crLfOffsets()
    {
        QFETCH(QString, editor);
        QFETCH(QString, crLf);
        QFETCH(QList<int>, editorOffsets);
        QFETCH(QList<int>, crLfOffsets);
        const CrLfText text(editor);
        QCOMPARE(text.text(), crLf);
        // The free function withCrLf must give the same text as a CrLfText built from the editor
        // text.
        QCOMPARE(withCrLf(editor), crLf);
        for (int i = 0; i < editorOffsets.size(); ++i) {
            QCOMPARE(text.fromEditor(editorOffsets[i]), crLfOffsets[i]);
            QCOMPARE(text.toEditor(crLfOffsets[i]), editorOffsets[i]);
        }
    }

    void lineBreaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lineBreak");
        QTest::newRow("LF only") << "a\nb\n"
                                 << "\n";
        QTest::newRow("CR only") << "a\rb"
                                 << "\r";
        QTest::newRow("CR LF") << "a\r\nb"
                               << "\r\n";
        // A text whose breaks are all LF or all CR keeps that break. Mixed breaks, or no break at
        // all, fall back to CR LF.
        QTest::newRow("mixed") << "a\nb\r\nc"
                               << "\r\n";
        QTest::newRow("one line") << "abc"
                                  << "\r\n";
    }
    void lineBreaks()
    {
        QFETCH(QString, text);
        QFETCH(QString, lineBreak);
        QCOMPARE(lineBreakOf(text), lineBreak);
        // The input holds every kind of break (CR LF, LF, lone CR), so each kind must be rewritten
        // to the detected break.
        QCOMPARE(withLineBreak(QStringLiteral("1\r\n2\n3\r4"), lineBreak),
                 QStringList({"1", "2", "3", "4"}).join(lineBreak));
    }

    // The text is CR LF text, as searches get it.
    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<int>("found");
        // find returns the start of the first match at or after `from`, or -1. Options are given
        // as {matchCase, wholeWord}.
        QTest::newRow("at the start") << "abc abc"
                                      << "abc" << 0 << true << false << 0;
        QTest::newRow("after the first") << "abc abc"
                                         << "abc" << 3 << true << false << 4;
        // The search does not wrap. From 5 the second "abc" (at 4) has already started, so nothing
        // is found.
        QTest::newRow("no wrap") << "abc abc"
                                 << "abc" << 5 << true << false << -1;
        // A start past the end gives -1.
        QTest::newRow("past the end") << "abc"
                                      << "abc" << 9 << true << false << -1;
        QTest::newRow("case differs") << "abc"
                                      << "ABC" << 0 << true << false << -1;
        QTest::newRow("case ignored") << "xabc"
                                      << "ABC" << 0 << false << false << 1;
        QTest::newRow("inside a word") << "concatenate cat"
                                       << "cat" << 0 << true << false << 3;
        QTest::newRow("whole word") << "concatenate cat"
                                    << "cat" << 0 << true << true << 12;
        // "$" counts as part of a word, so "$cat" is not the whole word "cat". The first whole
        // "cat" is at 5.
        QTest::newRow("dollar is a word character") << "$cat cat"
                                                    << "cat" << 0 << true << true << 5;
        QTest::newRow("line break ends a word") << "x\r\ncat\r\n"
                                                << "cat" << 0 << true << true << 3;
        QTest::newRow("later line") << "one\r\ntwo\r\nthree"
                                    << "three" << 0 << true << false << 10;
        // An LF typed in the search term matches the CR LF in the text. "e" sits at 2 in
        // "one\r\ntwo".
        QTest::newRow("typed LF finds a break") << "one\r\ntwo"
                                                << "e\nt" << 0 << true << false << 2;
        QTest::newRow("empty text") << ""
                                    << "a" << 0 << true << false << -1;
        // An empty search term finds nothing rather than matching at `from`.
        QTest::newRow("empty search") << "abc"
                                      << "" << 0 << true << false << -1;
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(QString, what);
        QFETCH(int, from);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(int, found);
        QCOMPARE(TextSearch(what, {matchCase, wholeWord}).find(text, from), found);
    }

    void isOccurrence_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("occurrence");
        // isOccurrenceAt is true only when the selection is exactly one match of "cat" under the
        // given options. A longer selection or an empty one does not count.
        QTest::newRow("exact") << "a cat" << 2 << 3 << true << false << true;
        QTest::newRow("other case") << "a CAT" << 2 << 3 << true << false << false;
        QTest::newRow("other case, case ignored") << "a CAT" << 2 << 3 << false << false << true;
        QTest::newRow("longer selection") << "a cat" << 1 << 4 << true << false << false;
        QTest::newRow("nothing selected") << "a cat" << 2 << 0 << true << false << false;
        QTest::newRow("part of a word") << "cats" << 0 << 3 << true << false << true;
        QTest::newRow("part of a word, whole words") << "cats" << 0 << 3 << true << true << false;
    }
    void isOccurrence()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(bool, occurrence);
        QCOMPARE(TextSearch(QStringLiteral("cat"), {matchCase, wholeWord}).isOccurrenceAt(text, start, length),
                 occurrence);
    }

    void replaceAllStarts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QList<int>>("starts");
        // Starts are offsets in the original text, not in the replaced result. Inserted "aa" is
        // never searched again, so "aaa" gives 0, 1 and 2 rather than 0, 2 and 4.
        QTest::newRow("a by aa in aaa") << "aaa" << 0 << 0 << "a"
                                        << "aa" << false << QList<int>{0, 1, 2};
        // Collecting begins at the caret. The match at 3 spans the caret at 4, so only 6 is taken.
        QTest::newRow("from the caret on") << "ab ab ab" << 4 << 0 << "ab"
                                           << "x" << false << QList<int>{6};
        // A selection that is itself a match is taken first.
        QTest::newRow("selected occurrence first") << "ab ab" << 3 << 2 << "ab"
                                                   << "x" << false << QList<int>{3};
        // Matches do not overlap: after "aa" at 0 the next search starts at 2, not 1.
        QTest::newRow("non-overlapping") << "aaaa" << 0 << 0 << "aa"
                                         << "b" << false << QList<int>{0, 2};
        QTest::newRow("none") << "abc" << 0 << 0 << "x"
                              << "y" << false << QList<int>{};
        // A replacement ending in a letter joins the next occurrence to it: no longer a whole word.
        QTest::newRow("word ends at a replacement") << "-x--x-" << 0 << 0 << "-x-"
                                                    << "ab" << true << QList<int>{0};
        // The second match stays whole when the replacement ends in a blank or is empty, so its
        // original start 3 is still reported.
        QTest::newRow("blank replacement keeps it whole") << "-x--x-" << 0 << 0 << "-x-"
                                                          << "a " << true << QList<int>{0, 3};
        QTest::newRow("deleted at the start") << "-x--x-" << 0 << 0 << "-x-"
                                              << "" << true << QList<int>{0, 3};
    }
    void replaceAllStarts()
    {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, what);
        QFETCH(QString, replacement);
        QFETCH(bool, wholeWord);
        QFETCH(QList<int>, starts);
        QCOMPARE(TextSearch(what, {true, wholeWord}).replaceAllStarts(text, selStart, selLength, replacement), starts);
    }

    void wordAtCaret_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("word");
        // Word lookup keeps "$" and "." inside a word but stops at a backslash. A caret at either
        // end of a word still selects that word.
        QTest::newRow("middle of a variable") << "$INS|TDIR\\x"
                                              << "$INSTDIR";
        QTest::newRow("uninstaller callback") << "Call un.on|Init"
                                              << "un.onInit";
        QTest::newRow("end of a word") << "File|"
                                       << "File";
        QTest::newRow("start of a word") << "a |word b"
                                         << "word";
        // With blanks on both sides the range is empty, yet it must still hold the caret (checked
        // below).
        QTest::newRow("between blanks") << "a | b"
                                        << "";
        QTest::newRow("start of a line") << "ab\n|cd"
                                         << "cd";
        QTest::newRow("end of a line") << "ab|\ncd"
                                       << "ab";
        QTest::newRow("underscore and digits") << "x=my_var2|;"
                                               << "my_var2";
        // Letters beyond ASCII count as word characters.
        QTest::newRow("letters beyond ASCII") << QString::fromUtf8("Straße|ü") << QString::fromUtf8("Straßeü");
        QTest::newRow("empty text") << "|"
                                    << "";
    }
    void wordAtCaret()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, word);
        const auto [text, caret] = withCaret(fixture);
        // OffsetRange is half-open: the word is text[start, end).
        const OffsetRange r = wordAt(text, caret);
        QCOMPARE(text.mid(r.start, r.end - r.start), word);
        QVERIFY(r.start <= caret && caret <= r.end);
    }

    void quoting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lineBreak");
        QTest::addColumn<QString>("quoted");
        // The quote is a double quote unless the text holds one, then a single quote, then a back
        // quote if both are present. A back quote alone does not change the choice.
        QTest::newRow("one line") << "abc"
                                  << "\r\n"
                                  << "\"abc\"";
        QTest::newRow("double quote inside") << "say \"hi\""
                                             << "\r\n"
                                             << "'say \"hi\"'";
        QTest::newRow("both quotes inside") << "it's \"x\""
                                            << "\r\n"
                                            << "`it's \"x\"`";
        QTest::newRow("back quote alone") << "a`b"
                                          << "\r\n"
                                          << "\"a`b\"";
        // Each line break becomes "$\r$\n" followed by a space, a backslash and the document's own
        // line break, so the string goes on to the next source line. A break at the end or on an
        // empty line gets the same treatment.
        QTest::newRow("two lines") << "Hello\r\nWorld"
                                   << "\r\n"
                                   << "\"Hello$\\r$\\n \\\r\nWorld\"";
        QTest::newRow("two lines, LF document") << "Hello\nWorld"
                                                << "\n"
                                                << "\"Hello$\\r$\\n \\\nWorld\"";
        QTest::newRow("first line ends in a backslash") << "C:\\\r\nx"
                                                        << "\r\n"
                                                        << "\"C:\\\r\nx\"";
        QTest::newRow("trailing line break") << "abc\n"
                                             << "\n"
                                             << "\"abc$\\r$\\n \\\n\"";
        QTest::newRow("empty line inside") << "a\n\nb"
                                           << "\n"
                                           << "\"a$\\r$\\n \\\n$\\r$\\n \\\nb\"";
        // Empty text still gives a pair of quotes.
        QTest::newRow("nothing") << ""
                                 << "\r\n"
                                 << "\"\"";
    }
    void quoting()
    {
        QFETCH(QString, text);
        QFETCH(QString, lineBreak);
        QFETCH(QString, quoted);
        QCOMPARE(quoteForNsis(text, lineBreak), quoted);
    }

    void colorCodes_data()
    {
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::addColumn<QString>("code");
        // The code is two uppercase hex digits per channel, in red-green-blue order. For example,
        // 10, 171 and 205 become 0A, AB and CD.
        QTest::newRow("red") << 255 << 0 << 0 << "FF0000";
        QTest::newRow("blue") << 0 << 0 << 255 << "0000FF";
        QTest::newRow("black") << 0 << 0 << 0 << "000000";
        QTest::newRow("mixed") << 10 << 171 << 205 << "0AABCD";
    }
    void colorCodes()
    {
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        QFETCH(QString, code);
        QCOMPARE(colorCode(red, green, blue), code);
    }
};

// These tests need no widgets, so the test main runs without a GUI application. The moc include
// that follows is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstToolsCore)
#include "tst_toolscore.moc"
