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
// link in a folder we can write is replaced atomically, keeping its mode, owner and group;
// otherwise (hard links, a folder we cannot write, an owner we cannot give back) it is
// rewritten in place once the room for the new content is reserved, so its identity stays.
// A name that is not a regular file is refused. False with the reason in *why.
bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *why);

// What a file on disk was when we last read or wrote it; a different stamp means another
// program has changed, replaced or deleted it.
struct FileStamp {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const FileStamp &) const = default;
};
FileStamp fileStamp(const QString &path);
