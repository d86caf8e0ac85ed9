// The generator for a few sets of choices, and the template dialog from show() to its first
// paint: the first use (with its construction apart) and later ones. The dialog's times are given
// as wall clock and as this process's CPU time, which leaves out waiting for the display server
// and the window manager and for other programs on a busy machine.
// Run: bench_templates [runs]   (a display, or QT_QPA_PLATFORM=offscreen)
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "support/BenchFigures.h"
#include "support/FakeHost.h"
#include "templates/TemplateGenerator.h"
#include "templates/TmpUnit.h"

namespace {

TemplateChoices everyOption()
{
    TemplateChoices c;
    c.name = QStringLiteral("Demo");
    c.version = QStringLiteral("1");
    c.author = QStringLiteral("Author");
    c.web = QStringLiteral("https://example.org");
    c.modern = c.uninstaller = c.icons = c.registry = c.shortcuts = c.welcome = c.license = c.components = true;
    c.directory = c.startMenu = c.noDisable = c.finish = c.runProgram = c.runNotChecked = c.readme = true;
    c.readmeNotChecked = true;
    c.licenseChoice = LicenseChoice::CheckBox;
    c.compressorIndex = 2;
    c.compressor = QStringLiteral("lzma");
    return c;
}

double generateMs(const TemplateChoices &choices, int runs)
{
    QList<double> times;
    qsizetype sink = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        // As Accept does it: the lines, joined into the editor's text.
        sink += generateTemplate(choices).lines.join(QLatin1Char('\n')).size();
        times << clock.nsecsElapsed() / 1e6;
    }
    if (sink == 0)
        std::puts("nothing generated");
    return median(times);
}

// Sees the dialog's first paint after a show.
class PaintWatch : public QObject
{
public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

struct Times {
    double wall = 0;
    double cpu = 0;
};

Times showMs(TTmpForm &form, PaintWatch &watch)
{
    watch.painted = false;
    QElapsedTimer clock;
    clock.start();
    const double cpuStart = cpuMs();
    form.show();
    while (!watch.painted)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const Times t{clock.nsecsElapsed() / 1e6, cpuMs() - cpuStart};
    form.hide();
    QApplication::processEvents();
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 201;

    TemplateChoices initial;
    initial.name = QStringLiteral("Demo");
    TemplateChoices sections = everyOption();
    sections.sectionCount = 100;
    TemplateChoices longField = everyOption();
    longField.name = QString(100000, QLatin1Char('n'));
    std::printf("generator, median of %d runs\n", runs);
    std::printf("  initial state (17 lines)          %8.4f ms\n", generateMs(initial, runs));
    std::printf("  every option, modern (81 lines)   %8.4f ms\n", generateMs(everyOption(), runs));
    std::printf("  every option, 100 extra sections  %8.4f ms\n", generateMs(sections, runs));
    std::printf("  every option, 100,000-char name   %8.4f ms\n", generateMs(longField, runs));

    // A main window that has painted, as it has when the command can be chosen.
    FakeHost host;
    host.pane()->setPlainText(QStringLiteral("Output: \"Demo_Setup.exe\""));
    host.widget()->show();
    while (!host.widget()->isVisible() || host.widget()->grab().isNull())
        QApplication::processEvents();
    QApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    const double cpuStart = cpuMs();
    TTmpForm form(host, host.widget());
    const Times construct{clock.nsecsElapsed() / 1e6, cpuMs() - cpuStart};
    PaintWatch watch;
    form.installEventFilter(&watch);
    const Times first = showMs(form, watch);
    QList<double> laterWall, laterCpu;
    const int shows = std::min(runs, 51);
    for (int i = 0; i < shows; ++i) {
        const Times t = showMs(form, watch);
        laterWall << t.wall;
        laterCpu << t.cpu;
    }
    std::printf("dialog (%s)                         wall       cpu\n", qPrintable(QGuiApplication::platformName()));
    std::printf("  construction, one paint off screen %8.3f  %8.3f ms\n", construct.wall, construct.cpu);
    std::printf("  first show to first paint          %8.3f  %8.3f ms\n", first.wall, first.cpu);
    std::printf("  later shows, median of %-3d         %8.3f  %8.3f ms\n", shows, median(laterWall), median(laterCpu));
    return 0;
}
