#pragma once
// The rows of the Items screen's four tab tables (documents, journal, loans, events) for the
// selected item, without any widget: which records each tab shows, in which order, and the
// journal's total. Each rebuild reads the data set afresh; a row number of a tab is an index into
// that tab's row list until the next rebuild.
//
// The documents and journal rebuilds sort the data set's own arrays in place (later readers and
// the next save see that order); the loans and events rebuilds sort copies. The events rebuild
// sets `nextDate` on every event of the data set while holding the store's events lock.

#include "Model/ZRM_Model.h"

#include <QDateTime>
#include <QList>
#include <QString>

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

private:
    ZRData &m_store;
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
