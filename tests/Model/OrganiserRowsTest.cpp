// The organiser screens' rules without widgets: order and numbering of records, the search, the
// items of a record, the value columns, and the editors' name check.

#include "Model/ZROrganiserRows.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace zrorganiser;

namespace {

ZRM_RoomsPtr room(const QString &name, int sortOrder = 0, const QString &desc = QString())
{
    auto record = std::make_shared<ZRM_Rooms>();
    record->ID = name.toUpper();
    record->name = name;
    record->desc = desc;
    record->sortOrder = sortOrder;
    return record;
}

QStringList names(const QList<ZRM_RoomsPtr> &rooms)
{
    return kavlo::test::textsOf(rooms, &ZRM_Rooms::name);
}

QList<int> orders(const QList<ZRM_RoomsPtr> &rooms)
{
    QList<int> result;
    for (const auto &r : rooms)
        result << r->sortOrder;
    return result;
}

QV_InventoryItemPtr item(ZRM_Model &model, const QString &name, const QString &collectionID, double price)
{
    auto record = std::make_shared<QV_InventoryItem>();
    record->ID = name.toUpper();
    record->Name = name;
    record->collectionID = collectionID;
    record->purchasePrice = price;
    model.assetscat.append(record);
    return record;
}

ZRM_ZRLogPtr snapshot(ZRM_Model &model, const QList<QPair<QString, double>> &values)
{
    auto log = std::make_shared<ZRM_ZRLog>();
    for (const auto &[id, value] : values) {
        auto entry = std::make_shared<ZRM_CategoryLog>();
        entry->categoryID = id;
        entry->value = value;
        log->assetLogs.append(entry);
    }
    model.zrLogArray.append(log); // newest first: append older ones after
    return log;
}

} // namespace

TEST(OrganiserRows, UnorderedListIsNumberedInArrayOrderThenSortedByNameCaseInsensitively)
{
    QList<ZRM_RoomsPtr> rooms{room("kitchen"), room("Attic"), room("bath")};
    numberWhenUnordered(rooms);
    EXPECT_EQ(orders(rooms), (QList<int>{0, 1, 2}));
    sortByName(rooms, true);
    EXPECT_EQ(names(rooms), (QStringList{"Attic", "bath", "kitchen"}));
    EXPECT_EQ(orders(rooms), (QList<int>{1, 2, 0})); // the numbers follow the records
    sortByName(rooms, false);
    EXPECT_EQ(names(rooms), (QStringList{"kitchen", "bath", "Attic"}));
}

TEST(OrganiserRows, OrderedListKeepsItsNumbersAndRenumbersOnlyWhenAsked)
{
    QList<ZRM_RoomsPtr> rooms{room("a", 0), room("b", 5), room("c", 0)};
    numberWhenUnordered(rooms);
    EXPECT_EQ(orders(rooms), (QList<int>{0, 5, 0}));
    renumber(rooms);
    EXPECT_EQ(orders(rooms), (QList<int>{0, 1, 2}));
    // Negative numbers count as unordered too.
    QList<ZRM_RoomsPtr> negative{room("x", -3), room("y", -1)};
    numberWhenUnordered(negative);
    EXPECT_EQ(orders(negative), (QList<int>{0, 1}));
}

TEST(OrganiserRows, MovingARecordRenumbersFromZero)
{
    struct Case { int from, to; QStringList expected; bool moved; };
    const QList<Case> cases{
        {0, 3, {"b", "c", "a"}, true},  // to the end
        {2, 0, {"c", "a", "b"}, true},  // to the front
        {0, 1, {"a", "b", "c"}, false}, // onto its own place
        {1, 1, {"a", "b", "c"}, false},
        {3, 0, {"a", "b", "c"}, false}, // outside the list
        {0, 4, {"a", "b", "c"}, false},
    };
    for (const Case &c : cases) {
        QList<ZRM_RoomsPtr> rooms{room("a", 7), room("b", 8), room("c", 9)};
        EXPECT_EQ(moveRecord(rooms, c.from, c.to), c.moved) << c.from << "->" << c.to;
        EXPECT_EQ(names(rooms), c.expected) << c.from << "->" << c.to;
        if (c.moved) {
            EXPECT_EQ(orders(rooms), (QList<int>{0, 1, 2}));
        }
    }
}

TEST(OrganiserRows, SearchBeginsWithNameOrContainsWithSearchAllTakenLiterally)
{
    struct Case { QString name, desc, text; bool searchAll, found; };
    const QList<Case> cases{
        {"Garage", "tools", "gar", false, true},
        {"Garage", "tools", "rag", false, false},     // not at the start
        {"Garage", "tools", "rag", true, true},       // search-all: anywhere in the name
        {"Garage", "tools", "ool", false, false},
        {"Garage", "tools", "OOL", true, true},       // and in the description
        {"Église", "", "egl", false, true},           // accents ignored
        {"50% off", "", "50%", false, true},          // operators are plain characters
        {"It's", "", "it'", false, true},
        {"Its", "", "it'", false, false},
        {"Garage", "", "", false, true},              // no text: everything
        {"", "", "a", true, false},                   // a missing name and description match nothing
    };
    for (const Case &c : cases)
        EXPECT_EQ(matchesSearch(c.name, c.desc, c.text, c.searchAll), c.found) << c.name.toStdString() << " / "
                                                                               << c.text.toStdString();
}

TEST(OrganiserRows, ItemsOfARecordAreTheItemsNamingItSortedByName)
{
    ZRM_Model model;
    item(model, "zebra", "C1", 0);
    item(model, "Apple", "C1", 0);
    item(model, "mango", "C2", 0);
    item(model, "none", QString(), 0);
    auto names = [](const QList<QV_InventoryItemPtr> &items) { return kavlo::test::textsOf(items, &QV_InventoryItem::Name); };
    EXPECT_EQ(names(itemsOfRecord(&model, &QV_InventoryItem::collectionID, "C1", true)), (QStringList{"Apple", "zebra"}));
    EXPECT_EQ(names(itemsOfRecord(&model, &QV_InventoryItem::collectionID, "C1", false)), (QStringList{"zebra", "Apple"}));
    EXPECT_TRUE(itemsOfRecord(&model, &QV_InventoryItem::collectionID, QString(), true).isEmpty());
    EXPECT_TRUE(itemsOfRecord(nullptr, &QV_InventoryItem::collectionID, "C1", true).isEmpty());
}

TEST(OrganiserRows, ValueIsTheNewestSnapshotsValueElseThePurchasePrice)
{
    ZRM_Model model;
    item(model, "inNewest", "C1", 100);   // newest says 40
    item(model, "zeroInNewest", "C1", 70); // newest says 0: counts 0, not its price
    item(model, "onlyOlder", "C1", 25);   // only the older snapshot has it: its price
    item(model, "negative", "C2", -30);
    item(model, "loose", QString(), 1000); // in no collection
    snapshot(model, {{"INNEWEST", 40}, {"ZERONEWEST", 0}, {"ZEROINNEWEST", 0}, {"INNEWEST", 999}});
    snapshot(model, {{"ONLYOLDER", 500}, {"INNEWEST", 1}});

    const QHash<QString, double> values = valuesByRecord(&model, &QV_InventoryItem::collectionID);
    EXPECT_DOUBLE_EQ(values.value("C1"), 40 + 0 + 25);
    EXPECT_DOUBLE_EQ(values.value("C2"), -30);
    EXPECT_FALSE(values.contains("C3"));
    EXPECT_EQ(values.size(), 2);
}

TEST(OrganiserRows, ValueWithoutSnapshotsIsTheSumOfPrices)
{
    ZRM_Model model;
    item(model, "a", "L1", 10.5);
    item(model, "b", "L1", 4.5);
    auto noPrice = item(model, "c", "L1", 0);
    noPrice->purchasePrice = ZRNumber();
    EXPECT_DOUBLE_EQ(valuesByRecord(&model, &QV_InventoryItem::collectionID).value("L1"), 15.0);
    EXPECT_TRUE(valuesByRecord(nullptr, &QV_InventoryItem::collectionID).isEmpty());
}

TEST(OrganiserRows, NameCheckOfTheEditors)
{
    struct Case { QString typed, original; bool taken; std::optional<NameProblem> problem; };
    const QList<Case> cases{
        {"", QString(), false, NameProblem::Empty},
        {"  \t\n", QString(), false, NameProblem::Empty},
        {"Attic", QString(), true, NameProblem::Taken},       // a new record with a taken name
        {"attic", QString(), false, std::nullopt},            // another case is another name
        {" Attic", QString(), false, std::nullopt},           // so is one with a space
        {"Attic", "Attic", true, std::nullopt},               // its own name, unchanged
        {" Attic ", " Attic ", true, std::nullopt},           // also with stored spaces
        {"Attic", "Cellar", true, NameProblem::Taken},        // renamed onto another record
        {"Attic", "Attic ", true, NameProblem::Taken},        // a stray space taken off, onto another "Attic"
        {"Attic", " Attic", true, NameProblem::Taken},
    };
    for (const Case &c : cases)
        EXPECT_EQ(nameProblem(c.typed, c.original, c.taken), c.problem) << c.typed.toStdString();
}
