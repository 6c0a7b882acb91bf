#pragma once
// Pop-up buttons listing organiser records (locations, categories, collections, tags …): each
// entry after the first carries its record.

#include "Model/ZRValueTypes.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QVariant>

#include <algorithm>
#include <initializer_list>
#include <memory>

namespace zrrecordpopup {

// The record of the current entry, or none for the first entry.
template<class R>
std::shared_ptr<R> recordOf(const QComboBox *popup)
{
    return popup->currentData().value<std::shared_ptr<R>>();
}

// The index of the first entry whose record has the ID `ID`; -1 for none and for an empty ID.
template<class R>
int indexOfID(const QComboBox *popup, const QString &ID)
{
    if (ID.isEmpty())
        return -1;
    for (int i = 0; i < popup->count(); ++i) {
        const auto record = popup->itemData(i).value<std::shared_ptr<R>>();
        if (record && record->ID == ID)
            return i;
    }
    return -1;
}

// Adds one entry per record by name in stored order.
template<class R>
void addRecords(QComboBox *popup, const ZRRecordList<R> &records)
{
    for (const auto &record : records)
        if (record)
            popup->addItem(record->name, QVariant::fromValue(record));
}

// Empties the pop-up, adds `firstEntry` and one entry per record by name in stored order, and
// selects the first record whose ID is `storedID` (the whole text; an empty text selects none).
// Returns that record, or none with the first entry selected. Emits no change signal.
template<class R>
std::shared_ptr<R> fill(QComboBox *popup, const QString &firstEntry, const ZRRecordList<R> &records,
                        const QString &storedID = QString())
{
    const QSignalBlocker blocker(popup);
    popup->clear();
    popup->addItem(firstEntry);
    addRecords(popup, records);
    popup->setCurrentIndex(std::max(0, indexOfID<R>(popup, storedID)));
    return recordOf<R>(popup);
}

// Empties the pop-up and adds one entry per record, with no first entry; selects the record of
// the first of `preferredIDs` that one has, else the first record. Returns the selected record,
// or none when there are no records. Emits no change signal.
template<class R>
std::shared_ptr<R> fillRecordsOnly(QComboBox *popup, const ZRRecordList<R> &records,
                                   std::initializer_list<QString> preferredIDs)
{
    const QSignalBlocker blocker(popup);
    popup->clear();
    addRecords(popup, records);
    int chosen = -1;
    for (const QString &ID : preferredIDs)
        if (chosen < 0)
            chosen = indexOfID<R>(popup, ID);
    popup->setCurrentIndex(chosen < 0 && popup->count() > 0 ? 0 : chosen);
    return recordOf<R>(popup);
}

} // namespace zrrecordpopup
