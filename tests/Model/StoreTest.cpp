// The store: data folder, first start, load, save, load failure, snapshot order and IDs.

#include "CaseNames.h"
#include "FileSizeLimit.h"
#include "PostRecorder.h"
#include "StoreFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdio>


TEST_F(StoreFixture, FirstStartCreatesTheFolderWritesNothingAndPostsOnce)
{
    kavlo::test::PostRecorder spy;
    EXPECT_FALSE(QFileInfo::exists(folder));
    loadFresh();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_FALSE(QFileInfo::exists(dataFile()));
    EXPECT_EQ(spy.countOf("dataReFetched"), 1);

    ASSERT_FALSE(store->saveData(false).has_value());
    const QJsonObject root = dataFileObject();
    for (const char *key : {"a_cat", "zr_logs", "tags", "rooms", "locations", "documents"})
        EXPECT_TRUE(root[key].isArray() && root[key].toArray().isEmpty()) << key;
    for (const char *key : {"collections", "journal", "events", "documentsarray", "contacts", "loans", "trips",
                            "packing", "custom_a", "weight_unit"})
        EXPECT_TRUE(root[key].isNull()) << key;
    EXPECT_EQ(root["version"].toString(), QStringLiteral(KAVLO_VERSION));
}

TEST_F(StoreFixture, SaveNotifiesOnlyWhenAsked)
{
    loadFresh();
    kavlo::test::PostRecorder spy;
    ASSERT_FALSE(store->saveData(false).has_value());
    EXPECT_EQ(spy.countOf("dataReFetched"), 0);
    ASSERT_FALSE(store->saveData(true).has_value());
    EXPECT_EQ(spy.countOf("dataReFetched"), 1);
}

TEST_F(StoreFixture, SavedDataLoadsBackEqual)
{
    loadFresh();
    auto item = std::make_shared<QV_InventoryItem>();
    item->ID = ZRData::GetUUID();
    item->Name = QStringLiteral("Piano");
    item->purchaseTS = QDateTime(QDate(2015, 7, 1), QTime(10, 0));
    item->purchasePrice = 4200.5;
    item->tags = ZRTextList::emptyList();
    item->documentList = {"D1"};
    store->appData->assetscat.append(item);
    ASSERT_FALSE(store->saveData(false).has_value());

    ZRData other(folder);
    ASSERT_FALSE(other.getApplicationData().has_value());
    EXPECT_EQ(*other.appData, *store->appData);
}

// A sync tool (Nextcloud, Syncthing) puts another computer's data file in place while the program
// runs, by a rename, as a file that was not there at the start or over the one read. The next save
// writes the program's own data set and keeps the other version beside it, whole; saves after
// that keep nothing more.
TEST_F(StoreFixture, ADataFilePutInPlaceByAnotherProgramIsKeptBesideTheNextSave)
{
    for (const bool readAtStart : {false, true}) {
        SCOPED_TRACE(readAtStart ? "over the file read" : "no file at the start");
        QDir(folder).removeRecursively();
        if (readAtStart) {
            writeDataFile(R"({"a_cat":[{"ID":"I1","name":"Lamp"}]})");
        }
        store = std::make_unique<ZRData>(folder);
        loadFresh();
        const QByteArray elsewhere = R"({"a_cat":[{"ID":"I2","name":"Vase from the other computer"}]})";
        const QString incoming = folder + "/.syncthing.appdatafile.json.tmp";
        {
            QFile file(incoming);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(elsewhere);
        }
        ASSERT_TRUE(std::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(dataFile()).constData()) == 0);

        ASSERT_FALSE(store->saveData(false).has_value());
        EXPECT_FALSE(readDataFile().contains("Vase"));
        const QStringList kept = QDir(folder).entryList({"appdatafile-changed-elsewhere-*.json"}, QDir::Files);
        ASSERT_EQ(kept.size(), 1) << kept.join(", ").toStdString();
        EXPECT_EQ(kavlo::test::fileBytes(folder + "/" + kept.first()), elsewhere);

        ASSERT_FALSE(store->saveData(false).has_value());
        EXPECT_EQ(QDir(folder).entryList({"appdatafile-changed-elsewhere-*.json"}, QDir::Files), kept);
    }
}

struct BrokenFileCase
{
    const char *name;
    QByteArray contents;
};

using kavlo::test::PrintTo;

class BrokenDataFile : public StoreFixture, public ::testing::WithParamInterface<BrokenFileCase>
{
};

TEST_P(BrokenDataFile, LoadFailsAndEverySaveRefusesWithoutTouchingTheFile)
{
    writeDataFile(GetParam().contents);
    kavlo::test::PostRecorder spy;
    const auto failure = store->getApplicationData();
    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->isEmpty());
    EXPECT_EQ(spy.countOf("dataReFetched"), 0);
    ASSERT_TRUE(store->appData);
    EXPECT_TRUE(store->appData->assetscat.isEmpty());

    store->appData->assetscat.append(std::make_shared<QV_InventoryItem>());
    const auto saveFailure = store->saveData(true);
    ASSERT_TRUE(saveFailure.has_value());
    EXPECT_EQ(*saveFailure, QStringLiteral("The data file could not be read: ") + *failure);
    EXPECT_EQ(readDataFile(), GetParam().contents);
    EXPECT_EQ(spy.countOf("dataReFetched"), 0);
}

INSTANTIATE_TEST_SUITE_P(Store, BrokenDataFile,
                         ::testing::Values(BrokenFileCase{"NotJson", "this is not JSON {"},
                                           BrokenFileCase{"Array", "[]"},
                                           BrokenFileCase{"Empty", ""},
                                           BrokenFileCase{"String", "\"a_cat\""},
                                           BrokenFileCase{"Truncated", "{\"a_cat\":[{\"ID\":\"A\""}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(StoreFixture, RecordListHoldingAStringStillLoadsTheOtherItems)
{
    writeDataFile(R"({"a_cat":["oops",{"ID":"A","name":"Chair","tags":null}],"zr_logs":[]})");
    ASSERT_FALSE(store->getApplicationData().has_value());
    ASSERT_EQ(store->appData->assetscat.size(), 1);
    const auto &item = store->appData->assetscat[0];
    EXPECT_EQ(item->Name, "Chair");
    // Missing item lists become empty ones, and the next save writes them as [].
    EXPECT_FALSE(item->tags.isNull());
    EXPECT_FALSE(item->documentList.isNull());
    EXPECT_FALSE(store->appData->locationsArray.isNull());
    EXPECT_FALSE(store->appData->documentsArray.isNull());
    EXPECT_TRUE(store->appData->journal.isNull());
    ASSERT_FALSE(store->saveData(false).has_value());
    const QJsonObject saved = dataFileObject()["a_cat"].toArray()[0].toObject();
    EXPECT_TRUE(saved["tags"].isArray());
    EXPECT_TRUE(dataFileObject()["journal"].isNull());
}

TEST_F(StoreFixture, DocumentsAreReRootedIntoThisDataFolderEachPathOnItsOwn)
{
    writeDataFile(R"({"documentsarray":[
        {"ID":"A","path":"/Users/other/Documents/kavlo/A.jpg","thumbnail":"/Users/other/Documents/kavlo/A_t.jpg"},
        {"ID":"B","path":"/elsewhere/B.pdf","thumbnail":""},
        {"ID":"C","path":null,"thumbnail":"/Users/x/../../etc/C_t.jpg"}],
        "documents":[{"ID":"L","path":"/Users/other/L.pdf","thumbnail":"/Users/other/L_t.jpg"}]})");
    ASSERT_FALSE(store->getApplicationData().has_value());
    const auto &docs = store->appData->documents;
    ASSERT_EQ(docs.size(), 3);
    EXPECT_EQ(docs[0]->path, folder + "/A.jpg");
    EXPECT_EQ(docs[0]->thumbnail, folder + "/A_t.jpg");
    EXPECT_EQ(docs[1]->path, folder + "/B.pdf");
    EXPECT_EQ(docs[1]->thumbnail, "");
    EXPECT_TRUE(docs[2]->path.isNull());
    EXPECT_EQ(docs[2]->thumbnail, folder + "/C_t.jpg");
    // The legacy list is left as it is.
    EXPECT_EQ(store->appData->documentsArray[0]->path, "/Users/other/L.pdf");
}

TEST_F(StoreFixture, DocumentPathsAlreadyInThisDataFolderAreKeptAndLookAlikesReRooted)
{
    struct Case
    {
        QString stored, loaded;
    };
    const Case cases[] = {
        {folder + "/D.jpg", folder + "/D.jpg"},
        {folder + "/sub/E.jpg", folder + "/E.jpg"},  // a folder inside: not this one
        {folder + "2/F.jpg", folder + "/F.jpg"},     // a folder whose name starts like this one's
        {folder + "//G.jpg", folder + "/G.jpg"},
        {folder + "/", folder + "/"},                // no file name at all: as the rewrite makes it
        {folder, folder + "/" + QFileInfo(folder).fileName()},
    };
    QByteArray documents;
    for (const Case &c : cases)
        documents += "{\"ID\":\"X\",\"path\":\"" + c.stored.toUtf8() + "\",\"thumbnail\":\"" + c.stored.toUtf8() + "\"},";
    documents.chop(1);
    writeDataFile("{\"documentsarray\":[" + documents + "]}");
    ASSERT_FALSE(store->getApplicationData().has_value());
    const auto &docs = store->appData->documents;
    ASSERT_EQ(docs.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < docs.size(); ++i) {
        EXPECT_EQ(docs[i]->path, cases[i].loaded) << cases[i].stored.toStdString();
        EXPECT_EQ(docs[i]->thumbnail, cases[i].loaded) << cases[i].stored.toStdString();
    }
}

// A data file written by hand or by another program may leave a record's ID out. No other record
// could name it then: a tag given to an item, a room chosen for it, an item's journal entry or
// document would each be saved naming nothing, and an editor could not find its record again.
TEST_F(StoreFixture, RecordsReadWithoutAnIdAreGivenOneAndOthersKeepTheirs)
{
    writeDataFile(R"({"a_cat":[{"name":"No ID"},{"ID":null,"name":"Null ID"},{"ID":"","name":"Empty ID"},
        {"ID":"I1","name":"Kept"}],"tags":[{"name":"t"}],"rooms":[{"name":"r"}],"collections":[{"name":"c"}],
        "locations":[{"name":"l"}],"documents":[{"name":"legacy"}],"journal":[{"name":"j"}],"events":[{"name":"e"}],
        "documentsarray":[{"name":"d"}],"contacts":[{"name":"p"}],"loans":[{"name":"o"}],"trips":[{"name":"x"}],
        "packing":[{"name":"k"}],"zr_logs":[]})");
    ASSERT_FALSE(store->getApplicationData().has_value());
    const ZRM_Model &data = *store->appData;
    QStringList given;
    auto collect = [&given](const auto &list) {
        ASSERT_FALSE(list.isEmpty());
        given << list.first()->ID;
    };
    collect(data.tags);
    collect(data.rooms);
    collect(data.collections);
    collect(data.locationsArray);
    collect(data.documentsArray);
    collect(data.journal);
    collect(data.events);
    collect(data.documents);
    collect(data.contacts);
    collect(data.loans);
    collect(data.trips);
    collect(data.packing);
    ASSERT_EQ(data.assetscat.size(), 4);
    given << data.assetscat[0]->ID << data.assetscat[1]->ID;
    const QRegularExpression uuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    for (const QString &ID : std::as_const(given))
        EXPECT_TRUE(uuid.match(ID).hasMatch()) << ID.toStdString();
    EXPECT_EQ(QSet<QString>(given.cbegin(), given.cend()).size(), given.size());
    // An ID that is there, even an empty one, is the record's own.
    EXPECT_EQ(data.assetscat[2]->ID, "");
    EXPECT_EQ(data.assetscat[3]->ID, "I1");
    EXPECT_EQ(store->getInventoryFromID(data.assetscat[0]->ID), data.assetscat[0]);

    ASSERT_FALSE(store->saveData(false).has_value());
    ZRData reread(folder);
    ASSERT_FALSE(reread.getApplicationData().has_value());
    EXPECT_EQ(reread.appData->assetscat[1]->ID, data.assetscat[1]->ID);
    EXPECT_EQ(reread.appData->tags[0]->ID, data.tags[0]->ID);
}

TEST_F(StoreFixture, SnapshotsAreSortedNewestFirstAndChartOldestFirst)
{
    writeDataFile(R"({"zr_logs":[{"TS":100,"zr":1},{"TS":300,"zr":3},{"zr":0},{"TS":200,"zr":2}]})");
    ASSERT_FALSE(store->getApplicationData().has_value());
    const auto &logs = store->appData->zrLogArray;
    ASSERT_EQ(logs.size(), 4);
    EXPECT_EQ(logs[0]->TS.toInt(), 300);
    EXPECT_EQ(logs[1]->TS.toInt(), 200);
    EXPECT_EQ(logs[2]->TS.toInt(), 100);
    EXPECT_TRUE(logs[3]->TS.isNull());
    EXPECT_EQ(store->appData->currentLog(), logs[0]);
    ASSERT_EQ(store->chartZrLogArray.size(), 4);
    EXPECT_TRUE(store->chartZrLogArray[0]->TS.isNull());
    EXPECT_EQ(store->chartZrLogArray[3], logs[0]);

    // A snapshot added later with a larger TS comes first after the next save.
    auto newer = std::make_shared<ZRM_ZRLog>();
    newer->TS = 400;
    store->appData->zrLogArray.append(newer);
    ASSERT_FALSE(store->saveData(false).has_value());
    EXPECT_EQ(store->appData->zrLogArray[0], newer);
    EXPECT_EQ(store->chartZrLogArray.last(), newer);
}

// A disk that fills up half-way through the write: a file size limit makes the write fail for
// real (root included), and the data file on disk must stay the old one, whole.
TEST_F(StoreFixture, AFailedWriteReportsAndKeepsTheOldFileWhole)
{
    loadFresh();
    ASSERT_FALSE(store->saveData(false).has_value());
    const QByteArray before = readDataFile();
    for (int i = 0; i < 200; ++i) {
        auto item = std::make_shared<QV_InventoryItem>();
        item->ID = ZRData::GetUUID();
        item->Name = QStringLiteral("An item with a name long enough to fill the file");
        store->appData->assetscat.append(item);
    }

    std::optional<QString> failure;
    {
        FileSizeLimit full(rlim_t(before.size() + 1024));
        failure = store->saveData(false);
    }

    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->isEmpty());
    EXPECT_EQ(readDataFile(), before);
    EXPECT_EQ(store->appData->assetscat.size(), 200); // the change is kept in memory
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary file left

    // Once there is room again, the same data set saves.
    ASSERT_FALSE(store->saveData(false).has_value());
    EXPECT_GT(readDataFile().size(), before.size());
}

// The same for a data file small enough for the file to hold it in its buffer until the end,
// where the refusal of the disk was not seen and the cut file took the old one's place.
TEST_F(StoreFixture, AFailedWriteOfASmallDataFileKeepsTheOldFileWhole)
{
    loadFresh();
    ASSERT_FALSE(store->saveData(false).has_value());
    const QByteArray before = readDataFile();
    auto item = std::make_shared<QV_InventoryItem>();
    item->ID = ZRData::GetUUID();
    item->Name = QStringLiteral("Lamp");
    store->appData->assetscat.append(item);

    std::optional<QString> failure;
    {
        FileSizeLimit full(rlim_t(before.size() / 2));
        failure = store->saveData(false);
    }

    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->isEmpty());
    EXPECT_EQ(readDataFile(), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(StoreFixture, AWriteIntoAMissingPlaceReportsTheError)
{
    // The data folder is a file: nothing can be written, and the save says so.
    QDir().mkpath(m_root.path());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    loadFresh();
    const auto failure = store->saveData(false);
    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->isEmpty());
}

TEST_F(StoreFixture, AValueJsonCannotHoldFailsTheSaveAndPostsNothing)
{
    loadFresh();
    ASSERT_FALSE(store->saveData(false).has_value());
    const QByteArray before = readDataFile();
    auto item = std::make_shared<QV_InventoryItem>();
    item->weight = std::numeric_limits<double>::infinity();
    store->appData->assetscat.append(item);
    kavlo::test::PostRecorder spy;
    const auto failure = store->saveData(true);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(spy.countOf("dataReFetched"), 0);
    EXPECT_EQ(readDataFile(), before);
}

TEST_F(StoreFixture, SaveFromAWorkerSerialisesOnTheMainThread)
{
    loadFresh();
    store->appData->tags.append(std::make_shared<ZRM_Tags>());
    QFuture<std::optional<QString>> future = QtConcurrent::run([this] { return store->saveData(false); });
    // The main thread keeps serving its event loop while the worker saves.
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(future.result().has_value());
    EXPECT_EQ(dataFileObject()["tags"].toArray().size(), 1);
}

TEST(StoreIds, GetUUIDIsUpperCaseAndUnique)
{
    const QString a = ZRData::GetUUID();
    const QString b = ZRData::GetUUID();
    EXPECT_NE(a, b);
    static const QRegularExpression form("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    EXPECT_TRUE(form.match(a).hasMatch()) << a.toStdString();
    EXPECT_EQ(a.size(), 36);
}

TEST(StoreStartDate, IsLocalMidnightOnFirstJanuary1900)
{
    ZRData store(QDir::tempPath() + "/kavlo-unused");
    EXPECT_EQ(store.startDate.date(), QDate(1900, 1, 1));
    EXPECT_EQ(store.startDate.time(), QTime(0, 0));
}

TEST(StoreShared, DataFolderIsKavloInTheDocumentsFolder)
{
    const QString expected =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/kavlo");
    EXPECT_EQ(ZRData::shared().dataFolder(), expected);
    EXPECT_TRUE(expected.startsWith(QDir::tempPath())) << "tests must never use a real Documents folder";
}
