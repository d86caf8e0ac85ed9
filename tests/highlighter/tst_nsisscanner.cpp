// The line scanner: token kinds, position rules, strings, comments, variables, numbers and the
// state carried from one line to the next, as tables of lines and their expected dumps.
#include <QtTest>

#include "TokenDump.h"

// Each `_data` slot fills a table whose rows QtTest feeds, one at a time, to the slot of the same
// name without the suffix.
class TestNsisScanner : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the text, whether it is read as UTF-8, whether variables inside strings are
    // split out, and the expected dump. A text with newlines is several lines, so their dumps
    // appear in the expected text separated by newlines, and each ends with its range state after
    // the line.
    void tokens_data();
    void tokens();
    void emptyLineIsAtLineEndAtOnce();
    void rangeAndLineState_data();
    void rangeAndLineState();
    void lineAloneIgnoresWhatWasScannedBefore();
    void tokenAttributes();
    void veryLongLine();
};

void TestNsisScanner::tokens_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<bool>("varsInStrings");
    QTest::addColumn<QByteArray>("expected");

    // Both flags default to true, so only the rows that test turning one off pass them.
    auto row = [](const char *name, const QByteArray &text, const QByteArray &expected, bool utf8 = true,
                  bool vars = true) { QTest::newRow(name) << text << utf8 << vars << expected; };

    // Words and their position rules.
    row("section first word", "  Section Main", "{7}  {2}Section{7} {1}Main{=0}");
    // Section is recognised only as the first word of a line. After another word it gets the same
    // kind as that word.
    row("section not first", "x Section", "{1}x{7} {1}Section{=0}");
    // A leading tab counts as indentation just as blanks do, so Function is still the first word.
    row("tab indent counts", "\tFunction .onInit", "{7}\t{2}Function{7} {14}.onInit{=0}");
    // Instructions match in any letter case, and each of the two lines ends in range state 0.
    row("instruction case-free", "file x\nFILE y", "{10}file{7} {1}x{=0}\n{10}FILE{7} {1}y{=0}");
    // A word after a blank or a bar gets a parameter kind here, while the same word after a tab
    // (next row) or at line start stays plain.
    row("parameters after space and bar", "MessageBox MB_OK|MB_ICONSTOP",
        "{10}MessageBox{7} {5}MB_OK{1}|{5}MB_ICONSTOP{=0}");
    row("parameter after tab", "MessageBox\tMB_OK", "{10}MessageBox{7}\t{1}MB_OK{=0}");
    row("parameter at line start", "MB_OK", "{1}MB_OK{=0}");
    row("parameter after key", "Page custom", "{2}Page{7} {5}custom{=0}");
    // Unlike Section, a directive keeps its kind after other words.
    row("directive anywhere", "x !define A", "{1}x{7} {11}!define{7} {1}A{=0}");
    row("callback anywhere", "Call un.onInit", "{10}Call{7} {14}un.onInit{=0}");
    row("switch", "File /r x", "{10}File{7} {6}/r{7} {1}x{=0}");
    row("switch upper case", "StrCpy /LANG", "{10}StrCpy{7} {6}/LANG{=0}");
    row("lone slash", "a / b", "{1}a{7} {1}/{7} {1}b{=0}");
    row("hash values: digits alike", "MessageBox MB_DEFBUTTON7", "{10}MessageBox{7} {5}MB_DEFBUTTON7{=0}");
    row("hash values: slash as dollar", "File /R5", "{10}File{7} {12}/R5{=0}");
    row("hash values: underscore as bang", "_define", "{11}_define{=0}");
    row("hash values: underscore as dot", "un_onInit", "{14}un_onInit{=0}");
    // A word that only begins with a keyword is not that keyword.
    row("keyword prefix is no keyword", "Sectionx", "{1}Sectionx{=0}");
    row("plugin call", "nsExec::Exec", "{13}nsExec::Exec{=0}");
    row("label", "Label:", "{1}Label:{=0}");
    // The dollar ends the word, and the word then loses the plugin-call kind it has on its own in
    // the row above.
    row("plugin call before variable", "nsExec::Exec$0", "{1}nsExec::Exec{12}$0{=0}");
    row("word before variable", "abc$def", "{1}abc{12}$def{=0}");
    row("colon alone", ":x", "{1}:{1}x{=0}");

    // Comments.
    row("hash inside word", "a#b", "{1}a{1}#{1}b{=0}");
    // Compared with the row above, a hash opens a comment only after a blank; inside a word it is
    // a one-character token.
    row("hash after blank", "a #b", "{1}a{7} {0}#b{=0}");
    row("semicolon at start", "; note", "{0}; note{=0}");
    // A backslash ending a comment line gives end state 2, so the next line starts inside the
    // comment even after its leading blanks.
    row("continued comment", "; note \\\n  more", "{0}; note \\{=2}\n{7}  {0}more{=0}");
    // Blanks after the backslash do not stop the continuation.
    row("continued comment, blanks after backslash", "; a \\  \nb", "{0}; a \\  {=2}\n{0}b{=0}");
    // An empty line ends the continuation and dumps nothing but its state; the line after it is
    // read normally again.
    row("empty line ends continuation", "; note \\\n\nFile x", "{0}; note \\{=2}\n{=0}\n{10}File{7} {1}x{=0}");
    row("blank line ends continuation", "; note \\\n   \nx", "{0}; note \\{=2}\n{7}   {=0}\n{1}x{=0}");
    // A backslash followed by more text does not continue the comment.
    row("backslash not last", "; a \\ b", "{0}; a \\ b{=0}");
    row("block comment closes at once", "/*/ x", "{0}/*/{7} {1}x{=0}");
    // The state after the first line is 3. After the close, File is no longer the first word, so
    // it gets the plain kind.
    row("block comment over lines", "/* a\n  b */ File x", "{0}/* a{=3}\n{7}  {0}b */{7} {1}File{7} {1}x{=0}");
    row("block comment empty line", "/*\n\n*/", "{0}/*{=3}\n{=3}\n{0}*/{=0}");
    // A star at the line's end without its slash leaves the comment open.
    row("block comment star at end", "/* a *", "{0}/* a *{=3}");

    // Strings.
    row("string", "Name \"My App\"", "{2}Name{7} {8}\"My App\"{=0}");
    // A string closes only at its own opening quote; other quote marks inside it are text.
    row("apostrophe and backquote", "'a\"b' `c'd`", "{8}'a\"b'{7} {8}`c'd`{=0}");
    // `$\` before a quote escapes it, and the string goes on.
    row("escaped quote", "\"a $\\\" b\" c", "{8}\"a $\\\" b\"{7} {1}c{=0}");
    row("escaped other quote", "\"a $\\' b\" c", "{8}\"a $\\' b\"{7} {1}c{=0}");
    // A backslash alone escapes nothing: the string closes at the next quote.
    row("backslash does not escape", "\"a \\\" b", "{8}\"a \\\"{7} {1}b{=0}");
    // A variable splits the string, and the text after it continues with the string's kind.
    row("variable inside", "\"abc $INSTDIR def\"", "{8}\"abc {12}$INSTDIR{8} def\"{=0}");
    row("variable before closing quote", "\"abc $INSTDIR\"", "{8}\"abc {12}$INSTDIR{8}\"{=0}");
    // Between two adjacent variables an empty string piece is emitted.
    row("two variables", "\"$0$1\"", "{8}\"{12}$0{8}{12}$1{8}\"{=0}");
    // An unclosed string whose line ends in a variable ends in state 0, so the next line is read
    // normally.
    row("variable ends line", "\"abc $INSTDIR\n$0 x", "{8}\"abc {12}$INSTDIR{=0}\n{12}$0{7} {1}x{=0}");
    // With variables off, the whole string is one token.
    row("vars off", "\"abc $0\"", "{8}\"abc $0\"{=0}", true, false);
    row("vars off, unclosed", "\"a $0 b", "{8}\"a $0 b{=0}", true, false);
    row("unclosed string", "\"abc", "{8}\"abc{=0}");
    // A trailing backslash inside a string gives end state 1, and the next line starts inside the
    // string.
    row("continued string", "StrCpy $0 \"abc \\\n def\" x",
        "{10}StrCpy{7} {12}$0{7} {8}\"abc \\{=1}\n{8} def\"{7} {1}x{=0}");
    // The continued line closes only at the apostrophe that opened the string, so the double quote
    // on it is text.
    row("continued string keeps its quote", "'abc \\\nfoo\" bar' x", "{8}'abc \\{=1}\n{8}foo\" bar'{7} {1}x{=0}");
    row("continued string, variable first", "\"a \\\n$0 b\"", "{8}\"a \\{=1}\n{8}{12}$0{8} b\"{=0}");
    // As with comments, an empty line ends the string's continuation.
    row("continued string, blank line", "\"a \\\n\nx", "{8}\"a \\{=1}\n{=0}\n{1}x{=0}");

    // Variables.
    row("braced", "${NSISDIR}\\Contrib", "{12}${NSISDIR}{1}\\{1}Contrib{=0}");
    row("braced, extra brace", "${A}}", "{12}${A}{1}}{=0}");
    // Inner braces are counted, so the name runs to the brace matching the first.
    row("braced, nested", "${A${B}C}D", "{12}${A${B}C}{1}D{=0}");
    // An unclosed brace runs the variable to the line's end.
    row("braced, unclosed", "${A b", "{12}${A b{=0}");
    // A built-in name ends where the known name ends, so X is a separate token.
    row("built-in ends the name", "$INSTDIRX", "{12}$INSTDIR{1}X{=0}");
    // The register name takes one digit after R, and the following 0 becomes a number.
    row("register", "$R10", "{12}$R1{4}0{=0}");
    // A lower-case name runs on through dots and further dollars.
    row("lower case runs on", "$instdir $myVar.x $a$b", "{12}$instdir{7} {12}$myVar.x{7} {12}$a$b{=0}");
    row("dollar alone", "$( $\\", "{12}${1}({7} {12}${1}\\{=0}");
    row("double dollar", "$$INSTDIR", "{12}$$INSTDIR{=0}");
    row("name past a hash-equal switch", "$LANGUAGEX", "{12}$LANGUAGE{1}X{=0}");

    // Numbers.
    row("numbers", "0x1F 0X1F 0x 123abc 0x", "{4}0x1F{7} {4}0{1}X1F{7} {4}0x{7} {4}123{1}abc{7} {4}0{1}x{=0}");

    // Bytes the rules do not name.
    row("nul in line", QByteArray("a\0b", 3), QByteArray("{1}a{1}\0{1}b{=0}", 16));
    // Here the count is 3 + 5 + 4 = 12 bytes, with the NUL inside the string token.
    row("nul in string", QByteArray("\"a\0b\"", 5), QByteArray("{8}\"a\0b\"{=0}", 12));
    row("nul in comment", QByteArray("; a\0b", 5), QByteArray("{0}; a\0b{=0}", 12));
    // A NUL after the backslash still leaves the comment continued, with end state 2.
    row("nul after backslash", QByteArray("; a\\\0", 5), QByteArray("{0}; a\\\0{=2}", 12));
    // With UTF-8 on, a multi-byte character is a single token.
    row("utf-8 character is one", "x\xC3\xA9y \xE2\x82\xAC", "{1}x{1}\xC3\xA9{1}y{7} {1}\xE2\x82\xAC{=0}");
    row("utf-8 four bytes", "\xF0\x9F\x98\x80", "{1}\xF0\x9F\x98\x80{=0}");
    row("utf-8 in string", "\"\xC3\xA9\"", "{8}\"\xC3\xA9\"{=0}");
    // With UTF-8 off, each byte is its own token.
    row("latin-1 byte per character", "\xC3\xA9", "{1}\xC3{1}\xA9{=0}", false);
    // A sequence cut short at the line's end stays one token.
    row("truncated utf-8 at line end", "\xE2\x82", "{1}\xE2\x82{=0}");
    // A continuation byte with no lead byte is a one-byte token.
    row("stray continuation byte", "\x82x", "{1}\x82{1}x{=0}");
}

// Each row builds a new highlighter, so no state from earlier rows can reach it.
void TestNsisScanner::tokens()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, utf8);
    QFETCH(bool, varsInStrings);
    QFETCH(QByteArray, expected);
    TSynNSISSyn hl;
    hl.SetUtf8(utf8);
    hl.SetHighlightVarsInsideStrings(varsInStrings);
    QCOMPARE(Dump(hl, text), expected);
}

// After ClearRangeState, an empty line has no token at all: the scanner is at the end at once,
// with no kind, no attribute and state 0.
void TestNsisScanner::emptyLineIsAtLineEndAtOnce()
{
    TSynNSISSyn hl;
    hl.ClearRangeState();
    hl.StartLine({}, 0);
    QVERIFY(hl.AtLineEnd());
    QCOMPARE(hl.TokenKind(), int(NsisTokenKind::Null));
    QCOMPARE(hl.TokenAttribute(), nullptr);
    QCOMPARE(hl.RangeState(), 0);
}

// `asLineState` decides whether the state goes to Dump as the line's start state or is set
// directly with SetRangeState. `endLineState` is the LineState expected afterwards.
void TestNsisScanner::rangeAndLineState_data()
{
    QTest::addColumn<bool>("asLineState");
    QTest::addColumn<int>("state");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("endLineState");

    QTest::newRow("range 0") << false << 0 << QByteArray("a */") << QByteArray("{1}a{7} {1}*{1}/{=0}") << 0;
    // A bare range state 1 stores no quote, so the string closes at a double quote and the
    // apostrophe is text.
    QTest::newRow("range 1 closes at double quote")
        << false << 1 << QByteArray("a' b\" c") << QByteArray("{8}a' b\"{7} {1}c{=0}") << 0;
    QTest::newRow("range 2") << false << 2 << QByteArray("File x") << QByteArray("{0}File x{=0}") << 0;
    QTest::newRow("range 3") << false << 3 << QByteArray("a */ b") << QByteArray("{0}a */{7} {1}b{=0}") << 0;
    // An unused range value is read as the normal state.
    QTest::newRow("range 7 is normal") << false << 7 << QByteArray("a */") << QByteArray("{1}a{7} {1}*{1}/{=0}") << 0;
    // 257 has the low byte 1, and the row expects exactly the state-1 result.
    QTest::newRow("range 257 keeps one byte") << false << 257 << QByteArray("a\"") << QByteArray("{8}a\"{=0}") << 0;
    // The row names give the quote each line state implies; the string closes only at that quote.
    QTest::newRow("line state 5: apostrophe")
        << true << 5 << QByteArray("a\" b' c") << QByteArray("{8}a\" b'{7} {1}c{=0}") << 0;
    // A string still open and continued keeps the same line state 9 at its end.
    QTest::newRow("line state 9: backquote") << true << 9 << QByteArray("a' \\") << QByteArray("{8}a' \\{=1}") << 9;
    // 6 and -1, like range 7, fall back to normal reading.
    QTest::newRow("line state 6 is normal") << true << 6 << QByteArray("a'") << QByteArray("{1}a{8}'{=0}") << 0;
    QTest::newRow("line state -1 is normal") << true << -1 << QByteArray("/* x") << QByteArray("{0}/* x{=3}") << 3;
    // A backquote string left continued reports line state 9, the value the backquote row above
    // starts from.
    QTest::newRow("open string stores its quote")
        << true << 0 << QByteArray("`a \\") << QByteArray("{8}`a \\{=1}") << 9;
}

void TestNsisScanner::rangeAndLineState()
{
    QFETCH(bool, asLineState);
    QFETCH(int, state);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QFETCH(int, endLineState);
    TSynNSISSyn hl;
    QByteArray out;
    // The range-state branch sets the state directly, where Dump would take it as a line state,
    // and then writes the same dump format itself.
    if (asLineState) {
        out = Dump(hl, text, state);
    } else {
        // SetRangeState must come before StartLine, which begins reading in the state it finds.
        // The view is given with its length so embedded bytes stay part of the line.
        hl.SetRangeState(state);
        hl.StartLine(std::string_view(text.constData(), std::size_t(text.size())), 0);
        for (; !hl.AtLineEnd(); hl.NextToken())
            out += '{' + QByteArray::number(hl.TokenKind()) + '}'
                   + QByteArray(hl.TokenText().data(), qsizetype(hl.TokenText().size()));
        // The range state is read once the loop has reached the line's end.
        out += "{=" + QByteArray::number(hl.RangeState()) + '}';
    }
    QCOMPARE(out, expected);
    // Both branches must leave the expected line state, so the stored quote is checked as well as
    // the tokens.
    QCOMPARE(hl.LineState(), endLineState);
}

// The fault the stored quote and the cleared variable flag mend: a line's tokens must not depend
// on which line the scanner saw last.
void TestNsisScanner::lineAloneIgnoresWhatWasScannedBefore()
{
    // `fresh` is used only once, giving the reference dump; `used` first scans other lines.
    TSynNSISSyn fresh, used;
    const QByteArray line = "$0 x\"";
    const QByteArray expected = Dump(fresh, line);
    QCOMPARE(expected, QByteArray("{12}$0{7} {1}x{8}\"{=0}"));
    // A variable ending a line inside a string leaves the variable flag set.
    Dump(used, "\"abc $INSTDIR");
    // Had the flag stayed set, `$0` would be read as a variable inside a string.
    QCOMPARE(Dump(used, line), expected);

    // A string opened with an apostrophe, then a line continuing a double-quoted string.
    Dump(used, "'abc");
    // Line state 1 names no quote, so this line must close at the double quote and not at the
    // apostrophe of the earlier line.
    QCOMPARE(Dump(used, "x' y\" z", 1), QByteArray("{8}x' y\"{7} {1}z{=0}"));
}

// Each line's first token must carry the highlighter's own attribute object, compared by pointer.
void TestNsisScanner::tokenAttributes()
{
    TSynNSISSyn hl;
    // A null `attr` marks the lines whose second word is a parameter or a switch; both are
    // expected to share the parameter attribute.
    struct Case {
        const char *line;
        TSynHighlighterAttributes *attr;
    } cases[] = {
        {"; c", hl.CommentAttri()},
        {"x", hl.IdentifierAttri()},
        {"Section", hl.KeyAttri()},
        {"12", hl.NumberAttri()},
        {"a on", nullptr},
        {"a /r", nullptr},
        {" ", hl.SpaceAttri()},
        {"\"s\"", hl.StringAttri()},
        {"File", hl.FunctionAttri()},
        {"!define", hl.DirectiveAttri()},
        {"$0", hl.VariableAttri()},
        {"a::b", hl.PluginCallAttri()},
        {".onInit", hl.CallbackFunctionAttri()},
    };
    for (const Case &c : cases) {
        hl.StartLine(c.line, 0);
        if (!c.attr) { // parameter and switch: the second token after the blank
            // Two steps pass the first word and the blank after it.
            hl.NextToken();
            hl.NextToken();
            QCOMPARE(hl.TokenAttribute(), hl.ParameterAttri());
        } else {
            QCOMPARE(hl.TokenAttribute(), c.attr);
        }
    }
}

void TestNsisScanner::veryLongLine()
{
    // 1 MB lines: an unclosed string, a comment and a run of words; each ends at the line's end.
    TSynNSISSyn hl;
    // 1 << 20 is 1048576 bytes per line.
    const int n = 1 << 20;
    // `"x "` repeated n / 2 = 524288 times also gives n bytes. The last line opens a braced
    // variable followed by n more open braces.
    for (const QByteArray &line : {QByteArray(1, '"') + QByteArray(n, 'a'), "; " + QByteArray(n, '\\'),
                                   QByteArray("x ").repeated(n / 2), QByteArray("${") + QByteArray(n, '{')}) {
        int tokens = 0;
        int end = 0;
        for (hl.StartLine(std::string_view(line.constData(), std::size_t(line.size())), 0); !hl.AtLineEnd();
             hl.NextToken()) {
            // Tokens must follow one another with no gap or overlap: each starts where the lengths
            // so far end. The check after the loop shows they cover the whole line.
            QCOMPARE(hl.TokenPosition(), end);
            end += hl.TokenLength();
            ++tokens;
        }
        QCOMPARE(end, int(line.size()));
        QVERIFY(tokens >= 1);
    }
}

// The tests use no widgets, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestNsisScanner)
#include "tst_nsisscanner.moc"
