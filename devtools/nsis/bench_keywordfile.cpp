// bench_keywordfile [NSIS.syn] [NSIS.words]: what the keyword file adds to creating the
// highlighter at start-up (against the built-in lists), and the time to read the word file F1
// reads at its first use. Medians of many runs, in milliseconds.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "highlighter/SynHighlighterNSIS.h"
#include "nsis/NsisKnowledge.h"

namespace {
template <typename F>
double medianMs(int runs, F &&f)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString dir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const QString syn = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir + QStringLiteral("NSIS.syn");
    const QString words = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir + QLatin1String(NsisKnowledge::FileName);
    const int runs = 200;

    std::size_t keywords = 0;
    const double builtin = medianMs(runs, [&] { keywords = TSynNSISSyn().Keywords().Count(); });
    const std::size_t builtinCount = keywords;
    const double file = medianMs(runs, [&] { keywords = TSynNSISSyn(syn.toStdString()).Keywords().Count(); });
    qsizetype wordCount = 0;
    const double wordFile = medianMs(runs, [&] {
        NsisKnowledge w;
        w.load(words);
        wordCount = w.size();
    });
    std::printf("highlighter, built-in lists: %.3f ms (%zu keywords)\n", builtin, builtinCount);
    std::printf("highlighter, %s: %.3f ms (%zu keywords), adds %.3f ms\n", qPrintable(syn), file, keywords,
                file - builtin);
    std::printf("word file %s: %.3f ms (%lld words)\n", qPrintable(words), wordFile, static_cast<long long>(wordCount));
    return 0;
}
