#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

// Runs one console program at a time, hidden, at low priority, with its standard output and
// standard error captured together in the order written. run() turns a local event loop, so the
// windows keep painting and stop() can be called from an event (a button, the Esc key).
class ProcessRunner : public QObject
{
    Q_OBJECT
public:
    enum class Outcome { Finished, FailedToStart, Stopped, Busy };
    struct Result {
        Outcome outcome = Outcome::Finished;
        QByteArray output;
        QString errorText; // the system's text when the start failed
        int exitCode = -1;
        bool truncated = false; // output beyond the limit was dropped
    };

    explicit ProcessRunner(QObject *parent = nullptr);
    ~ProcessRunner() override;

    // Arguments travel as a vector; no shell sees them.
    Result run(const QString &program, const QStringList &arguments, const QString &workingDirectory);
    bool isRunning() const { return m_process != nullptr; }
    void stop();

    // A runaway child must not eat the editor's memory: output past this is read and dropped.
    void setOutputLimit(qsizetype bytes) { m_limit = bytes; }
    qsizetype outputLimit() const { return m_limit; }
    static constexpr qsizetype DefaultOutputLimit = qsizetype(64) * 1024 * 1024;

signals:
    void started();
    void finished();

private:
    void readAvailable();
    void killGroup();

    QProcess *m_process = nullptr;
    Result m_result;
    bool m_stopRequested = false;
    qsizetype m_limit = DefaultOutputLimit;
};

// The system's message, tidied as the failed-start box shows it: no trailing blanks,
// control characters or full stops.
QString TidySystemMessage(QString text);
