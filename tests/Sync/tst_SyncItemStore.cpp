// Storing an item the phone sent: the change is saved off the main thread, and the screens are
// told once the save is done, also when the phone has gone (and taken its store) meanwhile.

#include "Model/ZRData.h"
#include "Model/ZRNotificationNames.h"
#include "PostRecorder.h"
#include "Sync/Formats/SYNC_Records.h"
#include "Sync/ZRSyncItemStore.h"
#include "TestSupport.h"
#include "TestWait.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class tst_SyncItemStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<ZRData> m_store;

    // An item as the phone sends it.
    static BACKSYNC_InventoryItem phoneItem(const QString &id, const QString &name)
    {
        BACKSYNC_InventoryItem item;
        item.ID = id;
        item.Name = name;
        return item;
    }

private Q_SLOTS:
    // An empty data set over a folder of its own.
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
        m_store = std::make_unique<ZRData>(m_root->path() + QStringLiteral("/kavlo"));
        m_store->appData = std::make_shared<ZRM_Model>();
    }

    void cleanup()
    {
        m_store.reset();
        m_root.reset();
    }

    void aSaveThatOutlivesItsStoreStillTellsTheScreens()
    {
        const BACKSYNC_InventoryItem received = phoneItem(QStringLiteral("phone-item-1"), QStringLiteral("Lamp"));

        kavlo::test::PostRecorder posts;
        QStringList logged;
        int doneCalls = 0;
        auto itemStore = std::make_unique<ZRSyncItemStore>(*m_store, [&logged](const QString &line) { logged << line; });
        itemStore->storeItem(received, [&doneCalls](bool) { ++doneCalls; });
        itemStore.reset(); // the phone disconnected while the save ran

        KAVLO_TRY_COMPARE(posts.countOf(ZRNotification::dataReFetched), 1);
        QCOMPARE(doneCalls, 0);
        QVERIFY(m_store->getInventoryFromID(QStringLiteral("phone-item-1")));
        QFile file(m_root->path() + QStringLiteral("/kavlo/appdatafile.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("phone-item-1"));
    }

    void aSaveWhileTheStoreLivesReportsToIt()
    {
        const BACKSYNC_InventoryItem received = phoneItem(QStringLiteral("phone-item-2"), QStringLiteral("Chair"));

        kavlo::test::PostRecorder posts;
        std::optional<bool> stored;
        ZRSyncItemStore itemStore(*m_store, [](const QString &) {});
        itemStore.storeItem(received, [&stored](bool ok) { stored = ok; });
        KAVLO_TRY_VERIFY(stored.has_value());
        QVERIFY(*stored);
        QCOMPARE(posts.countOf(ZRNotification::dataReFetched), 1);
    }
};

KAVLO_TEST_GUILESS_MAIN(tst_SyncItemStore)
#include "tst_SyncItemStore.moc"
