// The sync server driven by a real phone-side socket on 127.0.0.1: framing, storing items and
// photos, failures, one exchange at a time, idle peers, trust and the lock.

#include "HeldWorkers.h"
#include "Model/ImportModel.h"
#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "PostRecorder.h"
#include "QuietPeer.h"
#include "Sync/Formats/SYNC_Records.h"
#include "Sync/QVBonjourServer.h"
#include "TestSupport.h"
#include "TestWait.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtEndian>
#include <QtTest>

#include <limits>
#include <memory>
#include <optional>
#include <utility>

namespace {

using State = QVBonjourServer::State;
// Upper bound in milliseconds for one wait on the phone's side. A wait ends as soon as its
// condition holds, so a passing run does not spend this time; when it runs out the helper returns
// false or nothing and the test fails instead of hanging.
constexpr int kWaitMs = 5000;

// Commands, acknowledgements, the packet length and item sizes all travel as one 8-byte word,
// least significant byte first. For example le64(100) gives 64 00 00 00 00 00 00 00 in hex.
QByteArray le64(quint64 value)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// Encodes a real picture of one colour, so the server has something it can decode and shrink. The
// dimensions double as a mark: a test that sends 30 x 20 and 99 x 99 under one ID can tell from
// the stored file which of them was kept.
QByteArray jpeg(int width, int height, QColor colour = Qt::darkCyan)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

// Builds a photo record as the phone would send it. The item ID is left null unless a test wants
// the photo to claim an item of its own, and an empty image stands for a photo that arrives
// without data.
BACKSYNC_InventoryPhotoPtr photo(const QString &id, const QByteArray &image, const QString &itemId = QString())
{
    auto p = std::make_shared<BACKSYNC_InventoryPhoto>();
    p->ID = id;
    p->itemID = itemId;
    p->name = QStringLiteral("Photo ") + id;
    p->desc = QStringLiteral("From the phone");
    // The 10 milliseconds are deliberate: a date that lost its fraction on the way through JSON
    // would no longer equal the one the storing test compares with.
    p->dateAdded = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 10), Qt::LocalTime);
    p->type = 0;
    p->imageData.bytes = image;
    return p;
}

// Returns the bare JSON payload, without its length word; framed() adds that. Fields not set here,
// such as the description, reach the server as absent, and the test of updating a known item
// depends on it.
QByteArray itemMessage(const QString &id, const QString &name, QList<BACKSYNC_InventoryPhotoPtr> photos = {})
{
    BACKSYNC_InventoryItem item;
    item.ID = id;
    item.Name = name;
    item.make = QStringLiteral("Acme");
    item.quantity = 1;
    item.photos = ZRRecordList<BACKSYNC_InventoryPhoto>(photos);
    return item.toJSON();
}

// The bytes differ on each run, so a test has to keep the array it sent and compare the stored
// file with that array, never with fixed contents.
QByteArray randomBytes(int count)
{
    QByteArray bytes(count, '\0');
    for (char &byte : bytes)
        byte = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

// Puts the length word in front of the payload. The word counts the payload alone: a 100-byte
// message becomes 108 bytes with 100 in the header. Offsets used to cut a framed message therefore
// include 8 header bytes, so its first 30 bytes hold the header and 22 bytes of JSON.
QByteArray framed(const QByteArray &message)
{
    return le64(quint64(message.size())) + message;
}

// The phone's side of the exchange.
class Phone
{
public:
    // Public so that tests can abort the connection or count unread bytes themselves. Destroying
    // the socket drops the connection too, which is how a Phone in an inner block leaves when the
    // block ends.
    QTcpSocket socket;

    // From `from` when given: another address of this computer plays another phone.
    bool connectTo(quint16 port, const QHostAddress &from = QHostAddress())
    {
        // The source address has to be bound before connecting, because connectToHost would
        // otherwise let the system pick it. The server tells phones apart by this address.
        if (!from.isNull() && !socket.bind(from))
            return false;
        socket.connectToHost(QHostAddress::LocalHost, port);
        // The handshake can complete here before the server has handled the new connection. A test
        // that looks at the server's state right after connecting therefore has to retry the
        // comparison.
        return kavlo::test::waitUntil([this] { return socket.state() == QAbstractSocket::ConnectedState; }, kWaitMs);
    }
    // Waits until the whole count is buffered, then takes exactly that many bytes and leaves the
    // rest for the next read. Two acknowledgements that arrive together can so be read one by one.
    // On a timeout nothing is consumed and the result is empty.
    QByteArray readExactly(qint64 count, int timeout = kWaitMs)
    {
        if (!kavlo::test::waitUntil([&] { return socket.bytesAvailable() >= count; }, timeout))
            return {};
        return socket.read(count);
    }
    // Reads the length word and then that many bytes of JSON. A missing word, a body that does not
    // come whole in time, and a body that is not a JSON object all give nullopt; the short body
    // does so because the empty array read in its place parses to no object.
    std::optional<QJsonObject> receivePacket()
    {
        const QByteArray length = readExactly(8);
        if (length.size() != 8)
            return std::nullopt;
        const QByteArray packet = readExactly(qint64(qFromLittleEndian<quint64>(length.constData())));
        const QJsonDocument document = QJsonDocument::fromJson(packet);
        if (!document.isObject())
            return std::nullopt;
        return document.object();
    }
    // The flush hands the bytes to the system at once instead of at the next turn of the event
    // loop, so pieces sent one after another leave as separate writes. It does not wait for the
    // server to read them.
    void send(const QByteArray &bytes)
    {
        socket.write(bytes);
        socket.flush();
    }
    // Consumes one word and compares it with the acknowledgement value. False covers both silence
    // and a different word, so a test that must prove silence uses staysQuiet, or counts the
    // unread bytes after the close.
    bool receiveAck()
    {
        const QByteArray word = readExactly(8);
        return word.size() == 8 && qFromLittleEndian<quint64>(word.constData()) == QVBonjourServer::bjAck;
    }
    // Bytes that arrived before the close stay readable in the socket afterwards. That is why
    // tests follow this with bytesAvailable() == 0 to prove that the server hung up without
    // sending anything more.
    bool waitClosed(int timeout = kWaitMs)
    {
        return kavlo::test::waitUntil([this] { return socket.state() == QAbstractSocket::UnconnectedState; }, timeout);
    }
    // The server has taken in all that was sent and sent nothing back; the connection is open.
    bool staysQuiet(const QObject &server) { return kavlo::test::staysQuiet(socket, server); }
    // Connects, takes the packet, sends the command and takes its acknowledgement.
    bool startExchange(quint16 port, const QHostAddress &from = QHostAddress())
    {
        // The packet has to be read first: it comes before the acknowledgement in the stream, and
        // receiveAck would otherwise take the packet's length word for its answer.
        if (!connectTo(port, from) || !receivePacket())
            return false;
        // After this command and its acknowledgement the server is waiting for an item header, so
        // a caller can go straight on with framed() messages or with the closing zero.
        send(le64(QVBonjourServer::bjCmdSendNew));
        return receiveAck();
    }
};

} // namespace

// Qt Test runs init() before and cleanup() after each test, and again for each row of a test with
// a _data function. No row inherits a store, a folder, a server or a log from the one before it.
class tst_QVBonjourServer : public QObject
{
    Q_OBJECT

private:
    // The members are declared from the folder up to the server, so that if they are destroyed
    // without cleanup() the reverse order holds: the server goes before the store it was built on,
    // and the store before the directory it writes to.
    std::unique_ptr<QTemporaryDir> m_root;
    // The data folder lies one level below the temporary directory. A photo ID that climbed out
    // with "../" would land in that directory, where a test can look for it, and would still be
    // removed with it.
    QString m_folder;
    std::unique_ptr<ZRData> m_store;
    std::unique_ptr<QVBonjourServer> m_server;

    // Returns a copy, empty while the server has no log yet. Callers that take first() or last()
    // need at least one line to be there.
    QStringList log() const { return m_server->commLogArray.value_or(QStringList()); }
    // Matches part of a line anywhere in the log, which gathers lines from the server's start in
    // init(). A check that a text is absent therefore speaks for the whole test so far, not just
    // for the latest exchange.
    bool logHas(const QString &text) const
    {
        for (const QString &line : log())
            if (line.contains(text))
                return true;
        return false;
    }
    // Looks through the live data set in memory, not the saved file, and returns null when the ID
    // is missing. Call it again after a restore, since that puts another data set in place.
    QV_InventoryItemPtr item(const QString &id) const
    {
        for (const auto &i : m_store->appData->assetscat)
            if (i->ID == id)
                return i;
        return nullptr;
    }
    ZRM_InventoryDocumentPtr document(const QString &id) const
    {
        for (const auto &d : m_store->appData->documents)
            if (d->ID == id)
                return d;
        return nullptr;
    }
    // Reads the file from disk on each call, so it shows what the latest finished save wrote. A
    // missing or unparsable file gives an empty object, and lookups in it then yield empty arrays
    // and strings instead of stopping the test.
    QJsonObject dataFile() const
    {
        QFile file(m_folder + QStringLiteral("/appdatafile.json"));
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }
    QString path(const QString &name) const { return m_folder + QLatin1Char('/') + name; }
    quint16 port() const { return m_server->serverPort(); }

private Q_SLOTS:
    void init()
    {
        // Settings outlive a test: one of them ends with sync switched off, and others take away
        // the trust in this computer. Without clearing them first, the next server might not
        // listen, or would ask about the phone instead of serving it.
        QSettings().clear();
        // The tests play the phone on this computer.
        QSettings().setValue(QVBonjourServer::kTrustLoopbackKey, true);
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
        m_folder = m_root->path() + QStringLiteral("/kavlo");
        m_store = std::make_unique<ZRData>(m_folder);
        // The optional holds an error, so an empty one means the data set was loaded. This has to
        // happen before a phone connects, because a server over a store that is not loaded turns
        // phones away.
        QVERIFY(!m_store->getApplicationData().has_value());
        m_server = std::make_unique<QVBonjourServer>(*m_store);
        // The address and publishing are settled before startBroadCasting, so the listener is
        // bound to loopback from the start and the tests do not depend on the network around them.
        m_server->setListenAddress(QHostAddress::LocalHost);
        m_server->setPublishesService(false);
        m_server->startBroadCasting();
        QVERIFY(m_server->isListening());
    }

    void cleanup()
    {
        // The server was built on the store by reference, so it goes first. It also ends any open
        // exchange before the wait for the workers below.
        m_server.reset();
        // A test that failed before its item was acknowledged leaves the item's save running on a
        // worker, writing into the store: the store goes only once that save is over.
        QVERIFY(kavlo::test::waitUntil([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }));
        // The store goes before the directory, so that nothing still refers to the folder when
        // QTemporaryDir deletes it.
        m_store.reset();
        m_root.reset();
    }

    // Walks the shortest full exchange: the packet, the command with its acknowledgement, then a
    // size of zero. The states and log lines are checked at each stage, which makes this the place
    // to look up the order the other tests take for granted.
    void packetThenCommandThenZeroSizeEndsTheExchange()
    {
        auto stored = std::make_shared<QV_InventoryItem>();
        stored->ID = QStringLiteral("OLD");
        stored->Name = QStringLiteral("Piano");
        // Appended in memory without a save, so the packet can only show this item if it is built
        // from the live data set when the phone connects.
        m_store->appData->assetscat.append(stored);

        Phone phone;
        QVERIFY(phone.connectTo(port()));
        const std::optional<QJsonObject> packet = phone.receivePacket();
        QVERIFY(packet);
        QCOMPARE(packet->value("a_cat").toArray().at(0).toObject().value("name").toString(), QStringLiteral("Piano"));
        // The phone may have the whole packet before the server has moved on to its next state,
        // hence the retry. After an acknowledgement the state is compared directly, as the server
        // has moved on by then.
        KAVLO_TRY_COMPARE(m_server->state(), State::AwaitingCommand);

        phone.send(le64(QVBonjourServer::bjCmdSendNew));
        QVERIFY(phone.receiveAck());
        QCOMPARE(m_server->state(), State::AwaitingItemHeader);

        phone.send(le64(0));
        QVERIFY(phone.waitClosed());
        // The two ends learn of the close separately: the phone can be disconnected while the
        // server has yet to log it. Once this line is there, the one before it gives the reason,
        // and the state is settled.
        KAVLO_TRY_COMPARE(log().last(), QStringLiteral("socketDidDisconnect CON\n"));
        QCOMPARE(log().at(log().size() - 2), QStringLiteral("    Disconnecting ... 2\n"));
        QCOMPARE(m_server->state(), State::Idle);
        QCOMPARE(log().first(), QStringLiteral("==== didAcceptNewSocket ==========================================\n"));
    }

    // Everything after the acknowledgement is checked without retries. That is the point of the
    // test: by the time the phone may forget the item, its files, its records, the saved data and
    // the notification must already be in place.
    void itemWithPhotosIsStoredSavedAndAcknowledged()
    {
        // Created before anything is sent, so that the notification from the save cannot be
        // missed.
        kavlo::test::PostRecorder posts;
        // The encoded bytes are kept in order to compare them with the stored file, which must not
        // have been encoded again.
        const QByteArray tall = jpeg(600, 800);
        // The photos claim another item: they are filed under the one they came in.
        const QByteArray message = itemMessage(QStringLiteral("NEW-1"), QStringLiteral("Camera"),
                                               {photo(QStringLiteral("P1"), tall, QStringLiteral("ELSEWHERE")),
                                                photo(QStringLiteral("P2"), jpeg(100, 50))});
        Phone phone;
        QVERIFY(phone.startExchange(port()));
        phone.send(framed(message));
        QVERIFY(phone.receiveAck());

        const QV_InventoryItemPtr added = item(QStringLiteral("NEW-1"));
        QVERIFY(added);
        QCOMPARE(m_store->appData->assetscat.last(), added);
        QCOMPARE(added->Name, QStringLiteral("Camera"));
        QVERIFY(added->trackValues);
        // The item is new and has no primary document, so the first photo stored with it takes
        // that role.
        QCOMPARE(added->PrimaryDocumentID, QStringLiteral("P1"));

        const ZRM_InventoryDocumentPtr first = document(QStringLiteral("P1"));
        QVERIFY(first);
        QCOMPARE(first->itemID, QStringLiteral("NEW-1"));
        QCOMPARE(first->name, QStringLiteral("Photo P1"));
        QCOMPARE(first->type.toInt(), 0);
        QCOMPARE(first->dateAdded, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 10), Qt::LocalTime));
        QCOMPARE(first->path, path(QStringLiteral("P1.JPG")));
        QCOMPARE(first->thumbnail, path(QStringLiteral("P1_t.jpg")));
        QFile image(first->path);
        QVERIFY(image.open(QIODevice::ReadOnly));
        QCOMPARE(image.readAll(), tall);                 // stored unchanged
        QImageReader thumbnail(first->thumbnail);
        QCOMPARE(thumbnail.format(), QByteArray("jpeg"));
        // Worked out: 150/600 is 0.25 and 210/800 is 0.2625. The smaller factor applies to both
        // sides to keep the proportions, giving 600 x 0.25 = 150 and 800 x 0.25 = 200.
        QCOMPARE(thumbnail.size(), QSize(150, 200));    // the preview, within 150 x 210
        QVERIFY(QFileInfo::exists(path(QStringLiteral("P2_t.jpg"))));
        QCOMPARE(document(QStringLiteral("P2"))->itemID, QStringLiteral("NEW-1"));

        // Saved with the notification, before the acknowledgement.
        QCOMPARE(posts.countOf(ZRNotification::dataReFetched), 1);
        const QJsonObject saved = dataFile();
        QCOMPARE(saved["a_cat"].toArray().last().toObject()["ID"].toString(), QStringLiteral("NEW-1"));
        QCOMPARE(saved["documentsarray"].toArray().size(), 2);
        QVERIFY(logHas(QStringLiteral("    Wrote Payload ACK")));
        QVERIFY(logHas(QStringLiteral("       Saved item photo Photo P1-P1")));
    }

    // Texts in other scripts, and a photo ID that names its files in one, are read back whole from
    // the data file the sync saved.
    void nonLatinTextsAndPhotoIdsSurviveTheDataFile()
    {
        const QString id = QString::fromUtf8("ИД-茶釜");
        // The text ends in an e followed by a separate combining accent, and the teapot needs a
        // surrogate pair. Normalising the text, or cutting it between two code units, would make
        // the comparison below fail.
        const QString name = QString::fromUtf8("Самовар «Ё» 日本の茶釜 🫖 e\u0301");
        const QString photoId = QString::fromUtf8("фото-🫖");
        BACKSYNC_InventoryPhotoPtr picture = photo(photoId, jpeg(40, 30));
        picture->name = name;
        Phone phone;
        QVERIFY(phone.startExchange(port()));
        phone.send(framed(itemMessage(id, name, {picture})));
        QVERIFY(phone.receiveAck());

        // A second store on the same folder shares no memory with the server's own, so what it
        // finds can only have come from the files.
        ZRData reread(m_folder);
        QVERIFY(!reread.getApplicationData().has_value());
        const QV_InventoryItemPtr stored = reread.getInventoryFromID(id);
        QVERIFY(stored);
        QCOMPARE(stored->Name, name);
        QCOMPARE(stored->PrimaryDocumentID, photoId);
        const ZRM_InventoryDocumentPtr document = reread.getDocumentfromID(photoId);
        QVERIFY(document);
        QCOMPARE(document->name, name);
        QCOMPARE(document->path, path(photoId + QStringLiteral(".JPG")));
        // Opening the picture through the path that was read back shows that the name in the data
        // file and the name on disk are still the same after encoding.
        QCOMPARE(QImage(document->path).size(), QSize(40, 30));
        QCOMPARE(document->thumbnail, path(photoId + QStringLiteral("_t.jpg")));
        QVERIFY(!QImage(document->thumbnail).isNull());
    }

    // Offsets count from the start of the framed bytes, so 8 is the border between header and
    // payload. With the cuts 8, 20, 40 the writes are bytes 0-7, 8-19, 20-39 and the rest: the
    // header alone and then the payload in three pieces.
    void framingGathersAnItemHoweverItIsSplit_data()
    {
        QTest::addColumn<QList<int>>("cuts");   // offsets where the phone pauses between writes
        QTest::newRow("header and payload in one read") << QList<int>{};
        QTest::newRow("header split 3 + 5 with the payload") << QList<int>{3};
        QTest::newRow("header, then payload in three reads") << QList<int>{8, 20, 40};
        QTest::newRow("header split 7 + 1, then the payload") << QList<int>{7, 8};
    }
    void framingGathersAnItemHoweverItIsSplit()
    {
        QFETCH(QList<int>, cuts);
        const QByteArray bytes = framed(itemMessage(QStringLiteral("SPLIT"), QStringLiteral("Kettle")));
        Phone phone;
        QVERIFY(phone.startExchange(port()));
        int from = 0;
        // With the cuts 7 and 8, the first pass sends bytes 0 to 6, the second sends byte 7 alone,
        // and the write after the loop sends the payload. With no cuts the loop is skipped and
        // that last write carries everything.
        for (int cut : cuts) {
            phone.send(bytes.mid(from, cut - from));
            // This also keeps the pieces apart. The next piece is written only after the server
            // has taken in this one; otherwise the two could arrive in a single read and the row
            // would not test its split.
            QVERIFY(phone.staysQuiet(*m_server));              // not complete yet: no acknowledgement
            from = cut;
        }
        phone.send(bytes.mid(from));
        QVERIFY(phone.receiveAck());
        QVERIFY(item(QStringLiteral("SPLIT")));
        // Exactly one item: resuming after a partial read must not store the item a second time.
        QCOMPARE(m_store->appData->assetscat.size(), 1);
    }

    // Both items and the closing zero leave in one write, so the server may find the next message
    // already in its buffer with no further arrival to wake it. Both acknowledgements have to come
    // before the close, so the zero must not overtake the save of the second item.
    void itemsSentBackToBackAreEachHandled()
    {
        Phone phone;
        QVERIFY(phone.startExchange(port()));
        phone.send(framed(itemMessage(QStringLiteral("A"), QStringLiteral("First")))
                   + framed(itemMessage(QStringLiteral("B"), QStringLiteral("Second"))) + le64(0));
        QVERIFY(phone.receiveAck());
        QVERIFY(phone.receiveAck());
        QVERIFY(phone.waitClosed());
        QCOMPARE(item(QStringLiteral("A"))->Name, QStringLiteral("First"));
        QCOMPARE(item(QStringLiteral("B"))->Name, QStringLiteral("Second"));
    }

    // A slow or fragmented network: the command, each header and each item arrive a byte at a time.
    void wholeExchangeSentOneByteAtATime()
    {
        Phone phone;
        QVERIFY(phone.connectTo(port()));
        QVERIFY(phone.receivePacket());
        // The command goes in front of the item frames here instead of through startExchange, so
        // that it too arrives in pieces.
        const QByteArray all = le64(QVBonjourServer::bjCmdSendNew)
            + framed(itemMessage(QStringLiteral("B1"), QStringLiteral("First"), {photo(QStringLiteral("BP"), jpeg(20, 20))}))
            + framed(itemMessage(QStringLiteral("B2"), QStringLiteral("Second"))) + le64(0);
        // Running the event loop after each byte lets the server read the short pieces as they
        // come. TCP may still join some of them, so the exact splits vary from run to run and the
        // result must not depend on them.
        for (char byte : all) {
            phone.send(QByteArray(1, byte));
            QCoreApplication::processEvents();
        }
        // Three acknowledgements: one for the command and one for each of the two items. The
        // closing zero gets none. The index is printed on failure to show which one was missing.
        for (int ack = 0; ack < 3; ++ack)
            QVERIFY2(phone.receiveAck(), qPrintable(QString::number(ack)));
        QVERIFY(phone.waitClosed());
        QCOMPARE(item(QStringLiteral("B1"))->Name, QStringLiteral("First"));
        QCOMPARE(item(QStringLiteral("B2"))->Name, QStringLiteral("Second"));
        QCOMPARE(document(QStringLiteral("BP"))->itemID, QStringLiteral("B1"));
    }

    // The size is taken from the low 32 bits of the word as a signed number. 5 << 32 therefore
    // reads as 0 and ends the exchange normally, 0x80000010 reads as -2147483648 + 16 =
    // -2147483632, and a word of all ones reads as -1.
    void headersThatEndTheExchange_data()
    {
        QTest::addColumn<quint64>("header");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("high bits only") << (quint64(5) << 32) << QStringLiteral("    Disconnecting ... 2");
        QTest::newRow("negative") << quint64(0x80000010u) << QStringLiteral("Refused item size -2147483632");
        QTest::newRow("minus one, high bits set") << ~quint64(0) << QStringLiteral("Refused item size -1");
        // The refused size of 134217729 puts the cap at 134217728 bytes, or 128 MiB. The row is
        // built from the constant but the log text is not, so changing the cap means changing this
        // text too.
        QTest::newRow("one above the cap") << quint64(QVBonjourServer::kMaxItemBytes + 1)
                                           << QStringLiteral("Refused item size 134217729");
    }
    void headersThatEndTheExchange()
    {
        QFETCH(quint64, header);
        QFETCH(QString, logLine);
        Phone phone;
        QVERIFY(phone.startExchange(port()));
        // The 64 bytes behind the header check that a refused size ends the connection, and that
        // what follows it is not taken for an item or for another header.
        phone.send(le64(header) + QByteArray(64, 'x'));
        QVERIFY(phone.waitClosed());
        QVERIFY(logHas(logLine));
        QCOMPARE(m_server->state(), State::Idle);
        QVERIFY(m_store->appData->assetscat.isEmpty());
    }

    // The other side of the limit: a size equal to the cap is accepted and waited for. Just the
    // header is sent, which is enough to see the decision without moving 128 MiB.
    void itemOfExactlyTheCapIsAwaited()
    {
        Phone phone;
        QVERIFY(phone.startExchange(port()));
        phone.send(le64(quint64(QVBonjourServer::kMaxItemBytes)));
        KAVLO_TRY_COMPARE(m_server->state(), State::ReadingItem);
        QVERIFY(phone.staysQuiet(*m_server));
        QCOMPARE(m_server->exchange()->expectedPayloadBytes(), quint64(QVBonjourServer::kMaxItemBytes));
    }

    // Two kinds of failure are covered. Text that is not a JSON object is reported under [320],
    // and an object without a usable ID under [321]; a missing ID, an empty one and a number in
    // its place count the same.
    void messagesThatCannotBeStoredAreAcknowledgedAndTheNextItemStillArrives_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("not JSON") << QByteArray("this is not json")
                                  << QStringLiteral("    [320] Error converting input from iOS: The data");
        QTest::newRow("top-level array") << QByteArray(R"([{"ID":"X"}])")
                                         << QStringLiteral("    [320] Error converting input from iOS: The data");
        QTest::newRow("no ID") << QByteArray(R"({"name":"Nameless"})") << QStringLiteral("[321] Refused an item without an ID");
        QTest::newRow("empty ID") << QByteArray(R"({"ID":"","name":"Nameless"})")
                                  << QStringLiteral("[321] Refused an item without an ID");
        QTest::newRow("ID of another type") << QByteArray(R"({"ID":42,"name":"Nameless"})")
                                            << QStringLiteral("[321] Refused an item without an ID");
    }
    // The phone keeps what is not acknowledged, so withholding the answer here would bring the
    // same unusable message back at each sync. The server acknowledges it, notes the reason in the
    // log and goes on with the same connection.
    void messagesThatCannotBeStoredAreAcknowledgedAndTheNextItemStillArrives()
    {
        QFETCH(QByteArray, message);
        QFETCH(QString, logLine);
        Phone phone;
        QVERIFY(phone.startExchange(port()));
        phone.send(framed(message));
        QVERIFY(phone.receiveAck());
        QVERIFY(logHas(logLine));
        QVERIFY(m_store->appData->assetscat.isEmpty());
        // No data file was written, so a refused message does not trigger a save either.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("appdatafile.json"))));

        phone.send(framed(itemMessage(QStringLiteral("NEXT"), QStringLiteral("Next"))));
        QVERIFY(phone.receiveAck());
        QVERIFY(item(QStringLiteral("NEXT")));
    }

    // Apart from the ID, each field holds a value of a type it cannot take, and the item is still
    // stored. The checks ask for null rather than empty or zero, because absent is a different
    // state from an empty text or a quantity of 0.
    void wrongTypedFieldsReadAsAbsent()
    {
        Phone phone;
        QVERIFY(phone.startExchange(port()));
        phone.send(framed(R"({"ID":"T","name":["x"],"quantity":"many","weight":true,"purchase_ts":5,
                              "photos":"none","make":{"a":1}})"));
        QVERIFY(phone.receiveAck());
        const QV_InventoryItemPtr stored = item(QStringLiteral("T"));
        QVERIFY(stored);
        QVERIFY(stored->Name.isNull());
        QVERIFY(stored->quantity.isNull());
        QVERIFY(stored->weight.isNull());
        QVERIFY(!stored->purchaseTS.isValid());
        QVERIFY(stored->make.isNull());
    }

    // A double ends near 1.8e308, so 1e400 is well-formed JSON that cannot be held as a number.
    // The field is left out and named in the log, while the rest of the item is stored.
    void numberBeyondADoublesRangeLeavesOnlyThatFieldOut()
    {
        auto stored = std::make_shared<QV_InventoryItem>();
        stored->ID = QStringLiteral("K");
        stored->Name = QStringLiteral("Old name");
        // The old quantity must survive. This differs from a field that is absent from the
        // message, such as the description in the next test, which is cleared on the stored item.
        stored->quantity = 3;
        m_store->appData->assetscat.append(stored);

        Phone phone;
        QVERIFY(phone.startExchange(port()));
        const QByteArray image = jpeg(20, 20).toBase64();
        // Written by hand because the record types could not carry these numbers to the encoder.
        // The image has to be base64 text here, which itemMessage otherwise takes care of.
        phone.send(framed(R"({"ID":"K","name":"New name","quantity":1e400,"weight":2.5,"photos":[{"ID":"KP",)"
                          R"("type":-1e999,"image_data":")" + image + R"("}]})"));
        QVERIFY(phone.receiveAck());
        QCOMPARE(stored->Name, QStringLiteral("New name"));
        QCOMPARE(stored->quantity.toInt(), 3);
        QCOMPARE(stored->weight.toDouble(), 2.5);
        const ZRM_InventoryDocumentPtr photo = document(QStringLiteral("KP"));
        QVERIFY(photo);
        // The photo's document is new, so there is no earlier type to keep, and leaving the field
        // out results in null.
        QVERIFY(photo->type.isNull());
        QVERIFY(logHas(QStringLiteral(R"(    [322] Item K: "quantity" holds 1e400, a number too large to keep)")));
        QVERIFY(logHas(QStringLiteral(R"(    [322] Item K: "photos.type" holds -1e999)")));
        // No [320] line: one number out of range must not make the whole message count as
        // unreadable.
        QVERIFY(!logHas(QStringLiteral("[320]")));
        // The data file that was saved reads back.
        KAVLO_TRY_VERIFY(dataFile().value(QStringLiteral("a_cat")).toArray().size() == 1);
        QCOMPARE(dataFile().value(QStringLiteral("a_cat")).toArray().at(0).toObject().value(QStringLiteral("name")).toString(),
                 QStringLiteral("New name"));
    }

    // The phone's version replaces the name, and also clears the description, which the message
    // does not carry. Notes, tags and sort order stay as they were on this computer.
    void knownItemIsUpdatedInPlace()
    {
        auto stored = std::make_shared<QV_InventoryItem>();
        stored->ID = QStringLiteral("K");
        stored->Name = QStringLiteral("Old name");
        stored->desc = QStringLiteral("Old description");
        stored->notes = QStringLiteral("Notes stay");
        stored->tags = {QStringLiteral("T1")};
        stored->sortOrder = 3;
        stored->PrimaryDocumentID = QStringLiteral("KEEP");
        m_store->appData->assetscat.append(stored);
        // A second item behind the first makes the position visible: if the update removed the
        // item and appended it again, it would no longer be first.
        auto other = std::make_shared<QV_InventoryItem>();
        other->ID = QStringLiteral("OTHER");
        m_store->appData->assetscat.append(other);

        Phone phone;
        QVERIFY(phone.startExchange(port()));
        phone.send(framed(itemMessage(QStringLiteral("K"), QStringLiteral("New name"),
                                      {photo(QStringLiteral("KP"), jpeg(40, 40))})));
        QVERIFY(phone.receiveAck());
        QCOMPARE(m_store->appData->assetscat.size(), 2);
        // Compares pointers, not contents. The stored object itself is changed, so anything that
        // already holds it sees the new values.
        QCOMPARE(m_store->appData->assetscat.first(), stored);
        QCOMPARE(stored->Name, QStringLiteral("New name"));
        QVERIFY(stored->desc.isNull());
        QCOMPARE(stored->notes, QStringLiteral("Notes stay"));
        QCOMPARE(stored->tags, ZRTextList({QStringLiteral("T1")}));
        QCOMPARE(stored->sortOrder, 3);
        QVERIFY(stored->trackValues);
        QCOMPARE(stored->PrimaryDocumentID, QStringLiteral("KEEP")); // a primary document stays
        QVERIFY(document(QStringLiteral("KP")));
    }

    // Mixes photos that cannot be stored with ones that can, in a single item. One bad photo must
    // neither stop those after it nor hold back the acknowledgement.
    void photosThatAreSkipped()
    {
        // A document of this ID already exists: the photo changes nothing, and says nothing.
        auto existing = std::make_shared<ZRM_InventoryDocument>();
        existing->ID = QStringLiteral("DUP");
        existing->itemID = QStringLiteral("SOMEONE");
        existing->name = QStringLiteral("Original");
        m_store->appData->documents.append(existing);

        // Of the ten, five are refused for their ID: two with a slash, the two dots, the null one
        // and the long one, whose 250 letters plus the 6 of "_t.jpg" make 256, one over the usual
        // limit of 255. "DUP" and the second "GOOD" are passed over silently, "NODATA" is logged,
        // and two remain to be stored.
        const QList<BACKSYNC_InventoryPhotoPtr> photos = {
            photo(QStringLiteral("../escape"), jpeg(10, 10)),
            photo(QStringLiteral("a/b"), jpeg(10, 10)),
            photo(QStringLiteral(".."), jpeg(10, 10)),
            photo(QString(), jpeg(10, 10)),
            // Too long for a file name with its "_t.jpg": no place could ever take it.
            photo(QString(250, QLatin1Char('L')), jpeg(10, 10)),
            photo(QStringLiteral("DUP"), jpeg(10, 10)),
            photo(QStringLiteral("NODATA"), QByteArray()),
            photo(QStringLiteral("GOOD"), jpeg(30, 20)),
            photo(QStringLiteral("GOOD"), jpeg(99, 99, Qt::red)),
            photo(QStringLiteral("LATER"), jpeg(20, 30)),
        };
        Phone phone;
        QVERIFY(phone.startExchange(port()));
        phone.send(framed(itemMessage(QStringLiteral("S"), QStringLiteral("Skips"), photos)));
        QVERIFY(phone.receiveAck());

        const QV_InventoryItemPtr stored = item(QStringLiteral("S"));
        QVERIFY(stored);
        // The first photo actually stored becomes the primary one, not a skipped one before it.
        QCOMPARE(stored->PrimaryDocumentID, QStringLiteral("GOOD"));
        // The order matters as well as the members: the document that was there stays first, and
        // the new ones follow in the order they came in the item.
        QCOMPARE(kavlo::test::textsOf(m_store->appData->documents, &ZRM_InventoryDocument::ID),
                 QStringList({"DUP", "GOOD", "LATER"}));
        QCOMPARE(existing->name, QStringLiteral("Original"));
        QCOMPARE(existing->itemID, QStringLiteral("SOMEONE"));
        QCOMPARE(QImage(path(QStringLiteral("GOOD.JPG"))).size(), QSize(30, 20)); // the first one kept
        // An ID of "../escape" joined to the data folder would have pointed exactly here, one
        // level up.
        QVERIFY(!QFileInfo::exists(m_root->path() + QStringLiteral("/escape.JPG")));

        QCOMPARE(log().filter(QStringLiteral("[305] Skipped a photo")).size(), 5);
        QCOMPARE(log().filter(QStringLiteral("[310] Error - no image data")).size(), 1);
        // Skipping is not a failure. Lines with this text go with photos that could not be
        // written, and those leave the item unacknowledged.
        QVERIFY(!logHas(QStringLiteral("       Error: ")));
        QVERIFY(logHas(QStringLiteral("Saved item photo Photo GOOD-GOOD")));
    }

    void photosThisComputerCannotReadAreKeptWithoutAThumbnail()
    {
        // A kind of picture with no reader here (HEIC, say), or bytes cut short: the phone is told
        // the item is kept, so its photos must be kept too, byte for byte.
        const QByteArray unknownKind = QByteArrayLiteral("\0\0\0\x18" "ftypheic") + randomBytes(64 * 1024);
        // Starts with 200 bytes of a real JPEG and goes on with noise, so it looks like a picture
        // at its beginning and yet cannot be decoded as a whole.
        const QByteArray cut = jpeg(40, 40).left(200) + randomBytes(2000);
        Phone phone;
        QVERIFY(phone.startExchange(port()));
        phone.send(framed(itemMessage(QStringLiteral("U"), QStringLiteral("Unread"),
                                      {photo(QStringLiteral("HEIC"), unknownKind), photo(QStringLiteral("CUT"), cut),
                                       photo(QStringLiteral("GOOD"), jpeg(30, 20))})));
        QVERIFY(phone.receiveAck());

        const QV_InventoryItemPtr stored = item(QStringLiteral("U"));
        QVERIFY(stored);
        QCOMPARE(kavlo::test::textsOf(m_store->appData->documents, &ZRM_InventoryDocument::ID),
                 QStringList({"HEIC", "CUT", "GOOD"}));
        // A photo without a thumbnail still counts as stored, so it can become the primary
        // document.
        QCOMPARE(stored->PrimaryDocumentID, QStringLiteral("HEIC")); // the first photo stored
        const std::pair<QString, QByteArray> unread[] = {{QStringLiteral("HEIC"), unknownKind},
                                                         {QStringLiteral("CUT"), cut}};
        for (const auto &[id, bytes] : unread) {
            QFile file(path(id + QStringLiteral(".JPG")));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(id));
            QCOMPARE(file.readAll(), bytes);
            const ZRM_InventoryDocumentPtr document = m_store->getDocumentfromID(id);
            QVERIFY(document);
            QCOMPARE(document->path, file.fileName());
            // The path is left empty and no file exists, so a record never points at a thumbnail
            // that is not there.
            QVERIFY(document->thumbnail.isEmpty());
            QVERIFY(!QFileInfo::exists(path(id + QStringLiteral("_t.jpg"))));
        }
        QVERIFY(!m_store->getDocumentfromID(QStringLiteral("GOOD"))->thumbnail.isEmpty());
        // The size in the text is 4 bytes of length, 8 of "ftypheic" and 64 x 1024 = 65536 random
        // ones, 65548 in all.
        QCOMPARE(log().filter(QStringLiteral("[311] Photo HEIC kept without a thumbnail: its 65548 bytes")).size(), 1);
        QCOMPARE(log().filter(QStringLiteral("[311] Photo CUT kept without a thumbnail")).size(), 1);
        QVERIFY(!logHas(QStringLiteral("       Error: ")));
    }

    // Contrast this with skipped photos: here a later attempt could succeed, so the answer is
    // withheld and the phone sends the whole item again. The second half of the test shows that
    // the repeat adds just what was missing.
    void photoThatCannotBeWrittenLeavesTheItemUnacknowledged()
    {
        // Something sits where this photo's image would go, as a full disk would refuse it.
        QVERIFY(QDir().mkpath(path(QStringLiteral("BLOCKED.JPG"))));
        kavlo::test::PostRecorder posts;
        // The good photo comes after the blocked one, to show that the server goes on past the
        // failure. The same bytes are sent twice, as a phone repeating its item would do.
        const QByteArray bytes = framed(itemMessage(QStringLiteral("W"), QStringLiteral("Walled"),
                                                    {photo(QStringLiteral("BLOCKED"), jpeg(10, 10)),
                                                     photo(QStringLiteral("GOOD"), jpeg(30, 20))}));
        {
            Phone phone;
            QVERIFY(phone.startExchange(port()));
            phone.send(bytes);
            QVERIFY(phone.waitClosed());
            QCOMPARE(phone.socket.bytesAvailable(), 0);     // no acknowledgement: the phone keeps the item
        }
        QCOMPARE(log().filter(QStringLiteral("       Error: ")).size(), 2);
        QVERIFY(!logHas(QStringLiteral("Wrote Payload ACK")));
        QVERIFY(!document(QStringLiteral("BLOCKED")));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("BLOCKED_t.jpg"))));
        // What could be stored is saved all the same.
        KAVLO_TRY_COMPARE(posts.countOf(ZRNotification::dataReFetched), 1);
        QCOMPARE(dataFile()["a_cat"].toArray().last().toObject()["ID"].toString(), QStringLiteral("W"));
        // The blocked photo came first but was not stored, so the role of primary document falls
        // to the next one.
        QCOMPARE(item(QStringLiteral("W"))->PrimaryDocumentID, QStringLiteral("GOOD"));

        // Once the place is free the phone's next sync brings the photo, and nothing twice.
        QVERIFY(QDir(path(QStringLiteral("BLOCKED.JPG"))).removeRecursively());
        Phone again;
        QVERIFY(again.startExchange(port()));
        again.send(bytes);
        QVERIFY(again.receiveAck());
        // The blocked photo is now last because it was added by the second sync. The good one
        // arrived again as well and was passed over, since a document with its ID was already
        // there.
        QCOMPARE(kavlo::test::textsOf(m_store->appData->documents, &ZRM_InventoryDocument::ID),
                 QStringList({"GOOD", "BLOCKED"}));
        QCOMPARE(QImage(path(QStringLiteral("BLOCKED.JPG"))).size(), QSize(10, 10));
        QCOMPARE(item(QStringLiteral("W"))->PrimaryDocumentID, QStringLiteral("GOOD"));
        QCOMPARE(m_store->appData->assetscat.size(), 1);
    }

    void failedSaveIsNotAcknowledged()
    {
        // A folder where the data file goes makes every save fail.
        QVERIFY(QDir().mkpath(path(QStringLiteral("appdatafile.json"))));
        // Recording starts before the item is sent, because the test ends by proving that no post
        // was made: screens are not told of data that never reached the disk.
        kavlo::test::PostRecorder posts;
        Phone phone;
        QVERIFY(phone.startExchange(port()));
        phone.send(framed(itemMessage(QStringLiteral("F"), QStringLiteral("Unsaved"))));
        QVERIFY(phone.waitClosed());
        QCOMPARE(phone.socket.bytesAvailable(), 0);    // no acknowledgement: the phone keeps the item
        QVERIFY(logHas(QStringLiteral("    Error saving the data set: ")));
        QVERIFY(!logHas(QStringLiteral("Wrote Payload ACK")));
        QCOMPARE(posts.countOf(ZRNotification::dataReFetched), 0);
    }

    void reconnectAfterADropStartsClean()
    {
        const QByteArray bytes = framed(itemMessage(QStringLiteral("R"), QStringLiteral("Resent")));
        {
            Phone phone;
            QVERIFY(phone.startExchange(port()));
            // Half of the frame is well past the 8 header bytes, so the server knows the size and
            // is waiting for the rest when the connection drops.
            phone.send(bytes.left(bytes.size() / 2));
            KAVLO_TRY_COMPARE(m_server->state(), State::ReadingItem);
            // Aborting drops the connection at once, without the orderly end a phone makes by
            // sending a zero.
            phone.socket.abort();
        }
        KAVLO_TRY_COMPARE(m_server->state(), State::Idle);
        QVERIFY(!m_server->exchange()); // the partial item went with it
        QVERIFY(logHas(QStringLiteral("socketDidDisconnect CON")));

        Phone again;
        QVERIFY(again.startExchange(port()));
        again.send(bytes);
        QVERIFY(again.receiveAck());
        QCOMPARE(m_store->appData->assetscat.size(), 1);
        QCOMPARE(item(QStringLiteral("R"))->Name, QStringLiteral("Resent"));
    }

    // The phone drops its connection while its item is decoded: the exchange goes with the
    // connection, the item decoded after it is stored nowhere, and the next sync is served.
    void phoneThatLeavesWhileItsItemIsDecodedLeavesNothing()
    {
        const QByteArray message = itemMessage(QStringLiteral("LEFT"), QStringLiteral("Left behind"),
                                               {photo(QStringLiteral("LP"), jpeg(40, 30))});
        {
            Phone phone;
            QVERIFY(phone.startExchange(port()));
            // Holds back the decoding until the end of the block, so the connection can be dropped
            // at a moment when the item has been received but not yet decoded. It is declared
            // after the phone and is therefore released first.
            HeldWorkers held;
            phone.send(framed(message));
            // A count of 1 tells that the item was taken in whole. The exchange is tested for null
            // first, as it may not be there.
            KAVLO_TRY_VERIFY(m_server->exchange() && m_server->exchange()->itemCounter() == 1);
            phone.socket.abort();
            KAVLO_TRY_VERIFY(!m_server->exchange());
            QCOMPARE(m_server->state(), State::Idle);
        }
        // The workers must have finished before anything is checked. The short run of the event
        // loop that follows then lets a result handed back to this thread be delivered; without
        // both, the checks for absence would pass simply by being too early.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(kWaitMs));
        QTest::qWait(50);
        QVERIFY(!item(QStringLiteral("LEFT")));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("LP.JPG"))));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("appdatafile.json"))));
        QVERIFY(!logHas(QStringLiteral("Saved item")));

        Phone again;
        QVERIFY(again.startExchange(port()));
        again.send(framed(message));
        QVERIFY(again.receiveAck());
        QVERIFY(item(QStringLiteral("LEFT")));
        QVERIFY(QFileInfo::exists(path(QStringLiteral("LP.JPG"))));
    }

    void anotherPhoneWhileOneIsOpenIsTurnedAway()
    {
        Phone first;
        QVERIFY(first.startExchange(port()));
        const QByteArray bytes = framed(itemMessage(QStringLiteral("ONE"), QStringLiteral("First's")));
        // These 20 bytes are the header and 12 bytes of the payload, enough to bring the server
        // into the middle of an item.
        first.send(bytes.left(20));
        KAVLO_TRY_COMPARE(m_server->state(), State::ReadingItem);

        Phone second;
        QVERIFY(second.connectTo(port(), QHostAddress(QStringLiteral("127.0.0.2"))));
        // Sent at once, without waiting for a packet, so that a complete item is on its way. It
        // has the same ID as the first phone's, and none of it may end up in the exchange that is
        // open.
        second.send(le64(QVBonjourServer::bjCmdSendNew) + bytes);
        QVERIFY(second.waitClosed());
        QCOMPARE(second.socket.bytesAvailable(), 0);
        QVERIFY(logHas(QStringLiteral("Busy with the exchange of 127.0.0.1: Disconnecting ... 127.0.0.2")));

        // The first exchange goes on untouched.
        QCOMPARE(m_server->state(), State::ReadingItem);
        // The exact remainder of the frame completes the item, which works only if the second
        // connection left the first one's buffer and expected size alone.
        first.send(bytes.mid(20));
        QVERIFY(first.receiveAck());
        QCOMPARE(m_store->appData->assetscat.size(), 1);
        first.send(le64(0));
        QVERIFY(first.waitClosed());

        Phone third;
        QVERIFY(third.startExchange(port()));
    }

    // A phone whose network dropped, or whose app was stopped, mid-sync often leaves its connection
    // open here without a word; when it connects again, the new connection is served at once and
    // the abandoned one goes, with its unfinished item.
    void phoneThatConnectsAgainReplacesItsAbandonedConnection_data()
    {
        // The value -1 selects a different path in the test, one that stops after the packet. A
        // value of 30 means the header and 22 bytes of the item.
        QTest::addColumn<int>("sentBeforeLeaving"); // bytes of the item framing sent; -1: not even the command
        QTest::newRow("before its command") << -1;
        QTest::newRow("in the middle of an item") << 30;
    }
    void phoneThatConnectsAgainReplacesItsAbandonedConnection()
    {
        QFETCH(int, sentBeforeLeaving);
        const QByteArray bytes = framed(itemMessage(QStringLiteral("AGAIN"), QStringLiteral("Sent again")));
        Phone abandoned;
        if (sentBeforeLeaving < 0) {
            QVERIFY(abandoned.connectTo(port()));
            QVERIFY(abandoned.receivePacket());
            KAVLO_TRY_COMPARE(m_server->state(), State::AwaitingCommand);
        } else {
            QVERIFY(abandoned.startExchange(port()));
            abandoned.send(bytes.left(sentBeforeLeaving));
            KAVLO_TRY_COMPARE(m_server->state(), State::ReadingItem);
        }

        // The abandoned socket is still open on its side. The server has to conclude from the
        // address alone that it was given up.
        Phone again;
        QVERIFY(again.startExchange(port()));
        again.send(bytes);
        QVERIFY(again.receiveAck());
        QVERIFY(abandoned.waitClosed());
        QCOMPARE(abandoned.socket.bytesAvailable(), 0);
        QVERIFY(logHas(QStringLiteral("127.0.0.1 connected again: Disconnecting")));
        // The abandoned half and the full repeat carry the same ID; one item shows that nothing of
        // the half was kept or joined to the new bytes.
        QCOMPARE(m_store->appData->assetscat.size(), 1);
        QCOMPARE(item(QStringLiteral("AGAIN"))->Name, QStringLiteral("Sent again"));
        again.send(le64(0));
        QVERIFY(again.waitClosed());
        KAVLO_TRY_COMPARE(m_server->state(), State::Idle);
    }

    // One row for each place where a peer can fall silent. In the last, 100 bytes are announced
    // and 5 are sent. The unknown command leaves the state as it was, so it cannot be used to get
    // further or to draw an answer.
    void silentPeerIsCutAfterTheIdleTime_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<State>("state");
        QTest::newRow("never sends the command") << QByteArray() << State::AwaitingCommand;
        QTest::newRow("unknown command gets no answer") << le64(0xABCD) << State::AwaitingCommand;
        QTest::newRow("stops in the middle of an item") << le64(QVBonjourServer::bjCmdSendNew) + le64(100) + "{\"ID\""
                                                        << State::ReadingItem;
    }
    void silentPeerIsCutAfterTheIdleTime()
    {
        QFETCH(QByteArray, sent);
        QFETCH(State, state);
        // Shortened to 400 ms, which the log shows as 0.4 s, and set before the phone connects so
        // that it holds for the whole connection.
        m_server->setIdleTimeout(400);
        Phone phone;
        QVERIFY(phone.connectTo(port()));
        QVERIFY(phone.receivePacket());
        phone.send(sent);
        KAVLO_TRY_COMPARE(m_server->state(), state);
        // In this row alone an acknowledgement is due. It has to be read before staysQuiet, which
        // expects that nothing has come back.
        if (sent.startsWith(le64(QVBonjourServer::bjCmdSendNew)))
            QVERIFY(phone.receiveAck());
        QVERIFY(phone.staysQuiet(*m_server));
        QVERIFY(phone.waitClosed());
        QVERIFY(logHas(QStringLiteral("Idle for 0.4 s: Disconnecting")));
        QCOMPARE(m_server->state(), State::Idle);

        // The server handles one exchange at a time, so a silent peer that was not cut would keep
        // it occupied. This proves that it is free again.
        Phone next;
        QVERIFY(next.startExchange(port()));
    }

    // A peer that sends a byte now and then never goes idle, but its item must still come whole in
    // time: the base plus a share for every MiB announced.
    void tricklingPeerIsCutAtTheItemDeadline_data()
    {
        QTest::addColumn<qint32>("size");
        QTest::addColumn<QString>("deadline");
        // The deadline is 400 ms plus 300 ms for each MiB, and 100 bytes already count as one: 400
        // + 300 = 700 ms. Three MiB give 400 + 3 x 300 = 1300 ms.
        QTest::newRow("small item") << qint32(100) << QStringLiteral("0.7 s");
        QTest::newRow("three MiB") << qint32(3 << 20) << QStringLiteral("1.3 s");
    }
    void tricklingPeerIsCutAtTheItemDeadline()
    {
        QFETCH(qint32, size);
        QFETCH(QString, deadline);
        // The idle time has to be well above the 100 ms between bytes. Otherwise the idle rule
        // could cut the peer first and the item deadline would not be tested.
        m_server->setIdleTimeout(1000);
        m_server->setItemDeadline(400, 300);
        Phone phone;
        QVERIFY(phone.startExchange(port()));
        phone.send(le64(quint64(size)));
        QElapsedTimer clock;
        clock.start();
        // At one byte each 100 ms even the small item would need about 10 s, far beyond its 0.7 s.
        // The limit on the clock ends the loop if the server never cuts the connection, and the
        // check below then fails.
        while (phone.socket.state() == QAbstractSocket::ConnectedState && clock.elapsed() < 10000) {
            phone.send(QByteArray(1, 'x'));
            QTest::qWait(100); // the trickle's pace: a byte well inside the idle timeout each time
        }
        QVERIFY(phone.waitClosed());
        QVERIFY(logHas(QStringLiteral("not received whole in %1").arg(deadline)));
        QVERIFY(!logHas(QStringLiteral("Idle for")));
        QCOMPARE(m_server->state(), State::Idle);
        QVERIFY(!m_server->exchange()); // the partial item went with it

        // The deadline is per item: one that comes whole in time is stored, and the next waits anew.
        Phone next;
        QVERIFY(next.startExchange(port()));
        next.send(framed(itemMessage(QStringLiteral("T1"), QStringLiteral("In time"))));
        QVERIFY(next.receiveAck());
        QTest::qWait(500); // longer than an item's deadline, with no item under way: nothing is cut
        next.send(framed(itemMessage(QStringLiteral("T2"), QStringLiteral("Also in time"))));
        QVERIFY(next.receiveAck());
        QVERIFY(item(QStringLiteral("T2")));
    }

    // The lock ends the open exchange; an item that comes after it is neither stored nor
    // acknowledged, so the phone keeps it for the next sync.
    void lockEndsTheExchangeAndALaterItemIsNotStored_data()
    {
        // In the first row the server is told of the lock and hangs up by itself. In the second
        // nobody tells it, so it has to ask isLocked before it stores the item that completes.
        QTest::addColumn<bool>("toldOfTheLock");
        QTest::newRow("the shell ends the exchange") << true;
        QTest::newRow("an item arrives while locked") << false;
    }
    void lockEndsTheExchangeAndALaterItemIsNotStored()
    {
        QFETCH(bool, toldOfTheLock);
        bool locked = false;
        // The callback reads the local variable by reference, so setting it later in the test
        // changes the server's view in the middle of an open exchange.
        m_server->isLocked = [&locked] { return locked; };
        Phone phone;
        QVERIFY(phone.startExchange(port()));
        phone.send(framed(itemMessage(QStringLiteral("BEFORE"), QStringLiteral("Stored"))));
        QVERIFY(phone.receiveAck());
        // Half an item is in when the lock comes on.
        const QByteArray after = framed(itemMessage(QStringLiteral("AFTER"), QStringLiteral("Locked out")));
        phone.send(after.left(30));
        KAVLO_TRY_COMPARE(m_server->state(), State::ReadingItem);

        locked = true;
        if (toldOfTheLock) {
            m_server->endExchangeForLock();
            QVERIFY(logHas(QStringLiteral("The app is locked: Disconnecting")));
        }
        phone.send(after.mid(30));
        QVERIFY(phone.waitClosed());
        QCOMPARE(phone.socket.bytesAvailable(), 0);
        QCOMPARE(m_server->state(), State::Idle);
        QVERIFY(item(QStringLiteral("BEFORE")));
        QVERIFY(!item(QStringLiteral("AFTER")));
        QCOMPARE(dataFile().value("a_cat").toArray().size(), 1);
        // Searches the entire saved text, so the ID would be noticed anywhere in the file and not
        // just in the list of items.
        QVERIFY(!QString::fromUtf8(QJsonDocument(dataFile()).toJson()).contains(QStringLiteral("AFTER")));
    }

    // A restore puts another data set in place: an item the phone sends while it runs, or whose
    // save ends after the restore landed, would be acknowledged and then be gone. It is neither
    // kept nor acknowledged, so the phone sends it again; no phone is let in while it runs.
    void restoreLeavesThePhonesItemForItsNextSync_data()
    {
        QTest::addColumn<bool>("landsDuringTheSave");
        QTest::newRow("the item arrives while the restore runs") << false;
        QTest::newRow("the restore lands while the item is saved") << true;
    }
    void restoreLeavesThePhonesItemForItsNextSync()
    {
        QFETCH(bool, landsDuringTheSave);
        // The backup is taken while the data set is still empty. Restoring it therefore removes
        // whatever the sync stored in the meantime, which makes a premature acknowledgement
        // visible as a lost item.
        const QString archive = m_root->path() + QStringLiteral("/before.zip");
        QVERIFY(!m_store->backupToFilePath(archive));
        Phone phone;
        QVERIFY(phone.startExchange(port()));

        // Serves as the identity under which the callback is registered, and is handed back below
        // to remove it before the final sync makes its own posts.
        QObject observer;
        bool restored = false;
        if (landsDuringTheSave) {
            // The item's save has ended and told the screens; the restore comes in before the
            // phone has its answer.
            ZRNotificationCenter::defaultCenter().addObserver(
                ZRNotification::dataReFetched, &observer, [this, &archive, &restored](const QVariant &) {
                    // The flag is set before the restore begins, so further posts of this
                    // notification, including one made during the restore itself, do not start
                    // another restore.
                    if (!std::exchange(restored, true))
                        QVERIFY(!m_store->restoreFromFilePath(archive));
                });
        } else {
            // Here just the flag is raised and no restore takes place; it is what the server goes
            // by when it refuses items and new phones.
            m_store->setRestoreInProgress(true);
        }
        const QByteArray late = framed(itemMessage(QStringLiteral("LATE"), QStringLiteral("Sent during a restore")));
        phone.send(late);
        QVERIFY(phone.waitClosed());
        QCOMPARE(phone.socket.bytesAvailable(), 0);
        QVERIFY(!logHas(QStringLiteral("Wrote Payload ACK")));
        QVERIFY(!item(QStringLiteral("LATE")));
        // Confirms that each row took its own path. If the save had never posted its notification,
        // the second row would pass without a restore having happened.
        QCOMPARE(restored, landsDuringTheSave);

        if (!landsDuringTheSave) {
            Phone another;
            QVERIFY(another.connectTo(port()));
            QVERIFY(another.waitClosed());
            QCOMPARE(another.socket.bytesAvailable(), 0);
            QVERIFY(logHas(QStringLiteral("A restore is replacing the data set: Disconnecting")));
            m_store->setRestoreInProgress(false);
        }
        ZRNotificationCenter::defaultCenter().removeObserver(&observer);

        // The next sync brings it into the restored data set.
        Phone again;
        QVERIFY(again.startExchange(port()));
        again.send(late);
        QVERIFY(again.receiveAck());
        QVERIFY(item(QStringLiteral("LATE")));
        // One item in the file: the restored set was empty, and the first attempt left nothing in
        // it.
        QCOMPARE(dataFile().value("a_cat").toArray().size(), 1);
    }

    // Asked about before a restore began and allowed while it runs, a phone is not served either.
    void phoneAllowedWhileARestoreRunsGetsNoPacket()
    {
        // With the setting gone, the phone has to wait for an answer, which opens the gap in which
        // the restore can begin.
        QSettings().remove(QVBonjourServer::kTrustLoopbackKey);
        QSignalSpy asked(m_server.get(), &QVBonjourServer::peerTrustRequested);
        Phone phone;
        QVERIFY(phone.connectTo(port()));
        KAVLO_TRY_COMPARE(asked.size(), 1);
        // Raised after the question and before the answer. The check made when the phone connected
        // is out of date by then, so the server has to look again once the phone is allowed.
        m_store->setRestoreInProgress(true);
        // The first argument of the signal identifies the question, and the answer must carry it
        // back.
        m_server->answerPeerTrust(asked.at(0).at(0).value<quint64>(), QVBonjourServer::PeerTrust::AllowOnce);
        QVERIFY(phone.waitClosed());
        QCOMPARE(phone.socket.bytesAvailable(), 0);
        QVERIFY(logHas(QStringLiteral("A restore is replacing the data set: Disconnecting")));
        m_store->setRestoreInProgress(false);
    }

    void commLogKeepsItsNewestLines()
    {
        for (int i = 0; i < QVBonjourServer::kCommLogMaxLines + 250; ++i)
            m_server->logMessage(QStringLiteral("line %1").arg(i));
        QCOMPARE(log().size(), QVBonjourServer::kCommLogMaxLines);
        QCOMPARE(log().first(), QStringLiteral("line 250\n"));
        QCOMPARE(log().last(), QStringLiteral("line %1\n").arg(QVBonjourServer::kCommLogMaxLines + 249));
    }

    // A name and refused photo IDs of megabytes: the item is stored whole, and the log sheet gets
    // lines it can lay out, each with its start and its end and no character cut in half.
    void hugeFieldsFromThePhoneLeaveTheLogReadable()
    {
        // 4 << 20 is 4194304 characters, far beyond what one log line may hold, while the item
        // itself must keep all of them.
        const QString name = QString(4 << 20, QLatin1Char('N'));
        const QString camera = QString::fromUtf8("\U0001F4F7");
        // Two IDs a character apart: the cut falls on either half of a surrogate pair.
        const QString runOfCameras = camera.repeated(1 << 18);
        Phone phone;
        QVERIFY(phone.startExchange(port()));
        // The leading "../" gets both IDs refused, and a refusal quotes the ID in the log. A
        // camera takes two code units, so the extra x moves each pair by one; a cut at a fixed
        // position would split a pair in one of the two lines.
        phone.send(framed(itemMessage(QStringLiteral("BIG"), name,
                                      {photo(QStringLiteral("../") + runOfCameras, jpeg(8, 8)),
                                       photo(QStringLiteral("../x") + runOfCameras, jpeg(8, 8))})));
        QVERIFY(phone.receiveAck());
        QCOMPARE(item(QStringLiteral("BIG"))->Name, name);
        QVERIFY(m_store->appData->documents.isEmpty());

        // True if each high surrogate is followed by a low one and each low one preceded by a high
        // one. The bounds are tested first, so a lone half at either end of the line counts as
        // broken.
        const auto wholeCharacters = [](const QString &line) {
            for (qsizetype i = 0; i < line.size(); ++i) {
                if (line.at(i).isHighSurrogate() && !(i + 1 < line.size() && line.at(i + 1).isLowSurrogate()))
                    return false;
                if (line.at(i).isLowSurrogate() && !(i > 0 && line.at(i - 1).isHighSurrogate()))
                    return false;
            }
            return true;
        };
        QStringList saved;
        QStringList skipped;
        for (const QString &line : log()) {
            // The limit applies to the text, and the extra one allows for the line break at its
            // end.
            QVERIFY2(line.size() <= QVBonjourServer::kCommLogMaxLineChars + 1, qPrintable(line.left(60)));
            QVERIFY2(wholeCharacters(line), qPrintable(line.left(60)));
            if (line.startsWith(QStringLiteral("    Saved item NNNN")))
                saved << line;
            if (line.startsWith(QStringLiteral("    [305] Skipped a photo whose ID is not a plain file name: \"../")))
                skipped << line;
        }
        QCOMPARE(saved.size(), 1);
        // The ID stands at the end of the line, so it is still there after shortening; what was
        // left out came from the middle, as the note about missing characters confirms.
        QVERIFY(saved.first().endsWith(QStringLiteral("NNNN-BIG\n")));
        QVERIFY(saved.first().contains(QStringLiteral(" characters left out")));
        QCOMPARE(skipped.size(), 2);
        for (const QString &line : skipped)
            QVERIFY(line.endsWith(camera + camera + QStringLiteral("\"\n")));
        QVERIFY(logHas(QStringLiteral("    Wrote Payload ACK")));
    }

    // Served and remembered are separate results: allowing once lets the phone in without storing
    // its address, and just the lasting answer puts it on the trusted list.
    void untrustedPeerWaitsForTheUsersAnswer_data()
    {
        QTest::addColumn<QVBonjourServer::PeerTrust>("answer");
        QTest::addColumn<bool>("served");
        QTest::addColumn<bool>("remembered");
        QTest::newRow("allow once") << QVBonjourServer::PeerTrust::AllowOnce << true << false;
        QTest::newRow("allow always") << QVBonjourServer::PeerTrust::AllowAlways << true << true;
        QTest::newRow("deny") << QVBonjourServer::PeerTrust::Deny << false << false;
    }
    void untrustedPeerWaitsForTheUsersAnswer()
    {
        QFETCH(QVBonjourServer::PeerTrust, answer);
        QFETCH(bool, served);
        QFETCH(bool, remembered);
        // Absent, the setting does not trust this computer's peers.
        QSettings().remove(QVBonjourServer::kTrustLoopbackKey);
        // The spy exists before the phone connects, so the first question cannot be missed.
        // Argument 0 is the number of the question and argument 1 the peer's address.
        QSignalSpy asked(m_server.get(), &QVBonjourServer::peerTrustRequested);

        Phone phone;
        QVERIFY(phone.connectTo(port()));
        KAVLO_TRY_COMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).at(1).toString(), QStringLiteral("127.0.0.1"));
        QVERIFY(phone.staysQuiet(*m_server));                   // nothing sent before the answer
        phone.send(le64(QVBonjourServer::bjCmdSendNew));
        QVERIFY(phone.staysQuiet(*m_server));

        m_server->answerPeerTrust(asked.at(0).at(0).value<quint64>(), answer);
        if (served) {
            QVERIFY(phone.receivePacket());
            QVERIFY(phone.receiveAck());               // the early command is read after the packet
        } else {
            QVERIFY(phone.waitClosed());
            QCOMPARE(phone.socket.bytesAvailable(), 0);
        }
        QCOMPARE(QVBonjourServer::trustedPeers().contains(QStringLiteral("127.0.0.1")), remembered);

        // Ends the first connection in all three rows, so that the second visit starts from an
        // idle server.
        phone.socket.abort();
        KAVLO_TRY_COMPARE(m_server->state(), State::Idle);
        Phone again;
        QVERIFY(again.connectTo(port()));
        // A remembered phone gets its packet at once and the count of questions stays at 1. After
        // a single permission or a refusal the same address is asked about again, so a refusal is
        // not remembered either.
        if (remembered) {
            QVERIFY(again.receivePacket());
            QCOMPARE(asked.size(), 1);
        } else {
            KAVLO_TRY_COMPARE(asked.size(), 2);
        }
    }

    void peerThatLeavesBeforeTheAnswerWithdrawsTheQuestion()
    {
        // Here the setting is present and false, which has the same effect as its absence in the
        // other tests.
        QSettings().setValue(QVBonjourServer::kTrustLoopbackKey, false);
        QSignalSpy asked(m_server.get(), &QVBonjourServer::peerTrustRequested);
        QSignalSpy ended(m_server.get(), &QVBonjourServer::peerTrustRequestEnded);
        {
            Phone phone;
            QVERIFY(phone.connectTo(port()));
            KAVLO_TRY_COMPARE(asked.size(), 1);
        }
        KAVLO_TRY_COMPARE(ended.size(), 1);
        // Both signals carry the same number, so whoever shows the question knows which one to
        // take down.
        QCOMPARE(ended.at(0).at(0), asked.at(0).at(0));

        // A late answer to it lets nobody in, not even the next peer.
        Phone next;
        QVERIFY(next.connectTo(port()));
        KAVLO_TRY_COMPARE(asked.size(), 2);
        // The number belongs to the phone that left, although another is waiting now. The lasting
        // answer is used because it would leave a trace in the trusted list if it were applied to
        // anyone.
        m_server->answerPeerTrust(asked.at(0).at(0).value<quint64>(), QVBonjourServer::PeerTrust::AllowAlways);
        QVERIFY(next.staysQuiet(*m_server));
        QVERIFY(QVBonjourServer::trustedPeers().isEmpty());
    }

    void untrustedPeerThatKeepsSendingIsStillCutAtTheIdleTime()
    {
        // Bytes before the answer do not keep the question open: the exchange is the only one,
        // and every other phone is turned away while it lasts.
        QSettings().remove(QVBonjourServer::kTrustLoopbackKey);
        m_server->setIdleTimeout(400);
        QSignalSpy asked(m_server.get(), &QVBonjourServer::peerTrustRequested);
        QSignalSpy ended(m_server.get(), &QVBonjourServer::peerTrustRequestEnded);
        Phone phone;
        QVERIFY(phone.connectTo(port()));
        KAVLO_TRY_COMPARE(asked.size(), 1);
        QElapsedTimer clock;
        clock.start();
        // The bytes come faster than the 400 ms idle time, so if each of them restarted the timer
        // the connection would stay open. The 10 s limit then ends the loop, and the check after
        // it fails.
        while (phone.socket.state() == QAbstractSocket::ConnectedState && clock.elapsed() < 10000) {
            phone.send(QByteArray(1, 'x'));
            QTest::qWait(100); // the trickle's pace: a byte well inside the idle timeout each time
        }
        // Cut while it still sent, not once it stopped.
        QVERIFY(phone.socket.state() != QAbstractSocket::ConnectedState);
        QVERIFY(phone.waitClosed());
        QCOMPARE(phone.socket.bytesAvailable(), 0);
        QVERIFY(logHas(QStringLiteral("Idle for 0.4 s: Disconnecting")));
        KAVLO_TRY_COMPARE(ended.size(), 1);
        QCOMPARE(ended.at(0).at(0), asked.at(0).at(0));

        Phone next;
        QVERIFY(next.connectTo(port()));
        // A second question shows that the first one no longer occupies the server and that a new
        // phone gets its turn.
        KAVLO_TRY_COMPARE(asked.size(), 2);
    }

    void refusedWhileLockedOrSwitchedOff()
    {
        bool locked = true;
        m_server->isLocked = [&locked] { return locked; };
        Phone whileLocked;
        QVERIFY(whileLocked.connectTo(port()));
        QVERIFY(whileLocked.waitClosed());
        QCOMPARE(whileLocked.socket.bytesAvailable(), 0);
        QVERIFY(logHas(QStringLiteral("The app is locked: Disconnecting")));

        // The same server and the same address are accepted as soon as the lock is off: a refusal
        // applies to one connection and leaves no mark.
        locked = false;
        Phone unlocked;
        QVERIFY(unlocked.startExchange(port()));
        unlocked.send(le64(0));
        QVERIFY(unlocked.waitClosed());

        // Turned off in the settings of another window: refused at once, even before the listener goes.
        QSettings().setValue(QVBonjourServer::kSyncEnabledKey, false);
        Phone whileOff;
        QVERIFY(whileOff.connectTo(port()));
        QVERIFY(whileOff.waitClosed());
        QCOMPARE(whileOff.socket.bytesAvailable(), 0);
        QVERIFY(logHas(QStringLiteral("Sync is turned off: Disconnecting")));
    }

    void withoutAPacketTheConnectionIsClosed()
    {
        auto unwritable = std::make_shared<QV_InventoryItem>();
        unwritable->ID = QStringLiteral("NAN");
        // JSON has no way to write NaN, so this one price keeps the whole packet from being built.
        // The connection is closed rather than sending a packet with something missing.
        unwritable->purchasePrice = std::numeric_limits<double>::quiet_NaN();
        m_store->appData->assetscat.append(unwritable);
        Phone phone;
        QVERIFY(phone.connectTo(port()));
        QVERIFY(phone.waitClosed());
        QCOMPARE(phone.socket.bytesAvailable(), 0);
        QVERIFY(logHas(QStringLiteral("didAcceptNewSocket:Disconnecting ... CON ")));
        QCOMPARE(m_server->state(), State::Idle);
    }

    void unreadDataFileIsNotServed()
    {
        // An empty packet in place of an unreadable data set could tell the phone everything went.
        const QString folder = m_root->path() + QStringLiteral("/broken");
        QVERIFY(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/appdatafile.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{ not json");
        file.close();
        ZRData broken(folder);
        // Here the optional does hold an error, which confirms that the store is in the failed
        // state the test needs.
        QVERIFY(broken.getApplicationData().has_value());
        // A second server beside the one from init(), with its own listener and log. The test has
        // to use its serverPort() and commLogArray, as the helpers of this class look at m_server.
        QVBonjourServer server(broken);
        server.setPublishesService(false);
        server.setListenAddress(QHostAddress::LocalHost);
        server.startBroadCasting();

        Phone phone;
        QVERIFY(phone.connectTo(server.serverPort()));
        QVERIFY(phone.waitClosed());
        QCOMPARE(phone.socket.bytesAvailable(), 0);
        QVERIFY(server.commLogArray->last().contains(QStringLiteral("The data set is not loaded: Disconnecting")));
    }

    void switchingSyncOffEndsTheExchangeAndStopsListening()
    {
        Phone phone;
        QVERIFY(phone.startExchange(port()));
        // A single call has three effects, checked below: the open exchange ends, the listener
        // closes, and the choice is stored in the settings.
        m_server->setSyncEnabled(false);
        QVERIFY(phone.waitClosed());
        QVERIFY(!m_server->isListening());
        QCOMPARE(QSettings().value(QVBonjourServer::kSyncEnabledKey).toBool(), false);

        // Off at start: nothing listens.
        QVBonjourServer offAtStart(*m_store);
        // No listen address is set, because this server must not open a listener at all. It reads
        // the setting that the call above stored.
        offAtStart.setPublishesService(false);
        offAtStart.startBroadCasting();
        QVERIFY(!offAtStart.isListening());

        m_server->setSyncEnabled(true);
        QVERIFY(m_server->isListening());
        Phone again;
        // The port is asked for again, since the listener was opened anew.
        QVERIFY(again.startExchange(m_server->serverPort()));
    }

    void listenerThatCannotStartIsLogged()
    {
        QVBonjourServer server(*m_store);
        server.setPublishesService(false);
        // An address this machine does not have (TEST-NET-1): binding fails, nothing is sent.
        server.setListenAddress(QHostAddress(QStringLiteral("192.0.2.1")));
        server.startBroadCasting();
        QVERIFY(!server.isListening());
        // The log exists although starting failed, so the reason can be shown to the user.
        QVERIFY(server.commLogArray);
        // Compares just the beginning, as the error that follows may read differently from one
        // system to another.
        QVERIFY(server.commLogArray->last().startsWith(QStringLiteral("Unable to create socket. Error ")));
    }

    void logExistsOnlyOnceStarted()
    {
        QVBonjourServer server(*m_store);
        // There is no log before the start, and the message is discarded, not kept for later.
        server.logMessage(QStringLiteral("dropped"));
        QVERIFY(!server.commLogArray);
        server.setPublishesService(false);
        server.setListenAddress(QHostAddress::LocalHost);
        server.startBroadCasting();
        server.logMessage(QStringLiteral("kept"));
        // Exactly one line: the early message did not turn up afterwards, and a start that
        // succeeds writes nothing of its own.
        QCOMPARE(*server.commLogArray, QStringList({"kept\n"}));
    }
};

// The generated moc code is included below because the class with Q_OBJECT is declared in this
// source file and not in a header; without it the test class would not link.
KAVLO_TEST_GUILESS_MAIN(tst_QVBonjourServer)
#include "tst_QVBonjourServer.moc"
