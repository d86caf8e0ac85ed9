#pragma once
#include <QByteArray>
#include <QString>

#include <unistd.h>

// What the reading and the saving halves of SafeFile share; for core/SafeFile*.cpp only.
namespace safefile {
// The system's text for an errno value, ending in a full stop.
QString reason(int error);

// A file descriptor closed when it goes out of scope.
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

// Reads from fd until its end or limit bytes; errno is set on failure.
bool readAll(int fd, qint64 limit, QByteArray *out);
// The folder and the last part of a path as bytes.
QByteArray folderOf(const QByteArray &path);
QByteArray baseNameOf(const QByteArray &path);
// An absolute, cleaned path as bytes, stray bytes of the name kept.
QByteArray absoluteBytes(const QString &path);
} // namespace safefile
