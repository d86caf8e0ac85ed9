#pragma once
#include <QAction>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "ui/CommandIds.h"

class CommandGate;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

// One item of a layout: a menu entry, a submenu, a tool-bar button or a separator. It shows its
// action's caption unless it has one of its own, and always its action's hint, icon and state.
class ActionItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    // The sub-items, as a language file's layout paths walk them: Items(0).Items(2).Caption.
    Q_PROPERTY(QList<QObject *> Items READ itemObjects)
public:
    ActionItem(QObject *parent, QAction *action, const QString &ownCaption, bool separator);

    QString caption() const;
    // From now on the item keeps this caption, whatever its action's becomes.
    void setCaption(const QString &caption);
    bool hasOwnCaption() const { return !m_ownCaption.isNull(); }
    bool isSeparator() const { return m_separator; }
    QAction *action() const { return m_action; }
    QList<ActionItem *> items() const { return m_items; }
    QList<QObject *> itemObjects() const { return {m_items.begin(), m_items.end()}; }
    // What is on screen: an entry of a menu, bar or tool bar; a submenu's own entry.
    QAction *shown() const { return m_shown; }
    QMenu *menu() const { return m_menu; }

private:
    friend class ActionManager;
    void refresh();

    QPointer<QAction> m_action;
    QString m_ownCaption; // null: the action's
    bool m_separator;
    bool m_showKey = false; // menus show the action's key after the caption
    bool m_showIcon = true;
    QList<ActionItem *> m_items;
    QAction *m_shown = nullptr;
    QMenu *m_menu = nullptr;
};

// The commands of the main window and where they show: the actions, made from the command table,
// and the layouts (ActionBars: menu bar, tool bar, pop-up menu), made from the layout table.
class ActionManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<QObject *> ActionBars READ barObjects)
public:
    // The actions go onto window, so their keys work wherever the focus is in it.
    explicit ActionManager(QWidget *window);

    QAction *action(const QString &name) const;
    QAction *action(CommandId id) const { return action(QString::fromLatin1(id.name())); }
    const QList<QAction *> &actions() const { return m_actions; } // the command table's order
    // A bar's top level: its items are the bar's entries.
    ActionItem *actionBar(int index) const { return m_bars.value(index); }
    int actionBarCount() const { return int(m_bars.size()); }
    QList<QObject *> barObjects() const { return {m_bars.begin(), m_bars.end()}; }
    ActionItem *item(const QString &name) const;

    QMenuBar *menuBar() const { return m_menuBar; }
    QToolBar *toolBar() const { return m_toolBar; }
    QMenu *popupMenu() const { return m_popup; }

    // Connects the named action to its handler; a name missing from the table is a programming
    // error and stops the program at once.
    template <class Owner, class Handler>
    void connectHandler(CommandId name, Owner *owner, Handler handler)
    {
        QObject::connect(requireAction(name), &QAction::triggered, owner, handler);
    }

    // Each command on or off as the gate has it now.
    void applyGate(const CommandGate &gate);

private:
    QAction *requireAction(const char *name) const;
    void buildActions(QWidget *window);
    void buildLayouts(QWidget *window);

    QList<QAction *> m_actions;
    QList<ActionItem *> m_bars;
    QMenuBar *m_menuBar = nullptr;
    QToolBar *m_toolBar = nullptr;
    QMenu *m_popup = nullptr;
};
