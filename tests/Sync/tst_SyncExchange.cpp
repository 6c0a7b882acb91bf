// The exchange over an in-process pipe instead of a socket: the framing and the storing need no
// network, and the phone's side sees exactly the bytes written.

#include "HeldWorkers.h"
#include "Model/ImportModel.h"
#include "Model/ZRData.h"
#include "PipeEnd.h"
#include "Sync/Formats/SYNC_Records.h"
#include "Sync/ZRSyncExchange.h"
#include "TestSupport.h"
#include "TestWait.h"

#include <QIODevice>
#include <QMutexLocker>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

QByteArray le64(quint64 value)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray itemMessage(const QString &id, const QString &name, const QByteArray &photoBytes = QByteArray())
{
    BACKSYNC_InventoryItem item;
    item.ID = id;
    item.Name = name;
    if (!photoBytes.isEmpty()) {
        auto photo = std::make_shared<BACKSYNC_InventoryPhoto>();
        photo->ID = id + QStringLiteral("-PHOTO");
        photo->imageData.bytes = photoBytes;
        item.photos.append(photo);
    }
    return item.toJSON();
}

QByteArray framed(const QByteArray &message)
{
    return le64(quint64(message.size())) + message;
}

// The lines of an item's way through the exchange: received, decoded (stored or refused),
// acknowledged, and the end; without the framing's lines around them.
QStringList itemSteps(const QStringList &log)
{
    QStringList steps;
    for (const QString &line : log) {
        const QString step = line.trimmed();
        if (step.startsWith(QStringLiteral("Received full payload")) || step.startsWith(QStringLiteral("Saved item"))
            || step.startsWith(QStringLiteral("[32")) || step == QStringLiteral("Wrote Payload ACK")
            || step.startsWith(QStringLiteral("Disconnecting")))
            steps << step;
    }
    return steps;
}

} // namespace

class tst_SyncExchange : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<ZRData> m_store;
    PipeEnd m_computer;
    PipeEnd m_phone;
    QStringList m_log;

    QByteArray readExactly(qint64 count)
    {
        if (!kavlo::test::waitUntil([&] { return m_phone.bytesAvailable() >= count; }, 5000))
            return {};
        return m_phone.read(count);
    }

    // The phone takes the packet and sends the command, which is acknowledged: items come next.
    void startItems(ZRSyncExchange &exchange)
    {
        exchange.begin();
        const QByteArray length = readExactly(8);
        QCOMPARE(length.size(), 8);
        readExactly(qint64(qFromLittleEndian<quint64>(length.constData())));
        KAVLO_TRY_COMPARE(exchange.state(), ZRSyncExchange::State::AwaitingCommand);
        m_phone.write(le64(ZRSyncExchange::bjCmdSendNew));
        QCOMPARE(qFromLittleEndian<quint64>(readExactly(8).constData()), ZRSyncExchange::bjAck);
    }

    // Every file of the data folder, the data file and photos alike.
    QStringList dataFolderFiles() const { return QDir(m_store->dataFolder()).entryList(QDir::Files); }

    // The phone takes the packet and sends one new item; the exchange ends having acknowledged
    // the command only, never the item.
    void sendItemUnacknowledged(ZRSyncExchange &exchange, const QString &id, const QString &name)
    {
        QSignalSpy finished(&exchange, &ZRSyncExchange::finished);
        exchange.begin();
        const QByteArray length = readExactly(8);
        QCOMPARE(length.size(), 8);
        readExactly(qint64(qFromLittleEndian<quint64>(length.constData())));
        const QByteArray item = itemMessage(id, name);
        m_phone.write(le64(ZRSyncExchange::bjCmdSendNew) + le64(quint64(item.size())) + item);
        KAVLO_TRY_COMPARE(finished.size(), 1);
        QCOMPARE(readExactly(8).size(), 8); // the command's acknowledgement only
        QTest::qWait(50); // time for an item's acknowledgement that must not come
        QCOMPARE(m_phone.bytesAvailable(), 0);
    }

private Q_SLOTS:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<ZRData>(m_root->path() + QStringLiteral("/kavlo"));
        QVERIFY(!m_store->getApplicationData().has_value());
        PipeEnd::join(m_computer, m_phone);
        m_log.clear();
    }

    void cleanup()
    {
        m_phone.readAll();
        m_computer.readAll();
        // A test that failed with an item's save still on a worker: the store goes once it is over.
        QVERIFY(kavlo::test::waitUntil([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }));
        m_store.reset();
        m_root.reset();
    }

    void wholeExchangeOverAPipe()
    {
        auto stored = std::make_shared<QV_InventoryItem>();
        stored->ID = QStringLiteral("OLD");
        stored->Name = QStringLiteral("Piano");
        m_store->appData->assetscat.append(stored);

        ZRSyncExchange exchange(*m_store, m_computer, [this](const QString &line) { m_log << line; });
        QSignalSpy finished(&exchange, &ZRSyncExchange::finished);
        QCOMPARE(exchange.state(), ZRSyncExchange::State::Idle);
        QTest::qWait(20);
        QCOMPARE(m_phone.bytesAvailable(), 0); // nothing before begin()

        exchange.begin();
        QCOMPARE(exchange.state(), ZRSyncExchange::State::SendingPacket);
        const QByteArray length = readExactly(8);
        QCOMPARE(length.size(), 8);
        const QByteArray packet = readExactly(qint64(qFromLittleEndian<quint64>(length.constData())));
        QVERIFY(packet.contains("Piano"));
        KAVLO_TRY_COMPARE(exchange.state(), ZRSyncExchange::State::AwaitingCommand);

        m_phone.write(le64(ZRSyncExchange::bjCmdSendNew));
        QCOMPARE(qFromLittleEndian<quint64>(readExactly(8).constData()), ZRSyncExchange::bjAck);
        QCOMPARE(exchange.state(), ZRSyncExchange::State::AwaitingItemHeader);

        // Two items in one write, the second header split from its payload.
        const QByteArray first = itemMessage(QStringLiteral("A"), QStringLiteral("Lamp"));
        const QByteArray second = itemMessage(QStringLiteral("OLD"), QStringLiteral("Grand piano"));
        m_phone.write(le64(quint64(first.size())) + first + le64(quint64(second.size())).left(3));
        QCOMPARE(qFromLittleEndian<quint64>(readExactly(8).constData()), ZRSyncExchange::bjAck);
        m_phone.write(le64(quint64(second.size())).mid(3) + second);
        QCOMPARE(qFromLittleEndian<quint64>(readExactly(8).constData()), ZRSyncExchange::bjAck);
        QCOMPARE(exchange.itemCounter(), 2);
        QCOMPARE(m_store->appData->assetscat.size(), 2);
        QCOMPARE(m_store->appData->assetscat.first()->Name, QStringLiteral("Grand piano"));
        QCOMPARE(m_store->appData->assetscat.last()->ID, QStringLiteral("A"));
        // Each acknowledgement comes after its save: the file on disk already holds both items.
        {
            ZRData reloaded(m_store->dataFolder());
            QVERIFY(!reloaded.getApplicationData().has_value());
            QCOMPARE(reloaded.appData->assetscat.size(), 2);
            QCOMPARE(reloaded.appData->assetscat.first()->Name, QStringLiteral("Grand piano"));
        }

        m_phone.write(le64(0));
        KAVLO_TRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QCOMPARE(exchange.state(), ZRSyncExchange::State::Idle);
        QCOMPARE(m_log.last(), QStringLiteral("    Disconnecting ... 2"));
        QVERIFY(m_log.contains(QStringLiteral("    [293] Ready for a NEW payload. Tag = 5. State: 6 ")));

        // Over: nothing more is read or written.
        m_phone.write(le64(ZRSyncExchange::bjCmdSendNew));
        QTest::qWait(50);
        QCOMPARE(m_phone.bytesAvailable(), 0);
        QCOMPARE(finished.size(), 1);
    }

    // An item whose payload came in two pieces, the second piece together with the next item:
    // the payload takes only its own bytes, and the next item is read from its header on.
    void anItemsTailArrivingWithTheNextItemKeepsBoth_data()
    {
        QTest::addColumn<int>("firstPiece");
        QTest::newRow("header only") << 8;
        QTest::newRow("header and a byte") << 9;
        QTest::newRow("half the payload") << -2;
        QTest::newRow("all but a byte") << -1;
    }

    void anItemsTailArrivingWithTheNextItemKeepsBoth()
    {
        QFETCH(int, firstPiece);
        ZRSyncExchange exchange(*m_store, m_computer, [this](const QString &line) { m_log << line; });
        startItems(exchange);
        if (QTest::currentTestFailed())
            return;

        const QByteArray first = itemMessage(QStringLiteral("A"), QStringLiteral("Lamp"));
        const QByteArray second = itemMessage(QStringLiteral("B"), QStringLiteral("Chair"));
        const QByteArray stream = le64(quint64(first.size())) + first + le64(quint64(second.size())) + second;
        const qsizetype cut = firstPiece == -2 ? 8 + first.size() / 2 : firstPiece == -1 ? 8 + first.size() - 1 : firstPiece;
        m_phone.write(stream.left(cut));
        m_phone.write(stream.mid(cut));
        QCOMPARE(qFromLittleEndian<quint64>(readExactly(8).constData()), ZRSyncExchange::bjAck);
        QCOMPARE(qFromLittleEndian<quint64>(readExactly(8).constData()), ZRSyncExchange::bjAck);
        QCOMPARE(exchange.itemCounter(), 2);
        QCOMPARE(m_store->appData->assetscat.size(), 2);
        QCOMPARE(m_store->appData->assetscat.first()->Name, QStringLiteral("Lamp"));
        QCOMPARE(m_store->appData->assetscat.last()->Name, QStringLiteral("Chair"));
    }

    // The packet is made on a worker from the data set as it was at begin(): the bytes the store
    // makes of it then, while the main thread goes on (a change made after begin() is not in it,
    // and holding the store's lock does not hold the packet up).
    void thePacketIsTheDataSetAsItWasAtBegin()
    {
        for (int i = 0; i < 2000; ++i) {
            auto item = std::make_shared<QV_InventoryItem>();
            item->ID = QStringLiteral("ITEM-%1").arg(i);
            item->Name = QStringLiteral("Item %1").arg(i);
            item->purchasePrice = 10.5 + i;
            m_store->appData->assetscat.append(item);
        }
        const QByteArray expected = *m_store->generateBonjourSyncPacketForIOS();
        ZRSyncExchange exchange(*m_store, m_computer, [this](const QString &line) { m_log << line; });
        exchange.begin();
        m_store->appData->assetscat.first()->Name = QStringLiteral("Renamed after begin");
        QByteArray packet;
        {
            QMutexLocker held(&m_store->storeLock());
            const QByteArray length = readExactly(8);
            QCOMPARE(length.size(), 8);
            packet = readExactly(qint64(qFromLittleEndian<quint64>(length.constData())));
        }
        QCOMPARE(packet, expected);
        KAVLO_TRY_COMPARE(exchange.state(), ZRSyncExchange::State::AwaitingCommand);
    }

    // An exchange that ends (the phone gone, a restore) before its packet is made sends nothing.
    void anExchangeEndedBeforeItsPacketSendsNothing()
    {
        {
            ZRSyncExchange exchange(*m_store, m_computer, [this](const QString &line) { m_log << line; });
            exchange.begin();
            exchange.end(true);
            QTest::qWait(100);
        }
        {
            auto exchange = std::make_unique<ZRSyncExchange>(*m_store, m_computer, [](const QString &) {});
            exchange->begin();
            exchange.reset();
            QTest::qWait(100);
        }
        QCOMPARE(m_phone.bytesAvailable(), 0);
    }

    // The save runs off the main thread; when it fails, the failure is logged, the item is not
    // acknowledged (the phone keeps it), and the data file on disk stays the old one, whole.
    void aFailedSaveIsReportedAndKeepsTheFileWhole()
    {
        QVERIFY(!m_store->saveData(false).has_value());
        QFile dataFile(m_store->dataFilePath());
        QVERIFY(dataFile.open(QIODevice::ReadOnly));
        const QByteArray before = dataFile.readAll();
        dataFile.close();
        auto unwritable = std::make_shared<QV_InventoryItem>();
        unwritable->ID = QStringLiteral("INF");
        unwritable->weight = std::numeric_limits<double>::infinity(); // JSON cannot hold it
        m_store->appData->assetscat.append(unwritable);

        ZRSyncExchange exchange(*m_store, m_computer, [this](const QString &line) { m_log << line; });
        sendItemUnacknowledged(exchange, QStringLiteral("N"), QStringLiteral("Never saved"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(std::any_of(m_log.cbegin(), m_log.cend(), [](const QString &line) {
            return line.startsWith(QStringLiteral("    Error saving the data set: ")) && line.size() > 31;
        }));
        QVERIFY(m_log.contains(QStringLiteral("    The item is not acknowledged: Disconnecting ...")));
        QVERIFY(dataFile.open(QIODevice::ReadOnly));
        QCOMPARE(dataFile.readAll(), before);
        QCOMPARE(m_store->appData->assetscat.size(), 2); // kept in memory for the next save
    }

    // Items that arrive together are decoded off the main thread one at a time: nothing of the
    // next is read before the last one's acknowledgement is written, and the phone gets the same
    // replies, in the same order, as each came: stored, unreadable (with the reader's error),
    // refused.
    void itemsSentTogetherAreDecodedAndAnsweredInTurn()
    {
        ZRSyncExchange exchange(*m_store, m_computer, [this](const QString &line) { m_log << line; });
        QSignalSpy finished(&exchange, &ZRSyncExchange::finished);
        startItems(exchange);
        if (QTest::currentTestFailed())
            return;
        const QByteArray broken("this is not json");
        QString readerError;
        QVERIFY(!ImportModel::openBackSyncFromData(broken, &readerError));
        QVERIFY(!readerError.isEmpty());
        const QByteArray first = framed(itemMessage(QStringLiteral("A"), QStringLiteral("Lamp")));
        const QByteArray stream = first + framed(broken) + framed(R"({"name":"Nameless"})")
                                  + framed(itemMessage(QStringLiteral("B"), QStringLiteral("Chair"))) + le64(0);
        m_log.clear();
        {
            HeldWorkers held;
            m_phone.write(stream);
            KAVLO_TRY_COMPARE(exchange.itemCounter(), 1);
            QTest::qWait(20);
            QCOMPARE(m_computer.bytesAvailable(), stream.size() - first.size());
            QCOMPARE(m_phone.bytesAvailable(), 0);
            QVERIFY(m_store->appData->assetscat.isEmpty());
        }
        KAVLO_TRY_COMPARE(finished.size(), 1);
        KAVLO_TRY_COMPARE(m_phone.bytesAvailable(), 4 * 8);
        QCOMPARE(m_phone.readAll(), le64(ZRSyncExchange::bjAck).repeated(4));
        QCOMPARE(itemSteps(m_log), QStringList({
            QStringLiteral("Received full payload of item# 1, ready to decode"),
            QStringLiteral("Saved item Lamp-A"),
            QStringLiteral("Wrote Payload ACK"),
            QStringLiteral("Received full payload of item# 2, ready to decode"),
            QStringLiteral("[320] Error converting input from iOS: ") + readerError,
            QStringLiteral("Wrote Payload ACK"),
            QStringLiteral("Received full payload of item# 3, ready to decode"),
            QStringLiteral("[321] Refused an item without an ID"),
            QStringLiteral("Wrote Payload ACK"),
            QStringLiteral("Received full payload of item# 4, ready to decode"),
            QStringLiteral("Saved item Chair-B"),
            QStringLiteral("Wrote Payload ACK"),
            QStringLiteral("Disconnecting ... 2"),
        }));
        QCOMPARE(m_store->appData->assetscat.size(), 2);
        QCOMPARE(m_store->appData->assetscat.first()->ID, QStringLiteral("A"));
        QCOMPARE(m_store->appData->assetscat.last()->ID, QStringLiteral("B"));
    }

    // A message of many megabytes is decoded while the event loop goes on turning: the window
    // keeps drawing, and the item is stored whole once its decoding is done.
    void theEventLoopTurnsWhileALargeItemIsDecoded()
    {
        ZRSyncExchange exchange(*m_store, m_computer, [this](const QString &line) { m_log << line; });
        startItems(exchange);
        if (QTest::currentTestFailed())
            return;
        QByteArray photoBytes(8 << 20, Qt::Uninitialized);
        char *byte = photoBytes.data();
        for (qsizetype i = 0; i < photoBytes.size(); ++i)
            byte[i] = char(i * 7 + i / 4096);
        const QByteArray message = itemMessage(QStringLiteral("BIG"), QStringLiteral("Piano"), photoBytes);
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, &ticker, [&ticks] { ++ticks; });
        {
            HeldWorkers held;
            m_phone.write(framed(message));
            KAVLO_TRY_COMPARE(exchange.itemCounter(), 1);
            ticker.start(0);
            KAVLO_TRY_VERIFY(ticks >= 20);
            QCOMPARE(exchange.state(), ZRSyncExchange::State::ReadingItem);
            QVERIFY(m_store->appData->assetscat.isEmpty());
            QCOMPARE(m_phone.bytesAvailable(), 0);
        }
        QCOMPARE(qFromLittleEndian<quint64>(readExactly(8).constData()), ZRSyncExchange::bjAck);
        const ZRM_InventoryDocumentPtr photo = m_store->getDocumentfromID(QStringLiteral("BIG-PHOTO"));
        QVERIFY(photo);
        QFile file(photo->path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == photoBytes);
    }

    // The phone goes (its exchange ended, or gone with its connection) while its item is decoded:
    // the decoded item reaches nothing, and nothing is stored, written or answered.
    void anItemDecodedAfterItsExchangeEndedIsDropped_data()
    {
        QTest::addColumn<bool>("exchangeDeleted");
        QTest::newRow("the exchange ended") << false;
        QTest::newRow("the exchange deleted") << true;
    }
    void anItemDecodedAfterItsExchangeEndedIsDropped()
    {
        QFETCH(bool, exchangeDeleted);
        auto exchange = std::make_unique<ZRSyncExchange>(*m_store, m_computer, [this](const QString &line) { m_log << line; });
        startItems(*exchange);
        if (QTest::currentTestFailed())
            return;
        const QStringList filesBefore = dataFolderFiles();
        {
            HeldWorkers held;
            m_phone.write(framed(itemMessage(QStringLiteral("GONE"), QStringLiteral("Lamp"), QByteArray(4096, 'j'))));
            KAVLO_TRY_COMPARE(exchange->itemCounter(), 1);
            if (exchangeDeleted)
                exchange.reset();
            else
                exchange->end(true);
        }
        QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
        QTest::qWait(50);
        QCOMPARE(m_phone.bytesAvailable(), 0);
        QVERIFY(m_store->appData->assetscat.isEmpty());
        QVERIFY(m_store->appData->documents.isEmpty());
        QCOMPARE(dataFolderFiles(), filesBefore);
        QVERIFY(m_log.filter(QStringLiteral("Saved item")).isEmpty());
    }

    void lockedExchangeStoresNothing()
    {
        ZRSyncExchange exchange(*m_store, m_computer, [this](const QString &line) { m_log << line; });
        exchange.isLocked = [] { return true; };
        sendItemUnacknowledged(exchange, QStringLiteral("L"), QStringLiteral("Behind the lock"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_store->appData->assetscat.isEmpty());
    }
};

KAVLO_TEST_GUILESS_MAIN(tst_SyncExchange)
#include "tst_SyncExchange.moc"
