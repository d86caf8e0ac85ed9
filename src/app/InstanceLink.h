#pragma once
#include <QObject>
#include <QStringList>

#include <memory>

class QLockFile;
class QLocalServer;
class QLocalSocket;

// One window per user: a later start hands its file to the running one through a local socket
// in the user's runtime folder, readable by the user alone.
class InstanceLink : public QObject
{
    Q_OBJECT
public:
    // socketPath: empty for the user's own ($XDG_RUNTIME_DIR/vellumix.socket).
    explicit InstanceLink(const QString &socketPath = QString(), QObject *parent = nullptr);
    ~InstanceLink() override;

    static QString defaultSocketPath();
    QString socketPath() const { return m_path; }

    // Under a lock, so two starts at once never both listen. With files: hands them to a running
    // instance, true when it took them (this process is done). Otherwise this process becomes
    // the running instance, unless another one already is; false.
    bool handOverOrListen(const QStringList &files);
    // The same in two steps, so the hand-over needs no display: handOver under QtCore alone
    // (the lock is kept when it returns false), listenIfFree once the application is made.
    bool handOver(const QStringList &files);
    void listenIfFree();
    bool isListening() const { return m_server != nullptr; }

signals:
    // Queued: the socket is answered before anything asks the user a question.
    void filesReceived(const QStringList &files);

private:
    bool listen();
    void readClient(QLocalSocket *client);

    QString m_path;
    QLocalServer *m_server = nullptr;
    std::unique_ptr<QLockFile> m_lock;
    bool m_otherRuns = false;
};
