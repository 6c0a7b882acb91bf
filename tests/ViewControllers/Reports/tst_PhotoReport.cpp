// The photo and document report: which documents it shows for each choice, how they group by
// location and category name, where rows of pictures fall on the pages, and that the footers
// count exactly the pages drawn.

#include "ReportFixture.h"
#include "TestImages.h"
#include "TestSupport.h"
#include "ViewControllers/Reports/Print/PhotoReport.h"
#include "ViewControllers/Reports/Print/ZRReportKinds.h"
#include "ViewControllers/Reports/Print/ZRReportWriter.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QThread>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ZRReportTitles photoTitles()
{
    return reportTitles(QStringLiteral("Photo/Document Report"));
}

struct PhotoFixture : ReportFixture
{
    int pictures = 0;

    // A small picture file in the data folder.
    QString pictureFile(const QColor &color = Qt::red)
    {
        QDir().mkpath(store->dataFolder());
        const QString path = store->dataFolder() + QStringLiteral("/pic%1.png").arg(++pictures);
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(color);
        image.save(path);
        return path;
    }

    ZRM_InventoryDocumentPtr document(const QV_InventoryItemPtr &item, const QString &name, const ZRNumber &type,
                                      bool withFile = true)
    {
        auto doc = store->insertNewInventoryDocument(name, {}, withFile ? pictureFile() : QString(), {}, {});
        doc->itemID = item ? item->ID : QStringLiteral("no-such-item");
        doc->type = type;
        if (item)
            item->documentList.append(doc->ID);
        return doc;
    }

    std::unique_ptr<PhotoReport> report(int choice, const ZRReportFilter &filter = {})
    {
        return std::make_unique<PhotoReport>(*store, ZRReportPaper::Letter, photoTitles(), filter, choice);
    }
};

// The documents in the order the report shows them, as "item/document".
QStringList shown(const PhotoReport &report)
{
    QStringList list;
    for (const auto &[lKey, location] : report.groups())
        for (const auto &[rKey, room] : location.rooms)
            for (const auto &document : room.documents)
                list << document->ItemName + QLatin1Char('/') + document->name;
    return list;
}

QList<PhotoReport::Block> blocksOf(const PhotoReport &report, PhotoReport::Block::Kind kind)
{
    QList<PhotoReport::Block> list;
    for (const auto &block : report.walk())
        if (block.kind == kind)
            list << block;
    return list;
}

} // namespace

class PhotoReportTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void documentChoice_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QStringList>("expected");
        // In group order: no location first, then Home's Kitchen and Office; a document without
        // an item never shows.
        const QStringList all{"Stray/absent type", "Kettle/kettle photo", "Camera/photo", "Camera/document",
                              "Camera/receipt", "Camera/type 3"};
        QTest::newRow("all") << 0 << all;
        QTest::newRow("photos, absent type too") << 1 << QStringList{"Stray/absent type", "Kettle/kettle photo", "Camera/photo"};
        QTest::newRow("documents") << 2 << QStringList{"Camera/document"};
        QTest::newRow("receipts") << 3 << QStringList{"Camera/receipt"};
        // The camera's main document; the kettle names a document that is gone, so its first.
        QTest::newRow("one per item") << 4 << QStringList{"Stray/absent type", "Kettle/kettle photo", "Camera/receipt"};
        QTest::newRow("no segment") << -1 << all;
        QTest::newRow("out of range") << 5 << all;
    }
    void documentChoice()
    {
        QFETCH(int, choice);
        QFETCH(QStringList, expected);
        PhotoFixture data;
        data.document(data.camera, QStringLiteral("photo"), 0);
        data.document(data.camera, QStringLiteral("document"), 1);
        const auto receipt = data.document(data.camera, QStringLiteral("receipt"), 2);
        data.document(data.camera, QStringLiteral("type 3"), 3);
        data.document(data.stray, QStringLiteral("absent type"), ZRNumber());
        data.document(nullptr, QStringLiteral("orphan"), 0);
        data.document(data.kettle, QStringLiteral("kettle photo"), 0);
        data.camera->PrimaryDocumentID = receipt->ID;
        data.kettle->PrimaryDocumentID = QStringLiteral("gone");
        const auto report = data.report(choice);
        QCOMPARE(shown(*report), expected);
    }

    void filtersAndGroups()
    {
        PhotoFixture data;
        data.document(data.camera, QStringLiteral("c"), 0);
        data.document(data.kettle, QStringLiteral("k"), 0); // the second location named Home
        data.document(data.boat, QStringLiteral("b"), 0);
        data.document(data.mug, QStringLiteral("m"), 0);
        data.document(data.stray, QStringLiteral("s"), 0);
        auto lower = data.store->insertNewLocation(QStringLiteral("annex"), {}, {});
        auto literal = data.store->insertNewLocation(QStringLiteral("(undefined)"), {}, {});
        data.document(data.addItem(QStringLiteral("Shed"), lower, nullptr, 1), QStringLiteral("a"), 0);
        data.document(data.addItem(QStringLiteral("Odd"), literal, data.office, 1), QStringLiteral("o"), 0);

        const auto report = data.report(0);
        QStringList headers;
        for (const auto &block : report->walk())
            if (block.kind != PhotoReport::Block::Cell)
                headers << block.text;
        // "(undefined)" first (and the location named so with it), then upper case before lower.
        QCOMPARE(headers, (QStringList{"(items with unspecified location)", "(category not specified)", "Office",
                                       "Home", "Kitchen", "Office", "Lake Cabin", "(category not specified)", "attic",
                                       "annex", "(category not specified)"}));

        ZRReportFilter filter;
        filter.locationID = data.cabin->ID;
        QCOMPARE(shown(*data.report(0, filter)), (QStringList{"Mug/m", "Boat/b"}));
        ZRReportFilter tagged;
        tagged.tagID = data.insured->ID;
        QCOMPARE(shown(*data.report(0, tagged)), (QStringList{"Kettle/k", "Camera/c"}));
        ZRReportFilter collection;
        collection.collectionID = data.cameras->ID;
        QCOMPARE(shown(*data.report(0, collection)), QStringList{"Camera/c"});
    }

    // Letter: the first page of pictures opens with the location header at 30 and the category
    // at 55 (baseline 60); rows at 78, 266 and 454, then 25, 213, 401 on the next page.
    void rowsOnThePages()
    {
        PhotoFixture data;
        for (int i = 0; i < 10; ++i)
            data.document(data.camera, QStringLiteral("p%1").arg(i), 0);
        const auto report = data.report(0);
        const auto location = blocksOf(*report, PhotoReport::Block::Location);
        const auto room = blocksOf(*report, PhotoReport::Block::Room);
        QCOMPARE(location.constFirst().y, 30);
        QCOMPARE(room.constFirst().y, 55);
        QList<QPair<int, int>> rowTops;
        for (const auto &cell : blocksOf(*report, PhotoReport::Block::Cell))
            if (cell.x == 30)
                rowTops << qMakePair(cell.page, cell.y);
        QCOMPARE(rowTops, (QList<QPair<int, int>>{{1, 78}, {1, 266}, {1, 454}, {2, 25}}));
        QCOMPARE(report->totalPages(), 3);
        QCOMPARE(qRound(report->cellWidth() * 100), 17033);
    }

    // Four photos of one room: a row of three and a row of one at x = 30; the next category
    // starts 188 points below that second row.
    void fourPhotosMakeTwoRows()
    {
        PhotoFixture data;
        for (int i = 0; i < 4; ++i)
            data.document(data.camera, QStringLiteral("p%1").arg(i), 0);
        data.document(data.desk, QStringLiteral("desk"), 0);
        data.desk->roomID = data.attic->ID;
        const auto report = data.report(0);
        const auto cells = blocksOf(*report, PhotoReport::Block::Cell);
        const double pitch = report->cellWidth() + 10;
        QCOMPARE(cells.size(), 5);
        QCOMPARE(cells[0].x, 30.0);
        QCOMPARE(cells[1].x, 30 + pitch);
        QCOMPARE(cells[2].x, 30 + 2 * pitch);
        QCOMPARE(cells[3].x, 30.0);
        QCOMPARE(cells[3].y, cells[0].y + 188);
        const auto rooms = blocksOf(*report, PhotoReport::Block::Room);
        QCOMPARE(rooms[0].text, QStringLiteral("Office"));
        QCOMPARE(rooms[1].text, QStringLiteral("attic"));
        QCOMPARE(rooms[1].y, cells[3].y + 188);
    }

    // A document without a file takes its column: the next picture moves into its place, and
    // the row ends after the third document, showing two pictures.
    void documentWithoutFileKeepsItsColumn()
    {
        PhotoFixture data;
        data.document(data.camera, QStringLiteral("a"), 0);
        data.document(data.camera, QStringLiteral("no file"), 0, false);
        data.document(data.camera, QStringLiteral("c"), 0);
        data.document(data.camera, QStringLiteral("d"), 0);
        const auto report = data.report(0);
        const auto cells = blocksOf(*report, PhotoReport::Block::Cell);
        QCOMPARE(cells.size(), 3);
        QCOMPARE(cells[1].document->name, QStringLiteral("c"));
        QCOMPARE(cells[1].x, 30 + report->cellWidth() + 10);
        QCOMPARE(cells[1].y, cells[0].y);
        QCOMPARE(cells[2].x, 30.0);
        QCOMPARE(cells[2].y, cells[0].y + 188);
    }

    // The footers count exactly the pages drawn, whatever the mix of headers and rows: no page
    // is left empty and none is cut off, for every count of categories and pictures tried.
    void footerCountsThePagesDrawn()
    {
        for (bool split : {false, true})
        for (int rooms = 1; rooms <= 4; ++rooms)
            for (int perRoom = 1; perRoom <= 11; ++perRoom) {
                PhotoFixture data;
                const QList<ZRM_RoomsPtr> categories{data.office, data.kitchen, data.attic,
                                                     data.store->insertNewRoom(QStringLiteral("Hall"), {})};
                for (int r = 0; r < rooms; ++r) {
                    auto item = data.addItem(QStringLiteral("Item %1").arg(r), split && r % 2 ? data.cabin : data.home,
                                             categories[r], 1);
                    for (int i = 0; i < perRoom; ++i)
                        data.document(item, QStringLiteral("d%1").arg(i), 0);
                }
                const auto report = data.report(0);
                QSet<int> pagesWithBlocks;
                for (const auto &block : report->walk()) {
                    pagesWithBlocks.insert(block.page);
                    const int bottom = block.y + (block.kind == PhotoReport::Block::Cell ? 188 : 20);
                    QVERIFY2(bottom + 20 <= report->pageHeight(), qPrintable(QString::number(block.y)));
                }
                QCOMPARE(report->totalPages(), pagesWithBlocks.size() + 1);
                for (int page = 1; page < report->totalPages(); ++page)
                    QVERIFY(pagesWithBlocks.contains(page));
                // Three categories of one picture each fit on the first page of pictures.
                if (!split && rooms == 3 && perRoom == 1)
                    QCOMPARE(report->totalPages(), 2);
            }
    }

    void pagesInTheFile()
    {
        PhotoFixture data;
        for (int i = 0; i < 10; ++i)
            data.document(data.camera, QStringLiteral("Photo %1").arg(i), 0);
        // A file that is no picture: its cell stays empty, its names still show.
        auto broken = data.document(data.desk, QStringLiteral("Broken file"), 0);
        QFile junk(broken->path);
        QVERIFY(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
        junk.write("not a picture");
        junk.close();
        const auto report = data.report(0);
        int images = 0;
        for (const auto &step : report->steps())
            images += step.kind == ZRReportPrintView::Step::Image;
        QCOMPARE(images, 10);

        const QString path = kavlo::test::privateHome().path() + QStringLiteral("/photos.pdf");
        QVERIFY(!zrreport::writePdf(*report, path, QStringLiteral("photos")).has_value());
        QPdfDocument document;
        QCOMPARE(document.load(path), QPdfDocument::Error::None);
        QCOMPARE(document.pageCount(), report->totalPages());
        QCOMPARE(document.pageCount(), 3);
        for (int page = 0; page < document.pageCount(); ++page)
            QVERIFY(document.getAllText(page).text().contains(QStringLiteral("Page %1 of 3").arg(page + 1)));
        const QString last = document.getAllText(2).text();
        QVERIFY2(last.contains(QStringLiteral("Broken file")) && last.contains(QStringLiteral("Desk")), qPrintable(last));
    }

    // A document kept as a PDF file shows its first page in its cell, as a picture does, with
    // the page's proportions.
    void aPdfDocumentShowsItsFirstPage()
    {
        PhotoFixture data;
        auto manual = data.document(data.camera, QStringLiteral("Manual"), 1);
        manual->path = data.store->dataFolder() + QStringLiteral("/manual.pdf");
        {
            QPdfWriter writer(manual->path);
            writer.setPageSize(QPageSize(QSizeF(300, 600), QPageSize::Point)); // twice as high as wide
            writer.setPageMargins(QMarginsF());
            QPainter painter(&writer);
            painter.fillRect(painter.viewport(), Qt::blue);
        }
        const auto report = data.report(2);
        QList<ZRReportPrintView::Step> images;
        for (const auto &step : report->steps())
            if (step.kind == ZRReportPrintView::Step::Image)
                images << step;
        QCOMPARE(images.size(), 1);
        const QRectF box = images.first().box;
        QCOMPARE(box.height(), 150.0);
        QVERIFY2(qAbs(box.width() - 75) < 1, qPrintable(QString::number(box.width())));

        QImage page = kavlo::test::filledImage(Qt::white, report->geometry().paper.toSize(), QImage::Format_ARGB32);
        {
            QPainter painter(&page);
            report->drawPage(painter, images.first().page);
        }
        const QColor middle = page.pixelColor(box.center().toPoint());
        QVERIFY2(middle.blue() > 200 && middle.red() < 60, qPrintable(middle.name()));
    }

    // A document whose path names something that is not a file (a named pipe, a device, a
    // folder: a hand-edited data file) leaves its cell empty and the report is made. Reading a
    // named pipe waited for a writer that never came, so the report never ended.
    void aPathThatIsNoFileLeavesTheCellEmpty()
    {
        PhotoFixture data;
        data.document(data.camera, QStringLiteral("photo"), 0);
        auto pipe = data.document(data.camera, QStringLiteral("pipe"), 0);
        QFile::remove(pipe->path);
        QVERIFY(::mkfifo(QFile::encodeName(pipe->path).constData(), 0600) == 0);
        data.document(data.camera, QStringLiteral("device"), 0)->path = QStringLiteral("/dev/zero");
        data.document(data.camera, QStringLiteral("folder"), 0)->path = data.store->dataFolder();

        std::unique_ptr<PhotoReport> report;
        std::optional<QString> failure = QStringLiteral("not run");
        const QString path = kavlo::test::privateHome().path() + QStringLiteral("/pipe.pdf");
        std::unique_ptr<QThread> worker(QThread::create([&] {
            report = data.report(0);
            failure = zrreport::writePdf(*report, path, QStringLiteral("pipe"));
        }));
        worker->start();
        const bool ended = worker->wait(QDeadlineTimer(20000));
        if (!ended) {
            // Lets a reader waiting on the pipe go on, so the test can end.
            const int writer = ::open(QFile::encodeName(pipe->path).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
            worker->wait();
        }
        QVERIFY2(ended, "the report waited on the named pipe");
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
        QCOMPARE(blocksOf(*report, PhotoReport::Block::Cell).size(), 4);
        int images = 0;
        for (const auto &step : report->steps())
            images += step.kind == ZRReportPrintView::Step::Image;
        QCOMPARE(images, 1);
    }

    void emptyReportIsTheTitlePage()
    {
        PhotoFixture data;
        data.document(data.camera, QStringLiteral("photo"), 0);
        const auto report = data.report(3); // no receipts
        QCOMPARE(report->totalPages(), 1);
        QVERIFY(report->walk().isEmpty());
        const QString path = kavlo::test::privateHome().path() + QStringLiteral("/none.pdf");
        QVERIFY(!zrreport::writePdf(*report, path, QStringLiteral("none")).has_value());
        QPdfDocument document;
        QCOMPARE(document.load(path), QPdfDocument::Error::None);
        QCOMPARE(document.pageCount(), 1);
        QVERIFY(document.getAllText(0).text().contains(QStringLiteral("Page 1 of 1")));
        QVERIFY(document.getAllText(0).text().contains(QStringLiteral("Photo/Document Report")));
    }

    void madeFromTheKindTable()
    {
        PhotoFixture data;
        data.document(data.camera, QStringLiteral("photo"), 0);
        data.document(data.camera, QStringLiteral("receipt"), 2);
        ZRReportRequest request;
        request.kind = ZRReportKind::Photo;
        request.options.insert(QStringLiteral("documentType"), 3);
        QString error;
        auto view = zrreport::makePrintView(*data.store, request, &error);
        QVERIFY2(view, qPrintable(error));
        auto *photos = dynamic_cast<PhotoReport *>(view.get());
        QVERIFY(photos);
        QCOMPARE(photos->documentType(), ZRPhotoDocumentChoice::Receipts);
        QCOMPARE(shown(*photos), QStringList{"Camera/receipt"});
    }
};

KAVLO_TEST_PAINTING_MAIN(PhotoReportTest)

#include "tst_PhotoReport.moc"
