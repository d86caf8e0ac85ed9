// The keyword table: built-in lists, hash, chain order, lookup tie-breaks, the duplicate error
// and loading NSIS.syn.
#include <QTemporaryDir>
#include <QtTest>

#include "highlighter/SynHighlighterNSIS.h"
#include "support/TestFiles.h"

namespace {
// Wraps LookupKeyword for QByteArray input; the count of bytes the lookup scanned as a word is
// written to run only when run is given.
NsisTokenKind Lookup(const NsisKeywordTable &t, const QByteArray &word, std::size_t *run = nullptr)
{
    std::size_t n = 0;
    const NsisTokenKind k =
        t.LookupKeyword(reinterpret_cast<const unsigned char *>(word.constData()), std::size_t(word.size()), &n);
    if (run)
        *run = n;
    return k;
}
} // namespace

// Registered so that NsisTokenKind can be used as a QTest data column.
Q_DECLARE_METATYPE(NsisTokenKind)

class TestNsisKeywords : public QObject
{
    Q_OBJECT
private slots:
    void builtInTable();
    void lookup_data();
    void lookup();
    void hashOfLongWordWraps();
    void chainsOrderedByLength();
    void firstAddedWinsAmongHashEqual();
    void duplicate_data();
    void duplicate();
    void keywordFile_data();
    void keywordFile();
    void keywordFileDuplicateNamesStoredKeyword();
    void latin1KeywordIsStoredButNeverMatches();
};

// The combined built-in table holds 371 keywords in 249 used buckets, with at most 14 in any one
// chain.
void TestNsisKeywords::builtInTable()
{
    TSynNSISSyn hl;
    QCOMPARE(hl.Keywords().Count(), std::size_t(371));
    QCOMPARE(hl.Keywords().UsedBuckets(), std::size_t(249));
    QCOMPARE(hl.Keywords().LongestChain(), std::size_t(14));

    // Built one at a time, the seven lists hold 72 + 115 + 88 + 26 + 19 + 36 + 15 = 371 keywords,
    // which must equal the combined count.
    std::size_t perList = 0;
    const std::size_t expected[7] = {72, 115, 88, 26, 19, 36, 15};
    for (std::size_t i = 0; i < 7; ++i) {
        NsisKeywordTable one;
        one.AddKeywords(NsisKeywordLists[i].kind, NsisKeywordLists[i].builtin);
        QCOMPARE(one.Count(), expected[i]);
        perList += one.Count();
    }
    QCOMPARE(perList, std::size_t(371));
}

void TestNsisKeywords::lookup_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<NsisTokenKind>("kind");
    QTest::addColumn<int>("run");

    // Lookup ignores case, and run is the length of the scanned word whether or not it matched.
    QTest::newRow("File") << QByteArray("File") << NsisTokenKind::Function << 4;
    QTest::newRow("file") << QByteArray("file") << NsisTokenKind::Function << 4;
    QTest::newRow("FILE") << QByteArray("FILE") << NsisTokenKind::Function << 4;
    QTest::newRow("/LANG") << QByteArray("/LANG") << NsisTokenKind::ParameterWSlash << 5;
    QTest::newRow("$R1") << QByteArray("$R1") << NsisTokenKind::Variable << 3;
    QTest::newRow("$instdir") << QByteArray("$instdir") << NsisTokenKind::Variable << 8;
    QTest::newRow("section") << QByteArray("section") << NsisTokenKind::Key << 7;
    QTest::newRow("MB_DEFBUTTON9") << QByteArray("MB_DEFBUTTON9") << NsisTokenKind::Parameter << 13;
    // '$', '/' and digits all have value 0, so "/R5" gets the same values as "$R0" and resolves as
    // a variable; in the same way '_' shares value 1 with '!' and '.', which the next two rows
    // rely on.
    QTest::newRow("/R5 as $R0") << QByteArray("/R5") << NsisTokenKind::Variable << 3;
    QTest::newRow("_define") << QByteArray("_define") << NsisTokenKind::Directive << 7;
    QTest::newRow("un_onInit") << QByteArray("un_onInit") << NsisTokenKind::CallbackFunction << 9;
    // The scan stops at the blank, so only "Exec" is looked up.
    QTest::newRow("run stops at blank") << QByteArray("Exec rest") << NsisTokenKind::Function << 4;
    // Neither a longer nor a shorter word than "Section" matches; run still covers the whole
    // scanned word.
    QTest::newRow("longer word") << QByteArray("Sections") << NsisTokenKind::Identifier << 8;
    QTest::newRow("shorter word") << QByteArray("Sectio") << NsisTokenKind::Identifier << 6;
    // '(' ends the run at once, giving a run of 0 and Identifier.
    QTest::newRow("no run") << QByteArray("(x") << NsisTokenKind::Identifier << 0;
}

void TestNsisKeywords::lookup()
{
    QFETCH(QByteArray, word);
    QFETCH(NsisTokenKind, kind);
    QFETCH(int, run);
    TSynNSISSyn hl;
    std::size_t n = 0;
    QCOMPARE(Lookup(hl.Keywords(), word, &n), kind);
    QCOMPARE(int(n), run);
}

void TestNsisKeywords::hashOfLongWordWraps()
{
    const QByteArray word = QByteArray("Zy_x.").repeated(60); // 300 characters
    // Recomputes the hash by hand: multiply by 7 and add each value, modulo 2^32, so a
    // 300-character word wraps many times; the bucket is the low nine bits.
    std::uint64_t h = 0;
    for (char c : word) {
        // Here '_' and '.' are worth 1.
        const int v = c == 'Z' ? 27 : c == 'y' ? 26 : c == 'x' ? 25 : 1;
        h = (h * 7 + std::uint64_t(v)) % (std::uint64_t(1) << 32);
    }
    std::size_t run = 0;
    const std::uint32_t bucket = NsisKeywordTable::KeywordHash(
        reinterpret_cast<const unsigned char *>(word.constData()), std::size_t(word.size()), &run);
    QCOMPARE(run, std::size_t(300));
    QCOMPARE(bucket, std::uint32_t(h & 511));

    // Values: letters 2..27 in either case, _ . ! 1, digits $ / : 0.
    std::size_t one = 0;
    const auto hashOf = [&](const char *s) {
        return NsisKeywordTable::KeywordHash(reinterpret_cast<const unsigned char *>(s), std::strlen(s), &one);
    };
    QCOMPARE(hashOf("a"), 2u);
    QCOMPARE(hashOf("Z"), 27u);
    QCOMPARE(hashOf("!"), 1u);
    // For "ab": 2 × 7 + 3 = 17.
    QCOMPARE(hashOf("ab"), 2u * 7 + 3);
    // Every character of "$0/:" has value 0, so the hash stays 0.
    QCOMPARE(hashOf("$0/:"), 0u);
}

void TestNsisKeywords::chainsOrderedByLength()
{
    TSynNSISSyn hl;
    // Within every bucket, keywords must never get shorter along the chain.
    for (std::uint32_t b = 0; b < NsisKeywordTable::BucketCount; ++b) {
        const std::vector<std::string> chain = hl.Keywords().Chain(b);
        for (std::size_t i = 1; i < chain.size(); ++i)
            QVERIFY2(chain[i - 1].size() <= chain[i].size(), chain[i].c_str());
    }
    // Equal lengths stay in the order they were added, also when a shorter one comes last.
    // "aaaa", "akdb" and "ayg" all fall into bucket 288.
    const auto bucketOf = [](const char *s) {
        return NsisKeywordTable::KeywordHash(reinterpret_cast<const unsigned char *>(s), std::strlen(s), nullptr);
    };
    // For "aaaa": ((2·7+2)·7+2)·7+2 = 800, and 800 & 511 = 288; "akdb" gives 1312 and "ayg" gives
    // 288, and both are 288 after the mask.
    const std::uint32_t b = bucketOf("aaaa");
    QCOMPARE(b, 288u);
    QCOMPARE(bucketOf("akdb"), b);
    QCOMPARE(bucketOf("ayg"), b);
    NsisKeywordTable t;
    t.AddKeyword("aaaa", NsisTokenKind::Key);
    t.AddKeyword("akdb", NsisTokenKind::Function);
    t.AddKeyword("ayg", NsisTokenKind::Parameter);
    // "ayg" is shorter, so it goes ahead of both, while "aaaa" and "akdb" keep the order in which
    // they were added.
    QCOMPARE(t.Chain(b), (std::vector<std::string>{"ayg", "aaaa", "akdb"}));
    // "AKDB" has the same bucket and length as "aaaa", yet it finds "akdb", so lookup compares the
    // characters' values and ignores case.
    QCOMPARE(Lookup(t, "AKDB"), NsisTokenKind::Function);
}

void TestNsisKeywords::firstAddedWinsAmongHashEqual()
{
    // "_x" and ".x" are different keywords with the same hash values.
    NsisKeywordTable t;
    // Both hash to 1 × 7 + 25 = 32.
    t.AddKeyword("_x", NsisTokenKind::Key);
    t.AddKeyword(".x", NsisTokenKind::Function);
    // Characters with equal values compare equal in lookup, so ".x" and "!X" both find "_x", which
    // was added first.
    QCOMPARE(Lookup(t, ".x"), NsisTokenKind::Key);
    QCOMPARE(Lookup(t, "!X"), NsisTokenKind::Key);
}

void TestNsisKeywords::duplicate_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("same") << QByteArray("Section") << QByteArray("Section")
                          << QByteArray("Keyword \"Section\" already in list");
    QTest::newRow("case differs") << QByteArray("Section") << QByteArray("SECTION")
                                  << QByteArray("Keyword \"Section\" already in list");
    QTest::newRow("stored one is named") << QByteArray("$instdir") << QByteArray("$INSTDIR")
                                         << QByteArray("Keyword \"$instdir\" already in list");
}

void TestNsisKeywords::duplicate()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QByteArray, message);
    NsisKeywordTable t;
    // Adding a word that is already present, in any case, throws NsisDuplicateKeyword, and the
    // message names the stored spelling rather than the new one.
    t.AddKeyword(first.toStdString(), NsisTokenKind::Key);
    try {
        t.AddKeyword(second.toStdString(), NsisTokenKind::Function);
        QFAIL("no error");
    } catch (const NsisDuplicateKeyword &e) {
        QCOMPARE(QByteArray(e.what()), message);
    }
    // Hash-equal but not equal: no error.
    NsisKeywordTable u;
    // '!' and '_' share a value, yet adding compares the real characters, so both keywords are
    // kept.
    u.AddKeyword("!define", NsisTokenKind::Directive);
    u.AddKeyword("_define", NsisTokenKind::Key);
    QCOMPARE(u.Count(), std::size_t(2));
}

void TestNsisKeywords::keywordFile_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<NsisTokenKind>("kind");

    // Counts follow from list sizes: a [Function] section replaces the 115 built-in functions, so
    // two listed words give 371 − 115 + 2 = 258.
    QTest::newRow("no file") << QByteArray() << 371 << QByteArray("ExecWait") << NsisTokenKind::Function;
    QTest::newRow("one function line") << QByteArray("[Function]\n1=File,Exec\n") << 258 << QByteArray("Exec")
                                       << NsisTokenKind::Function;
    QTest::newRow("one function line: others gone")
        << QByteArray("[Function]\n1=File,Exec\n") << 258 << QByteArray("ExecWait") << NsisTokenKind::Identifier;
    QTest::newRow("one function line: other lists stay")
        << QByteArray("[Function]\n1=File,Exec\n") << 258 << QByteArray("Section") << NsisTokenKind::Key;
    // Every key's value in a section is read, and values split at commas and blanks: three
    // directives replace 19, giving 371 − 19 + 3 = 355.
    QTest::newRow("values of all keys") << QByteArray("[Directive]\nA=!foo\nB=!bar  !baz\n") << 355
                                        << QByteArray("!baz") << NsisTokenKind::Directive;
    // "reserved word" names the 72-word key list: 371 − 72 + 1 = 300.
    QTest::newRow("section name case-free")
        << QByteArray("[reserved word]\nx=Foo\n") << 300 << QByteArray("Foo") << NsisTokenKind::Key;
    // A section whose keys all have empty values clears that list: 371 − 115 = 256.
    QTest::newRow("all values empty: no keywords")
        << QByteArray("[Function]\n1=\n2=\n") << 256 << QByteArray("File") << NsisTokenKind::Identifier;
    // A section without any keys leaves its built-in list in place.
    QTest::newRow("section without keys: built in")
        << QByteArray("[Function]\n; nothing\n") << 371 << QByteArray("File") << NsisTokenKind::Function;
    QTest::newRow("other sections only") << QByteArray("[Other]\n1=File\n") << 371 << QByteArray("File")
                                         << NsisTokenKind::Function;
    // Bytes that form no section or key add nothing and change no list.
    QTest::newRow("binary data") << QByteArray("\x00\xff\xfe[\x01\x02]\n=\x80\x81\n\0\0", 14) << 371
                                 << QByteArray("File") << NsisTokenKind::Function;
    // CR LF line ends are accepted; the 36 built-in variables become one, giving 371 − 36 + 1 =
    // 336.
    QTest::newRow("crlf") << QByteArray("[Variable]\r\n1=$FOO\r\n") << 336 << QByteArray("$FOO")
                          << NsisTokenKind::Variable;
}

void TestNsisKeywords::keywordFile()
{
    QFETCH(QByteArray, content);
    QFETCH(int, count);
    QFETCH(QByteArray, word);
    QFETCH(NsisTokenKind, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("NSIS.syn"));
    if (!content.isEmpty())
        writeFile(path, content);
    // The path is handed to the highlighter's constructor; an empty row means no file exists
    // there, and the built-in table stays.
    TSynNSISSyn hl(path.toStdString());
    QCOMPARE(int(hl.Keywords().Count()), count);
    QCOMPARE(Lookup(hl.Keywords(), word), kind);
}

void TestNsisKeywords::keywordFileDuplicateNamesStoredKeyword()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("NSIS.syn"));
    // "SECTION" collides with the built-in "Section" of another list, and the error names the
    // stored spelling.
    writeFile(path, "[Directive]\n1=!define,SECTION\n");
    try {
        TSynNSISSyn hl(path.toStdString());
        QFAIL("no error");
    } catch (const std::runtime_error &e) {
        QCOMPARE(QByteArray(e.what()), QByteArray("Keyword \"Section\" already in list"));
    }

    // A file that cannot be read as a file (here a folder) reads as missing.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.syn")));
    TSynNSISSyn fromFolder(dir.filePath(QStringLiteral("folder.syn")).toStdString());
    QCOMPARE(fromFolder.Keywords().Count(), std::size_t(371));
}

void TestNsisKeywords::latin1KeywordIsStoredButNeverMatches()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("NSIS.syn"));
    writeFile(path, "[Callback function]\n1=Caf\xC3\xA9,Cafe\n"); // UTF-8 file
    TSynNSISSyn hl(path.toStdString());
    // The section replaces the 15 built-in callbacks with both words, so the count is 371 − 15 + 2
    // = 358.
    QCOMPARE(hl.Keywords().Count(), std::size_t(371 - 15 + 2));
    // Neither "Caf" nor the full UTF-8 spelling finds the stored "Café", while the plain "Cafe"
    // does.
    QCOMPARE(Lookup(hl.Keywords(), "Caf"), NsisTokenKind::Identifier);
    QCOMPARE(Lookup(hl.Keywords(), "Cafe"), NsisTokenKind::CallbackFunction);
    QCOMPARE(Lookup(hl.Keywords(), "Caf\xC3\xA9"), NsisTokenKind::Identifier);
}

QTEST_GUILESS_MAIN(TestNsisKeywords)
#include "tst_nsiskeywords.moc"
