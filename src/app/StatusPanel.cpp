/*
 * A status-bar label that paints its own text, elided with the mode given at construction.
 * textRoom gives the width available and shownText elides the text into it. paintEvent and
 * updateToolTip both go through shownText, so the painted text and the tool tip agree.
 * setPanelText and resizeEvent refresh the tool tip, because either can change whether the text is
 * cut.
 */
#include "app/StatusPanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>

StatusPanel::StatusPanel(Qt::TextElideMode mode, double maxShare, QWidget *parent)
    : QLabel(parent)
    , m_mode(mode)
    , m_maxShare(maxShare)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void StatusPanel::setPanelText(const QString &text)
{
    // Same text: no relayout and no tool tip work.
    if (text == this->text())
        return;
    setText(text);
    // sizeHint follows the text's width, so the layout must ask again.
    updateGeometry();
    updateToolTip();
}

int StatusPanel::textRoom() const
{
    // The 4 pixels match the 2-pixel inset paintEvent adds on each side. The result is clamped at
    // zero so a very narrow panel elides to nothing rather than to a negative width.
    return qMax(0, contentsRect().width() - 2 * margin() - 2 * indent() - 4);
}

QString StatusPanel::shownText() const
{
    return fontMetrics().elidedText(text(), m_mode, textRoom());
}

QSize StatusPanel::sizeHint() const
{
    QSize hint = QLabel::sizeHint();
    // Adds the same 4-pixel inset that paintEvent uses.
    hint.rwidth() += 4;
    if (m_maxShare > 0 && parentWidget())
        hint.setWidth(qMin(hint.width(), int(parentWidget()->width() * m_maxShare)));
    return hint;
}

QSize StatusPanel::minimumSizeHint() const
{
    // Room for the ellipsis: the layout may make the panel as narrow as that.
    const int frame = width() - contentsRect().width();
    return {frame + fontMetrics().horizontalAdvance(QStringLiteral("W…")) + 4, QLabel::minimumSizeHint().height()};
}

void StatusPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = contentsRect().adjusted(margin() + 2, margin(), -margin() - 2, -margin());
    style()->drawItemText(&painter, room, int(alignment()) | Qt::TextSingleLine, palette(), isEnabled(), shownText(),
                          foregroundRole());
}

void StatusPanel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    updateToolTip();
}

void StatusPanel::updateToolTip()
{
    // An empty tool tip means none, so the tip appears only while the text is cut.
    setToolTip(shownText() == text() ? QString() : text());
}

void StatusPanel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // Fires only when the left button is released inside the panel, so pressing and dragging out
    // cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
