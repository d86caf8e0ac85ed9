#pragma once
#include <QUrl>
#include <QWidget>

class QLineEdit;
class QTextBrowser;
class QToolButton;
class QLabel;

// The NSIS manual shown by the program itself, for machines without a web browser: links,
// back and forward, the contents page, and find in page.
class NsisManualWindow : public QWidget
{
    Q_OBJECT
public:
    explicit NsisManualWindow(QWidget *parent = nullptr);

    // Shows the page (a local HTML file, with or without #anchor), raised; texts in the current language.
    void showPage(const QUrl &page, const QUrl &contents);
    QTextBrowser *browser() const { return m_browser; }
    QLineEdit *findEdit() const { return m_find; }
    // False when the text was not found (searching on from the top once).
    bool findText(bool backward = false);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void retranslate();

    QTextBrowser *m_browser = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_forward = nullptr;
    QToolButton *m_home = nullptr;
    QLabel *m_findLabel = nullptr;
    QLineEdit *m_find = nullptr;
    QToolButton *m_next = nullptr;
    QToolButton *m_previous = nullptr;
    QLabel *m_notFound = nullptr;
    QUrl m_contents;
};
