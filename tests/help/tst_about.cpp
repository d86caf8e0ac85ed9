/*
 * Tests the TAboutForm in its two uses: as a splash with a progress bar and no Close button, and
 * as a modal about box that shows Close, hides the progress bar and only returns from
 * showAsAboutBox once Close is clicked. It also checks that the two-line description fits inside
 * the form and that Bevel1 covers the whole form. The last test sorts the child controls into
 * those whose click closes the form and those whose click only hands a URL to the openLink hook.
 */
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include "help/AboutUnit.h"

class TestAbout : public QObject
{
    Q_OBJECT
private slots:
    void splashShowsProgressWithoutClose()
    {
        TAboutForm splash;
        splash.showAsSplash();
        QVERIFY(splash.isVisible());
        QVERIFY(splash.progressBar()->isVisible());
        QCOMPARE(splash.progressBar()->value(), 0);
        QCOMPARE(splash.progressBar()->maximum(), 100);
        QVERIFY(!splash.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->isVisible());
    }

    void aboutBoxShowsCloseWithoutProgress()
    {
        TAboutForm about;
        bool checked = false;
        // A zero-delay single shot runs inside the modal loop that showAsAboutBox enters, so the
        // checks see the box while it is shown. The click then ends that loop; without it the call
        // would never return.
        QTimer::singleShot(0, &about, [&] {
            checked = about.isVisible() && about.isModal()
                      && about.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->isVisible()
                      && !about.progressBar()->isVisible();
            QTest::mouseClick(about.findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        });
        about.showAsAboutBox(nullptr); // returns once Close was clicked
        QVERIFY(checked);
        QVERIFY(!about.isVisible());
    }

    // The description is two lines, both inside the box, whatever the desktop's font.
    void descriptionStaysTwoLinesInsideTheBox()
    {
        TAboutForm about;
        auto *text = about.findChild<QLabel *>(QStringLiteral("Label3"));
        QVERIFY(text);
        // With word wrap off, the '\n' in the text is the only line break, so the split below
        // gives exactly the lines drawn.
        QVERIFY(!text->wordWrap());
        const QStringList lines = text->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.first().startsWith(QStringLiteral("Just a simple  utility")));
        const QFontMetrics fm(text->font());
        // Each line is measured in the label's own font from the label's left edge, so a larger
        // desktop font that pushes a line past the form's width fails here.
        for (const QString &line : lines)
            QVERIFY2(text->x() + fm.horizontalAdvance(line) <= about.width(), qPrintable(line));
        auto *bevel = about.findChild<QFrame *>(QStringLiteral("Bevel1"));
        QVERIFY(bevel);
        QCOMPARE(bevel->geometry(), about.rect());
    }

    // A click on the picture or the labels closes the box; a click on a link opens the link only.
    void clicks_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("closes");
        QTest::newRow("banner") << "Image2" << true;
        QTest::newRow("name") << "Label1" << true;
        QTest::newRow("version") << "Label2" << true;
        QTest::newRow("description") << "Label3" << true;
        QTest::newRow("web link") << "mxLinkLabel1" << false;
        QTest::newRow("mail link") << "mxLinkLabel2" << false;
    }
    void clicks()
    {
        QFETCH(QString, control);
        QFETCH(bool, closes);
        TAboutForm splash;
        QList<QUrl> opened;
        // Replaces the hook so a link click is recorded in opened instead of reaching a real
        // browser or mail program.
        splash.openLink = [&](const QUrl &url) { opened << url; };
        splash.showAsSplash();
        // The clicks below are only delivered to a window that is already on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        auto *label = splash.findChild<QLabel *>(control);
        QVERIFY(label);
        if (closes) {
            QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(3, 3));
        } else {
            // Link labels are clicked six pixels in at mid-height; every other control is clicked
            // at (3,3), near its corner.
            QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(6, label->height() / 2));
            QCOMPARE(opened.size(), 1);
            QVERIFY(opened.first().toString().contains(
                control == QLatin1String("mxLinkLabel2") ? TAboutForm::mailAddress() : TAboutForm::webAddress()));
        }
        // A closing control must leave the splash hidden, and a link must leave it shown.
        QCOMPARE(!splash.isVisible(), closes);
    }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
