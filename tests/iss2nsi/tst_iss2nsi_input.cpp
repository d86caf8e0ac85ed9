// How the converter reads what it is given: encodings, input that is no script, input built
// to break it, and the expression languages inside a script.
#include <QElapsedTimer>
#include <QtTest>

#include "IssFixtures.h"
#include "iss2nsi/Conditions.h"
#include "iss2nsi/IsppExpression.h"
#include "iss2nsi/NsisWriter.h"
#include "support/TestFiles.h"

// Tests how the converter takes its input. The same script in four encodings must yield the same
// lines in a UTF-8 script with a BOM. Empty, binary and non-Inno input fails with a message, and
// missing, folder and oversized files are refused. Huge or malformed entries still convert, with
// short notes that say what went wrong. 100,000 file entries all convert, and #include is resolved
// and reported. The condition parser and IsppEvaluator are also checked directly, with a LeafTest
// and a small set of defines.
class TstIss2nsiInput : public QObject
{
    Q_OBJECT
private slots:
    void encodings_data();
    void encodings();
    void notAScript_data();
    void notAScript();
    void unreadableFiles();
    void hostileInput_data();
    void hostileInput();
    void manyFileEntries();
    void includes();
    void conditions_data();
    void conditions();
    void preprocessorExpressions_data();
    void preprocessorExpressions();
};

void TstIss2nsiInput::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    // Each row supplies its own [Setup] head and the end of this [Dirs] entry.
    const QByteArray body = "\n[Dirs]\r\nName: \"{app}\\";
    // A UTF-8 BOM with CRLF line ends.
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF[Setup]\r\nAppName=Z\xC3\xBCrich \xE2\x82\xAC") + body
                                           + "Z\xC3\xBCrich \xE2\x82\xAC\"\r\n"
                                    << int(IssEncoding::Utf8Bom);
    // UTF-8 with no BOM and LF line ends, so it must be recognised from the bytes alone.
    QTest::newRow("UTF-8") << QByteArray("[Setup]\nAppName=Z\xC3\xBCrich \xE2\x82\xAC") + body
                                  + "Z\xC3\xBCrich \xE2\x82\xAC\"\n"
                           << int(IssEncoding::Utf8);
    // Single non-ASCII bytes that are not valid UTF-8 must be read as the ANSI code page; the
    // lines end in CR alone.
    QTest::newRow("ANSI code page") << QByteArray(
        "[Setup]\rAppName=Z\xFCrich \x80\r[Dirs]\rName: \"{app}\\Z\xFCrich \x80\"\r")
                                    << int(IssEncoding::Ansi);
    const QString text = QStringLiteral("[Setup]\nAppName=Zürich €\n[Dirs]\nName: \"{app}\\Zürich €\"\n");
    // A UTF-16 byte-order mark, followed by each QChar written as its low byte and then its high
    // byte.
    QByteArray utf16("\xFF\xFE");
    for (const QChar c : text) {
        utf16.append(char(c.unicode() & 0xFF));
        utf16.append(char(c.unicode() >> 8));
    }
    QTest::newRow("UTF-16 with BOM") << utf16 << int(IssEncoding::Utf16);
}

void TstIss2nsiInput::encodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    ConversionOptions options;
    options.issPath = QDir::temp().filePath(QStringLiteral("t.iss"));
    options.outputPath = QDir::temp().filePath(QStringLiteral("t.nsi"));
    const ConversionResult r = convertInnoScript(bytes, options);
    QVERIFY2(r.converted, qPrintable(r.failure));
    QCOMPARE(int(r.encoding), encoding);
    // The written script always starts with a UTF-8 BOM, whatever the input encoding was.
    QVERIFY(r.script.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = scriptLines(r);
    QVERIFY(lines.contains(QStringLiteral("Unicode True")));
    // Whatever the encoding, the decoded text must come out the same.
    QVERIFY(lines.contains(QStringLiteral("Name \"Zürich €\"")));
    QVERIFY(lines.contains(QStringLiteral("CreateDirectory \"$INSTDIR\\Zürich €\"")));
}

void TstIss2nsiInput::notAScript_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("failure");
    QTest::newRow("empty") << QByteArray() << "The file is empty.";
    // Blanks and line breaks alone count as empty.
    QTest::newRow("blank lines") << QByteArray(" \r\n\t\n") << "The file is empty.";
    // A BOM with nothing after it is empty too.
    QTest::newRow("a BOM alone") << QByteArray("\xEF\xBB\xBF") << "The file is empty.";
    // The explicit length 15 keeps the embedded zero bytes. The [Setup] at the end does not help,
    // because the binary check comes first.
    QTest::newRow("binary") << QByteArray("MZ\x90\0\x03\0\0\0[Setup]", 15)
                            << "It is a binary file, not an Inno Setup script.";
    // Failures are compared with startsWith, so only the beginning of each message is fixed.
    QTest::newRow("an NSIS script") << QByteArray("Name \"x\"\nOutFile \"x.exe\"\nSection\nSectionEnd\n")
                                    << "It is not an Inno Setup script";
    QTest::newRow("an INI file") << QByteArray("[General]\nsize=1\n[Window]\nx=2\n")
                                 << "It is not an Inno Setup script";
    // Section names inside comments do not make the file a script.
    QTest::newRow("comments only") << QByteArray("; [Setup]\n; AppName=x\n") << "It is not an Inno Setup script";
}

void TstIss2nsiInput::notAScript()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, failure);
    // Default options are enough, since these failures come from the bytes alone.
    const ConversionResult r = convertInnoScript(bytes, {});
    QVERIFY(!r.converted);
    // A failed conversion leaves no partial script behind.
    QVERIFY(r.script.isEmpty());
    QVERIFY2(r.failure.startsWith(failure), qPrintable(r.failure));
}

void TstIss2nsiInput::unreadableFiles()
{
    QTemporaryDir dir;
    ConversionOptions options;
    options.issPath = dir.filePath(QStringLiteral("missing.iss"));
    QCOMPARE(convertInnoFile(options).failure, QStringLiteral("The file does not exist."));
    // The folder itself is given as the script path.
    options.issPath = dir.path();
    QCOMPARE(convertInnoFile(options).failure, QStringLiteral("It is a folder, not a file."));
    // A sparse file: the size is what counts, not what is in it.
    options.issPath = dir.filePath(QStringLiteral("huge.iss"));
    QFile huge(options.issPath);
    QVERIFY(huge.open(QIODevice::WriteOnly));
    // One byte past 64 MiB, which is enough to be refused.
    QVERIFY(huge.resize(64 * 1024 * 1024 + 1));
    huge.close();
    QVERIFY(convertInnoFile(options).failure.startsWith(QStringLiteral("The file is too large for a script")));
}

void TstIss2nsiInput::hostileInput_data()
{
    QTest::addColumn<QString>("iss");
    QTest::addColumn<QString>("note");
    const QString s = minimalSetup();
    // 1048576 characters, used to make every entry oversized.
    const QString mega(1024 * 1024, QLatin1Char('x'));
    // The note names the unknown key with a shortened value, and every note stays under the
    // 400-character check below.
    QTest::newRow("a 1 MB directive") << minimalSetup("Frob=" + mega + "\n") << "[Setup] Frob=xxx";
    QTest::newRow("a 1 MB entry with an open quote") << s + "[Files]\nSource: \"" + mega + "\n"
                                                     << "has no closing quote";
    // A million open parentheses must hit the nesting limit rather than recurse without end.
    QTest::newRow("a 1 MB condition of parentheses") << s + "[Files]\nSource: \"a\"; DestDir: \"{app}\"; Components: "
                                                            + QString(1024 * 1024, QLatin1Char('(')) + "\n"
                                                     << "nested too deeply";
    // One brace more than a MiB, none of them closed.
    QTest::newRow("a 1 MB run of braces")
        << s + "[Dirs]\nName: \"" + QString(1024 * 1024 + 1, QLatin1Char('{')) + "\"\n"
        << "without its \"}\"";
    // The nesting "{%A|" is repeated 100,000 times and then closed, so depth is what is tested,
    // not an unclosed brace.
    QTest::newRow("constants nested 100,000 deep")
        << s + "[Dirs]\nName: \"" + QStringLiteral("{%A|").repeated(100000) + QString(100000, QLatin1Char('}')) + "\"\n"
        << "constants nested too deeply";
    // The same depth limit applies to a preprocessor #if expression.
    QTest::newRow("a 1 MB preprocessor condition")
        << "#if " + QString(1024 * 1024, QLatin1Char('(')) + "\n#endif\n" + s << "nested too deeply";
    QTest::newRow("an open {# expression") << s + "[Dirs]\nName: \"{app}\\{#Name\"\n"
                                           << "without its closing";
    QTest::newRow("an #if that never ends") << s + "#ifdef Nothing\n"
                                            << "#if without #endif";
    QTest::newRow("#endif alone") << s + "#endif\n"
                                  << "#endif without #if";
    // An empty note marks input that must convert with no notes at all.
    QTest::newRow("names with blanks, quotes and other letters")
        << s
               + "[Files]\nSource: \"my \"\"best\"\" Größe.txt\"; DestDir: \"{app}\\Ünïcode dir\"; DestName: \"a 'b' "
                 "`c` \"\"d\"\".txt\"\n"
        << "";
}

void TstIss2nsiInput::hostileInput()
{
    QFETCH(QString, iss);
    QFETCH(QString, note);
    QElapsedTimer timer;
    timer.start();
    const ConversionResult r = convertText(iss);
    QVERIFY2(r.converted, qPrintable(r.failure));
    for (const QString &n : r.notes)
        QVERIFY2(n.size() < 400, "a report line stays short whatever the input");
    if (note.isEmpty()) {
        QVERIFY2(r.notes.isEmpty(), qPrintable(r.notes.join('\n')));
        // Every quote kind in one name: the argument falls back to $\" escapes.
        QVERIFY(scriptLines(r).contains(
            QStringLiteral("File \"/oname=a 'b' `c` $\\\"d$\\\".txt\" 'my \"best\" Größe.txt'")));
    } else {
        // A row passes if any one note contains the expected text.
        const bool found =
            std::any_of(r.notes.cbegin(), r.notes.cend(), [&](const QString &n) { return n.contains(note); });
        QVERIFY2(found, qPrintable(r.notes.join('\n')));
    }
}

void TstIss2nsiInput::manyFileEntries()
{
    QString iss = minimalSetup() + QStringLiteral("[Files]\n");
    // 100,000 entries spread over ten folders, d0 to d9.
    for (int i = 0; i < 100000; ++i)
        iss += QStringLiteral("Source: \"f%1.dat\"; DestDir: \"{app}\\d%2\"\n").arg(i).arg(i % 10);
    const ConversionResult r = convertText(iss);
    QVERIFY(r.converted);
    const QStringList lines = scriptLines(r);
    // The last entry is written exactly once, so none is lost or doubled at the end.
    QCOMPARE(lines.count(QStringLiteral("File \"f99999.dat\"")), 1);
    QCOMPARE(std::count_if(lines.cbegin(), lines.cend(),
                           [](const QString &l) { return l.startsWith(QLatin1String("File ")); }),
             100000);
    // Each file entry counts once, and three more come from the rest of the script.
    QCOMPARE(r.convertedCount, 100000 + 3);
}

void TstIss2nsiInput::includes()
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("parts/common.iss")),
              "#define Shared \"yes\"\n[Dirs]\nName: \"{app}\\{#Shared}\"; Flags: bogus\n#include \"more.iss\"\n");
    writeFile(dir.filePath(QStringLiteral("parts/more.iss")), "[Dirs]\nName: \"{app}\\more\"\n");
    writeFile(dir.filePath(QStringLiteral("self.iss")), "#include \"self.iss\"\n");
    // The backslash path must resolve to the parts folder. A self-include, a missing file and a
    // "compiler:" file must each be reported rather than stop the conversion.
    const ConversionResult r = convertText(minimalSetup()
                                               + "#include \"parts\\common.iss\"\n#include \"self.iss\"\n"
                                                 "#include \"absent.iss\"\n#include \"compiler:Default.isl\"\n",
                                           dir.path());
    QVERIFY(r.converted);
    const QStringList lines = scriptLines(r);
    // The #define from the included file becomes a !define, and {#Shared} becomes a ${Shared}
    // reference.
    QVERIFY(lines.contains(QStringLiteral("!define Shared \"yes\"")));
    QVERIFY(lines.contains(QStringLiteral("CreateDirectory \"$INSTDIR\\${Shared}\"")));
    QVERIFY(lines.contains(QStringLiteral("CreateDirectory \"$INSTDIR\\more\"")));
    const QString notes = r.notes.join('\n');
    // The note gives both the line in the combined script and the line in the included file.
    QVERIFY2(notes.contains(QStringLiteral("Line 5 (common.iss line 3): not converted: [Dirs] the unknown flag bogus")),
             qPrintable(notes));
    QVERIFY2(notes.contains(QStringLiteral("#include \"self.iss\": the file includes itself")), qPrintable(notes));
    QVERIFY2(notes.contains(QStringLiteral("#include \"absent.iss\": the file does not exist")), qPrintable(notes));
    // A "compiler:" include is reported and not read.
    QVERIFY2(notes.contains(QStringLiteral("a file of the Inno Setup installation")), qPrintable(notes));
}

void TstIss2nsiInput::conditions_data()
{
    QTest::addColumn<QString>("text");
    // The ${If} lines for plain names; empty when register arithmetic is needed.
    QTest::addColumn<QStringList>("open");
    // An empty error means that parseCondition must succeed.
    QTest::addColumn<QString>("error");
    QTest::newRow("one name") << "main" << QStringList{"${If} T(main)"} << "";
    // Names separated by a blank are joined with "or", and a backslash stays part of the name.
    QTest::newRow("names side by side are or") << "a b\\c" << QStringList{"${If} T(a)", "${OrIf} T(b\\c)"} << "";
    QTest::newRow("and with not") << "a and not b" << QStringList{"${If} T(a)", "${AndIfNot} T(b)"} << "";
    QTest::newRow("bang is not") << "!a" << QStringList{"${IfNot} T(a)"} << "";
    // Mixing "or" and "and" around parentheses cannot be written as plain ${If} lines, so open is
    // empty and the register form is checked instead.
    QTest::newRow("mixed needs registers") << "(a or b) and c" << QStringList{} << "";
    QTest::newRow("dangling and") << "a and" << QStringList{} << "the condition ends too early";
    QTest::newRow("open parenthesis") << "(a or b" << QStringList{} << "a \"(\" without its \")\"";
    QTest::newRow("stray parenthesis") << "a)" << QStringList{} << "unexpected \")\"";
}

void TstIss2nsiInput::conditions()
{
    QFETCH(QString, text);
    QFETCH(QStringList, open);
    QFETCH(QString, error);
    Condition c;
    QString why;
    // parseCondition returns true exactly when no error is expected, and why must then stay empty.
    QCOMPARE(parseCondition(text, &c, &why), error.isEmpty());
    QCOMPARE(why, error);
    if (!error.isEmpty())
        return;
    // The first function writes a plain name as the single word T(name). The second writes the
    // register form, "Eval name register".
    const LeafTest leaves{
        [](const QString &n) { return QList<NsisArg>{{NsisArg::Kind::Word, QStringLiteral("T(%1)").arg(n)}}; },
        [](const QString &n, const QString &reg) { return NsisCode{NsisLine("Eval").word(n).word(reg)}; }};
    NsisCode code;
    QVERIFY(openCondition(c, leaves, &code));
    const QStringList lines = writeNsisCode(code);
    if (!open.isEmpty()) {
        QCOMPARE(lines, open);
    } else {
        QCOMPARE(lines.first(), QStringLiteral("Eval a $R0"));
        QVERIFY(lines.contains(QStringLiteral("IntOp $R0 $R0 || $R1")));
        QVERIFY(lines.contains(QStringLiteral("IntOp $R0 $R0 && $R1")));
        QCOMPARE(lines.last(), QStringLiteral("${If} $R0 <> 0"));
    }
}

void TstIss2nsiInput::preprocessorExpressions_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("value"); // "?" when it cannot be evaluated
    // Defines stay {#Name} references while the literals fold into the text.
    QTest::newRow("concatenation keeps references") << "Name + \" \" + 'v' + Ver"
                                                    << "{#Name} v{#Ver}";
    // Hex is read: 1 + 16 - 2 gives 15.
    QTest::newRow("numbers add") << "1 + 0x10 - 2"
                                 << "15";
    // A true comparison gives the text "1".
    QTest::newRow("comparison of a define") << "Ver == \"2.0\""
                                            << "1";
    QTest::newRow("defined") << "defined(Name) && !defined Missing"
                             << "1";
    // Lowercase turns "Rake" into "rake", and StringChange then replaces the "a" to give "r4ke".
    QTest::newRow("string functions") << "StringChange(Lowercase(Name), \"a\", \"4\")"
                                      << "r4ke";
    // SourcePath evaluates to "." here, and AddBackslash adds exactly one backslash.
    QTest::newRow("backslash added once") << "AddBackslash(SourcePath) + \"bin\""
                                          << ".\\bin";
    QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\""
                                   << "say \"hi\"";
    // %s keeps the reference, %-4s pads ab to "ab  ", %3d gives "  7", %.3d gives "007", %x of 255
    // gives "FF", and %% gives "%".
    QTest::newRow("format") << "Format('%s-%-4s|%3d|%.3d|%x%%', Name, 'ab', 7, 7, 255)"
                            << "{#Name}-ab  |  7|007|FF%";
    // A missing argument makes the value Unknown with a reason, instead of guessing.
    QTest::newRow("format with too few arguments") << "Format('%s %s', Name)"
                                                   << "?";
    QTest::newRow("format of a word as a number") << "Format('%d', 'seven')"
                                                  << "?";
    // Version texts from files are left Unknown, as the row's name says makensis cannot read them.
    QTest::newRow("version texts makensis cannot read") << "GetStringFileInfo('a.exe', 'CompanyName')"
                                                        << "?";
    QTest::newRow("unknown function") << "ReadIni(\"a\", \"b\")"
                                      << "?";
    QTest::newRow("undefined name") << "Nothing"
                                    << "?";
    QTest::newRow("unfinished") << "(1 + "
                                << "?";
}

void TstIss2nsiInput::preprocessorExpressions()
{
    QFETCH(QString, expression);
    QFETCH(QString, value);
    QHash<QString, IssDefine> defines;
    defines.insert(QStringLiteral("Name"), IssDefine{QStringLiteral("Rake"), {}, 1, false, 0});
    defines.insert(QStringLiteral("Ver"), IssDefine{QStringLiteral("2.0"), {}, 1, false, 1});
    const IsppEvaluator eval(defines, nullptr);
    const IsppValue v = eval.evaluate(expression);
    // An Unknown result must always carry a reason in why.
    if (value == QLatin1String("?")) {
        QCOMPARE(int(v.type), int(IsppValue::Type::Unknown));
        QVERIFY(!v.why.isEmpty());
    } else {
        QCOMPARE(int(v.type), int(IsppValue::Type::Text));
        QCOMPARE(v.text, value);
    }
}

QTEST_GUILESS_MAIN(TstIss2nsiInput)
#include "tst_iss2nsi_input.moc"
