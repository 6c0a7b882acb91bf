#include "App/ZRSingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <unistd.h>

namespace {

const QByteArray kReopen = QByteArrayLiteral("reopen\n");

// Connects `socket` to the running instance listening on `key`; false when none answers in time.
bool connectToRunning(QLocalSocket &socket, const QString &key, int timeoutMs)
{
    socket.connectToServer(key);
    return socket.waitForConnected(timeoutMs);
}

} // namespace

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
    if (!connectToRunning(socket, m_key, timeoutMs))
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
    // Two starts at once may both have found nobody running. Listening replaces the socket of
    // the name, so without a look under one lock the later start would take the name from the
    // earlier one: two programs writing one data file, the first one out of reach.
    const QString lockPath = QDir::tempPath() + QLatin1Char('/') + m_key + QStringLiteral(".lock");
    QLockFile guard(lockPath);
    if (!guard.tryLock(5000))
        qInfo("The start-up lock %s could not be taken; going on without it.", qPrintable(lockPath));
    if (QLocalSocket probe; connectToRunning(probe, m_key, 1000))
        return false; // the probe goes at once, closing its connection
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
