#pragma once
#include <QAction>
#include <QDockWidget>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include "nsis/NsisDefinitions.h"
#include "nsis/NsisSymbols.h"

class Document;
class EditorLink;
class OutlinePanel;
class WindowHost;

// Finding one's way in the script: keeps the symbol reader in step with the editor's lines and
// drives the outline, Go to definition with its Back history, folding and the matching marks.
class ScriptNavigator : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxHistory = 100;
    // An edit that adds more lines than this (a script opened, a big paste) is read whole, after
    // the editor has painted it.
    static constexpr int WholeReadLines = 2000;

    ScriptNavigator(EditorLink *editor, OutlinePanel *panel, WindowHost &host, Document &document,
                    std::shared_ptr<const NsisKeywordTable> keywords, QObject *parent = nullptr);
    ~ScriptNavigator() override;

    // Where NSIS's own headers are; asked at every lookup (NSIS may be installed meanwhile).
    void setNsisIncludeDir(std::function<QString()> dir) { m_includeDir = std::move(dir); }
    void setReadFile(NsisDefinitionFinder::ReadFile read) { m_read = std::move(read); }
    // The dock the outline lives in and the command that shows or hides it (checked while shown).
    void setOutlineDock(QDockWidget *dock, QAction *toggle = nullptr);

    // The reader, brought up to date first.
    const NsisSymbolReader &symbols() { return reader(); }
    EditorLink *editor() const { return m_editor; }
    OutlinePanel *panel() const { return m_panel; }
    QDockWidget *dock() const { return m_dock; }
    int historySize() const { return int(m_history.size()); }
    // Brings folds, the outline and the matching marks up to date now instead of a moment later.
    void refreshNow();

public slots:
    void GotoDefinitionActExecute();
    void GoBackActExecute();
    void FoldAllActExecute();
    void UnfoldAllActExecute();
    void OutlineActExecute();

private:
    struct Place {
        QString file;
        int line = 0;
        int column = 0;
    };
    void readWhole();
    const NsisSymbolReader &reader();
    void linesChanged(int first, int removed, int added);
    void caretMoved();
    void charAdded(int ch);
    void updateMatches();
    void goTo(const QString &file, int line, int column);

    EditorLink *m_editor;
    OutlinePanel *m_panel;
    WindowHost &m_host;
    Document &m_document;
    std::shared_ptr<const NsisKeywordTable> m_keywords;
    NsisSymbolReader m_reader;
    std::function<QString()> m_includeDir;
    NsisDefinitionFinder::ReadFile m_read;
    std::vector<Place> m_history;
    QPointer<QDockWidget> m_dock;
    QPointer<QAction> m_toggle;
    bool m_editPending = false; // folds and matches follow once the editor asks for folds
    bool m_readPending = false; // the editor's lines are to be read whole
    QTimer m_readTimer;         // a timer, not a posted call: it comes after the paint
    QTimer m_outlineTimer; // the outline, once typing pauses
};
