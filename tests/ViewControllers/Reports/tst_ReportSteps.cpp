// The drawing steps every report shares beyond one-line texts and rules: a paragraph wrapped to a
// width and cut to a number of lines, and a picture fitted into a box; what the layout reserves
// for each is what the page shows.

#include "ReportPageImage.h"
#include "TestSupport.h"
#include "ViewControllers/Reports/Print/ZRReportPrintView.h"

#include <QFontMetricsF>
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// A report whose body is whatever the test lays out.
class StepReport : public ZRReportPrintView
{
public:
    using Body = std::function<void(StepReport &)>;
    // The body runs inside this constructor, so a test can read steps() and whatever its lambda
    // captured as soon as the report exists. Variables captured by reference must therefore be
    // declared before the report.
    explicit StepReport(Body body) : ZRReportPrintView(ZRReportPaper::Letter, ZRReportTitles(), ZRReportFilter()), m_body(std::move(body))
    {
        // Called here and not left to the base constructor: virtual calls reach this class's
        // countPages() and layoutBody() only once the base part is built, and m_body is set by
        // then.
        prepare();
    }

    using ZRReportPrintView::advance;
    using ZRReportPrintView::bodyPage;
    using ZRReportPrintView::bodyY;
    using ZRReportPrintView::breakUnlessFits;
    using ZRReportPrintView::image;
    using ZRReportPrintView::paragraph;
    using ZRReportPrintView::text;

protected:
    // Not the final total: breakBeforeABlock expects totalPages() to be 3 once its block has moved
    // to page 2, so the total follows the layout.
    int countPages() const override { return 2; }
    void layoutBody() override { m_body(*this); }

private:
    Body m_body;
};

// The rows of `area` that hold anything but white.
std::pair<int, int> inkRows(const QImage &image, const QRect &area)
{
    // Both stay -1 when the area is wholly white, and callers test `first` for that. The
    // comparison is with exact white, so the palest antialiased edge counts as ink.
    int first = -1, last = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                if (first < 0)
                    first = y;
                last = y;
                // One inked pixel settles the row; this leaves only the loop over x, and the next
                // row is still examined.
                break;
            }
    return {first, last};
}

// Holds single blanks and no line breaks, so joining uncut wrapped lines with one blank must give
// back exactly this text.
const QString kLorem = QStringLiteral(
    "An heirloom clock with a walnut case, bought at an estate sale in the spring; the dial was "
    "restored twice and the pendulum replaced, and it keeps good time when the room stays warm "
    "and dry through the winter months, which the insurer asked us to note.");

} // namespace

// The tests lay out a body through StepReport, compare the recorded steps with the space reserved,
// then look at the rendered page. Layout coordinates are used directly as pixel positions, so
// these checks need renderPage() to give one pixel per layout unit.
class ReportStepsTest : public QObject
{
    Q_OBJECT

private slots:
    void wrapping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        // -1 stands for no limit.
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<QStringList>("lines"); // empty: only the checks below
        QTest::addColumn<bool>("cut");
        QTest::newRow("empty") << QString() << 200.0 << 2 << QStringList() << false;
        QTest::newRow("blanks only") << QStringLiteral("  \n ") << 200.0 << 2 << QStringList() << false;
        QTest::newRow("fits on one line") << QStringLiteral("Walnut case") << 200.0 << 2
                                          << QStringList{"Walnut case"} << false;
        QTest::newRow("line breaks kept, trailing break dropped")
            << QStringLiteral("one\ntwo\r\nthree\n") << 200.0 << -1 << QStringList{"one", "two", "three"} << false;
        // "one" keeps its line, and "two" and "three" share the second. Nothing is lost and no
        // ellipsis is needed at this width, yet `cut` is true: it tells that the limit changed the
        // lines, not that words are missing.
        QTest::newRow("cut at two lines, the rest joined into the last")
            << QStringLiteral("one\ntwo\nthree") << 200.0 << 2 << QStringList{"one", "two three"} << true;
        QTest::newRow("tabs as blanks, not columns")
            << QStringLiteral("Oak\tdesk\twith\tthree\tdrawers") << 200.0 << 2
            << QStringList{"Oak desk with three drawers"} << false;
        QTest::newRow("long text, no limit") << kLorem << 180.0 << -1 << QStringList() << false;
        QTest::newRow("long text, two lines") << kLorem << 180.0 << 2 << QStringList() << true;
        QTest::newRow("long text, four lines") << kLorem << 180.0 << 4 << QStringList() << true;
        // There is no blank to break at, so the word itself has to be split, and `cut` stays false
        // because no line limit applies.
        QTest::newRow("one word wider than the line")
            << QStringLiteral("Supercalifragilisticexpialidocious-and-then-some") << 60.0 << -1 << QStringList()
            << false;
    }
    void wrapping()
    {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(int, maxLines);
        QFETCH(QStringList, lines);
        QFETCH(bool, cut);
        const ZRReportParagraph wrapped = ZRReportPrintView::wrapParagraph(text, ZRReportStyle::Column, width, maxLines, 3);
        QCOMPARE(wrapped.cut, cut);
        // An empty list has two meanings. For blank text it is the expected result, no lines at
        // all; for the long texts it means that no exact lines are given, and only the general
        // checks below apply.
        if (!lines.isEmpty() || text.trimmed().isEmpty())
            QCOMPARE(wrapped.lines, lines);
        QCOMPARE(wrapped.justified.size(), wrapped.lines.size());
        // The extra spacing is counted after the last line too, so two lines take exactly twice
        // lineHeight and blank text takes 0.
        QCOMPARE(wrapped.height(), wrapped.lines.size() * wrapped.lineHeight);
        if (maxLines > 0)
            QVERIFY(wrapped.lines.size() <= maxLines);
        const QFontMetricsF metrics = ZRReportPrintView::metrics(ZRReportStyle::Column);
        QCOMPARE(wrapped.lineHeight, metrics.height() + 3);
        // Measured at the natural width, before any stretching for justification; the 0.01 only
        // absorbs floating-point rounding.
        for (const QString &line : wrapped.lines)
            QVERIFY2(metrics.horizontalAdvance(line) <= width + 0.01, qPrintable(line));
        if (text == kLorem) {
            // Without a limit the text must need more than four lines, otherwise the rows limited
            // to two and four lines would have nothing to cut.
            QVERIFY(cut || wrapped.lines.size() > 4);
            QVERIFY(!wrapped.justified.last());
            QVERIFY(wrapped.justified.first());
            if (!cut) // every word, in order
                QCOMPARE(wrapped.lines.join(QLatin1Char(' ')), kLorem);
            else
                QVERIFY(wrapped.lines.last().endsWith(QChar(0x2026)));
        }
        // The last line is left out because it ends in the ellipsis. With a limit of 4, the first
        // three lines joined by blanks must be the unchanged beginning of the text.
        if (cut && text == kLorem)
            QVERIFY(kLorem.startsWith(wrapped.lines.mid(0, maxLines - 1).join(QLatin1Char(' '))));
        // The pieces are joined with nothing between them: splitting a word may neither drop a
        // letter nor add a hyphen.
        if (text.startsWith(QLatin1String("Super"))) {
            QVERIFY(wrapped.lines.size() > 1);
            QCOMPARE(wrapped.lines.join(QString()), text);
        }
    }

    // The space a paragraph takes in the layout is where its ink is, and the next step starts
    // below it: a five-line text cut to two lines stays inside two lines' height.
    void paragraphDrawsWithinItsHeight()
    {
        ZRReportParagraph drawn;
        StepReport report([&](StepReport &r) {
            // The rectangle gives only position and width; its zero height is no limit, and the
            // recorded box takes its height from the wrapped lines.
            drawn = r.paragraph(QRectF(40, 100, 200, 0), kLorem, ZRReportStyle::Column, 2, 3, true);
        });
        QCOMPARE(drawn.lines.size(), 2);
        QCOMPARE(report.steps().size(), 1);
        const auto &step = report.steps().first();
        QCOMPARE(step.kind, ZRReportPrintView::Step::Paragraph);
        QCOMPARE(step.page, 1);
        QCOMPARE(step.box, QRectF(40, 100, 200, drawn.height()));
        const QImage page = renderPage(report, 1);
        // Starts 40 rows above the paragraph's top and runs to row 359, so ink that strays above
        // or below the reserved box is found as well.
        const auto [top, bottom] = inkRows(page, QRect(0, 60, page.width(), 300));
        QVERIFY(top >= 100);
        QVERIFY2(bottom <= 100 + drawn.height(), qPrintable(QStringLiteral("%1 > %2").arg(bottom).arg(100 + drawn.height())));
        QVERIFY(bottom > 100 + drawn.lineHeight); // the second line is drawn
        // The justified first line reaches the right edge, the cut last line ends in its ellipsis.
        int right = 0;
        for (int y = 100; y < 100 + int(drawn.lineHeight); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (page.pixel(x, y) != qRgb(255, 255, 255))
                    right = std::max(right, x);
        // The right edge is 40 + 200 = 240. The few points of play allow for the blank margin
        // within the last glyph and for antialiasing.
        QVERIFY2(right >= 236 && right <= 241, qPrintable(QString::number(right)));
    }

    // Text in a script that needs shaping prints as any program shows it: Arabic letters in their
    // joined forms, and a bracket of right-to-left text mirrored ("(1)", not ")1(").
    void rightToLeftTextIsShaped_data()
    {
        QTest::addColumn<bool>("asParagraph");
        QTest::newRow("one-line text") << false;
        QTest::newRow("paragraph") << true;
    }
    void rightToLeftTextIsShaped()
    {
        QFETCH(bool, asParagraph);
        const QString name = QStringLiteral("\u063A\u0631\u0641\u0629 \u0627\u0644\u0645\u0639\u064A\u0634\u0629 - (1)");
        const ZRReportStyle style = asParagraph ? ZRReportStyle::Column : ZRReportStyle::Item;
        StepReport report([&](StepReport &r) {
            if (asParagraph)
                r.paragraph(QRectF(40, 100, 400, 0), name, style, 1);
            else
                r.text(40, 120, 400, name, style);
        });
        const QImage page = renderPage(report, 1);

        QImage expected(page.size(), page.format());
        // Fonts set in points are scaled by the resolution of the image painted on, so without the
        // page's resolution the reference text could come out in another size.
        expected.setDotsPerMeterX(page.dotsPerMeterX());
        expected.setDotsPerMeterY(page.dotsPerMeterY());
        expected.fill(Qt::white);
        {
            // The inner block ends the painter before the image is compared.
            QPainter painter(&expected);
            QFont shaped = ZRReportPrintView::font(style, name);
            // Both images use this font, so a strategy that turned shaping off would spoil them
            // alike and the pixel comparison would still pass. Hence the separate check.
            QCOMPARE(shaped.styleStrategy(), QFont::PreferDefault);
            painter.setFont(shaped);
            painter.setPen(ZRReportPrintView::color(style, ZRReportTitles()));
            // paragraph() is given the top of its box, so the ascent leads down to the baseline;
            // text() is given the baseline itself.
            const double baseline = asParagraph ? 100 + ZRReportPrintView::metrics(style).ascent() : 120;
            painter.drawText(QPointF(40, baseline), name);
        }
        const QRect line(0, 90, page.width(), 50);
        // Two blank strips would compare equal, so the page must first be shown to have ink here.
        QVERIFY(inkRows(page, line).first >= 0);
        QVERIFY(page.copy(line) == expected.copy(line));
    }

    void paragraphWithoutText()
    {
        StepReport report([](StepReport &r) {
            // A failing check in the lambda leaves only the lambda; the test function itself goes
            // on.
            QCOMPARE(r.paragraph(QRectF(15, 40, 300, 0), QStringLiteral(" "), ZRReportStyle::Column, 4).height(), 0.0);
        });
        QVERIFY(report.steps().isEmpty());
    }

    void fitting_data()
    {
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QRectF>("expected");
        // The scale is the smaller of 200/400 and 150/100, 0.5, giving 200 x 50. The 100 points
        // left over in height are halved: 20 + 50 = 70.
        QTest::newRow("wide picture, centred down") << QSizeF(400, 100) << QRectF(10, 20, 200, 150)
                                                     << int(Qt::AlignCenter) << QRectF(10, 70, 200, 50);
        QTest::newRow("wide picture at the top") << QSizeF(400, 100) << QRectF(10, 20, 200, 150)
                                                  << int(Qt::AlignTop) << QRectF(10, 20, 200, 50);
        QTest::newRow("tall picture, centred across") << QSizeF(100, 300) << QRectF(15, 0, 546, 150)
                                                       << int(Qt::AlignCenter) << QRectF(263, 0, 50, 150);
        QTest::newRow("tall picture at the left") << QSizeF(100, 300) << QRectF(30, 10, 546, 150)
                                                   << int(Qt::AlignLeft | Qt::AlignTop) << QRectF(30, 10, 50, 150);
        // Scaled by 150/300 to 50 x 150, the picture ends at the box's right edge: 30 + 546 - 50 =
        // 526.
        QTest::newRow("tall picture at the right") << QSizeF(100, 300) << QRectF(30, 10, 546, 150)
                                                    << int(Qt::AlignRight | Qt::AlignTop) << QRectF(526, 10, 50, 150);
        QTest::newRow("small picture grows to fit") << QSizeF(10, 10) << QRectF(0, 0, 100, 40)
                                                     << int(Qt::AlignCenter) << QRectF(30, 0, 40, 40);
        // A default QSizeF is invalid, with negative sides; the answer must be a null rectangle,
        // not one scaled from them.
        QTest::newRow("no picture") << QSizeF() << QRectF(0, 0, 100, 40) << int(Qt::AlignCenter) << QRectF();
    }
    void fitting()
    {
        QFETCH(QSizeF, picture);
        QFETCH(QRectF, box);
        QFETCH(int, alignment);
        QFETCH(QRectF, expected);
        QCOMPARE(ZRReportPrintView::fittedRect(picture, box, Qt::Alignment(alignment)), expected);
    }

    // A picture is drawn where the layout put it, with its proportions; a file that is not a
    // picture, or is gone, draws nothing and leaves its box empty.
    void pictures()
    {
        QTemporaryDir folder;
        const QString photo = folder.filePath(QStringLiteral("photo.png"));
        QImage source(400, 200, QImage::Format_RGB32);
        source.fill(QColor(200, 30, 30));
        QVERIFY(source.save(photo));
        const QString notAPicture = folder.filePath(QStringLiteral("notes.jpg"));
        QFile file(notAPicture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();

        // Each flag starts as the opposite of what is expected, so a call that was not made cannot
        // pass.
        bool drawn = false, broken = true, missing = true;
        StepReport report([&](StepReport &r) {
            drawn = r.image(QRectF(15, 40, 300, 300), photo);
            broken = r.image(QRectF(15, 400, 100, 100), notAPicture);
            missing = r.image(QRectF(15, 500, 100, 100), folder.filePath(QStringLiteral("gone.jpg")));
        });
        QVERIFY(drawn);
        QVERIFY(!broken);
        QVERIFY(!missing);
        QCOMPARE(report.steps().size(), 1);
        // 400 x 200 scaled by 300/400 is 300 x 150, centred in the 300-point box: 40 + (300 - 150)
        // / 2 = 115.
        QCOMPARE(report.steps().first().box, QRectF(15, 115, 300, 150));

        const QImage page = renderPage(report, 1);
        QCOMPARE(QColor(page.pixel(165, 190)).red(), 200);
        QCOMPARE(QColor(page.pixel(20, 120)).red(), 200);
        QCOMPARE(page.pixel(165, 110), qRgb(255, 255, 255)); // above the picture
        QCOMPARE(page.pixel(165, 270), qRgb(255, 255, 255)); // below it
        // Rows 380 to 619 take in both failed boxes, which lie between 400 and 600.
        QCOMPARE(inkRows(page, QRect(0, 380, page.width(), 240)).first, -1);

        // Removed after the layout: the page still draws, without it.
        QVERIFY(QFile::remove(photo));
        // White here shows that drawing reads the file again and keeps no copy from the layout.
        QCOMPARE(renderPage(report, 1).pixel(165, 190), qRgb(255, 255, 255));
    }

    // A phone photo stored sideways with an orientation tag is laid out and drawn upright.
    void orientationTagIsApplied()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("sideways.jpg"));
        // Stored 400 x 200, red with a blue band on its left edge; tagged "turn 90 degrees
        // clockwise", so it shows 200 x 400 with the band along its top.
        QImage stored(400, 200, QImage::Format_RGB32);
        stored.fill(QColor(220, 20, 20));
        for (int x = 0; x < 60; ++x)
            for (int y = 0; y < 200; ++y)
                stored.setPixel(x, y, qRgb(20, 20, 220));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(stored.save(&buffer, "JPEG", 95));
        // The length is given because the data contains zero bytes, at the first of which a plain
        // C string would end.
        QByteArray exif("Exif\0\0MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0", 32);
        QByteArray segment("\xFF\xE1", 2);
        segment.append(char(0));
        // The segment's length counts its own two bytes but not the marker: 32 + 2 = 34. The high
        // byte is written as 0 above, so this holds only while the sum stays below 256.
        segment.append(char(exif.size() + 2));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The segment goes right after the JPEG's two-byte start marker, ahead of everything the
        // encoder wrote.
        file.write(jpeg.left(2) + segment + exif + jpeg.mid(2));
        file.close();

        StepReport report([&](StepReport &r) { QVERIFY(r.image(QRectF(15, 40, 300, 300), path)); });
        // Upright, the picture is 200 x 400; scaled by 300/400 it is 150 x 300, centred across at
        // 15 + 75 = 90. The blue band becomes 60 x 0.75 = 45 points high, so row 45 lies in it and
        // row 330 in the red.
        QCOMPARE(report.steps().first().box, QRectF(90, 40, 150, 300));
        const QImage page = renderPage(report, 1);
        const QColor top(page.pixel(165, 45)), bottom(page.pixel(165, 330));
        // JPEG is lossy, so the colours are tested by thresholds and not for equality.
        QVERIFY2(top.blue() > 180 && top.red() < 80, qPrintable(top.name()));
        QVERIFY2(bottom.red() > 180 && bottom.blue() < 80, qPrintable(bottom.name()));
    }

    // A block that would pass the page's end starts the next page at the top; one that fits
    // stays, to the point.
    void breakBeforeABlock_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("needed");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("pages");
        // The body may reach 722: 572 + 150 ends exactly there and stays, while 573 + 150 = 723
        // moves on. Pages are numbered from 0, so a block on page 1 makes two pages in all.
        QTest::newRow("ends on the last point") << 722 - 150 << 150 << 1 << 2;
        QTest::newRow("one point over") << 722 - 149 << 150 << 2 << 3;
        QTest::newRow("small block near the end") << 700 << 20 << 1 << 2;
    }
    void breakBeforeABlock()
    {
        QFETCH(int, y);
        QFETCH(int, needed);
        QFETCH(int, page);
        QFETCH(int, pages);
        int pageOfBlock = 0, yOfBlock = 0;
        StepReport report([&](StepReport &r) {
            // advance() moves by a distance, so the current position is subtracted to land on y
            // wherever the body starts.
            r.advance(y - r.bodyY());
            r.breakUnlessFits(needed);
            pageOfBlock = r.bodyPage();
            yOfBlock = r.bodyY();
            r.paragraph(QRectF(15, r.bodyY(), 300, 0), QStringLiteral("block"), ZRReportStyle::Column, 1);
        });
        QCOMPARE(pageOfBlock, page);
        // A block that stays keeps its position; one that moves starts at 25, the top of the new
        // page's body.
        QCOMPARE(yOfBlock, page == 1 ? y : 25);
        QCOMPARE(report.totalPages(), pages);
    }
};

KAVLO_TEST_PAINTING_MAIN(ReportStepsTest)

#include "tst_ReportSteps.moc"
