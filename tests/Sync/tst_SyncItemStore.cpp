// Storing an item the phone sent: the change is saved off the main thread, and the screens are
// told once the save is done, also when the phone has gone (and taken its store) meanwhile.

#include "Model/ZRData.h"
#include "Model/ZRNotificationNames.h"
#include "PostRecorder.h"
#include "Sync/Formats/SYNC_Records.h"
#include "Sync/ZRSyncItemStore.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class tst_SyncItemStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aSaveThatOutlivesItsStoreStillTellsTheScreens()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        ZRData store(root.path() + QStringLiteral("/kavlo"));
        store.appData = std::make_shared<ZRM_Model>();

        BACKSYNC_InventoryItem received;
        received.ID = QStringLiteral("phone-item-1");
        received.Name = QStringLiteral("Lamp");

        kavlo::test::PostRecorder posts;
        QStringList logged;
        int doneCalls = 0;
        auto itemStore = std::make_unique<ZRSyncItemStore>(store, [&logged](const QString &line) { logged << line; });
        itemStore->storeItem(received, [&doneCalls](bool) { ++doneCalls; });
        itemStore.reset(); // the phone disconnected while the save ran

        QTRY_COMPARE(posts.countOf(ZRNotification::dataReFetched), 1);
        QCOMPARE(doneCalls, 0);
        QVERIFY(store.getInventoryFromID(QStringLiteral("phone-item-1")));
        QFile file(root.path() + QStringLiteral("/kavlo/appdatafile.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("phone-item-1"));
    }

    void aSaveWhileTheStoreLivesReportsToIt()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        ZRData store(root.path() + QStringLiteral("/kavlo"));
        store.appData = std::make_shared<ZRM_Model>();

        BACKSYNC_InventoryItem received;
        received.ID = QStringLiteral("phone-item-2");
        received.Name = QStringLiteral("Chair");

        kavlo::test::PostRecorder posts;
        std::optional<bool> stored;
        ZRSyncItemStore itemStore(store, [](const QString &) {});
        itemStore.storeItem(received, [&stored](bool ok) { stored = ok; });
        QTRY_VERIFY(stored.has_value());
        QVERIFY(*stored);
        QCOMPARE(posts.countOf(ZRNotification::dataReFetched), 1);
    }
};

KAVLO_TEST_GUILESS_MAIN(tst_SyncItemStore)
#include "tst_SyncItemStore.moc"
