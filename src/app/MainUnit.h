#pragma once
#include <QFont>
#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "build/BuildHost.h"
#include "app/LocalMessages.h"
#include "app/RecentFiles.h"
#include "app/ScriptFile.h"

class Prompter;
class QtPrompter;
class QsciScintilla;
class QsciLexer;
class QPlainTextEdit;
class QLabel;
class QMenu;
class QAction;
class QActionGroup;
class QSplitter;
class QStatusBar;
class TAboutForm;
class Opener;
class BuildCommands;
class HelpCommands;

// The main window: editor, output pane, status bar and every command of the program.
class TForm1 : public QMainWindow, public BuildHost
{
    Q_OBJECT
public:
    // nullptr: the real boxes and dialogs. Throws what the highlighter throws when its keyword
    // file is bad.
    explicit TForm1(Prompter *prompter = nullptr, QWidget *parent = nullptr);
    ~TForm1() override;

    // What the build, test, conversion and help commands use (BuildHost).
    Prompter &prompter() override;
    QWidget *window() override { return this; }
    QString localMessage(int key) override;
    QString scriptFileName() const override { return m_scriptFileName; }
    bool editorIsEmpty() const override;
    bool writeScript(QString *error) override;
    bool saveScriptAs() override;
    bool loadScript(const QString &path, QString *error) override;
    QPlainTextEdit *outputPane() override { return m_memo1; }
    void showError(const QString &text) override;
    void setBusy(bool busy, const QString &what) override;
    bool isBusy() const { return m_busy; }
    // The text differs from what was last loaded from or saved to a file.
    bool isModified() const;

    QsciScintilla *editor() const { return m_editor; }
    QString editorText() const;
    QFont editorFont() const { return m_font; }
    // Replaces the text as a load does, counted as modified (text nobody has saved yet).
    void setUnsavedText(const QString &text);
    const RecentFiles &recentFiles() const { return m_recent; }
    LanguageManager &languages() { return m_languages; }
    QMenu *reopenMenu() const { return m_reopenMenu; }
    QString statusPanel(int index) const;
    // Runs Close script; false when the user chose to save and the save did not happen,
    // so the text was kept and the command that asked must stop.
    bool closeScript();
    // Applies the saved language and the menu captions of its file.
    void FormShow();

    // The build, test, conversion and help commands; made on first use.
    BuildCommands &buildRunCommands();
    HelpCommands &helpCommands();
    // Tests hand over a recording opener before the first build or help command; nullptr: the desktop's.
    void setOpener(Opener *opener);

public slots:
    void LoadActExecute();
    void SaveActExecute();
    void SaveAsActExecute();
    void CloseActExecute();
    void ExitActExecute();
    void ReopenActionExecute(int entry);

    void Undo1Click();
    void Repeatcommand1Click();
    void CopyActExecute();
    void CutExecute();
    void PasteActExecute();
    void SelectActExecute();

    void AboutActExecute();

    // Commands of later work; present in menus and tool bar.
    void PrintActExecute();
    void PrintSetupActExecute();
    void FindActExecute();
    void ColorActExecute();
    void InsFileActExecute();
    void QuoteActExecute();
    void TmpActExecute();
    void FontActExecute();
    void BosActExecute();
    void EngActExecute();
    void FraActExecute();
    void GerActExecute();
    void RusActExecute();
    void SpaActExecute();

    // MainUnitBuild.cpp
    void CompileActExecute();
    void TestActExecute();
    void iss2nsiActExecute();
    void HelpActExecute();
    void NsisHelpActExecute();
    void WebActExecute();

    // Opens the first of the dropped files as the Open command does.
    void dropFiles(const QStringList &paths);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWidgets();
    Opener &opener();
    void buildCommands();
    void FormCreate();
    void GetPosition();
    void ApplicationHint(const QString &hint);
    void rebuildReopenMenu();
    void setEditorFont(const QFont &font);
    void applyLoaded(const QString &path, const ScriptText &script);
    void emptyEditor();
    void setStatusPanel(int index, const QString &text);
    bool isTableShortcut(const QKeyEvent *key) const;
    void markSaved();
    void noteWrittenEncoding(const QString &text);

    std::unique_ptr<QtPrompter> m_ownPrompter;
    std::unique_ptr<Opener> m_ownOpener;
    Opener *m_opener = nullptr;
    std::unique_ptr<BuildCommands> m_buildCommands;
    std::unique_ptr<HelpCommands> m_helpCommands;
    Prompter *m_prompter = nullptr;

    QsciScintilla *m_editor = nullptr;
    QsciLexer *m_lexer = nullptr;
    QPlainTextEdit *m_memo1 = nullptr;
    QSplitter *m_splitter = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QLabel *m_panels[3] = {nullptr, nullptr, nullptr};
    QMenu *m_reopenMenu = nullptr;
    QMenu *m_languageMenu = nullptr;
    QList<QMenu *> m_barMenus;
    QList<QAction *> m_reopenActions;
    QPointer<TAboutForm> m_aboutForm;

    QString m_scriptFileName;
    QString m_openDialogFileName;
    ScriptText m_format;
    RecentFiles m_recent;
    LanguageManager m_languages;
    QFont m_font;
    bool m_unsavedText = false; // text put in by a command, never saved
    bool m_busy = false;
};
