// The CSV and JSON exports of the items, on a small data set.

#include "StoreFixture.h"

#include <QJsonArray>
#include <QLocale>

namespace {

template<class R>
std::shared_ptr<R> named(const QString &id, const QString &name)
{
    auto record = std::make_shared<R>();
    record->ID = id;
    record->name = name;
    return record;
}

class ExportFixture : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        loadFresh();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // Three items: one with every field, one with awkward texts and broken references, one empty.
    void fillDataSet()
    {
        ZRM_Model &model = *store->appData;
        model.customA = QStringLiteral("Insured value");
        model.customB = QStringLiteral("");
        model.customD = QStringLiteral("Colour, main");
        model.locationsArray.append(named<ZRMAssetLocation>("L1", "Lake house"));
        model.rooms.append(named<ZRM_Rooms>("R1", "Study"));
        model.collections.append(named<ZRM_Collections>("C1", "Antiques"));
        model.contacts.append(named<ZRM_Contact>("P1", "Anna Berg"));
        for (int t = 1; t <= 12; ++t)
            model.tags.append(named<ZRM_Tags>(QStringLiteral("T%1").arg(t), QStringLiteral("tag %1").arg(t)));

        auto desk = std::make_shared<QV_InventoryItem>();
        desk->ID = "I1";
        desk->Name = "Oak desk";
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
        lamp->purchasePrice = -45.5;
        lamp->quantity = 2.7;
        lamp->roomID = "DELETED";
        lamp->tags = {"T2", "MISSING", "T1"};
        model.assetscat.append(lamp);

        auto blank = std::make_shared<QV_InventoryItem>();
        blank->ID = "I3";
        model.assetscat.append(blank);
    }

    QString path(const char *name) const { return m_root.path() + QLatin1Char('/') + QLatin1String(name); }

    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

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
    auto item = store->appData->assetscat.at(2);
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
    EXPECT_FALSE(QFileInfo::exists(path("missing")));
}

TEST_F(ExportFixture, JsonFlattensEachItemToDisplayTexts)
{
    fillDataSet();
    QString error;
    ASSERT_TRUE(store->exportToJSON(path("kavloExport.json"), &error)) << error.toStdString();
    const QByteArray bytes = read(path("kavloExport.json"));
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_TRUE(bytes.contains("Café lamp €")); // UTF-8, not escaped

    const QJsonArray items = QJsonDocument::fromJson(bytes).object()["items"].toArray();
    ASSERT_EQ(items.size(), 3);
    const QJsonObject desk = items[0].toObject();
    EXPECT_EQ(desk.keys().size(), 17);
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
    for (const char *key : {"name", "desc", "material", "condition", "serial", "make", "model"})
        EXPECT_TRUE(blank[key].isNull()) << key;
    for (const char *key : {"location", "room", "collection", "quantity", "weight", "yearmade", "purchasedate",
                            "purchaseprice", "deprate"})
        EXPECT_EQ(blank[key], "") << key;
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
    EXPECT_EQ(ZRData::exportTagsAsCSV({"a", "b,c", ""}), "a,\"b,c\",");
    EXPECT_EQ(store->exportCategoryIDs(), ",I1,I2,I3");
    auto log = std::make_shared<ZRM_ZRLog>();
    for (auto [id, value] : {std::pair{"I3", 5.25}, std::pair{"I1", 100.0}, std::pair{"I3", 9.0}}) {
        auto assetLog = std::make_shared<ZRM_CategoryLog>();
        assetLog->categoryID = id;
        assetLog->value = value;
        log->assetLogs.append(assetLog);
    }
    EXPECT_EQ(store->exportCategoryValues(log), "100,0,5.25");
}
