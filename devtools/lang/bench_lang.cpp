// Switching the interface language: the language command from the click to every window
// re-translated and the menu captions re-read, over the shipped language files, with the main
// window shown. Also the start-up's translations (the start language, then the saved one).
// Run: bench_lang [runs]   (a display, or QT_QPA_PLATFORM=offscreen), from the build tree.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/AppRoot.h"
#include "app/MainUnit.h"
#include "app/Startup.h"
#include "core/ProgramDir.h"
#include "lang/Translator.h"
#include "support/BenchFigures.h"
#include "support/FakePrompter.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const QString shipped = QCoreApplication::applicationDirPath() + QStringLiteral("/Language/");
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("Language")));
    for (const QString &f : QDir(shipped).entryList({QStringLiteral("*.lng")}, QDir::Files))
        QFile::copy(shipped + f, dir.filePath(QStringLiteral("Language/") + f));
    if (!QFile::exists(dir.filePath(QStringLiteral("Language/german.lng")))) {
        std::fprintf(stderr, "no language files beside %s\n", qPrintable(QCoreApplication::applicationFilePath()));
        return 1;
    }
    setProgramDirOverride(dir.path());
    initVellumixResources();
    FakePrompter prompter;

    QElapsedTimer t;
    t.start();
    AppRoot root(&prompter);
    const double created = t.nsecsElapsed() / 1e6;
    t.restart();
    root.translator().translateAll();
    const double startTranslation = t.nsecsElapsed() / 1e6;
    root.form().show();
    QCoreApplication::processEvents();

    const char *commands[] = {"GerAct", "RusAct", "EngAct", "FraAct", "SpaAct", "BosAct"};
    QList<double> switches;
    for (int i = 0; i < runs; ++i)
        for (const char *name : commands) {
            QAction *action = root.form().findChild<QAction *>(QString::fromLatin1(name));
            t.restart();
            action->trigger();
            switches << t.nsecsElapsed() / 1e6;
            QCoreApplication::processEvents();
        }
    std::printf("AppRoot created (with start-up translation): %.1f ms\n", created);
    std::printf("one translation of the three windows: %.2f ms\n", startTranslation);
    std::printf("language command, %lld switches: median %.2f ms, max %.2f ms\n", (long long)switches.size(),
                median(switches), *std::max_element(switches.begin(), switches.end()));
    setProgramDirOverride(QString());
    return 0;
}
