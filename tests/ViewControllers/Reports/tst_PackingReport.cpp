// The packing list report's pages: which items it lists and how often, the value rule of each
// mode, the weight and value columns with their subtotals and grand total, and where the totals
// fall when the list runs over several pages.

#include "ReportFixture.h"
#include "TestSupport.h"
#include "ViewControllers/Reports/Print/PackingReport.h"
#include "ViewControllers/Reports/Print/ZRReportKinds.h"

#include <QGuiApplication>
#include <QtTest>

namespace {

using Step = ZRReportPrintView::Step;

ZRReportTitles packingTitles()
{
    ZRReportTitles titles;
    titles.mainTitle = QStringLiteral("Kavlo Packing List");
    return titles;
}

struct PackingFixture : ReportFixture
{
    ZRM_PackingListPtr list;

    PackingFixture()
    {
        list = store->insertNewPackingList(QStringLiteral("Trip"), {});
        store->appData->weightUnit = QStringLiteral("kg");
        camera->weight = 1.26;
        boat->weight = 120;
        stray->weight = 2.5;
        kettle->weight = 1234.56;
        // The camera stands twice; an ID whose item is gone is skipped.
        list->itemList = ZRTextList{camera->ID, boat->ID, QStringLiteral("gone"), stray->ID, kettle->ID, camera->ID};
    }

    ZRPackingReportOptions options(bool grouped, bool weight, bool value) const
    {
        ZRPackingReportOptions options;
        options.packingListID = list->ID;
        options.groupByLocation = grouped;
        options.includeWeight = weight;
        options.includeValue = value;
        return options;
    }
};

} // namespace

class PackingReportTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Ungrouped: list order, an item listed twice stands twice, purchase prices even where a
    // snapshot holds another value. Grouped: by location name in plain order (the items without a
    // location first, the two "Home" locations as one), each item once, valued by the value rule.
    // Every total is the sum of the amounts printed above it.
    void listedItemsAndTotals_data()
    {
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<bool>("weight");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("ungrouped, value")
            << false << false
            << QStringList{"Camera=$500", "Boat=$900", "Stray=$7", "Kettle=$30", "Camera=$500", "$1,937",
                           "TOTAL VALUE:", "$1,937"};
        QTest::newRow("grouped, value")
            << true << false
            << QStringList{"(items with unspecified location)", "Stray=$7", "$7",
                           "Home", "Camera=$500", "Kettle=$30", "$530",
                           "Lake Cabin", "Boat=$1,500", "$1,500",
                           "TOTAL VALUE:", "$2,037"};
        QTest::newRow("ungrouped, weight")
            << false << true
            << QStringList{"Camera=1.3 kg", "Boat=120 kg", "Stray=2.5 kg", "Kettle=1,234.6 kg", "Camera=1.3 kg",
                           "1,359.7 kg", "TOTAL WEIGHT:", "1,359.7 kg"};
        QTest::newRow("grouped, weight")
            << true << true
            << QStringList{"(items with unspecified location)", "Stray=2.5 kg", "2.5 kg",
                           "Home", "Camera=1.3 kg", "Kettle=1,234.6 kg", "1,235.9 kg",
                           "Lake Cabin", "Boat=120 kg", "120 kg",
                           "TOTAL WEIGHT:", "1,358.4 kg"};
    }
    void listedItemsAndTotals()
    {
        QFETCH(bool, grouped);
        QFETCH(bool, weight);
        QFETCH(QStringList, expected);
        PackingFixture data;
        PackingReport report(*data.store, ZRReportPaper::Letter, packingTitles(), {},
                             data.options(grouped, weight, !weight));
        QCOMPARE(textLines(report), expected);
        QCOMPARE(report.grandTotalText(), expected.last());
        QCOMPARE(report.totalPages(), 2);
    }

    // Amounts are added as printed, so a column of whole amounts adds up on paper.
    void totalsAddUpTheRoundedAmounts()
    {
        PackingFixture data;
        data.camera->purchasePrice = 10.4;
        data.stray->purchasePrice = 10.4;
        data.list->itemList = ZRTextList{data.camera->ID, data.stray->ID};
        PackingReport report(*data.store, ZRReportPaper::Letter, packingTitles(), {}, data.options(false, false, true));
        QCOMPARE(textLines(report), (QStringList{"Camera=$10", "Stray=$10", "$20", "TOTAL VALUE:", "$20"}));
    }

    void weightTexts_data()
    {
        QTest::addColumn<double>("weight");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << 12.0 << "kg" << "12 kg";
        QTest::newRow("one decimal") << 2.5 << "kg" << "2.5 kg";
        QTest::newRow("rounded to one") << 2.46 << "lb" << "2.5 lb";
        QTest::newRow("rounds to whole") << 2.96 << "kg" << "3 kg";
        QTest::newRow("grouping") << 12345.0 << "lb" << "12,345 lb";
        QTest::newRow("zero") << 0.0 << "kg" << "0 kg";
    }
    void weightTexts()
    {
        QFETCH(double, weight);
        QFETCH(QString, unit);
        QFETCH(QString, expected);
        QCOMPARE(PackingReport::formatWeight(weight, unit), expected);
    }

    // The data set's unit when it has one; items without a weight print nothing and add nothing.
    void weightUnitAndMissingWeights()
    {
        PackingFixture data;
        data.store->appData->weightUnit = QStringLiteral("lb");
        data.list->itemList = ZRTextList{data.desk->ID, data.mug->ID};
        PackingReport report(*data.store, ZRReportPaper::A4, packingTitles(), {}, data.options(false, true, false));
        QCOMPARE(report.weightUnit(), QStringLiteral("lb"));
        QCOMPARE(textLines(report), (QStringList{"Desk", "Mug", "0 lb", "TOTAL WEIGHT:", "0 lb"}));
    }

    // Without a column the name runs wider and no rule, subtotal or grand total is printed; the
    // groups still keep their spacing.
    void neitherWeightNorValue()
    {
        PackingFixture data;
        PackingReport report(*data.store, ZRReportPaper::Letter, packingTitles(), {}, data.options(true, false, false));
        QCOMPARE(textLines(report), (QStringList{"(items with unspecified location)", "Stray", "Home", "Camera", "Kettle",
                                             "Lake Cabin", "Boat"}));
        QVERIFY(report.grandTotalText().isNull());
        const double W = report.pageWidth();
        for (const Step &step : report.steps())
            if (step.kind == Step::Text && step.style == ZRReportStyle::Item)
                QCOMPARE(step.box.width(), W - 64.5);
        // Header, its rule and the four sides of each line's box: no footer rules.
        int rules = 0;
        for (const Step &step : report.steps())
            rules += step.kind == Step::Rule;
        QCOMPARE(rules, 3 + 4 * 4);
        // Stray's header at 30, its line at 55; the next header 23 + 30 + 5 further down.
        QCOMPARE(report.steps().first().box.y(), 30.0);
        const auto home = std::find_if(report.steps().cbegin(), report.steps().cend(),
                                       [](const Step &s) { return s.text == QLatin1String("Home"); });
        QCOMPARE(home->box.y(), 55.0 + 23 + 30 + 5);
    }

    // The report filter narrows the list; a missing or unknown list, or an empty one, leaves the
    // title page alone.
    void filtersAndEmptyLists_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("pages");
        QTest::newRow("cabin only") << "cabin" << QStringList{"Boat=$900", "$900", "TOTAL VALUE:", "$900"} << 2;
        QTest::newRow("tag") << "tag" << QStringList{"Camera=$500", "Kettle=$30", "Camera=$500", "$1,030",
                                                     "TOTAL VALUE:", "$1,030"} << 2;
        QTest::newRow("no list chosen") << "none" << QStringList{} << 1;
        QTest::newRow("unknown list") << "unknown" << QStringList{} << 1;
        QTest::newRow("empty list") << "empty" << QStringList{} << 1;
    }
    void filtersAndEmptyLists()
    {
        QFETCH(QString, setup);
        QFETCH(QStringList, expected);
        QFETCH(int, pages);
        PackingFixture data;
        ZRReportFilter filter;
        ZRPackingReportOptions options = data.options(false, false, true);
        if (setup == QLatin1String("cabin"))
            filter.locationID = data.cabin->ID;
        else if (setup == QLatin1String("tag"))
            filter.tagID = data.insured->ID;
        else if (setup == QLatin1String("none"))
            options.packingListID.clear();
        else if (setup == QLatin1String("unknown"))
            options.packingListID = QStringLiteral("no-such-list");
        else
            data.list->itemList.clear();
        PackingReport report(*data.store, ZRReportPaper::Letter, packingTitles(), filter, options);
        QCOMPARE(textLines(report), expected);
        QCOMPARE(report.totalPages(), pages);
    }

    // A long list on both papers and in both modes, at every length from one line to several
    // pages: the page count the footers print is the pages the body fills, the grand total is on
    // the last page, no text reaches into the footer band, and a block's total never opens a page
    // alone, apart from the items it adds up. The totals used to be left out of the page count and
    // fell off the last page.
    void longListsKeepTheirTotals_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<bool>("grouped");
        QTest::newRow("letter, ungrouped") << static_cast<int>(ZRReportPaper::Letter) << false;
        QTest::newRow("a4, ungrouped") << static_cast<int>(ZRReportPaper::A4) << false;
        QTest::newRow("letter, grouped") << static_cast<int>(ZRReportPaper::Letter) << true;
        QTest::newRow("a4, grouped") << static_cast<int>(ZRReportPaper::A4) << true;
    }
    void longListsKeepTheirTotals()
    {
        QFETCH(int, paper);
        QFETCH(bool, grouped);
        PackingFixture data;
        QList<QV_InventoryItemPtr> items;
        for (int i = 0; i < 90; ++i) {
            auto item = data.addItem(QStringLiteral("Thing %1").arg(i), i % 3 ? data.home : data.cabin, nullptr, 1);
            item->weight = 1;
            items.append(item);
        }
        for (int count = 1; count <= items.size(); ++count) {
            data.list->itemList.clear();
            for (int i = 0; i < count; ++i)
                data.list->itemList.append(items[i]->ID);
            PackingReport report(*data.store, static_cast<ZRReportPaper>(paper), packingTitles(), {},
                                 data.options(grouped, true, false));
            const int H = report.pageHeight();
            const QString at = QStringLiteral("%1 items").arg(count);
            QCOMPARE(report.dryRunPages(), report.totalPages());
            const Step &last = report.steps().last();
            QCOMPARE(last.text, QStringLiteral("%1 kg").arg(count));
            QVERIFY2(last.page == report.totalPages() - 1, qPrintable(at));
            int itemPage = -1;
            const Step *previous = nullptr;
            for (const Step &step : report.steps()) {
                if (step.kind != Step::Text)
                    continue;
                // Item lines end above the footer band; totals stay clear of the footer's line.
                const bool total = step.style == ZRReportStyle::LocationValueInfo || step.style == ZRReportStyle::LocationName;
                const double limit = total ? H - 22 : H - 20;
                QVERIFY2(step.box.y() <= limit, qPrintable(at + QLatin1String(": ") + step.text));
                if (step.style == ZRReportStyle::Item)
                    itemPage = step.page;
                // A block's total (not the grand total, which stands beside its label) is on its
                // last item's page.
                const bool grandTotal = previous && previous->style == ZRReportStyle::LocationName
                    && previous->text.startsWith(QLatin1String("TOTAL"));
                if (step.style == ZRReportStyle::LocationValueInfo && !grandTotal)
                    QVERIFY2(step.page == itemPage,
                             qPrintable(at + QLatin1String(": the total opens page ") + QString::number(step.page)));
                previous = &step;
            }
        }
    }

    void madeFromTheKindTable()
    {
        PackingFixture data;
        ZRReportRequest request;
        request.kind = ZRReportKind::Packing;
        request.options.insert(QStringLiteral("filterByPackingID"), data.list->ID);
        request.options.insert(QStringLiteral("groupByLocation"), true);
        // Asking for the value alone is enough: the weight is only the default column.
        request.options.insert(QStringLiteral("includeValue"), true);
        QString error;
        auto view = zrreport::makePrintView(*data.store, request, &error);
        QVERIFY2(view, qPrintable(error));
        auto *packing = dynamic_cast<PackingReport *>(view.get());
        QVERIFY(packing);
        QCOMPARE(packing->titles().mainTitle, QStringLiteral("Kavlo Packing List"));
        QCOMPARE(packing->titles().subTitle, QStringLiteral("Trip"));
        QCOMPARE(packing->grandTotalText(), QStringLiteral("$2,037"));

        request.options.remove(QStringLiteral("includeValue"));
        view = zrreport::makePrintView(*data.store, request, &error);
        QCOMPARE(dynamic_cast<PackingReport *>(view.get())->grandTotalText(), QStringLiteral("1,358.4 kg"));
        // Both (which the screen never sends): the weight is printed and totalled.
        request.options.insert(QStringLiteral("includeValue"), true);
        request.options.insert(QStringLiteral("includeWeight"), true);
        view = zrreport::makePrintView(*data.store, request, &error);
        QCOMPARE(dynamic_cast<PackingReport *>(view.get())->grandTotalText(), QStringLiteral("1,358.4 kg"));
    }
};

KAVLO_TEST_PAINTING_MAIN(PackingReportTest)

#include "tst_PackingReport.moc"
