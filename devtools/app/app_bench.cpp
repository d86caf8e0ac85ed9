// Main-window benchmarks; see CMakeLists.txt for the modes. Needs a display (Xvfb) or
// QT_QPA_PLATFORM=offscreen.
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "app/AppRoot.h"
#include "app/InstanceLink.h"
#include "app/MainUnit.h"
#include "app/ScriptDocument.h"
#include "app/Startup.h"
#include "build/BuildCommands.h"
#include "outline/ScriptNavigator.h"
#include "core/MemoryReuse.h"
#include "support/BenchFigures.h"
#include "support/LargeReport.h"

namespace {
using SCI = QsciScintillaBase;

void waitExposed(QWidget *w)
{
    QElapsedTimer guard;
    guard.start();
    while ((!w->windowHandle() || !w->windowHandle()->isExposed()) && guard.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The main window shown, then FILE opened through the document, timed from the window's first
// exposure when a timer is given. False, with the reason on stderr, when FILE cannot be opened.
bool showAndLoad(AppRoot &root, const QString &file, QElapsedTimer *timer = nullptr)
{
    root.form().show();
    waitExposed(&root.form());
    if (timer)
        timer->start();
    QString error;
    if (!root.document().load(file, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    return true;
}

// The child: the real start sequence without the splash's steps; reports when the window is up.
int startupChild(QApplication &app)
{
    return runVellumix(app, 0, nullptr, [&app](TForm1 &form) {
        waitExposed(&form);
        form.repaint();
        std::printf("shown\n");
        std::fflush(stdout);
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    });
}

// The same with a script from the command line, its first screen coloured when reported.
int cmdlineChild(QApplication &app, const QString &file)
{
    return runVellumix(app, 0, nullptr,
                       [&app](TForm1 &form) {
                           waitExposed(&form);
                           form.repaint();
                           std::printf("shown\n");
                           std::fflush(stdout);
                           QTimer::singleShot(0, &app, &QCoreApplication::quit);
                       },
                       {file});
}

int startup(int runs, const QString &file = QString())
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        QElapsedTimer t;
        t.start();
        if (file.isEmpty())
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--startup-child")});
        else
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--cmdline-child"), file});
        bool shown = false;
        while (!shown && child.waitForReadyRead(10000))
            shown = child.readAllStandardOutput().contains("shown");
        const double elapsed = t.nsecsElapsed() / 1e6;
        child.waitForFinished(10000);
        if (!shown) {
            std::fprintf(stderr, "child did not report: %s\n", child.readAllStandardError().constData());
            return 1;
        }
        ms.push_back(elapsed);
    }
    std::printf("%s runs=%d median_ms=%.1f min_ms=%.1f max_ms=%.1f\n", file.isEmpty() ? "startup" : "cmdline", runs,
                median(ms), *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()));
    return 0;
}

// A second `vellumix FILE` hands FILE to this window: from starting it to the file's first
// screen painted here, and to the second process's end.
int handover(const QString &file, int runs)
{
    QTemporaryDir runtime;
    AppRoot root;
    root.form().show();
    waitExposed(&root.form());
    InstanceLink link(runtime.filePath(QStringLiteral("vellumix.socket")));
    link.handOverOrListen({});
    bool opened = false;
    QObject::connect(&link, &InstanceLink::filesReceived, &root.form(), [&](const QStringList &paths) {
        applyArguments(root, paths, OpenReason::OtherInstance);
        root.form().repaint();
        opened = true;
    });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/vellumix");
    std::vector<double> shownMs, exitMs;
    for (int i = 0; i < runs; ++i) {
        opened = false;
        QProcess second;
        second.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        second.start(program, {file});
        double exited = -1;
        while ((!opened || exited < 0) && t.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (opened && shownMs.size() == size_t(i))
                shownMs.push_back(t.nsecsElapsed() / 1e6);
            if (exited < 0 && second.state() == QProcess::NotRunning)
                exited = t.nsecsElapsed() / 1e6;
        }
        if (!opened || exited < 0) {
            std::fprintf(stderr, "the file was not handed over\n");
            return 1;
        }
        exitMs.push_back(exited);
    }
    std::printf("handover runs=%d shown_median_ms=%.1f max_ms=%.1f second_process_exit_median_ms=%.1f (goal < 150)\n",
                runs, median(shownMs), *std::max_element(shownMs.begin(), shownMs.end()), median(exitMs));
    return 0;
}

// keywordsN lists of a SciTE properties file, continuation lines joined.
std::vector<std::pair<int, std::string>> sciteKeywords(const QString &path)
{
    std::vector<std::pair<int, std::string>> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    std::istringstream in(f.readAll().toStdString());
    std::string line, logical;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (logical.empty() && !line.empty() && line[0] == '#')
            continue;
        if (!line.empty() && line.back() == '\\') {
            line.pop_back();
            logical += line + " ";
            continue;
        }
        logical += line;
        if (logical.rfind("keywords", 0) == 0 && logical.find('=') != std::string::npos) {
            const std::string key = logical.substr(0, logical.find('='));
            int n = -1;
            if (key.size() > 8 && key[8] == '.')
                n = 0;
            else if (key.size() > 8 && key[8] >= '2' && key[8] <= '9')
                n = key[8] - '1';
            if (n >= 0)
                out.push_back({n, logical.substr(logical.find('=') + 1)});
        }
        logical.clear();
    }
    return out;
}

struct Timing {
    double shownMs = 0;     // read file, put it in the editor, paint the first screen coloured
    double colouriseMs = 0; // style the whole text
    double typeMedianMs = 0;
    double typeMaxMs = 0;
    double typeIdleMedianMs = 0;
    double outlineMs = 0;     // the script read for symbols, then the outline's list, folds and marks
    double outlineReadMs = 0; // the read alone
};

// One character typed in the middle of the text. "to paint": the key handled and the changed rows
// painted (the posted update, no timers); "with idle": also the idle work the editor does next
// (re-wrapping rows in slices), as a burst of keys would meet it.
void typing(QsciScintilla *editor, Timing *t)
{
    if (qEnvironmentVariableIsSet("VX_BENCH_NOWRAP"))
        editor->setWrapMode(QsciScintilla::WrapNone);
    editor->setFocus();
    editor->setCursorPosition(editor->lines() / 2, 0);
    editor->ensureLineVisible(editor->lines() / 2);
    for (int i = 0; i < 20; ++i) // let the idle wrapping of the load finish
        QCoreApplication::processEvents();
    std::vector<double> toPaint, withIdle;
    for (int i = 0; i < 60; ++i) {
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(editor, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(editor, &release);
        QCoreApplication::sendPostedEvents();
        toPaint.push_back(timer.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
        withIdle.push_back(timer.nsecsElapsed() / 1e6);
    }
    t->typeMedianMs = median(toPaint);
    t->typeMaxMs = *std::max_element(toPaint.begin(), toPaint.end());
    t->typeIdleMedianMs = median(withIdle);
}

Timing openOurs(const QString &file)
{
    Timing t;
    AppRoot root;
    TForm1 &form = root.form();
    QElapsedTimer timer;
    if (!showAndLoad(root, file, &timer))
        std::exit(1);
    form.editor()->viewport()->repaint(); // paints, and so styles, the first screen
    t.shownMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    form.editor()->SendScintilla(SCI::SCI_COLOURISE, 0L, -1L);
    t.colouriseMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    root.navigator().symbols();
    t.outlineReadMs = timer.nsecsElapsed() / 1e6;
    root.navigator().refreshNow();
    t.outlineMs = timer.nsecsElapsed() / 1e6;
    typing(form.editor(), &t);
    form.editor()->setModified(false);
    return t;
}

Timing openScintilla(const QString &file)
{
    Timing t;
    QsciScintilla editor;
    editor.resize(696, 400);
    editor.setUtf8(true);
    editor.setWrapMode(QsciScintilla::WrapWord);
    editor.setMarginLineNumbers(0, true);
    editor.setMarginWidth(0, QStringLiteral("999999"));
    editor.SendScintilla(SCI::SCI_SETLEXERLANGUAGE, 0UL, "nsis");
    for (const auto &[index, words] : sciteKeywords(QStringLiteral("/usr/share/scite/nsis.properties")))
        editor.SendScintilla(SCI::SCI_SETKEYWORDS, static_cast<unsigned long>(index), words.c_str());
    editor.SendScintilla(SCI::SCI_SETPROPERTY, "nsis.uservars", "1");
    editor.show();
    waitExposed(&editor);
    QElapsedTimer timer;
    timer.start();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        std::exit(1);
    const QByteArray bytes = f.readAll();
    editor.SendScintilla(SCI::SCI_SETUNDOCOLLECTION, 0L);
    editor.SendScintilla(SCI::SCI_CLEARALL);
    editor.SendScintilla(SCI::SCI_ADDTEXT, static_cast<unsigned long>(bytes.size()), bytes.constData());
    editor.SendScintilla(SCI::SCI_SETUNDOCOLLECTION, 1L);
    editor.SendScintilla(SCI::SCI_EMPTYUNDOBUFFER);
    editor.SendScintilla(SCI::SCI_GOTOPOS, 0L);
    editor.viewport()->repaint();
    t.shownMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    editor.SendScintilla(SCI::SCI_COLOURISE, 0L, -1L);
    t.colouriseMs = timer.nsecsElapsed() / 1e6;
    typing(&editor, &t);
    return t;
}

// Compile in the whole window: a copy of FILE open, a stand-in compiler that prints a 5 MB report
// of 85,000 lines with 10,000 warnings naming that copy, so marks, links and the problem list
// are all made. Overhead = Compile's time to the painted window minus the stand-in's own run.
int compile(const QString &file, int runs)
{
    QTemporaryDir tmp;
    const QString script = tmp.filePath(QStringLiteral("script.nsi"));
    if (!QFile::copy(file, script)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(file));
        return 1;
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner);
    const QString compiler = WriteReportingCompiler(tmp.path(), MakeLargeReport(script));
    qputenv("VELLUMIX_MAKENSIS", compiler.toLocal8Bit());

    AppRoot root;
    TForm1 &form = root.form();
    if (!showAndLoad(root, script))
        return 1;
    std::vector<double> overhead, faults;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        QProcess alone;
        alone.setStandardOutputFile(QProcess::nullDevice());
        alone.start(compiler, {script});
        alone.waitForFinished(-1);
        const double childMs = timer.nsecsElapsed() / 1e6;
        // The editor's own idle work (wrapping a fresh text, say) is not Compile's.
        for (QElapsedTimer settle; settle.isValid() ? settle.elapsed() < 1500 : (settle.start(), true);)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

        const double faultsBefore = pageFaults();
        timer.restart();
        {
            QEventLoop loop;
            QObject::connect(&root.build(), &BuildCommands::runEnded, &loop, &QEventLoop::quit);
            root.build().CompileActExecute();
            if (root.build().isRunning())
                loop.exec();
        }
        form.repaint();
        overhead.push_back(timer.nsecsElapsed() / 1e6 - childMs);
        faults.push_back(pageFaults() - faultsBefore);
    }
    std::printf("compile in the window: %lld problems read; overhead first %.1f ms, median %.1f ms of %d "
                "(page faults first %.0f, median %.0f)\n",
                qlonglong(root.build().reading().problems.size()), overhead.front(), median(overhead), runs,
                faults.front(), median(faults));
    return 0;
}

// Only our window: FILE opened through the document, to the first paint, then how long the event
// loop stays blocked in the seconds after (styling, wrapping, idle work) and one key typed at the
// middle of the first line; with the process's peak memory. For scripts too large for "open".
int openOnly(const QString &file)
{
    AppRoot root;
    TForm1 &form = root.form();
    QElapsedTimer timer;
    if (!showAndLoad(root, file, &timer))
        return 1;
    const double loadMs = timer.nsecsElapsed() / 1e6;
    form.repaint();
    const double shownMs = timer.nsecsElapsed() / 1e6;
    // A timer that should fire every 10 ms: its longest lateness is the longest freeze.
    double longestGap = 0;
    QElapsedTimer gap;
    gap.start();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, gap.nsecsElapsed() / 1e6);
        gap.restart();
    });
    tick.start(10);
    for (QElapsedTimer settle; settle.isValid() ? settle.elapsed() < 3000 : (settle.start(), true);)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    tick.stop();
    QsciScintilla *editor = form.editor();
    editor->setFocus();
    editor->SendScintilla(SCI::SCI_GOTOPOS, editor->SendScintilla(SCI::SCI_GETLINEENDPOSITION, 0L) / 2);
    form.repaint();
    timer.restart();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(editor, &press);
    QCoreApplication::sendPostedEvents();
    form.repaint();
    const double typeMs = timer.nsecsElapsed() / 1e6;
    // Scrolled a screen down and back: what an expose or a scroll costs once the text is shown.
    timer.restart();
    editor->SendScintilla(SCI::SCI_LINESCROLL, 0L, 20L);
    editor->SendScintilla(SCI::SCI_LINESCROLL, 0L, -20L);
    editor->viewport()->repaint();
    const double repaintMs = timer.nsecsElapsed() / 1e6;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("open only: load %.0f ms, to first paint %.0f ms, longest freeze in the 3 s after %.0f ms, "
                "one key at the middle of line 1 %.0f ms, scrolled and painted again %.0f ms; peak memory %.0f MB\n",
                loadMs, shownMs, longestGap, typeMs, repaintMs, usage.ru_maxrss / 1024.0);
    editor->setModified(false);
    return 0;
}

int open(const QString &file, int runs)
{
    std::vector<Timing> ours, peer;
    for (int i = 0; i < runs; ++i) { // alternate, so both see the same machine load
        ours.push_back(openOurs(file));
        peer.push_back(openScintilla(file));
    }
    auto report = [](const char *name, const std::vector<Timing> &v) {
        std::vector<double> shown, col, typeMed, typeMax, typeIdle, outline, outlineRead;
        for (const Timing &t : v) {
            shown.push_back(t.shownMs);
            col.push_back(t.colouriseMs);
            typeMed.push_back(t.typeMedianMs);
            typeMax.push_back(t.typeMaxMs);
            typeIdle.push_back(t.typeIdleMedianMs);
            outline.push_back(t.outlineMs);
            outlineRead.push_back(t.outlineReadMs);
        }
        std::printf("%-10s open_shown_ms=%.1f colourise_all_ms=%.1f type_to_paint_median_ms=%.2f max_ms=%.2f "
                    "type_with_idle_median_ms=%.2f outline_ms=%.1f (read %.1f)\n",
                    name, median(shown), median(col), median(typeMed), median(typeMax), median(typeIdle),
                    median(outline), median(outlineRead));
    };
    report("vellumix", ours);
    report("scintilla", peer);
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    keepFreedMemoryForReuse(); // as the editor does at start
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vellumix"));
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    if (mode == QLatin1String("--startup-child"))
        return startupChild(app);
    if (mode == QLatin1String("--cmdline-child") && args.size() >= 3)
        return cmdlineChild(app, args[2]);
    if (mode == QLatin1String("startup"))
        return startup(args.value(2, QStringLiteral("15")).toInt());
    if (mode == QLatin1String("cmdline") && args.size() >= 3)
        return startup(args.value(3, QStringLiteral("9")).toInt(), args[2]);
    if (mode == QLatin1String("handover") && args.size() >= 3)
        return handover(args[2], args.value(3, QStringLiteral("9")).toInt());
    if (mode == QLatin1String("open") && args.size() >= 3)
        return open(args[2], args.value(3, QStringLiteral("3")).toInt());
    if (mode == QLatin1String("openonly") && args.size() >= 3)
        return openOnly(args[2]);
    if (mode == QLatin1String("compile") && args.size() >= 3)
        return compile(args[2], args.value(3, QStringLiteral("7")).toInt());
    std::fprintf(stderr,
                 "usage: vx_app_bench startup [RUNS] | cmdline FILE [RUNS] | handover FILE [RUNS] | open FILE [RUNS] | "
                 "openonly FILE | compile FILE [RUNS]\n");
    return 2;
}
