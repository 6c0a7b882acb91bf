// Thumbnails read off the main thread and kept: the first request answers at once without a
// picture, the read reports back, later requests are served from memory, and a file written anew
// is read again after the cache is told to check.

#include "EndsWithin.h"
#include "SpecialFiles.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "Views/ZRThumbnailCache.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class ThumbnailCacheTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString picture(const QString &name, const QSize &size, const QColor &colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = m_dir.filePath(name);
        if (!image.save(path, "PNG"))
            qWarning("could not write %s", qPrintable(path));
        return path;
    }

private Q_SLOTS:
    void aPictureIsReadInTheBackgroundScaledAndThenServedFromMemory()
    {
        ZRThumbnailCache cache(QSize(64, 64));
        QSignalSpy loaded(&cache, &ZRThumbnailCache::thumbnailLoaded);
        const QString path = picture("big.png", QSize(400, 200), Qt::blue);

        bool cached = true;
        QVERIFY(cache.thumbnail(path, &cached).isNull());
        QVERIFY(!cached);
        // Asking again while the read runs starts no second read.
        QVERIFY(cache.thumbnail(path).isNull());
        KAVLO_TRY_COMPARE(loaded.count(), 1);
        QCOMPARE(loaded.first().first().toString(), path);

        const QImage image = cache.thumbnail(path, &cached);
        QVERIFY(cached);
        QCOMPARE(image.size(), QSize(64, 32));
        QCOMPARE(QColor(image.pixel(10, 10)), QColor(Qt::blue));
        cache.waitForDone();
        QCOMPARE(loaded.count(), 1);
    }

    void aMissingOrUnreadableFileIsRememberedAsNoPicture()
    {
        ZRThumbnailCache cache(QSize(64, 64));
        QSignalSpy loaded(&cache, &ZRThumbnailCache::thumbnailLoaded);
        const QString missing = m_dir.filePath("nothing.jpg");
        const QString junk = m_dir.filePath("junk.jpg");
        QFile file(junk);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();

        cache.thumbnail(missing);
        cache.thumbnail(junk);
        KAVLO_TRY_COMPARE(loaded.count(), 2);
        bool cached = false;
        QVERIFY(cache.thumbnail(missing, &cached).isNull());
        QVERIFY(cached);
        QVERIFY(cache.thumbnail(junk, &cached).isNull());
        QVERIFY(cached);
        QVERIFY(cache.thumbnail(QString(), &cached).isNull());
        QVERIFY(!cached);
    }

    // A path that names no ordinary file is no picture. A named pipe held a worker for good (its
    // opening waits for a writer), so two of them stopped every thumbnail, and the cache's end
    // waited for ever.
    void pathsThatNameNoFileAreNoPicture()
    {
        QTemporaryDir dir;
        const auto specials = kavlo::test::makeSpecialFiles(dir.path());
        QVERIFY(!specials.isEmpty());
        const MustEndWithin watch(60, "thumbnails of paths that name no file");
        ZRThumbnailCache cache(QSize(64, 64));
        QSignalSpy loaded(&cache, &ZRThumbnailCache::thumbnailLoaded);
        for (const auto &special : specials)
            cache.thumbnail(special.path);
        const QString after = picture("after.png", QSize(20, 20), Qt::red);
        cache.thumbnail(after);
        KAVLO_TRY_VERIFY(!cache.thumbnail(after).isNull());
        for (const auto &special : specials) {
            bool cached = false;
            KAVLO_TRY_VERIFY((cache.thumbnail(special.path, &cached), cached));
            QVERIFY2(cache.thumbnail(special.path).isNull(), special.kind);
        }
    }

    void afterInvalidationOnlyChangedFilesAreReadAgain()
    {
        ZRThumbnailCache cache(QSize(64, 64));
        QSignalSpy loaded(&cache, &ZRThumbnailCache::thumbnailLoaded);
        const QString same = picture("same.png", QSize(20, 20), Qt::red);
        const QString changed = picture("changed.png", QSize(20, 20), Qt::red);
        cache.thumbnail(same);
        cache.thumbnail(changed);
        KAVLO_TRY_COMPARE(loaded.count(), 2);

        // Written anew with a later time under the same name.
        const QDateTime before = QFileInfo(changed).lastModified();
        picture("changed.png", QSize(30, 10), Qt::green);
        QFile rewritten(changed);
        QVERIFY(rewritten.open(QIODevice::ReadWrite));
        QVERIFY(rewritten.setFileTime(before.addSecs(2), QFileDevice::FileModificationTime));
        rewritten.close();
        cache.invalidateAll();
        loaded.clear();

        // The old picture is still handed out while the file is checked.
        bool cached = true;
        QCOMPARE(cache.thumbnail(changed, &cached).size(), QSize(20, 20));
        QVERIFY(!cached);
        QCOMPARE(cache.thumbnail(same).size(), QSize(20, 20));
        KAVLO_TRY_COMPARE(loaded.count(), 1);
        QCOMPARE(loaded.first().first().toString(), changed);
        QCOMPARE(cache.thumbnail(changed).size(), QSize(30, 10));
        cache.waitForDone();
        QCOMPARE(loaded.count(), 1);
        QVERIFY(cache.thumbnail(same, &cached).size() == QSize(20, 20) && cached);
    }

    void invalidatingOnePathForgetsIt()
    {
        ZRThumbnailCache cache(QSize(64, 64));
        QSignalSpy loaded(&cache, &ZRThumbnailCache::thumbnailLoaded);
        const QString path = picture("one.png", QSize(10, 10), Qt::red);
        cache.thumbnail(path);
        KAVLO_TRY_COMPARE(loaded.count(), 1);
        cache.invalidate(path);
        bool cached = true;
        QVERIFY(cache.thumbnail(path, &cached).isNull());
        QVERIFY(!cached);
        KAVLO_TRY_COMPARE(loaded.count(), 2);
    }
};

KAVLO_TEST_GUILESS_MAIN(ThumbnailCacheTest)
#include "tst_ThumbnailCache.moc"
