#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class EditorTheme;
class ScriptEditor;

// Error and warning marks in the script editor: a symbol in a margin of their own, an underline
// on the line, the message as the margin's tool tip. Scintilla moves them with the text.
class ProblemMarks : public QObject
{
    Q_OBJECT
public:
    explicit ProblemMarks(ScriptEditor &editor, QObject *parent = nullptr);
    ~ProblemMarks() override;

    // line counts from 0; a line past the end is left unmarked.
    void add(int line, bool error, const QString &message, int problem);
    // Neither changes the margin's width: a change re-wraps the whole text (about 0.4 s for a
    // 40,000-line script), and the next compile's marks usually need the margin again.
    void clear();
    // Shows the margin when there are marks, hides it when there are none.
    void fitMargin();
    bool isEmpty() const { return m_marks.isEmpty(); }
    // The marks' colours from the theme.
    void applyTheme(const EditorTheme &theme);

    // Where a problem's mark is now, after edits; -1 when it has none.
    int lineOf(int problem) const;
    // The messages of the marks on a line, errors first, one per line.
    QString messagesAt(int line) const;
    // Marked lines in order, for tests and the margin: error marks and warning marks.
    QList<int> markedLines(bool errors) const;
    // The margin the editor gave the marks.
    int margin() const { return m_margin; }

private:
    struct Mark {
        int handle;
        bool error;
        QString message;
        int problem;
    };
    QPointer<ScriptEditor> m_editor;
    QList<Mark> m_marks;
    int m_margin = -1;
    int m_errorMarker = -1;
    int m_warningMarker = -1;
    int m_errorIndicator = -1;
    int m_warningIndicator = -1;
};
