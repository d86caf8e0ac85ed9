// Go to definition without a window: which symbol a word leads to, the include search (the
// script's folder, !addincludedir, NSIS's Include folder), cycles, missing headers, and files
// of other encodings read from disk.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include "nsis/NsisDefinitions.h"

namespace {
// A small tree of files; a folder reads as nothing.
const QMap<QString, QString> Files = {
    {"/p/local.nsh", "!macro LocalMac\n!macroend\n!include deeper.nsh"},
    {"/p/deeper.nsh", "Function DeepFunc\nFunctionEnd\n!include local.nsh"},
    {"/p/inc/extra.nsh", "!define EXTRA 1\nVar extraVar"},
    {"/p/cyc1.nsh", "!include cyc2.nsh"},
    {"/p/cyc2.nsh", "!include cyc1.nsh\n!include \"${NSISDIR}\\Include\\Sys.nsh\""},
    {"/nsis/Include/Sys.nsh", "!define SYS_DEF 2\n!macro SysMac\n!macroend"},
    {"/nsis/Include/local.nsh", "!define SHADOWED"},
};

// Reads from the fixed tree in place of the disk. Any path not in the map, such as the folder
// /p/inc, gives nullopt, which the finder must treat as a header it cannot read.
std::optional<QString> readFixture(const QString &path)
{
    if (!Files.contains(path))
        return std::nullopt;
    return Files.value(path);
}

QString describe(const NsisDefinition &d)
{
    switch (d.status) {
    case NsisDefinition::NoWord: return "no word";
    case NsisDefinition::NotFound: return "not found " + d.word;
    case NsisDefinition::HeaderMissing: return "missing " + d.word;
    case NsisDefinition::Found: break;
    }
    return QStringLiteral("%1:%2:%3").arg(d.file).arg(d.place.line).arg(d.place.start);
}

// The fixture marks the caret with '|', which is removed before the caret's line and column are
// worked out. In "Call Foo\n |  \nFunction Foo" the caret is at index 10. After the removal, one
// newline lies before it, so line is 1. The last newline before it is at 8, so lineStart is 9 and
// the column is 1.
NsisDefinition findAtCaret(NsisDefinitionFinder &finder, QString fixture, const QString &scriptPath)
{
    const int caret = int(fixture.indexOf(u'|'));
    fixture.remove(caret, 1);
    const int line = int(fixture.left(caret).count(u'\n'));
    const int lineStart = int(fixture.lastIndexOf(u'\n', caret - 1)) + 1;
    NsisSymbolReader script;
    script.setText(fixture);
    return finder.find(script, scriptPath, line, fixture.split(u'\n').at(line), caret - lineStart);
}
} // namespace

class TstNsisDefinitions : public QObject
{
    Q_OBJECT
private slots:
    void find_data();
    void find();
    void aChainOfHeadersEnds();
    void headersOfOtherEncodings();
};

// Rows cover several rules. Labels resolve only inside the caret's function, so "label of another
// function" finds nothing. A function name matches regardless of case ("MyFunc" finds "myfunc"),
// while defines keep case ("APP" does not find "App"). A cycle of includes ends instead of
// looping, and a header named after a cycle (Sys.nsh via cyc2.nsh) is still searched.
void TstNsisDefinitions::find_data()
{
    QTest::addColumn<QString>("script"); // "|" marks the caret; the script is /p/main.nsi
    QTest::addColumn<QString>("expected");

    QTest::newRow("Call") << "Call |Foo\nFunction Foo\nFunctionEnd"
                          << ":1:9";
    QTest::newRow("Call un.") << "Call un.F|oo\nFunction Foo\nFunction un.Foo\nFunctionEnd"
                              << ":2:9";
    QTest::newRow("Call a label") << "Function f\nCall :la|b\nlab:\nFunctionEnd"
                                  << ":2:0";
    QTest::newRow("function name alone") << "GetFunctionAddress $0 My|Func\nFunction myfunc"
                                         << ":1:9";
    QTest::newRow("!insertmacro in a header") << "!include local.nsh\n!insertmacro Local|Mac"
                                              << "/p/local.nsh:0:7";
    QTest::newRow("${define}") << "!define APP x\nDetailPrint \"${A|PP}\""
                               << ":0:8";
    QTest::newRow("${macro} in NSIS's folder") << "!include Sys.nsh\n${Sys|Mac}"
                                               << "/nsis/Include/Sys.nsh:1:7";
    QTest::newRow("section index") << "Section \"Main\" SecMain\nSectionEnd\nSectionSetFlags ${Sec|Main} 1"
                                   << ":0:8";
    QTest::newRow("$variable") << "Var /GLOBAL myVar\nStrCpy $my|Var 1"
                               << ":0:12";
    QTest::newRow("through a header's header") << "!include local.nsh\nCall Deep|Func"
                                               << "/p/deeper.nsh:0:9";
    QTest::newRow("!addincludedir") << "!addincludedir inc\n!include extra.nsh\nStrCpy $extra|Var 1"
                                    << "/p/inc/extra.nsh:1:4";
    QTest::newRow("label of the same function") << "Function a\nx:\nFunctionEnd\nFunction b\nGoto |x\nx:\nFunctionEnd"
                                                << ":5:0";
    QTest::newRow("StrCmp label") << "Function a\nStrCmp $0 \"\" 0 do|ne\ndone:\nFunctionEnd"
                                  << ":2:0";
    QTest::newRow("label of another function") << "Function a\nx:\nFunctionEnd\nFunction b\nGoto |x\nFunctionEnd"
                                               << "not found x";
    QTest::newRow("!include line") << "!include \"lo|cal.nsh\""
                                   << "/p/local.nsh:0:0";
    QTest::newRow("!include from NSIS") << "!include /NONFATAL Sys|.nsh"
                                        << "/nsis/Include/Sys.nsh:0:0";
    QTest::newRow("!include ${NSISDIR}") << "!include \"${NSISDIR}\\Include\\S|ys.nsh\""
                                         << "/nsis/Include/Sys.nsh:0:0";
    QTest::newRow("missing header") << "!include nothere|.nsh"
                                    << "missing nothere.nsh";
    QTest::newRow("header that is a folder") << "!include inc|"
                                             << "missing inc";
    QTest::newRow("an include cycle") << "!include cyc1.nsh\nCall Nowh|ere"
                                      << "not found Nowhere";
    QTest::newRow("past a cycle") << "!include cyc1.nsh\n${SYS_|DEF}"
                                  << "/nsis/Include/Sys.nsh:0:8";
    // /p/local.nsh is found before /nsis/Include/local.nsh, so the define only the NSIS copy has
    // stays unknown.
    QTest::newRow("the script's folder first") << "!include local.nsh\n${SHADOW|ED}"
                                               << "not found SHADOWED";
    QTest::newRow("compile-time names keep case") << "!define App 1\n${A|PP}"
                                                  << "not found APP";
    QTest::newRow("blank") << "Call Foo\n |  \nFunction Foo"
                           << "no word";
}

void TstNsisDefinitions::find()
{
    QFETCH(QString, script);
    QFETCH(QString, expected);
    // Relative headers of /p/main.nsi are looked up in /p first, then in /nsis/Include.
    NsisDefinitionFinder finder(readFixture);
    finder.setNsisIncludeDir("/nsis/Include");
    QCOMPARE(describe(findAtCaret(finder, script, "/p/main.nsi")), expected);
}

// Each header of a 1,000-deep chain includes the next: the search stops after a bounded number
// of files.
void TstNsisDefinitions::aChainOfHeadersEnds()
{
    int reads = 0;
    // Every read of hN.nsh returns an include of hN+1.nsh; "h12" loses its first letter and gives
    // 12. Counting reads shows that the search follows the chain far (over 100 files) but stops at
    // MaxFiles at most.
    NsisDefinitionFinder finder([&](const QString &path) -> std::optional<QString> {
        ++reads;
        const int n = QFileInfo(path).baseName().mid(1).toInt();
        return QStringLiteral("!include h%1.nsh").arg(n + 1);
    });
    QCOMPARE(describe(findAtCaret(finder, "!include h0.nsh\nCall |Missing", "/p/main.nsi")), "not found Missing");
    QVERIFY(reads <= NsisDefinitionFinder::MaxFiles);
    QVERIFY(reads > 100);
}

void TstNsisDefinitions::headersOfOtherEncodings()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("latin1.nsh", "; r\xE9sum\xE9\nFunction Caf\xE9\nFunctionEnd\n");
    // The UTF-16 file starts with the little-endian byte order mark. Each character is then
    // written low byte first, with \r\n line ends.
    QByteArray utf16("\xFF\xFE", 2);
    for (QChar c : QStringLiteral("; \u00fcber\r\nVar wide\r\n"))
        utf16 += char(c.unicode() & 0xFF), utf16 += char(c.unicode() >> 8);
    write("utf16.nsh", utf16);
    // A folder that carries a header's name must be reported as a missing header, not read.
    QVERIFY(QDir(dir.path()).mkdir("folder.nsh"));
    const QString main = dir.filePath("main.nsi");

    NsisDefinitionFinder finder(nsisReadTextFile);
    QCOMPARE(describe(findAtCaret(finder, "!include latin1.nsh\nCall Caf|é", main)),
             dir.filePath("latin1.nsh") + ":1:9");
    QCOMPARE(describe(findAtCaret(finder, "!include utf16.nsh\nStrCpy $wi|de 1", main)),
             dir.filePath("utf16.nsh") + ":1:4");
    QCOMPARE(describe(findAtCaret(finder, "!include fold|er.nsh", main)), QStringLiteral("missing folder.nsh"));
    // This runs only where makensis and its Include folder are installed in those paths.
    // nsisIncludeFolder must then lead from /usr/bin to /usr/share/nsis/Include.
    if (QFileInfo("/usr/share/nsis/Include").isDir() && QFileInfo("/usr/bin/makensis").exists())
        QCOMPARE(nsisIncludeFolder("/usr/bin"), QStringLiteral("/usr/share/nsis/Include"));
    // A folder with no NSIS install must give an empty path.
    QCOMPARE(nsisIncludeFolder(dir.path()), QString());
}

QTEST_GUILESS_MAIN(TstNsisDefinitions)
#include "tst_nsisdefinitions.moc"
