// The symbol reader: the symbols and blocks of the real forms, the NSIS package's own scripts and
// headers read whole, and edits read line by line agreeing with a full read.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

#include "core/TextCodec.h"
#include "highlighter/SynHighlighterNSIS.h"
#include "nsis/NsisStatement.h"
#include "nsis/NsisSymbols.h"

namespace {
// Names each symbol kind with the word used in the expected dump strings; Variable prints as Var
// and SectionGroup as Group.
QString kindName(NsisSymbolKind k)
{
    switch (k) {
    case NsisSymbolKind::Section: return "Section";
    case NsisSymbolKind::SectionGroup: return "Group";
    case NsisSymbolKind::Function: return "Function";
    case NsisSymbolKind::PageEx: return "PageEx";
    case NsisSymbolKind::Macro: return "Macro";
    case NsisSymbolKind::Define: return "Define";
    case NsisSymbolKind::Variable: return "Var";
    case NsisSymbolKind::Label: return "Label";
    case NsisSymbolKind::Include: return "Include";
    }
    // Reached only for a value outside the listed enumerators, giving an empty name.
    return {};
}

// If covers the !if family of conditionals and Logic the ${If} and ${Do} forms, as the blocks rows
// show.
QString blockName(NsisBlockKind k)
{
    switch (k) {
    case NsisBlockKind::Section: return "Section";
    case NsisBlockKind::SectionGroup: return "Group";
    case NsisBlockKind::Function: return "Function";
    case NsisBlockKind::PageEx: return "PageEx";
    case NsisBlockKind::Macro: return "Macro";
    case NsisBlockKind::If: return "If";
    case NsisBlockKind::Logic: return "Logic";
    }
    return {};
}

// "Kind name line:start-end flags": flags as letters h b o u c g e.
QString dump(const NsisSymbol &s)
{
    QString flags;
    // Bit i of flags prints letter i, bit 0 as h up to bit 6 as e; in the rows h marks a section
    // named with a leading - or no name, b a leading !, o /o or an unselected remembered section,
    // u an uninstaller name, c a callback, g /GLOBAL and e /e.
    const char letters[] = "hboucge";
    for (int i = 0; i < 7; ++i)
        if (s.flags & (1 << i))
            flags += QLatin1Char(letters[i]);
    // start and end are columns with end exclusive, and a quoted name's range includes its quotes:
    // Section "Main" gives 8-14, six characters from quote to quote.
    QString text = QStringLiteral("%1 %2 %3:%4-%5")
                       .arg(kindName(s.kind), s.name)
                       .arg(s.place.line)
                       .arg(s.place.start)
                       .arg(s.place.end);
    if (!flags.isEmpty())
        text += u' ' + flags;
    if (!s.detail.isEmpty())
        text += QStringLiteral(" (%1)").arg(s.detail);
    return text;
}

QStringList symbolDump(const NsisSymbolReader &r)
{
    QStringList out;
    for (const NsisSymbol &s : r.symbols())
        out << dump(s);
    return out;
}

// "Kind start-end" with "|m" per middle line, "?" for a block that never closed, "^p" its parent.
QStringList blockDump(const NsisSymbolReader &r)
{
    QStringList out;
    for (const NsisBlock &b : r.blocks()) {
        // Lines are zero-based and the parent is an index into blocks(): Section 1-2 ^0 is nested
        // in the first block listed.
        QString t = QStringLiteral("%1 %2-%3").arg(blockName(b.kind)).arg(b.startLine).arg(b.endLine);
        for (int m : b.middleLines)
            t += QStringLiteral("|%1").arg(m);
        if (!b.closed)
            t += u'?';
        if (b.parent >= 0)
            t += QStringLiteral(" ^%1").arg(b.parent);
        out << t;
    }
    return out;
}

// Reads through decodeText rather than assuming one encoding; a file that cannot be opened gives
// an empty string.
QString readScript(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return decodeText(f.readAll()).text;
}

// Collects matching files in all subfolders and sorts them so the data rows come in a fixed order;
// a folder that is not there gives an empty list.
QStringList nsisFiles(const QString &dir, const QStringList &patterns)
{
    QStringList files;
    QDirIterator it(dir, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}
} // namespace

class TstNsisSymbols : public QObject
{
    Q_OBJECT
private slots:
    void symbols_data();
    void symbols();
    void blocks_data();
    void blocks();
    void foldDepths();
    void blockKeywords();
    void bracketsAndQuotes_data();
    void bracketsAndQuotes();
    void packageScriptsBalance_data();
    void packageScriptsBalance();
    void editsAgreeWithAFullRead_data();
    void editsAgreeWithAFullRead();
    void anEditReadsOnlyWhatItChanged();
};

void TstNsisSymbols::symbols_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("expected");

    // Lower-case section and its /o switch are read too (the name starts at 11, after the switch),
    // the trailing comment stays out of the detail, and a section with no name takes the keyword's
    // range 0-7 and the h flag.
    QTest::newRow("sections")
        << "Section \"Main\" SecMain\nSectionEnd\nSection \"-post\"\nSectionEnd\nSection\nSectionEnd\n"
           "section /o \"!Extras\" SecX ; optional\nSectionEnd"
        << QStringList{"Section Main 0:8-14 (SecMain)", "Section -post 2:8-15 h", "Section  4:0-7 h",
                       "Section !Extras 6:11-20 bo (SecX)"};
    // Uninstall and un. names get u; a hidden uninstaller section gets h and u together.
    QTest::newRow("uninstaller sections")
        << "Section \"Uninstall\"\nSectionEnd\nSection \"un.Files\"\nSection \"-un.Clean\""
        << QStringList{"Section Uninstall 0:8-19 u", "Section un.Files 2:8-18 u", "Section -un.Clean 3:8-19 hu"};
    // Remembered sections are read as sections, with the name's range measured after the define:
    // ${MementoSection} and a space take 18 columns, the unselected form 28.
    QTest::newRow("remembered sections") << "${MementoSection} \"Core\" SecCore\n${MementoSectionEnd}\n"
                                            "${MementoUnselectedSection} \"Extra\" SecExtra"
                                         << QStringList{"Section Core 0:18-24 (SecCore)",
                                                        "Section Extra 2:28-35 o (SecExtra)"};
    // SubSection is read as a section group too.
    QTest::newRow("section groups")
        << "SectionGroup /e \"Tools\" SecTools\nSubSection \"Old\"\nSubSectionEnd\nSectionGroupEnd"
        << QStringList{"Group Tools 0:16-23 e (SecTools)", "Group Old 1:11-16"};
    // A name starting with . is a callback (c) and un. marks the uninstaller (u); un..onGUIEnd
    // gets both, while un.onUninstSuccess gets only u.
    QTest::newRow("functions") << "Function MyFunc\nFunction un.MyFunc\nFunction .onInit\nFunction un.onUninstSuccess\n"
                                  "Function un..onGUIEnd"
                               << QStringList{"Function MyFunc 0:9-15", "Function un.MyFunc 1:9-18 u",
                                              "Function .onInit 2:9-16 c", "Function un.onUninstSuccess 3:9-27 u",
                                              "Function un..onGUIEnd 4:9-21 uc"};
    QTest::newRow("pages") << "PageEx license\nPageExEnd\nPageEx un.components\nPageExEnd"
                           << QStringList{"PageEx license 0:7-14", "PageEx un.components 2:7-20 u"};
    // The macro's parameters become the detail with quotes dropped; blanks before and after !macro
    // only move the name's range.
    QTest::newRow("macros") << "!macro Hello who \"greeting\"\n!macroend\n  !macro  Empty\n!macroend"
                            << QStringList{"Macro Hello 0:7-12 (who greeting)", "Macro Empty 2:10-15"};
    // Switches before a define's name are skipped, so VER starts at 16 after /ifndef; the rest of
    // the line, unquoted, is the detail, and a define with no value has none.
    QTest::newRow("defines") << "!define APP \"My App\"\n!define /ifndef VER 1.0\n!define /math SUM 1 + 2\n"
                                "!define /date /utcdate NOW \"%Y\"\n!define EMPTY\n!define /redef /file TXT \"a.txt\""
                             << QStringList{"Define APP 0:8-11 (My App)", "Define VER 1:16-19 (1.0)",
                                            "Define SUM 2:14-17 (1 + 2)", "Define NOW 3:23-26 (%Y)",
                                            "Define EMPTY 4:8-13",        "Define TXT 5:21-24 (a.txt)"};
    // Lower-case var is read too, and /GLOBAL sets g.
    QTest::newRow("variables") << "Var name\nVar /GLOBAL shared\nvar lower"
                               << QStringList{"Var name 0:4-8", "Var shared 1:12-18 g", "Var lower 2:4-9"};
    // Only a word ending in a colon on its own line makes a label, its range without the colon;
    // the jump targets in StrCmp, Goto +2 and ${If} make none.
    QTest::newRow("labels")
        << "Function f\n  loop:\n  StrCmp $0 \"\" done loop\ndone:\n  Goto +2\n  ${If} $0 == 1\nFunctionEnd"
        << QStringList{"Function f 0:9-10", "Label loop 1:2-6", "Label done 3:0-4"};
    // None of these colon-ended texts is a label: a define's name keeps its colon, and variables,
    // quoted text, plug-in calls, a lone colon and numbers are rejected.
    QTest::newRow("no labels") << "!define X:\n$0:\n\"quoted:\"\nnsDialogs::Create 1018\n:\n-1:\n1:"
                               << QStringList{"Define X: 0:8-10"};
    // Include switches are skipped, so the third name starts at 33, after /NONFATAL and
    // /CHARSET=UTF8.
    QTest::newRow("includes")
        << "!include LogicLib.nsh\n!include \"MUI2.nsh\"\n!include /NONFATAL /CHARSET=UTF8 \"${NSISDIR}\\x.nsh\""
        << QStringList{"Include LogicLib.nsh 0:9-21", "Include MUI2.nsh 1:9-19", "Include ${NSISDIR}\\x.nsh 2:33-51"};
    QTest::newRow("comments and strings hide words")
        << "; Function Commented\n# Section Hash\n/* Function A\nFunction B */\n"
           "DetailPrint \"a \\\nFunction C\"\nFunction D"
        << QStringList{"Function D 6:9-10"};
    // A backslash at the line end continues the line, so Function NotOne belongs to the define's
    // statement.
    QTest::newRow("continued lines") << "!define LONG \"a\" \\\n  Function NotOne\nFunction Real"
                                     << QStringList{"Define LONG 0:8-12 (a)", "Function Real 2:9-13"};
    // Columns count UTF-16 units: the seven-character name plus its quotes spans 8-17.
    QTest::newRow("letters beyond ASCII") << "Section \"Größe ✓\" Sec\nFunction Été"
                                          << QStringList{"Section Größe ✓ 0:8-17 (Sec)", "Function Été 1:9-12"};
    QTest::newRow("CR LF") << "Var a\r\nVar b\rVar c\r\n" << QStringList{"Var a 0:4-5", "Var b 1:4-5", "Var c 2:4-5"};
}

void TstNsisSymbols::symbols()
{
    QFETCH(QString, script);
    QFETCH(QStringList, expected);
    NsisSymbolReader r;
    r.setText(script);
    QCOMPARE(symbolDump(r), expected);
}

void TstNsisSymbols::blocks_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("nested") << "SectionGroup g\nSection a\nSectionEnd\nSectionGroupEnd\nFunction f\nFunctionEnd"
                            << QStringList{"Group 0-3", "Section 1-2 ^0", "Function 4-5"};
    QTest::newRow("nested conditionals with else")
        << "!ifdef A\n!ifndef B\n!else\n!endif\n!else if 1\n!endif" << QStringList{"If 0-5|4", "If 1-3|2 ^0"};
    QTest::newRow("macro and page") << "!macro M\n  Function f\n  FunctionEnd\n!macroend\nPageEx license\nPageExEnd"
                                    << QStringList{"Macro 0-3", "Function 1-2 ^0", "PageEx 4-5"};
    // ${ElseIf} and ${Else} are middle lines of one Logic block; ${Do} to ${Loop} makes a second,
    // both children of the function.
    QTest::newRow("logic")
        << "Function f\n${If} $0 = 1\n${ElseIf} $0 = 2\n${Else}\n${EndIf}\n${Do}\n${Loop}\nFunctionEnd"
        << QStringList{"Function 0-7", "Logic 1-4|2|3 ^0", "Logic 5-6 ^0"};
    // Branches are not read as alternatives: the second Section nests in the first, the single
    // SectionEnd closes the inner one, and the outer stays unclosed to the last line.
    QTest::newRow("a section in both branches of a conditional")
        << "!ifdef X\nSection a\n!else\nSection b\n!endif\nSectionEnd"
        << QStringList{"If 0-4|2", "Section 1-5? ^0", "Section 3-5 ^1"};
    QTest::newRow("missing end") << "Function f\nSection s\nFunctionEnd\nSectionEnd"
                                 << QStringList{"Function 0-2", "Section 1-1? ^0"};
    // A function opened in one macro is cut off at that macro's !macroend and marked unclosed, and
    // the FunctionEnd in the second macro makes no block.
    QTest::newRow("a macro opens what another closes")
        << "!macro Begin\nFunction f\n!macroend\n!macro End\nFunctionEnd\n!macroend"
        << QStringList{"Macro 0-2", "Function 1-1? ^0", "Macro 3-5"};
    QTest::newRow("remembered section") << "${MementoSection} a\n  Nop\n${MementoSectionEnd}"
                                        << QStringList{"Section 0-2"};
    QTest::newRow("never closed") << "Function f\n  Nop\n" << QStringList{"Function 0-2?"};
    // End and middle keywords with nothing open make no blocks at all.
    QTest::newRow("ends without a start") << "FunctionEnd\n!endif\n!else\nSectionEnd\n${EndIf}" << QStringList{};
    QTest::newRow("case does not matter")
        << "FUNCTION f\nfunctionend\n!IFDEF x\n!ENDIF" << QStringList{"Function 0-1", "If 2-3"};
}

void TstNsisSymbols::blocks()
{
    QFETCH(QString, script);
    QFETCH(QStringList, expected);
    NsisSymbolReader r;
    r.setText(script);
    QCOMPARE(blockDump(r), expected);
}

void TstNsisSymbols::foldDepths()
{
    NsisSymbolReader r;
    r.setText(u"Function f\n  !ifdef X\n    Nop\n  !else\n    Nop\n  !endif\nFunctionEnd\nNop");
    QList<int> depths;
    QList<bool> headers;
    for (int n = 0; n < r.lineCount(); ++n) {
        depths << r.foldDepth(n);
        headers << r.isFoldHeader(n);
    }
    // A line is one level deeper for each block holding it below its start line, end lines
    // included; the !else line drops back to its block's start depth and is a fold header itself,
    // so each branch folds apart.
    QCOMPARE(depths, (QList<int>{0, 1, 2, 1, 2, 2, 1, 0}));
    QCOMPARE(headers, (QList<bool>{true, true, false, true, false, false, false, false}));
}

void TstNsisSymbols::blockKeywords()
{
    NsisSymbolReader r;
    r.setText(u"  !if 1\n  !else\n  !endif\n  Nop");
    NsisRange keyword;
    const int b = r.blockAtKeyword(1, &keyword);
    QCOMPARE(keyword, (NsisRange{1, 2, 7}));
    // The block's keywords come in line order, each range past the two leading blanks; the plain
    // Nop line belongs to no block keyword and gives -1.
    QCOMPARE(r.blockKeywords(b), (std::vector<NsisRange>{{0, 2, 5}, {1, 2, 7}, {2, 2, 8}}));
    QCOMPARE(r.blockAtKeyword(3), -1);
}

void TstNsisSymbols::bracketsAndQuotes_data()
{
    QTest::addColumn<QString>("fixture"); // "|" the caret, "^" just before the expected partner
    QTest::addColumn<int>("at");

    QTest::newRow("opening quote") << "DetailPrint |\"a b^\"" << 12;
    QTest::newRow("closing quote, caret after it") << "DetailPrint ^\"a b\"|" << 16;
    QTest::newRow("string with a define inside") << "DetailPrint |\"x ${A} y^\"" << 12;
    QTest::newRow("single quotes") << "StrCpy $0 ^'a \"b\"'|" << 16;
    QTest::newRow("quote in a comment") << "; |\"x\"" << -1;
    // The quote is found but has no partner, so at is 12 and partner is -1.
    QTest::newRow("string left open") << "DetailPrint |\"abc" << 12;
    QTest::newRow("nested brackets") << "!if |(1 = (2)^)" << 4;
    // With the caret right after a bracket, that bracket is matched: the closing one at 12 pairs
    // with the opening one at 4.
    QTest::newRow("closing bracket under the caret") << "!if ^(1 = (2)|)" << 12;
    // The ( inside the string does not pair with the ) outside it.
    QTest::newRow("bracket in a string") << "StrCpy $0 \"|(\" )" << 11;
    QTest::newRow("define braces") << "DetailPrint $|{A^}" << 13;
    QTest::newRow("nothing to match") << "Nop |x" << -1;
}

void TstNsisSymbols::bracketsAndQuotes()
{
    QFETCH(QString, fixture);
    QFETCH(int, at);
    QString withoutPartner = fixture, withoutCaret = fixture;
    withoutPartner.remove(u'^');
    withoutCaret.remove(u'|');
    // Each marker's index is taken from a copy without the other marker, so both are positions in
    // the clean text; a fixture with no ^ expects partner -1.
    const int caret = int(withoutPartner.indexOf(u'|'));
    const int partner = int(withoutCaret.indexOf(u'^'));
    withoutPartner.remove(u'|');
    TSynNSISSyn scanner;
    const NsisMatch m = nsisMatchAt(scanner, withoutPartner, 0, caret);
    QCOMPARE(m.at, at);
    QCOMPARE(m.partner, partner);
}

void TstNsisSymbols::packageScriptsBalance_data()
{
    QTest::addColumn<QString>("path");
    const QStringList files =
        nsisFiles("/usr/share/doc/nsis/Examples", {"*.nsi", "*.nsh"}) + nsisFiles("/usr/share/nsis/Include", {"*.nsh"});
    if (files.isEmpty())
        QSKIP("the NSIS package's examples and headers are not installed");
    for (const QString &f : files)
        QTest::newRow(qPrintable(f)) << f;
}

// Every block of the package's own files closes with its own end keyword, but for the pieces of
// blocks that a macro opens for another macro to close.
void TstNsisSymbols::packageScriptsBalance()
{
    QFETCH(QString, path);
    NsisSymbolReader r;
    r.setText(readScript(path));
    const std::vector<NsisBlock> &blocks = r.blocks();
    // True when any ancestor, not only the direct parent, is a macro; a parent of -1 ends the
    // walk.
    auto inMacro = [&](const NsisBlock &b) {
        for (int p = b.parent; p >= 0; p = blocks[std::size_t(p)].parent)
            if (blocks[std::size_t(p)].kind == NsisBlockKind::Macro)
                return true;
        return false;
    };
    for (const NsisBlock &b : blocks)
        QVERIFY2(b.closed || inMacro(b),
                 qPrintable(QStringLiteral("%1 at line %2 never closes").arg(blockName(b.kind)).arg(b.startLine + 1)));
    // Every Function symbol must have a Function block, counted by kind on both sides.
    int functions = 0;
    for (const NsisSymbol &s : r.symbols())
        functions += s.kind == NsisSymbolKind::Function;
    int functionBlocks = 0;
    for (const NsisBlock &b : r.blocks())
        functionBlocks += b.kind == NsisBlockKind::Function;
    QCOMPARE(functionBlocks, functions);
}

void TstNsisSymbols::editsAgreeWithAFullRead_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted"); // lines, "\n" between

    const QString script =
        "Function a\n  Nop\nFunctionEnd\n/* note */\nSection \"s\" S\n  DetailPrint \"x\"\nSectionEnd\nVar v";
    QTest::newRow("rename") << script << 0 << 1 << "Function renamed";
    // These rows change the state that later lines start in: opening a comment or string, closing
    // one early or continuing a line changes how every following line reads.
    QTest::newRow("open a comment") << script << 1 << 1 << "  /* Nop";
    QTest::newRow("open a string") << script << 1 << 1 << "  DetailPrint \"";
    QTest::newRow("close the comment early") << script << 3 << 1 << "/* note";
    QTest::newRow("split a line") << script << 4 << 1 << "Section \"s\"\nS";
    QTest::newRow("join lines") << script << 0 << 3 << "Function a FunctionEnd";
    QTest::newRow("continue a line") << script << 2 << 1 << "!define X \\";
    QTest::newRow("delete everything") << script << 0 << 8 << "";
    QTest::newRow("insert at the end") << script << 8 << 0 << "Function z\nFunctionEnd";
}

void TstNsisSymbols::editsAgreeWithAFullRead()
{
    QFETCH(QString, before);
    QFETCH(int, line);
    QFETCH(int, removed);
    QFETCH(QString, inserted);

    // The edit is applied to a plain line list and, through replaceLines, to a reader that has
    // read the old text; a second reader reads the edited text from scratch and both must agree.
    QStringList lines = before.split(u'\n');
    NsisSymbolReader edited;
    edited.setText(before);
    // Splitting an empty string gives one empty line, so the delete-everything row removes all
    // eight lines and inserts one empty line.
    const QStringList fresh = inserted.split(u'\n');
    lines.erase(lines.begin() + line, lines.begin() + line + removed);
    for (int i = 0; i < fresh.size(); ++i)
        lines.insert(line + i, fresh[i]);
    // replaceLines takes the first line, the count of old lines removed, the count of new lines
    // and a callback giving line n of the new text; lines.value returns an empty string past the
    // end.
    edited.replaceLines(line, removed, int(fresh.size()), [&](int n) { return lines.value(n); });

    NsisSymbolReader whole;
    whole.setText(lines.join(u'\n'));
    QCOMPARE(edited.lineCount(), whole.lineCount());
    QCOMPARE(symbolDump(edited), symbolDump(whole));
    QCOMPARE(blockDump(edited), blockDump(whole));
    // Start states are compared per line as well, so comment or string state left over from before
    // the edit shows even where symbols and blocks agree.
    for (int n = 0; n < whole.lineCount(); ++n) {
        QCOMPARE(edited.startState(n), whole.startState(n));
        QCOMPARE(edited.foldDepth(n), whole.foldDepth(n));
    }
}

void TstNsisSymbols::anEditReadsOnlyWhatItChanged()
{
    QStringList lines;
    for (int i = 0; i < 2000; ++i)
        lines << QStringLiteral("Function f%1").arg(i) << "  DetailPrint \"x\""
              << "FunctionEnd";
    NsisSymbolReader r;
    r.setText(lines.join(u'\n'));
    auto text = [&](int n) { return lines.value(n); };

    lines[3001] = "  DetailPrint \"y\"";
    // replaceLines returns how many lines it read again: changing one plain line reads only that
    // line.
    QCOMPARE(r.replaceLines(3001, 1, 1, text), 1);
    // An opened comment carries over to the end, and closing it again comes back at once.
    lines[3001] = "  /* DetailPrint";
    QCOMPARE(r.replaceLines(3001, 1, 1, text), int(lines.size()) - 3001);
    QCOMPARE(r.symbols().size(), std::size_t(1001));
    // Removing the comment changes those start states back, so the same 2,999 lines are read again
    // and all 2,000 functions return.
    lines[3001] = "  DetailPrint";
    QCOMPARE(r.replaceLines(3001, 1, 1, text), int(lines.size()) - 3001);
    QCOMPARE(r.symbols().size(), std::size_t(2000));
}

QTEST_GUILESS_MAIN(TstNsisSymbols)
#include "tst_nsissymbols.moc"
