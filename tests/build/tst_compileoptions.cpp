/*
 * Tests how CompileOptions turns symbols, verbosity, warnings-as-errors, input charset and extra
 * commands into makensis arguments, and which charset names it accepts. They also cover how
 * options are saved and loaded per script in an INI settings file. Saving may leave other
 * sections, other scripts and the file's bytes untouched. Other checks are that nothing is created
 * without an existing file, and that an oversized value is refused without writing. A last test
 * runs the installed compiler with the generated arguments, then feeds its output through
 * readReport, buildFactsOf and buildSummary.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "build/BuildSummary.h"
#include "build/CompileOptions.h"
#include "build/NsisLocator.h"
#include "build/ProcessRunner.h"
#include "build/ReportReader.h"
#include "core/IniFile.h"
#include "support/RunAndWait.h"
#include "support/TestFiles.h"

Q_DECLARE_METATYPE(CompileOptions)

namespace {
// Fills every field, with quotes, a semicolon, brackets and an equals sign in one value and an
// empty value for DEBUG. It stresses both argument building and INI storage.
CompileOptions everything()
{
    CompileOptions o;
    o.defines = {{"VERSION", "2.0"}, {"NAME", "My \"Quoted\" App; [x]=y"}, {"DEBUG", ""}};
    o.verbosity = 4;
    o.warningsAsErrors = true;
    o.inputCharset = "CP1252";
    o.commands = {"OutFile \"my setup.exe\"", "SetCompressor /SOLID lzma"};
    return o;
}

// Gives an empty array when the file cannot be opened, so a missing file compares unequal to any
// non-empty expected content.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TstCompileOptions : public QObject
{
    Q_OBJECT
private slots:
    void arguments_data()
    {
        QTest::addColumn<CompileOptions>("options");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("none: the command line stays") << CompileOptions() << QStringList{};
        CompileOptions o;
        // Verbosity 0 still yields -V0, so an unset verbosity must differ from 0; 7 below is
        // dropped rather than passed on.
        o.verbosity = 0;
        QTest::newRow("verbosity 0") << o << QStringList{"-V0"};
        o = {};
        o.verbosity = 7;
        QTest::newRow("verbosity out of range") << o << QStringList{};
        o = {};
        // A blank name is skipped and a padded name is trimmed, while the value keeps its spaces.
        // An empty value gives -DDEBUG with no "=". Quotes stay unescaped because each symbol is
        // its own argument.
        o.defines = {{"NAME", "My \"App\" 2"}, {"DEBUG", ""}, {"  ", "ignored"}, {" PADDED ", " kept "}};
        QTest::newRow("symbols, one argument each")
            << o << QStringList{"-DNAME=My \"App\" 2", "-DDEBUG", "-DPADDED= kept "};
        o = {};
        // A whitespace-only command is dropped; the others are passed as -X followed by the text.
        o.commands = {"OutFile \"x y.exe\"", "   "};
        QTest::newRow("commands, blank ones dropped") << o << QStringList{"-XOutFile \"x y.exe\""};
        o = {};
        // The charset takes two separate arguments, the switch and the name.
        o.inputCharset = "UTF16LE";
        QTest::newRow("charset") << o << QStringList{"-INPUTCHARSET", "UTF16LE"};
        // Order is verbosity, charset, -WX, then symbols in list order, then commands in list
        // order.
        QTest::newRow("all, in the compiler's order") << everything()
                                                      << QStringList{"-V4",
                                                                     "-INPUTCHARSET",
                                                                     "CP1252",
                                                                     "-WX",
                                                                     "-DVERSION=2.0",
                                                                     "-DNAME=My \"Quoted\" App; [x]=y",
                                                                     "-DDEBUG",
                                                                     "-XOutFile \"my setup.exe\"",
                                                                     "-XSetCompressor /SOLID lzma"};
    }
    void arguments()
    {
        QFETCH(CompileOptions, options);
        QFETCH(QStringList, expected);
        QCOMPARE(options.arguments(), expected);
        // For each row, isEmpty must be true exactly when no arguments are produced.
        QCOMPARE(options.isEmpty(), expected.isEmpty());
    }

    void charsets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        // Names are accepted regardless of case, and a CP code page needs a number after it.
        QTest::newRow("UTF8") << "UTF8" << true;
        QTest::newRow("lower case") << "utf16le" << true;
        QTest::newRow("code page") << "CP866" << true;
        QTest::newRow("code page without number") << "CP" << false;
        QTest::newRow("other") << "Latin-1" << false;
    }
    void charsets()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(CompileOptions::isValidCharset(name), valid);
    }

    // Kept per script; any path and any value comes back as it was, whatever the file's encoding.
    void storedRoundTrip_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QByteArray>("existing"); // options.ini before
        // An empty QByteArray writes an empty settings file before the save.
        QTest::newRow("plain") << "setups/demo.nsi" << QByteArray();
        QTest::newRow("INI characters in the path") << "a=b [c]; d#e/s.nsi" << QByteArray();
        QTest::newRow("non-ASCII path, UTF-8 file")
            << QString::fromUtf8("Юрий/日本 ü.nsi") << QByteArray("[Language]\nCurrentLang=english\n");
        // The existing value is an 8-bit byte that is not valid UTF-8, so the save must cope with
        // a file that is not UTF-8.
        QTest::newRow("non-ASCII path, 8-bit file")
            << QString::fromUtf8("Юрий/日本 ü.nsi") << QByteArray("[Options]\nFontName=Caf\xe9\n");
        // CRLF line breaks and a leading blank line in the existing file.
        QTest::newRow("quotes and blanks in the path") << " \"q\" dir /s .nsi" << QByteArray("\r\n[MRU]\r\n0=x\r\n");
    }
    void storedRoundTrip()
    {
        QFETCH(QString, script);
        QFETCH(QByteArray, existing);
        QTemporaryDir tmp;
        const QString ini = tmp.filePath("options.ini");
        writeFile(ini, existing);
        const QString path = tmp.filePath(script);
        CompileOptions options = everything();
        // Backslashes, quotes, a tab, a newline, an emoji and outer spaces must all survive
        // storage unchanged.
        options.defines << CompileOptions::Define{"PATH", "C:\\Program Files\\\"x\"\\"};
        options.defines << CompileOptions::Define{"WORDS", QString::fromUtf8("  tab\there, line\nbreak, 😀 ")};

        QString error;
        QVERIFY2(saveCompileOptions(ini, path, options, &error), qPrintable(error));
        QCOMPARE(loadCompileOptions(ini, path), options);
        // Another script, and the settings that were there, are untouched.
        QCOMPARE(loadCompileOptions(ini, tmp.filePath("other.nsi")), CompileOptions());
        // The existing bytes are parsed as Latin-1. Each key that was there must read back the
        // same value after the save.
        IniFile before, after;
        before.parse(QString::fromLatin1(existing));
        QVERIFY(after.load(ini));
        for (const QString &section : before.sectionNames())
            for (const QString &key : before.keys(section))
                QCOMPARE(after.value(section, key), before.value(section, key));
    }

    void notWrittenWithoutSettingsFile()
    {
        QTemporaryDir tmp;
        const QString ini = tmp.filePath("options.ini");
        // With no settings file the save reports success yet creates nothing, and loading then
        // gives default options.
        QVERIFY(saveCompileOptions(ini, tmp.filePath("a.nsi"), everything()));
        QVERIFY(!QFileInfo::exists(ini));
        QCOMPARE(loadCompileOptions(ini, tmp.filePath("a.nsi")), CompileOptions());
    }

    void emptyOptionsLeaveTheFileAlone()
    {
        QTemporaryDir tmp;
        const QString ini = tmp.filePath("options.ini");
        writeFile(ini, "[Options]\nFontSize=10\n");
        // Saving empty options for a script with nothing stored leaves the file byte for byte as
        // it was.
        QVERIFY(saveCompileOptions(ini, tmp.filePath("a.nsi"), CompileOptions()));
        QCOMPARE(readBytes(ini), QByteArray("[Options]\nFontSize=10\n"));
    }

    void shrinkingAndClearing()
    {
        QTemporaryDir tmp;
        const QString ini = tmp.filePath("options.ini");
        const QString script = tmp.filePath("a.nsi");
        // An existing empty file is enough for saving to write.
        writeFile(ini, "");
        QVERIFY(saveCompileOptions(ini, script, everything()));

        CompileOptions fewer;
        fewer.defines = {{"ONLY", "1"}};
        // Saving fewer options replaces the earlier set; no verbosity, charset or commands from
        // everything() remain.
        QVERIFY(saveCompileOptions(ini, script, fewer));
        QCOMPARE(loadCompileOptions(ini, script), fewer);

        QVERIFY(saveCompileOptions(ini, script, CompileOptions()));
        QCOMPARE(loadCompileOptions(ini, script), CompileOptions());
    }

    // Paths differing only in case are stored and read back as separate scripts.
    void scriptsDifferingInCase()
    {
        QTemporaryDir tmp;
        const QString ini = tmp.filePath("options.ini");
        writeFile(ini, "");
        CompileOptions upper, lower;
        upper.defines = {{"WHICH", "upper"}};
        lower.defines = {{"WHICH", "lower"}};
        QVERIFY(saveCompileOptions(ini, tmp.filePath("Setup.nsi"), upper));
        QVERIFY(saveCompileOptions(ini, tmp.filePath("setup.nsi"), lower));
        QCOMPARE(loadCompileOptions(ini, tmp.filePath("Setup.nsi")), upper);
        QCOMPARE(loadCompileOptions(ini, tmp.filePath("setup.nsi")), lower);
        // The same file by another spelling of its path.
        QCOMPARE(loadCompileOptions(ini, tmp.filePath("x/../setup.nsi")), lower);
    }

    void valueTooLongIsRefused()
    {
        QTemporaryDir tmp;
        const QString ini = tmp.filePath("options.ini");
        writeFile(ini, "[Options]\n");
        CompileOptions options;
        // A 3000-character command makes the save fail with a "too long" message, and the file
        // keeps its earlier bytes.
        options.commands = {QString(3000, QLatin1Char('x'))};
        QString error;
        QVERIFY(!saveCompileOptions(ini, tmp.filePath("a.nsi"), options, &error));
        QVERIFY2(error.contains("too long"), qPrintable(error));
        QCOMPARE(readBytes(ini), QByteArray("[Options]\n"));
    }

    // The options reach the real compiler the way Compile runs it: a symbol the script needs.
    void compilesWithSymbol_data()
    {
        QTest::addColumn<bool>("defined");
        QTest::newRow("without VERSION") << false;
        QTest::newRow("with VERSION=2") << true;
    }
    void compilesWithSymbol()
    {
        QFETCH(bool, defined);
        // The compiler is looked up on the path; without it the test is skipped rather than
        // failed.
        const auto install = PathNsisLocator().find();
        if (!install)
            QSKIP("makensis is not installed");
        QTemporaryDir tmp;
        // A directory with a space checks that the script path reaches the compiler as one
        // argument.
        const QString script = tmp.filePath("my setups/version.nsi");
        writeFile(script,
                  readBytes(qEnvironmentVariable("VX_SOURCE_DIR") + "/tests/build/fixtures/reports/version.nsi"));
        CompileOptions options;
        if (defined)
            options.defines = {{"VERSION", "2"}};

        ProcessRunner runner;
        // The script path is appended after all options, and the compiler runs in its install
        // directory.
        const auto result = runAndWait(runner, install->makensis, options.arguments() << script, install->dir);
        const ReportReading reading = readReport(result.output, script);
        // A fixed 1200 ms makes the summary's time predictable as 1.2 s.
        const QString summary = buildSummary(buildFactsOf(buildOutcomeOf(result), reading, 1200));
        if (defined) {
            QCOMPARE(buildOutcomeOf(result), BuildOutcome::Built);
            // With VERSION=2 the expected installer is version-2.exe next to the script.
            QCOMPARE(reading.installer, tmp.filePath("my setups/version-2.exe"));
            QVERIFY(QFileInfo(reading.installer).isFile());
            QVERIFY2(
                QRegularExpression(R"(^Built version-2\.exe \(\d+\.\d KiB\) in 1\.2 s$)").match(summary).hasMatch(),
                qPrintable(summary));
        } else {
            // Without the symbol the compiler must fail with exactly one ScriptError placed in the
            // script.
            QCOMPARE(buildOutcomeOf(result), BuildOutcome::Failed);
            QCOMPARE(reading.problems.size(), 1);
            QCOMPARE(reading.problems[0].kind, ReportProblem::Kind::ScriptError);
            QCOMPARE(reading.problems[0].place, (ReportPlace{script, 2}));
            QCOMPARE(summary, "Failed: 1 error");
        }
    }
};

QTEST_GUILESS_MAIN(TstCompileOptions)
#include "tst_compileoptions.moc"
