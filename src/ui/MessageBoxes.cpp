#include "ui/MessageBoxes.h"

#include "lang/ResourceStrings.h"
#include "ui/WindowHost.h"

QString applicationTitle()
{
    // Not the executable's name: boxes and windows spell the program's name the same way.
    return QStringLiteral("Vellumix");
}

MessageRequest messageBoxFor(int key, const QString &text, QWidget *owner)
{
    MessageRequest r;
    r.text = text;
    r.owner = owner;
    switch (key) {
    case 1:
    case 5:
        r.caption = resourceString(ResInformation, QStringLiteral("Information"));
        r.icon = MsgIcon::Information;
        break;
    case 2:
        r.caption = applicationTitle();
        r.icon = MsgIcon::Error;
        r.systemModal = true;
        break;
    case 3:
        // Escape or the close box must not throw the text away: they cancel the command.
        r.caption = resourceString(ResAttention, QStringLiteral("Attention!"));
        r.icon = MsgIcon::Warning;
        r.buttons = MsgButtons::YesNoCancel;
        break;
    case 7: r.caption = applicationTitle(); break;
    case 8:
        r.caption = resourceString(ResSaveScript, QStringLiteral("Save script?"));
        r.icon = MsgIcon::Question;
        r.buttons = MsgButtons::YesNo;
        break;
    default: // 4, 6: the plain box
        r.caption = applicationTitle();
        break;
    }
    return r;
}

MsgResult showMessage(WindowHost &window, int key, QWidget *owner)
{
    return window.prompter().message(messageBoxFor(key, window.localMessage(key), owner));
}

MessageRequest errorBoxFor(const QString &text, QWidget *owner)
{
    MessageRequest r;
    r.text = text.trimmed();
    if (!r.text.isEmpty() && !r.text.endsWith(QLatin1Char('.')))
        r.text += QLatin1Char('.');
    r.caption = applicationTitle();
    r.icon = MsgIcon::Error;
    r.owner = owner;
    return r;
}
