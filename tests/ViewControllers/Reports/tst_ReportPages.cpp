// The item list report's pages and the PDF files made of them: the line contents for each column
// choice, the totals, the values, the page breaks and footers, and writing and copying the file.

#include "FileSizeLimit.h"
#include "Model/ZRClock.h"
#include "Model/ZRMainThread.h"
#include "ReportFixture.h"
#include "TestImages.h"
#include "TestSupport.h"
#include "ViewControllers/Reports/Print/ComprehensiveReportPrintView.h"
#include "ViewControllers/Reports/Print/ListReport.h"
#include "ViewControllers/Reports/Print/ZRReportKinds.h"
#include "ViewControllers/Reports/Print/ZRReportWriter.h"
#include "ViewControllers/Reports/Print/ZRTableReportPrintView.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPainter>
#include <QRandomGenerator>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>
#include <QThread>
#include <QThreadPool>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

ZRListReportOptions columns(bool sn, bool value, bool custom, int customID, bool totals = false)
{
    ZRListReportOptions options;
    options.includeSN = sn;
    options.includeValue = value;
    options.includeCustom = custom;
    options.customValueID = customID;
    options.includeTotalValue = totals;
    return options;
}

ZRReportTitles listTitles()
{
    return reportTitles(QStringLiteral("Item List Report"));
}

// The item list with custom field A labelled `label` and the field's total, written to `fileName`
// and loaded into `document`: the report's printable width, or -1 when it could not be made.
double printListWithLabel(QPdfDocument &document, ZRReportPaper paper, const QString &label, const char *fileName)
{
    ReportFixture data;
    data.store->appData->customA = label;
    ListReport report(*data.store, paper, listTitles(), ZRReportFilter(), columns(false, false, true, 0, true));
    const QString path = kavlo::test::privateHome().path() + QLatin1Char('/') + QLatin1String(fileName);
    if (zrreport::writePdf(report, path, QStringLiteral("t")).has_value()
        || document.load(path) != QPdfDocument::Error::None)
        return -1;
    return report.pageWidth();
}

// The extra column's text on the line of the item named `name` (null when none is drawn).
QString columnOf(const ZRReportPrintView &view, const QString &name)
{
    const auto &steps = view.steps();
    for (qsizetype i = 0; i < steps.size(); ++i)
        if (steps[i].text == name && steps[i].style == ZRReportStyle::Item)
            return i + 1 < steps.size() && steps[i + 1].style == ZRReportStyle::SerialNumber
                       && steps[i + 1].box.y() == steps[i].box.y()
                ? steps[i + 1].text
                : QString();
    return QStringLiteral("<no line>");
}

QString pdfText(QPdfDocument &document, int page)
{
    return document.getAllText(page).text();
}

QString allPagesText(QPdfDocument &document)
{
    QString text;
    for (int page = 0; page < document.pageCount(); ++page)
        text += pdfText(document, page);
    return text;
}

// Writes `report` over an old file named `name` while the disk fills up after `limit` bytes: the
// failure names its cause first, and the old file stays as it was, with nothing left beside it.
void checkAFullDiskLeavesTheOldFile(const ZRReportPrintView &report, const QString &name, rlim_t limit)
{
    const QString path = kavlo::test::privateHome().path() + QLatin1Char('/') + name;
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old report");
    }
    std::optional<QString> failure;
    {
        FileSizeLimit full(limit);
        failure = zrreport::writePdf(report, path, QStringLiteral("t"));
    }
    QVERIFY(failure.has_value());
    // The size limit stands in for a full disk; its cause is named first.
    QVERIFY2(failure->startsWith(QStringLiteral("File too large")), qPrintable(*failure));
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old report"));
    QCOMPARE(QDir(kavlo::test::privateHome().path()).entryList({name + QLatin1Char('*')}, QDir::Files).size(), 1);
}

// The text of every page of the report written as the PDF file `name` (empty when it is not).
QString writtenText(const ZRReportPrintView &report, const QString &name)
{
    const QString path = kavlo::test::privateHome().path() + QLatin1Char('/') + name;
    QPdfDocument document;
    if (zrreport::writePdf(report, path, QStringLiteral("t")) || document.load(path) != QPdfDocument::Error::None)
        return QString();
    return allPagesText(document);
}

// The pages of a report as pictures (one unit per point): drawn one by one from its whole
// layout, or in one pass as they are written into a PDF.
QList<QImage> pagePictures(const ZRReportPrintView &report, bool inOnePass)
{
    const QSize size(qCeil(report.pageWidth()), report.pageHeight());
    QList<QImage> pages;
    QPainter painter;
    const auto start = [&] {
        if (painter.isActive())
            painter.end();
        pages.append(kavlo::test::filledImage(Qt::white, size));
        painter.begin(&pages.last());
    };
    start();
    if (inOnePass) {
        report.drawPages(painter, [&] {
            start();
            return true;
        });
    } else {
        for (int page = 0; page < report.totalPages(); ++page) {
            if (page > 0)
                start();
            report.drawPage(painter, page);
        }
    }
    painter.end();
    return pages;
}

// Where the character at `index` of a one-line `text` starts across the line, as a report draws
// the line: in the style's font, its direction taken from the text.
double visualX(const QString &text, ZRReportStyle style, qsizetype index)
{
    QTextLayout layout(text, ZRReportPrintView::font(style, text), ZRReportPrintView::measuringDevice());
    QTextOption option;
    option.setTextDirection(Qt::LayoutDirectionAuto);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    return line.cursorToX(index);
}

double visualX(const QString &text, ZRReportStyle style, const QString &part)
{
    return visualX(text, style, text.indexOf(part));
}

} // namespace

Q_DECLARE_METATYPE(ZRListReportOptions)

class ReportPagesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setReportLocaleAndNow(); }
    void cleanupTestCase() { ZRClock::reset(); }

    void extraColumn_data()
    {
        QTest::addColumn<ZRListReportOptions>("options");
        QTest::addColumn<QString>("camera");
        QTest::addColumn<QString>("desk");
        QTest::addColumn<double>("nameWidth");
        QTest::newRow("no column: names take the width") << columns(false, false, false, 0) << "" << "" << 531.0;
        QTest::newRow("serial number") << columns(true, false, false, 0) << "SN-CAM-1" << "" << 376.0;
        QTest::newRow("serial number wins") << columns(true, true, true, 0) << "SN-CAM-1" << "" << 376.0;
        QTest::newRow("value, negative in parentheses") << columns(false, true, false, 0) << "$500" << "($20)" << 376.0;
        QTest::newRow("custom number A, decimal") << columns(false, false, true, 0) << "2.5" << "1,234.5" << 376.0;
        QTest::newRow("custom number B, absent is 0") << columns(false, false, true, 1) << "0" << "0" << 376.0;
        QTest::newRow("custom text C, empty shows nothing") << columns(false, false, true, 2) << "black" << "" << 376.0;
        QTest::newRow("custom text D absent") << columns(false, false, true, 3) << "" << "" << 376.0;
    }
    void extraColumn()
    {
        QFETCH(ZRListReportOptions, options);
        QFETCH(QString, camera);
        QFETCH(QString, desk);
        QFETCH(double, nameWidth);
        ReportFixture data;
        ListReport report(*data.store, ZRReportPaper::Letter, listTitles(), ZRReportFilter(), options);
        QCOMPARE(columnOf(report, QStringLiteral("Camera")), camera);
        QCOMPARE(columnOf(report, QStringLiteral("Desk")), desk);
        for (const auto &step : report.steps())
            if (step.kind == ZRReportPrintView::Step::Text && step.style == ZRReportStyle::Item)
                QCOMPARE(step.box.width(), nameWidth);
    }

    void totals_data()
    {
        QTest::addColumn<ZRListReportOptions>("options");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("locationTotals"); // in group order
        // Values: Camera 500, Desk -20, Kettle 30 (the second "Home"), Stray 7, Boat 1500 (snapshot), Mug 3.
        QTest::newRow("values") << columns(true, false, false, 0, true) << "Total value of listed items: "
                                << "$2,020" << QStringList{"$7", "$510", "$1,503"};
        QTest::newRow("custom number A") << columns(false, false, true, 0, true)
                                         << "Total value of custom item field: Height" << "1,237"
                                         << QStringList{"0", "1,237", "0"};
        QTest::newRow("custom number B has no label") << columns(false, false, true, 1, true)
                                                      << "Total value of custom item field: " << "0"
                                                      << QStringList{"0", "0", "0"};
        QTest::newRow("custom text totals values") << columns(false, false, true, 3, true)
                                                   << "Total value of listed items: " << "$2,020"
                                                   << QStringList{"$7", "$510", "$1,503"};
    }
    void totals()
    {
        QFETCH(ZRListReportOptions, options);
        QFETCH(QString, total);
        QFETCH(QStringList, locationTotals);
        QFETCH(QString, heading);
        ReportFixture data;
        ListReport report(*data.store, ZRReportPaper::Letter, listTitles(), ZRReportFilter(), options);
        QCOMPARE(report.titlePageTotal().value_or(QStringLiteral("<none>")), total);
        QStringList drawn;
        for (const auto &step : report.steps())
            if (step.style == ZRReportStyle::LocationValueInfo)
                drawn << step.text;
        QCOMPARE(drawn, locationTotals);

        const QString path = kavlo::test::privateHome().path() + QStringLiteral("/totals.pdf");
        QVERIFY(!zrreport::writePdf(report, path, QStringLiteral("t")).has_value());
        QPdfDocument document;
        QCOMPARE(document.load(path), QPdfDocument::Error::None);
        const QString titlePage = pdfText(document, 0);
        QVERIFY2(titlePage.contains(heading.trimmed()), qPrintable(titlePage));
        QVERIFY2(titlePage.contains(total), qPrintable(titlePage));
    }

    // A custom field's label too long for one line wraps its title-page heading: the total stands
    // under the heading's last line, not printed over it.
    // A custom field's label too long for the heading's line wraps and pushes the total down; one
    // without a blank is broken where the line is full (it ran off both edges of the page).
    void longCustomLabelLeavesTheTotalClear_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<QString>("label");
        const QString words = QStringLiteral("Replacement value as written in the insurance policy of the house and "
                                             "its contents, shed included");
        const QString oneWord = QStringLiteral("ReplacementValue_") + QString(120, QLatin1Char('X')) + QStringLiteral("_shed");
        QTest::newRow("letter") << static_cast<int>(ZRReportPaper::Letter) << words;
        QTest::newRow("a4") << static_cast<int>(ZRReportPaper::A4) << words;
        QTest::newRow("one long word") << static_cast<int>(ZRReportPaper::Letter) << oneWord;
    }
    void longCustomLabelLeavesTheTotalClear()
    {
        QFETCH(int, paper);
        QFETCH(QString, label);
        QPdfDocument document;
        const double pageWidth = printListWithLabel(document, ZRReportPaper(paper), label, "long-label.pdf");
        QVERIFY(pageWidth > 0);
        const QString text = pdfText(document, 0);
        const auto boxOf = [&](const QString &part) {
            const qsizetype at = text.indexOf(part);
            return at < 0 ? QRectF()
                          : document.getSelectionAtIndex(0, static_cast<int>(at), static_cast<int>(part.size()))
                                .boundingRectangle();
        };
        const QRectF heading = boxOf(QStringLiteral("shed")); // the label's end
        const QRectF total = boxOf(QStringLiteral("1,237"));
        // Printed over each other, the two lines' letters read mixed ("its content1s, ,2s3h7ed").
        QVERIFY2(heading.isValid() && total.isValid(), qPrintable(text));
        QVERIFY2(boxOf(QStringLiteral("Total value of custom item field")).bottom() < heading.top(),
                 "the heading takes more than one line");
        QVERIFY2(heading.bottom() <= total.top(),
                 qPrintable(QStringLiteral("heading ends at %1, total starts at %2").arg(heading.bottom()).arg(total.top())));
        // The whole heading, label and all, lies inside the printable width.
        const qsizetype start = text.indexOf(QStringLiteral("Total value of custom item field"));
        const qsizetype end = text.indexOf(QStringLiteral("shed")) + 4;
        const QRectF whole =
            document.getSelectionAtIndex(0, static_cast<int>(start), static_cast<int>(end - start)).boundingRectangle();
        const double margin = (document.pagePointSize(0).width() - pageWidth) / 2;
        QVERIFY2(whole.left() >= margin - 1 && whole.right() <= margin + pageWidth + 1,
                 qPrintable(QStringLiteral("the heading runs from %1 to %2").arg(whole.left()).arg(whole.right())));
    }

    // A label too long for the whole page (a hand-edited data file: one word of 5,000 letters,
    // or a long right-to-left one) keeps the heading's lines that leave the amount room above the
    // footer, the last ending with an ellipsis. The heading ran on over the footer and off the
    // page, and took the amount with it.
    void labelTooLongForThePageKeepsTheTotalOnIt_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<QString>("label");
        const QString word = QStringLiteral("W") + QStringLiteral("abcdefghij").repeated(499) + QStringLiteral("Z");
        const QString hebrew = QStringLiteral("מדף העליון במחסן ").repeated(300) + QStringLiteral("Z");
        QTest::newRow("letter, one word") << static_cast<int>(ZRReportPaper::Letter) << word;
        QTest::newRow("a4, one word") << static_cast<int>(ZRReportPaper::A4) << word;
        QTest::newRow("letter, right to left") << static_cast<int>(ZRReportPaper::Letter) << hebrew;
    }
    void labelTooLongForThePageKeepsTheTotalOnIt()
    {
        QFETCH(int, paper);
        QFETCH(QString, label);
        QPdfDocument document;
        QVERIFY(printListWithLabel(document, ZRReportPaper(paper), label, "huge-label.pdf") > 0);
        const QPdfSelection all = document.getAllText(0);
        const QString text = all.text();
        QVERIFY2(text.contains(QStringLiteral("1,237")), "the total is on the title page");
        QVERIFY2(!text.contains(QLatin1Char('Z')), "the label is cut");
        QVERIFY(text.contains(QStringLiteral("Page 1 of")));
        // Every text of the title page but the footer's own line lies above the footer.
        const QString footerStart = QStringLiteral("Page 1 of");
        const QRectF footer = document.getSelectionAtIndex(0, static_cast<int>(text.indexOf(footerStart)),
                                                           static_cast<int>(footerStart.size()))
                                  .boundingRectangle();
        int above = 0;
        for (const QPolygonF &box : all.bounds()) {
            const QRectF r = box.boundingRect();
            if (qAbs(r.center().y() - footer.center().y()) < footer.height() / 2)
                continue;
            QVERIFY2(r.bottom() <= footer.top() + 1,
                     qPrintable(QStringLiteral("text at y %1, the footer at %2").arg(r.bottom()).arg(footer.top())));
            ++above;
        }
        QVERIFY(above > 3);
    }

    void groupedLayout()
    {
        ReportFixture data;
        ListReport report(*data.store, ZRReportPaper::Letter, listTitles(), ZRReportFilter(),
                          columns(true, false, false, 0, false));
        // Unnamed location first; the two "Home" locations one group; categories by name, the
        // lower-case "attic" after the capitals; lines in store order; no totals drawn.
        QCOMPARE(bodyTexts(report),
                 (QStringList{"(items with unspecified location)", "(category not specified)", "Stray",
                              "Home", "Kitchen", "Kettle", "Office", "Camera", "SN-CAM-1", "Desk",
                              "Lake Cabin", "(category not specified)", "Mug", "attic", "Boat"}));
        QVERIFY(report.titlePageTotal() == std::nullopt);
        // Without totals each group still takes its 30 points: the next header is 5 + 30 below.
        const auto &steps = report.steps();
        const auto headerY = [&](const QString &name) {
            for (const auto &step : steps)
                if (step.style == ZRReportStyle::LocationName && step.text == name)
                    return step.box.y();
            return -1.0;
        };
        QCOMPARE(headerY(QStringLiteral("(items with unspecified location)")), 30.0);
        // 30 header, +25 category at 55, +23 Stray at 78, +23 = 101, +30 footer, +5: Home at 136.
        QCOMPARE(headerY(QStringLiteral("Home")), 136.0);
        // The stored item keeps its price; the report prints the snapshot's value.
        QCOMPARE(data.boat->purchasePrice, ZRNumber(900.0));
    }

    void lineOrder_data()
    {
        QTest::addColumn<int>("sortBy");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("office");
        const QStringList bench{"Bench"};
        // Stored: Camera, Desk, then the added ones.
        QTest::newRow("by name") << 0 << true << bench << QStringList{"Bench", "Camera", "Desk"};
        QTest::newRow("by name, descending") << 0 << false << bench << QStringList{"Desk", "Camera", "Bench"};
        QTest::newRow("by location: as stored") << 1 << true << bench << QStringList{"Camera", "Desk", "Bench"};
        QTest::newRow("by category, descending") << 2 << false << bench << QStringList{"Bench", "Desk", "Camera"};
        // The Items screen's name order: names equal but for case keep their stored order.
        QTest::newRow("by name, as the Items screen") << 0 << true << QStringList{"camera", "\u00C9mile", "bench"}
                                                      << QStringList{"bench", "Camera", "camera", "Desk",
                                                                     "\u00C9mile"};
        // Descending too: the names run the other way, equal ones still in their stored order.
        QTest::newRow("by name, descending, as the Items screen")
            << 0 << false << QStringList{"camera", "\u00C9mile", "bench"}
            << QStringList{"\u00C9mile", "Desk", "Camera", "camera", "bench"};
    }
    void lineOrder()
    {
        QFETCH(int, sortBy);
        QFETCH(bool, ascending);
        QFETCH(QStringList, added);
        QFETCH(QStringList, office);
        ReportFixture data;
        for (const QString &name : added)
            data.addItem(name, data.home, data.office, 1);
        ZRListReportOptions options;
        options.firstSortBy = ZRReportSortBy(sortBy);
        options.isAscending = ascending;
        ListReport report(*data.store, ZRReportPaper::Letter, listTitles(), ZRReportFilter(), options);
        QStringList names;
        for (const auto &line :
             report.groups().at(QStringLiteral("Home")).roomDictionary.at(QStringLiteral("Office")).itemDictionary)
            names << line->Name;
        QCOMPARE(names, office);
    }

    void filteredTitlePage()
    {
        ReportFixture data;
        ZRReportFilter filter;
        filter.locationID = data.home->ID;
        filter.locationName = QStringLiteral("Home");
        filter.tagID = data.insured->ID;
        filter.tagName = QStringLiteral("Insured");
        ListReport report(*data.store, ZRReportPaper::A4, listTitles(), filter, columns(false, true, false, 0, true));
        QCOMPARE(report.filterNames(), QStringLiteral("(Home, Insured)"));
        QCOMPARE(bodyTexts(report), (QStringList{"Home", "Office", "Camera", "$500", "$500"}));

        const QString path = kavlo::test::privateHome().path() + QStringLiteral("/filtered.pdf");
        QVERIFY(!zrreport::writePdf(report, path, QStringLiteral("Kavlo Item List Report")).has_value());
        QPdfDocument document;
        QCOMPARE(document.load(path), QPdfDocument::Error::None);
        QCOMPARE(document.pageCount(), report.totalPages());
        QCOMPARE(document.pagePointSize(0), QSizeF(595, 842));
        const QString titlePage = pdfText(document, 0);
        for (const char *text : {"Kavlo Report", "Item List Report", "Applied filters", "(Home, Insured)",
                                 "Total value of listed items:", "$500", "March 05, 2026", "Page 1 of 2"})
            QVERIFY2(titlePage.contains(QLatin1String(text)), text);
        QVERIFY(pdfText(document, 1).contains(QStringLiteral("Page 2 of 2")));
    }

    // The sync server may change the data set while a report is written on a worker: the report
    // is what the data set was when it was made.
    void changesAfterMakingDoNotReachTheReport()
    {
        ReportFixture data;
        ListReport report(*data.store, ZRReportPaper::Letter, listTitles(), ZRReportFilter(),
                          columns(false, true, false, 0, true));
        data.camera->Name = QStringLiteral("Renamed");
        data.home->name = QStringLiteral("Elsewhere");
        data.store->appData->assetscat.removeAll(data.desk);
        data.addItem(QStringLiteral("Late arrival"), data.home, data.office, 99);
        const QString text = writtenText(report, QStringLiteral("snapshot.pdf"));
        QVERIFY(!text.isEmpty());
        for (const char *present : {"Camera", "Desk", "Home", "$2,020"})
            QVERIFY2(text.contains(QLatin1String(present)), present);
        for (const char *absent : {"Renamed", "Elsewhere", "Late arrival"})
            QVERIFY2(!text.contains(QLatin1String(absent)), absent);
    }

    // A line break inside a text printed on one line (a name or serial number brought in by the
    // phone or typed with one) stands between its words as a blank, never gluing them together.
    void lineBreaksInOneLineTextsKeepTheWordsApart()
    {
        ReportFixture data;
        data.camera->Name = QStringLiteral("Camera\nbody");
        data.camera->serialNumber = QStringLiteral("SN\r\n1");
        data.home->name = QStringLiteral("Home\u2029base");
        ListReport report(*data.store, ZRReportPaper::Letter, listTitles(), ZRReportFilter(),
                          columns(true, false, false, 0));
        const QString text = writtenText(report, QStringLiteral("breaks.pdf"));
        for (const char *present : {"Camera body", "SN 1", "Home base"})
            QVERIFY2(text.contains(QLatin1String(present)), qPrintable(QString::fromLatin1(present) + " in " + text));
    }

    // A tab inside such a text (pasted from a spreadsheet) is a blank too: as a tab it pushed the
    // words after it out of their column, cut off behind an ellipsis.
    void tabsInOneLineTextsKeepTheWordsInTheirColumn()
    {
        ReportFixture data;
        data.camera->Name = QStringLiteral("Lamp\tIKEA\tRanarp\tblack\tsteel\t2019\tcorner");
        data.camera->serialNumber = QStringLiteral("SN\t7");
        data.home->name = QStringLiteral("Home\tbase");
        ListReport report(*data.store, ZRReportPaper::Letter, listTitles(), ZRReportFilter(),
                          columns(true, false, false, 0));
        const QString text = writtenText(report, QStringLiteral("tabs.pdf"));
        for (const char *present : {"Lamp IKEA Ranarp black steel 2019 corner", "SN 7", "Home base"})
            QVERIFY2(text.contains(QLatin1String(present)), qPrintable(QString::fromLatin1(present) + " in " + text));
        QVERIFY2(!text.contains(QChar(0x2026)), qPrintable(text));
    }

    // A Hebrew or Arabic name on an item's thin line prints its letters wherever the desktop's
    // sans-serif has them: its light face often has not, and the fonts standing in were looked
    // for at the light weight too, so the name printed as empty boxes (Hebrew) or monospaced.
    void namesInOtherScriptsPrintTheirLettersOnThinLines_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("hebrew") << QStringLiteral("\u05DE\u05DB\u05D5\u05E0\u05EA \u05DB\u05D1\u05D9\u05E1\u05D4");
        QTest::newRow("arabic") << QStringLiteral("\u063A\u0633\u0627\u0644\u0629 \u0645\u0644\u0627\u0628\u0633");
    }
    void namesInOtherScriptsPrintTheirLettersOnThinLines()
    {
        QFETCH(QString, name);
        QFont regular = ZRReportPrintView::font(ZRReportStyle::Item);
        regular.setWeight(QFont::Normal);
        const QRawFont regularFace = QRawFont::fromFont(regular);
        for (const char32_t c : name.toUcs4())
            if (c != U' ' && !regularFace.supportsCharacter(c))
                QSKIP("The desktop's sans-serif has no letters of this script at all.");

        const QRawFont drawnFace = QRawFont::fromFont(ZRReportPrintView::font(ZRReportStyle::Item, name));
        for (const char32_t c : name.toUcs4())
            QVERIFY2(c == U' ' || drawnFace.supportsCharacter(c),
                     qPrintable(QStringLiteral("%1 has no U+%2").arg(drawnFace.familyName() + QLatin1Char(' ') + drawnFace.styleName()).arg(uint(c), 4, 16)));

        ReportFixture data;
        data.camera->Name = name;
        ListReport report(*data.store, ZRReportPaper::Letter, listTitles(), ZRReportFilter(),
                          columns(false, false, false, 0));
        // The PDF's text holds the letters (Arabic in its joined forms, which read back as the plain ones).
        const QString text = writtenText(report, QStringLiteral("scripts.pdf")).normalized(QString::NormalizationForm_KC);
        for (const QString &word : name.split(QLatin1Char(' '))) {
            QString backwards = word; // read back in visual order
            std::reverse(backwards.begin(), backwards.end());
            QVERIFY2(text.contains(word) || text.contains(backwards), qPrintable(word + QLatin1String(" not in ") + text));
        }
    }

    void emptyReportIsTheTitlePageAlone()
    {
        ReportFixture data;
        ZRReportFilter filter;
        filter.locationID = QStringLiteral("no such location");
        ListReport report(*data.store, ZRReportPaper::Letter, listTitles(), filter, columns(false, false, false, 0, true));
        QCOMPARE(report.totalPages(), 1);
        QVERIFY(report.steps().isEmpty());
        QCOMPARE(report.titlePageTotal().value_or(QString()), QStringLiteral("$0"));
        QVERIFY(report.filterNames().isNull());

        const QString path = kavlo::test::privateHome().path() + QStringLiteral("/empty.pdf");
        QVERIFY(!zrreport::writePdf(report, path, QStringLiteral("t")).has_value());
        QPdfDocument document;
        QCOMPARE(document.load(path), QPdfDocument::Error::None);
        QCOMPARE(document.pageCount(), 1);
        const QString text = pdfText(document, 0);
        QVERIFY(text.contains(QStringLiteral("Page 1 of 1")));
        QVERIFY(!text.contains(QStringLiteral("Applied filters")));
    }

    // A subtitle too long for one line (a packing list's name) wraps, and what follows it moves
    // down: nothing is printed over the rule under it or below it. A name without a blank to
    // break at is broken where the line is full: it used to run off both edges of the page.
    void longSubtitleStaysAboveTheRule_data()
    {
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("words") << QStringLiteral("Summer holiday in Provence with the kids 2027");
        QTest::newRow("one long word") << QStringLiteral("SummerHolidayInProvenceWithTheKids2027_") + QString(40, QLatin1Char('L'));
    }
    void longSubtitleStaysAboveTheRule()
    {
        QFETCH(QString, subtitle);
        ReportFixture data;
        ListReport report(*data.store, ZRReportPaper::Letter, reportTitles(subtitle), {}, columns(false, false, false, 0));
        const QImage title = pagePictures(report, false).first();
        // The rule runs across the page; the titles' box ends 16 points before its right end.
        int ruleY = -1;
        for (int y = 0; y < title.height() && ruleY < 0; ++y)
            if (qGray(title.pixel(title.width() - 4, y)) < 230)
                ruleY = y;
        QVERIFY(ruleY > 0);
        // Above the rule the titles stay inside their box: no ink at the page's left edge or
        // right of the box.
        for (int y = 0; y < ruleY - 1; ++y)
            for (int x : {0, 1, title.width() - 12, title.width() - 6})
                QVERIFY2(qGray(title.pixel(x, y)) > 230, qPrintable(QStringLiteral("ink at %1, %2").arg(x).arg(y)));
        // No custom title, filter or total: the page is blank from under the rule to the footer.
        for (int y = ruleY + 3; y < report.pageHeight() - 25; ++y)
            for (int x = 0; x < title.width(); ++x)
                QVERIFY2(qGray(title.pixel(x, y)) > 230, qPrintable(QStringLiteral("ink at %1, %2").arg(x).arg(y)));
    }

    // A subtitle too long for the title page (a packing list's name may be a whole paragraph) keeps
    // the lines that leave room for what follows it, the last ending with an ellipsis: the custom
    // title, the applied filters and the total still show, and the footer stays clear. It used to
    // run on over the footer, and the filters, the custom title and the total fell off the page.
    void subtitleTooLongForThePageLeavesRoomForWhatFollows_data()
    {
        addPaperRows();
    }
    void subtitleTooLongForThePageLeavesRoomForWhatFollows()
    {
        QFETCH(int, paper);
        ReportFixture data;
        ZRReportFilter filter;
        filter.locationID = data.cabin->ID;
        filter.locationName = data.cabin->name;
        const QString longName = QStringLiteral("Enormous trip name ").repeated(60) + QStringLiteral("zebra");
        const auto report = [&](const QString &subtitle) {
            return std::make_unique<ListReport>(*data.store, ZRReportPaper(paper),
                                                reportTitles(subtitle, QStringLiteral("Claim 42")), filter,
                                                columns(false, true, false, 0, true));
        };
        const auto cut = report(longName);
        const QString path = kavlo::test::privateHome().path() + QStringLiteral("/long-subtitle.pdf");
        QVERIFY(!zrreport::writePdf(*cut, path, QStringLiteral("t")));
        QPdfDocument document;
        QCOMPARE(document.load(path), QPdfDocument::Error::None);
        const QPdfSelection title = document.getAllText(0);
        const QString text = title.text();
        for (const QString &shown : {QStringLiteral("Applied filters"), QStringLiteral("(Lake Cabin)"),
                                     QStringLiteral("Claim 42"), QStringLiteral("Total value of listed items"),
                                     QStringLiteral("$1,503"), QStringLiteral("Enormous trip name")})
            QVERIFY2(text.contains(shown), qPrintable(shown + QLatin1String(" not in ") + text));
        QVERIFY2(!text.contains(QStringLiteral("zebra")), "the subtitle is cut");
        QVERIFY2(text.contains(QChar(0x2026)), "with an ellipsis");
        // Every text of the title page lies on the page.
        const QSizeF page = document.pagePointSize(0);
        for (const QPolygonF &box : title.bounds())
            QVERIFY2(QRectF(QPointF(0, 0), page).contains(box.boundingRect()),
                     qPrintable(QStringLiteral("text at y %1 of a page %2 high").arg(box.boundingRect().bottom()).arg(page.height())));
        // The footer band of the title page is as it is under a short subtitle.
        const QImage cutPage = pagePictures(*cut, false).first();
        const QImage plainPage = pagePictures(*report(QStringLiteral("Trip")), false).first();
        const int band = cut->pageHeight() - 20;
        QVERIFY(cutPage.copy(0, band, cutPage.width(), 20) == plainPage.copy(0, band, plainPage.width(), 20));
    }

    // A custom title too long for its place shows in whole lines above the applied filters (or,
    // without them, above the total), the last ending with an ellipsis: it used to run on over
    // them. What lies under it is drawn as it is without a custom title.
    void longCustomTitleStaysAboveWhatFollows_data()
    {
        QTest::addColumn<bool>("filtered");
        QTest::newRow("above the filters") << true;
        QTest::newRow("above the total") << false;
    }
    void longCustomTitleStaysAboveWhatFollows()
    {
        QFETCH(bool, filtered);
        ReportFixture data;
        ZRReportFilter filter;
        if (filtered) {
            filter.locationID = data.home->ID;
            filter.locationName = QStringLiteral("Home");
        }
        const QString sentence = QStringLiteral("Policy 12345-ABC covers the house and its contents, the shed included.");
        QStringList sentences;
        for (int i = 0; i < 40; ++i)
            sentences << sentence;
        const auto titlePage = [&](const QString &customTitle) {
            ListReport report(*data.store, ZRReportPaper::Letter, reportTitles(QStringLiteral("Item List Report"), customTitle),
                              filter, columns(false, true, false, 0, true));
            return pagePictures(report, false).first();
        };
        const QImage plain = titlePage(QString());
        const QImage titled = titlePage(sentences.join(QLatin1Char(' ')));
        const auto inked = [](const QImage &image, int y) {
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 230)
                    return true;
            return false;
        };
        // Under the rule, the first ink of the page without a custom title is what follows it.
        int ruleY = -1;
        for (int y = 0; y < plain.height() && ruleY < 0; ++y)
            if (qGray(plain.pixel(plain.width() - 4, y)) < 230)
                ruleY = y;
        QVERIFY(ruleY > 0);
        int followY = ruleY + 3;
        while (followY < plain.height() && !inked(plain, followY))
            ++followY;
        QVERIFY(followY < plain.height() - 30);
        int titleRows = 0;
        for (int y = ruleY + 3; y < followY - 2; ++y)
            titleRows += inked(titled, y) ? 1 : 0;
        QVERIFY2(titleRows > 60, "the custom title shows in several lines");
        for (int y = followY - 2; y < plain.height(); ++y)
            QVERIFY2(titled.copy(0, y, titled.width(), 1) == plain.copy(0, y, plain.width(), 1),
                     qPrintable(QStringLiteral("the custom title reaches row %1 (what follows starts at %2)").arg(y).arg(followY)));
    }

    // The applied filters wrap inside the page: a name without a blank is broken where the line is
    // full (it ran off both edges of the page), and filters of more lines than their place holds
    // push the total down below their last line (they printed over it); names too long for the
    // page end with an ellipsis above the total, which stays above the footer (they ran over it).
    void longFilterNamesStayOnThePageAboveTheTotal_data()
    {
        QTest::addColumn<QString>("locationName");
        QTest::addColumn<QString>("otherNames");
        QTest::addColumn<bool>("whole");
        QTest::newRow("one long word") << QStringLiteral("Warehouse") + QString(150, QLatin1Char('W'))
                                       << QStringLiteral("Insured") << true;
        const QString words = QStringLiteral("Kept under the household policy of the house and its contents, the "
                                             "garden shed and the boat house included, ");
        QTest::newRow("many long names") << words.repeated(3) + QStringLiteral("Home")
                                         << words.repeated(3) + QStringLiteral("Insured") << true;
        QTest::newRow("names too long for the page") << words.repeated(12) + QStringLiteral("Home")
                                                     << words.repeated(12) + QStringLiteral("Insured") << false;
    }
    void longFilterNamesStayOnThePageAboveTheTotal()
    {
        QFETCH(QString, locationName);
        QFETCH(QString, otherNames);
        QFETCH(bool, whole);
        ReportFixture data;
        ZRReportFilter filter; // the camera passes it
        filter.locationID = data.home->ID;
        filter.locationName = locationName;
        filter.roomID = data.office->ID;
        filter.roomName = otherNames;
        filter.collectionID = data.cameras->ID;
        filter.collectionName = otherNames;
        filter.tagID = data.insured->ID;
        filter.tagName = otherNames;
        ListReport report(*data.store, ZRReportPaper::Letter, listTitles(), filter, columns(false, true, false, 0, true));

        const QString path = kavlo::test::privateHome().path() + QStringLiteral("/long-filters.pdf");
        QVERIFY(!zrreport::writePdf(report, path, QStringLiteral("t")).has_value());
        QPdfDocument document;
        QCOMPARE(document.load(path), QPdfDocument::Error::None);
        QCOMPARE(document.pageCount(), 2);
        const QString text = pdfText(document, 0);
        const auto squeezed = [](QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); };
        if (whole)
            QVERIFY2(squeezed(text).contains(squeezed(report.filterNames())), qPrintable(text));
        const auto boxOf = [&](const QString &part) {
            const qsizetype at = text.lastIndexOf(part);
            return at < 0 ? QRectF()
                          : document.getSelectionAtIndex(0, static_cast<int>(at), static_cast<int>(part.size()))
                                .boundingRectangle();
        };
        // The total stands on the page, above the footer's box (19 points above the printable
        // area's end).
        const QRectF heading = boxOf(QStringLiteral("Total value of listed items"));
        const QRectF total = boxOf(QStringLiteral("$500"));
        QVERIFY2(heading.isValid() && total.isValid(), qPrintable(text));
        QVERIFY(heading.bottom() <= total.top());
        const double top = (document.pagePointSize(0).height() - report.pageHeight()) - 40;
        QVERIFY2(total.bottom() < top + report.pageHeight() - 19,
                 qPrintable(QStringLiteral("the total ends at %1").arg(total.bottom())));
        // The filters end above the heading; from their first letter to their last (the ellipsis
        // of names cut short), every line lies inside the printable width.
        const QString lastPart = whole ? QStringLiteral("Insured)") : QStringLiteral("\u2026");
        const QRectF filtersEnd = boxOf(lastPart);
        QVERIFY2(filtersEnd.isValid(), qPrintable(text));
        QVERIFY2(filtersEnd.bottom() <= heading.top(),
                 qPrintable(QStringLiteral("filters end at %1, the total's heading starts at %2")
                                .arg(filtersEnd.bottom())
                                .arg(heading.top())));
        const qsizetype start = text.indexOf(QLatin1Char('(') + locationName.left(8));
        const qsizetype end = text.lastIndexOf(lastPart) + lastPart.size();
        QVERIFY(start >= 0 && end > start);
        const QRectF filters =
            document.getSelectionAtIndex(0, static_cast<int>(start), static_cast<int>(end - start)).boundingRectangle();
        const double margin = (document.pagePointSize(0).width() - report.pageWidth()) / 2;
        QVERIFY2(filters.left() >= margin - 1 && filters.right() <= margin + report.pageWidth() + 1,
                 qPrintable(QStringLiteral("the filters run from %1 to %2").arg(filters.left()).arg(filters.right())));
    }

    // Any mix of groups: every line lies inside its page above the footer, and the page count is
    // the pages the lines fill.
    void pagesAgreeWithTheDryRun()
    {
        QRandomGenerator random(36);
        for (int round = 0; round < 60; ++round) {
            ReportFixture data;
            data.store->appData->assetscat.clear();
            const int locations = random.bounded(1, 8);
            for (int l = 0; l < locations; ++l) {
                const auto location = data.store->insertNewLocation(QStringLiteral("L%1").arg(l), {}, {});
                const int rooms = random.bounded(1, 5);
                for (int r = 0; r < rooms; ++r) {
                    const auto room = data.store->insertNewRoom(QStringLiteral("R%1-%2").arg(l).arg(r), {});
                    const int items = random.bounded(0, 3) == 0 ? random.bounded(1, 4) : random.bounded(1, 40);
                    for (int i = 0; i < items; ++i)
                        data.addItem(QStringLiteral("item %1").arg(i), location, room, i);
                }
            }
            for (const ZRReportPaper paper : {ZRReportPaper::Letter, ZRReportPaper::A4}) {
                ListReport report(*data.store, paper, listTitles(), ZRReportFilter(),
                                  columns(false, true, false, 0, random.bounded(2) == 1));
                QVERIFY(report.totalPages() >= report.dryRunPages());
                int lastPage = 0;
                for (const auto &step : report.steps()) {
                    QVERIFY(step.page >= 1 && step.page < report.totalPages());
                    lastPage = std::max(lastPage, step.page);
                    const double y = step.kind == ZRReportPrintView::Step::Text ? step.box.y() : step.line.y1();
                    QVERIFY2(y >= 10 && y <= report.pageHeight() - 20,
                             qPrintable(QStringLiteral("%1 at y %2 on page %3").arg(step.text).arg(y).arg(step.page)));
                }
                // The footers count the pages the lines fill: no line is cut off, and no page
                // stands empty at the end.
                QCOMPARE(lastPage, report.totalPages() - 1);
            }
        }
    }

    // A location's or category's name never ends a page alone: its first item comes on the same
    // page, wherever the page ends fall.
    void categoryNameStaysWithItsFirstItem()
    {
        for (int lead = 0; lead < 30; ++lead) {
            ReportFixture data;
            data.store->appData->assetscat.clear();
            const auto home = data.store->insertNewLocation(QStringLiteral("Home"), {}, {});
            const auto first = data.store->insertNewRoom(QStringLiteral("A first"), {});
            for (int i = 0; i < lead; ++i)
                data.addItem(QStringLiteral("lead %1").arg(i), home, first, 1);
            for (int r = 0; r < 40; ++r) {
                const auto room = data.store->insertNewRoom(QStringLiteral("Room %1").arg(r, 2, 10, QLatin1Char('0')), {});
                for (int i = 0; i < 2; ++i)
                    data.addItem(QStringLiteral("item %1").arg(i), home, room, 1);
            }
            for (int l = 0; l < 20; ++l) {
                const auto location = data.store->insertNewLocation(QStringLiteral("Place %1").arg(l, 2, 10, QLatin1Char('0')), {}, {});
                data.addItem(QStringLiteral("one"), location, first, 1);
            }
            ListReport report(*data.store, ZRReportPaper::Letter, listTitles(), ZRReportFilter(),
                              columns(false, false, false, 0));
            const auto &steps = report.steps();
            for (qsizetype i = 0; i < steps.size(); ++i) {
                using Step = ZRReportPrintView::Step;
                if (steps[i].kind != Step::Text
                    || (steps[i].style != ZRReportStyle::RoomInfo && steps[i].style != ZRReportStyle::LocationName))
                    continue;
                qsizetype next = i + 1;
                while (next < steps.size() && (steps[next].kind != Step::Text || steps[next].style != ZRReportStyle::Item))
                    ++next;
                QVERIFY(next < steps.size());
                QVERIFY2(steps[next].page == steps[i].page,
                         qPrintable(QStringLiteral("%1 ends page %2 (lead %3)").arg(steps[i].text).arg(steps[i].page).arg(lead)));
            }
            QCOMPARE(report.dryRunPages(), report.totalPages());
        }
    }

    // A location's total never opens a page alone: the last item it adds up stands on the same
    // page, wherever the page's end falls among the location's lines, on either paper.
    void locationTotalStaysWithItsLastItem_data() { addPaperRows(); }
    void locationTotalStaysWithItsLastItem()
    {
        QFETCH(int, paper);
        for (int count = 1; count <= 70; ++count) {
            ReportFixture data;
            data.store->appData->assetscat.clear();
            const auto home = data.store->insertNewLocation(QStringLiteral("Home"), {}, {});
            const auto lake = data.store->insertNewLocation(QStringLiteral("Lake"), {}, {});
            const auto first = data.store->insertNewRoom(QStringLiteral("A first"), {});
            const auto second = data.store->insertNewRoom(QStringLiteral("B second"), {});
            // The last item either shares its category or stands alone in a second one.
            for (int i = 0; i < count; ++i)
                data.addItem(QStringLiteral("item %1").arg(i), home, count % 2 == 0 && i == count - 1 ? second : first, 1);
            data.addItem(QStringLiteral("boat"), lake, first, 1);
            ListReport report(*data.store, static_cast<ZRReportPaper>(paper), listTitles(), ZRReportFilter(),
                              columns(false, true, false, 0, true));
            using Step = ZRReportPrintView::Step;
            const auto &steps = report.steps();
            int lastItemPage = -1;
            QString lastItem;
            for (const Step &step : steps) {
                if (step.kind != Step::Text)
                    continue;
                if (step.style == ZRReportStyle::Item) {
                    lastItemPage = step.page;
                    lastItem = step.text;
                } else if (step.style == ZRReportStyle::LocationValueInfo) {
                    QVERIFY2(step.page == lastItemPage,
                             qPrintable(QStringLiteral("the total %1 opens page %2, its last item \"%3\" is on page %4 "
                                                       "(%5 items)")
                                            .arg(step.text).arg(step.page).arg(lastItem).arg(lastItemPage).arg(count)));
                    QVERIFY(step.box.y() <= report.pageHeight() - 22);
                }
            }
            QCOMPARE(report.dryRunPages(), report.totalPages());
        }
    }

    // A report laid out while its pages are drawn draws the very pages of its whole layout: every
    // step on its page, pages without steps of their own included, the footers' count alike.
    void pagesDrawnInOnePassAreThePagesLaidOutWhole()
    {
        ReportFixture data;
        for (int i = 0; i < 90; ++i)
            data.addItem(QStringLiteral("Lamp %1").arg(i), i % 3 ? data.home : data.cabin, data.office, i);
        const QString photoPath = data.store->dataFolder() + QStringLiteral("/photo.png");
        QImage photo(300, 200, QImage::Format_RGB32);
        photo.fill(QColor(30, 120, 200));
        QVERIFY(photo.save(photoPath));
        const auto document =
            data.store->insertNewInventoryDocument(QStringLiteral("Front"), {}, photoPath, {}, QDateTime());
        document->itemID = data.camera->ID;
        data.camera->PrimaryDocumentID = document->ID;

        using Maker = std::function<std::unique_ptr<ZRReportPrintView>()>;
        const Maker list = [&] {
            return std::make_unique<ListReport>(*data.store, ZRReportPaper::Letter, listTitles(), ZRReportFilter(),
                                                columns(true, true, true, 0, true));
        };
        const Maker comprehensive = [&] {
            ZRReportFilter filter;
            filter.locationID = data.home->ID;
            filter.locationName = data.home->name;
            return std::make_unique<ComprehensiveReportPrintView>(
                *data.store, ZRReportPaper::A4, reportTitles(QStringLiteral("Comprehensive Report")), filter,
                ZRComprehensiveReportOptions());
        };
        for (const Maker &make : {list, comprehensive}) {
            const auto whole = make();
            const auto onePass = make();
            const QList<QImage> expected = pagePictures(*whole, false);
            QVERIFY(expected.size() > 3);
            QCOMPARE(onePass->totalPages(), whole->totalPages());
            const QList<QImage> drawn = pagePictures(*onePass, true);
            QCOMPARE(drawn.size(), expected.size());
            for (qsizetype page = 0; page < drawn.size(); ++page)
                QVERIFY2(drawn[page] == expected[page], qPrintable(QStringLiteral("page %1").arg(page + 1)));
        }
    }

    void writeFailureLeavesTheOldFile()
    {
        ReportFixture data;
        ListReport report(*data.store, ZRReportPaper::Letter, listTitles(), ZRReportFilter(), ZRListReportOptions());
        checkAFullDiskLeavesTheOldFile(report, QStringLiteral("ItemListReport.pdf"), 2000);
    }

    // A report whose file is written while its pages are still being drawn: the disk fills up
    // after the first megabytes, and the failure names its cause and leaves the old file.
    void writeFailureMidwayLeavesTheOldFile()
    {
        ReportStore data;
        // A photo of noise, which no compression makes small: every page holds a copy of it.
        const QString photoPath = data.store->dataFolder() + QStringLiteral("/noise.png");
        QImage noise(600, 400, QImage::Format_RGB32);
        QRandomGenerator random(7);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, random.generate() | 0xff000000u);
        QVERIFY(noise.save(photoPath));
        for (int i = 0; i < 24; ++i) {
            const auto item = data.addItem(QStringLiteral("Item %1").arg(i), nullptr, nullptr, 10);
            const auto document =
                data.store->insertNewInventoryDocument(QStringLiteral("Front"), {}, photoPath, {}, QDateTime());
            document->itemID = item->ID;
            item->PrimaryDocumentID = document->ID;
        }
        ComprehensiveReportPrintView report(*data.store, ZRReportPaper::Letter,
                                            reportTitles(QStringLiteral("Comprehensive Report")), ZRReportFilter(),
                                            ZRComprehensiveReportOptions());
        checkAFullDiskLeavesTheOldFile(report, QStringLiteral("ComprehensiveReport.pdf"), 1536 * 1024);
        if (QTest::currentTestFailed())
            return;

        const QString path = kavlo::test::privateHome().path() + QStringLiteral("/ComprehensiveReport.pdf");
        // Without the limit the same report is whole, and far larger than the limit was.
        QVERIFY(!zrreport::writePdf(report, path, QStringLiteral("t")).has_value());
        QVERIFY(QFileInfo(path).size() > 3 * 1024 * 1024);
        QPdfDocument document;
        QCOMPARE(document.load(path), QPdfDocument::Error::None);
        QCOMPARE(document.pageCount(), 25);
    }

    // Quitting while a report is drawn behind the overlay: the quit waited for the whole report,
    // the program running on after its window had gone (tens of seconds for thousands of items).
    // The drawing now stops at the next page, and the file it was to replace stays as it was.
    void aReportBeingDrawnAtTheQuitStopsAndLeavesTheOldFile()
    {
        ReportFixture data;
        for (int i = 0; i < 400; ++i)
            data.addItem(QStringLiteral("Item %1").arg(i), nullptr, nullptr, 10);
        ListReport report(*data.store, ZRReportPaper::Letter, listTitles(), ZRReportFilter(), ZRListReportOptions());
        QVERIFY(report.totalPages() > 5);
        const QString name = QStringLiteral("QuitReport.pdf");
        const QString path = kavlo::test::privateHome().path() + QLatin1Char('/') + name;
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old report");
        }
        std::optional<QString> failure;
        QThreadPool::globalInstance()->start([&] { failure = zrreport::writePdf(report, path, QStringLiteral("t")); });
        const auto answerAgain = qScopeGuard([] { zrthread::resumeAnsweringWorkers(); });
        QVERIFY(zrthread::finishWorkers(60000));
        QCOMPARE(failure.value_or(QStringLiteral("<written>")),
                 QStringLiteral("The program quit before the report was finished."));
        QCOMPARE(kavlo::test::fileBytes(path), QByteArray("old report"));
        QCOMPARE(QDir(kavlo::test::privateHome().path()).entryList({name + QLatin1Char('*')}, QDir::Files).size(), 1);
    }

    void saveCopy()
    {
        const QString folder = kavlo::test::privateHome().path() + QStringLiteral("/copies");
        QDir().mkpath(folder);
        const auto write = [](const QString &path, const QByteArray &bytes) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        const auto read = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
        };
        const QString report = folder + QStringLiteral("/ItemListReport.pdf");
        write(report, "%PDF report");

        // Onto itself, by its own path and through a link: nothing to do, nothing lost.
        QVERIFY(!zrreport::saveCopy(report, report).has_value());
        QCOMPARE(read(report), QByteArray("%PDF report"));
        const QString link = folder + QStringLiteral("/link.pdf");
        QVERIFY(QFile::link(report, link));
        QVERIFY(!zrreport::saveCopy(report, link).has_value());
        QCOMPARE(read(report), QByteArray("%PDF report"));

        // Elsewhere, twice: the second copy replaces the first; the report stays.
        const QString copy = folder + QStringLiteral("/saved.pdf");
        write(copy, "something older and longer");
        QVERIFY(!zrreport::saveCopy(report, copy).has_value());
        QVERIFY(!zrreport::saveCopy(report, copy).has_value());
        QCOMPARE(read(copy), QByteArray("%PDF report"));
        QCOMPARE(read(report), QByteArray("%PDF report"));

        // Failures are reported, not swallowed.
        const auto unreadable = zrreport::saveCopy(folder + QStringLiteral("/missing.pdf"), copy);
        QVERIFY(unreadable.has_value());
        QCOMPARE(read(copy), QByteArray("%PDF report"));
        const auto nowhere = zrreport::saveCopy(report, folder + QStringLiteral("/no/such/folder/r.pdf"));
        QVERIFY(nowhere.has_value());
        QVERIFY(!nowhere->isEmpty());
    }

    // The Reports screen makes its reports on a worker from a copy of the data set the main thread
    // takes: each kind's PDF says what one made from the store says, also while the main thread
    // holds the store's lock, and a change made after the copy does not reach it.
    void aReportFromACopyIsTheReportOfTheDataSet_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariantMap>("options");
        QTest::newRow("item list") << int(ZRReportKind::ItemList)
                                   << QVariantMap{{"includeValue", true}, {"includeTotalValue", true}};
        QTest::newRow("item list by serial number") << int(ZRReportKind::ItemList)
                                                    << QVariantMap{{"includeSN", true}, {"isAscending", false}};
        QTest::newRow("comprehensive") << int(ZRReportKind::Comprehensive) << QVariantMap{};
        QTest::newRow("warranty") << int(ZRReportKind::Warranty) << QVariantMap{{"includeExpired", true}};
        QTest::newRow("summary") << int(ZRReportKind::Summary) << QVariantMap{};
        QTest::newRow("loans") << int(ZRReportKind::Loan) << QVariantMap{};
        QTest::newRow("estate list") << int(ZRReportKind::EstateList) << QVariantMap{{"includeAll", true}};
    }
    void aReportFromACopyIsTheReportOfTheDataSet()
    {
        QFETCH(int, kind);
        QFETCH(QVariantMap, options);
        ReportFixture data;
        data.store->insertNewLoan({}, {}, kReportNow.addDays(-3), data.desk->ID, {});
        ZRReportRequest request;
        request.kind = ZRReportKind(kind);
        request.options = options;
        QString error;
        const std::unique_ptr<ZRReportPrintView> fromStore = zrreport::makePrintView(*data.store, request, &error);
        QVERIFY2(fromStore, qPrintable(error));
        const QString expected = writtenText(*fromStore, QStringLiteral("store.pdf"));
        QVERIFY(expected.contains(QStringLiteral("Kavlo")));

        const zrreport::ZRReportSource source = zrreport::copyForReport(*data.store);
        data.desk->Name = QStringLiteral("Renamed after the copy");
        const QString path = kavlo::test::privateHome().path() + QStringLiteral("/copy.pdf");
        std::optional<QString> failure = QStringLiteral("not run");
        {
            QMutexLocker held(&data.store->storeLock());
            std::unique_ptr<QThread> worker(QThread::create(
                [&] { failure = zrreport::writeReport(source, request, path, QStringLiteral("t")); }));
            worker->start();
            QVERIFY(worker->wait(QDeadlineTimer(60000)));
        }
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
        QPdfDocument document;
        QCOMPARE(document.load(path), QPdfDocument::Error::None);
        QCOMPARE(allPagesText(document), expected);
    }

    void aReportOfADataSetNotReadIsRefusedFromItsCopy()
    {
        ReportFixture data;
        data.store->setLoadInProgress(true);
        const zrreport::ZRReportSource source = zrreport::copyForReport(*data.store);
        data.store->setLoadInProgress(false);
        const QString path = kavlo::test::privateHome().path() + QStringLiteral("/refused.pdf");
        const std::optional<QString> failure = zrreport::writeReport(source, ZRReportRequest(), path, QStringLiteral("t"));
        QVERIFY(failure && failure->contains(QStringLiteral("being loaded")));
        QVERIFY(!QFile::exists(path));
    }

    void kindsTable()
    {
        QCOMPARE(zrreport::mailSubject(ZRReportKind::Packing), QStringLiteral("Kavlo Report - Packing List"));
        QCOMPARE(zrreport::mailSubject(ZRReportKind::Loan), QStringLiteral("Kavlo Report - Loaned Items"));
        ReportFixture data;
        ZRReportRequest request;
        request.kind = ZRReportKind::Loan;
        request.options.insert(QStringLiteral("onlyOverdue"), true);
        QCOMPARE(zrreport::titlesFor(*data.store, request).subTitle, QStringLiteral("Loaned Items - overdue"));
        request.kind = ZRReportKind::Packing;
        QCOMPARE(zrreport::titlesFor(*data.store, request).subTitle, QString());
        QCOMPARE(zrreport::titlesFor(*data.store, request).mainTitle, QStringLiteral("Kavlo Packing List"));
        const auto list = data.store->insertNewPackingList(QStringLiteral("Summer trip"), {});
        request.options.insert(QStringLiteral("filterByPackingID"), list->ID);
        QCOMPARE(zrreport::titlesFor(*data.store, request).subTitle, QStringLiteral("Summer trip"));

        QString error;
        request.kind = ZRReportKind::GenericList;
        QVERIFY(!zrreport::makePrintView(*data.store, request, &error));
        QVERIFY(!error.isEmpty());
        request.kind = ZRReportKind::ItemList;
        request.options.clear();
        QVERIFY(zrreport::makePrintView(*data.store, request, &error));
    }

    // A right-to-left name set beside other words keeps its place in the line: the category
    // before its location, a name before its count, the filters in their order. The line took the
    // direction of its first letter, so a Hebrew category printed as "Home @ מטבח", which reads
    // from the left as the category Home at the location מטבח; a direction override left open in
    // a name reordered the words after it too.
    void mixedDirectionTextsKeepTheirOrder_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("after");
        const QString hebrew = QStringLiteral("מטבח");
        const QString overridden = QStringLiteral("Kit\u202Echen");
        QTest::newRow("warranty, category @ location") << int(ZRReportKind::Warranty) << hebrew << QStringLiteral("Home");
        QTest::newRow("estate, category - location") << int(ZRReportKind::Estate) << hebrew << QStringLiteral("Home");
        QTest::newRow("summary, category - count") << int(ZRReportKind::Summary) << hebrew << QStringLiteral("(2)");
        QTest::newRow("warranty, open override") << int(ZRReportKind::Warranty) << overridden << QStringLiteral("Home");
        QTest::newRow("summary, open override") << int(ZRReportKind::Summary) << overridden << QStringLiteral("(2)");
    }
    void mixedDirectionTextsKeepTheirOrder()
    {
        QFETCH(int, kind);
        QFETCH(QString, room);
        QFETCH(QString, after);
        ReportFixture data;
        data.office->name = room;
        data.camera->purchaseTS = kReportNow.addMonths(-1);
        data.camera->warrantyTerm = 24;
        data.camera->heirID = data.store->insertNewContact(QStringLiteral("Ann"), {})->ID;
        ZRReportRequest request;
        request.kind = ZRReportKind(kind);
        QString error;
        const auto view = zrreport::makePrintView(*data.store, request, &error);
        QVERIFY2(view, qPrintable(error));
        // The one-line texts, with the table's cells (which it draws itself).
        QList<std::pair<QString, ZRReportStyle>> texts;
        for (const auto &step : view->steps())
            if (step.kind == ZRReportPrintView::Step::Text)
                texts.append({step.text, step.style});
        if (const auto *table = dynamic_cast<const ZRTableReportPrintView *>(view.get()))
            for (const ZRTableReportRow &row : table->rows())
                texts.append({row.place, ZRReportStyle::ListRowRight});
        const QString roomStart = room.left(3);
        bool found = false;
        for (const auto &[text, style] : texts) {
            if (!text.contains(roomStart) || !text.contains(after))
                continue;
            found = true;
            QVERIFY2(visualX(text, style, roomStart) < visualX(text, style, after), qPrintable(text));
            // The words after the name read from the left, in their own order.
            const qsizetype at = text.indexOf(after);
            QVERIFY2(visualX(text, style, at) < visualX(text, style, at + after.size() - 1), qPrintable(text));
        }
        QVERIFY(found);
    }

    // The applied filters keep their order (location, category) whatever their directions.
    void filterNamesKeepTheirOrder()
    {
        const QString text = zrreport::filterText(QStringLiteral("בית"), QStringLiteral("Kitchen"), {}, {});
        const auto style = ZRReportStyle::DocumentFilter;
        QVERIFY(visualX(text, style, QStringLiteral("בית")) < visualX(text, style, QStringLiteral("Kitchen")));
        // A name that leaves an override and an isolate open (a hand-edited data file) keeps
        // them to itself: the next name reads from the left, after it.
        const QString open = zrreport::filterText(QStringLiteral("Kit\u202Echen\u2066x"), QStringLiteral("Hall"), {}, {});
        const qsizetype hall = open.indexOf(QStringLiteral("Hall"));
        QVERIFY2(visualX(open, style, QStringLiteral("Kit")) < visualX(open, style, hall), qPrintable(open));
        QVERIFY2(visualX(open, style, hall) < visualX(open, style, hall + 3), qPrintable(open));
        QCOMPARE(zrreport::filterText(QStringLiteral("Home"), QStringLiteral("Kitchen"), {}, {}),
                 QStringLiteral("(Home, Kitchen)"));
    }
};


KAVLO_TEST_PAINTING_MAIN(ReportPagesTest)

#include "tst_ReportPages.moc"
