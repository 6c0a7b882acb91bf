// The detail panel's texts of an item and the rules of what a selection turns on in the Items screen.

#include "DefaultLocale.h"
#include "Model/ZRDateUtilities.h"
#include "Model/ZRItemDetailTexts.h"
#include "TestSupport.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// These are handed to the code under test explicitly. Between them they cover pounds against
// kilograms and a decimal point against a decimal comma.
const QLocale us(QLocale::English, QLocale::UnitedStates);
const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
const QLocale germany(QLocale::German, QLocale::Germany);

class ItemDetailTexts : public ::testing::Test
{
    // Some calls below, such as toCurrencyString, take no locale, so their dollar signs and
    // separators rest on this default. GoogleTest builds a new fixture object for each test, so
    // each one starts with it set again.
    kavlo::test::DefaultLocale m_locale{us};
};

// The data set's own unit wins over the locale, as "lb" under uk and "kg" under us show. A null
// unit and an empty one both fall back to the locale. Qt reports a separate UK imperial system for
// uk, so a check for the metric system alone would turn the first row into pounds.
TEST_F(ItemDetailTexts, WeightTakesTheDataSetsUnitElseTheLocalesSystem)
{
    const struct { QString unit; QLocale locale; double weight; const char *expected; } cases[] = {
        {QString(), uk, 2.5, "2.5 kg"},
        {QString(), us, 2.5, "2.5 lb"},
        {QStringLiteral(""), germany, 2.5, "2,5 kg"},
        {QStringLiteral("lb"), uk, 2.5, "2.5 lb"},
        {QStringLiteral("kg"), us, 1234.567, "1234.57 kg"}, // at most two digits, no grouping
        {QStringLiteral("kg"), us, 3, "3 kg"},
        // trailing zeros go in the locale's own digits as well
        {QStringLiteral("kg"), QLocale(QLocale::Arabic, QLocale::Egypt), 2.5, "٢٫٥ kg"},
        {QStringLiteral("kg"), QLocale(QLocale::Arabic, QLocale::Egypt), 3, "٣ kg"},
        {QStringLiteral("kg"), QLocale(QLocale::Persian, QLocale::Iran), 0.75, "۰٫۷۵ kg"},
    };
    for (const auto &c : cases) {
        ZRM_Model model;
        model.weightUnit = c.unit;
        QV_InventoryItem item;
        item.weight = c.weight;
        // The expected texts hold Arabic and Persian digits as UTF-8, so they have to be decoded
        // before they are compared.
        EXPECT_EQ(ZRItemDetailTexts::forItem(item, &model, c.locale).weight, QString::fromUtf8(c.expected))
            << c.expected;
    }
}

TEST_F(ItemDetailTexts, NumbersDatesAndMoney)
{
    QV_InventoryItem item;
    item.yearBuilt = 1984;
    item.quantity = 3.0;
    item.warrantyTerm = 24;
    item.purchasePrice = -20;
    item.purchaseTS = zrdate::dateWithYear(2017, 3, 5, 14, 0);
    // No data set is passed: these fields come from the item alone, and forItem has to cope with a
    // null model.
    const ZRItemDetailTexts texts = ZRItemDetailTexts::forItem(item, nullptr, us);
    EXPECT_EQ(texts.yearMade, QStringLiteral("1984"));
    EXPECT_EQ(texts.quantity, QStringLiteral("3"));
    EXPECT_EQ(texts.warrantyTerm, QStringLiteral("24 month(s)"));
    EXPECT_EQ(texts.purchasePrice, QStringLiteral("($20.00)"));
    EXPECT_EQ(texts.purchaseDate, QStringLiteral("Mar 5, 2017"));
    EXPECT_EQ(ZRItemDetailTexts::toCurrencyString(1234.5), QStringLiteral("$1,234.50"));
    // The pattern decides where the minus and the currency sign go, not the digits: its 00.0 would
    // pad to 03 and keep one decimal, yet -3.456 comes out as 3.46. Without a pattern, the -20
    // above is set in parentheses.
    EXPECT_EQ(ZRItemDetailTexts::toCurrencyString(-3.456, QStringLiteral("-¤00.0")), QStringLiteral("-$3.46"));
    // The locale passed in wins over the fixture's US default.
    EXPECT_EQ(ZRItemDetailTexts::mediumDate(item.purchaseTS, germany), QStringLiteral("5. März 2017"));

    // A term of zero months gives no text at all rather than "0 month(s)", and a five-digit year
    // stays free of a grouping comma.
    item.warrantyTerm = 0;
    item.yearBuilt = 12345;
    const ZRItemDetailTexts zeroTerm = ZRItemDetailTexts::forItem(item, nullptr, us);
    EXPECT_EQ(zeroTerm.warrantyTerm, QString());
    EXPECT_EQ(zeroTerm.yearMade, QStringLiteral("12345"));
}

// The medium date is the locale's long date without its weekday: no comma of the weekday may be
// left in front (Arabic and Urdu write theirs "،").
TEST_F(ItemDetailTexts, MediumDatesDropTheWeekdayWithItsComma)
{
    // A one-digit day shows that no leading zero is added. In the Indian and Urdu rows the comma
    // before the year must survive, so removing every comma along with the weekday would fail.
    const QDateTime day = zrdate::dateWithYear(2027, 3, 1, 9, 0);
    const struct
    {
        QLocale locale;
        const char *expected;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "Mar 1, 2027"},
        {QLocale(QLocale::English, QLocale::India), "1 Mar, 2027"},
        {QLocale(QLocale::French, QLocale::France), "1 mars 2027"},
        // Right-to-left locales' dates come set apart in their direction (U+2067 to U+2069).
        {QLocale(QLocale::Hebrew, QLocale::Israel), "\u20671 במרץ 2027\u2069"},
        {QLocale(QLocale::Arabic, QLocale::Egypt), "\u2067١ مارس ٢٠٢٧\u2069"},
        {QLocale(QLocale::Urdu, QLocale::Pakistan), "\u20671 مارچ، 2027\u2069"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZRItemDetailTexts::mediumDate(day, c.locale), QString::fromUtf8(c.expected)) << c.locale.name().toStdString();
}

TEST_F(ItemDetailTexts, MissingValuesAndVanishedRecordsLeaveFieldsEmpty)
{
    ZRM_Model model;
    auto room = [](const QString &ID, const QString &name) {
        return kavlo::test::named<ZRM_Rooms>(ID, name);
    };
    // R1 stands twice with R2 between, so a lookup that stopped at the first match would give
    // Kitchen.
    model.rooms = ZRRecordList<ZRM_Rooms>{room("R1", "Kitchen"), room("R2", "Garage"), room("R1", "Pantry")};
    model.contacts.append(kavlo::test::named<ZRM_Contact>(QStringLiteral("C1"), QStringLiteral("Ida")));

    QV_InventoryItem item;
    item.Name = QStringLiteral("Kettle");
    item.roomID = QStringLiteral("R1");
    item.heirID = QStringLiteral("C1");
    // No collection has this ID. The text must come out empty instead of showing the raw ID, just
    // as for the location, which was never set.
    item.collectionID = QStringLiteral("gone");
    item.trackValues = true;
    const ZRItemDetailTexts texts = ZRItemDetailTexts::forItem(item, &model, us);
    EXPECT_EQ(texts.name, QStringLiteral("Kettle"));
    EXPECT_EQ(texts.room, QStringLiteral("Pantry")) << "the last record with the ID wins";
    EXPECT_EQ(texts.heir, QStringLiteral("Ida"));
    EXPECT_TRUE(texts.collection.isEmpty());
    EXPECT_TRUE(texts.location.isEmpty());
    // Numbers that were never set are told apart from zero: they leave the field empty, without
    // "0" or a lone unit.
    EXPECT_TRUE(texts.weight.isEmpty());
    EXPECT_TRUE(texts.quantity.isEmpty());
    EXPECT_TRUE(texts.purchasePrice.isEmpty());
    EXPECT_TRUE(texts.purchaseDate.isEmpty());
    EXPECT_TRUE(texts.yearMade.isEmpty());
    EXPECT_TRUE(texts.trackValue);
}

TEST(ItemSelectionRules, ItemRowsDecideThePanelsAndTheTabsCommands)
{
    const QStringList addButtons{"addButtonJ", "addButtonE", "addButtonL", "addButtonD"};
    const QStringList tabRecordButtons{"editButtonJ", "deleteButtonJ", "editButtonE", "deleteButtonE",
                                       "editButtonL", "deleteButtonL"};
    // The counts stand for no row, a single row and several rows; commands that act on one item
    // are on only for the middle one.
    for (int count : {0, 1, 2}) {
        const ZRControlStates states = zritemselection::forItemRows(count);
        for (const QString &name : addButtons)
            EXPECT_EQ(states.enabled.value(name), count == 1) << qPrintable(name) << count;
        // With true as the fallback, a name absent from the map fails the check, so this proves
        // the entry is there and off. The plain lookup above reads an absent name as false and
        // cannot tell the two apart.
        for (const QString &name : tabRecordButtons)
            EXPECT_FALSE(states.enabled.value(name, true)) << qPrintable(name) << count;
        EXPECT_EQ(states.enabled.value("editButtonA"), count == 1);
        // Several items can go to a packing list together, so this needs at least one row, not
        // exactly one.
        EXPECT_EQ(states.visible.value("addToPackingListButton"), count > 0);
        EXPECT_FALSE(states.checked.value("mainDocumentCeckbox", true));
        EXPECT_FALSE(states.enabled.value("loanReturnMenu", true));
        // One row leaves the document commands to the document table's own selection.
        EXPECT_EQ(states.enabled.contains("editButtonD"), count != 1);
    }

    EXPECT_TRUE(zritemselection::forTabRows(zritemselection::Tab::Loans, true).enabled.value("loanEditMenu"));
    // A tab's states name only its own controls. An absent name leaves that control alone, so the
    // journal must not mention the loan menu even as disabled.
    EXPECT_FALSE(zritemselection::forTabRows(zritemselection::Tab::Journal, true).enabled.contains("loanEditMenu"));
    EXPECT_FALSE(zritemselection::forTabRows(zritemselection::Tab::Events, false).enabled.value("deleteButtonE", true));
}

TEST(ItemSelectionRules, DocumentButtonsAndImageEditing)
{
    // With no document row each of these commands must be switched off explicitly, hence the
    // fallback of true.
    const ZRControlStates none = zritemselection::forDocumentRows(false);
    for (const char *name : {"openButton", "revealButton", "docImageEditButton", "docReplaceFromCameraButton",
                             "docReplaceFromFileButton", "docRevealInFinderButton", "docopenExternalButton",
                             "docImageDeleteButton", "mainDocumentCeckbox", "deleteButtonD", "editButtonD"})
        EXPECT_FALSE(none.enabled.value(name, true)) << name;
    EXPECT_EQ(none.imageNames.value("docRevealInFinderButton"), "RevealInFinderA");
    EXPECT_EQ(none.imageNames.value("docopenExternalButton"), "EyeA");
    EXPECT_EQ(none.imageNames.value("docImageDeleteButton"), "DocDelete2A");

    // A selected row leaves the editing and replacing buttons as they were until its file is known.
    const ZRControlStates some = zritemselection::forDocumentRows(true);
    EXPECT_TRUE(some.enabled.value("mainDocumentCeckbox"));
    EXPECT_FALSE(some.enabled.contains("docImageEditButton"));
    // Its offer to edit the picture waits for the preview, which brings it for a picture only.
    EXPECT_FALSE(some.visible.value("docImageEditButton", true));
    EXPECT_FALSE(some.visible.value("docImageEditLabel", true));
    // The picture changes from EyeA to EyeN only in this separate step, once the document is known
    // to have a file.
    EXPECT_EQ(zritemselection::forDocumentWithFile().imageNames.value("docopenExternalButton"), "EyeN");

    // Offered for a JPEG or PNG file that is a picture; not for another file so named.
    const struct { const char *path; bool picture; bool editable; } cases[] = {
        {"/data/A1.PNG", true, true}, {"/data/A1.jpg", true, true}, {"/data/A1.jpeg", true, false},
        {"/data/A1.pdf", false, false}, {"/data/png", true, false}, {"/data/A1.jpg", false, false},
    };
    for (const auto &c : cases) {
        // Suffix and picture flag must both fit. A1.PNG passes because case is ignored; A1.jpeg is
        // a picture, but its suffix is not accepted; /data/png has the letters but no suffix; the
        // last A1.jpg fails on its flag alone.
        const ZRControlStates states = zritemselection::forDocumentPreview(c.path, c.picture);
        EXPECT_EQ(states.visible.value("docImageEditButton"), c.editable) << c.path;
        EXPECT_EQ(states.visible.value("docImageEditLabel"), c.editable) << c.path;
        // The label is hidden for every path here, whether or not editing is offered.
        EXPECT_FALSE(states.visible.value("quickLookLabel", true));
    }
}

} // namespace
