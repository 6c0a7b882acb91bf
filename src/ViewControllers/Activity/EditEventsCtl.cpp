/*
 * Builds the event form, fills it from a record and writes the form back into the data set.
 * setValues keeps a deep copy of the event as the baseline; saveButtonClick reads the name, day
 * and time before it touches the record, then writes the fields and hands saveChanges one callback
 * for the notifications and one for the reminder. didSave makes the event just written the new
 * baseline, so a later save is compared with the last one that went through. The reminder callback
 * works on values captured at the save, not on the editor's members.
 */
#include "ViewControllers/Activity/EditEventsCtl.h"

#include "Desktop/ZREventReminders.h"
#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "Model/ZRDateUtilities.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRNotificationNames.h"
#include "Model/ZRText.h"
#include "ViewControllers/Activity/ZRActivityForm.h"
#include "Views/ZRCalendarPopup.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRFormWidgets.h"

#include <spdlog/spdlog.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// After a successful save: the reminder as the saved event wants it. `before` is the event as
// last saved (none for a new one).
void updateReminder(const ZRM_EventPtr &before, const ZRM_Event &saved, const QString &itemName)
{
    // A new event has no earlier state to compare with, so it goes straight to schedule, as does
    // an event moved from 09:30 to 10:00.
    if (!before || before->hasScheduleChangedFromEvent(saved)) {
        ZREventReminders::schedule(saved, itemName);
        return;
    }
    // The same moments: a reminder still waiting takes the new texts (the event's or the item's
    // name); one already given is not given again.
    const auto waiting = ZREventReminders::scheduled(saved.ID);
    const ZRUserNotification wanted = ZREventReminders::reminderFor(saved, itemName);
    // With no reminder waiting, the condition ends before `waiting` is dereferenced. Equal texts
    // leave the waiting reminder untouched.
    if (waiting && (waiting->informativeText != wanted.informativeText || waiting->subtitle != wanted.subtitle))
        ZREventReminders::reschedule(saved, itemName);
}

// A cancelled change given back: what the editor writes as it was kept; what others change
// meanwhile (the acknowledgement, the next date the hourly timer moves) as it is now.
void restoreEditedEventFields(ZRM_Event &event, const ZRM_Event &kept)
{
    // Starts from the whole kept copy and puts the live fields back into it, so a field added to
    // ZRM_Event is restored unless it is listed here. A nextDate moved from 1 May to 1 June during
    // the save stays 1 June.
    ZRM_Event restored = kept;
    restored.acked = event.acked;
    restored.nextDate = event.nextDate;
    restored.numRepeats = event.numRepeats;
    event = restored;
}

} // namespace

EditEventsCtl::EditEventsCtl(ZRData &store, QWidget *parent)
    : ZRActivityEditor(store, QStringLiteral("EditEventsCtl"), 400, parent)
{
    loadView();
}

void EditEventsCtl::loadView()
{
    QVBoxLayout *root = column();

    // An item name wider than the form ends in "…" and reads whole in its tooltip.
    inventoryItem = new ZRCellLabel(this);
    inventoryItem->setObjectName(QStringLiteral("inventoryItem"));
    inventoryItem->setStyleSheet(QStringLiteral("color: #7a7a7a;"));
    root->addWidget(inventoryItem);

    categoryNameCtl = zrFormField(QStringLiteral("categoryNameCtl"), this, zrText("Event name"));
    categoryDescCtl = zrFormField(QStringLiteral("categoryDescCtl"), this, zrText("Description"));
    auto *grid = zractivityform::makeGrid();
    zrAddFormRow(grid, 0, 0, zrText("Name:"), categoryNameCtl, 2);
    zrAddFormRow(grid, 1, 0, zrText("Description:"), categoryDescCtl, 2);

    dateCtl = zrFormField(QStringLiteral("dateCtl"), this, ZRCalendarPopup::dateFormat());
    dateEditButton = zractivityform::makeCalendarButton(this, "dateEditButton");
    zrAddFormRow(grid, 2, 0, zrText("Date:"), dateCtl);
    grid->addWidget(dateEditButton, 2, 2);

    repeatingCheck = new QCheckBox(zrText("Repeats"), this);
    repeatingCheck->setObjectName(QStringLiteral("repeatingCheck"));
    periodCtl = new QComboBox(this);
    periodCtl->setObjectName(QStringLiteral("periodCtl"));
    // The position in this list is what Save stores as repeatPeriod and setValues reads back: 0 is
    // monthly, 3 is quarterly. Reordering the entries would change the meaning of stored events.
    periodCtl->addItems({zrText("Monthly"), zrText("Yearly"), zrText("Every six months"), zrText("Quarterly")});
    auto *repeatRow = new QHBoxLayout;
    repeatRow->addWidget(repeatingCheck);
    repeatRow->addWidget(periodCtl, 1);
    grid->addLayout(repeatRow, 3, 1, 1, 2);

    timesLabel = new QLabel(zrText("Times:"), this);
    timesLabel->setObjectName(QStringLiteral("timesLabel"));
    timesCtl = new QLineEdit(this);
    timesCtl->setObjectName(QStringLiteral("timesCtl"));
    grid->addWidget(timesLabel, 4, 0);
    grid->addWidget(timesCtl, 4, 1);

    createNotificationsCtl = new QCheckBox(zrText("Remind me"), this);
    createNotificationsCtl->setObjectName(QStringLiteral("createNotificationsCtl"));
    notificationTimeLbl = new QLabel(zrText("at"), this);
    notificationTimeLbl->setObjectName(QStringLiteral("notificationTimeLbl"));
    notificationTimeCtl = new QLineEdit(this);
    notificationTimeCtl->setObjectName(QStringLiteral("notificationTimeCtl"));
    notificationTimeCtl->setPlaceholderText(ZRCalendarPopup::timeFormat());
    notificationTimeCtl->setMaximumWidth(110);
    // The field has no label of its own, so its spoken name is joined from its neighbours: "Remind
    // me" and "at" give "Remind me at".
    notificationTimeCtl->setAccessibleName(createNotificationsCtl->text() + QLatin1Char(' ') + notificationTimeLbl->text());
    auto *reminderRow = new QHBoxLayout;
    reminderRow->addWidget(createNotificationsCtl);
    reminderRow->addWidget(notificationTimeLbl);
    reminderRow->addWidget(notificationTimeCtl);
    reminderRow->addStretch(1);
    grid->addLayout(reminderRow, 5, 1, 1, 2);
    finishForm(grid);

    connect(repeatingCheck, &QCheckBox::toggled, this, &EditEventsCtl::repeatCheckHandler);
    connect(createNotificationsCtl, &QCheckBox::toggled, this, &EditEventsCtl::notificationCheckHandler);

    // A new check box is already off, so setChecked(false) emits no toggled signal and the
    // handlers do not run. The dependent controls are therefore hidden by hand, before adjustSize,
    // so that the form is not sized for them.
    repeatingCheck->setChecked(false);
    periodCtl->setCurrentIndex(0);
    periodCtl->hide();
    timesCtl->hide();
    timesLabel->hide();
    createNotificationsCtl->setChecked(false);
    notificationTimeCtl->hide();
    notificationTimeLbl->hide();
    adjustSize();
}

QString EditEventsCtl::reminderItemName() const
{
    // Only a null name counts as not given; an empty one that is not null is returned as it is.
    if (!inventoryItemName.isNull())
        return inventoryItemName;
    // Once Save has made the record, its own itemID is used; before that, a new event has only the
    // ID the opener handed over.
    const QString itemID = objectRecord ? objectRecord->itemID : inventoryItemID;
    return itemID.isEmpty() ? QString() : m_store.getInventoryItemNameFromID(itemID);
}

bool EditEventsCtl::savedOrNone(QWidget *content)
{
    auto *events = qobject_cast<EditEventsCtl *>(content);
    // The cast gives null for a null `content` as well as for another kind of widget, and both
    // count as true.
    return !events || events->hasSaved();
}

void EditEventsCtl::setValues()
{
    if (!inventoryItemName.isNull())
        inventoryItem->setText(inventoryItemName);
    // Without a name the label is hidden, so it leaves no blank line at the top of the form.
    inventoryItem->setVisible(!inventoryItem->text().isEmpty());
    const QDateTime now = ZRClock::now();
    if (objectRecord) {
        titleLabel->setText(zrText("Edit event entry"));
        // A deep copy, because Save writes into objectRecord itself: a shared pointer to the same
        // event would change along with it and the comparison would find no difference.
        m_savedCopy = objectRecord->deepCopy();
        categoryNameCtl->setText(objectRecord->name);
        categoryDescCtl->setText(objectRecord->desc);
        repeatingCheck->setChecked(objectRecord->repeats);
        createNotificationsCtl->setChecked(objectRecord->createNotification);
        // Only 0 to 3 are positions in periodCtl. A null period or one such as 5 leaves the
        // selection where it is, which is monthly on a fresh form.
        const qint64 period = objectRecord->repeatPeriod.toInt();
        if (objectRecord->repeats && !objectRecord->repeatPeriod.isNull() && period >= 0 && period <= 3)
            periodCtl->setCurrentIndex(int(period));
        // An event without a valid date gets the present day and time, both taken from the one
        // reading of the clock above.
        const QDateTime date = objectRecord->date.isValid() ? objectRecord->date : now;
        dateCtl->setText(ZRCalendarPopup::dateText(date.date()));
        notificationTimeCtl->setText(ZRCalendarPopup::timeText(date.time()));
    } else {
        titleLabel->setText(zrText("Add a new event entry"));
        m_savedCopy.reset();
        categoryNameCtl->clear();
        categoryDescCtl->clear();
        dateCtl->setText(ZRCalendarPopup::dateText(now.date()));
        notificationTimeCtl->setText(ZRCalendarPopup::timeText(now.time()));
    }
    // The handlers are called directly because setChecked signals only a change: for an event
    // without repeats the box stays off and no signal would come.
    repeatCheckHandler();
    notificationCheckHandler();
    showTextsFromTheirStart();
}

void EditEventsCtl::repeatCheckHandler()
{
    periodCtl->setVisible(repeatingCheck->isChecked());
}

void EditEventsCtl::notificationCheckHandler()
{
    const bool on = createNotificationsCtl->isChecked();
    // Hiding the field keeps its text, so switching the reminder off and on again brings back the
    // time typed.
    notificationTimeCtl->setVisible(on);
    notificationTimeLbl->setVisible(on);
}

void EditEventsCtl::saveButtonClick()
{
    const QString name = categoryNameCtl->text();
    if (!beginSave(name, zrText("Event name cannot be empty!"), categoryNameCtl))
        return;
    // The day and time are read before anything changes.
    const std::optional<QDate> day = readDay(dateCtl);
    if (!day)
        return;
    const bool reminder = createNotificationsCtl->isChecked();
    // Without a reminder the event is stored at midnight, and whatever the hidden time field holds
    // is not read.
    QTime time(0, 0);
    if (reminder) {
        const QString timeText = notificationTimeCtl->text().trimmed();
        const std::optional<QTime> read = ZRCalendarPopup::readTime(timeText);
        if (!read) {
            refuse(notificationTimeCtl, zrText("\"%1\" is not a time of day: type it as %2.")
                                            .arg(timeText, ZRCalendarPopup::timeText(QTime(9, 30))));
            return;
        }
        // Rebuilt from hour and minute alone, so the reminder falls on a full minute: 09:30:45
        // becomes 09:30:00.
        time = QTime(read->hour(), read->minute());
    }

    // Checked before recordForSave, so that a save refused here has neither made nor changed a
    // record. The events lock is handed over both here and below, as others change events while
    // the editor is open.
    if (!stillInDataSet(objectRecord, &ZRM_Model::events,
                        zrText("This event has been deleted; the changes cannot be saved."),
                        zrText("The item of this event has been deleted; the event cannot be saved."),
                        &m_store.eventsLock()))
        return;
    const QString desc = categoryDescCtl->text();
    // A new event is made under the events lock. Given up, it goes again: it has no reminder,
    // as reminders follow saved events.
    ZRM_Event &event = recordForSave(
        objectRecord, &ZRM_Model::events,
        [&] { return m_store.insertNewEvent(name, desc, ZRClock::now(), inventoryItemID); },
        &restoreEditedEventFields, &m_store.eventsLock());
    event.name = name;
    event.desc = desc;
    event.repeats = repeatingCheck->isChecked();
    event.createNotification = reminder;
    // The period is stored even while the repeat box is off. qMax turns the index -1, a combo box
    // with nothing selected, into 0.
    event.repeatPeriod = qint64(qMax(0, periodCtl->currentIndex()));
    // Set after recordForSave, since a new event has its ID only from then on.
    event.repeatDefID = event.ID;
    event.date = zrdate::localDateTime(*day, time);

    // What the reminder is decided from once the save is through, taken now: the popover may
    // close, and this editor go, before the save ends.
    const ZRM_EventPtr saved = objectRecord->deepCopy();
    // Taken before didSave replaces m_savedCopy; otherwise the event would be compared with itself
    // and a changed schedule would go unnoticed.
    const ZRM_EventPtr before = m_savedCopy;
    const QString itemName = reminderItemName();
    // Held apart from m_savedCopy until didSave, so a save that fails leaves the old baseline in
    // place and the next attempt still sees the whole change.
    m_saving = saved;
    // Neither callback captures `this`; the shared pointers and the name they need are held by
    // value.
    saveChanges(
        [] {
            ZRNotificationCenter::postNotification(ZRNotification::EventsSave);
            ZRNotificationCenter::postNotification(ZRNotification::DashboardEventChange);
        },
        [before, saved, itemName] { updateReminder(before, *saved, itemName); });
}

void EditEventsCtl::didSave()
{
    // After a save that moved the event from 09:30 to 10:00, a second save with nothing changed
    // compares 10:00 with 10:00 and does not schedule again.
    m_savedCopy = m_saving;
}
