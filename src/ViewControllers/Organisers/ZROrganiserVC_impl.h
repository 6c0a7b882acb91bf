/*
 * Connects the organiser list screen to one kind of record through m_calls, which names the list
 * in the data set, the item field that refers to a record and the store's remove call. Rows come
 * from the store's own list, which is sorted and renumbered in place. willReload fills m_valueDict
 * and fillMasterCell reads it, so the reload hook has to run before cells are filled. useEditor
 * installs the two callbacks behind makeRecordEditor and recordOfEditor; until then the first
 * gives null and the second falls back to the base class.
 */
#pragma once
// The template part of ZROrganiserVC.h.

#include "Model/ZRData.h"
#include "Model/ZROrganiserRows.h"

template<class Record>
ZROrganiserListVC<Record>::ZROrganiserListVC(ZRData &store, Traits traits, const StoreCalls &calls, QWidget *parent)
    : ZROrganiserVC(store, std::move(traits), parent), m_calls(calls)
{
}

// The pointer leads into the live data set, so use it at once and don't keep it. Null stands for
// two cases, no data set and a null list, and callers treat them alike.
template<class Record>
typename ZROrganiserListVC<Record>::List *ZROrganiserListVC<Record>::storeList() const
{
    if (!store().appData)
        return nullptr;
    List &list = store().appData.get()->*m_calls.list;
    return list.isNull() ? nullptr : &list;
}

template<class Record>
QList<ZROrganiserRecord> ZROrganiserListVC<Record>::orderedRecords()
{
    QList<ZROrganiserRecord> rows;
    List *list = storeList();
    if (!list)
        return rows;
    // The store's own list is put in the shown order, so every other screen and the next save
    // see it in that order.
    if constexpr (hasSortOrder) {
        zrorganiser::numberWhenUnordered(*list);
        if (CanSort())
            zrorganiser::sortByName(*list, sortOrderAscending());
        else
            zrorganiser::sortBySortOrder(*list);
    } else {
        zrorganiser::sortByName(*list, sortOrderAscending());
    }
    rows.reserve(list->size());
    // Null entries are skipped, so there can be fewer rows than list entries.
    for (const RecordPtr &record : std::as_const(*list))
        if (record)
            rows.append(record);
    return rows;
}

template<class Record>
QList<QV_InventoryItemPtr> ZROrganiserListVC<Record>::itemsOfRecord(const ZROrganiserRecord &record) const
{
    return zrorganiser::itemsOfRecord(store().appData.get(), m_calls.itemField, recordOf(record)->ID,
                                      itemListSortOrderAscending());
}

template<class Record>
void ZROrganiserListVC<Record>::calculateValues()
{
    m_valueDict = zrorganiser::valuesByRecord(store().appData.get(), m_calls.itemField);
}

template<class Record>
void ZROrganiserListVC<Record>::willReload()
{
    if (traits().showsValues)
        calculateValues();
}

template<class Record>
void ZROrganiserListVC<Record>::fillMasterCell(QWidget *cell, const ZROrganiserRecord &record)
{
    ZROrganiserVC::fillMasterCell(cell, record);
    // A record with no entry in m_valueDict shows 0.0.
    if (traits().showsValues)
        showValue(cell, m_valueDict.value(recordOf(record)->ID, 0.0));
}

template<class Record>
bool ZROrganiserListVC<Record>::moveRecord(int from, int to)
{
    // The test is made at compile time, so a kind of record without a sort order needs no code for
    // moving and simply refuses.
    if constexpr (hasSortOrder) {
        List *list = storeList();
        return list && zrorganiser::moveRecord(*list, from, to);
    } else {
        Q_UNUSED(from)
        Q_UNUSED(to)
        return false;
    }
}

template<class Record>
void ZROrganiserListVC<Record>::deleteRecord(const ZROrganiserRecord &record)
{
    (store().*m_calls.remove)(recordOf(record));
    if constexpr (hasSortOrder) {
        // Looked up after the removal, so the numbering is done on what the removal left.
        if (List *list = storeList())
            zrorganiser::renumber(*list);
    }
}

template<class Record>
QWidget *ZROrganiserListVC<Record>::makeRecordEditor(const ZROrganiserRecord &record)
{
    return m_makeEditor ? m_makeEditor(recordOf(record)) : nullptr;
}

template<class Record>
ZROrganiserRecord ZROrganiserListVC<Record>::recordOfEditor(QWidget *editor) const
{
    return m_editorRecord ? ZROrganiserRecord(m_editorRecord(editor)) : ZROrganiserVC::recordOfEditor(editor);
}

// Owner is separate from Editor because a setter inherited from a base class has the base in its
// pointer type, as with setObjectRecord of the room editor.
template<class Record>
template<class Editor, class Owner>
void ZROrganiserListVC<Record>::useEditor(void (Owner::*setRecord)(const RecordPtr &))
{
    // The editors keep their record under the name of its kind.
    m_editorRecord = [](QWidget *content) -> RecordPtr {
        // An editor of another type gives null here rather than being read as the wrong class.
        const auto *editor = dynamic_cast<const Editor *>(content);
        if (!editor)
            return nullptr;
        if constexpr (requires { editor->objectRecord; })
            return editor->objectRecord;
        else if constexpr (requires { editor->locationRecord; })
            return editor->locationRecord;
        else if constexpr (requires { editor->tagRecord; })
            return editor->tagRecord;
        else {
            static_assert(requires { editor->packingRecord; }, "an organiser editor names the record it holds");
            return editor->packingRecord;
        }
    };
    m_makeEditor = [this, setRecord](const RecordPtr &record) -> QWidget * {
        // Made without a parent, so whoever asked for the editor has to give it one or delete it.
        // The record and the reorder flag are set before setValues, which fills the form from the
        // record.
        auto *editor = new Editor(store());
        (editor->*setRecord)(record);
        if constexpr (requires { editor->setCanReorder(true); })
            editor->setCanReorder(CanReorder());
        editor->setValues();
        return editor;
    };
}
