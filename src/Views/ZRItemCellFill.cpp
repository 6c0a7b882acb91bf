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

namespace zritemcell {

void showThumbnail(QWidget *cell, ZRImageView *view, const QString &path)
{
    if (!view)
        return;
    cell->setProperty(kThumbnailPathProperty, path);
    const QImage image = path.isEmpty() ? QImage() : ZRThumbnailCache::shared().thumbnail(path);
    if (image.isNull())
        view->clear();
    else
        view->setImage(image);
}

QString thumbnailPath(const ZRData &store, const QV_InventoryItem &item)
{
    if (!store.appData)
        return QString();
    if (!item.PrimaryDocumentID.isEmpty()) {
        const ZRM_InventoryDocumentPtr primary = store.getDocumentfromID(item.PrimaryDocumentID);
        return primary ? primary->thumbnail : QString();
    }
    for (const auto &document : store.appData->documents)
        if (document && zrstore::sameText(document->itemID, item.ID) && !document->thumbnail.isEmpty())
            return document->thumbnail;
    return QString();
}

QStringList thumbnailPaths(const ZRData &store, const QList<QV_InventoryItemPtr> &items)
{
    QHash<QString, QString> byDocument; // the first document of each ID: its thumbnail
    QHash<QString, QString> byItem;     // the first thumbnail among each item's documents
    if (store.appData)
        for (const auto &document : store.appData->documents) {
            if (!document)
                continue;
            if (!document->ID.isNull() && !byDocument.contains(document->ID))
                byDocument.insert(document->ID, document->thumbnail);
            if (!document->itemID.isNull() && !document->thumbnail.isEmpty() && !byItem.contains(document->itemID))
                byItem.insert(document->itemID, document->thumbnail);
        }
    QStringList paths;
    paths.reserve(items.size());
    for (const QV_InventoryItemPtr &item : items) {
        if (!item || !store.appData)
            paths << QString();
        else if (!item->PrimaryDocumentID.isEmpty())
            paths << byDocument.value(item->PrimaryDocumentID);
        else
            paths << (item->ID.isNull() ? QString() : byItem.value(item->ID));
    }
    return paths;
}

QList<GenericSelectionRecordPtr> pickerRows(const ZRData &store, const QList<QV_InventoryItemPtr> &items)
{
    QList<QV_InventoryItemPtr> present;
    present.reserve(items.size());
    for (const QV_InventoryItemPtr &item : items)
        if (item)
            present << item;
    const QStringList paths = thumbnailPaths(store, present);
    qsizetype next = 0;
    return zrSelectionRows(present, &QV_InventoryItem::Name, &QV_InventoryItem::desc,
                           [&paths, &next](const QV_InventoryItemPtr &, GenericSelectionRecord &row) {
                               row.imagePath = paths.value(next++);
                           });
}

void fillLoanThumbnailAndTags(ZRCategoryCellView *cell, const ZRData &store, const QV_InventoryItem &item)
{
    if (cell->loanTagView) {
        const QString borrowerID = store.loanedTo(item.ID);
        if (!borrowerID.isNull()) {
            cell->loanTagView->setImage(ZRImages::pixmap(QStringLiteral("CornerOrangeTag"), cell->loanTagView->size(),
                                                         cell->devicePixelRatioF()));
            const ZRM_ContactPtr borrower = store.getHeirFromID(borrowerID);
            cell->loanTagView->setToolTip(
                borrower ? zrPlainToolTip(zrText("Item loaned to %1").arg(borrower->name)) : QString());
            cell->loanTagView->show();
        } else {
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
