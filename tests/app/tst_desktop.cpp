#include <QProcess>
#include <QSplitter>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "MainWindowFixture.h"
#include "app/AppSettings.h"
#include "app/InstanceLink.h"
#include "app/RecentFiles.h"
#include "lang/Translator.h"

namespace {
// A socket file nobody listens on, as a crashed run leaves it.
bool makeStaleSocket(const QString &path)
{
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
} // namespace

// The program as the desktop starts it: files from the command line or from a second start,
// the title, and what is kept for the next start.
class TestDesktop : public MainWindowFixture
{
    Q_OBJECT
private:
    QProcessEnvironment childEnvironment(const QString &runtime) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("child-config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

private slots:
    void init() { setUpWindow(); }
    void cleanup() { tearDownWindow(); }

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
            QCOMPARE(doc().text(), QStringLiteral("Name demo\r\nSection\r\nSectionEnd\r\n"));
            QCOMPARE(doc().recentFiles().at(0), file);
            QCOMPARE(m_form->windowTitle(), name + QStringLiteral("[*] \u2014 Vellumix"));
        } else {
            QCOMPARE(m_prompter->messages.size(), 1);
            QVERIFY2(m_prompter->messages.first().text.contains(error), qPrintable(m_prompter->messages.first().text));
            QVERIFY2(m_prompter->messages.first().text.contains(file), qPrintable(m_prompter->messages.first().text));
            QVERIFY(doc().isEmpty());
            QCOMPARE(doc().recentFiles().count(), 0);
            QCOMPARE(m_form->windowTitle(), QStringLiteral("Vellumix[*]"));
        }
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
        QVERIFY(m_form->isWindowModified());
        // The languages set the caption again; the name stays in front of it.
        m_root->translator().translateAll();
        QCOMPARE(m_form->windowTitle(), QStringLiteral("example1.nsi[*] \u2014 Vellumix"));
        editor()->undo();
        QVERIFY(!m_form->isWindowModified());
        act("CloseAct")->trigger();
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Vellumix[*]"));
        // Unnamed text a command put in is unsaved too.
        doc().putUnsavedText(QStringLiteral("Name template\n"));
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
        const QList<int> sizes = splitter->sizes();
        const QRect place = m_form->geometry();
        const QString options = path(QStringLiteral("config/vellumix/options.ini"));
        QVERIFY(!QFileInfo::exists(options));
        QVERIFY(m_form->close());
        QVERIFY(QFileInfo::exists(options));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("options.ini"))));

        makeForm();
        QCOMPARE(m_form->editorFont().pointSize(), 17);
        QCOMPARE(doc().recentFiles().at(0), file);
        QCOMPARE(m_form->geometry().size(), place.size());
        QCOMPARE(m_form->findChild<QSplitter *>(QStringLiteral("RxSplitter1"))->sizes(), sizes);
        QVERIFY(doc().isEmpty()); // the recent list only; nothing opens by itself
    }

    void settingsBesideProgramWin()
    {
        write(QStringLiteral("options.ini"), "[Options]\nFontSize=13\n");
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
        useScratchConfig(path(QStringLiteral("plain-file")));
        resetSettingsFolderReport();
        act("GerAct")->trigger(); // the language choice is the first write
        QVERIFY(m_form->close());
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
        QTest::newRow("discard the text") << MsgResult::No << true;
        QTest::newRow("keep the text") << MsgResult::Cancel << false;
    }
    void secondStartHandsOver()
    {
        QFETCH(MsgResult, answer);
        QFETCH(bool, opened);
        QTemporaryDir runtime;
        InstanceLink link(runtime.filePath(QStringLiteral("vellumix.socket")));
        QVERIFY(makeStaleSocket(link.socketPath()));
        QVERIFY(!link.handOverOrListen({}));
        QVERIFY(link.isListening());
        AppRoot *root = m_root.get();
        connect(&link, &InstanceLink::filesReceived, m_form,
                [root](const QStringList &paths) { applyArguments(*root, paths, OpenReason::OtherInstance); });
        type(QStringLiteral("Name unsaved"));
        m_prompter->messageAnswers.enqueue(answer);
        write(QStringLiteral("sub dir/second ñ.nsi"), "Name second\n");

        QProcess second;
        second.setProcessEnvironment(childEnvironment(runtime.path()));
        second.setWorkingDirectory(path(QStringLiteral("sub dir")));
        second.start(QStringLiteral(VX_VELLUMIX), {QStringLiteral("second ñ.nsi")});
        QVERIFY(second.waitForStarted());
        // Its window would never end by itself: finishing means the file was taken.
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 20000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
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
        child.start(QStringLiteral(VX_VELLUMIX), {QStringLiteral("-x.nsi")});
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitCode(), 2);
        const QString told = QString::fromLocal8Bit(child.readAllStandardError());
        QVERIFY2(told.contains(QStringLiteral("vellumix -- -x.nsi")), qPrintable(told));
    }
};

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
