#include "ViewControllers/Reports/Print/ListReport.h"

#include "Model/ZRData.h"

#include <QLocale>
#include <QMutexLocker>

#include <algorithm>

ListReport::ListReport(ZRData &store, ZRReportPaper paper, const ZRReportTitles &titles,
                       const ZRReportFilter &filter, const ZRListReportOptions &options)
    : ZRReportPrintView(paper, titles, filter), m_options(options)
{
    setShowsTotal(options.includeTotalValue);
    {
        QMutexLocker locker(&store.storeLock());
        const ZRM_Model *model = store.appData.get();
        if (model) {
            m_customLabelA = model->customA;
            m_customLabelB = model->customB;
            for (const QV_InventoryItemExPtr &copy : zrreport::filteredCopies(store, model->assetscat, filter)) {
                const double amount = amountOf(*copy, model);
                copy->purchasePrice = amount;
                zrreport::addToGroups(m_groups, copy, amount);
                m_totalValue += amount;
            }
        }
    }
    // The sort choice orders the lines of each category: by name (0), or as stored (location and
    // category, which the groups already are); descending turns the lines round.
    for (auto &[lKey, location] : m_groups)
        for (auto &[rKey, room] : location.roomDictionary) {
            if (m_options.firstSortBy == ZRReportSortByName)
                std::stable_sort(room.itemDictionary.begin(), room.itemDictionary.end(),
                                 [](const QV_InventoryItemExPtr &a, const QV_InventoryItemExPtr &b) {
                                     return QString::localeAwareCompare(a->Name, b->Name) < 0;
                                 });
            if (!m_options.isAscending)
                std::reverse(room.itemDictionary.begin(), room.itemDictionary.end());
        }
    prepare();
}

double ListReport::amountOf(const QV_InventoryItemEx &item, const ZRM_Model *model) const
{
    if (isCustomNumberChoice())
        return (m_options.customValueID == 0 ? item.customA : item.customB).toDouble();
    return zrreport::itemValue(model, item);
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
    return formatAmount(m_totalValue);
}

int ListReport::countPages() const
{
    return zrreport::countGroupedPages(&m_groups, pageHeight());
}

QString ListReport::extraColumn(const QV_InventoryItemEx &item) const
{
    if (m_options.includeSN)
        return item.serialNumber;
    if (m_options.includeCustom && (m_options.customValueID == 2 || m_options.customValueID == 3))
        return m_options.customValueID == 2 ? item.customC : item.customD;
    if (m_options.includeValue || isCustomNumberChoice())
        return formatAmount(item.purchasePrice.toDouble());
    return QString();
}

void ListReport::layoutBody()
{
    using L = zrreport::GroupedLayout;
    const double W = pageWidth();
    const double A = W - 35;
    const int H = pageHeight();
    const bool extra = m_options.includeSN || m_options.includeValue || m_options.includeCustom;
    const double nameWidth = extra ? A - 165 : A - 10;

    for (const auto &[lKey, location] : m_groups) {
        advance(L::roomTableOffset);
        // A header is kept with its first category line rather than left in the footer band.
        if (bodyY() + L::locationNameH + L::roomTableOffset + 20 > H)
            newPage();
        const QString name = lKey == zrreport::kUndefinedKey ? QStringLiteral("(items with unspecified location)")
                                                             : location.locationName;
        text(15, bodyY(), 0.7 * W - 30, name, ZRReportStyle::LocationName);
        rule(15, bodyY() + 5, W - 15, bodyY() + 5);
        advance(L::locationNameH + L::roomTableOffset);
        breakIfNeeded();
        for (const auto &[rKey, room] : location.roomDictionary) {
            const QString roomName =
                rKey == zrreport::kUndefinedKey ? QStringLiteral("(category not specified)") : room.roomName;
            text(20, bodyY(), 0.9 * A, roomName, ZRReportStyle::RoomInfo);
            advance(L::roomInfoH + L::roomInfoSpacing);
            breakIfNeeded();
            for (const QV_InventoryItemExPtr &item : room.itemDictionary) {
                text(30, bodyY(), nameWidth, item->Name, ZRReportStyle::Item);
                if (extra)
                    text(35 + nameWidth, bodyY(), 150, extraColumn(*item), ZRReportStyle::SerialNumber);
                advance(L::itemH + L::itemSpacing);
                breakIfNeeded();
            }
        }
        if (m_options.includeTotalValue) {
            // The total would stand on the footer's line: it goes to the next page with its rule.
            if (bodyY() + 5 > H - 22)
                newPage();
            rule(20 + 0.9 * A, bodyY() - 15, W - 15, bodyY() - 15);
            // Ends at W - 15 like its rule; the box reaches further left than the rule so that a
            // large total is never cut short.
            text(20 + 0.5 * A, bodyY() + 5, 0.5 * A, formatAmount(location.totalValue),
                 ZRReportStyle::LocationValueInfo);
        }
        advance(L::locationInfoH);
    }
}
