#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "core/SafeFile.h"
#include "core/SafeFileShared.h"

// Saving: the atomic replacement, the in-place rewrite with its copy of the earlier bytes, and
// finding those copies again after a save was stopped.

using namespace safefile;

namespace {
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

// The file a name leads to: a symbolic link is followed (a dangling one to where it points),
// so the link itself stays a link.
QByteArray targetOf(const QString &path)
{
    QByteArray name = absoluteBytes(path);
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return name;
        char resolved[PATH_MAX];
        if (::realpath(name.constData(), resolved))
            return QByteArray(resolved);
        char link[PATH_MAX];
        const ssize_t n = ::readlink(name.constData(), link, sizeof link - 1);
        if (n <= 0)
            return name;
        const QByteArray to(link, n);
        name = to.startsWith('/') ? to : folderOf(name) + '/' + to;
    }
    return name;
}

// Ours, with our pid in it so another editor can tell a live save from a dead one. Long
// names are cut so the temporary name still fits in a folder entry.
QByteArray temporaryTemplate(const QByteArray &folder, const QByteArray &forName)
{
    return folder + "/." + forName.left(180) + '.' + QByteArray::number(qint64(::getpid())) + "-XXXXXX.vxtmp";
}

int createTemporary(QByteArray *templ)
{
    return ::mkostemps(templ->data(), 6, O_CLOEXEC);
}

void syncFolder(const QByteArray &folder)
{
    Fd dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
}

// Leftovers of saves that were killed: ours, older than a minute, their editor gone.
void removeStaleTemporaries(const QByteArray &folder)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        qint64 pid = 0;
        if (!isOurTemporaryName(name, &pid) || pid == ::getpid())
            continue;
        struct stat st;
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || st.st_uid != ::geteuid() || now - qint64(st.st_mtim.tv_sec) < 60)
            continue;
        // EPERM: a process of another user has that pid, so it may be an editor still at work.
        if (pid > 0 && pid <= INT_MAX && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

QByteArray sideCopyName(const QByteArray &target)
{
    return folderOf(target) + "/." + baseNameOf(target) + ".vxkeep";
}

QByteArray stateCopyName(const QByteArray &target)
{
    return pathBytes(stateFolder()) + '/' + QCryptographicHash::hash(target, QCryptographicHash::Sha1).toHex()
           + ".vxkeep";
}

bool isRegular(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Writes the earlier bytes to a synced temporary file in folder and renames it to copyName,
// so a copy is whole or absent. errno is set on failure.
bool writeWholeCopy(const QByteArray &folder, const QByteArray &copyName, const QByteArray &old)
{
    QByteArray temp = temporaryTemplate(folder, baseNameOf(copyName));
    Fd fd(createTemporary(&temp));
    if (fd.get() < 0)
        return false;
    if (::fchmod(fd.get(), 0600) != 0 || !writeAll(fd.get(), old.constData(), old.size(), 0) || ::fsync(fd.get()) != 0
        || ::close(fd.release()) != 0 || ::rename(temp.constData(), copyName.constData()) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        errno = error;
        return false;
    }
    syncFolder(folder);
    return true;
}

// The copy an in-place rewrite keeps until the new bytes are synced: beside the file, or in
// the state folder when the file's folder cannot take it.
bool keepEarlierCopy(const QByteArray &target, const QByteArray &old, QByteArray *copy, QString *why)
{
    // One left by a save that was stopped holds text the user has not given up: it stays, and
    // serves this save too.
    for (const QByteArray &earlier : {sideCopyName(target), stateCopyName(target)})
        if (isRegular(earlier)) {
            *copy = earlier;
            return true;
        }
    *copy = sideCopyName(target);
    if (writeWholeCopy(folderOf(target), *copy, old))
        return true;
    const int besideError = errno;
    const QByteArray state = pathBytes(stateFolder());
    *copy = stateCopyName(target);
    if (QDir().mkpath(pathFromBytes(state)) && (::chmod(state.constData(), 0700), true)
        && writeWholeCopy(state, *copy, old))
        return true;
    *why = QStringLiteral("No copy of the earlier text could be kept while the file is rewritten (%1 %2)")
               .arg(reason(besideError), reason(errno));
    return false;
}

// Every extended attribute (the POSIX ACL travels as one) of from onto the file fd. False when
// one cannot be read or set, e.g. a security attribute only a privileged user may set.
std::optional<QList<QByteArray>> attributeNames(const QByteArray &path, int fd)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = fd >= 0 ? ::flistxattr(fd, nullptr, 0) : ::listxattr(path.constData(), nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? std::optional(QList<QByteArray>()) : std::nullopt;
        QByteArray names(size, Qt::Uninitialized);
        const ssize_t got = size == 0 ? 0
                            : fd >= 0 ? ::flistxattr(fd, names.data(), size_t(size))
                                      : ::listxattr(path.constData(), names.data(), size_t(size));
        if (got < 0 && errno == ERANGE)
            continue; // grew meanwhile
        if (got < 0)
            return std::nullopt;
        QList<QByteArray> out = names.left(got).split('\0');
        out.removeAll(QByteArray());
        return out;
    }
    return std::nullopt;
}

bool copyAttributes(const QByteArray &from, int fd)
{
    const std::optional<QList<QByteArray>> names = attributeNames(from, -1);
    const std::optional<QList<QByteArray>> fresh = attributeNames(QByteArray(), fd);
    if (!names || !fresh)
        return false;
    // What the new file got from its folder (a default ACL) and the old one lacks goes.
    for (const QByteArray &name : *fresh)
        if (!names->contains(name) && ::fremovexattr(fd, name.constData()) != 0)
            return false;
    for (const QByteArray &name : *names) {
        const ssize_t length = ::getxattr(from.constData(), name.constData(), nullptr, 0);
        if (length < 0)
            return false;
        QByteArray value(length, Qt::Uninitialized);
        const ssize_t got = ::getxattr(from.constData(), name.constData(), value.data(), size_t(value.size()));
        if (got < 0 || ::fsetxattr(fd, name.constData(), value.constData(), size_t(got), 0) != 0)
            return false;
    }
    return true;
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
    QByteArray temp = temporaryTemplate(folderOf(target), baseNameOf(target));
    Fd fd(createTemporary(&temp));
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
    auto useInPlace = [&] {
        ::unlink(temp.constData());
        return Atomic::UseInPlace;
    };
    const mode_t mode = old ? (old->st_mode & 07777) : (0666 & ~currentUmask());
    if (::fchmod(fd.get(), mode) != 0)
        return discard(errno);
    // The new file would belong to us: keep the old one and write into it.
    if (old && (old->st_uid != ::geteuid() || old->st_gid != ::getegid())
        && ::fchown(fd.get(), old->st_uid, old->st_gid) != 0)
        return useInPlace();
    // After the mode: an access ACL sets the group bits to its mask, as on the old file.
    if (old && !copyAttributes(target, fd.get()))
        return useInPlace();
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
    QByteArray old;
    if (!readAll(fd.get(), st.st_size, &old)) {
        *why = reason(errno);
        return false;
    }
    if (old == bytes)
        return true;
    // From here until the new bytes are synced the file may be half written: the copy is
    // what a kill leaves to restore it from.
    QByteArray copy;
    if (!keepEarlierCopy(target, old, &copy, why))
        return false;
    if (bytes.size() > st.st_size) {
        // Reserve the room first: a full disk then fails here, before a byte is changed.
        const int error = ::posix_fallocate(fd.get(), 0, off_t(bytes.size()));
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL) {
            ::unlink(copy.constData());
            *why = reason(error);
            return false;
        }
    }
    if (!writeAll(fd.get(), bytes.constData(), bytes.size(), 0) || ::ftruncate(fd.get(), off_t(bytes.size())) != 0
        || ::fsync(fd.get()) != 0) {
        const int error = errno;
        // Put the old bytes back; the copy goes only once they are safely there again.
        if (writeAll(fd.get(), old.constData(), old.size(), 0) && ::ftruncate(fd.get(), off_t(old.size())) == 0
            && ::fsync(fd.get()) == 0)
            ::unlink(copy.constData());
        *why = reason(error);
        return false;
    }
    ::unlink(copy.constData());
    return true;
}

bool ignoreFileSizeSignal()
{
    // Past `ulimit -f` a write then fails with EFBIG, which is reported, instead of the
    // signal ending the program with the user's unsaved text.
    ::signal(SIGXFSZ, SIG_IGN);
    return true;
}
} // namespace

bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *why)
{
    static const bool signalIgnored = ignoreFileSizeSignal();
    Q_UNUSED(signalIgnored);
    const QByteArray target = targetOf(path);
    removeStaleTemporaries(folderOf(target));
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

QString earlierCopyOf(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QByteArray target = targetOf(path);
    for (const QByteArray &copy : {sideCopyName(target), stateCopyName(target)})
        if (isRegular(copy))
            return pathFromBytes(copy);
    return QString();
}

void removeEarlierCopies(const QString &path)
{
    const QByteArray target = targetOf(path);
    for (const QByteArray &copy : {sideCopyName(target), stateCopyName(target)})
        if (isRegular(copy))
            ::unlink(copy.constData());
}

QString stateFolder()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/vellumix");
}

bool isOurTemporaryName(const QByteArray &name, qint64 *pid)
{
    // ".<name>.<pid>-XXXXXX.vxtmp"
    static const QByteArray suffix = ".vxtmp";
    if (!name.startsWith('.') || !name.endsWith(suffix))
        return false;
    const QByteArray stem = name.chopped(suffix.size());
    if (stem.size() < 10 || stem.at(stem.size() - 7) != '-')
        return false;
    const QByteArray head = stem.chopped(7);
    const qsizetype dot = head.lastIndexOf('.');
    if (dot <= 0)
        return false;
    bool ok = false;
    const qint64 number = head.mid(dot + 1).toLongLong(&ok);
    if (!ok || number <= 0)
        return false;
    if (pid)
        *pid = number;
    return true;
}
