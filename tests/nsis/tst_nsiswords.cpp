// The word rule (what a word is at a position), its agreement with the scanner's words, and the
// language's lists and word descriptions.
#include <QtTest>

#include "highlighter/SynHighlighterNSIS.h"
#include "nsis/NsisLanguage.h"

// Lets the enum be a QTest column and be read with QFETCH.
Q_DECLARE_METATYPE(NsisWordKind)

namespace {
// "|" marks the position in a fixture.
QPair<QString, int> withCaret(QString text)
{
    // The bar's index before removal is the position in the cleaned text.
    const int caret = int(text.indexOf(QLatin1Char('|')));
    text.remove(caret, 1);
    return {text, caret};
}

// First characters of the scanner tokens this test compares; tokens starting with anything else
// are skipped.
bool startsScannerWord(char c)
{
    return c == '$' || c == '!' || c == '.' || c == '_' || c == '/' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')
           || (c >= 'a' && c <= 'z');
}
} // namespace

class TstNsisWords : public QObject
{
    Q_OBJECT
private slots:
    void wordAt_data();
    void wordAt();
    void sameWordsAsTheScanner();
    void userKeywordTableDecides();
    void wordsByKind();
    void wordInfo();
};

void TstNsisWords::wordAt_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("word");
    QTest::addColumn<NsisWordKind>("kind");

    using K = NsisWordKind;
    // Callbacks keep their . or un. prefix, while un. on a plain function name gives a Name.
    QTest::newRow("uninstaller callback") << "Call un.o|nInit"
                                          << "un.onInit" << K::Callback;
    QTest::newRow("installer callback") << "Function .|onInit"
                                        << ".onInit" << K::Callback;
    QTest::newRow("uninstaller function") << "Call un.My|Func"
                                          << "un.MyFunc" << K::Name;
    QTest::newRow("instruction, caret after") << "  Call| x"
                                              << "Call" << K::Instruction;
    QTest::newRow("attribute") << "Sec|tion Main"
                               << "Section" << K::Attribute;
    QTest::newRow("compile-time command") << "!insert|macro X"
                                          << "!insertmacro" << K::CompileCommand;
    QTest::newRow("switch") << "File /|r dir"
                            << "/r" << K::Switch;
    QTest::newRow("parameter") << "MessageBox MB_ICON|STOP"
                               << "MB_ICONSTOP" << K::Parameter;
    QTest::newRow("plug-in call") << "nsDialogs::Cre|ate 1018"
                                  << "nsDialogs::Create" << K::PluginCall;
    // A built-in variable ends where its known name ends, so the backslash is left out and, in the
    // next row, the X after $INSTDIR is a separate Name.
    QTest::newRow("built-in variable") << "$INS|TDIR\\x"
                                       << "$INSTDIR" << K::Variable;
    QTest::newRow("built-in variable stops") << "$INSTDIR|X"
                                             << "X" << K::Name;
    QTest::newRow("register") << "StrCpy $|R0 1"
                              << "$R0" << K::Variable;
    // A variable not in the list runs on through the next $, and $$ is read as part of one
    // variable word.
    QTest::newRow("user variables run on") << "$my|Var$other"
                                           << "$myVar$other" << K::Variable;
    QTest::newRow("escaped dollar") << "$$|name"
                                    << "$$name" << K::Variable;
    QTest::newRow("define") << "${I|f} $0 == 1"
                            << "${If}" << K::Define;
    // Braces nest, so the inner ${B} stays inside the outer define; a define with no closing brace
    // ends at the line end.
    QTest::newRow("nested define") << "${A_${|B}}x"
                                   << "${A_${B}}" << K::Define;
    QTest::newRow("define cut by line end") << "${Un|closed\nx"
                                            << "${Unclosed" << K::Define;
    // With the caret between two words, the word starting at the caret wins; with a blank after
    // the caret, the word ending there is taken.
    QTest::newRow("caret on dollar after word") << "abc|$x"
                                                << "$x" << K::Variable;
    QTest::newRow("caret after word before blank") << "abc| x"
                                                   << "abc" << K::Name;
    // A dot inside a name and a label's colon belong to the word here.
    QTest::newRow("file name with dot") << "File set|up.exe"
                                        << "setup.exe" << K::Name;
    QTest::newRow("label") << "lo|op:"
                           << "loop:" << K::Name;
    QTest::newRow("hex number") << "IntOp $0 0x1|F"
                                << "0x1F" << K::Number;
    // Digits followed by letters split into a Number and a Name, and a caret between them picks
    // the Name.
    QTest::newRow("number then name") << "1|2ab"
                                      << "12" << K::Number;
    QTest::newRow("caret between number and name") << "12|ab"
                                                   << "ab" << K::Name;
    QTest::newRow("letters beyond ASCII") << QString::fromUtf8("Stra|ße") << QString::fromUtf8("Straße") << K::Name;
    // A closed comment before a word does not join it, and words inside a comment are still found,
    // as Names.
    QTest::newRow("word after a closed comment") << "/**/Na|me" << "Name" << K::Attribute;
    QTest::newRow("word inside a comment") << "/* a wo|rd */" << "word" << K::Name;
    QTest::newRow("comment closer outside a comment") << "a*/|b" << "/b" << K::Name;
    // A caret between the / and * of a comment opener touches no word.
    QTest::newRow("block comment opener is no word") << "/|*x*/"
                                                     << "" << K::None;
    QTest::newRow("between blanks") << "a | b"
                                    << "" << K::None;
    // Words never cross a line end, whether LF or a lone CR.
    QTest::newRow("next line only") << "ab\n|cd"
                                    << "cd" << K::Name;
    QTest::newRow("CR alone ends a line") << "ab\r|cd"
                                          << "cd" << K::Name;
    QTest::newRow("empty") << "|"
                           << "" << K::None;
}

void TstNsisWords::wordAt()
{
    QFETCH(QString, fixture);
    QFETCH(QString, word);
    QFETCH(NsisWordKind, kind);
    const auto [text, pos] = withCaret(fixture);
    const NsisWordSpan w = nsisWordAt(text, pos);
    // Besides word and kind, the span must contain the position, even when it is empty.
    QCOMPARE(text.mid(w.start, w.end - w.start), word);
    QCOMPARE(w.kind, kind);
    QVERIFY(w.start <= pos && pos <= w.end);
}

// Every word token the scanner makes in the golden scripts, and in the NSIS headers where they
// are installed, is the word at each of its positions.
void TstNsisWords::sameWordsAsTheScanner()
{
    // VX_SOURCE_DIR must point at the source tree, whose golden scripts are required (at least
    // five); installed headers join only where that folder exists.
    QFileInfoList scripts = QDir(QString::fromLocal8Bit(qgetenv("VX_SOURCE_DIR")) + QStringLiteral("/tests/golden"))
                                .entryInfoList({QStringLiteral("*.nsi"), QStringLiteral("*.nsh")});
    QVERIFY(scripts.size() >= 5);
    scripts += QDir(QStringLiteral("/usr/share/nsis/Include")).entryInfoList({QStringLiteral("*.nsh")});
    TSynNSISSyn hl;
    int checked = 0;
    for (const QFileInfo &script : scripts) {
        QFile f(script.filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        // Range state is cleared per script so a comment left open at one file's end does not
        // carry into the next.
        hl.ClearRangeState();
        for (int index = 0; index < lines.size(); ++index) {
            QByteArray line = lines[index];
            if (line.endsWith('\r'))
                line.chop(1);
            // Latin-1 maps each byte to one character, so the scanner's byte offsets index the
            // QString directly.
            const QString text = QString::fromLatin1(line);
            for (hl.StartLine(std::string_view(line.constData(), std::size_t(line.size())), index); !hl.AtLineEnd();
                 hl.NextToken()) {
                const NsisTokenKind kind = hl.GetTokenKind();
                const std::string_view token = hl.TokenText();
                if (kind == NsisTokenKind::String || kind == NsisTokenKind::Comment || kind == NsisTokenKind::Space
                    || !startsScannerWord(token[0]))
                    continue;
                // Letters beyond ASCII join a word on the editor side only.
                const int start = hl.TokenPosition(), end = start + hl.TokenLength();
                if ((start > 0 && uchar(line[start - 1]) >= 0x80) || (end < line.size() && uchar(line[end]) >= 0x80))
                    continue;
                for (int pos = start; pos < end; ++pos) {
                    // Every position inside the token, with the scanner's own keyword table, must
                    // give exactly the token's span.
                    const NsisWordSpan w = nsisWordAt(text, pos, hl.Keywords());
                    if (w.start != start || w.end != end)
                        QFAIL(qPrintable(QStringLiteral("%1:%2: at %3 the word is \"%4\", the scanner's \"%5\"")
                                             .arg(script.fileName())
                                             .arg(index + 1)
                                             .arg(pos)
                                             .arg(text.mid(w.start, w.end - w.start), text.mid(start, end - start))));
                }
                ++checked;
            }
        }
    }
    // Ensures the loop did compare tokens and cannot pass by skipping nearly all of them.
    QVERIFY(checked > 200);
}

void TstNsisWords::userKeywordTableDecides()
{
    // Load asks for each keyword section's text, given the built-in one; this callback replaces
    // the variable list with $MYDIR alone and keeps every other section.
    const auto table = NsisKeywordTable::Load([](const std::string &section, const std::string &builtin) {
        return section == "Variable" ? std::string("$MYDIR") : builtin;
    });
    const NsisLanguage language(table);
    const QString text = QStringLiteral("$MYDIRX $INSTDIRX");
    // $MYDIR is six characters, so the word at 1 ends at 6 before the X; $INSTDIRX starts at 8
    // and, no longer stopped by a known name, runs to the text's end at 17.
    QCOMPARE(language.wordAt(text, 1).end, 6);
    QCOMPARE(language.wordAt(text, 10).end, 17); // $INSTDIR is no built-in variable here
    // kindOf ignores case and still finds the callback from the kept built-in section; text
    // holding a blank is not one word.
    QCOMPARE(language.kindOf(u"$mydir"), NsisWordKind::Variable);
    QCOMPARE(language.kindOf(u"un.onInit"), NsisWordKind::Callback);
    QCOMPARE(language.kindOf(u"Call x"), NsisWordKind::None);
}

void TstNsisWords::wordsByKind()
{
    // Words added through the info table join the lists by kind, but a word the list already has,
    // in any case, is not added twice.
    NsisWordInfoTable info;
    info.add({QStringLiteral("${NSIS_VERSION}"), NsisWordKind::Constant, {}, {}});
    info.add({QStringLiteral("file"), NsisWordKind::Instruction, {}, {}}); // the list has it already
    info.add({QStringLiteral("Unicode"), NsisWordKind::Attribute, {}, {}});
    const NsisLanguage language(nullptr, std::move(info));

    const QStringList instructions = language.words(NsisWordKind::Instruction);
    // The counts pin the built-in lists; Attribute gains one for Unicode, added at the end, and
    // Constant holds only the added word.
    QCOMPARE(instructions.size(), 115);
    QCOMPARE(instructions.first(), QStringLiteral("File"));
    QCOMPARE(language.words(NsisWordKind::Attribute).size(), 72 + 1);
    QCOMPARE(language.words(NsisWordKind::Attribute).last(), QStringLiteral("Unicode"));
    QCOMPARE(language.words(NsisWordKind::CompileCommand).size(), 19);
    QCOMPARE(language.words(NsisWordKind::Variable).size(), 36);
    QCOMPARE(language.words(NsisWordKind::Callback).size(), 15);
    QCOMPARE(language.words(NsisWordKind::Switch).size(), 26);
    QCOMPARE(language.words(NsisWordKind::Parameter).size(), 88);
    QCOMPARE(language.words(NsisWordKind::Constant), QStringList{QStringLiteral("${NSIS_VERSION}")});
    QVERIFY(language.words(NsisWordKind::PluginCall).isEmpty());
    QCOMPARE(language.kindOf(u"${NSIS_VERSION}"), NsisWordKind::Constant);
}

void TstNsisWords::wordInfo()
{
    NsisWordInfoTable info;
    // add returns true for a new word and false for one differing only in case or for an empty
    // word; the first entry's usage is the one kept.
    QVERIFY(info.add({QStringLiteral("MessageBox"), NsisWordKind::Instruction,
                      QStringLiteral("MessageBox mb_option_list messagebox_text"),
                      QStringLiteral("Chapter4.html#msgbox")}));
    QVERIFY(!info.add({QStringLiteral("messagebox"), NsisWordKind::Instruction, QStringLiteral("other"), {}}));
    QVERIFY(!info.add({QString(), NsisWordKind::Name, {}, {}}));
    const NsisLanguage language(nullptr, std::move(info));

    // info looks words up ignoring case and only as whole words, so a prefix finds nothing.
    const NsisWordInfo *found = language.info(u"MESSAGEBOX");
    QVERIFY(found);
    QCOMPARE(found->usage, QStringLiteral("MessageBox mb_option_list messagebox_text"));
    QCOMPARE(found->anchor, QStringLiteral("Chapter4.html#msgbox"));
    QVERIFY(!language.info(u"MessageBo"));
}

QTEST_GUILESS_MAIN(TstNsisWords)
#include "tst_nsiswords.moc"
