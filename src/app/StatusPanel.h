#pragma once
#include <QLabel>

// A panel of the status bar that never cuts its text mid-word: what does not fit is elided with
// "…" and the whole text becomes the tool tip. Its wish for room is its text's width, up to
// maxShare of the bar (0: no limit), so the panel that stretches gets what the others leave.
class StatusPanel : public QLabel
{
    Q_OBJECT
public:
    StatusPanel(Qt::TextElideMode mode, double maxShare, QWidget *parent = nullptr);

    void setPanelText(const QString &text);
    // The text as shown: the whole of it, or elided to the panel's width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int textRoom() const;
    void updateToolTip();

    Qt::TextElideMode m_mode;
    double m_maxShare;
};
