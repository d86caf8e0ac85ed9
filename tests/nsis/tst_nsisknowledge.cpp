// The NSIS word file: its reader over good and bad files, the word under the caret, and F1's
// anchors of the shipped file checked against the installed manual.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "nsis/NsisKnowledge.h"

using Kind = NsisKnowledgeEntry::Kind;

// m_shipped is loaded once in initTestCase and then read by manualAnchor and
// shippedUsageAndSummary, so those tests depend on that load succeeding.
class TstNsisKnowledge : public QObject
{
    Q_OBJECT
    NsisKnowledge m_shipped;

private slots:
    void initTestCase()
    {
        // load reports a failure through this string, which becomes the failure message;
        // VX_RESOURCES is a string macro naming the folder that holds the shipped NSIS.words.
        QString error;
        QVERIFY2(m_shipped.load(QStringLiteral(VX_RESOURCES) + "/NSIS.words", &error), qPrintable(error));
    }

    void parse_data()
    {
        // Each row gives the raw file bytes and a word to look up; the remaining columns are
        // compared only when found is true, so rows that expect no entry fill them with 0 and
        // empty strings.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("anchor");
        QTest::addColumn<QString>("usage");
        QTest::addColumn<QString>("summary");
        // Fields are tab-separated in the order word, kind, anchor, usage, summary, one entry per
        // line.
        const QByteArray one = "Sleep\tinstruction\tChapter4.html#sleep\tSleep ms\tPauses.\n";
        QTest::newRow("all fields") << one << "Sleep" << true << int(Kind::Instruction) << "Chapter4.html#sleep"
                                    << "Sleep ms"
                                    << "Pauses.";
        QTest::newRow("case ignored") << one << "SLEEP" << true << int(Kind::Instruction) << "Chapter4.html#sleep"
                                      << "Sleep ms"
                                      << "Pauses.";
        // A CR before the LF must not stay in the last field: the summary still reads Pauses.
        QTest::newRow("CR LF") << QByteArray(one).replace("\n", "\r\n") << "sleep" << true << int(Kind::Instruction)
                               << "Chapter4.html#sleep"
                               << "Sleep ms"
                               << "Pauses.";
        // The usage field holds the two-character escapes backslash-n, backslash-t and a doubled
        // backslash, which parse turns into a line break, a tab and one backslash; the empty third
        // field gives an empty anchor and the trailing tab an empty summary.
        QTest::newRow("escapes") << QByteArray("X\tdirective\t\tX a\\nb=\\t\\\\\t\n") << "x" << true
                                 << int(Kind::Directive) << ""
                                 << "X a\nb=\t\\"
                                 << "";
        // Two fields are enough for an entry; the absent anchor, usage and summary come back
        // empty.
        QTest::newRow("kind only") << QByteArray("$0\tvariable\n") << "$0" << true << int(Kind::Variable) << ""
                                   << ""
                                   << "";
        // A kind the reader does not know still makes an entry, with Kind::Other.
        QTest::newRow("unknown kind") << QByteArray("W\tgadget\ta\n") << "W" << true << int(Kind::Other) << "a"
                                      << ""
                                      << "";
        // The second line repeats the word in another case and is dropped, so the lookup returns
        // the plugin entry with anchor one.
        QTest::newRow("first line wins") << QByteArray("a\tplugin\tone\nA\tcallback\ttwo\n") << "a" << true
                                         << int(Kind::Plugin) << "one"
                                         << ""
                                         << "";
        // A line starting with # is not stored: even looking up the whole text #Sleep finds
        // nothing.
        QTest::newRow("comment") << QByteArray("#Sleep\tinstruction\n") << "#Sleep" << false << 0 << ""
                                 << ""
                                 << "";
        // A word with no kind field makes no entry.
        QTest::newRow("word alone") << QByteArray("Sleep\n") << "Sleep" << false << 0 << ""
                                    << ""
                                    << "";
        // The fields are decoded as UTF-8, so the lookup word and summary in this row must match
        // the escaped bytes; the two empty fields leave anchor and usage empty.
        QTest::newRow("UTF-8") << QByteArray("\xc3\x89t\xc3\xa9\tconstant\t\t\t\xe2\x82\xac\n") << "été" << true
                               << int(Kind::Constant) << ""
                               << ""
                               << "€";
        // The last line is read even with no line break after it.
        QTest::newRow("no final line break")
            << QByteArray("Nop\tinstruction") << "nop" << true << int(Kind::Instruction) << ""
            << ""
            << "";
    }
    // Parses the row's bytes directly, with no file, and reads the entry's fields only after the
    // null check matches found, since a missing entry cannot be dereferenced.
    void parse()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, word);
        QFETCH(bool, found);
        NsisKnowledge words;
        words.parse(file);
        const NsisKnowledgeEntry *info = words.find(word);
        QCOMPARE(info != nullptr, found);
        if (!found)
            return;
        // kind is compared as an int because the column holds the enum's int value.
        QTEST(int(info->kind), "kind");
        QTEST(info->anchor, "anchor");
        QTEST(info->usage, "usage");
        QTEST(info->summary, "summary");
    }

    // One good entry is parsed first so that the failed load below can be seen to clear it.
    void badFiles()
    {
        QTemporaryDir tmp;
        NsisKnowledge words;
        words.parse("Sleep\tinstruction\n");
        QString error;
        // A path that does not exist fails with an error naming the file and the reason, and
        // leaves the reader empty.
        QVERIFY(!words.load(tmp.filePath("missing.words"), &error));
        QVERIFY2(error.contains("missing.words") && error.contains("does not exist"), qPrintable(error));
        QVERIFY(words.isEmpty());

        // A folder where the file should be cannot be read.
        QVERIFY(QDir(tmp.path()).mkdir("NSIS.words"));
        error.clear();
        // A folder at the path exists but cannot be opened as a file, which load reports as
        // unreadable rather than missing.
        QVERIFY(!words.load(tmp.filePath("NSIS.words"), &error));
        QVERIFY2(error.contains("cannot read"), qPrintable(error));

        // Binary rubbish gives words or skipped lines, nothing else.
        QByteArray rubbish;
        // The multiplier is odd, so each run of 256 bytes holds every byte value, tabs, line
        // breaks and invalid UTF-8 sequences included.
        for (int i = 0; i < 100000; ++i)
            rubbish += char((i * 7919) % 256);
        words.parse(rubbish);
        // Only that the parse finishes and accounts for something is checked; the split between
        // entries and skipped lines is left open.
        QVERIFY(words.size() + words.skippedLines() > 0);
    }

    void manyAndLongWords()
    {
        QByteArray file;
        // 50,000 generated entries check that size counts them all and that the last one is still
        // found with a lower-case lookup.
        for (int i = 0; i < 50000; ++i)
            file += "Word" + QByteArray::number(i) + "\tinstruction\tChapter4.html#w\tWord" + QByteArray::number(i)
                    + " arg\tDoes " + QByteArray::number(i) + ".\n";
        // A 10,000-letter word makes its line skipped and counted, while a 10,000-letter usage on
        // a short word is kept but cut to MaxFieldLength, so size ends at 50,001.
        file += QByteArray(10000, 'L') + "\tinstruction\t\t" + QByteArray(10000, 'u') + "\n";
        file += "Long\tinstruction\t\t" + QByteArray(10000, 'u') + "\n";
        NsisKnowledge words;
        words.parse(file);
        QCOMPARE(words.size(), 50001);
        QCOMPARE(words.skippedLines(), 1); // the 10,000-character word
        QVERIFY(words.find(QStringLiteral("word49999")));
        QVERIFY(!words.find(QString(10000, 'L')));
        QCOMPARE(words.find(QStringLiteral("Long"))->usage.size(), NsisKnowledge::MaxFieldLength);
    }

    void wordAt_data()
    {
        QTest::addColumn<QString>("text"); // | marks the caret
        QTest::addColumn<QString>("word");
        // A leading ! or $, a leading . or un. and a :: plug-in call stay in the word, a label's
        // colon does not, and a caret right before or right after the word still hits it.
        QTest::newRow("inside") << "  Request|ExecutionLevel admin"
                                << "RequestExecutionLevel";
        QTest::newRow("at start") << "|Unicode true"
                                  << "Unicode";
        QTest::newRow("at end") << "Unicode| true"
                                << "Unicode";
        QTest::newRow("directive") << "!def|ine X"
                                   << "!define";
        QTest::newRow("on the !") << "|!include a.nsh"
                                  << "!include";
        QTest::newRow("variable") << "StrCpy $INST|DIR x"
                                  << "$INSTDIR";
        QTest::newRow("on the $") << "StrCpy |$0 x"
                                  << "$0";
        QTest::newRow("callback") << "Function .onIn|it"
                                  << ".onInit";
        QTest::newRow("un. callback") << "Function un.on|Init"
                                      << "un.onInit";
        QTest::newRow("plug-in call") << "nsDialogs::Cr|eate 1018"
                                      << "nsDialogs::Create";
        QTest::newRow("label colon") << "Loo|p:"
                                     << "Loop";
        // Inside a quoted string the word starts at the $, so the x before it is left out.
        QTest::newRow("in a string") << "DetailPrint \"x$OUT|DIR\""
                                     << "$OUTDIR";
        // A caret with blanks on both sides touches no word and gives an empty string.
        QTest::newRow("blank") << "Sleep |  10"
                               << "";
        QTest::newRow("empty") << "|"
                               << "";
    }
    void wordAt()
    {
        QFETCH(QString, text);
        // The bar's index before removal is the caret's position in the cleaned text; the two
        // extra checks show that positions -1 and size + 1 give an empty string.
        const qsizetype caret = text.indexOf('|');
        text.remove(caret, 1);
        QTEST(nsisHelpWordAt(text, caret), "word");
        QCOMPARE(nsisHelpWordAt(text, -1), QString());
        QCOMPARE(nsisHelpWordAt(text, text.size() + 1), QString());
    }

    // F1's entries, each checked against the manual that is installed.
    void manualAnchor_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("anchor");
        // Lookups ignore case, and the anchors cannot be derived from the word alone: some carry
        // an a or s prefix, Unicode maps to a longer name, and FileClose keeps its capitals.
        QTest::newRow("attribute") << "RequestExecutionLevel"
                                   << "Chapter4.html#arequestexecutionlevel";
        QTest::newRow("lower case") << "requestexecutionlevel"
                                    << "Chapter4.html#arequestexecutionlevel";
        QTest::newRow("Unicode") << "Unicode"
                                 << "Chapter4.html#aunicodetarget";
        QTest::newRow("NSIS 3 instruction") << "ExecShellWait"
                                            << "Chapter4.html#execshellwait";
        QTest::newRow("capitalised anchor") << "FileClose"
                                            << "Chapter4.html#FileClose";
        QTest::newRow("section") << "SectionIn"
                                 << "Chapter4.html#ssectionin";
        QTest::newRow("compile-time") << "!define"
                                      << "Chapter5.html#define";
        QTest::newRow("!pragma") << "!pragma"
                                 << "Chapter5.html#pragma";
        // Variables and registers share one anchor and constants another, so several words lead to
        // the same place.
        QTest::newRow("variable") << "$INSTDIR"
                                  << "Chapter4.html#varother";
        QTest::newRow("register") << "$R5"
                                  << "Chapter4.html#varother";
        QTest::newRow("constant") << "$PROGRAMFILES64"
                                  << "Chapter4.html#varconstant";
        QTest::newRow("callback") << ".onInit"
                                  << "Chapter4.html#oninit";
        QTest::newRow("uninstall callback") << "un.onInit"
                                            << "Chapter4.html#unonInit";
        // A plug-in call points to a whole page with no # fragment.
        QTest::newRow("plug-in call") << "nsDialogs::Create"
                                      << "nsDialogs/Readme.html";
        // An empty anchor means F1 has no manual page for the word, whether it is a script's own
        // name or a word that maps to none.
        QTest::newRow("no manual entry") << "Target"
                                         << "";
        QTest::newRow("script's own word") << "MyFunction"
                                           << "";
    }
    void manualAnchor()
    {
        QFETCH(QString, word);
        QFETCH(QString, anchor);
        QCOMPARE(nsisManualAnchor(m_shipped, word), anchor);
        // When this folder exists, the page part before # must open and, if there is a fragment,
        // the page bytes must contain an a tag with exactly that name; the search is
        // case-sensitive, which is why FileClose's capitals matter.
        const QString docs = QStringLiteral("/usr/share/doc/nsis/Docs/");
        if (anchor.isEmpty() || !QFileInfo::exists(docs))
            return;
        QFile page(docs + anchor.section('#', 0, 0));
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
        const QString fragment = anchor.section('#', 1);
        if (!fragment.isEmpty())
            QVERIFY2(page.readAll().contains("<a name=\"" + fragment.toUtf8() + "\">"), qPrintable(anchor));
    }

    void shippedUsageAndSummary()
    {
        // Checks the shipped file itself: the summary must start with the manual's wording, end
        // with a full stop and hold no < so that no HTML tag is left in it.
        const NsisKnowledgeEntry *info = m_shipped.find(QStringLiteral("RequestExecutionLevel"));
        QVERIFY(info);
        QCOMPARE(info->kind, Kind::Attribute);
        QCOMPARE(info->usage, QStringLiteral("RequestExecutionLevel none|user|highest|admin"));
        QVERIFY2(info->summary.startsWith("Specifies the requested execution level") && info->summary.endsWith('.')
                     && !info->summary.contains('<'),
                 qPrintable(info->summary));
        QCOMPARE(m_shipped.find(QStringLiteral("!pragma"))->kind, Kind::Directive);
        QCOMPARE(m_shipped.find(QStringLiteral(".onInit"))->kind, Kind::Callback);
        QCOMPARE(m_shipped.find(QStringLiteral("$PROGRAMFILES64"))->kind, Kind::Constant);
        QCOMPARE(m_shipped.find(QStringLiteral("ExecShellWait"))->kind, Kind::Instruction);
        // No line of the shipped file may be counted as skipped, so a malformed line added to it
        // fails here.
        QCOMPARE(m_shipped.skippedLines(), 0);
    }
};

// QTEST_GUILESS_MAIN runs the slots without a GUI application, and the .moc include supplies the
// meta-object code for a QObject class declared in a .cpp file.
QTEST_GUILESS_MAIN(TstNsisKnowledge)
#include "tst_nsisknowledge.moc"
