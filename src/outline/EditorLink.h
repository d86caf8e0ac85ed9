#pragma once
#include <QObject>
#include <QString>

#include <vector>

#include "nsis/NsisSymbols.h"

class QsciScintilla;
class QWidget;

// Everything the outline, the jumps, folding and matching need of the editor, in lines and
// UTF-16 columns from 0. The one place of this feature that knows the QsciScintilla.
class EditorLink : public QObject
{
    Q_OBJECT
public:
    // foldMargin and matchIndicator: the numbers the editor gave this feature.
    EditorLink(QsciScintilla *editor, int foldMargin, int matchIndicator, QObject *parent = nullptr);

    QWidget *widget() const;
    int lineCount() const;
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

signals:
    // Lines first..first+removed-1 became `added` lines.
    void linesChanged(int first, int removed, int added);
    void caretMoved();
    // A character typed (a line break as '\n').
    void charAdded(int ch);
    // Ctrl+click: the caret is already there.
    void definitionRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void modified(int position, int type, int linesAdded);
    long bytePosition(int line, int column) const;

    QsciScintilla *m_editor;
    int m_indicator = -1;
    std::vector<int> m_levels; // the levels last sent, -1 unknown
    std::vector<NsisRange> m_matches;
};
