#pragma once
// Thumbnails of list rows, read from their files on worker threads and kept in memory, so
// building a row never waits on the disk.
//
// A row asks with thumbnail(): a cached image comes back at once; otherwise it gets none and the
// file is read in the background, after which thumbnailLoaded() names the path and the row shows
// it. After invalidateAll() (the data set was reloaded or a document saved), cached images are
// still handed out but each file is checked again in the background and read anew when it changed.

#include <QCache>
#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QThreadPool>

class ZRM_InventoryDocument;

class ZRThumbnailCache : public QObject
{
    Q_OBJECT

public:
    // `maxPixelSize`: the largest width and height kept (images are scaled down to fit).
    explicit ZRThumbnailCache(const QSize &maxPixelSize = QSize(128, 128), QObject *parent = nullptr);
    ~ZRThumbnailCache() override;

    // The process's cache for list thumbnails.
    static ZRThumbnailCache &shared();

    // The cached image of `path` (null when none is cached yet, or the file gave no image); reads
    // it in the background when it is not cached or may be out of date. `cached` tells whether
    // the answer is final for now.
    QImage thumbnail(const QString &path, bool *cached = nullptr);

    // Every cached image is checked against its file again at its next request.
    void invalidateAll();
    // Forgets one path (a file written anew under the same name).
    void invalidate(const QString &path);
    // Forgets a document's file and its thumbnail, written anew under the names the list rows
    // may hold pictures of (a replaced document, an edited picture).
    void invalidateDocument(const ZRM_InventoryDocument &document);

    // Waits for the background reads (tests and shutdown).
    void waitForDone();

Q_SIGNALS:
    // A read finished: the image of `path` is in the cache (maybe null when it gave none).
    void thumbnailLoaded(const QString &path);

private:
    struct Entry
    {
        QImage image;
        QDateTime modified; // of the file when read; invalid when it did not exist
        quint64 generation = 0;
    };
    void startRead(const QString &path, const QDateTime &knownModified);
    void finishRead(const QString &path, const QImage &image, const QDateTime &modified, bool unchanged,
                    quint64 generation);

    QSize m_maxPixelSize;
    QCache<QString, Entry> m_cache;
    QSet<QString> m_pending;
    quint64 m_generation = 1;
    QThreadPool m_pool;
};
