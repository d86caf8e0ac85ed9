/*
 * Tests the program as the desktop runs it, on top of MainWindowFixture: files named on the
 * command line, the window title and unsaved mark, settings kept across a restart, a second start
 * handing its file over a socket, and the editor's colours under a dark palette. Colour checks
 * read back what Scintilla paints with, and the fold margin from a grab of the widget. Each test
 * gets a fresh window and folder, and cleanup puts the light palette back. Child-process tests
 * start the real program with runtime and config folders of their own.
 */
#include <QProcess>
#include <QSplitter>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "MainWindowFixture.h"
#include "app/AppSettings.h"
#include "app/InstanceLink.h"
#include "app/RecentFiles.h"
#include "editor/ScriptEditor.h"
#include "highlighter/EditorTheme.h"
#include "highlighter/NsisLexer.h"
#include "lang/Translator.h"
#include "outline/ScriptNavigator.h"

namespace {
// A socket file nobody listens on, as a crashed run leaves it.
bool makeStaleSocket(const QString &path)
{
    // Binding creates the socket file, and closing without unlinking leaves it with no listener; a
    // path that would not fit sun_path with its terminating zero returns false.
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (name.size() >= qsizetype(sizeof addr.sun_path))
        return false;
    memcpy(addr.sun_path, name.constData(), name.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound && QFileInfo::exists(path);
}
// Scintilla packs red in the low byte, then green, then blue: 0x0000ff is red, 0xff0000 blue.
QColor fromScintilla(long bgr)
{
    return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
}

// Base 0x1e1e1e is the page colour that contrastFollowsTheGuidelines also measures against.
QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x2d));
    p.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
    p.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    p.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
    p.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::ButtonText, QColor(0xe0, 0xe0, 0xe0));
    p.setColor(QPalette::Highlight, QColor(0x26, 0x4f, 0x78));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

// What the editor paints with: every style's text and paper, the page, the line-number margin,
// the caret.
struct Painted {
    QList<QColor> fore, back;
    QColor page, marginBack, marginText, caret;
    // Compared whole, to check that every light colour comes back exactly after the dark palette.
    bool operator==(const Painted &) const = default;
};

Painted painted(QsciScintilla *editor)
{
    using SCI = QsciScintillaBase;
    Painted p;
    // One pair per lexer style, indexed by style number, so fore[s] and back[s] line up with
    // lexer->description(s).
    for (int s = 0; s < NsisLexer::StyleCount; ++s) {
        p.fore << fromScintilla(editor->SendScintilla(SCI::SCI_STYLEGETFORE, s));
        p.back << fromScintilla(editor->SendScintilla(SCI::SCI_STYLEGETBACK, s));
    }
    p.page = fromScintilla(editor->SendScintilla(SCI::SCI_STYLEGETBACK, SCI::STYLE_DEFAULT));
    p.marginBack = fromScintilla(editor->SendScintilla(SCI::SCI_STYLEGETBACK, SCI::STYLE_LINENUMBER));
    p.marginText = fromScintilla(editor->SendScintilla(SCI::SCI_STYLEGETFORE, SCI::STYLE_LINENUMBER));
    p.caret = fromScintilla(editor->SendScintilla(SCI::SCI_GETCARETFORE));
    return p;
}

// The fold margin as painted over a block: the average lightness of its pixels (its paper) and
// the darkest and lightest (its markers).
struct FoldMarginLook {
    // The start values let the first pixel set both extremes.
    int average = 0, darkest = 255, lightest = 0;
};
FoldMarginLook foldMarginLook(TForm1 *form)
{
    QsciScintilla *editor = form->editor();
    // The fold margin's left edge is the sum of the widths of the margins before it.
    const int margin = form->scriptEditor().margin(QLatin1String(ScriptEditor::FoldingMargin));
    int left = 0;
    for (int m = 0; m < margin; ++m)
        left += editor->marginWidth(m);
    const QImage shot = editor->grab().toImage();
    // Three text lines high from the top of the grab, which covers the three-line script the dark
    // test uses.
    const int rows = 3 * int(editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
    FoldMarginLook look;
    qint64 sum = 0, count = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = left; x < left + editor->marginWidth(margin); ++x) {
            const int l = QColor(shot.pixel(x, y)).lightness();
            sum += l, ++count;
            look.darkest = qMin(look.darkest, l);
            look.lightest = qMax(look.lightest, l);
        }
    // Guards an empty margin, where count stays 0.
    look.average = count ? int(sum / count) : 0;
    return look;
}
} // namespace

// The program as the desktop starts it: files from the command line or from a second start,
// the title, and what is kept for the next start.
class TestDesktop : public MainWindowFixture
{
    Q_OBJECT
private:
    // Taken at construction, before any test changes it, so cleanup can restore it.
    const QPalette m_lightPalette = QApplication::palette();

    QProcessEnvironment childEnvironment(const QString &runtime) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A private runtime folder makes the child find only this test's socket, its own config
        // home keeps it off the test's settings, and offscreen lets it run without a display.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("child-config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

private slots:
    void init() { setUpWindow(); }
    void cleanup()
    {
        tearDownWindow();
        // Restored after tearDownWindow, so the next test's window starts light.
        QApplication::setPalette(m_lightPalette);
    }

    void darkPaletteKeepsTextReadable()
    {
        QVERIFY(!EditorTheme::isDarkPalette(m_lightPalette));
        m_form->scriptEditor().setText(QStringLiteral("Function a\n  Nop\nFunctionEnd\n"));
        m_root->navigator().refreshNow();
        const Painted light = painted(editor());
        QCOMPARE(light.page, QColor(Qt::white));
        const FoldMarginLook lightFolds = foldMarginLook(m_form);
        // White paper with dark markers: an average above 160 and a darkest pixel below 80.
        QVERIFY2(lightFolds.average > 160 && lightFolds.darkest < 80, qPrintable(QString::number(lightFolds.average)));

        QApplication::setPalette(darkPalette());
        // Lets the palette change reach the editor before its colours are read.
        QCoreApplication::processEvents();
        const Painted dark = painted(editor());
        QVERIFY2(dark.page.lightness() < 128, qPrintable(dark.page.name()));
        QVERIFY2(dark.marginBack.lightness() < 128, qPrintable(dark.marginBack.name()));
        QVERIFY(EditorTheme::contrast(dark.marginText, dark.marginBack) > 4.5);
        QVERIFY(EditorTheme::contrast(dark.caret, dark.page) > 4.5);
        // The fold margin goes dark with the others, its markers drawn in light lines.
        const FoldMarginLook darkFolds = foldMarginLook(m_form);
        QVERIFY2(darkFolds.average < 100 && darkFolds.lightest > 120, qPrintable(QStringLiteral("%1 %2").arg(darkFolds.average).arg(darkFolds.lightest)));
        auto *lexer = static_cast<NsisLexer *>(m_form->lexer());
        for (int s = 0; s < NsisLexer::StyleCount; ++s) {
            // Unused style numbers have no description and are skipped.
            if (lexer->description(s).isEmpty())
                continue;
            const double c = EditorTheme::contrast(dark.fore[s], dark.back[s]);
            // Every used style paints on the page colour, so no style keeps a light paper.
            QVERIFY2(dark.back[s] == dark.page, qPrintable(lexer->description(s)));
            QVERIFY2(c > 4.5, qPrintable(QStringLiteral("%1: %2 on %3, %4:1")
                                             .arg(lexer->description(s), dark.fore[s].name(), dark.back[s].name())
                                             .arg(c)));
        }
        // The report pane turns dark too.
        QVERIFY(m_form->outputPane()->palette().color(QPalette::Base).lightness() < 128);

        QApplication::setPalette(m_lightPalette);
        QCoreApplication::processEvents();
        // Back on the light palette every colour is as before, the fold margin included.
        QVERIFY(painted(editor()) == light);
        QCOMPARE(foldMarginLook(m_form).average, lightFolds.average);
    }

    // Colours the user chose for white paper are lifted on a dark page only as far as needed.
    void themeLiftsOnlyUnreadableColours_data()
    {
        QTest::addColumn<QColor>("chosen");
        // Three colours too dark for the dark page, and one already readable that must stay
        // unchanged.
        QTest::newRow("navy") << QColor(0, 0, 128);
        QTest::newRow("black") << QColor(Qt::black);
        QTest::newRow("dark red") << QColor(0x80, 0, 0);
        QTest::newRow("already light") << QColor(0xff, 0xe0, 0x80);
    }
    void themeLiftsOnlyUnreadableColours()
    {
        QFETCH(QColor, chosen);
        const SynColor c = SynColor::rgb(chosen.red(), chosen.green(), chosen.blue());
        // The light theme shows the chosen colour as it is.
        QCOMPARE(EditorTheme::forPalette(m_lightPalette).foreground(c), chosen);
        const EditorTheme dark = EditorTheme::forPalette(darkPalette());
        const QColor shown = dark.foreground(c);
        QVERIFY2(EditorTheme::contrast(shown, dark.page()) >= 4.5, qPrintable(shown.name()));
        // Colours are lifted only when needed: one already at 4.5:1 is kept exactly.
        if (EditorTheme::contrast(chosen, dark.page()) >= 4.5)
            QCOMPARE(shown, chosen);
    }

    void contrastFollowsTheGuidelines()
    {
        // Black on white gives the maximum of 21, and equal colours give 1.
        QCOMPARE(EditorTheme::contrast(Qt::black, Qt::white), 21.0);
        QCOMPARE(EditorTheme::contrast(Qt::white, Qt::white), 1.0);
        // Navy instructions on a dark page, as they were.
        QCOMPARE(qRound(EditorTheme::contrast(QColor(0, 0, 128), QColor(0x1e, 0x1e, 0x1e)) * 100), 104);
    }

    void openFromCommandLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind"); // script, missing, folder, binary
        QTest::addColumn<QString>("error");
        QTest::newRow("script") << "example1.nsi"
                                << "script"
                                << "";
        QTest::newRow("blanks and quotes") << "my \"odd\" name's.nsi"
                                           << "script"
                                           << "";
        QTest::newRow("non-ASCII") << QStringLiteral("Überblick ñ Ж.nsh") << "script"
                                   << "";
        QTest::newRow("leading dash") << "-dash.nsi"
                                      << "script"
                                      << "";
        QTest::newRow("missing") << "gone.nsi"
                                 << "missing"
                                 << "does not exist";
        QTest::newRow("folder") << "scripts.nsi"
                                << "folder"
                                << "is a folder";
        QTest::newRow("binary") << "setup.exe"
                                << "binary"
                                << "binary file";
    }
    void openFromCommandLine()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, error);
        const QString file = path(name);
        if (kind == QLatin1String("script"))
            write(name, "Name demo\r\nSection\r\nSectionEnd\r\n");
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(file));
        else if (kind == QLatin1String("binary"))
            write(name, QByteArray("MZ\x90\0\3\0\0\0", 8));

        applyArguments(*m_root, {file}, OpenReason::CommandLine);

        if (error.isEmpty()) {
            QVERIFY(m_prompter->messages.isEmpty());
            QCOMPARE(doc().scriptFileName(), file);
            // The CRLF endings are kept in the text as read.
            QCOMPARE(doc().text(), QStringLiteral("Name demo\r\nSection\r\nSectionEnd\r\n"));
            QCOMPARE(doc().recentFiles().at(0), file);
            // The file name goes in front of the program name, with [*] where Qt shows the unsaved
            // mark.
            QCOMPARE(m_form->windowTitle(), name + QStringLiteral("[*] \u2014 Vellumix"));
        } else {
            QCOMPARE(m_prompter->messages.size(), 1);
            QVERIFY2(m_prompter->messages.first().text.contains(error), qPrintable(m_prompter->messages.first().text));
            QVERIFY2(m_prompter->messages.first().text.contains(file), qPrintable(m_prompter->messages.first().text));
            // A failed open leaves the document empty, adds no recent entry and keeps the plain
            // title.
            QVERIFY(doc().isEmpty());
            QCOMPARE(doc().recentFiles().count(), 0);
            QCOMPARE(m_form->windowTitle(), QStringLiteral("Vellumix[*]"));
        }
        // Neither case counts as a change.
        QVERIFY(!m_form->isWindowModified());
    }

    void titleFollowsScriptAndUnsavedMark()
    {
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Vellumix[*]"));
        QVERIFY(!m_form->isWindowModified());
        const QString file = write(QStringLiteral("example1.nsi"), "Name demo\n");
        applyArguments(*m_root, {file}, OpenReason::CommandLine);
        QCOMPARE(m_form->windowTitle(), QStringLiteral("example1.nsi[*] \u2014 Vellumix"));
        QVERIFY(!m_form->isWindowModified());
        type(QStringLiteral("x"));
        // One typed character marks the window modified.
        QVERIFY(m_form->isWindowModified());
        // The languages set the caption again; the name stays in front of it.
        m_root->translator().translateAll();
        QCOMPARE(m_form->windowTitle(), QStringLiteral("example1.nsi[*] \u2014 Vellumix"));
        // Undoing back to the opened text clears the mark.
        editor()->undo();
        QVERIFY(!m_form->isWindowModified());
        // CloseAct empties the editor, and the title loses the name.
        actNamed(QStringLiteral("CloseAct"))->trigger();
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Vellumix[*]"));
        // Unnamed text a command put in is unsaved too.
        doc().putUnsavedText(QStringLiteral("Name template\n"));
        // QTRY_ waits, as the mark may only arrive through the event loop.
        QTRY_VERIFY(m_form->isWindowModified());
    }

    // No options.ini beside the program: the first exit creates the user's one, and the next
    // start has the font, the recent scripts and the window's place back.
    void settingsSurviveRestart()
    {
        const QString file = write(QStringLiteral("example1.nsi"), "Name demo\n");
        applyArguments(*m_root, {file}, OpenReason::CommandLine);
        QFont font = m_form->editorFont();
        font.setPointSize(17);
        m_form->setEditorFont(font);
        m_form->resize(777, 555);
        m_form->move(40, 30);
        auto *splitter = m_form->findChild<QSplitter *>(QStringLiteral("RxSplitter1"));
        splitter->setSizes({300, 180});
        // Sizes are read back after setSizes, since the splitter may adjust the requested 300 and
        // 180.
        const QList<int> sizes = splitter->sizes();
        const QRect place = m_form->geometry();
        const QString options = path(QStringLiteral("config/vellumix/options.ini"));
        QVERIFY(!QFileInfo::exists(options));
        // Closing writes the settings, to the user's folder since none lies beside the program.
        QVERIFY(m_form->close());
        QVERIFY(QFileInfo::exists(options));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("options.ini"))));

        // A new AppRoot reads them back.
        makeForm();
        QCOMPARE(m_form->editorFont().pointSize(), 17);
        QCOMPARE(doc().recentFiles().at(0), file);
        // Only the size is compared, not the position set by move.
        QCOMPARE(m_form->geometry().size(), place.size());
        QCOMPARE(m_form->findChild<QSplitter *>(QStringLiteral("RxSplitter1"))->sizes(), sizes);
        QVERIFY(doc().isEmpty()); // the recent list only; nothing opens by itself
    }

    void settingsBesideProgramWin()
    {
        write(QStringLiteral("options.ini"), "[Options]\nFontSize=13\n");
        // Both files exist with different sizes: the one beside the program gives 13 and alone
        // takes the exit write, leaving the user's file byte for byte.
        write(QStringLiteral("config/vellumix/options.ini"), "[Options]\nFontSize=21\n");
        makeForm();
        QCOMPARE(m_form->editorFont().pointSize(), 13);
        QVERIFY(m_form->close());
        QCOMPARE(read(QStringLiteral("config/vellumix/options.ini")), QByteArray("[Options]\nFontSize=21\n"));
        QVERIFY(read(QStringLiteral("options.ini")).contains("[MRU]"));
    }

    void unmakeableSettingsFolderToldOnce()
    {
        write(QStringLiteral("plain-file"), "x");
        // The config folder lies under a plain file, so the settings folder cannot be made.
        useScratchConfig(path(QStringLiteral("plain-file")));
        resetSettingsFolderReport();
        actNamed(QStringLiteral("GerAct"))->trigger(); // the language choice is the first write
        QVERIFY(m_form->close());
        // The language choice and the close both fail to write, yet only one message is shown.
        QCOMPARE(m_prompter->messages.size(), 1);
        QVERIFY2(m_prompter->messages.first().text.contains(QStringLiteral("Cannot create the settings folder")),
                 qPrintable(m_prompter->messages.first().text));
        useScratchConfig(m_dir->path());
    }

    // A second start hands its file to this window over the user's socket, which a crashed
    // run left behind; the save question comes first.
    void secondStartHandsOver_data()
    {
        QTest::addColumn<MsgResult>("answer");
        QTest::addColumn<bool>("opened");
        // No discards the unsaved text and opens the file; Cancel keeps the text.
        QTest::newRow("discard the text") << MsgResult::No << true;
        QTest::newRow("keep the text") << MsgResult::Cancel << false;
    }
    void secondStartHandsOver()
    {
        QFETCH(MsgResult, answer);
        QFETCH(bool, opened);
        QTemporaryDir runtime;
        InstanceLink link(runtime.filePath(QStringLiteral("vellumix.socket")));
        // The leftover socket file must not stop this instance from listening.
        QVERIFY(makeStaleSocket(link.socketPath()));
        // With no listener the hand-over fails, so false comes back and this link listens instead.
        QVERIFY(!link.handOverOrListen({}));
        QVERIFY(link.isListening());
        AppRoot *root = m_root.get();
        // Files arriving over the socket go through the same applyArguments as the command line,
        // marked OtherInstance.
        connect(&link, &InstanceLink::filesReceived, m_form,
                [root](const QStringList &paths) { applyArguments(*root, paths, OpenReason::OtherInstance); });
        // The typed text makes the document changed, so the hand-over asks to save first.
        type(QStringLiteral("Name unsaved"));
        m_prompter->messageAnswers.enqueue(answer);
        write(QStringLiteral("sub dir/second ñ.nsi"), "Name second\n");

        QProcess second;
        second.setProcessEnvironment(childEnvironment(runtime.path()));
        // A relative name from the child's working folder, with a blank and a non-ASCII letter,
        // must arrive as the absolute path.
        second.setWorkingDirectory(path(QStringLiteral("sub dir")));
        second.start(QStringLiteral(VX_VELLUMIX), {QStringLiteral("second ñ.nsi")});
        QVERIFY(second.waitForStarted());
        // Its window would never end by itself: finishing means the file was taken.
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 20000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        // Exactly one box, the save question, is shown once the file arrives.
        QTRY_COMPARE(m_prompter->messages.size(), 1);
        QCOMPARE(m_prompter->messages.first().text, QStringLiteral("Save the changed script?"));
        if (opened)
            QCOMPARE(doc().scriptFileName(), path(QStringLiteral("sub dir/second ñ.nsi")));
        else
            QCOMPARE(doc().text(), QStringLiteral("Name unsaved"));
    }

    void wrongCommandLineIsTold()
    {
        QTemporaryDir runtime;
        QProcess child;
        child.setProcessEnvironment(childEnvironment(runtime.path()));
        // -x.nsi without -- is a command-line error.
        child.start(QStringLiteral(VX_VELLUMIX), {QStringLiteral("-x.nsi")});
        QVERIFY(child.waitForFinished(20000));
        // Exit code 2, with the -- suggestion on standard error.
        QCOMPARE(child.exitCode(), 2);
        const QString told = QString::fromLocal8Bit(child.readAllStandardError());
        QVERIFY2(told.contains(QStringLiteral("vellumix -- -x.nsi")), qPrintable(told));
    }
};

// QTEST_MAIN makes a QApplication, since these tests show windows.
QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
