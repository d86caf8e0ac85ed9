#include "build/ReportPane.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#include "build/BuildReport.h"
#include "build/ProcessRunner.h"

namespace {
// Each block costs QTextDocument microseconds, so a report of a hundred thousand lines took a
// quarter of a second to show. Past the size of an ordinary report, lines go into blocks of
// PaneLinesPerBlock joined by line separators, which display and convert back (toPlainText,
// copy) as line breaks.
class PaneFiller
{
public:
    PaneFiller(QPlainTextEdit *pane, qsizetype lineCount)
        : m_pane(pane)
        , m_group(lineCount >= PaneGroupingFrom)
        , m_cursor(pane->document())
    {
        m_pane->clear();
        m_undo = m_pane->document()->isUndoRedoEnabled();
        m_pane->document()->setUndoRedoEnabled(false);
        m_cursor.beginEditBlock();
    }
    void add(QString text)
    {
        if (m_group) {
            QChar *c = text.data();
            for (const QChar *end = c + text.size(); c != end; ++c) {
                if (*c != QLatin1Char('\n'))
                    continue;
                if (++m_inBlock < PaneLinesPerBlock)
                    *c = QChar::LineSeparator;
                else
                    m_inBlock = 0;
            }
        }
        m_cursor.insertText(text);
    }
    ~PaneFiller()
    {
        m_cursor.endEditBlock();
        m_pane->document()->setUndoRedoEnabled(m_undo);
        m_pane->moveCursor(QTextCursor::End);
        m_pane->ensureCursorVisible();
        m_pane->verticalScrollBar()->setValue(m_pane->verticalScrollBar()->maximum());
    }

private:
    QPlainTextEdit *m_pane;
    bool m_group;
    QTextCursor m_cursor;
    int m_inBlock = 0;
    bool m_undo = false;
};
} // namespace

void showInPane(QPlainTextEdit *pane, const QString &text)
{
    if (!pane)
        return;
    PaneFiller(pane, text.count(QLatin1Char('\n'))).add(text);
}

void showReportInPane(QPlainTextEdit *pane, const QByteArray &output, const QStringList &extraLines)
{
    if (!pane)
        return;
    PaneFiller filler(pane, countLineBreaks(output) + extraLines.size());
    bool empty = true;
    forEachReportPiece(output, [&](const QString &piece) {
        filler.add(piece);
        empty = false;
    });
    for (const QString &line : extraLines) {
        filler.add(empty ? line : QLatin1Char('\n') + line);
        empty = false;
    }
}
