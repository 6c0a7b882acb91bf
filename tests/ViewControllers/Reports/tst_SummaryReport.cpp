// The summary report's pages: the blocks and their order, counts and values, and where the
// blocks fall on the pages.

#include "ReportFixture.h"
#include "TestSupport.h"
#include "ViewControllers/Reports/Print/SummaryReportPrintView.h"
#include "ViewControllers/Reports/Print/ZRReportKinds.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QtTest>

namespace {

// Checks the summary report from its input to its finished layout. Each report test fills a
// ReportFixture store, builds a report over it with an optional filter, and reads the result back:
// the printed words through bodyTexts(), the geometry through steps(), where a step is either a
// text in a box or a line. The same steps carry page numbers, so page breaks can be checked
// without printing. Most reports are constructed directly with the titles made here; the last test
// goes through zrreport::makePrintView, which supplies the titles itself.
ZRReportTitles summaryTitles()
{
    return reportTitles(QStringLiteral("Summary Report"));
}

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the test of the same name. Every test that needs data makes its own ReportFixture, so a
// changed price or an added location does not reach the next test.
class SummaryReportTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other tests. The expected strings depend on it: "$1,505" and "($15)"
    // hold for one locale's currency format only.
    void initTestCase() { setReportLocaleAndNow(); }

    // Blocks in plain character order (unspecified first, upper case before lower case), two
    // locations of one name as one block, counts per category and location, values by snapshot.
    void blocksCountsAndValues()
    {
        ReportFixture data;
        auto zurich = data.store->insertNewLocation(QStringLiteral("Zurich"), {}, {});
        auto attic = data.store->insertNewLocation(QStringLiteral("attic"), {}, {});
        // A location with this very name joins the block of items that have no location. U1's $2
        // is therefore expected under "(items with unspecified location)", beside the $7 row,
        // giving 2 items and $9.
        auto undefinedNamed = data.store->insertNewLocation(QStringLiteral("(undefined)"), {}, {});
        data.addItem(QStringLiteral("Z1"), zurich, data.office, 10);
        data.addItem(QStringLiteral("A1"), attic, nullptr, 1);
        data.addItem(QStringLiteral("U1"), undefinedNamed, data.kitchen, 2);
        for (int i = 0; i < 2; ++i)
            data.addItem(QStringLiteral("K"), data.cabin, data.kitchen, 1);

        SummaryReportPrintView report(*data.store, ZRReportPaper::Letter, summaryTitles(), {});
        // A block reads as its title with the item count, then a name and an amount for each room,
        // then the block's total. The five totals, 9 + 510 + 1505 + 10 + 1, make the 2035 checked
        // below. "attic" comes after "Zurich" because lower-case letters have higher character
        // codes, and "(" sorts before both.
        const QStringList expected{
            "(items with unspecified location) - 2 item(s)", "(not specified) - (1)", "$7", "Kitchen - (1)", "$2", "$9",
            "Home - 3 item(s)", "Kitchen - (1)", "$30", "Office - (2)", "$480", "$510",
            "Lake Cabin - 4 item(s)", "(not specified) - (1)", "$3", "Kitchen - (2)", "$2", "attic - (1)", "$1,500",
            "$1,505",
            "Zurich - 1 item(s)", "Office - (1)", "$10", "$10",
            "attic - 1 item(s)", "(not specified) - (1)", "$1", "$1"};
        QCOMPARE(bodyTexts(report), expected);
        QCOMPARE(report.totalValue(), 2035.0);
        QCOMPARE(report.titlePageTotal(), std::optional<QString>(QStringLiteral("$2,035")));
        // The title page counts as a page, so 2 means that all five blocks fit on one body page.
        QCOMPARE(report.totalPages(), 2);
    }

    // A name is printed as typed, also one that holds what looks like a place marker.
    void namesWithPercentSignsArePrintedAsTyped()
    {
        ReportFixture data;
        auto shelf = data.store->insertNewLocation(QStringLiteral("Shelf %2 (50%1 off)"), {}, {});
        // With chained QString::arg() calls, a marker inside an inserted name would be taken for
        // the next place to fill, and the count or another value would land inside the name.
        auto room = data.store->insertNewRoom(QStringLiteral("Room %1%2"), {});
        data.addItem(QStringLiteral("S1"), shelf, room, 4);
        ZRReportFilter filter;
        // The filter keeps the fixture's own items out, so the list below is the whole body of the
        // report.
        filter.locationID = shelf->ID;
        SummaryReportPrintView report(*data.store, ZRReportPaper::Letter, summaryTitles(), filter);
        QCOMPARE(bodyTexts(report),
                 (QStringList{"Shelf %2 (50%1 off) - 1 item(s)", "Room %1%2 - (1)", "$4", "$4"}));
    }

    // A name too long for its line is cut short, never the count after it.
    void longNamesKeepTheirCounts()
    {
        ReportFixture data;
        auto house = data.store->insertNewLocation(
            QStringLiteral("Grandmother's farmhouse at the end of the long lane behind the old mill"), {}, {});
        auto room = data.store->insertNewRoom(
            QStringLiteral("Workshop in the barn, shelves along the north wall, and the loft above it"), {});
        // Twelve items in one room give a count of two digits and just four texts: the title, the
        // row's name, its amount and the total.
        for (int i = 0; i < 12; ++i)
            data.addItem(QStringLiteral("Tool"), house, room, 1);
        ZRReportFilter filter;
        filter.locationID = house->ID;
        SummaryReportPrintView report(*data.store, ZRReportPaper::Letter, summaryTitles(), filter);
        const QStringList texts = bodyTexts(report);
        QCOMPARE(texts.size(), 4);
        QVERIFY2(texts[0].startsWith(QStringLiteral("Grandmother's farmhouse")) && texts[0].endsWith(QStringLiteral("\u2026 - 12 item(s)")),
                 qPrintable(texts[0]));
        QVERIFY2(texts[1].startsWith(QStringLiteral("Workshop in the barn")) && texts[1].endsWith(QStringLiteral("\u2026 - (12)")),
                 qPrintable(texts[1]));
        // Each fits its box, so the drawing does not cut it again.
        for (const auto &step : report.steps())
            if (step.kind == ZRReportPrintView::Step::Text)
                QVERIFY2(ZRReportPrintView::metrics(step.style).horizontalAdvance(step.text) <= step.box.width(),
                         qPrintable(step.text));
    }

    // An Arabic name is measured as it is drawn (shaped), so its cut leaves the count whole.
    void longArabicNamesKeepTheirCounts()
    {
        ReportFixture data;
        const QString word = QStringLiteral("\u0627\u0644\u0645\u0639\u064A\u0634\u0629 ");
        auto house = data.store->insertNewLocation(word.repeated(12), {}, {});
        for (int i = 0; i < 3; ++i)
            data.addItem(QStringLiteral("Tool"), house, data.office, 1);
        ZRReportFilter filter;
        filter.locationID = house->ID;
        SummaryReportPrintView report(*data.store, ZRReportPaper::Letter, summaryTitles(), filter);
        // The ellipsis stands inside the isolated name, and U+2069 closes the isolate before the
        // count. Without that close, the right-to-left run could reorder the digits and the dash
        // after it.
        const QStringList texts = bodyTexts(report);
        // The cut name is set apart (it is right-to-left), then its count.
        QVERIFY2(texts.value(0).endsWith(QStringLiteral("\u2026\u2069 - 3 item(s)")), qPrintable(texts.value(0)));
        for (const auto &step : report.steps())
            if (step.kind == ZRReportPrintView::Step::Text) {
                // The font is chosen for the text as well as the style, and measured on the
                // report's own measuring device, so the width compared is that of the shaped
                // Arabic text.
                const QFontMetricsF drawn(ZRReportPrintView::font(step.style, step.text),
                                          ZRReportPrintView::measuringDevice());
                QVERIFY2(drawn.horizontalAdvance(step.text) <= step.box.width(), qPrintable(step.text));
            }
    }

    // An amount wider than the value column (a dozen or more digits of dollars, or a currency
    // of small units) prints whole, reaching left over the row's free space; the category's
    // name beside it ends before it, and its count still shows.
    void wideAmountsPrintWhole_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("rowAmount");
        QTest::addColumn<QString>("totalAmount");
        // The paper goes into the table as an int and is cast back to ZRReportPaper in the test.
        for (const auto &[name, paper] : {std::pair{"letter", ZRReportPaper::Letter}, std::pair{"a4", ZRReportPaper::A4}}) {
            QTest::addRow("%s fits", name) << static_cast<int>(paper) << 1234.0 << QStringLiteral("$1,234")
                                          << QStringLiteral("$1,235");
            // Fifteen hundred trillion is still below 2^53, about 9.007 quadrillion, so a double
            // holds each whole dollar exactly and adding 1 really turns 266 into 267.
            QTest::addRow("%s quadrillions", name) << static_cast<int>(paper) << 1500000000000266.0
                                                   << QStringLiteral("$1,500,000,000,000,266")
                                                   << QStringLiteral("$1,500,000,000,000,267");
            QTest::addRow("%s negative", name) << static_cast<int>(paper) << -987654321987654.0
                                               << QStringLiteral("($987,654,321,987,654)")
                                               << QStringLiteral("($987,654,321,987,653)");
        }
    }
    void wideAmountsPrintWhole()
    {
        QFETCH(int, paper);
        QFETCH(double, price);
        QFETCH(QString, rowAmount);
        QFETCH(QString, totalAmount);
        ReportFixture data;
        auto house = data.store->insertNewLocation(QStringLiteral("Warehouse"), {}, {});
        auto room = data.store->insertNewRoom(QStringLiteral("Loading bay with the long shelves along the north wall"), {});
        auto other = data.store->insertNewRoom(QStringLiteral("Office"), {});
        data.addItem(QStringLiteral("Crate"), house, room, price);
        // This second row of $1 makes the total differ from the wide row: 1234 + 1 = 1235, and the
        // negative case ends in 653 instead of 654. Finding both strings thus proves that both
        // were printed whole.
        data.addItem(QStringLiteral("Stamp"), house, other, 1);
        ZRReportFilter filter;
        filter.locationID = house->ID;
        SummaryReportPrintView report(*data.store, static_cast<ZRReportPaper>(paper), summaryTitles(), filter);
        const QStringList texts = bodyTexts(report);
        QVERIFY2(texts.contains(rowAmount), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY2(texts.contains(totalAmount), qPrintable(texts.join(QLatin1Char('|'))));
        // "Loading bay" sorts before "Office", so text 1 is the name beside the wide amount.
        // value() gives an empty string when the index is out of range, so a short list fails the
        // check instead of asserting.
        QVERIFY2(texts.value(1).endsWith(QStringLiteral(" - (1)")), qPrintable(texts.value(1)));

        const double W = report.pageWidth();
        // Holds the box of the last text step, lines being skipped. When an amount comes up, this
        // is the name on its row, which the comparison of the y values confirms.
        QRectF previous;
        for (const auto &step : report.steps()) {
            if (step.kind != ZRReportPrintView::Step::Text)
                continue;
            const QFontMetricsF drawn(ZRReportPrintView::font(step.style, step.text), ZRReportPrintView::measuringDevice());
            const double width = drawn.horizontalAdvance(step.text);
            // Whole in its box, inside the page's margins.
            QVERIFY2(width <= step.box.width(), qPrintable(step.text));
            // The side margins are 15 wide; the 0.01 allows for floating-point rounding at the
            // right edge.
            QVERIFY2(step.box.left() >= 15 && step.box.right() <= W - 15 + 0.01, qPrintable(step.text));
            // A row's amount stands clear of its name.
            if (step.style == ZRReportStyle::RoomValueInfo) {
                QCOMPARE(previous.y(), step.box.y());
                // The amount is taken as set against the right edge of its box, so its ink starts
                // at right minus width. With a right edge of 500 and a width of 120, the name's
                // box must end at 380 or before.
                QVERIFY2(previous.right() <= step.box.right() - width, qPrintable(step.text));
            }
            previous = step.box;
        }
    }

    void nothingListedIsTheTitlePageWithZero()
    {
        ReportFixture data;
        ZRReportFilter filter;
        // An ID that matches no location leaves no blocks at all. The total is then a printed
        // "$0", not an empty optional, and the title page remains as the only page.
        filter.locationID = QStringLiteral("no-such-location");
        SummaryReportPrintView report(*data.store, ZRReportPaper::A4, summaryTitles(), filter);
        QCOMPARE(report.totalPages(), 1);
        QVERIFY(report.steps().isEmpty());
        QCOMPARE(report.titlePageTotal(), std::optional<QString>(QStringLiteral("$0")));
    }

    void negativeTotalsInParentheses()
    {
        ReportFixture data;
        ZRReportFilter filter;
        filter.roomID = data.office->ID;
        filter.locationID = data.home->ID;
        // The price is changed before the report is constructed. Home's Office row is $480 with
        // the fixture's prices and -$15 with the camera at 5, so the other item there counts for
        // -$20. The two filters apply together, which leaves Home's Kitchen row out.
        data.camera->purchasePrice = 5;
        SummaryReportPrintView report(*data.store, ZRReportPaper::Letter, summaryTitles(), filter);
        QCOMPARE(bodyTexts(report), (QStringList{"Home - 2 item(s)", "Office - (2)", "($15)", "($15)"}));
    }

    // Many blocks of varying size: no title is left at a page's foot without its first row, no
    // total opens a page apart from the rows it adds up, no text reaches into the footer band,
    // and the page count matches the body.
    void blocksAcrossPages_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("rowsPerLocation");
        // Different row counts change the height of a block, so page breaks fall at different
        // places within the blocks.
        for (int rows : {1, 2, 3, 5, 7}) {
            QTest::addRow("letter %d", rows) << static_cast<int>(ZRReportPaper::Letter) << rows;
            QTest::addRow("a4 %d", rows) << static_cast<int>(ZRReportPaper::A4) << rows;
        }
    }
    void blocksAcrossPages()
    {
        QFETCH(int, paper);
        QFETCH(int, rowsPerLocation);
        ReportFixture data;
        data.store->appData->assetscat.clear();
        QList<ZRM_RoomsPtr> rooms;
        for (int r = 0; r < rowsPerLocation; ++r)
            rooms << data.store->insertNewRoom(QStringLiteral("Room %1").arg(r), {});
        for (int l = 0; l < 30; ++l) {
            // The number is padded to two digits, as in "Place 07", so character order is also
            // number order.
            auto location = data.store->insertNewLocation(QStringLiteral("Place %1").arg(l, 2, 10, QLatin1Char('0')), {}, {});
            for (const auto &room : rooms)
                data.addItem(QStringLiteral("x"), location, room, 1);
        }
        SummaryReportPrintView report(*data.store, static_cast<ZRReportPaper>(paper), summaryTitles(), {});
        const int H = report.pageHeight();
        const auto &steps = report.steps();
        // Page of the latest row's name. It starts at -1, which no page has, so a total that came
        // before any row would fail.
        int rowPage = -1;
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const auto &step = steps[i];
            if (step.kind == ZRReportPrintView::Step::Text) {
                QVERIFY2(step.box.y() + 20 <= H, qPrintable(step.text));
                if (step.style == ZRReportStyle::RoomInfo)
                    rowPage = step.page;
                // A total must share the page of the last row above it; the rows before that one
                // may be on an earlier page.
                if (step.style == ZRReportStyle::LocationValueInfo)
                    QVERIFY2(step.page == rowPage,
                             qPrintable(QStringLiteral("a total opens page %1 alone").arg(step.page)));
                // One step lies between a title and its first row, hence i + 2. The bounds check
                // comes first because a title near the end of the list would otherwise index past
                // it.
                if (step.style == ZRReportStyle::LocationName) {
                    // The next text is the block's first row, on the same page.
                    QVERIFY(i + 2 < steps.size());
                    QCOMPARE(steps[i + 2].style, ZRReportStyle::RoomInfo);
                    QCOMPARE(steps[i + 2].page, step.page);
                }
            } else {
                QVERIFY(step.line.y1() >= 0);
                QVERIFY(step.line.y1() + 20 <= H);
            }
        }
        // More than two pages means at least two body pages after the title page, so every data
        // row does cross a page break.
        QVERIFY(report.totalPages() > 2);
        QCOMPARE(report.dryRunPages(), report.totalPages());
        // Step pages count from 0, so the last step sits on page totalPages() - 1 and no empty
        // page follows it.
        QCOMPARE(steps.last().page, report.totalPages() - 1);
    }

    void madeFromTheKindTable()
    {
        ReportFixture data;
        ZRReportRequest request;
        request.kind = ZRReportKind::Summary;
        request.filter.tagID = data.insured->ID;
        QString error;
        auto view = zrreport::makePrintView(*data.store, request, &error);
        // The pointer is checked before its first use, and a failure prints the text the factory
        // left in error.
        QVERIFY2(view, qPrintable(error));
        // The kind in the request must select this class, and the subtitle must come from the
        // factory, since the request here sets no titles.
        QVERIFY(dynamic_cast<SummaryReportPrintView *>(view.get()));
        QCOMPARE(view->titles().subTitle, QStringLiteral("Summary Report"));
        QCOMPARE(view->titlePageTotal(), std::optional<QString>(QStringLiteral("$530")));
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in this source
// file instead of a header.
KAVLO_TEST_PAINTING_MAIN(SummaryReportTest)

#include "tst_SummaryReport.moc"
