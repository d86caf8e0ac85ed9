#pragma once
#include <QIcon>
#include <QString>
#include <span>

class TForm1;

// One row per command, in the order of the window's action list: a shortcut belongs to the
// first row that bears it, later rows only show it beside their menu caption.
struct CommandEntry {
    const char *name;           // objectName of the action
    const char *menu;           // "File", "Edit", "Tools", "Options", "Language", "Help", "Bar"; nullptr: none
    int menuPos;                // place within that menu
    const char *menuCaption;    // nullptr: the action's caption
    bool separatorAfter;        // a separator follows the item in its menu
    const char *caption;
    const char *hint;
    const char *shortcut;       // portable key text; nullptr: none
    int toolPos;                // place on the tool bar; -1: not there
    bool toolSeparatorBefore;
    const char *icon;           // freedesktop icon name, or a resource path of our own (":/...")
    void (TForm1::*handler)();  // nullptr: no handler (LangAct)
};

std::span<const CommandEntry> Commands();
const CommandEntry *FindCommand(const QString &name);

// The bar's menus in their order; "Bar" items sit on the menu bar itself after them.
inline constexpr const char *BarMenus[] = {"File", "Edit", "Tools", "Options", "Help"};

// The desktop theme's icon, else its symbolic form, else our own picture, else a drawn letter,
// so no tool-bar button is ever blank.
QIcon CommandIcon(const CommandEntry &cmd);

// Called once before the first icon is looked up: without a desktop theme, Adwaita.
void PrepareIconTheme();
