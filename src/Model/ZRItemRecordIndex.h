#pragma once
// The records of one of the data set's lists (documents, journal entries, loans, events) that
// belong to each item, found by the item's ID without a walk over the whole list: selecting an
// item then costs its own few records, however many the data set holds.
//
// The index is made from the list on first use, and again when the list is not the one it was
// made from: other storage, another size or a new change stamp (ZRList: an add, a replacement, a
// write through a mutable element or iterator). A change inside a record shows in none of these:
// a record found under an item it has left makes the index anew, and whoever moves a record to
// another item in place calls forget(), or the item it joined would not show it.

#include "Model/ZRValueTypes.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

template<class Record>
class ZRItemRecordIndex
{
public:
    using RecordPtr = std::shared_ptr<Record>;

    // Whether the index was made from `list` as it is now.
    bool isCurrentFor(const ZRRecordList<Record> &list) const
    {
        return m_made && m_storage == list.constData() && m_size == list.size() && m_stamp == list.changeStamp();
    }

    // The records of `itemID` in `list`, in the list's order (none for a null ID). The index is
    // made anew first when it is not current for `list`.
    QList<RecordPtr> recordsOf(const ZRRecordList<Record> &list, const QString &itemID)
    {
        if (itemID.isNull())
            return {};
        if (!isCurrentFor(list))
            make(list);
        QList<RecordPtr> records;
        if (!lookUp(list, itemID, records)) {
            make(list);
            lookUp(list, itemID, records);
        }
        return records;
    }

    // The next look-up makes the index anew.
    void forget()
    {
        m_made = false;
        m_ranges.clear();
        m_positions.clear();
    }

private:
    // Where an item's positions start in m_positions, and how many it has.
    struct Range
    {
        qsizetype start = 0;
        qsizetype count = 0;
    };

    void make(const ZRRecordList<Record> &list)
    {
        forget();
        // Counted first, then each item's positions put in their own stretch, in the list's order.
        for (const RecordPtr &record : list)
            if (record)
                ++m_ranges[record->itemID].count;
        qsizetype start = 0;
        for (Range &range : m_ranges) {
            range.start = start;
            start += range.count;
            range.count = 0;
        }
        m_positions.resize(size_t(start));
        for (qsizetype i = 0; i < list.size(); ++i) {
            const RecordPtr &record = list.at(i);
            if (!record)
                continue;
            Range &range = m_ranges[record->itemID];
            m_positions[size_t(range.start + range.count++)] = i;
        }
        m_storage = list.constData();
        m_size = list.size();
        m_stamp = list.changeStamp();
        m_made = true;
    }

    // False when a record found has moved to another item since the index was made.
    bool lookUp(const ZRRecordList<Record> &list, const QString &itemID, QList<RecordPtr> &records) const
    {
        records.clear();
        const auto found = m_ranges.constFind(itemID);
        if (found == m_ranges.cend())
            return true;
        records.reserve(found->count);
        for (qsizetype k = 0; k < found->count; ++k) {
            const RecordPtr &record = list.at(m_positions[size_t(found->start + k)]);
            if (!record || record->itemID != itemID)
                return false;
            records.append(record);
        }
        return true;
    }

    bool m_made = false;
    const void *m_storage = nullptr;
    qsizetype m_size = -1;
    quint64 m_stamp = 0;
    QHash<QString, Range> m_ranges;
    std::vector<qsizetype> m_positions;
};
