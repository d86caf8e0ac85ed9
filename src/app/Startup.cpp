/*
 * Starts the program in two stages. handOverStart reads the command line under a bare
 * QCoreApplication and tries to pass the files to an instance that is already running. Only when
 * that fails does the caller create a QApplication and call startVellumix, which listens for later
 * instances and calls runVellumix. runVellumix builds the AppRoot behind a splash, shows the main
 * window and opens the command line's file. It then routes files from other instances to
 * applyArguments before entering the event loop.
 */
#include "app/Startup.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <memory>

#include "app/AppRoot.h"
#include "app/CommandLine.h"
#include "app/InstanceLink.h"
#include "app/MainUnit.h"
#include "app/ScriptDocument.h"
#include "help/AboutUnit.h"
#include "lang/Translator.h"
#include "ui/QtPrompter.h"

void initVellumixResources()
{
    // The lambda that initialises a function-local static runs only once, so the resources are
    // registered once however often this is called.
    static const bool done = [] {
        Q_INIT_RESOURCE(vellumix);
        return true;
    }();
    (void)done;
}

namespace {
void printError(const QString &text)
{
    std::fputs(qPrintable(QStringLiteral("vellumix: %1\n").arg(text)), stderr);
}
} // namespace

void applyArguments(AppRoot &root, const QStringList &paths, OpenReason reason)
{
    // The window is raised before opening, so any save question shows on top.
    if (reason == OpenReason::OtherInstance)
        root.form().bringToFront();
    // Only the first path is opened; the other paths are ignored.
    if (!paths.isEmpty())
        root.document().open(paths.first(), reason);
}

std::optional<int> handOverStart(int &argc, char **argv, InstanceLink &link, QStringList &files)
{
    // This QCoreApplication is destroyed when the function returns, before the caller creates its
    // QApplication, so only one application object exists at a time.
    QCoreApplication core(argc, argv);
    const CommandLine line = parseCommandLine(core.arguments().mid(1), QDir::currentPath());
    if (line.help) {
        std::fputs(qPrintable(commandLineUsage()), stdout);
        // Exit code 0 for help, 2 for a bad command line, and 0 again once another instance has
        // taken the files.
        return 0;
    }
    if (!line.error.isEmpty()) {
        printError(line.error);
        std::fputs(qPrintable(commandLineUsage()), stderr);
        return 2;
    }
    // Extra paths are reported but do not stop the start.
    for (const QString &path : line.ignored)
        printError(QStringLiteral("one script at a time: \"%1\" was not opened.").arg(path));
    if (link.handOver(line.files))
        return 0;
    files = line.files;
    return std::nullopt;
}

int startVellumix(QApplication &app, const QStringList &files, InstanceLink &link)
{
    link.listenIfFree();
    // 101 splash steps at 10 ms each, so the splash stays about a second.
    return runVellumix(app, 101, nullptr, {}, files, &link);
}

int runVellumix(QApplication &app, int splashSteps, Prompter *prompter, const std::function<void(TForm1 &)> &shown,
                const QStringList &files, InstanceLink *link)
{
    initVellumixResources();
    app.setWindowIcon(QIcon(QStringLiteral(":/icons/vellumix.svg")));
    std::unique_ptr<AppRoot> root;
    {
        // The splash goes away on every path out of this block, an error included.
        auto splash = std::make_unique<TAboutForm>();
        splash->setObjectName(QStringLiteral("Splash"));
        try {
            // Building the AppRoot can throw; the exception's text becomes the error box.
            root = std::make_unique<AppRoot>(prompter);
        } catch (const std::exception &e) {
            // The splash is closed first so that it does not cover the error box.
            splash.reset();
            MessageRequest r;
            r.text = QString::fromUtf8(e.what());
            r.caption = QStringLiteral("Application Error");
            r.icon = MsgIcon::Error;
            QtPrompter own;
            (prompter ? prompter : static_cast<Prompter *>(&own))->message(r);
            return 1;
        }
        if (splashSteps > 0) {
            // Made before the languages, it speaks the saved one all the same.
            root->translator().translate(splash.get());
            splash->showAsSplash();
            QProgressBar *bar = splash->progressBar();
            // Each step sleeps 10 ms, advances the bar by one (capped at its maximum) and
            // processes events so the bar repaints.
            for (int i = 0; i < splashSteps; ++i) {
                QThread::msleep(10);
                bar->setValue(qMin(bar->value() + 1, bar->maximum()));
                QCoreApplication::processEvents();
            }
        }
    }
    root->form().show();
    applyArguments(*root, files, OpenReason::CommandLine);
    if (link) {
        // The lambda keeps a raw pointer to the AppRoot. root lives until app.exec returns, and
        // the form passed as context object ends the connection when the form is destroyed.
        AppRoot *r = root.get();
        QObject::connect(link, &InstanceLink::filesReceived, &root->form(),
                         [r](const QStringList &paths) { applyArguments(*r, paths, OpenReason::OtherInstance); });
    }
    if (shown)
        shown(root->form());
    return app.exec();
}
