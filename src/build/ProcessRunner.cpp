#include "build/ProcessRunner.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

#ifdef Q_OS_UNIX
namespace {
// Runs in the child between fork and exec, so only async-signal-safe calls. The child dies with
// the editor (the parent-death signal), and a watcher in the child's process group ends the
// whole group then, so nothing the compile started runs on without us. The watcher is a small
// shell started with vfork: a plain fork of the editor's copy would cost tens of milliseconds.
void guardAgainstEditorDeath(pid_t editor, const char *editorPid)
{
#ifdef Q_OS_LINUX
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != editor)
        ::_exit(127); // the editor died before the signal was set up
    const pid_t watcher = ::vfork();
    if (watcher != 0)
        return; // the child goes on to exec; a failed vfork only loses the watcher
    // The watcher must not hold the output pipe open: the run would never end.
    for (int fd = 0; fd < 1024; ++fd)
        ::close(fd);
    ::execl("/bin/sh", "sh", "-c", "while kill -0 \"$1\" 2>/dev/null; do sleep 1; done; kill -9 0", "sh", editorPid,
            static_cast<char *>(nullptr));
    ::_exit(127);
#else
    Q_UNUSED(editor);
    Q_UNUSED(editorPid);
#endif
}
} // namespace
#endif

ProcessRunner::ProcessRunner(QObject *parent)
    : QObject(parent)
{}

ProcessRunner::~ProcessRunner()
{
    if (m_process) {
        killGroup();
        m_process->waitForFinished(2000);
    }
}

QProcessEnvironment childEnvironment(const QProcessEnvironment &inherited)
{
    static const QRegularExpression utf8(QStringLiteral("\\.utf-?8(@|$)"), QRegularExpression::CaseInsensitiveOption);
    QProcessEnvironment env = inherited;
    // The first of these that is set and not empty decides the character type.
    for (const QString &name : {QStringLiteral("LC_ALL"), QStringLiteral("LC_CTYPE"), QStringLiteral("LANG")}) {
        const QString value = inherited.value(name);
        if (value.isEmpty())
            continue;
        if (utf8.match(value).hasMatch())
            return env;
        // LC_ALL outranks LC_CTYPE, so it is the one to change; the other categories go with it.
        if (name == QLatin1String("LC_ALL")) {
            env.insert(name, QStringLiteral("C.UTF-8"));
            return env;
        }
        break;
    }
    env.insert(QStringLiteral("LC_CTYPE"), QStringLiteral("C.UTF-8"));
    return env;
}

QString tidySystemMessage(QString text)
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

QString startFailureText(const QString &program, const QString &workingDirectory, const QString &systemText)
{
    static const QRegularExpression failedCall(QStringLiteral("^([a-z_0-9]+): "));
    QString reason = systemText;
    bool folder = false;
    const QRegularExpressionMatch call = failedCall.match(reason);
    if (call.hasMatch()) {
        folder = call.captured(1) == QLatin1String("chdir");
        reason = reason.mid(call.capturedLength());
    }
    if (!folder && !workingDirectory.isEmpty() && !QFileInfo(workingDirectory).isDir())
        folder = true;
    QString text = QStringLiteral("Cannot start %1: %2").arg(program, tidySystemMessage(reason));
    if (folder)
        text += QStringLiteral(" (working folder %1)").arg(workingDirectory);
    return text;
}

QByteArray omittedOutputLine(qint64 bytes)
{
    return QStringLiteral("*** %1 of output left out here (%2 bytes) ***")
        .arg(QLocale::c().formattedDataSize(bytes, 1))
        .arg(bytes)
        .toLatin1();
}

QString endOfRunLine(const QString &program, const ProcessRunner::Result &result)
{
    const QString name = QFileInfo(program).fileName();
    if (result.killedBySignal) {
#ifdef Q_OS_UNIX
        const QString what = QString::fromLocal8Bit(::strsignal(result.exitCode));
#else
        const QString what;
#endif
        return QStringLiteral("*** %1 was ended by signal %2 (%3) ***").arg(name).arg(result.exitCode).arg(what);
    }
    if (result.exitCode > 0)
        return QStringLiteral("*** %1 ended with exit status %2 ***").arg(name).arg(result.exitCode);
    return QString();
}

void ProcessRunner::readAvailable()
{
    // Read straight onto the end of the output: large reports then cost no extra copy.
    QByteArray &out = m_result.output;
    for (qint64 available; (available = m_process->bytesAvailable()) > 0;) {
        qsizetype room = m_limit - out.size();
        if (room > 0) {
            const qsizetype old = out.size();
            const qsizetype wanted = qsizetype(qMin<qint64>(available, room));
            // resize() alone grows to the exact size, so every read of a long report would
            // move all of it to a new block; doubling the room moves it a few times only.
            if (old + wanted > out.capacity())
                out.reserve(qMin<qsizetype>(qMax(old + wanted, 2 * out.capacity()), m_limit));
            out.resize(old + wanted);
            const qint64 got = m_process->read(out.data() + old, wanted);
            out.resize(old + qMax<qint64>(got, 0));
            if (got <= 0)
                break;
            continue;
        }
        // Full: the second half turns into a ring that keeps the latest bytes.
        const qsizetype ringStart = m_limit / 2;
        const qsizetype ringSize = m_limit - ringStart;
        if (ringSize <= 0) {
            m_process->skip(available);
            m_result.truncated = true;
            m_result.omittedBytes += available;
            continue;
        }
        const qsizetype wanted = qsizetype(qMin<qint64>(available, ringSize - m_ringPos));
        const qint64 got = m_process->read(out.data() + ringStart + m_ringPos, wanted);
        if (got <= 0)
            break;
        m_result.truncated = true;
        m_result.omittedBytes += got;
        m_ringPos = (m_ringPos + qsizetype(got)) % ringSize;
    }
}

void ProcessRunner::finishOutput()
{
    if (!m_result.truncated)
        return;
    QByteArray &out = m_result.output;
    const qsizetype ringStart = m_limit / 2;
    if (ringStart <= 0 || out.size() <= ringStart) {
        out += omittedOutputLine(m_result.omittedBytes) + '\n';
        return;
    }
    std::rotate(out.begin() + ringStart, out.begin() + ringStart + m_ringPos, out.end());
    // Both parts end at line breaks, so no line (and no UTF-8 sequence) is shown in part.
    const QByteArrayView all(out);
    const qsizetype lastBreak = all.first(ringStart).lastIndexOf('\n');
    const qsizetype headEnd = lastBreak < 0 ? ringStart : lastBreak + 1;
    const qsizetype firstBreak = all.sliced(ringStart).indexOf('\n');
    const qsizetype tailStart =
        firstBreak < 0 || ringStart + firstBreak + 1 == out.size() ? ringStart : ringStart + firstBreak + 1;
    m_result.omittedBytes += (ringStart - headEnd) + (tailStart - ringStart);

    QByteArray kept;
    kept.reserve(headEnd + 80 + (out.size() - tailStart));
    kept.append(all.first(headEnd));
    if (headEnd > 0 && out[headEnd - 1] != '\n')
        kept += '\n';
    kept += omittedOutputLine(m_result.omittedBytes) + '\n';
    kept.append(all.sliced(tailStart));
    out = std::move(kept);
}

void ProcessRunner::killGroup()
{
    // The child leads its own process group, so whatever it started goes too and no grandchild
    // keeps the output pipe open.
#ifdef Q_OS_UNIX
    if (m_group > 0)
        ::kill(-pid_t(m_group), SIGKILL);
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
    m_ringPos = 0;
    m_stopRequested = false;

    QProcess process;
    m_process = &process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setWorkingDirectory(workingDirectory);
    process.setProcessEnvironment(childEnvironment(QProcessEnvironment::systemEnvironment()));
#ifdef Q_OS_UNIX
    const pid_t editor = ::getpid();
    // Formatted here: the child may only make async-signal-safe calls.
    std::array<char, 24> editorPid{};
    std::snprintf(editorPid.data(), editorPid.size(), "%d", int(editor));
    process.setChildProcessModifier([editor, editorPid] {
        ::setpgid(0, 0);
        // Idle priority, as the compiler always ran; failure here is harmless.
        [[maybe_unused]] int ignored = ::nice(19);
        guardAgainstEditorDeath(editor, editorPid.data());
    });
#endif

    QEventLoop loop;
    bool done = false;
    connect(&process, &QProcess::readyReadStandardOutput, this, &ProcessRunner::readAvailable);
    connect(&process, &QProcess::errorOccurred, this, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            m_result.outcome = Outcome::FailedToStart;
            m_result.errorText = startFailureText(program, workingDirectory, process.errorString());
            done = true;
            loop.quit();
        }
    });
    connect(&process, &QProcess::finished, this, [&](int exitCode, QProcess::ExitStatus status) {
        readAvailable();
        m_result.exitCode = exitCode;
        m_result.killedBySignal = status == QProcess::CrashExit;
        done = true;
        loop.quit();
    });

    process.start(program, arguments, QIODevice::ReadOnly);
    m_group = process.processId();
    if (!done && process.state() != QProcess::NotRunning)
        emit started();
    if (!done)
        loop.exec(QEventLoop::AllEvents);

    // Whatever the child left running in the background ends with it.
    killGroup();
    m_group = 0;
    if (m_stopRequested && m_result.outcome != Outcome::FailedToStart)
        m_result.outcome = Outcome::Stopped;
    finishOutput();
    process.disconnect(this);
    m_process = nullptr;
    emit finished();
    return m_result;
}
