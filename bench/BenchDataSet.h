/*
 * Builds the data in memory from loop counters, so apart from the generated IDs and the folder in
 * the paths, the same counts give the same values. Records refer to each other by ID, so each
 * referenced record is made before the ID that points to it is copied. makeBenchModel returns a
 * model that belongs to no store yet; loadValueHistory and BenchFolderStore put it into a store's
 * appData. addActivityRecords extends a model that already has its items, and repeated calls
 * append further records.
 */
#pragma once
// A large, fully filled data set for benchmarks: every item field set, 3 tags and 1 document
// per item, and snapshots that hold a value for every item.

#include "Model/ZRData.h"

#include <QString>
#include <QTemporaryDir>

// dataFolder only goes into the document paths; no picture files are written here.
inline ZRM_ModelPtr makeBenchModel(int itemCount, int snapshotCount, const QString &dataFolder)
{
    auto model = std::make_shared<ZRM_Model>();
    model->version = QStringLiteral("1.0.0");
    model->customA = QStringLiteral("Insured value");
    model->customB = QStringLiteral("Replacement cost");
    model->customC = QStringLiteral("Shelf");
    model->customD = QStringLiteral("Colour");
    model->weightUnit = QStringLiteral("kg");
    for (int t = 0; t < 12; ++t) {
        auto tag = std::make_shared<ZRM_Tags>();
        tag->ID = ZRData::GetUUID();
        tag->name = QStringLiteral("Tag %1").arg(t);
        tag->desc = QStringLiteral("Tag description %1").arg(t);
        tag->hexColorString = QStringLiteral("BLUE");
        model->tags.append(tag);
    }
    // The item loop picks from these three lists with a literal i % 8, so its divisor has to
    // change together with this count.
    for (int r = 0; r < 8; ++r) {
        auto room = std::make_shared<ZRM_Rooms>();
        room->ID = ZRData::GetUUID();
        room->name = QStringLiteral("Room %1").arg(r);
        room->sortOrder = r;
        model->rooms.append(room);
        auto collection = std::make_shared<ZRM_Collections>();
        collection->ID = ZRData::GetUUID();
        collection->name = QStringLiteral("Collection %1").arg(r);
        collection->sortOrder = r;
        model->collections.append(collection);
        auto location = std::make_shared<ZRMAssetLocation>();
        location->ID = ZRData::GetUUID();
        location->name = QStringLiteral("Location %1").arg(r);
        location->address = QStringLiteral("%1 Garden Lane, Springfield").arg(r + 1);
        model->locationsArray.append(location);
    }
    model->documentsArray.makePresent();
    // The one contact made here is the heir of every item and stays at index 0 when
    // addActivityRecords appends more.
    auto contact = std::make_shared<ZRM_Contact>();
    contact->ID = ZRData::GetUUID();
    contact->name = QStringLiteral("Alex Example");
    model->contacts.append(contact);

    const QDateTime purchase(QDate(2019, 4, 12), QTime(10, 30, 0, 250));
    for (int i = 0; i < itemCount; ++i) {
        auto item = std::make_shared<QV_InventoryItem>();
        item->ID = ZRData::GetUUID();
        item->Name = QStringLiteral("Item number %1 with a realistic name").arg(i);
        item->desc = QStringLiteral("A description of item %1, long enough to look like one a person writes.").arg(i);
        // Steps of 5 through the 12 tags give three different ones: item 7 gets tags 7, 0 and 5.
        // With 5 tags the steps would land on the same tag each time.
        for (int t = 0; t < 3; ++t)
            item->tags.append(model->tags[(i + t * 5) % model->tags.size()]->ID);
        item->sortOrder = i;
        // Location, room and collection share one index, so they group the items identically: item
        // 11 is in Location 3, Room 3 and Collection 3.
        item->locationID = model->locationsArray[i % 8]->ID;
        item->roomID = model->rooms[i % 8]->ID;
        item->collectionID = model->collections[i % 8]->ID;
        item->serialNumber = QStringLiteral("SN-%1-XK").arg(100000 + i);
        item->notes = QStringLiteral("Kept in the original box.");
        item->quantity = 1 + i % 4;
        item->weight = 0.25 + (i % 50) * 0.5;
        item->material = QStringLiteral("Oak and steel");
        item->yearBuilt = 1990 + i % 30;
        item->make = QStringLiteral("Maker %1").arg(i % 40);
        item->model = QStringLiteral("Model %1").arg(i % 120);
        item->condition = QStringLiteral("Good");
        item->warrantyIssuer = QStringLiteral("Warranty Co.");
        item->warrantyContract = QStringLiteral("WC-%1").arg(i);
        item->purchasedFrom = QStringLiteral("Main Street Store");
        item->purchaseTS = purchase.addDays(i % 2000);
        // Prices run from 19.99 to 3376.51 and repeat after 997 items; item 10 costs 53.69. The
        // snapshot values below start from the same formula.
        item->purchasePrice = 19.99 + (i % 997) * 3.37;
        item->isDepreciable = i % 2 == 0;
        item->depreciationRate = 7.5;
        item->warrantyTerm = 24;
        // The ID is made before its document exists. The document below takes this same ID and
        // points back through itemID, so the link holds in both directions.
        item->PrimaryDocumentID = ZRData::GetUUID();
        item->documentList.append(item->PrimaryDocumentID);
        item->heirID = contact->ID;
        item->customA = 100.5 + i;
        item->customB = 210.25 + i;
        item->customC = QStringLiteral("Shelf %1").arg(i % 9);
        item->customD = QStringLiteral("Blue");
        item->trackValues = true;
        model->assetscat.append(item);

        auto document = std::make_shared<ZRM_InventoryDocument>();
        document->ID = item->PrimaryDocumentID;
        document->itemID = item->ID;
        document->name = QStringLiteral("Photo of item %1").arg(i);
        document->desc = QStringLiteral("Front view");
        document->path = dataFolder + QLatin1Char('/') + document->ID + QStringLiteral(".jpg");
        document->thumbnail = dataFolder + QLatin1Char('/') + document->ID + QStringLiteral("_t.jpg");
        // The same day offset as purchaseTS, so a document is dated at its item's purchase.
        document->dateAdded = purchase.addDays(i % 2000);
        document->type = 0;
        model->documents.append(document);
    }
    for (int s = 0; s < snapshotCount; ++s) {
        auto log = std::make_shared<ZRM_ZRLog>();
        // Snapshots start in January 2023 and go forward a month at a time: s = 14 gives year
        // 2024, month 3.
        const int year = 2023 + s / 12;
        const int month = 1 + s % 12;
        log->year = year;
        log->month = month;
        // Grows by a flat 30 per snapshot whatever the month's length, so it rises in the same
        // order as year and month.
        log->TS = 44925 + s * 30;
        log->note = QStringLiteral("Monthly value");
        double total = 0;
        for (int i = 0; i < itemCount; ++i) {
            auto value = std::make_shared<ZRM_CategoryLog>();
            value->categoryID = model->assetscat[i]->ID;
            value->year = year;
            value->month = month;
            // Each item loses 0.5 per snapshot from its purchase price. Item 0 starts at 19.99 and
            // is below zero from s = 40 on.
            value->value = 19.99 + (i % 997) * 3.37 - s * 0.5;
            value->exchangeRate = 1.0;
            value->foreignValue = value->value;
            // Summed from the value as stored, so the snapshot's totals agree with its own
            // entries.
            total += value->value.toDouble();
            log->assetLogs.append(value);
        }
        log->assets = total;
        log->liabilities = 0;
        log->zr = total;
        model->zrLogArray.append(log);
    }
    return model;
}

// Adds what a household keeps beside its items, spread over them: 500 contacts, a loan for
// every fifth item (one in four returned), an event for every tenth (every other one repeating,
// with a reminder), a journal entry for every fifth, and 50 packing lists of 200 items each.
inline void addActivityRecords(ZRM_Model &model)
{
    const int itemCount = model.assetscat.size();
    const QDateTime start(QDate(2024, 1, 15), QTime(9, 0));
    // Contacts come before the loans, which pick a borrower by i modulo the size of this list; the
    // list must not be empty by then.
    for (int c = 0; c < 500; ++c) {
        auto contact = std::make_shared<ZRM_Contact>();
        contact->ID = ZRData::GetUUID();
        contact->name = QStringLiteral("Contact %1").arg(c);
        contact->email = QStringLiteral("contact%1@example.com").arg(c);
        contact->phone = QStringLiteral("555-%1").arg(1000 + c);
        model.contacts.append(contact);
    }
    for (int i = 0; i < itemCount; ++i) {
        const QString &itemID = model.assetscat[i]->ID;
        if (i % 5 == 0) {
            auto loan = std::make_shared<ZRM_Loan>();
            loan->ID = ZRData::GetUUID();
            loan->itemID = itemID;
            // After makeBenchModel the list holds 501 contacts, so item 505 is lent to index 4 and
            // item 0 to the heir.
            loan->loanedToID = model.contacts[i % model.contacts.size()]->ID;
            loan->name = QStringLiteral("Loan %1").arg(i);
            loan->loanDate = start.addDays(i % 700);
            // Independent of returned, so the combinations mix: loan 15 has its date flag set but
            // is still out, loan 20 is returned without the flag. returnDate is filled in either
            // way.
            loan->returnDateSet = i % 3 == 0;
            loan->returnDate = loan->loanDate.addDays(30);
            loan->returned = i % 4 == 0;
            loan->numItemsLoaned = 1;
            loan->numItemsReturned = loan->returned ? 1 : 0;
            model.loans.append(loan);

            auto entry = std::make_shared<ZRM_Journal>();
            entry->ID = ZRData::GetUUID();
            entry->itemID = itemID;
            entry->name = QStringLiteral("Serviced %1").arg(i);
            entry->desc = QStringLiteral("Cleaned and checked.");
            entry->date = start.addDays(i % 900);
            entry->amount = 12.5 + i % 40;
            model.journal.append(entry);
        }
        if (i % 10 == 0) {
            auto event = std::make_shared<ZRM_Event>();
            event->ID = ZRData::GetUUID();
            event->itemID = itemID;
            event->name = QStringLiteral("Check %1").arg(i);
            event->date = start.addDays(i % 800);
            event->repeats = i % 20 == 0;
            // As i is a multiple of 10 here, this is 0 for the repeating events and 2 for the
            // others.
            event->repeatPeriod = i % 4;
            event->numRepeats = 0;
            event->createNotification = event->repeats;
            model.events.append(event);
        }
    }
    for (int p = 0; p < 50; ++p) {
        auto list = std::make_shared<ZRM_PackingList>();
        list->ID = ZRData::GetUUID();
        list->name = QStringLiteral("Trip %1").arg(p);
        // The itemCount test keeps the modulo from dividing by zero; without items the lists stay
        // empty. With 1000 items, p = 2 and k = 3 give 2087 % 1000, item 87. Small item counts
        // make a list name the same item more than once.
        for (int k = 0; k < 200 && itemCount > 0; ++k)
            list->itemList.append(model.assetscat[(p * 997 + k * 31) % itemCount]->ID);
        model.packing.append(list);
    }
}

// The value history the dashboard and the line chart are timed on: ten years of monthly snapshots
// over 10,000 items, the snapshots in the order a load leaves them.
inline void loadValueHistory(ZRData &store)
{
    // Makes 1.2 million value entries, one per item and snapshot, and replaces whatever data set
    // the store had.
    store.appData = makeBenchModel(10000, 120, store.dataFolder());
    // makeBenchModel appends the oldest snapshot first, so the order of a load has to be made
    // here.
    store.sortZRArray(store.appData->zrLogArray);
}

// A store over a temporary data folder of its own: with no data set yet, or holding `itemCount`
// items and `snapshotCount` snapshots of makeBenchModel.
struct BenchFolderStore
{
    BenchFolderStore() : store(folder.path()) {}
    // Delegating first means the store is complete before its dataFolder is asked for. The
    // snapshots stay oldest first, unlike after loadValueHistory.
    BenchFolderStore(int itemCount, int snapshotCount) : BenchFolderStore()
    {
        store.appData = makeBenchModel(itemCount, snapshotCount, store.dataFolder());
    }
    // Must stay declared before store: members are built in this order, and store's constructor
    // needs the folder's path. On destruction the store goes first, while its folder still exists.
    QTemporaryDir folder;
    ZRData store;
};
