// The JSON form of records: keys, value kinds, absent versus empty, and broken input.

#include "LocalZone.h"
#include "Model/ZRRecordSchemas.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonArray>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <limits>
#include <random>

namespace {

// Parses with Qt's own reader instead of the loader under test, so a mistake shared by writer and
// loader can't hide. Text that Qt can't parse gives an empty object. A missing key then reads as
// undefined, for which isNull() is false, so an isNull() check on a root value also proves that
// the key was written.
QJsonObject asObject(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// Loads a whole model. The loader gets a local string for its reason, so callers may leave out the
// error pointer. A caller that passes one has its string overwritten on each call, whether or not
// the load worked, so one QString can serve several calls in a row.
ZRM_ModelPtr decode(const QByteArray &json, QString *error = nullptr)
{
    QString reason;
    auto model = zrjson::fromJson<ZRM_Model>(json, &reason);
    if (error)
        *error = reason;
    return model;
}

} // namespace

TEST(Records, ModelWritesAllTwentyRootKeysWithAbsentListsAsNull)
{
    ZRM_Model model;
    model.version = QStringLiteral("1.0");
    // Turns the list from absent into present but empty, which is what makes a_cat come out as []
    // while the untouched lists come out as null.
    model.assetscat.makePresent();
    const QJsonObject root = asObject(zrjson::toJson(model));
    const QStringList expected = {"version", "a_cat", "zr_logs", "tags", "rooms", "collections", "locations",
                                  "documents", "journal", "events", "documentsarray", "contacts", "loans",
                                  "trips", "packing", "custom_a", "custom_b", "custom_c", "custom_d",
                                  "weight_unit"};
    // The count catches an extra key and the loop below catches a missing one. Together they pin
    // the exact key set, so a new root key needs a change in both places.
    EXPECT_EQ(root.keys().size(), 20);
    for (const QString &key : expected)
        EXPECT_TRUE(root.contains(key)) << key.toStdString();
    EXPECT_TRUE(root.value("a_cat").isArray());
    EXPECT_TRUE(root.value("journal").isNull());
    EXPECT_TRUE(root.value("custom_a").isNull());
}

// No text containing a space or newline is set on the tag, so one found in the output would come
// from layout between the tokens.
TEST(Records, OutputIsCompact)
{
    ZRM_Model model;
    model.tags.append(std::make_shared<ZRM_Tags>());
    const QByteArray json = zrjson::toJson(model);
    EXPECT_FALSE(json.contains(' '));
    EXPECT_FALSE(json.contains('\n'));
}

// Member and key names are crossed: the member documents is stored under "documentsarray", and
// documentsArray under "documents". Here D1, with its item_id I1, must land in the first and L1 in
// the second. Matching the keys to the member names would put each kind of record in the other's
// list.
TEST(Records, CrossedDocumentKeysHoldTheirOwnKinds)
{
    ZRM_Model model;
    auto itemDocument = std::make_shared<ZRM_InventoryDocument>();
    itemDocument->ID = "D1";
    itemDocument->itemID = "I1";
    itemDocument->type = 2;
    auto legacy = std::make_shared<ZRM_CategoryDocument>();
    legacy->ID = "L1";
    model.documents.append(itemDocument);
    model.documentsArray.append(legacy);
    const QJsonObject root = asObject(zrjson::toJson(model));
    EXPECT_EQ(root["documentsarray"].toArray()[0].toObject()["item_id"].toString(), "I1");
    EXPECT_EQ(root["documents"].toArray()[0].toObject()["ID"].toString(), "L1");
    EXPECT_FALSE(root["documents"].toArray()[0].toObject().contains("item_id"));

    // The loader has to apply the same crossing, or the two lists would trade places on each load
    // and save.
    auto back = decode(zrjson::toJson(model));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->documents.size(), 1);
    EXPECT_EQ(back->documents[0]->itemID, "I1");
    EXPECT_EQ(back->documents[0]->type.toInt(), 2);
    ASSERT_EQ(back->documentsArray.size(), 1);
    EXPECT_EQ(back->documentsArray[0]->ID, "L1");
}

TEST(Records, FlagsWriteOneAndZeroAndReadBooleansToo)
{
    QV_InventoryItem item;
    item.trackValues = true;
    const QJsonObject written = asObject(zrjson::toJson(item));
    EXPECT_EQ(written["track_values"].toVariant().toInt(), 1);
    // A JSON true would also turn into 1 through toVariant().toInt(), so the kind is checked
    // separately to show that a number was written.
    EXPECT_TRUE(written["track_values"].isDouble());
    EXPECT_EQ(written["is_depreciable"].toVariant().toInt(), 0);

    auto fromBool = zrjson::fromJson<QV_InventoryItem>(R"({"track_values":true,"is_depreciable":false})", nullptr);
    ASSERT_TRUE(fromBool);
    EXPECT_TRUE(fromBool->trackValues);
    EXPECT_FALSE(fromBool->isDepreciable);
}

TEST(Records, NumbersKeepTheirKindAndIntegersDefaultToZero)
{
    QV_InventoryItem item;
    item.quantity = 3;
    item.weight = 2.5;
    item.purchasePrice = 1250.0;
    const QByteArray json = zrjson::toJson(item);
    // The comma in the pattern matters: it rules out 3.0 or 30, which a search for "quantity":3
    // alone would accept.
    EXPECT_TRUE(json.contains("\"quantity\":3,"));
    EXPECT_TRUE(json.contains("\"weight\":2.5"));
    // sortOrder is a plain integer with no absent state, so it is written as 0 when unset.
    // yearBuilt can be null and is written that way.
    EXPECT_TRUE(json.contains("\"sort_order\":0"));
    EXPECT_TRUE(json.contains("\"year_built\":null"));

    auto back = zrjson::fromJson<QV_InventoryItem>(json, nullptr);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->quantity.isInteger());
    EXPECT_EQ(back->weight.toDouble(), 2.5);
    EXPECT_TRUE(back->yearBuilt.isNull());
    EXPECT_EQ(*back, item);
}

// A real's whole part, cut toward zero; one beyond the 64-bit range gives that range's end (a
// file or a phone may hold any number), never a wrapped value of the other sign.
TEST(Records, WholePartOfARealIsCutTowardZeroAndHeldWithinSixtyFourBits)
{
    // The edges are chosen around 2^63. 9.2e18 lies below it and converts exactly;
    // 9223372036854775808.0 is 2^63 itself, one more than the largest qint64, and must give that
    // largest value. Its negative is exactly the smallest qint64 and fits as it is. C++ leaves the
    // cast of a double outside the range undefined, so the limits can't be left to the cast. A
    // null number counts as 0.
    const std::pair<ZRNumber, qint64> cases[] = {
        {ZRNumber(2.7), 2},
        {ZRNumber(-2.7), -2},
        {ZRNumber(9.2e18), 9200000000000000000LL},
        {ZRNumber(1e20), std::numeric_limits<qint64>::max()},
        {ZRNumber(9223372036854775808.0), std::numeric_limits<qint64>::max()},
        {ZRNumber(-9223372036854775808.0), std::numeric_limits<qint64>::min()},
        {ZRNumber(-1.7976931348623157e308), std::numeric_limits<qint64>::min()},
        {ZRNumber(std::numeric_limits<qint64>::min()), std::numeric_limits<qint64>::min()},
        {ZRNumber(), 0},
    };
    for (const auto &[number, whole] : cases)
        EXPECT_EQ(number.toInt(), whole) << number.toDouble();
}

TEST(Records, RealNumbersReadBackExactly)
{
    ZRM_CategoryLog log;
    // 0.1 and 1/3 have no exact binary form, so they come back equal only if enough digits are
    // written, up to 17 for a double. The last value has the smallest magnitude a normal double
    // can have.
    const double values[] = {0.1, 1.0 / 3.0, 123456789.123456789, 1e-300, -2.2250738585072014e-308};
    for (double v : values) {
        log.value = v;
        auto back = zrjson::fromJson<ZRM_CategoryLog>(zrjson::toJson(log), nullptr);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->value.toDouble(), v);
    }
}

// Numbers as their texts stand in a file, read by the loader's short ways (integers, decimals of
// up to 19 digits) and by the general one: each reads as the correctly rounded value.
TEST(Records, NumberTextsReadAsTheirCorrectlyRoundedValues)
{
    // In the ties, 9007199254740993 is 2^53 + 1, halfway between the doubles ending in 992 and
    // 994, and goes to 992. With .00000000001 added it is past the middle and goes to 994.
    // Likewise 4503599627370496.5 goes down to 496 and 4503599627370497.5 up to 498. A short way
    // that drops late digits would miss the difference.
    std::vector<std::string> texts = {"0", "-0", "7", "-42", "999999999999999999", "9223372036854775807",
                                      "0.0", "-0.0", "0.1", "19.99", "-3.37", "123456.789012345",
                                      "1234567890.12345", "0.000000000000001", "35.239999999999995",
                                      "1e3", "2.5E-3", "-0.30000000000000004",
                                      // 16 to 19 digits, as snapshot values are written, and past them
                                      "26.729999999999998", "30.099999999999999", "16933618.149999999",
                                      "0.30000000000000004", "1.7976931348623157", "9007199254740992.0",
                                      "922337203685477580.7", "1844674407370955161.5", "9999999999999999999.0",
                                      "0.0000000000000000001", "0.9999999999999999999", "99999999999999999999.0",
                                      // ties between two doubles: to the even one, unless a digit follows
                                      "9007199254740993.0", "9007199254740995.0", "-9007199254740993.0",
                                      "4503599627370496.5", "4503599627370497.5", "4503599627370496.50",
                                      "4503599627370496.500001", "9007199254740993.00000000001"};
    // The seed is fixed and the digits are taken with % instead of a library distribution, whose
    // results may differ between standard libraries. Each run therefore tests the same texts, and
    // a failure can be repeated.
    std::mt19937_64 random(22);
    for (int n = 0; n < 2000; ++n) {
        const int whole = int(random() % 1000000);
        // One to nine places after a whole part below 1000000 give at most 15 digits. Odd rounds
        // are negative.
        const int places = 1 + int(random() % 9);
        std::string fraction;
        for (int p = 0; p < places; ++p)
            fraction += char('0' + random() % 10);
        texts.push_back((n % 2 ? "-" : "") + std::to_string(whole) + "." + fraction);
    }
    // Any split of up to 21 digits around the point.
    for (int n = 0; n < 20000; ++n) {
        // digits runs from 2 to 21 and whole from 1 to digits - 1, so at least one digit stands on
        // each side of the point, as JSON requires. With digits 5 and whole 2 the text has the
        // shape 12.345. A single 0 before the point is allowed, so 0.57 can also occur.
        const int digits = 2 + int(random() % 20);
        const int whole = 1 + int(random() % (digits - 1));
        std::string text = n % 2 ? "-" : "";
        for (int d = 0; d < digits; ++d) {
            if (d == whole)
                text += '.';
            const bool leading = d == 0 && whole > 1; // no leading zero before another digit
            text += char(leading ? '1' + random() % 9 : '0' + random() % 10);
        }
        texts.push_back(text);
    }
    for (const std::string &text : texts) {
        const QByteArray json = QByteArray("{\"value\":") + text.c_str() + "}";
        auto back = zrjson::fromJson<ZRM_CategoryLog>(json, nullptr);
        ASSERT_TRUE(back) << text;
        double expected = 0;
        // The expected value comes from the standard library, which rounds to the nearest double
        // and ignores the locale, and not from the code under test.
        std::from_chars(text.data(), text.data() + text.size(), expected);
        const double got = back->value.toDouble();
        const bool integral = text.find_first_of(".eE") == std::string::npos;
        // The spelling decides the kind, not the value: 9007199254740992.0 is a real although it
        // is whole, and 1e3 is one too.
        EXPECT_EQ(back->value.isInteger(), integral) << text;
        // The text -0 loads as integer 0 while from_chars gives -0.0, and == takes these as equal.
        // Reals are compared byte by byte instead, so -0.0 must keep its sign.
        if (integral) // an integer has no negative zero
            EXPECT_EQ(got, expected) << text;
        else
            EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << text << " read as " << got;
    }
}

// JSON has no spelling for NaN or infinity. The write throws instead of putting null, which would
// load as an absent price and lose the value without notice.
TEST(Records, NumberJsonCannotHoldFailsTheWrite)
{
    QV_InventoryItem item;
    item.purchasePrice = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(zrjson::toJson(item), zrjson::WriteError);
    item.purchasePrice = std::numeric_limits<double>::infinity();
    EXPECT_THROW(zrjson::toJson(item), zrjson::WriteError);
}

TEST(Records, DatesAreLocalWallClockWithLiteralZ)
{
    // A zone away from UTC, where a moment's wall clock and its UTC time differ.
    const kavlo::test::LocalZone zone("America/New_York");
    // New York is five hours behind UTC on this date, so the moment is 19:07:09 in UTC. The text
    // still says 14:07:09, and its Z is a fixed character, not a zone mark. Reading it as real UTC
    // would move each date by the local offset.
    const QDateTime local(QDate(2016, 3, 5), QTime(14, 7, 9), Qt::LocalTime);
    EXPECT_EQ(zrjson::formatDate(local), "2016-03-05T14:07:09.000Z");
    EXPECT_EQ(zrjson::parseDate(QStringLiteral("2016-03-05T14:07:09.000Z")), local);
    // A moment given in another zone is written as this computer's wall clock.
    const QDateTime utc = local.toUTC();
    EXPECT_EQ(zrjson::formatDate(utc), "2016-03-05T14:07:09.000Z");
}

TEST(Records, DateTextsInAnyOtherFormReadAsNoDate)
{
    // Each text breaks the form in one way: no time, no milliseconds, month 13, February 30, a
    // space for the T, a letter among the digits, a + for the Z. The last two use : and /, the
    // characters directly after 9 and before 0 in ASCII, which a digit check with a wrong bound
    // would let through.
    const char *cases[] = {"2016-03-05", "2016-03-05T14:07:09Z", "2016-13-05T14:07:09.000Z",
                           "2016-02-30T14:07:09.000Z", "2016-03-05 14:07:09.000Z", "x016-03-05T14:07:09.000Z",
                           "2016-03-05T14:07:09.000+", "2016-03-05T14:07:0:.000Z", "2016-03-05T1/:07:09.000Z"};
    for (const char *text : cases) {
        QByteArray json = QByteArray("{\"purchase_ts\":\"") + text + "\"}";
        auto item = zrjson::fromJson<QV_InventoryItem>(json, nullptr);
        // A bad date costs only that field; the record around it still loads.
        ASSERT_TRUE(item);
        EXPECT_FALSE(item->purchaseTS.isValid()) << text;
    }
}

// null and a missing key both load as an absent list, while [] loads as a present one, in the root
// and inside items alike. Saving keeps the difference, except that a key missing on load is then
// written as null.
TEST(Records, AbsentAndEmptyListsStayApart)
{
    auto model = decode(R"({"journal":null,"tags":[],"a_cat":[{"ID":"A","tags":null,"document_list":[]}]})");
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->journal.isNull());
    EXPECT_TRUE(model->events.isNull()); // key missing
    EXPECT_FALSE(model->tags.isNull());
    ASSERT_EQ(model->assetscat.size(), 1);
    EXPECT_TRUE(model->assetscat[0]->tags.isNull());
    EXPECT_FALSE(model->assetscat[0]->documentList.isNull());

    const QJsonObject root = asObject(zrjson::toJson(*model));
    EXPECT_TRUE(root["journal"].isNull());
    EXPECT_TRUE(root["events"].isNull());
    EXPECT_TRUE(root["tags"].isArray());
}

// QString's == treats null and empty texts as equal, so a comparison of values would not notice a
// mix-up. That is why isNull() and the JSON kinds are checked directly.
TEST(Records, EmptyTextIsKeptApartFromAbsent)
{
    auto contact = zrjson::fromJson<ZRM_Contact>(R"({"ID":"C","photo":"","email":null})", nullptr);
    ASSERT_TRUE(contact);
    EXPECT_FALSE(contact->photo.isNull());
    EXPECT_TRUE(contact->photo.isEmpty());
    EXPECT_TRUE(contact->email.isNull());
    const QJsonObject back = asObject(zrjson::toJson(*contact));
    EXPECT_TRUE(back["photo"].isString());
    EXPECT_TRUE(back["email"].isNull());
}

// An element that isn't an object is dropped without failing the list or leaving a gap. Of the
// five entries in a_cat, A and B remain, in their order, at positions 0 and 1.
TEST(Records, BrokenListElementsAreSkippedAndTheRestLoads)
{
    auto model = decode(R"({"a_cat":["not an item",{"ID":"A"},null,42,{"ID":"B"}],"tags":[{"ID":"T"},[]]})");
    ASSERT_TRUE(model);
    ASSERT_EQ(model->assetscat.size(), 2);
    EXPECT_EQ(model->assetscat[0]->ID, "A");
    EXPECT_EQ(model->assetscat[1]->ID, "B");
    EXPECT_EQ(model->tags.size(), 1);
}

// A wrong type affects only its own field. Fields that can be absent become null, sort_order falls
// back to 0, and the lone text "T" is not taken as a list of one. The unknown key holds an object,
// so the loader must pass over a whole nested value and not just a simple one.
TEST(Records, WronglyTypedValuesReadAsAbsentAndUnknownKeysAreIgnored)
{
    auto item = zrjson::fromJson<QV_InventoryItem>(
        R"({"ID":"A","name":17,"quantity":"three","sort_order":"x","tags":"T","future_key":{"a":1}})", nullptr);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->ID, "A");
    EXPECT_TRUE(item->Name.isNull());
    EXPECT_TRUE(item->quantity.isNull());
    EXPECT_EQ(item->sortOrder, 0);
    EXPECT_TRUE(item->tags.isNull());
}

// Failure is reported by an empty pointer together with a reason. Text after a complete object
// fails the load too, so a valid beginning is not enough.
TEST(Records, TopLevelMustBeAnObject)
{
    QString error;
    EXPECT_FALSE(decode("[]", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(decode("this is not JSON", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(decode("", &error));
    EXPECT_FALSE(decode("{\"a_cat\":[]} trailing", &error));
}

TEST(Records, EventNextDateIsNeverWritten)
{
    ZRM_Event event;
    event.ID = "E";
    event.nextDate = QDateTime(QDate(2030, 1, 1), QTime(9, 0));
    const QByteArray json = zrjson::toJson(event);
    // Searching for the year as well as the key also catches the date being written under some
    // other name.
    EXPECT_FALSE(json.contains("2030"));
    EXPECT_FALSE(asObject(json).contains("nextDate"));
    auto back = zrjson::fromJson<ZRM_Event>(json, nullptr);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->nextDate.isValid());
}

// The date is stored independently of returnDateSet. Dropping it when the flag is off would lose a
// date on the next save.
TEST(Records, LoanKeepsItsReturnDateWithoutTheFlag)
{
    ZRM_Loan loan;
    loan.returnDateSet = false;
    loan.returnDate = QDateTime(QDate(2024, 5, 1), QTime(0, 0));
    auto back = zrjson::fromJson<ZRM_Loan>(zrjson::toJson(loan), nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->returnDate, loan.returnDate);
}

TEST(Records, TextsSurviveEscapingAndNonAsciiCharacters)
{
    ZRM_Tags tag;
    // Mixes characters that JSON must escape (quote, backslash, newline, tab) with a slash, which
    // needs no escape, and an emoji, which QString holds as two surrogate units that must stay
    // together.
    tag.name = QStringLiteral("Caf\u00e9 \"quotes\" \\ / \n\t \U0001F600 \u4e2d");
    auto back = zrjson::fromJson<ZRM_Tags>(zrjson::toJson(tag), nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, tag.name);
}

TEST(Records, LoneSurrogateIsRepairedNotCorrupted)
{
    ZRM_Tags tag;
    // Half of a surrogate pair has no valid UTF-8 form, so it can't survive as it is. The test
    // asks only that the output loads again and that the text after it is intact, leaving open
    // what stands in its place.
    tag.name = QString(QChar(0xD800)) + QStringLiteral("abc");
    const QByteArray json = zrjson::toJson(tag);
    auto back = zrjson::fromJson<ZRM_Tags>(json, nullptr);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->name.endsWith("abc"));
}

TEST(Records, EqualityComparesEveryPropertyAndRecordsInListsByValue)
{
    auto a = std::make_shared<ZRM_ZRLog>();
    auto b = std::make_shared<ZRM_ZRLog>();
    auto logA = std::make_shared<ZRM_CategoryLog>();
    logA->value = 1;
    // A separate record with the same content. Comparing the pointers in the lists would call a
    // and b different.
    auto logB = std::make_shared<ZRM_CategoryLog>(*logA);
    a->assetLogs.append(logA);
    b->assetLogs.append(logB);
    EXPECT_EQ(*a, *b);
    // The list holds the same pointer as logB, so this changes b as well.
    logB->value = 2;
    EXPECT_NE(*a, *b);

    ZRM_Event e1, e2;
    // Since nextDate counts in equality but is not stored, an event that has it set will not equal
    // its own reloaded copy.
    e2.nextDate = QDateTime::currentDateTime();
    EXPECT_NE(e1, e2); // the non-stored property counts too

    ZRRecordList<ZRM_Tags> tags;
    auto t = std::make_shared<ZRM_Tags>();
    t->ID = "T";
    tags.append(t);
    // The copy has its own address, so finding and removing it works only by comparing values.
    ZRM_Tags copy = *t;
    EXPECT_TRUE(zrContainsRecord(tags, copy));
    EXPECT_EQ(zrRemoveRecord(tags, copy), 1);
    EXPECT_TRUE(tags.isEmpty());
    // Removing the last record leaves the list present but empty, so it would be saved as [] and
    // not as null.
    EXPECT_FALSE(tags.isNull());
}

TEST(Records, WrappersCopyWhatTheyShould)
{
    QV_InventoryItem item;
    item.ID = "I";
    item.Name = "Lamp";
    item.isDepreciable = true;
    item.depreciationRate = 10;
    item.tags = {"T1"};
    // Copying is selective: name and tags are taken over, but the depreciation fields stay at
    // their defaults although the source has them set.
    QV_InventoryItemEx ex(item);
    EXPECT_EQ(ex.Name, "Lamp");
    EXPECT_EQ(ex.tags, item.tags);
    EXPECT_FALSE(ex.isDepreciable);
    EXPECT_TRUE(ex.depreciationRate.isNull());

    auto shared = std::make_shared<QV_InventoryItem>(item);
    ZRM_CategoryEx wrapper(shared, true);
    // This wrapper keeps the pointer itself, so it shares the record with its other holders. Its
    // own Name stays null and is not filled from the record.
    EXPECT_EQ(wrapper.category, shared);
    EXPECT_TRUE(wrapper.isAsset);
    EXPECT_TRUE(wrapper.Name.isNull());

    ZRM_InventoryDocument document;
    document.ID = "D";
    document.path = "/x/D.jpg";
    ZRM_InventoryDocumentEx documentEx(document);
    EXPECT_EQ(documentEx.path, "/x/D.jpg");
    EXPECT_TRUE(documentEx.ItemName.isNull());
}

TEST(Records, TripsSurviveALoadAndSaveUnchanged)
{
    const QByteArray json = R"({"trips":[{"ID":"TR","name":"Alps","note":null,"packing_list":["P1","P2"]}]})";
    auto model = decode(json);
    ASSERT_TRUE(model);
    auto again = decode(zrjson::toJson(*model));
    ASSERT_TRUE(again);
    ASSERT_EQ(again->trips.size(), 1);
    // Compares the second load with the first, which shows that saving loses nothing. If both
    // loads dropped the list, this would still pass, so the next check names the expected texts.
    EXPECT_EQ(*again->trips[0], *model->trips[0]);
    EXPECT_EQ(again->trips[0]->packingList, ZRTextList({"P1", "P2"}));
}

TEST(Records, FullRoundTripKeepsEveryField)
{
    ZRM_Model model;
    model.version = "2.1";
    model.customA = "Insured value";
    model.weightUnit = "kg";
    auto item = std::make_shared<QV_InventoryItem>();
    item->ID = "ID-1";
    item->Name = "Camera";
    item->tags = {"T1", "T2"};
    item->sortOrder = 4;
    item->quantity = 1;
    item->weight = 0.75;
    item->yearBuilt = 2019;
    // A leap day in the last millisecond of the day: losing the milliseconds or rounding them up
    // would change the value.
    item->purchaseTS = QDateTime(QDate(2020, 2, 29), QTime(23, 59, 59, 999));
    item->purchasePrice = 899.99;
    item->isDepreciable = true;
    item->depreciationRate = 12.5;
    item->warrantyTerm = 24;
    item->documentList = {"D1"};
    item->customA = 3;
    item->customD = "";
    item->trackValues = true;
    model.assetscat.append(item);
    auto event = std::make_shared<ZRM_Event>();
    event->ID = "E1";
    event->date = QDateTime(QDate(2021, 1, 31), QTime(8, 30));
    event->repeats = true;
    event->repeatPeriod = 0;
    event->createNotification = true;
    model.events.append(event);
    auto log = std::make_shared<ZRM_ZRLog>();
    log->year = 2024;
    log->month = 6;
    log->TS = 45442;
    log->assets = 10.5;
    log->liabilities = 0;
    log->zr = 10.5;
    auto value = std::make_shared<ZRM_CategoryLog>();
    value->categoryID = "ID-1";
    value->value = 10.5;
    log->assetLogs.append(value);
    model.zrLogArray.append(log);

    auto back = decode(zrjson::toJson(model));
    ASSERT_TRUE(back);
    // Lists are compared by the content of their records, so this one check reaches down to the
    // log's nested value. It relies on the event's nextDate being left unset, as that is never
    // stored. A new stored field should also be given a value other than its default above, or its
    // loss would go unnoticed here.
    EXPECT_EQ(*back, model);
}
