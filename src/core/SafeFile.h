#pragma once
#include <QByteArray>
#include <QString>

// Reading and writing the files a user names: scripts, options.ini, language and keyword files.

// Reads at most maxBytes + 1 bytes (so a caller can tell the file is too large) of a regular
// file. Anything else (a named pipe, a device, a socket) is refused without blocking on it.
// False with the reason, ending in a full stop, in *why.
bool readRegularFile(const QString &path, qint64 maxBytes, QByteArray *out, QString *why);

// True when path names something that exists and is not a regular file or a folder.
bool isSpecialFile(const QString &path);

// Replaces the file's content so that a failure leaves it as it was. A regular file with one
// link in a folder we can write is replaced atomically, keeping its mode, owner, group and
// extended attributes (ACLs among them); otherwise (hard links, a folder we cannot write, an
// owner or attributes we cannot give back) it is rewritten in place once the room for the new
// content is reserved, so its identity stays. Before an in-place rewrite the old bytes are
// kept in a synced copy (see earlierCopyOf), removed once the new bytes are synced, so a kill
// half-way loses nothing. A name that is not a regular file is refused. False with the reason
// in *why; a write past the process's file-size limit fails (EFBIG) instead of killing it.
bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *why);

// The copy of the earlier bytes an in-place save left behind when it was stopped (killed, a
// power cut): beside the file as ".<name>.vxkeep", or in the user's state folder when the
// file's folder could not take it. Empty when there is none.
QString earlierCopyOf(const QString &path);
// Removes the copies earlierCopyOf finds for path; only on the user's word.
void removeEarlierCopies(const QString &path);
// The folder for copies that cannot go beside their file: $XDG_STATE_HOME/vellumix, or
// ~/.local/state/vellumix.
QString stateFolder();

// Our temporary files: ".<name>.<pid>-XXXXXX.vxtmp". A save removes those in its folder that
// are ours, older than a minute and whose process is gone.
bool isOurTemporaryName(const QByteArray &name, qint64 *pid = nullptr);

// Names as bytes: a file name that is not valid UTF-8 keeps its bytes through a QString, each
// stray byte held as a lone surrogate (U+DC80..U+DCFF).
QByteArray pathBytes(const QString &path);
QString pathFromBytes(const QByteArray &bytes);
// A name typed or chosen in a dialog that shows stray bytes as U+FFFD: the one entry of its
// folder it stands for, or path itself when it names a file or stands for no single entry.
QString resolveShownName(const QString &path);

// What a file on disk was when we last read or wrote it; a different stamp means another
// program has changed, replaced or deleted it.
struct FileStamp {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    bool isLink = false; // the name itself is a symbolic link (exists says whether it leads anywhere)
    QString linkTarget;  // what the link says, as written
    bool operator==(const FileStamp &) const = default;
};
FileStamp fileStamp(const QString &path);
