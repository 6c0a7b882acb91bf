#pragma once
// Opening a journal, loan or event editor in its popover, as every screen with such a list does:
// a fresh editor each time, set up just before it shows, and a second click closes it.

#include "Views/KWTPopover.h"
#include "Views/ZREditorPopover.h"
#include "Views/ZRListTable.h"

#include <QPointer>
#include <QString>

#include <memory>

class QTableView;
class ZRData;

namespace zractivity {

// A fresh `Editor` on the store in a new editor popover kept in `popover`; `fill` sets it up just
// before it shows, while it still exists.
template<class Editor, class Fill>
void newEditorPopover(QPointer<KWTPopover> &popover, ZRData &store, QObject *owner, Fill fill)
{
    auto *editor = new Editor(store);
    popover = zrEditorPopover(editor, owner);
    QPointer<Editor> content(editor);
    popover->willShowBlock = [content, fill](KWTPopover *) {
        if (content)
            fill(content.data());
    };
}

// The editor of `record` (at `row` of `table`), or, while `popover` shows, its closing. It names
// the record's item as `itemName` unless that is null, and shows above `anchor`, or without one
// above the row.
template<class Editor, class Record>
void editRecord(QPointer<KWTPopover> &popover, ZRData &store, QObject *owner, const std::shared_ptr<Record> &record,
                const QString &itemName, QWidget *anchor, QTableView *table, int row)
{
    if (!record || KWTPopover::toggleOff(popover))
        return;
    newEditorPopover<Editor>(popover, store, owner, [record, itemName](Editor *editor) {
        editor->setObjectRecord(record);
        editor->setInventoryItemID(record->itemID);
        if (!itemName.isNull())
            editor->setInventoryItemName(itemName);
        editor->setValues();
    });
    zrlisttable::showAtAnchorOrRow(popover, anchor, table, row);
}

} // namespace zractivity
