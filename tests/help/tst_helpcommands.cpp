/*
 * Tests HelpCommands against a FakeHost and a RecordingOpener, which record message boxes, errors
 * and the files and URLs handed out for opening. Editor help opens Vellumix_Help.html from the
 * program folder. NSIS help finds makensis on PATH and opens NSIS.chm beside it or the HTML
 * manual's Contents.html; F1 on a word opens that word's manual entry listed in NSIS.words. When
 * the opener fails, the manual is shown in an NsisManualWindow instead, and when nothing can be
 * opened the prompter gets message "msg6". ManualFixture builds a temporary makensis, manual and
 * NSIS.words and redirects PATH and the program folder before each such test.
 */
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

#include "core/ProgramDir.h"
#include "help/HelpCommands.h"
#include "help/NsisManualWindow.h"
#include "support/FakeHost.h"
#include "support/RecordingOpener.h"
#include "support/TestFiles.h"

namespace {
void touch(const QString &path, bool executable = false)
{
    // The file is a one-line shell script, so with executable set it can stand as the makensis
    // found on PATH.
    writeFile(path, "#!/bin/sh\n", executable);
}
// makensis on PATH, a small HTML manual and an NSIS.words beside the program.
struct ManualFixture {
    QTemporaryDir tmp;
    // Members are built before the constructor body runs, so these guards already exist when PATH
    // and VELLUMIX_MAKENSIS are changed below.
    EnvGuard path{"PATH"}, named{"VELLUMIX_MAKENSIS"};
    ManualFixture()
    {
        // Cleared, so the only makensis on offer is the one put on PATH next.
        qunsetenv("VELLUMIX_MAKENSIS");
        touch(tmp.filePath("nsis/makensis"), true);
        qputenv("PATH", tmp.filePath("nsis").toLocal8Bit());
        writeFile(docs() + "/Contents.html", "<html><body><a href=\"Chapter4.html\">Chapter 4</a></body></html>");
        writeFile(docs() + "/Chapter4.html",
                  "<html><body><p>This is chapter four.</p><p>padding</p><p>padding</p>"
                  "<a name=\"arequestexecutionlevel\"></a><h4>4.8.1.37 RequestExecutionLevel</h4>"
                  "<p>Specifies the requested execution level.</p><a href=\"Chapter5.html\">define</a></body></html>");
        writeFile(docs() + "/Chapter5.html", "<html><body><p>Defines a symbol.</p></body></html>");
        writeFile(docs() + "/nsDialogs/Readme.html", "<html><body>nsDialogs</body></html>");
        // Fields are tab-separated: word, kind, manual page with an optional anchor, then two text
        // fields. Target has an empty page field, Gone names a page that is never written, and
        // nsDialogs points into a subfolder.
        writeFile(tmp.filePath("program/NSIS.words"),
                  "RequestExecutionLevel\tattribute\tChapter4.html#arequestexecutionlevel\tRequestExecutionLevel "
                  "none|user|highest|admin\tSpecifies the requested execution level.\n"
                  "Target\tattribute\t\tTarget cpu-charset\t\n"
                  "Gone\tinstruction\tMissing.html#gone\t\t\n"
                  "nsDialogs\tplugin\tnsDialogs/Readme.html\t\t\n");
        // NSIS.words is read from this folder; the test class's cleanup clears the override again.
        setProgramDirOverride(tmp.filePath("program"));
    }
    QString docs() const { return tmp.filePath("docs"); }
    QUrl url(const QString &page) const
    {
        // The page is split at '#': the part before it becomes a local file URL under docs and the
        // rest, if any, its fragment. For example "Chapter4.html#arequestexecutionlevel" gives
        // file Chapter4.html with fragment arequestexecutionlevel.
        QUrl u = QUrl::fromLocalFile(docs() + "/" + page.section('#', 0, 0));
        if (page.contains('#'))
            u.setFragment(page.section('#', 1));
        return u;
    }
};
} // namespace

class TstHelpCommands : public QObject
{
    Q_OBJECT

    void checkMessage6(FakeHost &host, RecordingOpener &opener)
    {
        // Expects exactly one box: nothing opened, text "msg6", caption Vellumix, no icon and only
        // an OK button.
        QVERIFY(opener.files.isEmpty());
        QCOMPARE(host.fakePrompter.messages.size(), 1);
        const MessageRequest box = host.fakePrompter.messages.first();
        QCOMPARE(box.text, QString("msg6"));
        QCOMPARE(box.caption, QStringLiteral("Vellumix"));
        QCOMPARE(box.icon, MsgIcon::None);
        QCOMPARE(box.buttons, MsgButtons::Ok);
    }

private slots:
    // Clears the folder override so it does not carry into the next test;
    // shippedHelpBesideTheProgram depends on the real application folder.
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
        // With the current folder moved to an empty one, a help file found only by a relative path
        // would fail the "present" row.
        QDir::setCurrent(elsewhere.path());
        FakeHost host;
        RecordingOpener opener;
        HelpCommands(host, opener).HelpActExecute();
        // Restored before any check, because a failed QVERIFY returns early and would leave the
        // process in the temporary folder.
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
        // No override is set here, so the real application folder is the one searched.
        QCOMPARE(opener.files[0].first, QCoreApplication::applicationDirPath() + "/Vellumix_Help.html");
    }

    void nsisHelp_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("chm");
        QTest::addColumn<bool>("docs");
        QTest::addColumn<QString>("opened"); // empty: message 6
        // With both present NSIS.chm wins; the HTML manual is only used when there is no chm file.
        QTest::newRow("NSIS.chm beside makensis") << true << true << true << "nsis/NSIS.chm";
        QTest::newRow("HTML manual") << true << false << true << "docs/Contents.html";
        QTest::newRow("no manual") << true << false << false << "";
        // Without makensis on PATH the message comes up even though a chm file and a manual exist.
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
        // The locator and the docs folder are passed in, so nothing outside the temporary folder
        // is searched.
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

    // F1 on a word: its manual entry; on anything else: the contents, as before.
    void nsisHelpAtWord_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("page"); // under docs/; empty: the contents page as a file
        QTest::newRow("attribute") << "RequestExecutionLevel"
                                   << "Chapter4.html#arequestexecutionlevel";
        // The lookup ignores case: the lower-case word reaches the same anchor as the listed
        // spelling.
        QTest::newRow("any case") << "requestexecutionlevel"
                                  << "Chapter4.html#arequestexecutionlevel";
        // The call is matched through its plug-in part, nsDialogs, which is the word NSIS.words
        // lists.
        QTest::newRow("plug-in call") << "nsDialogs::Create"
                                      << "nsDialogs/Readme.html";
        // Target is listed but its page field is empty, so the contents page is opened.
        QTest::newRow("no manual entry") << "Target"
                                         << "";
        // Gone's page Missing.html is not in the manual folder, so the contents page is opened.
        QTest::newRow("page not installed") << "Gone"
                                            << "";
        QTest::newRow("script's own word") << "MyFunction"
                                           << "";
        QTest::newRow("no word") << ""
                                 << "";
    }
    void nsisHelpAtWord()
    {
        QFETCH(QString, word);
        QFETCH(QString, page);
        ManualFixture fx;
        FakeHost host;
        RecordingOpener opener;
        HelpCommands help(host, opener, createNsisLocator(), fx.docs());
        // The word comes from this function rather than from an editor, so each row sets the caret
        // word directly.
        help.setWordAtCaret([word] { return word; });
        help.NsisHelpActExecute();
        QVERIFY(host.fakePrompter.messages.isEmpty());
        if (page.isEmpty()) {
            // The contents fallback is opened as a file, while an entry goes out as a URL so its
            // fragment survives.
            QVERIFY(opener.urls.isEmpty());
            QCOMPARE(opener.files.size(), 1);
            QCOMPARE(opener.files[0].first, fx.docs() + "/Contents.html");
        } else {
            QVERIFY(opener.files.isEmpty());
            QCOMPARE(opener.urls, QList<QUrl>{fx.url(page)});
        }
        // When the opener succeeds, no manual window is created.
        QVERIFY(!help.manualWindow());
    }

    // No browser: the manual in our own window at the same entry, with links, back and find.
    void nsisHelpWithoutBrowser()
    {
        ManualFixture fx;
        FakeHost host;
        RecordingOpener opener;
        // A set failure makes the opener fail, which turns help to its own window; the empty
        // host.errors shows the failure is not reported to the user.
        opener.failure = "No program could open it. Install xdg-utils and a web browser.";
        HelpCommands help(host, opener, createNsisLocator(), fx.docs());
        help.setWordAtCaret([] { return QStringLiteral("RequestExecutionLevel"); });
        help.NsisHelpActExecute();
        QVERIFY(host.errors.isEmpty());
        NsisManualWindow *window = help.manualWindow();
        QVERIFY(window && window->isVisible());
        QTextBrowser *browser = window->browser();
        QCOMPARE(browser->source(), fx.url("Chapter4.html#arequestexecutionlevel"));
        QVERIFY(browser->toPlainText().contains("Specifies the requested execution level"));

        // A relative source resolves against the page shown, so this follows the link as a click
        // would.
        browser->setSource(QUrl("Chapter5.html")); // a link of the page
        QVERIFY(browser->toPlainText().contains("Defines a symbol"));
        QVERIFY(window->findChild<QToolButton *>("ManualBack")->isEnabled());
        window->findChild<QToolButton *>("ManualBack")->click();
        QCOMPARE(browser->source().fileName(), QString("Chapter4.html"));
        QVERIFY(window->findChild<QToolButton *>("ManualForward")->isEnabled());
        window->findChild<QToolButton *>("ManualContents")->click();
        QCOMPARE(browser->source(), fx.url("Contents.html"));

        window->findEdit()->setText("chapter 4");
        QVERIFY(window->findText());
        // Matching ignores case: "chapter 4" selects the link text "Chapter 4".
        QCOMPARE(browser->textCursor().selectedText(), QString("Chapter 4")); // case ignored
        window->findEdit()->setText("nowhere in the page");
        QVERIFY(!window->findText());

        // F1 again reuses the window; without a word it shows the contents.
        help.setWordAtCaret({});
        help.NsisHelpActExecute();
        QCOMPARE(help.manualWindow(), window);
        QCOMPARE(browser->source(), fx.url("Contents.html"));
    }

    void noManualNoBrowser_data()
    {
        QTest::addColumn<bool>("browser");
        QTest::newRow("browser") << true;
        QTest::newRow("no browser") << false;
    }
    void noManualNoBrowser()
    {
        QFETCH(bool, browser);
        ManualFixture fx;
        // With Contents.html removed there is no page to fall back to.
        QFile::remove(fx.docs() + "/Contents.html");
        FakeHost host;
        RecordingOpener opener;
        opener.browser = browser;
        HelpCommands help(host, opener, createNsisLocator(), fx.docs());
        help.setWordAtCaret([] { return QStringLiteral("RequestExecutionLevel"); });
        help.NsisHelpActExecute();
        if (browser) {
            // With a browser available the result is message 6, as when NSIS is missing.
            checkMessage6(host, opener);
        } else {
            QVERIFY(host.fakePrompter.messages.isEmpty());
            QCOMPARE(host.errors.size(), 1);
            // Without a browser the only error must mention nsis-doc, and no manual window is
            // opened.
            QVERIFY2(host.errors[0].contains("nsis-doc"), qPrintable(host.errors[0]));
        }
        QVERIFY(!help.manualWindow());
    }

    void webPage()
    {
        FakeHost host;
        RecordingOpener opener;
        HelpCommands(host, opener).WebActExecute();
        QCOMPARE(opener.urls.size(), 1);
        QCOMPARE(opener.urls[0], QUrl(HelpCommands::WebPageAddress));
        QVERIFY(opener.urls[0].isValid());
        // The address must parse as a valid https URL, not just equal the constant.
        QCOMPARE(opener.urls[0].scheme(), QString("https"));
    }

    // Nothing to open a page or document with: the standard error box says what to install.
    void noBrowserSaysSo()
    {
        FakeHost host;
        RecordingOpener opener;
        opener.failure = "No web browser could open it. Install xdg-utils and a web browser.";
        HelpCommands(host, opener).WebActExecute();
        // The opener's failure text reaches the host unchanged, as its only error.
        QCOMPARE(host.errors, QStringList({opener.failure}));
    }

    void helpDocumentCoversEveryCommand_data()
    {
        QTest::addColumn<QString>("caption");
        // Each caption is its own row, so a failure names the caption missing from the help
        // document.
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
        // Reads the document shipped beside the test executable, the same place
        // shippedHelpBesideTheProgram expects it.
        QFile file(QCoreApplication::applicationDirPath() + "/Vellumix_Help.html");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        QVERIFY2(html.contains(caption), qPrintable(caption));
    }
};

QTEST_MAIN(TstHelpCommands)
#include "tst_helpcommands.moc"
