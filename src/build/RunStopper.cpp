#include "build/RunStopper.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "build/ProcessRunner.h"

RunStopper::RunStopper(ProcessRunner &runner, QPlainTextEdit *pane)
    : m_runner(runner)
    , m_pane(pane)
{
    if (m_pane) {
        m_button = new QPushButton(QStringLiteral("Stop"), m_pane);
        m_button->setObjectName(QStringLiteral("StopButton"));
        m_button->setToolTip(QStringLiteral("Stop the running program (Esc)"));
        m_button->setFocusPolicy(Qt::NoFocus);
        m_button->setCursor(Qt::ArrowCursor);
        connect(m_button, &QPushButton::clicked, &m_runner, &ProcessRunner::stop);
        place();
        m_button->show();
        m_button->raise();
        m_pane->installEventFilter(this);
    }
    qApp->installEventFilter(this);
}

RunStopper::~RunStopper()
{
    qApp->removeEventFilter(this);
    delete m_button.data();
}

void RunStopper::place()
{
    if (!m_pane || !m_button)
        return;
    m_button->adjustSize();
    int right = m_pane->width() - 4;
    if (m_pane->verticalScrollBar()->isVisible())
        right -= m_pane->verticalScrollBar()->width();
    m_button->move(qMax(0, right - m_button->width()), 4);
}

bool RunStopper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pane && event->type() == QEvent::Resize)
        place();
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
