// The symbol reader over a 40,000-line script with 5,000 functions: a whole read with the
// outline's symbols and blocks, and a keystroke's update (one line, then a line that opens a
// comment over the rest). Run on demand: bench_symbols [RUNS] [FILE] (FILE, say a cut of the
// NSIS corpus, instead of the made-up script).
#include <QCoreApplication>
#include <QFile>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>

#include "nsis/NsisSymbols.h"
#include "support/BenchFigures.h"

namespace {
QStringList corpus()
{
    QStringList lines;
    lines << "!include LogicLib.nsh"
          << "Var /GLOBAL counter";
    for (int f = 0; lines.size() < 40000; ++f) {
        if (f < 5000) {
            lines << QStringLiteral("Function helper%1").arg(f) << "  StrCpy $0 \"value\" ; a comment"
                  << "  ${If} $0 == 1"
                  << "    DetailPrint \"one $0\""
                  << "  ${EndIf}" << QStringLiteral("loop%1:").arg(f) << "  IntOp $0 $0 + 1"
                  << "FunctionEnd";
        } else {
            lines << QStringLiteral("!define NAME%1 \"x\"").arg(f);
        }
    }
    return lines;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 11;
    QStringList lines = corpus();
    if (argc > 2) {
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[2]);
            return 1;
        }
        lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (QString &line : lines)
            if (line.endsWith(u'\r'))
                line.chop(1);
    }
    const QString text = lines.join(u'\n');
    auto lineText = [&](int n) { return lines.value(n); };
    const int middle = int(lines.size() / 2);

    std::vector<double> whole, key, comment;
    std::size_t symbols = 0;
    for (int r = 0; r < runs; ++r) {
        NsisSymbolReader reader;
        QElapsedTimer t;
        t.start();
        reader.setText(text);
        symbols = reader.symbols().size();
        reader.blocks();
        whole.push_back(t.nsecsElapsed() / 1e6);

        // A key typed in the middle: the line again, then the outline's lists.
        const QString before = lines[middle];
        lines[middle] = before + u'x';
        t.restart();
        reader.replaceLines(middle, 1, 1, lineText);
        reader.symbols();
        reader.foldDepth(middle);
        key.push_back(t.nsecsElapsed() / 1e6);

        // "/*" typed: every following line changes its state.
        lines[middle] = "/*" + before;
        t.restart();
        reader.replaceLines(middle, 1, 1, lineText);
        reader.symbols();
        comment.push_back(t.nsecsElapsed() / 1e6);
        lines[middle] = before;
    }
    std::printf("%lld lines, %zu symbols; median of %d runs\n", static_cast<long long>(lines.size()), symbols, runs);
    std::printf("whole read with symbols and blocks: %.2f ms\n", median(whole));
    std::printf("a key typed (one line again, symbols, folds): %.3f ms\n", median(key));
    std::printf("a comment opened over the rest: %.2f ms\n", median(comment));
    return 0;
}
