// The CSV and JSON exports of the items, on a small data set.

#include "FileSizeLimit.h"
#include "LocalZone.h"
#include "StoreFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QLocale>
#include <QRandomGenerator>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace {

using kavlo::test::named;

// Gives each export test a loaded store, a fixed default locale and the small data set. A test
// fills or edits `store->appData`, exports into the temporary root or the data folder, and
// compares the bytes read back. Nothing is added to the data by default, so a test that needs
// items calls fillDataSet itself, while the tests of an empty export leave it out.
class ExportFixture : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        loadFresh();
        // The default locale is process-wide. Fixing it to US English keeps anything formatted
        // with the default locale the same on each machine, and TearDown hands the system locale
        // back to the tests that run afterwards.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // An export made before at `target`: what a failed export must leave whole.
    static void writeEarlierExport(const QString &target)
    {
        // The ASSERT macros return from the enclosing function, so this helper has to return void,
        // and a failure here ends only the helper. Callers wrap it in ASSERT_NO_FATAL_FAILURE to
        // stop the test as well. The file is closed when `earlier` goes out of scope, so the 14
        // bytes are on disk before the export starts.
        QFile earlier(target);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        ASSERT_EQ(earlier.write("earlier export"), 14);
    }

    // Three items: one with every field, one with awkward texts and broken references, one empty.
    void fillDataSet()
    {
        ZRM_Model &model = *store->appData;
        model.customA = QStringLiteral("Insured value");
        // An empty custom name counts as none: the header then shows Custom_B, the same fallback
        // as for customC, which is not set here. The comma in customD makes the header quote that
        // name.
        model.customB = QStringLiteral("");
        model.customD = QStringLiteral("Colour, main");
        model.locationsArray.append(named<ZRMAssetLocation>("L1", "Lake house"));
        model.rooms.append(named<ZRM_Rooms>("R1", "Study"));
        model.collections.append(named<ZRM_Collections>("C1", "Antiques"));
        model.contacts.append(named<ZRM_Contact>("P1", "Anna Berg"));
        // Twelve tags against the ten tag columns of the CSV, so T11 and T12 have to be dropped
        // from the desk's line.
        for (int t = 1; t <= 12; ++t)
            model.tags.append(named<ZRM_Tags>(QStringLiteral("T%1").arg(t), QStringLiteral("tag %1").arg(t)));
        // A hand-written file may give a second record an ID taken: the first names it, as in the
        // screens' lists.
        model.locationsArray.append(named<ZRMAssetLocation>("L1", "Second lake house"));
        model.rooms.append(named<ZRM_Rooms>("R1", "Second study"));
        model.collections.append(named<ZRM_Collections>("C1", "Second antiques"));
        model.contacts.append(named<ZRM_Contact>("P1", "Second Anna"));
        model.tags.append(named<ZRM_Tags>("T1", "second tag 1"));

        auto desk = std::make_shared<QV_InventoryItem>();
        desk->ID = "I1";
        desk->Name = "Oak desk";
        // The line break here and the one in the notes become a space in the CSV, while the JSON
        // keeps the break in the description.
        desk->desc = "Two drawers\nwalnut top";
        desk->serialNumber = "SN-1";
        desk->quantity = 2;
        desk->yearBuilt = 1998;
        desk->make = "Hansen";
        desk->model = "D-2";
        desk->condition = "Good";
        desk->warrantyIssuer = "Hansen Ltd";
        desk->warrantyContract = "W-9";
        desk->warrantyTerm = 24;
        desk->purchasedFrom = "Main Street";
        desk->purchaseTS = QDateTime(QDate(2017, 3, 5), QTime(10, 0));
        desk->purchasePrice = 1250;
        desk->notes = "Line one\nline two";
        desk->customA = 2.5;
        desk->customB = 3;
        desk->customC = "Shelf 4";
        desk->customD = "Blue";
        desk->locationID = "L1";
        desk->roomID = "R1";
        desk->collectionID = "C1";
        desk->heirID = "P1";
        // Weight, material and depreciation rate appear in the JSON but have no CSV column. The
        // reverse holds for the notes, the warranty, the heir and the custom fields.
        desk->weight = 1.1;
        desk->material = "Oak";
        desk->depreciationRate = 7.5;
        for (int t = 1; t <= 12; ++t)
            desk->tags.append(QStringLiteral("T%1").arg(t));
        model.assetscat.append(desk);

        auto lamp = std::make_shared<QV_InventoryItem>();
        lamp->ID = "I2";
        lamp->Name = "Lamp, \"brass\"";
        lamp->desc = "Café lamp €";
        // A negative price with a half: the CSV shows it rounded and in brackets, as ($46), and
        // the JSON as -45.500000.
        lamp->purchasePrice = -45.5;
        lamp->quantity = 2.7;
        lamp->roomID = "DELETED";
        // The unknown ID sits between two known ones to show that it keeps its place: the CSV
        // writes "tag 2", an empty column, then "tag 1".
        lamp->tags = {"T2", "MISSING", "T1"};
        model.assetscat.append(lamp);

        // With nothing but an ID set, this item shows how unset values are written: 33 empty
        // columns in the CSV, nulls and empty texts in the JSON.
        auto blank = std::make_shared<QV_InventoryItem>();
        blank->ID = "I3";
        model.assetscat.append(blank);
    }

    QString path(const char *name) const { return m_root.path() + QLatin1Char('/') + QLatin1String(name); }

    static QByteArray read(const QString &path)
    {
        // A file that cannot be opened reads as empty, so comparing it with a non-empty expected
        // text fails instead of passing unnoticed.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// The header that belongs to the custom names set in fillDataSet. It has 33 columns; counted from
// 0, the purchase date is column 12, the price 13, the first custom field 15 and the first tag 23.
// Tests further down pick columns by these positions, so a column added or moved changes them too.
const char *kHeader = "Name,Description,Serial number,Quantyty,Year built,Make,Model,Condition,Warranty issuer,"
                      "Warranty contract,Warranty term,Purchased from,Purchase date,Price,Notes,Insured value,"
                      "Custom_B,Custom_C,\"Colour, main\",Location,Room,Collection,Heir,"
                      "Tag1,Tag2,Tag3,Tag4,Tag5,Tag6,Tag7,Tag8,Tag9,Tag10";

} // namespace

TEST_F(ExportFixture, CsvLaysOutOneLinePerItemAfterAnEmptyLineAndTheHeader)
{
    fillDataSet();
    QString error;
    ASSERT_TRUE(store->exportToCSV(path("kavloExport.csv"), &error)) << error.toStdString();

    // Compared as whole bytes, so column order, quoting and line ends all count. The price 1250
    // becomes "$1,250" and is quoted for its comma, and quotes inside the lamp's name are doubled.
    // The repeated IDs L1, R1, C1, P1 and T1 resolve to the records added first.
    const QByteArray expected =
        QByteArray("\n") + kHeader + "\n"
        + "Oak desk,Two drawers walnut top,SN-1,2,1998,Hansen,D-2,Good,Hansen Ltd,W-9,24,Main Street,2017-03-05,"
          "\"$1,250\",Line one line two,2.5,3,Shelf 4,Blue,Lake house,Study,Antiques,Anna Berg,"
          "tag 1,tag 2,tag 3,tag 4,tag 5,tag 6,tag 7,tag 8,tag 9,tag 10\n"
        + "\"Lamp, \"\"brass\"\"\",Café lamp €,,2.7,,,,,,,,,,($46),,,,,,,,,,tag 2,,tag 1,,,,,,,\n"
        + ",,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,\n";
    EXPECT_EQ(read(path("kavloExport.csv")), expected);
}

TEST_F(ExportFixture, CsvQuotesOnlyValuesThatWouldBreakTheColumns)
{
    fillDataSet();
    // The list holds shared pointers, so editing through this copy changes the item the store
    // exports. It is the blank item, the last of the three, which is why the check below can look
    // at the end of the file alone.
    auto item = store->appData->assetscat.at(2);
    // A line break in the name stays and is quoted, unlike one in the description or the notes,
    // which becomes a space.
    item->Name = "Two\nlines";
    item->notes = "said \"hi\"";
    item->purchasePrice = 1000.5; // halves round to even, as the number formatter does
    QString error;
    ASSERT_TRUE(store->exportToCSV(path("out.csv"), &error));
    const QByteArray text = read(path("out.csv"));
    EXPECT_TRUE(text.endsWith("\"Two\nlines\",,,,,,,,,,,,,\"$1,000\",\"said \"\"hi\"\"\",,,,,,,,,,,,,,,,,,\n"))
        << text.toStdString();
}

TEST_F(ExportFixture, CsvOfNoItemsIsTheEmptyLineAndTheHeader)
{
    QString error;
    ASSERT_TRUE(store->exportToCSV(path("empty.csv"), &error));
    // Without custom names the header falls back to Custom_A and Custom_D. The replacement takes
    // the quotes around "Colour, main" along, because the fallback name has no comma and is
    // written bare.
    EXPECT_EQ(read(path("empty.csv")),
              QByteArray("\n") + QByteArray(kHeader).replace("Insured value", "Custom_A").replace("\"Colour, main\"", "Custom_D")
                  + "\n");
}

TEST_F(ExportFixture, ExportsReportAWriteFailureAndWriteNothing)
{
    fillDataSet();
    QString error;
    EXPECT_FALSE(store->exportToCSV(path("missing/out.csv"), &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(store->exportToJSON(path("missing/out.json"), &error));
    EXPECT_FALSE(error.isEmpty());
    // The export must not create the folder that the path lacks, either.
    EXPECT_FALSE(QFileInfo::exists(path("missing")));
}

// A disk that fills up before the end of a small export (one the file holds in its buffer until
// the end): the export fails with the cause, and an earlier export there stays whole.
TEST_F(ExportFixture, AnExportCutShortByAFullDiskFailsAndKeepsTheEarlierFile)
{
    fillDataSet();
    using Export = bool (ZRData::*)(const QString &, QString *);
    // Both exports share one signature, so a member pointer runs the same checks on each. The call
    // is written `store.get()->*write` because the standard smart pointers do not overload `->*`.
    for (Export write : {&ZRData::exportToCSV, &ZRData::exportToJSON}) {
        const QString target = path("earlier.out");
        ASSERT_NO_FATAL_FAILURE(writeEarlierExport(target));
        QString error;
        // Starts as true so that the check below passes only if the export really returned false.
        bool written = true;
        {
            // The CSV header alone is longer than 100 bytes, so both formats run into the limit.
            // The block keeps the limit to the export call; the checks that follow run after
            // `full` is gone.
            FileSizeLimit full(100);
            written = (store.get()->*write)(target, &error);
        }
        EXPECT_FALSE(written);
        EXPECT_TRUE(error.startsWith(QStringLiteral("File too large"))) << error.toStdString();
        EXPECT_EQ(read(target), "earlier export");
        // The pattern also matches names that extend the target's, and hidden files are listed
        // too, so a partial or temporary file left beside the target would raise the count above
        // 1.
        EXPECT_EQ(QDir(m_root.path()).entryList({"earlier.out*"}, QDir::Files | QDir::Hidden).size(), 1);
    }
}

// While the data file is being loaded, or could not be read, the data set in memory holds no
// items: its export would pass for the inventory and replace an earlier export.
TEST_F(ExportFixture, ExportsRefuseADataSetNotLoadedFromTheDataFile)
{
    using Export = bool (ZRData::*)(const QString &, QString *);
    for (Export write : {&ZRData::exportToCSV, &ZRData::exportToJSON}) {
        const QString target = path("earlier.out");
        ASSERT_NO_FATAL_FAILURE(writeEarlierExport(target));
        store->setLoadInProgress(true);
        QString error;
        EXPECT_FALSE((store.get()->*write)(target, &error));
        // Cleared before the checks so that the store is usable again when the loop comes round
        // for the second format.
        store->setLoadInProgress(false);
        EXPECT_TRUE(error.contains("being loaded")) << error.toStdString();
        EXPECT_EQ(read(target), "earlier export");

        // JSON cut off in the middle of an item. A second store on the same folder reads it, so
        // the refusal is tested on a store whose load really failed, while the first store keeps
        // its data in memory.
        writeDataFile("{\"a_cat\":[{\"ID\":");
        ZRData damaged(folder);
        // The returned optional holds a value when the load failed, so this asserts the failure
        // the next checks depend on.
        ASSERT_TRUE(damaged.getApplicationData().has_value());
        error.clear();
        EXPECT_FALSE((damaged.*write)(target, &error));
        EXPECT_TRUE(error.startsWith("The data file could not be read: ")) << error.toStdString();
        EXPECT_EQ(read(target), "earlier export");
    }
}

// An export chosen over the data file or an item's photo would put the items' text in its place.
TEST_F(ExportFixture, ExportsNeverReplaceAFileOfTheDataSet)
{
    fillDataSet();
    auto document = std::make_shared<ZRM_InventoryDocument>();
    document->ID = QStringLiteral("DOC-1");
    document->path = folder + QStringLiteral("/DOC-1.jpg");
    document->thumbnail = folder + QStringLiteral("/DOC-1_t.jpg");
    store->appData->documents.append(document);
    // An empty optional means the save went through. The data file has to be on disk before its
    // bytes are taken for comparison below.
    ASSERT_FALSE(store->saveData(false).has_value());
    // The first two are the document's files and the third is a log. No record refers to mine.csv,
    // so it stands for an unrelated file in the same folder.
    for (const char *name : {"DOC-1.jpg", "DOC-1_t.jpg", "LOGS/kavlo.log", "mine.csv"}) {
        QDir().mkpath(QFileInfo(folder + QLatin1Char('/') + QLatin1String(name)).path());
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    const QByteArray dataFileBefore = readDataFile();
    using Export = bool (ZRData::*)(const QString &, QString *);
    for (Export write : {&ZRData::exportToCSV, &ZRData::exportToJSON}) {
        // The third target reaches the thumbnail through LOGS and back, so comparing the path
        // texts would not recognise it: the refusal has to work on the resolved path. That detour
        // relies on the LOGS folder made above.
        for (const QString &target : {dataFile(), folder + "/DOC-1.jpg", folder + "/LOGS/../DOC-1_t.jpg",
                                      folder + "/LOGS/kavlo.log"}) {
            QString error;
            EXPECT_FALSE((store.get()->*write)(target, &error)) << target.toStdString();
            EXPECT_TRUE(error.contains(QFileInfo(target).fileName())) << error.toStdString();
        }
        EXPECT_EQ(readDataFile(), dataFileBefore);
        for (const char *name : {"DOC-1.jpg", "DOC-1_t.jpg", "LOGS/kavlo.log"})
            EXPECT_EQ(read(folder + QLatin1Char('/') + QLatin1String(name)), "kept") << name;
        // Any other file there is the user's to replace.
        QString error;
        // Shows that the refusal covers particular files and not the whole data folder. The second
        // round replaces the CSV with the JSON.
        EXPECT_TRUE((store.get()->*write)(folder + "/mine.csv", &error)) << error.toStdString();
    }
}

// From a worker (behind the progress overlay) an export writes what one on the main thread
// writes, from a copy the main thread takes, and refuses what that one refuses.
TEST_F(ExportFixture, ExportsFromAWorkerWriteWhatTheMainThreadWrites)
{
    fillDataSet();
    ASSERT_FALSE(store->saveData(false).has_value());
    const QByteArray dataFileBefore = readDataFile();
    using Export = bool (ZRData::*)(const QString &, QString *);
    for (Export write : {&ZRData::exportToCSV, &ZRData::exportToJSON}) {
        QString error;
        ASSERT_TRUE((store.get()->*write)(path("main.out"), &error)) << error.toStdString();
        // Runs the export on a pool thread and keeps the main thread's event loop turning until it
        // is done. The worker depends on the main thread for its copy, so calling result()
        // straight away would leave each waiting for the other. `error` is captured by reference,
        // which works because the main thread reads it only once the worker has finished.
        auto fromWorker = [&](const QString &target) {
            QFuture<bool> written = QtConcurrent::run([&, target] { return (store.get()->*write)(target, &error); });
            while (!written.isFinished())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            return written.result();
        };
        EXPECT_TRUE(fromWorker(path("worker.out"))) << error.toStdString();
        // Both files are written in the same round by the same format, so equal bytes mean the
        // thread made no difference.
        EXPECT_EQ(read(path("worker.out")), read(path("main.out")));
        error.clear();
        // The refusal has to hold on the worker's path as well, and its message has to reach the
        // caller through the same `error`.
        EXPECT_FALSE(fromWorker(dataFile()));
        EXPECT_TRUE(error.contains(QFileInfo(dataFile()).fileName())) << error.toStdString();
        EXPECT_EQ(readDataFile(), dataFileBefore);
    }
}

// The copy a worker exports is its own: it is written without the store's lock, which the main
// thread may hold meanwhile (a save taking its copy, a report reading the records).
TEST_F(ExportFixture, ExportsFromAWorkerDoNotWaitForTheStoresLock)
{
    fillDataSet();
    using Export = bool (ZRData::*)(const QString &, QString *);
    for (Export write : {&ZRData::exportToCSV, &ZRData::exportToJSON}) {
        QString error;
        QFuture<bool> written;
        // Handles events while waiting, since the worker needs the main thread to take the copy,
        // but gives up at the deadline.
        auto answerUntilDone = [&](const QDeadlineTimer &deadline) {
            while (!written.isFinished() && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        };
        {
            // Held by the main thread for the whole first wait. An export that took the lock on
            // the worker would still be running after 30 seconds, and the test would report that
            // instead of hanging.
            QMutexLocker held(&store->storeLock());
            written = QtConcurrent::run([&] { return (store.get()->*write)(path("worker.out"), &error); });
            answerUntilDone(QDeadlineTimer(30000));
            // An EXPECT and not an ASSERT, because returning here would destroy `error` and
            // `written` while the worker may still be using them.
            EXPECT_TRUE(written.isFinished());
        }
        // With the lock released, even an export that had been waiting for it can finish, so this
        // wait has no limit. It ensures the worker is done before the locals it refers to go away.
        answerUntilDone(QDeadlineTimer(QDeadlineTimer::Forever));
        EXPECT_TRUE(written.result()) << error.toStdString();
    }
}

TEST_F(ExportFixture, JsonFlattensEachItemToDisplayTexts)
{
    fillDataSet();
    QString error;
    ASSERT_TRUE(store->exportToJSON(path("kavloExport.json"), &error)) << error.toStdString();
    const QByteArray bytes = read(path("kavloExport.json"));
    // The JSON is compact. The break in the desk's description does not count, because JSON
    // escapes it inside a string.
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_TRUE(bytes.contains("Café lamp €")); // UTF-8, not escaped

    const QJsonArray items = QJsonDocument::fromJson(bytes).object()["items"].toArray();
    ASSERT_EQ(items.size(), 3);
    const QJsonObject desk = items[0].toObject();
    EXPECT_EQ(desk.keys().size(), 17);
    // Values are display texts and not JSON numbers: the quantity and year as whole numbers, the
    // weight, price and rate with six decimals, the date in long form. The tags come out as an
    // empty list although the desk has twelve. Comparing objects ignores the order of the keys.
    const QJsonObject expectedDesk{
        {"name", "Oak desk"}, {"desc", "Two drawers\nwalnut top"}, {"location", "Lake house"}, {"room", "Study"},
        {"collection", "Antiques"}, {"quantity", "2"}, {"weight", "1.100000"}, {"material", "Oak"},
        {"yearmade", "1998"}, {"condition", "Good"}, {"serial", "SN-1"}, {"purchasedate", "March 05, 2017"},
        {"purchaseprice", "1250.000000"}, {"make", "Hansen"}, {"model", "D-2"}, {"deprate", "7.500000"},
        {"tags", QJsonArray()}};
    EXPECT_EQ(desk, expectedDesk);

    const QJsonObject lamp = items[1].toObject();
    EXPECT_EQ(lamp["quantity"], "2");             // a fraction is cut off
    EXPECT_EQ(lamp["purchaseprice"], "-45.500000");
    EXPECT_EQ(lamp["room"], "");                  // a broken reference gives the empty text
    EXPECT_EQ(lamp["tags"], QJsonArray());

    const QJsonObject blank = items[2].toObject();
    EXPECT_EQ(blank.keys().size(), 17);
    // Texts never set are written as null. A key left out would read as undefined, for which
    // isNull() is false, so this also checks that the key is there.
    for (const char *key : {"name", "desc", "material", "condition", "serial", "make", "model"})
        EXPECT_TRUE(blank[key].isNull()) << key;
    // Looked-up names, numbers and dates are converted to text first, so an unset one gives an
    // empty text, not null and not "0".
    for (const char *key : {"location", "room", "collection", "quantity", "weight", "yearmade", "purchasedate",
                            "purchaseprice", "deprate"})
        EXPECT_EQ(blank[key], "") << key;
}

// The editor takes any whole quantity a 64-bit number holds; the export writes it as it is.
TEST_F(ExportFixture, JsonWritesWholeNumbersBeyondThirtyTwoBitsWhole)
{
    // One item's numbers with the texts expected for them. Fractions are cut towards zero:
    // 4294967296.9 gives 4294967296, which would wrap to 0 in 32 bits, and -0.5 gives "0" without
    // a sign. 9.3e18 lies just above the largest signed 64-bit number, about 9.22e18.
    struct Case
    {
        ZRNumber quantity;
        ZRNumber yearBuilt;
        const char *expectedQuantity;
        const char *expectedYear;
    };
    const Case cases[] = {
        {ZRNumber(5000000000LL), ZRNumber(-3000000000LL), "5000000000", "-3000000000"},
        {ZRNumber(4294967296.9), ZRNumber(2147483648LL), "4294967296", "2147483648"},
        {ZRNumber(-2.7), ZRNumber(1998), "-2", "1998"},
        // Beyond 64 bits (a phone may send any number): the whole value, not a wrapped one.
        {ZRNumber(1e20), ZRNumber(-2.5e19), "100000000000000000000", "-25000000000000000000"},
        {ZRNumber(-0.5), ZRNumber(9.3e18), "0", "9300000000000000000"},
    };
    for (const Case &c : cases) {
        auto item = std::make_shared<QV_InventoryItem>();
        item->ID = QStringLiteral("I");
        item->quantity = c.quantity;
        item->yearBuilt = c.yearBuilt;
        // Replaces the whole list, so each case exports a single item and reading index 0 below
        // finds it.
        store->appData->assetscat = {item};
        QString error;
        ASSERT_TRUE(store->exportToJSON(path("big.json"), &error)) << error.toStdString();
        const QJsonObject written = QJsonDocument::fromJson(read(path("big.json"))).object()["items"].toArray()[0].toObject();
        EXPECT_EQ(written["quantity"].toString().toStdString(), c.expectedQuantity);
        EXPECT_EQ(written["yearmade"].toString().toStdString(), c.expectedYear);
    }
}

TEST_F(ExportFixture, JsonOfNoItemsIsAnEmptyList)
{
    QString error;
    ASSERT_TRUE(store->exportToJSON(path("empty.json"), &error));
    EXPECT_EQ(read(path("empty.json")), "{\"items\":[]}");
}

TEST_F(ExportFixture, CommaSeparatedHelpers)
{
    fillDataSet();
    // The empty last tag still counts as a field, hence the comma at the end.
    EXPECT_EQ(ZRData::exportTagsAsCSV({"a", "b,c", ""}), "a,\"b,c\",");
    // The list of IDs starts with an empty field.
    EXPECT_EQ(store->exportCategoryIDs(), ",I1,I2,I3");
    auto log = std::make_shared<ZRM_ZRLog>();
    // Logged out of item order, with I3 twice and I2 not at all. The values come back in item
    // order: 100 for I1, 0 for I2, and for I3 the first entry, 5.25, not the later 9.
    for (auto [id, value] : {std::pair{"I3", 5.25}, std::pair{"I1", 100.0}, std::pair{"I3", 9.0}}) {
        auto assetLog = std::make_shared<ZRM_CategoryLog>();
        assetLog->categoryID = id;
        assetLog->value = value;
        log->assetLogs.append(assetLog);
    }
    EXPECT_EQ(store->exportCategoryValues(log), "100,0,5.25");
}

namespace {

// Sixty items that together hold every awkward kind of value the export meets: quotes, commas,
// line breaks of both kinds, non-ASCII text, fractions, rounding halves, huge and negative
// prices, broken references, no tags and more than ten.
void fillVariedDataSet(ZRM_Model &model)
{
    // Names with a comma and with quotes, so the header line needs quoting and doubling too.
    model.customA = QStringLiteral("Insured, value");
    model.customB = QStringLiteral("");
    model.customD = QStringLiteral("Colour \"main\"");
    model.locationsArray.append(named<ZRMAssetLocation>("L1", "Lake house"));
    model.locationsArray.append(named<ZRMAssetLocation>("L2", "Flat, city"));
    model.rooms.append(named<ZRM_Rooms>("R1", "Stüdy"));
    model.rooms.append(named<ZRM_Rooms>("R2", "Room \"2\""));
    model.collections.append(named<ZRM_Collections>("C1", "Antiques\nold"));
    model.contacts.append(named<ZRM_Contact>("P1", "Anna Berg"));
    model.contacts.append(named<ZRM_Contact>("P2", "Zoë, Ørsted"));
    for (int t = 1; t <= 14; ++t)
        model.tags.append(named<ZRM_Tags>(QStringLiteral("T%1").arg(t), t % 4 == 0 ? QStringLiteral("tag, %1").arg(t)
                                                                                    : QStringLiteral("tág %1").arg(t)));

    // Null and empty texts are both present. There are 12 texts and the index moves by 7 per item,
    // which shares no factor with 12, so a column meets each text once in 12 items, five times
    // over the 60. The kept bytes depend on the order and length of these lists.
    const QStringList texts = {QString(), QStringLiteral(""), QStringLiteral("Plain"), QStringLiteral("Comma, inside"),
                               QStringLiteral("Quote \"q\" here"), QStringLiteral("Line\nfeed"),
                               QStringLiteral("Carriage\rreturn"), QStringLiteral("Both\r\nends\n"),
                               QStringLiteral("Ünïcödé ✓ €"), QStringLiteral("emoji 😀 and 中文"),
                               QStringLiteral("  spaced  "), QStringLiteral("\"")};
    const QList<ZRNumber> numbers = {ZRNumber(), ZRNumber(0), ZRNumber(2), ZRNumber(-3), ZRNumber(2.7),
                                     ZRNumber(0.1), ZRNumber(1e-7), ZRNumber(1e21), ZRNumber(-0.5),
                                     ZRNumber(123456789012LL), ZRNumber(2.0)};
    const QList<ZRNumber> prices = {ZRNumber(), ZRNumber(0), ZRNumber(-0.5), ZRNumber(0.5), ZRNumber(1.5),
                                    ZRNumber(2.5), ZRNumber(999.5), ZRNumber(1000), ZRNumber(1234567.89),
                                    ZRNumber(-1000000), ZRNumber(19.99)};
    const QStringList ids = {QString(), QStringLiteral(""), QStringLiteral("L1"), QStringLiteral("R1"),
                             QStringLiteral("C1"), QStringLiteral("P2"), QStringLiteral("MISSING"),
                             QStringLiteral("L2"), QStringLiteral("R2"), QStringLiteral("P1")};
    for (int i = 0; i < 60; ++i) {
        auto item = std::make_shared<QV_InventoryItem>();
        // `k` shifts the starting point per field, so the columns of one item hold different
        // texts. The numbers work the same way, with a step of 3 over 11 values.
        auto text = [&](int k) { return texts.at((i * 7 + k * 5) % texts.size()); };
        auto number = [&](int k) { return numbers.at((i * 3 + k * 4) % numbers.size()); };
        item->ID = QStringLiteral("I%1").arg(i);
        item->Name = text(0);
        item->desc = text(1);
        item->serialNumber = text(2);
        item->quantity = number(0);
        item->yearBuilt = i % 5 == 0 ? ZRNumber() : ZRNumber(1900 + i * 2);
        item->make = text(3);
        item->model = text(4);
        item->condition = text(5);
        item->warrantyIssuer = text(6);
        item->warrantyContract = text(7);
        item->warrantyTerm = number(1);
        item->purchasedFrom = text(8);
        // Each sixth item stays without a date. The day goes no higher than 28, so it is valid in
        // whichever month it falls.
        if (i % 6 != 0)
            item->purchaseTS = QDateTime(QDate(1995 + i % 31, 1 + i % 12, 1 + (i * 11) % 28), QTime(12, i % 60));
        item->purchasePrice = prices.at(i % prices.size());
        item->notes = text(9);
        item->customA = number(2);
        item->customB = number(3);
        item->customC = text(10);
        item->customD = text(11);
        // The IDs of all kinds go round in one list, so many references point at the wrong kind of
        // record and find nothing: item 3 gets the location "R1".
        item->locationID = ids.at(i % ids.size());
        // Turning L into the letter of the field's own kind makes more references resolve: item 1
        // gets "L1" as "R1", a real room. For the collections, "L2" becomes "C2", which does not
        // exist.
        item->roomID = QString(ids.at((i + 1) % ids.size())).replace('L', 'R');
        item->collectionID = QString(ids.at((i + 2) % ids.size())).replace('L', 'C');
        item->heirID = QString(ids.at((i + 3) % ids.size())).replace('L', 'P');
        // Gives 0 to 12 tags, so item 12 has two more than there are columns. The fourth tag is a
        // broken reference, and the others wrap round T1 to T14.
        for (int t = 0; t < i % 13; ++t)
            item->tags.append(t == 3 ? QStringLiteral("GONE") : QStringLiteral("T%1").arg((i + t) % 14 + 1));
        model.assetscat.append(item);
    }
}

// The bytes the export wrote for that data set, kept as they were.
const char kVariedCsv[] =
#include "data/csv_export_varied.inc"
#include "TestSupport.h"
    ;

} // namespace

// The bytes of the export, kept in the source: a faster way of writing them must write these.
TEST_F(ExportFixture, CsvOfAVariedDataSetKeepsItsBytes)
{
    fillVariedDataSet(*store->appData);
    QString error;
    ASSERT_TRUE(store->exportToCSV(path("varied.csv"), &error)) << error.toStdString();
    const QByteArray written = read(path("varied.csv"));
    // The length is given without the terminating zero that the array ends with.
    const QByteArray expected(kVariedCsv, sizeof kVariedCsv - 1);
    ASSERT_EQ(written.size(), expected.size());
    // Compared piece by piece so that a failure names the place. Quoted values may contain line
    // breaks, so the index counts lines of the file and not items.
    const QList<QByteArray> lines = written.split('\n');
    const QList<QByteArray> expectedLines = expected.split('\n');
    ASSERT_EQ(lines.size(), expectedLines.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines.at(i), expectedLines.at(i)) << "line " << i;
}

// The purchase date column is the local day, however the moment was stored.
TEST_F(ExportFixture, CsvDateIsTheLocalDayOfTheMoment)
{
    // Has to come before the list: the moments given without a zone are local times and belong to
    // New York.
    const kavlo::test::LocalZone zone("America/New_York");
    // The second is 22:30 on 1 June in New York, four hours behind UTC. The third, 01:00 at
    // UTC+14, is 11:00 UTC on 31 December 2020 and 06:00 there, so even the year differs from the
    // stored one.
    const QList<QDateTime> moments = {
        QDateTime(QDate(2021, 6, 1), QTime(23, 30)),
        QDateTime(QDate(2021, 6, 2), QTime(2, 30), Qt::UTC),           // the evening before in New York
        QDateTime(QDate(2021, 1, 1), QTime(1, 0), Qt::OffsetFromUTC, 14 * 3600),
        QDateTime(QDate(2021, 3, 14), QTime(2, 30)),                           // in the spring gap
        QDateTime(QDate(999, 12, 31), QTime(12, 0)),
        QDateTime(QDate(12345, 1, 2), QTime(12, 0)),
        QDateTime(),
    };
    for (const QDateTime &moment : moments) {
        auto record = std::make_shared<QV_InventoryItem>();
        record->ID = QStringLiteral("I");
        record->purchaseTS = moment;
        store->appData->assetscat = {record};
        QString error;
        ASSERT_TRUE(store->exportToCSV(path("dates.csv"), &error));
        // Piece 0 is the empty first line, piece 1 the header and piece 2 the one item.
        const QByteArray line = read(path("dates.csv")).split('\n').at(2);
        const QString expected =
            moment.isValid() ? QLocale::c().toString(moment.toLocalTime(), QStringLiteral("yyyy-MM-dd")) : QString();
        // Column 12 is the purchase date. Splitting at commas works because the item has no other
        // value that could contain one.
        EXPECT_EQ(QString::fromUtf8(line.split(',').at(12)), expected) << moment.toString(Qt::ISODate).toStdString();
    }
}

// Fractions are written with the shortest digits that read back as the same number, as plain
// decimals: the same text QString::number gives, over the whole range of magnitudes.
TEST_F(ExportFixture, CsvFractionsAreTheShortestPlainDecimals)
{
    // Includes the smallest and largest magnitudes a double can hold, and 9007199254740993, which
    // a double rounds to 9007199254740992.
    QList<double> values = {0.1, -0.5, 2.7, 1e-7, 1e21, 1e22, 123456.789, 5e-324, 1.7976931348623157e308,
                            -2.2250738585072014e-308, 0.30000000000000004, 9007199254740993.0, 1.5, 100.25};
    // A fixed seed gives the same values on each run, so a failure can be repeated.
    QRandomGenerator random(42);
    for (int i = 0; i < 3000; ++i) {
        const double mantissa = random.generateDouble() * (random.bounded(2) ? 1 : -1);
        // The upper bound is exclusive and the mantissa is below 1, so results stay under 2^1019
        // and finite. The low end reaches into the subnormal numbers.
        values << std::ldexp(mantissa, int(random.bounded(-1070, 1020)));
        values << std::round(random.generateDouble() * 1e6) / 100.0; // prices and amounts
    }
    for (const double value : values) {
        auto record = std::make_shared<QV_InventoryItem>();
        // The first custom field is written as a plain number, while the price column would round
        // the value to whole dollars.
        record->customA = value;
        store->appData->assetscat.append(record);
    }
    QString error;
    ASSERT_TRUE(store->exportToCSV(path("numbers.csv"), &error));
    const QList<QByteArray> lines = read(path("numbers.csv")).split('\n');
    // Three more than the values: the empty first line, the header, and the empty piece after the
    // last line break.
    ASSERT_EQ(lines.size(), values.size() + 3);
    for (qsizetype i = 0; i < values.size(); ++i) {
        const ZRNumber number(values.at(i));
        // Whole numbers take the integer form, so the check on shortest digits applies to the
        // rest. Item i stands on line i + 2, and its first custom field is column 15.
        const QString expected = number.isInteger() ? QString::number(number.toInt())
                                                    : QString::number(values.at(i), 'f', QLocale::FloatingPointShortest);
        ASSERT_EQ(QString::fromLatin1(lines.at(i + 2).split(',').at(15)), expected) << values.at(i);
    }
}
