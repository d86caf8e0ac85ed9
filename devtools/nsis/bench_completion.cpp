// bench_completion [script.nsi] [NSIS.words]: how long a completion list takes to appear in the
// editor over a large script: the first 40,000 lines of the file, plus 5,000 functions of its
// own. Cold is the first list (the word list is built then); warm the median of many.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "editor/EditorAssist.h"
#include "editor/ScriptEditor.h"
#include "nsis/NsisKnowledge.h"
#include "nsis/NsisLanguage.h"

namespace {
// Elapsed nanoseconds of a started timer, as fractional milliseconds.
double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    // Set unconditionally, so the editor is shown offscreen even when a display exists.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString dir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const QString corpus = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/nsis-corpus.nsi");
    const QString wordsFile = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir + QLatin1String(NsisKnowledge::FileName);

    QFile f(corpus);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(corpus), qPrintable(f.errorString()));
        return 1;
    }
    QStringList lines;
    // At most 40,000 lines, each trimmed, so indentation is dropped.
    while (!f.atEnd() && lines.size() < 40000)
        lines << QString::fromUtf8(f.readLine()).trimmed();
    // Each entry is two lines; the prefix Mh_Helper4 later matches 1,111 of these names: 4, 40–49,
    // 400–499 and 4000–4999.
    for (int i = 0; i < 5000; ++i)
        lines << QStringLiteral("Function Mh_Helper%1\nFunctionEnd").arg(i);
    const QString text = lines.join(u'\n') + u'\n';

    NsisKnowledge knowledge;
    knowledge.load(wordsFile);
    ScriptEditor script;
    QsciScintilla &editor = *script.widget();
    editor.setText(text);
    editor.show();
    // The callback hands out the local knowledge, which is declared first and so outlives assist.
    EditorAssist assist(script, std::make_shared<const NsisLanguage>(nullptr), [&] { return &knowledge; });
    std::printf("script: %lld lines, %lld characters; %lld words in %s\n",
                static_cast<long long>(editor.lines()), static_cast<long long>(text.size()),
                static_cast<long long>(knowledge.size()), qPrintable(wordsFile));

    bool first = true;
    for (const char *prefix : {"Req", "$IN", "!in", ".on", "Mh_Helper4"}) {
        // Each prefix goes on a new last line and the caret moves to the document end, so
        // completion works on that word.
        editor.append(QStringLiteral("\n") + QLatin1String(prefix));
        editor.SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
        std::vector<double> times;
        // The first prefix is timed once, as the cold list; later ones 51 times, so element 25 of
        // the sorted times is the median.
        for (int i = 0; i < (first ? 1 : 51); ++i) {
            QElapsedTimer t;
            t.start();
            const bool shown = script.showCompletion();
            times.push_back(msSince(t));
            // A prefix that shows no list ends the run with exit 1 rather than printing a time for
            // nothing.
            if (!shown || !editor.SendScintilla(QsciScintilla::SCI_AUTOCACTIVE)) {
                std::fprintf(stderr, "no list for %s\n", prefix);
                return 1;
            }
            // Closing the list makes each call open a fresh one.
            editor.SendScintilla(QsciScintilla::SCI_AUTOCCANCEL);
        }
        std::sort(times.begin(), times.end());
        std::printf("%-12s %s %.2f ms\n", prefix, first ? "cold  " : "median", times[times.size() / 2]);
        if (first) {
            first = false;
            // The same prefix again, warm.
            std::vector<double> warm;
            // These warm repeats do not check that a list appeared.
            for (int i = 0; i < 51; ++i) {
                QElapsedTimer t;
                t.start();
                script.showCompletion();
                warm.push_back(msSince(t));
                editor.SendScintilla(QsciScintilla::SCI_AUTOCCANCEL);
            }
            std::sort(warm.begin(), warm.end());
            // The worst time is the last of the sorted times.
            std::printf("%-12s median %.2f ms, worst %.2f ms\n", prefix, warm[warm.size() / 2], warm.back());
        }
    }
    return 0;
}
