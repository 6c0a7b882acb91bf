#pragma once
// The warranty report: the items with a warranty term that pass the filter, either those whose
// warranty still runs or those whose warranty has ended, one numbered three-line row each (name,
// issuer and contract; location, category and serial number; expiry date) and the total value.

#include "ViewControllers/Reports/Print/ZRTableReportPrintView.h"

class ZRData;

struct ZRWarrantyReportOptions
{
    ZRReportSortBy firstSortBy = ZRReportSortByName;
    bool isAscending = true;
    bool includeExpired = false;   // the ended warranties instead of the running ones
    ZRTableReportColumns columns;  // includeValue: the expiry date column and the total
};

class WarrantyReportPrintView : public ZRTableReportPrintView
{
public:
    // Reads the data set (under its lock); which warranties have ended is decided against
    // ZRClock now.
    WarrantyReportPrintView(ZRData &store, ZRReportPaper paper, const ZRReportTitles &titles,
                            const ZRReportFilter &filter, const ZRWarrantyReportOptions &options);

    const ZRWarrantyReportOptions &options() const { return m_options; }
    // The listed copies, sorted; each carries its expiry date, whether it has ended and, in
    // purchasePrice, its value.
    const QList<QV_InventoryItemExPtr> &records() const { return m_records; }

    // "Warranty Report - valid warranty" or "… - expired warranty".
    static QString subtitleFor(const QString &subtitle, bool includeExpired);
    // The name as the row shows it: cut to 70 characters, with the quantity from 2 on.
    static QString shownName(const QV_InventoryItem &item);
    // Issuer and contract as "issuer-contract", cut to 140 characters.
    static QString warrantyText(const QV_InventoryItem &item);

private:
    ZRWarrantyReportOptions m_options;
    QList<QV_InventoryItemExPtr> m_records;
};

namespace zrreport {

// Sorts report copies by their sortKey, case-insensitively; copies without one come last either
// way, and equal names keep their order.
void sortCopies(QList<QV_InventoryItemExPtr> &copies, ZRReportSortBy sortBy, bool ascending);
// "Office @ Home", or the one of the two that is asked for; empty when none.
QString placeText(const QV_InventoryItemEx &item, bool includeLocation, bool includeRoom);

} // namespace zrreport
