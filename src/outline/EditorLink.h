#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

#include "nsis/NsisSymbols.h"

class EditorTheme;
class ScriptEditor;

// Everything the outline, the jumps, folding and matching need of the script editor, in lines
// and UTF-16 columns from 0: the reader's terms on one side, the editor's calls on the other.
class EditorLink : public QObject
{
    Q_OBJECT
public:
    // Takes the editor's "folding" margin and a "matching" indicator.
    explicit EditorLink(ScriptEditor &editor, QObject *parent = nullptr);
    ~EditorLink() override;

    ScriptEditor &editor() const;
    int lineCount() const;
    QString text() const;
    QString lineText(int line) const; // without its line break
    int caretLine() const;
    int caretColumn() const;
    // Moves the caret there, shows the line (unfolding it) and gives the editor the focus.
    void setCaret(int line, int column);

    // Fold levels from the reader's depths; only lines whose level changed are sent.
    void applyFolds(const NsisSymbolReader &reader);
    void foldAll(bool fold);
    bool isLineVisible(int line) const;

    // Indentation in columns; setting it keeps the caret after it when it stood inside.
    int lineIndentation(int line) const;
    void setLineIndentation(int line, int columns);
    int indentStep() const;

    // Highlights these ranges as a matching pair or block; empty clears.
    void setMatches(const std::vector<NsisRange> &ranges);
    std::vector<NsisRange> matches() const { return m_matches; }
    // The matching marks in colours that read on the theme's page.
    void applyTheme(const EditorTheme &theme);

signals:
    // Lines first..first+removed-1 became `added` lines.
    void linesChanged(int first, int removed, int added);
    void caretMoved();
    // A character typed (a line break as '\n').
    void charAdded(int ch);
    // Ctrl+click: the caret is already there.
    void definitionRequested();
    // The editor asks for fold levels, soon after an edit.
    void foldsWanted();

private:
    QPointer<ScriptEditor> m_editor;
    int m_indicator = -1;
    std::vector<int> m_levels; // the levels last sent, -1 unknown
    std::vector<NsisRange> m_matches;
};
