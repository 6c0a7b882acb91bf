// Image scaling geometry, the rendered results, JPEG files and use from worker threads.

#include "EndsWithin.h"
#include "Imaging/ZRImageScaling.h"
#include "PeakMemory.h"
#include "SpecialFiles.h"
#include "TestImages.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>
#include <QtEndian>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/resource.h>

namespace {

// Left half red, right half blue.
QImage twoColours(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, Qt::red);
    painter.fillRect(width / 2, 0, width - width / 2, height, Qt::blue);
    return image;
}

bool near(const QRectF &a, const QRectF &b)
{
    return qAbs(a.x() - b.x()) < 1e-3 && qAbs(a.y() - b.y()) < 1e-3 && qAbs(a.width() - b.width()) < 1e-3
        && qAbs(a.height() - b.height()) < 1e-3;
}

QColor at(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

bool isTransparent(const QColor &c)
{
    return c.alpha() == 0;
}

// A JPEG of the picture, written progressively when asked.
QByteArray jpegBytes(const QImage &image, bool progressive)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.setQuality(80);
    return writer.write(image) ? bytes : QByteArray();
}

// The same file declaring another picture size in its frame header: what a few hundred bytes may
// claim. Empty when there is no frame header.
QByteArray withDeclaredSize(QByteArray jpeg, int width, int height)
{
    for (qsizetype at = 2; at + 9 < jpeg.size();) {
        const uchar marker = uchar(jpeg.at(at + 1));
        if (marker >= 0xC0 && marker <= 0xC2) {
            qToBigEndian(quint16(height), jpeg.data() + at + 5);
            qToBigEndian(quint16(width), jpeg.data() + at + 7);
            return jpeg;
        }
        at += 2 + qFromBigEndian<quint16>(jpeg.constData() + at + 2);
    }
    return {};
}

} // namespace

class tst_ImageScaling : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void proportionalFitGeometry_data()
    {
        QTest::addColumn<QSizeF>("source");
        QTest::addColumn<QRectF>("drawn");
        QTest::newRow("wide") << QSizeF(1000, 500) << QRectF(0, 82.75, 229, 114.5);
        QTest::newRow("tall") << QSizeF(3000, 4000) << QRectF(9.5, 0, 210, 280);
        QTest::newRow("small, enlarged") << QSizeF(100, 100) << QRectF(0, 25.5, 229, 229);
        QTest::newRow("same size") << QSizeF(229, 280) << QRectF(0, 0, 229, 280);
    }
    void proportionalFitGeometry()
    {
        QFETCH(QSizeF, source);
        QFETCH(QRectF, drawn);
        const QRectF actual = ZRImageGeometry::proportionalFit(source, QSizeF(229, 280));
        QVERIFY2(near(actual, drawn), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(actual.x()).arg(actual.y())
                                                     .arg(actual.width()).arg(actual.height())));
    }

    void thumbnailIsCentredWithTransparentMargins()
    {
        const QImage wide = ZRImage::imageByScalingProportionallyToSize(twoColours(1000, 500), QSizeF(229, 280));
        QCOMPARE(wide.size(), QSize(229, 280));
        QVERIFY(isTransparent(at(wide, 114, 60)));
        QVERIFY(isTransparent(at(wide, 114, 220)));
        QCOMPARE(at(wide, 20, 140), QColor(Qt::red));
        QCOMPARE(at(wide, 210, 140), QColor(Qt::blue));

        const QImage tall = ZRImage::imageByScalingProportionallyToSize(twoColours(300, 400), QSizeF(229, 280));
        QVERIFY(isTransparent(at(tall, 4, 140)));
        QVERIFY(isTransparent(at(tall, 224, 140)));
        QCOMPARE(at(tall, 14, 2), QColor(Qt::red));
        QCOMPARE(at(tall, 214, 277), QColor(Qt::blue));

        QVERIFY(ZRImage::imageByScalingProportionallyToSize(QImage(), QSizeF(229, 280)).isNull());
    }

    void thumbnailOnlyShrinksLargerPictures_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("thumbnail");
        QTest::newRow("wider") << QSize(230, 100) << QSize(229, 280);
        QTest::newRow("higher") << QSize(100, 281) << QSize(229, 280);
        QTest::newRow("smaller") << QSize(100, 100) << QSize(100, 100);
        QTest::newRow("exactly the frame") << QSize(229, 280) << QSize(229, 280);
    }
    void thumbnailOnlyShrinksLargerPictures()
    {
        QFETCH(QSize, source);
        QFETCH(QSize, thumbnail);
        QCOMPARE(ZRImage::thumbnailImage(twoColours(source.width(), source.height())).size(), thumbnail);
        QCOMPARE(ZRImage::thumbnailFileName("DOC"), QStringLiteral("DOC_t.jpg"));
    }

    void coverAndBestFitSizes()
    {
        QCOMPARE(ZRImageGeometry::coverSize(QSizeF(300, 200), QSizeF(100, 100)), QSize(150, 100));
        QCOMPARE(ZRImage::imageByScalingAndCroppingForSize(twoColours(300, 200), QSizeF(100, 100)).size(),
                 QSize(150, 100));
        QCOMPARE(ZRImage::imageByBestFitForSize(twoColours(1000, 750), QSizeF(100, 300)).size(), QSize(400, 300));
        QCOMPARE(ZRImage::imageByScalingAndCroppingForSize(twoColours(100, 100), QSizeF(100, 100)).size(),
                 QSize(100, 100));
    }

    void resizeModes()
    {
        const QImage picture = twoColours(400, 200);

        // Fit: a 100 × 50 band across the middle of a transparent square.
        const auto fit = ZRImageGeometry::resizePlan(QSizeF(400, 200), QSizeF(100, 100), 1, 3);
        QCOMPARE(fit.canvas, QSizeF(100, 100));
        QCOMPARE(fit.source, QRectF(0, -100, 400, 400));
        const QImage fitted = ZRImage::resizedToSize(picture, QSizeF(100, 100), 1);
        QCOMPARE(fitted.size(), QSize(100, 100));
        QVERIFY(isTransparent(at(fitted, 50, 10)));
        QVERIFY(isTransparent(at(fitted, 50, 90)));
        QCOMPARE(at(fitted, 10, 50), QColor(Qt::red));
        QCOMPARE(at(fitted, 90, 50), QColor(Qt::blue));

        // Fill: the centred 200 × 200 part fills the square.
        const auto fill = ZRImageGeometry::resizePlan(QSizeF(400, 200), QSizeF(100, 100), 2, 3);
        QCOMPARE(fill.source, QRectF(100, 0, 200, 200));
        const QImage filled = ZRImage::resizedToSize(picture, QSizeF(100, 100), 2);
        QCOMPARE(at(filled, 10, 5), QColor(Qt::red));
        QCOMPARE(at(filled, 90, 95), QColor(Qt::blue));

        // Stretch: the whole picture squeezed into the square.
        const auto stretch = ZRImageGeometry::resizePlan(QSizeF(400, 200), QSizeF(100, 100), 0, 3);
        QCOMPARE(stretch.source, QRectF(0, 0, 400, 200));
        const QImage squeezed = ZRImage::resizedToSize(picture, QSizeF(100, 100), 0);
        QCOMPARE(at(squeezed, 10, 2), QColor(Qt::red));
        QCOMPARE(at(squeezed, 90, 97), QColor(Qt::blue));

        // Without sizing flag 1 a larger target does not grow the canvas.
        QCOMPARE(ZRImageGeometry::resizePlan(QSizeF(40, 20), QSizeF(100, 100), 1, 2).canvas, QSizeF(40, 20));
    }

    void unscaledBitmapFollowsThePointSize()
    {
        QImage retina = twoColours(200, 100);
        retina.setDevicePixelRatio(2);
        const QImage bitmap = ZRImage::unscaledBitmapImageRep(retina);
        QCOMPARE(bitmap.size(), QSize(100, 50));
        QCOMPARE(bitmap.devicePixelRatio(), 1.0);
        QCOMPARE(at(bitmap, 10, 25), QColor(Qt::red));
        QCOMPARE(at(bitmap, 90, 25), QColor(Qt::blue));
    }

    void jpegFilesHaveNoAlphaAndReportSuccess()
    {
        QTemporaryDir dir;
        const QImage thumbnail = ZRImage::thumbnailImage(twoColours(1000, 500));
        const QString path = dir.filePath(ZRImage::thumbnailFileName("DOC"));
        QVERIFY(ZRImage::writeToFilePath(thumbnail, path));

        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage written = reader.read();
        QCOMPARE(written.size(), QSize(229, 280));
        QVERIFY(!written.hasAlphaChannel());
        QVERIFY(at(written, 114, 10).lightness() > 240); // the margin, flattened onto white
        QVERIFY(at(written, 20, 140).red() > 200);

        // Written at quality 0.5: the same bytes as the encoder gives at 50.
        QByteArray expected;
        QBuffer buffer(&expected);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(50);
        QImage flat(thumbnail.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, thumbnail);
        QVERIFY(writer.write(flat));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), expected);

        QVERIFY(ZRImage::writeToFile(thumbnail, QUrl::fromLocalFile(dir.filePath("url.jpg"))));
        QVERIFY(QFileInfo(dir.filePath("url.jpg")).size() > 0);
    }

    void failedWritesReportFailureAndLeaveNothing()
    {
        QTemporaryDir dir;
        const QImage picture = twoColours(50, 50);
        const QRegularExpression errorLine(QStringLiteral("^ error => "));

        QTest::ignoreMessage(QtWarningMsg, errorLine);
        QTest::ignoreMessage(QtWarningMsg, errorLine);
        QVERIFY(!ZRImage::writeToFilePath(picture, dir.filePath("missing/DOC_t.jpg")));
        QVERIFY(!QFileInfo::exists(dir.filePath("missing")));

        QTest::ignoreMessage(QtWarningMsg, errorLine);
        QTest::ignoreMessage(QtWarningMsg, errorLine);
        QVERIFY(!ZRImage::writeToFile(picture, QUrl("https://example.invalid/x.jpg")));

        QTest::ignoreMessage(QtWarningMsg, errorLine);
        QTest::ignoreMessage(QtWarningMsg, errorLine);
        QVERIFY(!ZRImage::writeToFilePath(QImage(), dir.filePath("null.jpg")));
        QVERIFY(!QFileInfo::exists(dir.filePath("null.jpg")));

        // A disk that fills up half-way (a file size limit, which binds root too): the cause is
        // named, not "Unknown error".
        QImage noise(800, 800, QImage::Format_RGB32);
        quint32 state = 3;
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x) {
                state = state * 1664525u + 1013904223u;
                noise.setPixel(x, y, state >> 8);
            }
        struct rlimit old;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        small.rlim_cur = 8 * 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^ error => .*" + QRegularExpression::escape(tooLarge)));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^ error => " + QRegularExpression::escape(tooLarge)));
        const bool written = ZRImage::writeToFilePath(noise, dir.filePath("noise.jpg"));
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(!written);
        QVERIFY(!QFileInfo::exists(dir.filePath("noise.jpg")));
    }

    void workersScaleAndWriteAtTheSameTime()
    {
        QTemporaryDir dir;
        const QImage source = twoColours(1600, 1200);
        const QImage expected = ZRImage::thumbnailImage(source);
        QList<QFuture<bool>> jobs;
        for (int i = 0; i < 8; ++i) {
            jobs << QtConcurrent::run([&, i] {
                const QImage thumbnail = ZRImage::thumbnailImage(source);
                return thumbnail == expected
                    && ZRImage::writeToFilePath(thumbnail, dir.filePath(QStringLiteral("%1_t.jpg").arg(i)));
            });
        }
        for (auto &job : jobs)
            QVERIFY(job.result());
        for (int i = 0; i < 8; ++i)
            QCOMPARE(QImage(dir.filePath(QStringLiteral("%1_t.jpg").arg(i))).size(), QSize(229, 280));
    }

    void fileTypes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("png") << "a/b.PNG" << QByteArray("png");
        QTest::newRow("gif") << "b.gif" << QByteArray("gif");
        QTest::newRow("jpg") << "c.Jpg" << QByteArray("jpeg");
        QTest::newRow("jpeg") << "d.jpeg" << QByteArray("jpeg");
        QTest::newRow("other") << "e.heic" << QByteArray("tiff");
        QTest::newRow("none") << "f" << QByteArray("tiff");
    }
    void fileTypes()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, type);
        QCOMPARE(ZRImage::fileTypeForFile(path), type);
    }

    // A photo stored on its side (red left, blue right) with the tag that turns it a quarter
    // clockwise: upright it is 200 × 400, red on top.
    void readingAFileTurnsItUprightWithinTheBound_data()
    {
        QTest::addColumn<QSize>("bound");
        QTest::addColumn<QSize>("read");
        QTest::newRow("a bound wider than high") << QSize(100, 50) << QSize(25, 50);
        QTest::newRow("a bound higher than wide") << QSize(50, 100) << QSize(50, 100);
        QTest::newRow("a larger bound never enlarges") << QSize(1000, 1000) << QSize(200, 400);
        QTest::newRow("no bound reads it whole") << QSize() << QSize(200, 400);
    }
    void readingAFileTurnsItUprightWithinTheBound()
    {
        QFETCH(QSize, bound);
        QFETCH(QSize, read);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sideways.jpg"));
        QVERIFY(kavlo::test::writeTaggedJpeg(path, twoColours(400, 200), 6));

        QImageReader reader(path);
        QCOMPARE(ZRImage::uprightSize(reader), QSize(200, 400));
        const QImage image = ZRImage::readUprightWithin(path, bound);
        QCOMPARE(image.size(), read);
        QVERIFY(at(image, read.width() / 2, read.height() / 5).red() > 200);
        QVERIFY(at(image, read.width() / 2, read.height() * 4 / 5).blue() > 200);
        if (bound.isEmpty())
            QCOMPARE(ZRImage::readUpright(path).size(), read);
    }

    // A path that names no ordinary file reads as no picture and no PDF, at once: opening a named
    // pipe waited for a writer for good (a thumbnail worker, a drop on the main thread), and a
    // device was read as one.
    void pathsThatNameNoFileReadAsNoPicture()
    {
        // Read quietly too: an image reader handed an empty file name warns at every read, and a
        // thumbnail of a missing file is asked for at every paint.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("No file name specified")));
        QTemporaryDir dir;
        auto specials = kavlo::test::makeSpecialFiles(dir.path());
        QVERIFY(!specials.isEmpty());
        specials.append({"missing", dir.filePath(QStringLiteral("gone.jpg"))});
        for (const auto &special : specials) {
            QImageReader reader;
            ZRImage::pointAtRegularFile(reader, special.path);
            QVERIFY2(!reader.canRead() && !reader.size().isValid(), special.kind);
            QImage within, whole, beyond, page;
            QSizeF pageSize(1, 1);
            bool isPdf = true;
            endsWithin(20, [&] {
                within = ZRImage::readUprightWithin(special.path, QSize(150, 210));
                whole = ZRImage::readUpright(special.path);
                beyond = ZRImage::wholeUprightBeyondLimit(special.path);
                page = ZRImage::renderPdfFirstPage(special.path, QSizeF(100, 100), &isPdf);
                pageSize = ZRImage::pdfFirstPageSize(special.path);
            }, special.kind);
            QVERIFY2(within.isNull() && whole.isNull() && beyond.isNull(), special.kind);
            QVERIFY2(page.isNull() && !isPdf && !pageSize.isValid(), special.kind);
        }
    }

    // A picture of one bit a pixel with a palette of two colours (or any palette picture) read
    // within a bound keeps its colours: decoded at the small size, its colour indices were scaled
    // and came out as noise or the wrong colours.
    void aPalettePictureReadWithinABoundKeepsItsColours()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stamp.png"));
        QVERIFY(kavlo::test::writeTwoColourPng(path, QSize(600, 400), QColor(220, 30, 30), QColor(255, 255, 255)));
        QImageReader reader(path);
        QVERIFY(!ZRImage::readsScaledFaithfully(reader));

        const QImage image = ZRImage::readUprightWithin(path, QSize(150, 150));
        QCOMPARE(image.size(), QSize(150, 100));
        QVERIFY2(kavlo::test::colorNear(at(image, 30, 50), QColor(220, 30, 30), 8), qPrintable(at(image, 30, 50).name()));
        QVERIFY2(kavlo::test::colorNear(at(image, 120, 50), Qt::white, 8), qPrintable(at(image, 120, 50).name()));
    }

    // How a JPEG's scans are told from its markers, up to its first scan.
    void jpegsInSeveralScansAreToldFromTheirMarkers_data()
    {
        // Start of image; a frame header of `frame` kind and three components; a scan of `inScan`.
        const auto file = [](uchar frame, uchar inScan) {
            QByteArray bytes = QByteArray::fromHex("ffd8ffe000104a46494600010100000100010000");
            bytes += QByteArray::fromHex("ff") + char(frame) + QByteArray::fromHex("0011080010001003012200021101031101");
            bytes += QByteArray::fromHex("ffda00") + char(6 + 2 * inScan) + char(inScan);
            for (uchar component = 1; component <= inScan; ++component)
                bytes += char(component) + QByteArray(1, component == 1 ? '\x00' : '\x11');
            bytes += QByteArray::fromHex("003f00");
            return bytes + QByteArray(64, '\0') + QByteArray::fromHex("ffd9");
        };
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("whole");
        QTest::newRow("baseline, all components in one scan") << file(0xC0, 3) << false;
        QTest::newRow("extended sequential, all in one scan") << file(0xC1, 3) << false;
        QTest::newRow("progressive") << file(0xC2, 3) << true;
        QTest::newRow("baseline, one component a scan") << file(0xC0, 1) << true;
        QTest::newRow("cut before its scan") << file(0xC2, 3).left(30) << false;
        QTest::newRow("written by Qt") << jpegBytes(twoColours(64, 32), false) << false;
        QTest::newRow("written by Qt, progressive") << jpegBytes(twoColours(64, 32), true) << true;
        QTest::newRow("not a JPEG") << QByteArray("GIF89a") + QByteArray(64, '\0') << false;
    }
    void jpegsInSeveralScansAreToldFromTheirMarkers()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, whole);
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QImageReader reader(&buffer);
        reader.size(); // the reader has read its header and left the device part-way through
        const qint64 position = buffer.pos();
        QCOMPARE(ZRImage::decodesWholeAtAnySize(reader), whole);
        QCOMPARE(buffer.pos(), position);
    }

    // A progressive JPEG is decoded into memory for the whole picture whatever size it is read at,
    // while the image reader's limit checks only the small result: a few hundred bytes declaring
    // a large picture took all of that memory for a preview. It is now read whole, which the limit
    // refuses; a real one within the limit still reads, upright and in its colours.
    void aProgressiveJpegIsReadWithinTheReadersLimit()
    {
        const int limit = QImageReader::allocationLimit();
        const auto restore = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });
        QImageReader::setAllocationLimit(8); // megabytes: 4000 x 4000 needs 61 read whole

        QByteArray bomb = withDeclaredSize(jpegBytes(twoColours(64, 64), true), 4000, 4000);
        QVERIFY(!bomb.isEmpty());
        QVERIFY2(bomb.size() < 4096, qPrintable(QString::number(bomb.size())));
        QBuffer bombBuffer(&bomb);
        QVERIFY(bombBuffer.open(QIODevice::ReadOnly));
        QImageReader bombReader(&bombBuffer);
        QVERIFY(kavlo::test::resetPeakMemory());
        const qint64 before = kavlo::test::peakMemory();
        QVERIFY(before > 0);
        const QImage refused = ZRImage::readUprightWithin(bombReader, QSize(150, 210));
        const qint64 taken = kavlo::test::peakMemory() - before;
        QVERIFY2(taken < 16 * 1024 * 1024, qPrintable(QStringLiteral("%1 MB").arg(taken >> 20)));
        QVERIFY(refused.isNull());

        QByteArray real = jpegBytes(twoColours(400, 200), true);
        QBuffer realBuffer(&real);
        QVERIFY(realBuffer.open(QIODevice::ReadOnly));
        QImageReader realReader(&realBuffer);
        const QImage read = ZRImage::readUprightWithin(realReader, QSize(150, 210));
        QCOMPARE(read.size(), QSize(150, 75));
        QVERIFY(at(read, 30, 37).red() > 200);
        QVERIFY(at(read, 120, 37).blue() > 200);
    }
};

KAVLO_TEST_GUILESS_MAIN(tst_ImageScaling)
#include "tst_ImageScaling.moc"
