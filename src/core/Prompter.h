#pragma once
#include <QString>
#include <QStringList>

class QWidget;

// Every message box and file dialog the program shows goes through this, so widget tests can
// answer them without a modal loop. The real implementation lives in the Qt layer.
enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, YesNo };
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
    QString filter;       // Qt filter string, e.g. "NSIS scripts (*.nsi)"
    QString initialPath;  // folder or file name to start with
    QString defaultSuffix;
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
};
