#include "ViewControllers/Reports/Print/EstateReport.h"

#include "Model/ZRData.h"
#include "ViewControllers/Reports/Print/ZRReportBodyWalk.h"

#include <QFontMetricsF>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>

namespace {

// The layout's steps, in points.
constexpr int kHeirTopMargin = 15;   // above an heir's name
constexpr int kContactRowH = 14;     // between the contact lines above an item list
constexpr int kItemRowStep = 18;         // itemH + itemSpacing
constexpr int kItemListGap = 22;     // itemH + 3 × itemSpacing: e-mail line to "Item list:"
constexpr int kPlaceOffset = 11;     // an item's row to its category and location line
constexpr int kPhotoH = 100;
constexpr int kPhotoSpace = 108;     // the photo and 4 points above and below it
constexpr int kItemGap = 20;         // itemH + 2 × itemSpacing
constexpr int kSheetRowStep = 18;
constexpr int kSheetRuleOffset = 16; // e-mail line to the rule under a contact
constexpr int kSheetNext = 24;       // e-mail line to the next heir
const QColor kBlockRuleColor = QColor::fromRgbF(0.2, 0.2, 0.2);
constexpr double kBlockRuleWidth = 0.2;

// An item's category and location: "Office - Home", the one that is known, or empty.
QString placeOf(const ZRData &store, const QV_InventoryItem &item)
{
    QString place;
    if (!item.locationID.isEmpty())
        if (const auto location = store.getLocationFromID(item.locationID))
            place = location->name;
    if (!item.roomID.isEmpty())
        if (const auto room = store.getRoomFromID(item.roomID))
            place = place.isEmpty() ? room->name
                                    : QStringLiteral("%1 - %2").arg(zrreport::directionIsolated(room->name),
                                                                    zrreport::directionIsolated(place));
    return place;
}

} // namespace

EstateReport::EstateReport(ZRData &store, ZRReportPaper paper, const ZRReportTitles &titles, const QString &heirName,
                           const ZREstateReportOptions &options)
    : ZRWalkedReport(paper, titles, ZRReportFilter()), m_options(options)
{
    setTitlePageNote(heirName);
    {
        QMutexLocker locker(&store.storeLock());
        if (const ZRM_Model *model = store.appData.get()) {
            const zrreport::NewestValues values(model);
            const zrreport::DocumentIndex documents(model);
            for (const ZRM_ContactPtr &contact : model->contacts) {
                if (!contact || contact->ID.isEmpty())
                    continue;
                if (!m_options.heirID.isEmpty() && contact->ID != m_options.heirID)
                    continue;
                Heir heir;
                for (const QV_InventoryItemPtr &item : model->assetscat) {
                    if (!item || item->heirID.isEmpty() || item->heirID != contact->ID)
                        continue;
                    Item entry;
                    entry.name = item->Name;
                    entry.value = std::nearbyint(values.itemValue(*item));
                    entry.place = placeOf(store, *item);
                    if (const auto document = documents.anyOrMain(item->ID, item->PrimaryDocumentID)) {
                        entry.hasDocument = true;
                        entry.photoPath = document->path;
                    }
                    heir.items.append(entry);
                }
                // Only a contact that some item names as its heir is reported.
                if (heir.items.isEmpty())
                    continue;
                heir.ID = contact->ID;
                heir.name = contact->name;
                heir.address = flatLine(contact->address);
                heir.phone = flatLine(contact->phone);
                heir.email = flatLine(contact->email);
                m_heirs.append(std::move(heir));
                if (!m_options.heirID.isEmpty())
                    break;
            }
        }
    }
    prepare();
}

double EstateReport::totalOf(const Heir &heir)
{
    double total = 0;
    for (const Item &item : heir.items)
        total += item.value;
    return total;
}

QString EstateReport::flatLine(const QString &text)
{
    QString flat = text;
    flat.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    flat.replace(QLatin1Char('\n'), QStringLiteral(", "));
    return flat;
}

void EstateReport::walkBody(ZRReportBodyWalk &walk) const
{
    if (m_options.addInventoryItemList)
        walkItemList(walk);
    else
        walkContactSheet(walk);
}

void EstateReport::walkItemList(ZRReportBodyWalk &walk) const
{
    const double W = pageWidth();
    const double w = W - 165;
    const double valueX = w + 51;
    const double valueW = 110;
    for (qsizetype i = 0; i < m_heirs.size(); ++i) {
        const Heir &heir = m_heirs[i];
        // Every heir starts at the top of a page, so the contact block always fits.
        int y = walk.y + kHeirTopMargin;
        walk.text(15, y, w, heir.name, ZRReportStyle::RoomInfo);
        y += kContactRowH;
        walk.text(25, y, w, QStringLiteral("Address: %1").arg(zrreport::directionIsolated(heir.address)),
                  ZRReportStyle::Item);
        y += kContactRowH;
        walk.text(25, y, w, QStringLiteral("Phone:   %1").arg(zrreport::directionIsolated(heir.phone)),
                  ZRReportStyle::Item);
        y += kContactRowH;
        walk.text(25, y, w, QStringLiteral("Email:   %1").arg(zrreport::directionIsolated(heir.email)),
                  ZRReportStyle::Item);
        y += kItemListGap;
        walk.text(25, y, w - 10, QStringLiteral("Item list:"), ZRReportStyle::RoomInfo);
        walk.y = y + kItemRowStep;

        if (!heir.items.isEmpty()) {
            const QFontMetricsF numberMetrics = metrics(ZRReportStyle::Item);
            double total = 0;
            int number = 0;
            for (const Item &item : heir.items) {
                const bool photo = m_options.showItemPhoto && item.hasDocument;
                // An entry is never split: its row, its place line and its photo stay on one page.
                walk.keepTogether(kPlaceOffset + (photo ? kPhotoSpace : 0));
                // A number too wide for its 14 points (from 100 on) ends where they end, reaching
                // left into the margin, so it prints whole instead of as an ellipsis.
                const QString numberText = QString::number(++number);
                const double numberWidth = numberMetrics.horizontalAdvance(numberText) + 1;
                if (numberWidth <= 14)
                    walk.text(30, walk.y, 14, numberText, ZRReportStyle::Item);
                else
                    walk.text(44 - numberWidth, walk.y, numberWidth, numberText, ZRReportStyle::Item);
                // A value wider than its column reaches left, as the total does, and the name
                // beside it gives way, so the amount prints whole rather than cut.
                const QString valueText = formatMoney(item.value);
                const double valueWidth = std::max(valueW, wholeWidth(valueText, ZRReportStyle::SerialNumber));
                const double valueLeft = valueX + valueW - valueWidth;
                walk.text(46, walk.y, std::min(w, valueLeft - 5 - 46), item.name, ZRReportStyle::Item);
                walk.text(valueLeft, walk.y, valueWidth, valueText, ZRReportStyle::SerialNumber);
                int y2 = walk.y + kPlaceOffset;
                walk.text(46, y2, w - 16, item.place, ZRReportStyle::ItemDetail);
                if (photo) {
                    // Under the item's number, at the left like the rows, 100 points high.
                    walk.image(QRectF(30, y2 + 4, W - 60, kPhotoH), item.photoPath, Qt::AlignLeft | Qt::AlignTop);
                    y2 += kPhotoSpace;
                }
                walk.y = y2 + kItemGap;
                walk.breakIfNeeded();
                total += item.value;
            }
            // A total wider than the value column (a dozen digits, or a currency of large
            // amounts such as the dong) reaches left over the free space before it, with its rule,
            // and "Total:" moves left to stand before it, so neither is cut.
            const QString totalText = formatMoney(total);
            const double totalWidth = std::max(valueW, wholeWidth(totalText, ZRReportStyle::SerialNumber));
            const double totalX = valueX + valueW - totalWidth;
            walk.rule(totalX, walk.y - 14, valueX + valueW, walk.y - 14, kBlockRuleColor, kBlockRuleWidth);
            walk.text(25, walk.y, w, QStringLiteral("Heir signature:"), ZRReportStyle::Item);
            walk.text(std::min(w - 19, totalX - 70), walk.y, 70, QStringLiteral("Total:"), ZRReportStyle::Item);
            walk.text(totalX, walk.y, totalWidth, totalText, ZRReportStyle::SerialNumber);
            walk.advance(kItemRowStep);
            walk.breakIfNeeded();
        }
        // The next heir starts on a page of its own (a page just begun is already one).
        if (i + 1 < m_heirs.size() && walk.lastPage == walk.page)
            walk.newPage();
    }
}

void EstateReport::walkContactSheet(ZRReportBodyWalk &walk) const
{
    const double W = pageWidth();
    const double w = W - 200;
    for (const Heir &heir : m_heirs) {
        // A contact is kept whole, its rule included, above the footer band.
        walk.keepTogether(kHeirTopMargin + kSheetRowStep * 3 + kSheetRuleOffset);
        walk.text(15, walk.y + kHeirTopMargin, w, heir.name, ZRReportStyle::RoomInfo);
        int y = walk.y + kHeirTopMargin + kSheetRowStep;
        walk.text(15, y, w, heir.address, ZRReportStyle::Item);
        y += kSheetRowStep;
        walk.text(15, y, w, heir.phone, ZRReportStyle::Item);
        y += kSheetRowStep;
        walk.text(15, y, w, heir.email, ZRReportStyle::Item);
        walk.rule(0, y + kSheetRuleOffset, W, y + kSheetRuleOffset, kBlockRuleColor, kBlockRuleWidth);
        walk.y = y + kSheetNext;
        walk.breakIfNeeded();
    }
}
