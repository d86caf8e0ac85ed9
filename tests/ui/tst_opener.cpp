// The desktop opener says what is missing instead of failing silently.
#include <QTemporaryDir>
#include <QtTest>

#include "ui/Opener.h"

class TestOpener : public QObject
{
    Q_OBJECT
private slots:
    // An installer with no wine on PATH: a message naming wine, and nothing handed to the desktop.
    void installerWithoutWineSaysWhatToInstall()
    {
        QTemporaryDir emptyPath;
        const QByteArray saved = qgetenv("PATH");
        qputenv("PATH", emptyPath.path().toLocal8Bit());
        DesktopOpener opener;
        const QString why = opener.openFile("/tmp/no such dir/setup.exe", "/tmp");
        qputenv("PATH", saved);
        QVERIFY2(why.contains("wine is not installed") && why.contains("setup.exe"), qPrintable(why));
    }
};

QTEST_MAIN(TestOpener)
#include "tst_opener.moc"
