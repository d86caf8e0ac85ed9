#pragma once
#include <QFont>
#include <QMainWindow>
#include <QPointer>

#include <memory>

#include "highlighter/EditorTheme.h"
#include "lang/LocalMessages.h"
#include "ui/CommandGate.h"
#include "ui/WindowHost.h"

class ActionManager;
class NsisLanguage;
class Prompter;
class QtPrompter;
class QsciScintilla;
class QsciLexer;
class QPlainTextEdit;
class ReportPaneEdit;
class QLabel;
class QMenu;
class QAction;
class QSplitter;
class QDockWidget;
class QStatusBar;
class ScriptDocument;
class ScriptEditor;
class StatusPanel;

// The main window: the editor, the output pane, the status bar and the command layouts; its own
// events and handlers (creation, showing, closing, Exit, dropped files, the status panels).
class TForm1 : public QMainWindow, public WindowHost
{
    Q_OBJECT
public:
    // nullptr: the real boxes and dialogs. Throws what the highlighter throws when its keyword
    // file is bad.
    explicit TForm1(Prompter *prompter = nullptr, QWidget *parent = nullptr);
    ~TForm1() override;

    // WindowHost
    QWidget *ownerWindow() override { return this; }
    Prompter &prompter() override { return *m_prompter; }
    QString localMessage(int key) override;
    ReportPane &reportPane() override;
    void showError(const QString &text) override;
    void setBusy(bool busy, const QString &what) override;
    void showStatus(const QString &text) override { setStatusPanel(0, text); }
    CommandGate &commandGate() override { return m_gate; }
    void addPanel(const QString &id, const QString &title, QWidget *widget, Qt::DockWidgetArea side) override;
    void showPanel(const QString &id, const QString &title = QString()) override;
    void setPanelEntry(const QString &id, const QString &caption, const QString &hint) override;
    QDockWidget *panel(const QString &id) const;

    // The document whose text the editor shows; closing and dropped files go to it.
    void setDocument(ScriptDocument *document);
    ActionManager &actionManager() const { return *m_actions; }
    // The script editor; its widget, for tests that drive it as a user would.
    ScriptEditor &scriptEditor() const { return *m_scriptEditor; }
    QsciScintilla *editor() const { return m_editor; }
    // The report pane's widget (Memo1), for the window's own handling and for tests.
    ReportPaneEdit *outputPane() const { return m_memo1; }
    QsciLexer *lexer() const { return m_lexer; }
    // What the program knows of NSIS, made once with the window.
    const std::shared_ptr<const NsisLanguage> &language() const { return m_language; }
    QFont editorFont() const;
    // The editor's colours for the window's palette, made again when the palette changes.
    const EditorTheme &theme() const { return m_theme; }
    void applyTheme();
    void setEditorFont(const QFont &font);
    LanguageManager &languages() { return m_languages; }
    QMenu *reopenMenu() const;
    QString statusPanel(int index) const;
    void setStatusPanel(int index, const QString &text);
    // The script Compile compiles while a header is open, in a panel before the path that a click
    // changes; empty hides the panel.
    void showMainScript(const QString &text);
    QString mainScriptShown() const;
    // The recent-file entries after a change of the list.
    void rebuildReopenMenu();

    // The window's creation handler: saved language, font and recent files; drops accepted.
    // Runs once the document is set.
    void FormCreate();
    void FormShow();
    void ExitActExecute();
    // Opens the first of the dropped files as the Open command does.
    void dropFiles(const QStringList &paths);
    // "name.nsi[*] — <caption>", the caption alone for an unnamed script; [*] while modified.
    void updateTitle();
    // What makensis made of the script, read-only beside the editor; the pane is made once.
    void showPreprocessed(const QString &scriptName, const QString &text);
    QPlainTextEdit *preprocessedPane() const { return m_preprocessed; }
    // Shown and in front, when another start hands a file over.
    void bringToFront();

signals:
    // After the editor took the new colours; the marks and the report's links follow.
    void themeChanged(const EditorTheme &theme);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWidgets();
    void buildCommandBars();
    void GetPosition();
    void ApplicationHint(const QString &hint);
    void fitOuterSize();
    void fitPathPanel();
    void updateReopenItem();
    void updateViewMenu();
    // The command whose key this is; nullptr for none.
    QAction *tableShortcut(const QKeyEvent *key) const;
    void applyGate();

    std::unique_ptr<QtPrompter> m_ownPrompter;
    Prompter *m_prompter = nullptr;
    ActionManager *m_actions = nullptr;
    ScriptDocument *m_document = nullptr;

    ScriptEditor *m_scriptEditor = nullptr;
    QsciScintilla *m_editor = nullptr; // its widget, placed in the window
    QsciLexer *m_lexer = nullptr;
    std::shared_ptr<const NsisLanguage> m_language;
    ReportPaneEdit *m_memo1 = nullptr;
    QPlainTextEdit *m_preprocessed = nullptr;
    QSplitter *m_splitter = nullptr;
    QStatusBar *m_statusBar = nullptr;
    StatusPanel *m_panels[3] = {nullptr, nullptr, nullptr};
    StatusPanel *m_mainScriptPanel = nullptr;
    QObject *m_reopenList = nullptr; // ReopenActionList1
    QList<QAction *> m_reopenActions;

    LanguageManager m_languages;
    EditorTheme m_theme;
    CommandGate m_gate;
    bool m_sized = false;
    QString m_caption = QStringLiteral("Vellumix"); // the title's program part, as translated
    bool m_settingTitle = false;
};
