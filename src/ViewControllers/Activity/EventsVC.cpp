#include "ViewControllers/Activity/EventsVC.h"

#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRNotificationNames.h"
#include "Model/ZRText.h"
#include "ViewControllers/Activity/EditEventsCtl.h"
#include "ViewControllers/Activity/ZREventCellFill.h"
#include "ViewControllers/Inventory/ZRItemTableView.h"
#include "Views/EventsCellView.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/ZRImageButton.h"

#include <QMutexLocker>

#include <algorithm>

namespace {

ZROrganiserVC::Traits eventTraits()
{
    ZROrganiserVC::Traits traits;
    traits.className = QStringLiteral("EventsVC");
    traits.masterCellIdentifier = EventsCellView::cellIdentifier;
    traits.rowKind = ZRRowViewKind::EventsRowView;
    traits.saveNotification = ZRNotification::EventsSave;
    traits.deleteNotification = ZRNotification::EventsDelete;
    traits.deleteTip = zrText("Delete selected event");
    traits.addTip = zrText("Add a new event");
    traits.editTip = zrText("Edit selected event");
    traits.makeConfirm = [] { return new KWTAskDeleteItemVC; };
    traits.confirmTitle = QStringLiteral("Confirm deleting selected event");
    traits.confirmDescription = QStringLiteral("Please confirm that you want to delete the selected event.");
    traits.hasDetailList = false;
    return traits;
}

} // namespace

EventsVC::EventsVC(ZRData &store, QWidget *parent) : ZROrganiserVC(store, eventTraits(), parent)
{
    // By date, earliest first; there is no other order to choose.
    setCanSort(false);
    setCanReorder(false);
    mainTableView->setRowHeight(45);
    // The Items screen and the dashboard delete and acknowledge events without this screen's
    // confirmation or save, and announce it with "DashboardEventChange": the list follows, or it
    // goes on showing an event the data set no longer holds.
    ZRNotificationCenter::defaultCenter().addObserver(ZRNotification::DashboardEventChange, this,
                                                      [this](const QVariant &) { reloadData(); });
}

QList<ZROrganiserRecord> EventsVC::orderedRecords()
{
    QList<ZRM_EventPtr> events = store().eventsWithNextDates();
    // An event without a date sorts first, as the earliest.
    std::stable_sort(events.begin(), events.end(), [](const ZRM_EventPtr &a, const ZRM_EventPtr &b) {
        if (!a->date.isValid() || !b->date.isValid())
            return !a->date.isValid() && b->date.isValid();
        return a->date < b->date;
    });
    return QList<ZROrganiserRecord>(events.cbegin(), events.cend());
}

QWidget *EventsVC::makeRecordEditor(const ZROrganiserRecord &record)
{
    // No item: an event added here belongs to none.
    auto *editor = new EditEventsCtl(store());
    editor->setObjectRecord(record ? eventOf(record) : nullptr);
    editor->setCanReorder(CanReorder());
    editor->setValues();
    return editor;
}

bool EventsVC::editorHasSaved(QWidget *editor) const
{
    return EditEventsCtl::savedOrNone(editor);
}

void EventsVC::deleteRecord(const ZROrganiserRecord &record)
{
    // The store's delete also withdraws the event's reminder.
    QMutexLocker locker(&store().eventsLock());
    store().deleteEvent(eventOf(record));
}

void EventsVC::fillMasterCell(QWidget *view, const ZROrganiserRecord &record)
{
    auto *cell = qobject_cast<EventsCellView *>(view);
    if (!cell)
        return;
    const ZRM_EventPtr event = eventOf(record);
    cell->ackButton->disconnect(this);
    zrFillEventCell(cell, event);
    connect(cell->ackButton, &ZRImageButton::actionSent, this, [this, event] { ackButtonHandler(event); });
}

void EventsVC::ackButtonHandler(const ZRM_EventPtr &event)
{
    const int row = event ? int(masterRows().indexOf(ZROrganiserRecord(event))) : -1;
    if (row < 0)
        return;
    event->acked = !event->acked;
    if (auto *cell = qobject_cast<EventsCellView *>(mainTableView->viewAtColumn(0, row, false)))
        zrShowEventAcknowledgement(cell, event->acked);
    saveAndReport(mainTableView, [] {});
    ZRNotificationCenter::postNotification(ZRNotification::DashboardEventChange);
}
