#pragma once
// The grouped body shared by the item list and the estate list: under each location's header
// (kept with its first category line), its categories, and under each its items, one line each
// with the item's name and a right-aligned column; on request each location ends with its total.
// Walked once to count the pages and once to place the lines, so the two always agree.

#include "Model/ZRReportPageModel.h"

#include <QString>

#include <functional>

class ZRReportBodyWalk;

struct ZRGroupedLines
{
    double nameWidth = 0;
    // The text of the right-aligned column on an item's line; none: no column.
    std::function<QString(const QV_InventoryItemEx &)> column;
    // A location's total as printed; none: no totals.
    std::function<QString(double)> total;
};

namespace zrreport {

void walkGroupedBody(ZRReportBodyWalk &walk, const ZRReportGroups &groups, double pageWidth,
                     const ZRGroupedLines &lines);

} // namespace zrreport
