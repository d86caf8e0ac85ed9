// A stand-in main window for looking at the build commands by eye: an editor, the output pane,
// Compile (Ctrl+S), Test (Ctrl+T) and the converter. Works on a copy of the script it is given.
// Run: build_harness /usr/share/doc/nsis/Examples/example1.nsi
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>

#include "BuildCommands.h"
#include "BuildHost.h"
#include "Opener.h"
#include "Prompter.h"
#include "TextCodec.h"

namespace {
// Shows real Qt dialogs, parented to the request's owner when one is set, otherwise to the window
// given at construction.
class BoxPrompter : public Prompter
{
public:
    explicit BoxPrompter(QWidget *window) : m_window(window) {}
    MsgResult message(const MessageRequest &r) override
    {
        QMessageBox box(QMessageBox::NoIcon, r.caption, r.text,
                        r.buttons == MsgButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                        r.owner ? r.owner : m_window);
        // r.icon's integer value indexes this table, so its order has to match that enum: 0 gives
        // NoIcon, 4 gives Question.
        const QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Information, QMessageBox::Warning,
                                           QMessageBox::Critical, QMessageBox::Question};
        box.setIcon(icons[int(r.icon)]);
        const int answer = box.exec();
        // Yes and No come back as themselves; any other answer of exec is reported as Ok.
        return answer == QMessageBox::Yes ? MsgResult::Yes : answer == QMessageBox::No ? MsgResult::No : MsgResult::Ok;
    }
    QString openFileName(const FileDialogRequest &r) override
    {
        return QFileDialog::getOpenFileName(r.owner ? r.owner : m_window, r.caption, r.initialPath, r.filter);
    }
    QString saveFileName(const FileDialogRequest &r) override
    {
        return QFileDialog::getSaveFileName(r.owner ? r.owner : m_window, r.caption, r.initialPath, r.filter);
    }

private:
    QWidget *m_window;
};

// Serves as the BuildHost the commands call back into to read and write the script, print output
// and mark the window busy.
class HarnessWindow : public QMainWindow, public BuildHost
{
public:
    HarnessWindow()
        : m_prompter(this)
    {
        setWindowTitle(QStringLiteral("Vellumix build harness"));
        auto *split = new QSplitter(Qt::Vertical, this);
        m_editor = new QPlainTextEdit(split);
        m_editor->setObjectName(QStringLiteral("MainMemo1"));
        m_editor->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
        m_pane = new QPlainTextEdit(split);
        m_pane->setObjectName(QStringLiteral("Memo1"));
        m_pane->setReadOnly(true);
        m_pane->setLineWrapMode(QPlainTextEdit::NoWrap);
        m_pane->setBackgroundRole(QPalette::Button);
        split->setSizes({420, 260});
        setCentralWidget(split);
        m_status = new QLabel(this);
        statusBar()->addWidget(m_status, 1);
        // BuildCommands is given this window as its host and is parented to it, so Qt deletes it
        // along with the window.
        m_commands = new BuildCommands(*this, m_opener, CreateNsisLocator(), this);

        QToolBar *bar = addToolBar(QStringLiteral("Tools"));
        // Each action is stored in m_actions so that setBusy can disable all three at once while a
        // command runs.
        m_actions << bar->addAction(QStringLiteral("Compile script"), [this] { m_commands->CompileActExecute(); });
        m_actions.last()->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
        m_actions << bar->addAction(QStringLiteral("Test *.exe"), [this] { m_commands->TestActExecute(); });
        m_actions.last()->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));
        m_actions << bar->addAction(QStringLiteral("InnoSetup Converter"), [this] { m_commands->iss2nsiActExecute(); });
        resize(900, 700);
    }

    // Path that writeScript writes to and scriptFileName reports; set only by loadScript, empty
    // before that.
    QString ScriptFileName;

    Prompter &prompter() override { return m_prompter; }
    QWidget *window() override { return this; }
    // No language file is read: key 12 gives "Message 12 of the language file", so each looked-up
    // message still shows its key.
    QString localMessage(int key) override { return QStringLiteral("Message %1 of the language file").arg(key); }
    QString scriptFileName() const override { return ScriptFileName; }
    bool editorIsEmpty() const override { return m_editor->toPlainText().isEmpty(); }
    // Truncates the file and writes the editor text as UTF-8 plus one newline; if opening fails,
    // error receives Qt's reason and false is returned.
    bool writeScript(QString *error) override
    {
        QFile file(ScriptFileName);
        if (!file.open(QIODevice::WriteOnly)) {
            *error = file.errorString();
            return false;
        }
        file.write(m_editor->toPlainText().toUtf8() + '\n');
        return true;
    }
    bool saveScriptAs() override { return false; }
    // The editor, ScriptFileName and status label change only after the file opens; DecodeText
    // turns the raw bytes into text.
    bool loadScript(const QString &path, QString *error) override
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = file.errorString();
            return false;
        }
        m_editor->setPlainText(DecodeText(file.readAll()).text);
        ScriptFileName = path;
        m_status->setText(path);
        return true;
    }
    QPlainTextEdit *outputPane() override { return m_pane; }
    void showError(const QString &text) override { QMessageBox::critical(this, QStringLiteral("Error"), text); }
    // While busy, every action is disabled and the status shows what is running; afterwards it
    // shows the script path again.
    void setBusy(bool busy, const QString &what) override
    {
        for (QAction *action : m_actions)
            action->setEnabled(!busy);
        m_status->setText(busy ? what : ScriptFileName);
    }

private:
    BoxPrompter m_prompter;
    DesktopOpener m_opener;
    BuildCommands *m_commands;
    QPlainTextEdit *m_editor, *m_pane;
    QLabel *m_status;
    QList<QAction *> m_actions;
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir work;
    HarnessWindow window;
    if (argc > 1) {
        // The copy keeps the script's file name inside the temporary directory, so writeScript
        // never writes to the file that was given.
        const QString copy = work.filePath(QFileInfo(QString::fromLocal8Bit(argv[1])).fileName());
        QFile::copy(QString::fromLocal8Bit(argv[1]), copy);
        // QFile::copy keeps the source's permissions, possibly read-only; owner read and write let
        // writeScript open the copy.
        QFile(copy).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QString error;
        // A failed load is only printed; the window still opens, with an empty editor.
        if (!window.loadScript(copy, &error))
            std::fprintf(stderr, "%s\n", qPrintable(error));
    }
    window.show();
    return app.exec();
}
