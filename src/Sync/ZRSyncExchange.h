#pragma once
// One exchange with the phone over any open QIODevice (a TCP connection in the program, an
// in-process pipe in tests): sends the data-set packet, takes the phone's command, then takes
// items one at a time, decodes each on a worker, stores it and acknowledges it.
//
// Wire format, every number 8 bytes little-endian: we send the packet's length and the packet;
// the phone sends the command 0xFF01, we acknowledge with 0xFF02; then for each item the phone
// sends a header (the low 32 bits a signed size S, 0 ending the exchange) and S bytes of item
// message, and we acknowledge each, in lock-step.

#include "Sync/ZRSyncItemStore.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class BACKSYNC_InventoryItem;
class QIODevice;
class ZRData;

class ZRSyncExchange : public QObject
{
    Q_OBJECT

public:
    // The values are those the communication log shows.
    enum class State {
        Idle = 0,
        SendingPacket = 1,      // connection accepted; length and packet being written
        LengthWritten = 2,
        AwaitingCommand = 3,    // packet written
        CommandReceived = 4,    // passed through at once on the way to AwaitingItemHeader
        ReadingItem = 5,
        AwaitingItemHeader = 6,
    };
    Q_ENUM(State)

    static constexpr quint64 bjCmdSendNew = 0xFF01;   // the phone: items follow
    static constexpr quint64 bjAck = 0xFF02;          // ours: command or item handled
    // The largest item message taken; a photo or two of a phone fit many times over.
    static constexpr qint64 kMaxItemBytes = 128LL * 1024 * 1024;
    // A peer silent this long (also while the user is asked about it) ends the exchange.
    static constexpr int kDefaultIdleTimeoutMs = 5 * 60 * 1000;
    // An item must arrive whole within this time plus kItemDeadlinePerMiBMs for every MiB it
    // announces, so a peer that trickles bytes cannot hold the exchange.
    static constexpr int kDefaultItemDeadlineMs = 60 * 1000;
    static constexpr int kItemDeadlinePerMiBMs = 1000;

    using Log = std::function<void(const QString &)>;

    // Serves `device`, which stays the caller's; its silence is timed from now, but nothing is
    // sent or read before begin().
    ZRSyncExchange(ZRData &store, QIODevice &device, Log log, QObject *parent = nullptr);

    void setIdleTimeout(int ms);
    void setItemDeadline(int baseMs, int perMiBMs);
    // Asked before an item is stored: while it answers true nothing is stored and the exchange ends.
    std::function<bool()> isLocked;

    void begin();
    // Ends the exchange as finished() says; also used by the owner (the lock, the switch).
    void end(bool abort);

    bool isFinished() const { return m_finished; }
    State state() const { return m_state; }
    int itemCounter() const { return m_itemCounter; }
    quint64 expectedPayloadBytes() const { return m_expectedPayloadBytes; }
    quint64 receivedPayloadBytes() const { return m_receivedPayloadBytes; }
    const QList<QByteArray> &payloadBytesArray() const { return m_payloadBytesArray; }

Q_SIGNALS:
    // The exchange is over and reads nothing more: the owner closes the device, at once when
    // `abort`, else after what is written went out. Emitted once.
    void finished(bool abort);

private:
    enum ReadTag { NoRead = -1, ReadCommand = 3, ReadHeader = 4, ReadPayload = 5 };
    enum WriteTag { WriteAck = 0, WriteLength = 1, WritePacket = 2 };
    // An item message as decoded: the item, or none and why.
    struct DecodedItem
    {
        std::shared_ptr<BACKSYNC_InventoryItem> item;
        QString failure;
    };

    void reset();
    // Sends the packet begin() had made, unless the exchange ended meanwhile.
    void sendPacket(const std::optional<QByteArray> &packet);
    void onBytesWritten(qint64 bytes);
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
    // On a worker: the item of a message received in `chunks`, `size` bytes in all.
    static DecodedItem decodeItemMessage(QList<QByteArray> chunks, qsizetype size);
    void itemDecoded(const DecodedItem &decoded);
    void acknowledgeItem();

    ZRData &m_store;
    QPointer<QIODevice> m_device;
    Log m_log;
    ZRSyncItemStore m_items;
    bool m_finished = false;

    State m_state = State::Idle;
    int m_itemCounter = 0;
    quint64 m_expectedPayloadBytes = 0;
    quint64 m_receivedPayloadBytes = 0;
    QList<QByteArray> m_payloadBytesArray;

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
};
