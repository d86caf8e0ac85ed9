/*
 * A test base that runs the whole program over a temporary program folder, with a FakePrompter
 * answering its boxes. setUpWindow points the program folder and the scratch config at a fresh
 * temporary folder, writes an English language file and builds the window through makeForm.
 * tearDownWindow drops the AppRoot and clears the override. Tests reach the window through m_form,
 * the editor and actions found by object name, and read or write files relative to the temporary
 * folder.
 */
#pragma once
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWidgetAction>
#include <QtTest>

#include "app/ActionManager.h"
#include "app/AppRoot.h"
#include "app/CommandTable.h"
#include "app/MainUnit.h"
#include "app/ScriptDocument.h"
#include "app/Startup.h"
#include "build/BuildCommands.h"
#include "core/ProgramDir.h"
#include "support/FakePrompter.h"
#include "support/ScratchConfig.h"
#include "ui/ReportPaneEdit.h"

namespace fixture {
// Only messages 3 and 8 are given; tests that expect the save question compare against message 3's
// text.
inline const QByteArray kEnglish = "[Messages]\n3=Save the changed script?\n8=Save first?\n";

inline QStringList menuTexts(const QMenu *menu)
{
    QStringList out;
    // Separators come out as "-" so a test can compare a whole menu as one list.
    for (const QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}
} // namespace fixture
using namespace fixture;

// The whole program over a temporary program folder, with scripted boxes.
class MainWindowFixture : public QObject
{
    Q_OBJECT
protected:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakePrompter> m_prompter;
    std::unique_ptr<AppRoot> m_root;
    TForm1 *m_form = nullptr;
    ScriptDocument &doc() const { return m_root->document(); }

    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString write(const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile f(path(name));
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write fixture");
        f.write(bytes);
        return path(name);
    }
    QByteArray read(const QString &name) const
    {
        // Absolute names are read as given, so files written elsewhere can be checked; a missing
        // file reads as "<missing>", so a comparison fails with a visible value.
        QFile f(QFileInfo(name).isAbsolute() ? name : path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // m_root is reset before a new prompter is made, so the old AppRoot, which was given the old
    // prompter's pointer, is gone before that prompter is freed; m_form is cleared because it
    // points into the root.
    void makeForm()
    {
        m_root.reset();
        m_form = nullptr;
        m_prompter = std::make_unique<FakePrompter>();
        m_root = std::make_unique<AppRoot>(m_prompter.get());
        m_form = &m_root->form();
        m_form->show();
        // QVERIFY returns from makeForm on failure, so the test fails instead of typing into a
        // window that never got focus.
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        editor()->setFocus();
    }
    QsciScintilla *editor() const { return m_form->editor(); }
    QAction *act(CommandId id) const { return actNamed(QString::fromLatin1(id.name())); }
    QAction *actNamed(const QString &name) const { return m_form->findChild<QAction *>(name); }
    void type(const QString &text) { QTest::keyClicks(editor(), text); }
    // A compile goes on in the event loop; this waits until its report is shown.
    void waitForRun()
    {
        // Returns at once when no child runs, since runEnded would then never come and the wait
        // would run out.
        if (!m_form->commandGate().isRunning())
            return;
        QSignalSpy ended(&m_root->build(), &BuildCommands::runEnded);
        QVERIFY(ended.wait(120000));
    }
    // Opens a file through the Open command, answering its dialog.
    void open(const QString &file)
    {
        // The answer is queued before the trigger, so the Open dialog the command shows finds it
        // waiting.
        m_prompter->openAnswers.enqueue(file);
        act(Cmd::LoadAct)->trigger();
    }

    void setUpWindow()
    {
        initVellumixResources();
        m_dir = std::make_unique<QTemporaryDir>();
        // The override makes the program look for options.ini and Language/ in the temporary
        // folder; useScratchConfig puts the user's settings there too.
        setProgramDirOverride(m_dir->path());
        useScratchConfig(m_dir->path());
        write(QStringLiteral("Language/english.lng"), kEnglish);
        makeForm();
    }
    void tearDownWindow()
    {
        m_root.reset();
        m_form = nullptr;
        // Cleared so the override does not reach the next test.
        setProgramDirOverride(QString());
    }
};
