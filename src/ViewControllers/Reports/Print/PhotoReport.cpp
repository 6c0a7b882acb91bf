/*
 * Lays out document pictures three to a row under location and category headers. The constructor
 * gathers document and item pairs, filters them and files named copies into nested maps, all under
 * the store's lock. walk() then turns the maps into a flat list of blocks with page and position,
 * without drawing. countPages() and layoutBody() both work from that list, so they agree on where
 * pages break.
 */
#include "ViewControllers/Reports/Print/PhotoReport.h"

#include "Model/ZRData.h"
#include "Model/ZRReportPageModel.h"

#include <QMutexLocker>

namespace {

// Numbers outside 1 to 4, such as 0 or 5, mean all documents.
ZRPhotoDocumentChoice choiceFor(int documentType)
{
    return documentType >= 1 && documentType <= 4 ? static_cast<ZRPhotoDocumentChoice>(documentType)
                                                  : ZRPhotoDocumentChoice::All;
}

// The kind number of a document: 0 photo, 1 document, 2 receipt; absent reads as a photo.
int kindOf(const ZRM_InventoryDocument &document)
{
    // The range is tested before the cast, since converting a double that does not fit an int is
    // undefined. Fractions are cut (1.9 gives 1), and NaN, negative or huge numbers give -1, which
    // matches no wanted kind.
    const double type = document.type.toDouble();
    return type >= 0 && type < 1000 ? static_cast<int>(type) : -1;
}

} // namespace

PhotoReport::PhotoReport(ZRData &store, ZRReportPaper paper, const ZRReportTitles &titles,
                         const ZRReportFilter &filter, int documentType)
    : ZRReportPrintView(paper, titles, filter), m_documentType(choiceFor(documentType))
{
    {
        QMutexLocker locker(&store.storeLock());
        if (const ZRM_Model *model = store.appData.get()) {
            // Both branches fill the same list, so filter and copying are written once. Its order,
            // by item or by document, is the order of the pictures inside each category.
            QList<std::pair<ZRM_InventoryDocumentPtr, QV_InventoryItemPtr>> candidates;
            if (m_documentType == ZRPhotoDocumentChoice::OnePerItem) {
                const zrreport::DocumentIndex documents(model);
                for (const QV_InventoryItemPtr &item : model->assetscat)
                    if (item)
                        if (auto document = documents.anyOrMain(item->ID, item->PrimaryDocumentID))
                            candidates.append({document, item});
            } else {
                // A null document, or one whose item cannot be found, is left out.
                for (const ZRM_InventoryDocumentPtr &document : model->documents)
                    if (document)
                        if (auto item = store.getInventoryFromID(document->itemID))
                            candidates.append({document, item});
            }
            // Choice numbers lie one above kind numbers: choice 1 looks for kind 0. The result is
            // unused for all documents and for one per item.
            const int wantedKind = static_cast<int>(m_documentType) - 1;
            for (const auto &[document, item] : candidates) {
                // The filter looks at the item, so a document is in or out together with its item.
                if (!zrreport::passesFilter(*item, filter))
                    continue;
                if (m_documentType != ZRPhotoDocumentChoice::All && m_documentType != ZRPhotoDocumentChoice::OnePerItem
                    && kindOf(*document) != wantedKind)
                    continue;
                // The names are resolved into the copy while the lock is held, so the layout needs
                // no store.
                auto copy = std::make_shared<ZRM_InventoryDocumentEx>(*document);
                copy->ItemName = item->Name;
                const zrreport::PlaceNames names = zrreport::placeNamesOf(store, *item);
                copy->LocationName = names.location;
                copy->RoomName = names.room;
                copy->CollectionName = names.collection;
                addDocument(copy);
            }
        }
    }
    prepare();
}

void PhotoReport::addDocument(const ZRM_InventoryDocumentExPtr &copy)
{
    // Groups go by name: two locations (or two categories of one) that share a name share a group.
    const QString lKey = copy->LocationName.isEmpty() ? zrreport::kUndefinedKey : copy->LocationName;
    auto location = m_groups.find(lKey);
    if (location == m_groups.end()) {
        PhotoLocationGroup group;
        group.locationName = copy->LocationName.isEmpty() ? QString() : copy->LocationName;
        location = m_groups.emplace(lKey, std::move(group)).first;
    }
    // Searched inside the location's own map: "Tools" in a garage and "Tools" in a loft stay two
    // groups.
    const QString rKey = copy->RoomName.isEmpty() ? zrreport::kUndefinedKey : copy->RoomName;
    auto room = location->second.rooms.find(rKey);
    if (room == location->second.rooms.end()) {
        PhotoRoomGroup group;
        group.roomName = copy->RoomName.isEmpty() ? QString() : copy->RoomName;
        room = location->second.rooms.emplace(rKey, std::move(group)).first;
    }
    room->second.documents.append(copy);
}

double PhotoReport::cellWidth() const
{
    // Takes off three gaps, not two, because walk() steps by a cell and a gap after each picture,
    // the last one included.
    return (pageWidth() - 2 * headerStartX - zrreport::GroupedLayout::roomTableOffset - 3 * imageHSpacing) / 3;
}

QList<PhotoReport::Block> PhotoReport::walk() const
{
    using L = zrreport::GroupedLayout;
    QList<Block> blocks;
    const int H = pageHeight();
    int page = 1;
    int y = 25;
    // Before each block: a new page when the block would pass the page's end.
    const auto makeRoom = [&](int needed) {
        // A block that ends exactly at the page height still fits: with 800, a need of 100 stays
        // at y 700 and moves on at 701.
        if (y + needed > H) {
            ++page;
            y = 25;
        }
    };
    // A header is kept with the first row of pictures under it, so no header ends a page alone.
    constexpr int roomHeaderNeed = L::roomInfoH + L::roomInfoSpacing + rowNeed;
    constexpr int locationHeaderNeed = L::locationNameH + L::roomTableOffset + roomHeaderNeed;
    for (const auto &[lKey, location] : m_groups) {
        y += L::roomTableOffset;
        // The need includes the first category's header and picture row, so once this passes, the
        // tests for those two pass as well and the three stay on one page.
        makeRoom(locationHeaderNeed);
        Block header;
        header.kind = Block::Location;
        header.page = page;
        header.y = y;
        header.x = headerStartX;
        header.text = lKey == zrreport::kUndefinedKey ? QStringLiteral("(items with unspecified location)")
                                                       : location.locationName;
        blocks.append(header);
        y += L::locationNameH + L::roomTableOffset;
        for (const auto &[rKey, room] : location.rooms) {
            makeRoom(roomHeaderNeed);
            Block roomHeader;
            roomHeader.kind = Block::Room;
            roomHeader.page = page;
            roomHeader.y = y;
            roomHeader.x = headerStartX + 5;
            roomHeader.text = rKey == zrreport::kUndefinedKey ? QStringLiteral("(category not specified)") : room.roomName;
            blocks.append(roomHeader);
            y += L::roomInfoH + L::roomInfoSpacing;
            int column = 0;
            double x = 2 * headerStartX;
            for (const ZRM_InventoryDocumentExPtr &document : room.documents) {
                // y is the same for all three columns, so once a row's first document fits, the
                // other two do too and a row is not split.
                makeRoom(rowNeed);
                // A document without a file takes its column but leaves no gap.
                if (!document->path.isEmpty()) {
                    Block cell;
                    cell.kind = Block::Cell;
                    cell.page = page;
                    cell.y = y;
                    cell.x = x;
                    cell.document = document;
                    blocks.append(cell);
                    // x moves only for a drawn cell, while the column counts every document: with
                    // A, B without a file, C and D, A and C stand side by side and D starts the
                    // next row.
                    x += cellWidth() + imageHSpacing;
                }
                if (column == 2) {
                    y += rowPitch;
                    column = 0;
                    x = 2 * headerStartX;
                } else {
                    ++column;
                }
            }
            // Closes a part-filled row. After 3 or 6 documents the column is back at 0 and the
            // loop has already moved down; adding here again would leave a blank row.
            if (column != 0)
                y += rowPitch;
        }
        y += L::locationInfoH;
    }
    return blocks;
}

int PhotoReport::countPages() const
{
    const QList<Block> blocks = walk();
    // Pages only rise along the list, so the last block has the highest one. The extra page is the
    // one before the body, which stands alone when there are no blocks.
    return blocks.isEmpty() ? 1 : blocks.constLast().page + 1;
}

void PhotoReport::layoutBody()
{
    const double W = pageWidth();
    const double cell = cellWidth();
    for (const Block &block : walk()) {
        // Blocks come in page order, so it is enough to move forward until the drawing has caught
        // up with the block's page.
        while (bodyPage() < block.page)
            newPage();
        switch (block.kind) {
        case Block::Location:
            text(block.x, block.y, 0.7 * W - 2 * headerStartX, block.text, ZRReportStyle::LocationName);
            rule(headerStartX, block.y + 5, W - headerStartX, block.y + 5);
            break;
        case Block::Room:
            text(block.x, block.y + 5, 0.9 * (W - 2 * headerStartX - 5), block.text, ZRReportStyle::RoomInfo);
            break;
        case Block::Cell:
            // A file that is not a readable picture leaves the cell empty; the names still show.
            image(QRectF(block.x, block.y, cell, maxImageH), block.document->path);
            // Both captions hang below the picture by fixed offsets, so moving them means checking
            // rowNeed and rowPitch, which walk() uses to reserve a row's height.
            text(block.x, block.y + maxImageH + 13, cell, block.document->ItemName, ZRReportStyle::PhotoTitle);
            text(block.x, block.y + maxImageH + 25, cell, block.document->name, ZRReportStyle::PhotoTitle);
            break;
        }
    }
}
