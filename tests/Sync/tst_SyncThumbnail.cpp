// The thumbnail of a received photo: the file's preview, then the thumbnail written from it.

#include "Imaging/ZRImageScaling.h"
#include "Sync/ZRSyncThumbnail.h"
#include "TestSupport.h"

#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using namespace zrsyncthumb;

class tst_SyncThumbnail : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void previewKeepsProportionsWithinTheBoundAndNeverEnlarges_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("preview");
        QTest::newRow("phone photo") << QSize(3000, 4000) << QSize(150, 200);
        QTest::newRow("panorama") << QSize(2000, 600) << QSize(150, 45);
        QTest::newRow("small") << QSize(100, 50) << QSize(100, 50);
    }
    void previewKeepsProportionsWithinTheBoundAndNeverEnlarges()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, preview);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("photo.JPG"));
        QImage image(picture, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QVERIFY(image.save(file, "JPG"));
        QCOMPARE(previewOfFile(file).size(), preview);
    }

    // A progressive photo is decoded whole whatever size it is read at; beyond the image reader's
    // limit it is read from its file into a picture made for it, as the document screens read it.
    void progressivePhotoBeyondTheReadersLimitPreviews()
    {
        const int limit = QImageReader::allocationLimit();
        const auto restore = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });
        QImageReader::setAllocationLimit(1); // megabyte: 1200 x 800 needs nearly four
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("photo.JPG"));
        QImage image(1200, 800, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QImageWriter writer(file, "jpeg");
        writer.setProgressiveScanWrite(true);
        QVERIFY(writer.write(image));
        const QImage preview = previewOfFile(file);
        QCOMPARE(preview.size(), QSize(150, 100));
        QVERIFY(qGreen(preview.pixel(75, 50)) > 80 && qRed(preview.pixel(75, 50)) < 30);
    }

    void fileThatIsNoImageHasNoPreview()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("broken.JPG"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("not a picture");
        out.close();
        QVERIFY(previewOfFile(file).isNull());
        QVERIFY(previewOfFile(dir.filePath(QStringLiteral("missing.JPG"))).isNull());
    }

    void thumbnailHasWhiteMarginsAndAFailedWriteSaysSo()
    {
        QTemporaryDir dir;
        QImage wide(1000, 500, QImage::Format_RGB32);
        wide.fill(Qt::black);
        const QString file = dir.filePath(QStringLiteral("X_t.jpg"));
        QVERIFY(ZRImage::writeToFilePath(ZRImage::thumbnailImage(wide), file));
        QImageReader reader(file);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage written = reader.read();
        QCOMPARE(written.size(), QSize(229, 280));
        QVERIFY(qGray(written.pixel(114, 10)) > 240);  // margin above the picture
        QVERIFY(qGray(written.pixel(114, 140)) < 15);  // the picture

        // A folder in the way: the write fails with a reason.
        const QString blocked = dir.filePath(QStringLiteral("B_t.jpg"));
        QVERIFY(QDir().mkpath(blocked));
        QVERIFY(!ZRImage::writeToFilePath(wide, blocked));
    }
};

KAVLO_TEST_GUILESS_MAIN(tst_SyncThumbnail)
#include "tst_SyncThumbnail.moc"
