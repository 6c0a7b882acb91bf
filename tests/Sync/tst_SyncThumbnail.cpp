// The thumbnail of a received photo: the file's preview, the fit into 229 x 280, the JPEG file.

#include "TestSupport.h"
#include "ZRSyncThumbnail.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

using namespace zrsyncthumb;

class tst_SyncThumbnail : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fittedRect_data()
    {
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<QSizeF>("canvas");
        QTest::addColumn<QRectF>("drawn");
        QTest::newRow("wide into 229 x 280") << QSizeF(1000, 500) << QSizeF(229, 280) << QRectF(0, 82.75, 229, 114.5);
        QTest::newRow("tall into 229 x 280") << QSizeF(3000, 4000) << QSizeF(229, 280) << QRectF(9.5, 0, 210, 280);
        QTest::newRow("small is enlarged") << QSizeF(100, 100) << QSizeF(229, 280) << QRectF(0, 25.5, 229, 229);
        QTest::newRow("square into 150 x 210") << QSizeF(300, 300) << QSizeF(150, 210) << QRectF(0, 30, 150, 150);
        QTest::newRow("narrow into 150 x 210") << QSizeF(100, 420) << QSizeF(150, 210) << QRectF(50, 0, 50, 210);
        QTest::newRow("same size") << QSizeF(150, 210) << QSizeF(150, 210) << QRectF(0, 0, 150, 210);
    }
    void fittedRect()
    {
        QFETCH(QSizeF, picture);
        QFETCH(QSizeF, canvas);
        QFETCH(QRectF, drawn);
        QCOMPARE(zrsyncthumb::fittedRect(picture, canvas), drawn);
    }

    void onlyAPreviewAboveTheBoundIsFitted_data()
    {
        QTest::addColumn<QSize>("preview");
        QTest::addColumn<QSize>("thumbnail");
        QTest::newRow("exactly 229 x 280") << QSize(229, 280) << QSize(229, 280);
        QTest::newRow("a preview of 150 x 200") << QSize(150, 200) << QSize(150, 200);
        QTest::newRow("one wider") << QSize(230, 100) << QSize(229, 280);
        QTest::newRow("one higher") << QSize(10, 281) << QSize(229, 280);
    }
    void onlyAPreviewAboveTheBoundIsFitted()
    {
        QFETCH(QSize, preview);
        QFETCH(QSize, thumbnail);
        QImage image(preview, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QCOMPARE(thumbnailFromPreview(image).size(), thumbnail);
    }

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

    void jpegHasWhiteMarginsAndReplacesNothingOnFailure()
    {
        QTemporaryDir dir;
        QImage wide(1000, 500, QImage::Format_RGB32);
        wide.fill(Qt::black);
        const QString file = dir.filePath(QStringLiteral("X_t.jpg"));
        QString error;
        QVERIFY(writeJpeg(thumbnailFromPreview(wide), file, &error));
        QImageReader reader(file);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage written = reader.read();
        QCOMPARE(written.size(), QSize(229, 280));
        QVERIFY(qGray(written.pixel(114, 10)) > 240);  // margin above the picture
        QVERIFY(qGray(written.pixel(114, 140)) < 15);  // the picture

        // A folder in the way: the write fails with a reason.
        const QString blocked = dir.filePath(QStringLiteral("B_t.jpg"));
        QVERIFY(QDir().mkpath(blocked));
        QVERIFY(!writeJpeg(wide, blocked, &error));
        QVERIFY(!error.isEmpty());
    }
};

KAVLO_TEST_MAIN(tst_SyncThumbnail)
#include "tst_SyncThumbnail.moc"
