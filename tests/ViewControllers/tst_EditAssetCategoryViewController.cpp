// The item editor in its popover: how the form is built and filled from the data set, its
// controls, and what Save stores and posts (and, after a failed write, does not post).

#include "AnchorHost.h"
#include "LocalZone.h"
#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "Model/ZRJsonMapping.h"
#include "Model/ZRNotificationCenter.h"
#include "PostRecorder.h"
#include "SharedStore.h"
#include "Sync/Formats/SYNC_Records.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "TextFit.h"
#include "ViewControllers/Inventory/EditAssetCategoryViewController.h"
#include "ViewControllers/Inventory/InventoryViewController.h"
#include "Views/GenericSelectionVC.h"
#include "Views/KWTPopover.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRProgressOverlay.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTextCharFormat>
#include <QTest>

#include <tuple>

#include "Views/CustomizableTabView.h"

namespace {

using kavlo::test::named;

ZRM_TagsPtr tag(const QString &id, const QString &name, const QString &colour)
{
    auto t = named<ZRM_Tags>(id, name);
    t->desc = name + QStringLiteral(" things");
    t->hexColorString = colour;
    return t;
}

// A small data set: organisers with a twice-used location name, tags in a known order, legacy
// documents, and one item with every field set.
struct Sample
{
    ZRM_ModelPtr data;
    QV_InventoryItemPtr espresso;
    QV_InventoryItemPtr lamp;

    Sample()
    {
        ZRData &store = kavlo::test::freshSharedStore();
        data = store.appData;
        data->tags = ZRRecordList<ZRM_Tags>{tag("T1", "Kitchen", "BLUE"), tag("T2", "Insured", "GREEN"),
                                            tag("T3", "Odd", "TEAL"), tag("T4", "Vintage", "ORANGE")};
        data->rooms = ZRRecordList<ZRM_Rooms>{named<ZRM_Rooms>("R1", "Kitchen"), named<ZRM_Rooms>("R2", "Office")};
        data->collections = ZRRecordList<ZRM_Collections>{named<ZRM_Collections>("C1", "Coffee gear")};
        data->locationsArray = ZRRecordList<ZRMAssetLocation>{named<ZRMAssetLocation>("L1", "Garage"),
                                                              named<ZRMAssetLocation>("L2", "Garage"),
                                                              named<ZRMAssetLocation>("L3", "Attic")};
        data->contacts = ZRRecordList<ZRM_Contact>{named<ZRM_Contact>("P1", "Ann")};
        auto doc = std::make_shared<ZRM_CategoryDocument>();
        doc->ID = QStringLiteral("D1");
        data->documentsArray = ZRRecordList<ZRM_CategoryDocument>{doc};
        data->customA = QStringLiteral("Insured value");
        data->customC = QStringLiteral("Colour");
        data->weightUnit = QStringLiteral("kg");

        lamp = store.insertNewAssetCategory(QStringLiteral("Lamp"), QStringLiteral("Desk lamp"));
        lamp->sortOrder = 0;
        espresso = store.insertNewAssetCategory(QStringLiteral("Espresso machine"), QStringLiteral("Dual boiler"));
        QV_InventoryItem &e = *espresso;
        e.sortOrder = 1;
        e.serialNumber = QStringLiteral("SN-123");
        e.notes = QStringLiteral("Descale monthly");
        e.quantity = ZRNumber(2);
        e.weight = ZRNumber(14.5);
        e.material = QStringLiteral("Steel");
        e.condition = QStringLiteral("Good");
        e.make = QStringLiteral("Rocket");
        e.model = QStringLiteral("R58");
        e.yearBuilt = ZRNumber(2019);
        e.warrantyIssuer = QStringLiteral("Rocket Milano");
        e.warrantyContract = QStringLiteral("W-77");
        e.purchasedFrom = QStringLiteral("Fair");
        e.warrantyTerm = ZRNumber(24);
        e.purchasePrice = ZRNumber(1249.5);
        e.purchaseTS = QDateTime(QDate(2021, 3, 14), QTime(9, 30), Qt::LocalTime);
        e.trackValues = true;
        e.isDepreciable = true;
        e.depreciationRate = ZRNumber(0.125);
        e.customA = ZRNumber(1500.25);
        e.customC = QStringLiteral("Silver");
        e.tags = ZRTextList{"T4", "GONE", "T1"};
        e.locationID = QStringLiteral("L2");
        e.roomID = QStringLiteral("R1");
        e.heirID = QStringLiteral("P1");
        e.collectionID = QStringLiteral("C1");
        e.documentList = ZRTextList{"D1", "MISSING"};
    }
};

// A window with a button to anchor the popover to, as a list screen has.
struct Host : kavlo::test::AnchorHost
{
    Host() : AnchorHost({40, 40, 1100, 800}, {"Edit", {20, 380, 80, 28}}) {}
};

// The editor shown the way the screens open it.
struct Shown
{
    Host host;
    std::unique_ptr<KWTPopover> popover;
    EditAssetCategoryViewController *editor = nullptr;

    explicit Shown(const QV_InventoryItemPtr &item)
    {
        QVERIFY(QTest::qWaitForWindowExposed(host.window.get()));
        popover.reset(EditAssetCategoryViewController::newEditorPopover(ZRData::shared(), item));
        popover->setAnimates(false);
        editor = qobject_cast<EditAssetCategoryViewController *>(popover->contentViewController());
        popover->showRelativeToRect(QRectF(), host.anchor, 2);
    }

    void showPage(const QString &identifier) const
    {
        editor->tabView->selectTabViewItemWithIdentifier(identifier);
        QCoreApplication::processEvents();
    }
};


// Types over a field's text as a user would: select all, then the keys.
void retype(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 128; });
    if (ascii)
        QTest::keyClicks(field, text);
    else
        field->insert(text); // the test keyboard types ASCII only
}

// On the box itself: a check box reacts to its indicator and text, not the whole widget.
void clickBox(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// In the shown calendar, the right arrow moves the selection a day on and Return picks it.
void pickTheNextDay(EditAssetCategoryViewController *e)
{
    QTest::keyClick(e->calendarView()->focusWidget(), Qt::Key_Right);
    QTest::keyClick(e->calendarView()->focusWidget(), Qt::Key_Return);
    KAVLO_TRY_VERIFY(!e->calendarPopover->isVisible());
}

void choose(QComboBox *popup, int index)
{
    popup->setFocus();
    QTest::keyClick(popup, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(popup, Qt::Key_Down);
    QCOMPARE(popup->currentIndex(), index);
}

// Picks out a tag token with a click and takes it away with Backspace. The click on a token
// opens the tag picker, which is closed again first.
void removeTokenByKey(EditAssetCategoryViewController *e, int index)
{
    QTest::mouseClick(e->tokenField, Qt::LeftButton, {}, e->tokenField->tokenRect(index).center().toPoint());
    if (e->KWTSelectionPopover)
        QTest::mouseClick(e->selectTagsBtn, Qt::LeftButton);
    e->tokenField->setFocus();
    QTest::keyClick(e->tokenField, Qt::Key_Backspace);
}

} // namespace

class TestEditAssetCategoryViewController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void formShowsEveryFieldOfAnItem();
    void aScreenReaderReadsEachFieldByItsCaption();
    void newItemFormIsEmptyWithTheMomentItOpened();
    void unknownReferencesShowUndefinedAndAreDroppedOnSave();
    void trackValuesAndDepreciationControls();
    void calendarSetsThePurchaseDate();
    void aDayWhoseMidnightTheClockSkipsKeepsItsDate();
    void theCalendarStaysInTheYearsTheDataFileHolds_data();
    void theCalendarStaysInTheYearsTheDataFileHolds();
    void foreignCurrencyControls();
    void weightUnitAndTagImages();
    void tagPickerSelectsInDataSetOrderAndToggles();
    void everyLineOfTagsShows();
    void addTokenFromNamePopup();
    void addTokenAddsTheChosenOfTwoSameNamedTags();
    void removingATokenRemovesOneOfTwoSameNamedTags_data();
    void removingATokenRemovesOneOfTwoSameNamedTags();
    void aTokenRemovedByKeyIsNoLongerTickedInThePicker();
    void savingExistingItemPostsAfterTheWrite();
    void savingNewItemPostsOnlyNewRecord();
    void longTextsAreSavedWhole();
    void returnInAFieldSaves();
    void tabWalksEachPageTopDown();
    void refusedInputChangesNothing();
    void aRefusalShowsItsFieldAndGoesWhenItIsMended_data();
    void aRefusalShowsItsFieldAndGoesWhenItIsMended();
    void failedWriteShowsStoreMessageAndPostsNothing();
    void itemDeletedWhileOpenIsNotSavedInto();
    void phoneSyncWhileOpenKeepsWhatTheUserDidNotChange();
    void itemOfASharedOrMissingIdIsSavedIntoItself_data();
    void itemOfASharedOrMissingIdIsSavedIntoItself();
    void cancelClosesThePopover();
    void givingUpAfterAFailedWriteTakesTheChangeBack();
    void itemsScreenOpensTheEditorAndClosesItAfterSave();
    void everyPageShowsWholeWithALargeDesktopFont_data();
    void everyPageShowsWholeWithALargeDesktopFont();
    void longCustomCaptionsLeaveTheOtherFieldsTheirRoom_data();
    void longCustomCaptionsLeaveTheOtherFieldsTheirRoom();
    void labelsRenamedWhileOpenNameTheFieldsAtOnce();
    void aRightToLeftCaptionStandsBesideItsField();
    void screenshotOfFilledEditor();
};

void TestEditAssetCategoryViewController::initTestCase()
{
    // The store takes its local currency from the locale when it is first made.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TKNTokenField::setTagColorLookup([](const QString &name) {
        const ZRRgba c = ZRData::shared().tagColors.value(name);
        return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
    });
    QVERIFY(ZRData::shared().supportsForeignCurrencies);
}

void TestEditAssetCategoryViewController::formShowsEveryFieldOfAnItem()
{
    Sample sample;
    Shown shown(sample.espresso);
    auto *e = shown.editor;
    QVERIFY(shown.popover->isShown());

    QCOMPARE(e->titleLabel->text(), QStringLiteral("Edit Inventory Item"));
    const std::pair<QLineEdit *, const char *> texts[] = {
        {e->categoryNameCtl, "Espresso machine"}, {e->categoryDescCtl, "Dual boiler"},
        {e->serialNumber, "SN-123"},              {e->notes, "Descale monthly"},
        {e->quantity, "2"},                       {e->weight, "14.5"},
        {e->materialType, "Steel"},               {e->condition, "Good"},
        {e->make, "Rocket"},                      {e->model, "R58"},
        {e->yearMade, "2019"},                    {e->warrantyIssuer, "Rocket Milano"},
        {e->warrantyContract, "W-77"},            {e->purchasedFrom, "Fair"},
        {e->warrantyTerm, "24"},                  {e->purchasePriceCtl, "$1,249.50"},
        {e->aField, "1,500.25"},                  {e->bField, ""},
        {e->cField, "Silver"},                    {e->dField, ""},
        {e->percentCtl, "12.5%"},                 {e->purchaseDateCtl, "Sunday, March 14, 2021"},
    };
    for (const auto &[field, text] : texts)
        QCOMPARE(field->text(), QString::fromUtf8(text));

    // Labels from the data set; the ones it leaves unset keep their own.
    QCOMPARE(e->aFieldName->text(), QStringLiteral("Insured value"));
    QCOMPARE(e->bFieldName->text(), QStringLiteral("Custom field B"));
    QCOMPARE(e->cFieldName->text(), QStringLiteral("Colour"));
    QCOMPARE(e->weightUnitLabel->text(), QStringLiteral("kg"));

    // Pop-ups: the undefined entry first, records in stored order; the item's own location is
    // the second "Garage", chosen by ID.
    QCOMPARE(e->locNamesPopup->count(), 4);
    QCOMPARE(e->locNamesPopup->itemText(0), QStringLiteral(" - location undefined -"));
    QCOMPARE(e->locNamesPopup->currentIndex(), 2);
    QCOMPARE(e->roomNamesPopup->itemText(0), QStringLiteral(" - category undefined -"));
    QCOMPARE(e->roomNamesPopup->currentText(), QStringLiteral("Kitchen"));
    QCOMPARE(e->heirNamesPopup->itemText(0), QStringLiteral(" - heir undefined -"));
    QCOMPARE(e->heirNamesPopup->currentText(), QStringLiteral("Ann"));
    QCOMPARE(e->collectionNamesPopup->itemText(0), QStringLiteral(" - collection undefined -"));
    QCOMPARE(e->collectionNamesPopup->currentText(), QStringLiteral("Coffee gear"));
    QCOMPARE(e->tokenNamesPopup->count(), 4);

    // Tags in the item's order; an ID without a tag is not shown.
    QCOMPARE(e->tokenField->objectValue(), (QStringList{"Vintage", "Kitchen"}));
    QCOMPARE(e->tokenFieldArray, (QStringList{"Vintage", "Kitchen"}));

    QVERIFY(!e->trackValues->isHidden());
    QVERIFY(e->trackValues->isChecked());
    QVERIFY(e->depreciableCtl->isChecked());
    QVERIFY(!e->percentCtl->isHidden());
    QVERIFY(!e->foreignCurrencyCheck->isChecked());
    QVERIFY(!e->currencyCombo->isEnabled());

    // Missing numbers show 0, a missing year shows nothing, a missing price the money text of 0.
    QV_InventoryItemPtr bare = sample.lamp;
    Shown plain(bare);
    QCOMPARE(plain.editor->quantity->text(), QStringLiteral("0"));
    QCOMPARE(plain.editor->weight->text(), QStringLiteral("0"));
    QCOMPARE(plain.editor->warrantyTerm->text(), QStringLiteral("0"));
    QCOMPARE(plain.editor->yearMade->text(), QString());
    QCOMPARE(plain.editor->purchasePriceCtl->text(), QStringLiteral("$0.00"));
    QCOMPARE(plain.editor->locNamesPopup->currentIndex(), 0);
    // No purchase date: today's date is shown.
    QCOMPARE(plain.editor->purchaseDateCtl->text(), QLocale().toString(QDate::currentDate(), QLocale::LongFormat));
}

// A screen reader names each field by the caption beside it (the data set's own label for a
// custom field).
void TestEditAssetCategoryViewController::aScreenReaderReadsEachFieldByItsCaption()
{
    Sample sample;
    Shown shown(sample.espresso);
    auto *e = shown.editor;
    const std::pair<QWidget *, const char *> names[] = {
        {e->categoryNameCtl, "Name:"},         {e->serialNumber, "Serial number:"},
        {e->notes, "Notes:"},                  {e->purchasedFrom, "Purchased from:"},
        {e->aField, "Insured value"},          {e->bField, "Custom field B"},
        {e->cField, "Colour"},                 {e->make, "Make:"},
    };
    for (const auto &[field, name] : names)
        QCOMPARE(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name), QString::fromUtf8(name));

    // A pop-up is named by its chosen entry, and labelled by its caption.
    QAccessibleInterface *category = QAccessible::queryAccessibleInterface(e->roomNamesPopup);
    QCOMPARE(category->text(QAccessible::Name), e->roomNamesPopup->currentText());
    const auto labels = category->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->text(QAccessible::Name), QStringLiteral("Category:"));
}

void TestEditAssetCategoryViewController::newItemFormIsEmptyWithTheMomentItOpened()
{
    Sample sample;
    // "Now" is the program's clock: the purchase date and the calendar's today follow it.
    const QDateTime fixed(QDate(2019, 7, 4), QTime(8, 0), Qt::LocalTime);
    ZRClock::setNow(fixed);
    auto resetClock = qScopeGuard([] { ZRClock::reset(); });
    Shown shown(nullptr);
    auto *e = shown.editor;
    QCOMPARE(e->titleLabel->text(), QStringLiteral("Add a new Inventory Item"));
    QVERIFY(e->categoryNameCtl->text().isEmpty());
    QVERIFY(e->categoryDescCtl->text().isEmpty());
    QCOMPARE(e->purchaseDateCtl->text(), QLocale().toString(fixed.date(), QLocale::LongFormat));
    QVERIFY(e->tokenField->objectValue().isEmpty());
    QCOMPARE(e->locNamesPopup->currentIndex(), 0);

    shown.showPage(QStringLiteral("purchase"));
    QTest::mouseClick(e->dateButton, Qt::LeftButton);
    KAVLO_TRY_VERIFY(e->calendarPopover && e->calendarPopover->isVisible());
    QCOMPARE(e->calendarView()->selectedDate(), fixed.date());
    QVERIFY(e->calendarView()->dateTextFormat(fixed.date()).background().style() != Qt::NoBrush);
    e->calendarPopover->hide();
}

void TestEditAssetCategoryViewController::unknownReferencesShowUndefinedAndAreDroppedOnSave()
{
    Sample sample;
    sample.espresso->locationID = QStringLiteral("NO-SUCH-PLACE");
    sample.espresso->roomID = QStringLiteral("NO-SUCH-ROOM");
    Shown shown(sample.espresso);
    auto *e = shown.editor;
    QCOMPARE(e->locNamesPopup->currentIndex(), 0);
    QCOMPARE(e->roomNamesPopup->currentIndex(), 0);

    // Filled again, as before a second showing: nothing doubles.
    e->setValues();
    QCOMPARE(e->tokenField->objectValue(), (QStringList{"Vintage", "Kitchen"}));

    // Choosing a collection entry and then the undefined one clears the collection.
    choose(e->collectionNamesPopup, 0);
    kavlo::test::PostRecorder spy;
    QTest::mouseClick(e->saveButton, Qt::LeftButton);
    KAVLO_TRY_COMPARE(spy.count(), 2);
    QVERIFY(sample.espresso->locationID.isNull());
    QVERIFY(sample.espresso->roomID.isNull());
    QVERIFY(sample.espresso->collectionID.isNull());
    QCOMPARE(sample.espresso->heirID, QStringLiteral("P1"));
    // The tag that no longer exists is gone, and so is the legacy document that does not exist.
    QCOMPARE(sample.espresso->tags, (ZRTextList{"T4", "T1"}));
    QCOMPARE(sample.espresso->documentList, (ZRTextList{"D1"}));
}

void TestEditAssetCategoryViewController::trackValuesAndDepreciationControls()
{
    Sample sample;
    sample.espresso->trackValues = false; // depreciable, but not tracked
    Shown shown(sample.espresso);
    auto *e = shown.editor;
    shown.showPage(QStringLiteral("purchase"));
    QVERIFY(!e->depreciableCtl->isVisible());
    QVERIFY(!e->percentCtl->isVisible());

    clickBox(e->trackValues);
    QVERIFY(e->depreciableCtl->isVisible());
    QVERIFY(e->percentCtl->isVisible()); // the check box is on
    QCOMPARE(e->percentCtl->text(), QStringLiteral("12.5%"));

    clickBox(e->depreciableCtl);
    QVERIFY(!e->percentCtl->isVisible());
    clickBox(e->depreciableCtl);
    QVERIFY(e->percentCtl->isVisible());

    // A rate typed without leaving the field counts; track values off keeps the rate.
    retype(e->percentCtl, QStringLiteral("7.5"));
    clickBox(e->trackValues);
    QVERIFY(!e->depreciableCtl->isVisible());
    kavlo::test::PostRecorder spy;
    QTest::mouseClick(e->saveButton, Qt::LeftButton);
    KAVLO_TRY_COMPARE(spy.count(), 2);
    QVERIFY(!sample.espresso->trackValues);
    QVERIFY(sample.espresso->isDepreciable);
    QCOMPARE(sample.espresso->depreciationRate.toDouble(), 0.075);
}

void TestEditAssetCategoryViewController::calendarSetsThePurchaseDate()
{
    Sample sample;
    Shown shown(sample.espresso);
    auto *e = shown.editor;
    shown.showPage(QStringLiteral("purchase"));
    QTest::mouseClick(e->dateButton, Qt::LeftButton);
    QVERIFY(e->calendarPopover);
    KAVLO_TRY_VERIFY(e->calendarPopover->isVisible());
    QCOMPARE(e->calendarView()->selectedDate(), QDate(2021, 3, 14));

    pickTheNextDay(e);
    QCOMPARE(e->purchaseDateCtl->text(), QStringLiteral("Monday, March 15, 2021"));

    kavlo::test::PostRecorder spy;
    QTest::mouseClick(e->saveButton, Qt::LeftButton);
    KAVLO_TRY_COMPARE(spy.count(), 2);
    QCOMPARE(sample.espresso->purchaseTS, QDateTime(QDate(2021, 3, 15), QTime(9, 30), Qt::LocalTime));

    // The picker is made once and kept.
    QPointer<ZRCalendarPopup> first = e->calendarPopover;
    QTest::mouseClick(e->dateButton, Qt::LeftButton);
    QCOMPARE(e->calendarPopover.data(), first.data());
    e->calendarPopover->hide();
}

// Where the clock springs forward at midnight (Chile, 8 September 2024), that day has no 00:00:
// a purchase date at midnight moved onto it must still be a date, not an invalid one stored as none.
void TestEditAssetCategoryViewController::aDayWhoseMidnightTheClockSkipsKeepsItsDate()
{
    kavlo::test::LocalZone chile("America/Santiago");
    Sample sample;
    sample.espresso->purchaseTS = QDateTime(QDate(2024, 9, 7), QTime(0, 0), Qt::LocalTime);
    Shown shown(sample.espresso);
    auto *e = shown.editor;
    shown.showPage(QStringLiteral("purchase"));
    QTest::mouseClick(e->dateButton, Qt::LeftButton);
    KAVLO_TRY_VERIFY(e->calendarPopover && e->calendarPopover->isVisible());
    pickTheNextDay(e);
    QCOMPARE(e->purchaseDateCtl->text(), QStringLiteral("Sunday, September 8, 2024"));

    kavlo::test::PostRecorder spy;
    QTest::mouseClick(e->saveButton, Qt::LeftButton);
    KAVLO_TRY_COMPARE(spy.count(), 2);
    QVERIFY(sample.espresso->purchaseTS.isValid());
    QCOMPARE(sample.espresso->purchaseTS.date(), QDate(2024, 9, 8));
}

void TestEditAssetCategoryViewController::theCalendarStaysInTheYearsTheDataFileHolds_data()
{
    QTest::addColumn<QDate>("bought");
    QTest::addColumn<int>("key");
    QTest::addColumn<QDate>("kept");
    QTest::newRow("a day before the first") << QDate(1, 1, 1) << int(Qt::Key_Left) << QDate(1, 1, 1);
    QTest::newRow("a week before the first") << QDate(1, 1, 3) << int(Qt::Key_Up) << QDate(1, 1, 1);
    QTest::newRow("a day after the last") << QDate(9999, 12, 31) << int(Qt::Key_Right) << QDate(9999, 12, 31);
    QTest::newRow("an antique, a day back") << QDate(1700, 1, 1) << int(Qt::Key_Left) << QDate(1699, 12, 31);
}

// The data file holds years 1 to 9999: a purchase date picked before the first (the calendar's
// year box went down to 4714 BC) was saved, and at the next start the item had no date at all.
void TestEditAssetCategoryViewController::theCalendarStaysInTheYearsTheDataFileHolds()
{
    QFETCH(QDate, bought);
    QFETCH(int, key);
    QFETCH(QDate, kept);
    Sample sample;
    sample.espresso->purchaseTS = QDateTime(bought, QTime(12, 0), Qt::LocalTime);
    Shown shown(sample.espresso);
    auto *e = shown.editor;
    shown.showPage(QStringLiteral("purchase"));
    QTest::mouseClick(e->dateButton, Qt::LeftButton);
    KAVLO_TRY_VERIFY(e->calendarPopover && e->calendarPopover->isVisible());
    QTest::keyClick(e->calendarView()->focusWidget(), Qt::Key(key));
    QTest::keyClick(e->calendarView()->focusWidget(), Qt::Key_Return);
    KAVLO_TRY_VERIFY(!e->calendarPopover->isVisible());

    kavlo::test::PostRecorder spy;
    QTest::mouseClick(e->saveButton, Qt::LeftButton);
    KAVLO_TRY_COMPARE(spy.count(), 2);
    QCOMPARE(sample.espresso->purchaseTS.date(), kept);
    // As the next start reads it back.
    QCOMPARE(zrjson::parseDate(zrjson::formatDate(sample.espresso->purchaseTS)).date(), kept);
    // Nor can a year be typed beyond them.
    auto *years = e->calendarView()->findChild<QSpinBox *>(QStringLiteral("qt_calendar_yearedit"));
    QVERIFY(years);
    QCOMPARE(years->minimum(), 1);
    QCOMPARE(years->maximum(), 9999);
}

void TestEditAssetCategoryViewController::foreignCurrencyControls()
{
    Sample sample;
    {
        Shown shown(sample.espresso);
        auto *e = shown.editor;
        shown.showPage(QStringLiteral("purchase"));
        QVERIFY(e->foreignCurrencyCheck->isVisible());
        // Ordered by full name, titled with the symbol.
        QCOMPARE(e->currencyCombo->itemText(0), QStringLiteral("Australian dollar - $"));
        QCOMPARE(e->currencyCombo->currentText(), QStringLiteral("US dollar - $")); // the local one
        clickBox(e->foreignCurrencyCheck);
        QVERIFY(e->currencyCombo->isEnabled());
        const int euro = e->currencyCombo->findText(QString::fromUtf8("Euro - €"));
        QVERIFY(euro > 0);
        choose(e->currencyCombo, euro);
        QVERIFY(!e->flagImageView->pixmap().isNull());

        // A price typed in euros is stored in dollars, whichever page shows at Save.
        retype(e->purchasePriceCtl, QString::fromUtf8("€100"));
        shown.showPage(QStringLiteral("general"));
        kavlo::test::PostRecorder spy;
        QTest::mouseClick(e->saveButton, Qt::LeftButton);
        KAVLO_TRY_COMPARE(spy.count(), 2);
        QCOMPARE(sample.espresso->purchasePrice.toDouble(), 100.0 * ZRData::shared().getExchangeRateFor("EUR"));
    }
    {
        // A locale whose currency the program does not know: no foreign-currency controls.
        ZRData::shared().supportsForeignCurrencies = false;
        Shown shown(sample.espresso);
        shown.showPage(QStringLiteral("purchase"));
        QVERIFY(!shown.editor->foreignCurrencyCheck->isVisible());
        QVERIFY(!shown.editor->currencyCombo->isVisible());
        QVERIFY(!shown.editor->flagImageView->isVisible());
        ZRData::shared().supportsForeignCurrencies = true;
    }
}

void TestEditAssetCategoryViewController::weightUnitAndTagImages()
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale germany(QLocale::German, QLocale::Germany);
    const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
    QCOMPARE(EditAssetCategoryViewController::weightUnitFor(QString(), us), QStringLiteral("lb"));
    QCOMPARE(EditAssetCategoryViewController::weightUnitFor(QString(), germany), QStringLiteral("kg"));
    // The same unit as the detail panel names beside the saved weight.
    QCOMPARE(EditAssetCategoryViewController::weightUnitFor(QString(), uk), QStringLiteral("kg"));
    QCOMPARE(EditAssetCategoryViewController::weightUnitFor(QStringLiteral(""), germany), QStringLiteral("kg"));
    QCOMPARE(EditAssetCategoryViewController::weightUnitFor(QStringLiteral("lb"), germany), QStringLiteral("lb"));

    QCOMPARE(EditAssetCategoryViewController::tagImageName(QStringLiteral("BLUE")), QStringLiteral("blueTag"));
    QCOMPARE(EditAssetCategoryViewController::tagImageName(QStringLiteral("YELLOW")), QStringLiteral("yellowTag"));
    QCOMPARE(EditAssetCategoryViewController::tagImageName(QStringLiteral("TEAL")), QStringLiteral("whiteTag"));
    QCOMPARE(EditAssetCategoryViewController::tagImageName(QString()), QStringLiteral("whiteTag"));
}

void TestEditAssetCategoryViewController::tagPickerSelectsInDataSetOrderAndToggles()
{
    Sample sample;
    Shown shown(sample.espresso);
    auto *e = shown.editor;

    QTest::mouseClick(e->selectTagsBtn, Qt::LeftButton);
    QVERIFY(e->KWTSelectionPopover);
    QVERIFY(e->KWTSelectionPopover->isShown());
    auto *picker = qobject_cast<GenericSelectionVC *>(e->KWTSelectionPopover->contentViewController());
    QVERIFY(picker);
    QVERIFY(picker->multiSelect);
    QCOMPARE(picker->ViewTitle, QStringLiteral("Select tags"));
    QCOMPARE(picker->selectionRecords.size(), 4);
    // The tokens' tags are ticked; the odd colour shows the white tag.
    QList<bool> ticked;
    for (const auto &record : picker->selectionRecords)
        ticked << record->isSelected;
    QCOMPARE(ticked, (QList<bool>{true, false, false, true}));
    QVERIFY(!picker->selectionRecords.at(2)->image.isNull());

    // A click on the button while it is shown closes it; the next opens a fresh one.
    QTest::mouseClick(e->selectTagsBtn, Qt::LeftButton);
    QVERIFY(!e->KWTSelectionPopover);
    QTest::mouseClick(e->selectTagsBtn, Qt::LeftButton);
    QVERIFY(e->KWTSelectionPopover && e->KWTSelectionPopover->isShown());
    picker = qobject_cast<GenericSelectionVC *>(e->KWTSelectionPopover->contentViewController());

    // Another screen's picker is ignored.
    GenericSelectionVC stranger;
    stranger.selectAndClose();
    QVERIFY(e->KWTSelectionPopover && e->KWTSelectionPopover->isShown());

    // Untick Kitchen, tick Insured then Odd: the tokens follow the data set's order.
    picker->selectionRecords.at(0)->isSelected = false;
    picker->selectionRecords.at(2)->isSelected = true;
    picker->selectionRecords.at(1)->isSelected = true;
    QTest::mouseClick(picker->selectBtn, Qt::LeftButton);
    QVERIFY(!e->KWTSelectionPopover);
    QCOMPARE(e->tokenField->objectValue(), (QStringList{"Insured", "Odd", "Vintage"}));

    // The picker's own close keeps the tokens.
    QTest::mouseClick(e->selectTagsBtn, Qt::LeftButton);
    picker = qobject_cast<GenericSelectionVC *>(e->KWTSelectionPopover->contentViewController());
    QTest::mouseClick(picker->closeBtn, Qt::LeftButton);
    QVERIFY(!e->KWTSelectionPopover);
    QCOMPARE(e->tokenField->objectValue(), (QStringList{"Insured", "Odd", "Vintage"}));

    kavlo::test::PostRecorder spy;
    QTest::mouseClick(e->saveButton, Qt::LeftButton);
    KAVLO_TRY_COMPARE(spy.count(), 2);
    QCOMPARE(sample.espresso->tags, (ZRTextList{"T2", "T3", "T4"}));
}

// Whether every token of the field lies inside the part of it the popover shows.
bool allTokensShow(const TKNTokenField *field)
{
    const QRect seen = field->visibleRegion().boundingRect();
    for (int i = 0; i < field->objectValue().size(); ++i)
        if (!seen.contains(field->tokenRect(i).toAlignedRect()))
            return false;
    return true;
}

void TestEditAssetCategoryViewController::everyLineOfTagsShows()
{
    Sample sample;
    ZRTextList ids;
    for (int i = 0; i < 14; ++i) {
        const QString id = QStringLiteral("LT%1").arg(i);
        sample.data->tags.append(tag(id, QStringLiteral("A rather long tag name %1").arg(i), "BLUE"));
        ids << id;
    }
    sample.espresso->tags = ids;

    // Opened by the dashboard and album, and by the Items screen with its hooks.
    {
        Shown shown(sample.espresso);
        QCoreApplication::processEvents();
        QCOMPARE(shown.editor->tokenField->objectValue().size(), 14);
        QVERIFY(allTokensShow(shown.editor->tokenField));
    }
    {
        InventoryViewController items(ZRData::shared());
        items.setPreselectedItemID(sample.espresso->ID);
        items.resize(1100, 700);
        items.show();
        QVERIFY(QTest::qWaitForWindowExposed(&items));
        QCOMPARE(items.getSelectedInventoryItem(), sample.espresso);
        items.editButtonHandler();
        QPointer<KWTPopover> popover = items.KWTEditCategoryPopover();
        QVERIFY(popover && popover->isShown());
        auto *editor = qobject_cast<EditAssetCategoryViewController *>(popover->contentViewController());
        QCoreApplication::processEvents();
        QCOMPARE(editor->tokenField->objectValue().size(), 14);
        QVERIFY(allTokensShow(editor->tokenField));
        popover->close();
    }
}

void TestEditAssetCategoryViewController::addTokenFromNamePopup()
{
    Sample sample;
    sample.espresso->tags = ZRTextList{"T1"};
    Shown shown(sample.espresso);
    auto *e = shown.editor;
    choose(e->tokenNamesPopup, 1); // Insured
    QTest::mouseClick(e->addTokenButton, Qt::LeftButton);
    QTest::mouseClick(e->addTokenButton, Qt::LeftButton); // already there: nothing more
    QCOMPARE(e->tokenField->objectValue(), (QStringList{"Kitchen", "Insured"}));

    // The user removes the Kitchen token: it is not stored.
    removeTokenByKey(e, 0);
    QCOMPARE(e->tokenField->objectValue(), QStringList{"Insured"});

    kavlo::test::PostRecorder spy;
    QTest::mouseClick(e->saveButton, Qt::LeftButton);
    KAVLO_TRY_COMPARE(spy.count(), 2);
    QCOMPARE(sample.espresso->tags, ZRTextList{"T2"});

    // Every token removed from an item that had tags: stored absent.
    Shown again(sample.espresso);
    again.editor->tokenField->setObjectValue({});
    QTest::mouseClick(again.editor->saveButton, Qt::LeftButton);
    KAVLO_TRY_COMPARE(spy.count(), 4);
    QVERIFY(sample.espresso->tags.isNull());

    // With no tag in the data set there is nothing to add: the add button is off, not a button
    // that does nothing.
    QVERIFY(e->addTokenButton->isEnabled());
    sample.data->tags = ZRRecordList<ZRM_Tags>::emptyList();
    Shown untagged(sample.espresso);
    QCOMPARE(untagged.editor->tokenNamesPopup->count(), 0);
    QVERIFY(!untagged.editor->addTokenButton->isEnabled());
}

// Tag names need not be unique: each entry of the name pop-up adds its own tag, not the first
// tag of that name.
void TestEditAssetCategoryViewController::addTokenAddsTheChosenOfTwoSameNamedTags()
{
    Sample sample;
    sample.data->tags.append(tag("T5", "Kitchen", "RED"));
    Shown shown(sample.lamp);
    auto *e = shown.editor;
    QCOMPARE(e->tokenNamesPopup->itemText(4), QStringLiteral("Kitchen"));

    choose(e->tokenNamesPopup, 4); // the second Kitchen
    QTest::mouseClick(e->addTokenButton, Qt::LeftButton);
    QCOMPARE(e->tokenField->objectValue(), QStringList{"Kitchen"});
    QCOMPARE(e->tokenField->categoryTags().size(), 1);
    QCOMPARE(e->tokenField->categoryTags().at(0)->ID, QStringLiteral("T5"));

    // The first Kitchen is another tag: it is added beside the second; adding it again does nothing.
    choose(e->tokenNamesPopup, 0);
    QTest::mouseClick(e->addTokenButton, Qt::LeftButton);
    QTest::mouseClick(e->addTokenButton, Qt::LeftButton);
    QCOMPARE(e->tokenField->objectValue(), (QStringList{"Kitchen", "Kitchen"}));

    kavlo::test::PostRecorder spy;
    QTest::mouseClick(e->saveButton, Qt::LeftButton);
    KAVLO_TRY_COMPARE(spy.count(), 2);
    QCOMPARE(sample.lamp->tags, (ZRTextList{"T5", "T1"}));
}

// The token field holds names only: removing one of two same-named tokens must drop exactly
// that one tag, also when a tag is added afterwards.
void TestEditAssetCategoryViewController::removingATokenRemovesOneOfTwoSameNamedTags_data()
{
    QTest::addColumn<QList<int>>("removed"); // token positions, each in the field as it is then
    QTest::addColumn<bool>("addVintage");
    QTest::addColumn<ZRTextList>("stored");
    QTest::newRow("the last") << QList<int>{2} << false << ZRTextList{"T1", "T2"};
    QTest::newRow("the first") << QList<int>{0} << false << ZRTextList{"T2", "T5"};
    QTest::newRow("the first, then one added") << QList<int>{0} << true << ZRTextList{"T2", "T5", "T4"};
    QTest::newRow("both") << QList<int>{2, 0} << false << ZRTextList{"T2"};
    QTest::newRow("the other name") << QList<int>{1} << true << ZRTextList{"T1", "T5", "T4"};
}

void TestEditAssetCategoryViewController::removingATokenRemovesOneOfTwoSameNamedTags()
{
    QFETCH(QList<int>, removed);
    QFETCH(bool, addVintage);
    QFETCH(ZRTextList, stored);
    Sample sample;
    sample.data->tags.append(tag("T5", "Kitchen", "RED"));
    sample.lamp->tags = ZRTextList{"T1", "T2", "T5"};
    Shown shown(sample.lamp);
    auto *e = shown.editor;
    QCOMPARE(e->tokenField->objectValue(), (QStringList{"Kitchen", "Insured", "Kitchen"}));

    for (int index : removed) {
        removeTokenByKey(e, index);
    }
    if (addVintage) {
        QCOMPARE(e->tokenNamesPopup->itemText(3), QStringLiteral("Vintage"));
        choose(e->tokenNamesPopup, 3);
        QTest::mouseClick(e->addTokenButton, Qt::LeftButton);
    }
    QCOMPARE(e->tokenField->objectValue().size(), stored.size());

    kavlo::test::PostRecorder spy;
    QTest::mouseClick(e->saveButton, Qt::LeftButton);
    KAVLO_TRY_COMPARE(spy.count(), 2);
    QCOMPARE(sample.lamp->tags, stored);
}

// A token the user removed with the keyboard is gone from the tags the picker ticks: confirming
// the picker unchanged must not bring it back.
void TestEditAssetCategoryViewController::aTokenRemovedByKeyIsNoLongerTickedInThePicker()
{
    Sample sample;
    Shown shown(sample.espresso);
    auto *e = shown.editor;
    QCOMPARE(e->tokenField->objectValue(), (QStringList{"Vintage", "Kitchen"}));

    removeTokenByKey(e, 0);
    QCOMPARE(e->tokenField->objectValue(), QStringList{"Kitchen"});

    for (QWidget *opener : {static_cast<QWidget *>(e->selectTagsBtn), static_cast<QWidget *>(e->tokenField)}) {
        if (opener == e->tokenField)
            QTest::mouseClick(e->tokenField, Qt::LeftButton, {}, e->tokenField->tokenRect(0).center().toPoint());
        else
            QTest::mouseClick(e->selectTagsBtn, Qt::LeftButton);
        QVERIFY(e->KWTSelectionPopover);
        auto *picker = qobject_cast<GenericSelectionVC *>(e->KWTSelectionPopover->contentViewController());
        QVERIFY(picker);
        QList<bool> ticked;
        for (const auto &record : picker->selectionRecords)
            ticked << record->isSelected;
        QCOMPARE(ticked, (QList<bool>{true, false, false, false}));
        QTest::mouseClick(picker->selectBtn, Qt::LeftButton);
        QVERIFY(!e->KWTSelectionPopover);
        QCOMPARE(e->tokenField->objectValue(), QStringList{"Kitchen"});
    }

    kavlo::test::PostRecorder spy;
    QTest::mouseClick(e->saveButton, Qt::LeftButton);
    KAVLO_TRY_COMPARE(spy.count(), 2);
    QCOMPARE(sample.espresso->tags, ZRTextList{"T1"});
}

void TestEditAssetCategoryViewController::savingExistingItemPostsAfterTheWrite()
{
    Sample sample;
    Shown shown(sample.espresso);
    auto *e = shown.editor;
    retype(e->categoryNameCtl, QStringLiteral("  Espresso machine II "));

    // Each observer must already find the change in the data file.
    QStringList seenInFile;
    QObject context;
    for (const QString &name : {ZRNotification::dataReFetched, ZRNotification::AssetCategorySave}) {
        ZRNotificationCenter::defaultCenter().addObserver(name, &context, [&seenInFile, name](const QVariant &) {
            QFile file(ZRData::shared().dataFilePath());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains("Espresso machine II"))
                seenInFile << name;
        });
    }
    kavlo::test::PostRecorder spy;
    QTest::mouseClick(e->saveButton, Qt::LeftButton);
    // The write runs behind the overlay; nothing is posted before it ends.
    const QPointer<ZRProgressOverlay> overlay = ZRProgressOverlay::overlayFor(e);
    QVERIFY(overlay);
    QCOMPARE(overlay->label(), QStringLiteral("Saving ..."));
    QCOMPARE(spy.count(), 0);
    KAVLO_TRY_COMPARE(spy.count(), 2);
    KAVLO_TRY_VERIFY(!overlay);
    QCOMPARE(spy.names(), (QStringList{"dataReFetched", "AssetCategorySave"}));
    QVERIFY(!spy.at(0).at(1).isValid());
    QCOMPARE(spy.at(1).at(1).value<QV_InventoryItemPtr>(), sample.espresso);
    QCOMPARE(seenInFile, (QStringList{"dataReFetched", "AssetCategorySave"}));

    QVERIFY(!e->isNewItemRecord);
    QCOMPARE(e->editedItemInventoryItemID, sample.espresso->ID);
    QCOMPARE(sample.espresso->Name, QStringLiteral("  Espresso machine II "));
    QCOMPARE(sample.espresso->sortOrder, 1);
    // Numbers the form showed rounded are kept as they were.
    QCOMPARE(sample.espresso->purchasePrice, ZRNumber(1249.5));
    QCOMPARE(sample.espresso->depreciationRate.toDouble(), 0.125);
    QCOMPARE(sample.espresso->customA, ZRNumber(1500.25));
    // The editor leaves its popover to the screen that opened it.
    QVERIFY(shown.popover->isShown());
    QVERIFY(e->errorLabel->isHidden());
}

// Texts far longer than anyone types (pasted, or from the phone) must come back whole: a field
// that cut them at its length limit had Save store the cut text in place of the item's own.
void TestEditAssetCategoryViewController::longTextsAreSavedWhole()
{
    Sample sample;
    const QString notes = QString(40000, QLatin1Char('n')) + QStringLiteral(" end");
    const QString desc = QStringLiteral("d").repeated(33000);
    sample.espresso->notes = notes;
    sample.espresso->desc = desc;
    sample.espresso->Name = QStringLiteral("Espresso machine ").repeated(12);
    sample.espresso->customA = ZRNumber(1.797e308);
    sample.espresso->purchasePrice = ZRNumber(89000000000000.0);
    Shown shown(sample.espresso);
    auto *e = shown.editor;
    // Longer than their fields, the texts show from their start, as a reader begins, and numbers
    // show their leading digits.
    for (QLineEdit *field : {e->categoryNameCtl, e->categoryDescCtl, e->notes, e->aField}) {
        QVERIFY2(field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < field->width() / 4,
                 field->objectName().toUtf8());
        QCOMPARE(field->cursorPosition(), 0);
    }
    QCOMPARE(e->purchasePriceCtl->cursorPosition(), 0);
    retype(e->quantity, QStringLiteral("3"));

    kavlo::test::PostRecorder spy;
    QTest::mouseClick(e->saveButton, Qt::LeftButton);
    KAVLO_TRY_COMPARE(spy.count(), 2);
    QCOMPARE(sample.espresso->quantity.toInt(), 3);
    QCOMPARE(sample.espresso->notes.size(), notes.size());
    QCOMPARE(sample.espresso->notes, notes);
    QCOMPARE(sample.espresso->desc, desc);
}

// Save is the editor's default button: Return in a field saves as a click on it does.
void TestEditAssetCategoryViewController::returnInAFieldSaves()
{
    Sample sample;
    Shown shown(sample.espresso);
    auto *e = shown.editor;
    retype(e->categoryNameCtl, QStringLiteral("Espresso machine II"));
    kavlo::test::PostRecorder spy;
    QTest::keyClick(e->categoryNameCtl, Qt::Key_Return);
    KAVLO_TRY_COMPARE(spy.count(), 2);
    QVERIFY(kavlo::test::backgroundWorkDone(e));
    QCOMPARE(spy.names(), (QStringList{"dataReFetched", "AssetCategorySave"}));
    QCOMPARE(sample.espresso->Name, QStringLiteral("Espresso machine II"));
}

// The object names of the widgets Tab reaches from `start`, up to the first one met again.
QStringList tabChain(QWidget *start)
{
    QStringList names;
    start->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    for (int i = 0; i < 60; ++i) {
        QWidget *focused = QApplication::focusWidget();
        if (!focused)
            break;
        const QString name = focused->objectName().isEmpty() ? QString::fromLatin1(focused->metaObject()->className())
                                                               : focused->objectName();
        if (names.contains(name))
            break;
        names << name;
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    return names;
}

void TestEditAssetCategoryViewController::tabWalksEachPageTopDown()
{
    Sample sample;
    Shown shown(sample.espresso);
    auto *e = shown.editor;
    QVERIFY(QTest::qWaitForWindowActive(shown.popover->popoverWindow()));
    // Each page's fields row by row, left to right, then the tabs and the buttons.
    const QStringList after = {"tabViewSegments", "cancelButton", "saveButton"};
    QCOMPARE(tabChain(e->categoryNameCtl),
             QStringList({"categoryNameCtl", "categoryDescCtl", "tokenField", "selectTagsBtn", "tokenNamesPopup",
                          "addTokenButton", "roomNamesPopup", "collectionNamesPopup", "locNamesPopup",
                          "heirNamesPopup", "serialNumber", "notes"}) + after);
    shown.showPage(QStringLiteral("purchase"));
    QCOMPARE(tabChain(e->purchasePriceCtl),
             QStringList({"purchasePriceCtl", "foreignCurrencyCheck", "purchaseDateCtl", "dateButton",
                          "purchasedFrom", "warrantyIssuer", "warrantyContract", "warrantyTerm", "trackValues",
                          "depreciableCtl", "percentCtl"}) + after);
    shown.showPage(QStringLiteral("details"));
    QCOMPARE(tabChain(e->quantity),
             QStringList({"quantity", "weight", "make", "model", "materialType", "condition", "yearMade", "aField",
                          "bField", "cField", "dField"}) + after);
}

void TestEditAssetCategoryViewController::savingNewItemPostsOnlyNewRecord()
{
    Sample sample;
    Shown shown(nullptr);
    auto *e = shown.editor;
    QTest::keyClicks(e->categoryNameCtl, QStringLiteral("Lamp")); // another item's name is fine
    kavlo::test::PostRecorder spy;
    QTest::mouseClick(e->saveButton, Qt::LeftButton);
    KAVLO_TRY_COMPARE(spy.count(), 1);
    QVERIFY(kavlo::test::backgroundWorkDone(e));
    QCOMPARE(spy.names(), QStringList{"NewInventoryRecordSave"});

    const QV_InventoryItemPtr item = spy.at(0).at(1).value<QV_InventoryItemPtr>();
    QVERIFY(item);
    QCOMPARE(e->assetRecord, item);
    QVERIFY(e->isNewItemRecord);
    QCOMPARE(e->editedItemInventoryItemID, item->ID);
    QCOMPARE(ZRData::shared().appData->assetscat.size(), 3);
    QCOMPARE(item->sortOrder, 0);
    QCOMPARE(sample.lamp->sortOrder, 1);
    QCOMPARE(sample.espresso->sortOrder, 2);
    QCOMPARE(item->purchasePrice, ZRNumber(0));
    QVERIFY(item->yearBuilt.isNull());
    QVERIFY(item->trackValues);
}

void TestEditAssetCategoryViewController::refusedInputChangesNothing()
{
    struct Case
    {
        QLineEdit *EditAssetCategoryViewController::*field;
        const char *text;
        const char *message;
    };
    const Case cases[] = {
        {&EditAssetCategoryViewController::categoryNameCtl, "   ", "ERROR: Inventory item's name cannot be empty!"},
        {&EditAssetCategoryViewController::purchasePriceCtl, "twenty",
         "ERROR: The purchase price cannot be read as an amount of money!"},
        {&EditAssetCategoryViewController::yearMade, "nineteen", "ERROR: The year made must be a whole number!"},
        {&EditAssetCategoryViewController::percentCtl, "fast",
         "ERROR: The depreciation rate cannot be read as a percentage!"},
        {&EditAssetCategoryViewController::quantity, "2.5", "ERROR: The quantity must be a whole number!"},
    };
    for (const Case &c : cases) {
        Sample sample;
        const QV_InventoryItem before = *sample.espresso;
        const QByteArray fileBefore = [] {
            QFile file(ZRData::shared().dataFilePath());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        Shown shown(sample.espresso);
        auto *e = shown.editor;
        if (c.field != &EditAssetCategoryViewController::categoryNameCtl)
            retype(e->categoryNameCtl, QStringLiteral("Renamed"));
        (e->*c.field)->setText(QString::fromUtf8(c.text));
        kavlo::test::PostRecorder spy;
        QTest::mouseClick(e->saveButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(e));
        QCOMPARE(e->errorLabel->text(), QString::fromUtf8(c.message));
        QVERIFY(!e->errorLabel->isHidden());
        QCOMPARE(spy.count(), 0);
        QVERIFY(*sample.espresso == before);
        QVERIFY(e->editedItemInventoryItemID.isNull());
        QFile file(ZRData::shared().dataFilePath());
        QCOMPARE(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), fileBefore);
    }
}

void TestEditAssetCategoryViewController::aRefusalShowsItsFieldAndGoesWhenItIsMended_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shownPage");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("message");
    QTest::newRow("custom field on Details, General shown")
        << "aField" << "ten" << "general" << "details" << "ERROR: Era must be a number!";
    QTest::newRow("name on General, Details shown")
        << "categoryNameCtl" << " " << "details" << "general" << "ERROR: Inventory item's name cannot be empty!";
    QTest::newRow("price on Purchase, Details shown")
        << "purchasePriceCtl" << "twenty" << "details" << "purchase"
        << "ERROR: The purchase price cannot be read as an amount of money!";
    QTest::newRow("year made on Details, Purchase shown")
        << "yearMade" << "old" << "purchase" << "details" << "ERROR: The year made must be a whole number!";
}

void TestEditAssetCategoryViewController::aRefusalShowsItsFieldAndGoesWhenItIsMended()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, typed);
    QFETCH(QString, shownPage);
    QFETCH(QString, page);
    QFETCH(QString, message);
    Sample sample;
    sample.data->customA = QStringLiteral("Era");
    Shown shown(sample.espresso);
    auto *e = shown.editor;
    auto *field = e->findChild<QLineEdit *>(fieldName);
    QVERIFY(field);
    field->setText(typed);
    shown.showPage(shownPage);
    QTest::mouseClick(e->saveButton, Qt::LeftButton);
    QVERIFY(kavlo::test::backgroundWorkDone(e));
    QCOMPARE(e->errorLabel->text(), message);
    QVERIFY(!e->errorLabel->isHidden());
    QCOMPARE(e->tabView->identifier(e->tabView->indexOfSelectedTabViewItem()), page);
    QVERIFY(field->isVisible());
    QCOMPARE(e->focusWidget(), field);

    // Typing in another field leaves the message; mending the field takes it away.
    e->notes->setText(QStringLiteral("more"));
    QVERIFY(!e->errorLabel->isHidden());
    QTest::keyClicks(field, QStringLiteral("1"));
    QVERIFY(e->errorLabel->isHidden());
}

void TestEditAssetCategoryViewController::failedWriteShowsStoreMessageAndPostsNothing()
{
    Sample sample;
    ZRData &store = ZRData::shared();
    // A file where the data folder should be: as root, permissions would not stop the write.
    const QString folder = store.dataFolder();
    QVERIFY(QDir(folder).removeRecursively());
    {
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    const QString expected = store.saveData(false).value_or(QString());
    QVERIFY(!expected.isEmpty());

    Shown shown(nullptr);
    auto *e = shown.editor;
    QTest::keyClicks(e->categoryNameCtl, QStringLiteral("Clock"));
    kavlo::test::PostRecorder spy;
    QTest::mouseClick(e->saveButton, Qt::LeftButton);
    KAVLO_TRY_VERIFY(!e->errorLabel->isHidden());
    QCOMPARE(e->errorLabel->text(), expected);
    QVERIFY(kavlo::test::backgroundWorkDone(e));
    QCOMPARE(spy.count(), 0);
    QVERIFY(shown.popover->isShown());
    // The new item is in memory, at the top.
    QVERIFY(e->assetRecord);
    QCOMPARE(e->assetRecord->sortOrder, 0);
    QCOMPARE(store.appData->assetscat.size(), 3);

    // Once the folder is usable again, a second Save stores the same item once, as an existing one.
    QVERIFY(QFile::remove(folder));
    QVERIFY(QDir().mkpath(folder));
    QTest::mouseClick(e->saveButton, Qt::LeftButton);
    KAVLO_TRY_COMPARE(spy.count(), 2);
    QCOMPARE(spy.names(), (QStringList{"dataReFetched", "AssetCategorySave"}));
    QVERIFY(e->errorLabel->isHidden());
    QCOMPARE(store.appData->assetscat.size(), 3);
    QCOMPARE(sample.lamp->sortOrder, 1);
    QCOMPARE(sample.espresso->sortOrder, 2);
}

// The item can go while its editor stays open (the list's delete command, a phone's sync): Save
// must neither write into the lost record nor report it saved. A data set read anew keeps the
// item under its ID: the form goes into the item the store now holds.
void TestEditAssetCategoryViewController::itemDeletedWhileOpenIsNotSavedInto()
{
    Sample sample;
    ZRData &store = ZRData::shared();
    QVERIFY(!store.saveData(false));
    {
        Shown shown(sample.espresso);
        auto *e = shown.editor;
        retype(e->categoryNameCtl, QStringLiteral("Espresso machine II"));
        store.deleteInventoryItem(sample.espresso);
        kavlo::test::PostRecorder spy;
        QTest::mouseClick(e->saveButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(e));
        QVERIFY(!e->errorLabel->isHidden());
        QVERIFY(e->errorLabel->text().contains(QStringLiteral("deleted")));
        QCOMPARE(spy.count(), 0);
        QVERIFY(!store.getInventoryFromID(sample.espresso->ID));
        QCOMPARE(sample.espresso->Name, QStringLiteral("Espresso machine"));
        QCOMPARE(store.appData->assetscat.size(), 1);
    }
    {
        Shown shown(sample.lamp);
        auto *e = shown.editor;
        retype(e->categoryNameCtl, QStringLiteral("Reading lamp"));
        // The same records as new objects, as a restore or a reload leaves them.
        auto reread = std::make_shared<QV_InventoryItem>(*sample.lamp);
        store.appData->assetscat = ZRRecordList<QV_InventoryItem>{reread};
        kavlo::test::PostRecorder spy;
        QTest::mouseClick(e->saveButton, Qt::LeftButton);
        KAVLO_TRY_COMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(1).value<QV_InventoryItemPtr>(), reread);
        QCOMPARE(reread->Name, QStringLiteral("Reading lamp"));
        QFile file(store.dataFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("Reading lamp"));
    }
}

// The phone sends the item while its editor is open: Save writes what the user changed and
// keeps what the phone changed in the fields the user left alone.
void TestEditAssetCategoryViewController::phoneSyncWhileOpenKeepsWhatTheUserDidNotChange()
{
    Sample sample;
    Shown shown(sample.espresso);
    auto *e = shown.editor;
    retype(e->notes, QStringLiteral("Descale weekly"));

    const QV_InventoryItem &item = *sample.espresso;
    BACKSYNC_InventoryItem received;
    received.ID = item.ID;
    received.Name = QStringLiteral("Espresso machine (kitchen)");
    received.desc = item.desc;
    received.locationID = item.locationID;
    received.roomID = item.roomID;
    received.collectionID = item.collectionID;
    received.serialNumber = item.serialNumber;
    received.quantity = ZRNumber(3);
    received.weight = item.weight;
    received.material = item.material;
    received.yearBuilt = item.yearBuilt;
    received.make = QStringLiteral("Lelit");
    received.model = item.model;
    received.purchasePrice = item.purchasePrice;
    received.purchaseTS = item.purchaseTS;
    sample.espresso->updateFromIOS(received);

    QTest::mouseClick(e->saveButton, Qt::LeftButton);
    QVERIFY(kavlo::test::backgroundWorkDone(e));
    QVERIFY2(e->errorLabel->isHidden(), qPrintable(e->errorLabel->text()));
    QCOMPARE(item.Name, QStringLiteral("Espresso machine (kitchen)"));
    QCOMPARE(item.make, QStringLiteral("Lelit"));
    QCOMPARE(item.quantity, ZRNumber(3));
    QCOMPARE(item.notes, QStringLiteral("Descale weekly"));
    QCOMPARE(item.model, QStringLiteral("R58"));
}

// A data file written by hand or by another program may give two items one ID, or an item none:
// Save must still write into the item the editor shows, not into another or nowhere.
void TestEditAssetCategoryViewController::itemOfASharedOrMissingIdIsSavedIntoItself_data()
{
    QTest::addColumn<QString>("espressoID");
    QTest::newRow("the lamp's ID") << QString();
    QTest::newRow("no ID") << QStringLiteral("none");
}

void TestEditAssetCategoryViewController::itemOfASharedOrMissingIdIsSavedIntoItself()
{
    QFETCH(QString, espressoID);
    Sample sample;
    sample.espresso->ID = espressoID.isEmpty() ? sample.lamp->ID : QString();
    Shown shown(sample.espresso);
    auto *e = shown.editor;
    retype(e->categoryNameCtl, QStringLiteral("Espresso machine II"));
    kavlo::test::PostRecorder spy;
    QTest::mouseClick(e->saveButton, Qt::LeftButton);
    QVERIFY(kavlo::test::backgroundWorkDone(e));
    QVERIFY2(e->errorLabel->isHidden(), qPrintable(e->errorLabel->text()));
    QCOMPARE(sample.espresso->Name, QStringLiteral("Espresso machine II"));
    QCOMPARE(sample.lamp->Name, QStringLiteral("Lamp"));
    QCOMPARE(sample.lamp->desc, QStringLiteral("Desk lamp"));
    QCOMPARE(ZRData::shared().appData->assetscat.size(), 2);
    KAVLO_TRY_COMPARE(spy.count(), 2);
}

void TestEditAssetCategoryViewController::cancelClosesThePopover()
{
    Sample sample;
    Shown shown(sample.espresso);
    retype(shown.editor->categoryNameCtl, QStringLiteral("Changed"));
    kavlo::test::PostRecorder spy;
    QTest::mouseClick(shown.editor->cancelButton, Qt::LeftButton);
    KAVLO_TRY_VERIFY(!shown.popover->isShown());
    QCOMPARE(sample.espresso->Name, QStringLiteral("Espresso machine"));
    QCOMPARE(spy.count(), 0);
}

// Save failed, the user gives up (Cancel, or the popover closed by a section switch): the change
// leaves memory, so that no later save writes it.
void TestEditAssetCategoryViewController::givingUpAfterAFailedWriteTakesTheChangeBack()
{
    struct Case
    {
        const char *what;
        bool newItem;
        bool byCancel;
        QStringList posted;
    };
    const Case cases[] = {
        {"edited, Cancel", false, true, {"dataReFetched", "AssetCategorySave"}},
        {"edited, closed", false, false, {"dataReFetched", "AssetCategorySave"}},
        {"new, Cancel", true, true, {"dataReFetched"}},
        {"new, closed", true, false, {"dataReFetched"}},
    };
    for (const Case &c : cases) {
        Sample sample;
        ZRData &store = ZRData::shared();
        const QV_InventoryItem before = *sample.espresso;
        const QString folder = store.dataFolder();
        QVERIFY(QDir(folder).removeRecursively());
        {
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }

        Shown shown(c.newItem ? nullptr : sample.espresso);
        auto *e = shown.editor;
        retype(e->categoryNameCtl, QStringLiteral("Unsaved name"));
        e->serialNumber->setText(QStringLiteral("Unsaved serial"));
        kavlo::test::PostRecorder spy;
        // Twice: every failed try is taken back.
        for (int attempt = 0; attempt < 2; ++attempt) {
            QTest::mouseClick(e->saveButton, Qt::LeftButton);
            QVERIFY(kavlo::test::backgroundWorkDone(e));
            QVERIFY2(!e->errorLabel->isHidden(), c.what);
        }
        QCOMPARE(spy.count(), 0);

        if (c.byCancel)
            QTest::mouseClick(e->cancelButton, Qt::LeftButton);
        else
            shown.popover->close();
        KAVLO_TRY_VERIFY(!shown.popover->isShown());
        QVERIFY2(spy.names() == c.posted, c.what);
        QVERIFY2(*sample.espresso == before, c.what);
        QCOMPARE(store.appData->assetscat, (ZRRecordList<QV_InventoryItem>{sample.lamp, sample.espresso}));
        QCOMPARE(sample.lamp->sortOrder, 0);
        QCOMPARE(sample.espresso->sortOrder, 1);

        // The next save, of anything, writes none of it.
        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(!store.saveData(false));
        QFile file(store.dataFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        QVERIFY2(!written.contains("Unsaved"), c.what);
        QVERIFY(written.contains("Espresso machine"));
    }
}

void TestEditAssetCategoryViewController::itemsScreenOpensTheEditorAndClosesItAfterSave()
{
    Sample sample;
    InventoryViewController items(ZRData::shared());
    items.resize(1100, 700);
    items.show();
    QVERIFY(QTest::qWaitForWindowExposed(&items));

    // Add: an empty editor in the screen's popover; its save closes it and selects the new item.
    QTest::mouseClick(items.addButtonA, Qt::LeftButton);
    QPointer<KWTPopover> popover = items.KWTEditCategoryPopover();
    QVERIFY(popover && popover->isShown());
    auto *editor = qobject_cast<EditAssetCategoryViewController *>(popover->contentViewController());
    QVERIFY(editor);
    QCOMPARE(editor->titleLabel->text(), QStringLiteral("Add a new Inventory Item"));
    QTest::keyClicks(editor->categoryNameCtl, QStringLiteral("Kettle"));
    kavlo::test::PostRecorder spy;
    QTest::mouseClick(editor->saveButton, Qt::LeftButton);
    KAVLO_TRY_VERIFY(!popover || !popover->isShown());
    QCOMPARE(spy.names(), QStringList{"NewInventoryRecordSave"});
    const QV_InventoryItemPtr kettle = spy.at(0).at(1).value<QV_InventoryItemPtr>();
    QVERIFY(kettle);
    KAVLO_TRY_COMPARE(items.editedItemInventoryItemID(), kettle->ID);
    QCOMPARE(kettle->sortOrder, 0);

    // Edit: the editor shows the selected item.
    items.editButtonHandler();
    popover = items.KWTEditCategoryPopover();
    QVERIFY(popover && popover->isShown());
    editor = qobject_cast<EditAssetCategoryViewController *>(popover->contentViewController());
    QCOMPARE(editor->assetRecord, kettle);
    QCOMPARE(editor->categoryNameCtl->text(), QStringLiteral("Kettle"));
    popover->close();
}

void TestEditAssetCategoryViewController::everyPageShowsWholeWithALargeDesktopFont_data()
{
    QTest::addColumn<int>("points");
    QTest::newRow("the usual font") << 0;
    for (int points : {14, 16, 20})
        QTest::addRow("%d points", points) << points;
}

// The tab view's least size is made for the usual font; with a larger one the pages need more,
// and squeezed into it their pop-ups were cut mid-word and the currency pop-up lay over
// "Foreign currency".
void TestEditAssetCategoryViewController::everyPageShowsWholeWithALargeDesktopFont()
{
    QFETCH(int, points);
    const kavlo::test::DesktopFontSize font(points);
    Sample sample;
    sample.espresso->heirID.clear(); // the heir pop-up shows its longest entry, "- heir undefined -"
    Shown shown(sample.espresso);
    for (const QString &page : {QStringLiteral("general"), QStringLiteral("purchase"), QStringLiteral("details")}) {
        shown.showPage(page);
        QWidget *shownPage = shown.editor->tabView->tabViewItem(shown.editor->tabView->indexOfTabViewItemWithIdentifier(page));
        QCOMPARE(kavlo::test::cutTexts(shownPage), QStringList());
        QCOMPARE(kavlo::test::overlappingWidgets(shownPage), QStringList());
    }
    QCOMPARE(kavlo::test::cutTexts(shown.editor->saveButton), QStringList());
}

void TestEditAssetCategoryViewController::longCustomCaptionsLeaveTheOtherFieldsTheirRoom_data()
{
    QTest::addColumn<int>("points");
    QTest::newRow("the usual font") << 0;
    QTest::newRow("16 points") << 16;
}

// The custom captions are the user's words, of any length; one as long as a sentence took the
// captions' column so wide that quantity, make and year shrank to a few letters ("000", "Vire").
// Now it wraps over lines, and the page grows to hold them.
void TestEditAssetCategoryViewController::longCustomCaptionsLeaveTheOtherFieldsTheirRoom()
{
    QFETCH(int, points);
    const kavlo::test::DesktopFontSize font(points);
    Sample sample;
    sample.data->customA = QStringLiteral(
        "Insured value according to the household contents policy renewed every January with the broker");
    sample.data->customD = QStringLiteral("Where it was kept while we moved house in the summer");
    sample.espresso->quantity = ZRNumber(1000);
    Shown shown(sample.espresso);
    shown.showPage(QStringLiteral("details"));
    auto *e = shown.editor;
    QWidget *page = e->tabView->tabViewItem(e->tabView->indexOfTabViewItemWithIdentifier(QStringLiteral("details")));
    QCOMPARE(kavlo::test::cutTexts(page), QStringList());
    QCOMPARE(kavlo::test::overlappingWidgets(page), QStringList());
    const int room = e->fontMetrics().horizontalAdvance(QStringLiteral("Rocket Milano"));
    for (QLineEdit *field : {e->quantity, e->weight, e->make, e->model, e->materialType, e->condition, e->yearMade})
        QVERIFY2(field->width() >= room, qPrintable(QStringLiteral("%1: %2 wide").arg(field->objectName()).arg(field->width())));
    QCOMPARE(e->aFieldName->text(), sample.data->customA);
    // The short captions keep their one line.
    QVERIFY(e->bFieldName->contentsRect().width() >= e->bFieldName->fontMetrics().horizontalAdvance(e->bFieldName->text()));
    QCOMPARE(kavlo::test::cutTexts(e->saveButton), QStringList());
}

// The settings may rename the custom fields (and change the weight unit) while an editor stays
// open beside them; the editor kept naming the fields as they were when it opened, and refused a
// value under the old name.
void TestEditAssetCategoryViewController::labelsRenamedWhileOpenNameTheFieldsAtOnce()
{
    Sample sample;
    Shown shown(sample.espresso);
    shown.showPage(QStringLiteral("details"));
    auto *e = shown.editor;
    e->aField->setText(QStringLiteral("ten"));
    e->cField->setText(QStringLiteral("Top shelf"));

    sample.data->customA = QStringLiteral("Height");
    sample.data->customB = QStringLiteral(
        "Replacement cost as the broker values it at the renewal of the household contents policy");
    sample.data->customC.clear(); // its own caption again
    sample.data->customD = QStringLiteral("מיקום");
    sample.data->weightUnit = QStringLiteral("lb");
    ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
    QCoreApplication::processEvents();

    const std::tuple<QLabel *, QLineEdit *, QString> named[] = {
        {e->aFieldName, e->aField, QStringLiteral("Height")},
        {e->bFieldName, e->bField, sample.data->customB},
        {e->cFieldName, e->cField, QStringLiteral("Custom field C")},
        {e->dFieldName, e->dField, QStringLiteral("מיקום")}};
    for (const auto &[caption, field, text] : named) {
        QCOMPARE(caption->text(), text);
        QCOMPARE(field->accessibleName(), text);
    }
    QCOMPARE(e->weightUnitLabel->text(), QStringLiteral("lb"));
    // What was typed stays, and the long caption has its room.
    QCOMPARE(e->aField->text(), QStringLiteral("ten"));
    QCOMPARE(e->cField->text(), QStringLiteral("Top shelf"));
    QWidget *page = e->tabView->tabViewItem(e->tabView->indexOfTabViewItemWithIdentifier(QStringLiteral("details")));
    QCOMPARE(kavlo::test::cutTexts(page), QStringList());
    QCOMPARE(kavlo::test::overlappingWidgets(page), QStringList());

    QTest::mouseClick(e->saveButton, Qt::LeftButton);
    QVERIFY(kavlo::test::backgroundWorkDone(e));
    QCOMPARE(e->errorLabel->text(), QStringLiteral("ERROR: Height must be a number!"));
}

// A label in Hebrew or Arabic took its own direction for the caption's alignment and stood at the
// far side of the captions' column, away from its field; every caption keeps to its field.
void TestEditAssetCategoryViewController::aRightToLeftCaptionStandsBesideItsField()
{
    Sample sample;
    sample.data->customA = QStringLiteral("Replacement cost as valued");
    sample.data->customB = QStringLiteral("מיקום");
    sample.data->customC = QStringLiteral("قيمة التأمين (2024)");
    sample.data->customD = QStringLiteral("Shelf");
    Shown shown(sample.espresso);
    shown.showPage(QStringLiteral("details"));
    auto *e = shown.editor;
    // Where each caption's ink ends, from the right edge of its label.
    const auto inkGapAtRight = [](QLabel *label) {
        const QImage image = label->grab().toImage();
        const QRgb background = image.pixel(image.width() - 1, 0);
        for (int x = image.width() - 1; x >= 0; --x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixel(x, y) != background)
                    return image.width() - 1 - x;
        return image.width();
    };
    const int ltr = inkGapAtRight(e->dFieldName);
    QVERIFY(ltr < e->dFieldName->width() / 2);
    for (QLabel *caption : {e->aFieldName, e->bFieldName, e->cFieldName})
        QVERIFY2(std::abs(inkGapAtRight(caption) - ltr) <= 3,
                 qPrintable(QStringLiteral("%1: its text ends %2 px before its field, \"Shelf\" %3 px")
                                .arg(caption->text())
                                .arg(inkGapAtRight(caption))
                                .arg(ltr)));
}

void TestEditAssetCategoryViewController::screenshotOfFilledEditor()
{
    Sample sample;
    Shown shown(sample.espresso);
    for (const QString &page : {QStringLiteral("general"), QStringLiteral("purchase"), QStringLiteral("details")}) {
        shown.showPage(page);
        QVERIFY(kavlo::test::writeShot(shown.popover->popoverWindow()->grab().toImage(),
                                       QStringLiteral("kavlo-item-editor-%1.png").arg(page)));
    }
    // The purchase-date picker with its selection and today marker.
    shown.showPage(QStringLiteral("purchase"));
    QTest::mouseClick(shown.editor->dateButton, Qt::LeftButton);
    KAVLO_TRY_VERIFY(shown.editor->calendarPopover->isVisible());
    shown.editor->calendarView()->setCurrentPage(QDate::currentDate().year(), QDate::currentDate().month());
    shown.editor->calendarView()->setSelectedDate(QDate::currentDate().addDays(-3));
    QVERIFY(kavlo::test::writeShot(shown.editor->calendarPopover->grab().toImage(),
                                   QStringLiteral("kavlo-item-editor-calendar.png")));
    shown.editor->calendarPopover->hide();
}

KAVLO_TEST_MAIN(TestEditAssetCategoryViewController)
#include "tst_EditAssetCategoryViewController.moc"
