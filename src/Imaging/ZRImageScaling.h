#pragma once
// Image operations for document thumbnails, contact photos and report pictures. Everything works
// on QImage, so any thread may call it (a worker makes thumbnails while the window stays live);
// each call returns a new image and leaves its argument as it was. Sizes are in points: an
// image's size is its device-independent size, and results have one pixel per point.

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <optional>

class QImageReader;

// The numbers behind the operations below, kept apart so they can be checked on their own.
namespace ZRImageGeometry {

// Where the whole picture lands in a frame of `target` size: as large as fits, aspect kept,
// centred along the axis with room to spare. Single precision, nothing rounded.
QRectF proportionalFit(const QSizeF &source, const QSizeF &target);

// The size of a picture scaled to cover `target` whole (one axis may run over), rounded up.
QSize coverSize(const QSizeF &source, const QSizeF &target);

// The size handed to the cover rule by the best fit: the picture's aspect at the target's height.
QSizeF bestFitTarget(const QSizeF &source, const QSizeF &target);

struct ResizePlan
{
    QSizeF canvas;     // the new image's size
    QRectF source;     // the part of the picture drawn over the whole canvas (y down, may overhang)
};
// Scaling mode 0 stretches, 2 fills and crops, any other fits with transparent bands. Sizing flag 1
// lets the canvas grow to a larger target, flag 2 lets the region shrink to a smaller one.
ResizePlan resizePlan(const QSizeF &source, const QSizeF &target, int scalingMode, int sizingMode);

// The whole pixels `source` takes when fitted within `bound`, rounded to the nearest; never larger
// than `source` itself unless `enlarge`. Empty when either is.
QSize fittedSize(const QSizeF &source, const QSizeF &bound, bool enlarge);

} // namespace ZRImageGeometry

namespace ZRImage {

// Document thumbnails ("<document ID>_t.jpg") fit into this frame.
inline constexpr QSize kThumbnailSize{229, 280};

// An image of exactly `size`, the picture fitted proportionally into it with transparent margins
// (enlarged when smaller); a null image for a null one.
QImage imageByScalingProportionallyToSize(const QImage &image, const QSizeF &size);
QImage pdfImageByScalingProportionallyToSize(const QImage &image, const QSizeF &size);

// The picture at one pixel per point, whatever the resolution it came in.
QImage unscaledBitmapImageRep(const QImage &image);

// Writes the picture as a JPEG file (quality 0.5, transparency flattened onto white) atomically.
// Returns false, after logging the reason, when it could not be written.
[[nodiscard]] bool writeToFile(const QImage &image, const QUrl &url);
[[nodiscard]] bool writeToFilePath(const QImage &image, const QString &path);
// The same, giving back why it could not be written (the cause first: "The disk is full.").
std::optional<QString> writeToFilePathGivingReason(const QImage &image, const QString &path);

// The image format for a file name: "png", "gif", "jpeg" (jpg, jpeg) or "tiff".
QByteArray fileTypeForFile(const QString &path);

// A picture scaled to cover `size` whole, nothing cut off.
QImage imageByScalingAndCroppingForSize(const QImage &image, const QSizeF &size);
// The cover rule at the picture's own aspect and the target's height.
QImage imageByBestFitForSize(const QImage &image, const QSizeF &size);
// Resizes to `size` with a scaling mode and sizing flags (see ZRImageGeometry::resizePlan).
QImage resizedToSize(const QImage &image, const QSizeF &size, int scalingMode, int sizingMode = 3);

QByteArray PNGData(const QImage &image);
QByteArray JPEGData(const QImage &image); // quality 1.0

// The picture without transparency, as JPEG holds it: transparent parts become white (thumbnails
// and edited pictures sit on light lists), at one pixel per point.
QImage flattenedOnWhite(const QImage &image);

// The size the reader's picture shows in, its orientation tag applied (the reader turns pictures
// upright from then on); invalid when the reader cannot tell.
QSize uprightSize(QImageReader &reader);

// Whether the reader's picture may be decoded at a smaller size. One of one bit or a palette per
// pixel may not: the reader scales its colour indices, which draws noise or the wrong colours, so
// it is read whole and scaled afterwards.
bool readsScaledFaithfully(QImageReader &reader);

// Whether decoding the reader's picture takes memory for all of it whatever size it is read at: a
// JPEG in several scans (progressive, or one component at a time) is held whole in its decoder
// while the image reader's allocation limit checks only the small result, so a tiny file that
// declares a huge picture would take gigabytes.
bool decodesWholeAtAnySize(QImageReader &reader);

// Whether the reader's picture is to be decoded at a smaller size: it reads scaled faithfully, and
// it is no picture of the kind above whose whole is beyond the image reader's allocation limit.
// Such a one is read whole, which that limit (or the budget of a picture beyond it) bounds; a
// smaller one still decodes small, fast.
bool shrinksWhileRead(QImageReader &reader);

// A picture read whole scaled to exactly `size`, as a reader decoding at that size gives it: in
// full colour (with its transparency, if any), smoothly.
QImage scaledInFullColour(const QImage &image, const QSize &size);
// A picture larger than `bound` scaled down so, in full colour, to fit within it, proportions
// kept; any other (or any picture, for an empty bound) as it is.
QImage fittedWithin(const QImage &image, const QSize &bound);

// `image` fitted into `size` (in a screen's points, proportions kept) with a pixel for each of the
// screen's at `devicePixelRatio`, and marked with that ratio, so it is drawn sharp in `size`.
QImage fittedForScreen(const QImage &image, const QSize &size, qreal devicePixelRatio);

// The reader's picture turned upright by its orientation tag and, when larger than `bound`, scaled
// down to fit within it, proportions kept; decoded at the small size where the format allows, so a
// large photo reads fast and in little memory. An empty bound reads it whole. Null when the
// picture cannot be read. A picture above the image reader's allocation limit in a format that
// cannot shrink while it is read (PNG, BMP, a JPEG in several scans, ...) is read whole into a
// picture made for it, as wholeUprightBeyondLimit does, and then scaled.
QImage readUprightWithin(QImageReader &reader, const QSize &bound);
// Points `reader` at `path` when it names a regular file, links followed. Else the reader keeps no
// file and reads nothing, at once and without a word: a named pipe's opening would wait for a
// writer that may never come, and a reader given an empty file name warns at every read.
void pointAtRegularFile(QImageReader &reader, const QString &path);
// The same for a file. The readers of a path below read only a regular file: a path that names a
// named pipe, a device or a folder reads as no picture (and no PDF), at once.
QImage readUprightWithin(const QString &path, const QSize &bound);
// The picture of an image file, whole and upright; null when it cannot be read.
QImage readUpright(const QString &path);
// The picture of an image file, whole and upright, also when it is larger than the image reader's
// allocation limit (128 MB, some 33 megapixels), which refuses to make the picture but fills one
// made for it; up to `mostBytes` of pixels. Null when it cannot be read or is larger still.
QImage wholeUprightBeyondLimit(const QString &path, qint64 mostBytes = qint64(512) << 20);

// Whether the path names a regular file holding a PDF document (by its content, else its name).
bool isPdfFile(const QString &path);
// The size of a PDF file's first page, in points; invalid when the file is no readable PDF.
QSizeF pdfFirstPageSize(const QString &path);
// A PDF file's first page drawn on white paper, as large as fits within `bound` (enlarged when
// smaller), proportions kept; null when the file is no readable PDF. `isPdf`, when given, tells
// whether the file is a PDF at all (by its content, else its name), so a caller with another reading for other files
// need not ask again.
QImage renderPdfFirstPage(const QString &path, const QSizeF &bound, bool *isPdf = nullptr);

// A document's thumbnail: a picture wider than 229 or higher than 280 fitted into exactly
// 229 × 280, a smaller one as it is.
QImage thumbnailImage(const QImage &image);
QString thumbnailFileName(const QString &documentID);

} // namespace ZRImage
