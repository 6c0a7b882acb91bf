// Storing an item the phone sent: the photos' files are written and the change is saved off the
// main thread, and the screens are told once the save is done, also when the phone has gone (and
// taken its store) meanwhile.

#include "DataSetReplacements.h"
#include "HeldWorkers.h"
#include "Model/ZRData.h"
#include "Model/ZRNotificationNames.h"
#include "PostRecorder.h"
#include "Sync/Formats/SYNC_Records.h"
#include "Sync/ZRSyncItemStore.h"
#include "TestSupport.h"
#include "TestWait.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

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

    // An item with small photos of these IDs.
    static BACKSYNC_InventoryItem itemWithPhotos(const QString &id, const QStringList &photoIDs)
    {
        BACKSYNC_InventoryItem item = phoneItem(id, QStringLiteral("With photos"));
        QImage image(12, 8, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
        for (const QString &photoID : photoIDs) {
            auto photo = std::make_shared<BACKSYNC_InventoryPhoto>();
            photo->ID = photoID;
            photo->imageData.bytes = jpeg;
            item.photos.append(photo);
        }
        return item;
    }

    QString path(const QString &name) const { return m_root->path() + QStringLiteral("/kavlo/") + name; }

    int documentsWithID(const QString &id) const
    {
        int count = 0;
        for (const auto &document : m_store->appData->documents)
            count += document->ID == id ? 1 : 0;
        return count;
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

    void photoFilesAreWrittenOffTheMainThreadThenRecorded()
    {
        // Thousands of small photos in one message held the window still for minutes.
        std::optional<bool> stored;
        ZRSyncItemStore itemStore(*m_store, [](const QString &) {});
        {
            HeldWorkers held;
            itemStore.storeItem(itemWithPhotos(QStringLiteral("I"), {QStringLiteral("A"), QStringLiteral("B")}),
                                [&stored](bool ok) { stored = ok; });
            QVERIFY(!QFileInfo::exists(path(QStringLiteral("A.JPG"))));
            QVERIFY(!m_store->getDocumentfromID(QStringLiteral("A")));
            QVERIFY(!stored);
        }
        KAVLO_TRY_VERIFY(stored.has_value());
        QVERIFY(*stored);
        for (const QString &id : {QStringLiteral("A"), QStringLiteral("B")}) {
            const ZRM_InventoryDocumentPtr document = m_store->getDocumentfromID(id);
            QVERIFY2(document, qPrintable(id));
            QCOMPARE(document->itemID, QStringLiteral("I"));
            QCOMPARE(document->path, path(id + QStringLiteral(".JPG")));
            QCOMPARE(document->thumbnail, path(id + QStringLiteral("_t.jpg")));
            QCOMPARE(QImage(document->path).size(), QSize(12, 8));
            QVERIFY(!QImage(document->thumbnail).isNull());
        }
        QCOMPARE(m_store->getInventoryFromID(QStringLiteral("I"))->PrimaryDocumentID, QStringLiteral("A"));
    }

    void itemDeletedWhileItsPhotosAreWrittenKeepsNoDocument()
    {
        std::optional<bool> stored;
        QStringList logged;
        ZRSyncItemStore itemStore(*m_store, [&logged](const QString &line) { logged << line; });
        {
            HeldWorkers held;
            itemStore.storeItem(itemWithPhotos(QStringLiteral("GONE"), {QStringLiteral("G")}),
                                [&stored](bool ok) { stored = ok; });
            m_store->deleteInventoryItem(m_store->getInventoryFromID(QStringLiteral("GONE")));
        }
        KAVLO_TRY_VERIFY(stored.has_value());
        QVERIFY(m_store->appData->documents.isEmpty());
        QVERIFY(!logged.filter(QStringLiteral("Item GONE was deleted meanwhile: its photos are not kept")).isEmpty());
        // Its files are named by no record once the save is done: they go.
        KAVLO_TRY_VERIFY(!QFileInfo::exists(path(QStringLiteral("G.JPG"))));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("G_t.jpg"))));
    }

    void aPhotoTwoConnectionsStoreAtOnceIsRecordedOnce()
    {
        // The phone's earlier connection was cut while its files were written, and it sent the
        // same item again at once.
        int done = 0;
        ZRSyncItemStore earlier(*m_store, [](const QString &) {});
        ZRSyncItemStore later(*m_store, [](const QString &) {});
        {
            HeldWorkers held;
            const BACKSYNC_InventoryItem item = itemWithPhotos(QStringLiteral("TWICE"), {QStringLiteral("P")});
            earlier.storeItem(item, [&done](bool) { ++done; });
            later.storeItem(item, [&done](bool) { ++done; });
        }
        KAVLO_TRY_COMPARE(done, 2);
        QCOMPARE(documentsWithID(QStringLiteral("P")), 1);
        QCOMPARE(m_store->appData->assetscat.size(), 1);
        QCOMPARE(QImage(path(QStringLiteral("P.JPG"))).size(), QSize(12, 8));
    }

    // The phone's photos are written on a worker while the window stays usable. A restore or the
    // sample data that came meanwhile left them in the data folder named by nothing (the phone
    // then sends the item again), and delete-all left the files of an item it had removed. Each
    // is refused until the photos are recorded and saved.
    void theDataSetIsNeitherReplacedNorEmptiedWhilePhotosAreStored_data()
    {
        kavlo::test::addDataSetReplacementRows();
    }
    void theDataSetIsNeitherReplacedNorEmptiedWhilePhotosAreStored()
    {
        QFETCH(kavlo::test::DataSetReplacement, replacement);
        QTemporaryDir elsewhere;
        const QString archive = kavlo::test::backupOfOneItem(elsewhere);
        QVERIFY(!archive.isEmpty());
        std::optional<bool> stored;
        ZRSyncItemStore itemStore(*m_store, [](const QString &) {});
        {
            HeldWorkers held;
            itemStore.storeItem(itemWithPhotos(QStringLiteral("I"), {QStringLiteral("A")}),
                                [&stored](bool ok) { stored = ok; });
            const std::optional<QString> refusal = kavlo::test::replaceDataSet(*m_store, replacement, archive);
            QVERIFY(refusal.has_value());
            QVERIFY2(refusal->contains(QStringLiteral("Storing the phone's photos is still adding files")),
                     qPrintable(*refusal));
        }
        KAVLO_TRY_VERIFY(stored.has_value());
        QVERIFY(*stored);
        QVERIFY(m_store->getDocumentfromID(QStringLiteral("A")));

        const std::optional<QString> later = kavlo::test::replaceDataSet(*m_store, replacement, archive);
        QVERIFY2(!later, qPrintable(later.value_or(QString())));
        QVERIFY(!m_store->getInventoryFromID(QStringLiteral("I")));
    }
};

KAVLO_TEST_GUILESS_MAIN(tst_SyncItemStore)
#include "tst_SyncItemStore.moc"
