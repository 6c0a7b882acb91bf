/*
 * Prints a packing list as check-box lines with optional weights or values and their totals. The
 * constructor fills either the flat list or the location groups under the store's lock, then calls
 * prepare(). One routine, walkBody(), makes all position and page-break decisions; it runs
 * unattached to count pages and attached to draw them. Amounts are rounded before they are added,
 * line by line, so the totals agree with the printed figures.
 */
#include "ViewControllers/Reports/Print/PackingReport.h"

#include "Model/ZRData.h"
#include "Model/ZRItemDetailTexts.h"
#include "ViewControllers/Reports/Print/ZRReportBodyWalk.h"

#include <QLocale>
#include <QMutexLocker>
#include <QSet>

#include <cmath>

namespace {

using L = zrreport::GroupedLayout;
constexpr int kItemStep = L::itemH + L::itemSpacing;
constexpr int kHeaderStep = L::locationNameH + L::roomTableOffset;
constexpr double kBoxSize = 13;

// Amounts are added as they are printed, so every total is the sum of the lines above it.
double asPrintedWeight(double weight)
{
    // Two lines of 1.04 print as 1 and add up to 2, where the raw sum 2.08 would print as 2.1. In
    // the default rounding mode ties go to the even digit: 0.25 becomes 0.2.
    return std::nearbyint(weight * 10) / 10;
}

double asPrintedMoney(double amount)
{
    // Whole currency units: two lines of 10.4 count as 10 each and total 20, not 21.
    return std::nearbyint(amount);
}

} // namespace

PackingReport::PackingReport(ZRData &store, ZRReportPaper paper, const ZRReportTitles &titles,
                             const ZRReportFilter &filter, const ZRPackingReportOptions &options)
    : ZRReportPrintView(paper, titles, filter), m_options(options)
{
    // Clearing the flag matters beyond the column: walkBody() picks the closing label by
    // includeValue, so with both flags left on, weights would be headed as a value.
    if (m_options.includeWeight)
        m_options.includeValue = false;
    {
        QMutexLocker locker(&store.storeLock());
        const ZRM_Model *model = store.appData.get();
        m_weightUnit = ZRItemDetailTexts::weightUnit(model);
        if (model && !m_options.packingListID.isEmpty()) {
            const QList<QV_InventoryItemExPtr> copies =
                zrreport::filteredCopies(store, store.itemsInPackingList(m_options.packingListID), filter);
            if (!m_options.groupByLocation) {
                m_items = copies;
            } else {
                // Works by item ID: for a list A, B, A the second A is dropped before it can add
                // to a subtotal.
                QSet<QString> seen;
                const zrreport::NewestValues values(model);
                for (const QV_InventoryItemExPtr &copy : copies) {
                    if (seen.contains(copy->ID))
                        continue;
                    seen.insert(copy->ID);
                    copy->purchasePrice = values.itemValue(*copy);
                    // The map's key order is the order in which the locations are printed.
                    auto group = m_groups.find(zrreport::locationKey(*copy));
                    if (group == m_groups.end()) {
                        Group info;
                        info.locationName = copy->LocationName.isEmpty() ? QString() : copy->LocationName;
                        group = m_groups.emplace(zrreport::locationKey(*copy), std::move(info)).first;
                    }
                    group->second.items.append(copy);
                }
            }
        }
    }
    prepare();
}

QString PackingReport::formatWeight(double weight, const QString &unit)
{
    const double printed = asPrintedWeight(weight);
    // Tests the rounded number, not the raw one: 12.04 prints as "12" and 2.46 as "2.5". It also
    // hides binary residue in totals: ten lines of 0.1 add up to just under 1 and print as "1".
    const bool whole = printed == std::trunc(printed);
    return QStringLiteral("%1 %2").arg(QLocale().toString(printed, 'f', whole ? 0 : 1), zrreport::directionIsolated(unit));
}

int PackingReport::countPages() const
{
    // A walk with nothing attached only counts. Any new line or break belongs in walkBody(), or
    // the page count and the drawn pages would differ.
    ZRReportBodyWalk walk(pageHeight());
    walkBody(walk, nullptr);
    return walk.pageCount();
}

void PackingReport::layoutBody()
{
    ZRReportBodyWalk walk(pageHeight());
    attachWalk(walk);
    walkBody(walk, &m_grandTotalText);
}

void PackingReport::walkBody(ZRReportBodyWalk &walk, QString *grandTotal) const
{
    if (m_items.isEmpty() && m_groups.empty())
        return;
    const double W = pageWidth();
    const int H = pageHeight();
    const bool column = m_options.includeWeight || m_options.includeValue;
    // On a page 600 wide with a column, names run from 44.5 to 425 and amounts from 430 to 580;
    // without one, names run on to 580.
    const double nameWidth = column ? W - 219.5 : W - 64.5;
    const double columnX = nameWidth + 49.5;
    const auto amountText = [&](double amount) {
        return m_options.includeWeight ? formatWeight(amount, m_weightUnit) : formatMoney(amount);
    };

    // A block's last item is kept with the total under it, so that total never opens a page alone,
    // apart from the lines it adds up: the extent of the total below the item's line.
    const int totalExtent = column ? kItemStep + 5 + 2 : 0;

    const auto itemLine = [&](const QV_InventoryItemEx &item, double &total, bool lastOfBlock) {
        // Has to come before anything of the line is placed, and before `top` is taken, because it
        // may move the walk to a new page.
        if (lastOfBlock)
            walk.keepTogether(totalExtent);
        // The check box, its top edge 10 2/3 points above the baseline.
        const double top = walk.y - (26.0 / 3 + 2);
        walk.rule(25, top, 25 + kBoxSize, top);
        walk.rule(25 + kBoxSize, top, 25 + kBoxSize, top + kBoxSize);
        walk.rule(25 + kBoxSize, top + kBoxSize, 25, top + kBoxSize);
        walk.rule(25, top + kBoxSize, 25, top);
        walk.text(44.5, walk.y, nameWidth, item.Name, ZRReportStyle::Item);
        if (m_options.includeWeight) {
            // An item without a weight keeps an empty column and adds nothing, while a stored
            // weight of 0 is printed as 0.
            if (!item.weight.isNull()) {
                const double weight = asPrintedWeight(item.weight.toDouble());
                walk.text(columnX, walk.y, 150, formatWeight(weight, m_weightUnit), ZRReportStyle::SerialNumber);
                total += weight;
            }
        } else if (m_options.includeValue) {
            const double value = asPrintedMoney(item.purchasePrice.toDouble());
            walk.text(columnX, walk.y, 150, formatMoney(value), ZRReportStyle::SerialNumber);
            total += value;
        }
        walk.advance(kItemStep);
        walk.breakIfNeeded();
    };
    // A total's baseline stays clear of the page footer's line: otherwise it moves on, with its rule.
    const auto keepTotalOffFooter = [&] {
        // With a page height of 800, a walk at 773 still places its total there (baseline 778);
        // anything lower moves to the next page.
        if (walk.y + 5 > H - 22)
            walk.newPage();
    };
    const auto blockFooter = [&](double total) {
        if (column) {
            keepTotalOffFooter();
            walk.rule(20 + 0.9 * (W - 35), walk.y - 15, W - 15, walk.y - 15);
            walk.text(columnX, walk.y + 5, 150, amountText(total), ZRReportStyle::LocationValueInfo);
        }
        // The gap is added with or without a column, so locations stay apart when no totals are
        // printed.
        walk.advance(L::locationInfoH);
    };

    double grand = 0;
    if (m_options.groupByLocation) {
        for (const auto &[key, group] : m_groups) {
            walk.advance(L::roomTableOffset);
            // A header is kept with its first item rather than left in the footer band (and with
            // the total as well when that item is the block's only one).
            walk.keepTogether(kHeaderStep + (group.items.size() == 1 ? totalExtent : 0));
            const QString name =
                key == zrreport::kUndefinedKey ? QStringLiteral("(items with unspecified location)") : group.locationName;
            walk.text(15, walk.y, 0.7 * W - 30, name, ZRReportStyle::LocationName);
            walk.rule(15, walk.y + 5, W - 15, walk.y + 5);
            walk.advance(kHeaderStep);
            walk.breakIfNeeded();
            double total = 0;
            for (const QV_InventoryItemExPtr &item : group.items)
                itemLine(*item, total, item == group.items.last());
            blockFooter(total);
            grand += total;
        }
    } else {
        // The running total is the grand total here, so the block footer and the closing line show
        // the same amount. The index marks the last line, since this list may name an item twice.
        for (qsizetype i = 0; i < m_items.size(); ++i)
            itemLine(*m_items[i], grand, i + 1 == m_items.size());
        blockFooter(grand);
    }

    if (!column)
        return;
    walk.breakIfNeeded();
    keepTotalOffFooter();
    const QString label = m_options.includeValue ? QStringLiteral("TOTAL VALUE:") : QStringLiteral("TOTAL WEIGHT:");
    // The label box reaches to where a long amount would begin, so the label is never cut.
    walk.text(20, walk.y + 5, 150, label, ZRReportStyle::LocationName);
    walk.text(140, walk.y + 5, 150, amountText(grand), ZRReportStyle::LocationValueInfo);
    // Only the drawing pass hands in a target; the counting pass is const and leaves the stored
    // text alone.
    if (grandTotal)
        *grandTotal = amountText(grand);
}
