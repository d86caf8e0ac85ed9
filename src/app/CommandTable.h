#pragma once
#include <QIcon>
#include <QString>

#include <span>

#include "ui/CommandIds.h"

// One row per command, in the order of the window's action list: a shortcut belongs to the
// first row that bears it.
struct CommandEntry {
    CommandId name; // objectName of the action
    const char *caption;
    const char *hint;
    const char *shortcut; // portable key text, more than one separated by "; "; nullptr: none
    const char *icon;     // freedesktop icon name, or a resource path of our own (":/..."); nullptr: none
};

std::span<const CommandEntry> commandTable();
const CommandEntry *findCommand(const QString &name);

// Where the commands show. Bars: 0 the menu bar, 1 the tool bar, 2 the editor's pop-up menu.
enum class LayoutKind { Action, Submenu, Separator };
struct LayoutEntry {
    int bar;
    const char *parent; // objectName of the submenu holding the item; nullptr: the bar itself
    LayoutKind kind;
    const char *name;    // objectName of the item; may be nullptr for separators
    CommandId action;    // the action it shows and runs; nullptr for submenus and separators
    const char *caption; // a caption of its own; nullptr: the action's, followed when it changes
};

std::span<const LayoutEntry> layoutTable();
inline constexpr int MenuBarIndex = 0;
inline constexpr int ToolBarIndex = 1;
inline constexpr int PopupIndex = 2;

// The desktop theme's icon, else its symbolic form, else our own picture, else a drawn letter,
// so no tool-bar button is ever blank.
QIcon commandIcon(const CommandEntry &cmd);

// Called once before the first icon is looked up: without a desktop theme, Adwaita.
void prepareIconTheme();
