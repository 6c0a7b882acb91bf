#include "ViewControllers/Reports/Print/EstateListReport.h"

#include "Model/ZRData.h"
#include "ViewControllers/Reports/Print/ZRGroupedBody.h"
#include "ViewControllers/Reports/Print/ZRReportBodyWalk.h"

#include <QMutexLocker>

#include <cmath>

EstateListReport::EstateListReport(ZRData &store, ZRReportPaper paper, const ZRReportTitles &titles,
                                   const ZRReportFilter &filter, const ZREstateListOptions &options)
    : ZRWalkedReport(paper, titles, filter), m_options(options)
{
    setShowsTotal(options.includeTotalValue);
    {
        QMutexLocker locker(&store.storeLock());
        if (const ZRM_Model *model = store.appData.get()) {
            const zrreport::NewestValues values(model);
            for (const QV_InventoryItemExPtr &copy : zrreport::filteredCopies(store, model->assetscat, filter)) {
                if (!m_options.includeAll && copy->heirID.isEmpty())
                    continue;
                // The heirs' names are taken now, so drawing never reads the contacts.
                if (!copy->heirID.isEmpty() && !m_heirNames.contains(copy->heirID)) {
                    const ZRM_ContactPtr heir = store.getHeirFromID(copy->heirID);
                    m_heirNames.insert(copy->heirID, heir ? heir->name : QString());
                }
                const double value = values.itemValue(*copy);
                copy->purchasePrice = value;
                zrreport::addToGroups(m_groups, copy, value);
            }
        }
    }
    // The report's total adds the location totals as they print, in whole units, so the totals on
    // the pages add up to the one on the title page (three locations of 2.50 print 2 each, and 6).
    for (const auto &[key, location] : m_groups)
        m_totalValue += std::nearbyint(location.totalValue.total());
    prepare();
}

void EstateListReport::walkBody(ZRReportBodyWalk &walk) const
{
    ZRGroupedLines lines;
    lines.nameWidth = pageWidth() - 35 - 165;
    lines.column = [this](const QV_InventoryItemEx &item) { return heirNameOf(item); };
    if (m_options.includeTotalValue)
        lines.total = [](double total) { return formatMoney(total); };
    zrreport::walkGroupedBody(walk, m_groups, pageWidth(), lines);
}
