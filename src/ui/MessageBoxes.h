#pragma once
#include <QString>

#include "ui/Prompter.h"

class WindowHost;
class QWidget;

// The program's name as every window and box shows it.
QString applicationTitle();

// The box of a [Messages] key (1 to 8) with its fixed caption, icon and buttons and the text of
// the current language. owner: nullptr for the main window.
MessageRequest messageBoxFor(int key, const QString &text, QWidget *owner = nullptr);
MsgResult showMessage(WindowHost &window, int key, QWidget *owner = nullptr);

// The standard error box: the text with a full stop, the application's title, an error icon.
MessageRequest errorBoxFor(const QString &text, QWidget *owner = nullptr);
