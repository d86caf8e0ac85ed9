/*
 * Builds the main window's commands as QActions from the command table, then builds the menu bar,
 * tool bar and pop-up menu from the layout table as a tree of ActionItem objects under three bar
 * roots. Each layout item holds the command action it stands for and a separate on-screen QAction
 * (m_shown), whose trigger forwards to that command action. refresh copies the command's caption,
 * key, hint, icon and enabled state onto the on-screen action whenever the command action changes.
 * buildActions must run before buildLayouts, because layout rows find their actions by object name
 * and abort when one is missing. applyGate then turns commands on and off through the shared
 * actions, and the items mirror them.
 */
#include "app/ActionManager.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

#include "app/CommandTable.h"
#include "ui/CommandGate.h"

ActionItem::ActionItem(QObject *parent, QAction *action, const QString &ownCaption, bool separator)
    : QObject(parent)
    , m_action(action)
    , m_ownCaption(ownCaption)
    , m_separator(separator)
{}

QString ActionItem::caption() const
{
    // An own caption wins even when it is empty, as after setCaption. A null own caption falls
    // through to the action's text, and with no action the null string itself is returned.
    if (!m_ownCaption.isNull() || !m_action)
        return m_ownCaption;
    return m_action->text();
}

void ActionItem::setCaption(const QString &caption)
{
    // A null argument becomes an empty, non-null string, so hasOwnCaption stays true and the
    // action's text can no longer show through.
    m_ownCaption = caption.isNull() ? QStringLiteral("") : caption;
    refresh();
}

void ActionItem::refresh()
{
    // The bar roots never get an on-screen action, and other items get one only during
    // buildLayouts, so there is nothing to update before then.
    if (!m_shown)
        return;
    QString text = caption();
    if (m_action) {
        // With the key shown, caption "Save" and shortcut Ctrl+S give "Save\tCtrl+S"; a menu draws
        // the part after the tab in its key column.
        if (m_showKey && !m_action->shortcut().isEmpty())
            text += QLatin1Char('\t') + m_action->shortcut().toString(QKeySequence::NativeText);
        m_shown->setStatusTip(m_action->statusTip());
        m_shown->setIcon(m_showIcon ? m_action->icon() : QIcon());
        m_shown->setEnabled(m_action->isEnabled());
    }
    m_shown->setText(text);
    if (m_menu)
        m_menu->setTitle(text);
}

ActionManager::ActionManager(QWidget *window)
    : QObject(window)
{
    setObjectName(QStringLiteral("ActionManager1"));
    prepareIconTheme();
    // Actions come first, because buildLayouts looks up each row's action by name and aborts when
    // it is absent.
    buildActions(window);
    buildLayouts(window);
}

void ActionManager::buildActions(QWidget *window)
{
    // Every key already given to an earlier command. It is shared across the whole loop, so a key
    // listed for two commands goes only to the first.
    QList<QKeySequence> taken;
    for (const CommandEntry &cmd : commandTable()) {
        auto *action = new QAction(this);
        action->setObjectName(QString::fromLatin1(cmd.name.name()));
        action->setText(QString::fromUtf8(cmd.caption));
        action->setStatusTip(QString::fromUtf8(cmd.hint));
        action->setIcon(commandIcon(cmd));
        if (cmd.shortcut) {
            // A key runs the first command that bears it; the first key is the one menus show.
            QList<QKeySequence> keys;
            // Given a shortcut field of two keys whose first was taken by an earlier command, this
            // action keeps only the second, and menus then show that one.
            for (const QKeySequence &key : QKeySequence::listFromString(QString::fromLatin1(cmd.shortcut)))
                if (!taken.contains(key)) {
                    taken << key;
                    keys << key;
                }
            action->setShortcuts(keys);
            // Window context makes a key fire while focus is anywhere in the window, which works
            // because each action is added to the window below.
            action->setShortcutContext(Qt::WindowShortcut);
        }
        window->addAction(action);
        m_actions << action;
    }
}

void ActionManager::buildLayouts(QWidget *window)
{
    m_menuBar = new QMenuBar(window);
    m_menuBar->setObjectName(QStringLiteral("ActionMainMenuBar1"));
    m_toolBar = new QToolBar(window);
    m_toolBar->setObjectName(QStringLiteral("ActionToolBar1"));
    m_popup = new QMenu(window);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));

    // Three roots, ActionBar0 to ActionBar2, which rows that name no parent address through
    // row.bar. They collect items but never get an on-screen action.
    for (int i = 0; i < 3; ++i) {
        auto *bar = new ActionItem(this, nullptr, QString(), false);
        bar->setObjectName(QStringLiteral("ActionBar%1").arg(i));
        m_bars << bar;
    }

    for (const LayoutEntry &row : layoutTable()) {
        // A row with a parent name hangs under the item of that object name, so the parent's row
        // must come earlier in the table; a row without one goes under the root that row.bar
        // picks.
        ActionItem *parent = row.parent ? item(QString::fromLatin1(row.parent)) : m_bars[row.bar];
        if (!parent) {
            std::fprintf(stderr, "layout: no parent %s\n", row.parent);
            std::abort();
        }
        QAction *action = row.action ? requireAction(row.action) : nullptr;
        const QString own = row.caption ? QString::fromUtf8(row.caption) : QString();
        auto *entry = new ActionItem(parent, action, own, row.kind == LayoutKind::Separator);
        if (row.name)
            entry->setObjectName(QString::fromLatin1(row.name));
        parent->m_items << entry;

        // An entry under a submenu goes into that submenu. A top-level entry goes into its bar's
        // widget, and any bar index other than the menu bar's or the tool bar's means the pop-up
        // menu.
        QWidget *holder = parent->m_menu            ? static_cast<QWidget *>(parent->m_menu)
                          : row.bar == MenuBarIndex ? static_cast<QWidget *>(m_menuBar)
                          : row.bar == ToolBarIndex ? static_cast<QWidget *>(m_toolBar)
                                                    : static_cast<QWidget *>(m_popup);
        switch (row.kind) {
        case LayoutKind::Separator:
            entry->m_shown = new QAction(holder);
            entry->m_shown->setSeparator(true);
            entry->m_shown->setObjectName(entry->objectName());
            holder->addAction(entry->m_shown);
            // Separators get no forwarding, change connection or refresh, hence continue rather
            // than break.
            continue;
        case LayoutKind::Submenu:
            entry->m_menu = new QMenu(holder);
            entry->m_menu->setObjectName(entry->objectName());
            entry->m_menu->setToolTipsVisible(false);
            entry->m_shown = entry->m_menu->menuAction();
            holder->addAction(entry->m_shown);
            break;
        case LayoutKind::Action:
            entry->m_shown = new QAction(holder);
            entry->m_shown->setObjectName(entry->objectName());
            // Keys are shown only when the holder is not the menu bar itself and the row does not
            // belong to the tool bar.
            entry->m_showKey = row.bar != ToolBarIndex && holder != m_menuBar;
            // A menu bar shows an entry's icon instead of its caption: Exit stands there as text.
            entry->m_showIcon = holder != m_menuBar;
            // The entry stands for its action: it runs it, and keys stay the action's alone.
            connect(entry->m_shown, &QAction::triggered, action, &QAction::trigger);
            holder->addAction(entry->m_shown);
            break;
        }
        // The entry is refreshed at each change of its command action (text, enabled state, icon)
        // and once now, so it starts in step. An action-less submenu still gets its own caption.
        if (action)
            connect(action, &QAction::changed, entry, &ActionItem::refresh);
        entry->refresh();
    }
}

QAction *ActionManager::action(const QString &name) const
{
    // A linear search by object name over the command actions, returning nullptr when no command
    // has that name.
    for (QAction *a : m_actions)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

QAction *ActionManager::requireAction(const char *name) const
{
    QAction *a = action(QString::fromLatin1(name));
    if (!a) {
        std::fprintf(stderr, "no action %s in the command table\n", name);
        std::abort();
    }
    return a;
}

ActionItem *ActionManager::item(const QString &name) const
{
    // findChild searches recursively, so an item at any depth in any bar is found; when two items
    // share a name, one of them is returned.
    return findChild<ActionItem *>(name);
}

void ActionManager::applyGate(const CommandGate &gate)
{
    for (QAction *a : m_actions) {
        // The object name was set from the command's name in buildActions. name keeps the Latin-1
        // bytes alive while the CommandId made from their pointer is checked.
        const QByteArray name = a->objectName().toLatin1();
        a->setEnabled(gate.allows(CommandId(name.constData())));
    }
}
