// A demo item list built from the kit as a screen would build it: item cells with thumbnails and
// coloured tag tokens, the item rows' look, a selected row, a hovered row and the separators
// below the last row. It is saved as a picture (in KAVLO_SCREENSHOT_DIR when set)
// to look at, and its pixels are checked.

#include "TestSupport.h"
#include "TestWait.h"
#include "Views/HoverTableView.h"
#include "Views/ZRCellViews.h"

#include <QHeaderView>
#include <QLinearGradient>
#include <QPainter>
#include <QtTest>

namespace {

// Drives a HoverTableView through a real click and a real mouse move, then reads single pixels
// from a grabbed picture of it. DemoItemList serves as both of the table's delegates: it supplies
// the row count, the filled cells and the kind of row, and it notes the rows clicked. The pixel
// checks rest on the order of click, hover and grab, and on the row height of 62, since row n
// starts at y = n * 62. Token colours come from a lookup set on the TKNTokenField class rather
// than on one field, so it is handed back empty at the end.
struct DemoItem
{
    QString name;
    QString desc;
    QStringList tags;
    QString value;
    QColor photo;
    bool loaned = false;
};

QColor demoTagColour(const QString &name)
{
    // Each colour has three keys: the bare name for the fill, then _LINE and _TEXT. A name that is
    // not in the table yields an invalid QColor, the default that QHash::value returns.
    static const QHash<QString, QColor> table{
        {"BLUE", QColor("#d6e6fb")},   {"BLUE_LINE", QColor("#5b93d9")},   {"BLUE_TEXT", QColor("#1d4f8c")},
        {"RED", QColor("#f9d5d3")},    {"RED_LINE", QColor("#d9534f")},    {"RED_TEXT", QColor("#8c1d1a")},
        {"GREEN", QColor("#d7f0d4")},  {"GREEN_LINE", QColor("#58a94f")},  {"GREEN_TEXT", QColor("#245c1e")},
        {"ORANGE", QColor("#fde3c2")}, {"ORANGE_LINE", QColor("#f0a030")}, {"ORANGE_TEXT", QColor("#7a4a00")},
        {"WHITE", QColor("#ffffff")},  {"WHITE_LINE", QColor("#c0c0c0")},  {"WHITE_TEXT", QColor("#333333")},
    };
    return table.value(name);
}

QPixmap demoPhoto(const QColor &colour)
{
    QImage image(88, 88, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 88, 88);
    gradient.setColorAt(0, colour.lighter(140));
    gradient.setColorAt(1, colour.darker(120));
    // A new QImage has undefined pixels; this fill covers all of them, so no separate clearing is
    // needed.
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(255, 255, 255, 150));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(44, 40), 22, 22);
    return QPixmap::fromImage(image);
}

QPixmap loanCorner()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    // The triangle covers just the upper right half, so the rest must be cleared first or it would
    // show undefined pixels.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 170, 0));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(16, 0), QPointF(16, 16)}));
    return QPixmap::fromImage(image);
}

class DemoItemList : public QObject, public DXTableViewDelegate, public HoverTableViewDelegate
{
public:
    QList<DemoItem> items;
    // The tags that have a colour. An item may also name a tag that is missing here, as the record
    // player does with "Gift".
    ZRRecordList<ZRM_Tags> tags;
    QList<int> clicked;

    int numberOfRowsInTableView(ZRViewBasedTableView *) override { return int(items.size()); }

    QWidget *viewForTableColumn(ZRViewBasedTableView *table, int, int row) override
    {
        auto *cell = qobject_cast<ZRCategoryCellView *>(table->makeViewWithIdentifier(ZRCategoryCellView::cellIdentifier));
        const DemoItem &item = items.at(row);
        cell->nameField->setText(item.name);
        cell->descField->setText(item.desc);
        cell->descField->setToolTip(item.desc);
        cell->valueField->setText(item.value);
        cell->thumbnailView->setImage(demoPhoto(item.photo));
        // An item that is not on loan gets an empty pixmap rather than no call, so a cell that
        // served a loaned item before cannot keep its corner.
        cell->loanTagView->setImage(item.loaned ? loanCorner() : QPixmap());
        ZRRecordList<ZRM_Tags> itemTags;
        for (const auto &tag : tags)
            if (item.tags.contains(tag->name))
                itemTags.append(tag);
        // The field gets the matching tag records, in the order of the tags list, and separately
        // the item's own names. For the record player that is two records, Fragile and Vintage,
        // but three names; the third token has no record to take a colour from.
        cell->tokenField->setCategoryTags(itemTags);
        cell->tokenField->setObjectValue(item.tags);
        return cell;
    }

    std::optional<ZRRowViewKind> rowViewForRow(ZRViewBasedTableView *, int) override
    {
        return ZRRowViewKind::ZRCategoryRowView;
    }

    void tableView(QTableView *, int row) override { clicked << row; }
};

ZRM_TagsPtr makeTag(const QString &name, const QString &colour)
{
    auto tag = std::make_shared<ZRM_Tags>();
    tag->ID = name;
    tag->name = name;
    // The member receives a colour name such as "BLUE", not hex digits; the name is a key of
    // demoTagColour.
    tag->hexColorString = colour;
    return tag;
}

bool isOrange(const QColor &c)
{
    // A range instead of one exact colour, so that a slightly blended outline still passes. The
    // table's ORANGE_LINE, with red 240, green 160 and blue 48, lies within it.
    return c.red() > 230 && c.green() > 140 && c.green() < 200 && c.blue() < 80;
}

} // namespace

class TestListKitDemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void demoListShowsHoverSelectionSeparatorsAndColouredTokens()
    {
        TKNTokenField::setTagColorLookup(demoTagColour);
        // Declared before the table, so it is destroyed after it: the table is given its address
        // twice below.
        DemoItemList list;
        list.tags = ZRRecordList<ZRM_Tags>{makeTag("Kitchen", "BLUE"), makeTag("Insured", "GREEN"),
                                           makeTag("Fragile", "RED"), makeTag("Vintage", "ORANGE")};
        list.items = {
            {"Espresso machine", "Dual boiler, bought at the fair", {"Kitchen", "Insured"}, "$1,249", QColor(120, 90, 70)},
            {"Road bike", "Carbon frame, size 56", {"Insured", "Vintage"}, "$2,800", QColor(40, 110, 170), true},
            {"Record player", "Belt drive, with spare stylus", {"Fragile", "Vintage", "Gift"}, "$430", QColor(60, 60, 60)},
            {"Cast iron pan", "", {"Kitchen"}, "$65", QColor(90, 90, 100)},
        };

        HoverTableView table;
        table.setWindowTitle(QStringLiteral("List kit"));
        table.setFrameShape(QFrame::NoFrame);
        table.horizontalHeader()->hide();
        table.setRowHeight(62);
        table.setDelegate(&list);
        table.setExtendedDelegate(&list);
        table.resize(520, 400);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        table.reloadData();

        // The mouse events go to the native window, so points reckoned in the viewport are mapped
        // to the table, which is that window's widget.
        auto inWindow = [&](QPoint p) { return table.viewport()->mapTo(&table, p); };
        // y = 70 lies in row 1, which covers 62 to 123.
        QTest::mouseClick(table.windowHandle(), Qt::LeftButton, {}, inWindow(QPoint(480, 62 + 8)));
        QCOMPARE(table.selectedRow(), 1);
        // y = 132 lies in row 2, which covers 124 to 185. The hover arrives through the event
        // loop, hence the retrying compare that follows.
        QTest::mouseMove(table.windowHandle(), inWindow(QPoint(480, 2 * 62 + 8)));
        KAVLO_TRY_COMPARE(table.hoveredRow(), 2);
        QCoreApplication::processEvents();

        QVERIFY(kavlo::test::writeShot(table.grab().toImage(), QStringLiteral("kavlo-list-kit-demo.png")));

        // The viewport alone is grabbed, so y = 0 is the top of row 0 in the checks that follow.
        const QImage view = table.viewport()->grab().toImage();
        const int mid = view.width() / 2;
        // Selected row 1: orange outline along its top edge.
        QVERIFY2(isOrange(view.pixelColor(mid, 62)), qPrintable(view.pixelColor(mid, 62).name()));
        // Hovered row 2: a warm glow in the gap above its cell's contents, none at the far left.
        const QColor glow = view.pixelColor(mid, 2 * 62 + 1);
        // White and grey have equal channels, so a blue more than 20 below the red proves a warm
        // tint.
        QVERIFY2(glow.blue() < glow.red() - 20, qPrintable(glow.name()));
        QVERIFY(view.pixelColor(0, 2 * 62 + 1).blue() > 245);
        // Plain row 0 stays white beside its contents; its separator is grey in the middle.
        QCOMPARE(view.pixelColor(mid, 1), QColor(Qt::white));
        // y = 61 is the last pixel line of row 0.
        QVERIFY(view.pixelColor(mid, 61).red() < 215);
        // Separators continue below the last row (rows end at 248; lines at 310, 372).
        QVERIFY(view.pixelColor(mid, 4 * 62 + 62).red() < 215);
        // y = 278 lies between the end of the rows and the first line below them, where the
        // background must stay white.
        QVERIFY(view.pixelColor(mid, 4 * 62 + 30).red() > 250);

        // The Kitchen token of row 0 is drawn in the blue tag's fill.
        auto *cell = qobject_cast<ZRCategoryCellView *>(table.viewAtColumn(0, 0, false));
        TKNTokenField *tokens = cell->tokenField;
        const QRectF kitchen = tokens->tokenRect(0);
        // Four pixels in from the token's left edge, at half its height, to hit the flat fill; the
        // exact compare would fail on the outline or on the text.
        const QPoint inside = tokens->mapTo(table.viewport(), QPoint(int(kitchen.left()) + 4, int(kitchen.center().y())));
        QCOMPARE(view.pixelColor(inside), demoTagColour("BLUE"));
        // "Gift" names no tag: white.
        auto *third = qobject_cast<ZRCategoryCellView *>(table.viewAtColumn(0, 2, false));
        // Tokens follow the order of the item's names, so index 2 is "Gift".
        const QRectF gift = third->tokenField->tokenRect(2);
        const QPoint giftInside =
            third->tokenField->mapTo(table.viewport(), QPoint(int(gift.left()) + 4, int(gift.center().y())));
        QCOMPARE(view.pixelColor(giftInside), QColor(Qt::white));

        // One entry: neither the reload nor the hover was reported as a click.
        QCOMPARE(list.clicked, QList<int>{1});
        TKNTokenField::setTagColorLookup({});
    }
};

KAVLO_TEST_MAIN(TestListKitDemo)
#include "tst_ListKitDemo.moc"
