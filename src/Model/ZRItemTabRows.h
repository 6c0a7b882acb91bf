#pragma once
// The rows of the Items screen's four tab tables (documents, journal, loans, events) for the
// selected item, without any widget: which records each tab shows, in which order, and the
// journal's total. A row number of a tab is an index into that tab's row list until the next
// rebuild.
//
// Each rebuild finds the item's records through an index of each list by item ID
// (ZRItemRecordIndex), so that selecting an item costs its own records only. After a change of a
// list, or of a sort choice, the documents and journal rebuilds sort the data set's own arrays in
// place (later readers and the next save see that order), and the events rebuild sets `nextDate`
// on every event of the data set; otherwise only the item's events get theirs, while holding the
// store's events lock. The loans and events rebuilds sort copies.

#include "Model/ZRItemRecordIndex.h"
#include "Model/ZRM_Model.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <utility>

class ZRData;

class ZRItemTabRows
{
public:
    // The sort choices of the tabs; any other value sorts by the tab's last key.
    enum DocumentSort { DocumentByName = 0, DocumentByDate = 1 };
    enum JournalSort { JournalByName = 0, JournalByDate = 1, JournalByAmount = 2 };
    enum LoanSort { LoanByName = 0, LoanByDate = 1 };
    enum EventSort { EventByName = 0, EventByDate = 1 };

    explicit ZRItemTabRows(ZRData &store);

    QV_InventoryItemPtr selectedInventoryItem;

    int sortDocumentBy = DocumentByName;
    int sortJournalBy = JournalByName;
    int sortLoanBy = LoanByName;
    int sortEventBy = EventByName;
    bool documentSortOrderAscending = true;
    bool sortOrderAscending = true; // the journal's
    bool loanSortOrderAscending = true;
    bool eventSortOrderAscending = true;

    QString documentIncSearchText;
    QString journalIncSearchText;
    QString loansIncSearchText;
    QString eventsIncSearchText;
    bool journalSearchAllIsON = false;
    bool loansSearchAllIsON = false;
    bool eventsSearchAllIsON = false;
    bool loansHideReturnedIsON = false;

    // The document the documents tab has selected; cleared by the rebuild when it belongs to
    // another item.
    ZRM_InventoryDocumentPtr selectedDocumentRecord;

    // Each returns the new row count.
    int rebuildDocumentRows();
    int rebuildJournalRows();
    int rebuildLoanRows();
    int rebuildEventRows();

    const QList<ZRM_InventoryDocumentPtr> &documentIncSearchResultArray() const { return m_documents; }
    const QList<ZRM_JournalPtr> &journalIncSearchResultArray() const { return m_journal; }
    const QList<ZRM_LoanPtr> &loansIncSearchResultArray() const { return m_loans; }
    const QList<ZRM_EventPtr> &eventsIncSearchResultArray() const { return m_events; }

    // The record of a row; none outside the row list.
    ZRM_InventoryDocumentPtr documentAt(int row) const;
    ZRM_JournalPtr journalAt(int row) const;
    ZRM_LoanPtr loanAt(int row) const;
    ZRM_EventPtr eventAt(int row) const;
    // The row of a record in its row list (the same record object), or -1.
    int rowOfDocument(const ZRM_InventoryDocumentPtr &document) const;

    // The sum of the shown journal entries' amounts (a missing amount counts 0).
    double journalTotal() const { return m_journalTotal; }
    // The journal's total label: the money text of 0 alone while no item is selected, else
    // "Total amount paid:    %@" with the money text of the total.
    QString totalJournalAmountPaid() const { return m_journalTotalText; }

    // The documents tab's choice of selected row after a rebuild: forgets a selected document of
    // another item; with none selected, row 0's document becomes the selected one. Returns the
    // row to select, or -1 for none.
    int documentRowToSelect();

    // The next rebuilds read the data set's lists whole, as after a change of a list: for a change
    // made inside records (a record moved to another item, a record renamed), which leaves a
    // list's change stamp as it was.
    void forgetRecordIndexes();

private:
    ZRData &m_store;
    ZRItemRecordIndex<ZRM_InventoryDocument> m_documentIndex;
    ZRItemRecordIndex<ZRM_Journal> m_journalIndex;
    ZRItemRecordIndex<ZRM_Loan> m_loanIndex;
    ZRItemRecordIndex<ZRM_Event> m_eventIndex;
    // The sort choice and direction the documents and the journal were last put in order by.
    std::pair<int, bool> m_documentOrder{-1, true};
    std::pair<int, bool> m_journalOrder{-1, true};
    QList<ZRM_InventoryDocumentPtr> m_documents;
    QList<ZRM_JournalPtr> m_journal;
    QList<ZRM_LoanPtr> m_loans;
    QList<ZRM_EventPtr> m_events;
    double m_journalTotal = 0;
    QString m_journalTotalText;
};

// Texts of the tab cells, shared by the cells and their tests.
namespace zrtabtexts {

// The money text of the lists: the local currency, no fraction digits, negatives in parentheses;
// a missing amount counts 0.
QString moneyText(double amount);
// The date in the locale's short style with a four-digit year, no time; empty for no date.
QString shortDate(const QDateTime &date);
// The date parts of the cells: "MMM" upper-cased in the current locale (MAR), the day of the
// month and the year as plain numbers. Empty for no date.
QString monthText(const QDateTime &date);
QString dayText(const QDateTime &date);
QString yearText(const QDateTime &date);
// 0 "photo", 1 "document", 2 "receipt" (a missing type reads 0); any other value an empty text.
QString documentTypeText(const ZRNumber &type);

} // namespace zrtabtexts
