// Row looks: where the separators fall, which colours each member draws, and how hover and
// selection combine, read back from rendered pixels.

#include "TestImages.h"
#include "TestSupport.h"
#include "Views/ZRRowViews.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

// Draws one row at a time into an off-screen image and judges it by single pixels, so the checks
// need no window. A row kind and a ZRRowState go into renderRow, which hands them to ZRRowPainter;
// the expected colours come from overWhite, which blends a translucent colour with the white
// ground by the usual alpha formula. Slots ending in _data supply the cases that the slot of the
// same name fetches. The row kind is declared as a meta type so that it can travel through those
// tables. The separator build count belongs to the painter, not to a row, so it is compared with
// an earlier reading.
Q_DECLARE_METATYPE(ZRRowViewKind)

namespace {

using kavlo::test::colorNear;

constexpr int kWidth = 200;
constexpr int kHeight = 20;

// The image starts transparent, because a QImage made from a size holds undefined pixels. It also
// means that a white pixel found later was painted by drawRow and is not left over from the setup.
QImage renderRow(ZRRowViewKind kind, const ZRRowState &state)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    ZRRowPainter::drawRow(painter, QRectF(0, 0, kWidth, kHeight), kind, state);
    return image;
}

// A colour over white, as a row's background shows it.
QColor overWhite(qreal r, qreal g, qreal b, qreal alpha)
{
    // Each channel is c * alpha + (1 - alpha), scaled to 255. For 0.36 at alpha 0.07 that is
    // 0.0252 + 0.93 = 0.9552, so 243.6, rounded to 244.
    auto mix = [alpha](qreal c) { return qRound(255 * (c * alpha + (1 - alpha))); };
    return QColor(mix(r), mix(g), mix(b));
}


} // namespace

class TestZRRowViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void separatorsBelowTheLastRow_data()
    {
        QTest::addColumn<qreal>("yPastLastRow");
        QTest::addColumn<qreal>("rowHeight");
        QTest::addColumn<qreal>("boundsHeight");
        QTest::addColumn<QList<qreal>>("expected");
        // The first line lies one row height past the last row, 60 + 20 = 80, and the steps go on
        // while they stay below 200. The bottom edge itself gets no line.
        QTest::newRow("rows end at 60") << 60.0 << 20.0 << 200.0 << QList<qreal>{80, 100, 120, 140, 160, 180};
        QTest::newRow("no rows") << 0.0 << 20.0 << 200.0 << QList<qreal>{20, 40, 60, 80, 100, 120, 140, 160, 180};
        QTest::newRow("rows fill the table") << 200.0 << 20.0 << 200.0 << QList<qreal>{};
        // With a height of 0 the step would never advance, so the result has to be an empty list.
        QTest::newRow("no row height draws nothing") << 0.0 << 0.0 << 200.0 << QList<qreal>{};
    }
    void separatorsBelowTheLastRow()
    {
        QFETCH(qreal, yPastLastRow);
        QFETCH(qreal, rowHeight);
        QFETCH(qreal, boundsHeight);
        QFETCH(QList<qreal>, expected);
        QCOMPARE(ZRRowPainter::separatorLinesBelowLastRow(yPastLastRow, rowHeight, 0, boundsHeight), expected);
    }

    void separatorIsTheBottomLineInTheMembersColour_data()
    {
        QTest::addColumn<ZRRowViewKind>("kind");
        QTest::addColumn<QColor>("middle");
        QTest::addColumn<bool>("fadesAtTheEnds");
        const QColor grey8 = overWhite(0.8, 0.8, 0.8, 1.0);
        QTest::newRow("table rows") << ZRRowViewKind::ZRTableRowView << grey8 << true;
        // Members drawing through another member's routine show that member's separator.
        QTest::newRow("item rows share the table rows' line") << ZRRowViewKind::ZRCategoryRowView << grey8 << true;
        QTest::newRow("rate rows share it too") << ZRRowViewKind::XchRowView << grey8 << true;
        QTest::newRow("journal rows are lighter") << ZRRowViewKind::ZRJournalRowView << overWhite(0.9, 0.9, 0.9, 1.0)
                                                  << true;
        // Half of 0.8 plus half of white gives 0.9 in each channel, so this line looks about as
        // light as the journal rows' line.
        QTest::newRow("date rows at half alpha") << ZRRowViewKind::ZRDateRowView << overWhite(0.8, 0.8, 0.8, 0.5)
                                                 << true;
        // Stops 0, 1, 0, 1: the colour runs to both ends.
        QTest::newRow("compare rows do not fade")
            << ZRRowViewKind::ZRCompareDateRowView << overWhite(0.36, 0.79, 0.99, 0.07) << false;
    }
    void separatorIsTheBottomLineInTheMembersColour()
    {
        QFETCH(ZRRowViewKind, kind);
        QFETCH(QColor, middle);
        QFETCH(bool, fadesAtTheEnds);
        const QImage image = renderRow(kind, ZRRowState());
        // The separator fills the last pixel row, y = 19 of 0 to 19; y = 18 must already be plain
        // ground.
        const int line = kHeight - 1;
        QVERIFY2(colorNear(image.pixelColor(kWidth / 2, line), middle, 3),
                 qPrintable(image.pixelColor(kWidth / 2, line).name()));
        QCOMPARE(image.pixelColor(kWidth / 2, line - 1), QColor(Qt::white));  // one point high
        if (fadesAtTheEnds) {
            QVERIFY(colorNear(image.pixelColor(0, line), Qt::white, 2));
            QVERIFY(colorNear(image.pixelColor(kWidth - 1, line), Qt::white, 2));
        } else {
            // The ends are read one pixel in, at x = 1 and x = 198, and must match the middle.
            QVERIFY(colorNear(image.pixelColor(1, line), middle, 3));
            QVERIFY(colorNear(image.pixelColor(kWidth - 2, line), middle, 3));
        }
    }

    void separatorGradientIsBuiltOncePerRoutine()
    {
        const ZRRowViewKind sharing[] = {ZRRowViewKind::ZRTableRowView, ZRRowViewKind::ZRCategoryRowView,
                                         ZRRowViewKind::CatLogRowView, ZRRowViewKind::XchRowView};
        // This first drawing makes sure the shared gradient exists before the count is read. The
        // twelve drawings that follow, three rounds of four kinds, must then leave the count
        // unchanged.
        renderRow(sharing[0], ZRRowState());
        const int built = ZRRowPainter::separatorBuildCount();
        for (int round = 0; round < 3; ++round)
            for (ZRRowViewKind kind : sharing)
                renderRow(kind, ZRRowState());
        QCOMPARE(ZRRowPainter::separatorBuildCount(), built);
        renderRow(ZRRowViewKind::PackingRowView, ZRRowState());  // a routine of its own
        renderRow(ZRRowViewKind::PackingRowView, ZRRowState());
        // Two drawings may add one build at most; a second one would mean that the gradient is not
        // kept.
        QVERIFY(ZRRowPainter::separatorBuildCount() <= built + 1);
    }

    void hoverGlowsOrangeInTheMiddleAndFadesAtTheEdges()
    {
        ZRRowState state;
        const QImage plain = renderRow(ZRRowViewKind::ZRRoomRowView, state);
        state.mouseInside = true;
        const QImage hovered = renderRow(ZRRowViewKind::ZRRoomRowView, state);
        QCOMPARE(plain.pixelColor(kWidth / 2, 5), QColor(Qt::white));
        // Orange at alpha 0.2 over white is about (255, 238, 204). The height y = 5 keeps the
        // reading away from the separator at the bottom.
        QVERIFY(colorNear(hovered.pixelColor(kWidth / 2, 5), overWhite(1.0, 0.67, 0.0, 0.2), 3));
        QVERIFY(colorNear(hovered.pixelColor(0, 5), Qt::white, 2));
    }

    void selectionShapeFollowsTheHighlightStyle()
    {
        const QColor orange = ZRRowPainter::selectionOutlineColor();
        const QColor fill = overWhite(0.82, 0.82, 0.82, 0.3);

        // Tag rows are read at two heights in the middle column: y = 0 for the outline and y = 8
        // for the fill, which is about 241 in all three channels.
        ZRRowState selected;
        selected.selected = true;
        const QImage shown = renderRow(ZRRowViewKind::ZRTagRowView, selected);
        QVERIFY(colorNear(shown.pixelColor(kWidth / 2, 0), orange, 8));   // outline at the top edge
        QVERIFY(colorNear(shown.pixelColor(kWidth / 2, 8), fill, 3));         // grey inside

        // The state stays selected here, so the white pixels show that this flag alone suppresses
        // both outline and fill.
        selected.selectionHighlightNone = true;
        const QImage none = renderRow(ZRRowViewKind::ZRTagRowView, selected);
        QCOMPARE(none.pixelColor(kWidth / 2, 0), QColor(Qt::white));
        QCOMPARE(none.pixelColor(kWidth / 2, 8), QColor(Qt::white));

        // Hovered and selected: the glow shows through the selection.
        ZRRowState both;
        both.selected = true;
        both.mouseInside = true;
        const QImage combined = renderRow(ZRRowViewKind::ZRTagRowView, both);
        QVERIFY(colorNear(combined.pixelColor(kWidth / 2, 0), orange, 8));
        const QColor inside = combined.pixelColor(kWidth / 2, 8);
        // The grey fill has equal red and blue, while the glow alone has 255 against 204. A lead
        // of more than 20 for red therefore needs the glow to be visible.
        QVERIFY2(inside.red() > inside.blue() + 20, qPrintable(inside.name()));  // warm, not grey
    }
};

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// after it.
KAVLO_TEST_MAIN(TestZRRowViews)
#include "tst_ZRRowViews.moc"
