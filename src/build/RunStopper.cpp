/*
 * Ties stopping a running child to two triggers for as long as the object lives. The first is the
 * report pane's Stop button, shown in the constructor and hidden in the destructor. The second is
 * a plain Esc key, caught by an application-wide event filter.
 */
#include "build/RunStopper.h"

#include <QApplication>
#include <QKeyEvent>

#include "build/ProcessRunner.h"
#include "ui/ReportPane.h"

RunStopper::RunStopper(ProcessRunner &runner, ReportPane &pane)
    : m_runner(runner)
    , m_pane(pane)
{
    m_pane.showStopButton([running = &m_runner] { running->stop(); });
    qApp->installEventFilter(this);
}

RunStopper::~RunStopper()
{
    qApp->removeEventFilter(this);
    m_pane.hideStopButton();
}

bool RunStopper::eventFilter(QObject *watched, QEvent *event)
{
    // ShortcutOverride is claimed too, so no shortcut bound to Esc fires. Only the KeyPress calls
    // stop. Esc with any modifier passes through untouched.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            // Swallowed, so a dialog open meanwhile does not close under the running child.
            if (event->type() == QEvent::KeyPress)
                m_runner.stop();
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
