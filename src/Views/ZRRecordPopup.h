#pragma once
// Pop-up buttons listing organiser records (locations, categories, collections, tags …): each
// entry after the first carries its record.

#include "Model/ZRValueTypes.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QVariant>

#include <memory>

namespace zrrecordpopup {

// The record of the current entry, or none for the first entry.
template<class R>
std::shared_ptr<R> recordOf(const QComboBox *popup)
{
    return popup->currentData().value<std::shared_ptr<R>>();
}

// Empties the pop-up, adds `firstEntry` and one entry per record by name in stored order, and
// selects the first record whose ID is `storedID` (the whole text; a null text selects none).
// Returns that record, or none with the first entry selected. Emits no change signal.
template<class R>
std::shared_ptr<R> fill(QComboBox *popup, const QString &firstEntry, const ZRRecordList<R> &records,
                        const QString &storedID = QString())
{
    const QSignalBlocker blocker(popup);
    popup->clear();
    popup->addItem(firstEntry);
    std::shared_ptr<R> chosen;
    int chosenIndex = 0;
    for (const auto &record : records) {
        if (!record)
            continue;
        popup->addItem(record->name, QVariant::fromValue(record));
        if (!chosen && !storedID.isNull() && record->ID == storedID) {
            chosen = record;
            chosenIndex = popup->count() - 1;
        }
    }
    popup->setCurrentIndex(chosenIndex);
    return chosen;
}

} // namespace zrrecordpopup
