// The window's side panels (docks listed in the View menu) and its status panels.
#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>

#include "app/ActionManager.h"
#include "app/MainUnit.h"
#include "app/StatusPanel.h"

void TForm1::addPanel(const QString &id, const QString &title, QWidget *widget, Qt::DockWidgetArea side)
{
    auto *dock = new QDockWidget(title, this);
    dock->setObjectName(id);
    dock->setWidget(widget);
    // The window's kept state places the panels made before it was restored; one made later
    // takes its kept place now. Otherwise it is hidden until shown.
    if (!restoreDockWidget(dock)) {
        addDockWidget(side, dock);
        dock->hide();
    }
    QAction *toggle = dock->toggleViewAction();
    // The check follows shown and hidden only once the window is on screen.
    toggle->setChecked(!dock->isHidden());
    // The View entry is ours rather than the dock's toggle, whose text Qt sets to the title at
    // every change of it: an entry keeps its caption and & letter, and has a hint.
    auto *entry = new QAction(title, dock);
    entry->setObjectName(id + QStringLiteral("View"));
    entry->setCheckable(true);
    entry->setChecked(toggle->isChecked());
    connect(toggle, &QAction::toggled, entry, &QAction::setChecked);
    connect(entry, &QAction::triggered, dock, [dock](bool show) {
        dock->setVisible(show);
        // The dock's toggle is what the panel's owner follows; told before the window is on screen, too.
        dock->toggleViewAction()->setChecked(show);
    });
    connect(dock, &QDockWidget::windowTitleChanged, entry, &QAction::setText);
    m_actions->item(QStringLiteral("ViewMenu"))->menu()->addAction(entry);
    updateViewMenu();
}

QDockWidget *TForm1::panel(const QString &id) const
{
    return findChild<QDockWidget *>(id, Qt::FindDirectChildrenOnly);
}

void TForm1::showPanel(const QString &id, const QString &title)
{
    QDockWidget *dock = panel(id);
    if (!dock)
        return;
    if (!title.isEmpty())
        dock->setWindowTitle(title);
    dock->show();
    dock->raise();
    dock->toggleViewAction()->setChecked(true); // before the window is on screen, too
}

void TForm1::setPanelEntry(const QString &id, const QString &caption, const QString &hint)
{
    QDockWidget *dock = panel(id);
    QAction *entry = dock ? dock->findChild<QAction *>(id + QStringLiteral("View")) : nullptr;
    if (!entry)
        return;
    disconnect(dock, &QDockWidget::windowTitleChanged, entry, &QAction::setText);
    entry->setText(caption);
    entry->setStatusTip(hint);
}

void TForm1::updateViewMenu()
{
    QMenu *view = m_actions->item(QStringLiteral("ViewMenu"))->menu();
    view->menuAction()->setEnabled(!view->isEmpty());
}

void TForm1::setStatusPanel(int index, const QString &text)
{
    m_panels[index]->setPanelText(text);
    if (index != 1)
        fitPathPanel();
}

void TForm1::fitPathPanel()
{
    // The path gives way before the hint: it may have what the hint and the caret leave over,
    // never less than room for its ellipsis.
    StatusPanel *hint = m_panels[0];
    StatusPanel *path = m_panels[2];
    const int hintNeeds = hint->sizeHint().width();
    const int spacing = 4 * m_statusBar->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing) + 16;
    const int mainScript =
        m_mainScriptPanel && !m_mainScriptPanel->isHidden() ? m_mainScriptPanel->sizeHint().width() : 0;
    const int room = m_statusBar->width() - m_panels[1]->width() - mainScript - hintNeeds - spacing;
    path->setMaximumWidth(qMax(path->minimumSizeHint().width(), room));
}

QString TForm1::statusPanel(int index) const
{
    return m_panels[index]->text();
}

void TForm1::showMainScript(const QString &text)
{
    if (!m_mainScriptPanel) {
        if (text.isEmpty())
            return;
        // Made when first needed: most scripts compile themselves and never show it.
        m_mainScriptPanel = new StatusPanel(Qt::ElideMiddle, 0.25, m_statusBar);
        m_mainScriptPanel->setObjectName(QStringLiteral("mxMainScriptPanel"));
        m_mainScriptPanel->setCursor(Qt::PointingHandCursor);
        m_statusBar->insertWidget(2, m_mainScriptPanel);
        connect(m_mainScriptPanel, &StatusPanel::clicked, this, [this] {
            if (QAction *choose = m_actions->action(Cmd::MainScriptAct); choose && choose->isEnabled())
                choose->trigger();
        });
    }
    m_mainScriptPanel->setPanelText(text);
    m_mainScriptPanel->setVisible(!text.isEmpty());
    fitPathPanel();
}

QString TForm1::mainScriptShown() const
{
    return m_mainScriptPanel && !m_mainScriptPanel->isHidden() ? m_mainScriptPanel->text() : QString();
}
