// The dashboard's events list: coming events soonest first, acknowledging, hiding the
// acknowledged ones, deleting after a confirmation, and opening an event's item.

#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRText.h"
#include "ViewControllers/Activity/EditEventsCtl.h"
#include "ViewControllers/Activity/ZRActivityPopover.h"
#include "ViewControllers/Activity/ZREventCellFill.h"
#include "ViewControllers/Dashboard/DashboardController2.h"
#include "ViewControllers/Inventory/ZRConfirmAsk.h"
#include "Views/EventsCellView.h"
#include "Views/HoverTableView.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTPopover.h"
#include "Views/ZRCommandBar.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRKeyboardHome.h"
#include "Views/ZRListTable.h"
#include "Views/ZRNoiseGradientView.h"
#include "Views/ZRRowActionButtons.h"
#include "Views/ZRSaveFeedback.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

QColor nameColor(zrdashboard::EventNameTone tone)
{
    switch (tone) {
    case zrdashboard::EventNameTone::AckedPast:
        return QColor::fromRgbF(0.652f, 0.652f, 0.652f);
    case zrdashboard::EventNameTone::Overdue:
        return QColor::fromRgbF(1.0f, 0.383f, 0.391f);
    case zrdashboard::EventNameTone::Normal:
        break;
    }
    return QColor::fromRgbF(0.424f, 0.424f, 0.424f);
}

void setNameColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

QWidget *DashboardController2::buildEventsPage()
{
    m_eventToneTimer = new QTimer(this);
    m_eventToneTimer->setObjectName(QStringLiteral("eventToneTimer"));
    m_eventToneTimer->setSingleShot(true);
    connect(m_eventToneTimer, &QTimer::timeout, this, &DashboardController2::eventToneTimerFired);
    eventsTable = makeTable("eventsTable", EventsCellView::cellIdentifier);
    QWidget *page = makeListPage("eventsPage", eventsTable);
    connect(eventsTable->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        m_selectedEvent = getSelectedEvent(nullptr);
        updateEventButtons();
    });

    connect(eventsTable, &QAbstractItemView::doubleClicked, this,
            [this] { eventsEditHandler(editButtonE, true, false); });
    eventRowActions = new ZRRowActionButtons(
        eventsTable, [this](int) { eventsEditHandler(eventsTable, true, false); },
        [this](int) { deleteEventHandler(eventsTable); });

    // The edit and delete buttons stand at the bar's left end.
    QHBoxLayout *barLayout = addBar(page, buttonsViewEvents, "buttonsViewEvents", 100);
    editButtonE = zrcommandbar::makeButton(buttonsViewEvents, QStringLiteral("editButtonE"), QStringLiteral("Edit"),
                                           QStringLiteral("EditI"),
                                           zrText("Edit selected event entry"));
    editButtonE->move(10, 9);
    editButtonE->setAction([this] { eventsEditHandler(editButtonE, false, false); });
    deleteButtonE = zrcommandbar::makeButton(buttonsViewEvents, QStringLiteral("deleteButtonE"), QStringLiteral("Delete"),
                                             QStringLiteral("DeleteI"),
                                             zrText("Delete selected event entry"));
    deleteButtonE->move(55, 9);
    deleteButtonE->setAction([this] { deleteEventHandler(deleteButtonE); });
    hideAckedButton = new QCheckBox(zrText("Hide acknowledged"), buttonsViewEvents);
    hideAckedButton->setObjectName(QStringLiteral("hideAckedButton"));
    hideAckedButton->setChecked(m_hideACKedEvents);
    barLayout->addWidget(hideAckedButton);
    connect(hideAckedButton, &QCheckBox::toggled, this, [this](bool on) { hideAckedHandler(on); });

    eventsContextMenu = new QMenu(this);
    eventsContextMenu->setObjectName(QStringLiteral("eventsContextMenu"));
    QAction *edit = eventsContextMenu->addAction(zrText("Edit Event ..."));
    QAction *remove = eventsContextMenu->addAction(zrText("Delete Event"));
    eventsContextMenu->addSeparator();
    connect(edit, &QAction::triggered, this, [this] { eventsEditHandler(editButtonE, true, false); });
    connect(remove, &QAction::triggered, this, [this] { deleteEventHandler(eventsTable); });
    connect(eventsContextMenu, &QMenu::aboutToShow, this, [this, edit, remove] {
        int row = -1;
        const bool selected = getSelectedEvent(&row) != nullptr;
        edit->setEnabled(selected);
        remove->setEnabled(selected);
    });
    addItemCommands(eventsContextMenu, eventsTable);
    eventsTable->setMenu(eventsContextMenu);

    KWTAskDeleteEventPopover = new KWTPopover(new KWTAskDeleteEventViewController, this);
    KWTAskDeleteEventPopover->setCanBecomeKey(true);
    // A confirmation that closes without OK forgets its event, so a later OK elsewhere cannot
    // delete it.
    KWTAskDeleteEventPopover->didCloseBlock = [this](KWTPopover *) { m_deleteEventItem.reset(); };
    updateEventButtons();
    return page;
}

void DashboardController2::armEventToneTimer()
{
    if (!m_eventToneTimer)
        return;
    if (!m_nextEventToneChange.isValid()) {
        m_eventToneTimer->stop();
        return;
    }
    // A name turns red once its date lies before now: just after it (a clock that stands still,
    // as a test's does, is looked at a few times a second, not in a busy loop).
    const qint64 wait = ZRClock::now().msecsTo(m_nextEventToneChange) + 1;
    m_eventToneTimer->start(int(std::clamp<qint64>(wait, kEventToneMinimumMs, kEventToneCheckMs)));
}

void DashboardController2::eventToneTimerFired()
{
    if (m_nextEventToneChange.isValid() && m_nextEventToneChange < ZRClock::now())
        reloadEvents(); // arms the timer for the change after this one
    else
        armEventToneTimer();
}

void DashboardController2::updateEventButtons()
{
    const bool selected = eventsTable->selectedRow() >= 0;
    // Delete goes off once its event is gone: the keyboard that pressed it stays with the events.
    if (editButtonE)
        zrkeyboard::setEnabled(editButtonE, selected, eventsTable);
    zrkeyboard::setEnabled(deleteButtonE, selected, eventsTable);
}

ZRM_EventPtr DashboardController2::eventAtRow(int row) const
{
    if (row < 0 || !m_store.appData)
        return nullptr;
    const ZRRecordList<ZRM_Event> &shown = m_hideACKedEvents ? m_eventsResultArray : m_store.appData->events;
    return row < shown.size() ? shown.at(row) : nullptr;
}

ZRM_EventPtr DashboardController2::getSelectedEvent(int *row) const
{
    // A right click selects its row first, so the clicked row is the selected one here.
    const int index = eventsTable->selectedRow();
    if (index < 0)
        return nullptr;
    if (row)
        *row = index;
    return eventAtRow(index);
}

QWidget *DashboardController2::fillEventCell(int row)
{
    auto *cell = zrlisttable::reusableCell<EventsCellView>(eventsTable);
    setNameColor(cell->nameField, nameColor(zrdashboard::EventNameTone::Normal));
    cell->ackButton->disconnect(this);

    const ZRM_EventPtr event = eventAtRow(row);
    zrFillEventCell(cell, event);
    if (!event)
        return cell;
    // The dashboard names the item beside the event, and tones a one-time event's name by its date.
    if (!event->name.isEmpty()) {
        const QV_InventoryItemPtr item = event->itemID.isEmpty() ? nullptr : m_store.getInventoryFromID(event->itemID);
        cell->nameField->setText(zrdashboard::eventNameLine(event->name, item ? item->Name : QString()));
    }
    if (!event->nextDate.isValid() || event->repeats)
        return cell;
    setNameColor(cell->nameField,
                 nameColor(zrdashboard::eventNameTone(event->acked, zrdashboard::eventDatePasses(*event), ZRClock::now())));
    ZRImageButton *ack = cell->ackButton;
    connect(ack, &ZRImageButton::actionSent, this, [this, ack] { dashboardAckButtonHandler(ack); });
    return cell;
}

void DashboardController2::dashboardAckButtonHandler(QWidget *sender)
{
    const int row = eventsTable->rowForView(sender);
    if (row < 0)
        return;
    auto *cell = qobject_cast<EventsCellView *>(eventsTable->viewAtColumn(0, row, false));
    const ZRM_EventPtr event = eventAtRow(row);
    if (!cell || !event)
        return;
    event->acked = !event->acked;
    zrShowEventAcknowledgement(cell, event->acked);

    QPointer<DashboardController2> self(this);
    zrsave::saveBehindOverlay(eventsTable, m_store, [self](const std::optional<QString> &failure) {
        if (!self)
            return;
        // The other lists of events learn of the change only once the file holds it.
        if (!failure)
            ZRNotificationCenter::postNotification(ZRNotification::EventsSave);
        self->showFailure(self->eventsTable, failure);
    });
    // The list follows at once: an acknowledged event leaves it while those are hidden.
    reloadEvents();
}

void DashboardController2::hideAckedHandler(bool hide)
{
    m_hideACKedEvents = hide;
    QSettings settings;
    settings.setValue(QStringLiteral("ackHideName"), hide);
    settings.sync();
    if (hideAckedButton->isChecked() != hide)
        hideAckedButton->setChecked(hide);
    reloadEvents();
}

void DashboardController2::reloadEvents()
{
    // The editor's own save closes it; a reload from elsewhere (a phone's sync, the hourly timer)
    // leaves an editor still being filled in, or the change typed there is lost.
    if (KWTEditEventPopover && KWTEditEventPopover->isShown()
        && EditEventsCtl::savedOrNone(KWTEditEventPopover->contentViewController()))
        KWTEditEventPopover->close();
    // The event selected stays selected where it now stands (a phone's sync reloads the list item
    // after item); one that left the list leaves no selection.
    const ZRM_EventPtr selected = std::exchange(m_selectedEvent, nullptr);
    eventsTable->reloadData();
    if (selected)
        zrlisttable::selectRowWhere(eventsTable, [&](int row) { return eventAtRow(row) == selected; });
    updateEventButtons();
}

void DashboardController2::eventsEditHandler(QWidget *sender, bool isDoubleClick, bool)
{
    int row = -1;
    const ZRM_EventPtr event = getSelectedEvent(&row);
    if (!event)
        return;
    zractivity::editRecord<EditEventsCtl>(KWTEditEventPopover, m_store, this, event,
                                          m_store.getInventoryItemNameFromID(event->itemID),
                                          isDoubleClick ? nullptr : sender, eventsTable, row);
}

void DashboardController2::deleteEventHandler(QObject *sender)
{
    m_deleteEventItem.reset();
    int row = -1;
    const ZRM_EventPtr event = getSelectedEvent(&row);
    if (!event)
        return;
    if (!zrAskToDelete(KWTAskDeleteEventPopover, event->name))
        return;
    zrlisttable::showAtAnchorOrRow(KWTAskDeleteEventPopover, qobject_cast<ZRImageButton *>(sender), eventsTable, row);
    // Set after showing: a showing still fading out ends when the new one starts, and its close
    // forgets the pending event.
    m_deleteEventItem = event;
}

void DashboardController2::eventDeleteNotifHandler()
{
    // Only the confirmation this screen shows deletes, and only the event it names.
    if (!KWTAskDeleteEventPopover->isShown() || !m_deleteEventItem)
        return;
    const ZRM_EventPtr event = m_deleteEventItem;
    m_deleteEventItem.reset();
    qInfo("DELETE 2 event %s", qPrintable(event->name));
    {
        QMutexLocker locker(&m_store.eventsLock());
        // The store withdraws this event's reminder with it.
        m_store.deleteEvent(event);
    }
    eventsTable->reloadData();
    updateEventButtons();
    KWTAskDeleteEventPopover->close();
    QPointer<DashboardController2> self(this);
    zrsave::saveBehindOverlay(this, m_store, [self](const std::optional<QString> &failure) {
        if (!self)
            return;
        if (!failure)
            ZRNotificationCenter::postNotification(ZRNotification::DashboardEventChange);
        self->showFailure(self->deleteButtonE, failure);
    });
}

void DashboardController2::editInventoryItem()
{
    editItemOfSelection(eventsTable);
}

void DashboardController2::jumpToItemPage()
{
    jumpToItemOfSelection(eventsTable);
}
