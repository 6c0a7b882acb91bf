/*
 * Works out sizes for fitting one picture into another, and uses them to read, scale, flatten and
 * write pictures and to render the first page of a PDF. The geometry functions handle numbers
 * alone; the scaling functions feed them a picture's size in points, then paint the result onto a
 * transparent canvas. Reading goes through readUprightWithin, which asks the decoder to shrink
 * where that pays off, retries a failed bounded read from a file, and passes the result to
 * fittedWithin so the bound holds. JPEG output passes through flattenedOnWhite, as that format has
 * no transparency.
 */
#include "Imaging/ZRImageScaling.h"

#include "Model/ZRRegularFiles.h"
#include "Model/ZRWriteFailures.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeDatabase>
#include <QPdfDocument>
#include <QPainter>
#include <QSaveFile>
#include <QtMath>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace ZRImageGeometry {

// Takes the smaller of the two ratios so the whole source fits, and centres it along the side with
// room left. 400 × 200 into 100 × 100 gives ratios 0.25 and 0.5, so it is drawn 100 × 50 at y =
// 25.
QRectF proportionalFit(const QSizeF &source, const QSizeF &target)
{
    if (source == target)
        return QRectF(QPointF(0, 0), target);
    const float w = float(source.width());
    const float h = float(source.height());
    const float tw = float(target.width());
    const float th = float(target.height());
    const float fw = tw / w;
    const float fh = th / h;
    const float scale = std::min(fw, fh);
    const float drawnWidth = w * scale;
    const float drawnHeight = h * scale;
    float x = 0;
    float y = 0;
    if (fh > fw)
        y = (th - drawnHeight) * 0.5f;
    else if (fw > fh)
        x = (tw - drawnWidth) * 0.5f;
    return QRectF(x, y, drawnWidth, drawnHeight);
}

// Takes the larger ratio, so both sides reach the target and one may pass it: 400 × 200 for 100 ×
// 100 has factor 0.5 and gives 200 × 100. Rounding up keeps a fraction from leaving the target
// uncovered.
QSize coverSize(const QSizeF &source, const QSizeF &target)
{
    if (source == target)
        return QSize(qCeil(target.width()), qCeil(target.height()));
    const double factor = std::max(target.width() / source.width(), target.height() / source.height());
    return QSize(qCeil(source.width() * factor), qCeil(source.height() * factor));
}

// Keeps the target's height and narrows its width to the source's proportions where that is less.
// 200 × 400 for 100 × 100 has aspect 0.5 and gives 50 × 100, which coverSize then fills exactly.
QSizeF bestFitTarget(const QSizeF &source, const QSizeF &target)
{
    const float aspect = float(source.width()) / float(source.height());
    return QSizeF(std::min(float(target.width()), aspect * float(target.height())), target.height());
}

ResizePlan resizePlan(const QSizeF &source, const QSizeF &target, int scalingMode, int sizingMode)
{
    const double w = source.width();
    const double h = source.height();
    const double tw = target.width();
    const double th = target.height();
    const bool grow = tw > w || th > h;
    const bool shrink = w > tw || h > th;
    // Bit 2 of the sizing mode keeps the whole source where it would be cut to the target; bit 1
    // lets the canvas take the target's size even if that is larger on a side. Each choice takes
    // both sides from one size, never a mix, and grow and shrink can both hold: 200 × 100 to 100 ×
    // 200 does.
    const QSizeF region = !(sizingMode & 2) && shrink ? target : source;
    const QSizeF canvas = !(sizingMode & 1) && grow ? source : target;

    QSizeF part;
    if (scalingMode == 0) {
        part = region;
    } else {
        // Mode 2 fills the canvas by cutting the source: 400 × 200 on a 100 × 100 canvas has rx
        // 0.25 and ry 0.5, so the part is 200 × 200. Other non-zero modes show the whole source:
        // the part becomes 400 × 400, reaching 100 beyond the picture above and below, which
        // leaves margins.
        const float rx = float(canvas.width() / w);
        const float ry = float(canvas.height() / h);
        if ((scalingMode == 2) == (ry >= rx))
            part = QSizeF(std::floor(canvas.width() / ry), h);
        else
            part = QSizeF(w, std::floor(canvas.height() / rx));
    }
    // Flooring keeps the offsets whole. With an odd remainder the spare pixel lands on the right
    // and at the top: height 201 with a part of 100 leaves 50 below and 51 above.
    const double x = std::floor((w - part.width()) * 0.5);
    const double yFromBottom = std::floor((h - part.height()) * 0.5);
    // The offset is measured from the bottom edge; Qt's y grows downward.
    const double y = h - yFromBottom - part.height();
    return {canvas, QRectF(QPointF(x, y), part)};
}

// Gives an invalid size if either input is empty. A very flat picture keeps at least one pixel a
// side: 1000 × 1 within 100 × 100 comes to 100 × 0.1 and is returned as 100 × 1.
QSize fittedSize(const QSizeF &source, const QSizeF &bound, bool enlarge)
{
    if (source.isEmpty() || bound.isEmpty())
        return QSize();
    QSizeF fitted = source.scaled(bound, Qt::KeepAspectRatio);
    if (!enlarge && (fitted.width() > source.width() || fitted.height() > source.height()))
        fitted = source;
    return QSize(std::max(1, int(std::lround(fitted.width()))), std::max(1, int(std::lround(fitted.height()))));
}

} // namespace ZRImageGeometry

namespace ZRImage {

namespace {

// Pixels divided by the device pixel ratio: 200 × 100 pixels at ratio 2 count as 100 × 50.
QSizeF pointSize(const QImage &image)
{
    return image.deviceIndependentSize();
}

// A new QImage holds uninitialised memory, so the fill must come before anything is painted.
QImage transparentCanvas(const QSize &size)
{
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    return canvas;
}

void logWriteFailure(const QString &path, const QString &reason)
{
    // The two-argument arg() fills both places in one pass, so a path that itself contains "%2" is
    // left as it is.
    qWarning(" error => %s ", qPrintable(QStringLiteral("{path: %1, reason: %2}").arg(path, reason)));
    qWarning(" error => %s ", qPrintable(reason));
}

// Returns an empty array when the writer fails. A quality of -1 leaves the choice to the format's
// default.
QByteArray encoded(const QImage &image, const char *format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    QImage pixels = image;
    pixels.setDevicePixelRatio(1);
    if (!writer.write(qstrcmp(format, "jpeg") == 0 ? flattenedOnWhite(pixels) : pixels))
        return QByteArray();
    return bytes;
}

} // namespace

// The regular-file check comes first, so type detection, which may read the content, runs just for
// paths that pass it.
bool isPdfFile(const QString &path)
{
    return zrfile::isRegularFile(path) && QMimeDatabase().mimeTypeForFile(path).inherits(QStringLiteral("application/pdf"));
}

// The canvas has the full requested size, rounded to whole pixels; whatever the fitted picture
// does not cover stays transparent.
QImage imageByScalingProportionallyToSize(const QImage &image, const QSizeF &size)
{
    if (image.isNull() || size.isEmpty())
        return QImage();
    QImage result = transparentCanvas(size.toSize());
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(ZRImageGeometry::proportionalFit(pointSize(image), size), image);
    painter.end();
    return result;
}

QImage pdfImageByScalingProportionallyToSize(const QImage &image, const QSizeF &size)
{
    return imageByScalingProportionallyToSize(image, size);
}

// Makes one pixel per point, cutting fractions: 201 pixels at ratio 2 are 100.5 points and become
// 100. A null picture gives a null canvas, which must not be painted on.
QImage unscaledBitmapImageRep(const QImage &image)
{
    const QSizeF points = pointSize(image);
    QImage result = transparentCanvas(QSize(int(points.width()), int(points.height())));
    if (image.isNull() || result.isNull())
        return result;
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), points), image);
    painter.end();
    return result;
}

// Returns no value on success and the reason on failure, after logging it. QSaveFile writes beside
// the target and replaces it at the commit, so a failure before then leaves an existing file as it
// was.
std::optional<QString> writeToFilePathGivingReason(const QImage &image, const QString &path)
{
    std::optional<QString> reason;
    if (image.isNull()) {
        reason = QStringLiteral("There is no picture to write.");
    } else {
        QSaveFile file(path);
        // Successful calls do not reset errno, so it is cleared before each step; otherwise an
        // older error could be reported as this one's.
        errno = 0;
        if (!file.open(QIODevice::WriteOnly)) {
            reason = zrwrite::failureText(file, path, errno);
        } else {
            QImageWriter writer(&file, "jpeg");
            writer.setQuality(50);
            errno = 0;
            if (!writer.write(flattenedOnWhite(image))) {
                // The JPEG writer reports a failed device as an unknown error: the file knows better.
                const int errorNumber = errno;
                // errno was copied right after the write because later calls may change it. Any
                // sign of a file error selects the file's text; otherwise the writer's own message
                // is used.
                const bool device = errorNumber != 0 || file.error() != QFileDevice::NoError
                                    || writer.error() == QImageWriter::DeviceError;
                reason = device ? zrwrite::failureText(file, path, errorNumber) : writer.errorString();
                // Discards what was written so far, so the partial picture cannot replace the
                // target.
                file.cancelWriting();
            } else {
                // Flushing and replacing the target can still fail here, so the commit needs its
                // own error number.
                errno = 0;
                if (!zrwrite::commitWhole(file))
                    reason = zrwrite::failureText(file, path, errno);
            }
        }
    }
    if (reason)
        logWriteFailure(path, *reason);
    return reason;
}

bool writeToFilePath(const QImage &image, const QString &path)
{
    return !writeToFilePathGivingReason(image, path);
}

bool writeToFile(const QImage &image, const QUrl &url)
{
    if (!url.isLocalFile()) {
        logWriteFailure(url.toString(), QStringLiteral("Only local files can be written."));
        return false;
    }
    return writeToFilePath(image, url.toLocalFile());
}

// Goes by the text after the last dot, whatever its case, and not by content: "a.JPG" gives jpeg,
// and a name without an extension gives tiff.
QByteArray fileTypeForFile(const QString &path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("png"))
        return "png";
    if (extension == QLatin1String("gif"))
        return "gif";
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        return "jpeg";
    return "tiff";
}

// The result has the covering size itself, so it can be larger than `size` on one side and nothing
// is cut off.
QImage imageByScalingAndCroppingForSize(const QImage &image, const QSizeF &size)
{
    if (image.isNull())
        return QImage();
    QImage result = transparentCanvas(ZRImageGeometry::coverSize(pointSize(image), size));
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(result.rect()), image);
    painter.end();
    return result;
}

QImage imageByBestFitForSize(const QImage &image, const QSizeF &size)
{
    if (image.isNull())
        return QImage();
    return imageByScalingAndCroppingForSize(image, ZRImageGeometry::bestFitTarget(pointSize(image), size));
}

QImage resizedToSize(const QImage &image, const QSizeF &size, int scalingMode, int sizingMode)
{
    if (image.isNull())
        return QImage();
    const auto plan = ZRImageGeometry::resizePlan(pointSize(image), size, scalingMode, sizingMode);
    QImage result = transparentCanvas(QSize(qCeil(plan.canvas.width()), qCeil(plan.canvas.height())));
    const qreal ratio = image.devicePixelRatio();
    // The plan is in points but drawImage takes its source rectangle in pixels, hence the ratio:
    // at ratio 2, a part 50 points wide is 100 pixels.
    const QRectF source(plan.source.topLeft() * ratio, plan.source.size() * ratio);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(QPointF(0, 0), plan.canvas), image, source);
    painter.end();
    return result;
}

QByteArray PNGData(const QImage &image)
{
    return image.isNull() ? QByteArray() : encoded(image, "png", -1);
}

// Encodes at quality 100, while writeToFilePathGivingReason writes its files at 50.
QByteArray JPEGData(const QImage &image)
{
    return image.isNull() ? QByteArray() : encoded(image, "jpeg", 100);
}

// A picture within the limits on both sides comes back unchanged. One that is too large on either
// side becomes a canvas of exactly kThumbnailSize, with transparent margins if the proportions
// differ.
QImage thumbnailImage(const QImage &image)
{
    const QSizeF points = pointSize(image);
    if (points.width() > kThumbnailSize.width() || points.height() > kThumbnailSize.height())
        return imageByScalingProportionallyToSize(image, QSizeF(kThumbnailSize));
    return image;
}

QString thumbnailFileName(const QString &documentID)
{
    return documentID + QStringLiteral("_t.jpg");
}

QImage flattenedOnWhite(const QImage &image)
{
    QImage pixels = image;
    // Without this a picture of ratio 2 would be painted at half size, filling just a quarter of
    // the white ground.
    pixels.setDevicePixelRatio(1);
    if (!pixels.hasAlphaChannel())
        return pixels.convertToFormat(QImage::Format_RGB32);
    QImage flat(pixels.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, pixels);
    painter.end();
    return flat;
}

// The reader reports the size as stored, so a quarter turn swaps the sides: 4000 × 3000 becomes
// 3000 × 4000. Auto-transform stays on afterwards, and readUprightWithin relies on that for its
// read.
QSize uprightSize(QImageReader &reader)
{
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (size.isValid() && (reader.transformation() & QImageIOHandler::TransformationRotate90))
        size.transpose();
    return size;
}

// One-bit and palette formats have no room for the blended colours that smooth shrinking makes, so
// they are read whole and shrunk by scaledInFullColour instead.
bool readsScaledFaithfully(QImageReader &reader)
{
    const QImage::Format format = reader.imageFormat();
    return format != QImage::Format_Mono && format != QImage::Format_MonoLSB && format != QImage::Format_Indexed8;
}

namespace {

// Reads the markers of a JPEG up to its first scan: whether the picture comes in several scans
// (progressive, or sequential one component at a time). False for anything else, or what cannot
// be told.
bool jpegInSeveralScans(QIODevice &device)
{
    const auto byte = [&device](uchar *value) {
        char c = 0;
        if (!device.getChar(&c))
            return false;
        *value = uchar(c);
        return true;
    };
    // JPEG stores its numbers high byte first: FF then D8 reads as 0xFFD8.
    const auto word = [&byte](int *value) {
        uchar high = 0, low = 0;
        if (!byte(&high) || !byte(&low))
            return false;
        *value = high << 8 | low;
        return true;
    };
    int start = 0;
    if (!word(&start) || start != 0xFFD8)
        return false;
    bool progressive = false;
    int components = -1;
    // Enough for every segment a camera writes before its picture data.
    for (int segments = 0; segments < 4096; ++segments) {
        uchar marker = 0;
        if (!byte(&marker) || marker != 0xFF)
            return false;
        // Any number of FF bytes may pad the space before a marker's code.
        while (marker == 0xFF)
            if (!byte(&marker))
                return false;
        // These markers stand alone with no length after them, so reading one would lose the
        // place.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (marker == 0xD9)
            return false;
        // The length counts its own two bytes, so less than 2 is malformed. A length of 16 leaves
        // 14 bytes from `body` to the next marker.
        int length = 0;
        if (!word(&length) || length < 2)
            return false;
        const qint64 body = device.pos();
        // Frame headers lie in C0 to CF, except C4, C8 and CC, which have other uses.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Precision, height and width come before the component count.
            const QByteArray header = device.read(6);
            if (header.size() < 6)
                return false;
            // Progressive frames are C2, C6, CA and CE, all with low bits 10.
            progressive = (marker & 0x03) == 0x02;
            components = uchar(header.at(5));
        } else if (marker == 0xDA) {
            // A scan holding fewer components than the frame, such as 1 of 3, means more scans
            // follow. With no frame seen, `components` is still -1 and the answer is false.
            uchar inScan = 0;
            return components > 0 && byte(&inScan) && (progressive || inScan < components);
        }
        if (!device.seek(body + length - 2))
            return false;
    }
    return false;
}

} // namespace

// Needs a device that can seek, and puts back its position, or its closed state, so the reader can
// go on as before.
bool decodesWholeAtAnySize(QImageReader &reader)
{
    QIODevice *device = reader.device();
    if (!device || device->isSequential() || reader.format() != "jpeg")
        return false;
    const bool wasOpen = device->isOpen();
    if (!wasOpen && !device->open(QIODevice::ReadOnly))
        return false;
    // The reader may be part-way through the file: it finds it where it left it.
    const qint64 position = device->pos();
    const bool several = device->seek(0) && jpegInSeveralScans(*device);
    if (wasOpen)
        device->seek(position);
    else
        device->close();
    return several;
}

// Shrinking while reading saves memory unless the decoder must hold the whole picture anyway, as
// for a JPEG in several scans. That is checked last, since it reads the file, and matters just
// above the limit: at 256 MB, 8000 × 8000 takes 256,000,000 of 268,435,456 bytes and passes.
bool shrinksWhileRead(QImageReader &reader)
{
    if (!readsScaledFaithfully(reader))
        return false;
    const QSize size = reader.size(); // as stored, before any orientation turns it
    // The limit is in megabytes of a 32-bit picture; 0 means none.
    const qint64 limit = qint64(QImageReader::allocationLimit()) << 20;
    // Widening before multiplying prevents int overflow: 50000 × 50000 × 4 is 10,000,000,000.
    const qint64 wholeBytes = qint64(size.width()) * size.height() * 4;
    return limit <= 0 || wholeBytes <= limit || !decodesWholeAtAnySize(reader);
}

QImage scaledInFullColour(const QImage &image, const QSize &size)
{
    if (image.isNull() || size.isEmpty())
        return image;
    QImage colours = image;
    if (colours.format() != QImage::Format_ARGB32_Premultiplied && colours.format() != QImage::Format_RGB32)
        colours.convertTo(colours.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return colours.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The size is in points: 100 × 100 at ratio 2 allows up to 200 × 200 pixels, which still display
// as 100 × 100. Smaller pictures are enlarged.
QImage fittedForScreen(const QImage &image, const QSize &size, qreal devicePixelRatio)
{
    QImage fitted = image.scaled(size * devicePixelRatio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    fitted.setDevicePixelRatio(devicePixelRatio);
    return fitted;
}

QImage readUprightWithin(QImageReader &reader, const QSize &bound)
{
    const QSize size = uprightSize(reader);
    // The scaled size is that of the picture as stored, before the orientation turns it.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const bool bounded = !bound.isEmpty();
    if (bounded && size.isValid() && (size.width() > bound.width() || size.height() > bound.height())
        && shrinksWhileRead(reader)) {
        QSize scaled = size.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        // An upright 3000 × 4000 picture within 800 × 800 scales to 600 × 800; stored on its side,
        // it must be requested as 800 × 600.
        if (turned)
            scaled.transpose();
        reader.setScaledSize(scaled);
    }
    QImage image = reader.read();
    // A read may fail because the picture exceeds the reader's allocation limit. The retry opens
    // the file afresh, so it needs a file name.
    if (image.isNull() && bounded && !reader.fileName().isEmpty())
        image = wholeUprightBeyondLimit(reader.fileName());
    // Some formats ignore the scaled size, and some are read whole; the bound holds all the same.
    return fittedWithin(image, bound);
}

// An empty bound means no bound. Pictures are never enlarged, and each side keeps at least one
// pixel.
QImage fittedWithin(const QImage &image, const QSize &bound)
{
    if (bound.isEmpty() || image.isNull() || (image.width() <= bound.width() && image.height() <= bound.height()))
        return image;
    return scaledInFullColour(image, image.size().scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
}

// If no readable path is found the reader gets no file, and later reads give a null picture.
void pointAtRegularFile(QImageReader &reader, const QString &path)
{
    const QString readable = zrfile::readablePath(path);
    if (!readable.isEmpty())
        reader.setFileName(readable);
}

QImage readUprightWithin(const QString &path, const QSize &bound)
{
    QImageReader reader;
    pointAtRegularFile(reader, path);
    return readUprightWithin(reader, bound);
}

QImage readUpright(const QString &path)
{
    return readUprightWithin(path, QSize());
}

// Reading into a picture already of the right size and format spares the handler its own
// allocation, where the limit applies; `mostBytes` takes the limit's place. The size is as stored,
// and the reader turns the picture after decoding.
QImage wholeUprightBeyondLimit(const QString &path, qint64 mostBytes)
{
    QImageReader reader;
    pointAtRegularFile(reader, path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    if (!size.isValid() || size.isEmpty() || format == QImage::Format_Invalid)
        return QImage();
    const qint64 bytes = qint64(size.width()) * size.height() * QImage::toPixelFormat(format).bitsPerPixel() / 8;
    if (bytes > mostBytes)
        return QImage();
    QImage picture(size, format);
    if (picture.isNull() || !reader.read(&picture))
        return QImage();
    return picture;
}

QSizeF pdfFirstPageSize(const QString &path)
{
    if (!isPdfFile(path))
        return QSizeF();
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None || document.pageCount() < 1)
        return QSizeF();
    return document.pagePointSize(0);
}

// `isPdf` is set before any failure can return, so the caller can tell a file that is no PDF from
// one that cannot be rendered.
QImage renderPdfFirstPage(const QString &path, const QSizeF &bound, bool *isPdf)
{
    const bool pdf = isPdfFile(path);
    if (isPdf)
        *isPdf = pdf;
    if (!pdf)
        return QImage();
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None || document.pageCount() < 1)
        return QImage();
    // Pages may be enlarged, as they are rendered at the size asked for: 595 × 842 points within
    // 1000 × 1000 gives 707 × 1000 pixels.
    const QSize size = ZRImageGeometry::fittedSize(document.pagePointSize(0), bound, true);
    if (size.isEmpty())
        return QImage();
    const QImage rendered = document.render(0, size);
    if (rendered.isNull())
        return QImage();
    // Pages render with a clear ground; a picture of one shows paper.
    QImage page(rendered.size(), QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.drawImage(0, 0, rendered);
    return page;
}

} // namespace ZRImage
