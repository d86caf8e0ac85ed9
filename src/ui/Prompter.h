#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>

class QPrinter;
class QWidget;

// Every message box and dialog the program shows goes through this, so widget tests can
// answer them without a modal loop.
enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, YesNo, YesNoCancel };
enum class MsgResult { Ok, Yes, No, Cancel };

struct MessageRequest {
    QString text;
    QString caption;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    bool systemModal = false;
    QWidget *owner = nullptr; // nullptr: the main window
};

struct FileDialogRequest {
    QString caption;
    QString filter;      // Qt filter string, e.g. "NSIS scripts (*.nsi)"
    QString initialPath; // folder or file name to start with
    QString defaultSuffix;
    bool confirmOverwrite = true; // save dialogs: ask before replacing an existing file
    QWidget *owner = nullptr;
};

struct ColorRequest {
    QColor initial = Qt::black;
    QWidget *owner = nullptr;
};

struct NumberRequest {
    QString caption;
    QString label;
    int value = 1;
    int minimum = 1;
    int maximum = 1;
    QWidget *owner = nullptr;
};

struct FontRequest {
    QFont initial;
    bool scalableOnly = true; // no bitmap fonts
    bool noEffects = true;    // face and size only: no underline, strike-out or colour
    QWidget *owner = nullptr;
};

class Prompter
{
public:
    virtual ~Prompter() = default;
    virtual MsgResult message(const MessageRequest &request) = 0;
    // Empty when the user cancelled.
    virtual QString openFileName(const FileDialogRequest &request) = 0;
    virtual QString saveFileName(const FileDialogRequest &request) = 0;
    // nullopt when the user cancelled.
    virtual std::optional<QColor> color(const ColorRequest &request) = 0;
    virtual std::optional<QFont> font(const FontRequest &request) = 0;
    // A whole number within the request's bounds; nullopt when the user cancelled.
    virtual std::optional<int> number(const NumberRequest &request) = 0;
    // Printer, paper and orientation, chosen into printer; false when cancelled.
    virtual bool printerSetup(QPrinter &printer, QWidget *owner) = 0;
};
