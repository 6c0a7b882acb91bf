// The item editor's save apart from its widgets: reading the number fields, writing the form
// into a new or existing item, and what is posted once the data file was written.

#include "Model/ZRItemDetailTexts.h"
#include "Model/ZRItemForm.h"
#include "Model/ZRNotificationNames.h"
#include "Model/ZRRecordSchemas.h"
#include "PostRecorder.h"
#include "StoreFixture.h"
#include "Sync/Formats/SYNC_Records.h"

#include <QEventLoop>
#include <QThread>

#include <cmath>
#include <limits>
#include <optional>

namespace {

const QLocale english(QLocale::English, QLocale::UnitedStates);

class ItemForm : public StoreFixture
{
protected:
    void SetUp() override
    {
        // The store takes its local currency from the default locale when it is made.
        QLocale::setDefault(english);
        StoreFixture::SetUp();
        loadFresh();
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    QV_InventoryItemPtr addItem(const QString &name, int sortOrder)
    {
        auto item = store->insertNewAssetCategory(name, QString());
        item->sortOrder = sortOrder;
        return item;
    }

    // A form as the editor reads it with every number field left empty.
    ZRItemForm emptyForm(const QString &name)
    {
        ZRItemForm form;
        form.Name = name;
        form.purchaseTS = QDateTime(QDate(2024, 3, 5), QTime(10, 30), Qt::LocalTime);
        ZRItemFormNumberTexts texts;
        EXPECT_FALSE(zritemform::readNumbers(texts, english, *store, form).has_value());
        return form;
    }
};

TEST_F(ItemForm, NewItemComesFirstWithEmptyDefaults)
{
    auto first = addItem("First", 0);
    auto second = addItem("Second", 1);

    QV_InventoryItemPtr item;
    ZRItemForm form = emptyForm("  Lamp ");
    ASSERT_TRUE(zritemform::storeItemForm(*store, item, form));
    ASSERT_TRUE(item);

    EXPECT_EQ(store->appData->assetscat.size(), 3);
    EXPECT_EQ(item->sortOrder, 0);
    EXPECT_EQ(first->sortOrder, 1);
    EXPECT_EQ(second->sortOrder, 2);
    EXPECT_FALSE(item->ID.isEmpty());

    EXPECT_EQ(item->Name, "  Lamp ");            // stored as typed
    EXPECT_TRUE(item->quantity.isInteger());
    EXPECT_EQ(item->quantity, ZRNumber(0));
    EXPECT_EQ(item->weight, ZRNumber(0.0));
    EXPECT_EQ(item->warrantyTerm, ZRNumber(0));
    EXPECT_EQ(item->customA, ZRNumber(0.0));
    EXPECT_EQ(item->customB, ZRNumber(0.0));
    EXPECT_TRUE(item->purchasePrice.isInteger());
    EXPECT_EQ(item->purchasePrice, ZRNumber(0));
    EXPECT_TRUE(item->yearBuilt.isNull());
    EXPECT_TRUE(item->depreciationRate.isInteger());
    EXPECT_EQ(item->depreciationRate, ZRNumber(0));
    for (const QString *text : {&item->desc, &item->serialNumber, &item->notes, &item->condition, &item->make,
                                &item->model, &item->material, &item->warrantyIssuer, &item->warrantyContract,
                                &item->purchasedFrom, &item->customC, &item->customD}) {
        EXPECT_FALSE(text->isNull());
        EXPECT_TRUE(text->isEmpty());
    }
    EXPECT_TRUE(item->locationID.isNull());
    EXPECT_TRUE(item->roomID.isNull());
    EXPECT_TRUE(item->heirID.isNull());
    EXPECT_TRUE(item->collectionID.isNull());
    EXPECT_TRUE(item->tags.isNull());
    EXPECT_EQ(item->purchaseTS, form.purchaseTS);

    // A second save of the same form (after a failed write) neither inserts nor reorders again.
    ASSERT_FALSE(zritemform::storeItemForm(*store, item, form));
    EXPECT_EQ(store->appData->assetscat.size(), 3);
    EXPECT_EQ(first->sortOrder, 1);
    EXPECT_EQ(item->sortOrder, 0);
}

// A data file may hold an order as large as an integer goes (a huge number read as the largest):
// that item stays last when a new one comes first, instead of wrapping round to the front.
TEST_F(ItemForm, AnItemAtTheLargestOrderStaysLastAndTheUndoGivesEveryOrderBack)
{
    constexpr int largest = std::numeric_limits<int>::max();
    auto last = addItem("Last", largest);
    auto next = addItem("Next to last", largest - 1);

    QV_InventoryItemPtr created;
    const zritemform::StoredItemForm added = zritemform::storeItemFormUndoably(*store, created, emptyForm("Lamp"));
    EXPECT_EQ(created->sortOrder, 0);
    EXPECT_EQ(last->sortOrder, largest);
    EXPECT_EQ(next->sortOrder, largest);
    added.undo();
    EXPECT_EQ(last->sortOrder, largest);
    EXPECT_EQ(next->sortOrder, largest - 1);
}

TEST_F(ItemForm, ExistingItemKeepsItsPlaceIdentityAndPrimaryDocument)
{
    addItem("Other", 0);
    auto item = addItem("Chair", 4);
    item->PrimaryDocumentID = "DOC";
    item->locationID = "GONE";
    const QString id = item->ID;

    ZRItemForm form = emptyForm("Chair");
    form.roomID = "ROOM";
    QV_InventoryItemPtr edited = item;
    ASSERT_FALSE(zritemform::storeItemForm(*store, edited, form));
    EXPECT_EQ(edited, item);
    EXPECT_EQ(item->ID, id);
    EXPECT_EQ(item->sortOrder, 4);
    EXPECT_EQ(item->PrimaryDocumentID, "DOC");
    EXPECT_TRUE(item->locationID.isNull()); // the pop-up could not show it, so it goes
    EXPECT_EQ(item->roomID, "ROOM");
}

TEST_F(ItemForm, TagsAndLegacyDocumentsAreStoredAbsentWhenNoneRemain)
{
    auto kept = store->insertNewDocument("a", "", "", "", QDateTime());
    auto alsoKept = store->insertNewDocument("b", "", "", "", QDateTime());

    struct Case
    {
        const char *what;
        ZRTextList tagsBefore;
        QStringList tokens;
        ZRTextList expectedTags;
    };
    const Case cases[] = {
        {"tokens replace the tags", ZRTextList{"T1"}, {"T2", "T1"}, ZRTextList{"T2", "T1"}},
        {"every token removed", ZRTextList{"T1"}, {}, ZRTextList()},
        {"empty list kept", ZRTextList::emptyList(), {}, ZRTextList::emptyList()},
        {"absent list kept", ZRTextList(), {}, ZRTextList()},
    };
    for (const Case &c : cases) {
        auto item = addItem("Item", 0);
        item->tags = c.tagsBefore;
        ZRItemForm form = emptyForm("Item");
        form.tagIDs = c.tokens;
        zritemform::storeItemForm(*store, item, form);
        EXPECT_EQ(item->tags, c.expectedTags) << c.what;
        EXPECT_EQ(item->tags.isNull(), c.expectedTags.isNull()) << c.what;
    }

    // Only the legacy documents that still exist stay, in the item's order.
    auto item = addItem("Docs", 0);
    item->documentList = ZRTextList{alsoKept->ID, "MISSING", kept->ID};
    EXPECT_EQ(zritemform::existingLegacyDocumentIDs(*store, *item), (QStringList{alsoKept->ID, kept->ID}));
    ZRItemForm form = emptyForm("Docs");
    form.documentIDs = zritemform::existingLegacyDocumentIDs(*store, *item);
    zritemform::storeItemForm(*store, item, form);
    EXPECT_EQ(item->documentList, (ZRTextList{alsoKept->ID, kept->ID}));

    item->documentList = ZRTextList{"MISSING"};
    form.documentIDs = zritemform::existingLegacyDocumentIDs(*store, *item);
    zritemform::storeItemForm(*store, item, form);
    EXPECT_TRUE(item->documentList.isNull());
}

// A save that failed and was given up: the data set is as it was before the form was stored.
TEST_F(ItemForm, TakingAStoredFormBackRestoresTheDataSet)
{
    auto other = addItem("Other", 0);
    auto item = addItem("Chair", 1);
    item->trackValues = true;
    item->Name = "Chair";
    item->desc = "Oak";
    item->serialNumber = item->notes = item->condition = item->model = item->make = item->material = "x";
    item->warrantyIssuer = item->warrantyContract = item->purchasedFrom = item->customC = item->customD = "y";
    item->quantity = item->warrantyTerm = item->yearBuilt = ZRNumber(3);
    item->weight = item->customA = item->customB = item->purchasePrice = ZRNumber(2.5);
    item->isDepreciable = true;
    item->depreciationRate = ZRNumber(0.2);
    item->locationID = item->roomID = item->heirID = item->collectionID = "ORG";
    item->tags = ZRTextList{"T1"};
    item->documentList = ZRTextList::emptyList();
    item->purchaseTS = QDateTime(QDate(2020, 2, 29), QTime(23, 59), Qt::LocalTime);
    const QV_InventoryItem before = *item;

    // Every field changed.
    ZRItemForm form = emptyForm("Bench");
    form.desc = form.serialNumber = form.notes = form.condition = form.model = form.make = form.material = "z";
    form.warrantyIssuer = form.warrantyContract = form.purchasedFrom = form.customC = form.customD = "z";
    form.customA = form.customB = form.weight = ZRNumber(9.0);
    form.yearBuilt = ZRNumber(1999);
    form.locationID = form.roomID = form.heirID = form.collectionID = "NEW";
    form.tagIDs = QStringList{"T2"};
    form.documentIDs = QStringList{"D"};
    QV_InventoryItemPtr edited = item;
    const zritemform::StoredItemForm stored = zritemform::storeItemFormUndoably(*store, edited, form);
    EXPECT_FALSE(stored.created);
    EXPECT_EQ(item->Name, "Bench");
    // Meanwhile another part of the program changes what the form does not show: that stays.
    item->PrimaryDocumentID = "PHOTO";
    stored.undo();
    QV_InventoryItem expected = before;
    expected.PrimaryDocumentID = "PHOTO";
    EXPECT_TRUE(*item == expected);
    EXPECT_FALSE(item->documentList.isNull());

    // A new item leaves again and the others move back up; an absent list is absent again.
    QV_InventoryItemPtr created;
    const zritemform::StoredItemForm added = zritemform::storeItemFormUndoably(*store, created, emptyForm("Lamp"));
    EXPECT_TRUE(added.created);
    EXPECT_EQ(store->appData->assetscat.size(), 3);
    added.undo();
    EXPECT_EQ(store->appData->assetscat, (ZRRecordList<QV_InventoryItem>{other, item}));
    EXPECT_EQ(other->sortOrder, 0);
    EXPECT_EQ(item->sortOrder, 1);

    store->appData->assetscat.setNull();
    QV_InventoryItemPtr first;
    const zritemform::StoredItemForm firstAdded = zritemform::storeItemFormUndoably(*store, first, emptyForm("Lamp"));
    firstAdded.undo();
    EXPECT_TRUE(store->appData->assetscat.isNull());
}

// Between the failed save and giving up, other parts of the program change fields the form writes
// too: a location or tag deleted on the organiser screen beside the editor, a phone's sync of the
// item. Taking the form back leaves those changes; only fields still as the form wrote them go back.
TEST_F(ItemForm, TakingAStoredFormBackKeepsWhatOthersChangedSince)
{
    auto item = addItem("Chair", 0);
    item->desc = "Oak";
    item->locationID = "ATTIC";
    item->roomID = "KITCHEN";
    item->tags = ZRTextList{"T1", "T2"};
    item->serialNumber = "S1";

    ZRItemForm form = emptyForm("Bench");
    form.desc = "Pine";
    form.locationID = "ATTIC";
    form.roomID = "HALL";
    form.tagIDs = QStringList{"T2", "T3"};
    form.serialNumber = "S2";
    QV_InventoryItemPtr edited = item;
    const zritemform::StoredItemForm stored = zritemform::storeItemFormUndoably(*store, edited, form);

    // The location and a tag deleted, the name and serial number synced from the phone.
    item->locationID = QString();
    item->tags = ZRTextList{"T2"};
    item->Name = "Bench (phone)";
    item->serialNumber = "S3";
    stored.undo();

    EXPECT_EQ(item->locationID, QString()) << "a deleted location came back";
    EXPECT_EQ(item->tags, ZRTextList{"T2"}) << "a deleted tag came back";
    EXPECT_EQ(item->Name, "Bench (phone)");
    EXPECT_EQ(item->serialNumber, "S3");
    // Still as the form wrote them: given back.
    EXPECT_EQ(item->desc, "Oak");
    EXPECT_EQ(item->roomID, "KITCHEN");
}

// The phone syncs the item while its editor is open: a value the user left as the form showed
// it keeps what the phone sent; a value the user changed is the user's.
TEST_F(ItemForm, WhatAPhoneSentWhileTheFormWasOpenStaysWhereTheUserChangedNothing)
{
    struct Case
    {
        const char *typedName;
        const char *expectedName;
    };
    for (const Case &c : {Case{"Bike", "Bike v2"}, Case{"My bike", "My bike"}}) {
        SCOPED_TRACE(c.typedName);
        auto item = addItem("Bike", 0);
        item->make = "Acme";
        item->desc = "Red";
        item->notes = "old";
        item->purchaseTS = QDateTime(QDate(2024, 3, 5), QTime(10, 30), Qt::LocalTime);
        const QV_InventoryItem asOpened = *item;

        BACKSYNC_InventoryItem received;
        received.ID = item->ID;
        received.Name = "Bike v2";
        received.desc = "Red";
        received.make = "Trek";
        received.purchaseTS = item->purchaseTS;
        item->updateFromIOS(received);

        ZRItemForm form = emptyForm(QString::fromUtf8(c.typedName));
        form.make = "Acme";
        form.desc = "Red";
        form.notes = "new";
        QV_InventoryItemPtr edited = item;
        const zritemform::StoredItemForm stored = zritemform::storeItemFormUndoably(*store, edited, form, &asOpened);
        EXPECT_EQ(item->Name, QString::fromUtf8(c.expectedName));
        EXPECT_EQ(item->make, "Trek");
        EXPECT_TRUE(item->trackValues);
        EXPECT_EQ(item->notes, "new");
        EXPECT_EQ(item->desc, "Red");

        // A failed save given up leaves the item as the phone made it.
        stored.undo();
        EXPECT_EQ(item->Name, "Bike v2");
        EXPECT_EQ(item->notes, "old");
    }
}

TEST_F(ItemForm, NumberFieldsAreReadLenientlyAndDepreciationOnlyWhenOn)
{
    ZRItemFormNumberTexts texts;
    texts.quantity.text = "3";
    texts.weight.text = "2.5";
    texts.warrantyTerm.text = "24";
    texts.customA.text = "1,234.5";
    texts.customB.text = "-7";
    texts.yearMade.text = "1998";
    texts.purchasePrice.text = "($1,234.57)";
    texts.depreciationRate.text = "7.5%";

    ZRItemForm form;
    form.isDepreciable = true;
    ASSERT_FALSE(zritemform::readNumbers(texts, english, *store, form).has_value());
    EXPECT_EQ(form.quantity, ZRNumber(3));
    EXPECT_EQ(form.weight, ZRNumber(2.5f));
    EXPECT_EQ(form.warrantyTerm, ZRNumber(24));
    EXPECT_EQ(form.customA, ZRNumber(1234.5));
    EXPECT_EQ(form.customB, ZRNumber(-7.0));
    EXPECT_TRUE(form.yearBuilt.isInteger());
    EXPECT_EQ(form.yearBuilt, ZRNumber(1998));
    EXPECT_DOUBLE_EQ(form.purchasePrice.toDouble(), -1234.57);
    EXPECT_DOUBLE_EQ(form.depreciationRate, 0.075);

    QV_InventoryItemPtr item;
    zritemform::storeItemForm(*store, item, form);
    EXPECT_TRUE(item->depreciationRate.isReal());
    EXPECT_DOUBLE_EQ(item->depreciationRate.toDouble(), 0.075);

    // With the check box off the rate text is not read at all, and 0 is stored.
    form.isDepreciable = false;
    texts.depreciationRate.text = "not a rate";
    ASSERT_FALSE(zritemform::readNumbers(texts, english, *store, form).has_value());
    zritemform::storeItemForm(*store, item, form);
    EXPECT_FALSE(item->isDepreciable);
    EXPECT_TRUE(item->depreciationRate.isInteger());
    EXPECT_EQ(item->depreciationRate, ZRNumber(0));
}

TEST_F(ItemForm, TextThatDoesNotReadIsRefusedAndChangesNothing)
{
    struct Case
    {
        ZRItemFormNumberTexts::Field ZRItemFormNumberTexts::*field;
        const char *text;
        const char *messagePart;
    };
    const Case cases[] = {
        {&ZRItemFormNumberTexts::quantity, "two", "quantity"},
        {&ZRItemFormNumberTexts::quantity, "2.5", "quantity"},
        // Past 2^53 a whole number reads as its even neighbour: stored, it would be another one.
        {&ZRItemFormNumberTexts::quantity, "9007199254740993", "too large"},
        {&ZRItemFormNumberTexts::quantity, "-9,007,199,254,740,993", "too large"},
        {&ZRItemFormNumberTexts::quantity, "9007199254740992", "too large"},
        {&ZRItemFormNumberTexts::weight, "heavy", "weight"},
        {&ZRItemFormNumberTexts::warrantyTerm, "1 year", "warranty"},
        {&ZRItemFormNumberTexts::customA, "x", "Value"},
        {&ZRItemFormNumberTexts::customB, "x", "Custom field B"},
        {&ZRItemFormNumberTexts::yearMade, "nineteen", "year"},
        {&ZRItemFormNumberTexts::yearMade, "1998.5", "year"},
        {&ZRItemFormNumberTexts::purchasePrice, "twenty", "price"},
        {&ZRItemFormNumberTexts::purchasePrice, "(-5)", "price"},
        {&ZRItemFormNumberTexts::depreciationRate, "fast", "depreciation"},
    };
    for (const Case &c : cases) {
        ZRItemFormNumberTexts texts;
        texts.customALabel = "Value";
        (texts.*c.field).text = c.text;
        ZRItemForm form;
        form.isDepreciable = true;
        form.quantity = ZRNumber(42);
        const auto message = zritemform::readNumbers(texts, english, *store, form);
        ASSERT_TRUE(message.has_value()) << c.text;
        EXPECT_TRUE(message->startsWith("ERROR: ")) << message->toStdString();
        EXPECT_TRUE(message->contains(c.messagePart, Qt::CaseInsensitive)) << message->toStdString();
        EXPECT_EQ(form.quantity, ZRNumber(42)) << c.text; // untouched
    }

    // The largest whole number held exactly is kept as typed.
    ZRItemFormNumberTexts texts;
    texts.quantity.text = "9,007,199,254,740,991";
    ZRItemForm form;
    ASSERT_FALSE(zritemform::readNumbers(texts, english, *store, form).has_value());
    EXPECT_TRUE(form.quantity.isInteger());
    EXPECT_EQ(form.quantity.toInt(), Q_INT64_C(9007199254740991));
}

// A warranty term typed is held to a century, with a message naming the bound; a longer one the
// item already holds (from a data file or the phone) stays while its text is left as shown.
TEST_F(ItemForm, AWarrantyTermTypedIsHeldToACentury)
{
    struct Case
    {
        ZRItemFormNumberTexts::Field typed;
        std::optional<qint64> months;
    };
    const Case cases[] = {
        {{"0", {}, {}}, 0},
        {{"1,200", {}, {}}, 1200},
        {{"1201", {}, {}}, std::nullopt},
        {{"2147483647", {}, {}}, std::nullopt},
        {{"99999999999999", {}, {}}, std::nullopt},
        {{"-1", {}, {}}, std::nullopt},
        {{"2,147,483,647", "2,147,483,647", ZRNumber(2147483647)}, 2147483647},
        {{"2,147,483,646", "2,147,483,647", ZRNumber(2147483647)}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.text.toStdString());
        ZRItemFormNumberTexts texts;
        texts.warrantyTerm = c.typed;
        ZRItemForm form;
        form.warrantyTerm = ZRNumber(7);
        const auto message = zritemform::readNumbers(texts, english, *store, form);
        if (c.months) {
            ASSERT_FALSE(message.has_value()) << message->toStdString();
            EXPECT_EQ(form.warrantyTerm, ZRNumber(*c.months));
        } else {
            ASSERT_TRUE(message.has_value());
            EXPECT_EQ(*message, "ERROR: The warranty term must be from 0 to 1,200 months (100 years)!");
            EXPECT_EQ(form.warrantyTerm, ZRNumber(7));
        }
    }
}

// A converted price is kept in whole cents, the nearest to the exact conversion.
void expectConvertedToTheCent(const ZRNumber &price, double exact, const std::string &what)
{
    const double cents = price.toDouble() * 100;
    EXPECT_EQ(cents, std::nearbyint(cents)) << what << ": " << QString::number(price.toDouble(), 'g', 17).toStdString();
    EXPECT_LE(std::fabs(price.toDouble() - exact), 0.005) << what;
}

TEST_F(ItemForm, ForeignPriceIsConvertedWithTheStoresRate)
{
    ASSERT_EQ(store->localCurrencyCode, "USD");
    const double rate = store->getExchangeRateFor("EUR");
    ASSERT_NE(rate, 1.0);

    for (const char *typed : {"20", "€20", "EUR 20", "20.00"}) {
        ZRItemFormNumberTexts texts;
        texts.purchasePrice.text = QString::fromUtf8(typed);
        texts.foreignCurrencyCode = "EUR";
        ZRItemForm form;
        ASSERT_FALSE(zritemform::readNumbers(texts, english, *store, form).has_value()) << typed;
        expectConvertedToTheCent(form.purchasePrice, 20.0 * rate, typed);
    }

    // The local currency chosen as the "foreign" one converts at 1.
    ZRItemFormNumberTexts texts;
    texts.purchasePrice.text = "$20";
    texts.foreignCurrencyCode = "USD";
    ZRItemForm form;
    ASSERT_FALSE(zritemform::readNumbers(texts, english, *store, form).has_value());
    EXPECT_DOUBLE_EQ(form.purchasePrice.toDouble(), 20.0);
}

// Converted prices keep no fractions of a cent: the field shows every price to the cent, so a
// price of $13.094585 read $13.09 and the value records' total under such rows, adding what the
// prices hold, came out a cent or more off the sum of the rows shown.
TEST_F(ItemForm, AConvertedPriceIsStoredAsTheFieldShowsIt)
{
    ASSERT_EQ(store->localCurrencyCode, "USD");
    for (const char *typed : {"10.99", "0.01", "899", "12,345,678.90", "0.005"}) {
        ZRItemFormNumberTexts texts;
        texts.purchasePrice.text = QString::fromUtf8(typed);
        texts.foreignCurrencyCode = "EUR";
        ZRItemForm form;
        ASSERT_FALSE(zritemform::readNumbers(texts, english, *store, form).has_value()) << typed;
        const QString shown = ZRItemDetailTexts::toCurrencyString(form.purchasePrice.toDouble());
        // The amount shown, typed again in the local currency, is the price itself.
        ZRItemFormNumberTexts again;
        again.purchasePrice.text = shown;
        ZRItemForm reread;
        ASSERT_FALSE(zritemform::readNumbers(again, english, *store, reread).has_value()) << typed;
        EXPECT_EQ(reread.purchasePrice.toDouble(), form.purchasePrice.toDouble())
            << typed << " shown as " << shown.toStdString();
    }
}

// On a desktop whose money has no cents (yen, won) a converted price is whole units of it: ten
// dollars were stored as 1,200.17 yen, which the item's details showed as "¥1,200.17" while the
// list showed "¥1,200". Money with cents keeps its cents.
TEST_F(ItemForm, AConvertedPriceKeepsTheLocalMoneysOwnDigits)
{
    struct Case
    {
        QLocale desktop;
        const char *local;
        const char *foreign;
        const char *typed;
        int digits;
    };
    const Case cases[] = {
        {QLocale(QLocale::Japanese, QLocale::Japan), "JPY", "USD", "10", 0},
        {QLocale(QLocale::Japanese, QLocale::Japan), "JPY", "EUR", "0.99", 0},
        {QLocale(QLocale::Korean, QLocale::SouthKorea), "KRW", "GBP", "12.34", 0},
        {QLocale(QLocale::German, QLocale::Germany), "EUR", "JPY", "1000", 2},
        {english, "USD", "EUR", "10.99", 2},
    };
    for (const Case &c : cases) {
        QLocale::setDefault(c.desktop);
        store = std::make_unique<ZRData>(folder);
        loadFresh();
        ASSERT_EQ(store->localCurrencyCode, c.local);
        ZRItemFormNumberTexts texts;
        texts.purchasePrice.text = QString::fromUtf8(c.typed);
        texts.foreignCurrencyCode = QString::fromLatin1(c.foreign);
        ZRItemForm form;
        ASSERT_FALSE(zritemform::readNumbers(texts, english, *store, form).has_value()) << c.local << c.typed;
        const double exact = QString::fromUtf8(c.typed).toDouble() * store->getExchangeRateFor(c.foreign);
        const double scale = std::pow(10.0, c.digits);
        EXPECT_DOUBLE_EQ(form.purchasePrice.toDouble(), std::nearbyint(exact * scale) / scale)
            << c.local << " from " << c.typed << " " << c.foreign;
    }
}

// A price near the largest number, typed in a currency worth more than the local one, converts
// beyond it: an infinite price that the data file cannot hold, so every later save would fail.
TEST_F(ItemForm, AForeignPriceTooLargeOnceConvertedIsRefused)
{
    ASSERT_EQ(store->localCurrencyCode, "USD");
    const double rate = store->getExchangeRateFor("EUR");
    ASSERT_GT(rate, 1.0);
    const QString nearTheLargest = QString::number(std::numeric_limits<double>::max(), 'f', 0);

    ZRItemFormNumberTexts texts;
    texts.purchasePrice.text = nearTheLargest;
    texts.foreignCurrencyCode = "EUR";
    ZRItemForm form;
    form.purchasePrice = ZRNumber(1);
    const auto message = zritemform::readNumbers(texts, english, *store, form);
    ASSERT_TRUE(message.has_value());
    EXPECT_TRUE(message->startsWith("ERROR: ")) << message->toStdString();
    EXPECT_TRUE(message->contains("purchase price")) << message->toStdString();
    EXPECT_EQ(form.purchasePrice, ZRNumber(1));

}

// A price is held as typed, cent for cent: a larger one was kept as other digits than those typed
// (999,999,999,999,999,999,999,999 as 999,999,999,999,999,983,222,784), and two of them made
// every total "$inf". A price the data file already holds is kept when left as shown.
TEST_F(ItemForm, APriceBeyondWhatIsHeldCentForCentIsRefusedUnlessLeftAsStored)
{
    struct Case
    {
        ZRItemFormNumberTexts::Field price;
        std::optional<double> kept;
    };
    const Case cases[] = {
        {{"90,000,000,000,000.00", {}, ZRNumber()}, 90'000'000'000'000.0},
        {{"-90,000,000,000,000", {}, ZRNumber()}, -90'000'000'000'000.0},
        {{"90,000,000,000,000.01", {}, ZRNumber()}, std::nullopt},
        {{"-90,000,000,000,001", {}, ZRNumber()}, std::nullopt},
        {{"999,999,999,999,999,999,999,999", {}, ZRNumber()}, std::nullopt},
        {{QString::number(std::numeric_limits<double>::max(), 'f', 0), {}, ZRNumber()}, std::nullopt},
        {{"$1,000,000,000,000,000,000,000,000.00", "$1,000,000,000,000,000,000,000,000.00", ZRNumber(1e24)}, 1e24},
    };
    for (const Case &c : cases) {
        ZRItemFormNumberTexts texts;
        texts.purchasePrice = c.price;
        ZRItemForm form;
        form.purchasePrice = ZRNumber(1);
        ZRItemFormNumberTexts::Member refused = nullptr;
        const auto message = zritemform::readNumbers(texts, english, *store, form, &refused);
        const std::string typed = c.price.text.toStdString();
        if (c.kept) {
            ASSERT_FALSE(message.has_value()) << typed << ": " << message->toStdString();
            EXPECT_EQ(form.purchasePrice.toDouble(), *c.kept) << typed;
        } else {
            ASSERT_TRUE(message.has_value()) << typed;
            EXPECT_EQ(*message, "ERROR: The purchase price is too large to be stored: type at most "
                                "$90,000,000,000,000.00.")
                << typed;
            EXPECT_EQ(refused, &ZRItemFormNumberTexts::purchasePrice) << typed;
            EXPECT_EQ(form.purchasePrice, ZRNumber(1)) << typed;
        }
    }
}

// The price field shows the local currency's sign: with a foreign currency chosen, a price still
// written with that sign (as the form showed it, or typed so) is no amount of the other money.
TEST_F(ItemForm, APriceWithTheLocalSignIsNotReadAsForeignMoney)
{
    ASSERT_EQ(store->localCurrencyCode, "USD");
    struct Case
    {
        ZRItemFormNumberTexts::Field price;
        const char *code;
        std::optional<double> dollars;
    };
    const double euro = store->getExchangeRateFor("EUR");
    const double australian = store->getExchangeRateFor("AUD");
    const Case cases[] = {
        {{"$899.00", "$899.00", ZRNumber(899)}, "EUR", std::nullopt}, // left as shown
        {{"$750", "$899.00", ZRNumber(899)}, "EUR", std::nullopt},
        {{"USD 750", "$899.00", ZRNumber(899)}, "EUR", std::nullopt},
        {{"750", "$899.00", ZRNumber(899)}, "EUR", 750 * euro},
        {{"\u20AC750", "$899.00", ZRNumber(899)}, "EUR", 750 * euro},
        {{"$750", "$899.00", ZRNumber(899)}, "AUD", 750 * australian}, // its own sign is "$" too
        {{"$899.00", "$899.00", ZRNumber(899)}, "USD", 899.0},
    };
    for (const Case &c : cases) {
        ZRItemFormNumberTexts texts;
        texts.purchasePrice = c.price;
        texts.foreignCurrencyCode = QString::fromLatin1(c.code);
        ZRItemForm form;
        form.purchasePrice = ZRNumber(1);
        const auto message = zritemform::readNumbers(texts, english, *store, form);
        const std::string what = c.price.text.toStdString() + " in " + c.code;
        if (c.dollars) {
            ASSERT_FALSE(message.has_value()) << what << ": " << message->toStdString();
            expectConvertedToTheCent(form.purchasePrice, *c.dollars, what);
        } else {
            ASSERT_TRUE(message.has_value()) << what;
            EXPECT_TRUE(message->contains("Euro")) << message->toStdString();
            EXPECT_TRUE(message->contains("Foreign currency")) << message->toStdString();
            EXPECT_EQ(form.purchasePrice, ZRNumber(1)) << what;
        }
    }
}

TEST_F(ItemForm, UnchangedTextKeepsTheStoredNumber)
{
    // The form shows the price with two decimals and the rate with one; saving the unchanged
    // form must not round what the item holds.
    ZRItemFormNumberTexts texts;
    texts.purchasePrice = {"$10.56", "$10.56", ZRNumber(10.555)};
    texts.depreciationRate = {"1.3%", "1.3%", ZRNumber(0.0125)};
    texts.weight = {"1.23", "1.23", ZRNumber(1.234)};
    texts.quantity = {"0", "0", ZRNumber()}; // a missing quantity shown as 0 is stored as 0
    ZRItemForm form;
    form.isDepreciable = true;
    ASSERT_FALSE(zritemform::readNumbers(texts, english, *store, form).has_value());
    EXPECT_DOUBLE_EQ(form.purchasePrice.toDouble(), 10.555);
    EXPECT_DOUBLE_EQ(form.depreciationRate, 0.0125);
    EXPECT_DOUBLE_EQ(form.weight.toDouble(), 1.234);
    EXPECT_EQ(form.quantity, ZRNumber(0));

    texts.purchasePrice.text = "$10.50";
    ASSERT_FALSE(zritemform::readNumbers(texts, english, *store, form).has_value());
    EXPECT_DOUBLE_EQ(form.purchasePrice.toDouble(), 10.5);
}

TEST_F(ItemForm, NotificationsFollowTheWriteInOrder)
{
    EXPECT_EQ(zritemform::notificationsAfterWrite(true), QStringList{"NewInventoryRecordSave"});
    EXPECT_EQ(zritemform::notificationsAfterWrite(false), (QStringList{"dataReFetched", "AssetCategorySave"}));

    auto item = addItem("Clock", 0);
    kavlo::test::PostRecorder spy;

    // The road as the editor runs it: the write on a worker, the ending back on this thread.
    // Observers must already find the change in the data file.
    QStringList seenInFile;
    QObject context;
    for (const QString &name : {ZRNotification::dataReFetched, ZRNotification::AssetCategorySave}) {
        ZRNotificationCenter::defaultCenter().addObserver(name, &context, [&, name](const QVariant &) {
            if (readDataFile().contains("Clock radio"))
                seenInFile << name;
        });
    }
    item->Name = "Clock radio";
    std::optional<QString> written;
    QEventLoop loop;
    QThread *worker = QThread::create([&] { written = store->saveData(false); });
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    worker->wait();
    delete worker;
    EXPECT_EQ(spy.count(), 0); // the store posted nothing itself

    EXPECT_FALSE(zritemform::finishSave(written, false, item).has_value());
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toString(), "dataReFetched");
    EXPECT_FALSE(spy.at(0).at(1).isValid());
    EXPECT_EQ(spy.at(1).at(0).toString(), "AssetCategorySave");
    EXPECT_EQ(spy.at(1).at(1).value<QV_InventoryItemPtr>(), item);
    EXPECT_EQ(seenInFile, (QStringList{"dataReFetched", "AssetCategorySave"}));

    spy.clear();
    EXPECT_FALSE(zritemform::finishSave(std::nullopt, true, item).has_value());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), "NewInventoryRecordSave");
    EXPECT_EQ(spy.at(0).at(1).value<QV_InventoryItemPtr>(), item);

    // A failed write posts nothing and hands back the store's message.
    spy.clear();
    EXPECT_EQ(zritemform::finishSave(QString("Disk full"), false, item), QString("Disk full"));
    EXPECT_EQ(zritemform::finishSave(QString("Disk full"), true, item), QString("Disk full"));
    EXPECT_FALSE(zritemform::finishSave(QString(""), true, item).value_or("").isEmpty());
    EXPECT_EQ(spy.count(), 0);
}

} // namespace
