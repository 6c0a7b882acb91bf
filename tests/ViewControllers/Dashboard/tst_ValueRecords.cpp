// The value-record editor, the value-record tables and the value-log screen, driven through their
// controls on a store of their own: proposed values, typing, saving, refusals, failed writes,
// deleting with the confirmation, and the warning button.

#include "AnchorHost.h"
#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "PostRecorder.h"
#include "ScreenFixture.h"
#include "SnapshotRecords.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "TextFit.h"
#include "ViewControllers/Dashboard/TableBaseViewController.h"
#include "ViewControllers/Dashboard/ZREntryViewController.h"
#include "ViewControllers/Dashboard/ZRValueLogTable.h"
#include "Views/HoverTableView.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTMessagePopovers.h"
#include "Views/KWTPopover.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRTableTextField.h"
#include "Views/ZRTextField.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <tuple>

using kavlo::test::saveShot;

class TestValueRecords : public kavlo::test::ScreenTest
{
    Q_OBJECT

    QV_InventoryItemPtr m_camera, m_lamp, m_untracked;

    ZRM_ZRLogPtr addSnapshot(int year, int month, double assets, double liabilities,
                             const QList<QPair<QV_InventoryItemPtr, double>> &values, const QString &note = {})
    {
        auto log = store().insertNewZRLog();
        log->year = year;
        log->month = month;
        log->assets = assets;
        log->liabilities = liabilities;
        log->zr = assets - liabilities;
        log->note = note;
        QList<QPair<QString, double>> byID;
        for (const auto &[item, value] : values)
            byID.append({item->ID, value});
        kavlo::test::setItemValues(*log, byID);
        log->TS = QDate(1900, 1, 1).daysTo(QDate(year, month, 1));
        const QList<ZRM_ZRLogPtr> logs = store().appData->zrLogArray;
        store().sortZRArray(logs);
        return log;
    }

    QJsonArray savedLogs()
    {
        return savedFile().value(QStringLiteral("zr_logs")).toArray();
    }

    static ZRCategoryLogCellView *valueCell(ZREntryViewController *editor, int row)
    {
        return qobject_cast<ZRCategoryLogCellView *>(editor->assetsTableView->viewAtColumn(0, row, true));
    }

    // Types into a row's value field and ends the edit with `key`.
    static void typeValue(ZREntryViewController *editor, int row, const QString &text, Qt::Key key)
    {
        editor->assetsTableView->startEditModeForRow(row);
        ZRCategoryLogCellView *cell = valueCell(editor, row);
        QVERIFY(cell);
        KAVLO_TRY_VERIFY(cell->valueLabel->hasFocus());
        cell->valueLabel->selectAll();
        QTest::keyClicks(cell->valueLabel, text);
        if (key != Qt::Key_unknown) // Key_unknown: the edit stays open
            QTest::keyClick(cell->valueLabel, key);
    }

    // A window with a "Values" button at its foot to anchor the editor to.
    struct Host : kavlo::test::AnchorHost
    {
        Host() : AnchorHost(QRect(40, 40, 1000, 760), {QStringLiteral("Values"), QRect(450, 700, 100, 28)}) {}
    };

    // A value table of `traits` at `frame` in the host's window, shown.
    ZRValueLogTable *shownTable(Host &host, const ZRValueLogTableTraits &traits,
                                const QRect &frame = QRect(20, 20, 600, 400))
    {
        auto *table = new ZRValueLogTable(store(), traits, host.window.get());
        table->setGeometry(frame);
        table->show();
        return QTest::qWaitForWindowExposed(host.window.get()) ? table : nullptr;
    }

    KWTPopover *openEditor(Host &host, const ZRM_ZRLogPtr &snapshot)
    {
        KWTPopover *popover = ZREntryViewController::newEditorPopover(store(), snapshot, host.window.get());
        popover->setAnimates(false);
        popover->showRelativeToRect(QRectF(), host.anchor, KWTPopoverEdgeAbove);
        return popover;
    }

    // The editor of `snapshot` (of a new one for none) shown at `host` once its window is
    // exposed, `popover` holding it; null when the window never showed.
    ZREntryViewController *shownEditor(Host &host, std::unique_ptr<KWTPopover> &popover, const ZRM_ZRLogPtr &snapshot)
    {
        if (!QTest::qWaitForWindowExposed(host.window.get()))
            return nullptr;
        popover.reset(openEditor(host, snapshot));
        return qobject_cast<ZREntryViewController *>(popover->contentViewController());
    }

    // A new snapshot's editor shown at a host window of its own, with the values it proposed.
    struct NewEditor
    {
        Host host;
        std::unique_ptr<KWTPopover> popover;
        ZREntryViewController *editor = nullptr;
        QList<EntryCategoryValue> proposed;
    };

    // Opens `open`'s editor; false when its window does not show.
    bool openNewEditor(NewEditor &open)
    {
        open.editor = shownEditor(open.host, open.popover, nullptr);
        if (!open.editor)
            return false;
        open.proposed = open.editor->assetRecords;
        return true;
    }

    // Every row but `changed` still holds the value the editor proposed.
    static void compareUnchangedRows(const NewEditor &open, const QList<int> &changed)
    {
        for (int row = 0; row < open.editor->assetRecords.size(); ++row)
            if (!changed.contains(row))
                QCOMPARE(open.editor->assetRecords.at(row).categoryValue, open.proposed.at(row).categoryValue);
    }

    // `count` more tracked items, "Shelf 0" at 100, "Shelf 1" at 101 and so on.
    void addShelves(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto item = store().insertNewAssetCategory(QStringLiteral("Shelf %1").arg(i), QString());
            item->purchasePrice = 100 + i;
            item->trackValues = true;
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(m_root.isValid());
    }

    void init()
    {
        ZRClock::setNow(QDateTime(QDate(2024, 7, 15), QTime(10, 0)));
        const QString folder = m_root.path() + QStringLiteral("/kavlo-") + QString::number(qrand64());
        QVERIFY(kavlo::test::openStore(m_store, folder));
        m_camera = store().insertNewAssetCategory(QStringLiteral("Camera"), QString());
        m_camera->purchasePrice = 1300;
        m_camera->trackValues = true;
        m_camera->isDepreciable = true;
        m_camera->depreciationRate = 0.1;
        m_lamp = store().insertNewAssetCategory(QStringLiteral("Lamp"), QString());
        m_lamp->purchasePrice = 50;
        m_lamp->trackValues = true;
        m_untracked = store().insertNewAssetCategory(QStringLiteral("Sofa"), QString());
        m_untracked->purchasePrice = 40;
        m_untracked->trackValues = false;
    }

    void cleanup()
    {
        kavlo::test::closeStore(m_store);
        ZRClock::reset();
    }

    static quint64 qrand64()
    {
        static quint64 n = 0;
        return ++n;
    }

    // --- Editor --------------------------------------------------------------------------------------

    void newSnapshotProposesValuesTakesTypedOnesAndSaves()
    {
        addSnapshot(2024, 1, 1240, 0, {{m_camera, 1200}}, QStringLiteral("January"));
        Host host;
        std::unique_ptr<KWTPopover> popover;
        auto *editor = shownEditor(host, popover, nullptr);
        QVERIFY(editor && popover->isShown());

        QCOMPARE(editor->titleLabel->text(), QStringLiteral("NEW"));
        QCOMPARE(editor->chosenYear(), 2024);
        QCOMPARE(editor->chosenMonth(), 7);
        QCOMPARE(editor->assetsTableView->numberOfRows(), 2);
        // 1,200 at 10 % a year over 6 months; the lamp starts at its purchase price.
        QCOMPARE(valueCell(editor, 0)->valueLabel->text(), QStringLiteral("$1,140.00"));
        QVERIFY(!valueCell(editor, 0)->isPrePopulated());
        QCOMPARE(valueCell(editor, 1)->valueLabel->text(), QStringLiteral("$50.00"));
        QVERIFY(valueCell(editor, 1)->isPrePopulated());
        QCOMPARE(editor->totalAssetLabel->text(), QStringLiteral("$1,230.00")); // the sofa counts too
        saveShot(host.window.get(), popover.get(), QStringLiteral("kavlo-value-record-editor-new.png"));

        // Tab takes the value and moves on; text that is no money keeps the old value and says so.
        typeValue(editor, 0, QStringLiteral("1,100"), Qt::Key_Tab);
        QCOMPARE(editor->assetRecords[0].categoryValue, 1100.0);
        KAVLO_TRY_VERIFY(valueCell(editor, 1)->valueLabel->hasFocus());
        typeValue(editor, 1, QStringLiteral("fifty"), Qt::Key_Return);
        QVERIFY(editor->errorLabel->isVisible());
        QCOMPARE(editor->assetRecords[1].categoryValue, 50.0);
        QCOMPARE(editor->totalAssetLabel->text(), QStringLiteral("$1,190.00"));
        // Nor is a value too large to be held as typed taken (999… would be kept as 999…983,222,784).
        typeValue(editor, 1, QStringLiteral("999,999,999,999,999,999,999,999"), Qt::Key_Return);
        QVERIFY2(editor->errorLabel->isVisible() && editor->errorLabel->text().contains("too large"),
                 qPrintable(editor->errorLabel->text()));
        QCOMPARE(editor->assetRecords[1].categoryValue, 50.0);
        QCOMPARE(valueCell(editor, 1)->valueLabel->text(), QStringLiteral("$50.00"));
        QCOMPARE(editor->totalAssetLabel->text(), QStringLiteral("$1,190.00"));
        // A value still being typed when Save is pressed counts.
        typeValue(editor, 1, QStringLiteral("60"), Qt::Key_unknown);

        kavlo::test::PostRecorder posted;
        QSignalSpy finished(editor, &ZREntryViewController::saveFinished);
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        KAVLO_TRY_COMPARE(finished.size(), 1);
        QStringList saves = posted.names();
        saves.removeAll(QStringLiteral("CategoryValueEditFinished"));
        QCOMPARE(saves, QStringList({"dataReFetched", "zrRecordSave"}));
        QVERIFY(editor->errorLabel->isHidden());

        const QJsonArray logs = savedLogs();
        QCOMPARE(logs.size(), 2);
        // The file keeps the order from before the save's sort; find July by its month.
        const QJsonObject july = logs.at(0).toObject().value("month").toInt() == 7 ? logs.at(0).toObject()
                                                                                    : logs.at(1).toObject();
        QCOMPARE(july.value("year").toInt(), 2024);
        QCOMPARE(july.value("month").toInt(), 7);
        QCOMPARE(july.value("TS").toInteger(), QDate(1900, 1, 1).daysTo(QDate(2024, 7, 1)));
        QCOMPARE(july.value("assets").toDouble(), 1100.0 + 60 + 40);
        QCOMPARE(july.value("liabilities").toDouble(), 0.0);
        QJsonArray values;
        for (const auto &key : july.keys())
            if (july.value(key).isArray())
                values = july.value(key).toArray();
        QCOMPARE(values.size(), 2);
        QCOMPARE(values.at(0).toObject().value("value").toDouble(), 1100.0);
        QCOMPARE(values.at(1).toObject().value("value").toDouble(), 60.0);

        // The same month again is refused and adds nothing.
        std::unique_ptr<KWTPopover> again(openEditor(host, nullptr));
        auto *second = qobject_cast<ZREntryViewController *>(again->contentViewController());
        QTest::mouseClick(second->saveButton, Qt::LeftButton);
        QCOMPARE(second->errorLabel->text(),
                 QStringLiteral("ERROR: A total value record for this period already exists."));
        QCOMPARE(store().appData->zrLogArray.size(), 2);
        // The keyboard is in the months; another month chosen takes the message away.
        QCOMPARE(second->focusWidget(), second->monthTableView);
        QVERIFY(!second->errorLabel->isHidden());
        second->monthTableView->selectRowAlone(7);
        QVERIFY(second->errorLabel->isHidden());
    }

    void aValueThatIsNoMoneyTypedJustBeforeSaveStopsTheSaveOnce()
    {
        NewEditor open;
        QVERIFY(openNewEditor(open));
        ZREntryViewController *editor = open.editor;
        // "12OO" with two letters O, left in the field as Save is pressed.
        typeValue(editor, 1, QStringLiteral("12OO"), Qt::Key_unknown);
        QSignalSpy finished(editor, &ZREntryViewController::saveFinished);
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        // A save writes the snapshot into the store at once, before its file is written.
        const bool saveBegun = !store().appData->zrLogArray.isEmpty();
        if (saveBegun)
            KAVLO_TRY_COMPARE(finished.size(), 1); // ended before the test fails
        QVERIFY(!saveBegun);
        QVERIFY(editor->errorLabel->isVisible());
        QVERIFY(editor->errorLabel->text().contains(QStringLiteral("12OO")));
        QVERIFY(open.popover->isShown());

        // Seen and saved again: the row keeps the value it showed.
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        KAVLO_TRY_COMPARE(finished.size(), 1);
        QCOMPARE(store().appData->zrLogArray.size(), 1);
        QCOMPARE(editor->assetRecords[1].categoryValue, 50.0);
    }

    // A value refused once its edit ended some other way was seen before Save was reached: the
    // first click on Save saves (the row keeps its old value). So does the first click after a
    // press on Save that refused it but was dragged off the button.
    void aValueRefusedBeforeSaveLetsTheFirstClickSave_data()
    {
        QTest::addColumn<QString>("leftBy");
        for (const char *way : {"Return", "Tab", "Shift-Tab", "click in the note", "press on Save dragged off"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }

    void aValueRefusedBeforeSaveLetsTheFirstClickSave()
    {
        QFETCH(QString, leftBy);
        addShelves(2);
        NewEditor open;
        QVERIFY(openNewEditor(open));
        ZREntryViewController *editor = open.editor;
        const Qt::Key key = leftBy == "Return" ? Qt::Key_Return
                            : leftBy == "Tab"  ? Qt::Key_Tab
                            : leftBy == "Shift-Tab" ? Qt::Key_Backtab
                                                    : Qt::Key_unknown;
        typeValue(editor, 1, QStringLiteral("12OO"), key);
        if (leftBy == "click in the note") {
            QTest::mouseClick(editor->noteLabel, Qt::LeftButton);
        } else if (leftBy == "press on Save dragged off") {
            QTest::mousePress(editor->saveButton, Qt::LeftButton);
            QTest::mouseRelease(editor->saveButton, Qt::LeftButton, {}, QPoint(-40, -40));
        }
        QVERIFY(editor->errorLabel->isVisible());
        QVERIFY(editor->errorLabel->text().contains(QStringLiteral("12OO")));
        QVERIFY(store().appData->zrLogArray.isEmpty());

        QSignalSpy finished(editor, &ZREntryViewController::saveFinished);
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        QVERIFY2(!store().appData->zrLogArray.isEmpty(), "the first click on Save saved nothing");
        KAVLO_TRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().value<std::optional<QString>>(), std::nullopt);
        QCOMPARE(store().appData->zrLogArray.size(), 1);
        QCOMPARE(editor->assetRecords[1].categoryValue, open.proposed[1].categoryValue);
        compareUnchangedRows(open, {});
    }

    // A screen reader names a row's value field by the row's item, and reads the row as the
    // item with the value it holds.
    void aRowsValueFieldIsNamedByItsItem()
    {
        addSnapshot(2024, 1, 1240, 0, {{m_camera, 1200}}, QStringLiteral("January"));
        Host host;
        std::unique_ptr<KWTPopover> popover;
        auto *editor = shownEditor(host, popover, nullptr);
        QVERIFY(editor);
        ZRCategoryLogCellView *cell = valueCell(editor, 0);
        const QString item = cell->categoryLabel->text();
        QVERIFY(!item.isEmpty());
        QCOMPARE(QAccessible::queryAccessibleInterface(cell->valueLabel)->text(QAccessible::Name), item);
        QAccessibleInterface *row = QAccessible::queryAccessibleInterface(editor->assetsTableView)->tableInterface()->cellAt(0, 0);
        QCOMPARE(row->text(QAccessible::Name), item + QStringLiteral(", $1,140.00"));
    }

    void aFailedWriteIsShownInTheEditorAndPostsNothing()
    {
        QVERIFY(QDir().mkpath(store().dataFilePath())); // a folder where the data file goes
        Host host;
        std::unique_ptr<KWTPopover> popover;
        auto *editor = shownEditor(host, popover, nullptr);
        QVERIFY(editor);
        kavlo::test::PostRecorder posted;
        QSignalSpy finished(editor, &ZREntryViewController::saveFinished);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The data file could not be saved.*"));
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        KAVLO_TRY_COMPARE(finished.size(), 1);
        QVERIFY(editor->errorLabel->isVisible());
        QVERIFY(!editor->errorLabel->text().isEmpty());
        QVERIFY(!posted.names().contains("dataReFetched"));
        QVERIFY(!posted.names().contains("zrRecordSave"));
        QVERIFY(popover->isShown());
        // The editor now edits the snapshot it added: a second Save updates it, adds no other.
        QDir(store().dataFilePath()).removeRecursively();
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        KAVLO_TRY_COMPARE(finished.size(), 2);
        QCOMPARE(savedLogs().size(), 1);
    }

    // Typing into one row and then clicking straight into another row's field (no Tab, no
    // Return): the second value goes to the row clicked, and the first one stays with its row.
    void aClickIntoAnotherRowEditsThatRow()
    {
        addShelves(8);
        NewEditor open;
        QVERIFY(openNewEditor(open));
        ZREntryViewController *editor = open.editor;
        QCOMPARE(editor->assetRecords.size(), 10);

        typeValue(editor, 0, QStringLiteral("1,000"), Qt::Key_unknown);
        for (int row : {3, 6, 2}) {
            ZRCategoryLogCellView *target = valueCell(editor, row);
            QVERIFY(target);
            QTest::mouseClick(target->valueLabel, Qt::LeftButton);
            KAVLO_TRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->hasFocus());
            auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QVERIFY(field);
            // The field that has the keyboard is the one of the row clicked.
            QCOMPARE(editor->assetsTableView->rowForView(field), row);
            field->selectAll();
            QTest::keyClicks(field, QString::number(500 + row));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

        for (int row = 0; row < editor->assetRecords.size(); ++row) {
            const double expected = row == 0 ? 1000 : (row == 3 || row == 6 || row == 2) ? 500 + row
                                                                                         : open.proposed.at(row).categoryValue;
            QCOMPARE(editor->assetRecords.at(row).categoryValue, expected);
        }
    }

    // A value typed into a row that then scrolls out of sight is taken into that row, and the
    // keys typed afterwards do not land in the row that scrolled in.
    void aValueTypedBeforeScrollingStaysWithItsRow()
    {
        addShelves(30);
        NewEditor open;
        QVERIFY(openNewEditor(open));
        ZREntryViewController *editor = open.editor;
        typeValue(editor, 0, QStringLiteral("1,000"), Qt::Key_unknown);
        QScrollBar *bar = editor->assetsTableView->verticalScrollBar();
        bar->setValue(bar->maximum());
        KAVLO_TRY_VERIFY(!editor->assetsTableView->viewAtColumn(0, 0, false));

        QCOMPARE(editor->assetRecords.at(0).categoryValue, 1000.0);
        QCOMPARE(editor->totalAssetLabel->text(), QStringLiteral("$4,525.00")); // 1,000 + 50 + 40 + 3,435
        // Whatever has the keyboard now, it is no field of another row still holding the edit.
        if (auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            QTest::keyClicks(field, QStringLiteral("77"));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : editor, Qt::Key_Return);
        compareUnchangedRows(open, {0});
    }

    // Without a mouse: Tab from the buttons into a row's field, a value typed there and Tab again
    // take the value into that row and move on to the next one.
    void aValueTypedInARowReachedWithTabIsTaken()
    {
        addShelves(4);
        NewEditor open;
        QVERIFY(openNewEditor(open));
        ZREntryViewController *editor = open.editor;
        editor->saveButton->setFocus(Qt::OtherFocusReason);
        KAVLO_TRY_VERIFY(editor->saveButton->hasFocus());
        QLineEdit *field = nullptr;
        // Save, then the month and year lists, then the values.
        for (int presses = 0; presses < 6 && !field; ++presses) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            if (field && editor->assetsTableView->rowForView(field) < 0)
                field = nullptr;
        }
        QVERIFY2(field, "Tab reaches no row's value field");
        const int row = editor->assetsTableView->rowForView(field);
        QVERIFY(row + 1 < editor->assetRecords.size());
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("777"));
        QTest::keyClick(field, Qt::Key_Tab);

        QCOMPARE(editor->assetRecords.at(row).categoryValue, 777.0);
        auto *next = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(next);
        QCOMPARE(editor->assetsTableView->rowForView(next), row + 1);
        compareUnchangedRows(open, {row});
    }

    // Tab goes round the form as it reads: from Save to the month, the year and the values, so
    // the keyboard alone reaches the period; Shift-Tab goes back the same way.
    void tabGoesRoundThePeriodTheValuesAndTheButtons()
    {
        NewEditor open;
        QVERIFY(openNewEditor(open));
        ZREntryViewController *editor = open.editor;
        editor->saveButton->setFocus(Qt::OtherFocusReason);
        KAVLO_TRY_VERIFY(editor->saveButton->hasFocus());
        const auto press = [](Qt::Key key) {
            QTest::keyClick(QApplication::focusWidget(), key);
            return QApplication::focusWidget();
        };
        QCOMPARE(press(Qt::Key_Tab), editor->monthTableView);
        QCOMPARE(press(Qt::Key_Down), editor->monthTableView);
        QCOMPARE(editor->chosenMonth(), 8);
        QCOMPARE(press(Qt::Key_Tab), editor->yearTableView);
        QCOMPARE(press(Qt::Key_Up), editor->yearTableView);
        QCOMPARE(editor->chosenYear(), 2023);
        // Into the first row's value field, on through the rows to the note, and back.
        const int last = int(editor->assetRecords.size()) - 1;
        for (int row = 0; row <= last; ++row)
            QCOMPARE(editor->assetsTableView->rowForView(press(Qt::Key_Tab)), row);
        QCOMPARE(press(Qt::Key_Tab), editor->noteLabel);
        QCOMPARE(editor->assetsTableView->rowForView(press(Qt::Key_Backtab)), last);
        editor->noteLabel->setFocus(Qt::OtherFocusReason);
        QCOMPARE(press(Qt::Key_Tab), editor->cancelButton);
        QCOMPARE(press(Qt::Key_Tab), editor->saveButton);
        QCOMPARE(press(Qt::Key_Backtab), editor->cancelButton);
        editor->monthTableView->setFocus(Qt::OtherFocusReason);
        QCOMPARE(press(Qt::Key_Backtab), editor->saveButton);
        // Nothing typed on the way changed a value.
        compareUnchangedRows(open, {});
    }

    // Return in the last row (and Shift-Tab in the first) stays in that row: typing again there
    // corrects that row's value, and no field of another row takes the keys.
    void returnInTheLastRowStaysInIt()
    {
        addShelves(6);
        NewEditor open;
        QVERIFY(openNewEditor(open));
        ZREntryViewController *editor = open.editor;
        const int last = int(editor->assetRecords.size()) - 1;
        for (const auto &[row, key, value] : {std::tuple{last, Qt::Key_Return, 955.0}, std::tuple{0, Qt::Key_Backtab, 12.0}}) {
            typeValue(editor, row, QStringLiteral("1,000"), key);
            QCOMPARE(editor->assetRecords.at(row).categoryValue, 1000.0);
            auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QVERIFY(field);
            QCOMPARE(editor->assetsTableView->rowForView(field), row);
            field->selectAll();
            QTest::keyClicks(field, QString::number(value));
            QTest::keyClick(field, key);
            QCOMPARE(editor->assetRecords.at(row).categoryValue, value);
        }
        compareUnchangedRows(open, {0, last});
    }

    // Tab in the last row goes on to the note, so the keyboard gets from the values to Save; Return
    // there (above) stays in the row.
    void tabInTheLastRowGoesOnToTheNoteAndSave()
    {
        NewEditor open;
        QVERIFY(openNewEditor(open));
        ZREntryViewController *editor = open.editor;
        const int last = int(editor->assetRecords.size()) - 1;
        typeValue(editor, last, QStringLiteral("75"), Qt::Key_Tab);
        QCOMPARE(editor->assetRecords.at(last).categoryValue, 75.0);
        KAVLO_TRY_VERIFY(editor->noteLabel->hasFocus());

        QTest::keyClicks(editor->noteLabel, QStringLiteral("By keyboard"));
        QSignalSpy finished(editor, &ZREntryViewController::saveFinished);
        QTest::keyClick(editor->noteLabel, Qt::Key_Return);
        KAVLO_TRY_COMPARE(finished.size(), 1);
        const QJsonObject saved = savedLogs().at(0).toObject();
        QCOMPARE(saved.value("note").toString(), QStringLiteral("By keyboard"));
        QCOMPARE(saved.value("assets").toDouble(), 1300.0 + 75 + 40);
    }

    // Tab from the last row in sight: the next row, out of sight, takes no editing, and the value
    // just typed must not take the keys typed next ("1,000" then "955" is not 1,000,955).
    void tabPastTheRowsInSightLeavesTheValueAlone()
    {
        addShelves(40);
        NewEditor open;
        QVERIFY(openNewEditor(open));
        ZREntryViewController *editor = open.editor;
        HoverEditTableView2 *table = editor->assetsTableView;
        int lastInSight = 0;
        while (lastInSight + 1 < table->numberOfRows() && table->viewAtColumn(0, lastInSight + 1, false))
            ++lastInSight;
        QVERIFY2(lastInSight + 1 < table->numberOfRows(), "every row is in sight: the test needs more items");
        const double nextBefore = editor->assetRecords.at(lastInSight + 1).categoryValue;

        typeValue(editor, lastInSight, QStringLiteral("1,000"), Qt::Key_Tab);
        QCOMPARE(editor->assetRecords.at(lastInSight).categoryValue, 1000.0);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("955"));
        if (auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(editor->assetRecords.at(lastInSight).categoryValue, 1000.0);
        QCOMPARE(editor->assetRecords.at(lastInSight + 1).categoryValue, nextBefore);
    }

    // Giving up after a failed save (Cancel, or a click beside the popover) takes the change
    // back: a later save of anything else must not write what the user gave up.
    void givingUpAfterAFailedSaveTakesTheChangeBack_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("byCancel");
        QTest::newRow("new snapshot, Cancel") << false << true;
        QTest::newRow("new snapshot, closed beside") << false << false;
        QTest::newRow("edited snapshot, Cancel") << true << true;
        QTest::newRow("edited snapshot, closed beside") << true << false;
    }

    void givingUpAfterAFailedSaveTakesTheChangeBack()
    {
        QFETCH(bool, existing);
        QFETCH(bool, byCancel);
        const auto march = addSnapshot(2024, 3, 1340, 0, {{m_camera, 1250}, {m_lamp, 50}}, QStringLiteral("March"));
        QVERIFY(!store().saveData(false));
        Host host;
        std::unique_ptr<KWTPopover> popover;
        auto *editor = shownEditor(host, popover, existing ? march : nullptr);
        QVERIFY(editor);
        typeValue(editor, 0, QStringLiteral("999"), Qt::Key_Return);
        editor->noteLabel->setText(QStringLiteral("given up"));

        QVERIFY(QDir().rename(store().dataFilePath(), store().dataFilePath() + QStringLiteral(".kept")));
        QVERIFY(QDir().mkpath(store().dataFilePath())); // a folder where the data file goes
        QSignalSpy finished(editor, &ZREntryViewController::saveFinished);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The data file could not be saved.*"));
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        KAVLO_TRY_COMPARE(finished.size(), 1);
        QVERIFY(editor->errorLabel->isVisible());

        kavlo::test::PostRecorder posted;
        if (byCancel)
            QTest::mouseClick(editor->cancelButton, Qt::LeftButton);
        else
            popover->close();
        KAVLO_TRY_VERIFY(!popover->isShown());

        QCOMPARE(store().appData->zrLogArray.size(), 1);
        QCOMPARE(store().appData->zrLogArray.first(), march);
        QCOMPARE(march->note, QStringLiteral("March"));
        QCOMPARE(march->assets.toDouble(), 1340.0);
        QCOMPARE(march->assetLogs.size(), 2);
        QCOMPARE(march->assetLogs.first()->value.toDouble(), 1250.0);
        QCOMPARE(store().chartZrLogArray.size(), 1);
        // The screens hear of it and show the store as it is again.
        QVERIFY(posted.names().contains(QStringLiteral("dataReFetched")));

        // The next save of anything writes the data set without the given-up change.
        QDir(store().dataFilePath()).removeRecursively();
        QVERIFY(!store().saveData(false));
        const QJsonArray logs = savedLogs();
        QCOMPARE(logs.size(), 1);
        QCOMPARE(logs.first().toObject().value("note").toString(), QStringLiteral("March"));
        QCOMPARE(logs.first().toObject().value("assets").toDouble(), 1340.0);
    }

    void anExistingSnapshotShowsItsOwnValuesAndMovesToAFreeMonth()
    {
        const auto old = addSnapshot(2023, 3, 1000, 0, {{m_camera, 900}, {m_untracked, 60}}, QStringLiteral("Spring"));
        Host host;
        std::unique_ptr<KWTPopover> popover;
        auto *editor = shownEditor(host, popover, old);
        QVERIFY(editor);
        QCOMPARE(editor->titleLabel->text(), QStringLiteral("EDIT"));
        QCOMPARE(editor->noteLabel->text(), QStringLiteral("Spring"));
        QCOMPARE(editor->chosenYear(), 2023);
        QCOMPARE(editor->chosenMonth(), 3);
        QCOMPARE(valueCell(editor, 0)->valueLabel->text(), QStringLiteral("$900.00"));
        QCOMPARE(valueCell(editor, 1)->valueLabel->text(), QStringLiteral("$0.00"));
        QCOMPARE(editor->totalAssetLabel->text(), QStringLiteral("$1,000.00"));

        editor->monthTableView->selectRowAlone(4); // May
        QSignalSpy finished(editor, &ZREntryViewController::saveFinished);
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        KAVLO_TRY_COMPARE(finished.size(), 1);
        QCOMPARE(old->month.toInt(), 5);
        QCOMPARE(old->assets.toDouble(), 1000.0);
        // The no longer tracked sofa keeps its record, moved with the snapshot.
        QCOMPARE(old->assetLogs.size(), 3);
        for (const auto &record : old->assetLogs)
            QCOMPARE(record->month.toInt(), 5);
    }

    // The editor stays open while the screens under it work: the snapshot edited can be deleted
    // (or the data set read anew by a restore) before Save. A save into the lost snapshot would
    // close the editor as saved and keep nothing; it is refused and says so. A data set read anew
    // holds the snapshot as a new record of the same month, which takes the save.
    void aSnapshotGoneWhileItsEditorIsOpenIsNotSavedInto_data()
    {
        QTest::addColumn<bool>("readAnew"); // else deleted
        QTest::newRow("deleted") << false;
        QTest::newRow("read anew") << true;
    }

    void aSnapshotGoneWhileItsEditorIsOpenIsNotSavedInto()
    {
        QFETCH(bool, readAnew);
        const auto march = addSnapshot(2024, 3, 1340, 0, {{m_camera, 1250}, {m_lamp, 50}}, QStringLiteral("March"));
        const auto april = addSnapshot(2024, 4, 1330, 0, {{m_camera, 1240}, {m_lamp, 50}}, QStringLiteral("April"));
        QVERIFY(!store().saveData(false));
        Host host;
        std::unique_ptr<KWTPopover> popover;
        auto *editor = shownEditor(host, popover, march);
        QVERIFY(editor);
        typeValue(editor, 0, QStringLiteral("999"), Qt::Key_Return);
        editor->noteLabel->setText(QStringLiteral("Typed"));

        auto &logs = store().appData->zrLogArray;
        const qsizetype place = logs.indexOf(march);
        QVERIFY(place >= 0);
        const auto copy = std::make_shared<ZRM_ZRLog>(*march);
        if (readAnew)
            logs[place] = copy;
        else
            logs.removeAt(place);
        QVERIFY(!store().saveData(false));

        kavlo::test::PostRecorder posted;
        QSignalSpy finished(editor, &ZREntryViewController::saveFinished);
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        if (readAnew) {
            KAVLO_TRY_COMPARE(finished.size(), 1);
            QVERIFY(posted.names().contains(QStringLiteral("zrRecordSave")));
            QCOMPARE(copy->note, QStringLiteral("Typed"));
            QCOMPARE(copy->assetLogs.first()->value.toDouble(), 999.0);
        } else {
            QVERIFY(editor->errorLabel->isVisible());
            QVERIFY2(editor->errorLabel->text().contains(QStringLiteral("deleted")), qPrintable(editor->errorLabel->text()));
            QVERIFY(!posted.names().contains(QStringLiteral("zrRecordSave")));
            QVERIFY(popover->isShown());
            QCOMPARE(finished.size(), 0);
        }
        // What the file holds: April untouched, March with the typed note only when it is there.
        QStringList notes;
        for (const auto &log : savedLogs())
            notes << log.toObject().value("note").toString();
        notes.sort();
        QCOMPARE(notes, readAnew ? QStringList({"April", "Typed"}) : QStringList({"April"}));
        QCOMPARE(april->note, QStringLiteral("April"));
    }

    void aSnapshotOfAYearNoLongerListedIsSavedInItsOwnYear_data()
    {
        // The list runs from 40 years before this year (2024) to 39 after: 1984 to 2063.
        QTest::addColumn<int>("year");
        QTest::newRow("made before the list's first year") << 1983;
        QTest::newRow("far ahead") << 2099;
    }

    void aSnapshotOfAYearNoLongerListedIsSavedInItsOwnYear()
    {
        QFETCH(int, year);
        const auto old = addSnapshot(year, 6, 1000, 0, {{m_camera, 950}, {m_lamp, 50}}, QStringLiteral("Old"));
        Host host;
        std::unique_ptr<KWTPopover> popover;
        auto *editor = shownEditor(host, popover, old);
        QVERIFY(editor);
        QCOMPARE(editor->yearTableView->selectedRow(), -1);
        typeValue(editor, 1, QStringLiteral("80"), Qt::Key_Return);

        QSignalSpy finished(editor, &ZREntryViewController::saveFinished);
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        KAVLO_TRY_COMPARE(finished.size(), 1);
        QVERIFY(!finished.at(0).at(0).value<std::optional<QString>>().has_value());
        QCOMPARE(old->year.toInt(), year);
        QCOMPARE(old->month.toInt(), 6);
        QCOMPARE(old->assets.toDouble(), 1030.0);
        QCOMPARE(savedLogs().first().toObject().value("year").toInt(), year);

        // A year picked in the list still moves it.
        std::unique_ptr<KWTPopover> again(openEditor(host, old));
        editor = qobject_cast<ZREntryViewController *>(again->contentViewController());
        editor->yearTableView->selectRowAlone(0);
        QSignalSpy moved(editor, &ZREntryViewController::saveFinished);
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        KAVLO_TRY_COMPARE(moved.size(), 1);
        QCOMPARE(old->year.toInt(), 1984);
    }

    // --- Tables ---------------------------------------------------------------------------------------

    void cellsShowNetValueMonthAndNote()
    {
        addSnapshot(2016, 3, 1500, 2000, {}, QStringLiteral("After the move"));
        ZRValueLogTable dashboard(store(), ZRValueLogTableTraits::dashboard);
        ZRValueLogTable screen(store(), ZRValueLogTableTraits::valueLogScreen);
        dashboard.resize(500, 300);
        screen.resize(500, 300);
        dashboard.show();
        screen.show();
        auto *a = qobject_cast<ZRCellView *>(dashboard.tableView->viewAtColumn(0, 0, true));
        auto *b = qobject_cast<ZRCellView *>(screen.tableView->viewAtColumn(0, 0, true));
        QVERIFY(a && b);
        QCOMPARE(a->zrField->text(), QStringLiteral("($500)"));
        QCOMPARE(a->monthField->text(), QStringLiteral("MAR"));
        QCOMPARE(a->yearField->text(), QStringLiteral("2016"));
        QCOMPARE(a->commentField->toolTip(), QStringLiteral("After the move"));
        QVERIFY(a->asField->isHidden());
        QCOMPARE(b->asField->text(), QStringLiteral("$1,500"));
        QCOMPARE(b->lbField->text(), QStringLiteral("$2,000"));
        QVERIFY(b->commentField->toolTip().isEmpty());
        QCOMPARE(ZRValueLogTable::deleteLabel(*store().appData->zrLogArray.first()), QStringLiteral("Mar 2016"));

        // The dashboard's bar speaks of value records; the value-log screen keeps its own words.
        QCOMPARE(dashboard.editButton->toolTip(), QStringLiteral("Edit selected value record"));
        QCOMPARE(dashboard.addButton->toolTip(), QStringLiteral("Add a new value record"));
        QCOMPARE(dashboard.deleteButton->toolTip(), QStringLiteral("Delete selected value record"));
        QCOMPARE(screen.editButton->toolTip(), QStringLiteral("Edit selected Tarnel record"));
        QCOMPARE(screen.addButton->toolTip(), QStringLiteral("Add a new Tarnel record"));
        QCOMPARE(screen.deleteButton->toolTip(), QStringLiteral("Delete selected Tarnel record"));
    }

    // A value wider than the dashboard's column (a trillion, or a large sum in a currency of small
    // units) cut the month and the year to "N…" and "2…" beside it. They stay whole and the value
    // gives way; a row spends no room on the picture these tables never show, so a trillion in
    // the column fits whole.
    void aRowsMonthAndYearStayWholeBesideAWideValue()
    {
        addSnapshot(2026, 11, 1500000000000.0, 0, {});
        addSnapshot(2026, 10, 10, 1500000000000000.0, {});
        addSnapshot(2026, 9, 10, 1500000000000.0, {});
        Host host;
        auto *table = shownTable(host, ZRValueLogTableTraits::dashboard, QRect(20, 20, 250, 400));
        QVERIFY(table);
        auto cell = [&](int row) {
            auto *view = qobject_cast<ZRCellView *>(table->tableView->viewAtColumn(0, row, true));
            if (view)
                view->layout()->activate();
            return view;
        };
        for (int row = 0; row < 3; ++row) {
            QVERIFY(cell(row));
            for (const QString &text : kavlo::test::cutTexts(cell(row)))
                QVERIFY2(!text.startsWith(QLatin1String("monthField")) && !text.startsWith(QLatin1String("yearField")),
                         qPrintable(text));
        }
        QCOMPARE(cell(1)->monthField->text(), QStringLiteral("OCT"));
        QCOMPARE(kavlo::test::cutTexts(cell(0)), QStringList());
        QCOMPARE(kavlo::test::cutTexts(cell(2)), QStringList());
    }

    void addEditAndTheNoItemsWarningToggle()
    {
        addSnapshot(2024, 6, 1300, 0, {{m_camera, 1250}});
        Host host;
        auto *table = shownTable(host, ZRValueLogTableTraits::dashboard);
        QVERIFY(table);

        QVERIFY(!table->editButton->isEnabled());
        QTest::mouseClick(table->addButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(table->KWTEditZRRecordPopover && table->KWTEditZRRecordPopover->isShown());
        auto *editor = qobject_cast<ZREntryViewController *>(table->KWTEditZRRecordPopover->contentViewController());
        QCOMPARE(editor->previousEntry, store().appData->zrLogArray.first());
        saveShot(host.window.get(), table->KWTEditZRRecordPopover, QStringLiteral("kavlo-value-records-add.png"));
        QTest::mouseClick(table->addButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!table->KWTEditZRRecordPopover || !table->KWTEditZRRecordPopover->isShown());

        // The menu command's notification opens the editor at the add button too.
        ZRNotificationCenter::postNotification(ZRNotification::AddNewRecord);
        KAVLO_TRY_VERIFY(table->KWTEditZRRecordPopover && table->KWTEditZRRecordPopover->isShown());
        table->KWTEditZRRecordPopover->close();
        KAVLO_TRY_VERIFY(!table->KWTEditZRRecordPopover->isShown());

        // Double-clicking a row opens its editor; Escape does not close an existing snapshot's.
        const QRect row = table->tableView->visualRect(table->tableView->model()->index(0, 0));
        // A real double click: press and release, then the double-click press.
        QTest::mouseClick(table->tableView->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QTest::mouseDClick(table->tableView->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        KAVLO_TRY_VERIFY(table->KWTEditZRRecordPopover && table->KWTEditZRRecordPopover->isShown());
        editor = qobject_cast<ZREntryViewController *>(table->KWTEditZRRecordPopover->contentViewController());
        QCOMPARE(editor->zrLogRecord, store().appData->zrLogArray.first());
        QVERIFY(table->editButton->isEnabled());
        QVERIFY(!table->KWTEditZRRecordPopover->closeOnESCKey());
        // Saving closes it on "zrRecordSave".
        QSignalSpy finished(editor, &ZREntryViewController::saveFinished);
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        KAVLO_TRY_COMPARE(finished.size(), 1);
        KAVLO_TRY_VERIFY(!table->KWTEditZRRecordPopover->isShown());

        // With no items the add command toggles the warning instead.
        store().appData->assetscat.clear();
        QTest::mouseClick(table->addButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(table->KWTCategoryWarningPopover && table->KWTCategoryWarningPopover->isShown());
        QVERIFY(qobject_cast<NoCategoriesWarningViewController *>(table->KWTCategoryWarningPopover->contentViewController()));
        QTest::mouseClick(table->addButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!table->KWTCategoryWarningPopover || !table->KWTCategoryWarningPopover->isShown());
    }

    // Tab from the table goes through the bar's buttons as they stand: Edit, Add, then Delete.
    void tabFromTheTableReachesTheBarButtonsLeftToRight()
    {
        for (const ZRValueLogTableTraits &traits : {ZRValueLogTableTraits::dashboard, ZRValueLogTableTraits::valueLogScreen}) {
            Host host;
            auto *table = shownTable(host, traits);
            QVERIFY(table);
            QVERIFY(table->editButton->x() < table->addButton->x() && table->addButton->x() < table->deleteButton->x());
            QList<QWidget *> reached;
            for (QWidget *w = table->tableView->nextInFocusChain(); w != table->tableView && reached.size() < 3;
                 w = w->nextInFocusChain())
                if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(table))
                    reached.append(w);
            QCOMPARE(reached, (QList<QWidget *>{table->editButton, table->addButton, table->deleteButton}));
        }
    }

    // Every item a phone syncs reloads the table: the snapshot selected stays selected, also where
    // a newer one moved it, so Edit and Delete act on it; one that went leaves them off.
    void theSelectedSnapshotOutlastsAReload()
    {
        addSnapshot(2024, 5, 100, 0, {});
        addSnapshot(2024, 6, 200, 0, {});
        Host host;
        auto *table = shownTable(host, ZRValueLogTableTraits::dashboard);
        QVERIFY(table);
        const ZRM_ZRLogPtr may = store().appData->zrLogArray.at(1);
        QCOMPARE(may->month.toInt(), 5);
        table->tableView->selectRowAlone(1);

        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(table->tableView->selectedRow(), 1);
        QVERIFY(table->editButton->isEnabled());

        addSnapshot(2024, 7, 300, 0, {});
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(table->tableView->selectedRow(), 2);
        QCOMPARE(table->getSelectedZRLogItem(nullptr), may);
        QVERIFY(table->deleteButton->isEnabled());

        store().appData->zrLogArray.removeAll(may);
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(table->tableView->selectedRow(), -1);
        QVERIFY(!table->editButton->isEnabled());
        QVERIFY(!table->deleteButton->isEnabled());
    }

    void deleteAsksAndOnlyTheConfirmedSnapshotGoes()
    {
        addSnapshot(2024, 5, 100, 0, {});
        addSnapshot(2024, 6, 200, 0, {});
        addSnapshot(2024, 7, 300, 0, {});
        Host host;
        auto *table = shownTable(host, ZRValueLogTableTraits::dashboard);
        QVERIFY(table);
        table->KWTAskDeletePopover->setAnimates(false);

        // Nothing selected: the menu's commands are off and Delete does nothing.
        table->valueContextMenu->popup(QPoint(0, 0));
        QVERIFY(!table->valueContextMenu->actions().at(0)->isEnabled());
        table->valueContextMenu->close();

        // Cancel forgets the July snapshot.
        table->tableView->selectRowAlone(0);
        table->tableView->setFocus();
        QTest::keyClick(table->tableView, Qt::Key_Backspace);
        KAVLO_TRY_VERIFY(table->KWTAskDeletePopover->isShown());
        auto *ask = qobject_cast<KWTConfirmPopoverVC *>(table->KWTAskDeletePopover->contentViewController());
        QCOMPARE(ask->itemNameCtl->text(), QStringLiteral("Jul 2024"));
        QTest::mouseClick(ask->cancelButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!table->KWTAskDeletePopover->isShown());
        // An OK from another screen's confirmation deletes nothing here.
        ZRNotificationCenter::postNotification(ZRNotification::zrRecordDelete);
        QCOMPARE(store().appData->zrLogArray.size(), 3);

        // The June snapshot, asked for and confirmed, goes even if the selection moves meanwhile.
        table->tableView->selectRowAlone(1);
        QTest::mouseClick(table->deleteButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(table->KWTAskDeletePopover->isShown());
        QCOMPARE(ask->itemNameCtl->text(), QStringLiteral("Jun 2024"));
        table->tableView->selectRowAlone(2);
        QSignalSpy finished(table, &ZRValueLogTable::deleteFinished);
        kavlo::test::PostRecorder posted;
        QTest::mouseClick(ask->okButton, Qt::LeftButton);
        KAVLO_TRY_COMPARE(finished.size(), 1);
        QVERIFY(!finished.at(0).at(0).value<std::optional<QString>>().has_value());
        QVERIFY(posted.names().contains("dataReFetched"));
        const QJsonArray logs = savedLogs();
        QCOMPARE(logs.size(), 2);
        QCOMPARE(logs.at(0).toObject().value("month").toInt(), 7);
        QCOMPARE(logs.at(1).toObject().value("month").toInt(), 5);
        saveShot(host.window.get(), nullptr, QStringLiteral("kavlo-value-records-table.png"));
    }

    // Delete turns itself off once its snapshot is gone; the keyboard that pressed it stays with the
    // table instead of moving on to the next control of the window.
    void theKeyboardStaysWithTheTableAfterADelete()
    {
        addSnapshot(2024, 6, 200, 0, {});
        addSnapshot(2024, 7, 300, 0, {});
        Host host;
        auto *table = shownTable(host, ZRValueLogTableTraits::dashboard);
        QVERIFY(table);
        table->KWTAskDeletePopover->setAnimates(false);
        host.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(host.window.get()));
        table->tableView->selectRowAlone(0);
        table->deleteButton->setFocus(Qt::TabFocusReason);
        QTest::keyClick(table->deleteButton, Qt::Key_Space);
        KAVLO_TRY_VERIFY(table->KWTAskDeletePopover->isShown());
        auto *ask = qobject_cast<KWTConfirmPopoverVC *>(table->KWTAskDeletePopover->contentViewController());
        QSignalSpy finished(table, &ZRValueLogTable::deleteFinished);
        QTest::mouseClick(ask->okButton, Qt::LeftButton);
        KAVLO_TRY_COMPARE(finished.size(), 1);
        QCOMPARE(table->tableView->numberOfRows(), 1);
        QVERIFY(!table->deleteButton->isEnabled());
        QWidget *focus = host.window->focusWidget();
        QVERIFY2(focus == table->tableView || table->tableView->isAncestorOf(focus),
                 focus ? qPrintable(focus->objectName()) : "no widget");
    }

    void aFailedSaveAfterADeleteIsShownAtTheDeleteButton()
    {
        addSnapshot(2024, 5, 100, 0, {});
        Host host;
        auto *table = shownTable(host, ZRValueLogTableTraits::valueLogScreen);
        QVERIFY(table);
        QVERIFY(QDir().mkpath(store().dataFilePath()));
        table->tableView->selectRowAlone(0);
        QTest::mouseClick(table->deleteButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(table->KWTAskDeletePopover->isShown());
        auto *ask = qobject_cast<KWTConfirmPopoverVC *>(table->KWTAskDeletePopover->contentViewController());
        QSignalSpy finished(table, &ZRValueLogTable::deleteFinished);
        kavlo::test::PostRecorder posted;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The data file could not be saved.*"));
        QTest::mouseClick(ask->okButton, Qt::LeftButton);
        KAVLO_TRY_COMPARE(finished.size(), 1);
        QVERIFY(finished.at(0).at(0).value<std::optional<QString>>().has_value());
        auto popovers = table->findChildren<KWTPopover *>();
        bool messageShown = false;
        for (KWTPopover *popover : popovers)
            if (auto *alert = qobject_cast<SimpleAlertViewController *>(popover->contentViewController()))
                messageShown = popover->isShown() && alert->alertCtl->text().endsWith(" Nothing was deleted.");
        QVERIFY(messageShown);
        // The snapshot is back, shown (the charts' oldest-first copy too), and kept by the next save.
        QCOMPARE(store().appData->zrLogArray.size(), 1);
        QCOMPARE(table->tableView->numberOfRows(), 1);
        QCOMPARE(store().chartZrLogArray.size(), 1);
        QVERIFY(QDir(store().dataFilePath()).removeRecursively());
        QVERIFY(!store().saveData(false));
        QCOMPARE(savedLogs().size(), 1);
    }

    void withTheSampleData()
    {
        ZRClock::reset();
        store().appData.reset();
        QVERIFY(!store().restoreFromFilePath(ZRData::trialDataPath()).has_value());
        const qsizetype before = store().appData->zrLogArray.size();
        Host host;
        auto *table = shownTable(host, ZRValueLogTableTraits::dashboard, QRect(20, 20, 420, 560));
        QVERIFY(table);
        QCOMPARE(table->tableView->numberOfRows(), int(before));
        QTest::mouseClick(table->addButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(table->KWTEditZRRecordPopover && table->KWTEditZRRecordPopover->isShown());
        auto *editor = qobject_cast<ZREntryViewController *>(table->KWTEditZRRecordPopover->contentViewController());
        QVERIFY(editor->assetsTableView->numberOfRows() > 0);
        saveShot(host.window.get(), table->KWTEditZRRecordPopover, QStringLiteral("kavlo-sample-value-record-editor.png"));
        if (store().haveZRLogWithYear(editor->chosenYear(), editor->chosenMonth()))
            editor->monthTableView->selectRowAlone(editor->chosenMonth() % 12); // a free month
        QSignalSpy finished(editor, &ZREntryViewController::saveFinished);
        QTest::mouseClick(editor->saveButton, Qt::LeftButton);
        KAVLO_TRY_COMPARE(finished.size(), 1);
        KAVLO_TRY_COMPARE(table->tableView->numberOfRows(), int(before + 1));
        QCOMPARE(savedLogs().size(), before + 1);
        KAVLO_TRY_VERIFY(!table->KWTEditZRRecordPopover->isShown());
        saveShot(host.window.get(), nullptr, QStringLiteral("kavlo-sample-value-records.png"));
    }

    // --- Value-log screen -----------------------------------------------------------------------------

    void theWarningButtonShowsWhileRatesAreStale()
    {
        TableBaseViewController screen(store());
        screen.resize(600, 400);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QVERIFY(screen.warningButton->isHidden());

        store().exchangeRateIsUpToDate = false;
        ZRNotificationCenter::postNotification(ZRNotification::ExchangeRateParserDone);
        QVERIFY(screen.warningButton->isVisible());
        QTest::mouseClick(screen.warningButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(screen.KWTSimpleAlert && screen.KWTSimpleAlert->isShown());
        auto *alert = qobject_cast<SimpleAlertViewController *>(screen.KWTSimpleAlert->contentViewController());
        QCOMPARE(alert->alertCtl->text(), QStringLiteral("Unable to refresh foreign currency exchange rates! (network?)"));
        QVERIFY(screen.warningButton->isHidden());

        store().exchangeRateIsUpToDate = true;
        ZRNotificationCenter::postNotification(ZRNotification::ExchangeRateParserDone);
        QVERIFY(screen.warningButton->isHidden());
        QVERIFY(screen.warningMessage.isEmpty());
    }
};

KAVLO_TEST_MAIN(TestValueRecords)
#include "tst_ValueRecords.moc"
