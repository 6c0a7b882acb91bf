// The reader of outside JSON, through each of its doors: the data file, a backup's data set and a
// phone's item message. Deep nesting must not crash, numbers are read exactly or refused, and what
// this program wrote is written back byte for byte.

#include "Model/ImportModel.h"
#include "Model/ZRRecordSchemas.h"
#include "Model/ZRZipArchive.h"
#include "StoreFixture.h"
#include "Sync/Formats/SYNC_RecordSchemas.h"

#include <QJsonArray>
#include <QRandomGenerator>

#include <cmath>
#include <cstring>

namespace {

QByteArray nested(char open, qsizetype depth)
{
    return QByteArray(depth, open);
}

// {"x":{"x":…{}…}} with `depth` objects.
QByteArray nestedObjects(qsizetype depth)
{
    QByteArray text;
    text.reserve(depth * 6 + depth);
    for (qsizetype i = 0; i < depth; ++i)
        text += "{\"x\":";
    text += "1";
    text += QByteArray(depth, '}');
    return text;
}

// A data file whose unknown key holds `depth` arrays around one number (the root object is one more).
QByteArray dataFileWithArraysUnderAKey(int depth)
{
    return "{\"junk\":" + QByteArray(depth, '[') + "1" + QByteArray(depth, ']') + ",\"a_cat\":[]}";
}

class Doors : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        loadFresh();
    }

    // Loads `json` as the data file of a new store: none, or the reason it was refused.
    std::optional<QString> loadDataFile(const QByteArray &json)
    {
        writeDataFile(json);
        store = std::make_unique<ZRData>(folder);
        return store->getApplicationData();
    }

    // Restores a backup whose data set is `json`: none, or the reason.
    std::optional<QString> restoreDataSet(const QByteArray &json)
    {
        const QString path = m_root.path() + QStringLiteral("/backup.zip");
        ZRZipWriter writer(path);
        QString error;
        EXPECT_TRUE(writer.open(&error));
        EXPECT_TRUE(writer.addEntry(ZRData::BACKUP_JSON_FILE_NAME(), json, &error));
        EXPECT_TRUE(writer.commit(&error));
        return store->restoreFromFilePath(path);
    }

    // A new store over an empty data folder.
    void startAfresh()
    {
        QFile::remove(dataFile());
        store = std::make_unique<ZRData>(folder);
        loadFresh();
    }

    // Decodes a phone's item message: none, or the reason.
    static std::optional<QString> decodeMessage(const QByteArray &json, BACKSYNC_InventoryItemPtr *out = nullptr)
    {
        QString reason;
        auto item = ImportModel::openBackSyncFromData(json, &reason);
        if (out)
            *out = item;
        if (item)
            return std::nullopt;
        return reason;
    }
};

} // namespace

// --- Nesting -----------------------------------------------------------------------------------

TEST_F(Doors, DeepNestingIsRefusedAsUnreadableWithoutCrashing)
{
    const QString unreadable = QStringLiteral("isn't in the correct format");
    // The data file: 150,000 brackets, and as deep objects.
    for (const QByteArray &json : {nested('[', 150000), "{\"a_cat\":" + nested('[', 150000), nestedObjects(100000)}) {
        const auto failure = loadDataFile(json);
        ASSERT_TRUE(failure.has_value());
        EXPECT_TRUE(failure->contains(unreadable)) << failure->toStdString();
        EXPECT_TRUE(failure->contains(QStringLiteral("nested"))) << failure->toStdString();
        // A refused file is never overwritten.
        EXPECT_EQ(store->saveData(false), QStringLiteral("The data file could not be read: ") + *failure);
    }
    // The restore: brackets with whitespace between them, which deflate too little for the
    // restore's packing-ratio check to refuse them first.
    startAfresh();
    const ZRM_ModelPtr before = store->appData;
    QByteArray spaced;
    QRandomGenerator random(7);
    for (int i = 0; i < 150000; ++i) {
        spaced += '[';
        spaced += QByteArray(random.bounded(4), " \t\r\n"[random.bounded(4)]);
    }
    const auto restoreFailure = restoreDataSet(spaced);
    ASSERT_TRUE(restoreFailure.has_value());
    EXPECT_TRUE(restoreFailure->contains(QStringLiteral("nested"))) << restoreFailure->toStdString();
    EXPECT_EQ(store->appData, before);
    // A phone's item message of 1 MiB.
    for (const QByteArray &json : {nested('[', 1 << 20), "{\"photos\":" + nested('[', 1 << 20), nestedObjects(200000)}) {
        const auto reason = decodeMessage(json);
        ASSERT_TRUE(reason.has_value());
        EXPECT_TRUE(reason->contains(QStringLiteral("nested"))) << reason->toStdString();
    }
}

TEST_F(Doors, NestingUpToTheLimitStillReads)
{
    // The root object counts as one level.
    EXPECT_FALSE(loadDataFile(dataFileWithArraysUnderAKey(zrjson::kMaxDepth - 1)).has_value());
    EXPECT_TRUE(loadDataFile(dataFileWithArraysUnderAKey(zrjson::kMaxDepth)).has_value());
    EXPECT_FALSE(decodeMessage("{\"ID\":\"A\",\"junk\":" + nested('[', zrjson::kMaxDepth - 1)
                               + QByteArray(zrjson::kMaxDepth - 1, ']') + "}")
                     .has_value());
}

// --- Texts written by other programs -------------------------------------------------------------

struct TextCase
{
    const char *label;
    QByteArray json;  // the text of a name, as it stands between the quotes
    QString expected;
};

// JSON's grammar takes an escape of half a surrogate pair (other programs write one when a name was
// cut in the middle of an emoji); no text can hold it, so it reads as the replacement character,
// as this program's writer repairs such a text. The rest of the document reads as it stands.
const TextCase kOtherWritersTexts[] = {
    {"LoneHigh", R"(cut \ud83d)", QStringLiteral("cut \uFFFD")},
    {"LoneHighBeforeText", R"(\ud83dx)", QStringLiteral("\uFFFDx")},
    {"LoneLow", R"(a\udc00b)", QStringLiteral("a\uFFFDb")},
    {"TwoHighs", R"(\ud83d\ud83d\ude00)", QStringLiteral("\uFFFD😀")},
    {"HighThenOtherEscape", R"(\ud83d\n)", QStringLiteral("\uFFFD\n")},
    {"Pair", R"(\ud83d\ude00 \uD83C\uDDF3)", QStringLiteral("😀 \U0001F1F3")},
    {"EscapedBackslashBeforeU", R"(\\ud83d)", QStringLiteral("\\ud83d")},
    // U+FEFF opening a text is part of it, not a byte-order mark: as bytes or escaped.
    {"LeadingZeroWidthNoBreakSpace", "\xEF\xBB\xBF" "Lamp", QStringLiteral("\uFEFFLamp")},
    {"TwoLeadingZeroWidthNoBreakSpaces", "\xEF\xBB\xBF\xEF\xBB\xBF", QStringLiteral("\uFEFF\uFEFF")},
    {"EscapedLeadingZeroWidthNoBreakSpace", R"(\ufeff\ud83d)", QStringLiteral("\uFEFF\uFFFD")},
    // A text that is not UTF-8 at all was written in the Windows Western set (a file edited in an
    // older Windows editor): its letters read as written there, not as replacement characters
    // that the next save would keep for good.
    {"WindowsWesternLetters", "Caf\xE9 \x93" "Bl\xFC" "e\x94 \x80" "5 \xFF", QStringLiteral("Café “Blüe” €5 ÿ")},
    {"ReplacementCharacterWrittenAsUtf8", "a\xEF\xBF\xBD" "b", QStringLiteral("a\uFFFDb")},
    // A UTF-8 text cut short inside a letter (a name cut at a count of bytes by the phone or a
    // script) keeps its whole letters; only the bytes of the cut one are replacement characters.
    {"Utf8CutInsideAnEmoji", "Caf\xC3\xA9 \xF0\x9F\x98", QStringLiteral("Café \uFFFD\uFFFD\uFFFD")},
    {"Utf8CutInsideAKanji", "\xE5\xB1\xB1\xE7\x94", QStringLiteral("山\uFFFD\uFFFD")},
    {"Utf8WithAStrayByte", "M\xC3\xBCller \xFF 5", QStringLiteral("Müller \uFFFD 5")},
};

TEST_F(Doors, TextsOtherProgramsWriteReadThroughEveryDoor)
{
    for (const TextCase &c : kOtherWritersTexts) {
        SCOPED_TRACE(c.label);
        const QByteArray item = "{\"ID\":\"A\",\"name\":\"" + c.json + "\",\"desc\":\"after\"}";
        ASSERT_EQ(loadDataFile("{\"a_cat\":[" + item + "]}"), std::nullopt);
        EXPECT_EQ(store->appData->assetscat.at(0)->Name, c.expected);
        EXPECT_EQ(store->appData->assetscat.at(0)->desc, QStringLiteral("after"));

        ASSERT_EQ(restoreDataSet("{\"a_cat\":[" + item + "]}"), std::nullopt);
        EXPECT_EQ(store->appData->assetscat.at(0)->Name, c.expected);

        BACKSYNC_InventoryItemPtr message;
        ASSERT_EQ(decodeMessage(item, &message), std::nullopt);
        EXPECT_EQ(message->Name, c.expected);
        EXPECT_EQ(message->desc, QStringLiteral("after"));
    }
    // A byte-order mark before the text (what some editors put at the start of a file).
    ASSERT_EQ(loadDataFile("\xEF\xBB\xBF{\"a_cat\":[{\"ID\":\"A\",\"name\":\"Lamp\"}]}"), std::nullopt);
    EXPECT_EQ(store->appData->assetscat.at(0)->Name, QStringLiteral("Lamp"));
    ASSERT_EQ(restoreDataSet("\xEF\xBB\xBF{\"a_cat\":[{\"ID\":\"B\"}]}"), std::nullopt);
    EXPECT_EQ(store->appData->assetscat.at(0)->ID, QStringLiteral("B"));
    EXPECT_EQ(decodeMessage("\xEF\xBB\xBF{\"ID\":\"C\"}"), std::nullopt);
    // Anything else that is not JSON is still refused, at its place in the file.
    const auto failure = loadDataFile("\xEF\xBB\xBF{\"a_cat\":[}");
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->contains(QStringLiteral("offset 13"))) << failure->toStdString();
}

// IDs and lists of IDs are read through a table of their own: a leading U+FEFF stays there too,
// and tells an ID apart from the same ID without it.
TEST_F(Doors, ALeadingZeroWidthNoBreakSpaceStaysInIdsAndTheirLists)
{
    const QByteArray items = "{\"a_cat\":[{\"ID\":\"\xEF\xBB\xBF" "A\",\"tags\":[\"\xEF\xBB\xBF" "t\",\"t\"]},"
                             "{\"ID\":\"A\",\"tags\":[\"t\",\"\xEF\xBB\xBF" "t\"]}]}";
    const auto expectKept = [this] {
        ASSERT_EQ(store->appData->assetscat.size(), 2);
        const auto &first = *store->appData->assetscat.at(0);
        const auto &second = *store->appData->assetscat.at(1);
        EXPECT_EQ(first.ID, QStringLiteral("\uFEFFA"));
        EXPECT_EQ(first.tags, QStringList({QStringLiteral("\uFEFFt"), QStringLiteral("t")}));
        EXPECT_EQ(second.ID, QStringLiteral("A"));
        EXPECT_EQ(second.tags, QStringList({QStringLiteral("t"), QStringLiteral("\uFEFFt")}));
    };
    ASSERT_EQ(loadDataFile(items), std::nullopt);
    expectKept();
    ASSERT_EQ(restoreDataSet(items), std::nullopt);
    expectKept();

    BACKSYNC_InventoryItemPtr message;
    ASSERT_EQ(decodeMessage("{\"ID\":\"\xEF\xBB\xBF" "A\",\"location_id\":\"\xEF\xBB\xBF" "L\"}", &message), std::nullopt);
    EXPECT_EQ(message->ID, QStringLiteral("\uFEFFA"));
    EXPECT_EQ(message->locationID, QStringLiteral("\uFEFFL"));
}

// --- Numbers -----------------------------------------------------------------------------------

struct NumberCase
{
    const char *text;
    double expected;
};

// Texts whose correctly rounded value RapidJSON's own conversion gets wrong or reads out of bounds for.
const NumberCase kExactNumbers[] = {
    {"0e308", 0.0},
    {"0.0e300", 0.0},
    {"1e-400", 0.0},
    {"2.2250738585072011e-308", 2.2250738585072011e-308},
    {"0.1000000000000000055511151231257827021181583404541015625000000000000000000000000000000000001", 0.1},
    {"7.2057594037927933e16", 7.2057594037927933e16},
    {"9007199254740993.0", 9007199254740992.0},
    // Nineteen digits past the largest 64-bit integer.
    {"9999999999999999999", 9999999999999999999.0},
    {"1.00000000000000011102230246251565404236316680908203125", 1.0},
    {"1.00000000000000011102230246251565404236316680908203126", 1.0000000000000002},
    {"179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878171540458953514382464234321326889464182768467546703537516986049910576551282076245490090389328944075868508455133942304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368", 1.7976931348623157e308},
};

TEST_F(Doors, NumbersAreReadExactlyThroughEveryDoor)
{
    for (const NumberCase &c : kExactNumbers) {
        SCOPED_TRACE(c.text);
        const QByteArray text(c.text);
        ASSERT_FALSE(loadDataFile("{\"a_cat\":[{\"ID\":\"A\",\"purchase_price\":" + text + ",\"weight\":-" + text
                                  + "}],\"zr_logs\":[]}")
                         .has_value());
        const auto &item = *store->appData->assetscat.at(0);
        EXPECT_EQ(item.purchasePrice.toDouble(), c.expected);
        EXPECT_EQ(std::signbit(item.purchasePrice.toDouble()), false);
        EXPECT_EQ(item.weight.toDouble(), -c.expected);
        EXPECT_EQ(std::signbit(item.weight.toDouble()), true);

        ASSERT_FALSE(restoreDataSet("{\"a_cat\":[{\"ID\":\"B\",\"purchase_price\":" + text + "}],\"zr_logs\":[]}")
                         .has_value());
        EXPECT_EQ(store->appData->assetscat.at(0)->purchasePrice.toDouble(), c.expected);

        BACKSYNC_InventoryItemPtr message;
        ASSERT_FALSE(decodeMessage("{\"ID\":\"C\",\"purchase_price\":" + text + "}", &message).has_value());
        EXPECT_EQ(message->purchasePrice.toDouble(), c.expected);
    }
}

TEST_F(Doors, NumbersNoDoubleCanHoldAreRefusedByTheDataFileAndLeftOutOfAnItemMessage)
{
    // Accepted by the grammar and by RapidJSON's own range check, but past the largest double.
    for (const QByteArray text : {"10.0e308", "-17976931348623159.0e292", "1797693134862315900000.0e288"}) {
        SCOPED_TRACE(text.constData());
        const auto failure = loadDataFile("{\"a_cat\":[{\"ID\":\"A\",\"purchase_price\":" + text + "}]}");
        ASSERT_TRUE(failure.has_value());
        EXPECT_TRUE(failure->contains(QStringLiteral("isn't in the correct format"))) << failure->toStdString();
        EXPECT_TRUE(failure->contains(QString::fromLatin1(text))) << failure->toStdString();

        startAfresh();
        EXPECT_TRUE(restoreDataSet("{\"a_cat\":[{\"purchase_price\":" + text + "}]}").has_value());
        // The phone's item keeps the rest of what it says; the number is noted by its key.
        BACKSYNC_InventoryItemPtr message;
        ASSERT_FALSE(decodeMessage("{\"ID\":\"C\",\"weight\":" + text + ",\"name\":\"Kept\"}", &message).has_value());
        EXPECT_EQ(message->Name, QStringLiteral("Kept"));
        EXPECT_TRUE(message->weight.isNull());
        ASSERT_EQ(message->unheldNumbers.size(), 1);
        EXPECT_EQ(message->unheldNumbers.at(0).key, QStringLiteral("weight"));
        EXPECT_EQ(message->unheldNumbers.at(0).text, QString::fromLatin1(text.left(40)));
    }
}

TEST(JsonNumbers, IntegersKeepTheirKindAndFallBackToARealPastSixtyFourBits)
{
    const auto small = zrjson::readNumber("-9223372036854775808", 20);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->kind, zrjson::JsonNumber::Int64);
    EXPECT_EQ(small->i, std::numeric_limits<int64_t>::min());
    const auto large = zrjson::readNumber("18446744073709551615", 20);
    ASSERT_TRUE(large);
    EXPECT_EQ(large->kind, zrjson::JsonNumber::Uint64);
    const auto larger = zrjson::readNumber("18446744073709551616", 20);
    ASSERT_TRUE(larger);
    EXPECT_EQ(larger->kind, zrjson::JsonNumber::Double);
    EXPECT_EQ(larger->d, 18446744073709551616.0);
    // Only the given length is read: the reader hands numbers over in place, unterminated.
    const auto prefix = zrjson::readNumber("12345", 2);
    ASSERT_TRUE(prefix);
    EXPECT_EQ(prefix->i, 12);
    EXPECT_FALSE(zrjson::readNumber("", 0));
    EXPECT_FALSE(zrjson::readNumber("1x", 2));
}

// Keys are compared by overlapping words: a difference at any position of any length is seen.
TEST(JsonKeys, KeysDifferingInAnyOneByteAreToldApart)
{
    const std::string base = "abcdefghijklmnopqrstuvwx";
    for (size_t length = 0; length <= 20; ++length) {
        EXPECT_TRUE(zrjson::sameBytes(base.data(), std::string(base).data(), length)) << length;
        for (size_t at = 0; at < length; ++at) {
            std::string other = base;
            other[at] = '_';
            EXPECT_FALSE(zrjson::sameBytes(base.data(), other.data(), length)) << length << " at " << at;
        }
    }
}

// Records naming the same ID share one text. Its reference count must come out exact: one too
// many keeps it alive for ever, one too few frees it under a record still using it.
TEST(JsonIds, ASharedIdCountsEveryRecordHoldingIt)
{
    // "A" through the guess and through the hash, given twice in one record (the first copy is
    // dropped during the parse), and in a list of IDs; "B" only once.
    const QByteArray json = R"({"year":1,"a_logs":[{"cat":"A"},{"cat":"A","cat":"A"},{"cat":"B"},{"cat":"A"},
        {"cat":"B"},{"cat":"A"}]})";
    QString error;
    auto log = zrjson::fromJson<ZRM_ZRLog>(json, &error);
    ASSERT_TRUE(log) << error.toStdString();
    ASSERT_EQ(log->assetLogs.size(), 6);
    QString a = log->assetLogs[0]->categoryID;
    QString b = log->assetLogs[2]->categoryID;
    EXPECT_EQ(a.constData(), log->assetLogs[5]->categoryID.constData());
    EXPECT_EQ(a.data_ptr().d_ptr()->ref_.loadRelaxed(), 5); // four records and `a`
    EXPECT_EQ(b.data_ptr().d_ptr()->ref_.loadRelaxed(), 3);
    log.reset();
    EXPECT_TRUE(a.isDetached());
    EXPECT_TRUE(b.isDetached());
    EXPECT_EQ(a, QStringLiteral("A"));
    EXPECT_EQ(b, QStringLiteral("B"));

    auto item = zrjson::fromJson<QV_InventoryItem>(R"({"ID":"T","tags":["T","U","T"],"heir_id":"T"})", &error);
    ASSERT_TRUE(item) << error.toStdString();
    QString t = item->ID;
    EXPECT_EQ(t.data_ptr().d_ptr()->ref_.loadRelaxed(), 5);
    item.reset();
    EXPECT_TRUE(t.isDetached());

    // A parse that fails half way lets go of what it made.
    EXPECT_FALSE(zrjson::fromJson<ZRM_ZRLog>(R"({"a_logs":[{"cat":"A"},{"cat":"A"},{"cat":)", &error));
}

// A data file this program wrote, with numbers of every awkward kind, comes back byte for byte.
TEST_F(Doors, AWrittenDataFileIsWrittenBackByteForByte)
{
    QByteArray items;
    const char *numbers[] = {"0.1", "1e21", "-0.0", "123456789012345678", "2147483648", "-5", "4.35",
                             "0.30000000000000004", "1.7976931348623157e308", "5e-324", "2.2250738585072014e-308",
                             "9007199254740993", "1.8446744073709552e19", "100.0", "12.5", "1e-6",
                             "3.141592653589793", "-9223372036854775808", "0.0"};
    for (const char *n : numbers) {
        const QByteArray v(n);
        items += "{\"ID\":\"A\",\"name\":\"N\\u00e9 \\ud83d\\ude00 \\\"q\\\" \\\\\",\"quantity\":" + v
            + ",\"weight\":" + v + ",\"purchase_price\":" + v + ",\"tags\":[\"x\"],\"document_list\":[]},";
    }
    items.chop(1);
    ASSERT_FALSE(loadDataFile("{\"version\":\"1\",\"a_cat\":[" + items + "],\"zr_logs\":[]}").has_value());
    ASSERT_FALSE(store->saveData(false).has_value());
    const QByteArray written = readDataFile();
    ASSERT_FALSE(loadDataFile(written).has_value());
    ASSERT_FALSE(store->saveData(false).has_value());
    EXPECT_EQ(readDataFile(), written);
    // Integers stay integers, reals stay reals.
    const QJsonArray saved = dataFileObject()["a_cat"].toArray();
    EXPECT_TRUE(written.contains("\"quantity\":2147483648,"));
    EXPECT_TRUE(written.contains("\"quantity\":100.0,"));
    EXPECT_TRUE(written.contains("\"quantity\":-0.0,"));
    EXPECT_EQ(saved.size(), qsizetype(std::size(numbers)));
}

// --- Absent lists ------------------------------------------------------------------------------

TEST_F(Doors, AnAbsentSnapshotListStaysAbsentAfterLoadAndSave)
{
    ASSERT_FALSE(loadDataFile(R"({"version":"1","a_cat":[],"tags":[]})").has_value());
    ASSERT_FALSE(store->saveData(false).has_value());
    EXPECT_TRUE(dataFileObject()["zr_logs"].isNull());
    EXPECT_TRUE(dataFileObject()["a_cat"].isArray());

    ASSERT_FALSE(restoreDataSet(R"({"version":"1","a_cat":[]})").has_value());
    EXPECT_TRUE(dataFileObject()["zr_logs"].isNull());
    EXPECT_TRUE(store->chartZrLogArray.isEmpty());

    // A present list, even empty, stays present.
    ASSERT_FALSE(loadDataFile(R"({"version":"1","zr_logs":[]})").has_value());
    ASSERT_FALSE(store->saveData(false).has_value());
    EXPECT_TRUE(dataFileObject()["zr_logs"].isArray());
}
