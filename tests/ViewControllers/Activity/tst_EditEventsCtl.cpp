// The event editor: the form for a new and an existing event, the checks before anything
// changes, the stored date with and without a reminder, and the reminder following the saved
// state only (after a failed save, after a second save, after a change of texts alone).

#include "ActivityFixture.h"
#include "DefaultLocale.h"
#include "LocalZone.h"
#include "Model/ZRNotificationNames.h"
#include "PostRecorder.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Activity/EditEventsCtl.h"
#include "Views/ZRCalendarPopup.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

namespace {

using kavlo::test::PostRecorder;

using kavlo::test::kNow;

// Empties the field, then puts the text in as a user would. An empty text counts as all Latin, so
// keyClicks gets nothing to type and the field simply stays empty; the "empty name" row rests on
// that.
void type(QLineEdit *field, const QString &text)
{
    field->clear();
    // Key clicks carry only Latin letters; other scripts come as an input method gives them.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        QTest::keyClicks(field, text);
    else
        field->insert(text);
}

} // namespace

// Each test opens one editor on the fixture's data set, works its widgets as a user would, and
// saves. What came of it is then looked for in four places: the editor's error label, the
// notifications posted, the data file read back from disk, and the reminders scheduled. QtTest
// runs the private slots; a slot with a partner ending in _data runs once for each of its rows.
class EditEventsCtlTest : public QObject
{
    Q_OBJECT

    kavlo::test::ActivityFixture f;
    // The editor under test, owned here and built on the fixture's data. Each call of open()
    // replaces it, so a reference from an earlier open() must not be used after the next one.
    std::unique_ptr<EditEventsCtl> m_editor;

    // Opens an editor on an event, or on nullptr for a new one. The record, item ID and item name
    // go in before setValues(), which fills the form from them. Passing a null QString as the ID
    // or name stands for an editor opened from a place that knows no item.
    EditEventsCtl &open(const ZRM_EventPtr &event, const QString &itemID = QStringLiteral("ITEM-BOILER"),
                        const QString &itemName = QStringLiteral("Boiler"))
    {
        m_editor = std::make_unique<EditEventsCtl>(*f.data);
        m_editor->setObjectRecord(event);
        m_editor->setInventoryItemID(itemID);
        // The test is for null, not for empty: QString() skips the setter altogether, while an
        // empty but non-null text would still be handed over.
        if (!itemName.isNull())
            m_editor->setInventoryItemName(itemName);
        m_editor->setValues();
        m_editor->show();
        return *m_editor;
    }

    // Presses Save and waits for the save to end.
    void save(EditEventsCtl &editor)
    {
        QTest::mouseClick(editor.saveButton, Qt::LeftButton);
        // The save ends in the background, so its error text, notifications and reminder can be
        // checked only after this wait. A QVERIFY in a helper returns from the helper alone: on a
        // timeout the test is marked as failed but the caller's next lines still run.
        QVERIFY(kavlo::test::backgroundWorkDone(&editor));
    }

    // Looks the reminder up by the event's ID. A null event gives no reminder instead of a crash,
    // so an editor's record can be passed in even if a save left none.
    std::optional<ZRUserNotification> reminderOf(const ZRM_EventPtr &event) const
    {
        return event ? ZREventReminders::scheduled(event->ID) : std::nullopt;
    }

private Q_SLOTS:
    // QtTest calls this before every test function, and again before every data row, so no row
    // sees events, files or reminders of the one before it.
    void init()
    {
        f.setUp();
    }

    void cleanup()
    {
        // The editor goes first because it works on the data that tearDown() takes away. QtTest
        // calls cleanup() after a failed test too, so an editor left open by an early return is
        // also closed here.
        m_editor.reset();
        f.tearDown();
    }

    // The form takes its day and time from the fixed moment kNow, not from the real clock, which
    // is why they can be compared exactly.
    void newEventFormStartsTodayWithNothingChecked()
    {
        EditEventsCtl &editor = open(nullptr);
        QCOMPARE(editor.titleLabel->text(), QStringLiteral("Add a new event entry"));
        QCOMPARE(editor.inventoryItem->text(), QStringLiteral("Boiler"));
        QCOMPARE(editor.dateCtl->text(), ZRCalendarPopup::dateText(kNow.date()));
        QCOMPARE(editor.notificationTimeCtl->text(), ZRCalendarPopup::timeText(kNow.time()));
        QVERIFY(!editor.repeatingCheck->isChecked());
        QVERIFY(editor.periodCtl->isHidden());
        // The time field is filled in although it is hidden, so switching the reminder on shows a
        // usable time at once.
        QVERIFY(editor.notificationTimeCtl->isHidden());
        QVERIFY(editor.timesCtl->isHidden() && editor.timesLabel->isHidden());
        // The switches show and hide what belongs to them.
        editor.repeatingCheck->click();
        QVERIFY(editor.periodCtl->isVisible());
        editor.createNotificationsCtl->click();
        QVERIFY(editor.notificationTimeCtl->isVisible() && editor.notificationTimeLbl->isVisible());
        editor.createNotificationsCtl->click();
        QVERIFY(editor.notificationTimeCtl->isHidden());
    }

    // The form must show the stored values, not the defaults of a new event. The last argument of
    // addEvent() is the event's reminder flag, which is why the reminder box is expected to be
    // checked.
    void existingEventFillsTheForm()
    {
        auto event = f.addEvent("EV-1", "Service", QDateTime(QDate(2024, 5, 2), QTime(9, 30)), "ITEM-BOILER", true);
        event->desc = "Yearly check";
        event->repeats = true;
        event->repeatPeriod = qint64(3);
        EditEventsCtl &editor = open(event);
        QCOMPARE(editor.titleLabel->text(), QStringLiteral("Edit event entry"));
        QCOMPARE(editor.categoryNameCtl->text(), QStringLiteral("Service"));
        QCOMPARE(editor.categoryDescCtl->text(), QStringLiteral("Yearly check"));
        QCOMPARE(editor.dateCtl->text(), ZRCalendarPopup::dateText(QDate(2024, 5, 2)));
        QCOMPARE(editor.notificationTimeCtl->text(), ZRCalendarPopup::timeText(QTime(9, 30)));
        QVERIFY(editor.repeatingCheck->isChecked() && editor.periodCtl->isVisible());
        // The stored period is the row number of the combo box itself: 3 in the event selects row
        // 3. Reordering the rows would change the meaning of events already saved.
        QCOMPARE(editor.periodCtl->currentIndex(), 3);
        QVERIFY(editor.createNotificationsCtl->isChecked() && editor.notificationTimeCtl->isVisible());
    }

    // An empty date or time column means that the field is left as the form filled it. For that
    // reason the "empty date" row types a single space. The message column holds only a part of
    // the text expected, since the test looks for it with contains().
    void unreadableInputIsRefusedBeforeAnythingChanges_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("reminder");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty name") << "" << "" << false << "" << "Event name cannot be empty!";
        QTest::newRow("spaces only") << "   " << "" << false << "" << "Event name cannot be empty!";
        QTest::newRow("no date") << "Service" << "soon" << false << "" << "is not a date";
        QTest::newRow("empty date") << "Service" << " " << false << "" << "is not a date";
        // The four-digit year form reads a minus sign; the data file holds no year before 1.
        QTest::newRow("year before the first") << "Service" << ZRCalendarPopup::dateText(QDate(-1, 6, 1)) << false
                                               << "" << "is not a date";
        QTest::newRow("no time") << "Service" << "" << true << "noon" << "is not a time of day";
    }

    // Every row runs twice, first for a new event and then for an existing one, because a refusal
    // must neither add a record nor touch the one being edited.
    void unreadableInputIsRefusedBeforeAnythingChanges()
    {
        QFETCH(QString, name);
        QFETCH(QString, date);
        QFETCH(bool, reminder);
        QFETCH(QString, time);
        QFETCH(QString, message);
        for (const bool existing : {false, true}) {
            auto event = existing ? f.addEvent("EV-1", "Service", QDateTime(QDate(2024, 5, 2), QTime(9, 30))) : nullptr;
            // A copy by value, taken before the editor opens. The editor shares the event through
            // its pointer, so comparing against the pointer itself could not show a change.
            const ZRM_Event before = event ? *event : ZRM_Event();
            EditEventsCtl &editor = open(event);
            // Starts after the editor is open, so only what the Save click posts is counted.
            PostRecorder posted;
            type(editor.categoryNameCtl, name);
            if (!date.isEmpty())
                type(editor.dateCtl, date);
            if (reminder) {
                editor.createNotificationsCtl->setChecked(true);
                type(editor.notificationTimeCtl, time);
            }
            // A plain click without the wait of save(): the refusal has to be there as soon as the
            // click returns, before any background work.
            QTest::mouseClick(editor.saveButton, Qt::LeftButton);
            QVERIFY(editor.errorLabel->isVisible());
            QVERIFY2(editor.errorLabel->text().contains(message), qPrintable(editor.errorLabel->text()));
            QVERIFY(posted.isEmpty());
            // No file at all may exist. The fixture's own set-up writes none, so a file here could
            // only come from a save that should have been refused.
            QVERIFY(!QFileInfo::exists(f.data->dataFilePath()));
            QCOMPARE(f.model().events.size(), existing ? 1 : 0);
            if (existing)
                QCOMPARE(*event, before);
            QVERIFY(f.reminders->scheduledNotifications().isEmpty());
            f.model().events.clear();
            // With the reminder switched off its time no longer counts, nor does the message.
            if (reminder) {
                // Switching the box off has to clear the message without another press of Save,
                // because the unreadable time is no longer part of the input.
                editor.createNotificationsCtl->setChecked(false);
                QVERIFY(editor.errorLabel->isHidden());
            }
        }
    }

    // The locale writes 01.03.2027; typed without the leading zeros it is the same day. An Arabic
    // locale writes 1/3/2027 with invisible direction marks around the slashes, which no one types.
    void datesTypedAsPeopleWriteThem_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("saved");
        // Three locales cover different separators, year lengths and digits. The ISO row runs
        // under the British locale to show that the ISO form is read besides the locale's own.
        const QLocale german(QLocale::German, QLocale::Germany);   // dd.MM.yy
        const QLocale british(QLocale::English, QLocale::UnitedKingdom); // dd/MM/yyyy
        QTest::newRow("German, as shown") << german << "01.03.2027" << QDate(2027, 3, 1);
        QTest::newRow("German, no zeros") << german << "1.3.2027" << QDate(2027, 3, 1);
        QTest::newRow("German, two-digit year") << german << "29.3.27" << QDate(2027, 3, 29);
        QTest::newRow("British, no zeros") << british << "1/3/2027" << QDate(2027, 3, 1);
        QTest::newRow("ISO, no zeros") << british << "2027-3-1" << QDate(2027, 3, 1);
        const QLocale egyptian(QLocale::Arabic, QLocale::Egypt); // d\u200F/M\u200F/y
        // The Arabic-Indic digits spell 29, 3 and 2027. They are not Latin characters, so type()
        // inserts this text in one go, while the row with Western digits goes in key by key.
        QTest::newRow("Arabic, as shown") << egyptian << QString::fromUtf8("٢٩\u200F/٣\u200F/٢٠٢٧") << QDate(2027, 3, 29);
        QTest::newRow("Arabic, no marks") << egyptian << QString::fromUtf8("٢٩/٣/٢٠٢٧") << QDate(2027, 3, 29);
        QTest::newRow("Arabic, Western digits") << egyptian << "29/3/2027" << QDate(2027, 3, 29);
    }

    void datesTypedAsPeopleWriteThem()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, typed);
        QFETCH(QDate, saved);
        // Must come before open(), because the form writes and reads its dates in the default
        // locale. It is a named object so that the locale lasts to the end of the test; an unnamed
        // temporary would be gone at the end of its own line.
        const kavlo::test::DefaultLocale shown(locale);
        EditEventsCtl &editor = open(nullptr);
        type(editor.categoryNameCtl, "Service");
        type(editor.dateCtl, typed);
        save(editor);
        QVERIFY2(editor.errorLabel->isHidden(), qPrintable(editor.errorLabel->text()));
        // Read back from the file, so the date has gone through typing, parsing, saving and
        // loading. The time is midnight because no reminder was asked for.
        QCOMPARE(f.reread()->events.first()->date, QDateTime(saved, QTime(0, 0)));
    }

    // Follows a complete new event into the file. The name is typed with spaces on both sides and
    // must keep them: the check for an empty name ignores spaces, but what is stored is the text
    // as typed.
    void newEventIsStoredAsTypedAndAnnounced()
    {
        EditEventsCtl &editor = open(nullptr);
        PostRecorder posted;
        type(editor.categoryNameCtl, "  Service  ");
        type(editor.categoryDescCtl, "Check the pressure");
        type(editor.dateCtl, ZRCalendarPopup::dateText(QDate(2024, 6, 1)));
        editor.repeatingCheck->setChecked(true);
        editor.periodCtl->setCurrentIndex(2);
        save(editor);
        QVERIFY(editor.errorLabel->isHidden());
        // The whole list is compared, so a missing, doubled or additional notification fails here,
        // and so does a change of their order.
        QCOMPARE(posted.names(), QStringList({ZRNotification::EventsSave, ZRNotification::DashboardEventChange}));

        const ZRM_ModelPtr saved = f.reread();
        QVERIFY(saved);
        QCOMPARE(saved->events.size(), 1);
        const ZRM_Event &event = *saved->events.first();
        QCOMPARE(event.name, QStringLiteral("  Service  "));
        QCOMPARE(event.desc, QStringLiteral("Check the pressure"));
        QCOMPARE(event.itemID, QStringLiteral("ITEM-BOILER"));
        // Without a reminder the day is stored at midnight; the time field is not read.
        QCOMPARE(event.date, QDateTime(QDate(2024, 6, 1), QTime(0, 0)));
        QVERIFY(event.repeats);
        QCOMPARE(event.repeatPeriod.toInt(), 2);
        // A new repeating event points to itself as the definition of its repetition, so both IDs
        // must be equal.
        QCOMPARE(event.repeatDefID, event.ID);
        QVERIFY(!event.createNotification);
        QVERIFY(f.reminders->scheduledNotifications().isEmpty());
    }

    // The order under test is save first, reminder second. A reminder scheduled before the file is
    // written would announce an event that is lost if the save fails.
    void reminderComesOnlyAfterASuccessfulSave()
    {
        EditEventsCtl &editor = open(nullptr);
        type(editor.categoryNameCtl, "Service");
        type(editor.dateCtl, ZRCalendarPopup::dateText(QDate(2024, 6, 1)));
        editor.createNotificationsCtl->setChecked(true);
        type(editor.notificationTimeCtl, ZRCalendarPopup::timeText(QTime(8, 15)));

        f.saveFails();
        PostRecorder posted;
        // The failing save logs this warning. ignoreMessage() also demands it: if the warning does
        // not come, the test fails.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The data file could not be saved.*"));
        save(editor);
        QVERIFY(editor.errorLabel->isVisible());
        QVERIFY(posted.isEmpty());
        QVERIFY(f.reminders->scheduledNotifications().isEmpty());

        // The second save of the same editor, now that the disk takes it, schedules it.
        f.saveWorks();
        save(editor);
        QVERIFY(editor.errorLabel->isHidden());
        const auto reminder = reminderOf(editor.objectRecord);
        QVERIFY(reminder);
        // With the reminder on, the time field counts: 1 June and 8:15 become one moment. The same
        // day without a reminder would be stored at midnight.
        QCOMPARE(reminder->deliveryDate, QDateTime(QDate(2024, 6, 1), QTime(8, 15)));
        QCOMPARE(reminder->title, QStringLiteral("Dunmere Kavlo"));
        QCOMPARE(reminder->subtitle, QStringLiteral("Boiler"));
        QCOMPARE(reminder->informativeText, QStringLiteral("Service"));
        QCOMPARE(reminder->deliveryRepeatMonths, 0);
        // Save was pressed twice, but there is one event: the failed attempt left nothing behind
        // that the second would add to.
        QCOMPARE(f.model().events.size(), 1);
    }

    // Each row names one change to the same event and the reminder expected after the save. The
    // due, text, subtitle and months columns of the "reminder off" row are only fillers, because
    // the test returns before reading them.
    void savesOfAnExistingEventKeepItsReminderInStep_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("scheduled");
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<int>("months");
        const QDateTime due(QDate(2024, 5, 2), QTime(9, 30));
        QTest::newRow("nothing") << "" << true << due << "Service" << "Boiler" << 0;
        QTest::newRow("name only") << "name" << true << due << "Annual service" << "Boiler" << 0;
        QTest::newRow("item name only") << "item" << true << due << "Service" << "Gas boiler" << 0;
        QTest::newRow("time of day") << "time" << true << QDateTime(QDate(2024, 5, 2), QTime(7, 5)) << "Service"
                                     << "Boiler" << 0;
        // Row 1 of the period box means yearly, which the reminder carries as a repetition every
        // 12 months; an event that does not repeat has 0.
        QTest::newRow("repeats yearly") << "repeat" << true << due << "Service" << "Boiler" << 12;
        QTest::newRow("reminder off") << "off" << false << QDateTime() << "" << "" << 0;
    }

    void savesOfAnExistingEventKeepItsReminderInStep()
    {
        QFETCH(QString, change);
        QFETCH(bool, scheduled);
        QFETCH(QDateTime, due);
        QFETCH(QString, text);
        QFETCH(QString, subtitle);
        QFETCH(int, months);
        auto event = f.addEvent("EV-1", "Service", QDateTime(QDate(2024, 5, 2), QTime(9, 30)), "ITEM-BOILER", true);
        // A reminder is already waiting before the editor opens. Without it, a save that left an
        // outdated reminder in place could not be told from one that renewed it.
        ZREventReminders::schedule(*event, QStringLiteral("Boiler"));

        // The item's name comes from whoever opens the editor, not from the event, so a renamed
        // item is played by passing another name here.
        EditEventsCtl &editor = open(event, "ITEM-BOILER", change == "item" ? "Gas boiler" : "Boiler");
        if (change == "name")
            type(editor.categoryNameCtl, "Annual service");
        else if (change == "time")
            type(editor.notificationTimeCtl, ZRCalendarPopup::timeText(QTime(7, 5)));
        else if (change == "repeat") {
            editor.repeatingCheck->setChecked(true);
            editor.periodCtl->setCurrentIndex(1);
        } else if (change == "off")
            editor.createNotificationsCtl->setChecked(false);
        save(editor);
        QVERIFY(editor.errorLabel->isHidden());
        const auto reminder = reminderOf(event);
        QCOMPARE(bool(reminder), scheduled);
        // The total is checked besides the lookup by ID, so a second reminder left over from the
        // old state would show up.
        QCOMPARE(f.reminders->scheduledNotifications().size(), scheduled ? 1 : 0);
        if (!reminder)
            return;
        QCOMPARE(reminder->deliveryDate, due);
        QCOMPARE(reminder->informativeText, text);
        QCOMPARE(reminder->subtitle, subtitle);
        QCOMPARE(reminder->deliveryRepeatMonths, months);
    }

    void aReminderTimeTheClockSkipsIsStoredAfterTheGap()
    {
        // 02:30 on the spring change does not exist in Berlin: the event keeps its day, at the
        // same moment a calendar gives (03:30), and its reminder; it is not stored without date.
        const kavlo::test::LocalZone berlin("Europe/Berlin");
        EditEventsCtl &editor = open(nullptr);
        type(editor.categoryNameCtl, "Clocks forward");
        type(editor.dateCtl, ZRCalendarPopup::dateText(QDate(2026, 3, 29)));
        editor.createNotificationsCtl->setChecked(true);
        type(editor.notificationTimeCtl, ZRCalendarPopup::timeText(QTime(2, 30)));
        save(editor);
        QVERIFY(editor.errorLabel->isHidden());
        // Berlin goes from 02:00 straight to 03:00 that day. Counted with the winter offset of one
        // hour, 02:30 is 01:30 UTC, and that moment reads 03:30 on the summer clock.
        const QDateTime expected = kavlo::test::localAt(2026, 3, 29, 3, 30);
        QCOMPARE(editor.objectRecord->date, expected);
        const ZRM_ModelPtr saved = f.reread();
        QCOMPARE(saved->events.first()->date, expected);
        QVERIFY(reminderOf(editor.objectRecord));
        QCOMPARE(reminderOf(editor.objectRecord)->deliveryDate, expected);
    }

    void aChangedNameDoesNotBringBackAReminderAlreadyGiven()
    {
        auto event = f.addEvent("EV-1", "Service", QDateTime(QDate(2024, 3, 1), QTime(9, 30)), "ITEM-BOILER", true);
        EditEventsCtl &editor = open(event);
        type(editor.categoryNameCtl, "Serviced");
        save(editor);
        // The event's moment, 1 March at 9:30, is already past at kNow. A change of the name alone
        // leaves that moment as it was, so the save must not schedule it anew.
        QVERIFY(!reminderOf(event));
        // Its schedule changed: it is due again.
        type(editor.notificationTimeCtl, ZRCalendarPopup::timeText(QTime(10, 0)));
        save(editor);
        // The second save of the same editor is measured against what the first one stored: 9:30
        // has become 10:00, and that difference brings the reminder back.
        QVERIFY(reminderOf(event));
    }

    void theEventsScreensEditorNamesTheEventsOwnItem()
    {
        // Opened with no item name: a new event belongs to no item and its reminder names none;
        // an existing event's reminder names its item as the data set has it.
        EditEventsCtl &editor = open(nullptr, QString(), QString());
        QVERIFY(editor.inventoryItem->isHidden());
        type(editor.categoryNameCtl, "Birthday");
        editor.createNotificationsCtl->setChecked(true);
        save(editor);
        // The item ID is empty, not the default one, since open() was given a null ID. The record
        // is checked for null first because a new event has one only once it is saved.
        QVERIFY(editor.objectRecord && editor.objectRecord->itemID.isEmpty());
        QCOMPARE(reminderOf(editor.objectRecord)->subtitle, QString());

        auto event = f.addEvent("EV-2", "Check", QDateTime(QDate(2024, 4, 1), QTime(9, 0)), "ITEM-DRILL", false);
        // This destroys the first editor, so the name editor must not be used from here on.
        EditEventsCtl &second = open(event, QString(), QString());
        second.createNotificationsCtl->setChecked(true);
        save(second);
        // The form was given no item name, so "Drill" can only have been found through the event's
        // own item ID, ITEM-DRILL.
        QCOMPARE(reminderOf(event)->subtitle, QStringLiteral("Drill"));
    }

    // The reminder belongs to the save, not to the window: whatever sets it at the end must not
    // need the editor to be alive.
    void aSaveThatEndsAfterTheEditorClosedStillSetsTheReminder()
    {
        EditEventsCtl &editor = open(nullptr);
        type(editor.categoryNameCtl, "Service");
        editor.createNotificationsCtl->setChecked(true);
        QTest::mouseClick(editor.saveButton, Qt::LeftButton);
        // Destroys the editor right after the click, without waiting for the save. The check below
        // therefore polls the list of reminders, as there is no editor left to wait on.
        m_editor.reset();
        KAVLO_TRY_COMPARE(f.reminders->scheduledNotifications().size(), 1);
    }

    void theCalendarWritesThePickedDay()
    {
        EditEventsCtl &editor = open(nullptr);
        // A time other than the form's own, so that the last check can tell whether picking a day
        // overwrote it.
        type(editor.notificationTimeCtl, ZRCalendarPopup::timeText(QTime(6, 0)));
        QTest::mouseClick(editor.dateEditButton, Qt::LeftButton);
        ZRCalendarPopup *calendar = editor.calendarPopover();
        QVERIFY(calendar && calendar->isVisible());
        QCOMPARE(calendar->calendar->selectedDate(), kNow.date());
        // Sends the calendar's own signal instead of clicking a cell, whose place on screen
        // depends on the style, the locale and the month shown.
        emit calendar->calendar->clicked(QDate(2024, 12, 24));
        QVERIFY(!calendar->isVisible());
        QCOMPARE(editor.dateCtl->text(), ZRCalendarPopup::dateText(QDate(2024, 12, 24)));
        QCOMPARE(editor.notificationTimeCtl->text(), ZRCalendarPopup::timeText(QTime(6, 0)));
    }
};

// The class is declared in a .cpp file, so the code moc generates for it has to be included after
// it; without that the meta-object, through which QtTest finds the slots, is missing at link time.
KAVLO_TEST_MAIN(EditEventsCtlTest)
#include "tst_EditEventsCtl.moc"
