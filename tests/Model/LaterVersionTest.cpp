// Data files this version does not wholly understand: members a later version added are kept
// through load and save, and values the reader cannot use are named in the log, not dropped
// without a word.

#include "Model/ImportModel.h"
#include "Model/ZRSnapshotEntry.h"
#include "Model/ZRZipArchive.h"
#include "StoreFixture.h"
#include "Sync/Formats/SYNC_Records.h"

#include <QJsonArray>

namespace {

// A member of a later version, with texts, numbers and nesting that must come back as they are:
// a number past a double's digits, an escaped NUL, a quote, a letter beyond ASCII.
const QByteArray kLaterMember =
    R"("later":{"digits":12345678901234567890123,"list":[1,-0.0,"x\u0000y",null,true,{}],"q":"\"é\""})";

// A data file of a later version with one record of every stored kind, each holding kLaterMember,
// and the root holding it too.
QByteArray laterDataFile()
{
    const QByteArray m = "," + kLaterMember;
    return R"({"version":"99.1","a_cat":[{"ID":"I1","name":"Lamp","tags":["T1"],"track_values":1)" + m + R"(}],)"
           R"("zr_logs":[{"year":2024,"month":5,"TS":45411,"a_logs":[{"cat":"I1","value":3)" + m + "}]" + m + "}],"
           R"("tags":[{"ID":"T1","name":"Blue")" + m + "}],"
           R"("rooms":[{"ID":"R1","name":"Kitchen")" + m + "}],"
           R"("collections":[{"ID":"C1","name":"Cups")" + m + "}],"
           R"("locations":[{"ID":"L1","name":"Home")" + m + "}],"
           R"("documents":[{"ID":"D0","name":"Old")" + m + "}],"
           R"("journal":[{"ID":"J1","desc":"Fixed")" + m + "}],"
           R"("events":[{"ID":"E1","name":"Service")" + m + "}],"
           R"("documentsarray":[{"ID":"D1","name":"Receipt")" + m + "}],"
           R"("contacts":[{"ID":"P1","name":"Ann")" + m + "}],"
           R"("loans":[{"ID":"O1","item_id":"I1")" + m + "}],"
           R"("trips":[{"ID":"V1","name":"Coast")" + m + "}],"
           R"("packing":[{"ID":"K1","name":"Bag")" + m + "}],"
           R"("weight_unit":"kg")" + m + "}";
}

constexpr int kRecordKinds = 16; // the root and fifteen kinds of record

class LaterVersion : public StoreFixture
{
protected:
    std::optional<QString> load(const QByteArray &json)
    {
        writeDataFile(json);
        store = std::make_unique<ZRData>(folder);
        return store->getApplicationData();
    }

    // The notes the reader made of `json`.
    static QStringList notesOf(const QByteArray &json)
    {
        ImportModel reader;
        QString error;
        EXPECT_TRUE(reader.openFromData(json, &error)) << error.toStdString();
        return reader.notes;
    }
};

} // namespace

TEST_F(LaterVersion, MembersThisVersionDoesNotKnowAreWrittenBackByEverySave)
{
    ASSERT_FALSE(load(laterDataFile()).has_value());
    ASSERT_FALSE(store->saveData(false).has_value());
    EXPECT_EQ(readDataFile().count(kLaterMember), kRecordKinds) << readDataFile().toStdString();
    EXPECT_EQ(store->appData->version, "99.1");

    // Records edited here, and copies of them, keep what they do not know.
    ASSERT_FALSE(load(readDataFile()).has_value());
    store->appData->assetscat.first()->Name = QStringLiteral("Desk lamp");
    store->appData->tags.first()->name = QStringLiteral("Green");
    const auto copy = std::make_shared<QV_InventoryItem>(*store->appData->assetscat.first());
    copy->ID = QStringLiteral("I2");
    store->appData->assetscat.append(copy);
    ASSERT_FALSE(store->saveData(false).has_value());
    const QByteArray saved = readDataFile();
    EXPECT_EQ(saved.count(kLaterMember), kRecordKinds + 1);
    EXPECT_TRUE(saved.contains(R"("name":"Desk lamp")"));
    EXPECT_TRUE(saved.contains(R"("name":"Green")"));
    // Still one JSON object, every member read back by a reader that knows them all.
    const QJsonObject root = dataFileObject();
    EXPECT_EQ(root["later"].toObject()["q"].toString(), QStringLiteral("\"é\""));
    EXPECT_EQ(root["a_cat"].toArray().at(1).toObject()["later"].toObject()["list"].toArray().size(), 6);
}

TEST_F(LaterVersion, ARestoredLaterBackupKeepsWhatThisVersionDoesNotKnow)
{
    loadFresh();
    const QString path = m_root.path() + QStringLiteral("/later.zip");
    ZRZipWriter writer(path);
    QString error;
    ASSERT_TRUE(writer.open(&error));
    ASSERT_TRUE(writer.addEntry(ZRData::BACKUP_JSON_FILE_NAME(), laterDataFile(), &error));
    ASSERT_TRUE(writer.commit(&error));
    ASSERT_FALSE(store->restoreFromFilePath(path).has_value());
    EXPECT_EQ(readDataFile().count(kLaterMember), kRecordKinds);

    // A backup made from it holds them too.
    const QString again = m_root.path() + QStringLiteral("/again.zip");
    store->backupToFilePath(again);
    ASSERT_FALSE(load("{}").has_value());
    ASSERT_FALSE(store->restoreFromFilePath(again).has_value());
    EXPECT_EQ(readDataFile().count(kLaterMember), kRecordKinds);
}

// The value-record editor writes an item's value into the record it had, not a new one.
TEST_F(LaterVersion, ASnapshotEditedHereKeepsWhatItsRecordsHeld)
{
    ASSERT_FALSE(load(laterDataFile()).has_value());
    ZRM_ZRLogPtr snapshot = store->appData->zrLogArray.first();
    auto rows = zrsnapshot::rowsOfSnapshot(store->appData.get(), *snapshot);
    ASSERT_EQ(rows.size(), 1);
    rows[0].categoryValue = 5;
    ASSERT_FALSE(zrsnapshot::writeSnapshot(*store, snapshot, 2024, 5, QString(), rows).has_value());
    ASSERT_FALSE(store->saveData(false).has_value());
    const QByteArray saved = readDataFile();
    EXPECT_EQ(saved.count(kLaterMember), kRecordKinds);
    EXPECT_TRUE(saved.contains(R"({"cat":"I1","year":2024,"month":5,"value":5.0,)")) << saved.toStdString();
}

// The phone's packet is made of the fields it knows, whatever the data set holds besides.
TEST_F(LaterVersion, ThePhonesPacketCarriesNoMemberItDoesNotKnow)
{
    ASSERT_FALSE(load(laterDataFile()).has_value());
    const QByteArray packet = SYNC_Model::packetFor(*store->appData);
    EXPECT_TRUE(packet.contains("\"Lamp\""));
    EXPECT_FALSE(packet.contains("later"));
}

// Values of a known key that are not of its kind are read as none: each is named in the log,
// with where it is, so that someone who edited the file finds what the next save leaves out.
TEST_F(LaterVersion, ValuesNotOfTheirKindAreNamedWithTheirPlace)
{
    const struct
    {
        const char *item; // members of the second item
        const char *note;
    } cases[] = {
        {R"("quantity":"3 pcs")", R"("a_cat[1].quantity" holds "3 pcs", which is not a number)"},
        {R"("name":12)", R"("a_cat[1].name" holds 12, which is not a text)"},
        {R"("purchase_ts":"2020-01-01")", R"("a_cat[1].purchase_ts" holds "2020-01-01", which is not a date)"},
        {R"("tags":"T1")", R"("a_cat[1].tags" holds "T1", which is not a list of texts)"},
        {R"("tags":["T1",5,"T2"])", R"("a_cat[1].tags[1]" holds 5, which is not a text)"},
        {R"("sort_order":{"x":1})", R"("a_cat[1].sort_order" holds {…}, which is not a whole number)"},
        {R"("name":"A","name":"B")", R"(gives "a_cat[1].name" twice)"},
    };
    for (const auto &c : cases) {
        const QByteArray json = R"({"version":"1","a_cat":[{"ID":"I0"},{"ID":"I1",)" + QByteArray(c.item) + "}]}";
        const QStringList notes = notesOf(json);
        ASSERT_EQ(notes.size(), 1) << c.item << " " << notes.join('\n').toStdString();
        EXPECT_TRUE(notes.first().contains(QString::fromUtf8(c.note))) << notes.first().toStdString();
    }

    // Elements of record lists, deep in the data set.
    const QStringList deep = notesOf(R"({"a_cat":["Lamp",{"ID":"I1"}],"zr_logs":[{"a_logs":[{"cat":"I1"},[7]]}]})");
    ASSERT_EQ(deep.size(), 2) << deep.join('\n').toStdString();
    EXPECT_TRUE(deep[0].contains(R"("a_cat[0]" holds "Lamp", which is not a record)")) << deep[0].toStdString();
    EXPECT_TRUE(deep[1].contains(R"("zr_logs[0].a_logs[1]" holds […], which is not a record)")) << deep[1].toStdString();

    // What every writer of the file writes is no note: nulls, empty dates, flags as words.
    EXPECT_TRUE(notesOf(R"({"a_cat":[{"ID":"I0","name":null,"purchase_ts":"","is_depreciable":"YES","tags":null,)"
                        R"("quantity":true,"document_list":["D",null]},null],"zr_logs":null})")
                    .isEmpty());

    // Many such values: the first twenty by name, the rest counted.
    QByteArray many = R"({"a_cat":[)";
    for (int i = 0; i < 25; ++i)
        many += R"({"quantity":"x"},)";
    many.chop(1);
    const QStringList counted = notesOf(many + "]}");
    ASSERT_EQ(counted.size(), 21);
    EXPECT_TRUE(counted.last().startsWith("5 more values")) << counted.last().toStdString();
}

TEST_F(LaterVersion, AMemberThisVersionDoesNotKnowIsNotedOnceWithTheFirstPlace)
{
    const QStringList notes = notesOf(laterDataFile());
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes.first().contains(QStringLiteral("(of Kavlo 99.1) holds %1 values this version").arg(kRecordKinds)))
        << notes.first().toStdString();
    EXPECT_TRUE(notes.first().contains(R"("a_cat[0].later")")) << notes.first().toStdString();
}

// A list of the data set given twice would lose the first one's records at the next save: the
// file is refused and stays as it is.
TEST_F(LaterVersion, AListOfTheDataSetGivenTwiceIsALoadFailure)
{
    const QByteArray file = R"({"version":"1","a_cat":[{"ID":"A"}],"a_cat":[{"ID":"B"}]})";
    const auto failure = load(file);
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->contains(R"("a_cat" is given twice)")) << failure->toStdString();
    EXPECT_TRUE(store->saveData(false).has_value());
    EXPECT_EQ(readDataFile(), file);
}
