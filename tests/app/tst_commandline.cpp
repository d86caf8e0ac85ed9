/*
 * A table-driven test of parseCommandLine with /work/dir as the working folder. Names are made
 * absolute and cleaned, a leading dash is an error unless it comes after --, only the first file
 * is opened and the rest are reported as ignored, and --help is recognised. When an error is
 * expected, only its text is checked.
 */
#include <QtTest>

#include "app/CommandLine.h"

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void parses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("ignored");
        QTest::addColumn<QString>("error"); // a part of the message; empty: none
        QTest::addColumn<bool>("help");
        const QStringList none;
        QTest::newRow("nothing") << none << none << none << "" << false;
        QTest::newRow("absolute") << QStringList{"/srv/a.nsi"} << QStringList{"/srv/a.nsi"} << none << "" << false;
        QTest::newRow("relative") << QStringList{"sub/a.nsi"} << QStringList{"/work/dir/sub/a.nsi"} << none << ""
                                  << false;
        // ../ from /work/dir resolves to /work, so the path is cleaned, not kept as given.
        QTest::newRow("dot dot") << QStringList{"../b.nsh"} << QStringList{"/work/b.nsh"} << none << "" << false;
        QTest::newRow("blanks and quotes") << QStringList{"my \"best\" it's.nsi"}
                                           << QStringList{"/work/dir/my \"best\" it's.nsi"} << none << "" << false;
        QTest::newRow("non-ASCII") << QStringList{QStringLiteral("Überblick ñ Ж.nsi")}
                                   << QStringList{QStringLiteral("/work/dir/Überblick ñ Ж.nsi")} << none << "" << false;
        QTest::newRow("dash after --") << QStringList{"--", "-x.nsi"} << QStringList{"/work/dir/-x.nsi"} << none << ""
                                       << false;
        // After --, a dash name and even a second -- are file names.
        QTest::newRow("-- twice") << QStringList{"--", "--"} << QStringList{"/work/dir/--"} << none << "" << false;
        // The error suggests the -- form for the same name.
        QTest::newRow("dash as option") << QStringList{"-x.nsi"} << none << none << "vellumix -- -x.nsi" << false;
        QTest::newRow("long option") << QStringList{"--verbose", "a.nsi"} << none << none << "'--verbose'" << false;
        QTest::newRow("empty name") << QStringList{""} << none << none << "empty file name" << false;
        QTest::newRow("help") << QStringList{"--help"} << none << none << "" << true;
        // Only the first name is opened; the second is listed as ignored.
        QTest::newRow("two files") << QStringList{"a.nsi", "/b.nsi"} << QStringList{"/work/dir/a.nsi"}
                                   << QStringList{"/b.nsi"} << "" << false;
        // A trailing slash is dropped.
        QTest::newRow("folder") << QStringList{"/srv/"} << QStringList{"/srv"} << none << "" << false;
    }
    void parses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, files);
        QFETCH(QStringList, ignored);
        QFETCH(QString, error);
        QFETCH(bool, help);
        const CommandLine line = parseCommandLine(arguments, QStringLiteral("/work/dir"));
        // Checks both ways: an error exactly when one is expected, and that it contains the
        // expected part; an empty part is contained in any text.
        QCOMPARE(line.error.isEmpty(), error.isEmpty());
        QVERIFY2(line.error.contains(error), qPrintable(line.error));
        // With an error, files, ignored and help are not compared.
        if (!error.isEmpty())
            return;
        QCOMPARE(line.files, files);
        QCOMPARE(line.ignored, ignored);
        QCOMPARE(line.help, help);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
