// Window time to show hostile reports in the output pane: one 3 MB line, and 85,000 lines.
// Run: QT_QPA_PLATFORM=offscreen bench_reportpane [runs]
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

#include "build/ReportOutput.h"
#include "support/BenchFigures.h"
#include "ui/ReportPaneEdit.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // A non-numeric or zero argument reads as 0 from atoi and is raised to one run, so the median
    // always has at least one time.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QByteArray oneLine(3 * 1024 * 1024, 'x');
    oneLine += "\nOutput: \"setup.exe\"\n";
    QByteArray manyLines;
    for (int i = 0; i < 85000; ++i)
        manyLines += "File: \"data\\file" + QByteArray::number(i) + ".dat\" [compress] 1234/5678 bytes\n";
    // The entries hold references, so the megabytes of each report are not copied into the table.
    const struct {
        const char *name;
        const QByteArray &bytes;
    } reports[] = {{"3 MB one-line report", oneLine}, {"85,000-line report", manyLines}};

    ReportPaneEdit pane;
    pane.setObjectName(QStringLiteral("Memo1"));
    pane.setReadOnly(true);
    pane.resize(900, 220);
    pane.show();
    // Each wrap mode is tried with both reports, which gives four printed figures.
    for (const bool wrap : {false, true})
        for (const auto &report : reports) {
            pane.setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
            QList<double> times;
            for (int i = 0; i < runs; ++i) {
                // The pane is emptied and its pending events handled before the clock starts, so
                // the cost of clearing the last report is not counted.
                pane.clear();
                QApplication::processEvents();
                QElapsedTimer clock;
                clock.start();
                showReportInPane(pane, report.bytes);
                QApplication::processEvents(); // the first paint
                times << clock.nsecsElapsed() / 1e6;
            }
            std::printf("%s, pane %s: %.1f ms (median of %d), goal < 200 ms\n", report.name,
                        wrap ? "wrapping" : "not wrapping", median(times), runs);
        }
    return 0;
}
