/*
 * A frameless fixed-size dialog built by hand that serves both as the about box and as the splash
 * screen. showAsAboutBox runs it modally with the Close button and no progress bar; showAsSplash
 * shows it without blocking, with the progress bar and no Close button. A left click on the
 * banner, version, name or description closes it through the event filter, the same way Close
 * does. fitTexts resizes the labels, shrinks the description to fit and sizes the Close button,
 * both when built and after every language change.
 */
#include "help/AboutUnit.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include "help/HelpCommands.h"

namespace {
// Places a label at x, y and sizes it to its text right away.
QLabel *label(QWidget *parent, const char *name, const QString &text, int x, int y)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(x, y);
    l->adjustSize();
    return l;
}
} // namespace

QString TAboutForm::webAddress()
{
    return QString::fromLatin1(HelpCommands::WebPageAddress);
}

QString TAboutForm::mailAddress()
{
    return QStringLiteral("vellumix@example.org");
}

TAboutForm::TAboutForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About Vellumix"));
    setFixedSize(411, 254);
    setAutoFillBackground(true);
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    QPalette pal = palette();
    // The window takes the Base colour, so the box is filled with the colour of input fields
    // rather than of dialogs.
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    setPalette(pal);
    // Links go through this function rather than straight to the desktop, so it can be replaced.
    openLink = [](const QUrl &url) { QDesktopServices::openUrl(url); };

    // The raised frame along the box's edges; clicks on the box's free space land on it and do nothing.
    auto *bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::Panel);
    bevel->setFrameShadow(QFrame::Raised);
    // Spans the whole box, so its frame follows every edge.
    bevel->setGeometry(rect());

    auto *banner = new QLabel(this);
    banner->setObjectName(QStringLiteral("Image2"));
    banner->setGeometry(2, 2, 408, 73);
    banner->setPixmap(QIcon(QStringLiteral(":/icons/banner.svg")).pixmap(QSize(408, 73)));

    QLabel *version = label(this, "Label2", QStringLiteral("ver 2.2"), 32, 78);
    QFont bold = font();
    bold.setBold(true);
    version->setFont(bold);
    version->adjustSize();

    QLabel *name = label(this, "Label1", QStringLiteral("Vellumix"), 100, 80);
    QFont big = bold;
    big.setPointSize(15);
    name->setFont(big);
    QPalette hot = name->palette();
    hot.setColor(QPalette::WindowText, hot.color(QPalette::Link));
    name->setPalette(hot);
    name->adjustSize();

    QLabel *text = label(
        this, "Label3",
        QStringLiteral("Just a simple  utility for programmers, allow you to distribute \nyour soft easy."), 104, 112);

    // Both texts are escaped before going into the anchor, so an '&' or '<' in an address cannot
    // break the markup.
    auto link = [&](const char *objectName, const QString &shown, const QUrl &url, int y) {
        auto *l = label(
            this, objectName,
            QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toString().toHtmlEscaped(), shown.toHtmlEscaped()), 16, y);
        l->setFont(bold);
        l->setTextFormat(Qt::RichText);
        l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        l->setCursor(Qt::PointingHandCursor);
        l->adjustSize();
        // The activated href is turned back into a URL and handed to openLink.
        connect(l, &QLabel::linkActivated, this, [this](const QString &target) { openLink(QUrl(target)); });
    };
    link("mxLinkLabel1", webAddress(), QUrl(webAddress()), 212);
    link("mxLinkLabel2", mailAddress(), QUrl(QStringLiteral("mailto:") + mailAddress()), 228);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setGeometry(208, 224, 185, 16);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setStyleSheet(
        QStringLiteral("QProgressBar { border: 1px solid #808080; border-radius: 5px; background: white; }"
                       "QProgressBar::chunk { background: navy; border-radius: 4px; }"));
    m_progress->hide();

    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("BitBtn1"));
    m_close->setGeometry(320, 216, 75, 25);
    connect(m_close, &QPushButton::clicked, this, &TAboutForm::BitBtn1Click);

    // The link labels are left out, so clicking a link opens it instead of closing the box.
    for (QLabel *l : {banner, version, name, text})
        l->installEventFilter(this);
    fitTexts();
}

void TAboutForm::fitTexts()
{
    // The banner is skipped: adjustSize would replace the geometry given to it.
    for (QLabel *l : findChildren<QLabel *>())
        if (l->objectName() != QLatin1String("Image2"))
            l->adjustSize();
    // The description keeps its lines as written: fonts here are wider than the box was drawn
    // for, and translations longer, so the text gets smaller rather than running off the box.
    if (auto *text = findChild<QLabel *>(QStringLiteral("Label3"))) {
        QFont fitted = font();
        // The room runs from the description to 6 pixels short of the right edge and ends 50 above
        // the bottom, above the links and the button. In the 411 by 254 box that is 301 by 92.
        const QRect room(0, 0, width() - text->x() - 6, height() - text->y() - 50);
        const auto fits = [&] {
            // Flags 0 means no wrapping, so only the text's own line breaks count.
            const QRect r = QFontMetrics(fitted).boundingRect(QRect(0, 0, 10000, 1000), 0, text->text());
            return r.width() <= room.width() && r.height() <= room.height();
        };
        // Shrinks by half a point at a time, stopping at 6 points even if the text still does not
        // fit.
        while (fitted.pointSizeF() > 6 && !fits())
            fitted.setPointSizeF(fitted.pointSizeF() - 0.5);
        text->setFont(fitted);
        text->adjustSize();
    }
    // The Close button grows to the left, keeping its right edge.
    const int width = qMax(75, m_close->sizeHint().width());
    // The right edge stays at 395: a hint of at most 75 gives x = 320 as in the constructor, one
    // of 90 gives x = 305.
    m_close->setGeometry(395 - width, 216, width, 25);
}

void TAboutForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        fitTexts();
}

void TAboutForm::BitBtn1Click()
{
    // A box run by exec must end with reject to return; a splash shown with show is only hidden.
    if (isModal())
        reject();
    else
        hide();
}

bool TAboutForm::eventFilter(QObject *watched, QEvent *event)
{
    // Any left press on a filtered label closes the box and is swallowed.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        BitBtn1Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutForm::showAsAboutBox(QWidget *over)
{
    m_progress->hide();
    m_close->show();
    // Without a widget to centre on, the box stays where it was.
    if (over)
        move(over->geometry().center() - rect().center());
    // Blocks until Close or a click on a label ends it.
    exec();
}

void TAboutForm::showAsSplash()
{
    m_close->hide();
    m_progress->setValue(0);
    m_progress->show();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();
    // Paints at once, before the caller's start-up work keeps the event loop from doing it.
    repaint();
}
