#pragma once
// The item list report: the items that pass the filter, grouped by location name and, inside a
// location, by category name; one line per item with its name and at most one more column (serial
// number, value or a custom field), with the location totals and the title page's total on request.

#include "ViewControllers/Reports/Print/ZRReportBodyWalk.h"

class ZRData;

struct ZRListReportOptions
{
    // The groups are always in name order; the lines of a category by name or, for the other
    // choices, as stored (the groups already are by location and category), turned round when
    // descending.
    ZRReportSortBy firstSortBy = ZRReportSortByName;
    bool isAscending = true;
    bool includeLocation = true; // kept for the reports that share the item list's choices
    bool includeRoom = true;
    bool includeSN = false;     // the extra column, by the first that is set: serial number,
    bool includeTotalValue = false;
    bool includeValue = false;  // value,
    bool includeCustom = false; // custom field customValueID (0 A, 1 B numbers; 2 C, 3 D texts)
    int customValueID = 0;
};

class ListReport : public ZRWalkedReport
{
public:
    // Reads the data set (under its lock) into the report's own copies; call where nothing changes
    // the store meanwhile (the main thread, or a worker with a store of its own over a copy).
    ListReport(ZRData &store, ZRReportPaper paper, const ZRReportTitles &titles, const ZRReportFilter &filter,
               const ZRListReportOptions &options);

    const ZRListReportOptions &options() const { return m_options; }
    const ZRReportGroups &groups() const { return m_groups; }

    // A custom number (field A or B) is what the lines, totals and title page add up.
    bool isCustomNumberChoice() const { return m_options.includeCustom && m_options.customValueID <= 1; }
    // An amount as the report writes it: decimal for a custom number, else currency.
    QString formatAmount(double amount) const;

    std::optional<QString> titlePageTotal() const override;

protected:
    QString totalsHeading() const override;
    void walkBody(ZRReportBodyWalk &walk) const override;

private:
    double amountOf(const QV_InventoryItemEx &item, const zrreport::NewestValues &values) const;
    QString extraColumn(const QV_InventoryItemEx &item) const;

    ZRListReportOptions m_options;
    ZRReportGroups m_groups;
    QString m_customLabelA;
    QString m_customLabelB;
};
