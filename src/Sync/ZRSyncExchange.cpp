#include "Sync/ZRSyncExchange.h"

#include "Model/ImportModel.h"
#include "Model/ZRData.h"
#include "Sync/Formats/SYNC_Records.h"

#include <QFutureWatcher>
#include <QIODevice>
#include <QMutexLocker>
#include <QtConcurrent/QtConcurrentRun>
#include <QtEndian>

#include <limits>
#include <utility>

namespace {

QByteArray wordBytes(quint64 word)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian(word, bytes.data());
    return bytes;
}

} // namespace

ZRSyncExchange::ZRSyncExchange(ZRData &store, QIODevice &device, Log log, QObject *parent)
    : QObject(parent), m_store(store), m_device(&device), m_log(std::move(log)), m_items(store, m_log)
{
    m_idleTimer.setSingleShot(true);
    connect(&m_idleTimer, &QTimer::timeout, this, &ZRSyncExchange::onIdle);
    m_itemTimer.setSingleShot(true);
    connect(&m_itemTimer, &QTimer::timeout, this, &ZRSyncExchange::onItemDeadline);
    connect(&device, &QIODevice::readyRead, this, [this] {
        if (m_finished)
            return;
        // Before begin() the peer waits for the packet (and the user's answer) and has nothing to
        // say: what it sends then is read later, but does not keep it from going idle. A peer not
        // yet allowed held the one exchange, and every phone was turned away, for as long as it
        // sent a byte now and then.
        if (m_state == State::Idle)
            return;
        m_idleTimer.start(m_idleTimeoutMs);
        processInput();
    });
    connect(&device, &QIODevice::bytesWritten, this, &ZRSyncExchange::onBytesWritten);
    m_idleTimer.start(m_idleTimeoutMs);
}

void ZRSyncExchange::setIdleTimeout(int ms)
{
    m_idleTimeoutMs = ms;
    if (m_idleTimer.isActive())
        m_idleTimer.start(ms);
}

void ZRSyncExchange::setItemDeadline(int baseMs, int perMiBMs)
{
    m_itemDeadlineMs = baseMs;
    m_itemDeadlinePerMiBMs = perMiBMs;
}

void ZRSyncExchange::begin()
{
    if (m_finished || !m_device)
        return;
    m_state = State::SendingPacket;
    // The main thread only copies what the packet tells of, as a save copies the data set; the
    // packet is made from the copy on a worker (at 100,000 items that took a third of a second,
    // which the window stood still for). The watcher goes with the exchange, so a packet made
    // after its end is not sent.
    ZRM_ModelPtr copy;
    {
        QMutexLocker locker(&m_store.storeLock());
        copy = SYNC_Model::copyForPacket(m_store.appData ? *m_store.appData : ZRM_Model());
    }
    auto *watcher = new QFutureWatcher<std::optional<QByteArray>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        sendPacket(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run([copy] { return SYNC_Model::packetOrNone(*copy); }));
}

void ZRSyncExchange::sendPacket(const std::optional<QByteArray> &packet)
{
    if (m_finished || !m_device || m_state != State::SendingPacket)
        return;
    if (!packet) {
        m_log(QStringLiteral("didAcceptNewSocket:Disconnecting ... CON "));
        end(false);
        return;
    }
    const qint64 length = packet->size();
    writeWord(quint64(length), WriteLength);
    m_log(QStringLiteral("Sent DataModel length. SZ:%1 bytes (len) = %2").arg(8).arg(length));
    write(*packet, WritePacket);
    m_log(QStringLiteral("Sent DataModel. SZ:%1 bytes").arg(length));
}

void ZRSyncExchange::reset()
{
    m_state = State::Idle;
    m_itemCounter = 0;
    m_expectedPayloadBytes = 0;
    m_receivedPayloadBytes = 0;
    m_payloadBytesArray.clear();
    m_readTag = NoRead;
    m_pendingWrites.clear();
    m_itemTimer.stop();
}

void ZRSyncExchange::end(bool abort)
{
    reset();
    m_idleTimer.stop();
    if (m_finished)
        return;
    m_finished = true;
    Q_EMIT finished(abort);
}

void ZRSyncExchange::onIdle()
{
    if (m_finished)
        return;
    m_log(QStringLiteral("    Idle for %1 s: Disconnecting ...").arg(m_idleTimeoutMs / 1000.0));
    end(true);
}

void ZRSyncExchange::onItemDeadline()
{
    if (m_finished)
        return;
    m_log(QStringLiteral("    Item #%1 not received whole in %2 s (%3 of %4 bytes): Disconnecting ...")
              .arg(m_itemCounter + 1)
              .arg(m_itemTimer.interval() / 1000.0)
              .arg(m_receivedPayloadBytes)
              .arg(m_expectedPayloadBytes));
    end(true);
}

// --- Writing ------------------------------------------------------------------------------------

void ZRSyncExchange::write(const QByteArray &bytes, WriteTag tag)
{
    if (!m_device || m_finished)
        return;
    m_pendingWrites.append({tag, bytes.size()});
    m_device->write(bytes);
}

void ZRSyncExchange::writeWord(quint64 word, WriteTag tag)
{
    write(wordBytes(word), tag);
}

void ZRSyncExchange::onBytesWritten(qint64 bytes)
{
    if (m_finished)
        return;
    m_idleTimer.start(m_idleTimeoutMs);
    while (bytes > 0 && !m_pendingWrites.isEmpty()) {
        PendingWrite &front = m_pendingWrites.first();
        const qint64 done = qMin(bytes, front.remaining);
        front.remaining -= done;
        bytes -= done;
        if (front.remaining > 0)
            break;
        const WriteTag tag = front.tag;
        m_pendingWrites.removeFirst();
        m_log(QStringLiteral("didWriteDataWithTag: %1").arg(int(tag)));
        if (tag == WriteLength) {
            m_state = State::LengthWritten;
        } else if (tag == WritePacket) {
            m_state = State::AwaitingCommand;
            m_readTag = ReadCommand;
        }
    }
    processInput();
}

// --- Reading ------------------------------------------------------------------------------------

// Serves the read asked for, from what the device holds, for as long as one is asked for and the
// bytes are there: several items that arrive together are handled one after the other.
void ZRSyncExchange::processInput()
{
    if (m_processing)
        return;
    m_processing = true;
    const QPointer<ZRSyncExchange> self(this);
    while (self && m_device && !m_finished && m_readTag != NoRead) {
        const qint64 available = m_device->bytesAvailable();
        const int tag = m_readTag;
        QByteArray data;
        if (tag == ReadCommand) {
            if (available < 8)
                break;
            data = m_device->read(8);
        } else if (tag == ReadHeader) {
            if (available < 8)
                break;
            // The header, with whatever of its payload came along (bytes of a later item stay).
            const QByteArray header = m_device->peek(8);
            const qint32 size = qFromLittleEndian<qint32>(header.constData());
            qint64 take = 8;
            if (size > 0 && size <= kMaxItemBytes)
                take += qMin<qint64>(available - 8, size);
            data = m_device->read(take);
        } else {
            if (available <= 0)
                break;
            const qint64 wanted = qint64(m_expectedPayloadBytes - m_receivedPayloadBytes);
            data = m_device->read(qMin(available, wanted));
        }
        m_readTag = NoRead;
        didRead(tag, data);
    }
    if (self)
        m_processing = false;
}

void ZRSyncExchange::didRead(int tag, const QByteArray &data)
{
    m_log(QStringLiteral("<< didReadData. Tag = %1. Length = %2 ---------------------").arg(tag).arg(data.size()));
    if (tag == ReadCommand && m_state == State::AwaitingCommand)
        readCommand(data);
    else if (tag == ReadHeader && m_state == State::AwaitingItemHeader)
        readHeader(data);
    else if (tag == ReadPayload && m_state == State::ReadingItem)
        readPayload(data);
    else
        m_log(QStringLiteral("    [304] Received item# %1 Tag = %2. State = %3 Length = %4")
                  .arg(m_itemCounter)
                  .arg(tag)
                  .arg(int(m_state))
                  .arg(data.size()));
}

void ZRSyncExchange::readCommand(const QByteArray &data)
{
    const quint64 word = qFromLittleEndian<quint64>(data.constData());
    if (word == bjCmdSendNew) {
        m_state = State::CommandReceived;
        m_state = State::AwaitingItemHeader;
        writeWord(bjAck, WriteAck);
        m_log(QStringLiteral("    Wrote 'bjCmdSendNew' State: bjReceivedDataACK"));
        m_itemCounter = 0;
        m_log(QStringLiteral("    Ready to read ... 2"));
        m_readTag = ReadHeader;
    }
    // Any other word gets no answer and nothing more is read; the idle time ends it.
    m_log(QStringLiteral("    [190] Received item# %1 Tag = %2. Length = %3").arg(m_itemCounter).arg(3).arg(data.size()));
}

void ZRSyncExchange::readHeader(const QByteArray &data)
{
    // Only the low 32 bits count, as a signed number; the phone leaves the rest alone.
    const qint32 size = qFromLittleEndian<qint32>(data.constData());
    m_receivedPayloadBytes = 0;
    m_log(QStringLiteral("    [195] Received item #%1 Tag=%2. Length=%3 Expected bytes=%4")
              .arg(m_itemCounter)
              .arg(4)
              .arg(data.size())
              .arg(size));
    if (size == 0) {
        m_log(QStringLiteral("    Disconnecting ... 2"));
        end(false);
        return;
    }
    if (size < 0 || size > kMaxItemBytes) {
        m_log(QStringLiteral("    Refused item size %1 (at most %2 bytes): Disconnecting ...")
                  .arg(size)
                  .arg(kMaxItemBytes));
        end(false);
        return;
    }
    m_expectedPayloadBytes = quint64(size);
    m_state = State::ReadingItem;
    const qint64 mebibytes = (qint64(size) + (1 << 20) - 1) >> 20;
    m_itemTimer.start(int(qMin<qint64>(m_itemDeadlineMs + mebibytes * m_itemDeadlinePerMiBMs,
                                       qint64(std::numeric_limits<int>::max()))));
    if (data.size() > 8) {
        const QByteArray first = data.mid(8);
        m_receivedPayloadBytes += quint64(first.size());
        m_payloadBytesArray.append(first);
    }
    if (m_receivedPayloadBytes >= m_expectedPayloadBytes) {
        itemComplete();
        return;
    }
    m_log(QStringLiteral("    Ready to read ... 3"));
    m_readTag = ReadPayload;
}

void ZRSyncExchange::readPayload(const QByteArray &data)
{
    m_log(QStringLiteral("    [211] Received item# %1 Tag=%2. Length=%3").arg(m_itemCounter + 1).arg(5).arg(data.size()));
    m_receivedPayloadBytes += quint64(data.size());
    m_payloadBytesArray.append(data);
    if (m_receivedPayloadBytes < m_expectedPayloadBytes) {
        m_log(QStringLiteral("    [298] Ready to read a payload. Tag = %1. State: %2 ").arg(5).arg(int(m_state)));
        m_readTag = ReadPayload;
        return;
    }
    itemComplete();
}

// --- Items --------------------------------------------------------------------------------------

void ZRSyncExchange::itemComplete()
{
    m_itemTimer.stop();
    ++m_itemCounter;
    m_log(QStringLiteral("    Received full payload of item# %1, ready to decode").arg(m_itemCounter));
    // Parsing a message of many megabytes of photos took a second, which the window stood still
    // for: it is joined and decoded on a worker. Nothing more is read meanwhile, so the next item
    // waits for this one's acknowledgement. The watcher goes with the exchange, so a message
    // decoded after its end (the phone gone, the lock) reaches nothing.
    auto *watcher = new QFutureWatcher<DecodedItem>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        if (!m_finished)
            itemDecoded(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(decodeItemMessage, std::exchange(m_payloadBytesArray, {}),
                                         qsizetype(m_receivedPayloadBytes)));
}

ZRSyncExchange::DecodedItem ZRSyncExchange::decodeItemMessage(QList<QByteArray> chunks, qsizetype size)
{
    QByteArray message;
    message.reserve(size);
    for (const QByteArray &chunk : std::as_const(chunks))
        message.append(chunk);
    chunks.clear();
    DecodedItem decoded;
    decoded.item = ImportModel::openBackSyncFromData(message, &decoded.failure);
    return decoded;
}

void ZRSyncExchange::itemDecoded(const DecodedItem &decoded)
{
    const std::shared_ptr<BACKSYNC_InventoryItem> &received = decoded.item;
    // A message that cannot be used is still acknowledged: one broken item must not block the phone.
    if (!received) {
        m_log(QStringLiteral("    [320] Error converting input from iOS: %1").arg(decoded.failure));
    } else if (isLocked && isLocked()) {
        // Nothing changes the data set behind the lock; the phone keeps the item.
        m_log(QStringLiteral("    The app is locked: the item is not stored. Disconnecting ..."));
        end(false);
        return;
    } else if (received->ID.isEmpty()) {
        m_log(QStringLiteral("    [321] Refused an item without an ID"));
    } else {
        for (const BACKSYNC_InventoryItem::UnheldNumber &unheld : std::as_const(received->unheldNumbers))
            m_log(QStringLiteral("    [322] Item %1: \"%2\" holds %3, a number too large to keep; it was left out")
                      .arg(received->ID, unheld.key, unheld.text));
        // Nothing is read while the data set is saved: the phone waits for the acknowledgement.
        const auto stored = [this](bool ok) {
            if (m_finished)
                return;
            // Without the acknowledgement the phone keeps the item and sends it again next time.
            if (!ok) {
                m_log(QStringLiteral("    The item is not acknowledged: Disconnecting ..."));
                end(false);
                return;
            }
            acknowledgeItem();
            processInput();
        };
        try {
            m_items.storeItem(*received, stored);
        } catch (const std::exception &e) {
            m_log(QStringLiteral("    Error storing the item: %1").arg(QString::fromUtf8(e.what())));
            stored(false);
        } catch (...) {
            m_log(QStringLiteral("    Error storing the item"));
            stored(false);
        }
        return;
    }
    acknowledgeItem();
    processInput();
}

void ZRSyncExchange::acknowledgeItem()
{
    m_payloadBytesArray.clear();
    m_state = State::AwaitingItemHeader;
    writeWord(bjAck, WriteAck);
    m_log(QStringLiteral("    Wrote Payload ACK"));
    m_log(QStringLiteral("    [293] Ready for a NEW payload. Tag = %1. State: %2 ").arg(5).arg(int(m_state)));
    m_readTag = ReadHeader;
}
