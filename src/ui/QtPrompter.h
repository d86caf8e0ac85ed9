#pragma once
#include <QHash>

#include <optional>

#include "ui/Prompter.h"

class QWidget;

// The real boxes and dialogs. Requests without an owner belong to the main window.
class QtPrompter : public Prompter
{
public:
    explicit QtPrompter(QWidget *mainWindow = nullptr)
        : m_main(mainWindow)
    {}
    void setMainWindow(QWidget *w) { m_main = w; }

    MsgResult message(const MessageRequest &request) override;
    QString openFileName(const FileDialogRequest &request) override;
    QString saveFileName(const FileDialogRequest &request) override;
    std::optional<QColor> color(const ColorRequest &request) override;
    std::optional<QFont> font(const FontRequest &request) override;
    bool printerSetup(QPrinter &printer, QWidget *owner) override;
    std::optional<int> number(const NumberRequest &request) override;

private:
    QWidget *owner(QWidget *requested) const { return requested ? requested : m_main; }
    QString fileName(const FileDialogRequest &request, bool save);
    QWidget *m_main;
    // Each dialog keeps the filter last picked in it while the program runs.
    QHash<QString, QString> m_chosenFilter;
};
