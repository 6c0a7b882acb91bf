#include "App/ZRSingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {
const QByteArray kReopen = QByteArrayLiteral("reopen\n");
}

ZRSingleInstance::ZRSingleInstance(const QString &key, QObject *parent) : QObject(parent), m_key(key) {}

ZRSingleInstance::~ZRSingleInstance() = default;

QString ZRSingleInstance::defaultKey()
{
    const QByteArray seed = QDir::homePath().toUtf8() + ':' + QByteArray::number(static_cast<qulonglong>(getuid()));
    return QStringLiteral("kavlo-") + QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha1).toHex().left(16));
}

bool ZRSingleInstance::askRunningInstanceToReopen(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_key);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kReopen);
    socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool ZRSingleInstance::listen()
{
    if (m_server)
        return true;
    m_server = new QLocalServer(this);
    // Only this user may ask.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_key)) {
        // A socket left by a process that crashed: nobody answered on it, so it can go.
        QLocalServer::removeServer(m_key);
        if (!m_server->listen(m_key)) {
            delete m_server;
            m_server = nullptr;
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *peer = m_server->nextPendingConnection()) {
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (peer->readAll().contains("reopen"))
                    Q_EMIT reopenRequested();
                peer->disconnectFromServer();
            });
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        }
    });
    return true;
}
