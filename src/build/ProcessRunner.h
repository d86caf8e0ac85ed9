#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QIODevice;
class QProcess;
class QProcessEnvironment;

// Runs one console program at a time, hidden, at low priority, with its standard output and
// standard error captured together in the order written. start() returns at once; finished()
// follows from the event loop, so nothing waits in a loop of its own while the child runs.
class ProcessRunner : public QObject
{
    Q_OBJECT
public:
    enum class Outcome { Finished, FailedToStart, Stopped, Busy };
    struct Result {
        Outcome outcome = Outcome::Finished;
        QByteArray output;
        QString errorText; // "Cannot start <program>: <the system's reason>" when the start failed
        int exitCode = -1; // the signal's number when killedBySignal
        bool killedBySignal = false;
        bool truncated = false; // output beyond the limit was dropped from its middle
        qint64 omittedBytes = 0;
        qint64 omittedLines = 0;
        // The copy device of a truncated run holds the whole output; when a write to it failed,
        // copyError says why and the copy is incomplete.
        QString copyError;
    };

    explicit ProcessRunner(QObject *parent = nullptr);
    ~ProcessRunner() override;

    // Arguments travel as a vector; no shell sees them. False when a run is still going (nothing
    // is started then); otherwise finished() follows, also for a child that could not start.
    bool start(const QString &program, const QStringList &arguments, const QString &workingDirectory);
    bool isRunning() const { return m_process != nullptr; }
    // The child's process group, while one runs; 0 otherwise.
    qint64 processGroup() const { return m_group; }
    void stop();

    // A runaway child must not eat the editor's memory. Past this much output the first and the
    // last half are kept, cut at line breaks, with a line between them saying how much was left
    // out: the end of a report holds its errors and the installer's name.
    void setOutputLimit(qsizetype bytes) { m_limit = bytes; }
    qsizetype outputLimit() const { return m_limit; }
    // The pane shows what is kept: a few megabytes show at once, tens held the window for seconds.
    static constexpr qsizetype DefaultOutputLimit = qsizetype(8) * 1024 * 1024;
    // Once the output passes the limit, all of it (from its first byte) is also written here, so
    // the whole report can still be saved. Not owned; nullptr: none.
    void setOutputCopy(QIODevice *device) { m_copy = device; }
    // The text of the line put where the middle was left out: %1 the lines, %2 the bytes.
    void setOmittedLineText(const QString &text) { m_omittedText = text; }

signals:
    void started();
    void finished(const ProcessRunner::Result &result);

private:
    void complete();
    void readAvailable();
    void finishOutput();
    void killGroup();
    void copyOut(const char *data, qint64 size);

    QProcess *m_process = nullptr;
    Result m_result;
    bool m_stopRequested = false;
    qsizetype m_limit = DefaultOutputLimit;
    // Past the limit, output[m_limit / 2, m_limit) is a ring holding the latest bytes; m_ringPos
    // is where the next byte goes.
    qsizetype m_ringPos = 0;
    // Line ends past the limit: counted as the bytes arrive, for the count of lines left out.
    qint64 m_breaks = 0;
    bool m_lastWasCr = false;
    QIODevice *m_copy = nullptr;
    QString m_omittedText;
    qint64 m_group = 0; // the child's process group, ended with the run
    QString m_program;
    QString m_workingDirectory;
};

Q_DECLARE_METATYPE(ProcessRunner::Result)

// The environment a child gets: the inherited one, with a UTF-8 character type when that one is
// not (no locale variables, "C", a one-byte locale). makensis converts its arguments by the
// character type and stops at the first non-ASCII one under "C"; the editor itself has switched
// to UTF-8 without telling its environment.
QProcessEnvironment childEnvironment(const QProcessEnvironment &inherited);

// The system's message, tidied as the failed-start box shows it: no trailing blanks,
// control characters or full stops.
QString tidySystemMessage(QString text);

// What the failed-start box says: the program, the reason, and the folder when it was the
// working folder that could not be entered. systemText is the process library's, which may
// begin with the failed call ("execvp: ", "chdir: ").
QString startFailureText(const QString &program, const QString &workingDirectory, const QString &systemText);

// The pane's last line for a child that did not end well: the signal that ended it, or its
// exit status when that is not 0. Empty otherwise.
QString endOfRunLine(const QString &program, const ProcessRunner::Result &result);

// The line put where the middle of a long output was left out; text as setOmittedLineText takes it.
QByteArray omittedOutputLine(qint64 lines, qint64 bytes, const QString &text = QString());

// Line ends as the pane counts them: LF, CR LF, and a CR alone. afterCr: the byte before the
// view was a CR, so an LF first in the view ends no further line.
qint64 countLineBreaks(QByteArrayView bytes, bool afterCr = false);
