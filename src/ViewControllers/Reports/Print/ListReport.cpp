/*
 * Builds the item list in two phases: the constructor copies, values, groups and sorts the items,
 * and the overrides later print from that state without going back to the store. One test,
 * isCustomNumberChoice(), decides which number is added up, how it is written and what the totals
 * heading says, so these three stay in step. prepare() comes last in the constructor, once groups,
 * total and labels are filled.
 */
#include "ViewControllers/Reports/Print/ListReport.h"

#include "Model/ZRData.h"
#include "Model/ZRStringUtilities.h"
#include "ViewControllers/Reports/Print/ZRGroupedBody.h"

#include <QMutexLocker>

#include <algorithm>

ListReport::ListReport(ZRData &store, ZRReportPaper paper, const ZRReportTitles &titles,
                       const ZRReportFilter &filter, const ZRListReportOptions &options)
    : ZRWalkedReport(paper, titles, filter), m_options(options)
{
    setShowsTotal(options.includeTotalValue);
    {
        // The inner block ends the lock before sorting and prepare(), which work on the report's
        // own copies.
        QMutexLocker locker(&store.storeLock());
        const ZRM_Model *model = store.appData.get();
        if (model) {
            m_customLabelA = model->customA;
            m_customLabelB = model->customB;
            const zrreport::NewestValues values(model);
            for (const QV_InventoryItemExPtr &copy : zrreport::filteredCopies(store, model->assetscat, filter)) {
                const double amount = amountOf(*copy, values);
                // Overwrites the price in the copy, so extraColumn() prints the very number added
                // to the totals: with custom number 7 chosen and a price of 120, the copy carries
                // 7.
                copy->purchasePrice = amount;
                zrreport::addToGroups(m_groups, copy, amount);
                m_totalValue += amount;
            }
        }
    }
    // The sort choice orders the lines of each category: by name (0, in the Items screen's name
    // order, equal names in their stored order either way), or as stored (location and category,
    // which the groups already are), turned round when descending.
    const bool ascending = m_options.isAscending;
    for (auto &[lKey, location] : m_groups)
        for (auto &[rKey, room] : location.roomDictionary) {
            if (m_options.firstSortBy == ZRReportSortByName)
                std::stable_sort(room.itemDictionary.begin(), room.itemDictionary.end(),
                                 [ascending](const QV_InventoryItemExPtr &a, const QV_InventoryItemExPtr &b) {
                                     // Equal names give 0, so both directions return false.
                                     // std::stable_sort needs that strict order; a negated `order
                                     // < 0` for descending would break it.
                                     const int order = zrstring::compareNames(a->Name, b->Name);
                                     return ascending ? order < 0 : order > 0;
                                 });
            else if (!ascending)
                std::reverse(room.itemDictionary.begin(), room.itemDictionary.end());
        }
    prepare();
}

double ListReport::amountOf(const QV_InventoryItemEx &item, const zrreport::NewestValues &values) const
{
    // Choices 2 and 3 are texts and fail this test, so their totals add up the item's value
    // instead.
    if (isCustomNumberChoice())
        return (m_options.customValueID == 0 ? item.customA : item.customB).toDouble();
    return values.itemValue(item);
}

QString ListReport::formatAmount(double amount) const
{
    if (isCustomNumberChoice())
        return formatDecimal(amount);
    return formatMoney(amount);
}

QString ListReport::totalsHeading() const
{
    if (!m_options.includeTotalValue || !isCustomNumberChoice())
        return ZRReportPrintView::totalsHeading();
    const QString label = m_options.customValueID == 0 ? m_customLabelA
        : m_options.customValueID == 1                ? m_customLabelB
                                                      : QString();
    return QStringLiteral("Total value of custom item field: %1").arg(label);
}

std::optional<QString> ListReport::titlePageTotal() const
{
    if (!m_options.includeTotalValue)
        return std::nullopt;
    return formatAmount(m_totalValue.total());
}

QString ListReport::extraColumn(const QV_InventoryItemEx &item) const
{
    // The order of the tests is the precedence: with a serial number and a value both asked for,
    // only the serial number is printed.
    if (m_options.includeSN)
        return item.serialNumber;
    if (m_options.includeCustom && (m_options.customValueID == 2 || m_options.customValueID == 3))
        return m_options.customValueID == 2 ? item.customC : item.customD;
    if (m_options.includeValue || isCustomNumberChoice())
        return formatAmount(item.purchasePrice.toDouble());
    return QString();
}

void ListReport::walkBody(ZRReportBodyWalk &walk) const
{
    const bool extra = m_options.includeSN || m_options.includeValue || m_options.includeCustom;
    // On a page 600 wide A is 565, so names get 400 points beside a column and 555 without one.
    const double A = pageWidth() - 35;
    ZRGroupedLines lines;
    lines.nameWidth = extra ? A - 165 : A - 10;
    if (extra)
        lines.column = [this](const QV_InventoryItemEx &item) { return extraColumn(item); };
    if (m_options.includeTotalValue)
        lines.total = [this](double total) { return formatAmount(total); };
    zrreport::walkGroupedBody(walk, m_groups, pageWidth(), lines);
}
