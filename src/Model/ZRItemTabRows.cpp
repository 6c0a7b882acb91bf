#include "Model/ZRItemTabRows.h"

#include "Model/ZRCurrencyFormatter.h"
#include "Model/ZRData.h"
#include "Model/ZRDateUtilities.h"
#include "Model/ZRMoney.h"
#include "Model/ZRSortKeys.h"
#include "Model/ZRStringUtilities.h"
#include "Model/ZRText.h"
#include "Model/ZRTextSearch.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMutexLocker>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The search text is folded once per rebuild; it is a plain value, never a pattern.
bool containsFolded(const QString &text, const QString &foldedSearch)
{
    return !text.isEmpty() && zrsearch::foldForSearch(text).contains(foldedSearch);
}

// The tabs' search: the folded text in the name, or with "search all" also in `more` (the
// description or the note). An empty search matches every row.
bool matchesTabSearch(const QString &name, const QString &more, const QString &foldedSearch, bool searchAll)
{
    return foldedSearch.isEmpty() || containsFolded(name, foldedSearch) || (searchAll && containsFolded(more, foldedSearch));
}

// Absent values sort first.
int compareNames(const QString &a, const QString &b)
{
    return zrstring::compareNames(a, b);
}

int compareDates(const QDateTime &a, const QDateTime &b)
{
    if (!a.isValid() || !b.isValid())
        return int(a.isValid()) - int(b.isValid());
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Stable, so rows with equal keys keep the order they had. Null records (never shown) go last.
template<class List, class Compare>
void sortBy(List &list, bool ascending, Compare compare)
{
    std::stable_sort(list.begin(), list.end(), [&](const auto &a, const auto &b) {
        if (!a || !b)
            return a && !b;
        const int order = compare(*a, *b);
        return ascending ? order < 0 : order > 0;
    });
}

// Sorts a data set's array in place by a key made once per record, stably, null records last.
// An array already in order (every selection after the first) is only walked, and not written:
// it may be shared with a save's copy.
template<class Key, class List, class KeyOf>
void keepSortedBy(List &list, bool ascending, KeyOf keyOf)
{
    auto before = [ascending](const Key &a, const Key &b) { return ascending ? a < b : b < a; };
    const List &items = list;
    bool sorted = true;
    bool nullSeen = false;
    std::optional<Key> previous;
    for (const auto &record : items) {
        if (!record) {
            nullSeen = true;
            continue;
        }
        Key key = keyOf(*record);
        if (nullSeen || (previous && before(key, *previous))) {
            sorted = false;
            break;
        }
        previous = std::move(key);
    }
    if (sorted)
        return;
    using Record = typename List::value_type;
    std::vector<std::pair<Key, Record>> keyed;
    std::vector<Record> nulls;
    keyed.reserve(size_t(items.size()));
    for (const auto &record : items) {
        if (record)
            keyed.emplace_back(keyOf(*record), record);
        else
            nulls.push_back(record);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [&before](const auto &a, const auto &b) { return before(a.first, b.first); });
    qsizetype i = 0;
    for (auto &entry : keyed)
        list[i++] = std::move(entry.second);
    for (auto &record : nulls)
        list[i++] = std::move(record);
}

// The selected item's records of a data set's list, in the order chosen. The list itself is put in
// order (in place) when its index is not current or another order was chosen: after a change of
// the data set, as every reload after a save or a load is. A selection of another item reads the
// index only, and puts the item's own few records in order (one renamed in place moves).
template<class Key, class Record, class KeyOf>
QList<std::shared_ptr<Record>> sortedRecordsOfItem(ZRRecordList<Record> &list, ZRItemRecordIndex<Record> &index,
                                                   std::pair<int, bool> &listOrder, std::pair<int, bool> wanted,
                                                   const QString &itemID, KeyOf keyOf)
{
    if (!index.isCurrentFor(list) || listOrder != wanted) {
        keepSortedBy<Key>(list, wanted.second, keyOf);
        listOrder = wanted;
    }
    QList<std::shared_ptr<Record>> records = index.recordsOf(list, itemID);
    keepSortedBy<Key>(records, wanted.second, keyOf);
    return records;
}

} // namespace

ZRItemTabRows::ZRItemTabRows(ZRData &store)
    : m_store(store)
{
}

int ZRItemTabRows::rebuildDocumentRows()
{
    m_documents.clear();
    const ZRM_ModelPtr model = m_store.appData;
    if (!selectedInventoryItem || !model)
        return 0;

    const std::pair<int, bool> order{sortDocumentBy == DocumentByName ? DocumentByName : DocumentByDate,
                                     documentSortOrderAscending};
    const QString itemID = selectedInventoryItem->ID;
    const QList<ZRM_InventoryDocumentPtr> documents = order.first == DocumentByName
        ? sortedRecordsOfItem<zrsortkey::Name>(model->documents, m_documentIndex, m_documentOrder, order, itemID,
                                               [](const ZRM_InventoryDocument &document) {
                                                   return zrsortkey::Name{&document.name};
                                               })
        : sortedRecordsOfItem<zrsortkey::Date>(model->documents, m_documentIndex, m_documentOrder, order, itemID,
                                               [](const ZRM_InventoryDocument &document) {
                                                   return zrsortkey::dateKey(document.dateAdded);
                                               });

    const QString search = zrsearch::foldForSearch(documentIncSearchText);
    for (const ZRM_InventoryDocumentPtr &document : documents)
        if (matchesTabSearch(document->name, QString(), search, false))
            m_documents.append(document);
    return int(m_documents.size());
}

int ZRItemTabRows::rebuildJournalRows()
{
    m_journal.clear();
    m_journalTotal = 0;
    m_journalTotalText = zrtabtexts::moneyText(0);
    const ZRM_ModelPtr model = m_store.appData;
    if (!selectedInventoryItem || !model)
        return 0;

    const QString itemID = selectedInventoryItem->ID;
    QList<ZRM_JournalPtr> entries;
    switch (sortJournalBy) {
    case JournalByName:
        entries = sortedRecordsOfItem<zrsortkey::Name>(model->journal, m_journalIndex, m_journalOrder,
                                                       {JournalByName, sortOrderAscending}, itemID,
                                                       [](const ZRM_Journal &entry) { return zrsortkey::Name{&entry.name}; });
        break;
    case JournalByDate:
        entries = sortedRecordsOfItem<zrsortkey::Date>(model->journal, m_journalIndex, m_journalOrder,
                                                       {JournalByDate, sortOrderAscending}, itemID,
                                                       [](const ZRM_Journal &entry) { return zrsortkey::dateKey(entry.date); });
        break;
    default:
        entries = sortedRecordsOfItem<zrsortkey::Number>(model->journal, m_journalIndex, m_journalOrder,
                                                         {JournalByAmount, sortOrderAscending}, itemID,
                                                         [](const ZRM_Journal &entry) { return zrsortkey::numberKey(entry.amount); });
        break;
    }

    const QString search = zrsearch::foldForSearch(journalIncSearchText);
    // The one sum of the program's totals: the same total in whichever order the tab lists them.
    ZRMoneySum total;
    for (const ZRM_JournalPtr &entry : std::as_const(entries)) {
        if (!matchesTabSearch(entry->name, entry->desc, search, journalSearchAllIsON))
            continue;
        m_journal.append(entry);
        total += entry->amount.toDouble();
    }
    m_journalTotal = total.total();
    m_journalTotalText = zrText("Total amount paid:    %@")
                             .replace(QStringLiteral("%@"), zrtabtexts::moneyText(m_journalTotal));
    return int(m_journal.size());
}

int ZRItemTabRows::rebuildLoanRows()
{
    m_loans.clear();
    const ZRM_ModelPtr model = m_store.appData;
    if (!selectedInventoryItem || !model)
        return 0;

    const QString search = zrsearch::foldForSearch(loansIncSearchText);
    for (const ZRM_LoanPtr &loan : m_loanIndex.recordsOf(model->loans, selectedInventoryItem->ID)) {
        if (loansHideReturnedIsON && loan->returned)
            continue;
        if (!matchesTabSearch(loan->name, loan->note, search, loansSearchAllIsON))
            continue;
        m_loans.append(loan);
    }
    if (sortLoanBy == LoanByName)
        sortBy(m_loans, loanSortOrderAscending, [](const ZRM_Loan &a, const ZRM_Loan &b) { return compareNames(a.name, b.name); });
    else
        sortBy(m_loans, loanSortOrderAscending,
               [](const ZRM_Loan &a, const ZRM_Loan &b) { return compareDates(a.loanDate, b.loanDate); });
    return int(m_loans.size());
}

int ZRItemTabRows::rebuildEventRows()
{
    m_events.clear();
    const ZRM_ModelPtr model = m_store.appData;
    if (!selectedInventoryItem || !model)
        return 0;

    // After a change of the data set every event's next date is worked out, not only this item's:
    // the dashboard and the reminders read them too. A selection of another item needs its own.
    const bool changed = !m_eventIndex.isCurrentFor(model->events);
    const QList<ZRM_EventPtr> events = m_eventIndex.recordsOf(model->events, selectedInventoryItem->ID);
    if (changed) {
        m_store.eventsWithNextDates();
    } else {
        QMutexLocker locker(&m_store.eventsLock());
        for (const ZRM_EventPtr &event : events)
            event->nextDate = event->GetNextEventInstance();
    }

    const QString search = zrsearch::foldForSearch(eventsIncSearchText);
    for (const ZRM_EventPtr &event : events) {
        if (!matchesTabSearch(event->name, event->desc, search, eventsSearchAllIsON))
            continue;
        m_events.append(event);
    }
    if (sortEventBy == EventByName)
        sortBy(m_events, eventSortOrderAscending,
               [](const ZRM_Event &a, const ZRM_Event &b) { return compareNames(a.name, b.name); });
    else
        sortBy(m_events, eventSortOrderAscending,
               [](const ZRM_Event &a, const ZRM_Event &b) { return compareDates(a.nextDate, b.nextDate); });
    return int(m_events.size());
}

void ZRItemTabRows::forgetRecordIndexes()
{
    m_documentIndex.forget();
    m_journalIndex.forget();
    m_loanIndex.forget();
    m_eventIndex.forget();
}

ZRM_InventoryDocumentPtr ZRItemTabRows::documentAt(int row) const
{
    return row >= 0 && row < m_documents.size() ? m_documents.at(row) : nullptr;
}

ZRM_JournalPtr ZRItemTabRows::journalAt(int row) const
{
    return row >= 0 && row < m_journal.size() ? m_journal.at(row) : nullptr;
}

ZRM_LoanPtr ZRItemTabRows::loanAt(int row) const
{
    return row >= 0 && row < m_loans.size() ? m_loans.at(row) : nullptr;
}

ZRM_EventPtr ZRItemTabRows::eventAt(int row) const
{
    return row >= 0 && row < m_events.size() ? m_events.at(row) : nullptr;
}

int ZRItemTabRows::rowOfDocument(const ZRM_InventoryDocumentPtr &document) const
{
    return document ? int(m_documents.indexOf(document)) : -1;
}

int ZRItemTabRows::documentRowToSelect()
{
    if (selectedDocumentRecord
        && (!selectedInventoryItem || selectedDocumentRecord->itemID != selectedInventoryItem->ID))
        selectedDocumentRecord.reset();
    if (!selectedInventoryItem || m_documents.isEmpty())
        return -1;
    if (!selectedDocumentRecord) {
        selectedDocumentRecord = m_documents.first();
        return 0;
    }
    return rowOfDocument(selectedDocumentRecord);
}

namespace zrtabtexts {

QString moneyText(double amount)
{
    return ZRCurrencyFormatter::currencyFormattedString(amount, false);
}

QString shortDate(const QDateTime &date)
{
    return date.isValid() ? zrdate::shortDateText(date.toLocalTime().date()) : QString();
}

QString monthText(const QDateTime &date)
{
    // The locale's own capitals: Turkish writes April "NİS", not "NIS", and Greek drops the accents.
    const QLocale locale;
    return locale.toUpper(zrdate::monthLabel(date, QLocale::ShortFormat, locale));
}

QString dayText(const QDateTime &date)
{
    return date.isValid() ? QString::number(zrdate::day(date)) : QString();
}

QString yearText(const QDateTime &date)
{
    return date.isValid() ? QString::number(zrdate::year(date)) : QString();
}

QString documentTypeText(const ZRNumber &type)
{
    switch (type.toInt()) {
    case 0:
        return zrText("photo");
    case 1:
        return zrText("document");
    case 2:
        return zrText("receipt");
    default:
        return QString();
    }
}

} // namespace zrtabtexts
