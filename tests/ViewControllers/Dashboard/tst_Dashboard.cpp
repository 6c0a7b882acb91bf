// The dashboard on a store of its own, driven through its controls: the total line, the
// dividers, the events list (order, looks, acknowledging, hiding, deleting with its
// confirmation), the warranty window, the loans list and its return command, the item commands,
// and failed saves.

#include "App/ZRHourlyEventTimer.h"
#include "Imaging/ZRContactPhoto.h"
#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRNotificationNames.h"
#include "PostRecorder.h"
#include "ScreenFixture.h"
#include "SnapshotRecords.h"
#include "TestImages.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "TextFit.h"
#include "ViewControllers/Activity/EditEventsCtl.h"
#include "ViewControllers/Charts/BigPieChartViewController.h"
#include "ViewControllers/Charts/LineChartViewController.h"
#include "ViewControllers/Charts/TalvexGraphHost.h"
#include "ViewControllers/Dashboard/DashboardController2.h"
#include "ViewControllers/Inventory/EditAssetCategoryViewController.h"
#include "ViewControllers/Inventory/ZRInventoryImages.h"
#include "Views/CustomizableTabView.h"
#include "Views/DXAvatarImageView.h"
#include "Views/EventsCellView.h"
#include "Views/HoverTableView.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTMessagePopovers.h"
#include "Views/KWTPopover.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRImages.h"
#include "Views/ZRThumbnailCache.h"

#include <QCheckBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

class TestDashboard : public kavlo::test::ScreenTest
{
    Q_OBJECT

    int m_folders = 0;
    QStringList m_withdrawn;

    static QDateTime at(int year, int month, int day, int hour = 0)
    {
        return QDateTime(QDate(year, month, day), QTime(hour, 0));
    }

    QV_InventoryItemPtr addItem(const QString &name, double price)
    {
        auto item = store().insertNewAssetCategory(name, QString());
        item->purchasePrice = price;
        return item;
    }

    ZRM_EventPtr addEvent(const QString &name, const QDateTime &date, const QString &itemID = QString())
    {
        return store().insertNewEvent(name, QString(), date, itemID);
    }

    ZRM_LoanPtr addLoan(const QV_InventoryItemPtr &item, const QDateTime &loaned)
    {
        auto loan = store().insertNewLoan(QString(), QString(), loaned, item ? item->ID : QString(), ZRNumber());
        loan->loanDate = loaned;
        return loan;
    }

    // An item with a year's warranty ending at midnight of `end`.
    QV_InventoryItemPtr addWarrantyEnding(const QString &name, const QDate &end)
    {
        auto item = addItem(name, 1);
        item->purchaseTS = QDateTime(end.addYears(-1), QTime(0, 0));
        item->warrantyTerm = 12;
        return item;
    }

    // The data file writes flags as 0 and 1.
    static bool flag(const QJsonValue &value) { return value.toVariant().toBool(); }

    std::unique_ptr<DashboardController2> makeDashboard()
    {
        return kavlo::test::shownScreen<DashboardController2>(QSize(1300, 860), store());
    }

    static QStringList eventNames(DashboardController2 &dashboard)
    {
        QStringList names;
        for (int row = 0; row < dashboard.eventsTable->numberOfRows(); ++row)
            if (auto *cell = qobject_cast<EventsCellView *>(dashboard.eventsTable->viewAtColumn(0, row, true)))
                names << cell->nameField->text();
        return names;
    }

    static EventsCellView *eventCell(DashboardController2 &dashboard, int row)
    {
        return qobject_cast<EventsCellView *>(dashboard.eventsTable->viewAtColumn(0, row, true));
    }

    static QColor textColor(QLabel *label) { return label->palette().color(QPalette::WindowText); }

    // Whether the label's text is drawn on screen in that colour (a letter's inner pixels).
    static bool drawnIn(QLabel *label, const QColor &colour)
    {
        return kavlo::test::showsColour(label->grab().toImage(), colour, 3);
    }

    // The text of the message popover on screen, if one shows.
    static QString shownMessage()
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible() && qobject_cast<KWTPopoverWindow *>(window))
                if (auto *alert = window->findChild<SimpleAlertViewController *>())
                    return alert->alertCtl->text();
        return QString();
    }

    // The save path fails: a folder stands where the data file goes.
    void breakTheDataFile() { QVERIFY(QDir().mkpath(store().dataFilePath())); }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(m_root.isValid());
    }

    void init()
    {
        QSettings().clear();
        ZRClock::setNow(at(2024, 3, 1, 12));
        const QString folder = m_root.path() + QStringLiteral("/kavlo-") + QString::number(++m_folders);
        QVERIFY(kavlo::test::openStore(m_store, folder));
        m_withdrawn.clear();
        store().setReminderWithdrawer([this](const QStringList &eventIDs) { m_withdrawn << eventIDs; });
    }

    void cleanup()
    {
        QVERIFY(kavlo::test::backgroundWorkDone(QApplication::activeWindow()));
        kavlo::test::closeStore(m_store);
        ZRClock::reset();
    }

    // --- Total line and frame ------------------------------------------------------------------

    void theTotalLineShowsTheNewestValuesAndOnlyTheAmountIsStyled()
    {
        auto camera = addItem(QStringLiteral("Camera"), 1000);
        addItem(QStringLiteral("Lamp"), 50);
        auto log = store().insertNewZRLog();
        log->year = 2024;
        log->month = 2;
        kavlo::test::setItemValues(*log, {{camera->ID, 800}, {QStringLiteral("DELETED-ITEM"), 5000}});

        auto dashboard = makeDashboard();
        QVERIFY(dashboard);
        QCOMPARE(dashboard->totalAssets(), 850.0);
        QCOMPARE(dashboard->totalItems(), 2);

        QTextDocument shown;
        shown.setHtml(dashboard->CurrentInventoryValue->text());
        QCOMPARE(shown.toPlainText(), QStringLiteral("$850 (for 2 items)"));
        QVERIFY(dashboard->CurrentInventoryValue->alignment() & Qt::AlignHCenter);
        const QTextBlock block = shown.firstBlock();
        bool sawAmount = false, sawRest = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (fragment.text() == QStringLiteral("$850")) {
                sawAmount = true;
                QCOMPARE(format.foreground().color(), QColor(0xff, 0xaa, 0x00));
                QCOMPARE(format.fontWeight(), int(QFont::Bold));
                QCOMPARE(format.font().pixelSize(), 27);
            } else {
                sawRest = true;
                QVERIFY(!format.hasProperty(QTextFormat::ForegroundBrush));
                QVERIFY(!format.hasProperty(QTextFormat::FontWeight));
            }
        }
        QVERIFY(sawAmount && sawRest);

        // A new item counts with its price after the next refresh; a negative total in parentheses.
        addItem(QStringLiteral("Debt"), -2000);
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        shown.setHtml(dashboard->CurrentInventoryValue->text());
        QCOMPARE(shown.toPlainText(), QStringLiteral("($1,150) (for 3 items)"));

        // Both charts fill their areas and show the newest snapshot.
        QCOMPARE(dashboard->lineChartVC->parentWidget(), dashboard->customChartView);
        QCOMPARE(dashboard->bigPieChartViewController->parentWidget(), dashboard->customPieChartView);
        for (QWidget *chart : {static_cast<QWidget *>(dashboard->lineChartVC),
                               static_cast<QWidget *>(dashboard->bigPieChartViewController)}) {
            QVERIFY(chart->isVisible());
            QCOMPARE(chart->geometry(), chart->parentWidget()->rect());
        }
        QCOMPARE(dashboard->bigPieChartViewController->originalLogItem(), log);
    }

    void dividersKeepTheirLimitsAndReturnOnEveryShowing()
    {
        auto dashboard = makeDashboard();
        QVERIFY(dashboard);
        QCOMPARE(dashboard->horizontalSplitView->sizes().at(0), 250);
        QCOMPARE(dashboard->itemSplit->sizes().at(0), 100);
        QVERIFY(dashboard->topVerticalSplit->sizes().at(0) >= 380);
        QVERIFY(!dashboard->itemSplit->handle(1)->isEnabled());

        const int width = dashboard->horizontalSplitView->width();
        dashboard->horizontalSplitView->setSizes({20, width - 20});
        QCOMPARE(dashboard->horizontalSplitView->sizes().at(0), 100);
        const int height = dashboard->topVerticalSplit->height();
        dashboard->topVerticalSplit->setSizes({100, height - 100});
        QCOMPARE(dashboard->topVerticalSplit->sizes().at(0), 380);
        dashboard->horizontalSplitView->setSizes({400, width - 400});
        QCOMPARE(dashboard->horizontalSplitView->sizes().at(0), 400);

        dashboard->hide();
        dashboard->show();
        QCOMPARE(dashboard->horizontalSplitView->sizes().at(0), 250);

        QCOMPARE(DashboardController2::minimumDividerCoordinate("itemSplit"), 100);
        QCOMPARE(DashboardController2::maximumDividerCoordinate("itemSplit"), std::optional<int>(100));
        QCOMPARE(DashboardController2::maximumDividerCoordinate("horizontalSplitView"), std::nullopt);
    }

    // Every save posts "dataReFetched": a pie behind another screen is left as it was (at 100,000
    // items making it again froze each save on the Items screen for half a second) and is made at
    // its next showing, once, from the data set as it is then, however many changes came
    // meanwhile. Shown, it follows a change at once; its data read while hidden is brought up to
    // date first.
    void thePieBehindAnotherScreenIsMadeAtItsNextShowing()
    {
        auto camera = addItem(QStringLiteral("Camera"), 0);
        auto lamp = addItem(QStringLiteral("Lamp"), 0);
        auto desk = addItem(QStringLiteral("Desk"), 0);
        auto january = kavlo::test::makeSnapshot(2024, 1, 900, 0, {{camera->ID, 600}, {lamp->ID, 300}});
        store().sortZRArray(QList<ZRM_ZRLogPtr>{january});
        auto dashboard = makeDashboard();
        QVERIFY(dashboard);
        BigPieChartViewController *pie = dashboard->bigPieChartViewController;
        const TalvexGraphHost *host = pie->hostViewA;
        const auto shown = [host] {
            QStringList slices;
            for (int i = 0; i < host->slices().size(); ++i)
                slices << QStringLiteral("%1 %2").arg(host->slices().at(i).value).arg(host->labelOf(i));
            return slices;
        };
        const QStringList inJanuary{QStringLiteral("600 $600-Camera"), QStringLiteral("300 $300-Lamp")};
        QCOMPARE(shown(), inJanuary);

        // Behind another screen: a newer snapshot, a value changed in it, an item renamed.
        dashboard->hide();
        auto february =
            kavlo::test::makeSnapshot(2024, 2, 1000, 0, {{camera->ID, 500}, {lamp->ID, 300}, {desk->ID, 200}});
        store().sortZRArray(QList<ZRM_ZRLogPtr>{january, february});
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        february->assetLogs.first()->value = 450;
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        lamp->Name = QStringLiteral("Desk lamp");
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(shown(), inJanuary);

        dashboard->show();
        const QStringList inFebruary{QStringLiteral("450 $450-Camera"), QStringLiteral("300 $300-Desk lamp"),
                                     QStringLiteral("200 $200-Desk")};
        QCOMPARE(shown(), inFebruary);
        QCOMPARE(pie->originalLogItem(), february);
        // Shown again with nothing changed, it is not made again.
        const TalvexGraphHost::Slice *made = host->slices().constData();
        dashboard->hide();
        dashboard->show();
        QCOMPARE(host->slices().constData(), made);

        // Shown, a change shows at once.
        february->assetLogs.last()->value = 0;
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(shown(), inFebruary.first(2));

        // Hidden, what is read of it is the data set as it is.
        dashboard->hide();
        store().sortZRArray(QList<ZRM_ZRLogPtr>{january});
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(pie->originalLogItem(), january);
        QCOMPARE(pie->numberOfRecords(), 2);
        QCOMPARE(shown(), QStringList({QStringLiteral("600 $600-Camera"), QStringLiteral("300 $300-Desk lamp")}));
    }

    // --- Events -------------------------------------------------------------------------------------

    void eventsAreListedSoonestFirstWithTheirLooks()
    {
        auto boiler = addItem(QStringLiteral("Boiler"), 10);
        addEvent(QStringLiteral("March"), at(2024, 3, 20));
        addEvent(QStringLiteral("Service"), at(2024, 1, 15), boiler->ID); // passed, not acknowledged
        auto acked = addEvent(QStringLiteral("Filter"), at(2024, 2, 10));  // passed, acknowledged
        acked->acked = true;
        auto repeating = addEvent(QStringLiteral("Rent"), at(2023, 12, 5));
        repeating->repeats = true;
        repeating->repeatPeriod = 0; // monthly: next on 5 March

        auto dashboard = makeDashboard();
        QVERIFY(dashboard);
        QCOMPARE(eventNames(*dashboard), QStringList({"Service (Boiler)", "Filter", "Rent", "March"}));
        QCOMPARE(kavlo::test::textsOf(store().appData->events, &ZRM_Event::name),
                 QStringList({"Service", "Filter", "Rent", "March"}));

        QCOMPARE(textColor(eventCell(*dashboard, 0)->nameField), QColor::fromRgbF(1.0f, 0.383f, 0.391f));
        QCOMPARE(textColor(eventCell(*dashboard, 1)->nameField), QColor::fromRgbF(0.652f, 0.652f, 0.652f));
        QCOMPARE(textColor(eventCell(*dashboard, 3)->nameField), QColor::fromRgbF(0.424f, 0.424f, 0.424f));
        // And so they show: in the list the names were drawn in the list's text colour.
        for (int row : {0, 1, 3})
            QVERIFY2(drawnIn(eventCell(*dashboard, row)->nameField, textColor(eventCell(*dashboard, row)->nameField)),
                     qPrintable(eventCell(*dashboard, row)->nameField->text()));
        EventsCellView *rent = eventCell(*dashboard, 2);
        QVERIFY(rent->ackButton->isHidden());
        QCOMPARE(zrShownImageName(rent->repeatView), QStringLiteral("Cycle_ON"));
        QCOMPARE(zrShownImageName(rent->calendarView), QStringLiteral("ZRCalendar3"));
        QCOMPARE(rent->monthField->text(), QStringLiteral("MAR"));
        QCOMPARE(rent->dayField->text(), QStringLiteral("5"));
        QCOMPARE(zrShownImageName(eventCell(*dashboard, 1)->calendarView), QStringLiteral("ZRCalendar3_OFF"));

        // The item gone, the name stands alone.
        store().deleteInventoryItem(boiler);
        addEvent(QStringLiteral("Orphan"), at(2024, 4, 1), QStringLiteral("NO-SUCH-ITEM"));
        ZRNotificationCenter::postNotification(ZRNotification::DashboardEventChange);
        QVERIFY(eventNames(*dashboard).contains(QStringLiteral("Orphan")));
    }

    void acknowledgingActsOnTheRowShownAndIsSaved()
    {
        addEvent(QStringLiteral("First"), at(2024, 3, 5));
        addEvent(QStringLiteral("Second"), at(2024, 3, 6));
        addEvent(QStringLiteral("Third"), at(2024, 3, 7));
        store().appData->events.at(0)->acked = true; // "First" is hidden below

        auto dashboard = makeDashboard();
        QVERIFY(dashboard);
        QTest::mouseClick(dashboard->hideAckedButton, Qt::LeftButton);
        QVERIFY(dashboard->hideACKedEvents());
        QCOMPARE(QSettings().value("ackHideName").toBool(), true);
        QCOMPARE(eventNames(*dashboard), QStringList({"Second", "Third"}));

        // The second row shown is "Third".
        kavlo::test::PostRecorder posted;
        QTest::mouseClick(eventCell(*dashboard, 1)->ackButton, Qt::LeftButton);
        QCOMPARE(eventNames(*dashboard), QStringList({"Second"}));
        QVERIFY(kavlo::test::backgroundWorkDone(dashboard.get()));
        QCOMPARE(posted.countOf("EventsSave"), 1);
        const QJsonArray events = savedFile().value("events").toArray();
        QCOMPARE(events.size(), 3);
        for (const QJsonValue &event : events) {
            const QString name = event.toObject().value("name").toString();
            QCOMPARE(flag(event.toObject().value("acked")), name != QStringLiteral("Second"));
        }

        // Shown again, row n is the n-th of the full list: deleting row 0 names "First".
        QTest::mouseClick(dashboard->hideAckedButton, Qt::LeftButton);
        QCOMPARE(eventNames(*dashboard), QStringList({"First", "Second", "Third"}));
        dashboard->eventsTable->selectRowAlone(0);
        QTest::mouseClick(dashboard->deleteButtonE, Qt::LeftButton);
        KAVLO_TRY_VERIFY(dashboard->KWTAskDeleteEventPopover->isShown());
        QCOMPARE(dashboard->deleteEventItem()->name, QStringLiteral("First"));
        auto *ask = qobject_cast<KWTConfirmPopoverVC *>(dashboard->KWTAskDeleteEventPopover->contentViewController());
        QCOMPARE(ask->itemNameCtl->text(), QStringLiteral("First"));
        dashboard->KWTAskDeleteEventPopover->close();
    }

    // Without a mouse: Space on the selected row presses its acknowledge button; a repeating
    // event, which has none, is left as it is.
    void spaceAcknowledgesTheSelectedEvent()
    {
        addEvent(QStringLiteral("Once"), at(2024, 3, 5));
        auto repeating = addEvent(QStringLiteral("Monthly"), at(2024, 3, 6));
        repeating->repeats = true;
        repeating->repeatPeriod = 0;
        auto dashboard = makeDashboard();
        QVERIFY(dashboard);
        QCOMPARE(eventNames(*dashboard), QStringList({"Once", "Monthly"}));
        const ZRM_EventPtr once = store().appData->events.at(0);

        dashboard->eventsTable->setFocus(Qt::TabFocusReason);
        dashboard->eventsTable->selectRowAlone(0);
        QTest::keyClick(dashboard->eventsTable, Qt::Key_Space);
        QVERIFY(once->acked);
        QVERIFY(kavlo::test::backgroundWorkDone(dashboard.get()));
        QCOMPARE(flag(savedFile().value("events").toArray().at(0).toObject().value("acked")), true);

        dashboard->eventsTable->selectRowAlone(1);
        QTest::keyClick(dashboard->eventsTable, Qt::Key_Space);
        QVERIFY(!repeating->acked);
        QCOMPARE(dashboard->eventsTable->selectedRow(), 1);
    }

    // Every item a phone syncs reloads the events: the event selected stays selected where it now
    // stands, so Edit and Delete act on it; one that left the list leaves them off.
    void theSelectedEventOutlastsAReload()
    {
        addEvent(QStringLiteral("Flush"), at(2024, 3, 4));
        addEvent(QStringLiteral("Service"), at(2024, 3, 9));
        auto dashboard = makeDashboard();
        QVERIFY(dashboard);
        const ZRM_EventPtr service = store().appData->events.at(1);
        dashboard->eventsTable->selectRowAlone(1);

        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(dashboard->eventsTable->selectedRow(), 1);
        QVERIFY(dashboard->deleteButtonE->isEnabled());

        // A sooner event comes first and moves it down.
        addEvent(QStringLiteral("Inspect"), at(2024, 3, 2));
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(eventNames(*dashboard), QStringList({"Inspect", "Flush", "Service"}));
        QCOMPARE(dashboard->eventsTable->selectedRow(), 2);
        QVERIFY(dashboard->editButtonE->isEnabled());

        store().appData->events.removeAll(service);
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(dashboard->eventsTable->selectedRow(), -1);
        QVERIFY(!dashboard->deleteButtonE->isEnabled());
    }

    void theEventEditorTogglesAndItsSaveClosesIt()
    {
        auto boiler = addItem(QStringLiteral("Boiler"), 10);
        addEvent(QStringLiteral("Flush"), at(2024, 3, 4));
        auto service = addEvent(QStringLiteral("Service"), at(2024, 3, 9), boiler->ID);
        auto dashboard = makeDashboard();
        QVERIFY(dashboard);
        QVERIFY(!dashboard->editButtonE->isEnabled());
        dashboard->eventsTable->selectRowAlone(1);
        QVERIFY(dashboard->editButtonE->isEnabled());

        QTest::mouseClick(dashboard->editButtonE, Qt::LeftButton);
        KAVLO_TRY_VERIFY(dashboard->KWTEditEventPopover && dashboard->KWTEditEventPopover->isShown());
        auto *editor = qobject_cast<EditEventsCtl *>(dashboard->KWTEditEventPopover->contentViewController());
        QVERIFY(editor);
        QCOMPARE(editor->objectRecord, service);
        QCOMPARE(editor->inventoryItemID, boiler->ID);
        QCOMPARE(editor->inventoryItemName, QStringLiteral("Boiler"));
        QCOMPARE(editor->categoryNameCtl->text(), QStringLiteral("Service"));
        QTest::mouseClick(dashboard->editButtonE, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!dashboard->KWTEditEventPopover || !dashboard->KWTEditEventPopover->isShown());

        // Opened from the row; its save closes it and the list shows the change.
        dashboard->eventsEditHandler(dashboard->editButtonE, true, false);
        KAVLO_TRY_VERIFY(dashboard->KWTEditEventPopover && dashboard->KWTEditEventPopover->isShown());
        editor = qobject_cast<EditEventsCtl *>(dashboard->KWTEditEventPopover->contentViewController());
        editor->categoryNameCtl->setText(QStringLiteral("Annual service"));
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(dashboard.get()));
        KAVLO_TRY_VERIFY(!dashboard->KWTEditEventPopover || !dashboard->KWTEditEventPopover->isShown());
        QCOMPARE(eventNames(*dashboard), QStringList({"Flush", "Annual service (Boiler)"}));
    }

    void anEventEditorBeingFilledInOutlastsReloadsFromElsewhere()
    {
        addEvent(QStringLiteral("Flush"), at(2024, 3, 4));
        auto dashboard = makeDashboard();
        dashboard->eventsTable->selectRowAlone(0);
        QTest::mouseClick(dashboard->editButtonE, Qt::LeftButton);
        KAVLO_TRY_VERIFY(dashboard->KWTEditEventPopover && dashboard->KWTEditEventPopover->isShown());
        QPointer<EditEventsCtl> editor =
            qobject_cast<EditEventsCtl *>(dashboard->KWTEditEventPopover->contentViewController());
        editor->categoryNameCtl->setText(QStringLiteral("Flush the radiators"));
        bool closing = false;
        dashboard->KWTEditEventPopover->willCloseBlock = [&closing](KWTPopover *) { closing = true; };
        // A phone's sync, the hourly timer: the list reloads and the half-made change stays.
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        ZRNotificationCenter::postNotification(ZRNotification::DashboardEventChange);
        QCoreApplication::processEvents();
        QVERIFY(!closing);
        QVERIFY(editor && dashboard->KWTEditEventPopover && dashboard->KWTEditEventPopover->isShown());
        QCOMPARE(editor->categoryNameCtl->text(), QStringLiteral("Flush the radiators"));

        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(dashboard.get()));
        KAVLO_TRY_VERIFY(!dashboard->KWTEditEventPopover || !dashboard->KWTEditEventPopover->isShown());
        QCOMPARE(eventNames(*dashboard), QStringList{"Flush the radiators"});
    }

    // Delete turns itself off once its event is gone; the keyboard that pressed it stays with the
    // events instead of moving on to the next control ("Hide acknowledged", which a blank ticks).
    void theKeyboardStaysWithTheEventsAfterADelete()
    {
        addEvent(QStringLiteral("Keep"), at(2024, 3, 5));
        addEvent(QStringLiteral("Drop"), at(2024, 3, 9));
        auto dashboard = makeDashboard();
        QVERIFY(dashboard);
        dashboard->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dashboard.get()));
        dashboard->eventsTable->selectRowAlone(1);
        dashboard->deleteButtonE->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dashboard->deleteButtonE, Qt::Key_Space);
        KAVLO_TRY_VERIFY(dashboard->KWTAskDeleteEventPopover->isShown());
        auto *ask = qobject_cast<KWTConfirmPopoverVC *>(dashboard->KWTAskDeleteEventPopover->contentViewController());
        QTest::ignoreMessage(QtInfoMsg, "DELETE 2 event Drop");
        QTest::mouseClick(ask->okButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(dashboard.get()));
        QCOMPARE(eventNames(*dashboard), QStringList({"Keep"}));
        QVERIFY(!dashboard->deleteButtonE->isEnabled());
        QWidget *focus = dashboard->focusWidget();
        QVERIFY2(focus == dashboard->eventsTable || dashboard->eventsTable->isAncestorOf(focus),
                 focus ? qPrintable(focus->objectName()) : "no widget");
    }

    void deletingNeedsThisScreensConfirmationAndTakesTheReminder()
    {
        auto keep = addEvent(QStringLiteral("Keep"), at(2024, 3, 5));
        auto drop = addEvent(QStringLiteral("Drop"), at(2024, 3, 9));
        auto dashboard = makeDashboard();
        QVERIFY(dashboard);
        dashboard->eventsTable->selectRowAlone(1);
        QVERIFY(dashboard->deleteButtonE->isEnabled());

        // A second press closes the confirmation and deletes nothing.
        QTest::mouseClick(dashboard->deleteButtonE, Qt::LeftButton);
        KAVLO_TRY_VERIFY(dashboard->KWTAskDeleteEventPopover->isShown());
        QTest::mouseClick(dashboard->deleteButtonE, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!dashboard->KWTAskDeleteEventPopover->isShown());
        QVERIFY(!dashboard->deleteEventItem());

        // Cancelled here, a confirmation on another screen deletes nothing here.
        QTest::mouseClick(dashboard->deleteButtonE, Qt::LeftButton);
        KAVLO_TRY_VERIFY(dashboard->KWTAskDeleteEventPopover->isShown());
        auto *ask = qobject_cast<KWTConfirmPopoverVC *>(dashboard->KWTAskDeleteEventPopover->contentViewController());
        QTest::mouseClick(ask->cancelButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!dashboard->KWTAskDeleteEventPopover->isShown());
        ZRNotificationCenter::postNotification(ZRNotification::EventsDelete);
        QCOMPARE(store().appData->events.size(), 2);

        // Confirmed here: exactly that event goes, with its own reminder.
        QTest::mouseClick(dashboard->deleteButtonE, Qt::LeftButton);
        KAVLO_TRY_VERIFY(dashboard->KWTAskDeleteEventPopover->isShown());
        kavlo::test::PostRecorder posted;
        QTest::ignoreMessage(QtInfoMsg, "DELETE 2 event Drop");
        QTest::mouseClick(ask->okButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(dashboard.get()));
        QCOMPARE(store().appData->events.size(), 1);
        QCOMPARE(store().appData->events.at(0), keep);
        QCOMPARE(m_withdrawn, QStringList({drop->ID}));
        KAVLO_TRY_VERIFY(!dashboard->KWTAskDeleteEventPopover->isShown());
        QCOMPARE(posted.countOf("DashboardEventChange"), 1);
        QCOMPARE(savedFile().value("events").toArray().size(), 1);
        QCOMPARE(eventNames(*dashboard), QStringList({"Keep"}));
    }

    void failedSavesAreShownAndClaimNothing()
    {
        auto item = addItem(QStringLiteral("Ladder"), 80);
        addEvent(QStringLiteral("Check"), at(2024, 3, 5));
        addLoan(item, at(2024, 2, 1));
        auto dashboard = makeDashboard();
        QVERIFY(dashboard);
        breakTheDataFile();
        kavlo::test::PostRecorder posted;
        QSignalSpy finished(dashboard.get(), &DashboardController2::saveFinished);
        const QRegularExpression failedSave("The data file could not be saved.*");

        QTest::ignoreMessage(QtWarningMsg, failedSave);
        QTest::mouseClick(eventCell(*dashboard, 0)->ackButton, Qt::LeftButton);
        KAVLO_TRY_COMPARE(finished.size(), 1);
        QVERIFY(finished.at(0).at(0).value<std::optional<QString>>().has_value());
        KAVLO_TRY_VERIFY(kavlo::test::backgroundWorkDone(dashboard.get()));
        QVERIFY(!shownMessage().isEmpty());
        QCOMPARE(posted.countOf("EventsSave"), 0);

        dashboard->loansTable->selectRowAlone(0);
        QTest::ignoreMessage(QtWarningMsg, failedSave);
        dashboard->markAsReturnedFromLoans();
        KAVLO_TRY_COMPARE(finished.size(), 2);
        QVERIFY(finished.at(1).at(0).value<std::optional<QString>>().has_value());
        QCOMPARE(posted.countOf("LoansUpdated"), 0);

        dashboard->eventsTable->selectRowAlone(0);
        QTest::mouseClick(dashboard->deleteButtonE, Qt::LeftButton);
        KAVLO_TRY_VERIFY(dashboard->KWTAskDeleteEventPopover->isShown());
        QTest::ignoreMessage(QtInfoMsg, "DELETE 2 event Check");
        QTest::ignoreMessage(QtWarningMsg, failedSave);
        ZRNotificationCenter::postNotification(ZRNotification::EventsDelete);
        KAVLO_TRY_COMPARE(finished.size(), 3);
        QCOMPARE(posted.countOf("DashboardEventChange"), 0);
    }

    // --- Warranties -----------------------------------------------------------------------------------

    void theWarrantyWindowListsSoonestFirstAndIsKept()
    {
        QCOMPARE(QSettings().contains("warrantyDays"), false);
        addWarrantyEnding(QStringLiteral("In 20"), QDate(2024, 3, 21))->desc = QStringLiteral("Twenty");
        addWarrantyEnding(QStringLiteral("In 5"), QDate(2024, 3, 6));
        addWarrantyEnding(QStringLiteral("In 45"), QDate(2024, 4, 15))->warrantyIssuer = QStringLiteral("Maker");

        auto dashboard = makeDashboard();
        QVERIFY(dashboard);
        QCOMPARE(dashboard->iWarrantyDays(), 30);
        QCOMPARE(dashboard->warrantyDaysCtl->value(), 30);
        dashboard->eventsWarrantiesTabView->selectTabViewItemAtIndex(1);
        QCOMPARE(dashboard->warrantiesTable->numberOfRows(), 2);
        auto cell = [&](int row) {
            return qobject_cast<DashWarrantyCellView *>(dashboard->warrantiesTable->viewAtColumn(0, row, true));
        };
        QCOMPARE(cell(0)->nameField->text(), QStringLiteral("In 5"));
        QCOMPARE(cell(0)->expireTSField->text(), QStringLiteral("Mar 6, 2024"));
        QCOMPARE(cell(0)->descField->text(), QString());
        QCOMPARE(cell(1)->descField->text(), QStringLiteral("Twenty"));

        dashboard->warrantyDaysCtl->setValue(60);
        QCOMPARE(QSettings().value("warrantyDays").toInt(), 60);
        QCOMPARE(dashboard->warrantiesTable->numberOfRows(), 3);
        QCOMPARE(cell(2)->warrantyInfoField->text(), QStringLiteral("Maker"));
        QCOMPARE(cell(0)->descField->text(), QString()); // not the reused cell's old text

        dashboard.reset();
        auto again = makeDashboard();
        QVERIFY(again);
        QCOMPARE(again->iWarrantyDays(), 60);
        QCOMPARE(again->warrantyDaysCtl->value(), 60);
        QCOMPARE(again->warrantyResultArray().size(), 3);

        again->warrantyDaysCtl->setValue(0);
        QCOMPARE(again->warrantyResultArray().size(), 0);
    }

    // A long issuer and contract took the row from the item's name: at the dashboard's usual size
    // the name was cut, at the window's least size it was gone. The name and the end date stay
    // whole; the description and the warranty text share what is left of their line.
    void aWarrantyRowKeepsItsNameAndEndWholeBesideALongContract_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("usual") << QSize(1300, 860);
        QTest::newRow("least window") << QSize(888, 554);
    }

    void aWarrantyRowKeepsItsNameAndEndWholeBesideALongContract()
    {
        QFETCH(QSize, size);
        auto item = addWarrantyEnding(QStringLiteral("Espresso machine"), QDate(2024, 3, 21));
        item->desc = QStringLiteral("Dual boiler, bought at the autumn fair");
        item->warrantyIssuer = QStringLiteral("Rocket Milano Srl");
        item->warrantyContract = QStringLiteral("Extended cover, parts and labour, five years");
        auto dashboard = kavlo::test::shownScreen<DashboardController2>(size, store());
        QVERIFY(dashboard);
        dashboard->eventsWarrantiesTabView->selectTabViewItemAtIndex(1);
        QVERIFY(dashboard->warrantiesTable->isVisible());
        auto *cell = qobject_cast<DashWarrantyCellView *>(dashboard->warrantiesTable->viewAtColumn(0, 0, true));
        QVERIFY(cell);
        cell->layout()->activate();
        QCOMPARE(cell->nameField->text(), QStringLiteral("Espresso machine"));
        for (const QString &text : kavlo::test::cutTexts(cell))
            QVERIFY2(!text.startsWith(QLatin1String("nameField")) && !text.startsWith(QLatin1String("expireTSField")),
                     qPrintable(text));
        // What gives way still shows its start.
        QVERIFY(cell->descField->width() > 0);
        QVERIFY(cell->warrantyInfoField->width() > 0);
    }

    // A stored window the days field cannot show (a settings file edited by hand): the field said
    // "3650 days" while the list went on to warranties ending decades later, or "0 days" over a
    // window of -40. The window is the nearest the field shows; a text counts as no setting.
    void aStoredWarrantyWindowTheFieldCannotShowIsTheNearestItShows_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("rows");
        QTest::newRow("decades") << QVariant(99999) << 3650 << 2;
        QTest::newRow("below zero") << QVariant(-40) << 0 << 0;
        QTest::newRow("a text") << QVariant(QStringLiteral("a month")) << 30 << 1;
    }

    void aStoredWarrantyWindowTheFieldCannotShowIsTheNearestItShows()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, days);
        QFETCH(int, rows);
        QSettings().setValue("warrantyDays", stored);
        addWarrantyEnding(QStringLiteral("In 20"), QDate(2024, 3, 21));
        addWarrantyEnding(QStringLiteral("In 9 years"), QDate(2033, 3, 1));
        addWarrantyEnding(QStringLiteral("In 40 years"), QDate(2064, 3, 1));

        auto dashboard = makeDashboard();
        QVERIFY(dashboard);
        QCOMPARE(dashboard->iWarrantyDays(), days);
        QCOMPARE(dashboard->warrantyDaysCtl->value(), days);
        QCOMPARE(dashboard->warrantyResultArray().size(), rows);
    }

    // --- Loans ------------------------------------------------------------------------------------------

    void loansListTheOpenOnesAndTheOverdueOnesOnRequest()
    {
        auto drill = addItem(QStringLiteral("Drill"), 120);
        auto saw = addItem(QStringLiteral("Saw"), 60);
        auto overdue = addLoan(drill, at(2024, 2, 1));
        overdue->returnDateSet = true;
        overdue->returnDate = at(2024, 2, 29); // yesterday
        auto open = addLoan(saw, at(2024, 2, 10)); // no return date
        open->returnDate = at(2024, 2, 20);       // kept but not set: not shown, not overdue
        open->name = QStringLiteral("To the neighbour");
        auto back = addLoan(saw, at(2024, 1, 5));
        back->returned = true;

        auto borrower = store().insertNewContact(QStringLiteral("Pat"), QString());
        borrower->photo = QStringLiteral("**not base64**");
        overdue->loanedToID = borrower->ID;
        QImage face(8, 8, QImage::Format_RGB32);
        face.fill(Qt::blue);
        auto friendly = store().insertNewContact(QStringLiteral("Sam"), QString());
        friendly->photo = zrcontactphoto::encode(face);
        open->loanedToID = friendly->ID;

        auto dashboard = makeDashboard();
        QVERIFY(dashboard);
        QCOMPARE(dashboard->loansTable->numberOfRows(), 2);
        auto cell = [&](int row) {
            return qobject_cast<LoanCellView *>(dashboard->loansTable->viewAtColumn(0, row, true));
        };
        QCOMPARE(cell(0)->nameField->text(), QStringLiteral("Drill"));
        QVERIFY(!cell(0)->rmonthField->isHidden());
        QCOMPARE(cell(0)->rdayField->text(), QStringLiteral("29"));
        QVERIFY(cell(1)->rmonthField->isHidden());
        QCOMPARE(cell(1)->descField->text(), QStringLiteral("To the neighbour"));
        const QImage unknown = ZRImages::image(QStringLiteral("UnknownContact"));
        QCOMPARE(cell(0)->photoField->contentLayers().value(0), unknown);
        QVERIFY(cell(1)->photoField->contentLayers().value(0) != unknown);

        QTest::mouseClick(dashboard->showOverdueItemsBtn, Qt::LeftButton);
        QCOMPARE(QSettings().value("loanOverdue").toBool(), true);
        QCOMPARE(dashboard->loansTable->numberOfRows(), 1);
        QCOMPARE(dashboard->loansResultArray().at(0), overdue);
        QTest::mouseClick(dashboard->showOverdueItemsBtn, Qt::LeftButton);

        // Returned: written to the file, the row leaves, and a returned loan cannot be again.
        dashboard->loansTable->selectRowAlone(1);
        kavlo::test::PostRecorder posted;
        dashboard->markAsReturnedFromLoans();
        QVERIFY(kavlo::test::backgroundWorkDone(dashboard.get()));
        QVERIFY(open->returned);
        QCOMPARE(posted.countOf("LoansUpdated"), 1);
        QCOMPARE(dashboard->loansTable->numberOfRows(), 1);
        int returnedInFile = 0;
        for (const QJsonValue &loan : savedFile().value("loans").toArray())
            returnedInFile += flag(loan.toObject().value("returned")) ? 1 : 0;
        QCOMPARE(returnedInFile, 2);

        // A data set that comes in after the screen was made shows its loans at once.
        const ZRM_ModelPtr loaded = store().appData;
        store().appData = std::make_shared<ZRM_Model>();
        auto empty = std::make_unique<DashboardController2>(store());
        QCOMPARE(empty->loansTable->numberOfRows(), 0);
        store().appData = loaded;
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(empty->loansTable->numberOfRows(), 1);

        // A loan deleted elsewhere leaves the list on "LoanDeleted".
        store().deleteLoan(overdue);
        ZRNotificationCenter::postNotification(ZRNotification::LoanDeleted);
        QCOMPARE(dashboard->loansTable->numberOfRows(), 0);
    }

    // Every item a phone syncs reloads the loans and the warranties: the row selected stays
    // selected where it now stands, so the lists' menus (Mark as Returned, Edit Item) act on it.
    void theSelectedLoanAndWarrantyOutlastAReload()
    {
        auto saw = addItem(QStringLiteral("Saw"), 60);
        auto drill = addItem(QStringLiteral("Drill"), 120);
        addLoan(saw, at(2024, 2, 10));
        auto drillLoan = addLoan(drill, at(2024, 2, 1));
        addWarrantyEnding(QStringLiteral("Kettle"), QDate(2024, 3, 10));
        auto radio = addWarrantyEnding(QStringLiteral("Radio"), QDate(2024, 3, 20));
        auto dashboard = makeDashboard();
        QVERIFY(dashboard);
        dashboard->loansTable->selectRowAlone(1);
        QCOMPARE(dashboard->getSelectedLoan(nullptr), drillLoan);
        dashboard->warrantiesTable->selectRowAlone(1);
        QCOMPARE(dashboard->getSelectedWarranty(nullptr)->inventoryID, radio->ID);

        // A loan and a warranty that come first move both rows down.
        auto fan = addItem(QStringLiteral("Fan"), 1);
        auto fanLoan = addLoan(fan, at(2024, 1, 1));
        store().appData->loans.removeAll(fanLoan);
        store().appData->loans.prepend(fanLoan);
        addWarrantyEnding(QStringLiteral("Heater"), QDate(2024, 3, 5));
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(dashboard->loansTable->selectedRow(), 2);
        QCOMPARE(dashboard->getSelectedLoan(nullptr), drillLoan);
        QCOMPARE(dashboard->warrantiesTable->selectedRow(), 2);
        QCOMPARE(dashboard->getSelectedWarranty(nullptr)->inventoryID, radio->ID);

        dashboard->markAsReturnedFromLoans();
        QVERIFY(kavlo::test::backgroundWorkDone(dashboard.get()));
        QVERIFY(drillLoan->returned);
        // The returned loan left the list: nothing is selected in its place.
        QCOMPARE(dashboard->loansTable->selectedRow(), -1);
    }

    // Left running over midnight: the hourly timer's first tick of the new day brings the lists
    // that depend on today up to date, with no other change to reload them.
    void theListsFollowTheDayWhenLeftRunningOverMidnight()
    {
        ZRClock::setNow(at(2024, 3, 1, 23));
        auto due = addLoan(addItem(QStringLiteral("Drill"), 120), at(2024, 2, 1));
        due->returnDateSet = true;
        due->returnDate = at(2024, 3, 2); // due back tomorrow
        addWarrantyEnding(QStringLiteral("Kettle"), QDate(2024, 3, 2)); // ends at midnight
        addWarrantyEnding(QStringLiteral("Radio"), QDate(2024, 4, 1));  // 30 days from tomorrow
        auto call = addEvent(QStringLiteral("Call"), at(2024, 3, 1, 23).addSecs(30 * 60));
        QSettings().setValue("loanOverdue", true);

        auto dashboard = makeDashboard();
        QVERIFY(dashboard);
        ZRHourlyEventTimer timer(store());
        timer.startApplicationTimer();
        auto warrantyNames = [&] {
            QStringList names;
            for (const auto &row : dashboard->warrantyResultArray())
                names << row.inventoryName;
            return names;
        };
        const QColor normal = textColor(eventCell(*dashboard, 0)->nameField);
        QCOMPARE(dashboard->loansTable->numberOfRows(), 0);
        QCOMPARE(warrantyNames(), QStringList{QStringLiteral("Kettle")});

        ZRClock::setNow(at(2024, 3, 2).addSecs(40 * 60));
        timer.timerHandler(timer.repeatingTimer());
        QCOMPARE(dashboard->loansTable->numberOfRows(), 1);
        QCOMPARE(dashboard->loansResultArray().at(0), due);
        QCOMPARE(warrantyNames(), QStringList{QStringLiteral("Radio")});
        QVERIFY(call->date < ZRClock::now());
        QCOMPARE(textColor(eventCell(*dashboard, 0)->nameField), QColor::fromRgbF(1.0f, 0.383f, 0.391f));
        QVERIFY(normal != QColor::fromRgbF(1.0f, 0.383f, 0.391f));
    }

    // A one-time event whose moment (the time of its reminder) comes while the list stands turns
    // red then, with no reload from elsewhere and no change of day; one still ahead keeps its
    // colour. An event without a reminder is due all its day and turns red when the next begins.
    void anEventThatFallsDueWhileShownTurnsRed()
    {
        const QDateTime due = at(2024, 3, 1, 14);
        ZRClock::setNow(due.addMSecs(-300));
        addEvent(QStringLiteral("Call"), due)->createNotification = true;
        addEvent(QStringLiteral("Dentist"), at(2024, 3, 1, 18))->createNotification = true;
        addEvent(QStringLiteral("Pay rent"), at(2024, 3, 1)); // the day alone, as the editor stores it

        auto dashboard = makeDashboard();
        QVERIFY(dashboard);
        QCOMPARE(eventNames(*dashboard), QStringList({"Pay rent", "Call", "Dentist"}));
        const QColor red = QColor::fromRgbF(1.0f, 0.383f, 0.391f);
        const QColor normal = QColor::fromRgbF(0.424f, 0.424f, 0.424f);
        QCOMPARE(textColor(eventCell(*dashboard, 0)->nameField), normal);
        QCOMPARE(textColor(eventCell(*dashboard, 1)->nameField), normal);

        ZRClock::setNow(due.addSecs(1));
        KAVLO_TRY_COMPARE(textColor(eventCell(*dashboard, 1)->nameField), red);
        QCOMPARE(textColor(eventCell(*dashboard, 2)->nameField), normal);
        QCOMPARE(textColor(eventCell(*dashboard, 0)->nameField), normal);

        ZRClock::setNow(at(2024, 3, 2).addMSecs(-300));
        ZRNotificationCenter::postNotification(ZRNotification::DashboardEventChange);
        QCOMPARE(textColor(eventCell(*dashboard, 2)->nameField), red);
        QCOMPARE(textColor(eventCell(*dashboard, 0)->nameField), normal);
        auto *timer = dashboard->findChild<QTimer *>(QStringLiteral("eventToneTimer"));
        QVERIFY(timer);
        QVERIFY(timer->isActive());
        ZRClock::setNow(at(2024, 3, 2).addSecs(1));
        KAVLO_TRY_COMPARE(textColor(eventCell(*dashboard, 0)->nameField), red);

        // Nothing left ahead: the list no longer looks at the clock.
        QVERIFY(!timer->isActive());
    }

    // The item's picture is read in the background on first use: the row built before it was in
    // shows it when it arrives, without waiting for the list's next reload.
    void aLoanRowShowsItsItemsPictureOnceItIsRead()
    {
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString thumbnail = store().dataFolder() + QStringLiteral("/loaned_t.jpg");
        QVERIFY(picture.save(thumbnail));
        auto bicycle = addItem(QStringLiteral("Bicycle"), 300);
        auto document = std::make_shared<ZRM_InventoryDocument>();
        document->ID = QStringLiteral("DOC-BIKE");
        document->itemID = bicycle->ID;
        document->thumbnail = thumbnail;
        store().appData->documents << document;
        addLoan(bicycle, at(2024, 2, 1));

        auto dashboard = makeDashboard();
        QVERIFY(dashboard);
        QCOMPARE(dashboard->loansTable->numberOfRows(), 1);
        ZRThumbnailCache::shared().waitForDone();
        auto shown = [&] {
            auto *cell = qobject_cast<LoanCellView *>(dashboard->loansTable->viewAtColumn(0, 0, false));
            return cell && cell->itemImageView->hasImage();
        };
        KAVLO_TRY_VERIFY(shown());
    }

    // --- Item commands -------------------------------------------------------------------------------------

    void rowsOpenTheirItemInTheEditorOrOnTheItemsScreen()
    {
        auto boiler = addItem(QStringLiteral("Boiler"), 10);
        boiler->purchaseTS = at(2023, 3, 10);
        boiler->warrantyTerm = 12;
        addEvent(QStringLiteral("Service"), at(2024, 3, 5), boiler->ID);
        addLoan(boiler, at(2024, 2, 1));
        auto dashboard = makeDashboard();
        QVERIFY(dashboard);

        kavlo::test::PostRecorder posted;
        dashboard->eventsTable->selectRowAlone(0);
        dashboard->jumpToItemPage();
        dashboard->warrantiesTable->selectRowAlone(0);
        dashboard->jumpToItemPageFromWarranty();
        dashboard->loansTable->selectRowAlone(0);
        dashboard->jumpToItemPageFromLoans();
        QCOMPARE(posted.names(), QStringList({"JumpToItem", "JumpToItem", "JumpToItem"}));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(posted.object(i).toString(), boiler->ID);

        // No selection: nothing.
        dashboard->eventsTable->clearSelection();
        posted.clear();
        dashboard->jumpToItemPage();
        dashboard->editInventoryItem();
        QCOMPARE(posted.size(), 0);
        QVERIFY(!dashboard->KWTEditCategoryPopover);

        dashboard->loansTable->selectRowAlone(0);
        dashboard->editItemFromLoans();
        KAVLO_TRY_VERIFY(dashboard->KWTEditCategoryPopover && dashboard->KWTEditCategoryPopover->isShown());
        auto *editor =
            qobject_cast<EditAssetCategoryViewController *>(dashboard->KWTEditCategoryPopover->contentViewController());
        QVERIFY(editor);
        QCOMPARE(editor->assetRecord, boiler);
        ZRNotificationCenter::postNotification(ZRNotification::AssetCategorySave, boiler->ID);
        KAVLO_TRY_VERIFY(!dashboard->KWTEditCategoryPopover || !dashboard->KWTEditCategoryPopover->isShown());

        // The same command while the editor shows closes it.
        dashboard->warrantiesTable->selectRowAlone(0);
        dashboard->editInventoryItemFromWarranty();
        KAVLO_TRY_VERIFY(dashboard->KWTEditCategoryPopover && dashboard->KWTEditCategoryPopover->isShown());
        dashboard->editInventoryItemFromWarranty();
        KAVLO_TRY_VERIFY(!dashboard->KWTEditCategoryPopover || !dashboard->KWTEditCategoryPopover->isShown());
    }

    // "Show in Items" on a row whose item is gone (an event or a loan from a phone or an older
    // data file) left the dashboard for the Items screen at whatever item that showed. Like "Edit
    // Item ...", it is now off for such a row, and on for a row whose item is there.
    void theItemCommandsAreOffForARowWhoseItemIsGone()
    {
        auto boiler = addItem(QStringLiteral("Boiler"), 10);
        addEvent(QStringLiteral("Service"), at(2024, 3, 5), boiler->ID);
        addEvent(QStringLiteral("Sold"), at(2024, 3, 9), QStringLiteral("NO-SUCH-ITEM"));
        addLoan(boiler, at(2024, 2, 1));
        addLoan(boiler, at(2024, 2, 2))->itemID = QStringLiteral("NO-SUCH-ITEM");
        auto dashboard = makeDashboard();
        QVERIFY(dashboard);
        auto enabled = [](QMenu *menu, const QString &text) {
            Q_EMIT menu->aboutToShow();
            for (QAction *action : menu->actions())
                if (action->text() == text)
                    return action->isEnabled();
            return false;
        };
        const struct
        {
            HoverTableView *table;
            QMenu *menu;
        } lists[] = {{dashboard->eventsTable, dashboard->eventsContextMenu},
                     {dashboard->loansTable, dashboard->loansContextMenu}};
        for (const auto &list : lists) {
            QCOMPARE(list.table->numberOfRows(), 2);
            list.table->selectRowAlone(0);
            QVERIFY(enabled(list.menu, QStringLiteral("Show in Items")));
            QVERIFY(enabled(list.menu, QStringLiteral("Edit Item ...")));
            list.table->selectRowAlone(1);
            QVERIFY(!enabled(list.menu, QStringLiteral("Show in Items")));
            QVERIFY(!enabled(list.menu, QStringLiteral("Edit Item ...")));
        }
    }
};

KAVLO_TEST_MAIN(TestDashboard)
#include "tst_Dashboard.moc"
