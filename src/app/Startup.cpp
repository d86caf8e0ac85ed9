#include "app/Startup.h"

#include <QApplication>
#include <QProgressBar>
#include <QThread>

#include <exception>
#include <memory>

#include "app/AppRoot.h"
#include "app/MainUnit.h"
#include "help/AboutUnit.h"
#include "lang/Translator.h"
#include "ui/QtPrompter.h"

void initVellumixResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(vellumix);
        return true;
    }();
    (void)done;
}

int runVellumix(QApplication &app, int splashSteps, Prompter *prompter, const std::function<void(TForm1 &)> &shown)
{
    initVellumixResources();
    app.setWindowIcon(QIcon(QStringLiteral(":/icons/vellumix.svg")));
    std::unique_ptr<AppRoot> root;
    {
        // The splash goes away on every path out of this block, an error included.
        auto splash = std::make_unique<TAboutForm>();
        splash->setObjectName(QStringLiteral("Splash"));
        try {
            root = std::make_unique<AppRoot>(prompter);
        } catch (const std::exception &e) {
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
            for (int i = 0; i < splashSteps; ++i) {
                QThread::msleep(10);
                bar->setValue(qMin(bar->value() + 1, bar->maximum()));
                QCoreApplication::processEvents();
            }
        }
    }
    root->form().show();
    if (shown)
        shown(root->form());
    return app.exec();
}
