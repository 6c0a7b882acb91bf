/*
 * Answers image lookups from memory at once and leaves file reading to a small thread pool. A miss
 * or an outdated entry makes thumbnail() call startRead(); the worker reads the file and queues
 * finishRead() back to this object's thread. The cache, pending set and generation have no lock,
 * so callers must stay on that thread.
 */
#include "Views/ZRThumbnailCache.h"

#include "Imaging/ZRImageScaling.h"
#include "Model/ZRM_DocumentRecords.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>

ZRThumbnailCache::ZRThumbnailCache(const QSize &maxPixelSize, QObject *parent)
    : QObject(parent), m_maxPixelSize(maxPixelSize)
{
    // About 64 MB of decoded pictures; the cost of an entry is its size in kilobytes.
    m_cache.setMaxCost(64 * 1024);
    m_pool.setMaxThreadCount(2);
}

ZRThumbnailCache::~ZRThumbnailCache()
{
    // Queued reads are dropped and running ones waited for while the object still exists, since a
    // worker posts its result to it.
    m_pool.clear();
    m_pool.waitForDone();
}

ZRThumbnailCache &ZRThumbnailCache::shared()
{
    static ZRThumbnailCache *cache = [] {
        auto *made = new ZRThumbnailCache(QSize(128, 128), QCoreApplication::instance());
        return made;
    }();
    return *cache;
}

QImage ZRThumbnailCache::thumbnail(const QString &path, bool *cached)
{
    if (cached)
        *cached = false;
    if (path.isEmpty())
        return QImage();
    if (Entry *entry = m_cache.object(path)) {
        // An outdated image is still returned, with `cached` left false.
        if (entry->generation != m_generation)
            startRead(path, entry->modified);
        else if (cached)
            *cached = true;
        return entry->image;
    }
    startRead(path, QDateTime());
    return QImage();
}

void ZRThumbnailCache::invalidateAll()
{
    ++m_generation;
}

void ZRThumbnailCache::invalidate(const QString &path)
{
    m_cache.remove(path);
}

void ZRThumbnailCache::invalidateDocument(const ZRM_InventoryDocument &document)
{
    invalidate(document.path);
    invalidate(document.thumbnail);
}

void ZRThumbnailCache::waitForDone()
{
    m_pool.waitForDone();
    // An idle pool has only posted its results; delivering them here runs finishRead() without an
    // event loop.
    QCoreApplication::sendPostedEvents(this);
}

void ZRThumbnailCache::startRead(const QString &path, const QDateTime &knownModified)
{
    if (m_pending.contains(path))
        return;
    m_pending.insert(path);
    const QSize maxSize = m_maxPixelSize;
    // Taken at the start: if invalidateAll() moves 1 to 2 during the read, the entry is stored
    // with 1 and checked again at its next request.
    const quint64 generation = m_generation;
    QPointer<ZRThumbnailCache> self(this);
    m_pool.start([self, path, maxSize, knownModified, generation] {
        const QFileInfo info(path);
        const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
        const bool unchanged = knownModified.isValid() ? modified == knownModified : false;
        const QImage image = unchanged || !modified.isValid() ? QImage() : ZRImage::readUprightWithin(path, maxSize);
        if (!self)
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [self, path, image, modified, unchanged, generation] {
                if (self)
                    self->finishRead(path, image, modified, unchanged, generation);
            },
            Qt::QueuedConnection);
    });
}

void ZRThumbnailCache::finishRead(const QString &path, const QImage &image, const QDateTime &modified,
                                  bool unchanged, quint64 generation)
{
    // Must come before the startRead() below, which returns at once for a pending path.
    m_pending.remove(path);
    if (unchanged) {
        if (Entry *entry = m_cache.object(path)) {
            entry->generation = generation;
            return; // the row already shows it
        }
        startRead(path, QDateTime()); // dropped from the cache meanwhile: read it after all
        return;
    }
    auto *entry = new Entry{image, modified, generation};
    // A 128 by 128 image at 4 bytes a pixel costs 64, so 1024 fit; a null image costs 1.
    const qsizetype cost = qMax<qsizetype>(1, image.sizeInBytes() / 1024);
    m_cache.insert(path, entry, cost);
    Q_EMIT thumbnailLoaded(path);
}
