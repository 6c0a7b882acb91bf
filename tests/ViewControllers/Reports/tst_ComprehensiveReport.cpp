// The comprehensive report: one page per listed item after the title page, in the chosen order;
// the lines of an item page and the blocks that come and go with its fields; cut descriptions,
// notes and custom labels; the photo band; the title page's total; and the PDF that make_report
// writes, read back with pdftotext and pdftoppm.

#include "Model/ZRClock.h"
#include "ReportFixture.h"
#include "TestSupport.h"
#include "ViewControllers/Reports/Print/ComprehensiveReportPrintView.h"
#include "ViewControllers/Reports/Print/ZRReportKinds.h"

#include "Model/ZRData.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// ENDMARK is the last word, so finding it in a drawn paragraph or on a PDF page would mean the
// text was not cut.
const QString kLongText = QStringLiteral(
    "Eight-day movement in a walnut case with brass finials, bought at an estate sale in the spring. "
    "The dial was restored twice and the pendulum replaced; it keeps good time when the room stays "
    "warm and dry. The key hangs inside the door, and the winding is done on Sundays. The insurer "
    "asked for a photo of the maker's mark on the back plate, which is in the album with the receipt. "
    "ENDMARK");

// Three items whose location names sort differently with and without case: "Garage" comes
// first going down, then "basement", then "attic".
struct ComprehensiveFixture : ReportStore
{
    // No item is placed in `empty`, so a filter on it leaves the report without item pages.
    ZRMAssetLocationPtr garage, basement, attic, empty;
    ZRM_RoomsPtr study, hall;
    QV_InventoryItemPtr clock, lamp, rug;
    QString photoPath;

    // The clock fills nearly every field, the lamp and the rug leave most unset, so the same
    // report shows both full and sparse item pages. Tests change single fields from here and rely
    // on the rest, so a new value in this constructor can shift their expected lines, positions
    // and totals.
    ComprehensiveFixture()
    {
        store->appData->customA = QStringLiteral("Height");
        garage = store->insertNewLocation(QStringLiteral("Garage"), {}, {});
        basement = store->insertNewLocation(QStringLiteral("basement"), {}, {});
        attic = store->insertNewLocation(QStringLiteral("attic"), {}, {});
        empty = store->insertNewLocation(QStringLiteral("Shed"), {}, {});
        study = store->insertNewRoom(QStringLiteral("Study"), {});
        hall = store->insertNewRoom(QStringLiteral("Hall"), {});

        // Only the clock has a serial number, notes and warranty data. Its price of 500 differs
        // from its snapshot value of 800, so a test can tell which of the two was printed.
        clock = addItem(QStringLiteral("Clock"), garage, study, 500);
        clock->desc = kLongText;
        clock->notes = kLongText;
        clock->quantity = 2;
        clock->yearBuilt = 1920;
        clock->serialNumber = QStringLiteral("CL-1920");
        clock->condition = QStringLiteral("Good");
        clock->make = QStringLiteral("Ansonia");
        clock->model = QStringLiteral("Regulator");
        clock->purchasedFrom = QStringLiteral("Estate sale");
        clock->purchaseTS = QDateTime(QDate(2019, 6, 5), QTime(10, 0));
        clock->warrantyContract = QStringLiteral("W-77");
        clock->weight = 2.5;
        clock->material = QStringLiteral("Walnut");
        clock->customA = 12.5;
        lamp = addItem(QStringLiteral("Lamp"), basement, hall, 40);
        // No room on purpose: the rug is the item that sorts before all named categories when
        // going up.
        rug = addItem(QStringLiteral("Rug"), attic, nullptr, 100);
        rug->desc = QStringLiteral("Wool");

        // A red picture, twice as wide as high, as the clock's main photo; the lamp names a
        // main document that belongs to another item.
        photoPath = store->dataFolder() + QStringLiteral("/clock-photo.png");
        // The red is far from the white paper, so the PDF test can find the picture by its pixels.
        // At 2 to 1 it becomes 300 x 150 in a band 150 points high.
        QImage photo(400, 200, QImage::Format_RGB32);
        photo.fill(QColor(220, 20, 20));
        photo.save(photoPath);
        // The document is tied to the clock from both sides: its itemID names the clock, and the
        // clock names it as main document and in its list. The lamp has only the main document ID,
        // so ownership decides whether a photo band appears.
        auto document = store->insertNewInventoryDocument(QStringLiteral("Front"), {}, photoPath, {}, QDateTime());
        document->itemID = clock->ID;
        clock->PrimaryDocumentID = document->ID;
        clock->documentList = ZRTextList{document->ID};
        lamp->PrimaryDocumentID = document->ID;

        // Newest snapshot: the clock at 800, the rug at 0, the lamp not in it.
        addSnapshot({{clock, 800.0}, {rug, 0.0}});
    }

    // Each call builds a new view from the store as it stands, so tests change items, labels or
    // the photo file first and then call this. The caller owns the view, which is given the
    // fixture's store by reference, so the fixture should outlive it.
    std::unique_ptr<ComprehensiveReportPrintView> report(ZRComprehensiveReportOptions options = {},
                                                         ZRReportFilter filter = {})
    {
        return std::make_unique<ComprehensiveReportPrintView>(
            *store, ZRReportPaper::Letter, reportTitles(QStringLiteral("Comprehensive Report")), filter, options);
    }
};

// The sort choice is a plain int so that a test can also pass a number outside the known choices.
// In these tests 0 is name, 1 location and 2 category. Picture and total are on unless switched
// off.
ZRComprehensiveReportOptions sorted(int by, bool ascending, bool image = true, bool totals = true)
{
    return {ZRReportSortBy(by), ascending, image, totals};
}

// The items in the order in which the report lists them, which is also the order of their pages.
QStringList names(const ComprehensiveReportPrintView &report)
{
    return kavlo::test::textsOf(report.recordsArray(), &QV_InventoryItemEx::Name);
}

// "Prompt value" for every prompted column of an item's lines, in order.
QStringList promptedValues(const QList<PDFReportLineInfo> &lines)
{
    // Titles, gaps, separators, images and paragraphs add nothing. A description therefore shows
    // up as "Description: " with no value, its text being in the Paragraph line that follows.
    // Custom labels carry no space after the colon, as in "Height:12.5", and an unlabelled field
    // beside a labelled one gives a bare ":".
    QStringList list;
    for (const PDFReportLineInfo &line : lines) {
        if (line.type == PDFReportLineInfo::Single || line.type == PDFReportLineInfo::Double)
            list << line.column1Prompt + line.column1Value;
        if (line.type == PDFReportLineInfo::Double)
            list << line.column2Prompt + line.column2Value;
    }
    return list;
}

// The sequence of line types alone, so one comparison pins which blocks an item has and where its
// gaps and separators stand.
QList<quint64> types(const QList<PDFReportLineInfo> &lines)
{
    QList<quint64> list;
    for (const PDFReportLineInfo &line : lines)
        list << line.type;
    return list;
}

// Steps count item pages from 1: page 1 is the first item, though it is the second page of the
// PDF, after the title page. The steps are copied in layout order, so the first text of a page is
// its title.
QList<ZRReportPrintView::Step> stepsOn(const ZRReportPrintView &view, int page, ZRReportPrintView::Step::Kind kind)
{
    QList<ZRReportPrintView::Step> list;
    for (const auto &step : view.steps())
        if (step.page == page && step.kind == kind)
            list << step;
    return list;
}

// The amounts and dates as a US locale writes them, whatever the machine's.
ProgramRun run(const QString &program, const QStringList &arguments)
{
    // The default locale set in initTestCase holds for this process only; a started program has to
    // get its locale from the environment.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    return runProgram(program, arguments, environment);
}

} // namespace

// The tests look at the report at three levels: lineArray() for what an item's page says, steps()
// for where it is drawn, and the finished PDF for what a reader gets. Each test builds its own
// fixture, so changes to items, labels or files do not carry over. The default locale and the
// clock belong to the whole process, and a test that changes them has to put them back.
class ComprehensiveReportTest : public QObject
{
    Q_OBJECT

private slots:
    // Amounts, dates and the default weight unit in the expected texts all depend on this locale,
    // so it has to be set before the first report is built.
    void initTestCase() { setReportLocaleAndNow(); }
    void cleanupTestCase() { ZRClock::reset(); }

    void onePagePerItemInOrder_data()
    {
        QTest::addColumn<int>("sortBy");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("order");
        // Compared with case, going down would give basement, attic, Garage, that is Lamp, Rug,
        // Clock, so this row fails if case starts to count.
        QTest::newRow("location, descending, case ignored") << 1 << false << QStringList{"Clock", "Lamp", "Rug"};
        QTest::newRow("location, ascending") << 1 << true << QStringList{"Rug", "Lamp", "Clock"};
        // The rug has no room, the lamp is in Hall and the clock in Study.
        QTest::newRow("category, ascending: none first") << 2 << true << QStringList{"Rug", "Lamp", "Clock"};
        QTest::newRow("name, descending") << 0 << false << QStringList{"Rug", "Lamp", "Clock"};
        // 7 is none of the three sort choices used above; the expected order is the one by name.
        QTest::newRow("another choice sorts by name") << 7 << true << QStringList{"Clock", "Lamp", "Rug"};
    }
    void onePagePerItemInOrder()
    {
        QFETCH(int, sortBy);
        QFETCH(bool, ascending);
        QFETCH(QStringList, order);
        ComprehensiveFixture data;
        const auto report = data.report(sorted(sortBy, ascending));
        QCOMPARE(names(*report), order);
        // Three items and the title page.
        QCOMPARE(report->totalPages(), 4);
        // Item pages count from 1 and `order` from 0, hence page - 1 below. The number in a page's
        // title is the item's place in the chosen order: the first row expects "1 - Clock", the
        // second "1 - Rug".
        for (int page = 1; page <= 3; ++page) {
            const auto texts = stepsOn(*report, page, ZRReportPrintView::Step::Text);
            QVERIFY(!texts.isEmpty());
            QCOMPARE(texts.first().text, QStringLiteral("%1 - %2").arg(page).arg(order[page - 1]));
            QCOMPARE(texts.first().style, ZRReportStyle::ItemTitle);
            QCOMPARE(texts.first().box.y(), 24.0);
            // Everything of the page stays above its footer band.
            for (const auto &step : report->steps())
                if (step.page == page)
                    QVERIFY(step.box.bottom() <= report->pageHeight() - 20 || step.kind == ZRReportPrintView::Step::Rule);
        }
    }

    // Nothing passes the filter: the title page alone, with a total of nothing.
    void noItemIsTheTitlePageAlone()
    {
        // The filter carries both the ID and the name of the location, here the Shed, which holds
        // nothing.
        ComprehensiveFixture data;
        ZRReportFilter filter;
        filter.locationID = data.empty->ID;
        filter.locationName = data.empty->name;
        const auto report = data.report(sorted(1, false), filter);
        QCOMPARE(report->totalPages(), 1);
        // The title page puts nothing into steps(), so a report without items has none at all.
        QVERIFY(report->steps().isEmpty());
        // With the option on, an empty list still has an amount, "$0", which differs from the
        // nullopt of a report without totals.
        QCOMPARE(report->titlePageTotal(), std::optional<QString>(QStringLiteral("$0")));
    }

    // The total adds each item's value by the snapshot rule (an entry of 0 counts as 0, no
    // entry takes the price); without the option there is neither heading nor amount.
    void titlePageTotal()
    {
        ComprehensiveFixture data;
        // Clock 800 from the snapshot, rug 0 from its entry although it cost 100, lamp 40 from its
        // price: 840. The default options include the total.
        QCOMPARE(data.report()->titlePageTotal(), std::optional<QString>(QStringLiteral("$840")));
        QCOMPARE(data.report(sorted(0, true, true, false))->titlePageTotal(), std::nullopt);
    }

    // Pins the whole page of the clock: first the order of the blocks, then the picture and
    // paragraph sizes, then every prompt with its value. The indexes 2, 7 and 21 below point into
    // the type list, so a block added before them moves them all.
    void linesOfAFullItem()
    {
        ComprehensiveFixture data;
        const auto report = data.report(sorted(0, true));
        QCOMPARE(report->recordsArray().first()->Name, QStringLiteral("Clock"));
        const auto lines = report->lineArray(0);
        using L = PDFReportLineInfo;
        // After the picture: the description prompt with its paragraph, six two-column lines from
        // location to current value, a gap and three warranty lines, weight with material, the
        // notes after a gap, and the custom numbers after another.
        QCOMPARE(types(lines), (QList<quint64>{L::Title, L::Separator, L::Image, L::Gap, L::Separator, L::Gap,
                                                L::Single, L::Paragraph, L::Double, L::Double, L::Double, L::Double,
                                                L::Double, L::Double, L::Gap, L::Single, L::Single, L::Single,
                                                L::Double, L::Gap, L::Single, L::Paragraph, L::Gap, L::Double}));
        QCOMPARE(lines[2].imagePath, data.photoPath);
        QCOMPARE(lines[2].height, 150.0);
        // Paragraph heights are counted in lines: two for the description and four for the notes,
        // however long the text is.
        QCOMPARE(lines[7].numParagraphLines, 2.0);
        QCOMPARE(lines[21].numParagraphLines, 4.0);
        // The contract number alone brings the whole warranty block, so the issuer prints empty
        // and the term as 0 months. Only the first custom field has a label, and the unlabelled
        // one sharing its line leaves the closing ":". The other two custom fields have no label
        // and get no line.
        QCOMPARE(promptedValues(lines),
                 (QStringList{"Description: ", "Location: Garage", "Category: Study", "Quantity: 2",
                              "Serial number: CL-1920", "Year made: 1920", "Condition: Good",
                              "Purchase date: June 05, 2019", "Brand: Ansonia", "Purchsed from: Estate sale",
                              "Model: Regulator", "Purchase price: $500", "Current value: $800",
                              "Warranty issuer: ", "Warranty contract: W-77", "Warranty term: 0 month(s)",
                              "Weight: 2.5 lb", "Material: Walnut", "Additional notes: ", "Height:12.5", ":"}));
    }

    // The blocks that depend on the fields: no description, no warranty, no notes, no custom
    // labels, no value in the snapshot, no photo band for a main document of another item.
    void linesOfASparseItem()
    {
        ComprehensiveFixture data;
        // The fixture's only custom label, so the custom block goes with it.
        data.store->appData->customA.clear();
        const auto report = data.report(sorted(0, true));
        QCOMPARE(report->recordsArray()[1]->Name, QStringLiteral("Lamp"));
        const auto lines = report->lineArray(1);
        using L = PDFReportLineInfo;
        // Without a photo the band goes together with its gap and the second separator. Weight and
        // material follow the current value directly, because the gap in front of them on the
        // clock's page belongs to the warranty block.
        QCOMPARE(types(lines), (QList<quint64>{L::Title, L::Separator, L::Gap, L::Double, L::Double, L::Double,
                                                L::Double, L::Double, L::Double, L::Double}));
        // An unset quantity or year prints as 0, while an unset weight, date or text leaves its
        // value empty. The prompts stay in each case.
        QCOMPARE(promptedValues(lines),
                 (QStringList{"Location: basement", "Category: Hall", "Quantity: 0", "Serial number: ",
                              "Year made: 0", "Condition: ", "Purchase date: ", "Brand: ", "Purchsed from: ",
                              "Model: ", "Purchase price: $40", "Current value: ", "Weight: ", "Material: "}));
        // A snapshot value of 0 shows no current value either.
        QVERIFY(promptedValues(report->lineArray(2)).contains(QStringLiteral("Current value: ")));
    }

    void blocksThatComeAndGo_data()
    {
        QTest::addColumn<QString>("issuer");
        QTest::addColumn<int>("term");
        // Four labels in the order customA, customB, customC, customD. The first two share the
        // line of numbers, the last two the line of texts.
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // 49 characters long. The first 35 end with the space after "the", and the expected label
        // keeps that space before its colon.
        const QString label40 = QStringLiteral("Replacement cost estimate from the 2024 appraisal");
        // No label is set, so not even the bare ":" of an unlabelled field may appear.
        QTest::newRow("term alone brings the warranty block")
            << QString() << 24 << QStringList{"", "", "", ""} << QStringList{"Warranty term: 24 month(s)"}
            << QStringList{":"};
        QTest::newRow("issuer alone") << QStringLiteral("Acme") << 0 << QStringList{"", "", "", ""}
                                      << QStringList{"Warranty issuer: Acme", "Warranty term: 0 month(s)"}
                                      << QStringList{};
        // The clock still has 12.5 in its first custom number, but neither number field has a
        // label, so the value alone does not bring the line. The ":" comes from customD beside
        // "Colour".
        QTest::newRow("text labels only: no number line")
            << QString() << 0 << QStringList{"", "", "Colour", ""} << QStringList{"Colour:", ":"}
            << QStringList{"Height:12.5"};
        QTest::newRow("a long label is cut to 35 characters")
            << QString() << 0 << QStringList{label40, "", "", ""}
            << QStringList{label40.left(35) + QStringLiteral(":12.5")} << QStringList{label40 + ":12.5"};
    }
    void blocksThatComeAndGo()
    {
        QFETCH(QString, issuer);
        QFETCH(int, term);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        ComprehensiveFixture data;
        // The fixture's contract number would bring the warranty block by itself and hide what
        // issuer and term do.
        data.clock->warrantyContract.clear();
        data.clock->warrantyIssuer = issuer;
        // A term of 0 in a row means the field is left unset, as the fixture has it.
        if (term)
            data.clock->warrantyTerm = term;
        ZRM_Model &model = *data.store->appData;
        model.customA = labels[0];
        model.customB = labels[1];
        model.customC = labels[2];
        model.customD = labels[3];
        const auto report = data.report(sorted(0, true));
        const auto lines = report->lineArray(0);
        const QStringList values = promptedValues(lines);
        for (const QString &text : present)
            QVERIFY2(values.contains(text), qPrintable(text + " in " + values.join('|')));
        for (const QString &text : absent)
            QVERIFY2(!values.contains(text), qPrintable(text + " in " + values.join('|')));
        // The clock keeps its notes here, so without labels the page ends with the notes' prompt
        // and paragraph, and neither check below finds its type. With labels it ends with a gap
        // and a two-column line.
        const bool anyLabel = !labels.join(QString()).isEmpty();
        // The gap before the custom block comes with it, and only with it.
        QCOMPARE(lines.last().type == PDFReportLineInfo::Double && lines.last().column1Prompt != "Weight: ", anyLabel);
        QCOMPARE(lines[lines.size() - 2].type == PDFReportLineInfo::Gap, anyLabel);
        // The contract was cleared, so its prompt stands without a value: it can only be there
        // because the issuer or the term brought the block.
        QCOMPARE(values.contains(QStringLiteral("Warranty contract: ")), !issuer.isEmpty() || term > 0);
    }

    // Cut at the end of a whole character: a letter and its accent stay together.
    void customLabelKeepsWholeCharacters()
    {
        // 34 letters x, then e as the 35th character and its combining accent as the 36th. A plain
        // cut at 35 would part the two, so 36 are kept.
        const QString decomposed = QString(34, QLatin1Char('x')) + QStringLiteral("e\u0301tail and more");
        QCOMPARE(ComprehensiveReportPrintView::customLabel(decomposed), decomposed.left(36));
        QCOMPARE(ComprehensiveReportPrintView::customLabel(QStringLiteral("Height")), QStringLiteral("Height"));
    }

    void weightUnit_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("weight");
        // The data set's own unit wins over the locale, which would give lb here.
        QTest::newRow("the data set's unit") << "kg" << QLocale(QLocale::English, QLocale::UnitedStates)
                                             << "Weight: 2.5 kg";
        QTest::newRow("none, not metric") << "" << QLocale(QLocale::English, QLocale::UnitedStates) << "Weight: 2.5 lb";
        // The locale also decides how the number is written: 2,5 with a comma.
        QTest::newRow("none, metric") << "" << QLocale(QLocale::German, QLocale::Germany) << "Weight: 2,5 kg";
        // Qt gives Britain a measurement system of its own, neither metric nor the US one; the
        // report prints kg for it.
        QTest::newRow("none, British") << "" << QLocale(QLocale::English, QLocale::UnitedKingdom) << "Weight: 2.5 kg";
    }
    void weightUnit()
    {
        QFETCH(QString, unit);
        QFETCH(QLocale, locale);
        QFETCH(QString, weight);
        // A default-constructed QLocale is the current default, so this keeps the one set in
        // initTestCase.
        const QLocale before;
        QLocale::setDefault(locale);
        ComprehensiveFixture data;
        data.store->appData->weightUnit = unit;
        const QStringList values = promptedValues(data.report(sorted(0, true))->lineArray(0));
        // Put back before the check, because a failing QVERIFY2 leaves the function at once and
        // the later tests would run in the wrong locale. The values are already plain strings by
        // then.
        QLocale::setDefault(before);
        QVERIFY2(values.contains(weight), qPrintable(values.join('|')));
    }

    // The description shows two lines and the notes four, each cut with an ellipsis; the lines
    // under them keep their places.
    void longTextsAreCut()
    {
        ComprehensiveFixture data;
        const auto report = data.report(sorted(0, true));
        const auto paragraphs = stepsOn(*report, 1, ZRReportPrintView::Step::Paragraph);
        QCOMPARE(paragraphs.size(), 2);
        // The box alone does not show the cut: the kept lines, the flag and the closing ellipsis
        // (U+2026) are checked together, and ENDMARK shows that the end of the text is gone.
        QCOMPARE(paragraphs[0].paragraph.lines.size(), 2);
        QCOMPARE(paragraphs[1].paragraph.lines.size(), 4);
        for (const auto &step : paragraphs) {
            QVERIFY(step.paragraph.cut);
            QVERIFY(step.paragraph.lines.last().endsWith(QChar(0x2026)));
            QVERIFY(!step.paragraph.lines.join(' ').contains(QStringLiteral("ENDMARK")));
        }
        // Title 25, separator 8, photo 150, gap 8, separator 8, gap 16, "Description:" 20: the
        // paragraph box starts 12 above the next line and takes 2 x 20.
        QCOMPARE(paragraphs[0].box.top(), 24.0 + 25 + 8 + 150 + 8 + 8 + 16 + 20 - 12);
        // At most, not exactly, two lines of 20: the space the layout reserves is checked by the
        // next line's place below.
        QVERIFY(paragraphs[0].box.height() <= 40);
        const auto texts = stepsOn(*report, 1, ZRReportPrintView::Step::Text);
        const auto location = std::find_if(texts.begin(), texts.end(),
                                           [](const auto &step) { return step.text == QLatin1String("Location: "); });
        QVERIFY(location != texts.end());
        // The line after the paragraph stands at 259 + 40 = 299, so two full lines are reserved
        // for the description.
        QCOMPARE(location->box.y(), 24.0 + 25 + 8 + 150 + 8 + 8 + 16 + 20 + 40);
    }

    // The photo band: the picture fitted into it and centred; without the option, or when the
    // file cannot be read, no picture, and without the option no band either.
    void photoBand()
    {
        ComprehensiveFixture data;
        const auto report = data.report(sorted(0, true));
        // The band leaves 15 points free on each side.
        const double W = report->pageWidth() - 30;
        const auto images = stepsOn(*report, 1, ZRReportPrintView::Step::Image);
        QCOMPARE(images.size(), 1);
        // 400 x 200 is limited by the band's height: 150 high makes it 300 wide, and what remains
        // of the width is split evenly. The top, 57, is the page's start at 24 plus title 25 and
        // separator 8.
        QCOMPARE(images.first().box, QRectF(15 + (W - 300) / 2, 24 + 25 + 8, 300, 150));
        QCOMPARE(images.first().text, data.photoPath);
        // The lamp's main document belongs to the clock and the rug names none, so neither page
        // draws a picture.
        for (int page = 2; page <= 3; ++page)
            QVERIFY(stepsOn(*report, page, ZRReportPrintView::Step::Image).isEmpty());
        // The second text of the page, after the title: the "Description:" prompt. value() gives a
        // default step when there are fewer texts, so a page that lost them fails the comparison
        // instead of reading past the list.
        const auto firstText = [](const ComprehensiveReportPrintView &view) {
            return stepsOn(view, 1, ZRReportPrintView::Step::Text).value(1).box.y();
        };
        // 239 in all. The closing + 20 - 20 is the prompt line's own height added and taken off,
        // since its box starts at the top of that line.
        QCOMPARE(firstText(*report), 24.0 + 25 + 8 + 150 + 8 + 8 + 16 + 20 - 20);

        const auto without = data.report(sorted(0, true, false));
        QVERIFY(!types(without->lineArray(0)).contains(PDFReportLineInfo::Image));
        // 73 instead of 239: the 150 of the photo goes, and with it the gap and the separator of 8
        // each.
        QCOMPARE(firstText(*without), 24.0 + 25 + 8 + 16 + 20 - 20);

        // The path and the document record stay valid and only the contents stop being a picture.
        // The band is then kept empty, and the text below does not move.
        QFile photo(data.photoPath);
        QVERIFY(photo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        photo.write("no longer a picture");
        photo.close();
        const auto unreadable = data.report(sorted(0, true));
        QVERIFY(stepsOn(*unreadable, 1, ZRReportPrintView::Step::Image).isEmpty());
        QCOMPARE(firstText(*unreadable), firstText(*report));
    }

    // A long value of the first column is cut where its column ends, not drawn over the second.
    void longValueStaysInItsColumn()
    {
        // Has to be changed before the report is built, since the layout takes the name from the
        // store.
        ComprehensiveFixture data;
        data.garage->name = QStringLiteral("The garage behind the old barn at the far end of the lower meadow");
        const auto report = data.report(sorted(0, true));
        const double half = report->pageWidth() * 0.5;
        const auto texts = stepsOn(*report, 1, ZRReportPrintView::Step::Text);
        // The step keeps the full name even when it is too long; the limit shows in its box, so
        // the search goes by the uncut text and the check by the box.
        const auto value = std::find_if(texts.begin(), texts.end(),
                                        [&](const auto &step) { return step.text == data.garage->name; });
        QVERIFY(value != texts.end());
        QVERIFY2(value->box.right() <= half - 8, qPrintable(QString::number(value->box.right())));
        const auto category = std::find_if(texts.begin(), texts.end(),
                                           [](const auto &step) { return step.text == QLatin1String("Category: "); });
        QVERIFY(category != texts.end());
        // The first column ends 8 points before the middle and the second begins 8 points after
        // it, which leaves 16 points between them.
        QCOMPARE(category->box.x(), half + 8);
    }

    // A custom number under a label of the longest kept length prints whole: the label is cut
    // short for it (it used to leave the number "98,765,432.125" as "9…"). A long text stays cut.
    void longLabelLeavesRoomForItsNumber()
    {
        // Both labels are over the kept length. The first has a number as its value, which must
        // not lose digits; the second a text too long for any column, for which shortening the
        // label would gain nothing.
        ComprehensiveFixture data;
        data.store->appData->customA = QStringLiteral("The insured value agreed with the broker last year");
        data.store->appData->customC = QStringLiteral("Where exactly it is kept in the long storage hall");
        data.clock->customA = 98765432.125;
        data.clock->customC = QStringLiteral("Second shelf from the top behind the blue boxes of winter clothes");
        const auto report = data.report(sorted(0, true));
        const double half = report->pageWidth() * 0.5;
        const auto texts = stepsOn(*report, 1, ZRReportPrintView::Step::Text);
        // Points into `texts`, so it is valid as long as that list is unchanged; null when no step
        // has exactly this text.
        const auto stepOf = [&](const QString &text) {
            const auto step = std::find_if(texts.begin(), texts.end(), [&](const auto &s) { return s.text == text; });
            return step == texts.end() ? nullptr : &*step;
        };
        const auto *number = stepOf(QStringLiteral("98,765,432.125"));
        QVERIFY(number);
        const QFontMetricsF metrics = ZRReportPrintView::metrics(ZRReportStyle::Column);
        // The number has to fit its box as measured in the style it is drawn in, otherwise it
        // would be cut.
        QVERIFY2(metrics.horizontalAdvance(number->text) <= number->box.width(),
                 qPrintable(QString::number(number->box.width())));
        QVERIFY(number->box.right() <= half - 8);
        const auto *label = stepOf(ComprehensiveReportPrintView::customLabel(data.store->appData->customA) + ':');
        QVERIFY(label);
        QVERIFY(label->box.right() <= number->box.x());
        // The first column is half - 23 wide: from 15 points in to 8 before the middle. The label
        // may shrink for the number, but not below half of that, less 8.
        QVERIFY(label->box.width() >= (half - 23) / 2 - 8);

        // The text that cannot be shown whole leaves its label whole.
        const auto *shelfLabel = stepOf(ComprehensiveReportPrintView::customLabel(data.store->appData->customC) + ':');
        QVERIFY(shelfLabel);
        QVERIFY(ZRReportPrintView::metrics(ZRReportStyle::ColumnPrompt).horizontalAdvance(shelfLabel->text)
                <= shelfLabel->box.width());
    }

    // A prompt ends before its value begins, measured as the prompt is drawn: with the font its
    // letters take (shaped for a script that needs it) and as one line. A custom label with an
    // unassigned code point (a hand-edited data file) was measured with the plain font, drawn
    // wider with the shaped one, and printed over the start of its value.
    void promptNeverRunsIntoItsValue_data()
    {
        QTest::addColumn<QString>("label");
        // QStringLiteral takes its length from the literal, so the null character stays inside the
        // label and does not end it.
        QTest::newRow("control characters") << QStringLiteral("Shelf\u0000\u0007\u001b\u0008 row");
        QTest::newRow("unassigned code point") << QStringLiteral("Shelf\uffff row\u0007");
        QTest::newRow("bidi override") << QStringLiteral("Shelf\u202eABC\u0007");
        QTest::newRow("arabic") << QStringLiteral("الرف العلوي في المخزن");
        QTest::newRow("hebrew and latin") << QStringLiteral("מדף Shelf מדף");
        QTest::newRow("combining marks") << QStringLiteral("Z\u0337\u031b\u0318a\u0334\u0321l\u0336g\u0335o");
        QTest::newRow("line break and tab") << QStringLiteral("Shelf\nrow\tbox");
    }
    void promptNeverRunsIntoItsValue()
    {
        QFETCH(QString, label);
        ComprehensiveFixture data;
        // Both text fields get the label, so the left and the right column are tested on one line.
        data.store->appData->customC = label;
        data.store->appData->customD = label;
        data.clock->customC = QStringLiteral("Top");
        data.clock->customD = QStringLiteral("Blue");
        const auto report = data.report(sorted(0, true));
        const auto texts = stepsOn(*report, 1, ZRReportPrintView::Step::Text);
        // Repeats how a prompt is drawn: the font chosen for this very text, on the report's
        // measuring device, with line breaks and tabs brought onto one line. Plain metrics would
        // miss the cases this test is for.
        const auto drawnWidth = [](const ZRReportPrintView::Step &step) {
            const QFontMetricsF metrics(ZRReportPrintView::font(step.style, step.text),
                                        ZRReportPrintView::measuringDevice());
            return metrics.horizontalAdvance(ZRReportPrintView::oneLine(step.text));
        };
        int checked = 0;
        // A prompt and its value are neighbours in the step list and share a line. Pairs that do
        // not fit this, such as a title and the prompt under it, are passed over.
        for (qsizetype i = 0; i + 1 < texts.size(); ++i) {
            const auto &prompt = texts[i];
            const auto &value = texts[i + 1];
            if (prompt.style != ZRReportStyle::ColumnPrompt || value.style != ZRReportStyle::Column
                || value.box.y() != prompt.box.y())
                continue;
            QVERIFY2(prompt.box.x() + drawnWidth(prompt) < value.box.x(),
                     qPrintable(QStringLiteral("%1 ends at %2, its value starts at %3")
                                    .arg(prompt.text)
                                    .arg(prompt.box.x() + drawnWidth(prompt))
                                    .arg(value.box.x())));
            ++checked;
        }
        // Guards against a loop that matched nothing. The clock has seven two-column lines before
        // its custom ones, and all 14 of their values are filled.
        QVERIFY(checked >= 2 * 7);
        // The custom line itself must be on the page, or the labels under test were never
        // compared.
        QVERIFY(std::any_of(texts.begin(), texts.end(), [&](const auto &s) { return s.text == QLatin1String("Top"); }));
    }

    // make_report with the Reports screen's options for this kind; the pages read back.
    void madeByTheTool()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdftotext and pdftoppm (poppler-utils) are not installed");
        ComprehensiveFixture data;
        // The tool is a separate program and reads the data file, so the fixture has to be on disk
        // first. An empty result means the save succeeded.
        QVERIFY(!data.store->saveData(false).has_value());
        const QString out = data.root.filePath(QStringLiteral("comprehensive.pdf"));
        // Location going down, as in the first sorting row: clock, lamp, rug. The locale comes
        // from run(), so the amounts read as "$840" on any machine.
        const ProgramRun made = run(QStringLiteral(KAVLO_MAKE_REPORT),
                             {"--kind", "2", "--data", data.store->dataFilePath(), "--out", out, "--paper", "a4",
                              "--set", "firstSortBy=1", "--set", "isAscending=no", "--set", "includeImage=yes",
                              "--set", "includeTotals=yes", "--set", "customTitle=Everything we own"});
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
        QVERIFY2(made.out.contains(QStringLiteral("4 pages")), qPrintable(made.out));

        // One page of the PDF as text; "-" makes pdftotext write to its output. These numbers
        // count the title page as 1, so the item on page 1 of the steps is on page 2 here.
        const auto pageText = [&](int page) {
            return run(QStringLiteral("pdftotext"),
                       {"-layout", "-f", QString::number(page), "-l", QString::number(page), out, "-"})
                .out;
        };
        const QString title = pageText(1);
        for (const char *expected : {"Comprehensive Report", "Everything we own", "Total value of listed items:", "$840",
                                     "Page 1 of 4"})
            QVERIFY2(title.contains(QLatin1String(expected)), qPrintable(expected + QStringLiteral(" in\n") + title));
        const QString first = pageText(2);
        QVERIFY2(first.trimmed().startsWith(QStringLiteral("1 - Clock")), qPrintable(first));
        for (const char *expected : {"Location: Garage", "Current value: $800", "Warranty contract: W-77",
                                     "Purchsed from: Estate sale", "Height: 12.5", "Page 2 of 4"})
            QVERIFY2(first.simplified().contains(QLatin1String(expected)),
                     qPrintable(expected + QStringLiteral(" in\n") + first));
        QVERIFY2(first.contains(QStringLiteral("Eight-day movement in a walnut case")), qPrintable(first));
        QVERIFY(!first.contains(QStringLiteral("ENDMARK")));
        // Keeps a copy to look at, because the original lies in the fixture's temporary folder and
        // goes with it.
        if (qEnvironmentVariableIsSet("KAVLO_SCREENSHOT_DIR"))
            QFile::copy(out, kavlo::test::screenshotFolder() + QStringLiteral("/comprehensive.pdf"));
        QVERIFY(pageText(3).trimmed().startsWith(QStringLiteral("2 - Lamp")));
        QVERIFY(pageText(4).trimmed().startsWith(QStringLiteral("3 - Rug")));

        // Page 2 at 144 dots per inch: the photo in its band, the separator over it.
        const QString prefix = data.root.filePath(QStringLiteral("page"));
        QCOMPARE(run(QStringLiteral("pdftoppm"), {"-png", "-r", "144", "-f", "2", "-l", "2", "-singlefile", out, prefix})
                     .exitCode,
                 0);
        const QImage page(prefix + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        // 144 dots per inch are two pixels per point, hence the doubling; x and y are points from
        // the page's top left corner, margins included.
        const auto at = [&](double x, double y) { return QColor(page.pixel(int(x * 2), int(y * 2))); };
        // A4: W = 559, the band (15, 57, 529, 150) below the top margin 30 and beside the left 18.
        const double bandTop = 30 + 57, centre = 18 + 15 + 529 / 2.0;
        // 75 is half the band's height, so this is the middle of the picture.
        const QColor photo = at(centre, bandTop + 75);
        // Drawn as 220, 20, 20; the bounds are wide because scaling and the PDF's image coding may
        // shift the colour a little.
        QVERIFY2(photo.red() > 180 && photo.green() < 80, qPrintable(photo.name()));
        QCOMPARE(at(centre - 160, bandTop + 75), QColor(Qt::white)); // beside the 300-point picture
        // 3 points above the band lies within the 8 points of the separator, under its line, where
        // the paper must show.
        QCOMPARE(at(centre, bandTop - 3), QColor(Qt::white));
        int darkest = 255;
        // The separator begins at 24 + 25 = 49 points, 79 with the margin, which is pixel row 158.
        // The line is thin and may fall between rows, so the darkest of rows 156 to 160 counts.
        for (int y = int((30 + 49) * 2) - 2; y <= int((30 + 49) * 2) + 2; ++y)
            darkest = std::min(darkest, qGray(page.pixel(page.width() / 2, y)));
        QVERIFY2(darkest < 200, "the separator under the title");

        const QString plain = data.root.filePath(QStringLiteral("plain.pdf"));
        const ProgramRun noExtras = run(QStringLiteral(KAVLO_MAKE_REPORT),
                                 {"--kind", "2", "--data", data.store->dataFilePath(), "--out", plain, "--set",
                                  "includeTotals=no", "--set", "includeImage=no", "--set",
                                  "filterByLocationID=" + data.basement->ID});
        QVERIFY2(noExtras.exitCode == 0, qPrintable(noExtras.err));
        // The title page and the lamp, the only item in the basement.
        QVERIFY2(noExtras.out.contains(QStringLiteral("2 pages")), qPrintable(noExtras.out));
        const QString plainText = run(QStringLiteral("pdftotext"), {"-layout", plain, "-"}).out;
        QVERIFY(!plainText.contains(QStringLiteral("Total value")));
        // Only the location's ID was passed, so the name on the page was looked up in the data
        // file.
        QVERIFY(plainText.contains(QStringLiteral("(basement)")));
    }
};

// The class is declared in this source file and not in a header, so its moc output has to be
// included after it.
KAVLO_TEST_PAINTING_MAIN(ComprehensiveReportTest)

#include "tst_ComprehensiveReport.moc"
