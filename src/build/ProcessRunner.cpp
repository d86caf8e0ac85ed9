#include "build/ProcessRunner.h"

#include <QEventLoop>
#include <QProcess>

#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif

ProcessRunner::ProcessRunner(QObject *parent)
    : QObject(parent)
{
}

ProcessRunner::~ProcessRunner()
{
    if (m_process) {
        killGroup();
        m_process->waitForFinished(2000);
    }
}

QString TidySystemMessage(QString text)
{
    while (!text.isEmpty()) {
        const QChar c = text.back();
        if (c.isSpace() || c.category() == QChar::Other_Control || c == QLatin1Char('.'))
            text.chop(1);
        else
            break;
    }
    return text;
}

void ProcessRunner::readAvailable()
{
    // Read straight onto the end of the output: large reports then cost no extra copy.
    QByteArray &out = m_result.output;
    for (qint64 available; (available = m_process->bytesAvailable()) > 0;) {
        const qsizetype room = m_limit - out.size();
        if (room <= 0) {
            m_process->skip(available);
            m_result.truncated = true;
            continue;
        }
        const qsizetype old = out.size();
        const qsizetype wanted = qsizetype(qMin<qint64>(available, room));
        out.resize(old + wanted);
        const qint64 got = m_process->read(out.data() + old, wanted);
        out.resize(old + qMax<qint64>(got, 0));
        if (got <= 0)
            break;
    }
}

void ProcessRunner::killGroup()
{
    // The child leads its own process group, so whatever it started goes too and no grandchild
    // keeps the output pipe open.
#ifdef Q_OS_UNIX
    const qint64 pid = m_process ? m_process->processId() : 0;
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
#endif
    if (m_process)
        m_process->kill();
}

void ProcessRunner::stop()
{
    if (!m_process || m_stopRequested)
        return;
    m_stopRequested = true;
    killGroup();
}

ProcessRunner::Result ProcessRunner::run(const QString &program, const QStringList &arguments,
                                         const QString &workingDirectory)
{
    if (m_process) {
        Result busy;
        busy.outcome = Outcome::Busy;
        return busy;
    }
    m_result = Result();
    m_stopRequested = false;

    QProcess process;
    m_process = &process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setWorkingDirectory(workingDirectory);
#ifdef Q_OS_UNIX
    process.setChildProcessModifier([] {
        ::setpgid(0, 0);
        // Idle priority, as the compiler always ran; failure here is harmless.
        [[maybe_unused]] int ignored = ::nice(19);
    });
#endif

    QEventLoop loop;
    bool done = false;
    connect(&process, &QProcess::readyReadStandardOutput, this, &ProcessRunner::readAvailable);
    connect(&process, &QProcess::errorOccurred, this, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            m_result.outcome = Outcome::FailedToStart;
            m_result.errorText = TidySystemMessage(process.errorString());
            done = true;
            loop.quit();
        }
    });
    connect(&process, &QProcess::finished, this, [&](int exitCode, QProcess::ExitStatus) {
        readAvailable();
        m_result.exitCode = exitCode;
        done = true;
        loop.quit();
    });

    process.start(program, arguments, QIODevice::ReadOnly);
    if (!done && process.state() != QProcess::NotRunning)
        emit started();
    if (!done)
        loop.exec(QEventLoop::AllEvents);

    if (m_stopRequested && m_result.outcome != Outcome::FailedToStart)
        m_result.outcome = Outcome::Stopped;
    process.disconnect(this);
    m_process = nullptr;
    emit finished();
    return m_result;
}
