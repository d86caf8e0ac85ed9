#pragma once
#include <QList>
#include <QQueue>

#include "Prompter.h"

// Scripted answers for widget tests: records what was asked; unanswered questions get
// the defaults below instead of blocking.
class FakePrompter : public Prompter
{
public:
    QList<MessageRequest> messages;
    QList<FileDialogRequest> openRequests;
    QList<FileDialogRequest> saveRequests;

    QQueue<MsgResult> messageAnswers;   // default: Ok for OK boxes, No for Yes/No boxes
    QQueue<QString> openAnswers;        // default: cancelled
    QQueue<QString> saveAnswers;        // default: cancelled

    MsgResult message(const MessageRequest &request) override
    {
        messages << request;
        if (!messageAnswers.isEmpty())
            return messageAnswers.dequeue();
        return request.buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Ok;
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
};
