#include "build/ProcessRunner.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

#include "lang/ResourceStrings.h"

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
        // Nothing is told any more: whoever listened may be half gone.
        m_process->disconnect(this);
        killGroup();
        m_process->waitForFinished(2000);
        delete m_process;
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

QByteArray omittedOutputLine(qint64 lines, qint64 bytes, const QString &text)
{
    const QString format =
        text.isEmpty() ? QStringLiteral("*** %1 lines of output left out here (%2 bytes) ***") : text;
    return format.arg(QLocale::c().toString(lines), QLocale::c().toString(bytes)).toUtf8();
}

qint64 countLineBreaks(QByteArrayView bytes, bool afterCr)
{
    // CR and LF each end a line, but a CR LF pair ends one.
    qint64 count = bytes.count('\n');
    for (qsizetype cr = bytes.indexOf('\r'); cr >= 0; cr = bytes.indexOf('\r', cr + 1))
        count += cr + 1 == bytes.size() || bytes[cr + 1] != '\n';
    return count - (afterCr && bytes.startsWith('\n'));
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
        return resourceString(ResEndedBySignal).arg(name).arg(result.exitCode).arg(what);
    }
    if (result.exitCode > 0)
        return resourceString(ResEndedWithStatus).arg(name).arg(result.exitCode);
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
        if (!m_result.truncated) {
            m_result.truncated = true;
            m_breaks = countLineBreaks(out);
            m_lastWasCr = out.endsWith('\r');
            copyOut(out.constData(), out.size());
        }
        const qsizetype ringStart = m_limit / 2;
        const qsizetype ringSize = m_limit - ringStart;
        // Without room for a ring the bytes are only counted and copied.
        std::array<char, 16384> scratch;
        char *const to = ringSize > 0 ? out.data() + ringStart + m_ringPos : scratch.data();
        const qsizetype wanted =
            qsizetype(qMin<qint64>(available, ringSize > 0 ? ringSize - m_ringPos : scratch.size()));
        const qint64 got = m_process->read(to, wanted);
        if (got <= 0)
            break;
        const QByteArrayView fresh(to, got);
        m_breaks += countLineBreaks(fresh, m_lastWasCr);
        m_lastWasCr = fresh.back() == '\r';
        copyOut(to, got);
        m_result.omittedBytes += got;
        if (ringSize > 0)
            m_ringPos = (m_ringPos + qsizetype(got)) % ringSize;
    }
}

void ProcessRunner::copyOut(const char *data, qint64 size)
{
    if (!m_copy || !m_result.copyError.isEmpty())
        return;
    while (size > 0) {
        const qint64 written = m_copy->write(data, size);
        if (written <= 0) {
            m_result.copyError = m_copy->errorString();
            return;
        }
        data += written;
        size -= written;
    }
}

namespace {
// Just after the first line end of the view (LF, CR LF or a lone CR); -1 for none. A CR last in
// the view may be half of a pair, so it ends no line there.
qsizetype afterFirstBreak(QByteArrayView bytes)
{
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == '\n')
            return i + 1;
        if (bytes[i] == '\r')
            return bytes[i + 1] == '\n' ? i + 2 : i + 1;
    }
    return bytes.endsWith('\n') ? bytes.size() : -1;
}

qsizetype afterLastBreak(QByteArrayView bytes)
{
    for (qsizetype i = bytes.size() - 1; i >= 0; --i) {
        if (bytes[i] == '\n')
            return i + 1;
        if (bytes[i] == '\r' && i + 1 < bytes.size())
            return i + 1;
    }
    return -1;
}
} // namespace

void ProcessRunner::finishOutput()
{
    if (!m_result.truncated)
        return;
    if (auto *file = qobject_cast<QFileDevice *>(m_copy); file && m_result.copyError.isEmpty() && !file->flush())
        m_result.copyError = file->errorString();
    QByteArray &out = m_result.output;
    const qsizetype ringStart = m_limit / 2;
    if (ringStart <= 0 || out.size() <= ringStart) {
        m_result.omittedLines = m_breaks - countLineBreaks(out);
        out += omittedOutputLine(m_result.omittedLines, m_result.omittedBytes, m_omittedText) + '\n';
        return;
    }
    std::rotate(out.begin() + ringStart, out.begin() + ringStart + m_ringPos, out.end());
    // Both parts end at line breaks, so no line (and no UTF-8 sequence) is shown in part.
    const QByteArrayView all(out);
    const qsizetype lastBreak = afterLastBreak(all.first(ringStart));
    const qsizetype headEnd = lastBreak < 0 ? ringStart : lastBreak;
    const qsizetype firstBreak = afterFirstBreak(all.sliced(ringStart));
    const qsizetype tailStart =
        firstBreak < 0 || ringStart + firstBreak == out.size() ? ringStart : ringStart + firstBreak;
    m_result.omittedBytes += (ringStart - headEnd) + (tailStart - ringStart);
    m_result.omittedLines = m_breaks - countLineBreaks(all.first(headEnd)) - countLineBreaks(all.sliced(tailStart));

    QByteArray kept;
    kept.reserve(headEnd + 200 + (out.size() - tailStart));
    kept.append(all.first(headEnd));
    if (headEnd > 0 && out[headEnd - 1] != '\n' && out[headEnd - 1] != '\r')
        kept += '\n';
    kept += omittedOutputLine(m_result.omittedLines, m_result.omittedBytes, m_omittedText) + '\n';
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

bool ProcessRunner::start(const QString &program, const QStringList &arguments, const QString &workingDirectory)
{
    if (m_process)
        return false;
    m_result = Result();
    m_ringPos = 0;
    m_breaks = 0;
    m_lastWasCr = false;
    m_stopRequested = false;
    m_program = program;
    m_workingDirectory = workingDirectory;

    auto *process = new QProcess(this);
    m_process = process;
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setWorkingDirectory(workingDirectory);
    process->setProcessEnvironment(childEnvironment(QProcessEnvironment::systemEnvironment()));
#ifdef Q_OS_UNIX
    const pid_t editor = ::getpid();
    // Formatted here: the child may only make async-signal-safe calls.
    std::array<char, 24> editorPid{};
    std::snprintf(editorPid.data(), editorPid.size(), "%d", int(editor));
    process->setChildProcessModifier([editor, editorPid] {
        ::setpgid(0, 0);
        // Idle priority, as the compiler always ran; failure here is harmless.
        [[maybe_unused]] int ignored = ::nice(19);
        guardAgainstEditorDeath(editor, editorPid.data());
    });
#endif

    connect(process, &QProcess::readyReadStandardOutput, this, &ProcessRunner::readAvailable);
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart || m_result.outcome == Outcome::FailedToStart)
            return;
        m_result.outcome = Outcome::FailedToStart;
        m_result.errorText = startFailureText(m_program, m_workingDirectory, process->errorString());
        // The failure may come from inside start(): the end is told from the event loop, always.
        QMetaObject::invokeMethod(this, &ProcessRunner::complete, Qt::QueuedConnection);
    });
    connect(process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        readAvailable();
        m_result.exitCode = exitCode;
        m_result.killedBySignal = status == QProcess::CrashExit;
        complete();
    });

    process->start(program, arguments, QIODevice::ReadOnly);
    m_group = process->processId();
    if (m_result.outcome != Outcome::FailedToStart && process->state() != QProcess::NotRunning)
        emit started();
    return true;
}

void ProcessRunner::complete()
{
    if (!m_process)
        return;
    // Whatever the child left running in the background ends with it.
    killGroup();
    m_group = 0;
    if (m_stopRequested && m_result.outcome != Outcome::FailedToStart)
        m_result.outcome = Outcome::Stopped;
    finishOutput();
    m_process->disconnect(this);
    m_process->deleteLater();
    m_process = nullptr;
    const Result result = std::exchange(m_result, Result());
    emit finished(result);
}
