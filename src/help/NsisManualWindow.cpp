/*
 * Shows local HTML pages of the NSIS manual in a QTextBrowser with a toolbar for back, forward,
 * contents and find-in-page. showPage stores the contents address that the Contents button returns
 * to, refreshes the texts and brings the window forward. The browser's own history drives whether
 * back and forward are enabled. Searching runs through findText from the buttons, Return, the
 * find-next key and the Find key, and a label reports a miss until the search text changes.
 */
#include "help/NsisManualWindow.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include "lang/ResourceStrings.h"

NsisManualWindow::NsisManualWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("NsisManualWindow"));
    resize(900, 700);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("ManualBrowser"));
    // Web addresses of the manual go to whatever the desktop has; local pages stay here.
    m_browser->setOpenExternalLinks(false);
    m_browser->setOpenLinks(true);
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (!url.isLocalFile() && !url.isRelative())
            QDesktopServices::openUrl(url);
    });

    auto tool = [this](const char *name, const char *icon) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setIcon(QIcon::fromTheme(QLatin1String(icon)));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        return b;
    };
    m_back = tool("ManualBack", "go-previous");
    m_forward = tool("ManualForward", "go-next");
    m_home = tool("ManualContents", "go-home");
    m_previous = tool("ManualFindPrevious", "go-up");
    m_next = tool("ManualFindNext", "go-down");
    // Disabled until the browser reports history in that direction through backwardAvailable and
    // forwardAvailable.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    m_findLabel = new QLabel(this);
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("ManualFind"));
    m_find->setClearButtonEnabled(true);
    // The filter catches Escape in the find box; see eventFilter.
    m_find->installEventFilter(this);
    m_findLabel->setBuddy(m_find);
    m_notFound = new QLabel(this);
    m_notFound->hide();

    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_home, &QToolButton::clicked, this, [this] { m_browser->setSource(m_contents); });
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QToolButton::setEnabled);
    connect(m_next, &QToolButton::clicked, this, [this] { findText(false); });
    connect(m_previous, &QToolButton::clicked, this, [this] { findText(true); });
    connect(m_find, &QLineEdit::returnPressed, this, [this] { findText(false); });
    // Any edit of the search text clears an earlier "Not found".
    connect(m_find, &QLineEdit::textChanged, m_notFound, &QLabel::hide);
    // Window-wide keys: Find focuses the box with its text selected for retyping, FindNext repeats
    // the forward search, and Back and Forward walk the history.
    auto *findKey = new QShortcut(QKeySequence::Find, this);
    connect(findKey, &QShortcut::activated, this, [this] {
        m_find->setFocus();
        m_find->selectAll();
    });
    auto *nextKey = new QShortcut(QKeySequence::FindNext, this);
    connect(nextKey, &QShortcut::activated, this, [this] { findText(false); });
    auto *backKey = new QShortcut(QKeySequence::Back, this);
    connect(backKey, &QShortcut::activated, m_browser, &QTextBrowser::backward);
    auto *forwardKey = new QShortcut(QKeySequence::Forward, this);
    connect(forwardKey, &QShortcut::activated, m_browser, &QTextBrowser::forward);

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_back);
    bar->addWidget(m_forward);
    bar->addWidget(m_home);
    bar->addSpacing(16);
    bar->addWidget(m_findLabel);
    bar->addWidget(m_find, 1);
    bar->addWidget(m_previous);
    bar->addWidget(m_next);
    bar->addWidget(m_notFound);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_browser, 1);
    retranslate();
}

void NsisManualWindow::retranslate()
{
    setWindowTitle(resourceString(ResManualTitle, QStringLiteral("NSIS manual")));
    m_back->setText(resourceString(ResManualBack, QStringLiteral("Back")));
    m_forward->setText(resourceString(ResManualForward, QStringLiteral("Forward")));
    m_home->setText(resourceString(ResManualContents, QStringLiteral("Contents")));
    m_findLabel->setText(resourceString(ResManualFind, QStringLiteral("&Find:")));
    m_previous->setText(resourceString(ResManualFindPrevious, QStringLiteral("Previous")));
    m_next->setText(resourceString(ResManualFindNext, QStringLiteral("Next")));
    m_notFound->setText(resourceString(ResManualNotFound, QStringLiteral("Not found")));
}

void NsisManualWindow::showPage(const QUrl &page, const QUrl &contents)
{
    m_contents = contents;
    // Called on every show, so the texts follow a language change made since the window was built.
    retranslate();
    m_browser->setSource(page);
    show();
    raise();
    activateWindow();
}

bool NsisManualWindow::findText(bool backward)
{
    const QString text = m_find->text();
    // An empty search does nothing and leaves the not-found label as it was.
    if (text.isEmpty())
        return false;
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    bool found = m_browser->find(text, flags);
    // Example: a forward search from the last match with none below it fails, so the cursor moves
    // to the start and the search runs once more; the label is shown only if that also fails.
    if (!found) {
        // Once round: from the other end of the page.
        QTextCursor c = m_browser->textCursor();
        c.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        m_browser->setTextCursor(c);
        found = m_browser->find(text, flags);
    }
    m_notFound->setVisible(!found);
    return found;
}

bool NsisManualWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_find && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Escape hands focus back to the page and is consumed so it goes no further.
        m_browser->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
