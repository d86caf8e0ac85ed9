#include "ui/CommandGate.h"

#include <QTimer>

#include <iterator>
#include <utility>

#include "lang/ResourceStrings.h"

namespace {
// Commands left on while a child runs: they only read the script, move in it or show help, and
// touch neither the file, the report nor the runner. Every other command waits for the run.
constexpr CommandId kWhileRunning[] = {
    Cmd::CopyAct,     Cmd::SelectAct, Cmd::FindAct,     Cmd::FindNextAct, Cmd::FindPrevAct,
    Cmd::GotoLineAct, Cmd::HelpAct,   Cmd::NsisHelpAct, Cmd::WebAct,      Cmd::AboutAct,
};

struct EntryRule {
    CommandGate::Entry entry;
    CommandGate::WhileRunning rule;
};
// Closing the window stops the child and closes once it has ended, so nothing of the run is
// left behind and no close is lost.
constexpr EntryRule kEntries[] = {
    {CommandGate::Entry::CloseWindow, CommandGate::WhileRunning::StopAndQueue},
};
} // namespace

CommandGate::CommandGate(QObject *parent)
    : QObject(parent)
{}

bool CommandGate::enabledWhileRunning(CommandId command)
{
    for (const CommandId id : kWhileRunning)
        if (id == command)
            return true;
    return false;
}

CommandGate::WhileRunning CommandGate::ruleFor(Entry entry)
{
    for (const EntryRule &row : kEntries)
        if (row.entry == entry)
            return row.rule;
    return WhileRunning::Refuse;
}

QString CommandGate::refusedText()
{
    return resourceString(ResWaitForRun);
}

void CommandGate::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    emit runningChanged(running);
    if (running || m_waiting.isEmpty())
        return;
    // After the run's own handling, which goes on once this returns.
    QTimer::singleShot(0, this, [this] {
        while (!m_running && !m_waiting.isEmpty()) {
            const Waiting next = m_waiting.takeFirst();
            if (next.context)
                next.action();
        }
    });
}

bool CommandGate::admit(WhileRunning rule, QObject *context, std::function<void()> action)
{
    if (!m_running)
        return true;
    switch (rule) {
    case WhileRunning::Refuse: emit refused(refusedText()); break;
    case WhileRunning::StopAndQueue:
        m_waiting.append({context, std::move(action)});
        if (m_stop)
            m_stop();
        break;
    case WhileRunning::Queue: m_waiting.append({context, std::move(action)}); break;
    }
    return false;
}
