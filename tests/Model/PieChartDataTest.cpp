// What the item-value pie shows: the filtered snapshot, the colour of each item, the label texts,
// the slice detail texts, the settings it reads, and which slice lies under a point.

#include "Model/ZRChartMath.h"
#include "Model/ZRM_Model.h"
#include "Model/ZRPieChartData.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <numbers>
#include <tuple>

namespace {

QV_InventoryItemPtr item(const QString &id, const QString &location = QString(), const QStringList &tags = {})
{
    auto record = std::make_shared<QV_InventoryItem>();
    record->ID = id;
    record->Name = QStringLiteral("Item ") + id;
    record->locationID = location;
    if (!tags.isEmpty())
        record->tags = ZRTextList(tags);
    return record;
}

ZRM_CategoryLogPtr value(const QString &id, double amount)
{
    auto record = std::make_shared<ZRM_CategoryLog>();
    record->categoryID = id;
    record->value = amount;
    return record;
}

ZRM_ZRLogPtr snapshot(double assets, const QList<ZRM_CategoryLogPtr> &values)
{
    auto log = std::make_shared<ZRM_ZRLog>();
    log->year = 2024;
    log->month = 5;
    log->TS = 45411;
    log->note = QStringLiteral("May");
    log->assets = assets;
    log->zr = assets;
    log->assetLogs = ZRRecordList<ZRM_CategoryLog>::emptyList();
    for (const auto &record : values)
        log->assetLogs.append(record);
    return log;
}

// Four items: A and B in the hall, C nowhere, D in the hall with tag T.
ZRM_Model fourItems()
{
    ZRM_Model model;
    model.assetscat.append(item("A", "HALL"));
    model.assetscat.append(item("B", "HALL", {"X"}));
    model.assetscat.append(item("C"));
    model.assetscat.append(item("D", "HALL", {"T", "X"}));
    return model;
}

} // namespace

TEST(PieChartData, NoFilterDrawsTheStoresOwnSnapshot)
{
    const ZRM_Model model = fourItems();
    const ZRM_ZRLogPtr newest = snapshot(1000, {value("A", 100), value("GONE", 50)});
    EXPECT_EQ(zrpie::applyFilter(&model, newest, {}), newest);
    EXPECT_EQ(zrpie::applyFilter(&model, nullptr, {}), nullptr);
    EXPECT_EQ(zrpie::applyFilter(&model, nullptr, zrpie::ItemFilter{"HALL", {}, {}, {}}), nullptr);
}

TEST(PieChartData, FilterKeepsPassingRecordsAndTotalsThem)
{
    const ZRM_Model model = fourItems();
    const ZRM_ZRLogPtr newest = snapshot(
        1000, {value("A", 300), value("B", -20), value("C", 400), value("D", 0), value("GONE", 50)});
    const ZRM_ZRLogPtr filtered = zrpie::applyFilter(&model, newest, zrpie::ItemFilter{"HALL", {}, {}, {}});
    ASSERT_TRUE(filtered);
    EXPECT_NE(filtered, newest);
    // C has no location, GONE no item; the values of 0 and below pass and count in the total.
    ASSERT_EQ(filtered->assetLogs.size(), 3);
    EXPECT_EQ(filtered->assetLogs.at(0), newest->assetLogs.at(0)); // the same record, not a copy
    EXPECT_EQ(filtered->assetLogs.at(1)->categoryID, QString("B"));
    EXPECT_EQ(filtered->assetLogs.at(2)->categoryID, QString("D"));
    EXPECT_DOUBLE_EQ(filtered->assets.toDouble(), 280);
    EXPECT_DOUBLE_EQ(filtered->zr.toDouble(), 280);
    EXPECT_TRUE(filtered->liabilities.isNull());
    EXPECT_EQ(filtered->year.toInt(), 2024);
    EXPECT_EQ(filtered->month.toInt(), 5);
    EXPECT_EQ(filtered->TS.toInt(), 45411);
    EXPECT_EQ(filtered->note, QString("May"));
    // Only the positive ones draw a slice; the original snapshot is untouched.
    EXPECT_EQ(zrpie::sliceValues(filtered.get()).size(), 1);
    EXPECT_EQ(newest->assetLogs.size(), 5);
}

TEST(PieChartData, EveryFilterThatIsOnMustMatch)
{
    QV_InventoryItem lamp;
    lamp.locationID = "HALL";
    lamp.roomID = "ROOM";
    lamp.collectionID = "COLL";
    lamp.tags = ZRTextList({"T1", "T2"});
    QV_InventoryItem bare;
    struct Case
    {
        zrpie::ItemFilter filter;
        bool lamp;
        bool bare;
    };
    const Case cases[] = {
        {{}, true, true},
        {{"HALL", {}, {}, {}}, true, false},
        {{{}, "ROOM", {}, {}}, true, false},
        {{{}, {}, "COLL", {}}, true, false},
        {{{}, {}, {}, "T2"}, true, false},
        {{"HALL", "ROOM", "COLL", "T1"}, true, false},
        {{"HALL", "OTHER", {}, {}}, false, false},
        {{{}, {}, {}, "T"}, false, false}, // a tag ID is matched whole
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.filter.matches(lamp), c.lamp) << c.filter.locationID.toStdString() << c.filter.tagID.toStdString();
        EXPECT_EQ(c.filter.matches(bare), c.bare);
    }
}

TEST(PieChartData, ColoursFollowTheItemsThatPassAndCycle)
{
    ZRM_Model model;
    for (int i = 0; i < 40; ++i)
        model.assetscat.append(item(QString::number(i), i == 1 ? QString() : QStringLiteral("HALL")));
    // Multicoloured: the 31st item takes the 1st colour; an item without a location takes none.
    const auto colors = zrpie::colorDictionary(&model, zrpie::ItemFilter{"HALL", {}, {}, {}}, false);
    EXPECT_FALSE(colors.contains("1"));
    EXPECT_EQ(colors.value("0"), QString("ea9b2df7"));
    EXPECT_EQ(colors.value("2"), QString("face3df7"));
    EXPECT_EQ(colors.value("30"), QString("fb59c8f7"));
    EXPECT_EQ(colors.value("31"), QString("ea9b2df7"));
    // Green shades: the 17th item takes the 1st shade.
    const auto green = zrpie::colorDictionary(&model, {}, true);
    EXPECT_EQ(green.size(), 40);
    EXPECT_EQ(green.value("0"), QString("205207df"));
    EXPECT_EQ(green.value("15"), QString("bad4aedf"));
    EXPECT_EQ(green.value("16"), QString("205207df"));
    EXPECT_EQ(zrpie::multicolorTable().size(), 30);
    EXPECT_EQ(zrpie::greenTable().size(), 16);
    EXPECT_TRUE(zrpie::colorDictionary(nullptr, {}, false).isEmpty());
}

TEST(PieChartData, FillsAreReadFromTheColourTexts)
{
    const QHash<QString, QString> colors{{"A", "ea9b2df7"}};
    const ZRRgba fill = zrpie::sliceFill(colors, "A");
    EXPECT_DOUBLE_EQ(fill.red, 0xea / 255.0);
    EXPECT_DOUBLE_EQ(fill.green, 0x9b / 255.0);
    EXPECT_DOUBLE_EQ(fill.blue, 0x2d / 255.0);
    EXPECT_DOUBLE_EQ(fill.alpha, 247 / 255.0);
    // An item that is gone is grey.
    EXPECT_EQ(zrpie::sliceFill(colors, "GONE"), (ZRRgba{0.5, 0.5, 0.5, 1.0}));
    EXPECT_EQ(zrpie::rgbaFromHex("#ff000080"), (ZRRgba{1, 0, 0, 128 / 255.0}));
    EXPECT_EQ(zrpie::rgbaFromHex("0x00ff00ff"), (ZRRgba{0, 1, 0, 1}));
    EXPECT_EQ(zrpie::rgbaFromHex("nonsense"), (ZRRgba{0, 0, 0, 0}));
}

TEST(PieChartData, RecordsAreTheSlicesOrOneEmptyRecord)
{
    EXPECT_EQ(zrpie::recordCount(nullptr), 0);
    const ZRM_ZRLogPtr nothingAbove = snapshot(0, {value("A", 0), value("B", -5)});
    EXPECT_EQ(zrpie::recordCount(nothingAbove.get()), 1);
    EXPECT_TRUE(zrpie::sliceValues(nothingAbove.get()).isEmpty());
    auto unnamed = value(QString(), 80);
    const ZRM_ZRLogPtr mixed = snapshot(300, {value("A", 100), unnamed, value("B", 0), value("C", 200)});
    const auto slices = zrpie::sliceValues(mixed.get());
    ASSERT_EQ(slices.size(), 2);
    EXPECT_EQ(slices.at(0)->categoryID, QString("A"));
    EXPECT_EQ(slices.at(1)->categoryID, QString("C"));
    EXPECT_EQ(zrpie::recordCount(mixed.get()), 2);
}

TEST(PieChartData, NamesAreCutToFitTheirLabel)
{
    using zrpie::LabelKind;
    struct Case
    {
        int length;
        LabelKind kind;
        QString expected;
    };
    const QString name = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const Case cases[] = {
        {17, LabelKind::Amount, name.left(17)},
        {18, LabelKind::Amount, name.left(14) + "..."},
        {18, LabelKind::Percent, name.left(14) + "..."},
        {22, LabelKind::NoAmount, name.left(22)},
        {23, LabelKind::NoAmount, name.left(19) + "..."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(zrpie::categoryNameAbbrev(name.left(c.length), c.kind), c.expected) << c.length;
}

TEST(PieChartData, ShortenedNamesNeverCutACharacterInHalf)
{
    // The bicycle is two UTF-16 units; each cut falls between them.
    const QString bike = QStringLiteral(u"\U0001F6B2");
    const QString label = QStringLiteral("Old bicycles ") + bike + QStringLiteral(" and more"); // cut at 14
    EXPECT_EQ(zrpie::categoryNameAbbrev(label, zrpie::LabelKind::Amount), QStringLiteral("Old bicycles ") + bike + "...");
    EXPECT_EQ(zrpie::categoryNameAbbrev(QString(18, QLatin1Char('x')) + bike + QStringLiteral(" and more"),
                                        zrpie::LabelKind::NoAmount),
              QString(18, QLatin1Char('x')) + bike + "...");
    EXPECT_EQ(zrpie::detailName(QString(29, QLatin1Char('x')) + bike + QStringLiteral(" bell")),
              QString(29, QLatin1Char('x')) + bike + " ...");
    EXPECT_EQ(zrchart::tagListText(QStringLiteral("(") + QString(38, QLatin1Char('x')) + bike + QStringLiteral(",Home)"), 40),
              QStringLiteral("(") + QString(38, QLatin1Char('x')) + bike + QStringLiteral(" ...)"));
}

TEST(PieChartData, LabelsCarryAmountShareAndName)
{
    using zrpie::LabelKind;
    const QString amount = zrpie::amountPart(LabelKind::Amount, 250, 1000);
    EXPECT_FALSE(amount.isEmpty());
    EXPECT_TRUE(amount.contains("250"));
    EXPECT_FALSE(amount.contains(".")); // no fraction digits
    struct Case
    {
        LabelKind kind;
        bool names;
        QString name;
        QString expected;
    };
    const Case cases[] = {
        {LabelKind::Percent, true, "Lamp", "25%-Lamp"},
        {LabelKind::Percent, false, "Lamp", "25%"},
        {LabelKind::Amount, true, "Lamp", amount + "-Lamp"},
        {LabelKind::Amount, false, "Lamp", amount},
        {LabelKind::NoAmount, true, "Lamp", "Lamp"},
        {LabelKind::NoAmount, false, "Lamp", ""},
        // The item is gone: its amount alone, no dangling dash.
        {LabelKind::Percent, true, "", "25%"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(zrpie::labelText({c.kind, c.names}, 250, 1000, c.name), c.expected) << int(c.kind) << c.names;
    // A total of 0 or below (an item worth less than nothing, or a filter to such items) has no
    // share: the name stands alone, with no dash in front to read as a minus sign.
    EXPECT_EQ(zrpie::labelText({LabelKind::Percent, true}, 250, -100, "Lamp"), QString("Lamp"));
    EXPECT_EQ(zrpie::labelText({LabelKind::Percent, true}, 250, 0, "Lamp"), QString("Lamp"));
    EXPECT_EQ(zrpie::labelText({LabelKind::Percent, false}, 250, -100, "Lamp"), QString());
    // Shares round to whole percent; an empty or negative base has no share.
    EXPECT_EQ(zrpie::amountPart(LabelKind::Percent, 1, 3), QString("33%"));
    EXPECT_EQ(zrpie::amountPart(LabelKind::Percent, 250, 0), QString());
    EXPECT_EQ(zrpie::amountPart(LabelKind::Percent, 250, -100), QString());
    // A value near the largest number (a data file or the phone can bring one): an item holding
    // the whole total is 100% of it, half of it 50%, never "inf%" or "nan%".
    EXPECT_EQ(zrpie::amountPart(LabelKind::Percent, 1.7e308, 1.7e308), QString("100%"));
    EXPECT_EQ(zrpie::amountPart(LabelKind::Percent, 0.85e308, 1.7e308), QString("50%"));
    EXPECT_TRUE(zrpie::detailAmount(1.7e308, 1.7e308).endsWith(" (100%)"));
}

TEST(PieChartData, SliceDetailNamesTheItemAndItsShare)
{
    const QString name31 = QString(31, QLatin1Char('n'));
    EXPECT_EQ(zrpie::detailName(name31), QString(30, QLatin1Char('n')) + " ...");
    EXPECT_EQ(zrpie::detailName(QString(30, QLatin1Char('n'))), QString(30, QLatin1Char('n')));
    const QString detail = zrpie::detailAmount(250, 1000);
    EXPECT_TRUE(detail.endsWith(" (25%)")) << detail.toStdString();
    EXPECT_TRUE(detail.contains("250"));
    EXPECT_TRUE(zrpie::detailAmount(250, 0).endsWith(" (-)"));
}

TEST(PieChartData, SettingsAreReadWithTheirDefaults)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath("pie.ini"), QSettings::IniFormat);
    zrpie::LabelSettings read = zrpie::readLabelSettings(settings);
    EXPECT_EQ(read.kind, zrpie::LabelKind::Amount);
    EXPECT_TRUE(read.nameInLabel);
    EXPECT_FALSE(zrpie::readGreenScheme(settings));
    EXPECT_FALSE(zrpie::readFilter(settings).isOn());

    struct Case
    {
        QVariant stored;
        zrpie::LabelKind kind;
    };
    const Case cases[] = {{0.0, zrpie::LabelKind::NoAmount}, {2.0, zrpie::LabelKind::Percent},
                          {5.0, zrpie::LabelKind::Amount}, {3, zrpie::LabelKind::Amount},
                          // Never written by the pie (a settings file edited by hand): a number
                          // below 0 labelled every slice "-name" with no segment chosen.
                          {-1.0, zrpie::LabelKind::Amount}, {"-2", zrpie::LabelKind::Amount},
                          {"percent", zrpie::LabelKind::Amount}, {"nan", zrpie::LabelKind::Amount}};
    for (const Case &c : cases) {
        settings.setValue("PieLabelType2", c.stored);
        EXPECT_EQ(zrpie::readLabelSettings(settings).kind, c.kind) << c.stored.toString().toStdString();
    }
    settings.setValue("NameInLabel", false);
    settings.setValue("BigChartColorScheme", true);
    EXPECT_FALSE(zrpie::readLabelSettings(settings).nameInLabel);
    EXPECT_TRUE(zrpie::readGreenScheme(settings));

    // A filter that is off removes its key.
    zrpie::writeFilter(settings, zrpie::ItemFilter{"LOC", {}, {}, "TAG"});
    EXPECT_EQ(settings.value("filterLocationID_PieChart").toString(), QString("LOC"));
    EXPECT_EQ(settings.value("filterTagID_PieChart").toString(), QString("TAG"));
    EXPECT_FALSE(settings.contains("filterRoomID_PieChart"));
    EXPECT_EQ(zrpie::readFilter(settings), (zrpie::ItemFilter{"LOC", {}, {}, "TAG"}));
    zrpie::writeFilter(settings, {});
    for (const char *key : {"filterLocationID_PieChart", "filterRoomID_PieChart", "filterCollectionID_PieChart",
                            "filterTagID_PieChart"})
        EXPECT_FALSE(settings.contains(key)) << key;
}

TEST(PieChartData, TheSliceUnderAPointFollowsTheStartAngle)
{
    using std::numbers::pi;
    const QPointF centre(200, 150);
    const double radius = 100, inner = 40;
    // Two halves from 12 o'clock: the first runs clockwise over the right half.
    const QList<double> values{50, 50};
    const QPointF right(270, 150), left(130, 150), hole(210, 150), beyond(320, 150);
    EXPECT_EQ(zrpie::sliceAt(values, pi / 2, right, centre, radius, inner), 0);
    EXPECT_EQ(zrpie::sliceAt(values, pi / 2, left, centre, radius, inner), 1);
    EXPECT_EQ(zrpie::sliceAt(values, pi / 2, hole, centre, radius, inner), -1);
    EXPECT_EQ(zrpie::sliceAt(values, pi / 2, beyond, centre, radius, inner), -1);
    // Half a turn later the halves have swapped.
    EXPECT_EQ(zrpie::sliceAt(values, pi / 2 + pi, right, centre, radius, inner), 1);
    EXPECT_EQ(zrpie::sliceAt({}, pi / 2, right, centre, radius, inner), -1);

    // Angles count counter-clockwise with the screen's y downwards.
    EXPECT_NEAR(zrpie::pointerAngle(QPointF(200, 50), centre), pi / 2, 1e-12);
    EXPECT_NEAR(zrpie::pointerAngle(QPointF(100, 150), centre), pi, 1e-12);
    EXPECT_NEAR(zrpie::degreesToRadians(90), pi / 2, 1e-12);
    const auto arcs = zrpie::sliceArcs({100, 300}, pi / 4);
    EXPECT_NEAR(arcs.at(0).sweep, pi / 2, 1e-12);
    EXPECT_NEAR(arcs.at(1).start, -pi / 4, 1e-12);
    // Two values near the largest number add up past it: they still share the turn, half each,
    // where every share of that overflow was nothing and the ring stayed empty.
    const auto huge = zrpie::sliceArcs({1.7e308, 1.7e308, 0.85e308, -1.7e308}, pi / 2);
    EXPECT_NEAR(huge.at(0).sweep, 0.8 * pi, 1e-12);
    EXPECT_NEAR(huge.at(1).sweep, 0.8 * pi, 1e-12);
    EXPECT_NEAR(huge.at(2).sweep, 0.4 * pi, 1e-12);
    EXPECT_DOUBLE_EQ(huge.at(3).sweep, 0);
    EXPECT_NEAR(huge.at(3).start, pi / 2 - 2 * pi, 1e-12);
    EXPECT_DOUBLE_EQ(zrpie::radiusForHeight(400), 150);
    EXPECT_DOUBLE_EQ(zrpie::innerRadiusFor(150), 60);
}

TEST(PieChartData, HairlineSlicesArePaintedTogetherInTheirMeanColour)
{
    using std::numbers::pi;
    const ZRRgba red{1, 0, 0, 1}, blue{0, 0, 1, 1}, clear{0, 0, 0, 0};
    const double finest = 0.01;
    struct Case
    {
        const char *what;
        QList<double> values;
        QList<ZRRgba> fills;
        // Each painted stretch: the first and the last slice it paints, and its fill.
        QList<std::tuple<int, int, ZRRgba>> painted;
    };
    // 1000 parts of the turn: a slice of 1 part is 0.00628 wide, under `finest`; one of 2 is over it.
    const QList<Case> cases{
        {"wide slices alone", {500, 300, 200}, {red, blue, red}, {{0, 0, red}, {1, 1, blue}, {2, 2, red}}},
        {"thin neighbours between wide ones", {497, 1, 1, 1, 500}, {red, red, blue, blue, blue},
         {{0, 0, red}, {1, 2, ZRRgba{0.5, 0, 0.5, 1}}, {3, 3, blue}, {4, 4, blue}}},
        {"a thin slice before a wide one ends its stretch", {1, 999}, {blue, red}, {{0, 0, blue}, {1, 1, red}}},
        {"a see-through thin slice weighs nothing in the colour", {1, 1, 998}, {clear, blue, red},
         {{0, 1, ZRRgba{0, 0, 1, 0.5}}, {2, 2, red}}},
        {"slices without sweep are left out", {0, 600, 0, 400}, {blue, red, blue, blue}, {{1, 1, red}, {3, 3, blue}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto arcs = zrpie::sliceArcs(c.values, pi / 2);
        const auto painted = zrpie::paintedArcs(arcs, c.fills, finest);
        ASSERT_EQ(painted.size(), c.painted.size());
        for (qsizetype i = 0; i < painted.size(); ++i) {
            const auto &[first, last, fill] = c.painted.at(i);
            EXPECT_DOUBLE_EQ(painted.at(i).arc.start, arcs.at(first).start);
            EXPECT_NEAR(painted.at(i).arc.sweep, arcs.at(first).start - arcs.at(last).start + arcs.at(last).sweep, 1e-12);
            EXPECT_NEAR(painted.at(i).fill.red, fill.red, 1e-12);
            EXPECT_NEAR(painted.at(i).fill.green, fill.green, 1e-12);
            EXPECT_NEAR(painted.at(i).fill.blue, fill.blue, 1e-12);
            EXPECT_NEAR(painted.at(i).fill.alpha, fill.alpha, 1e-12);
        }
    }

    // A hundred thousand hairlines: a few hundred stretches, one after the other round the whole ring.
    const QList<double> many(100000, 1.0);
    const auto painted = zrpie::paintedArcs(zrpie::sliceArcs(many, 0), QList<ZRRgba>(many.size(), blue), finest);
    EXPECT_LE(painted.size(), qsizetype(2 * pi / finest) + 1);
    double at = 0;
    for (const zrpie::PaintedArc &stretch : painted) {
        EXPECT_NEAR(stretch.arc.start, at, 1e-9);
        EXPECT_GE(stretch.arc.sweep, finest - 1e-12);
        EXPECT_EQ(stretch.fill, blue);
        at -= stretch.arc.sweep;
    }
    EXPECT_NEAR(at, -2 * pi, 1e-9);
}
