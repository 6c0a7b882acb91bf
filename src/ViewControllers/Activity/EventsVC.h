#pragma once
// The events screen: every event of the data set, whatever item it belongs to, by date, on the
// organiser frame without its item list. A search keeps the events whose name begins with the
// text (with "All fields": whose name or description contains it). Events are added (without an
// item) and edited in EditEventsCtl, acknowledged from their row, and deleted after a
// confirmation, which also withdraws the event's reminder. Events deleted or acknowledged on the
// Items screen or the dashboard leave the list, or change in it, as there.
//
// The list is sorted as a copy: the data set's event list keeps its order, so a save writing it
// meanwhile reads a list nobody reorders.

#include "Model/ZRM_ActivityRecords.h"
#include "ViewControllers/Organisers/ZROrganiserVC.h"

class EventsVC : public ZROrganiserVC
{
    Q_OBJECT

public:
    explicit EventsVC(ZRData &store, QWidget *parent = nullptr);

    static ZRM_EventPtr eventOf(const ZROrganiserRecord &record) { return std::static_pointer_cast<ZRM_Event>(record); }
    ZRM_EventPtr selectedEvent(int *row = nullptr) const { return eventOf(selectedRecord(row)); }

    // Flips the event's acknowledgement and saves.
    void ackButtonHandler(const ZRM_EventPtr &event);

protected:
    QList<ZROrganiserRecord> orderedRecords() override;
    QString recordName(const ZROrganiserRecord &record) const override { return eventOf(record)->name; }
    QString recordDesc(const ZROrganiserRecord &record) const override { return eventOf(record)->desc; }
    QList<QV_InventoryItemPtr> itemsOfRecord(const ZROrganiserRecord &) const override { return {}; }
    QWidget *makeRecordEditor(const ZROrganiserRecord &record) override;
    void deleteRecord(const ZROrganiserRecord &record) override;
    void fillMasterCell(QWidget *cell, const ZROrganiserRecord &record) override;
    // "EventsSave" also comes from the hourly timer: an editor not yet saved stays open.
    bool editorHasSaved(QWidget *editor) const override;
};
