/*
 * Implements the report pane on a read-only QPlainTextEdit. Text is filled through beginText,
 * addText and endText. Reports of PaneGroupingFrom lines or more pack PaneLinesPerBlock lines into
 * each text block, and paneLineAt and paneLineCursor translate between report line numbers and
 * cursors in either layout. Link lines are held as one flag per line; only those in view are
 * drawn, as extra selections that are redrawn when the view moves or resizes and dropped whenever
 * the text changes. A Stop button sits in a margin reserved to the right of the viewport.
 */
#include "ui/ReportPaneEdit.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include "lang/ResourceStrings.h"

namespace {
// A large report is shown PaneLinesPerBlock lines to a block, joined by line separators.
bool isGrouped(const QTextDocument *document)
{
    // Grouping is read from the text itself. After a grouped fill, the first block holds line
    // separators in place of its first newlines.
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
        // indexOf gives -1 when the block has fewer lines. That makes start 0, which ends the
        // search with a null cursor.
        start = text.indexOf(QChar::LineSeparator, start) + 1;
        if (start == 0)
            return QTextCursor();
    }
    int end = text.indexOf(QChar::LineSeparator, start);
    if (end < 0)
        end = text.size();
    QTextCursor cursor(document);
    cursor.setPosition(block.position() + start);
    // The selection covers the line's text without its separator or newline.
    cursor.setPosition(block.position() + end, QTextCursor::KeepAnchor);
    return cursor;
}

ReportPaneEdit::ReportPaneEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("Memo1"));
    setReadOnly(true);
    m_linkFormat.setForeground(palette().color(QPalette::Link));
    m_linkFormat.setFontUnderline(true);
    // Only the lines in view are drawn as links: a report of 10,000 warnings costs no more than
    // a short one.
    connect(this, &QPlainTextEdit::updateRequest, this, [this] {
        if (m_links.empty())
            return;
        const QRect view = viewport()->rect();
        // Links are redrawn only when the first visible line or the viewport height has changed
        // since they were last drawn, so an ordinary repaint costs nothing.
        if (paneLineAt(cursorForPosition(view.topLeft())) != m_shownFrom || view.height() != m_shownHeight)
            markVisibleLinks();
    });
    viewport()->setMouseTracking(true);
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        // Formatting marks the document dirty without changing it; only new text ends the links.
        if ((removed || added) && !m_links.empty())
            dropLinks();
    });
}

ReportPaneEdit::~ReportPaneEdit() = default;

void ReportPaneEdit::clear()
{
    QPlainTextEdit::clear();
}

// Each block costs QTextDocument microseconds, so a report of a hundred thousand lines took a
// quarter of a second to show. Past the size of an ordinary report, lines go into blocks of
// PaneLinesPerBlock joined by line separators, which display and convert back (toPlainText,
// copy) as line breaks.
void ReportPaneEdit::beginText(qsizetype lineCount)
{
    // Undo is switched off while filling and restored by endText. All insertions form one edit
    // block.
    QPlainTextEdit::clear();
    // For example, 5000 expected lines are grouped, while 4095 are not.
    m_group = lineCount >= PaneGroupingFrom;
    m_inBlock = 0;
    m_undo = document()->isUndoRedoEnabled();
    document()->setUndoRedoEnabled(false);
    m_fill = QTextCursor(document());
    m_fill.beginEditBlock();
}

void ReportPaneEdit::addText(const QString &piece)
{
    // Calling addText without beginText starts an ungrouped fill.
    if (m_fill.isNull())
        beginText(0);
    if (!m_group) {
        m_fill.insertText(piece);
        return;
    }
    QString text = piece;
    QChar *c = text.data();
    for (const QChar *end = c + text.size(); c != end; ++c) {
        if (*c != QLatin1Char('\n'))
            continue;
        // m_inBlock carries over between pieces, so a block may span several calls. The 63
        // newlines counted before each 64th become line separators, and the 64th stays a real
        // block break.
        if (++m_inBlock < PaneLinesPerBlock)
            *c = QChar::LineSeparator;
        else
            m_inBlock = 0;
    }
    m_fill.insertText(text);
}

void ReportPaneEdit::endText()
{
    // Only a fill that was begun is ended; a second call does nothing.
    if (m_fill.isNull())
        return;
    m_fill.endEditBlock();
    m_fill = QTextCursor();
    document()->setUndoRedoEnabled(m_undo);
    moveCursor(QTextCursor::End);
    ensureCursorVisible();
    // The scroll bar is set to its maximum so that the report's last line is in view.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void ReportPaneEdit::appendLine(const QString &line)
{
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    // The newline goes before the line, so an empty pane does not start with an empty line.
    end.insertText(document()->isEmpty() ? line : QLatin1Char('\n') + line);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

QString ReportPaneEdit::text() const
{
    return toPlainText();
}

void ReportPaneEdit::showLine(qsizetype line)
{
    const QTextCursor cursor = paneLineCursor(document(), line);
    if (cursor.isNull())
        return;
    setTextCursor(cursor);
    ensureCursorVisible();
}

void ReportPaneEdit::setLinkLines(std::vector<bool> isLink)
{
    // Dropping first clears the old underlines and the hand cursor before the new flags are drawn.
    dropLinks();
    m_links = std::move(isLink);
    markVisibleLinks();
}

bool ReportPaneEdit::isLinkLine(qsizetype line) const
{
    return line >= 0 && line < qsizetype(m_links.size()) && m_links[size_t(line)];
}

void ReportPaneEdit::setLinkColor(const QColor &color)
{
    m_linkFormat.setForeground(color);
    // Resetting m_shownFrom marks the links already drawn as out of date.
    m_shownFrom = -1;
    markVisibleLinks();
}

void ReportPaneEdit::setLinkHandler(std::function<void(qsizetype)> handler)
{
    m_linkHandler = std::move(handler);
}

void ReportPaneEdit::dropLinks()
{
    m_links.clear();
    if (!extraSelections().isEmpty())
        setExtraSelections({});
    m_shownFrom = -1;
    if (m_hand) {
        viewport()->unsetCursor();
        m_hand = false;
    }
}

void ReportPaneEdit::markVisibleLinks()
{
    QList<QTextEdit::ExtraSelection> shown;
    if (!m_links.empty()) {
        const QRect view = viewport()->rect();
        // first is -1 when no block lies under the top-left corner, so the loop starts from 0.
        // last is capped at the end of the flag vector, so lines beyond the flags stay plain.
        const qsizetype first = paneLineAt(cursorForPosition(view.topLeft()));
        const qsizetype last =
            qMin<qsizetype>(paneLineAt(cursorForPosition(view.bottomRight())), qsizetype(m_links.size()) - 1);
        for (qsizetype line = qMax<qsizetype>(first, 0); line <= last; ++line) {
            if (!m_links[size_t(line)])
                continue;
            QTextEdit::ExtraSelection link;
            link.cursor = paneLineCursor(document(), line);
            link.format = m_linkFormat;
            shown << link;
        }
        m_shownFrom = first;
        m_shownHeight = view.height();
    } else {
        m_shownFrom = -1;
    }
    setExtraSelections(shown);
}

bool ReportPaneEdit::activate(qsizetype line)
{
    if (!isLinkLine(line))
        return false;
    if (m_linkHandler)
        m_linkHandler(line);
    return true;
}

void ReportPaneEdit::keyPressEvent(QKeyEvent *event)
{
    // Enter activates only a link line; on any other line the key goes to the editor.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && activate(paneLineAt(textCursor())))
        return;
    QPlainTextEdit::keyPressEvent(event);
}

void ReportPaneEdit::mouseMoveEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseMoveEvent(event);
    if (m_links.empty())
        return;
    // The cursor shape changes only when the pointer moves onto or off a link line.
    const bool hand = isLinkLine(paneLineAt(cursorForPosition(event->position().toPoint())));
    if (hand == m_hand)
        return;
    m_hand = hand;
    if (hand)
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
}

void ReportPaneEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Instead of selecting a word.
    if (!m_links.empty() && activate(paneLineAt(cursorForPosition(event->position().toPoint()))))
        return;
    QPlainTextEdit::mouseDoubleClickEvent(event);
}

void ReportPaneEdit::showStopButton(std::function<void()> stop)
{
    // Any earlier button is removed first, which restores the margins before they are saved again.
    hideStopButton();
    m_stopButton = new QPushButton(this);
    m_stopButton->setObjectName(QStringLiteral("StopButton"));
    m_stopButton->setFocusPolicy(Qt::NoFocus);
    m_stopButton->setCursor(Qt::ArrowCursor);
    connect(m_stopButton, &QPushButton::clicked, this, std::move(stop));
    m_stopButton->setText(resourceString(ResStopButton));
    m_stopButton->setToolTip(resourceString(ResStopButtonHint));
    m_stopButton->adjustSize();
    // A column of its own between the text and the scroll bar, so the report's text never runs
    // under it. Viewport margins, since every layout of the scroll area resets the contents margins.
    m_margins = viewportMargins();
    QMargins narrowed = m_margins;
    // The column is the button's width plus 8 pixels: 4 before the button, as placeStopButton
    // sets, and 4 after it.
    narrowed.setRight(m_margins.right() + m_stopButton->width() + 8);
    setViewportMargins(narrowed);
    placeStopButton();
    m_stopButton->show();
    m_stopButton->raise();
}

void ReportPaneEdit::hideStopButton()
{
    if (!m_stopButton)
        return;
    // The QPointer becomes null once the button is deleted, so a second call returns early.
    delete m_stopButton.data();
    setViewportMargins(m_margins);
}

void ReportPaneEdit::placeStopButton()
{
    if (m_stopButton)
        m_stopButton->move(viewport()->geometry().right() + 1 + 4, 4);
}

void ReportPaneEdit::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    // The button follows the viewport's right edge after each resize.
    placeStopButton();
}
