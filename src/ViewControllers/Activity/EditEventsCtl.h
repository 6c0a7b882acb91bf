#pragma once
// The event editor: name, description, the event's day, whether and how often it repeats, and
// whether a reminder comes at a time of day. The opener makes a new editor for every opening,
// hands it the event (none: a new one), the item's ID and name, and calls setValues before its
// popover shows.
//
// Save checks the name, the day and (with a reminder) the time of day, writes the event in
// memory (a new one is made under the events lock), saves behind "Saving ..." and then, only
// after the save succeeded, brings the event's reminder up to date and posts "EventsSave" and
// "DashboardEventChange". A failed save is shown in the error label and leaves the reminder as
// it was. The editor never closes its popover after a save: the opener does, on "EventsSave".
//
// The reminder follows the last saved state: a save that changes the day, time, repeat settings
// or the reminder switch schedules it anew (or withdraws it); otherwise a reminder still waiting
// takes the event's and the item's present names.

#include "Model/ZRM_ActivityRecords.h"
#include "ViewControllers/Activity/ZRActivityEditor.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class EditEventsCtl : public ZRActivityEditor
{
    Q_OBJECT

public:
    explicit EditEventsCtl(ZRData &store, QWidget *parent = nullptr);

    // --- Inputs (and those of every activity editor) ---------------------------------------------

    ZRM_EventPtr objectRecord; // the event edited; none for a new one until Save makes it
    void setObjectRecord(const ZRM_EventPtr &event) { objectRecord = event; }
    // inventoryItemName is shown in the form and given to the reminder; when the opener gives
    // none, the reminder names the event's item as the data set has it.

    // "EventsSave" also comes when the hourly timer moves a next date, so the openers close only
    // an editor that has saved: true when `content` is one, or is no event editor at all.
    static bool savedOrNone(QWidget *content);

    // Fills the form from the event, or for a new one.
    void setValues();

    // --- Controls (object names as the members) --------------------------------------------------

    QLabel *inventoryItem = nullptr;
    QLineEdit *categoryNameCtl = nullptr;
    QCheckBox *repeatingCheck = nullptr;
    QComboBox *periodCtl = nullptr; // monthly, yearly, every six months, quarterly
    QLabel *timesLabel = nullptr;   // never shown: an event repeats without end
    QLineEdit *timesCtl = nullptr;
    QCheckBox *createNotificationsCtl = nullptr;
    QLabel *notificationTimeLbl = nullptr;
    QLineEdit *notificationTimeCtl = nullptr;

public Q_SLOTS:
    void saveButtonClick() override;
    void repeatCheckHandler();
    void notificationCheckHandler();

private:
    void loadView();
    void didSave() override;
    // The item name the reminder carries.
    QString reminderItemName() const;

    // The event as last saved (or as opened): what a save compares with to decide whether the
    // reminder is scheduled anew. None for a new event.
    ZRM_EventPtr m_savedCopy;
    ZRM_EventPtr m_saving; // the event as the save under way writes it
};
