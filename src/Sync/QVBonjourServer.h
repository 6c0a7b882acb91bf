#pragma once
// The local-network sync server: publishes "_dx_collection_kavlo._tcp.", listens, decides whom
// it serves (the switch, the lock, trust) and runs one exchange (ZRSyncExchange) at a time over
// the accepted connection. Every step goes to the communication log. Runs on the main thread.

#include "Sync/ZRSyncExchange.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;
class ZRData;
class ZRServicePublisher;

class QVBonjourServer : public QObject
{
    Q_OBJECT

public:
    // The user's answer to a peer that is not trusted yet.
    enum class PeerTrust { AllowOnce, AllowAlways, Deny };
    Q_ENUM(PeerTrust)

    using State = ZRSyncExchange::State;
    static constexpr quint64 bjCmdSendNew = ZRSyncExchange::bjCmdSendNew;
    static constexpr quint64 bjAck = ZRSyncExchange::bjAck;
    static constexpr qint64 kMaxItemBytes = ZRSyncExchange::kMaxItemBytes;
    // The communication log keeps this many of its newest lines.
    static constexpr qsizetype kCommLogMaxLines = 1000;
    // A longer line (a name or photo ID of many megabytes from the phone) keeps its start and its
    // end: laid out whole, it held the log sheet still for seconds and then showed it garbled.
    static constexpr qsizetype kCommLogMaxLineChars = 1000;

    static inline const QString kServiceType = QStringLiteral("_dx_collection_kavlo._tcp.");
    // Settings: sync on or off (absent: on), and the addresses the user always allows.
    static inline const QString kSyncEnabledKey = QStringLiteral("syncEnabled");
    static inline const QString kTrustedPeersKey = QStringLiteral("syncTrustedPeers");
    // Whether a peer on this computer is served without a question (absent: no). The listener
    // is on every interface, so another account of the computer is a loopback peer too.
    static inline const QString kTrustLoopbackKey = QStringLiteral("syncTrustLoopback");

    // Serves `store`, the one the shell hands down (a test's own in tests).
    explicit QVBonjourServer(ZRData &store, QObject *parent = nullptr);
    ~QVBonjourServer() override;

    void startBroadCasting();
    // Withdraws the service and closes the listener; an open exchange runs on.
    void stopBroadcasting();

    // The communication log, one line per entry, each ending in "\n"; none until started. Only
    // the newest kCommLogMaxLines are kept, each cut to kCommLogMaxLineChars.
    std::optional<QStringList> commLogArray;
    void logMessage(const QString &message);
    void logOnStartupMessage(const QString &message);

    // The open exchange's state; Idle without one.
    State state() const;
    // The open exchange, or null.
    const ZRSyncExchange *exchange() const { return m_exchange; }

    quint16 serverPort() const;
    bool isListening() const;

    // --- Hooks for the shell -------------------------------------------------------------------

    // Asked on every connection and before every item is stored; while it answers true,
    // connections are refused and nothing is stored.
    std::function<bool()> isLocked;

    static bool syncEnabled();
    // Writes the setting and starts or stops serving; turning off also ends an open exchange.
    // Returns why the setting could not be stored for the next start (it holds for this run).
    std::optional<QString> setSyncEnabled(bool enabled);

    // The lock came on: ends the open exchange. An item not yet stored gets no acknowledgement,
    // so the phone keeps it for the next sync.
    void endExchangeForLock();

    static QStringList trustedPeers();
    static bool trustsLoopback();
    // The answer to peerTrustRequested; an answer to a request that has ended is ignored.
    void answerPeerTrust(quint64 requestId, QVBonjourServer::PeerTrust answer);

    // --- Settings for tests ---------------------------------------------------------------------

    void setIdleTimeout(int ms) { m_idleTimeoutMs = ms; }
    void setItemDeadline(int baseMs, int perMiBMs)
    {
        m_itemDeadlineMs = baseMs;
        m_itemDeadlinePerMiBMs = perMiBMs;
    }
    void setListenAddress(const QHostAddress &address) { m_listenAddress = address; }
    void setPublishesService(bool publish) { m_publishesService = publish; }

Q_SIGNALS:
    // A peer not trusted yet waits, with nothing sent, until answerPeerTrust().
    void peerTrustRequested(quint64 requestId, const QString &address);
    // The waiting peer left or timed out before the answer: withdraw the question.
    void peerTrustRequestEnded(quint64 requestId);

private:
    void acceptConnections();
    void refuse(QTcpSocket *socket, const QString &reason);
    void endExchange(bool abort);
    void closeConnection(bool abort);
    void closeSocket(QTcpSocket *socket, bool abort);
    void onDisconnected(QTcpSocket *socket);

    ZRData &m_store;
    QTcpServer *socketPub = nullptr;
    QPointer<QTcpSocket> socketCon;
    QPointer<ZRSyncExchange> m_exchange;
    ZRServicePublisher *service = nullptr;

    QHostAddress m_listenAddress = QHostAddress::Any;
    bool m_publishesService = true;
    int m_idleTimeoutMs = ZRSyncExchange::kDefaultIdleTimeoutMs;
    int m_itemDeadlineMs = ZRSyncExchange::kDefaultItemDeadlineMs;
    int m_itemDeadlinePerMiBMs = ZRSyncExchange::kItemDeadlinePerMiBMs;

    QString m_peerAddress;
    quint64 m_trustRequestId = 0;      // the open question, 0 when none
    quint64 m_lastTrustRequestId = 0;
};
