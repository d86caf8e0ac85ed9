/*
 * Checks readReport, placeOfReportLine and resolveReportPath against stored makensis reports. The
 * scripts are copied once into a temporary folder whose name holds a blank and a non-ASCII letter,
 * so the paths inside the reports are real ones. Each problem is flattened by describe into one
 * string, and the tests compare lists of these strings. A row's expected text therefore encodes
 * kind, number, place, include chain, macro chain, owned report lines and text. The fixtures()
 * copy is made on first use, and each stored report gets the copy's folder put in place of DirMark
 * as it is read.
 */
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "build/BuildReport.h"
#include "build/NsisLocator.h"
#include "build/ProcessRunner.h"
#include "build/ReportReader.h"
#include "support/LargeReport.h"
#include "support/RunAndWait.h"
#include "support/TestFiles.h"

// The reports in fixtures/reports are makensis's own, captured from the scripts beside them with
// Compile's command line; @DIR@ stands for the folder the scripts were in.
namespace {
// Swapped for the copy's folder when a report is read, and put back when a live report is written
// out as a .new file.
const QByteArray DirMark = "@DIR@";

QString fixtureSource()
{
    // When the variable is unset, the path starts at the root and finds no fixtures, which
    // initTestCase reports.
    return qEnvironmentVariable("VX_SOURCE_DIR") + QStringLiteral("/tests/build/fixtures/reports");
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing fixture gives an empty report
    // rather than an abort.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The scripts copied under a folder with a blank and a non-ASCII letter, as users' folders are.
class FixtureCopy
{
public:
    // m_tmp is declared before m_dir, so the temporary folder exists before the body builds paths
    // from it.
    FixtureCopy()
    {
        m_dir = m_tmp.path() + QStringLiteral("/Setups \u00fc");
        QDirIterator it(fixtureSource(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            // mid() keeps the part below the fixture folder with its leading slash, so subfolders
            // such as "inc dir" are recreated under m_dir.
            writeFile(m_dir + from.mid(fixtureSource().size()), readBytes(from));
        }
    }
    const QString &dir() const { return m_dir; }
    QString script(const QString &name) const { return m_dir + QLatin1Char('/') + name + QStringLiteral(".nsi"); }
    QByteArray report(const QString &name) const
    {
        // The report is read from the source folder, not from the copy. Every DirMark becomes the
        // copy's folder in UTF-8, the encoding a live report would carry for it.
        return readBytes(fixtureSource() + QLatin1Char('/') + name + QStringLiteral(".txt"))
            .replace(DirMark, m_dir.toUtf8());
    }

private:
    QTemporaryDir m_tmp;
    QString m_dir;
};

const FixtureCopy &fixtures()
{
    // Built on first use and kept for the whole run, so every test sees one copy and one folder
    // name. The QTemporaryDir removes the copy at exit.
    static const FixtureCopy copy;
    return copy;
}

QString shortPath(const QString &path)
{
    const QString prefix = fixtures().dir() + QLatin1Char('/');
    // Paths outside the copy are kept whole, so absolute or foreign paths stay visible in the
    // expected strings.
    return path.startsWith(prefix) ? path.mid(prefix.size()) : path;
}

QString describe(const ReportPlace &place)
{
    return place.isValid() ? QStringLiteral("%1:%2").arg(shortPath(place.file)).arg(place.line) : QStringLiteral("-");
}

// One problem on one line: kind, number, place, include and macro chains, report lines, text.
QString describe(const ReportProblem &p)
{
    // The kind's integer value indexes this table: 0 is error, 1 warning, 2 !error and 3 !warning.
    static const char *kinds[] = {"error", "warning", "!error", "!warning"};
    QString s = QLatin1String(kinds[int(p.kind)]);
    // A number of 0 prints nothing, so unnumbered errors show no "#".
    if (p.number)
        s += QStringLiteral(" #%1").arg(p.number);
    s += QLatin1Char(' ') + describe(p.place);
    if (!p.includedFrom.isEmpty()) {
        QStringList via;
        for (const ReportPlace &place : p.includedFrom)
            via << describe(place);
        // Include places are joined with '<' in the order the reading holds them, as in "inc
        // dir/outer.nsh:2<nested.nsi:4".
        s += QStringLiteral(" via ") + via.join(QLatin1Char('<'));
    }
    if (!p.macros.isEmpty()) {
        QStringList macros;
        for (const ReportMacro &m : p.macros)
            macros << QStringLiteral("%1:%2").arg(m.name).arg(m.line);
        s += QStringLiteral(" in ") + macros.join(QLatin1Char('<'));
    }
    QStringList lines;
    for (qsizetype line : p.reportLines)
        lines << QString::number(line);
    s += QStringLiteral(" @") + lines.join(QLatin1Char(',')) + QStringLiteral(": ");
    // Newlines in the text become a literal backslash-n, so each problem stays one list item and
    // one comparable string.
    s += QString(p.text).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return s;
}

QStringList describe(const ReportReading &reading)
{
    QStringList out;
    for (const ReportProblem &p : reading.problems)
        out << describe(p);
    return out;
}

QStringList fixtureNames()
{
    QStringList names;
    // Sorted by name, so data rows come in a fixed order. completeBaseName strips only the last
    // suffix, so a name with inner dots stays whole.
    for (const QString &file : QDir(fixtureSource()).entryList({QStringLiteral("*.nsi")}, QDir::Files, QDir::Name))
        names << QFileInfo(file).completeBaseName();
    return names;
}

// Compile's command line: the makensis found now, run in its folder, the options, the script.
QByteArray capture(const QString &name)
{
    // With no installation found, the capture is empty; fixturesAreCurrent skips before this can
    // happen.
    const auto install = PathNsisLocator().find();
    if (!install)
        return {};
    QStringList args;
    // A script may carry makensis options on its first line after "; capture: ". That prefix is 11
    // characters, hence mid(11), and splitCommand honours quotes in what follows.
    const QString firstLine = QString::fromUtf8(readBytes(fixtures().script(name))).section(QLatin1Char('\n'), 0, 0);
    if (firstLine.startsWith(QLatin1String("; capture: ")))
        args = QProcess::splitCommand(firstLine.mid(11));
    ProcessRunner runner;
    // The script path goes last and the process runs in the installation's folder; only the
    // captured output is kept.
    return runAndWait(runner, install->makensis, args << fixtures().script(name), install->dir).output;
}

ReportReading readFixture(const QString &name, bool crlf = false)
{
    QByteArray bytes = fixtures().report(name);
    // Every LF becomes CRLF, so readsReports can check that line ends change nothing that is read.
    if (crlf)
        bytes.replace("\n", "\r\n");
    return readReport(bytes, fixtures().script(name));
}

QStringList reportLines(const QByteArray &bytes)
{
    // Splits at LF after ReportText turns the bytes into text. These indexes are what the
    // problems' reportLines and placeOfReportLine are checked against.
    return ReportText(bytes).split(QLatin1Char('\n'));
}
} // namespace

class TstReportReader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(!fixtureNames().isEmpty(), "no fixtures: is VX_SOURCE_DIR set?"); }

    // The stored reports are what the installed makensis prints today. A difference in what is
    // read from them writes <name>.txt.new beside the fixture, to be read and renamed by a person.
    void fixturesAreCurrent_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : fixtureNames())
            QTest::newRow(qPrintable(name)) << name;
    }
    void fixturesAreCurrent()
    {
        QFETCH(QString, name);
        if (!PathNsisLocator().find())
            QSKIP("makensis is not installed");
        const QByteArray live = capture(name);
        const QStringList fromLive = describe(readReport(live, fixtures().script(name)));
        // Compared as read problems, not as bytes, so new wording that reads the same leaves the
        // fixture alone.
        if (fromLive != describe(readFixture(name))) {
            const QString stored = fixtureSource() + QLatin1Char('/') + name + QStringLiteral(".txt");
            // The copy's folder goes back to DirMark, so the .new file can replace the fixture as
            // it is.
            writeFile(stored + QStringLiteral(".new"), QByteArray(live).replace(fixtures().dir().toUtf8(), DirMark));
            // Repeats the comparison so that the failure shows both lists.
            QCOMPARE(fromLive, describe(readFixture(name)));
        }
    }

    void readsReports_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("installer");
        // installer defaults to empty; only the warnings row expects an installer.
        const auto row = [](const char *name, const QStringList &expected, const QString &installer = {}) {
            QTest::newRow(name) << name << expected << installer;
        };
        // After "@" come the 0-based report lines the problem owns; here the error line and the
        // line after it.
        row("syntax", {R"(error syntax.nsi:4 @2,3: Invalid command: "Frobnicate")"});
        row("usage", {R"(error usage.nsi:4 @2,3,4,5: File: "nope.txt" -> no files found.)"
                      R"(\nUsage: File [/nonfatal] [/a] ([/r] [/x filespec [...]] filespec [...] |)"
                      R"(\n   /oname=outfile one_file_only))"});
        row("defined", {R"(error defined.nsi:3 @2,3: !define: "A" already defined!)"});
        row("missinginc", {R"(error missinginc.nsi:2 @2,3: !include: could not find: "nothere.nsh")"});
        // The place is inside the header; the script's !include line is how it got there.
        row("incerror",
            {R"(error inc dir/bröken "q" header.nsh:3 via incerror.nsi:2 @2,3,4: Invalid command: "NotACommand")"});
        row("nested",
            {R"(error inc dir/inner.nsh:2 via inc dir/outer.nsh:2<nested.nsi:4 @2,3,4,5: Invalid command: "Frob3")"});
        // A macro's error is placed at the line that inserted it.
        row("macrochain", {R"(!warning inc dir/macros.nsh:8 @2: from header)",
                           R"(error macrochain.nsi:4 in Inner:1<Outer:2 @3,4,5,6: Invalid command: "Bogus2")"});
        row("userdirectives", {R"(!warning userdirectives.nsi:2 @2: check the version)",
                               R"(!error userdirectives.nsi:5 @3,4: stop here)"});
        row("version", {R"(!error version.nsi:2 @2,3: VERSION is not defined)"});
        row("plugin", {R"(error plugin.nsi:3 @4,5: Plugin not found, cannot call nsNoSuch::Run)"});
        // Errors found after reading the script name no place.
        row("compilephase",
            {R"(error - @4,5,6: Error: resolving install function "NoSuchFunction" in unnamed install section (0))"
             R"(\nNote: uninstall functions must begin with "un.", and install functions must not)"});
        row("commandline", {R"(error - @0: Invalid command: "Frob")"});
        // The warning keeps its number, and the error that -WX makes of it is a separate problem
        // on the next line.
        row("wx", {R"(warning #7010 wx.nsi:4 @2: File: "no-such-file.txt" -> no files found.)",
                   R"(error wx.nsi:4 @3: Error: warning treated as error)"});
        // 8-bit output from !system: the report is not UTF-8, the script's path is found anyway.
        row("eightbit", {R"(error eightbit.nsi:3 @3,4: Invalid command: "Frob")"});
        // The summary repeats each warning once, the same warning twice only once.
        row("warnings",
            {R"(!warning inc dir/legacy (old).nsh:2 @2,25: old header)",
             R"(warning #7010 warnings.nsi:8 @3,26: File: "no-such-file.txt" -> no files found.)",
             R"(warning #6000 - in Show:1 @4,27: unknown variable/constant "undefinedvar" detected, ignoring)",
             R"(warning #6000 - in Show:1 @5: unknown variable/constant "undefinedvar" detected, ignoring)",
             R"(warning #6010 - @8,28: install function "notCalled" not referenced - zeroing code (3-4) out)",
             R"(warning #6001 - @10,30: Variable "unused" not referenced or never set, wasting memory!)"},
            "warnings.exe");
    }
    void readsReports()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, expected);
        QFETCH(QString, installer);
        // Each fixture is read twice, with LF and with CRLF line ends, and both must give the same
        // problems and installer.
        for (bool crlf : {false, true}) {
            const ReportReading reading = readFixture(name, crlf);
            QCOMPARE(describe(reading), expected);
            QCOMPARE(shortPath(reading.installer), installer);
        }
    }

    // Forms from no fixture: cut reports, unknown error lines, and places that lead nowhere.
    void readsOddReports_data()
    {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<QStringList>("expected");
        // With no script error line after the macro line, the problem has no place but keeps its
        // macro chain and both lines.
        QTest::newRow("cut inside a macro chain")
            << QByteArray("Invalid command: \"Bogus2\"\nError in macro Inner on macroline 1\n")
            << QStringList{R"(error - in Inner:1 @0,1: Invalid command: "Bogus2")"};
        // An unknown line just before the error line becomes the problem's text, and the problem
        // is placed by the error line.
        QTest::newRow("unknown error form before the error line")
            << QByteArray("Processing config: x\nThe moon is in the way\nError in script \"@DIR@/syntax.nsi\" on line "
                          "2 -- aborting creation process\n")
            << QStringList{"error syntax.nsi:2 @1,2: The moon is in the way"};
        // Without a known message before it, the error line itself is the text; the leading
        // newline puts it at index 1.
        QTest::newRow("error line alone")
            << QByteArray("\nError in script \"@DIR@/syntax.nsi\" on line 2 -- aborting creation process")
            << QStringList{
                   R"(error syntax.nsi:2 @1: Error in script "@DIR@/syntax.nsi" on line 2 -- aborting creation process)"};
        // A place is kept even when its file is missing or its line is past any end.
        QTest::newRow("missing file, line past the end")
            << QByteArray("Invalid command: \"X\"\nError in script \"gone/none.nsi\" on line 99999 -- aborting "
                          "creation process\n")
            << QStringList{R"(error gone/none.nsi:99999 @0,1: Invalid command: "X")"};
        // A line number too large to read becomes 0, while the file is still taken.
        QTest::newRow("line number too large to be one")
            << QByteArray("warning 7010: text (@DIR@/syntax.nsi:99999999999999999999)\n")
            << QStringList{"warning #7010 syntax.nsi:0 @0: text"};
        // A warning seen only in the summary gets its number from the summary item and owns only
        // that line.
        QTest::newRow("warning only in the summary")
            << QByteArray("1 warning:\n  6001: Variable \"x\" not referenced or never set, wasting memory!\n")
            << QStringList{R"(warning #6001 - @1: Variable "x" not referenced or never set, wasting memory!)"};
        // Lines makensis echoes while reading, even one starting with "Usage:", must create no
        // problem.
        QTest::newRow("echoed commands are no errors")
            << QByteArray("!include: \"inc dir/macros.nsh\" (UTF8)\n!insertmacro: Outer\nDetailPrint: \"x\"\nUsage: "
                          "this was printed by !echo\n")
            << QStringList{};
        QTest::newRow("byte order mark and lone CR")
            << QByteArray("\xEF\xBB\xBFProcessing\rInvalid command: \"X\"\rError in script \"a.nsi\" on line 1\r")
            << QStringList{R"(error a.nsi:1 @1,2: Invalid command: "X")"};
        QTest::newRow("script name taken from the report when none is given")
            << QByteArray(
                   "Processing script file: \"@DIR@/syntax.nsi\" (UTF8)\nwarning: !warning: w (inc dir/macros.nsh:8)\n")
            << QStringList{"!warning inc dir/macros.nsh:8 @1: w"};
        // One warning followed by 100000 parenthesised places: only the last one is taken as the
        // place, and the other 99999 stay in the text.
        QByteArray parentheses = "warning 1: x";
        for (int i = 0; i < 100000; ++i)
            parentheses += " (a:1)";
        QTest::newRow("a long line of would-be places")
            << parentheses << QStringList{"warning #1 a:1 @0: x" + QString(" (a:1)").repeated(99999)};
        // Quotes that never close must yield no problem.
        QTest::newRow("quotes without an end")
            << QByteArray("Error in script \"\"\"\" on line\n!include: error in script: \"\n") << QStringList{};
    }
    void readsOddReports()
    {
        QFETCH(QByteArray, report);
        QFETCH(QStringList, expected);
        // DirMark in a row becomes the copy's folder before reading and is put back afterwards, so
        // the expected strings do not depend on the temporary folder.
        report.replace(DirMark, fixtures().dir().toUtf8());
        // A report that names its own script gets no script path, so the reader has to take the
        // name from the report.
        const bool named = !report.contains("Processing script file");
        const ReportReading reading = readReport(report, named ? fixtures().script("syntax") : QString());
        QStringList got = describe(reading);
        for (QString &line : got)
            line.replace(fixtures().dir(), QString::fromUtf8(DirMark));
        QCOMPARE(got, expected);
    }

    void placeOfLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("expected");
        // Each row asks for the place of one 0-based line of the named fixture's report.
        QTest::newRow("error line") << "incerror" << 4 << "incerror.nsi:2";
        QTest::newRow("include line") << "incerror" << 3 << R"(inc dir/bröken "q" header.nsh:3)";
        // A line above the error line, inside the same problem, leads to the header's place rather
        // than the script's.
        QTest::newRow("explanation, inside a header") << "incerror" << 2 << R"(inc dir/bröken "q" header.nsh:3)";
        QTest::newRow("include not found") << "missinginc" << 2 << "missinginc.nsi:2";
        QTest::newRow("Usage: continued") << "usage" << 4 << "usage.nsi:4";
        QTest::newRow("macro line") << "macrochain" << 4 << "macrochain.nsi:4";
        QTest::newRow("warning in a header") << "macrochain" << 2 << "inc dir/macros.nsh:8";
        // A parenthesis inside a file name must not cut the place short.
        QTest::newRow("summary item, parenthesis in the name") << "warnings" << 25 << "inc dir/legacy (old).nsh:2";
        QTest::newRow("warning in a macro") << "warnings" << 4 << "-";
        QTest::newRow("warning without place") << "warnings" << 10 << "-";
        QTest::newRow("warnings as errors") << "wx" << 3 << "wx.nsi:4";
        QTest::newRow("error after reading the script") << "compilephase" << 4 << "-";
        QTest::newRow("8-bit report") << "eightbit" << 3 << "eightbit.nsi:3";
        QTest::newRow("plain line") << "syntax" << 1 << "-";
        // Indexes outside the lines that lead anywhere must give no place.
        QTest::newRow("before the first line") << "syntax" << -1 << "-";
        QTest::newRow("past the last line") << "syntax" << 4 << "-";
    }
    void placeOfLine()
    {
        QFETCH(QString, name);
        QFETCH(int, line);
        QFETCH(QString, expected);
        const auto place = placeOfReportLine(reportLines(fixtures().report(name)), line, fixtures().script(name));
        // An empty optional prints "-", just as an invalid place does.
        QCOMPARE(place ? describe(*place) : QStringLiteral("-"), expected);
    }

    // The pane's links and the problem list never disagree: a problem's first line leads to its
    // place, and a line of no problem leads nowhere.
    void linksAgreeWithProblems_data() { fixturesAreCurrent_data(); }
    void linksAgreeWithProblems()
    {
        QFETCH(QString, name);
        const QStringList lines = reportLines(fixtures().report(name));
        const ReportReading reading = readFixture(name);
        // Collects every line owned by any problem; only these may lead anywhere.
        QSet<qsizetype> used;
        for (const ReportProblem &p : reading.problems) {
            used.unite(QSet<qsizetype>(p.reportLines.begin(), p.reportLines.end()));
            // The place found from a problem's first line must equal the problem's own place, and
            // a missing one compares as a default ReportPlace.
            const auto place = placeOfReportLine(lines, p.reportLines.first(), fixtures().script(name));
            QCOMPARE(place.value_or(ReportPlace()), p.place);
        }
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (!used.contains(i))
                QVERIFY2(!placeOfReportLine(lines, i, fixtures().script(name)), qPrintable(lines[i]));
    }

    // A report cut anywhere (a stopped compile, the output cap) reads without harm, and what is
    // read stays inside what is there.
    void readsEveryCut_data() { fixturesAreCurrent_data(); }
    void readsEveryCut()
    {
        QFETCH(QString, name);
        const QByteArray whole = fixtures().report(name);
        // Every prefix from 0 bytes to the whole report is read. Cuts fall inside the UTF-8
        // letters of the folder and header names as well as between lines.
        for (qsizetype cut = 0; cut <= whole.size(); ++cut) {
            const QByteArray part = whole.left(cut);
            const QStringList lines = reportLines(part);
            for (const ReportProblem &p : readReport(part, fixtures().script(name)).problems) {
                QVERIFY(!p.reportLines.isEmpty());
                QVERIFY(std::is_sorted(p.reportLines.begin(), p.reportLines.end()));
                // Owned lines must lie within the lines the cut report has.
                QVERIFY2(p.reportLines.last() < lines.size(), qPrintable(describe(p)));
            }
            for (qsizetype i = 0; i < lines.size(); ++i)
                placeOfReportLine(lines, i, fixtures().script(name));
        }
    }

    void largeReport()
    {
        const QString script = fixtures().script("syntax");
        // Called with only the script, MakeLargeReport gives 85000 lines and 10000 warnings, as
        // the checks below expect.
        const QByteArray report = MakeLargeReport(script);
        const ReportReading reading = readReport(report, script);
        QCOMPARE(reading.warningCount(), 10000);
        QCOMPARE(reading.errorCount(), 0);
        // Each warning also owns its summary line.
        for (const ReportProblem &p : reading.problems)
            QCOMPARE(p.reportLines.size(), 2);
        QCOMPARE(reading.problems.last().place.file, script);
        // The last warning's summary line is the report's last line, index 84999.
        QCOMPARE(reading.problems.last().reportLines.last(), 85000 - 1);
        // The installer the report names ends up as a path in the copy's folder.
        QCOMPARE(reading.installer, fixtures().dir() + "/setup.exe");
    }

    void resolvePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        const QString dir = fixtures().dir();
        // Cleaning removes "..", so /opt/x/../a.nsh becomes /opt/a.nsh, and the script does not
        // matter for an absolute path.
        QTest::newRow("absolute") << "/opt/x/../a.nsh"
                                  << "/home/u/s.nsi"
                                  << "/opt/a.nsh";
        // A relative path is joined to the script's folder.
        QTest::newRow("relative to the script") << "inc dir/b.nsh"
                                                << "/home/u/s.nsi"
                                                << "/home/u/inc dir/b.nsh";
        // With no script, a relative path is left as it is.
        QTest::newRow("no script") << "b.nsh"
                                   << ""
                                   << "b.nsh";
        // A path whose UTF-8 bytes were read one byte per character is turned back into the real
        // path when that file exists. The next row, with no such file, keeps it as read.
        QTest::newRow("UTF-8 read byte by byte, file exists")
            << QString::fromLatin1((dir + "/syntax.nsi").toUtf8()) << "" << dir + "/syntax.nsi";
        QTest::newRow("UTF-8 read byte by byte, no file")
            << QString::fromLatin1("/tmp/\xc3\xbc.nsi") << "" << QString::fromLatin1("/tmp/\xc3\xbc.nsi");
        QTest::newRow("empty") << ""
                               << "/home/u/s.nsi"
                               << "";
    }
    void resolvePath()
    {
        QFETCH(QString, path);
        QFETCH(QString, script);
        QFETCH(QString, expected);
        QCOMPARE(resolveReportPath(path, script), expected);
    }
};

QTEST_GUILESS_MAIN(TstReportReader)
#include "tst_reportreader.moc"
