// The build and help commands as a user reaches them: keys on the main window, the real makensis.
#include <Qsci/qsciscintilla.h>

#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "app/AppRoot.h"
#include "app/MainUnit.h"
#include "app/ScriptDocument.h"
#include "app/Startup.h"
#include "core/ProgramDir.h"
#include "support/FakePrompter.h"
#include "support/RecordingOpener.h"
#include "support/ScratchConfig.h"

class TestMainWindowBuild : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakePrompter> m_prompter;
    std::unique_ptr<RecordingOpener> m_opener;
    std::unique_ptr<AppRoot> m_root;
    TForm1 *m_form = nullptr;
    ScriptDocument &doc() const { return m_root->document(); }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir->filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write fixture");
        f.write(bytes);
        return path;
    }
    void key(int k, Qt::KeyboardModifiers mods) { QTest::keyClick(m_form->editor(), Qt::Key(k), mods); }

private slots:
    void initTestCase()
    {
        initVellumixResources();
        if (QStandardPaths::findExecutable("makensis").isEmpty())
            QSKIP("makensis (Debian package nsis) is not installed");
    }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        setProgramDirOverride(m_dir->path());
        useScratchConfig(m_dir->path());
        writeFile("Language/english.lng", "[Messages]\n4=Nothing to test\n5=Save the script first\n");
        m_prompter = std::make_unique<FakePrompter>();
        m_opener = std::make_unique<RecordingOpener>();
        m_root = std::make_unique<AppRoot>(m_prompter.get(), m_opener.get());
        m_form = &m_root->form();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        m_form->editor()->setFocus();
    }
    void cleanup()
    {
        m_root.reset();
        m_form = nullptr;
        setProgramDirOverride(QString());
    }

    // Ctrl+S saves and compiles, the report fills the pane, Ctrl+T starts what it built.
    void compileThenTestWithKeys()
    {
        const QString script = writeFile("my setup/demo.nsi", "Name demo\nOutFile demo.exe\nSection\nSectionEnd\n");
        m_prompter->openAnswers.enqueue(script);
        key(Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(doc().scriptFileName(), script);
        m_form->editor()->append("; edited\n");

        key(Qt::Key_S, Qt::ControlModifier);
        QFile saved(script);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().contains("; edited"));
        QVERIFY(!doc().isModified()); // Compile's write is a save: exit asks nothing
        const QString report = m_form->outputPane()->toPlainText();
        const QString installer = QFileInfo(script).absolutePath() + "/demo.exe";
        // makensis names the installer as OutFile has it: relative to the script's folder.
        QVERIFY2(report.trimmed().contains("Output: \"demo.exe\""), qPrintable(report));
        QVERIFY(QFileInfo::exists(installer));
        QVERIFY(m_form->findChild<QAction *>("CompileAct")->isEnabled()); // not left busy

        key(Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(m_opener->files.size(), 1);
        QCOMPARE(QFileInfo(m_opener->files[0].first).absoluteFilePath(), installer);
        QCOMPARE(QDir(m_opener->files[0].second), QDir(QFileInfo(script).absolutePath()));
        QVERIFY(m_prompter->messages.isEmpty());
    }

    // A script its user cannot write, opened and not edited, compiles: Compile writes only a
    // text that differs from the file.
    void unchangedReadOnlyScriptCompiles()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to compile as another user");
        const QString out = m_dir->filePath("out");
        QVERIFY(QDir().mkpath(out) && ::chmod(QFile::encodeName(out), 0777) == 0);
        const QString script =
            writeFile("examples/ro.nsi", "Name ro\nOutFile \"" + out.toUtf8() + "/ro.exe\"\nSection\nSectionEnd\n");
        QVERIFY(::chmod(QFile::encodeName(script), 0444) == 0);
        QVERIFY(::chmod(QFile::encodeName(m_dir->filePath("examples")), 0555) == 0);
        QVERIFY(::chmod(QFile::encodeName(m_dir->path()), 0711) == 0);
        m_prompter->openAnswers.enqueue(script);
        key(Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(doc().scriptFileName(), script);
        QVERIFY(::setegid(65534) == 0 && ::seteuid(65534) == 0);
        key(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(::seteuid(0) == 0 && ::setegid(0) == 0);
        QVERIFY2(m_prompter->messages.isEmpty(), qPrintable(m_prompter->messages.value(0).text));
        QVERIFY2(QFileInfo::exists(out + "/ro.exe"), qPrintable(m_form->outputPane()->toPlainText()));
    }

    void compileUnnamedTextAsksForAName()
    {
        m_form->editor()->setText("Name x\n");
        key(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_prompter->messages.size(), 1);
        QCOMPARE(m_prompter->messages[0].text, QString("Save the script first"));
        QCOMPARE(m_prompter->messages[0].caption, QString("Information"));
        QVERIFY(m_form->outputPane()->toPlainText().isEmpty());
    }

    void testWithoutReportSaysSo()
    {
        key(Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(m_prompter->messages.size(), 1);
        QCOMPARE(m_prompter->messages[0].text, QString("Nothing to test"));
        QVERIFY(m_opener->files.isEmpty());
    }

    void editorHelpOpensTheDocumentBesideTheProgram()
    {
        writeFile("Vellumix_Help.html", "<html></html>");
        key(Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(m_opener->files.size(), 1);
        QCOMPARE(QFileInfo(m_opener->files[0].first).absoluteFilePath(), m_dir->filePath("Vellumix_Help.html"));
    }
};

QTEST_MAIN(TestMainWindowBuild)
#include "tst_mainwindow_build.moc"
