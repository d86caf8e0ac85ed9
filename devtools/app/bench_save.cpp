// Time of saving a 1 MB script through writeScriptFile, run on demand (not a test):
//   bench_save [RUNS] [FOLDER]
// A single-link file (replaced whole) and a hard-linked one (rewritten in place, with the
// copy of its earlier text); the median and the fastest run of each, in milliseconds.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

#include "app/ScriptFile.h"

namespace {
QByteArray script(qint64 size)
{
    QByteArray out;
    for (int line = 0; out.size() < size; ++line)
        out += "  DetailPrint \"installing part " + QByteArray::number(line) + " of the product\"\r\n";
    return out;
}

void measure(const char *what, const QString &file, int runs)
{
    const QByteArray a = script(1024 * 1024), b = a + "; edited\r\n";
    QList<double> ms;
    for (int i = 0; i < runs; ++i) {
        QString error;
        QElapsedTimer clock;
        clock.start();
        if (!writeScriptFile(file, i % 2 ? a : b, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return;
        }
        ms << clock.nsecsElapsed() / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-28s median %7.2f ms, fastest %7.2f ms (%d runs)\n", what, ms.at(ms.size() / 2), ms.first(), runs);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 40;
    QTemporaryDir dir(argc > 2 ? QString::fromLocal8Bit(argv[2]) + QStringLiteral("/bench_save-XXXXXX")
                               : QDir::tempPath() + QStringLiteral("/bench_save-XXXXXX"));
    const QString single = dir.filePath(QStringLiteral("single.nsi"));
    const QString linked = dir.filePath(QStringLiteral("linked.nsi"));
    QFile(single).open(QIODevice::WriteOnly);
    QFile(linked).open(QIODevice::WriteOnly);
    ::link(QFile::encodeName(linked).constData(),
           QFile::encodeName(dir.filePath(QStringLiteral("other.nsi"))).constData());
    measure("1 MB, single link", single, runs);
    measure("1 MB, hard link (in place)", linked, runs);
    return 0;
}
