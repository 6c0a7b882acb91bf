#pragma once
// The estate list: the items that have an heir (or every item, on request) that pass the filter,
// grouped by location name and, inside a location, by category name, each line naming the item's
// heir; with the location totals and the title page's total on request.

#include "ViewControllers/Reports/Print/ZRReportBodyWalk.h"

#include <QHash>

class ZRData;

struct ZREstateListOptions
{
    bool includeTotalValue = true;
    bool includeAll = false; // also the items without an heir
};

class EstateListReport : public ZRWalkedReport
{
public:
    // Reads the data set (under its lock) into the report's own copies, the heirs' names included;
    // call on the main thread.
    EstateListReport(ZRData &store, ZRReportPaper paper, const ZRReportTitles &titles, const ZRReportFilter &filter,
                     const ZREstateListOptions &options);

    const ZREstateListOptions &options() const { return m_options; }
    // Items keep the data set's order inside their category; each copy's purchasePrice holds its value.
    const ZRReportGroups &groups() const { return m_groups; }
    // The heir's name printed for an item ("" without an heir or when the contact is gone).
    QString heirNameOf(const QV_InventoryItemEx &item) const { return m_heirNames.value(item.heirID); }

private:
    void walkBody(ZRReportBodyWalk &walk) const override;

    ZREstateListOptions m_options;
    ZRReportGroups m_groups;
    QHash<QString, QString> m_heirNames; // contact ID to name, taken when the report is made
};
