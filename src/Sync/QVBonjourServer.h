#pragma once
// The local-network sync server: publishes "_dx_collection_kavlo._tcp." and serves the phone.
// On each connection it sends the data-set packet, then takes items back one at a time, stores
// each with its photos, saves, and acknowledges it. Every step goes to the communication log.
// Runs on the main thread and serves one exchange at a time.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class BACKSYNC_InventoryItem;
class BACKSYNC_InventoryPhoto;
class QTcpServer;
class QTcpSocket;
class QV_InventoryItem;
class ZRData;
class ZRServicePublisher;

class QVBonjourServer : public QObject
{
    Q_OBJECT

public:
    // The user's answer to a peer that is not trusted yet.
    enum class PeerTrust { AllowOnce, AllowAlways, Deny };
    Q_ENUM(PeerTrust)

    static constexpr quint64 bjCmdSendNew = 0xFF01;   // the phone: items follow
    static constexpr quint64 bjAck = 0xFF02;          // ours: command or item handled
    // The largest item message taken; a photo or two of a phone fit many times over.
    static constexpr qint64 kMaxItemBytes = 128LL * 1024 * 1024;
    // A peer silent this long, or a trust question unanswered this long, ends the exchange.
    static constexpr int kDefaultIdleTimeoutMs = 5 * 60 * 1000;
    // An item must arrive whole within this time plus kItemDeadlinePerMiBMs for every MiB it
    // announces, so a peer that trickles bytes cannot hold the only exchange.
    static constexpr int kDefaultItemDeadlineMs = 60 * 1000;
    static constexpr int kItemDeadlinePerMiBMs = 1000;
    // The communication log keeps this many of its newest lines.
    static constexpr qsizetype kCommLogMaxLines = 1000;

    static inline const QString kServiceType = QStringLiteral("_dx_collection_kavlo._tcp.");
    // Settings: sync on or off (absent: on), and the addresses the user always allows.
    static inline const QString kSyncEnabledKey = QStringLiteral("syncEnabled");
    static inline const QString kTrustedPeersKey = QStringLiteral("syncTrustedPeers");
    // Whether a peer on this computer is served without a question (absent: no). The listener
    // is on every interface, so another account of the computer is a loopback peer too.
    static inline const QString kTrustLoopbackKey = QStringLiteral("syncTrustLoopback");

    // Serves the store of the program, or `store` (tests).
    explicit QVBonjourServer(QObject *parent = nullptr);
    explicit QVBonjourServer(ZRData &store, QObject *parent = nullptr);
    ~QVBonjourServer() override;

    void startBroadCasting();
    // Withdraws the service and closes the listener; an open exchange runs on.
    void stopBroadcasting();

    // The communication log, one line per entry, each ending in "\n"; none until started. Only
    // the newest kCommLogMaxLines are kept.
    std::optional<QStringList> commLogArray;
    void logMessage(const QString &message);
    void logOnStartupMessage(const QString &message);

    // The exchange: 0 idle, 1 sending the packet, 2 length written, 3 awaiting the command,
    // 4 command received, 5 reading an item, 6 awaiting an item header.
    int state = 0;
    int itemCounter = 0;
    quint64 expectedPayloadBytes = 0;
    quint64 receivedPayloadBytes = 0;
    QList<QByteArray> payloadBytesArray;

    quint16 serverPort() const;
    bool isListening() const;

    // --- Hooks for the shell -------------------------------------------------------------------

    // Asked on every connection; while it answers true, connections are refused.
    std::function<bool()> isLocked;

    static bool syncEnabled();
    // Writes the setting and starts or stops serving; turning off also ends an open exchange.
    void setSyncEnabled(bool enabled);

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
    enum ReadTag { NoRead = -1, ReadCommand = 3, ReadHeader = 4, ReadPayload = 5 };
    enum WriteTag { WriteAck = 0, WriteLength = 1, WritePacket = 2 };

    void acceptConnections();
    void refuse(QTcpSocket *socket, const QString &reason);
    void beginExchange();
    void endExchange(bool abort);
    void resetExchange();
    void closeSocket(QTcpSocket *socket, bool abort);
    void onDisconnected(QTcpSocket *socket);
    void onBytesWritten(QTcpSocket *socket, qint64 bytes);
    void onIdle();
    void onItemDeadline();
    void write(const QByteArray &bytes, WriteTag tag);
    void writeWord(quint64 word, WriteTag tag);
    void processInput();
    void didRead(int tag, const QByteArray &data);
    void readCommand(const QByteArray &data);
    void readHeader(const QByteArray &data);
    void readPayload(const QByteArray &data);
    void itemComplete();
    bool storeItem(const BACKSYNC_InventoryItem &received);
    void storePhoto(const BACKSYNC_InventoryPhoto &photo, QV_InventoryItem &item, const QString &folder);
    void acknowledgeItem();

    ZRData &m_store;
    QTcpServer *socketPub = nullptr;
    QPointer<QTcpSocket> socketCon;
    ZRServicePublisher *service = nullptr;

    QHostAddress m_listenAddress = QHostAddress::Any;
    bool m_publishesService = true;
    int m_idleTimeoutMs = kDefaultIdleTimeoutMs;
    QTimer m_idleTimer;
    int m_itemDeadlineMs = kDefaultItemDeadlineMs;
    int m_itemDeadlinePerMiBMs = kItemDeadlinePerMiBMs;
    QTimer m_itemTimer;

    int m_readTag = NoRead;
    struct PendingWrite
    {
        WriteTag tag;
        qint64 remaining;
    };
    QList<PendingWrite> m_pendingWrites;
    bool m_processing = false;

    QString m_peerAddress;
    quint64 m_trustRequestId = 0;      // the open question, 0 when none
    quint64 m_lastTrustRequestId = 0;
};
