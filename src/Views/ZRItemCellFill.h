#pragma once

#include "Model/QV_InventoryItem.h"

class DXAvatarImageView;
class QImage;
class ZRCategoryCellView;
class ZRM_Loan;
class ZRData;

// What every item row shows beside its texts, the same on the Items screen and the organiser
// screens: the loan corner, the thumbnail and the tag tokens.
namespace zritemcell {

// The cell property naming the thumbnail a row waits for, so a late picture finds its row.
inline constexpr const char *kThumbnailPathProperty = "kavloThumbnailPath";

// The document whose thumbnail stands for the item: its primary document, else its first
// document with a thumbnail. A primary document without a thumbnail gives none.
QString thumbnailPath(const ZRData &store, const QV_InventoryItem &item);

// Fills the loan corner, the thumbnail (cached at once, otherwise read off the GUI thread and
// shown when it is in) and the tag tokens of those the cell has.
void fillLoanThumbnailAndTags(ZRCategoryCellView *cell, const ZRData &store, const QV_InventoryItem &item);

// The tag tokens of the item, when the cell has a token field.
void fillTagTokens(ZRCategoryCellView *cell, const ZRData &store, const QV_InventoryItem &item);

// A loan row's avatar: the borrower's photo when it makes a picture, otherwise the stand-in.
void fillBorrowerPhoto(DXAvatarImageView *avatar, const ZRData &store, const ZRM_Loan &loan,
                       const QImage &unknownContact);

} // namespace zritemcell
