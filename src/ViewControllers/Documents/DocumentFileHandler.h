#pragma once
// Turns a document file, or a picture held in memory, into the preview the document popovers
// show and from which the stored thumbnail is later written; keeps the URL and the whole contents
// of the file it last previewed. A plain object: no view, nothing stored, nothing written.
//
// Previews: a picture file is read as a picture, a PDF shows its first page, and any other file
// shows the icon of its MIME type from the icon theme (a drawn page when the theme has none).
// Metadata (size, dates, type) come from the file system and the MIME database.

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>

class DocumentFileHandler
{
public:
    DocumentFileHandler();

    // The bound of every preview the handler makes: 150 wide by 210 high.
    QSizeF thumbNailSize;
    // The file last given to cacheTheDocument (empty after a call with an empty URL).
    QUrl sourceFileURL;
    // The whole contents of the file last cached; none when it could not be read or is larger
    // than kLargestCachedFile.
    std::optional<QByteArray> cachedFile;
    // A film or disk image chosen as a document is not held in memory: reading it whole froze
    // the program for as long, and one larger than the memory left crashed it.
    static constexpr qint64 kLargestCachedFile = qint64(64) << 20;
    // The preview last made by cacheTheDocument or createThumbnail.
    QImage thumbnail;
    // Kept for the callers; the handler neither sets nor reads them.
    QUrl fileURL;
    QUrl thumbnailURL;

    // Previews the file and reads it whole. An empty URL only clears sourceFileURL: the previous
    // preview and contents stay. The item ID is not used.
    void cacheTheDocument(const QUrl &url, const QString &itemID);
    // The picture fitted and centred into thumbNailSize; a null picture gives a null thumbnail.
    void createThumbnail(const QImage &image);

    // The file's preview within `size`, keeping its proportions; when the file has no preview,
    // its icon at exactly `size`. `asIcon` frames the preview like a document icon. Null for an
    // empty path.
    static QImage getThumbnailFromFile2(const QString &path, const QSizeF &size, bool asIcon);
    // The content preview alone: a picture file or the first page of a PDF, fitted within
    // `maxSize` (pictures are never enlarged). Null for any other or unreadable file.
    static QImage contentPreview(const QString &path, const QSizeF &maxSize);
    // The file's MIME-type icon drawn centred into an image of exactly `size`.
    static QImage iconForFile(const QString &path, const QSizeF &size);

    // A canvas of exactly `size` with the picture scaled proportionally to fit and centred; the
    // rest stays transparent. Smaller pictures are enlarged. Null for a null picture.
    static QImage imageByScalingProportionallyToSize(const QSizeF &size, const QImage &source);
    // Where that picture is drawn on the canvas (y down; the centring is the same either way).
    static QRectF proportionalRect(const QSizeF &source, const QSizeF &canvas);

    // The picture file drawn at `width`, its height keeping the picture's proportions; its
    // "Description" text is the file's name without extension. Null when it cannot be read.
    // With the Control key held it waits 2 seconds before returning, to watch slow loading.
    static QImage thumbnailImageWithContentsOfURL(const QUrl &url, qreal width);

    // The file's metadata under the attribute names of the platform's metadata service
    // (kMDItemFSSize, kMDItemContentType, kMDItemFSContentChangeDate ...); none when the path
    // names no file.
    static std::optional<QVariantMap> metaDataDictionaryForFileAt(const QString &path);
};
