// The Items screen with its detail panel and tabs in place: the selected item fills the panel and
// its tabs, the tabs' selections switch the screen's own commands, and the value history opens
// and closes from the panel. A picture of the screen is saved (in KAVLO_SCREENSHOT_DIR when set).

#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "Model/ZRDateUtilities.h"
#include "Model/ZRShownText.h"
#include "SnapshotRecords.h"
#include "TestImages.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Inventory/EditAssetCategoryViewController.h"
#include "ViewControllers/Inventory/InventoryViewController.h"
#include "ViewControllers/Inventory/ZRCategoryLogsController.h"
#include "ViewControllers/Inventory/ZRDocumentPanelView.h"
#include "ViewControllers/Inventory/ZRInventoryFilterBox.h"
#include "ViewControllers/Inventory/ZRItemDetailPanel.h"
#include "ViewControllers/Inventory/ZRItemDetailsView.h"
#include "ViewControllers/Inventory/ZRItemTableView.h"
#include "Views/CustomizableTabView.h"
#include "Views/HoverTableView.h"
#include "Views/KWTPopover.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRNoiseGradientView.h"
#include "Views/ZRThumbnailCache.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QDir>
#include <QPainter>
#include <QSettings>
#include <QTextDocument>
#include <QtTest>

namespace {

ZRData &store()
{
    return ZRData::shared();
}

QImage picture(const QColor &colour, int width, int height)
{
    return kavlo::test::shapesOnLighterGround(colour, QSize(width, height), 160, [=](QPainter &painter) {
        painter.drawRoundedRect(QRectF(width * 0.2, height * 0.25, width * 0.6, height * 0.5), 12, 12);
    });
}

} // namespace

class TestInventoryDetails : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<InventoryViewController> m_screen;
    QV_InventoryItemPtr m_kettle;
    QV_InventoryItemPtr m_bike;

    // The Items screen made anew, as at a start, shown at a size that holds the details and tabs.
    bool openScreen()
    {
        m_screen = std::make_unique<InventoryViewController>(store());
        m_screen->resize(1280, 820);
        m_screen->show();
        return QTest::qWaitForWindowExposed(m_screen.get());
    }

    void clickRow(QTableView *table, int row)
    {
        const QRect rect = table->visualRect(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(40, rect.center().y()));
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ZRClock::setNow(zrdate::dateWithYear(2024, 6, 15, 9, 0));
        QSettings().clear();
        store().appData = std::make_shared<ZRM_Model>();
        ZRM_Model &model = *store().appData;
        model.assetscat.makePresent();
        model.zrLogArray.makePresent();
        model.weightUnit = QStringLiteral("kg");
        QDir().mkpath(store().dataFolder());

        m_bike = store().insertNewAssetCategory(QStringLiteral("Bicycle"), QStringLiteral("City bike, 7 gears"));
        m_bike->sortOrder = 1;
        m_kettle = store().insertNewAssetCategory(QStringLiteral("Kettle"), QStringLiteral("Stainless steel, 1.7 l"));
        m_kettle->sortOrder = 2;
        m_bike->make = QStringLiteral("Gazelle");
        m_bike->purchasePrice = 899;
        m_bike->purchaseTS = zrdate::dateWithYear(2021, 5, 8);
        m_bike->weight = 17.5;
        m_bike->warrantyTerm = 60;
        m_bike->trackValues = true;

        auto document = store().insertNewInventoryDocument(QStringLiteral("Bicycle photo"), QString(),
                                                           store().dataFolder() + QStringLiteral("/B1.jpg"),
                                                           store().dataFolder() + QStringLiteral("/B1_t.jpg"),
                                                           zrdate::dateWithYear(2021, 5, 9));
        document->itemID = m_bike->ID;
        document->type = 0;
        QVERIFY(picture(QColor(40, 120, 90), 900, 600).save(document->path));
        QVERIFY(picture(QColor(40, 120, 90), 229, 153).save(document->thumbnail));
        m_bike->PrimaryDocumentID = document->ID;

        store().insertNewJournal(QStringLiteral("New tyres"), QString(), zrdate::dateWithYear(2023, 4, 2), m_bike->ID, 10);
        store().insertNewJournal(QStringLiteral("Bell"), QString(), zrdate::dateWithYear(2023, 6, 1), m_bike->ID, 2.5);
        auto loan = std::make_shared<ZRM_Loan>();
        loan->ID = ZRData::GetUUID();
        loan->itemID = m_bike->ID;
        loan->name = QStringLiteral("Neighbour");
        loan->loanDate = zrdate::dateWithYear(2024, 6, 1);
        model.loans.append(loan);
        auto event = store().insertNewEvent(QStringLiteral("Service"), QString(), zrdate::dateWithYear(2022, 3, 1), m_bike->ID);
        event->repeats = true;
        event->repeatPeriod = 1;

        auto log = store().insertNewZRLog();
        log->year = 2024;
        log->month = 1;
        kavlo::test::setItemValues(*log, {{m_bike->ID, 700}});

        QVERIFY(openScreen());
        QCoreApplication::processEvents();
    }

    void cleanupTestCase()
    {
        m_screen.reset();
        ZRThumbnailCache::shared().waitForDone();
        ZRClock::reset();
    }

    void theSelectedItemFillsThePanelAndTheTabs()
    {
        InventoryViewController &items = *m_screen;
        KAVLO_TRY_COMPARE(items.selectedInventoryItem, m_bike);
        ZRItemDetailPanel *panel = items.itemDetails->detailPanel;
        QCOMPARE(panel->nameCtl->text(), QStringLiteral("Bicycle"));
        QCOMPARE(panel->weightLabel->text(), QStringLiteral("17.5 kg"));
        QCOMPARE(panel->warrantyTermCtl->text(), QStringLiteral("60 month(s)"));
        QVERIFY(items.editButton->isVisible());

        ZRItemTabsView *tabs = items.itemDetails->tabs;
        QCOMPARE(items.journalTable->model()->rowCount(), 2);
        QCOMPARE(tabs->totalJournalAmountPaid->text(), QStringLiteral("Total amount paid:    ") + zrtabtexts::moneyText(12.5));
        QCOMPARE(items.documentListTable->model()->rowCount(), 1);
        KAVLO_TRY_VERIFY(tabs->documentPanel->hasPreview());
        QVERIFY(items.editButtonD->isEnabled());
        QVERIFY(!items.editButtonJ->isEnabled());

        // The screen's command bars and sort controls sit in the tabs' pages.
        QVERIFY(items.journalTabView->isAncestorOf(items.buttonViewJ));
        QVERIFY(items.docTabView->isAncestorOf(items.documentSortOrderButton));

        items.mainInventoryTabView->selectTabViewItemWithIdentifier(QStringLiteral("journalTabView"));
        clickRow(items.journalTable, 0);
        QVERIFY(items.editButtonJ->isEnabled());
        QVERIFY(items.deleteButtonJ->isEnabled());

        items.mainInventoryTabView->selectTabViewItemWithIdentifier(QStringLiteral("loanTabView"));
        QCoreApplication::processEvents();
        QVERIFY(!items.loanEditMenu->isEnabled());
        clickRow(items.loanTable, 0);
        QVERIFY(items.loanEditMenu->isEnabled());
        QVERIFY(items.editButtonL->isEnabled());

        items.mainInventoryTabView->selectTabViewItemWithIdentifier(QStringLiteral("docTabView"));
        QCoreApplication::processEvents();
        QVERIFY(items.editButtonD->isEnabled());
        QVERIFY(kavlo::test::saveShot(m_screen.get(), QStringLiteral("kavlo-items-screen-details.png")));

        // Another item: its own (empty) records, and the tab commands go off again.
        clickRow(items.tableViewA, 1);
        QCOMPARE(items.selectedInventoryItem, m_kettle);
        QCOMPARE(panel->nameCtl->text(), QStringLiteral("Kettle"));
        QCOMPARE(items.journalTable->model()->rowCount(), 0);
        QVERIFY(!items.editButtonJ->isEnabled());
        QVERIFY(!items.editButtonD->isEnabled());
        QVERIFY(!tabs->documentPanel->hasPreview());
    }

    void valueHistoryOpensAndClosesFromThePanel()
    {
        InventoryViewController &items = *m_screen;
        clickRow(items.tableViewA, 0);
        QCOMPARE(items.selectedInventoryItem, m_bike);
        ZRImageButton *history = items.itemDetails->detailPanel->assetLogsButton;
        QTest::mouseClick(history, Qt::LeftButton);
        QVERIFY(items.categoryLogPopover());
        KAVLO_TRY_VERIFY(items.categoryLogPopover()->isShown());
        QTest::mouseClick(history, Qt::LeftButton);
        QVERIFY(!items.categoryLogPopover());

        // A value recorded since: the next opening is a new popover that reads the values afresh,
        // newest snapshot first.
        auto log = std::make_shared<ZRM_ZRLog>();
        log->year = 2024;
        log->month = 6;
        kavlo::test::setItemValues(*log, {{m_bike->ID, 650}});
        store().appData->zrLogArray.prepend(log);
        QTest::mouseClick(history, Qt::LeftButton);
        QPointer<KWTPopover> reopened = items.categoryLogPopover();
        QVERIFY(reopened);
        KAVLO_TRY_VERIFY(reopened->isShown());
        auto *logs = qobject_cast<ZRCategoryLogsController *>(reopened->contentViewController());
        QVERIFY(logs);
        QCOMPARE(logs->categoryNameLbl->text(), QStringLiteral("Bicycle"));
        QCOMPARE(logs->tableView->numberOfRows(), 2);
        auto *newest = qobject_cast<CatLogCellView *>(logs->tableView->viewAtColumn(0, 0, true));
        QVERIFY(newest);
        QCOMPARE(newest->logDate->text(), QStringLiteral("June 2024"));
        QCOMPARE(newest->logAmount->text(), QStringLiteral("$650"));

        // Closed from outside (its own close button), the next choice opens it again.
        QTest::mouseClick(logs->closeButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!reopened || !reopened->isShown());
        QTest::mouseClick(history, Qt::LeftButton);
        QVERIFY(items.categoryLogPopover());
        KAVLO_TRY_VERIFY(items.categoryLogPopover()->isShown());
        QTest::mouseClick(history, Qt::LeftButton);
        QVERIFY(!items.categoryLogPopover());
    }

    void aLongDescriptionAndNoteScrollWithTheTabsBelowThem()
    {
        // Some paragraphs of a manual, pasted or sent by the phone: the panel stays at the top
        // with the whole text, and the tabs below it keep their room; the details scroll.
        const QString paragraph = QStringLiteral("Check the chain and the brakes before every ride. ").repeated(10) + QLatin1Char('\n');
        const int panelTop = m_screen->itemDetails->detailPanel->mapTo(m_screen.get(), QPoint()).y();
        for (int paragraphs : {3, 60}) {
            m_bike->desc = paragraph.repeated(paragraphs);
            m_bike->notes = paragraph.repeated(paragraphs);
            // The screen opening on the item, as at a start.
            QVERIFY(openScreen());
            KAVLO_TRY_COMPARE(m_screen->selectedInventoryItem, m_bike);
            QCoreApplication::processEvents();

            ZRItemDetailPanel *panel = m_screen->itemDetails->detailPanel;
            ZRItemTabsView *tabs = m_screen->itemDetails->tabs;
            QCOMPARE(panel->mapTo(m_screen.get(), QPoint()).y(), panelTop);
            QCOMPARE(panel->height(), panel->heightForWidth(panel->width()));
            QVERIFY2(tabs->height() >= 300, qPrintable(QString::number(tabs->height())));
            QVERIFY(tabs->geometry().top() >= panel->geometry().bottom());
        }
    }

    // Letters typed in the search that keep a selected item with a long description show it
    // again: its text was emptied and set anew, so laid out again, for a second per letter with
    // a description of megabytes. The same text now stays as it was laid out.
    void aLongDescriptionShownAgainIsNotLaidOutAgain()
    {
        m_bike->desc = QStringLiteral("Check the chain and the brakes before every ride.\n").repeated(400);
        QVERIFY(openScreen());
        KAVLO_TRY_COMPARE(m_screen->selectedInventoryItem, m_bike);
        QCoreApplication::processEvents();
        QLabel *description = m_screen->itemDetails->detailPanel->descriptionCtl;
        auto *document = description->findChild<QTextDocument *>();
        QVERIFY(document);
        int layouts = 0;
        const auto counting = connect(document->documentLayout(), &QAbstractTextDocumentLayout::update, this,
                                      [&layouts] { ++layouts; });
        QTest::keyClicks(m_screen->itemFilterBox->searchField, QStringLiteral("bic"));
        KAVLO_TRY_COMPARE(m_screen->itemFilterBox->searchField->text(), QStringLiteral("bic"));
        QCoreApplication::processEvents();
        m_screen->repaint();
        disconnect(counting);
        QCOMPARE(m_screen->selectedInventoryItem, m_bike);
        QCOMPARE(description->text(), m_bike->desc);
        QCOMPARE(layouts, 0);
        m_screen->itemFilterBox->searchField->clear();
    }

    void aWordLongerThanThePaneWrapsInsideIt()
    {
        // A pasted web address, a serial code, a name made of one long word: the details stay as
        // wide as the pane, so the ends of the texts can be read.
        const QString code = QStringLiteral("SN-") + QStringLiteral("7F3A9C21").repeated(60);
        m_bike->Name = QStringLiteral("Bike") + QStringLiteral("Carbon").repeated(40);
        m_bike->desc = QStringLiteral("Manual: https://example.com/manuals/") + QStringLiteral("r7x").repeated(150);
        m_bike->notes = QStringLiteral("Frame number ") + code + QStringLiteral(" under the saddle");
        QVERIFY(openScreen());
        KAVLO_TRY_COMPARE(m_screen->selectedInventoryItem, m_bike);
        QCoreApplication::processEvents();

        ZRItemDetailPanel *panel = m_screen->itemDetails->detailPanel;
        const QWidget *pane = panel->parentWidget();
        QVERIFY2(panel->width() <= pane->width(), qPrintable(QStringLiteral("%1 > %2").arg(panel->width()).arg(pane->width())));
        for (QLabel *text : {panel->nameCtl.data(), panel->descriptionCtl.data(), panel->noteCtl.data()}) {
            const QRect inPane(text->mapTo(pane, QPoint()), text->size());
            QVERIFY2(inPane.right() < pane->width(), qPrintable(text->objectName()));
            QVERIFY2(text->height() >= text->heightForWidth(text->width()), qPrintable(text->objectName()));
            // Its longest line within it.
            const auto *document = text->findChild<QTextDocument *>();
            QVERIFY(document);
            QVERIFY2(document->idealWidth() <= text->width(),
                     qPrintable(QStringLiteral("%1: %2 > %3").arg(text->objectName()).arg(document->idealWidth()).arg(text->width())));
        }
        QCOMPARE(panel->height(), panel->heightForWidth(panel->width()));
        QCOMPARE(panel->nameCtl->text(), m_bike->Name);
        QCOMPARE(panel->noteCtl->text(), m_bike->notes);
    }

    // A text of 100,000 letters (a manual pasted into the wrong field, or sent by the phone): the
    // one-line fields are handed its start, ending in "…", and show what they showed with the
    // whole text; the wrapped name keeps it whole to be selected and copied. The editor gets the
    // whole text and a save keeps it as it was; an ordinary text's fields are as before.
    void aVeryLongTextShowsItsStartInOneLineFieldsAndStaysWhole()
    {
        const QString before[] = {m_bike->Name, m_bike->make, m_bike->serialNumber};
        const QString text = QStringLiteral("Frame 58 cm, \U0001F6B2 gears 7;\n").repeated(3500);
        m_bike->Name = text;
        m_bike->make = text;
        m_bike->serialNumber = text;
        QVERIFY(openScreen());
        KAVLO_TRY_COMPARE(m_screen->selectedInventoryItem, m_bike);
        QCoreApplication::processEvents();

        const QString start = zrstring::shownInLine(text);
        QVERIFY(start.size() <= zrstring::kMostShownInLine + 1);
        QVERIFY(start.endsWith(QChar(0x2026)));
        QVERIFY(text.startsWith(start.chopped(1)));
        auto *bikeRow = qobject_cast<ZRCategoryCellView *>(m_screen->tableViewA->viewAtColumn(0, 0, false));
        auto *kettleRow = qobject_cast<ZRCategoryCellView *>(m_screen->tableViewA->viewAtColumn(0, 1, false));
        QVERIFY(bikeRow && kettleRow);
        QCOMPARE(bikeRow->nameField->text(), start);
        QCOMPARE(bikeRow->descField->text(), start); // the make, with no model
        QCOMPARE(kettleRow->nameField->text(), QStringLiteral("Kettle"));
        ZRItemDetailPanel *panel = m_screen->itemDetails->detailPanel;
        QCOMPARE(panel->serialCtl->text(), start);
        QCOMPARE(panel->makeCtl->text(), start);
        QCOMPARE(panel->nameCtl->text(), text);
        // Cut at its width, a field shows the same start of the whole text as of what it holds.
        const QFontMetrics metrics = panel->makeCtl->fontMetrics();
        const int width = panel->makeCtl->contentsRect().width();
        QCOMPARE(metrics.elidedText(ZRCellLabel::oneLine(start), Qt::ElideRight, width),
                 metrics.elidedText(ZRCellLabel::oneLine(text), Qt::ElideRight, width));

        QTest::mouseClick(m_screen->editButton, Qt::LeftButton);
        auto *editor = kavlo::test::contentOf<EditAssetCategoryViewController>(m_screen->KWTEditCategoryPopover());
        QVERIFY(editor);
        QCOMPARE(editor->categoryNameCtl->text(), text);
        QCOMPARE(editor->make->text(), text);
        QCOMPARE(editor->serialNumber->text(), text);
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!m_screen->KWTEditCategoryPopover() || !m_screen->KWTEditCategoryPopover()->isShown());
        const QV_InventoryItemPtr saved = store().getInventoryFromID(m_bike->ID);
        QVERIFY(saved);
        QCOMPARE(saved->Name, text);
        QCOMPARE(saved->make, text);
        QCOMPARE(saved->serialNumber, text);

        m_bike->Name = before[0];
        m_bike->make = before[1];
        m_bike->serialNumber = before[2];
    }
};

KAVLO_TEST_MAIN(TestInventoryDetails)
#include "tst_InventoryDetails.moc"
