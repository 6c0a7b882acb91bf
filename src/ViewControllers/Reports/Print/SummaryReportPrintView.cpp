#include "ViewControllers/Reports/Print/SummaryReportPrintView.h"

#include "Model/ZRData.h"

#include <QFontMetricsF>
#include <QMutexLocker>

#include <algorithm>

namespace {

using L = zrreport::GroupedLayout;
constexpr int kTitleStep = L::locationNameH + L::roomTableOffset; // title to first row
constexpr int kRowStep = L::roomInfoH + L::roomInfoSpacing;
// How far below a block's last row its total reaches: the row is kept with it, so a total never
// opens a page alone, apart from the rows it adds up.
constexpr int kTotalExtent = kRowStep + 5 + 2;

// The position steps of the body, shared by the page count and the layout so the two agree.
// `onBreak` is called with the new page's y when a block moves on.
struct SummaryWalk
{
    int height;
    int page = 1;
    int y = 25;

    void newPage()
    {
        ++page;
        y = 25;
    }
    void breakIfNeeded()
    {
        if (y + 20 > height)
            newPage();
    }
    // Before a location block: a title is kept with its first row (and with the total as well
    // when that row is the block's only one).
    void beforeTitle(std::size_t rows)
    {
        y += L::roomTableOffset;
        if (y + kTitleStep + (rows == 1 ? kTotalExtent : 0) + 20 > height)
            newPage();
    }
    // Before a row: the block's last row is kept with the total under it.
    void beforeRow(bool last)
    {
        if (last && y + kTotalExtent + 20 > height)
            newPage();
    }
    void afterTitle()
    {
        y += kTitleStep;
        breakIfNeeded();
    }
    void afterRow()
    {
        y += kRowStep;
        breakIfNeeded();
    }
    // The total would stand on the footer's line: it goes to the next page with its rule.
    void beforeTotal()
    {
        if (y + 5 > height - 22)
            newPage();
    }
    void afterTotal() { y += L::locationInfoH; }
};

// A name with its count after it ("Home - 3 item(s)") in one line of `width`: a name too long
// for the line is cut with an ellipsis, so the count always shows whole.
QString withCount(const QString &name, const QString &count, double width, ZRReportStyle style)
{
    const QFontMetricsF metrics = ZRReportPrintView::metrics(style);
    const double room = std::max(0.0, width - metrics.horizontalAdvance(count));
    return zrreport::directionIsolated(metrics.elidedText(ZRReportPrintView::oneLine(name), Qt::ElideRight, room))
        + count;
}

} // namespace

SummaryReportPrintView::SummaryReportPrintView(ZRData &store, ZRReportPaper paper, const ZRReportTitles &titles,
                                               const ZRReportFilter &filter)
    : ZRReportPrintView(paper, titles, filter)
{
    setShowsTotal(true);
    {
        QMutexLocker locker(&store.storeLock());
        if (const ZRM_Model *model = store.appData.get()) {
            const zrreport::NewestValues values(model);
            for (const QV_InventoryItemExPtr &copy : zrreport::filteredCopies(store, model->assetscat, filter)) {
                const double amount = values.itemValue(*copy);
                zrreport::addToGroups(m_groups, copy, amount);
                m_totalValue += amount;
            }
        }
    }
    // No item is listed by name: the groups keep only their counts and totals.
    for (auto &[lKey, location] : m_groups)
        for (auto &[rKey, room] : location.roomDictionary)
            room.itemDictionary.clear();
    prepare();
}

int SummaryReportPrintView::countPages() const
{
    if (m_groups.empty())
        return 1;
    SummaryWalk walk{pageHeight()};
    for (const auto &[lKey, location] : m_groups) {
        walk.beforeTitle(location.roomDictionary.size());
        walk.afterTitle();
        for (std::size_t i = 0; i < location.roomDictionary.size(); ++i) {
            walk.beforeRow(i + 1 == location.roomDictionary.size());
            walk.afterRow();
        }
        walk.beforeTotal();
        walk.afterTotal();
    }
    return walk.page + 1;
}

void SummaryReportPrintView::layoutBody()
{
    const double W = pageWidth();
    const double x0 = 15;
    const double nameW = 0.7 * W - 2 * x0;
    const double roomX = x0 + 30;
    const double roomW = 0.7 * (W - 2 * x0 - 30);
    const double valueX = roomX + roomW;
    const double valueW = W - 2 * x0 - 30 - roomW;

    // An amount wider than the value column reaches left over the row's free space, so it prints
    // whole; it never starts left of the category column (a total: of the title's left edge).
    const auto amountLeft = [&](const QString &amount, ZRReportStyle style, double leftmost) {
        return std::max(leftmost, valueX + valueW - std::max(valueW, wholeWidth(amount, style)));
    };

    SummaryWalk walk{pageHeight()};
    const auto sync = [&] {
        while (bodyPage() < walk.page)
            newPage();
        advance(walk.y - bodyY());
    };
    for (const auto &[lKey, location] : m_groups) {
        walk.beforeTitle(location.roomDictionary.size());
        sync();
        int count = 0;
        for (const auto &[rKey, room] : location.roomDictionary)
            count += room.numberOfItems;
        const QString name = lKey == zrreport::kUndefinedKey ? QStringLiteral("(items with unspecified location)")
                                                             : location.locationName;
        text(x0, bodyY(), nameW,
             withCount(name, QStringLiteral(" - %1 item(s)").arg(count), nameW, ZRReportStyle::LocationName),
             ZRReportStyle::LocationName);
        rule(x0, bodyY() + 5, W - x0, bodyY() + 5);
        walk.afterTitle();
        sync();
        std::size_t row = 0;
        for (const auto &[rKey, room] : location.roomDictionary) {
            walk.beforeRow(++row == location.roomDictionary.size());
            sync();
            const QString roomName = rKey == zrreport::kUndefinedKey ? QStringLiteral("(not specified)") : room.roomName;
            const QString amount = formatMoney(room.totalValue.total());
            const double left = amountLeft(amount, ZRReportStyle::RoomValueInfo, roomX);
            // The name ends before the amount; its count shows as long as there is room for it.
            const double nameWidth = left < valueX ? std::max(0.0, left - 5 - roomX) : roomW;
            text(roomX, bodyY(), nameWidth,
                 withCount(roomName, QStringLiteral(" - (%1)").arg(room.numberOfItems), nameWidth, ZRReportStyle::RoomInfo),
                 ZRReportStyle::RoomInfo);
            text(left, bodyY(), valueX + valueW - left, amount, ZRReportStyle::RoomValueInfo);
            walk.afterRow();
            sync();
        }
        walk.beforeTotal();
        sync();
        const QString total = formatMoney(location.totalValue.total());
        const double totalLeft = amountLeft(total, ZRReportStyle::LocationValueInfo, x0);
        // The rule over the total spans the value column, or the total where that is wider.
        rule(std::min(valueX, totalLeft), bodyY() - 15, W - x0, bodyY() - 15);
        text(totalLeft, bodyY() + 5, valueX + valueW - totalLeft, total, ZRReportStyle::LocationValueInfo);
        walk.afterTotal();
        sync();
    }
}
