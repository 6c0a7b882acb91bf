#include "ViewControllers/Reports/Print/ZRGroupedBody.h"

#include "ViewControllers/Reports/Print/ZRReportBodyWalk.h"

namespace zrreport {

void walkGroupedBody(ZRReportBodyWalk &walk, const ZRReportGroups &groups, double pageWidth,
                     const ZRGroupedLines &lines)
{
    using L = GroupedLayout;
    const double W = pageWidth;
    const double A = W - 35;
    const int H = walk.height;

    // With totals, a location's last item is kept with the total under it, so the total never
    // opens a page alone, apart from the items it adds up: the extent of that total below the line.
    const int totalExtent = lines.total ? L::itemH + L::itemSpacing + 5 + 2 : 0;

    for (const auto &[lKey, location] : groups) {
        const QV_InventoryItemEx *lastItem = nullptr;
        for (auto room = location.roomDictionary.rbegin(); room != location.roomDictionary.rend() && !lastItem; ++room)
            if (!room->second.itemDictionary.isEmpty())
                lastItem = room->second.itemDictionary.last().get();
        // What must follow an item on its page: the total, when the item is the location's last.
        const auto tailOf = [&](const SummaryRoomInfo &room) {
            return !room.itemDictionary.isEmpty() && room.itemDictionary.first().get() == lastItem ? totalExtent : 0;
        };

        walk.advance(L::roomTableOffset);
        // A header is kept with its first category line and that line's first item rather than
        // left in the footer band.
        const int firstTail = location.roomDictionary.empty() ? 0 : tailOf(location.roomDictionary.begin()->second);
        walk.keepTogether(L::locationNameH + L::roomTableOffset + L::roomInfoH + L::roomInfoSpacing + firstTail);
        const QString name =
            lKey == kUndefinedKey ? QStringLiteral("(items with unspecified location)") : location.locationName;
        walk.text(15, walk.y, 0.7 * W - 30, name, ZRReportStyle::LocationName);
        walk.rule(15, walk.y + 5, W - 15, walk.y + 5);
        walk.advance(L::locationNameH + L::roomTableOffset);
        walk.breakIfNeeded();
        for (const auto &[rKey, room] : location.roomDictionary) {
            // A category's name is kept with its first item rather than left to end a page.
            if (!room.itemDictionary.isEmpty())
                walk.keepTogether(L::roomInfoH + L::roomInfoSpacing + tailOf(room));
            const QString roomName =
                rKey == kUndefinedKey ? QStringLiteral("(category not specified)") : room.roomName;
            walk.text(20, walk.y, 0.9 * A, roomName, ZRReportStyle::RoomInfo);
            walk.advance(L::roomInfoH + L::roomInfoSpacing);
            walk.breakIfNeeded();
            for (const QV_InventoryItemExPtr &item : room.itemDictionary) {
                if (item.get() == lastItem)
                    walk.keepTogether(totalExtent);
                walk.text(30, walk.y, lines.nameWidth, item->Name, ZRReportStyle::Item);
                if (lines.column)
                    walk.text(35 + lines.nameWidth, walk.y, 150, lines.column(*item), ZRReportStyle::SerialNumber);
                walk.advance(L::itemH + L::itemSpacing);
                walk.breakIfNeeded();
            }
        }
        if (lines.total) {
            // The total would stand on the footer's line: it goes to the next page with its rule.
            if (walk.y + 5 > H - 22)
                walk.newPage();
            walk.rule(20 + 0.9 * A, walk.y - 15, W - 15, walk.y - 15);
            // Ends at W - 15 like its rule; the box reaches further left so a large total is not cut.
            walk.text(20 + 0.5 * A, walk.y + 5, 0.5 * A, lines.total(location.totalValue.total()),
                      ZRReportStyle::LocationValueInfo);
        }
        walk.advance(L::locationInfoH);
    }
}

} // namespace zrreport
