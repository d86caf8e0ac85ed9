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
        // A column of its own beside the scroll bar, so the report's text never runs under it.
        m_button->adjustSize();
        m_margins = m_pane->contentsMargins();
        QMargins narrowed = m_margins;
        narrowed.setRight(m_margins.right() + m_button->width() + 8);
        m_pane->setContentsMargins(narrowed);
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
    if (m_pane)
        m_pane->setContentsMargins(m_margins);
}

void RunStopper::place()
{
    if (!m_pane || !m_button)
        return;
    m_button->move(qMax(0, m_pane->width() - m_pane->contentsMargins().right() + 4), 4);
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
