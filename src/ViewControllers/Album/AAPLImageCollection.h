#pragma once
// The image files of one folder (its own level only, hidden files included), kept as a flat
// list, a sorted list of untagged files and one sorted list per desktop tag, rescanned whenever
// the folder changes. A watcher thread reports changes in batches: the first change opens a
// batch, and one second later the whole batch asks for one rescan on the main thread.
//
// Scans run on a queue of their own over a copy of the known files made on the main thread;
// every change of the lists happens on the main thread. No screen shows a collection yet.

#include "ViewControllers/Album/AAPLImageFile.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QThread>
#include <QThreadPool>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>

using AAPLImageFilePtr = std::shared_ptr<AAPLImageFile>;

class AAPLTag
{
public:
    explicit AAPLTag(const QString &name) : m_name(name) {}

    QString name() const { return m_name; }
    const QList<AAPLImageFilePtr> &imageFiles() const { return m_imageFiles; }
    // At its place by the files' names (case-insensitive).
    void insertImageFile(const AAPLImageFilePtr &file);
    bool removeImageFile(const AAPLImageFilePtr &file);
    QString description() const { return QStringLiteral("{Tag: %1}").arg(m_name); }

private:
    QString m_name;
    QList<AAPLImageFilePtr> m_imageFiles;
};
using AAPLTagPtr = std::shared_ptr<AAPLTag>;

// Watches one folder on a thread of its own and hands each batch of changes to the handler,
// which runs on the main thread.
class AAPLFileTreeWatcherThread : public QThread
{
    Q_OBJECT

public:
    static constexpr int LatencyMilliseconds = 1000;
    static constexpr int SliceMilliseconds = 250;

    AAPLFileTreeWatcherThread(const QString &path, std::function<void()> changeHandler, QObject *parent = nullptr);
    ~AAPLFileTreeWatcherThread() override;

    QStringList paths() const { return m_paths; }
    // Queues the handler on the main thread, when one is attached.
    void invokeChangeHandler();
    // Later changes are not reported.
    void detachChangeHandler();
    // True while the folder is watched (false before, and when watching it failed).
    bool isWatching() const { return m_watching; }

Q_SIGNALS:
    // The watch is in place (or could not be made: `watching` false); emitted from the thread.
    void watchStarted(bool watching);

protected:
    void run() override;

private:
    QStringList m_paths;
    mutable QMutex m_lock;
    std::function<void()> m_handler;
    std::atomic<bool> m_watching{false};
};

class AAPLImageCollection : public QObject
{
    Q_OBJECT

public:
    explicit AAPLImageCollection(const QUrl &rootURL, QObject *parent = nullptr);
    ~AAPLImageCollection() override;

    QUrl rootURL() const { return m_rootURL; }
    const QList<AAPLImageFilePtr> &imageFiles() const { return m_imageFiles; }
    const QList<AAPLImageFilePtr> &untaggedImageFiles() const { return m_untaggedImageFiles; }
    const QList<AAPLTagPtr> &tags() const { return m_tags; }
    AAPLFileTreeWatcherThread *fileTreeWatcherThread() const { return m_watcher; }

    AAPLImageFilePtr imageFileForURL(const QUrl &url) const;
    void addImageFile(const AAPLImageFilePtr &file);
    void insertImageFile(const AAPLImageFilePtr &file, int index);
    void removeImageFile(const AAPLImageFilePtr &file);
    void removeImageFileAtIndex(int index);
    // The file ends at `to`, or at `to - 1` when `to` lies after `from` (it was counted there).
    void moveImageFileFromIndex(int from, int to);
    AAPLTagPtr tagWithName(const QString &name) const;
    AAPLTagPtr addTagWithName(const QString &name);

    // Drops the queued scans and queues a new one; a scan already running still applies.
    void startOrRestartFileTreeScan();
    void stopFileTreeScan();
    void stopWatchingFolder();

    // Scans started and scans applied so far (tests).
    int scansApplied() const { return m_scansApplied; }
    // Waits for the scan queue and applies what it found (tests).
    void waitForScans();

Q_SIGNALS:
    void imageFileInserted(int index);
    void imageFileRemoved(int index);
    // A scan's result was applied.
    void scanApplied();

private:
    struct ScanResult;
    void applyScan(const ScanResult &result);

    QUrl m_rootURL;
    QList<AAPLImageFilePtr> m_imageFiles;
    QHash<QUrl, AAPLImageFilePtr> m_imageFilesByURL;
    QList<AAPLImageFilePtr> m_untaggedImageFiles;
    QList<AAPLTagPtr> m_tags;
    QHash<QString, AAPLTagPtr> m_tagsByName;
    QThreadPool m_fileTreeScanQueue;
    QMutex m_scanQueueLock;
    AAPLFileTreeWatcherThread *m_watcher = nullptr;
    int m_scansApplied = 0;
};
