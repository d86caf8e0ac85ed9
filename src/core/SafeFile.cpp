#include "core/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
}

class Fd
{
public:
    explicit Fd(int fd = -1)
        : m_fd(fd)
    {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

bool writeAll(int fd, const char *data, qint64 size, qint64 offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(size), off_t(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

bool readAll(int fd, qint64 limit, QByteArray *out)
{
    out->clear();
    char buffer[65536];
    while (out->size() < limit) {
        const ssize_t n = ::read(fd, buffer, size_t(qMin<qint64>(sizeof buffer, limit - out->size())));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break;
        out->append(buffer, n);
    }
    return true;
}

// The file a name leads to: a symbolic link is followed, so the link itself stays a link.
QByteArray targetOf(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString resolved = info.exists() ? info.canonicalFilePath() : info.symLinkTarget();
        if (!resolved.isEmpty())
            return QFile::encodeName(resolved);
    }
    return QFile::encodeName(info.absoluteFilePath());
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

enum class Atomic { Done, Failed, UseInPlace };

Atomic replaceAtomically(const QByteArray &target, const struct stat *old, const QByteArray &bytes, QString *why)
{
    const QByteArray dir = QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath());
    QByteArray temp = dir + "/." + QFile::encodeName(QFileInfo(QFile::decodeName(target)).fileName()) + ".XXXXXX";
    Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        // A folder we cannot write still lets us rewrite a file we can.
        if (old && (errno == EACCES || errno == EPERM || errno == EROFS))
            return Atomic::UseInPlace;
        *why = reason(errno);
        return Atomic::Failed;
    }
    auto discard = [&](int error) {
        ::unlink(temp.constData());
        *why = reason(error);
        return Atomic::Failed;
    };
    const mode_t mode = old ? (old->st_mode & 07777) : (0666 & ~currentUmask());
    if (::fchmod(fd.get(), mode) != 0)
        return discard(errno);
    if (old && (old->st_uid != ::geteuid() || old->st_gid != ::getegid())
        && ::fchown(fd.get(), old->st_uid, old->st_gid) != 0) {
        // The new file would belong to us: keep the old one and write into it.
        ::unlink(temp.constData());
        return Atomic::UseInPlace;
    }
    if (!writeAll(fd.get(), bytes.constData(), bytes.size(), 0) || ::fsync(fd.get()) != 0)
        return discard(errno);
    if (::close(fd.release()) != 0)
        return discard(errno);
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        if (old && (error == EACCES || error == EPERM))
            return Atomic::UseInPlace;
        *why = reason(error);
        return Atomic::Failed;
    }
    return Atomic::Done;
}

bool rewriteInPlace(const QByteArray &target, const QByteArray &bytes, QString *why)
{
    Fd fd(::open(target.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) {
        *why = reason(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        *why = QStringLiteral("It is not a regular file.");
        return false;
    }
    // Kept to put back if writing fails half-way.
    QByteArray old;
    if (!readAll(fd.get(), st.st_size, &old)) {
        *why = reason(errno);
        return false;
    }
    if (bytes.size() > st.st_size) {
        // Reserve the room first: a full disk then fails here, before a byte is changed.
        const int error = ::posix_fallocate(fd.get(), 0, off_t(bytes.size()));
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL) {
            *why = reason(error);
            return false;
        }
    }
    if (!writeAll(fd.get(), bytes.constData(), bytes.size(), 0) || ::ftruncate(fd.get(), off_t(bytes.size())) != 0
        || ::fsync(fd.get()) != 0) {
        const int error = errno;
        writeAll(fd.get(), old.constData(), old.size(), 0);
        [[maybe_unused]] int ignored = ::ftruncate(fd.get(), off_t(old.size()));
        *why = reason(error);
        return false;
    }
    return true;
}
} // namespace

bool readRegularFile(const QString &path, qint64 maxBytes, QByteArray *out, QString *why)
{
    // Non-blocking open: opening a named pipe must not wait for a writer.
    Fd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) {
        *why = reason(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        *why = QStringLiteral("It is a folder, not a file.");
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        *why = QStringLiteral("It is not a regular file (a named pipe, a device or a socket).");
        return false;
    }
    if (!readAll(fd.get(), maxBytes + 1, out)) {
        *why = reason(errno);
        return false;
    }
    return true;
}

bool isSpecialFile(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *why)
{
    const QByteArray target = targetOf(path);
    struct stat st;
    if (::stat(target.constData(), &st) != 0) {
        if (errno != ENOENT) {
            *why = reason(errno);
            return false;
        }
        return replaceAtomically(target, nullptr, bytes, why) == Atomic::Done;
    }
    if (S_ISDIR(st.st_mode)) {
        *why = QStringLiteral("It is a folder, not a file.");
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        *why = QStringLiteral("It is not a regular file (a named pipe, a device or a socket), so it is left alone.");
        return false;
    }
    // A read-only file stays unsaved, even where the folder would let us replace it.
    if (::access(target.constData(), W_OK) != 0) {
        *why = reason(errno);
        return false;
    }
    if (st.st_nlink == 1) {
        switch (replaceAtomically(target, &st, bytes, why)) {
        case Atomic::Done: return true;
        case Atomic::Failed: return false;
        case Atomic::UseInPlace: break;
        }
    }
    return rewriteInPlace(target, bytes, why);
}

FileStamp fileStamp(const QString &path)
{
    FileStamp stamp;
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
    stamp.size = qint64(st.st_size);
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}
