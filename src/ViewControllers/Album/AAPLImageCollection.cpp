/*
 * Mirrors the images of a folder in memory and keeps the lists in step with the disk. The watcher
 * thread gathers inotify events into batches and queues a call on the main thread, which starts a
 * scan in a one-thread pool. The scan compares the folder with a snapshot of known URLs and dates,
 * then posts the differences back to the main thread, where applyScan makes them through the same
 * insert and remove methods other callers use. Worker threads never touch the lists, and queued
 * calls hold the collection by a QPointer, so they do nothing once it is gone.
 */
#include "ViewControllers/Album/AAPLImageCollection.h"

#include "Model/ZRStringUtilities.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMutexLocker>
#include <QPointer>

#include <algorithm>

#include <cerrno>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

bool nameLess(const QString &a, const QString &b)
{
    return zrstring::compareNames(a, b) < 0;
}

// After the entries of equal name, so files of one name keep the order they came in.
void insertSorted(QList<AAPLImageFilePtr> &list, const AAPLImageFilePtr &file)
{
    // The list must already be in this order for the binary search to work. Adding a second "b" to
    // a, b, c gives index 2, between the first "b" and c. The extension does not count, so b.png
    // and b.jpg are equal here.
    const QString key = file->filenameWithoutExtension();
    const auto at = std::upper_bound(list.begin(), list.end(), key, [](const QString &name, const AAPLImageFilePtr &entry) {
        return nameLess(name, entry->filenameWithoutExtension());
    });
    list.insert(at - list.begin(), file);
}

bool isImage(const QFileInfo &info)
{
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(info);
    if (type.name().startsWith(QLatin1String("image/")))
        return true;
    // Some image formats have a type name outside image/ but descend from one that is inside it,
    // so the ancestors are asked too.
    const QStringList ancestors = type.allAncestors();
    return std::any_of(ancestors.begin(), ancestors.end(),
                       [](const QString &name) { return name.startsWith(QLatin1String("image/")); });
}

} // namespace

// --- AAPLTag ------------------------------------------------------------------------------------

void AAPLTag::insertImageFile(const AAPLImageFilePtr &file)
{
    insertSorted(m_imageFiles, file);
}

bool AAPLTag::removeImageFile(const AAPLImageFilePtr &file)
{
    // Compares pointers, not URLs: another object made for the same file is not removed, and the
    // result is then false.
    return m_imageFiles.removeOne(file);
}

// --- AAPLFileTreeWatcherThread ------------------------------------------------------------------

AAPLFileTreeWatcherThread::AAPLFileTreeWatcherThread(const QString &path, std::function<void()> changeHandler,
                                                     QObject *parent)
    : QThread(parent), m_paths{path}
{
    setObjectName(QStringLiteral("AAPLFileTreeWatcherThread"));
    QMutexLocker locker(&m_lock);
    m_handler = std::move(changeHandler);
}

AAPLFileTreeWatcherThread::~AAPLFileTreeWatcherThread()
{
    // The loop in run sees the request after its current poll, which waits a slice of 250 ms at
    // most, so the wait is short.
    requestInterruption();
    wait();
}

void AAPLFileTreeWatcherThread::invokeChangeHandler()
{
    QMutexLocker locker(&m_lock);
    if (!m_handler)
        return;
    // The handler is copied into the queued call, so a call already queued still runs after
    // detachChangeHandler. That is why the collection's handler checks its QPointer.
    QMetaObject::invokeMethod(QCoreApplication::instance(), m_handler, Qt::QueuedConnection);
}

void AAPLFileTreeWatcherThread::detachChangeHandler()
{
    QMutexLocker locker(&m_lock);
    m_handler = nullptr;
}

void AAPLFileTreeWatcherThread::run()
{
    // Non-blocking, so that the read loop below ends when the queue is drained instead of hanging
    // there, deaf to an interruption.
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    const QByteArray path = QFile::encodeName(m_paths.value(0));
    const uint32_t mask = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO
        | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
    int watch = fd < 0 || path.isEmpty() ? -1 : ::inotify_add_watch(fd, path.constData(), mask);
    if (watch < 0) {
        if (fd >= 0)
            ::close(fd);
        Q_EMIT watchStarted(false);
        return; // no watch: no change is ever reported
    }
    m_watching = true;
    Q_EMIT watchStarted(true);

    // A batch opens with its first change and is reported a latency later, however many came.
    QElapsedTimer batch;
    bool batchOpen = false;
    // Later changes do not restart the timer. Under a steady stream of changes the reports still
    // come about once a second rather than being put off until the folder is quiet.
    const auto openBatch = [&] {
        if (!batchOpen) {
            batch.start();
            batchOpen = true;
        }
    };
    // Events are read in place through a cast pointer, so the buffer needs their alignment.
    alignas(struct inotify_event) char buffer[8192];
    while (!isInterruptionRequested()) {
        // The folder is watched by its path: deleted or moved away, its watch is gone with it, and
        // a folder made again under the path is watched from then on, its contents a change.
        if (watch < 0) {
            // Tried again on each pass, so at least every 250 ms or so, until the path exists
            // again.
            watch = ::inotify_add_watch(fd, path.constData(), mask);
            if (watch >= 0)
                openBatch();
        }
        int timeout = SliceMilliseconds;
        // Sleeps no longer than the batch has left: at 300 ms the slice of 250 applies, at 900 ms
        // the remaining 100, and past 1000 the clamp gives 0, because a negative timeout would
        // make poll wait without end.
        if (batchOpen)
            timeout = int(std::clamp<qint64>(LatencyMilliseconds - batch.elapsed(), 0, SliceMilliseconds));
        pollfd poller{fd, POLLIN, 0};
        const int ready = ::poll(&poller, 1, timeout);
        if (ready > 0 && (poller.revents & POLLIN)) {
            ssize_t length = 0;
            while ((length = ::read(fd, buffer, sizeof buffer)) > 0) {
                for (ssize_t offset = 0; offset + ssize_t(sizeof(inotify_event)) <= length;) {
                    const auto *event = reinterpret_cast<const inotify_event *>(buffer + offset);
                    // Events of a dropped watch can still be in the queue, such as the IN_IGNORED
                    // that removing it causes. They carry the old descriptor and must not clear a
                    // newer watch.
                    if (event->wd == watch) {
                        // Moved away, the folder keeps its watch: what happens to it there is not
                        // the path's any more.
                        if (event->mask & IN_MOVE_SELF)
                            ::inotify_rm_watch(fd, watch);
                        if (event->mask & (IN_IGNORED | IN_MOVE_SELF))
                            watch = -1;
                    }
                    // Events vary in length: a name of event->len bytes, padding included, follows
                    // the fixed part.
                    offset += ssize_t(sizeof(inotify_event)) + ssize_t(event->len);
                }
            }
            openBatch();
        }
        // Checked after every poll, whether it timed out or brought events. A batch still open
        // when the thread is interrupted is dropped unreported.
        if (batchOpen && batch.elapsed() >= LatencyMilliseconds) {
            batchOpen = false;
            invokeChangeHandler();
        }
    }
    m_watching = false;
    ::close(fd);
}

// --- AAPLImageCollection ------------------------------------------------------------------------

struct AAPLImageCollection::ScanResult
{
    // Files known when the scan was queued that the folder no longer lists.
    QList<QUrl> toRemove;
    QList<QPair<QUrl, AAPLImageFile::ResourceValues>> toAdd;
    QList<QPair<QUrl, AAPLImageFile::ResourceValues>> changed;
};

AAPLImageCollection::AAPLImageCollection(const QUrl &rootURL, QObject *parent) : QObject(parent), m_rootURL(rootURL)
{
    m_fileTreeScanQueue.setObjectName(QStringLiteral("AAPLImageCollection File Tree Scan Queue"));
    // One thread makes the scans run one after another, so their results are posted in the order
    // they were started.
    m_fileTreeScanQueue.setMaxThreadCount(1);
    QPointer<AAPLImageCollection> self(this);
    // The watcher gets no parent: stopWatchingFolder deletes it.
    m_watcher = new AAPLFileTreeWatcherThread(rootURL.toLocalFile(), [self] {
        if (self)
            self->startOrRestartFileTreeScan();
    });
    m_watcher->start();
}

AAPLImageCollection::~AAPLImageCollection()
{
    // The watcher goes first, so that no new change is reported; then waiting scans are dropped
    // and a running one is waited for. Its posted result finds the QPointer null and is discarded.
    stopWatchingFolder();
    stopFileTreeScan();
    m_fileTreeScanQueue.waitForDone();
}

AAPLImageFilePtr AAPLImageCollection::imageFileForURL(const QUrl &url) const
{
    return m_imageFilesByURL.value(url);
}

void AAPLImageCollection::addImageFile(const AAPLImageFilePtr &file)
{
    insertImageFile(file, int(m_imageFiles.size()));
}

// Enters the file in every list and in the URL map before the signal goes out, so a slot sees them
// all in agreement. A null file is ignored, and an index out of range is clamped to the nearest
// end.
void AAPLImageCollection::insertImageFile(const AAPLImageFilePtr &file, int index)
{
    if (!file)
        return;
    // A file stands either under each of its tags or in the untagged list, never in both. Missing
    // tags are made on the way.
    const QStringList tagNames = file->tagNames();
    if (!tagNames.isEmpty()) {
        for (const QString &name : tagNames) {
            AAPLTagPtr tag = tagWithName(name);
            if (!tag)
                tag = addTagWithName(name);
            tag->insertImageFile(file);
        }
    } else {
        insertSorted(m_untaggedImageFiles, file);
    }
    index = std::clamp(index, 0, int(m_imageFiles.size()));
    m_imageFiles.insert(index, file);
    m_imageFilesByURL.insert(file->url(), file);
    Q_EMIT imageFileInserted(index);
}

void AAPLImageCollection::removeImageFile(const AAPLImageFilePtr &file)
{
    const int index = int(m_imageFiles.indexOf(file));
    if (index < 0)
        return;
    m_imageFiles.removeAt(index);
    // The map holds one file per URL, the last inserted. If another object has taken the entry
    // since, it must stay.
    if (m_imageFilesByURL.value(file->url()) == file)
        m_imageFilesByURL.remove(file->url());
    // The lists are found by the file's present tag names, so these must be the ones it was
    // inserted with. A tag that loses its last file stays in m_tags, empty.
    const QStringList tagNames = file->tagNames();
    for (const QString &name : tagNames)
        if (const AAPLTagPtr tag = tagWithName(name))
            tag->removeImageFile(file);
    if (tagNames.isEmpty())
        m_untaggedImageFiles.removeOne(file);
    Q_EMIT imageFileRemoved(index);
}

void AAPLImageCollection::removeImageFileAtIndex(int index)
{
    if (index >= 0 && index < m_imageFiles.size())
        removeImageFile(m_imageFiles.at(index));
}

void AAPLImageCollection::moveImageFileFromIndex(int from, int to)
{
    if (from < 0 || from >= m_imageFiles.size())
        return;
    // This copy keeps the file alive between its removal and its insertion.
    const AAPLImageFilePtr file = m_imageFiles.at(from);
    removeImageFileAtIndex(from);
    // Removal shifts the later files down by one. With a, b, c, d, moving 0 to 3 inserts at 2 and
    // gives b, c, a, d; moving 3 to 1 needs no correction and gives a, d, b, c. Listeners get a
    // removal and then an insertion.
    insertImageFile(file, to > from ? to - 1 : to);
}

AAPLTagPtr AAPLImageCollection::tagWithName(const QString &name) const
{
    return m_tagsByName.value(name);
}

AAPLTagPtr AAPLImageCollection::addTagWithName(const QString &name)
{
    // A name already present gives its existing tag, so callers need not check first and m_tags
    // holds no name twice.
    if (AAPLTagPtr existing = tagWithName(name))
        return existing;
    auto tag = std::make_shared<AAPLTag>(name);
    m_tagsByName.insert(name, tag);
    const auto at = std::upper_bound(m_tags.begin(), m_tags.end(), name,
                                     [](const QString &key, const AAPLTagPtr &entry) { return nameLess(key, entry->name()); });
    m_tags.insert(at - m_tags.begin(), tag);
    return tag;
}

void AAPLImageCollection::startOrRestartFileTreeScan()
{
    QMutexLocker locker(&m_scanQueueLock);
    // Drops only scans that have not begun. The new one compares with a fresher snapshot, which
    // makes them needless.
    m_fileTreeScanQueue.clear();
    // The scan sees the files as they are now: a copy made here, on the main thread, so the
    // lists can change while it runs.
    QHash<QUrl, QDateTime> known;
    known.reserve(m_imageFiles.size());
    for (const AAPLImageFilePtr &file : std::as_const(m_imageFiles))
        known.insert(file->url(), file->dateLastUpdated());
    const QString root = m_rootURL.toLocalFile();
    QPointer<AAPLImageCollection> self(this);
    m_fileTreeScanQueue.start([self, root, known] {
        ScanResult result;
        QHash<QUrl, QDateTime> remaining = known;
        QDir folder(root);
        // The scan goes on after the warning: the listing is then empty, so every known file ends
        // up in toRemove.
        if (!folder.exists() || !folder.isReadable())
            qWarning("directoryEnumerator error: %s cannot be read", qPrintable(root));
        const QFileInfoList entries =
            folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QFileInfo &info : entries) {
            // Symbolic links are left out even when they lead to an image.
            if (info.isSymLink() || !info.isFile() || !isImage(info))
                continue;
            const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
            const auto it = remaining.constFind(url);
            if (it != remaining.constEnd()) {
                const QDateTime recorded = *it;
                // Each file found is struck off, so what remains at the end is what has gone from
                // the folder.
                remaining.erase(it);
                if (info.lastModified() > recorded)
                    result.changed.append({url, AAPLImageFile::readResourceValues(url)});
            } else {
                result.toAdd.append({url, AAPLImageFile::readResourceValues(url)});
            }
        }
        result.toRemove = remaining.keys();
        // Posted to the application object, not to the collection, which may be destroyed while
        // the scan runs. The QPointer is tested only on the main thread, where the lists may be
        // changed.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, result] {
                if (self)
                    self->applyScan(result);
            },
            Qt::QueuedConnection);
    });
}

void AAPLImageCollection::stopFileTreeScan()
{
    QMutexLocker locker(&m_scanQueueLock);
    m_fileTreeScanQueue.clear();
}

void AAPLImageCollection::stopWatchingFolder()
{
    if (!m_watcher)
        return;
    // Detaching comes first, so that a batch falling due while the thread winds down is not
    // reported. The thread must have ended before it is deleted. A second call, as from the
    // destructor, finds null and returns.
    m_watcher->detachChangeHandler();
    m_watcher->requestInterruption();
    m_watcher->wait();
    delete m_watcher;
    m_watcher = nullptr;
}

void AAPLImageCollection::applyScan(const ScanResult &result)
{
    // Another scan may have applied the same change already: each step checks the lists anew.
    for (const QUrl &url : result.toRemove)
        if (const AAPLImageFilePtr file = imageFileForURL(url))
            removeImageFile(file);
    // A changed file is read anew: its tags may have moved it between lists, and its preview and
    // size are out of date.
    for (const auto &[url, values] : result.changed) {
        const AAPLImageFilePtr old = imageFileForURL(url);
        if (!old)
            continue;
        // The place is taken before the removal, so the new object lands where the old one stood
        // in the flat list.
        const int index = int(m_imageFiles.indexOf(old));
        removeImageFile(old);
        insertImageFile(std::make_shared<AAPLImageFile>(url, values), index);
    }
    // The URL is looked up again because two scans queued before either was applied can both
    // report the same new file.
    for (const auto &[url, values] : result.toAdd)
        if (!imageFileForURL(url))
            addImageFile(std::make_shared<AAPLImageFile>(url, values));
    // Counted and signalled even when the scan found no difference, after the last list change.
    ++m_scansApplied;
    Q_EMIT scanApplied();
}

void AAPLImageCollection::waitForScans()
{
    // A scan posts its result before it finishes, so once the pool is idle the results are waiting
    // in the application's event queue, and sending them runs applyScan. This has to be called on
    // the main thread.
    m_fileTreeScanQueue.waitForDone();
    QCoreApplication::sendPostedEvents(QCoreApplication::instance());
    QCoreApplication::processEvents();
}
