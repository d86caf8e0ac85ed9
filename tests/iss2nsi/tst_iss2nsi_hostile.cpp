// Input that tries to reach a shell, add NSIS lines or exhaust the converter: each text stays
// text in the place it was written for.
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include "support/HostileInput.h"
#include "IssFixtures.h"
#include "support/NsisOracle.h"
#include "iss2nsi/Converter.h"
#include "iss2nsi/NsisWriter.h"
#include "support/TestFiles.h"

// Tests that hostile text given to the iss2nsi converter stays text in the NSIS script it writes.
// writeNsisLine is checked against exact output for words, texts, comments and indentation.
// convertInnoScript is checked for escaped lines and the reported output folder. A table of
// hostile places and texts is converted and scanned with markerOutsideText, then run through
// makensis when initTestCase found it, and no PWNED file may appear. The preprocessor limits
// (devices, pipes, size, self-inclusion, include count, define growth, expanded length) must end
// in notes while the conversion still succeeds, and a pipe given as the script is refused.
class TstIss2nsiHostile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void writtenLines_data();
    void writtenLines();
    void escapes_data();
    void escapes();
    void injection_data();
    void injection();
    void makensisSeesNoInjection();
    void boundedPreprocessor_data();
    void boundedPreprocessor();
    void pipeAsScript();

private:
    // Set once by initTestCase; it is empty when makensis is not on the PATH, and
    // makensisSeesNoInjection then skips.
    QString m_makensis;
};

void TstIss2nsiHostile::initTestCase()
{
    // findExecutable searches the PATH and returns an empty string when nothing matches.
    m_makensis = QStandardPaths::findExecutable(QStringLiteral("makensis"));
}

// The writer's one way from a described line to text: input text cannot leave its argument.
void TstIss2nsiHostile::writtenLines_data()
{
    QTest::addColumn<NsisLine>("line");
    QTest::addColumn<QString>("text");
    QTest::newRow("words and a text") << NsisLine("File").word("/r").text("$INSTDIR\\a b") << "File /r \"$INSTDIR\\a b\"";
    // A text holding a double quote but no single quote is wrapped in single quotes, so nothing
    // inside needs escaping.
    QTest::newRow("text with a double quote") << NsisLine("DetailPrint").text("say \"hi\"") << "DetailPrint 'say \"hi\"'";
    // With all three NSIS quote characters present, no wrapping quote is free, so the writer uses
    // double quotes and escapes only the double quote as $\".
    QTest::newRow("text with every quote")
        << NsisLine("DetailPrint").text("\"'`") << "DetailPrint \"$\\\"'`\"";
    // The line break becomes $\n inside the quotes, so "!system x" stays part of the argument and
    // never starts a line of its own.
    QTest::newRow("line break in a text") << NsisLine("DetailPrint").text("a\n!system x") << "DetailPrint \"a$\\n!system x\"";
    // An empty text is still written as "", so the instruction keeps its argument count.
    QTest::newRow("empty text") << NsisLine("StrCpy").word("$0").text(QString()) << "StrCpy $0 \"\"";
    // word() quotes and escapes a value that is not a plain token, as text() does.
    QTest::newRow("word that is not a token is quoted")
        << NsisLine("StrCpy").word("$0").word("x\n!error") << "StrCpy $0 \"x$\\n!error\"";
    // Left bare, ";x" would start an NSIS comment and drop the argument.
    QTest::newRow("word starting a comment is quoted") << NsisLine("StrCpy").word("$0").word(";x") << "StrCpy $0 \";x\"";
    // Depth 2 gives four leading spaces, two per level.
    QTest::newRow("depth indents") << [] {
        NsisLine l("${If}");
        l.word("${FileExists}").text("a");
        l.depth = 2;
        return l;
    }() << "    ${If} ${FileExists} \"a\"";
    // A LogicLib operand is always double-quoted, and backticks are escaped as $\` along with
    // double quotes, while single quotes stay as they are.
    QTest::newRow("LogicLib operand with every quote") << NsisLine("${If}").word("$0").word("S==").text("a `b` \"c\" 'd'")
                                                       << "${If} $0 S== \"a $\\`b$\\` $\\\"c$\\\" 'd'\"";
    // Even with no backtick present, the operand keeps double quotes and $\" instead of switching
    // to another quote.
    QTest::newRow("LogicLib operand with both other quotes") << NsisLine("${If}").word("${FileExists}").text("\"c\" 'd'")
                                                             << "${If} ${FileExists} \"$\\\"c$\\\" 'd'\"";
    QTest::newRow("macro argument with a line break")
        << NsisLine("!insertmacro").word("M").text("a\n!system x") << "!insertmacro M \"a$\\n!system x\"";
    // In a comment line a break becomes a space, so "Section x" stays inside the comment.
    QTest::newRow("comment line with a break") << NsisLine::commentLine("a\nSection x") << "; a Section x";
    QTest::newRow("empty comment line") << NsisLine::commentLine(QString()) << ";";
    // A comment of blanks only is written as a bare ";", and depth 1 indents it by two spaces.
    QTest::newRow("comment line of blanks, indented") << [] {
        NsisLine l = NsisLine::commentLine("  \t ");
        l.depth = 1;
        return l;
    }() << "  ;";
    // The \r and the \n each become a space, which leaves two spaces between "why" and "Quit".
    QTest::newRow("comment after an instruction") << NsisLine("Abort").withComment("why\r\nQuit") << "Abort ; why  Quit";
    QTest::newRow("blank line") << NsisLine::blank() << "";
}

void TstIss2nsiHostile::writtenLines()
{
    QFETCH(NsisLine, line);
    QFETCH(QString, text);
    QCOMPARE(writeNsisLine(line), text);
}

void TstIss2nsiHostile::escapes_data()
{
    QTest::addColumn<QString>("issName");
    QTest::addColumn<QString>("iss");
    QTest::addColumn<QStringList>("lines"); // "not: " lines must be absent
    // The folder that convertInnoScript reports in outputFolder; it is empty when the value is
    // only known to makensis.
    QTest::addColumn<QString>("outputFolder");

    // The file name goes into the header comment with every break flattened to a space, and the
    // "not:" line checks that the !system text never stands as a line of its own.
    QTest::newRow("comment: line breaks in the file name")
        << "evil\n!system \"touch X\"\r;.iss" << minimalSetup()
        << QStringList{"; NSIS script converted from the Inno Setup script evil !system \"touch X\" ;.iss by iss2nsi.",
                       "not: !system \"touch X\""}
        << "Output";
    // AppName holds all three quotes, so it gets double quotes with $\". Backticks are left alone
    // in a plain instruction.
    QTest::newRow("quoted string: every quote")
        << "t.iss" << minimalSetup().replace("AppName=App", "AppName=He said \"hi\" it's `x`")
        << QStringList{"Name \"He said $\\\"hi$\\\" it's `x`\""} << "Output";
    // The dollar sign is doubled so that makensis reads a literal "$5" and not the variable $5.
    QTest::newRow("quoted string: dollar") << "t.iss" << minimalSetup().replace("AppName=App", "AppName=Cost $5")
                                           << QStringList{"Name \"Cost $$5\""} << "Output";
    // The converter defines ISS_DOLLAR as "$$" and splits "${" into "${ISS_DOLLAR}{", so makensis
    // never expands NSISDIR. The literal "$${X}" becomes "$$" followed by "${ISS_DOLLAR}{X}".
    QTest::newRow("quoted string: literal define reference")
        << "t.iss" << minimalSetup().replace("AppName=App", "AppName=Uses ${NSISDIR} and $${X}")
        << QStringList{"!define ISS_DOLLAR \"$$\"", "Name \"Uses ${ISS_DOLLAR}{NSISDIR} and $$${ISS_DOLLAR}{X}\""}
        << "Output";
    // Only a double quote appears in the value, so the message is wrapped in single quotes.
    QTest::newRow("quoted string: allowed architectures")
        << "t.iss" << minimalSetup("ArchitecturesAllowed=x64 or a\"b\n")
        << QStringList{"MessageBox MB_OK|MB_ICONSTOP 'This program can only be installed on: x64 or a\"b' /SD IDOK"}
        << "Output";
    // A path with double quotes and semicolons lands in single quotes inside OutFile. The "not:"
    // line asserts that no "!ifdef NSIS_WIN32_MAKENSIS" line is written for it, and the reported
    // folder keeps the raw text.
    QTest::newRow("path: a shell's quote and command")
        << "t.iss" << minimalSetup("OutputDir=out\"; touch X; echo \"\n")
        << QStringList{"OutFile 'out\"; touch X; echo \"\\mysetup.exe'", "not: !ifdef NSIS_WIN32_MAKENSIS"}
        << "out\"; touch X; echo \"";
    // Backticks stay verbatim inside double quotes, where makensis reads them only as characters.
    QTest::newRow("path: backticks") << "t.iss" << minimalSetup("OutputDir=Output`touch X`\n")
                                     << QStringList{"OutFile \"Output`touch X`\\mysetup.exe\""} << "Output`touch X`";
    // The folder comes from a define whose value makensis evaluates, so no lines are checked and
    // the reported folder is empty.
    QTest::newRow("path: a define left to makensis")
        << "t.iss"
        << "#define Dir GetEnv(\"OUT\")\n" + minimalSetup("OutputDir={#Dir}\n") << QStringList{} << "";
    // In a !define value, backticks and single quotes are escaped as well as double quotes, and
    // the dollar is doubled.
    QTest::newRow("define value: quotes, dollar, backtick")
        << "t.iss"
        << "#define V \"say \"\"hi\"\" `x` 'y' $5\"\n" + minimalSetup()
        << QStringList{"!define V \"say $\\\"hi$\\\" $\\`x$\\` $\\'y$\\' $$5\""} << "Output";
}

void TstIss2nsiHostile::escapes()
{
    QFETCH(QString, issName);
    QFETCH(QString, iss);
    QFETCH(QStringList, lines);
    QFETCH(QString, outputFolder);
    ConversionOptions options;
    // The path only gives the converter a script name and folder; the script text itself comes
    // from iss.
    options.issPath = QDir::temp().filePath(issName);
    options.outputPath = QDir::temp().filePath(QStringLiteral("t.nsi"));
    const ConversionResult r = convertInnoScript(iss.toUtf8(), options);
    QVERIFY2(r.converted, qPrintable(r.failure));
    const QStringList script = scriptLines(r);
    const QString text = QString::fromUtf8(r.script);
    // A "not: " prefix turns the check around: the rest of the line must be absent from the
    // script.
    for (const QString &l : lines) {
        if (l.startsWith(QLatin1String("not: ")))
            QVERIFY2(!script.contains(l.mid(5)), qPrintable(text));
        else
            QVERIFY2(script.contains(l), qPrintable(QStringLiteral("missing: ") + l + QStringLiteral("\n") + text));
    }
    // Whatever a row lists, no written line of any row may start with !system.
    for (const QString &l : script)
        QVERIFY2(!l.startsWith(QLatin1String("!system")), qPrintable(text));
    QCOMPARE(r.outputFolder, outputFolder);
}

void TstIss2nsiHostile::injection_data()
{
    QTest::addColumn<QString>("issName");
    QTest::addColumn<QString>("iss");
    // One row per place and hostile text, named by the place and the text's index.
    for (const HostilePlace &place : hostilePlaces) {
        for (qsizetype i = 0; i < hostileTexts.size(); ++i)
            QTest::addRow("%s %lld", place.name, qlonglong(i))
                << QStringLiteral("t.iss") << hostileIss(place, hostileTexts[i]);
    }
    // The marker rides in the file name itself, behind line breaks and a !system line.
    QTest::newRow("file name") << QStringLiteral("evil\n!system \"touch PWNED\"\n;.iss") << minimalSetup();
    // A name ending in a backslash, combined with a [Files] entry whose source names the marker.
    QTest::newRow("file name ending in a backslash")
        << QStringLiteral("a.iss\\") << minimalSetup() + "[Files]\nSource: \"PWNED.txt\"; DestDir: \"{app}\"\n";
}

// The oracle: the marker stays inside comments and quoted text of the script and of makensis's
// preprocessed output, and nothing runs the shell's "touch PWNED" when makensis reads the script.
void TstIss2nsiHostile::injection()
{
    QFETCH(QString, issName);
    QFETCH(QString, iss);
    // Each row gets a fresh folder, so the paths in the script differ from row to row and never
    // collide.
    QTemporaryDir dir;
    ConversionOptions options;
    options.issPath = dir.filePath(issName);
    options.outputPath = dir.filePath(QStringLiteral("t.nsi"));
    const ConversionResult r = convertInnoScript(iss.toUtf8(), options);
    QVERIFY2(r.converted, qPrintable(r.failure));
    const QString script = QString::fromUtf8(r.script);
    const QStringList bad = markerOutsideText(script, QStringLiteral("PWNED"));
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n') + QStringLiteral("\n--- script:\n") + script));
}

// makensis preprocesses every converted script of the table, a few at a time, in the mode
// that runs !system: its output keeps the marker in text, and no "touch PWNED" ran.
void TstIss2nsiHostile::makensisSeesNoInjection()
{
    if (m_makensis.isEmpty())
        QSKIP("makensis is not installed");
    QTemporaryDir dir;
    QStringList scripts;
    // Each script is numbered t1.nsi, t2.nsi and so on, by how many have been written so far. A
    // failed conversion is skipped here and caught later by the count check.
    const auto add = [&](const QString &issName, const QString &iss) {
        ConversionOptions options;
        options.issPath = dir.filePath(issName);
        options.outputPath = dir.filePath(QStringLiteral("t%1.nsi").arg(scripts.size() + 1));
        const ConversionResult r = convertInnoScript(iss.toUtf8(), options);
        if (!r.converted)
            return;
        writeFile(options.outputPath, r.script);
        scripts << QFileInfo(options.outputPath).fileName();
    };
    for (const HostilePlace &place : hostilePlaces) {
        for (const QString &text : hostileTexts)
            add(QStringLiteral("t.iss"), hostileIss(place, text));
    }
    add(QStringLiteral("evil\n!system \"touch PWNED\"\n;.iss"), minimalSetup());
    // Every table row plus the file-name row must have converted, so no hostile case can drop out
    // silently.
    QCOMPARE(scripts.size(), qsizetype(std::size(hostilePlaces)) * hostileTexts.size() + 1);
    // At most four makensis processes run at a time, and each batch is waited for before the next
    // one starts.
    constexpr int atOnce = 4;
    for (qsizetype first = 0; first < scripts.size(); first += atOnce) {
        std::vector<std::unique_ptr<QProcess>> running;
        for (qsizetype i = first; i < std::min(first + atOnce, scripts.size()); ++i) {
            running.push_back(std::make_unique<QProcess>());
            running.back()->setWorkingDirectory(dir.path());
            // The working directory is the temporary folder and the script is given by a relative
            // name, so a "touch PWNED" from any run would create its file there.
            running.back()->start(m_makensis, {QStringLiteral("-PPO"), scripts[i]});
        }
        for (qsizetype i = 0; i < qsizetype(running.size()); ++i) {
            QProcess &makensis = *running[size_t(i)];
            // Each process gets 120000 ms, that is two minutes, to finish.
            QVERIFY(makensis.waitForFinished(120000));
            const QString out = QString::fromUtf8(makensis.readAllStandardOutput());
            const QString name = scripts[first + i];
            // An "OutFile" line in the output shows that makensis preprocessed the script past its
            // header rather than stopping early.
            QVERIFY2(makensis.exitCode() == 0 && out.contains(QLatin1String("\nOutFile ")),
                     qPrintable(name + QStringLiteral(": ") + QString::fromUtf8(makensis.readAllStandardError())));
            const QStringList badOut = markerOutsideText(out, QStringLiteral("PWNED"));
            QVERIFY2(badOut.isEmpty(), qPrintable(name + QStringLiteral(": ") + badOut.join('\n')));
        }
    }
    // A shell that ran the injected command in the working directory would have left this file
    // behind.
    QVERIFY2(!QFileInfo::exists(dir.filePath(QStringLiteral("PWNED"))), "a shell ran a command of the input");
}

void TstIss2nsiHostile::boundedPreprocessor_data()
{
    QTest::addColumn<QByteArray>("iss");
    QTest::addColumn<QString>("note");
    const QByteArray setup = minimalSetup().toUtf8();
    // A device, which could be read forever.
    QTest::newRow("a device") << "#include \"/dev/zero\"\n" + setup << "#include \"/dev/zero\": not a regular file";
    // fifo.iss is made as a named pipe by boundedPreprocessor.
    QTest::newRow("a pipe") << "#include \"fifo.iss\"\n" + setup << "#include \"fifo.iss\": not a regular file";
    // big.iss is written with 9 MiB, one MiB over the limit.
    QTest::newRow("a file larger than the limit")
        << "#include \"big.iss\"\n" + setup << "#include \"big.iss\": the file is larger than 8 MB";
    // self.iss includes itself twice, so every level would double the work if the self-inclusion
    // were not caught.
    QByteArray selfEight;
    for (int i = 0; i < 8; ++i)
        selfEight += "#include \"self.iss\"\n";
    QTest::newRow("a file including itself eight times") << selfEight + setup << "the file includes itself";
    // 300 includes of one.iss go past the limit of 256.
    QByteArray chain;
    for (int i = 0; i < 300; ++i)
        chain += "#include \"one.iss\"\n";
    QTest::newRow("more includes than the limit") << chain + setup << "more than 256 files included";
    // A0 is 32 characters and each An doubles it, so An has 2^(5+n) characters. A15 is exactly
    // 1048576 and still fits, so A16, at 2097152, is the first one refused.
    QByteArray doubling = "#define A0 \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"\n";
    for (int i = 1; i <= 31; ++i)
        doubling += QStringLiteral("#define A%1 A%2 + A%2\n").arg(i).arg(i - 1).toUtf8();
    QTest::newRow("doubling defines") << doubling + setup
                                      << "#define A16: a value longer than 1048576 characters; not defined";
    // Each include of rows.iss adds about 200 KiB. 33554432 / 204802 is about 163.8, so the 164th
    // of the 200 includes crosses 32 MiB.
    QTest::newRow("expanded text past the limit") << setup + QByteArray("#include \"rows.iss\"\n").repeated(200)
                                                  << "the preprocessed script passed 32 MB; the rest was not read";
}

void TstIss2nsiHostile::boundedPreprocessor()
{
    QFETCH(QByteArray, iss);
    QFETCH(QString, note);
    // Every row gets a fresh folder holding all the fixture files, whichever of them the row
    // includes.
    QTemporaryDir dir;
    // A POSIX named pipe. Opening it to read with no writer would block, so reaching the note
    // means it was never opened.
    QVERIFY(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo.iss"))).constData(), 0600) == 0);
    writeFile(dir.filePath(QStringLiteral("big.iss")), QByteArray(9 * 1024 * 1024, ';'));
    writeFile(dir.filePath(QStringLiteral("self.iss")), "#include \"self.iss\"\n#include \"self.iss\"\n");
    writeFile(dir.filePath(QStringLiteral("one.iss")), "; one\n");
    writeFile(dir.filePath(QStringLiteral("rows.iss")), ";" + QByteArray(200 * 1024, 'y') + "\n");
    ConversionOptions options;
    // The script is placed in the same folder, so the relative #include names find the files
    // written above.
    options.issPath = dir.filePath(QStringLiteral("t.iss"));
    options.outputPath = dir.filePath(QStringLiteral("t.nsi"));
    const ConversionResult r = convertInnoScript(iss, options);
    // Hitting a limit is only noted; the conversion itself still succeeds.
    QVERIFY2(r.converted, qPrintable(r.failure));
    const QString notes = r.notes.join('\n');
    // left(2000) keeps the failure output readable when the notes are long.
    QVERIFY2(notes.contains(note), qPrintable(notes.left(2000)));
}

void TstIss2nsiHostile::pipeAsScript()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("setup.iss"));
    QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    ConversionOptions options;
    options.issPath = fifo;
    options.outputPath = dir.filePath(QStringLiteral("setup.nsi"));
    // Opening a FIFO to read with no writer blocks, so the test would hang unless convertInnoFile
    // refuses the file before reading it.
    const ConversionResult r = convertInnoFile(options);
    QVERIFY(!r.converted);
    QCOMPARE(r.failure, QStringLiteral("It is not a regular file (a pipe or a device, say)."));
}

QTEST_GUILESS_MAIN(TstIss2nsiHostile)
#include "tst_iss2nsi_hostile.moc"
