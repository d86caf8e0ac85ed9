/*
 * Keeps an NsisSymbolReader in step with the editor's text and drives folds, the outline panel,
 * keyword and bracket match marks, Enter and block-keyword indentation, and Go to definition with
 * its Back history. Small edits are passed to the reader line by line. An edit adding more than
 * WholeReadLines lines only sets m_readPending, and a zero-interval timer rereads the whole text
 * after the editor has painted. reader() also rereads on demand whenever the flag is still set.
 * Folds and matches follow the editor's foldsWanted signal, while the outline follows a 250 ms
 * timer that every edit restarts.
 */
#include "outline/ScriptNavigator.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLineEdit>

#include "build/NsisLocator.h"
#include "highlighter/SynHighlighterNSIS.h"
#include "lang/ResourceStrings.h"
#include "nsis/NsisStatement.h"
#include "outline/EditorLink.h"
#include "outline/OutlinePanel.h"
#include "ui/Document.h"
#include "ui/WindowHost.h"

namespace {
// Both paths are made absolute and cleaned, then compared as strings, so "dir/../a.nsi" and
// "a.nsi" in the same folder count as one file, while a difference in letter case does not.
bool sameFile(const QString &a, const QString &b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}
} // namespace

ScriptNavigator::ScriptNavigator(EditorLink *editor, OutlinePanel *panel, WindowHost &host, Document &document,
                                 std::shared_ptr<const NsisKeywordTable> keywords, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
    , m_panel(panel)
    , m_host(host)
    , m_document(document)
    , m_keywords(keywords ? std::move(keywords) : NsisKeywordTable::Builtin())
    , m_reader(m_keywords)
    , m_includeDir([] {
        const auto install = createNsisLocator()->find();
        return install ? nsisIncludeFolder(install->dir) : QString();
    })
    , m_read(nsisReadTextFile)
{
    // The reader holds the editor's current text before any signal arrives, so the timers below
    // start from a clean state.
    readWhole();
    // A whole new text (a script opened) is read once it is painted, not before.
    m_readTimer.setSingleShot(true);
    // A zero-interval single shot fires only once control is back in the event loop, after the
    // pending paint.
    m_readTimer.setInterval(0);
    connect(&m_readTimer, &QTimer::timeout, this, [this] {
        // If reader() has already reread the text since the timer started, the flag is clear and
        // nothing more is done.
        if (m_readPending)
            refreshNow();
    });

    m_outlineTimer.setSingleShot(true);
    // Each edit restarts this timer, so the outline is rebuilt only once 250 ms pass with no edit.
    m_outlineTimer.setInterval(250);
    // Once the edit is done: folds and the matching marks.
    connect(editor, &EditorLink::foldsWanted, this, [this] {
        if (m_readPending)
            return; // the read's timer brings them
        m_editPending = false;
        // reader() here needs no reread because a pending read returned above; m_editPending is
        // cleared first so caret moves update matches again.
        m_editor->applyFolds(reader());
        updateMatches();
    });
    connect(&m_outlineTimer, &QTimer::timeout, this, [this] {
        m_panel->setSymbols(reader().symbols());
        m_panel->followLine(m_editor->caretLine());
    });
    connect(editor, &EditorLink::linesChanged, this, &ScriptNavigator::linesChanged);
    connect(editor, &EditorLink::caretMoved, this, &ScriptNavigator::caretMoved);
    connect(editor, &EditorLink::charAdded, this, &ScriptNavigator::charAdded);
    connect(editor, &EditorLink::definitionRequested, this, &ScriptNavigator::GotoDefinitionActExecute);
    connect(panel, &OutlinePanel::symbolActivated, this,
            [this](int line, int column) { m_editor->setCaret(line, column); });
    refreshNow();
}

ScriptNavigator::~ScriptNavigator() = default;

void ScriptNavigator::setOutlineDock(QDockWidget *dock, QAction *toggle)
{
    m_dock = dock;
    m_toggle = toggle;
    if (!dock || !toggle)
        return;
    toggle->setCheckable(true);
    toggle->setChecked(!dock->isHidden());
    connect(dock, &QDockWidget::visibilityChanged, toggle, [dock, toggle] {
        // Visibility also changes when the window is minimised; the dock's own state counts.
        toggle->setChecked(!dock->isHidden());
    });
    // The window's kept state hides it before the window is on screen, when only the dock's own
    // entry is told.
    connect(dock->toggleViewAction(), &QAction::toggled, toggle, &QAction::setChecked);
}

void ScriptNavigator::readWhole()
{
    m_reader.setText(m_editor->text());
    m_readPending = false;
}

// Every consumer goes through this so a stale reader is never used: a pending whole read happens
// here at once if the timer has not fired yet.
const NsisSymbolReader &ScriptNavigator::reader()
{
    if (m_readPending)
        readWhole();
    return m_reader;
}

void ScriptNavigator::refreshNow()
{
    // Called for its side effect of finishing any pending whole read before m_reader is used
    // directly below.
    reader();
    m_editPending = false;
    // The outline is filled now, so the timer's later refill would be redundant.
    m_outlineTimer.stop();
    m_editor->applyFolds(m_reader);
    m_panel->setSymbols(m_reader.symbols());
    m_panel->followLine(m_editor->caretLine());
    updateMatches();
}

void ScriptNavigator::linesChanged(int first, int removed, int added)
{
    // Example: pasting 2500 lines over 10 gives 2490 > 2000, so the whole text is read later; a
    // net gain of exactly 2000 is still applied line by line. Once pending, further edits skip
    // replaceLines because the whole read takes the current text anyway.
    if (!m_readPending && added - removed > WholeReadLines) {
        m_readPending = true;
        m_readTimer.start();
    }
    if (!m_readPending)
        m_reader.replaceLines(first, removed, added, [this](int n) { return m_editor->lineText(n); });
    // Blocks match updates from caretMoved until the editor asks for folds.
    m_editPending = true;
    m_outlineTimer.start();
}

void ScriptNavigator::caretMoved()
{
    if (m_readPending)
        return; // followed once the text is read
    // While the timer runs, its timeout follows the caret itself with the new symbols.
    if (!m_outlineTimer.isActive())
        m_panel->followLine(m_editor->caretLine());
    if (!m_editPending)
        updateMatches();
}

// Enter keeps the line's indentation, one step more after a line that opens a block; a block's
// end or middle keyword, once typed, goes back to the indentation of the line that opened it.
void ScriptNavigator::charAdded(int ch)
{
    const int line = m_editor->caretLine();
    if (ch == '\n' || ch == '\r') {
        // Only a new line that is still blank is indented, so Enter pressed inside existing text
        // leaves its indentation alone.
        if (line == 0 || !m_editor->lineText(line).trimmed().isEmpty())
            return;
        const int above = line - 1;
        const NsisBlockRole role = reader().blockRole(above);
        // Example: above is "Section \"Main\"" indented 4 with an indent step of 4, so the new
        // line gets 8; after an ordinary line it gets 4.
        const int step = role == NsisBlockRole::Open || role == NsisBlockRole::Middle ? m_editor->indentStep() : 0;
        m_editor->setLineIndentation(line, m_editor->lineIndentation(above) + step);
        return;
    }
    const NsisBlockRole role = reader().blockRole(line);
    if (role != NsisBlockRole::Close && role != NsisBlockRole::Middle)
        return;
    NsisRange keyword;
    const int block = reader().blockAtKeyword(line, &keyword);
    // The caret must sit just past the keyword's last character, so typing the final letter of
    // "SectionEnd" re-indents while later edits elsewhere on the line do not.
    if (block < 0 || m_editor->caretColumn() != keyword.end) // only as the keyword is typed
        return;
    // The closing or middle keyword takes the indentation of the block's opening line.
    const int indent = m_editor->lineIndentation(reader().blocks()[std::size_t(block)].startLine);
    if (m_editor->lineIndentation(line) != indent)
        m_editor->setLineIndentation(line, indent);
}

void ScriptNavigator::updateMatches()
{
    const int line = m_editor->caretLine();
    const int column = m_editor->caretColumn();
    NsisRange keyword;
    const int block = reader().blockAtKeyword(line, &keyword);
    // The caret counts as on the keyword from its first character to just past its last, both ends
    // included.
    if (block >= 0 && column >= keyword.start && column <= keyword.end) {
        const std::vector<NsisRange> all = reader().blockKeywords(block);
        // A block with a single keyword shows no marks.
        m_editor->setMatches(all.size() > 1 ? all : std::vector<NsisRange>{});
        return;
    }
    const QString text = m_editor->lineText(line);
    if (text.size() > 100000) { // a line of megabytes is left alone
        m_editor->setMatches({});
        return;
    }
    TSynNSISSyn scanner(m_keywords);
    // Only the low 8 bits of the line's start state are passed to the scanner, which finds the
    // character at the column and its partner on the same line.
    const NsisMatch m = nsisMatchAt(scanner, text, reader().startState(line) & 0xff, column);
    // Example: at 10 and partner 4 give the one-character ranges 4 to 5 and 10 to 11, earlier
    // first.
    if (m.at >= 0 && m.partner >= 0)
        m_editor->setMatches({{line, std::min(m.at, m.partner), std::min(m.at, m.partner) + 1},
                              {line, std::max(m.at, m.partner), std::max(m.at, m.partner) + 1}});
    else
        m_editor->setMatches({});
}

void ScriptNavigator::GotoDefinitionActExecute()
{
    const int line = m_editor->caretLine();
    // Built per request, so the include folder and the file reader are asked again at every
    // lookup.
    NsisDefinitionFinder finder(m_read, m_keywords);
    finder.setNsisIncludeDir(m_includeDir ? m_includeDir() : QString());
    const NsisDefinition d =
        finder.find(reader(), m_document.scriptFileName(), line, m_editor->lineText(line), m_editor->caretColumn());
    switch (d.status) {
    case NsisDefinition::NoWord: m_host.showStatus(resourceString(ResNoWordHere)); return;
    case NsisDefinition::NotFound: m_host.showStatus(resourceString(ResDefinitionNotFound).arg(d.word)); return;
    case NsisDefinition::HeaderMissing: m_host.showStatus(resourceString(ResHeaderNotFound).arg(d.word)); return;
    case NsisDefinition::Found: break;
    }
    // History records where the caret was before the jump, and only for a found definition; beyond
    // MaxHistory the oldest entry is dropped.
    m_history.push_back({m_document.scriptFileName(), line, m_editor->caretColumn()});
    if (int(m_history.size()) > MaxHistory)
        m_history.erase(m_history.begin());
    goTo(d.file, d.place.line, d.place.start);
}

void ScriptNavigator::goTo(const QString &file, int line, int column)
{
    // An empty file name means a place in the current script; when another file cannot be opened,
    // the caret stays where it is.
    if (!file.isEmpty() && !sameFile(file, m_document.scriptFileName())) {
        if (!m_document.open(file, OpenReason::Jump))
            return; // kept the text, or the file could not be read (said so)
        // The opened file's text replaces the editor's, so folds, outline and matches are rebuilt
        // at once instead of waiting for the timers.
        refreshNow();
    }
    m_editor->setCaret(line, column);
}

void ScriptNavigator::GoBackActExecute()
{
    if (m_history.empty()) {
        m_host.showStatus(resourceString(ResNoJumpBack));
        return;
    }
    // Copied before pop_back destroys the element.
    const Place place = m_history.back();
    m_history.pop_back();
    goTo(place.file, place.line, place.column);
}

void ScriptNavigator::FoldAllActExecute()
{
    // Folds are brought up to date first so every block of the current text is folded.
    refreshNow();
    m_editor->foldAll(true);
}

void ScriptNavigator::UnfoldAllActExecute()
{
    refreshNow();
    m_editor->foldAll(false);
}

void ScriptNavigator::OutlineActExecute()
{
    if (!m_dock)
        return;
    // Toggles the dock; once it is shown, focus goes to the outline's filter field so the user can
    // type at once.
    m_dock->setVisible(m_dock->isHidden());
    if (!m_dock->isHidden())
        m_panel->filter()->setFocus();
}
