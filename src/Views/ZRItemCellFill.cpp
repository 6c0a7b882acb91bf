/*
 * Fills the parts of a row that come from an item's or a loan's related records: thumbnail, loan
 * corner, tag tokens and borrower's photo. A thumbnail's path is chosen from the store's documents
 * by one rule, used either for a single item or for a whole list. showThumbnail() then writes that
 * path on the cell and shows what the cache has; when the picture comes later,
 * cellsWaitingForThumbnail() finds the cells by the path written there. Cells are reused, so what
 * an earlier row left in them has to be overwritten or cleared.
 */
#include "Views/ZRItemCellFill.h"

#include "Imaging/ZRContactPhoto.h"
#include "Model/ZRData.h"
#include "Model/ZRStoreMatching.h"
#include "Model/ZRText.h"
#include "Views/DXAvatarImageView.h"
#include "Views/GenericSelectionVC.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRImages.h"
#include "Views/ZRPlainToolTip.h"
#include "Views/ZRThumbnailCache.h"

#include <QCoreApplication>
#include <QHash>
#include <QMap>

namespace zritemcell {

void showThumbnail(QWidget *cell, ZRImageView *view, const QString &path)
{
    if (!view)
        return;
    // Written even when the path is empty or the picture is at hand, so a reused cell no longer
    // answers to the path of its former row.
    cell->setProperty(kThumbnailPathProperty, path);
    // A null image means either no path or a picture the cache cannot give yet; the view is
    // cleared for both, so it does not show another row's picture.
    const QImage image = path.isEmpty() ? QImage() : ZRThumbnailCache::shared().thumbnail(path);
    if (image.isNull())
        view->clear();
    else
        view->setImage(image);
}

QList<QWidget *> cellsWaitingForThumbnail(ZRViewBasedTableView *table, const QString &path)
{
    // Keyed by row, because the order of the viewport's children says nothing about the order of
    // the rows; values() then gives them from the top down.
    QMap<int, QWidget *> byRow;
    const int rows = table->numberOfRows();
    const auto views = table->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *view : views) {
        if (view->property(kThumbnailPathProperty).toString() != path)
            continue;
        const int row = table->rowForView(view);
        // A view kept for reuse can still carry the path, so it counts only if the table names
        // this very view as the one at that row.
        if (row >= 0 && row < rows && table->viewAtColumn(0, row, false) == view)
            byRow.insert(row, view);
    }
    return byRow.values();
}

namespace {

// Which thumbnail shows an item: its primary document's when it names one (none when that
// document is gone), else the first of its documents that has one. `ofDocument` gives the
// thumbnail of the first document of an ID, `firstOfItem` the first thumbnail among an item's
// documents: a search for one row in sight, a prepared index for a list of thousands.
template<class OfDocument, class FirstOfItem>
QString thumbnailByRule(const QV_InventoryItem &item, OfDocument ofDocument, FirstOfItem firstOfItem)
{
    // A named primary document settles the matter: if it is gone or has no thumbnail, the item's
    // other documents are not tried.
    if (!item.PrimaryDocumentID.isEmpty())
        return ofDocument(item.PrimaryDocumentID);
    return item.ID.isNull() ? QString() : firstOfItem(item.ID);
}

} // namespace

QString thumbnailPath(const ZRData &store, const QV_InventoryItem &item)
{
    if (!store.appData)
        return QString();
    return thumbnailByRule(
        item,
        [&store](const QString &documentID) {
            const ZRM_InventoryDocumentPtr primary = store.getDocumentfromID(documentID);
            return primary ? primary->thumbnail : QString();
        },
        [&store](const QString &itemID) {
            for (const auto &document : store.appData->documents)
                if (document && zrstore::sameText(document->itemID, itemID) && !document->thumbnail.isEmpty())
                    return document->thumbnail;
            return QString();
        });
}

QStringList thumbnailPaths(const ZRData &store, const QList<QV_InventoryItemPtr> &items)
{
    QHash<QString, QString> byDocument; // the first document of each ID: its thumbnail
    QHash<QString, QString> byItem;     // the first thumbnail among each item's documents
    if (store.appData)
        for (const auto &document : store.appData->documents) {
            if (!document)
                continue;
            // The first document of an ID is kept even with an empty thumbnail, as a search by ID
            // would stop there. With two documents D1, the first without a thumbnail and the
            // second with one, D1 gives none. The item index below does the opposite and passes
            // over empty thumbnails.
            if (!document->ID.isNull() && !byDocument.contains(document->ID))
                byDocument.insert(document->ID, document->thumbnail);
            if (!document->itemID.isNull() && !document->thumbnail.isEmpty() && !byItem.contains(document->itemID))
                byItem.insert(document->itemID, document->thumbnail);
        }
    QStringList paths;
    paths.reserve(items.size());
    const auto ofDocument = [&byDocument](const QString &documentID) { return byDocument.value(documentID); };
    const auto firstOfItem = [&byItem](const QString &itemID) { return byItem.value(itemID); };
    // A null item still adds an empty string, so the result has one path for each entry and the
    // same index fits both lists.
    for (const QV_InventoryItemPtr &item : items)
        paths << (item && store.appData ? thumbnailByRule(*item, ofDocument, firstOfItem) : QString());
    return paths;
}

QList<GenericSelectionRecordPtr> pickerRows(const ZRData &store, const QList<QV_InventoryItemPtr> &items)
{
    // Null entries go before the paths are looked up, so `paths` and `present` have the same
    // length and order.
    QList<QV_InventoryItemPtr> present;
    present.reserve(items.size());
    for (const QV_InventoryItemPtr &item : items)
        if (item)
            present << item;
    const QStringList paths = thumbnailPaths(store, present);
    qsizetype next = 0;
    // The rows get their paths by counting calls, not by looking at the item: this holds only
    // while zrSelectionRows calls the function once for each entry, in list order, and before this
    // function returns, since it captures locals by reference.
    return zrSelectionRows(present, &QV_InventoryItem::Name, &QV_InventoryItem::desc,
                           [&paths, &next](const QV_InventoryItemPtr &, GenericSelectionRecord &row) {
                               row.imagePath = paths.value(next++);
                           });
}

void fillLoanThumbnailAndTags(ZRCategoryCellView *cell, const ZRData &store, const QV_InventoryItem &item)
{
    if (cell->loanTagView) {
        const QString borrowerID = store.loanedTo(item.ID);
        // The borrower's ID alone decides on the corner. If no contact is found for it, the tag
        // still shows, but with an empty tooltip.
        if (!borrowerID.isNull()) {
            cell->loanTagView->setImage(ZRImages::pixmap(QStringLiteral("CornerOrangeTag"), cell->loanTagView->size(),
                                                         cell->devicePixelRatioF()));
            const ZRM_ContactPtr borrower = store.getHeirFromID(borrowerID);
            cell->loanTagView->setToolTip(
                borrower ? zrPlainToolTip(zrText("Item loaned to %1").arg(borrower->name)) : QString());
            cell->loanTagView->show();
        } else {
            // Undoes all that the other branch sets, since the cell may have shown a loaned item
            // before.
            cell->loanTagView->clear();
            cell->loanTagView->setToolTip(QString());
            cell->loanTagView->hide();
        }
    }
    if (cell->thumbnailView)
        showThumbnail(cell, cell->thumbnailView, thumbnailPath(store, item));
    fillTagTokens(cell, store, item);
}

void fillTagTokens(ZRCategoryCellView *cell, const ZRData &store, const QV_InventoryItem &item)
{
    if (!cell->tokenField)
        return;
    // Both lists grow together, so tag and name match by position; an ID without a tag is left out
    // of both. An item with no tags sets two empty lists, which clears the tokens of the former
    // row.
    ZRRecordList<ZRM_Tags> tags;
    QStringList names;
    for (const QString &tagID : item.tags) {
        if (const ZRM_TagsPtr tag = store.getTagFromID(tagID)) {
            tags.append(tag);
            names << tag->name;
        }
    }
    cell->tokenField->setCategoryTags(tags);
    cell->tokenField->setObjectValue(names);
}

void fillBorrowerPhoto(DXAvatarImageView *avatar, const ZRData &store, const ZRM_Loan &loan,
                       const QImage &unknownContact)
{
    // A loan without a borrower's ID is not looked up and is treated like a contact that is not
    // found or has no photo: it gets `unknownContact`. `avatar` must not be null.
    const ZRM_ContactPtr borrower = loan.loanedToID.isEmpty() ? nullptr : store.getHeirFromID(loan.loanedToID);
    if (borrower && !borrower->photo.isEmpty()) {
        const QImage photo = zrcontactphoto::decode(borrower->photo);
        if (!photo.isNull()) {
            avatar->setAVImage(QImage(), true);
            avatar->setAVImage(photo, false);
        }
    } else {
        avatar->setImage(QImage());
        avatar->setAVImage(QImage(), true);
        avatar->setAVImage(unknownContact, true);
    }
}

} // namespace zritemcell
