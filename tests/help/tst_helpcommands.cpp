#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "core/ProgramDir.h"
#include "help/HelpCommands.h"
#include "support/FakeHost.h"
#include "support/RecordingOpener.h"
#include "support/TestFiles.h"

namespace {
void touch(const QString &path, bool executable = false)
{
    writeFile(path, "#!/bin/sh\n", executable);
}
} // namespace

class TstHelpCommands : public QObject
{
    Q_OBJECT

    void checkMessage6(FakeHost &host, RecordingOpener &opener)
    {
        QVERIFY(opener.files.isEmpty());
        QCOMPARE(host.fakePrompter.messages.size(), 1);
        const MessageRequest box = host.fakePrompter.messages.first();
        QCOMPARE(box.text, QString("msg6"));
        QCOMPARE(box.caption, QString("tst_helpcommands"));
        QCOMPARE(box.icon, MsgIcon::None);
        QCOMPARE(box.buttons, MsgButtons::Ok);
    }

private slots:
    void cleanup() { setProgramDirOverride(QString()); }

    void editorHelp_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("present") << true;
        QTest::newRow("missing") << false;
    }
    void editorHelp()
    {
        QFETCH(bool, present);
        QTemporaryDir program, elsewhere;
        setProgramDirOverride(program.path());
        if (present)
            touch(program.filePath("Vellumix_Help.html"));
        // The user's current folder is wherever the last file dialog left it.
        const QString before = QDir::currentPath();
        QDir::setCurrent(elsewhere.path());
        FakeHost host;
        RecordingOpener opener;
        HelpCommands(host, opener).HelpActExecute();
        QDir::setCurrent(before);
        if (present) {
            QVERIFY(host.fakePrompter.messages.isEmpty());
            QCOMPARE(opener.files.size(), 1);
            QCOMPARE(opener.files[0].first, program.filePath("Vellumix_Help.html"));
        } else {
            checkMessage6(host, opener);
        }
    }

    void shippedHelpBesideTheProgram()
    {
        // The build puts the document beside the executables, this test's included.
        FakeHost host;
        RecordingOpener opener;
        HelpCommands(host, opener).HelpActExecute();
        QCOMPARE(opener.files.size(), 1);
        QCOMPARE(opener.files[0].first, QCoreApplication::applicationDirPath() + "/Vellumix_Help.html");
    }

    void nsisHelp_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("chm");
        QTest::addColumn<bool>("docs");
        QTest::addColumn<QString>("opened"); // empty: message 6
        QTest::newRow("NSIS.chm beside makensis") << true << true << true << "nsis/NSIS.chm";
        QTest::newRow("HTML manual") << true << false << true << "docs/Contents.html";
        QTest::newRow("no manual") << true << false << false << "";
        QTest::newRow("NSIS not found") << false << true << true << "";
    }
    void nsisHelp()
    {
        QFETCH(bool, installed);
        QFETCH(bool, chm);
        QFETCH(bool, docs);
        QFETCH(QString, opened);
        EnvGuard path("PATH"), named("VELLUMIX_MAKENSIS");
        qunsetenv("VELLUMIX_MAKENSIS");
        QTemporaryDir tmp;
        QDir().mkpath(tmp.filePath("nsis"));
        if (installed)
            touch(tmp.filePath("nsis/makensis"), true);
        if (chm)
            touch(tmp.filePath("nsis/NSIS.chm"));
        if (docs)
            touch(tmp.filePath("docs/Contents.html"));
        qputenv("PATH", tmp.filePath("nsis").toLocal8Bit());
        FakeHost host;
        RecordingOpener opener;
        HelpCommands(host, opener, createNsisLocator(), tmp.filePath("docs")).NsisHelpActExecute();
        if (opened.isEmpty()) {
            checkMessage6(host, opener);
        } else {
            QVERIFY(host.fakePrompter.messages.isEmpty());
            QCOMPARE(opener.files.size(), 1);
            QCOMPARE(opener.files[0].first, tmp.filePath(opened));
        }
    }

    void debianManualExists()
    {
        // The default manual folder is the one nsis-doc installs; its table of contents is the page opened.
        if (!QFileInfo::exists(QString::fromLatin1(DebianNsisDocsDir)))
            QSKIP("nsis-doc is not installed");
        QVERIFY(QFileInfo(QString::fromLatin1(DebianNsisDocsDir) + "/Contents.html").isFile());
    }

    void webPage()
    {
        FakeHost host;
        RecordingOpener opener;
        HelpCommands(host, opener).WebActExecute();
        QCOMPARE(opener.urls.size(), 1);
        QCOMPARE(opener.urls[0], QUrl(HelpCommands::WebPageAddress));
        QVERIFY(opener.urls[0].isValid());
        QCOMPARE(opener.urls[0].scheme(), QString("https"));
    }

    // Nothing to open a page or document with: the standard error box says what to install.
    void noBrowserSaysSo()
    {
        FakeHost host;
        RecordingOpener opener;
        opener.failure = "No web browser could open it. Install xdg-utils and a web browser.";
        HelpCommands(host, opener).WebActExecute();
        QCOMPARE(host.errors, QStringList({opener.failure}));
    }

    void helpDocumentCoversEveryCommand_data()
    {
        QTest::addColumn<QString>("caption");
        for (const char *caption : {"Open script",
                                    "Reopen...",
                                    "Save script",
                                    "Save script As...",
                                    "Close script",
                                    "Print",
                                    "Print Setup",
                                    "Undo",
                                    "Redo",
                                    "Find / Replace",
                                    "Copy",
                                    "Cut",
                                    "Paste",
                                    "Select all",
                                    "Compile script",
                                    "Test *.exe",
                                    "Insert color",
                                    "Insert file name",
                                    "Quote selection",
                                    "Templates",
                                    "InnoSetup Converter",
                                    "Bosnian",
                                    "English",
                                    "French",
                                    "German",
                                    "Russian",
                                    "Spain",
                                    "Select Font",
                                    "Editor Help",
                                    "Nsis Help",
                                    "Thornwick web page",
                                    "About",
                                    "Exit"})
            QTest::newRow(caption) << QString::fromLatin1(caption);
    }
    void helpDocumentCoversEveryCommand()
    {
        QFETCH(QString, caption);
        QFile file(QCoreApplication::applicationDirPath() + "/Vellumix_Help.html");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        QVERIFY2(html.contains(caption), qPrintable(caption));
    }
};

QTEST_MAIN(TstHelpCommands)
#include "tst_helpcommands.moc"
