/*
 * Tests scriptStandsAlone, which decides from script text whether it can be compiled by itself.
 * Keywords count only as commands in live code, not inside comments, strings, continued lines or
 * arguments. The file also tests saving and loading the main script chosen for a file in an INI
 * settings file. The settings file and its directories are made on first save, unrelated keys
 * survive, and saving a default choice clears the stored one.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "build/MainScript.h"
#include "core/IniFile.h"

Q_DECLARE_METATYPE(MainScriptChoice)

class TstMainScript : public QObject
{
    Q_OBJECT
private slots:
    // Whether a script reached from another compiles alone: what makensis needs of it, read past
    // comments, strings and continued lines.
    void standsAlone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("alone");
        // Section, SectionGroup, OutFile and the MementoSection macro each suffice, in any case
        // and with indentation.
        QTest::newRow("a section") << "Name x\nSection \"Main\"\nSectionEnd\n" << true;
        QTest::newRow("an indented section, other case") << "  section /o -hidden\n  sectionend" << true;
        QTest::newRow("a section group") << "SectionGroup /e G\nSectionGroupEnd\n" << true;
        QTest::newRow("an installer name") << "!include x.nsh\nOutFile \"setup.exe\"\n" << true;
        QTest::newRow("a memento section") << "${MementoSection} \"A\" SecA\n${MementoSectionEnd}\n" << true;
        // Bare CR line breaks separate lines as well.
        QTest::newRow("CR line breaks") << "Name x\rSection\rSectionEnd" << true;
        // Functions, macros and defines alone are not enough to compile.
        QTest::newRow("functions only") << "Function Helper\n  DetailPrint hi\nFunctionEnd\n" << false;
        QTest::newRow("macros and defines") << "!define X 1\n!macro M\n  Nop\n!macroend\n" << false;
        QTest::newRow("in a line comment") << "; Section\n# OutFile x.exe\n" << false;
        QTest::newRow("in a block comment") << "/* notes\nSection\nSectionEnd */\n" << false;
        // The continued line joins Section to DetailPrint, making it an argument rather than a
        // command.
        QTest::newRow("a continued line") << "DetailPrint \\\n  Section\n" << false;
        QTest::newRow("in a string over lines") << "DetailPrint \"one\\\nSection\"\n" << false;
        // A keyword counts only as the first word of a line, not after !insertmacro or as an
        // operand.
        QTest::newRow("as an argument") << "!insertmacro Section\nStrCpy $0 OutFile\n" << false;
        QTest::newRow("empty") << "" << false;
    }
    void standsAlone()
    {
        QFETCH(QString, text);
        QFETCH(bool, alone);
        QCOMPARE(scriptStandsAlone(text), alone);
    }

    // Kept and read back for any path, in a settings file made when needed; other keys stay.
    void keptPerFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<MainScriptChoice>("choice");
        QTest::newRow("a main script") << "inc/helpers.nsh" << MainScriptChoice::of("/work/main.nsi");
        QTest::newRow("alone") << "inc/helpers.nsh" << MainScriptChoice::alone();
        // Brackets, equals signs, semicolons, quotes and non-ASCII letters in both paths must not
        // break the INI file.
        QTest::newRow("paths the file could break")
            << "a=b; [x] ünï \"q\".nsh" << MainScriptChoice::of("/tmp/[main]=1; ü \"q\".nsi");
    }
    void keptPerFile()
    {
        QFETCH(QString, file);
        QFETCH(MainScriptChoice, choice);
        QTemporaryDir dir;
        // The settings file lies in directories that do not exist yet; loading then gives the
        // default choice.
        const QString ini = dir.filePath("config/vellumix/options.ini");
        const QString header = dir.filePath(file);
        QCOMPARE(loadMainScript(ini, header), MainScriptChoice());
        QString error;
        // A first save creates the file; an unrelated key is then added to check that later saves
        // keep it.
        QVERIFY2(saveMainScript(ini, header, MainScriptChoice::of("/elsewhere.nsi"), &error), qPrintable(error));
        IniFile settings;
        QVERIFY(settings.load(ini));
        settings.setValue("Options", "FontSize", "12");
        QVERIFY(settings.save(ini));

        QVERIFY2(saveMainScript(ini, header, choice, &error), qPrintable(error));
        QCOMPARE(loadMainScript(ini, header), choice);
        // A file with nothing stored reads back as the default choice.
        QCOMPARE(loadMainScript(ini, dir.filePath("other.nsh")), MainScriptChoice());
        QVERIFY(settings.load(ini));
        QCOMPARE(settings.value("Options", "FontSize"), QStringLiteral("12"));

        // Saving the default choice clears the stored one, and loading gives the default again.
        QVERIFY(saveMainScript(ini, header, MainScriptChoice(), &error));
        QCOMPARE(loadMainScript(ini, header), MainScriptChoice());
    }
};

QTEST_GUILESS_MAIN(TstMainScript)
#include "tst_mainscript.moc"
