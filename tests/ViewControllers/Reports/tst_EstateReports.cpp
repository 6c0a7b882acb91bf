// The estate report (per heir: contact, items with values, places and photos, signature line and
// total, or a contact sheet) and the estate list (items by location and category with their heirs).

#include "ReportFixture.h"
#include "TestSupport.h"
#include "ViewControllers/Reports/Print/EstateListReport.h"
#include "ViewControllers/Reports/Print/EstateReport.h"
#include "ViewControllers/Reports/Print/ZRReportKinds.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QtTest>

namespace {

using Step = ZRReportPrintView::Step;

ZRReportTitles estateTitles()
{
    return reportTitles(QStringLiteral("Estate Report"));
}

const Step *findText(const ZRReportPrintView &report, const QString &text, qsizetype from = 0)
{
    for (qsizetype i = from; i < report.steps().size(); ++i)
        if (report.steps()[i].kind == Step::Text && report.steps()[i].text == text)
            return &report.steps()[i];
    return nullptr;
}

// Ann inherits the camera, a lamp and the boat; Carol (between them in the contacts) nothing; Bob
// the stray and the mug. The desk names a contact that was deleted.
struct EstateFixture : ReportFixture
{
    ZRM_ContactPtr ann, carol, bob;
    QV_InventoryItemPtr lamp;

    EstateFixture()
    {
        ann = store->insertNewContact(QStringLiteral("Ann Heir"), {});
        ann->address = QStringLiteral("1 Main Street\nFlat 2\nTown");
        ann->phone = QStringLiteral("555-1");
        ann->email = QStringLiteral("ann@example.org");
        carol = store->insertNewContact(QStringLiteral("Carol"), {});
        bob = store->insertNewContact(QStringLiteral("Bob Heir"), {});
        camera->purchasePrice = 10.4;
        lamp = addItem(QStringLiteral("Lamp"), home, kitchen, 10.4);
        for (const auto &item : {camera, lamp, boat})
            item->heirID = ann->ID;
        for (const auto &item : {stray, mug})
            item->heirID = bob->ID;
        desk->heirID = QStringLiteral("deleted-contact");
    }

    ZREstateReportOptions options(const QString &heirID, bool list, bool photos = false) const
    {
        ZREstateReportOptions options;
        options.heirID = heirID;
        options.addInventoryItemList = list;
        options.showItemPhoto = photos;
        return options;
    }
};

QStringList heirNames(const EstateReport &report)
{
    return kavlo::test::textsOf(report.heirs(), &EstateReport::Heir::name);
}

} // namespace

class EstateReportsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Every heir in the contacts' order, or the one asked for; a contact that inherits nothing
    // (or an unknown ID) leaves the title page alone.
    void heirsReported_data()
    {
        QTest::addColumn<QString>("heir");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("every heir") << "" << QStringList{"Ann Heir", "Bob Heir"};
        QTest::newRow("one heir") << "bob" << QStringList{"Bob Heir"};
        QTest::newRow("not an heir") << "carol" << QStringList{};
        QTest::newRow("unknown contact") << "nobody" << QStringList{};
    }
    void heirsReported()
    {
        QFETCH(QString, heir);
        QFETCH(QStringList, expected);
        EstateFixture data;
        const QString id = heir == QLatin1String("bob") ? data.bob->ID
            : heir == QLatin1String("carol")            ? data.carol->ID
            : heir == QLatin1String("nobody")           ? QStringLiteral("nobody")
                                                        : QString();
        for (bool list : {true, false}) {
            EstateReport report(*data.store, ZRReportPaper::Letter, estateTitles(), {}, data.options(id, list));
            QCOMPARE(heirNames(report), expected);
            if (expected.isEmpty()) {
                QCOMPARE(report.totalPages(), 1);
                QVERIFY(report.steps().isEmpty());
            }
        }
    }

    // With the item list: each heir on a page of their own, the contact lines (an address on one
    // line), the numbered items with place and value, and "Heir signature:" with a total that is
    // the sum of the values printed above it (whole amounts, the snapshot's value for the boat).
    void itemListPerHeir()
    {
        EstateFixture data;
        EstateReport report(*data.store, ZRReportPaper::Letter, estateTitles(), {}, data.options({}, true));
        QCOMPARE(textLines(report),
                 (QStringList{"Ann Heir", "Address: 1 Main Street, Flat 2, Town", "Phone:   555-1",
                              "Email:   ann@example.org", "Item list:",
                              "1", "Camera=$10", "Office - Home",
                              "2", "Boat=$1,500", "attic - Lake Cabin",
                              "3", "Lamp=$10", "Kitchen - Home",
                              "Heir signature:", "Total:=$1,520",
                              "Bob Heir", "Address: ", "Phone:   ", "Email:   ", "Item list:",
                              "1", "Stray=$7",
                              "2", "Mug=$3", "Lake Cabin",
                              "Heir signature:", "Total:=$10"}));
        QCOMPARE(findText(report, QStringLiteral("Ann Heir"))->page, 1);
        QCOMPARE(findText(report, QStringLiteral("Bob Heir"))->page, 2);
        QCOMPARE(report.totalPages(), 3);
        const auto &ann = report.heirs().first();
        QCOMPARE(EstateReport::totalOf(ann), 1520.0);
        // The total's rule runs across the value column, above the total.
        const Step *total = findText(report, QStringLiteral("$1,520"));
        const double W = report.pageWidth();
        QCOMPARE(total->box.x(), W - 165 + 51);
        QVERIFY(std::any_of(report.steps().cbegin(), report.steps().cend(), [&](const Step &s) {
            return s.kind == Step::Rule && s.line.y1() == total->box.y() - 14 && s.line.x1() == total->box.x();
        }));
    }

    // Without the item list the heirs share a page, one 93-point block each, with no labels, no
    // items and no signature line.
    void contactSheet()
    {
        EstateFixture data;
        EstateReport report(*data.store, ZRReportPaper::A4, estateTitles(), {}, data.options({}, false));
        QCOMPARE(textLines(report), (QStringList{"Ann Heir", "1 Main Street, Flat 2, Town", "555-1", "ann@example.org",
                                             "Bob Heir"}));
        QCOMPARE(findText(report, QStringLiteral("Ann Heir"))->box.y(), 40.0);
        QCOMPARE(findText(report, QStringLiteral("Bob Heir"))->box.y(), 40.0 + 93);
        QCOMPARE(report.totalPages(), 2);

        // Many heirs: a block is never split, and the count is the pages they fill.
        for (int i = 0; i < 40; ++i) {
            auto contact = data.store->insertNewContact(QStringLiteral("Heir %1").arg(i), {});
            contact->phone = QStringLiteral("555-%1").arg(i);
            contact->email = QStringLiteral("heir%1@example.org").arg(i);
            data.addItem(QStringLiteral("Thing %1").arg(i), nullptr, nullptr, 1)->heirID = contact->ID;
        }
        EstateReport many(*data.store, ZRReportPaper::A4, estateTitles(), {}, data.options({}, false));
        const int H = many.pageHeight();
        for (int i = 0; i < 40; ++i) {
            const Step *name = findText(many, QStringLiteral("Heir %1").arg(i));
            const Step *email = findText(many, QStringLiteral("heir%1@example.org").arg(i));
            QCOMPARE(email->page, name->page);
            QVERIFY(email->box.y() + 20 <= H);
        }
        QCOMPARE(many.dryRunPages(), many.totalPages());
        QCOMPARE(many.steps().last().page, many.totalPages() - 1);
    }

    // A long list with photos: an entry (row, place line, photo space) is never split, an item
    // without a document takes no photo space, and the signature line ends the heir's last page.
    void longListWithPhotos_data()
    {
        addPaperRows();
    }
    void longListWithPhotos()
    {
        QFETCH(int, paper);
        EstateFixture data;
        // Every second item has a document: a square picture, or a file that is not there (which
        // draws nothing but keeps its space).
        const QString picture = data.root.filePath(QStringLiteral("square.png"));
        QImage square(40, 40, QImage::Format_RGB32);
        square.fill(Qt::darkGreen);
        QVERIFY(square.save(picture));
        for (int i = 0; i < 30; ++i) {
            auto item = data.addItem(QStringLiteral("Heirloom %1").arg(i), data.home, data.office, i);
            item->heirID = data.bob->ID;
            if (i % 2 == 0)
                data.store->insertNewInventoryDocument(QStringLiteral("photo"), {},
                                                       i % 4 ? QStringLiteral("/no/such.jpg") : picture, {},
                                                       {})->itemID = item->ID;
        }
        EstateReport report(*data.store, static_cast<ZRReportPaper>(paper), estateTitles(), {},
                            data.options(data.bob->ID, true, true));
        const int H = report.pageHeight();
        for (int i = 0; i < 30; ++i) {
            const Step *row = findText(report, QStringLiteral("Heirloom %1").arg(i));
            QVERIFY(row);
            const qsizetype at = row - report.steps().constData();
            const Step *place = findText(report, QStringLiteral("Office - Home"), at);
            QCOMPARE(place->page, row->page);
            QCOMPARE(place->box.y(), row->box.y() + 11);
            const double bottom = i % 2 == 0 ? place->box.y() + 108 : place->box.y();
            QVERIFY2(bottom + 20 <= H, qPrintable(row->text));
            const Step *end = report.steps().constData() + report.steps().size();
            const Step *photo = place + 1 < end && place[1].kind == Step::Image ? place + 1 : nullptr;
            QCOMPARE(photo != nullptr, i % 4 == 0);
            if (photo) {
                // 100 high, its proportions kept, at the left under the item's number.
                QCOMPARE(photo->page, row->page);
                QCOMPARE(photo->box, QRectF(30, place->box.y() + 4, 100, 100));
            }
            if (i + 1 < 30) {
                const Step *next = findText(report, QStringLiteral("Heirloom %1").arg(i + 1), at);
                if (next->page == row->page)
                    QCOMPARE(next->box.y() - row->box.y(), i % 2 == 0 ? 139.0 : 31.0);
            }
        }
        const Step *signature = findText(report, QStringLiteral("Heir signature:"));
        QCOMPARE(signature->page, report.totalPages() - 1);
        QCOMPARE(report.dryRunPages(), report.totalPages());
        QVERIFY(report.totalPages() > 3);

        // Without the photo option no space is kept for them.
        EstateReport plain(*data.store, static_cast<ZRReportPaper>(paper), estateTitles(), {},
                           data.options(data.bob->ID, true, false));
        const Step *first = findText(plain, QStringLiteral("Heirloom 0"));
        QCOMPARE(findText(plain, QStringLiteral("Heirloom 1"))->box.y() - first->box.y(), 31.0);
        QVERIFY(std::none_of(plain.steps().cbegin(), plain.steps().cend(),
                             [](const Step &step) { return step.kind == Step::Image; }));
    }

    // An heir's items numbered past 99 print their numbers whole ("100", not "…"), ending before
    // the name; the numbers that fit keep their place at the left.
    void longListNumbersPrintWhole()
    {
        EstateFixture data;
        for (int i = 0; i < 1005; ++i)
            data.addItem(QStringLiteral("Heirloom %1").arg(i), data.home, data.office, 1)->heirID = data.bob->ID;
        EstateReport report(*data.store, ZRReportPaper::Letter, estateTitles(), {}, data.options(data.bob->ID, true));
        const QFontMetricsF metrics = ZRReportPrintView::metrics(ZRReportStyle::Item);
        int checked = 0;
        for (const Step &step : report.steps()) {
            bool isNumber = false;
            const int number = step.text.toInt(&isNumber);
            if (step.kind != Step::Text || !isNumber || step.box.x() >= 46)
                continue;
            ++checked;
            QVERIFY2(metrics.horizontalAdvance(step.text) <= step.box.width(), qPrintable(step.text));
            QVERIFY2(step.box.right() <= 46, qPrintable(step.text));
            QVERIFY(step.box.x() >= 15);
            if (number < 10)
                QCOMPARE(step.box.x(), 30.0);
        }
        QCOMPARE(checked, 1005 + 2); // Bob's own stray and mug come first
    }

    // An heir's total wider than the value column prints whole, its rule over it and "Total:"
    // before it; it used to be cut ("$1,120,987,652,0…"). A total that fits keeps its place.
    void wideTotalPrintsWhole()
    {
        EstateFixture data;
        data.addItem(QStringLiteral("Estate house"), data.home, data.office, 987654321098.0)->heirID = data.bob->ID;
        data.addItem(QStringLiteral("Estate farm"), data.home, data.office, 133333331000.0)->heirID = data.bob->ID;
        EstateReport report(*data.store, ZRReportPaper::Letter, estateTitles(), {}, data.options(data.bob->ID, true));
        const QString amount = ZRReportPrintView::formatMoney(987654321098.0 + 133333331000.0 + 7 + 3);
        const Step *total = findText(report, amount);
        QVERIFY2(total, qPrintable(amount));
        const double valueEnd = report.pageWidth() - 165 + 51 + 110;
        QCOMPARE(total->box.right(), valueEnd);
        QVERIFY(ZRReportPrintView::metrics(ZRReportStyle::SerialNumber).horizontalAdvance(amount) <= total->box.width());
        const Step *label = findText(report, QStringLiteral("Total:"));
        QVERIFY(label->box.x() + ZRReportPrintView::metrics(ZRReportStyle::Item).horizontalAdvance(label->text)
                <= total->box.right() - ZRReportPrintView::metrics(ZRReportStyle::SerialNumber).horizontalAdvance(amount));
        const auto rule = std::find_if(report.steps().cbegin(), report.steps().cend(), [&](const Step &step) {
            return step.kind == Step::Rule && step.page == total->page && step.line.y1() == total->box.y() - 14;
        });
        QVERIFY(rule != report.steps().cend());
        QCOMPARE(rule->line.x1(), total->box.x());

        // Ann's total fits: the value column and "Total:" where they stand.
        EstateReport small(*data.store, ZRReportPaper::Letter, estateTitles(), {}, data.options(data.ann->ID, true));
        QCOMPARE(findText(small, QStringLiteral("Total:"))->box.x(), small.pageWidth() - 165 - 19);
    }

    // An item's value wider than the value column prints whole, ending where the column ends, and a
    // long name beside it ends before it; it used to be cut ("$1,000,000,000,0…"). A value that
    // fits keeps the column, and its name the full width.
    void wideItemValuePrintsWhole()
    {
        EstateFixture data;
        const QString longName = QStringLiteral("Estate house with the orchard, ").repeated(6);
        data.addItem(longName, data.home, data.office, 12345678901234.0)->heirID = data.bob->ID;
        EstateReport report(*data.store, ZRReportPaper::Letter, estateTitles(), {}, data.options(data.bob->ID, true));
        const double W = report.pageWidth();
        const double valueEnd = W - 165 + 51 + 110;
        const QFontMetricsF moneyMetrics = ZRReportPrintView::metrics(ZRReportStyle::SerialNumber);

        const QString amount = ZRReportPrintView::formatMoney(12345678901234.0);
        const Step *value = findText(report, amount);
        QVERIFY2(value, qPrintable(amount));
        QCOMPARE(value->box.right(), valueEnd);
        QVERIFY(moneyMetrics.horizontalAdvance(amount) <= value->box.width());
        const Step *name = findText(report, longName);
        QVERIFY(name);
        QCOMPARE(name->box.y(), value->box.y());
        QVERIFY(name->box.right() <= valueEnd - moneyMetrics.horizontalAdvance(amount));

        const Step *mug = findText(report, QStringLiteral("Mug"));
        const Step *mugValue = findText(report, QStringLiteral("$3"));
        QCOMPARE(mug->box.width(), W - 165);
        QCOMPARE(mugValue->box.x(), W - 165 + 51);
        QCOMPARE(mugValue->box.width(), 110.0);
    }

    // The estate list: by location and category name, each line naming its heir (empty when the
    // contact is gone); without "all items" the items without an heir are in no group and no total.
    void estateListGroups_data()
    {
        QTest::addColumn<bool>("includeAll");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("total");
        const QStringList undefined{"(items with unspecified location)", "(category not specified)", "Stray=Bob Heir",
                                    "$7"};
        const QStringList cabin{"Lake Cabin", "(category not specified)", "Mug=Bob Heir", "attic", "Boat=Ann Heir",
                                "$1,503"};
        QTest::newRow("heirs only") << false
                                    << undefined + QStringList{"Home", "Kitchen", "Lamp=Ann Heir", "Office",
                                                               "Camera=Ann Heir", "Desk", "$1"} + cabin
                                    << "$1,511";
        QTest::newRow("all items") << true
                                   << undefined + QStringList{"Home", "Kitchen", "Kettle", "Lamp=Ann Heir", "Office",
                                                              "Camera=Ann Heir", "Desk", "$31"} + cabin
                                   << "$1,541";
    }
    void estateListGroups()
    {
        QFETCH(bool, includeAll);
        QFETCH(QStringList, expected);
        QFETCH(QString, total);
        EstateFixture data;
        ZREstateListOptions options;
        options.includeAll = includeAll;
        EstateListReport report(*data.store, ZRReportPaper::Letter, estateTitles(), {}, options);
        QCOMPARE(textLines(report), expected);
        QCOMPARE(report.titlePageTotal(), std::optional<QString>(total));
    }

    // Without totals: no location total, no rule over it and no title-page total, but each
    // location still ends with 30 points of space. A filter must match: an item without a
    // collection never passes a collection filter.
    void estateListWithoutTotalsAndFiltered()
    {
        EstateFixture data;
        ZREstateListOptions options;
        options.includeTotalValue = false;
        options.includeAll = true;
        EstateListReport plain(*data.store, ZRReportPaper::Letter, estateTitles(), {}, options);
        QVERIFY(!plain.titlePageTotal());
        int rules = 0;
        for (const Step &step : plain.steps()) {
            QVERIFY(step.style != ZRReportStyle::LocationValueInfo || step.kind != Step::Text);
            rules += step.kind == Step::Rule;
        }
        QCOMPARE(rules, 3); // one under each location's name
        // (undefined): header 30, category 55, stray 78; next header 78 + 23 + 30 + 5.
        QCOMPARE(findText(plain, QStringLiteral("Home"))->box.y(), 78.0 + 23 + 30 + 5);

        ZRReportFilter filter;
        filter.collectionID = data.cameras->ID;
        filter.collectionName = data.cameras->name;
        EstateListReport filtered(*data.store, ZRReportPaper::Letter, estateTitles(), filter, options);
        QCOMPARE(textLines(filtered), (QStringList{"Home", "Office", "Camera=Ann Heir"}));
        QCOMPARE(filtered.filterNames(), QStringLiteral("(Cameras)"));
    }

    // The title page's total is the sum of the location totals as they print, in whole units: three
    // locations of $2.50 each print $2 apiece and $6 in all, where the total used to be the unrounded
    // $7.50 and print as $8.
    void estateListTotalAddsUpItsLocations()
    {
        ReportStore data;
        for (const char *name : {"Attic", "Barn", "Cellar"})
            data.addItem(QStringLiteral("Chair"), data.store->insertNewLocation(QString::fromLatin1(name), {}, {}),
                         nullptr, 2.5);
        ZREstateListOptions options;
        options.includeAll = true;
        EstateListReport report(*data.store, ZRReportPaper::Letter, estateTitles(), {}, options);
        QStringList totals;
        for (const Step &step : report.steps())
            if (step.kind == Step::Text && step.style == ZRReportStyle::LocationValueInfo)
                totals << step.text;
        QCOMPARE(totals, (QStringList{"$2", "$2", "$2"}));
        QCOMPARE(report.titlePageTotal(), std::optional<QString>(QStringLiteral("$6")));
    }

    // Many items over several pages: the page count is the pages the groups fill and no total
    // stands on the footer's line.
    void estateListAcrossPages()
    {
        EstateFixture data;
        for (int i = 0; i < 200; ++i)
            data.addItem(QStringLiteral("Thing %1").arg(i), i % 7 ? data.home : data.cabin, i % 2 ? data.office : nullptr,
                         1)->heirID = data.ann->ID;
        EstateListReport report(*data.store, ZRReportPaper::A4, estateTitles(), {}, ZREstateListOptions());
        const int H = report.pageHeight();
        for (const Step &step : report.steps())
            if (step.kind == Step::Text)
                QVERIFY2(step.box.y() <= (step.style == ZRReportStyle::LocationValueInfo ? H - 22 : H - 20),
                         qPrintable(step.text));
        QVERIFY(report.totalPages() > 3);
        QCOMPARE(report.dryRunPages(), report.totalPages());
        QCOMPARE(report.steps().last().page, report.totalPages() - 1);
    }

    void madeFromTheKindTable()
    {
        EstateFixture data;
        ZRReportRequest request;
        request.kind = ZRReportKind::Estate;
        request.options.insert(QStringLiteral("heirID"), data.bob->ID);
        QString error;
        auto view = zrreport::makePrintView(*data.store, request, &error);
        QVERIFY2(view, qPrintable(error));
        auto *estate = dynamic_cast<EstateReport *>(view.get());
        QVERIFY(estate);
        QCOMPARE(heirNames(*estate), QStringList{"Bob Heir"});
        QCOMPARE(estate->filterNames(), QStringLiteral("Bob Heir")); // shown on the title page
        QVERIFY(estate->options().addInventoryItemList);
        QVERIFY(!estate->options().showItemPhoto);

        request.kind = ZRReportKind::EstateList;
        request.options = {{QStringLiteral("includeAll"), true}, {QStringLiteral("includeTotalValue"), false}};
        view = zrreport::makePrintView(*data.store, request, &error);
        auto *list = dynamic_cast<EstateListReport *>(view.get());
        QVERIFY(list);
        QVERIFY(list->options().includeAll);
        QVERIFY(!list->titlePageTotal());
    }
};

KAVLO_TEST_PAINTING_MAIN(EstateReportsTest)

#include "tst_EstateReports.moc"
