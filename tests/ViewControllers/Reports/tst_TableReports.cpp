// The numbered table reports: the warranty report (which warranties it lists, in what order,
// with which texts, totals and pages) and the generic item list with its table definition.

#include "Model/ZRClock.h"
#include "Model/ZRDateUtilities.h"
#include "ReportFixture.h"
#include "ReportPageImage.h"
#include "TestSupport.h"
#include "ViewControllers/Reports/Print/GenericListReport.h"
#include "ViewControllers/Reports/Print/WarrantyReportPrintView.h"
#include "ViewControllers/Reports/Print/ZRReportKinds.h"
#include "ViewControllers/Reports/Print/ZRReportWriter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QScopeGuard>
#include <QtTest>

Q_DECLARE_METATYPE(ZRTableReportColumns)

namespace {

const QDateTime kNow = zrdate::dateWithYear(2026, 3, 5, 12, 0);

ZRReportTitles warrantyTitles()
{
    return reportTitles(QStringLiteral("Warranty Report"), QStringLiteral("For the insurer"));
}

ZRTableReportColumns allColumns(bool value = true)
{
    return {true, true, true, value};
}

// The fixture's items with warranties: running, ended, ending today, without a term or a
// purchase date.
struct WarrantyFixture : ReportFixture
{
    QV_InventoryItemPtr lens, radio;

    WarrantyFixture()
    {
        const auto bought = [](const QV_InventoryItemPtr &item, const QDateTime &when, const ZRNumber &term) {
            item->purchaseTS = when;
            item->warrantyTerm = term;
        };
        bought(camera, zrdate::dateWithYear(2025, 1, 10), 24);      // valid until Jan 10, 2027
        bought(desk, zrdate::dateWithYear(2025, 6, 1), 0);          // no term
        bought(kettle, zrdate::dateWithYear(2025, 6, 1), -6);       // no term
        stray->purchaseTS = zrdate::dateWithYear(2025, 6, 1);       // term absent
        bought(boat, zrdate::dateWithYear(2026, 1, 31), 1);         // ended Feb 28, 2026
        bought(mug, QDateTime(), 12);                               // no purchase date: ended
        lens = addItem(QStringLiteral("Lens"), home, office, 0.4);
        bought(lens, zrdate::dateWithYear(2026, 2, 5, 9, 30), 1);   // ends today, Mar 05, 2026
        radio = addItem(QStringLiteral("radio"), cabin, kitchen, 80);
        bought(radio, zrdate::dateWithYear(2026, 1, 5), 3.9);       // 3 months: Apr 05, 2026
        camera->warrantyIssuer = QStringLiteral("Optica");
        camera->warrantyContract = QStringLiteral("Gold-7");
    }

    std::unique_ptr<WarrantyReportPrintView> report(bool expired, int sortBy = 0, bool ascending = true,
                                                    const ZRReportFilter &filter = {},
                                                    const ZRTableReportColumns &columns = allColumns())
    {
        ZRWarrantyReportOptions options;
        options.includeExpired = expired;
        options.firstSortBy = ZRReportSortBy(sortBy);
        options.isAscending = ascending;
        options.columns = columns;
        return std::make_unique<WarrantyReportPrintView>(*store, ZRReportPaper::Letter, warrantyTitles(), filter,
                                                         options);
    }
};

QStringList names(const QList<QV_InventoryItemExPtr> &records)
{
    return kavlo::test::textsOf(records, &QV_InventoryItemEx::Name);
}

QString pdfText(const ZRReportPrintView &view, const QString &name, int *pageCount = nullptr)
{
    const QString path = kavlo::test::privateHome().path() + QLatin1Char('/') + name;
    if (zrreport::writePdf(view, path, name))
        return QString();
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None)
        return QString();
    if (pageCount)
        *pageCount = document.pageCount();
    QStringList pages;
    for (int page = 0; page < document.pageCount(); ++page)
        pages << document.getAllText(page).text();
    return pages.join(QStringLiteral("\n<page>\n"));
}

} // namespace

class TableReportsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setReportLocaleAndNow(kNow); }
    void cleanupTestCase() { ZRClock::reset(); }

    void warrantiesListed_data()
    {
        QTest::addColumn<bool>("expired");
        QTest::addColumn<int>("sortBy");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QString>("locationFilter");
        QTest::addColumn<QStringList>("expected");
        // Never listed: a term of 0 (Desk), a negative term (Kettle), no term (Stray).
        QTest::newRow("valid by name") << false << 0 << true << QString() << QStringList{"Camera", "radio"};
        QTest::newRow("expired by name") << true << 0 << true << QString() << QStringList{"Boat", "Lens", "Mug"};
        QTest::newRow("expired by name, descending") << true << 0 << false << QString()
                                                     << QStringList{"Mug", "Lens", "Boat"};
        QTest::newRow("expired by location") << true << 1 << true << QString() << QStringList{"Lens", "Boat", "Mug"};
        // Rows without the sort name come last either way.
        QTest::newRow("expired by category, descending") << true << 2 << false << QString()
                                                         << QStringList{"Lens", "Boat", "Mug"};
        QTest::newRow("expired at the cabin") << true << 0 << true << QStringLiteral("cabin")
                                              << QStringList{"Boat", "Mug"};
    }
    void warrantiesListed()
    {
        QFETCH(bool, expired);
        QFETCH(int, sortBy);
        QFETCH(bool, ascending);
        QFETCH(QString, locationFilter);
        QFETCH(QStringList, expected);
        WarrantyFixture data;
        ZRReportFilter filter;
        if (!locationFilter.isEmpty()) {
            filter.locationID = data.cabin->ID;
            filter.locationName = data.cabin->name;
        }
        const auto report = data.report(expired, sortBy, ascending, filter);
        QCOMPARE(names(report->records()), expected);
        for (const auto &record : report->records())
            QCOMPARE(record->expired, expired);
        QCOMPARE(report->titles().subTitle,
                 expired ? QStringLiteral("Warranty Report - expired warranty") : QStringLiteral("Warranty Report - valid warranty"));
    }

    void rowTexts()
    {
        WarrantyFixture data;
        data.boat->quantity = 2;
        data.boat->Name = QString(71, QLatin1Char('b'));
        data.mug->quantity = 1;
        const auto expired = data.report(true);
        QStringList values, places, names;
        for (const auto &row : expired->rows()) {
            values << row.valueText;
            places << row.place;
            names << row.name;
        }
        // The lake cabin's attic, the 31 January purchase ending on the last day of February; the
        // lens ends today; the mug has no purchase date, so no expiry date.
        QCOMPARE(names, (QStringList{QString(70, QLatin1Char('b')) + " ... (x2)", "Lens", "Mug"}));
        QCOMPARE(values, (QStringList{"Feb 28, 2026", "Mar 05, 2026", ""}));
        QCOMPARE(places, (QStringList{"attic @ Lake Cabin", "Office @ Home", "Lake Cabin"}));
        // No issuer and no contract: only the hyphen, and no rule under the name.
        QCOMPARE(expired->rows().constFirst().detail, QStringLiteral("-"));
        QVERIFY(!expired->rows().constFirst().detailRule);

        const auto valid = data.report(false);
        QCOMPARE(valid->rows().constFirst().detail, QStringLiteral("Optica-Gold-7"));
        QVERIFY(valid->rows().constFirst().detailRule);
        QCOMPARE(valid->rows().constFirst().serialNumber, QStringLiteral("SN-CAM-1"));

        QV_InventoryItem item;
        item.Name = QString(70, QLatin1Char('n'));
        QCOMPARE(WarrantyReportPrintView::shownName(item), item.Name);
        item.warrantyIssuer = QString(141, QLatin1Char('w'));
        QCOMPARE(WarrantyReportPrintView::warrantyText(item), QString(140, QLatin1Char('w')) + " ...");
        // A cut never leaves half a character: an emoji (two UTF-16 units) or a letter with its
        // accent that the 70th (140th) unit falls in is kept whole.
        const QString camera = QString::fromUtf8("\xF0\x9F\x93\xB7");
        item.Name = QString(69, QLatin1Char('n')) + camera + QStringLiteral("tail");
        QCOMPARE(WarrantyReportPrintView::shownName(item), QString(69, QLatin1Char('n')) + camera + " ...");
        item.warrantyIssuer = QString(138, QLatin1Char('w')) + QStringLiteral("e\u0301x");
        QCOMPARE(WarrantyReportPrintView::warrantyText(item),
                 QString(138, QLatin1Char('w')) + QStringLiteral("e\u0301 ..."));
    }

    // The total adds the listed items' values above 0.5: a value of 0.5 or less, a negative one
    // and none at all are left out, though their rows are listed.
    void totalOfTheListedValues_data()
    {
        QTest::addColumn<double>("lens"); // NaN: none
        QTest::addColumn<double>("mug");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("text");
        // Boat: -20 as bought, valued at 1500 in the snapshot.
        QTest::newRow("0.4 and negative") << 0.4 << -3.0 << 1500.0 << "$1,500";
        QTest::newRow("0.5 and none") << 0.5 << qQNaN() << 1500.0 << "$1,500";
        QTest::newRow("just above 0.5") << 0.51 << 2.0 << 1502.51 << "$1,503";
    }
    void totalOfTheListedValues()
    {
        QFETCH(double, lens);
        QFETCH(double, mug);
        QFETCH(double, total);
        QFETCH(QString, text);
        WarrantyFixture data;
        data.boat->purchasePrice = -20;
        const auto number = [](double value) { return qIsNaN(value) ? ZRNumber() : ZRNumber(value); };
        data.lens->purchasePrice = number(lens);
        data.mug->purchasePrice = number(mug);
        const auto expired = data.report(true);
        QCOMPARE(names(expired->records()), (QStringList{"Boat", "Lens", "Mug"}));
        QCOMPARE(expired->total(), total);
        QCOMPARE(expired->totalText(), text);
        const QString written = pdfText(*expired, QStringLiteral("total.pdf"));
        QVERIFY2(written.contains(QStringLiteral("Total value:")) && written.contains(text), qPrintable(written));
    }

    // A total wider than the value column (twelve digits of dollars; as many as rupiah or dong
    // reach with nine) is printed whole, and "Total value:" still stands clear before it, with
    // every column choice.
    void longTotalIsWholeBesideItsLabel_data()
    {
        QTest::addColumn<ZRTableReportColumns>("columns");
        QTest::newRow("all") << allColumns();
        QTest::newRow("no third column") << ZRTableReportColumns{false, false, false, true};
    }
    void longTotalIsWholeBesideItsLabel()
    {
        QFETCH(ZRTableReportColumns, columns);
        WarrantyFixture data;
        data.camera->purchasePrice = 123456789012.0;
        data.lens->purchasePrice = 0;
        data.radio->purchasePrice = 0;
        const auto report = data.report(false, 0, true, {}, columns);
        const QString amount = QStringLiteral("$123,456,789,012");
        QCOMPARE(report->totalText(), amount);
        const QString path = kavlo::test::privateHome().path() + QStringLiteral("/long-total.pdf");
        QVERIFY(!zrreport::writePdf(*report, path, QStringLiteral("long total")));
        QPdfDocument document;
        QCOMPARE(document.load(path), QPdfDocument::Error::None);
        const QString text = document.getAllText(0).text();
        QVERIFY2(text.contains(amount) && !text.contains(QChar(0x2026)), qPrintable(text));
        const auto boxOf = [&](const QString &part) {
            return document.getSelectionAtIndex(0, static_cast<int>(text.indexOf(part)), static_cast<int>(part.size()))
                .boundingRectangle();
        };
        const QRectF label = boxOf(QStringLiteral("Total value:"));
        const QRectF total = boxOf(amount);
        QVERIFY2(label.right() < total.left(), qPrintable(QStringLiteral("%1 %2").arg(label.right()).arg(total.left())));
        QVERIFY(label.left() >= 0);
        QVERIFY(total.right() <= document.pagePointSize(0).width());
    }

    // A custom title too long for its corner shows in whole lines above the filter line that runs
    // under it, or without a filter above the rule: never over them, nor a line cut in half.
    void longCustomTitleStaysAboveTheFilterLineAndTheRule_data()
    {
        QTest::addColumn<bool>("filtered");
        QTest::newRow("long filter line") << true;
        QTest::newRow("no filter") << false;
    }
    void longCustomTitleStaysAboveTheFilterLineAndTheRule()
    {
        QFETCH(bool, filtered);
        WarrantyFixture data;
        data.home->name = QStringLiteral("Holiday house by the lake, with the boat shed and the garden");
        ZRReportFilter filter;
        if (filtered) {
            filter.locationID = data.home->ID;
            filter.locationName = data.home->name;
        }
        const auto page = [&](const QString &customTitle) {
            ZRWarrantyReportOptions options;
            options.columns = allColumns();
            const WarrantyReportPrintView report(*data.store, ZRReportPaper::Letter,
                                                 reportTitles(QStringLiteral("Warranty Report"), customTitle), filter,
                                                 options);
            return renderPage(report, 0);
        };
        const QImage without = page(QString());
        const QImage with = page(QStringLiteral("Every appliance of the kitchen, the laundry and the workshop, with the "
                                                "receipts kept in the blue folder, for the renewal of the home insurance "
                                                "policy next spring and for the claim after the storm"));
        const int W = without.width();
        const auto inked = [](const QImage &image, int y, int x0, int x1) {
            int count = 0;
            for (int x = x0; x < x1; ++x)
                count += image.pixel(x, y) != qRgb(255, 255, 255);
            return count;
        };
        int rule = 0; // the title rule: the first row inked across the page
        while (rule < without.height() && inked(without, rule, 0, W) < W * 9 / 10)
            ++rule;
        QVERIFY(rule < 150);
        // What lies under the custom title's corner: the filter line's first inked row there, or the rule.
        int under = 0;
        while (under < rule && inked(without, under, W / 2 + 8, W) == 0)
            ++under;
        QCOMPARE(under < rule, filtered);
        int lowest = -1; // the custom title's lowest row of ink
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < W; ++x)
                if (with.pixel(x, y) != without.pixel(x, y))
                    lowest = y;
        QVERIFY(lowest > 20); // more than a line of it shows
        QVERIFY2(lowest < under, qPrintable(QStringLiteral("%1 >= %2").arg(lowest).arg(under)));
    }

    // The filter line stands under the subtitle, clear of its descenders ("y" of "warranty"), and
    // above the rule.
    void filterLineStandsBetweenTheSubtitleAndTheRule()
    {
        WarrantyFixture data;
        ZRReportFilter filter;
        filter.locationID = data.home->ID;
        filter.locationName = QStringLiteral("Home (Hyde Park, upper floor)");
        const auto page = [&](const ZRReportFilter &shown) {
            ZRWarrantyReportOptions options;
            options.columns = allColumns();
            const WarrantyReportPrintView report(*data.store, ZRReportPaper::Letter,
                                                 reportTitles(QStringLiteral("Warranty Report")), shown, options);
            return renderPage(report, 0);
        };
        const QImage without = page(ZRReportFilter());
        const QImage with = page(filter);
        const int W = without.width();
        const auto inked = [&](const QImage &image, int y) {
            int count = 0;
            for (int x = 0; x < W; ++x)
                count += image.pixel(x, y) != qRgb(255, 255, 255);
            return count;
        };
        int rule = 0; // the first row inked across the page
        while (rule < without.height() && inked(without, rule) < W * 9 / 10)
            ++rule;
        int subtitleBottom = rule - 1; // the subtitle's lowest inked row
        while (subtitleBottom > 0 && inked(without, subtitleBottom) == 0)
            --subtitleBottom;
        int first = -1, last = -1; // the filter line's rows (the rows of the table below differ too)
        for (int y = 0; y < rule + 10; ++y)
            for (int x = 0; x < W; ++x)
                if (with.pixel(x, y) != without.pixel(x, y)) {
                    if (first < 0)
                        first = y;
                    last = y;
                    break;
                }
        QVERIFY(first >= 0);
        QVERIFY2(first > subtitleBottom, qPrintable(QStringLiteral("%1 <= %2").arg(first).arg(subtitleBottom)));
        QVERIFY2(last < rule, qPrintable(QStringLiteral("%1 >= %2").arg(last).arg(rule)));
    }

    // A filter line too long for the page (a long location name, then the tag) ends with an
    // ellipsis, so it does not read as the whole of the filters with the tag left out.
    void longFilterLineShowsItIsCut()
    {
        WarrantyFixture data;
        ZRReportFilter filter;
        filter.locationID = data.home->ID;
        filter.locationName = QStringLiteral("Holiday house by the lake with the boat shed, the garden and the "
                                             "workshop in the barn across the road");
        filter.tagID = data.insured->ID;
        filter.tagName = data.insured->name;
        ZRWarrantyReportOptions options;
        options.columns = allColumns();
        const WarrantyReportPrintView report(*data.store, ZRReportPaper::Letter,
                                             reportTitles(QStringLiteral("Warranty Report")), filter, options);
        const QString firstPage = pdfText(report, QStringLiteral("long-filter.pdf")).split(QStringLiteral("\n<page>\n")).first();
        QVERIFY2(firstPage.contains(QStringLiteral("(Holiday house by the lake")), qPrintable(firstPage));
        QVERIFY2(firstPage.contains(QChar(0x2026)), qPrintable(firstPage));
    }

    // The table's one-line cells keep the words of a text with a line break apart.
    void lineBreaksInCellsKeepTheWordsApart()
    {
        WarrantyFixture data;
        data.boat->serialNumber = QStringLiteral("SN\n42");
        data.attic->name = QStringLiteral("Roof\r\nspace");
        const auto expired = data.report(true);
        const QString text = pdfText(*expired, QStringLiteral("breaks.pdf"));
        for (const char *present : {"SN 42", "Roof space @ Lake Cabin"})
            QVERIFY2(text.contains(QLatin1String(present)), qPrintable(QString::fromLatin1(present) + " in " + text));
    }

    void columnWidths_data()
    {
        QTest::addColumn<ZRTableReportColumns>("columns");
        QTest::addColumn<double>("nameWidth");
        QTest::addColumn<double>("valueX");
        QTest::newRow("all") << allColumns() << 200.0 << 45 + 200 + 5 + 210 + 5.0;
        QTest::newRow("serial number only") << ZRTableReportColumns{false, false, true, true} << 200.0 << 465.0;
        QTest::newRow("no value") << allColumns(false) << 290.0 << 45 + 290 + 5 + 210 + 5.0;
        QTest::newRow("no third column") << ZRTableReportColumns{false, false, false, true} << 410.0 << 460.0;
        QTest::newRow("name alone") << ZRTableReportColumns{} << 500.0 << 550.0;
    }
    void columnWidths()
    {
        QFETCH(ZRTableReportColumns, columns);
        QFETCH(double, nameWidth);
        QFETCH(double, valueX);
        WarrantyFixture data;
        const auto report = data.report(false, 0, true, {}, columns);
        QCOMPARE(report->nameWidth(), nameWidth);
        QCOMPARE(report->valueColumnX(), valueX);
        // "Total value:" is right-aligned in 210 points and ends where the value column begins.
        QCOMPARE(report->totalLabelX() + 210, valueX - (report->thirdColumnShown() ? 5 : 0));
        QCOMPARE(report->totalPosition().has_value(), columns.includeValue);
    }

    // Rows move to a new page when their line plus R + 20 would pass the page, the numbers run on,
    // and the footers count exactly the pages the rows and the total line use: for every row
    // count around the page ends, also where the total line only just fits.
    void pagesCountWhatIsDrawn()
    {
        WarrantyFixture data;
        for (int i = 0; i < 45; ++i) {
            auto item = data.addItem(QStringLiteral("Item %1").arg(i, 2, 10, QLatin1Char('0')), data.home, data.office, 1);
            item->purchaseTS = zrdate::dateWithYear(2026, 1, 1);
            item->warrantyTerm = 60;
        }
        const int H = 722;
        for (int keep = 0; keep <= 47; ++keep) {
            ZRReportFilter filter;
            // Narrow the list to `keep` rows by a tag given to the first ones.
            auto tag = data.store->insertNewTag(QStringLiteral("Keep %1").arg(keep), {}, QStringLiteral("RED"));
            int tagged = 0;
            for (const auto &item : data.store->appData->assetscat)
                if (tagged < keep && item->warrantyTerm.toDouble() >= 1 && item->purchaseTS.isValid()
                    && zrreport::warrantyExpiry(*item) > kNow) {
                    item->tags.append(tag->ID);
                    ++tagged;
                }
            filter.tagID = tag->ID;
            const auto report = data.report(false, 0, true, filter);
            QCOMPARE(report->rows().size(), tagged);
            const double R = report->rowHeight();
            int lastPage = 0;
            for (qsizetype i = 0; i < report->rowPositions().size(); ++i) {
                const auto position = report->rowPositions()[i];
                QVERIFY2(position.y + R + 20 <= H, qPrintable(QString::number(i)));
                if (i > 0 && position.page != report->rowPositions()[i - 1].page) {
                    QCOMPARE(position.page, report->rowPositions()[i - 1].page + 1);
                    QCOMPARE(position.y, report->laterRowY());
                }
                lastPage = position.page;
            }
            QVERIFY(report->totalPosition().has_value());
            QVERIFY(report->totalPosition()->y + R + 20 <= H);
            lastPage = std::max(lastPage, report->totalPosition()->page);
            QCOMPARE(report->totalPages(), lastPage + 1);
        }
        // And in the file: the second page continues the numbering; the last page holds the
        // total, and the footers count the pages there are.
        ZRReportFilter none;
        const auto report = data.report(false, 0, true, none);
        QVERIFY(report->totalPages() >= 3);
        int pageCount = 0;
        const QString text = pdfText(*report, QStringLiteral("pages.pdf"), &pageCount);
        QCOMPARE(pageCount, report->totalPages());
        const QStringList pages = text.split(QStringLiteral("\n<page>\n"));
        const int firstOnPage2 = static_cast<int>(std::count_if(report->rowPositions().begin(), report->rowPositions().end(),
                                                                [](const auto &p) { return p.page == 0; })) + 1;
        QVERIFY2(pages[1].contains(QRegularExpression(QStringLiteral("(^|\\s)%1(\\s|$)").arg(firstOnPage2))),
                 qPrintable(pages[1]));
        QVERIFY2(pages[1].contains(QStringLiteral("Item name, warranty information")), "the header repeats");
        QVERIFY(pages.last().contains(QStringLiteral("Total value:")));
        for (int p = 0; p < pageCount; ++p)
            QVERIFY2(pages[p].contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pageCount)), qPrintable(pages[p]));
    }

    // A four-digit row number is printed whole, not cut with an ellipsis ("10…").
    void rowNumbersOfThousandsAreWhole()
    {
        WarrantyFixture data;
        for (int i = 0; i < 1000; ++i) {
            auto item = data.addItem(QStringLiteral("Widget"), data.home, data.office, 2);
            item->purchaseTS = zrdate::dateWithYear(2026, 1, 1);
            item->warrantyTerm = 60;
        }
        const auto report = data.report(false, 0, true, {}, ZRTableReportColumns());
        QVERIFY(report->rows().size() >= 1000);
        const QString lastPage = pdfText(*report, QStringLiteral("thousand.pdf")).split(QStringLiteral("\n<page>\n")).last();
        QVERIFY2(lastPage.contains(QRegularExpression(QStringLiteral("(^|\\s)1000(\\s|$)"))), qPrintable(lastPage));
        QVERIFY2(!lastPage.contains(QStringLiteral("10\u2026")), qPrintable(lastPage));
    }

    void emptyReportIsOnePage()
    {
        ReportFixture data; // no item has a warranty
        ZRWarrantyReportOptions options;
        options.columns = allColumns();
        WarrantyReportPrintView report(*data.store, ZRReportPaper::A4, warrantyTitles(), {}, options);
        QCOMPARE(report.totalPages(), 1);
        QVERIFY(report.rows().isEmpty());
        QCOMPARE(report.totalText(), QStringLiteral("$0"));
        const QString text = pdfText(report, QStringLiteral("empty.pdf"));
        for (const char *expected : {"Kavlo Report", "Warranty Report - valid warranty", "Expire date",
                                        "Total value:", "$0", "Page 1 of 1"})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
    }

    // A subtitle too wide for the page is cut with "...", never with a ")" that closes nothing,
    // and never leaves a "(" open.
    void cutSubtitle_data()
    {
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fits") << "Warranty Report - valid warranty" << 566.0 << "Warranty Report - valid warranty";
        QTest::newRow("no parenthesis") << "Warranty Report - valid warranty" << 120.0 << "";
        QTest::newRow("opened and cut") << "Report (the lake cabin and the boat house) - valid warranty" << 150.0
                                        << "Report...";
    }
    void cutSubtitle()
    {
        QFETCH(QString, subtitle);
        QFETCH(double, width);
        QFETCH(QString, expected);
        const QString cut =
            ZRTableReportPrintView::cutSubtitle(subtitle, ZRReportPrintView::font(ZRReportStyle::ListSubtitle), width);
        if (!expected.isEmpty())
            QCOMPARE(cut, expected);
        if (cut != subtitle) {
            QVERIFY2(cut.endsWith(QStringLiteral("...")) && cut.size() < subtitle.size(), qPrintable(cut));
            QCOMPARE(cut.count(QLatin1Char('(')), cut.count(QLatin1Char(')')));
        }
    }

    void madeFromTheKindTable()
    {
        WarrantyFixture data;
        ZRReportRequest request;
        request.kind = ZRReportKind::Warranty;
        request.options.insert(QStringLiteral("includeExpired"), true);
        request.options.insert(QStringLiteral("includeSN"), false);
        request.options.insert(QStringLiteral("includeLocation"), false);
        request.options.insert(QStringLiteral("includeRoom"), false);
        request.options.insert(QStringLiteral("firstSortBy"), 0);
        request.options.insert(QStringLiteral("isAscending"), false);
        QString error;
        auto view = zrreport::makePrintView(*data.store, request, &error);
        QVERIFY2(view, qPrintable(error));
        auto *warranty = dynamic_cast<WarrantyReportPrintView *>(view.get());
        QVERIFY(warranty);
        QCOMPARE(names(warranty->records()), (QStringList{"Mug", "Lens", "Boat"}));
        QCOMPARE(warranty->nameWidth(), 410.0);
        QCOMPARE(warranty->titles().subTitle, QStringLiteral("Warranty Report - expired warranty"));
    }

    void genericListRows()
    {
        ReportFixture data;
        data.mug->purchasePrice = 0.5;
        data.stray->Name = QStringLiteral("stray");
        data.camera->quantity = 4;
        ZRReportFilter filter;
        filter.collectionID = QStringLiteral("ignored");
        filter.collectionName = QStringLiteral("Cameras");
        GenericListReport all(*data.store, ZRReportPaper::Letter, warrantyTitles(), filter, ZRReportSortByName, allColumns());
        // Sorted by name; no collection filter; the name uncut and without the quantity.
        QCOMPARE(names(all.records()), (QStringList{"Boat", "Camera", "Desk", "Kettle", "Mug", "stray"}));
        QStringList values;
        for (const auto &row : all.rows())
            values << row.valueText;
        // Values of 0.5 or less (and negative ones) show nothing and add nothing.
        QCOMPARE(values, (QStringList{"$1,500", "$500", "", "$30", "", "$7"}));
        QCOMPARE(all.total(), 1500 + 500 + 30 + 7.0);
        QCOMPARE(all.rows()[1].name, QStringLiteral("Camera"));
        QCOMPARE(all.titles().subTitle, QStringLiteral("Warranty Report"));
        QVERIFY(all.filterNames().isNull());

        ZRReportFilter narrow;
        narrow.locationID = data.home->ID;
        narrow.tagID = data.insured->ID;
        GenericListReport insured(*data.store, ZRReportPaper::Letter, warrantyTitles(), narrow, ZRReportSortByLocation,
                                   ZRTableReportColumns{});
        QCOMPARE(names(insured.records()), QStringList{"Camera"});
        QCOMPARE(insured.nameWidth(), 500.0);
        QVERIFY(!insured.totalPosition().has_value());
    }

    // A value cell wider than the 90-point value column is printed whole: the column widens to the
    // left into the column before it, and its right edge stays. Catalan abbreviates December as
    // "de des.", which with the day and the year passes 90 points; a 12-digit amount does too.
    void valueCellsWiderThanTheColumnArePrintedWhole()
    {
        {
            QLocale::setDefault(QLocale(QLocale::Catalan, QLocale::Spain));
            const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
            WarrantyFixture data;
            auto gift = data.addItem(QStringLiteral("Gift"), data.home, data.office, 10);
            gift->purchaseTS = zrdate::dateWithYear(2025, 12, 24);
            gift->warrantyTerm = 12; // until Dec 24, 2026
            for (const ZRTableReportColumns &columns : {allColumns(), ZRTableReportColumns{false, false, false, true}}) {
                const auto report = data.report(false, 0, true, {}, columns);
                const QString date = QLocale().toString(QDate(2026, 12, 24), QStringLiteral("MMM dd, yyyy"));
                QVERIFY2(ZRReportPrintView::wholeWidth(date, ZRReportStyle::ListRowRight) > 90, qPrintable(date));
                QVERIFY(report->valueColumnWidth() > 90);
                QCOMPARE(report->valueColumnX() + report->valueColumnWidth(), columns.includeLocation ? 555.0 : 550.0);
                const QString text = pdfText(*report, QStringLiteral("catalan.pdf"));
                QVERIFY2(text.contains(date), qPrintable(text));
                QVERIFY2(!text.contains(QChar(0x2026)), qPrintable(text));
                if (columns.includeLocation)
                    QVERIFY2(text.contains(QStringLiteral("Office @ Home")), qPrintable(text));
            }
        }
        ReportStore data;
        data.addItem(QStringLiteral("Estate"), nullptr, nullptr, 888888888888.0);
        GenericListReport report(*data.store, ZRReportPaper::A4, warrantyTitles(), {}, ZRReportSortByName, allColumns());
        const QString text = pdfText(report, QStringLiteral("amount.pdf"));
        QVERIFY2(text.contains(QStringLiteral("$888,888,888,888")), qPrintable(text));
        QVERIFY2(!text.contains(QChar(0x2026)), qPrintable(text));
    }

    // The value cells print whole units; the total is the sum of what they print, so a reader who
    // adds up the column gets the total ($2 + $2 + $2 + $2, not the $7 of 1.50 × 3 + 2.50).
    void genericListTotalAddsUpItsCells()
    {
        ReportStore data;
        for (double price : {1.5, 1.5, 1.5, 2.5, 0.5})
            data.addItem(QStringLiteral("Cup"), nullptr, nullptr, price);
        GenericListReport report(*data.store, ZRReportPaper::Letter, warrantyTitles(), {}, ZRReportSortByName,
                                 ZRTableReportColumns{false, false, false, true});
        QStringList cells;
        for (const auto &row : report.rows())
            cells << row.valueText;
        QCOMPARE(cells, (QStringList{"$2", "$2", "$2", "$2", ""}));
        QCOMPARE(report.totalText(), QStringLiteral("$8"));
        const QString text = pdfText(report, QStringLiteral("cells.pdf"));
        QVERIFY2(text.contains(QStringLiteral("$8")), qPrintable(text));
    }

    void genericListPages()
    {
        ReportFixture data;
        data.desk->Name = QStringLiteral("A desk with a name so long that it cannot possibly fit on two lines of the "
                                         "name column however the words are wrapped, ending in zebra");
        for (int i = 0; i < 40; ++i)
            data.addItem(QStringLiteral("Spare %1").arg(i, 2, 10, QLatin1Char('0')), data.home, data.office, 2);
        GenericListReport report(*data.store, ZRReportPaper::Letter, warrantyTitles(), {}, ZRReportSortByName, allColumns());
        QVERIFY(report.totalPages() >= 2);
        int pageCount = 0;
        const QString text = pdfText(report, QStringLiteral("generic.pdf"), &pageCount);
        QCOMPARE(pageCount, report.totalPages());
        QVERIFY2(text.contains(QStringLiteral("Page %1 of %1").arg(pageCount)), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("A desk with a name")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("zebra")), "the name is cut at the end of its two lines");
        QVERIFY2(text.contains(QChar(0x2026)), "with an ellipsis");
        QVERIFY(!text.contains(QStringLiteral("Applied filters")));
    }

    void genericListTableDefinition()
    {
        ReportFixture data;
        GenericListReport report(*data.store, ZRReportPaper::A4, warrantyTitles(), {}, ZRReportSortByName, allColumns());
        const PDFReportTableDefinitionPtr table = report.rTable();
        QVERIFY(table);
        QCOMPARE(table->RowSeparatorLineThickness(), 0.1);
        QVERIFY(!table->RowSeparatorLineColor().isValid());
        QVERIFY(!table->HasSummaryLine());
        QCOMPARE(table->Width(), 0.0);
        QStringList columnNames;
        for (const auto &column : table->Columns()) {
            columnNames << column->Name();
            QCOMPARE(column->ColumnType(), 1u);
            QCOMPARE(column->Width(), 0.0);
            QVERIFY(!column->Hidden());
            QCOMPARE(column->NumberOfLines(), 1);
            QCOMPARE(column->FgColor(), QColor(Qt::red));
            QVERIFY(!column->BgColor().isValid());
            QCOMPARE(column->NumFractionDigits(), 0);
        }
        QCOMPARE(columnNames, (QStringList{"Item name", "Location, Category, SN", "Value"}));
        auto replaced = std::make_shared<PDFReportTableDefinition>();
        replaced->setLeftMargin(18);
        report.setRTable(replaced);
        QCOMPARE(report.rTable()->LeftMargin(), 18.0);
    }
};

KAVLO_TEST_PAINTING_MAIN(TableReportsTest)

#include "tst_TableReports.moc"
