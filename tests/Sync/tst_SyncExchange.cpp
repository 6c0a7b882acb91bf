// The exchange over an in-process pipe instead of a socket: the framing and the storing need no
// network, and the phone's side sees exactly the bytes written.

#include "Model/ZRData.h"
#include "PipeEnd.h"
#include "Sync/Formats/SYNC_Records.h"
#include "Sync/ZRSyncExchange.h"
#include "TestSupport.h"
#include "TestWait.h"

#include <QIODevice>
#include <QMutexLocker>
#include <QSignalSpy>
#include <QTemporaryDir>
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

QByteArray itemMessage(const QString &id, const QString &name)
{
    BACKSYNC_InventoryItem item;
    item.ID = id;
    item.Name = name;
    return item.toJSON();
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
        exchange.begin();
        const QByteArray length = readExactly(8);
        QCOMPARE(length.size(), 8);
        readExactly(qint64(qFromLittleEndian<quint64>(length.constData())));
        KAVLO_TRY_COMPARE(exchange.state(), ZRSyncExchange::State::AwaitingCommand);
        m_phone.write(le64(ZRSyncExchange::bjCmdSendNew));
        QCOMPARE(qFromLittleEndian<quint64>(readExactly(8).constData()), ZRSyncExchange::bjAck);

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
