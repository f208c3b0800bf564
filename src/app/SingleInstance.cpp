#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>

namespace {

constexpr char kShow[] = "show\n";

} // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), lock_(QDir(folder).absoluteFilePath(QStringLiteral(".quarrion.lock"))) {
    // The socket is named after the folder, so programs on other folders never meet.
    const QByteArray key = QDir(folder).absolutePath().toUtf8();
    socketName_ = QStringLiteral("quarrion-") +
                  QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
    // Held for the program's whole run: never stale by age, only when its process is gone.
    lock_.setStaleLockTime(0);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_.nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (peer->readAll().contains(kShow)) emit activationRequested();
            });
        }
    });
}

SingleInstance::~SingleInstance() {
    server_.close();
}

bool SingleInstance::acquire() {
    bool locked = lock_.tryLock(0);
    // A lock naming this very process was left by a program that ended without removing it and
    // whose process number this one was given (Windows hands them out again; Wine after every
    // restart of its server, in the same order).
    qint64 holder = 0;
    if (!locked && lock_.error() == QLockFile::LockFailedError && lock_.getLockInfo(&holder, nullptr, nullptr) &&
        holder == QCoreApplication::applicationPid()) {
        locked = lock_.removeStaleLockFile() && lock_.tryLock(0);
    }
    if (locked) {
        // A socket file left by a crash would keep listen() from working; the lock says it is ours.
        QLocalServer::removeServer(socketName_);
        server_.setSocketOptions(QLocalServer::UserAccessOption);
        server_.listen(socketName_);
        return true;
    }
    if (lock_.error() != QLockFile::LockFailedError) return true;
    askRunningToShow();
    return false;
}

void SingleInstance::askRunningToShow() {
    QLocalSocket socket;
    socket.connectToServer(socketName_);
    if (!socket.waitForConnected(1000)) return;
    socket.write(kShow);
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
}
