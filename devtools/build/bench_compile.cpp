// How much Compile adds to the compiler's own run time for a 5 MB report: saving the script,
// starting the child, capturing its output and showing it in the pane.
// Run: QT_QPA_PLATFORM=offscreen bench_compile [runs] [warnings|huge|cr]
// With "warnings" the report holds 85,000 lines of which 10,000 are warnings, each repeated in
// the closing summary, so reading it into problems and marking its links is counted too.
// "huge" is 1.5 million lines of warnings (about 80 MB), "cr" 19 MB whose lines end in CR only;
// both run once, and the peak memory of the process is printed.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/mman.h>
#include <sys/resource.h>

#include "build/BuildCommands.h"
#include "build/BuildReport.h"
#include "build/ReportOutput.h"
#include "core/MemoryReuse.h"
#include "support/BenchFigures.h"
#include "support/FakeHost.h"
#include "support/LargeReport.h"
#include "support/RecordingOpener.h"
#include "support/RunAndWait.h"

namespace {
double childAlone(const QString &program, const QString &script)
{
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, {script});
    process.waitForFinished(-1);
    return clock.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    keepFreedMemoryForReuse(); // as the editor does at start
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;

    const QByteArray mode = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    const bool withWarnings = mode == "warnings";
    const bool hostile = mode == "huge" || mode == "cr";

    QTemporaryDir tmp;
    // A report shaped like makensis's: short and long lines, 5 MB in all.
    QByteArray report;
    if (withWarnings) {
        report = MakeLargeReport(tmp.filePath("demo.nsi"));
    } else if (mode == "huge") {
        report = MakeLargeReport(tmp.filePath("demo.nsi"), 1500000, 500000);
    } else if (mode == "cr") {
        for (int i = 0; report.size() < 19 * 1024 * 1024; ++i)
            report += "progress " + QByteArray::number(i) + " of many\r";
    } else {
        for (int i = 0; report.size() < 5 * 1024 * 1024; ++i)
            report += "File: \"C:\\Program Files\\Demo\\data\\file" + QByteArray::number(i)
                      + ".dat\" [compress] 123456/234567 bytes\n";
        report.truncate(5 * 1024 * 1024);
    }
    std::printf("report: %.1f MB, %lld lines\n", report.size() / 1048576.0, qlonglong(report.count('\n')));
    const QString compiler = WriteReportingCompiler(tmp.path(), report);
    qputenv("VELLUMIX_MAKENSIS", compiler.toLocal8Bit());
    const QString script = tmp.filePath("demo.nsi");

    {
        // Context for the figures: what this machine charges for touching fresh memory, which a
        // 5 MB report does several times over (the output bytes, their text, the document's copy).
        QList<double> touch;
        const size_t size = 10 * 1024 * 1024;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer clock;
            clock.start();
            void *fresh = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (fresh == MAP_FAILED)
                break;
            std::memset(fresh, 1, size);
            touch << clock.nsecsElapsed() / 1e6;
            munmap(fresh, size);
        }
        std::printf("first touch of 10 MB of fresh memory on this machine: %.1f ms\n", median(touch));
    }

    // The first block runs in a fresh process, where the allocator still hands out untouched
    // memory; the last repeats it once the process is warm.
    int block = 0;
    const QList<bool> blocks = hostile ? QList<bool>{true} : QList<bool>{false, true, false};
    for (const bool wrap : blocks) {
        const char *const phase = block++ == 0 ? "fresh process" : "warm";
        FakeHost host;
        host.widget()->resize(900, 220);
        host.widget()->show();
        host.pane()->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        RecordingOpener opener;
        BuildCommands commands(host, host, opener);
        host.ScriptFileName = script;
        host.editorText = QString("Name demo\n").repeated(2000);

        QList<double> child, total, capture, show, cpu, faults, toStart, running, toReturn, toPaint;
        for (int i = 0; i < runs; ++i) {
            host.pane()->clear();
            QApplication::processEvents();
            child << childAlone(compiler, script);
            QElapsedTimer clock;
            double startedAt = 0, finishedAt = 0;
            auto c1 = QObject::connect(&commands.runner(), &ProcessRunner::started,
                                       [&] { startedAt = clock.nsecsElapsed() / 1e6; });
            auto c2 = QObject::connect(&commands.runner(), &ProcessRunner::finished,
                                       [&] { finishedAt = clock.nsecsElapsed() / 1e6; });
            const double cpuBefore = cpuMs();
            const double faultsBefore = pageFaults();
            clock.start();
            {
                // The compile goes on in the event loop; its report is shown when runEnded comes.
                QEventLoop loop;
                QObject::connect(&commands, &BuildCommands::runEnded, &loop, &QEventLoop::quit);
                commands.CompileActExecute();
                if (commands.isRunning())
                    loop.exec();
            }
            const double returnedAt = clock.nsecsElapsed() / 1e6;
            QApplication::processEvents(); // the first paint of the filled pane
            total << clock.nsecsElapsed() / 1e6;
            cpu << cpuMs() - cpuBefore;
            faults << pageFaults() - faultsBefore;
            toStart << startedAt;
            running << finishedAt - startedAt;
            toReturn << returnedAt - finishedAt;
            toPaint << total.last() - returnedAt;
            QObject::disconnect(c1);
            QObject::disconnect(c2);

            if (hostile) // the phases alone would only add their own peak
                continue;
            clock.restart();
            ProcessRunner runner;
            const auto result = runAndWait(runner, compiler, {script}, tmp.path());
            capture << clock.nsecsElapsed() / 1e6;
            if (result.output.size() != report.size())
                std::fprintf(stderr, "capture lost output\n");

            clock.restart();
            showReportInPane(*host.pane(), report);
            QApplication::processEvents();
            show << clock.nsecsElapsed() / 1e6;
        }
        if (hostile) {
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("  window blocked after the child ended: %.0f ms; peak memory of the process: %.0f MB\n",
                        median(toReturn) + median(toPaint), usage.ru_maxrss / 1024.0);
        }
        std::printf("  phases: to start %.1f, child running %.1f, to return %.1f, first paint %.1f ms; "
                    "editor CPU time for the whole Compile %.1f ms, %.0f page faults\n",
                    median(toStart), median(running), median(toReturn), median(toPaint), median(cpu), median(faults));
        if (!hostile && host.pane()->document()->characterCount() < report.size())
            std::fprintf(stderr, "pane does not hold the whole report\n");
        std::printf("%s, pane %s: child alone %.1f ms, Compile %.1f ms, overhead %.1f ms (run+capture alone %.1f ms, "
                    "decode+show alone %.1f ms), "
                    "median of %d, goal < 100 ms\n",
                    phase, wrap ? "wrapping" : "not wrapping", median(child), median(total),
                    median(total) - median(child), median(capture), median(show), runs);
        if (block == 1) // nothing freed yet for the report to reuse
            std::printf("  the process's first Compile alone: overhead %.1f ms\n", total.first() - child.first());
    }
    return 0;
}
