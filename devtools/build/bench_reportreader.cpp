// Reading a large compiler report: 85,000 lines, 10,000 warnings each repeated in the closing
// summary, about 5 MB. The goal is under 30 ms on top of the compile.
// Run: bench_reportreader [runs]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "build/ReportReader.h"
#include "support/LargeReport.h"

namespace {
// The machine is shared: CPU time is the steadier figure, wall time the one the user waits.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    QTemporaryDir tmp;
    // The script exists, as after a real compile; its folder has a blank and a non-ASCII letter.
    const QString script = tmp.filePath(QStringLiteral("My Setups \u00fc/setup.nsi"));
    QDir().mkpath(QFileInfo(script).absolutePath());
    QFile(script).open(QIODevice::WriteOnly);

    const QByteArray report = MakeLargeReport(script);
    const QString text = QString::fromUtf8(report);
    std::printf("report: %.2f MB, %lld lines\n", report.size() / 1e6, report.count('\n'));

    const auto measure = [&](const char *what, auto &&read) {
        QList<double> wall, cpu;
        qsizetype problems = 0;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer clock;
            clock.start();
            const double cpuStart = cpuMs();
            const ReportReading reading = read();
            cpu << cpuMs() - cpuStart;
            wall << clock.nsecsElapsed() / 1e6;
            problems = reading.problems.size();
        }
        std::sort(wall.begin(), wall.end());
        std::sort(cpu.begin(), cpu.end());
        std::printf(
            "%-20s wall median %5.1f ms, best %5.1f ms; CPU median %5.1f ms, best %5.1f ms (%lld problems, %d runs)\n",
            what, wall[wall.size() / 2], wall.first(), cpu[cpu.size() / 2], cpu.first(), qlonglong(problems), runs);
    };
    measure("from captured bytes", [&] { return readReport(report, script); });
    measure("from pane text", [&] { return readReport(text, script); });
    return 0;
}
