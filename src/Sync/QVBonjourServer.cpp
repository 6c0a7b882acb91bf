#include "Sync/QVBonjourServer.h"

#include "Model/ZRData.h"
#include "Model/ZRWriteFailures.h"
#include "Sync/ZRServicePublisher.h"

#include <QLoggingCategory>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

Q_LOGGING_CATEGORY(lcSync, "kavlo.sync", QtInfoMsg)

namespace {

// A peer sends in lock-step, so little waits unread; this bounds what one that floods can park.
constexpr qint64 kReadBufferBytes = 1 << 20;
// A graceful close still waiting on a peer that reads nothing is cut after this.
constexpr int kCloseGraceMs = 5000;

// IPv4 peers reach a dual-stack listener as ::ffff:a.b.c.d; keep the plain form.
QHostAddress plainAddress(const QHostAddress &address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4)
        return QHostAddress(v4);
    QHostAddress plain = address;
    plain.setScopeId(QString());
    return plain;
}

// The line as it stands when short enough; else its start (the words the log sheet styles by)
// and its end (the ID a line closes with), with how much was left out between them.
QString shortenedLogLine(const QString &message)
{
    constexpr qsizetype kMost = QVBonjourServer::kCommLogMaxLineChars;
    if (message.size() <= kMost)
        return message;
    qsizetype head = kMost * 2 / 3;
    qsizetype tail = kMost / 4;
    // Never half a character: a pair of surrogates stays whole or goes whole.
    if (message.at(head - 1).isHighSurrogate())
        --head;
    if (message.at(message.size() - tail).isLowSurrogate())
        --tail;
    const qsizetype leftOut = message.size() - head - tail;
    return message.left(head) + QStringLiteral(" … (%1 characters left out) … ").arg(leftOut) + message.right(tail);
}

} // namespace

QVBonjourServer::QVBonjourServer(ZRData &store, QObject *parent) : QObject(parent), m_store(store) {}

QVBonjourServer::~QVBonjourServer()
{
    stopBroadcasting();
    delete m_exchange;
    if (socketCon) {
        socketCon->disconnect(this);
        socketCon->abort();
    }
}

// --- Log ----------------------------------------------------------------------------------------

void QVBonjourServer::logMessage(const QString &message)
{
    const QString line = shortenedLogLine(message);
    qCDebug(lcSync).noquote() << line;
    if (!commLogArray)
        return;
    commLogArray->append(line + QLatin1Char('\n'));
    if (commLogArray->size() > kCommLogMaxLines)
        commLogArray->remove(0, commLogArray->size() - kCommLogMaxLines);
}

void QVBonjourServer::logOnStartupMessage(const QString &message)
{
    logMessage(message);
}

// --- Listening and publication ------------------------------------------------------------------

QVBonjourServer::State QVBonjourServer::state() const
{
    return m_exchange ? m_exchange->state() : State::Idle;
}

quint16 QVBonjourServer::serverPort() const
{
    return socketPub ? socketPub->serverPort() : 0;
}

bool QVBonjourServer::isListening() const
{
    return socketPub && socketPub->isListening();
}

void QVBonjourServer::startBroadCasting()
{
    if (!commLogArray)
        commLogArray = QStringList();
    if (socketPub)
        return;
    if (!syncEnabled()) {
        logOnStartupMessage(QStringLiteral("Sync is turned off: not listening, Bonjour Service not published."));
        return;
    }

    socketPub = new QTcpServer(this);
    connect(socketPub, &QTcpServer::newConnection, this, &QVBonjourServer::acceptConnections);
    connect(socketPub, &QTcpServer::acceptError, this,
            [this] { logMessage(QStringLiteral("ERROR: %1").arg(socketPub->errorString())); });
    if (!socketPub->listen(m_listenAddress, 0)) {
        logOnStartupMessage(QStringLiteral("Unable to create socket. Error %1 with user info %2.")
                                .arg(socketPub->errorString())
                                .arg(int(socketPub->serverError())));
        delete socketPub;
        socketPub = nullptr;
        return;
    }
    if (!m_publishesService)
        return;

    service = new ZRServicePublisher(QString(), kServiceType, QString(), socketPub->serverPort(), this);
    connect(service, &ZRServicePublisher::published, this,
            [this](const QString &domain, const QString &type, const QString &name, int port) {
                logOnStartupMessage(QStringLiteral("Bonjour Service Published: domain(%1) type(%2) name(%3) port(%4)")
                                        .arg(domain, type, name, QString::number(port)));
            });
    connect(service, &ZRServicePublisher::publishFailed, this,
            [this](const QString &domain, const QString &type, const QString &name, const QString &error) {
                // Without DNS-SD the phone cannot find us, but the port keeps serving.
                logOnStartupMessage(QStringLiteral("Failed to Publish Service: domain(%1) type(%2) name(%3) - %4")
                                        .arg(domain, type, name, error));
            });
    connect(service, &ZRServicePublisher::stopped, this,
            [this] { logOnStartupMessage(QStringLiteral("Service stopped")); });
    service->publish();
}

void QVBonjourServer::stopBroadcasting()
{
    if (service) {
        service->stop();
        service->disconnect(this);
        delete service;
        service = nullptr;
    }
    if (socketPub) {
        socketPub->disconnect(this);
        socketPub->close();
        delete socketPub;
        socketPub = nullptr;
    }
}

// --- Switch and trust ---------------------------------------------------------------------------

bool QVBonjourServer::syncEnabled()
{
    return QSettings().value(kSyncEnabledKey, true).toBool();
}

std::optional<QString> QVBonjourServer::setSyncEnabled(bool enabled)
{
    std::optional<QString> failure = zrwrite::storeSetting(kSyncEnabledKey, enabled);
    if (enabled) {
        startBroadCasting();
        return failure;
    }
    if (socketCon) {
        logMessage(QStringLiteral("    Sync turned off: Disconnecting ..."));
        endExchange(true);
    }
    stopBroadcasting();
    return failure;
}

void QVBonjourServer::endExchangeForLock()
{
    if (!socketCon || (m_exchange && m_exchange->isFinished()))
        return;
    logMessage(QStringLiteral("    The app is locked: Disconnecting ..."));
    endExchange(false);
}

bool QVBonjourServer::trustsLoopback()
{
    return QSettings().value(kTrustLoopbackKey, false).toBool();
}

QStringList QVBonjourServer::trustedPeers()
{
    return QSettings().value(kTrustedPeersKey).toStringList();
}

void QVBonjourServer::answerPeerTrust(quint64 requestId, PeerTrust answer)
{
    if (requestId == 0 || requestId != m_trustRequestId || !socketCon)
        return;
    m_trustRequestId = 0;
    if (answer == PeerTrust::Deny) {
        logMessage(QStringLiteral("    %1 was not allowed: Disconnecting ...").arg(m_peerAddress));
        endExchange(false);
        return;
    }
    if (answer == PeerTrust::AllowAlways) {
        QStringList trusted = trustedPeers();
        if (!trusted.contains(m_peerAddress)) {
            trusted.append(m_peerAddress);
            // Not stored, the phone is only asked about again at its next connection.
            if (const std::optional<QString> failure = zrwrite::storeSetting(kTrustedPeersKey, trusted))
                logMessage(QStringLiteral("    %1 could not be remembered: %2").arg(m_peerAddress, *failure));
        }
    }
    // The lock may have come down while the question was open, or a restore begun.
    if (isLocked && isLocked()) {
        logMessage(QStringLiteral("    The app is locked: Disconnecting ..."));
        endExchange(false);
        return;
    }
    if (m_store.restoreInProgress()) {
        logMessage(QStringLiteral("    A restore is replacing the data set: Disconnecting ..."));
        endExchange(false);
        return;
    }
    logMessage(QStringLiteral("    %1 was allowed").arg(m_peerAddress));
    if (m_exchange)
        m_exchange->begin();
}

// --- Connections --------------------------------------------------------------------------------

void QVBonjourServer::acceptConnections()
{
    while (socketPub && socketPub->hasPendingConnections()) {
        QTcpSocket *socket = socketPub->nextPendingConnection();
        if (!socket)
            break;
        // The connection outlives the listener when broadcasting stops.
        socket->setParent(this);
        const QHostAddress peer = plainAddress(socket->peerAddress());
        const QString address = peer.toString();
        logMessage(QStringLiteral("==== didAcceptNewSocket =========================================="));

        if (!syncEnabled()) {
            refuse(socket, QStringLiteral("Sync is turned off"));
            continue;
        }
        if (isLocked && isLocked()) {
            refuse(socket, QStringLiteral("The app is locked"));
            continue;
        }
        // The same phone connecting again has given up its earlier connection (its network dropped
        // or its app was stopped mid-sync, often without a word reaching us): that one goes, with
        // any item not yet acknowledged, which the phone sends again. Another phone waits its turn.
        if (socketCon && address == m_peerAddress) {
            logMessage(QStringLiteral("    %1 connected again: Disconnecting ... the earlier connection").arg(address));
            endExchange(true);
        }
        if (socketCon) {
            refuse(socket, QStringLiteral("Busy with the exchange of %1").arg(m_peerAddress));
            continue;
        }
        // An empty packet from an unread data file could make the phone think everything went.
        if (!m_store.appData || m_store.loadFailure()) {
            refuse(socket, QStringLiteral("The data set is not loaded"));
            continue;
        }
        // The packet would tell of a data set that is about to go.
        if (m_store.restoreInProgress()) {
            refuse(socket, QStringLiteral("A restore is replacing the data set"));
            continue;
        }

        socketCon = socket;
        m_peerAddress = address;
        socket->setReadBufferSize(kReadBufferBytes);
        // The exchange times the peer's silence from now, also while the user is asked.
        auto *exchange = new ZRSyncExchange(m_store, *socket, [this](const QString &line) { logMessage(line); }, this);
        m_exchange = exchange;
        exchange->setIdleTimeout(m_idleTimeoutMs);
        exchange->setItemDeadline(m_itemDeadlineMs, m_itemDeadlinePerMiBMs);
        exchange->isLocked = [this] { return isLocked && isLocked(); };
        connect(exchange, &ZRSyncExchange::finished, this, [this, exchange](bool abort) {
            if (exchange == m_exchange)
                closeConnection(abort);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { onDisconnected(socket); });

        if ((peer.isLoopback() && trustsLoopback()) || trustedPeers().contains(address)) {
            exchange->begin();
            continue;
        }
        m_trustRequestId = ++m_lastTrustRequestId;
        logMessage(QStringLiteral("    Waiting for the user to allow %1").arg(address));
        Q_EMIT peerTrustRequested(m_trustRequestId, address);
    }
}

void QVBonjourServer::refuse(QTcpSocket *socket, const QString &reason)
{
    logMessage(QStringLiteral("    %1: Disconnecting ... %2").arg(reason, plainAddress(socket->peerAddress()).toString()));
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    closeSocket(socket, false);
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}

void QVBonjourServer::closeSocket(QTcpSocket *socket, bool abort)
{
    if (abort)
        socket->abort();
    else
        socket->disconnectFromHost();
    if (socket->state() != QAbstractSocket::UnconnectedState)
        QTimer::singleShot(kCloseGraceMs, socket, [socket] { socket->abort(); });
}


// Ends the exchange, which then has its connection closed; the exchange goes with the connection.
void QVBonjourServer::endExchange(bool abort)
{
    if (m_exchange && !m_exchange->isFinished())
        m_exchange->end(abort);
    else
        closeConnection(abort);
}

void QVBonjourServer::closeConnection(bool abort)
{
    QTcpSocket *socket = socketCon;
    if (!socket)
        return;
    closeSocket(socket, abort);
    // An abort may close without a disconnected signal; finish the drop here then.
    if (socket == socketCon && socket->state() == QAbstractSocket::UnconnectedState)
        onDisconnected(socket);
}

void QVBonjourServer::onDisconnected(QTcpSocket *socket)
{
    if (socket != socketCon) {
        socket->deleteLater();
        return;
    }
    const QAbstractSocket::SocketError error = socket->error();
    if (error != QAbstractSocket::UnknownSocketError && error != QAbstractSocket::RemoteHostClosedError)
        logMessage(QStringLiteral("ERROR: %1").arg(socket->errorString()));
    logMessage(QStringLiteral("socketDidDisconnect CON"));
    if (ZRSyncExchange *exchange = m_exchange) {
        m_exchange = nullptr;
        exchange->disconnect(this);
        // Its own signal may be on the stack: it goes once that returns.
        exchange->end(true);
        exchange->deleteLater();
    }
    socketCon = nullptr;
    m_peerAddress.clear();
    socket->disconnect(this);
    socket->deleteLater();
    if (const quint64 request = m_trustRequestId) {
        m_trustRequestId = 0;
        Q_EMIT peerTrustRequestEnded(request);
    }
}
