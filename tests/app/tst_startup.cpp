/*
 * Checks that starting the application with a keyword file the highlighter rejects returns 1,
 * shows one error box and leaves no top-level window visible. The program folder is pointed at a
 * temporary one so that the NSIS.syn written there is the one read. The override is cleared at the
 * end.
 */
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "app/Startup.h"
#include "core/ProgramDir.h"
#include "support/FakePrompter.h"

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    // A keyword file the highlighter refuses ends the program before the main window exists.
    void badKeywordFileEndsStart()
    {
        QTemporaryDir dir;
        setProgramDirOverride(dir.path());
        QFile syn(dir.filePath(QStringLiteral("NSIS.syn")));
        QVERIFY(syn.open(QIODevice::WriteOnly));
        // One line lists the same keyword twice, differing only in case, and the expected message
        // reports "on" as already in the list.
        syn.write("[Parameter]\n1=on,ON\n");
        syn.close();
        FakePrompter prompter;
        QCOMPARE(runVellumix(*qobject_cast<QApplication *>(QCoreApplication::instance()), 3, &prompter), 1);
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(prompter.messages.first().caption, QStringLiteral("Application Error"));
        QCOMPARE(prompter.messages.first().icon, MsgIcon::Error);
        QCOMPARE(prompter.messages.first().text, QStringLiteral("Keyword \"on\" already in list"));
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
        setProgramDirOverride(QString());
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
