#include "app/InstanceLink.h"

#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {
constexpr quint32 kMagic = 0x56584931;
constexpr int kConnectMs = 1000;
// The running window answers from its event loop; a window stuck in a long job loses the file
// to a window of its own instead of leaving the user waiting.
constexpr int kAnswerMs = 5000;
constexpr int kLockMs = 3000;
} // namespace

InstanceLink::InstanceLink(const QString &socketPath, QObject *parent)
    : QObject(parent)
    , m_path(socketPath.isEmpty() ? defaultSocketPath() : socketPath)
{}

InstanceLink::~InstanceLink() = default;

QString InstanceLink::defaultSocketPath()
{
    // Per user: $XDG_RUNTIME_DIR, or Qt's private folder in /tmp when it is not set.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QStringLiteral("/vellumix.socket");
}

bool InstanceLink::handOverOrListen(const QStringList &files)
{
    if (handOver(files))
        return true;
    listenIfFree();
    return false;
}

bool InstanceLink::handOver(const QStringList &files)
{
    m_lock = std::make_unique<QLockFile>(m_path + QStringLiteral(".lock"));
    m_lock->tryLock(kLockMs); // not got: go on unguarded rather than not start
    m_otherRuns = false;

    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(kConnectMs))
        return false;
    m_otherRuns = true;
    if (files.isEmpty())
        return false; // another window runs; this one starts beside it, without listening
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << kMagic << files;
    socket.write(message);
    if (socket.waitForBytesWritten(kAnswerMs) && socket.waitForReadyRead(kAnswerMs) && socket.read(1) == "1") {
        m_lock.reset();
        return true;
    }
    socket.abort();
    return false;
}

void InstanceLink::listenIfFree()
{
    if (!m_otherRuns)
        listen();
    m_lock.reset();
}

bool InstanceLink::listen()
{
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_path)) {
        // Nobody answered on it under the lock: a socket left behind by a run that crashed.
        QLocalServer::removeServer(m_path);
        if (!server->listen(m_path)) {
            delete server;
            return false;
        }
    }
    m_server = server;
    connect(server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *client = m_server->nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, this, [this, client] { readClient(client); });
            readClient(client);
        }
    });
    return true;
}

void InstanceLink::readClient(QLocalSocket *client)
{
    if (!client->bytesAvailable())
        return;
    QDataStream in(client);
    in.startTransaction();
    quint32 magic = 0;
    QStringList files;
    in >> magic;
    if (in.status() == QDataStream::Ok && magic != kMagic) {
        client->abort();
        return;
    }
    in >> files;
    if (!in.commitTransaction())
        return; // the rest has not arrived yet
    client->write("1");
    client->flush();
    QMetaObject::invokeMethod(
        this, [this, files] { emit filesReceived(files); }, Qt::QueuedConnection);
}
