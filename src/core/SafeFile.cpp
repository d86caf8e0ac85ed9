/*
 * Reads regular files without blocking on other kinds, stamps what a file on disk is, and carries
 * file names as bytes through QString. pathFromBytes turns each byte that is not part of valid
 * UTF-8 into the lone surrogate U+DC00 plus that byte, and pathBytes turns such a surrogate back
 * into the byte. resolveShownName uses both to map a name shown with U+FFFD marks back to the
 * single folder entry it stands for.
 */
#include "core/SafeFile.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/SafeFileShared.h"
#include "core/TextCodec.h"

// Reading the files a user names, their names as bytes and what they were when last seen; the
// saving is in SafeFileWrite.cpp.

namespace safefile {
QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
}

bool readAll(int fd, qint64 limit, QByteArray *out)
{
    out->clear();
    char buffer[65536];
    // The loop ends at limit bytes or at end of file. EINTR retries the read; any other error
    // returns false with errno left for the caller's reason().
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

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    // No slash, or a slash only at the start, gives the root: both "a" and "/a" give "/".
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

QByteArray baseNameOf(const QByteArray &path)
{
    // With no slash lastIndexOf gives -1, so the whole name is returned.
    return path.mid(path.lastIndexOf('/') + 1);
}

QByteArray absoluteBytes(const QString &path)
{
    // A relative name is joined to the current folder before cleanPath drops "." and ".." parts.
    return pathBytes(
        QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path));
}
} // namespace safefile

using namespace safefile;

bool readRegularFile(const QString &path, qint64 maxBytes, QByteArray *out, QString *why)
{
    // Non-blocking open: opening a named pipe must not wait for a writer.
    Fd fd(::open(pathBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    // A failed open leaves fd negative with errno set by open. Either failure gives strerror's
    // text as the reason.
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
    // One byte past maxBytes is asked for, so the caller sees an over-long file as maxBytes + 1
    // bytes.
    if (!readAll(fd.get(), maxBytes + 1, out)) {
        *why = reason(errno);
        return false;
    }
    return true;
}

bool isSpecialFile(const QString &path)
{
    struct stat st;
    return ::stat(pathBytes(path).constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

FileStamp fileStamp(const QString &path)
{
    FileStamp stamp;
    if (path.isEmpty())
        return stamp;
    const QByteArray name = pathBytes(path);
    struct stat st;
    // lstat looks at the name itself, so a link's target is recorded even when it leads nowhere.
    // The stat below then follows the link.
    if (::lstat(name.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        stamp.isLink = true;
        char link[PATH_MAX];
        const ssize_t n = ::readlink(name.constData(), link, sizeof link);
        if (n > 0)
            stamp.linkTarget = pathFromBytes(QByteArray(link, n));
    }
    // A missing name or a dangling link returns with exists false. A dangling link still keeps
    // isLink and linkTarget.
    if (::stat(name.constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
    stamp.size = qint64(st.st_size);
    // For example, 3 s and 5 ns give 3000000005.
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

QByteArray pathBytes(const QString &path)
{
    QByteArray out;
    out.reserve(path.size());
    const QChar *d = path.constData();
    const qsizetype n = path.size();
    qsizetype run = 0; // start of the text not yet converted
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = d[i].unicode();
        const bool afterHigh = i > 0 && d[i - 1].isHighSurrogate();
        // A low surrogate right after a high one is half of a real character and is left to
        // toUtf8. A lone one in DC80..DCFF is a stray byte, so U+DCE9 gives byte 0xE9.
        if (u >= 0xDC80 && u <= 0xDCFF && !afterHigh) {
            out += QStringView(d + run, i - run).toUtf8();
            out += char(u - 0xDC00);
            run = i + 1;
        }
    }
    out += QStringView(d + run, n - run).toUtf8();
    return out;
}

QString pathFromBytes(const QByteArray &bytes)
{
    if (isValidUtf8(bytes.constData(), bytes.size()))
        return QString::fromUtf8(bytes);
    QString out;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const uchar lead = uchar(bytes.at(i));
        // The lead byte gives the length to try. For example, 0xE9 suggests 3; if those 3 bytes
        // are not valid UTF-8, only 0xE9 is kept, as U+DCE9, and the next byte is tried on its
        // own. Continuation bytes as leads get length 0.
        const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length > 0 && i + length <= n && isValidUtf8(bytes.constData() + i, length)) {
            out += QString::fromUtf8(bytes.constData() + i, length);
            i += length;
        } else {
            out += QChar(char16_t(0xDC00 + lead)); // a stray byte, kept
            ++i;
        }
    }
    return out;
}

namespace {
// Stray bytes as a dialog shows them: each run of replacement marks as one.
QString shownForm(const QString &name)
{
    QString out;
    for (QChar ch : name) {
        const bool stray = ch.unicode() == 0xFFFD || (ch.unicode() >= 0xDC80 && ch.unicode() <= 0xDCFF);
        if (!stray)
            out += ch;
        else if (!out.endsWith(QChar(0xFFFD)))
            out += QChar(0xFFFD);
    }
    return out;
}
} // namespace

QString resolveShownName(const QString &path)
{
    const QByteArray bytes = absoluteBytes(path);
    struct stat st;
    // An empty name, or one lstat finds, is returned as it is. Only a name that cannot be found is
    // searched for.
    if (path.isEmpty() || ::lstat(bytes.constData(), &st) == 0)
        return path;
    const QString wanted = shownForm(pathFromBytes(baseNameOf(bytes)));
    // Without a U+FFFD mark the name cannot stand for an entry with stray bytes.
    if (!wanted.contains(QChar(0xFFFD)))
        return path;
    DIR *dir = ::opendir(folderOf(bytes).constData());
    if (!dir)
        return path;
    QByteArray found;
    int matches = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        // An entry matches when either reading of its bytes shows the same. U+FFFD marks from
        // fromUtf8 and surrogates from pathFromBytes both collapse to one mark per run.
        if (shownForm(QString::fromUtf8(name)) == wanted || shownForm(pathFromBytes(name)) == wanted) {
            found = name;
            ++matches;
        }
    }
    ::closedir(dir);
    // No matching entry, or more than one, gives path back unchanged.
    return matches == 1 ? pathFromBytes(folderOf(bytes) + '/' + found) : path;
}
