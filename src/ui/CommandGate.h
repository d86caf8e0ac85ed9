#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include "ui/CommandIds.h"

// What may go on while a child program (a compile, the converter, preprocessing) runs. The
// commands are switched by one table; what arrives from elsewhere (a dropped file, a report
// link, a file from the command line or another start, closing the window) asks admit().
class CommandGate : public QObject
{
    Q_OBJECT
public:
    // What becomes of a request that arrives while a child runs.
    enum class WhileRunning {
        Refuse,      // dropped, with a word in the status bar
        Queue,       // done once the run has ended
        StopAndQueue // the run is stopped, then it is done
    };
    // Entries that are not commands of the table.
    enum class Entry { CloseWindow };

    explicit CommandGate(QObject *parent = nullptr);

    // Whether the command stays usable while a child runs.
    static bool enabledWhileRunning(CommandId command);
    static WhileRunning ruleFor(Entry entry);

    bool isRunning() const { return m_running; }
    void setRunning(bool running);
    // How a run is stopped (the Stop button's way).
    void setStopHandler(std::function<void()> stop) { m_stop = std::move(stop); }
    // Whether the command may run now.
    bool allows(CommandId command) const { return !m_running || enabledWhileRunning(command); }

    // True when nothing runs: the caller goes on at once. Otherwise false, and by the rule the
    // request is refused (refused() tells why) or action runs after the run, while context lives.
    bool admit(WhileRunning rule, QObject *context, std::function<void()> action);

    // The status bar's word for a refused request.
    static QString refusedText();

signals:
    void runningChanged(bool running);
    void refused(const QString &text);

private:
    struct Waiting {
        QPointer<QObject> context;
        std::function<void()> action;
    };
    bool m_running = false;
    std::function<void()> m_stop;
    QList<Waiting> m_waiting;
};
