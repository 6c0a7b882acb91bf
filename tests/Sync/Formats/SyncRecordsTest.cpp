// The messages of the exchange with the phone: the data-set packet, the item message, and how the
// store folds a received item into the data set.

#include "CaseNames.h"
#include "LocalZone.h"
#include "Model/ImportModel.h"
#include "StoreFixture.h"
#include "Sync/Formats/SYNC_RecordSchemas.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace {

// Builds the packet through the store and parses it back, so the tests compare JSON values rather
// than bytes. Parsing loses the order of the keys; the tests that care about order compare the raw
// bytes instead. When the store gives no packet, the failure is recorded here and an empty object
// comes back, so the caller's comparisons run on without reading an empty optional.
QJsonObject packetOf(ZRData &store)
{
    const std::optional<QByteArray> packet = store.generateBonjourSyncPacketForIOS();
    EXPECT_TRUE(packet.has_value());
    return packet ? QJsonDocument::fromJson(*packet).object() : QJsonObject();
}

// Runs a message through the same entry point for good and bad input. The result is null when the
// message is refused, so callers assert on it before they dereference it.
BACKSYNC_InventoryItemPtr decode(const QByteArray &json, QString *reason = nullptr)
{
    // Starts out filled on purpose: a test that finds the reason empty after a good message
    // thereby shows that the import cleared the string, not merely that it left it alone.
    QString error = QStringLiteral("stale");
    auto item = ImportModel::openBackSyncFromData(json, &error);
    if (reason)
        *reason = error;
    return item;
}

// A stored item with most fields set to values that differ from an empty item's, so a field that
// is lost, cleared or leaked shows up. Each call makes a new object, so a test may change its
// copy. Serial number, model, year built and customB are left unset; the packet test relies on
// model and customB being absent.
QV_InventoryItemPtr storedItem()
{
    auto item = std::make_shared<QV_InventoryItem>();
    item->ID = QStringLiteral("ITEM-1");
    item->Name = QStringLiteral("Cello");
    item->desc = QStringLiteral("Old");
    item->tags = {QStringLiteral("T1"), QStringLiteral("T2")};
    item->sortOrder = 4;
    item->locationID = QStringLiteral("L1");
    item->notes = QStringLiteral("Keep humid");
    item->quantity = 1;
    item->weight = 3.5;
    item->material = QStringLiteral("Spruce");
    item->make = QStringLiteral("Hill");
    item->condition = QStringLiteral("Good");
    item->warrantyIssuer = QStringLiteral("Shop");
    item->purchaseTS = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6, 7));
    item->purchasePrice = 12000;
    item->isDepreciable = true;
    item->depreciationRate = 2.5;
    item->warrantyTerm = 24;
    // Not empty, so the packet test can tell that "documents" goes out as an empty list even when
    // the item holds entries.
    item->documentList = {QStringLiteral("LEGACY")};
    item->PrimaryDocumentID = QStringLiteral("DOC-1");
    item->heirID = QStringLiteral("C1");
    item->customA = 7;
    item->customD = QStringLiteral("Brown");
    // The opposite of what a new item from the phone starts with, so the update test can see the
    // flag being turned on.
    item->trackValues = false;
    return item;
}

} // namespace

// --- The data-set packet ----------------------------------------------------------------------

TEST_F(StoreFixture, PacketItemHasItsThirtyKeysAndLeavesLocalFieldsOut)
{
    // The fresh data set has no items, which is why the one appended next is found at index 0 of
    // "a_cat".
    loadFresh();
    store->appData->assetscat.append(storedItem());
    const QJsonObject root = packetOf(*store);
    const QJsonObject item = root["a_cat"].toArray().at(0).toObject();

    // The list must match exactly, so an extra key fails as well as a missing one. The stored item
    // also has a sort order, a weight and a material; these have no key here and must not appear
    // in the packet.
    const QStringList expected = {"ID", "name", "desc", "tags", "location_id", "room_id", "collection_id",
                                  "heir_id", "serial_number", "notes", "quantity", "year_built", "make", "model",
                                  "condition", "war_issuer", "war_contract", "purchased_from", "purchase_ts",
                                  "purchase_price", "is_depreciable", "depr_rate", "war_term", "documents",
                                  "primary_doc_id", "track_values", "custom_a", "custom_b", "custom_c",
                                  "custom_d"};
    // Both lists are sorted before they are compared, so this test says nothing about the order of
    // the keys.
    QStringList keys = item.keys();
    keys.sort();
    QStringList sortedExpected = expected;
    sortedExpected.sort();
    EXPECT_EQ(keys, sortedExpected);

    EXPECT_EQ(item["ID"].toString(), "ITEM-1");
    EXPECT_EQ(item["name"].toString(), "Cello");
    EXPECT_EQ(item["tags"].toArray(), QJsonArray({"T1", "T2"}));
    EXPECT_EQ(item["purchase_price"].toDouble(), 12000);
    EXPECT_EQ(item["depr_rate"].toDouble(), 2.5);
    // Flags travel as the numbers 1 and 0. A JSON true is a different QJsonValue from 1, so
    // writing a real boolean would fail here.
    EXPECT_EQ(item["is_depreciable"], QJsonValue(1));
    EXPECT_EQ(item["track_values"], QJsonValue(0));
    EXPECT_EQ(item["primary_doc_id"].toString(), "DOC-1");
    EXPECT_EQ(item["heir_id"].toString(), "C1");
    EXPECT_TRUE(item["documents"].isArray() && item["documents"].toArray().isEmpty());
    EXPECT_TRUE(item["model"].isNull());           // absent text goes as null
    EXPECT_TRUE(item["custom_b"].isNull());
}

// A list can be null or merely empty. Tags and collections are made null while rooms and locations
// stay empty, and both kinds must reach the phone as [], never as null or a missing key.
TEST_F(StoreFixture, PacketSendsEveryListEvenWhenTheDataSetLacksIt)
{
    loadFresh();
    store->appData->tags.setNull();
    store->appData->collections.setNull();
    auto untagged = std::make_shared<QV_InventoryItem>();
    untagged->ID = QStringLiteral("U");
    untagged->tags.setNull();
    store->appData->assetscat.append(untagged);

    const QJsonObject root = packetOf(*store);
    // The version, "a_cat" and the four organiser lists. Indexing a const QJsonObject with a
    // missing key gives an undefined value, so the count backs up the checks by name.
    EXPECT_EQ(root.keys().size(), 6);
    EXPECT_EQ(root["version"].toString(), QStringLiteral(KAVLO_VERSION));
    for (const char *key : {"tags", "rooms", "collections", "locations"})
        EXPECT_TRUE(root[key].isArray() && root[key].toArray().isEmpty()) << key;
    EXPECT_TRUE(root["a_cat"].toArray().at(0).toObject()["tags"].isArray());
    EXPECT_TRUE(store->appData->tags.isNull()); // the data set is not changed
    EXPECT_TRUE(untagged->tags.isNull());
}

// The packet written in one pass is, byte for byte, the packet records made first would give.
TEST_F(StoreFixture, PacketIsTheJsonOfThePacketRecords)
{
    loadFresh();
    ZRM_Model &model = *store->appData;
    model.assetscat.append(storedItem());
    model.assetscat.append(nullptr); // a hole in a list is left out, as the records leave it
    auto second = storedItem();
    second->ID = QStringLiteral("ITEM-2");
    // A letter outside ASCII and a pair of quotes make the two writers agree on encoding and
    // escaping too.
    second->Name = QStringLiteral("Caf\u00e9 \"B\"");
    second->tags.setNull();
    model.assetscat.append(second);
    // Two entries in each list, so that the separators between elements are compared as well. The
    // records are filled unevenly: rooms have only an ID, and collections have an empty
    // description where the tags' one is never set.
    for (int i = 0; i < 2; ++i) {
        auto tag = std::make_shared<ZRM_Tags>();
        tag->ID = QStringLiteral("T%1").arg(i);
        tag->name = QStringLiteral("Tag");
        tag->hexColorString = QStringLiteral("RED");
        model.tags.append(tag);
        auto room = std::make_shared<ZRM_Rooms>();
        room->ID = QStringLiteral("R%1").arg(i);
        model.rooms.append(room);
        auto collection = std::make_shared<ZRM_Collections>();
        collection->ID = QStringLiteral("C%1").arg(i);
        collection->desc = QStringLiteral("");
        model.collections.append(collection);
        model.locationsArray.append(
            kavlo::test::named<ZRMAssetLocation>(QStringLiteral("L%1").arg(i), QStringLiteral("Attic")));
    }
    // Compares the store's direct output with SYNC_Model built from the same data and serialised
    // by zrjson. Key order, escaping, number format and the treatment of null must be the same in
    // both, so a change to one side needs the same change in the other.
    EXPECT_EQ(*store->generateBonjourSyncPacketForIOS(), zrjson::toJson(SYNC_Model(model)));
    // The second comparison covers a null list and a null version, which the filled model above
    // does not reach.
    model.locationsArray.setNull();
    model.version = QString();
    EXPECT_EQ(*store->generateBonjourSyncPacketForIOS(), zrjson::toJson(SYNC_Model(model)));
}

// Compares raw bytes, which also fixes the order of the top-level keys and the absence of white
// space. KAVLO_VERSION is joined in as a string literal, so the expectation follows the version of
// the build.
TEST_F(StoreFixture, PacketOfAnEmptyDataSetHoldsTheVersionAndEmptyLists)
{
    loadFresh();
    const QByteArray packet = *store->generateBonjourSyncPacketForIOS();
    EXPECT_EQ(packet, QByteArray("{\"version\":\"" KAVLO_VERSION "\",\"a_cat\":[],\"tags\":[],\"rooms\":[],"
                                 "\"collections\":[],\"locations\":[]}"));
}

// The fourth value of the room, the location and the collection is set to something that would be
// noticed, such as 3 or "1 Garden Lane". Whole objects are compared, so any of these turning up in
// the packet fails the test.
TEST_F(StoreFixture, PacketOrganisersCarryOnlyIdNameDescAndTheTagColour)
{
    loadFresh();
    auto tag = std::make_shared<ZRM_Tags>();
    *tag = {"T1", "Fragile", "Handle with care", "RED"};
    store->appData->tags.append(tag);
    auto room = std::make_shared<ZRM_Rooms>();
    *room = {"R1", "Kitchen", "Ground floor", 3};
    store->appData->rooms.append(room);
    auto location = std::make_shared<ZRMAssetLocation>();
    *location = {"L1", "Home", "Main", "1 Garden Lane"};
    store->appData->locationsArray.append(location);
    auto collection = std::make_shared<ZRM_Collections>();
    *collection = {"C1", "Stamps", QString(), 1};
    store->appData->collections.append(collection);

    const QJsonObject root = packetOf(*store);
    EXPECT_EQ(root["tags"].toArray().at(0).toObject(),
              QJsonObject({{"ID", "T1"}, {"name", "Fragile"}, {"desc", "Handle with care"}, {"hexColorString", "RED"}}));
    EXPECT_EQ(root["rooms"].toArray().at(0).toObject(),
              QJsonObject({{"ID", "R1"}, {"name", "Kitchen"}, {"desc", "Ground floor"}}));
    EXPECT_EQ(root["locations"].toArray().at(0).toObject(),
              QJsonObject({{"ID", "L1"}, {"name", "Home"}, {"desc", "Main"}}));
    // A null description keeps its key and goes out as JSON null; it is neither left out nor
    // turned into an empty text.
    EXPECT_EQ(root["collections"].toArray().at(0).toObject(),
              QJsonObject({{"ID", "C1"}, {"name", "Stamps"}, {"desc", QJsonValue::Null}}));
}

// The clock reading is written unchanged and the Z is only part of the format: 14:07:09.250 local
// time goes out as 14:07:09.250Z in whatever zone the test runs. Converting to UTC would shift the
// time by the zone's offset, and the reading side, which takes the digits as local time, would no
// longer match.
TEST_F(StoreFixture, PacketDatesAreLocalTimeWithALiteralZ)
{
    loadFresh();
    auto item = std::make_shared<QV_InventoryItem>();
    item->ID = QStringLiteral("D");
    item->purchaseTS = QDateTime(QDate(2021, 3, 5), QTime(14, 7, 9, 250), Qt::LocalTime);
    store->appData->assetscat.append(item);
    EXPECT_EQ(packetOf(*store)["a_cat"].toArray().at(0).toObject()["purchase_ts"].toString(),
              "2021-03-05T14:07:09.250Z");
}

// JSON has no way to write NaN. One such number makes the whole packet none, rather than dropping
// the field or sending a partial data set. The store is called directly because packetOf would
// record a failure for a missing packet.
TEST_F(StoreFixture, PacketIsNoneWhenANumberCannotBeWritten)
{
    loadFresh();
    auto item = std::make_shared<QV_InventoryItem>();
    item->purchasePrice = std::numeric_limits<double>::quiet_NaN();
    store->appData->assetscat.append(item);
    EXPECT_FALSE(store->generateBonjourSyncPacketForIOS().has_value());
}

// --- The item message ---------------------------------------------------------------------------

TEST(SyncItemMessage, ReadsEveryKeyAndWritesItBack)
{
    const QByteArray json = R"({"ID":"N1","name":"Lamp","desc":"Brass","location_id":"L","room_id":"R",
        "collection_id":"C","serial_number":"S-9","quantity":2,"weight":1.25,"year_built":1950,"make":"Acme",
        "model":"X","material":"Brass","purchase_ts":"2021-03-05T14:07:09.250Z","purchase_price":99.5,
        "primary_doc_id":"P1","photos":[{"ID":"P1","item_id":"N1","name":"Front","desc":"d",
        "date_added":"2022-01-02T03:04:05.006Z","type":0,"image_data":"aGVsbG8="}]})";
    QString reason;
    const BACKSYNC_InventoryItemPtr item = decode(json, &reason);
    ASSERT_TRUE(item);
    EXPECT_TRUE(reason.isEmpty());
    EXPECT_EQ(item->ID, "N1");
    EXPECT_EQ(item->Name, "Lamp");
    EXPECT_EQ(item->serialNumber, "S-9");
    EXPECT_EQ(item->quantity.toInt(), 2);
    EXPECT_EQ(item->weight.toDouble(), 1.25);
    EXPECT_EQ(item->yearBuilt.toInt(), 1950);
    EXPECT_EQ(item->material, "Brass");
    EXPECT_EQ(item->purchaseTS, QDateTime(QDate(2021, 3, 5), QTime(14, 7, 9, 250), Qt::LocalTime));
    EXPECT_EQ(item->purchasePrice.toDouble(), 99.5);
    EXPECT_EQ(item->PrimaryDocumentID, "P1");
    ASSERT_EQ(item->photos.size(), 1);
    const BACKSYNC_InventoryPhoto &photo = *item->photos.first();
    EXPECT_EQ(photo.ID, "P1");
    EXPECT_EQ(photo.itemID, "N1");
    EXPECT_EQ(photo.dateAdded, QDateTime(QDate(2022, 1, 2), QTime(3, 4, 5, 6), Qt::LocalTime));
    EXPECT_EQ(photo.type.toInt(), 0);
    EXPECT_EQ(photo.imageData.bytes, QByteArray("hello"));

    const QByteArray written = item->toJSON();
    // None of the values in this message contains a space, so a space found here could only come
    // from the formatting.
    EXPECT_FALSE(written.contains(' '));
    // Reading the written bytes again must give an equal record, so reader and writer have to
    // agree on each field that the comparison covers.
    EXPECT_EQ(*decode(written), *item);
    EXPECT_EQ(QJsonDocument::fromJson(written).object()["photos"].toArray().at(0).toObject()["image_data"],
              QJsonValue("aGVsbG8="));
}

// The inputs are plain text, an array around an object, nothing at all, a bare string and an
// object cut off before its closing brace. The array and the string are well-formed JSON but still
// refused, because the message itself must be an object.
TEST(SyncItemMessage, MessagesThatAreNotAnObjectGiveNoRecordAndAReason)
{
    for (const QByteArray &json : {QByteArray("not json at all"), QByteArray("[{\"ID\":\"A\"}]"), QByteArray(),
                                   QByteArray("\"ID\""), QByteArray("{\"ID\":\"A\"")}) {
        QString reason;
        EXPECT_FALSE(decode(json, &reason)) << json.constData();
        EXPECT_FALSE(reason.isEmpty()) << json.constData();
    }
}

// One row of the table: the message to read and a predicate over the record it gives. The name
// becomes part of the test's name, so it must be unique within the table and use only letters and
// digits, or GoogleTest rejects it.
struct FieldCase
{
    const char *name;
    const char *json;
    std::function<bool(const BACKSYNC_InventoryItem &)> check;
};

using kavlo::test::PrintTo;

class SyncItemField : public ::testing::TestWithParam<FieldCase>
{
};

// What the phone might send that does not fit: read as absent, never refused or thrown.
TEST_P(SyncItemField, ReadsAsTheTableSays)
{
    const BACKSYNC_InventoryItemPtr item = decode(GetParam().json);
    ASSERT_TRUE(item);
    EXPECT_TRUE(GetParam().check(*item));
}

// In these raw strings a backslash sequence reaches the JSON parser untouched: the \n in the image
// case is a JSON escape that becomes a real line feed inside the base64 text, and that alone makes
// the image empty. A misfit costs only its own field or list entry; for example,
// [1,"x",null,{"ID":"P"}] yields one photo, P.
INSTANTIATE_TEST_SUITE_P(
    Cases, SyncItemField,
    ::testing::Values(
        FieldCase{"DateWithoutMillisecondsIsNoDate", R"({"ID":"A","purchase_ts":"2021-03-05T14:07:09Z"})",
                  [](const auto &i) { return !i.purchaseTS.isValid(); }},
        FieldCase{"Base64BrokenIntoLinesIsNoImage",
                  R"({"ID":"A","photos":[{"ID":"P","image_data":"aGVs\nbG8="}]})",
                  [](const auto &i) { return i.photos.size() == 1 && i.photos[0]->imageData.isEmpty(); }},
        FieldCase{"UrlSafeBase64IsNoImage", R"({"ID":"A","photos":[{"ID":"P","image_data":"a-_b"}]})",
                  [](const auto &i) { return i.photos[0]->imageData.isEmpty(); }},
        FieldCase{"UndeclaredKeysAreIgnored", R"({"ID":"A","tags":["T"],"notes":"n","name":"N"})",
                  [](const auto &i) { return i.ID == "A" && i.Name == "N"; }},
        FieldCase{"NumberForTextIsAbsent", R"({"ID":7,"name":12})",
                  [](const auto &i) { return i.ID.isNull() && i.Name.isNull(); }},
        FieldCase{"TextOrFlagForNumberIsAbsent", R"({"ID":"A","quantity":"3","weight":true,"year_built":null})",
                  [](const auto &i) { return i.quantity.isNull() && i.weight.isNull() && i.yearBuilt.isNull(); }},
        FieldCase{"PhotosThatAreNotAListAreNone", R"({"ID":"A","photos":{"ID":"P"}})",
                  [](const auto &i) { return i.photos.isEmpty(); }},
        FieldCase{"PhotosThatAreNotObjectsAreSkipped", R"({"ID":"A","photos":[1,"x",null,{"ID":"P"}]})",
                  [](const auto &i) { return i.photos.size() == 1 && i.photos[0]->ID == "P"; }},
        FieldCase{"ImageDataOfAnotherTypeIsNoImage", R"({"ID":"A","photos":[{"ID":"P","image_data":[1,2]}]})",
                  [](const auto &i) { return i.photos[0]->imageData.isEmpty(); }},
        FieldCase{"EmptyIdStaysEmpty", R"({"ID":""})", [](const auto &i) { return i.ID.isEmpty(); }}),
    [](const ::testing::TestParamInfo<FieldCase> &info) { return std::string(info.param.name); });

// A phone in a zone whose clocks skip an hour can send a moment of that hour: it is read as the
// moment the clocks skipped to, not dropped (which would clear the item's purchase date).
TEST(SyncItemMessage, DateInTheHourTheClocksSkipIsKept)
{
    // The skipped time is what the message says; the read time is what the record must hold once
    // the gap has been stepped over.
    struct Case
    {
        const char *zone;
        const char *text;
        QDate date;
        QTime skipped;
        QTime read;
    };
    // In Berlin the clocks go from 02:00 to 03:00 that night, so 02:30:15.250 is read as
    // 03:30:15.250. In Sao Paulo the gap starts at midnight: 00:00 becomes 01:00 and the date must
    // stay the 16th, not slip back to the day before.
    const Case cases[] = {
        {"America/Sao_Paulo", "2016-10-16T00:00:00.000Z", QDate(2016, 10, 16), QTime(0, 0), QTime(1, 0)},
        {"Europe/Berlin", "2021-03-28T02:30:15.250Z", QDate(2021, 3, 28), QTime(2, 30, 15, 250),
         QTime(3, 30, 15, 250)},
    };
    for (const Case &c : cases) {
        const kavlo::test::LocalZone zone(c.zone);
        // Checks the premise first: the moment must really be missing in this zone. With zone data
        // that lacks the gap, the checks below would pass without testing anything.
        ASSERT_FALSE(QDateTime(c.date, c.skipped, Qt::LocalTime).isValid()) << c.zone << ": zone data lacks the gap";
        const BACKSYNC_InventoryItemPtr item =
            decode(QStringLiteral(R"({"ID":"A","purchase_ts":"%1"})").arg(QLatin1String(c.text)).toUtf8());
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->purchaseTS.isValid()) << c.text;
        EXPECT_EQ(item->purchaseTS.date(), c.date) << c.text;
        EXPECT_EQ(item->purchaseTS.time(), c.read) << c.text;
    }
}

// --- Folding a received item into the data set ------------------------------------------------

TEST(SyncItemUpdate, ReplacesTheFourteenFieldsAndKeepsTheRest)
{
    QV_InventoryItem item = *storedItem();
    // A copy by value taken before the update, since the update changes the item in place.
    const QV_InventoryItem before = item;
    const BACKSYNC_InventoryItemPtr received =
        decode(R"({"ID":"ITEM-1","name":"Viola","serial_number":"V1","quantity":2,"material":null,
                   "purchase_price":10.5,"make":"Amati","photos":[],"primary_doc_id":"IGNORED"})");
    ASSERT_TRUE(received);
    item.updateFromIOS(*received);

    EXPECT_EQ(item.Name, "Viola");
    EXPECT_EQ(item.serialNumber, "V1");
    EXPECT_EQ(item.quantity.toInt(), 2);
    EXPECT_EQ(item.purchasePrice.toDouble(), 10.5);
    EXPECT_EQ(item.make, "Amati");
    // Left out or null in the message: cleared.
    EXPECT_TRUE(item.desc.isNull());
    EXPECT_TRUE(item.locationID.isNull());
    EXPECT_TRUE(item.weight.isNull());
    EXPECT_TRUE(item.material.isNull());
    EXPECT_FALSE(item.purchaseTS.isValid());
    // The stored item had this flag off and the message has no key for it, so the update itself
    // turns it on.
    EXPECT_TRUE(item.trackValues);
    // Not the phone's to change.
    EXPECT_EQ(item.ID, before.ID);
    EXPECT_EQ(item.tags, before.tags);
    EXPECT_EQ(item.sortOrder, before.sortOrder);
    EXPECT_EQ(item.notes, before.notes);
    EXPECT_EQ(item.condition, before.condition);
    EXPECT_EQ(item.warrantyIssuer, before.warrantyIssuer);
    EXPECT_EQ(item.isDepreciable, before.isDepreciable);
    EXPECT_EQ(item.depreciationRate, before.depreciationRate);
    EXPECT_EQ(item.documentList, before.documentList);
    // The message did carry a primary document, "IGNORED", yet the stored DOC-1 stays.
    EXPECT_EQ(item.PrimaryDocumentID, before.PrimaryDocumentID);
    EXPECT_EQ(item.heirID, before.heirID);
    EXPECT_EQ(item.customA, before.customA);
    EXPECT_EQ(item.customD, before.customD);
}

TEST(SyncItemUpdate, ANumberBeyondADoublesRangeKeepsTheStoredValueAndTheRestIsTaken)
{
    // Each number field of the message, and a photo's type, past a double's range: the item is
    // read, the stored value of that field stays, the fields beside it are taken.
    struct Case
    {
        const char *key;
        // A pointer to the member, so one loop can check whichever field is the subject of the
        // case and treat the other three as its neighbours.
        ZRNumber QV_InventoryItem::*field;
    };
    const Case cases[] = {
        {"quantity", &QV_InventoryItem::quantity},
        {"weight", &QV_InventoryItem::weight},
        {"year_built", &QV_InventoryItem::yearBuilt},
        {"purchase_price", &QV_InventoryItem::purchasePrice},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        QV_InventoryItem item = *storedItem();
        // storedItem leaves the year unset. Without a value here, a kept year and a cleared one
        // would look the same.
        item.yearBuilt = 1901;
        const ZRNumber before = item.*c.field;
        // Each number key first gets a good value, then the key under test comes a second time
        // with -1e400. For quantity the message holds 2 and later -1e400: the later one counts, so
        // the stored 1 must survive and the 2 must not be taken.
        const QByteArray message = QByteArrayLiteral(R"({"ID":"ITEM-1","name":"Viola","quantity":2,"weight":1.5,)")
            + R"("year_built":1999,"purchase_price":10.5,")" + c.key + R"(":-1e400,"extra":1E999,)"
            + R"("photos":[{"ID":"P","type":2e308}]})";
        const BACKSYNC_InventoryItemPtr received = decode(message);
        ASSERT_TRUE(received);
        EXPECT_EQ(received->Name, "Viola");
        ASSERT_EQ(received->photos.size(), 1);
        EXPECT_TRUE(received->photos.at(0)->type.isNull());
        // Numbers that do not fit are listed in the order they appear, with their text exactly as
        // written. An undeclared key is listed too, and a number inside a photo is named by its
        // path, "photos.type".
        EXPECT_EQ(received->unheldNumbers,
                  (QList<BACKSYNC_InventoryItem::UnheldNumber>{{QString::fromLatin1(c.key), QStringLiteral("-1e400")},
                                                               {QStringLiteral("extra"), QStringLiteral("1E999")},
                                                               {QStringLiteral("photos.type"), QStringLiteral("2e308")}}));

        item.updateFromIOS(*received);
        EXPECT_EQ(item.Name, "Viola");
        EXPECT_EQ(item.*c.field, before);
        // The three other number fields must have been taken from the message, so one number out
        // of range does not hold back its neighbours.
        for (const Case &other : cases) {
            if (other.field != c.field) {
                EXPECT_FALSE((item.*other.field).isNull()) << other.key;
            }
        }
        EXPECT_EQ(item.quantity.toInt(), c.field == &QV_InventoryItem::quantity ? 1 : 2);
        EXPECT_EQ(item.purchasePrice.toDouble(), c.field == &QV_InventoryItem::purchasePrice ? 12000 : 10.5);
    }
}

TEST(SyncItemMessage, OnlyNumbersOutsideTextsAreTakenOutAndAZeroOfAnyExponentIsKept)
{
    // Texts that look like numbers, escaped quotes before them, and numbers a double holds
    // although RapidJSON alone refuses how they are written.
    const BACKSYNC_InventoryItemPtr received = decode(
        R"({"ID":"Z","name":"1e400 \"2e999\" \\","desc":"\\\"3e999","quantity":0e400,"weight":-0.0E999,)"
        R"("year_built":1e-400,"purchase_price":1.7976931348623157e308,"serial_number":"-1e400"})");
    ASSERT_TRUE(received);
    // The name ends in an escaped backslash right before the closing quote. Taking that quote for
    // an escaped one would run past the end of the text and treat what follows wrongly.
    EXPECT_EQ(received->Name, R"(1e400 "2e999" \)");
    // Here an escaped backslash is followed by an escaped quote, so the text goes on and 3e999 is
    // still part of it.
    EXPECT_EQ(received->desc, R"(\"3e999)");
    EXPECT_EQ(received->serialNumber, "-1e400");
    EXPECT_EQ(received->quantity.toDouble(), 0.0);
    // Zero and absent are different things to the update, which clears a field that is absent, so
    // null is ruled out separately from the value.
    EXPECT_FALSE(received->quantity.isNull());
    EXPECT_EQ(received->weight.toDouble(), 0.0);
    // 1e-400 is too small for a double and is read as zero. Only numbers too large count as
    // unheld, which is why the list below stays empty.
    EXPECT_EQ(received->yearBuilt.toDouble(), 0.0);
    EXPECT_EQ(received->purchasePrice.toDouble(), std::numeric_limits<double>::max());
    EXPECT_TRUE(received->unheldNumbers.isEmpty());

    // Still refused: what is not JSON.
    QString reason;
    // The closing brace is missing. Tolerating 1e400 must not make the reader accept a message
    // that is cut short.
    EXPECT_FALSE(decode(R"({"ID":"Z","quantity":1e400)", &reason));
    EXPECT_FALSE(reason.isEmpty());
}

TEST_F(StoreFixture, NewItemFromThePhoneKeepsItsIdAndStartsEmpty)
{
    loadFresh();
    const BACKSYNC_InventoryItemPtr received = decode(R"({"ID":"PHONE-7","name":"Kettle","weight":0.8})");
    ASSERT_TRUE(received);
    const QV_InventoryItemPtr item = store->newItemFromIOS(*received);
    EXPECT_EQ(item->ID, "PHONE-7");
    EXPECT_EQ(item->Name, "Kettle");
    EXPECT_EQ(item->weight.toDouble(), 0.8);
    EXPECT_TRUE(item->trackValues);
    EXPECT_EQ(item->sortOrder, 0);
    // The lists start empty but not null, unlike the primary document, which starts as null text.
    EXPECT_TRUE(item->tags.isEmpty() && !item->tags.isNull());
    EXPECT_TRUE(item->documentList.isEmpty() && !item->documentList.isNull());
    EXPECT_TRUE(item->PrimaryDocumentID.isNull());
    EXPECT_TRUE(store->appData->assetscat.isEmpty()); // the caller adds it
}
