#include "ViewControllers/Reports/Print/EstateListReport.h"

#include "Model/ZRData.h"
#include "ViewControllers/Reports/Print/ZRReportBodyWalk.h"

#include <QMutexLocker>

EstateListReport::EstateListReport(ZRData &store, ZRReportPaper paper, const ZRReportTitles &titles,
                                   const ZRReportFilter &filter, const ZREstateListOptions &options)
    : ZRWalkedReport(paper, titles, filter), m_options(options)
{
    setShowsTotal(options.includeTotalValue);
    {
        QMutexLocker locker(&store.storeLock());
        if (const ZRM_Model *model = store.appData.get())
            for (const QV_InventoryItemExPtr &copy : zrreport::filteredCopies(store, model->assetscat, filter)) {
                if (!m_options.includeAll && copy->heirID.isEmpty())
                    continue;
                // The heirs' names are taken now, so drawing never reads the contacts.
                if (!copy->heirID.isEmpty() && !m_heirNames.contains(copy->heirID)) {
                    const ZRM_ContactPtr heir = store.getHeirFromID(copy->heirID);
                    m_heirNames.insert(copy->heirID, heir ? heir->name : QString());
                }
                const double value = zrreport::itemValue(model, *copy);
                copy->purchasePrice = value;
                zrreport::addToGroups(m_groups, copy, value);
                m_totalValue += value;
            }
    }
    prepare();
}

void EstateListReport::walkBody(ZRReportBodyWalk &walk) const
{
    using L = zrreport::GroupedLayout;
    const double W = pageWidth();
    const double A = W - 35;
    const int H = pageHeight();
    const double nameWidth = A - 165;

    for (const auto &[lKey, location] : m_groups) {
        walk.advance(L::roomTableOffset);
        // A header is kept with its first category line rather than left in the footer band.
        walk.keepTogether(L::locationNameH + L::roomTableOffset);
        const QString name = lKey == zrreport::kUndefinedKey ? QStringLiteral("(items with unspecified location)")
                                                             : location.locationName;
        walk.text(15, walk.y, 0.7 * W - 30, name, ZRReportStyle::LocationName);
        walk.rule(15, walk.y + 5, W - 15, walk.y + 5);
        walk.advance(L::locationNameH + L::roomTableOffset);
        walk.breakIfNeeded();
        for (const auto &[rKey, room] : location.roomDictionary) {
            const QString roomName =
                rKey == zrreport::kUndefinedKey ? QStringLiteral("(category not specified)") : room.roomName;
            walk.text(20, walk.y, 0.9 * A, roomName, ZRReportStyle::RoomInfo);
            walk.advance(L::roomInfoH + L::roomInfoSpacing);
            walk.breakIfNeeded();
            for (const QV_InventoryItemExPtr &item : room.itemDictionary) {
                walk.text(30, walk.y, nameWidth, item->Name, ZRReportStyle::Item);
                walk.text(35 + nameWidth, walk.y, 150, heirNameOf(*item), ZRReportStyle::SerialNumber);
                walk.advance(L::itemH + L::itemSpacing);
                walk.breakIfNeeded();
            }
        }
        if (m_options.includeTotalValue) {
            // The total would stand on the footer's line: it goes to the next page with its rule.
            if (walk.y + 5 > H - 22)
                walk.newPage();
            walk.rule(20 + 0.9 * A, walk.y - 15, W - 15, walk.y - 15);
            // Ends at W - 15 like its rule; the box reaches further left so a large total is not cut.
            walk.text(20 + 0.5 * A, walk.y + 5, 0.5 * A, formatMoney(location.totalValue),
                      ZRReportStyle::LocationValueInfo);
        }
        walk.advance(L::locationInfoH);
    }
}
