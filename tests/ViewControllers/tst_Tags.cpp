// The Tags screen and the tag editor as a user meets them: the tag list (a sorted copy, the
// search), the items of the selected tag narrowed by the embedded filter, the loan corner, the
// editor's checks and colours, deletions that reach the data file, failed saves, and the screen
// in the running shell with the sample data (screenshots).

#include "App/AppDelegate.h"
#include "App/ZRMainWindow.h"
#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRNotificationNames.h"
#include "OrganiserFixture.h"
#include "PostRecorder.h"
#include "ShellFixture.h"
#include "TabWalk.h"
#include "TestImages.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Inventory/EditAssetCategoryViewController.h"
#include "ViewControllers/Inventory/ItemFilterVC.h"
#include "ViewControllers/Inventory/ZRCategoryLogsController.h"
#include "ViewControllers/Inventory/ZRItemTableView.h"
#include "ViewControllers/Organisers/TagEditControl.h"
#include "ViewControllers/Organisers/TagsViewController.h"
#include "Views/DXHoverButton.h"
#include "Views/HHRoundedBox.h"
#include "Views/HoverTableView.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTMessagePopovers.h"
#include "Views/KWTPopover.h"
#include "Views/TKNTokenField.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRColorUtilities.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRMasterDetailBgView.h"
#include "Views/ZRThumbnailCache.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <utility>

using kavlo::test::PostRecorder;
using kavlo::test::saveShot;

class TagsTest : public QObject, public ShellFixture, public OrganiserFixture<TagsViewController>
{
    Q_OBJECT

    ZRM_TagsPtr addTag(const QString &name, const QString &desc = QString(), const QString &colour = "BLUE")
    {
        auto tag = std::make_shared<ZRM_Tags>();
        tag->ID = QStringLiteral("TAG-") + name.toUpper();
        tag->name = name;
        tag->desc = desc;
        tag->hexColorString = colour;
        model().tags.append(tag);
        return tag;
    }

    QV_InventoryItemPtr addItem(const QString &name, const QStringList &tagIDs, const QString &desc = QString())
    {
        QV_InventoryItemPtr item = OrganiserFixture::addItem(name);
        item->desc = desc;
        item->tags = ZRTextList(tagIDs);
        return item;
    }

    QStringList shownTags() { return shownNames(); }

    void selectTag(const QString &name)
    {
        const int row = int(shownTags().indexOf(name));
        QVERIFY(row >= 0);
        clickRow(m_screen->mainTableView, row);
    }

    TagEditControl *editor() const { return recordEditorOf<TagEditControl>(); }

    // Tokens and colour pictures drawn from the store's tag colour table, as the shell has them,
    // until the returned guard goes.
    auto drawTagsInTheStoresColours()
    {
        TKNTokenField::setTagColorLookup([this](const QString &name) { return zrcolor::fromRgba(data().tagColors.value(name)); });
        return qScopeGuard([] { TKNTokenField::setTagColorLookup(nullptr); });
    }

private Q_SLOTS:
    void init() { setUpStore(); }
    void cleanup() { tearDownScreen(); }

    // --- The tag list ----------------------------------------------------------------------------

    void tagsAreShownSortedWithoutReorderingTheDataSet()
    {
        for (const char *name : {"zebra", "Apple", "mango"})
            addTag(name);
        TagsViewController &tags = show();
        QVERIFY(tags.CanSort() && !tags.CanReorder());
        QCOMPARE(shownTags(), QStringList({"Apple", "mango", "zebra"}));
        QTest::mouseClick(tags.sortOrderButton, Qt::LeftButton);
        QCOMPARE(shownTags(), QStringList({"zebra", "mango", "Apple"}));
        // A save may be writing the data set's list meanwhile: it keeps its stored order.
        QCOMPARE(kavlo::test::textsOf(model().tags, &ZRM_Tags::name), QStringList({"zebra", "Apple", "mango"}));
    }

    void searchMatchesTheNameAndWithAllFieldsTheDescription()
    {
        addTag("Abc", "first");
        addTag(QStringLiteral("ábaco"), "second");
        addTag("Cab", "third");
        addTag("Zed", "holds AB somewhere");
        addTag("Odd", "100% \"quoted\"");
        TagsViewController &tags = show();
        struct Case { const char *text; bool all; QStringList expected; };
        const Case cases[] = {
            {"ab", false, {"Abc", QStringLiteral("ábaco")}},
            // Case-insensitive, an accented letter beside its plain one: "á" after the a's.
            {"ab", true, {"Abc", QStringLiteral("ábaco"), "Cab", "Zed"}},
            // Nothing of the record but its texts is searched: no field names, no debug text.
            {"name", true, {}},
            {"ID", true, {}},
            {"0% \"q", true, {"Odd"}},
            {"%", false, {}},
        };
        for (const Case &c : cases) {
            if (tags.searchAllCheckbox->isChecked() != c.all)
                tags.searchAllCheckbox->click();
            tags.searchField->setText(QString::fromUtf8(c.text));
            QCOMPARE(shownTags(), c.expected);
        }
    }

    void tagCellsShowTheColourImageOfKnownColoursOnly()
    {
        addTag("Blue", QString(), "BLUE");
        addTag("Odd", QString(), "#FF0000");
        show();
        auto *blue = qobject_cast<ZRTagCellView *>(m_screen->mainTableView->viewAtColumn(0, 0, true));
        auto *odd = qobject_cast<ZRTagCellView *>(m_screen->mainTableView->viewAtColumn(0, 1, true));
        QVERIFY(blue && odd);
        QVERIFY(!blue->tagView->image().isNull());
        QVERIFY(odd->tagView->image().isNull());
    }

    // --- The items of the tag --------------------------------------------------------------------

    void selectionListsTheTaggedItemsByNameAndDeselectionEmptiesThem()
    {
        const auto fragile = addTag("Fragile");
        addTag("Other");
        addItem("vase", {fragile->ID});
        addItem("Lamp", {"TAG-OTHER", fragile->ID});
        addItem("spoon", {"TAG-OTHER"});
        addItem("bowl", {fragile->ID});
        TagsViewController &tags = show();
        QVERIFY(!tags.editButtonL->isEnabled() && !tags.deleteButtonL->isEnabled());
        selectTag("Fragile");
        QCOMPARE(shownItems(), QStringList({"bowl", "Lamp", "vase"}));
        QVERIFY(tags.background()->RecordSelected());
        QVERIFY(tags.editButtonL->isEnabled() && tags.deleteButtonL->isEnabled());
        QTest::mouseClick(tags.itemsSortOrderButton, Qt::LeftButton);
        QCOMPARE(shownItems(), QStringList({"vase", "Lamp", "bowl"}));

        tags.mainTableView->clearSelection();
        QCOMPARE(shownItems(), QStringList());
        QVERIFY(!tags.editButtonL->isEnabled() && !tags.deleteButtonL->isEnabled());
    }

    void theStoredFilterNarrowsTheItemsAndOpensTheBox()
    {
        const auto fragile = addTag("Fragile");
        addTag("Red");
        addTag("Big");
        addItem("vase", {fragile->ID, "TAG-RED"})->roomID = "ROOM-1";
        addItem("bowl", {fragile->ID, "TAG-RED", "TAG-BIG"})->roomID = "ROOM-1";
        addItem("plate", {fragile->ID, "TAG-BIG"})->roomID = "ROOM-1";
        addItem("cup", {fragile->ID, "TAG-RED"})->roomID = "ROOM-2";
        auto list = std::make_shared<ZRM_PackingList>();
        list->ID = "PACK-1";
        list->name = "Move";
        list->itemList = ZRTextList({"ITEM-VASE", "ITEM-PLATE", "ITEM-GONE"});
        model().packing.append(list);

        QSettings settings;
        settings.setValue("TagsSearchfilterTagID", "TAG-RED,TAG-BIG");
        settings.sync();
        TagsViewController &tags = show();
        KAVLO_TRY_COMPARE(tags.filterContainerView->height(), 105);
        selectTag("Fragile");
        // Every chosen tag is needed.
        QCOMPARE(shownItems(), QStringList({"bowl"}));

        struct Case { QString key, value; QStringList expected; };
        const Case cases[] = {
            {"TagsSearchfilterTagID", "TAG-RED", {"bowl", "cup", "vase"}},
            {"TagsSearchfilterRoomID", "ROOM-1", {"bowl", "vase"}},
            {"TagsSearchfilterTagID", QString(), {"bowl", "plate", "vase"}},
            // Only the tag's items that are in the packing list remain, still in name order.
            {"TagsSearchfilterPackingID", "PACK-1", {"plate", "vase"}},
        };
        for (const Case &c : cases) {
            if (c.value.isNull())
                settings.remove(c.key);
            else
                settings.setValue(c.key, c.value);
            settings.sync();
            tags.itemFilterFilterChanged(tags.filterVC);
            QCOMPARE(shownItems(), c.expected);
            QVERIFY(tags.filtersOn());
        }

        // The search of the filter box: name or description, case and accents ignored, literal.
        settings.remove("TagsSearchfilterPackingID");
        settings.remove("TagsSearchfilterRoomID");
        settings.sync();
        tags.itemFilterFilterChanged(tags.filterVC);
        QVERIFY(!tags.filtersOn());
        model().assetscat.at(3)->desc = QStringLiteral("Café au lait, 50% off");
        tags.filterVC->searchField->setText(QStringLiteral("CAFE"));
        QCOMPARE(shownItems(), QStringList({"cup"}));
        tags.filterVC->searchField->setText(QStringLiteral("0% o"));
        QCOMPARE(shownItems(), QStringList({"cup"}));
        tags.filterVC->searchField->setText(QStringLiteral("%"));
        QCOMPARE(shownItems(), QStringList({"cup"}));
        tags.filterVC->searchField->setText(QStringLiteral("_"));
        QCOMPARE(shownItems(), QStringList());
    }

    void aStoredFilterOnARecordDeletedSinceNarrowsNothing()
    {
        // The box offers only records that exist, so it shows "all" for a location, category or
        // packing list deleted since its choice was stored: the items must not stay narrowed by
        // a choice the user can no longer see (a deleted category's items keep its ID).
        const auto fragile = addTag("Fragile");
        addItem("vase", {fragile->ID});
        addItem("bowl", {fragile->ID})->roomID = "ROOM-GONE";
        struct Case { QString key, value; };
        const Case cases[] = {
            {"TagsSearchfilterLocationID", "LOC-GONE"},
            {"TagsSearchfilterRoomID", "ROOM-GONE"},
            {"TagsSearchfilterPackingID", "PACK-GONE"},
        };
        for (const Case &c : cases) {
            QSettings settings;
            settings.setValue(c.key, c.value);
            settings.sync();
            TagsViewController &tags = show();
            selectTag("Fragile");
            QCOMPARE(tags.filterVC->locNamesPopup->currentIndex(), 0);
            QCOMPARE(tags.filterVC->roomNamesPopup->currentIndex(), 0);
            QCOMPARE(tags.filterVC->packingNamesPopup->currentIndex(), 0);
            QVERIFY2(shownItems() == QStringList({"bowl", "vase"}), qPrintable(c.key));
            QVERIFY(!tags.filtersOn());
            m_screen.reset();
            settings.remove(c.key);
            settings.sync();
        }
    }

    // The same for a record that goes while the screen shows (a restore, Delete All): the box
    // went on showing it chosen and narrowing the items by it, and offered it in its pop-up.
    void aChosenRecordThatGoesWhileShownNarrowsNothing()
    {
        const auto fragile = addTag("Fragile");
        auto kitchen = kavlo::test::named<ZRM_Rooms>("ROOM-KITCHEN", "Kitchen");
        model().rooms.append(kitchen);
        addItem("vase", {fragile->ID})->roomID = kitchen->ID;
        addItem("bowl", {fragile->ID});
        TagsViewController &tags = show();
        selectTag("Fragile");
        tags.filterVC->showFilterBox(true, false);
        QTest::keyClick(tags.filterVC->roomNamesPopup, Qt::Key_Down);
        QCOMPARE(tags.filterVC->roomNamesPopup->currentText(), QStringLiteral("Kitchen"));
        QCOMPARE(shownItems(), QStringList({"vase"}));

        model().rooms.clear();
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCoreApplication::processEvents();
        selectTag("Fragile");
        QCOMPARE(tags.filterVC->roomNamesPopup->count(), 1);
        QCOMPARE(shownItems(), QStringList({"bowl", "vase"}));
        QVERIFY(!tags.filtersOn());
    }

    void withoutAStoredFilterTheBoxStaysClosedAndItemsWithoutTagsNeverPassATagFilter()
    {
        const auto fragile = addTag("Fragile");
        addItem("vase", {fragile->ID});
        TagsViewController &tags = show();
        QCOMPARE(tags.filterContainerView->height(), 29);
        QCOMPARE(tags.itemsTableView->y(), tags.filterContainerView->geometry().bottom() + 7);
        QSettings().setValue("TagsSearchfilterTagID", "TAG-FRAGILE,TAG-OTHER");
        tags.itemFilterFilterChanged(tags.filterVC);
        selectTag("Fragile");
        QCOMPARE(shownItems(), QStringList());
    }

    // The item list's column is narrower than the four pop-ups' texts: they share the box's width
    // instead of running past its edge, and a text cut short ends in an ellipsis, its tooltip
    // naming it whole.
    void theFilterPopupsStayInsideTheBoxAndNameACutChoiceInATooltip()
    {
        auto list = kavlo::test::named<ZRM_PackingList>("PACK-1", "Summer holiday in the mountains");
        model().packing.append(list);
        QSettings().setValue("TagsSearchfilterPackingID", "PACK-1");
        TagsViewController &tags = show();
        KAVLO_TRY_COMPARE(tags.filterContainerView->height(), 105);
        auto *box = tags.filterVC->findChild<QFrame *>("filterBox");
        QVERIFY(box);
        const QList<QComboBox *> popups = {tags.filterVC->locNamesPopup, tags.filterVC->roomNamesPopup,
                                           tags.filterVC->collectionNamesPopup, tags.filterVC->packingNamesPopup};
        QCOMPARE(tags.filterVC->packingNamesPopup->currentText(), QString("Summer holiday in the mountains"));
        for (const int width : {1100, 900}) {
            tags.resize(width, 640);
            KAVLO_TRY_VERIFY(box->width() == tags.itemsTableView->width());
            QCoreApplication::processEvents(); // the box's layout places the pop-ups
            for (QComboBox *popup : popups) {
                QVERIFY2(box->contentsRect().contains(popup->geometry()), qPrintable(popup->objectName()));
                const bool whole = popup->width() >= popup->sizeHint().width();
                QCOMPARE(popup->toolTip(), whole ? QString() : popup->currentText());
            }
        }
        // At 900 not even "- All Locations -" fits, let alone the packing list's name.
        QCOMPARE(tags.filterVC->locNamesPopup->toolTip(), QString(" - All Locations -"));
        QCOMPARE(tags.filterVC->packingNamesPopup->toolTip(), QString("Summer holiday in the mountains"));
    }

    void theConnectorPointsAtTheItemListBelowTheFilter()
    {
        const auto fragile = addTag("Fragile");
        addItem("vase", {fragile->ID});
        // With the filter box closed, and opened by a stored filter.
        for (const bool stored : {false, true}) {
            if (stored)
                QSettings().setValue("TagsSearchfilterRoomID", "ROOM-1");
            TagsViewController &tags = show();
            KAVLO_TRY_COMPARE(tags.filterContainerView->height(), stored ? 105 : 29);
            selectTag("Fragile");
            ZRMasterDetailBgView *background = tags.background();
            QVERIFY(background->RecordSelected());
            const ZRConnectorShapes shapes
                = zrConnectorShapes(background->connectorStyle(), float(background->height()), background->RecordPosition());
            // The arrow's tip, in the screen's coordinates (the shapes have y growing upward).
            const QPointF tip(shapes.arrow.boundingRect().right(), background->height() - shapes.panelLevel);
            const QRect list(tags.itemsTableView->mapTo(background, QPoint()), tags.itemsTableView->size());
            const QRect filter(tags.filterContainerView->mapTo(background, QPoint()), tags.filterContainerView->size());
            QCOMPARE(qRound(tip.x()), list.left());
            QVERIFY2(tip.y() > filter.bottom() && tip.y() > list.top() && tip.y() < list.top() + list.height() / 2,
                     qPrintable(QStringLiteral("tip at %1, filter %2..%3, list from %4")
                                    .arg(tip.y())
                                    .arg(filter.top())
                                    .arg(filter.bottom())
                                    .arg(list.top())));
        }
    }

    void theItemMenuShowsTheValueHistoryOfTheClickedItem()
    {
        const auto fragile = addTag("Fragile");
        const auto vase = addItem("vase", {fragile->ID});
        addItem("bowl", {fragile->ID});
        auto value = std::make_shared<ZRM_CategoryLog>();
        value->categoryID = vase->ID;
        value->year = 2025;
        value->month = 3;
        value->value = 120;
        auto snapshot = std::make_shared<ZRM_ZRLog>();
        snapshot->year = 2025;
        snapshot->month = 3;
        snapshot->assetLogs = ZRRecordList<ZRM_CategoryLog>{value};
        model().zrLogArray.append(snapshot);

        TagsViewController &tags = show();
        QVERIFY(tags.valueHistoryMenu->isVisible());
        selectTag("Fragile");
        QCOMPARE(shownItems(), QStringList({"bowl", "vase"}));
        QVERIFY(!tags.valueHistoryMenu->isEnabled());
        tags.showAssetLogs(-1);
        QVERIFY(!tags.categoryLogPopover());

        clickRow(tags.itemsTableView, 1);
        QVERIFY(tags.valueHistoryMenu->isEnabled());
        tags.valueHistoryMenu->trigger();
        QVERIFY(tags.categoryLogPopover() && tags.categoryLogPopover()->isShown());
        auto *logs = qobject_cast<ZRCategoryLogsController *>(tags.categoryLogPopover()->contentViewController());
        QVERIFY(logs);
        QCOMPARE(logs->categoryNameLbl->text(), QString("vase"));
        QCOMPARE(logs->tableView->numberOfRows(), 1);
        // Asked again, for any row, it closes; the row asked for is selected alone.
        tags.showAssetLogs(0);
        KAVLO_TRY_VERIFY(!tags.categoryLogPopover());
        QCOMPARE(tags.itemsTableView->selectedRow(), 0);
        tags.showAssetLogs(0);
        QVERIFY(tags.categoryLogPopover() && tags.categoryLogPopover()->isShown());
        logs = qobject_cast<ZRCategoryLogsController *>(tags.categoryLogPopover()->contentViewController());
        QCOMPARE(logs->categoryNameLbl->text(), QString("bowl"));
        QCOMPARE(logs->tableView->numberOfRows(), 0);
        tags.categoryLogPopover()->close();
    }

    void theLoanCornerNamesTheBorrowerOfTheOpenLoan()
    {
        const auto tag = addTag("Lent");
        for (const char *name : {"guitar", "lamp", "spoon"})
            addItem(name, {tag->ID});
        auto contact = [this](const QString &ID, const QString &name) {
            model().contacts.append(kavlo::test::named<ZRM_Contact>(ID, name));
        };
        contact("C-ANN", "Ann");
        contact("C-BOB", "Bob");
        auto loan = [this](const QString &itemID, const QString &to, bool returned) {
            auto record = std::make_shared<ZRM_Loan>();
            record->ID = itemID + to;
            record->itemID = itemID;
            record->loanedToID = to;
            record->returned = returned;
            model().loans.append(record);
        };
        loan("ITEM-GUITAR", "C-ANN", true); // returned first
        loan("ITEM-GUITAR", "C-BOB", false);
        loan("ITEM-LAMP", "C-GONE", false); // a borrower since deleted
        TagsViewController &tags = show();
        selectTag("Lent");
        QCOMPARE(shownItems(), QStringList({"guitar", "lamp", "spoon"}));
        auto corner = [&tags](int row) {
            auto *cell = qobject_cast<ZRCategoryCellView *>(tags.itemsTableView->viewAtColumn(0, row, true));
            return cell ? cell->loanTagView.data() : nullptr;
        };
        QVERIFY(corner(0) && corner(1) && corner(2));
        QVERIFY(!corner(0)->isHidden());
        QCOMPARE(corner(0)->toolTip(), QString("Item loaned to Bob"));
        QVERIFY(!corner(1)->isHidden());
        QCOMPARE(corner(1)->toolTip(), QString());
        QVERIFY(corner(2)->isHidden());
    }

    // --- The editor ------------------------------------------------------------------------------

    void editorChecksTheNameAndStoresItAsTyped()
    {
        addTag("Fragile");
        addTag(" Padded ");
        TagsViewController &tags = show();
        struct Case { const char *edit; const char *typed; const char *error; };
        const Case cases[] = {
            {nullptr, " \t ", "A tag name name cannot be empty!"},
            {nullptr, "Fragile", "A tag with the same name already exists!"},
            {"Fragile", " Padded ", "A tag with the same name already exists!"},
            {"Fragile", "Fragile", nullptr},     // its own name, unchanged
            {" Padded ", " Padded ", nullptr},   // unchanged, spaces and all
            {nullptr, "fragile", nullptr},       // another case is another name
            {nullptr, "Fragile ", nullptr},      // as is a trailing space
        };
        for (const Case &c : cases) {
            if (c.edit) {
                selectTag(QString::fromUtf8(c.edit));
                QTest::mouseClick(tags.editButtonL, Qt::LeftButton);
            } else {
                QTest::mouseClick(tags.addButtonL, Qt::LeftButton);
            }
            KAVLO_TRY_VERIFY(editor());
            const qsizetype before = model().tags.size();
            editor()->nameCtl->setText(QString::fromUtf8(c.typed));
            PostRecorder posted;
            QTest::mouseClick(editor()->saveButton, Qt::LeftButton);
            if (c.error) {
                QCOMPARE(editor()->errorLabel->text(), QString(c.error));
                QVERIFY(editor()->errorLabel->isVisible());
                QCOMPARE(model().tags.size(), before);
                QTest::mouseClick(editor()->cancelButton, Qt::LeftButton);
                KAVLO_TRY_VERIFY(!tags.editObjectPopover() || !tags.editObjectPopover()->isShown());
                continue;
            }
            // The screen closes the editor on the save.
            KAVLO_TRY_VERIFY(posted.names().contains(ZRNotification::TagRecordSave));
            QCOMPARE(posted.names().indexOf(ZRNotification::dataReFetched) < posted.names().indexOf(ZRNotification::TagRecordSave), true);
            KAVLO_TRY_VERIFY(!tags.editObjectPopover());
            QVERIFY(std::any_of(model().tags.cbegin(), model().tags.cend(),
                                [&c](const auto &tag) { return tag->name == QString::fromUtf8(c.typed); }));
            QCOMPARE(model().tags.size(), c.edit ? before : before + 1);
        }
        const ZRM_ModelPtr saved = reread();
        QVERIFY(saved);
        QCOMPARE(saved->tags.size(), 4);
    }

    void editorColoursFollowTheButtonsAndDefaultToWhite()
    {
        addTag("Strange", QString(), "#12AB34");
        addTag("Green", QString(), "GREEN");
        TagsViewController &tags = show();

        // A new tag whose colour is never touched is white.
        QTest::mouseClick(tags.addButtonL, Qt::LeftButton);
        KAVLO_TRY_VERIFY(editor());
        TagEditControl *form = editor();
        QCOMPARE(form->titleLabel->text(), QString("Add a new inventory tag"));
        QVERIFY(form->whiteButton->isChecked());
        QVERIFY(form->colorBox->isVisible());
        // Exactly one button on after each click; a click on the on button keeps it on.
        for (QToolButton *button : {form->redButton, form->pinkButton, form->pinkButton, form->whiteButton}) {
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(button->isChecked());
            const auto buttons = form->findChildren<QToolButton *>();
            QCOMPARE(std::count_if(buttons.cbegin(), buttons.cend(), [](QToolButton *b) { return b->isChecked(); }), 1);
        }
        form->colorButtonClick(form->saveButton); // anything else chooses white
        QCOMPARE(form->getColorName(), QString("WHITE"));
        form->nameCtl->setText("Plain");
        QTest::mouseClick(form->saveButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!tags.editObjectPopover());
        QCOMPARE(data().getTagFromID(model().tags.last()->ID)->hexColorString, QString("WHITE"));

        // A colour outside the eight shows no button on and is saved as white.
        selectTag("Strange");
        QTest::mouseClick(tags.editButtonL, Qt::LeftButton);
        KAVLO_TRY_VERIFY(editor());
        QCOMPARE(editor()->titleLabel->text(), QString("Edit inventory tag"));
        for (QToolButton *button : editor()->findChildren<QToolButton *>())
            QVERIFY(!button->isChecked());
        QTest::mouseClick(editor()->saveButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!tags.editObjectPopover());
        QCOMPARE(model().tags.first()->hexColorString, QString("WHITE"));

        // A known colour is shown and a new one stored.
        selectTag("Green");
        QTest::mouseClick(tags.editButtonL, Qt::LeftButton);
        KAVLO_TRY_VERIFY(editor());
        QVERIFY(editor()->greenButton->isChecked());
        // Edit again closes the editor; Add while it is open closes it too.
        QTest::mouseClick(tags.editButtonL, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!tags.editObjectPopover());
        QTest::mouseClick(tags.editButtonL, Qt::LeftButton);
        KAVLO_TRY_VERIFY(editor());
        QTest::mouseClick(editor()->orangeButton, Qt::LeftButton);
        QTest::mouseClick(editor()->saveButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!tags.editObjectPopover());
        QCOMPARE(model().tags.at(1)->hexColorString, QString("ORANGE"));
        QTest::mouseClick(tags.addButtonL, Qt::LeftButton);
        KAVLO_TRY_VERIFY(editor());
        QTest::mouseClick(tags.addButtonL, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!tags.editObjectPopover());
    }

    // Each colour button shows its tag colour, off and on alike: switched on, the green button
    // turned a dark teal, pink a hot pink and blue a deep blue, colours no tag is drawn in.
    void eachColourButtonShowsItsTagsColourWhenChosen()
    {
        const auto colours = drawTagsInTheStoresColours();
        TagsViewController &tags = show();
        QTest::mouseClick(tags.addButtonL, Qt::LeftButton);
        KAVLO_TRY_VERIFY(editor());
        TagEditControl *form = editor();
        const QList<std::pair<QToolButton *, QString>> buttons{
            {form->whiteButton, "WHITE"}, {form->redButton, "RED"},   {form->orangeButton, "ORANGE"},
            {form->yellowButton, "YELLOW"}, {form->greenButton, "GREEN"}, {form->blueButton, "BLUE"},
            {form->pinkButton, "PINK"},   {form->grayButton, "GRAY"}};
        for (const auto &[button, colour] : buttons) {
            const QColor fill = zrcolor::fromRgba(data().tagColors.value(colour));
            // Left of the middle: inside the round, clear of any mark at its centre.
            const QImage on = button->icon().pixmap(QSize(32, 32), QIcon::Normal, QIcon::On).toImage();
            QVERIFY2(kavlo::test::colorNear(on.pixelColor(on.width() * 9 / 32, on.height() / 2), fill, 24),
                     qPrintable(colour));
            if (button == form->whiteButton)
                continue; // off, white is the empty round of "no colour"
            const QImage off = button->icon().pixmap(QSize(32, 32), QIcon::Normal, QIcon::Off).toImage();
            QVERIFY2(kavlo::test::colorNear(off.pixelColor(off.width() * 9 / 32, off.height() / 2), fill, 24),
                     qPrintable(colour));
        }
    }

    // The item list's search and filter stand above its rows: Tab meets them after the items' sort
    // order and before the rows (it met them after the rows).
    void tabMeetsTheItemFilterBeforeTheItems()
    {
        TagsViewController &tags = show();
        const QList<QWidget *> reached = kavlo::test::tabWalk(&tags, tags.itemsSortOrderButton);
        QCOMPARE(reached.mid(0, 3), (QList<QWidget *>{tags.itemsSortOrderButton, tags.filterVC->searchField,
                                                       tags.filterVC->filterOnOffbtn}));
        QVERIFY(reached.indexOf(tags.itemsTableView) > 2);
    }

    // Tab walks the editor as it stands: the name, the description, the colours left to right,
    // then Cancel and Save.
    void tabWalksTheEditorTopDown()
    {
        TagsViewController &tags = show();
        QTest::mouseClick(tags.addButtonL, Qt::LeftButton);
        KAVLO_TRY_VERIFY(editor());
        TagEditControl *form = editor();
        QCOMPARE(kavlo::test::tabWalk(form, form->nameCtl),
                 (QList<QWidget *>{form->nameCtl, form->descCtl, form->whiteButton, form->redButton,
                                   form->orangeButton, form->yellowButton, form->greenButton, form->blueButton,
                                   form->pinkButton, form->grayButton, form->cancelButton, form->saveButton}));
    }

    void aFailedEditorSaveIsShownInTheEditor()
    {
        addTag("Fragile");
        QDir().mkpath(data().dataFilePath());
        TagsViewController &tags = show();
        QTest::mouseClick(tags.addButtonL, Qt::LeftButton);
        KAVLO_TRY_VERIFY(editor());
        editor()->nameCtl->setText("New");
        PostRecorder posted;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The data file could not be saved.*"));
        QTest::mouseClick(editor()->saveButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(editor()->errorLabel->isVisible());
        QVERIFY(!editor()->errorLabel->text().isEmpty());
        QVERIFY(kavlo::test::backgroundWorkDone(&tags));
        QVERIFY(!posted.names().contains(ZRNotification::TagRecordSave));
        QVERIFY(tags.editObjectPopover()->isShown());
        // The new tag stays in memory until a save writes it.
        QCOMPARE(model().tags.size(), 2);
        QTest::mouseClick(tags.addButtonL, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!tags.editObjectPopover());
        QDir(data().dataFilePath()).removeRecursively();
    }

    // --- Deleting --------------------------------------------------------------------------------

    void deletingATagChosenInTheFilterTakesItOutOfTheFilter()
    {
        const auto fragile = addTag("Fragile");
        addTag("Red");
        addTag("Big");
        addItem("vase", {fragile->ID, "TAG-RED"});
        addItem("bowl", {fragile->ID, "TAG-RED", "TAG-BIG"});
        addItem("plate", {fragile->ID});
        QSettings().setValue("TagsSearchfilterTagID", "TAG-RED,TAG-BIG");
        TagsViewController &tags = show();
        selectTag("Big");
        QCOMPARE(shownItems(), QStringList({"bowl"}));
        // Big goes: no item carries it any more, so keeping it in the filter would hide every
        // item of every tag while the box went on showing its token.
        QTest::mouseClick(tags.deleteButtonL, Qt::LeftButton);
        QTest::mouseClick(question()->okButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(&tags));
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        selectTag("Fragile");
        QCOMPARE(shownItems(), QStringList({"bowl", "vase"}));
        QCOMPARE(tags.filterVC->tokenFieldArray, QStringList({"Red"}));
        QCOMPARE(QSettings().value("TagsSearchfilterTagID").toString(), QString("TAG-RED"));
    }

    // A tag chosen in the filter and edited here: its token went on showing the old name (and,
    // matched by name, lost the tag's colour at its next drawing).
    void aTagChosenInTheFilterAndEditedShowsItsNewNameAndColourInItsToken()
    {
        const auto fragile = addTag("Fragile", QString(), "RED");
        addTag("Big");
        addItem("vase", {fragile->ID, "TAG-BIG"});
        QSettings().setValue("TagsSearchfilterTagID", "TAG-FRAGILE");
        const auto colours = drawTagsInTheStoresColours();
        TagsViewController &tags = show();
        TKNTokenField *tokens = tags.filterVC->filterTokenField;
        QCOMPARE(tokens->objectValue(), QStringList({"Fragile"}));

        selectTag("Fragile");
        QTest::mouseClick(tags.editButtonL, Qt::LeftButton);
        KAVLO_TRY_VERIFY(editor());
        editor()->nameCtl->setText("Breakable");
        QTest::mouseClick(editor()->greenButton, Qt::LeftButton);
        QTest::mouseClick(editor()->saveButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!tags.editObjectPopover());
        QVERIFY(kavlo::test::backgroundWorkDone(&tags));

        QCOMPARE(tokens->objectValue(), QStringList({"Breakable"}));
        QCOMPARE(tokens->tokenFieldCell("Breakable").fillColor, TKNTokenField::tagColor("GREEN"));
        selectTag("Big");
        QCOMPARE(shownItems(), QStringList({"vase"}));
    }

    // The item editor opened from the item list stays open while tags change beside it. Its menu
    // offered a renamed tag by its old name, and that entry made a token with no tag behind it,
    // which the save dropped: the user saw the tag on the item and it was not stored.
    void anItemEditorOpenWhileTagsChangeOffersThemAsTheyAreNow()
    {
        addTag("Camping");
        addTag("Fragile");
        addTag("Winter");
        const auto tent = addItem("tent", {"TAG-CAMPING", "TAG-WINTER"});
        TagsViewController &tags = show();
        selectTag("Camping");
        clickRow(tags.itemsTableView, 0);
        tags.editItemMenu->trigger();
        auto *itemEditor = kavlo::test::contentOf<EditAssetCategoryViewController>(tags.editItemPopover());
        QVERIFY(itemEditor);
        QCOMPARE(itemEditor->tokenField->objectValue(), QStringList({"Camping", "Winter"}));

        selectTag("Fragile");
        QTest::mouseClick(tags.editButtonL, Qt::LeftButton);
        KAVLO_TRY_VERIFY(editor());
        editor()->nameCtl->setText("Glass");
        QTest::mouseClick(editor()->saveButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!tags.editObjectPopover());
        QVERIFY(kavlo::test::backgroundWorkDone(&tags));
        selectTag("Winter");
        QTest::mouseClick(tags.deleteButtonL, Qt::LeftButton);
        QTest::mouseClick(question()->okButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(&tags));
        KAVLO_TRY_VERIFY(!tags.askDeletePopover()->isShown());

        QVERIFY(tags.editItemPopover() && tags.editItemPopover()->isShown());
        QComboBox *menu = itemEditor->tokenNamesPopup;
        QStringList offered;
        for (int i = 0; i < menu->count(); ++i)
            offered << menu->itemText(i);
        QCOMPARE(offered, QStringList({"Camping", "Glass"}));
        // The deleted tag's token goes, as the save would drop it.
        QCOMPARE(itemEditor->tokenField->objectValue(), QStringList({"Camping"}));
        menu->setFocus();
        QTest::keyClick(menu, Qt::Key_End);
        QCOMPARE(menu->currentText(), QString("Glass"));
        QTest::mouseClick(itemEditor->addTokenButton, Qt::LeftButton);
        QCOMPARE(itemEditor->tokenField->objectValue(), QStringList({"Camping", "Glass"}));

        PostRecorder posted;
        QTest::mouseClick(itemEditor->saveButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(posted.names().contains(ZRNotification::AssetCategorySave));
        QCOMPARE(QStringList(tent->tags), QStringList({"TAG-CAMPING", "TAG-FRAGILE"}));
        const ZRM_ModelPtr saved = reread();
        QVERIFY(saved);
        QCOMPARE(QStringList(saved->assetscat.first()->tags), QStringList({"TAG-CAMPING", "TAG-FRAGILE"}));
    }

    void deletingATagRemovesItsIDFromEveryItemInTheDataFile()
    {
        const auto fragile = addTag("Fragile");
        const auto other = addTag("Other");
        addItem("vase", {fragile->ID, "TAG-OTHER"});
        addItem("bowl", {fragile->ID});
        addItem("spoon", {"TAG-OTHER"});
        TagsViewController &tags = show();
        selectTag("Fragile");
        QCOMPARE(shownItems().size(), 2);
        QTest::mouseClick(tags.deleteButtonL, Qt::LeftButton);
        QVERIFY(tags.askDeletePopover()->isShown());
        QVERIFY(dynamic_cast<TagAskDeleteControl *>(question()));
        QCOMPARE(question()->itemNameCtl->text(), QString("Fragile"));
        PostRecorder posted;
        QTest::mouseClick(question()->okButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(posted.names().contains(ZRNotification::dataReFetched));
        // The question fades out while the save runs: either may end first.
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        QCOMPARE(shownTags(), QStringList({"Other"}));
        QCOMPARE(shownItems(), QStringList());
        const ZRM_ModelPtr saved = reread();
        QVERIFY(saved);
        QCOMPARE(saved->tags.size(), 1);
        for (const auto &item : saved->assetscat) {
            QVERIFY(!item->tags.contains(fragile->ID));
            QCOMPARE(item->tags.contains("TAG-OTHER"), item->Name != "bowl");
        }

        // Then the Delete key asks for the next tag, whose items show coloured tokens, and the
        // question is closed without OK. Its close finishes only as the screen goes: that must
        // leave the tag as it was, held by the data set and here alone.
        selectTag("Other");
        QCOMPARE(shownItems(), QStringList({"spoon", "vase"}));
        tags.deleteSelectionFromTableView(tags.mainTableView);
        QVERIFY(tags.askDeletePopover()->isShown());
        QCOMPARE(question()->itemNameCtl->text(), QString("Other"));
        tags.askDeletePopover()->close();
        m_screen.reset();
        QCoreApplication::processEvents();
        QCOMPARE(other.use_count(), 2);
    }

    void aFailedSaveAfterADeleteIsShownAndClaimsNothing()
    {
        addTag("Fragile");
        TagsViewController &tags = show();
        selectTag("Fragile");
        QTest::mouseClick(tags.deleteButtonL, Qt::LeftButton);
        checkFailedSaveIsShown(tags, [this] { QTest::mouseClick(question()->okButton, Qt::LeftButton); }, true);
        QCOMPARE(tags.mainTableView->numberOfRows(), 1);
        QCOMPARE(model().tags.size(), 1);
    }

    // --- In the shell ----------------------------------------------------------------------------

    void theTagsSectionInTheShellWithTheSampleData()
    {
        resetShell();
        QVERIFY(!m_store->getTrialApplicationData().has_value());
        AppDelegate &shell = launch();
        auto *tags = showSectionWithMostItems<TagsViewController>(shell, &ZRMainWindow::sbTagsBtn);
        QVERIFY(tags);
        QVERIFY(tags->background()->RecordSelected());
        QVERIFY(saveShot(shell.window(), "tags_screen.png"));

        QTest::mouseClick(tags->editButtonL, Qt::LeftButton);
        KAVLO_TRY_VERIFY(tags->editObjectPopover() && tags->editObjectPopover()->isShown());
        QVERIFY(saveShot(tags->editObjectPopover()->contentViewController()->window(), "tag_editor.png"));
        tags->editObjectPopover()->close();
        shell.applicationWillTerminate();
        dropShell();
    }
};

KAVLO_TEST_MAIN(TagsTest)
#include "tst_Tags.moc"
