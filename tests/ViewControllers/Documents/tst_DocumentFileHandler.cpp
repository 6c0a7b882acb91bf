// Document previews: pictures read as pictures, PDFs rendered, other files as their type's icon;
// the fitting of a picture into the 150 x 210 canvas; the cached contents and the metadata.

#include "EndsWithin.h"
#include "SpecialFiles.h"
#include "TestImages.h"
#include "TestSupport.h"
#include "ViewControllers/Documents/DocumentFileHandler.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The bounding box of the pixels that are not fully transparent.
QRect paintedRect(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class TestDocumentFileHandler : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    QString writePdf(const QString &name)
    {
        const QString file = path(name);
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, writer.width(), writer.height() / 3), QColor(30, 90, 200));
        painter.end();
        return file;
    }

private Q_SLOTS:
    void fitsPicturesIntoTheCanvas_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QRectF>("drawn");
        QTest::newRow("square") << QSize(300, 300) << QRectF(0, 30, 150, 150);
        QTest::newRow("tall") << QSize(100, 420) << QRectF(50, 0, 50, 210);
        QTest::newRow("small, same shape") << QSize(75, 105) << QRectF(0, 0, 150, 210);
        QTest::newRow("exact") << QSize(150, 210) << QRectF(0, 0, 150, 210);
        QTest::newRow("wide") << QSize(600, 200) << QRectF(0, 80, 150, 50);
    }

    void fitsPicturesIntoTheCanvas()
    {
        QFETCH(QSize, source);
        QFETCH(QRectF, drawn);
        QCOMPARE(DocumentFileHandler::proportionalRect(source, QSizeF(150, 210)), drawn);

        DocumentFileHandler handler;
        handler.createThumbnail(kavlo::test::filledImage(Qt::red, QSize(source.width(), source.height()), QImage::Format_ARGB32));
        QCOMPARE(handler.thumbnail.size(), QSize(150, 210));
        QCOMPARE(paintedRect(handler.thumbnail), drawn.toRect());
        QVERIFY(handler.sourceFileURL.isEmpty());
    }

    void nullPictureGivesNoThumbnail()
    {
        DocumentFileHandler handler;
        handler.createThumbnail(kavlo::test::filledImage(Qt::red, QSize(10, 10), QImage::Format_ARGB32));
        handler.createThumbnail(QImage());
        QVERIFY(handler.thumbnail.isNull());
    }

    void cachesThePreviewAndTheContents()
    {
        const QString png = path(QStringLiteral("photo.png"));
        QVERIFY(kavlo::test::filledImage(Qt::darkGreen, QSize(600, 300), QImage::Format_ARGB32).save(png));
        QFile file(png);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();

        DocumentFileHandler handler;
        QCOMPARE(handler.thumbNailSize, QSizeF(150, 210));
        handler.cacheTheDocument(QUrl::fromLocalFile(png), QString());
        QCOMPARE(handler.sourceFileURL, QUrl::fromLocalFile(png));
        QCOMPARE(handler.cachedFile.value_or(QByteArray()), bytes);
        // The picture keeps its proportions within the bound.
        QCOMPARE(handler.thumbnail.size(), QSize(150, 75));

        // The item ID is not used.
        DocumentFileHandler other;
        other.cacheTheDocument(QUrl::fromLocalFile(png), QStringLiteral("ITEM-1"));
        QCOMPARE(other.thumbnail, handler.thumbnail);
        QCOMPARE(other.cachedFile, handler.cachedFile);

        // An empty URL forgets the URL and keeps the rest.
        handler.cacheTheDocument(QUrl(), QString());
        QVERIFY(handler.sourceFileURL.isEmpty());
        QCOMPARE(handler.thumbnail.size(), QSize(150, 75));
        QCOMPARE(handler.cachedFile.value_or(QByteArray()), bytes);
    }

    void smallPicturesKeepTheirSize()
    {
        const QString small = path(QStringLiteral("small.jpg"));
        QVERIFY(kavlo::test::filledImage(Qt::blue, QSize(40, 30), QImage::Format_ARGB32).save(small));
        QCOMPARE(DocumentFileHandler::getThumbnailFromFile2(small, QSizeF(150, 210), false).size(), QSize(40, 30));
    }

    void pdfShowsItsFirstPage()
    {
        const QString pdf = writePdf(QStringLiteral("warranty.pdf"));
        const QImage preview = DocumentFileHandler::getThumbnailFromFile2(pdf, QSizeF(150, 210), false);
        QVERIFY(!preview.isNull());
        // A4 is taller than the bound's shape: the page fills the height.
        QCOMPARE(preview.height(), 210);
        QVERIFY(qAbs(preview.width() - 148) <= 1);
        QVERIFY(kavlo::test::showsColour(preview, QColor(30, 90, 200), 29));
        QCOMPARE(preview.pixelColor(preview.width() / 2, preview.height() - 5), QColor(Qt::white));
    }

    void otherFilesShowTheirIconAtTheFullSize()
    {
        const QString unknown = path(QStringLiteral("notes.xyz"));
        QFile file(unknown);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\x01\x02\x03 not a picture"));
        file.close();

        DocumentFileHandler handler;
        handler.cacheTheDocument(QUrl::fromLocalFile(unknown), QString());
        QCOMPARE(handler.thumbnail.size(), QSize(150, 210));
        QVERIFY(!paintedRect(handler.thumbnail).isEmpty());
        QVERIFY(DocumentFileHandler::contentPreview(unknown, QSizeF(150, 210)).isNull());

        // A file that is gone still shows an icon, and has no contents.
        handler.cacheTheDocument(QUrl::fromLocalFile(path(QStringLiteral("gone.doc"))), QString());
        QCOMPARE(handler.thumbnail.size(), QSize(150, 210));
        QVERIFY(!handler.cachedFile.has_value());

        QVERIFY(DocumentFileHandler::getThumbnailFromFile2(QString(), QSizeF(150, 210), false).isNull());
    }

    // A film or a disk image chosen as a document is not read into memory (one larger than the
    // memory left crashed the program, and a few gigabytes froze it while read); it still
    // previews as its icon. The file is sparse, so it costs no disk.
    void aHugeFileIsPreviewedButNotReadWhole()
    {
        const QString video = path(QStringLiteral("holiday film.mkv"));
        QFile file(video);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(DocumentFileHandler::kLargestCachedFile + 1));
        file.close();

        DocumentFileHandler handler;
        handler.cacheTheDocument(QUrl::fromLocalFile(video), QString());
        QCOMPARE(handler.sourceFileURL, QUrl::fromLocalFile(video));
        QCOMPARE(handler.thumbnail.size(), QSize(150, 210));
        QVERIFY(!handler.cachedFile.has_value());

        // One of the largest size kept is read whole.
        QVERIFY(QFile::resize(video, DocumentFileHandler::kLargestCachedFile));
        handler.cacheTheDocument(QUrl::fromLocalFile(video), QString());
        QCOMPARE(handler.cachedFile.value_or(QByteArray()).size(), DocumentFileHandler::kLargestCachedFile);
        QFile::remove(video);
    }

    // A chosen or dropped path that names no ordinary file shows an icon and is not read: the
    // opening of a named pipe held the window until some writer came, and /dev/zero (whose size
    // reads 0) was read into memory without end.
    void aPathThatIsNoFileShowsAnIconAndIsNotRead()
    {
        QTemporaryDir dir;
        const auto specials = kavlo::test::makeSpecialFiles(dir.path());
        QVERIFY(!specials.isEmpty());
        for (const auto &special : specials) {
            DocumentFileHandler handler;
            endsWithin(20, [&] { handler.cacheTheDocument(QUrl::fromLocalFile(special.path), QString()); },
                       special.kind);
            QVERIFY2(handler.thumbnail.size() == QSize(150, 210), special.kind);
            if (qstrcmp(special.kind, "empty file") == 0)
                QCOMPARE(handler.cachedFile.value_or(QByteArray("?")), QByteArray());
            else
                QVERIFY2(!handler.cachedFile.has_value(), special.kind);
        }
    }

    // The preview, which becomes the stored thumbnail, of a two-colour palette picture (a stamp,
    // a drawing squeezed by a PNG tool) shows its colours, not noise.
    void aTwoColourPictureKeepsItsColours()
    {
        const QString stamp = path(QStringLiteral("stamp.png"));
        QVERIFY(kavlo::test::writeTwoColourPng(stamp, QSize(600, 400), QColor(220, 30, 30), Qt::white));
        DocumentFileHandler handler;
        handler.cacheTheDocument(QUrl::fromLocalFile(stamp), QString());
        const QImage preview = handler.thumbnail;
        QCOMPARE(preview.size(), QSize(150, 100));
        QVERIFY2(kavlo::test::colorNear(preview.pixelColor(30, 50), QColor(220, 30, 30), 8),
                 qPrintable(preview.pixelColor(30, 50).name()));
        QVERIFY2(kavlo::test::colorNear(preview.pixelColor(120, 50), Qt::white, 8),
                 qPrintable(preview.pixelColor(120, 50).name()));
    }

    void iconModeFramesThePreview()
    {
        const QString png = path(QStringLiteral("frame.png"));
        QVERIFY(kavlo::test::filledImage(Qt::red, QSize(100, 100), QImage::Format_ARGB32).save(png));
        const QImage framed = DocumentFileHandler::getThumbnailFromFile2(png, QSizeF(150, 210), true);
        QCOMPARE(framed.size(), QSize(100, 100));
        QCOMPARE(framed.pixelColor(50, 50), QColor(Qt::red));
        QVERIFY(framed.pixelColor(1, 50) != QColor(Qt::red));
    }

    void pictureAtAWidth()
    {
        const QString png = path(QStringLiteral("Garden bench.png"));
        QVERIFY(kavlo::test::filledImage(Qt::yellow, QSize(300, 150), QImage::Format_ARGB32).save(png));
        const QImage image = DocumentFileHandler::thumbnailImageWithContentsOfURL(QUrl::fromLocalFile(png), 100);
        QCOMPARE(image.size(), QSize(100, 50));
        QCOMPARE(image.text(QStringLiteral("Description")), QStringLiteral("Garden bench"));
        QVERIFY(DocumentFileHandler::thumbnailImageWithContentsOfURL(QUrl::fromLocalFile(path("none.png")), 100).isNull());
    }

    void metadataOfAFile()
    {
        QVERIFY(!DocumentFileHandler::metaDataDictionaryForFileAt(path(QStringLiteral("missing.png"))).has_value());
        QVERIFY(!DocumentFileHandler::metaDataDictionaryForFileAt(QString()).has_value());

        const QString png = path(QStringLiteral("meta.png"));
        QVERIFY(kavlo::test::filledImage(Qt::red, QSize(10, 10), QImage::Format_ARGB32).save(png));
        const auto metadata = DocumentFileHandler::metaDataDictionaryForFileAt(png);
        QVERIFY(metadata.has_value());
        QCOMPARE(metadata->value(QStringLiteral("kMDItemFSSize")).toLongLong(), QFileInfo(png).size());
        QCOMPARE(metadata->value(QStringLiteral("kMDItemContentType")).toString(), QStringLiteral("image/png"));
        QCOMPARE(metadata->value(QStringLiteral("kMDItemFSName")).toString(), QStringLiteral("meta.png"));
        QVERIFY(metadata->value(QStringLiteral("kMDItemFSContentChangeDate")).toDateTime().isValid());
    }
};

KAVLO_TEST_MAIN(TestDocumentFileHandler)
#include "tst_DocumentFileHandler.moc"
