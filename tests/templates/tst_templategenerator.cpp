/*
 * Checks generateTemplate using TemplateChoices built from short option words. It compares whole
 * scripts with hand-written expected files, line counts, runs of consecutive lines and texts that
 * must be absent, quoting of typed fields, and refusal of an empty name. When makensis is on the
 * PATH, further tests write the script into a temporary folder and compile it. Those tests check
 * the exit code, the installer file, the warning numbers and how makensis reads typed fields back.
 * choicesFrom and generate stop the run with qFatal on an unknown word or a refused template, so a
 * mistyped data row fails loudly.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "templates/TemplateGenerator.h"

namespace {

// The position in this list becomes compressorIndex; a typed compressor that is not in the list
// gets -1.
const QStringList Compressors = {QStringLiteral("zlib"), QStringLiteral("bzip2"), QStringLiteral("lzma")};

// Choices from words: an option's name checks it; "all" is every box with the "CheckBox" license
// choice, version 1, author, web site and lzma; key=value sets a field. The name is "Demo".
TemplateChoices choicesFrom(const QString &options)
{
    TemplateChoices c;
    c.name = QStringLiteral("Demo");
    // flags and flagNames must stay in the same order, because the name at index i switches
    // flags[i].
    bool *const flags[] = {&c.modern,     &c.uninstaller,   &c.icons,     &c.registry,        &c.shortcuts, &c.welcome,
                           &c.license,    &c.components,    &c.directory, &c.startMenu,       &c.noDisable, &c.finish,
                           &c.runProgram, &c.runNotChecked, &c.readme,    &c.readmeNotChecked};
    const QStringList flagNames = {"modern",  "uninstaller",   "icons",     "registry",        "shortcuts", "welcome",
                                   "license", "components",    "directory", "startmenu",       "nodisable", "finish",
                                   "run",     "runnotchecked", "readme",    "readmenotchecked"};
    for (const QString &word : options.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString key = word.section(QLatin1Char('='), 0, 0);
        const QString value = word.section(QLatin1Char('='), 1);
        if (word == QLatin1String("all")) {
            for (bool *flag : flags)
                *flag = *flag || flag != &c.modern;
            c.licenseChoice = LicenseChoice::CheckBox;
            c.version = QStringLiteral("1");
            c.author = QStringLiteral("Author");
            c.web = QStringLiteral("https://example.org");
            c.compressorIndex = 2;
            c.compressor = QStringLiteral("lzma");
        } else if (flagNames.contains(key)) {
            *flags[flagNames.indexOf(key)] = true;
        } else if (key == QLatin1String("radio")) {
            c.licenseChoice = LicenseChoice::RadioButtons;
        } else if (key == QLatin1String("checkbox")) {
            c.licenseChoice = LicenseChoice::CheckBox;
        } else if (key == QLatin1String("compressor")) {
            // Options are split on spaces, so '_' stands for a space. For example,
            // "compressor=/solid_lzma-é" gives "/solid lzma-é" with index -1.
            c.compressor = QString(value).replace(QLatin1Char('_'), QLatin1Char(' '));
            c.compressorIndex = Compressors.indexOf(c.compressor);
        } else if (key == QLatin1String("sections")) {
            // A value that is not a number gives 0 from toInt.
            c.sectionCount = value.toInt();
        } else if (key == QLatin1String("language")) {
            c.language = value;
        } else if (key == QLatin1String("version")) {
            c.version = value;
        } else if (key == QLatin1String("author")) {
            c.author = value;
        } else if (key == QLatin1String("web")) {
            c.web = value;
        } else {
            // qFatal ends the whole test program, not just the current row.
            qFatal("unknown option %s", qPrintable(word));
        }
    }
    return c;
}

QStringList generate(const QString &options)
{
    const GeneratedTemplate result = generateTemplate(choicesFrom(options));
    // A non-zero messageKey means the template was refused; see empty_name_is_refused for key 7
    // with no lines.
    if (result.messageKey != 0)
        qFatal("refused: %s", qPrintable(options));
    return result.lines;
}

// Where run stands in lines as consecutive lines, or -1.
qsizetype indexOfRun(const QStringList &lines, const QStringList &run)
{
    // The bound keeps each window inside the list. An empty run matches at index 0, so rows with
    // no run test only their absent texts.
    for (qsizetype i = 0; i + run.size() <= lines.size(); ++i) {
        if (lines.mid(i, run.size()) == run)
            return i;
    }
    return -1;
}

// An expected script, written by hand from the option tables; the file ends with one line break.
QString expectedScript(const QString &name)
{
    // EXPECTED_DIR is a string literal macro joined to the file name at compile time.
    QFile file(QStringLiteral(EXPECTED_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    QString text = QString::fromUtf8(file.readAll());
    // Dropping the final line break makes split('\n') give exactly the generated lines, with no
    // trailing empty entry.
    text.chop(1);
    return text;
}

// Writes the script as setup.nsi into folder and runs makensis there; the report.
QString compileIn(const QString &folder, const QString &makensis, const QStringList &script, int *exitCode)
{
    QFile file(folder + QStringLiteral("/setup.nsi"));
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write setup.nsi");
    file.write(script.join(QLatin1Char('\n')).toUtf8() + '\n');
    file.close();
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // -V2 limits makensis output to warnings and errors, which is what makensis_builds_it scans.
    process.start(makensis, {QStringLiteral("-V2"), QStringLiteral("setup.nsi")});
    process.waitForFinished(120000);
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAll());
}

// Real NSIS: the script with a real program file and license in place of the placeholders,
// compiled in a fresh folder. False when makensis fails or builds no installer; *report holds
// its output (-V4: each instruction with its arguments as makensis reads them).
bool compiles(QStringList script, QString *report)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return false;
    // The placeholder files give the rewritten File and license lines something real to pack.
    for (const char *name : {"Demo.exe", "License.txt"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("placeholder\n");
    }
    for (QString &line : script) {
        // Every File line is pointed at Demo.exe, whatever path the template wrote, and both
        // license forms are pointed at License.txt.
        if (line.startsWith(QLatin1String("File \"")))
            line = QStringLiteral("File \"Demo.exe\"");
        else if (line.startsWith(QLatin1String("!insertmacro MUI_PAGE_LICENSE")))
            line = QStringLiteral("!insertmacro MUI_PAGE_LICENSE \"License.txt\"");
        else if (line.startsWith(QLatin1String("LicenseData")))
            line = QStringLiteral("LicenseData \"License.txt\"");
    }
    QFile file(dir.filePath(QStringLiteral("setup.nsi")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(script.join(QLatin1Char('\n')).toUtf8() + '\n');
    file.close();

    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStandardPaths::findExecutable(QStringLiteral("makensis")),
                  {QStringLiteral("-V4"), QStringLiteral("setup.nsi")});
    const bool finished = process.waitForFinished(120000);
    *report = QString::fromUtf8(process.readAll());
    // Success also requires exactly one file matching *_Setup.exe in the fresh folder.
    const QStringList built = QDir(dir.path()).entryList({QStringLiteral("*_Setup.exe")}, QDir::Files);
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 && built.size() == 1;
}

} // namespace

class TstTemplateGenerator : public QObject
{
    Q_OBJECT

private slots:
    void wholeScript_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("expected");
        // Empty options give default choices, with only the name "Demo" set.
        QTest::newRow("initial state, classic") << QString() << expectedScript(QStringLiteral("initial-classic.nsi"));
        QTest::newRow("every option, modern")
            << QStringLiteral("all modern") << expectedScript(QStringLiteral("all-modern.nsi"));
    }
    void wholeScript()
    {
        QFETCH(QString, options);
        QFETCH(QString, expected);
        QCOMPARE(generate(options), expected.split(QLatin1Char('\n')));
    }

    void lineCount_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<int>("lines");
        QTest::newRow("initial state") << QString() << 17;
        // "modern" alone adds three lines to the initial 17.
        QTest::newRow("modern only") << QStringLiteral("modern") << 20;
        QTest::newRow("every option, modern") << QStringLiteral("all modern") << 81;
        QTest::newRow("every option, classic") << QStringLiteral("all") << 59;
        // Options only the modern form uses change nothing in the classic one.
        QTest::newRow("modern-only pages, classic")
            << QStringLiteral("welcome startmenu nodisable finish run readme web=w") << 18;
        QTest::newRow("three extra sections") << QStringLiteral("components sections=3") << 23;
        // Without components, the section count is ignored and the script keeps the initial 17
        // lines.
        QTest::newRow("section count without components") << QStringLiteral("sections=3") << 17;
    }
    void lineCount()
    {
        QFETCH(QString, options);
        QFETCH(int, lines);
        QCOMPARE(generate(options).size(), lines);
    }

    // run: lines that follow one another in the script; absent: texts no line contains.
    void lines_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<QStringList>("run");
        QTest::addColumn<QStringList>("absent");
        const QString nameLine = QStringLiteral("!define PRODUCT_NAME \"Demo\"");
        const QString c1 = QStringLiteral("Name \"${PRODUCT_NAME} ${PRODUCT_VERSION}\"");

        // The default compressor writes nothing, so the name define, one empty line and the Name
        // line follow one another directly.
        QTest::newRow("zlib writes no compressor")
            << QString() << QStringList{nameLine, "", c1} << QStringList{"SetCompressor"};
        QTest::newRow("bzip2 and its empty line")
            << QStringLiteral("compressor=bzip2") << QStringList{nameLine, "", "SetCompressor BZIP2", "", c1}
            << QStringList();
        // Only a to z are upper-cased: "lzma-é" becomes "LZMA-é", and "/solid" becomes "/SOLID".
        QTest::newRow("typed compressor, a to z upper-cased")
            << QStringLiteral("compressor=/solid_lzma-é") << QStringList{"", "SetCompressor /SOLID LZMA-é", ""}
            << QStringList();
        QTest::newRow("start menu, no disable")
            << QStringLiteral("modern startmenu nodisable") << QStringList{"!define MUI_STARTMENUPAGE_NODISABLE"}
            << QStringList{"MUI_STARTMENUPAGE_DEFAULTFOLDER"};
        QTest::newRow("start menu with a default folder")
            << QStringLiteral("modern startmenu")
            << QStringList{"!define MUI_STARTMENUPAGE_DEFAULTFOLDER \"${PRODUCT_NAME}\"",
                           "!define MUI_STARTMENUPAGE_REGISTRY_ROOT \"${PRODUCT_UNINST_ROOT_KEY}\"",
                           "!define MUI_STARTMENUPAGE_REGISTRY_KEY \"${PRODUCT_UNINST_KEY}\"",
                           "!define MUI_STARTMENUPAGE_REGISTRY_VALUENAME \"${PRODUCT_NAME}\"",
                           "Var StartMenuFolder",
                           "!insertmacro MUI_PAGE_STARTMENU Application $StartMenuFolder",
                           "!insertmacro MUI_PAGE_INSTFILES",
                           "!insertmacro MUI_LANGUAGE \"English\""}
            << QStringList{"MUI_STARTMENUPAGE_NODISABLE", "!define PRODUCT_UNINST"};
        QTest::newRow("install-files page before the finish page")
            << QStringLiteral("modern finish run")
            << QStringList{"!insertmacro MUI_PAGE_INSTFILES",
                           "!define MUI_FINISHPAGE_RUN \"$INSTDIR\\${PRODUCT_NAME}.exe\"",
                           "!insertmacro MUI_PAGE_FINISH"}
            << QStringList{"FINISHPAGE_RUN_NOTCHECKED", "FINISHPAGE_LINK"};
        // With an empty run, this row and the next check only that no finish-page line is written,
        // and in the classic form no MUI_ line either.
        QTest::newRow("run program without the finish page, modern")
            << QStringLiteral("modern run runnotchecked readme web=w") << QStringList() << QStringList{"FINISHPAGE"};
        QTest::newRow("run program without the finish page, classic")
            << QStringLiteral("run readme web=w") << QStringList() << QStringList{"FINISHPAGE", "MUI_"};
        QTest::newRow("license radio buttons, classic")
            << QStringLiteral("license radio")
            << QStringList{"LicenseForceSelection radiobuttons", "LicenseText \" \"",
                           "LicenseData \"${NSISDIR}\\License.txt\"", "ShowInstDetails show"}
            << QStringList{"MUI_LICENSEPAGE"};
        QTest::newRow("standard license, modern")
            << QStringLiteral("modern license")
            << QStringList{"!define MUI_LICENSEPAGE",
                           "!insertmacro MUI_PAGE_LICENSE \" \" ;write here path to license file"}
            << QStringList{"LicenseForceSelection", "MUI_LICENSEPAGE_"};
        QTest::newRow("typed language, classic")
            << QStringLiteral("language=Klingon")
            << QStringList{"LoadLanguageFile \"${NSISDIR}\\Contrib\\Language files\\Klingon.nlf\""} << QStringList();
        QTest::newRow("typed language, modern")
            << QStringLiteral("modern language=Klingon") << QStringList{"!insertmacro MUI_LANGUAGE \"Klingon\""}
            << QStringList();
        // Each extra section is numbered from 2 and follows the main section's SectionEnd
        // directly. One extra section is written even without sections=.
        QTest::newRow("second section right after the main one")
            << QStringLiteral("components uninstaller")
            << QStringList{"SectionEnd", "Section \"2\"", "SectionEnd", "Section \"Uninstall\""}
            << QStringList{"Section \"3\""};
        QTest::newRow("three extra sections")
            << QStringLiteral("components sections=3")
            << QStringList{"SectionEnd", "Section \"2\"", "SectionEnd", "Section \"3\"",
                           "SectionEnd", "Section \"4\"", "SectionEnd"}
            << QStringList{"Section \"5\""};
        QTest::newRow("uninstaller section is the uninstaller's")
            << QStringLiteral("uninstaller")
            << QStringList{"WriteUninstaller \"$INSTDIR\\${PRODUCT_NAME}_Uninst.exe\"", "SectionEnd",
                           "Section \"Uninstall\""}
            << QStringList{"Section \"Uninst\"", "WriteRegStr", "PRODUCT_UNINST_KEY"};
        // The version is empty here: the DisplayVersion line is still written, while neither the
        // version define nor the web-site define is.
        QTest::newRow("empty version keeps the lines that use it")
            << QStringLiteral("registry uninstaller")
            << QStringList{"WriteRegStr ${PRODUCT_UNINST_ROOT_KEY} \"${PRODUCT_UNINST_KEY}\" \"DisplayVersion\" "
                           "\"${PRODUCT_VERSION}\""}
            << QStringList{"!define PRODUCT_VERSION", "!define PRODUCT_WEB_SITE"};
    }
    void lines()
    {
        QFETCH(QString, options);
        QFETCH(QStringList, run);
        QFETCH(QStringList, absent);
        const QStringList script = generate(options);
        // On failure the whole generated script is printed, which is easier to read than the row's
        // run.
        QVERIFY2(indexOfRun(script, run) >= 0, qPrintable(script.join(QLatin1Char('\n'))));
        for (const QString &text : absent) {
            for (const QString &line : script)
                QVERIFY2(!line.contains(text), qPrintable(line));
        }
    }

    void without_components_the_main_section_ends_alone()
    {
        const QStringList script = generate(QStringLiteral("uninstaller"));
        const qsizetype uninstall = script.indexOf(QStringLiteral("Section \"Uninstall\""));
        QVERIFY(uninstall > 0);
        // Only the main section's SectionEnd comes before the uninstaller section, and it is the
        // line just above it.
        QCOMPARE(script.mid(0, uninstall).count(QStringLiteral("SectionEnd")), 1);
        QCOMPARE(script.at(uninstall - 1), QStringLiteral("SectionEnd"));
    }

    // A field is written as a quoted NSIS string holds it; a '$' stays as typed.
    void fields_are_nsis_strings_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("quote") << QStringLiteral("My \"Best\" App")
                               << QStringLiteral("!define PRODUCT_NAME \"My $\\\"Best$\\\" App\"");
        QTest::newRow("quote at the end") << QStringLiteral("2\"") << QStringLiteral("!define PRODUCT_NAME \"2$\\\"\"");
        QTest::newRow("blanks are a name") << QStringLiteral("  ") << QStringLiteral("!define PRODUCT_NAME \"  \"");
        QTest::newRow("backslash and dollar")
            << QStringLiteral("C:\\$x $$ ${N}") << QStringLiteral("!define PRODUCT_NAME \"C:\\$x $$ ${N}\"");
        QTest::newRow("single quote and backquote")
            << QStringLiteral("Tom's `x`") << QStringLiteral("!define PRODUCT_NAME \"Tom's `x`\"");
        QTest::newRow("tab and a pasted line break")
            << QStringLiteral("a\tb\r\nc") << QStringLiteral("!define PRODUCT_NAME \"a$\\tb$\\r$\\nc\"");
        // Shows that a very long name is written whole, not cut.
        const QString longName(100000, QLatin1Char('n'));
        QTest::newRow("100,000 characters") << longName << QStringLiteral("!define PRODUCT_NAME \"%1\"").arg(longName);
    }
    void fields_are_nsis_strings()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        TemplateChoices c;
        c.name = name;
        c.version = name;
        c.modern = true;
        const GeneratedTemplate result = generateTemplate(c);
        QCOMPARE(result.messageKey, 0);
        QCOMPARE(result.lines.at(2), expected);
        QCOMPARE(result.lines.at(3), QString(expected).replace(QLatin1String("NAME"), QLatin1String("VERSION")));
    }

    void empty_name_is_refused()
    {
        TemplateChoices c = choicesFrom(QStringLiteral("all modern"));
        c.name.clear();
        const GeneratedTemplate result = generateTemplate(c);
        QCOMPARE(result.messageKey, 7);
        QVERIFY(result.lines.isEmpty());
    }

    // With no quote in a field, every line's quotes come in pairs.
    void quotes_pair_up_data()
    {
        QTest::addColumn<QString>("options");
        // sections=100 makes many generated section lines, and each one is checked.
        for (const char *options : {"", "modern", "all", "all modern", "all modern radio", "modern license welcome",
                                    "registry uninstaller shortcuts icons", "components sections=100 compressor=bzip2"})
            QTest::newRow(options) << QString::fromLatin1(options);
    }
    void quotes_pair_up()
    {
        QFETCH(QString, options);
        // Each escaped quote $\" still holds one quote character, so lines with escapes would
        // break this count; hence the rule of no quote in a field.
        for (const QString &line : generate(options))
            QVERIFY2(line.count(QLatin1Char('"')) % 2 == 0, qPrintable(line));
    }

    // Real NSIS: with the program file beside the script and a license in place of the
    // placeholders, makensis builds an installer. Its only warnings are those expected: an empty Version leaves
    // ${PRODUCT_VERSION} undefined in the Name line (6000).
    void makensis_builds_it_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<QList<int>>("warnings");
        // An empty list means any warning at all fails the row.
        const QList<int> none;
        QTest::newRow("every option, modern") << QStringLiteral("all modern") << none;
        QTest::newRow("every option, classic") << QStringLiteral("all") << none;
        QTest::newRow("initial state") << QString() << QList<int>{6000};
        QTest::newRow("modern only") << QStringLiteral("modern version=1") << none;
        QTest::newRow("start menu with its registry keys")
            << QStringLiteral("modern startmenu registry uninstaller version=1 author=A web=w") << none;
        QTest::newRow("classic license, sections, bzip2")
            << QStringLiteral("license radio components sections=3 directory icons compressor=bzip2 version=1") << none;
        QTest::newRow("modern welcome to finish")
            << QStringLiteral("modern welcome license finish run readme version=1 web=https://example.org") << none;
        QTest::newRow("modern in German")
            << QStringLiteral("modern license radio components directory uninstaller language=German version=1")
            << none;
        QTest::newRow("classic in Simplified Chinese")
            << QStringLiteral("shortcuts uninstaller registry language=SimpChinese version=1 author=A web=w") << none;
    }
    // Typed fields with quotes and the like: makensis takes the script and names the installer
    // with the text as typed.
    void makensis_takes_typed_fields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("web");
        QTest::newRow("quotes everywhere") << QStringLiteral("My \"Best\" App") << QStringLiteral("1 \"beta\"")
                                           << QStringLiteral("\"Q\" Ltd") << QStringLiteral("https://e.org/?q=\"a\"");
        QTest::newRow("quote last") << QStringLiteral("App\"") << QStringLiteral("\"") << QStringLiteral("A\"")
                                    << QStringLiteral("w\"");
        QTest::newRow("dollars and backslashes") << QStringLiteral("Cost $$5 for $INSTDIR") << QStringLiteral("1.0")
                                                 << QStringLiteral("C:\\Team\\") << QStringLiteral("${NSIS_VERSION}");
        QTest::newRow("quotes of other kinds") << QStringLiteral("Tom's `App`") << QStringLiteral("1")
                                               << QStringLiteral("O'Neil") << QStringLiteral("`w`");
    }
    void makensis_takes_typed_fields()
    {
        QFETCH(QString, name);
        QFETCH(QString, version);
        QFETCH(QString, author);
        QFETCH(QString, web);
        // "all modern" writes every line that uses the four fields, and the fields are then
        // replaced by the row's text.
        TemplateChoices c = choicesFrom(QStringLiteral("all modern"));
        c.name = name;
        c.version = version;
        c.author = author;
        c.web = web;
        // The choices are built before the skip, so the option setup itself is checked even where
        // makensis is missing.
        if (QStandardPaths::findExecutable(QStringLiteral("makensis")).isEmpty())
            QSKIP("makensis is not installed");
        QString report;
        QVERIFY2(compiles(generateTemplate(c).lines, &report), qPrintable(report));
        // makensis reads the quotes back; '$' stays as it was typed.
        QVERIFY2(report.contains(QStringLiteral("Name: \"%1 %2\"").arg(name, version)), qPrintable(report));
    }

    void makensis_builds_it()
    {
        QFETCH(QString, options);
        QFETCH(QList<int>, warnings);
        const QString makensis = QStandardPaths::findExecutable(QStringLiteral("makensis"));
        if (makensis.isEmpty())
            QSKIP("makensis is not installed");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const char *name : {"Demo.exe", "License.txt"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("placeholder\n");
        }

        // Unlike compiles(), the File line is kept as generated. With the name Demo it names
        // Demo.exe, which lies beside the script.
        QStringList script = generate(options);
        for (QString &line : script) {
            if (line.startsWith(QLatin1String("!insertmacro MUI_PAGE_LICENSE")))
                line = QStringLiteral("!insertmacro MUI_PAGE_LICENSE \"License.txt\"");
            else if (line.startsWith(QLatin1String("LicenseData")))
                line = QStringLiteral("LicenseData \"License.txt\"");
        }
        int exitCode = -1;
        const QString report = compileIn(dir.path(), makensis, script, &exitCode);
        QVERIFY2(exitCode == 0, qPrintable(report));
        QVERIFY2(QFile::exists(dir.filePath(QStringLiteral("Demo_Setup.exe"))), qPrintable(report));
        QList<int> seen;
        static const QRegularExpression warning(QStringLiteral("warning (\\d+):"));
        // The distinct warning numbers are collected in the order they first appear; the
        // comparison with the expected list depends on that order.
        for (auto match = warning.globalMatch(report); match.hasNext();) {
            const int number = match.next().captured(1).toInt();
            if (!seen.contains(number))
                seen << number;
        }
        QVERIFY2(seen == warnings, qPrintable(report));
    }

    // Until the user names a program, makensis stops at the program line instead of packing the
    // script's whole folder (the installers of earlier builds too).
    void makensis_stops_at_the_missing_program()
    {
        const QString makensis = QStandardPaths::findExecutable(QStringLiteral("makensis"));
        if (makensis.isEmpty())
            QSKIP("makensis is not installed");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A stale installer with the expected name sits in the folder, so the test can check that
        // makensis stops at the File line and does not pack the folder.
        QFile earlier(dir.filePath(QStringLiteral("Demo_Setup.exe")));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("an installer of an earlier build\n");
        earlier.close();
        const QStringList script = generate(QStringLiteral("modern version=1"));
        // indexOf is zero-based and makensis counts lines from 1, hence the +1. A missing line
        // gives -1 + 1 = 0, which fails the next check.
        const int programLine =
            int(script.indexOf(QStringLiteral("File \"${PRODUCT_NAME}.exe\" ;write here path to your program file")))
            + 1;
        QVERIFY(programLine > 0);

        int exitCode = -1;
        const QString report = compileIn(dir.path(), makensis, script, &exitCode);
        QVERIFY2(exitCode != 0, qPrintable(report));
        // Demo.exe is not created in this test, so the File line finds nothing.
        QVERIFY2(report.contains(QStringLiteral("File: \"Demo.exe\" -> no files found.")), qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("setup.nsi\" on line %1").arg(programLine)), qPrintable(report));
    }
};

// These tests show no widgets, so QTEST_GUILESS_MAIN runs them with a QCoreApplication.
QTEST_GUILESS_MAIN(TstTemplateGenerator)
#include "tst_templategenerator.moc"
