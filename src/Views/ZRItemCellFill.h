#pragma once

#include "Model/QV_InventoryItem.h"
#include "Views/ZRImageView.h"
#include "Views/ZRViewBasedTableView.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class DXAvatarImageView;
class GenericSelectionRecord;
class QImage;
class ZRCategoryCellView;
class ZRM_Loan;
class ZRData;
class QWidget;

// What every item row shows beside its texts, the same on the Items screen and the organiser
// screens: the loan corner, the thumbnail and the tag tokens.
namespace zritemcell {

// The cell property naming the thumbnail a row waits for, so a late picture finds its row.
inline constexpr const char *kThumbnailPathProperty = "kavloThumbnailPath";

// The document whose thumbnail stands for the item: its primary document, else its first
// document with a thumbnail. A primary document without a thumbnail gives none.
QString thumbnailPath(const ZRData &store, const QV_InventoryItem &item);
// The same for each of `items` (null for a null entry), with one pass over the documents: for a
// list of thousands of items, where a search of the documents for each would take seconds.
QStringList thumbnailPaths(const ZRData &store, const QList<QV_InventoryItemPtr> &items);

// An item picker's rows for `items` (null entries left out): the name, the description, and the
// thumbnail's path, whose picture is read only as the row comes into sight, off the GUI thread:
// the data set may hold thousands of pictured items.
QList<std::shared_ptr<GenericSelectionRecord>> pickerRows(const ZRData &store, const QList<QV_InventoryItemPtr> &items);

// Shows the thumbnail at `path` in `view` of `cell`: from the cache at once, otherwise cleared
// until it is read off the GUI thread; the cell is marked as waiting for it.
void showThumbnail(QWidget *cell, ZRImageView *view, const QString &path);

// The cells of `table`'s first column that stand for a row now (those kept for reuse left out)
// and wait for the thumbnail at `path`, in row order. Found among the table's cell views, a few
// dozen, not by asking each of its rows: a list may have 100,000.
QList<QWidget *> cellsWaitingForThumbnail(ZRViewBasedTableView *table, const QString &path);

// A thumbnail read off the GUI thread: the rows of `table` whose cell waits for `path` show it.
template<class Cell>
void showLateThumbnail(ZRViewBasedTableView *table, const QString &path, QPointer<ZRImageView> Cell::*view)
{
    if (!table || path.isEmpty())
        return;
    for (QWidget *waiting : cellsWaitingForThumbnail(table, path))
        if (auto *cell = qobject_cast<Cell *>(waiting))
            showThumbnail(cell, cell->*view, path);
}

// Fills the loan corner, the thumbnail (cached at once, otherwise read off the GUI thread and
// shown when it is in) and the tag tokens of those the cell has.
void fillLoanThumbnailAndTags(ZRCategoryCellView *cell, const ZRData &store, const QV_InventoryItem &item);

// The tag tokens of the item, when the cell has a token field.
void fillTagTokens(ZRCategoryCellView *cell, const ZRData &store, const QV_InventoryItem &item);

// A loan row's avatar: the borrower's photo when it makes a picture, otherwise the stand-in.
void fillBorrowerPhoto(DXAvatarImageView *avatar, const ZRData &store, const ZRM_Loan &loan,
                       const QImage &unknownContact);

} // namespace zritemcell
