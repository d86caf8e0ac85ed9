#pragma once
#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QUrl;

// The about box; a second instance with a progress bar is the splash at start-up.
class TAboutForm : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutForm(QWidget *parent = nullptr);

    // Modal, centred on the window, with the Close button and without the progress bar.
    void showAsAboutBox(QWidget *over);
    // Centred on the screen, no Close button, the progress bar at 0; shown and painted at once.
    void showAsSplash();
    QProgressBar *progressBar() const { return m_progress; }

    static QString webAddress();
    static QString mailAddress();
    // Where the links go; tests replace it.
    std::function<void(const QUrl &)> openLink;

public slots:
    void BitBtn1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Sizes the labels and the Close button to their texts, in the designed places.
    void fitTexts();

    QProgressBar *m_progress = nullptr;
    QPushButton *m_close = nullptr;
};
