#include "QVBonjourServer.h"

#include "ImportModel.h"
#include "SYNC_Records.h"
#include "ZRData.h"
#include "ZRServicePublisher.h"
#include "ZRImageScaling.h"
#include "ZRSyncThumbnail.h"

#include <QLoggingCategory>
#include <QSaveFile>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

#include <limits>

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

bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

QV_InventoryItemPtr findItem(const ZRM_Model &model, const QString &id)
{
    for (const auto &item : model.assetscat)
        if (item && item->ID == id)
            return item;
    return nullptr;
}

ZRM_InventoryDocumentPtr findDocument(const ZRM_Model &model, const QString &id)
{
    for (const auto &document : model.documents)
        if (document && document->ID == id)
            return document;
    return nullptr;
}

QByteArray wordBytes(quint64 word)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian(word, bytes.data());
    return bytes;
}

} // namespace

QVBonjourServer::QVBonjourServer(QObject *parent) : QVBonjourServer(ZRData::shared(), parent) {}

QVBonjourServer::QVBonjourServer(ZRData &store, QObject *parent) : QObject(parent), m_store(store)
{
    m_idleTimer.setSingleShot(true);
    connect(&m_idleTimer, &QTimer::timeout, this, &QVBonjourServer::onIdle);
    m_itemTimer.setSingleShot(true);
    connect(&m_itemTimer, &QTimer::timeout, this, &QVBonjourServer::onItemDeadline);
}

QVBonjourServer::~QVBonjourServer()
{
    stopBroadcasting();
    if (socketCon) {
        socketCon->disconnect(this);
        socketCon->abort();
    }
}

// --- Log ----------------------------------------------------------------------------------------

void QVBonjourServer::logMessage(const QString &message)
{
    qCDebug(lcSync).noquote() << message;
    if (!commLogArray)
        return;
    commLogArray->append(message + QLatin1Char('\n'));
    if (commLogArray->size() > kCommLogMaxLines)
        commLogArray->remove(0, commLogArray->size() - kCommLogMaxLines);
}

void QVBonjourServer::logOnStartupMessage(const QString &message)
{
    logMessage(message);
}

// --- Listening and publication ------------------------------------------------------------------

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
    if (!socketCon)
        state = 0;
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
                                        .arg(domain, type, name)
                                        .arg(port));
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

void QVBonjourServer::setSyncEnabled(bool enabled)
{
    QSettings().setValue(kSyncEnabledKey, enabled);
    if (enabled) {
        startBroadCasting();
        return;
    }
    if (socketCon) {
        logMessage(QStringLiteral("    Sync turned off: Disconnecting ..."));
        endExchange(true);
    }
    stopBroadcasting();
}

void QVBonjourServer::endExchangeForLock()
{
    if (!socketCon)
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
            QSettings().setValue(kTrustedPeersKey, trusted);
        }
    }
    // The lock may have come down while the question was open.
    if (isLocked && isLocked()) {
        logMessage(QStringLiteral("    The app is locked: Disconnecting ..."));
        endExchange(false);
        return;
    }
    logMessage(QStringLiteral("    %1 was allowed").arg(m_peerAddress));
    beginExchange();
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
        if (socketCon) {
            refuse(socket, QStringLiteral("Busy with the exchange of %1").arg(m_peerAddress));
            continue;
        }
        // An empty packet from an unread data file could make the phone think everything went.
        if (!m_store.appData || m_store.loadFailure()) {
            refuse(socket, QStringLiteral("The data set is not loaded"));
            continue;
        }

        socketCon = socket;
        m_peerAddress = address;
        resetExchange();
        socket->setReadBufferSize(kReadBufferBytes);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            if (socket != socketCon)
                return;
            m_idleTimer.start(m_idleTimeoutMs);
            processInput();
        });
        connect(socket, &QTcpSocket::bytesWritten, this,
                [this, socket](qint64 bytes) { onBytesWritten(socket, bytes); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { onDisconnected(socket); });
        m_idleTimer.start(m_idleTimeoutMs);

        if ((peer.isLoopback() && trustsLoopback()) || trustedPeers().contains(address)) {
            beginExchange();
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

void QVBonjourServer::beginExchange()
{
    state = 1;
    const std::optional<QByteArray> packet = m_store.generateBonjourSyncPacketForIOS();
    if (!packet) {
        logMessage(QStringLiteral("didAcceptNewSocket:Disconnecting ... CON "));
        endExchange(false);
        return;
    }
    const qint64 length = packet->size();
    writeWord(quint64(length), WriteLength);
    logMessage(QStringLiteral("Sent DataModel length. SZ:%1 bytes (len) = %2").arg(8).arg(length));
    write(*packet, WritePacket);
    logMessage(QStringLiteral("Sent DataModel. SZ:%1 bytes").arg(length));
}

void QVBonjourServer::resetExchange()
{
    state = 0;
    itemCounter = 0;
    expectedPayloadBytes = 0;
    receivedPayloadBytes = 0;
    payloadBytesArray.clear();
    m_readTag = NoRead;
    m_pendingWrites.clear();
    m_itemTimer.stop();
}

void QVBonjourServer::endExchange(bool abort)
{
    resetExchange();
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
    resetExchange();
    m_idleTimer.stop();
    socketCon = nullptr;
    m_peerAddress.clear();
    socket->disconnect(this);
    socket->deleteLater();
    if (const quint64 request = m_trustRequestId) {
        m_trustRequestId = 0;
        Q_EMIT peerTrustRequestEnded(request);
    }
}

void QVBonjourServer::onIdle()
{
    if (!socketCon)
        return;
    logMessage(QStringLiteral("    Idle for %1 s: Disconnecting ...").arg(m_idleTimeoutMs / 1000.0));
    endExchange(true);
}

void QVBonjourServer::onItemDeadline()
{
    if (!socketCon)
        return;
    logMessage(QStringLiteral("    Item #%1 not received whole in %2 s (%3 of %4 bytes): Disconnecting ...")
                   .arg(itemCounter + 1)
                   .arg(m_itemTimer.interval() / 1000.0)
                   .arg(receivedPayloadBytes)
                   .arg(expectedPayloadBytes));
    endExchange(true);
}

// --- Writing ------------------------------------------------------------------------------------

void QVBonjourServer::write(const QByteArray &bytes, WriteTag tag)
{
    if (!socketCon)
        return;
    m_pendingWrites.append({tag, bytes.size()});
    socketCon->write(bytes);
}

void QVBonjourServer::writeWord(quint64 word, WriteTag tag)
{
    write(wordBytes(word), tag);
}

void QVBonjourServer::onBytesWritten(QTcpSocket *socket, qint64 bytes)
{
    if (socket != socketCon)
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
        logMessage(QStringLiteral("didWriteDataWithTag: %1").arg(int(tag)));
        if (tag == WriteLength) {
            state = 2;
        } else if (tag == WritePacket) {
            state = 3;
            m_readTag = ReadCommand;
        }
    }
    processInput();
}

// --- Reading ------------------------------------------------------------------------------------

// Serves the read asked for, from what the socket holds, for as long as one is asked for and the
// bytes are there: several items that arrive together are handled one after the other.
void QVBonjourServer::processInput()
{
    if (m_processing)
        return;
    m_processing = true;
    const QPointer<QTcpSocket> socket = socketCon;
    while (socket && socket == socketCon && m_readTag != NoRead) {
        const qint64 available = socket->bytesAvailable();
        const int tag = m_readTag;
        QByteArray data;
        if (tag == ReadCommand) {
            if (available < 8)
                break;
            data = socket->read(8);
        } else if (tag == ReadHeader) {
            if (available < 8)
                break;
            // The header, with whatever of its payload came along (bytes of a later item stay).
            const QByteArray header = socket->peek(8);
            const qint32 size = qFromLittleEndian<qint32>(header.constData());
            qint64 take = 8;
            if (size > 0 && size <= kMaxItemBytes)
                take += qMin<qint64>(available - 8, size);
            data = socket->read(take);
        } else {
            if (available <= 0)
                break;
            const qint64 wanted = qint64(expectedPayloadBytes - receivedPayloadBytes);
            data = socket->read(qMin(available, wanted));
        }
        m_readTag = NoRead;
        didRead(tag, data);
    }
    m_processing = false;
}

void QVBonjourServer::didRead(int tag, const QByteArray &data)
{
    logMessage(QStringLiteral("<< didReadData. Tag = %1. Length = %2 ---------------------").arg(tag).arg(data.size()));
    if (tag == ReadCommand && state == 3)
        readCommand(data);
    else if (tag == ReadHeader && state == 6)
        readHeader(data);
    else if (tag == ReadPayload && state == 5)
        readPayload(data);
    else
        logMessage(QStringLiteral("    [304] Received item# %1 Tag = %2. State = %3 Length = %4")
                       .arg(itemCounter)
                       .arg(tag)
                       .arg(state)
                       .arg(data.size()));
}

void QVBonjourServer::readCommand(const QByteArray &data)
{
    const quint64 word = qFromLittleEndian<quint64>(data.constData());
    if (word == bjCmdSendNew) {
        state = 4;
        state = 6;
        writeWord(bjAck, WriteAck);
        logMessage(QStringLiteral("    Wrote 'bjCmdSendNew' State: bjReceivedDataACK"));
        itemCounter = 0;
        logMessage(QStringLiteral("    Ready to read ... 2"));
        m_readTag = ReadHeader;
    }
    // Any other word gets no answer and nothing more is read; the idle time ends it.
    logMessage(QStringLiteral("    [190] Received item# %1 Tag = %2. Length = %3").arg(itemCounter).arg(3).arg(data.size()));
}

void QVBonjourServer::readHeader(const QByteArray &data)
{
    // Only the low 32 bits count, as a signed number; the phone leaves the rest alone.
    const qint32 size = qFromLittleEndian<qint32>(data.constData());
    receivedPayloadBytes = 0;
    logMessage(QStringLiteral("    [195] Received item #%1 Tag=%2. Length=%3 Expected bytes=%4")
                   .arg(itemCounter)
                   .arg(4)
                   .arg(data.size())
                   .arg(size));
    if (size == 0) {
        logMessage(QStringLiteral("    Disconnecting ... 2"));
        endExchange(false);
        return;
    }
    if (size < 0 || size > kMaxItemBytes) {
        logMessage(QStringLiteral("    Refused item size %1 (at most %2 bytes): Disconnecting ...")
                       .arg(size)
                       .arg(kMaxItemBytes));
        endExchange(false);
        return;
    }
    expectedPayloadBytes = quint64(size);
    state = 5;
    const qint64 mebibytes = (qint64(size) + (1 << 20) - 1) >> 20;
    m_itemTimer.start(int(qMin<qint64>(m_itemDeadlineMs + mebibytes * m_itemDeadlinePerMiBMs, qint64(std::numeric_limits<int>::max()))));
    if (data.size() > 8) {
        const QByteArray first = data.mid(8);
        receivedPayloadBytes += quint64(first.size());
        payloadBytesArray.append(first);
    }
    if (receivedPayloadBytes >= expectedPayloadBytes) {
        itemComplete();
        return;
    }
    logMessage(QStringLiteral("    Ready to read ... 3"));
    m_readTag = ReadPayload;
}

void QVBonjourServer::readPayload(const QByteArray &data)
{
    logMessage(QStringLiteral("    [211] Received item# %1 Tag=%2. Length=%3").arg(itemCounter + 1).arg(5).arg(data.size()));
    receivedPayloadBytes += quint64(data.size());
    payloadBytesArray.append(data);
    if (receivedPayloadBytes < expectedPayloadBytes) {
        logMessage(QStringLiteral("    [298] Ready to read a payload. Tag = %1. State: %2 ").arg(5).arg(state));
        m_readTag = ReadPayload;
        return;
    }
    itemComplete();
}

// --- Items --------------------------------------------------------------------------------------

void QVBonjourServer::itemComplete()
{
    m_itemTimer.stop();
    ++itemCounter;
    logMessage(QStringLiteral("    Received full payload of item# %1, ready to decode").arg(itemCounter));
    QByteArray message;
    message.reserve(qsizetype(receivedPayloadBytes));
    for (const QByteArray &chunk : std::as_const(payloadBytesArray))
        message.append(chunk);
    payloadBytesArray.clear();

    QString reason;
    const std::shared_ptr<BACKSYNC_InventoryItem> received = ImportModel::openBackSyncFromData(message, &reason);
    message.clear();
    // A message that cannot be used is still acknowledged: one broken item must not block the phone.
    if (!received) {
        logMessage(QStringLiteral("    [320] Error converting input from iOS: %1").arg(reason));
    } else if (isLocked && isLocked()) {
        // Nothing changes the data set behind the lock; the phone keeps the item.
        logMessage(QStringLiteral("    The app is locked: the item is not stored. Disconnecting ..."));
        endExchange(false);
        return;
    } else if (received->ID.isEmpty()) {
        logMessage(QStringLiteral("    [321] Refused an item without an ID"));
    } else {
        bool stored = false;
        try {
            stored = storeItem(*received);
        } catch (const std::exception &e) {
            logMessage(QStringLiteral("    Error storing the item: %1").arg(QString::fromUtf8(e.what())));
        } catch (...) {
            logMessage(QStringLiteral("    Error storing the item"));
        }
        // Without the acknowledgement the phone keeps the item and sends it again next time.
        if (!stored) {
            logMessage(QStringLiteral("    The item is not acknowledged: Disconnecting ..."));
            endExchange(false);
            return;
        }
    }
    acknowledgeItem();
}

void QVBonjourServer::acknowledgeItem()
{
    payloadBytesArray.clear();
    state = 6;
    writeWord(bjAck, WriteAck);
    logMessage(QStringLiteral("    Wrote Payload ACK"));
    logMessage(QStringLiteral("    [293] Ready for a NEW payload. Tag = %1. State: %2 ").arg(5).arg(state));
    m_readTag = ReadHeader;
}

bool QVBonjourServer::storeItem(const BACKSYNC_InventoryItem &received)
{
    const ZRM_ModelPtr model = m_store.appData;
    if (!model) {
        logMessage(QStringLiteral("    Error saving the item: the data set is not loaded"));
        return false;
    }
    QV_InventoryItemPtr item = findItem(*model, received.ID);
    if (item) {
        item->updateFromIOS(received);
    } else {
        item = m_store.newItemFromIOS(received);
        model->assetscat.append(item);
    }
    logMessage(QStringLiteral("    Saved item %1-%2").arg(item->Name, item->ID));

    const QString folder = m_store.dataFolder();
    for (const auto &photo : received.photos)
        if (photo)
            storePhoto(*photo, *item, folder);

    if (const std::optional<QString> failure = m_store.saveData(true)) {
        logMessage(QStringLiteral("    Error saving the data set: %1").arg(*failure));
        return false;
    }
    return true;
}

void QVBonjourServer::storePhoto(const BACKSYNC_InventoryPhoto &photo, QV_InventoryItem &item, const QString &folder)
{
    const ZRM_ModelPtr model = m_store.appData;
    // The ID names two files in the data folder: it must stay a bare name.
    if (!isPlainFileName(photo.ID)) {
        logMessage(QStringLiteral("    [305] Skipped a photo whose ID is not a plain file name: \"%1\"").arg(photo.ID));
        return;
    }
    if (findDocument(*model, photo.ID)) {
        if (photo.imageData.isEmpty())
            logMessage(QStringLiteral("    [310] Error - no image data"));
        return;
    }
    if (photo.imageData.isEmpty()) {
        logMessage(QStringLiteral("    [310] Error - no image data"));
        return;
    }

    // Only a picture is written: other bytes under a photo's name would be a file nothing shows.
    const QImage preview = zrsyncthumb::previewOfBytes(photo.imageData.bytes);
    if (preview.isNull()) {
        logMessage(QStringLiteral("    [311] Skipped photo %1: its %2 bytes are not an image")
                       .arg(photo.ID)
                       .arg(photo.imageData.bytes.size()));
        return;
    }

    auto document = std::make_shared<ZRM_InventoryDocument>();
    document->ID = photo.ID;
    // Filed under the item it came in, whatever item the photo itself names.
    document->itemID = item.ID;
    document->name = photo.name;
    document->desc = photo.desc;
    document->dateAdded = photo.dateAdded;
    document->type = photo.type;

    const QString imagePath = folder + QLatin1Char('/') + photo.ID + QStringLiteral(".JPG");
    QSaveFile file(imagePath);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(photo.imageData.bytes) == photo.imageData.bytes.size()
        && file.commit();
    if (!written) {
        // A photo without its file is not recorded, so nothing points at a missing file.
        logMessage(QStringLiteral("       Error: %1 ").arg(imagePath));
        logMessage(QStringLiteral("       Error: %1 ").arg(file.errorString()));
        return;
    }
    document->path = imagePath;

    const QString thumbnailPath = folder + QLatin1Char('/') + photo.ID + QStringLiteral("_t.jpg");
    if (ZRImage::writeToFilePath(ZRImage::thumbnailImage(preview), thumbnailPath))
        document->thumbnail = thumbnailPath;
    else
        logMessage(QStringLiteral("       Error: %1 ").arg(thumbnailPath));

    if (item.PrimaryDocumentID.isEmpty())
        item.PrimaryDocumentID = photo.ID;
    model->documents.append(document);
    logMessage(QStringLiteral("       Saved item photo %1-%2").arg(document->name, document->ID));
}
