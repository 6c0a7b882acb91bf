// The store's lookups, inserts, deletes and series leave saving and notifying to their callers.

#include "PostRecorder.h"
#include "StoreFixture.h"
#include "StoreOperationsSupport.h"

#include <QFileInfo>

using namespace storeops;

TEST_F(StoreFixture, RecordOperationsNeitherSaveNorPost)
{
    loadFresh();
    // Created after loadFresh(), because loading posts dataReFetched itself and would otherwise be
    // counted below.
    kavlo::test::PostRecorder spy;
    ZRData &s = *store;
    const QDateTime when(QDate(2024, 1, 1), QTime(8, 0));

    // The returned records are kept because the lookups need their IDs and the deletes need the
    // records themselves.
    const auto chair = s.insertNewAssetCategory("Chair", "");
    const auto room = s.insertNewRoom("Hall", "");
    const auto collection = s.insertNewCollection("Oak", "");
    const auto contact = s.insertNewContact("Ann", "");
    const auto location = s.insertNewLocation("Attic", "", "");
    const auto tag = s.insertNewTag("Gift", "", "RED");
    const auto packing = s.insertNewPackingList("Camp", "");
    // The event, journal and loan carry the chair's ID, so the item lookups and deletes below run
    // with linked records present.
    const auto event = s.insertNewEvent("Service", "", when, chair->ID);
    const auto journal = s.insertNewJournal("Fix", "", when, chair->ID, 5);
    const auto loan = s.insertNewLoan("", "", when, chair->ID, 0);
    const auto document = s.insertNewInventoryDocument("Photo", "", "", "", when);
    const auto legacy = s.insertNewDocument("Old", "", "", "", when);
    s.insertNewZRLog();

    // Results are dropped on purpose: only a save or a post made along the way matters here.
    s.getInventoryFromID(chair->ID);
    s.getAssetCategoryIdFromCategoryName("Chair");
    s.getAnyOrMainDocumentForItemID(chair->ID, QString());
    s.loanedTo(chair->ID);
    s.getAllLoanedItems(true);
    s.itemsInPackingList(packing->ID);
    s.getTagNames({tag->ID});
    s.haveRoomWithName("Hall");
    s.haveZRLogWithYear(2024, 1);
    s.arrayOfAssetLogsFor(chair->ID);
    s.arrayOfCollectionItemLogs(collection->ID);
    s.arrayOfLocationItemLogs(location->ID);
    s.arrayOfTaggedCategoryLogs();

    s.deleteEvent(event);
    s.deleteJournal(journal);
    s.deleteLoan(loan);
    s.deleteRoom(room);
    s.deleteCollection(collection);
    s.deleteContact(contact);
    s.deleteTagRecord(tag);
    s.deletePackingRecord(packing);
    s.deleteLocationRecord(location);
    s.deleteInventoryDocument(document);
    s.deleteDocumentRecord(legacy);
    // The chair goes last, so the records naming it are deleted while it still exists.
    s.deleteInventoryItem(chair);

    EXPECT_EQ(spy.count(), 0);
    // A first load writes no data file, so one existing here would mean some operation saved, even
    // by saveData(false), which posts nothing for the recorder to count.
    EXPECT_FALSE(QFileInfo::exists(dataFile()));
}
