/*
 * Answers every Prompter question from per-kind queues that a test fills before running the code.
 * Each call first appends its request to the matching list, then dequeues the next answer, or
 * falls back to a default when that queue is empty. Fonts and printer setup also take hooks,
 * fontChoice and printerSetupChoice, for answers that depend on the request or must change the
 * printer.
 */
#pragma once
#include <QList>
#include <QQueue>

#include <functional>

#include "ui/Prompter.h"

// Scripted answers for widget tests: records what was asked; unanswered questions get
// the defaults below instead of blocking.
class FakePrompter : public Prompter
{
public:
    // Requests in the order they were asked, one per call, including calls that got a default.
    QList<MessageRequest> messages;
    QList<FileDialogRequest> openRequests;
    QList<FileDialogRequest> saveRequests;

    QQueue<MsgResult> messageAnswers; // default: Ok, No or Cancel, by the buttons
    QQueue<QString> openAnswers;      // default: cancelled
    QQueue<QString> saveAnswers;      // default: cancelled
    QList<ColorRequest> colorRequests;
    QList<FontRequest> fontRequests;
    int printerSetups = 0;
    QQueue<std::optional<QColor>> colorAnswers; // default: cancelled
    QQueue<std::optional<QFont>> fontAnswers;   // default: cancelled
    QQueue<bool> printerSetupAnswers;           // default: cancelled
    QList<NumberRequest> numberRequests;
    QQueue<std::optional<int>> numberAnswers; // default: cancelled
    // Addresses of the caller's printers, valid only while those printers live.
    QList<QPrinter *> printerSetupPrinters;
    std::function<void(QPrinter &)> printerSetupChoice;                  // what the user picks, before the answer
    std::function<std::optional<QFont>(const FontRequest &)> fontChoice; // when no answer is queued

    MsgResult message(const MessageRequest &request) override
    {
        messages << request;
        // A queued answer is returned whatever the buttons are, so a queued Yes for an Ok box
        // comes back as Yes.
        if (!messageAnswers.isEmpty())
            return messageAnswers.dequeue();
        // Defaults pick the refusing button: No for YesNo, Cancel for YesNoCancel, Ok for Ok.
        switch (request.buttons) {
        case MsgButtons::YesNo: return MsgResult::No;
        case MsgButtons::YesNoCancel: return MsgResult::Cancel;
        case MsgButtons::Ok: break;
        }
        return MsgResult::Ok;
    }
    QString openFileName(const FileDialogRequest &request) override
    {
        openRequests << request;
        return openAnswers.isEmpty() ? QString() : openAnswers.dequeue();
    }
    QString saveFileName(const FileDialogRequest &request) override
    {
        saveRequests << request;
        return saveAnswers.isEmpty() ? QString() : saveAnswers.dequeue();
    }
    std::optional<QColor> color(const ColorRequest &request) override
    {
        colorRequests << request;
        return colorAnswers.isEmpty() ? std::nullopt : colorAnswers.dequeue();
    }
    std::optional<QFont> font(const FontRequest &request) override
    {
        fontRequests << request;
        if (!fontAnswers.isEmpty())
            return fontAnswers.dequeue();
        // The queue comes first, then fontChoice; with neither, the dialog counts as cancelled.
        return fontChoice ? fontChoice(request) : std::nullopt;
    }
    std::optional<int> number(const NumberRequest &request) override
    {
        numberRequests << request;
        return numberAnswers.isEmpty() ? std::nullopt : numberAnswers.dequeue();
    }
    bool printerSetup(QPrinter &printer, QWidget *) override
    {
        ++printerSetups;
        printerSetupPrinters << &printer;
        // The choice changes the real printer even when the answer then reports the dialog as
        // cancelled.
        if (printerSetupChoice)
            printerSetupChoice(printer);
        return printerSetupAnswers.isEmpty() ? false : printerSetupAnswers.dequeue();
    }
};
