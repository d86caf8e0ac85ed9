#include "build/ReportLinks.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "build/ReportPane.h"
#include "highlighter/EditorTheme.h"

namespace {
// A large report is shown PaneLinesPerBlock lines to a block, joined by line separators.
bool isGrouped(const QTextDocument *document)
{
    return document->firstBlock().text().contains(QChar::LineSeparator);
}

qsizetype firstLineOf(const QTextBlock &block)
{
    const qsizetype number = block.blockNumber();
    return isGrouped(block.document()) ? number * PaneLinesPerBlock : number;
}
} // namespace

qsizetype paneLineAt(const QTextCursor &cursor)
{
    const QTextBlock block = cursor.block();
    if (!block.isValid())
        return -1;
    const QString text = block.text();
    const int end = qMin<int>(cursor.positionInBlock(), text.size());
    qsizetype line = firstLineOf(block);
    for (int i = 0; i < end; ++i)
        if (text.at(i) == QChar::LineSeparator)
            ++line;
    return line;
}

QTextCursor paneLineCursor(QTextDocument *document, qsizetype line)
{
    if (line < 0)
        return QTextCursor();
    const bool grouped = isGrouped(document);
    const QTextBlock block = document->findBlockByNumber(int(grouped ? line / PaneLinesPerBlock : line));
    if (!block.isValid())
        return QTextCursor();
    const QString text = block.text();
    int start = 0;
    for (qsizetype skip = grouped ? line % PaneLinesPerBlock : 0; skip > 0; --skip) {
        start = text.indexOf(QChar::LineSeparator, start) + 1;
        if (start == 0)
            return QTextCursor();
    }
    int end = text.indexOf(QChar::LineSeparator, start);
    if (end < 0)
        end = text.size();
    QTextCursor cursor(document);
    cursor.setPosition(block.position() + start);
    cursor.setPosition(block.position() + end, QTextCursor::KeepAnchor);
    return cursor;
}

ReportLinks::ReportLinks(QPlainTextEdit *pane, QObject *parent)
    : QObject(parent)
    , m_pane(pane)
{
    if (!m_pane)
        return;
    m_linkFormat.setForeground(m_pane->palette().color(QPalette::Link));
    m_linkFormat.setFontUnderline(true);
    // Only the lines in view are drawn as links: a report of 10,000 warnings costs no more than
    // a short one.
    connect(m_pane, &QPlainTextEdit::updateRequest, this, [this] {
        if (m_problemOfLine.empty())
            return;
        const QRect view = m_pane->viewport()->rect();
        if (paneLineAt(m_pane->cursorForPosition(view.topLeft())) != m_shownFrom || view.height() != m_shownHeight)
            markVisibleLinks();
    });
    m_pane->installEventFilter(this);
    m_pane->viewport()->installEventFilter(this);
    m_pane->viewport()->setMouseTracking(true);
    connect(m_pane->document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        // Formatting marks the document dirty without changing it; only new text ends the report.
        if ((removed || added) && !m_problemOfLine.empty())
            clear();
    });
}

ReportLinks::~ReportLinks() = default;

void ReportLinks::markVisibleLinks()
{
    if (!m_pane)
        return;
    QList<QTextEdit::ExtraSelection> links;
    if (!m_problemOfLine.empty()) {
        const QRect view = m_pane->viewport()->rect();
        const qsizetype first = paneLineAt(m_pane->cursorForPosition(view.topLeft()));
        const qsizetype last = paneLineAt(m_pane->cursorForPosition(view.bottomRight()));
        for (qsizetype line = qMax<qsizetype>(first, 0); line <= last; ++line) {
            if (!isLink(line))
                continue;
            QTextEdit::ExtraSelection link;
            link.cursor = paneLineCursor(m_pane->document(), line);
            link.format = m_linkFormat;
            links << link;
        }
        m_shownFrom = first;
        m_shownHeight = view.height();
    } else {
        m_shownFrom = -1;
    }
    m_pane->setExtraSelections(links);
}

void ReportLinks::applyTheme(const EditorTheme &theme)
{
    m_linkFormat.setForeground(theme.link());
    m_shownFrom = -1;
    markVisibleLinks();
}

void ReportLinks::setReport(const ReportReading &reading)
{
    clear();
    if (!m_pane)
        return;
    qsizetype last = -1;
    for (const ReportProblem &p : reading.problems)
        for (qsizetype line : p.reportLines)
            last = qMax(last, line);
    m_problemOfLine.assign(size_t(last + 1), -1);
    for (int i = 0; i < reading.problems.size(); ++i) {
        if (!reading.problems[i].place.isValid())
            continue;
        for (qsizetype line : reading.problems[i].reportLines)
            if (m_problemOfLine[size_t(line)] < 0)
                m_problemOfLine[size_t(line)] = i;
    }
    markVisibleLinks();
}

void ReportLinks::clear()
{
    m_problemOfLine.clear();
    if (m_pane && !m_pane->extraSelections().isEmpty())
        m_pane->setExtraSelections({});
    m_shownFrom = -1;
    if (m_hand && m_pane) {
        m_pane->viewport()->unsetCursor();
        m_hand = false;
    }
}

int ReportLinks::problemOfLine(qsizetype line) const
{
    return line >= 0 && line < qsizetype(m_problemOfLine.size()) ? m_problemOfLine[size_t(line)] : -1;
}

bool ReportLinks::isLink(qsizetype line) const
{
    return problemOfLine(line) >= 0;
}

void ReportLinks::activate(qsizetype line)
{
    const int problem = problemOfLine(line);
    if (problem >= 0)
        emit problemActivated(problem);
}

bool ReportLinks::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_pane || m_problemOfLine.empty())
        return QObject::eventFilter(watched, event);
    if (watched == m_pane->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const bool hand = isLink(paneLineAt(m_pane->cursorForPosition(mouse->position().toPoint())));
            if (hand != m_hand) {
                m_hand = hand;
                if (hand)
                    m_pane->viewport()->setCursor(Qt::PointingHandCursor);
                else
                    m_pane->viewport()->unsetCursor();
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const qsizetype line = paneLineAt(m_pane->cursorForPosition(mouse->position().toPoint()));
            if (isLink(line)) {
                // Instead of selecting a word.
                activate(line);
                return true;
            }
        }
    } else if (watched == m_pane && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const qsizetype line = paneLineAt(m_pane->textCursor());
            if (isLink(line)) {
                activate(line);
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
