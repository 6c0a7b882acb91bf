/*
 * Turns a value snapshot into what a pie chart shows: filtered records, slice colours, label texts
 * and arcs. The item filter is read from the settings, and the snapshot and the colours are both
 * narrowed by it, so they cover the same items. The values then become arcs that run clockwise
 * from a start angle; one function merges the thin ones for painting, and another finds the slice
 * under a point from the same arcs. Angles are in radians, counter-clockwise positive. The
 * functions keep no state between calls apart from the two constant colour tables.
 */
#include "Model/ZRPieChartData.h"

#include "Model/ZRCurrencyFormatter.h"
#include "Model/ZRM_Model.h"
#include "Model/ZRMoney.h"
#include "Model/ZRStringUtilities.h"

#include <QSettings>

#include <cmath>
#include <numbers>

namespace zrpie {

namespace {

QString readID(const QSettings &settings, const QString &key)
{
    const QVariant value = settings.value(key);
    return value.isValid() ? value.toString() : QString();
}

// The first item of the store with each ID, as the store's own lookup answers.
QHash<QString, QV_InventoryItemPtr> itemsByID(const ZRM_Model *model)
{
    QHash<QString, QV_InventoryItemPtr> items;
    if (!model)
        return items;
    for (const QV_InventoryItemPtr &item : model->assetscat)
        if (item && !items.contains(item->ID))
            items.insert(item->ID, item);
    return items;
}

bool fieldMatches(const QString &filterID, const QString &field)
{
    // An empty filter ID lets every item through, even one whose field is null; a set one needs
    // exactly that ID.
    return filterID.isEmpty() || (!field.isNull() && field == filterID);
}

// Brings an angle into the range from 0 to a full turn. The remainder of fmod keeps the sign of
// its argument, so -π/2 stays negative and needs a turn added to become 3π/2.
double normalized(double angle)
{
    constexpr double turn = 2 * std::numbers::pi;
    angle = std::fmod(angle, turn);
    return angle < 0 ? angle + turn : angle;
}

} // namespace

// --- Filter and settings -------------------------------------------------------------------------

bool ItemFilter::isOn() const
{
    return !locationID.isEmpty() || !roomID.isEmpty() || !collectionID.isEmpty() || !tagID.isEmpty();
}

// The criteria narrow each other: an item has to pass every one that is set. The tag differs from
// the rest in that an item holds several, and one match among them is enough.
bool ItemFilter::matches(const QV_InventoryItem &item) const
{
    if (!fieldMatches(locationID, item.locationID) || !fieldMatches(roomID, item.roomID) ||
        !fieldMatches(collectionID, item.collectionID))
        return false;
    return tagID.isEmpty() || item.tags.contains(tagID);
}

ItemFilter readFilter(const QSettings &settings)
{
    return ItemFilter{readID(settings, keys::filterLocationID), readID(settings, keys::filterRoomID),
                      readID(settings, keys::filterCollectionID), readID(settings, keys::filterTagID)};
}

void writeFilter(QSettings &settings, const ItemFilter &filter)
{
    const QList<QPair<QString, QString>> entries{{keys::filterLocationID, filter.locationID},
                                                 {keys::filterRoomID, filter.roomID},
                                                 {keys::filterCollectionID, filter.collectionID},
                                                 {keys::filterTagID, filter.tagID}};
    for (const auto &[key, id] : entries) {
        // An empty choice removes its key; skipping it instead would leave the previous choice in
        // force at the next read.
        if (id.isEmpty())
            settings.remove(key);
        else
            settings.setValue(key, id);
    }
}

LabelSettings readLabelSettings(const QSettings &settings)
{
    LabelSettings read;
    read.nameInLabel = settings.value(keys::nameInLabel, true).toBool();
    const QVariant kind = settings.value(keys::labelType);
    bool ok = false;
    // Read as a double so that the range is tested before the cast to int, which is undefined for
    // a number too large. A fraction is cut off, 2.7 counting as 2, and a NaN fails the
    // comparisons.
    const double stored = kind.toDouble(&ok);
    // 0, 1 or 2; a larger number counts as 1, and so does what the pie never writes (a settings
    // file edited by hand): a number below 0, which labelled the slices "-name", or a text.
    if (ok && stored >= 0 && stored < 3)
        read.kind = LabelKind(int(stored));
    return read;
}

bool readGreenScheme(const QSettings &settings)
{
    return settings.value(keys::colorScheme, false).toBool();
}

// --- Snapshot after the filter -------------------------------------------------------------------

ZRM_ZRLogPtr applyFilter(const ZRM_Model *model, const ZRM_ZRLogPtr &original, const ItemFilter &filter)
{
    // With the filter off the caller gets the original snapshot itself, not a copy, so changing
    // the result would change the original too.
    if (!filter.isOn() || !original)
        return original;
    auto current = std::make_shared<ZRM_ZRLog>();
    current->year = original->year;
    current->month = original->month;
    current->TS = original->TS;
    current->note = original->note;
    current->assetLogs = ZRRecordList<ZRM_CategoryLog>::emptyList();
    // Indexed once, so that each record below costs one hash lookup instead of a walk through the
    // store.
    const QHash<QString, QV_InventoryItemPtr> items = itemsByID(model);
    ZRMoneySum total;
    for (const ZRM_CategoryLogPtr &record : original->assetLogs) {
        if (!record)
            continue;
        // A record whose item is no longer in the store has nothing to match, so it drops out as
        // soon as any filter is on, though the unfiltered snapshot still lists it.
        const QV_InventoryItemPtr item = items.value(record->categoryID);
        if (!item || !filter.matches(*item))
            continue;
        // The store's own record: the filtered snapshot only lists them.
        current->assetLogs.append(record);
        total += record->value.toDouble();
    }
    // Both totals become the sum of the records kept, so neither still holds the original's
    // unfiltered amount.
    current->assets = total.total();
    current->zr = total.total();
    return current;
}

// --- Colours -------------------------------------------------------------------------------------

const QStringList &multicolorTable()
{
    static const QStringList table = [] {
        const char *const base[] = {"ea9b2d", "face3d", "1397a9", "19c0d3", "986de4", "f3a5e3", "2ca0d7", "87ceef",
                                    "f1744b", "f14810", "fbd464", "fcf2d5", "01a651", "75d04a", "0b72cc", "0ca5fe",
                                    "ff0000", "fb6464", "29780a", "6ab64d", "ece018", "fcff00", "ffa800", "f8c665",
                                    "c34de1", "d19fdd", "00b4ff", "ace7ff", "fa01ab", "fb59c8"};
        QStringList list;
        // The suffix is the alpha byte: "ea9b2d" becomes "ea9b2df7", the eight digits in red,
        // green, blue, alpha order that rgbaFromHex takes apart.
        for (const char *text : base)
            list << QLatin1String(text) + QLatin1String("f7");
        return list;
    }();
    return table;
}

const QStringList &greenTable()
{
    static const QStringList table{
        QStringLiteral("205207df"), QStringLiteral("2c6b0ddf"), QStringLiteral("398115df"), QStringLiteral("4a9724df"),
        QStringLiteral("5db133df"), QStringLiteral("5ec52cdf"), QStringLiteral("5ada1bdf"), QStringLiteral("57ed0edf"),
        QStringLiteral("76f835df"), QStringLiteral("9dfa70df"), QStringLiteral("c6fcacdf"), QStringLiteral("ddfbcfdf"),
        QStringLiteral("689d4edf"), QStringLiteral("82b26bdf"), QStringLiteral("a4c793df"), QStringLiteral("bad4aedf"),
    };
    return table;
}

ZRRgba rgbaFromHex(const QString &text)
{
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits.remove(0, 2);
    bool ok = false;
    // The digits fill the number from the right, so a colour needs all eight: "ff0000" alone would
    // read as green 255 with alpha 0. Empty, overlong or non-hex text gives 0, a fully transparent
    // black.
    const quint32 value = digits.isEmpty() || digits.size() > 8 ? 0 : digits.toUInt(&ok, 16);
    const quint32 rgba = ok ? value : 0;
    return ZRRgba{((rgba >> 24) & 0xff) / 255.0, ((rgba >> 16) & 0xff) / 255.0, ((rgba >> 8) & 0xff) / 255.0,
                  (rgba & 0xff) / 255.0};
}

// Gives the items that pass the filter their colours in store order. A colour belongs to a
// position and not to an item, so another filter or store order can recolour the same item.
QHash<QString, QString> colorDictionary(const ZRM_Model *model, const ItemFilter &filter, bool greenShades)
{
    QHash<QString, QString> colors;
    if (!model)
        return colors;
    const QStringList &table = greenShades ? greenTable() : multicolorTable();
    colors.reserve(model->assetscat.size());
    qsizetype index = 0;
    for (const QV_InventoryItemPtr &item : model->assetscat) {
        if (!item || !filter.matches(*item))
            continue;
        colors.insert(item->ID, table.at(index));
        // Wraps around at the table's end: with the 16 greens, the 17th item gets the first colour
        // again.
        index = (index + 1) % table.size();
    }
    return colors;
}

ZRRgba sliceFill(const QHash<QString, QString> &colors, const QString &itemID)
{
    // An item without an entry, gone from the store or left out by the filter, gets an opaque mid
    // grey rather than no fill.
    const auto found = colors.constFind(itemID);
    if (found == colors.constEnd())
        return ZRRgba{0.5, 0.5, 0.5, 1.0};
    return rgbaFromHex(*found);
}

// --- Records and labels --------------------------------------------------------------------------

QList<ZRM_CategoryLogPtr> sliceValues(const ZRM_ZRLog *snapshot)
{
    QList<ZRM_CategoryLogPtr> slices;
    if (!snapshot)
        return slices;
    // Zero and negative values have no area to draw, and a record without an ID belongs to no
    // item.
    for (const ZRM_CategoryLogPtr &record : snapshot->assetLogs)
        if (record && record->value.toDouble() > 0 && !record->categoryID.isNull())
            slices << record;
    return slices;
}

int recordCount(const ZRM_ZRLog *snapshot)
{
    if (!snapshot)
        return 0;
    // Counts at least 1 once there is a snapshot, even one without slices; 0 is kept for having no
    // snapshot.
    return std::max<int>(1, int(sliceValues(snapshot).size()));
}

QString categoryNameAbbrev(const QString &name, LabelKind kind)
{
    const bool alone = kind == LabelKind::NoAmount;
    // The limit lies above the kept length plus the three dots, so a cut name does come out
    // shorter: 14 + 3 is 17 against 18, and 19 + 3 is 22 against 23. A name of 17 characters
    // beside an amount stays whole.
    const qsizetype limit = alone ? 23 : 18;
    const qsizetype kept = alone ? 19 : 14;
    if (name.size() < limit)
        return name;
    return zrstring::leftWhole(name, kept) + QStringLiteral("...");
}

// Needs a base above 0; both callers test for that first.
static double sharePercent(double value, double base)
{
    // A value near the largest number passes it when multiplied by 100 first (inf% for an item
    // holding the whole total); the share is then taken before the scaling.
    const double share = value * 100.0 / base;
    return std::isfinite(share) ? share : value / base * 100.0;
}

QString amountPart(LabelKind kind, double value, double base)
{
    switch (kind) {
    case LabelKind::Percent:
        // No meaningful share of an empty or negative total.
        if (base <= 0)
            return QString();
        // Each share is rounded by itself, so the labels need not add up to 100: three equal
        // slices read 33% each.
        return QString::asprintf("%.0f%%", sharePercent(value, base));
    case LabelKind::Amount:
        return ZRCurrencyFormatter(0, QString()).stringFromNumber(value);
    case LabelKind::NoAmount:
        break;
    }
    return QString();
}

QString labelText(const LabelSettings &settings, double value, double base, const QString &name)
{
    // For a Lamp worth 25 of 100, the percent kind gives "25%" here and "25%-Lamp" at the end. An
    // empty amount means that there is none to show, which the cases below rely on.
    const QString amount = amountPart(settings.kind, value, base);
    // With the name off and the kind NoAmount, the label is empty.
    if (!settings.nameInLabel)
        return amount;
    const QString shortName = categoryNameAbbrev(name, settings.kind);
    if (settings.kind == LabelKind::NoAmount)
        return shortName;
    // An item that is gone has no name: its amount stands alone, without a dangling dash. A total
    // of 0 or below has no share: the name stands alone, not as "-Lamp", read as a minus sign.
    if (shortName.isEmpty())
        return amount;
    if (amount.isEmpty())
        return shortName;
    return amount + QLatin1Char('-') + shortName;
}

QString detailName(const QString &name)
{
    return name.size() > 30 ? zrstring::leftWhole(name, 30) + QStringLiteral(" ...") : name;
}

QString detailAmount(double value, double base)
{
    // A total of 0 or below shows as "(-)" after the amount, which keeps the division away from a
    // zero base.
    const QString share = base > 0 ? QString::asprintf("%.0f%%", sharePercent(value, base)) : QStringLiteral("-");
    return ZRCurrencyFormatter::currencyFormattedString(value, false) + QStringLiteral(" (") + share +
           QLatin1Char(')');
}

// --- Geometry ------------------------------------------------------------------------------------

double degreesToRadians(double degrees)
{
    return degrees / 180.0 * std::numbers::pi;
}

// The angle runs from -π to π, with 0 pointing right: a point straight above the centre gives π/2.
// Callers that compare it with a sweep have to normalize it first, as sliceAt does.
double pointerAngle(const QPointF &point, const QPointF &centre)
{
    // y grows downwards on screen; counter-clockwise stays positive.
    return std::atan2(centre.y() - point.y(), point.x() - centre.x());
}

// Returns one arc for each value, with sweep 0 for those not above 0, so that an index into the
// arcs is also an index into the values. Values 1 and 3 from π/2 give a sweep of π/2 starting
// there, then one of 3π/2 starting at 0.
QList<SliceArc> sliceArcs(const QList<double> &values, double startAngle)
{
    QList<SliceArc> arcs;
    double total = 0;
    double largest = 0;
    for (double value : values) {
        total += std::max(0.0, value);
        largest = std::max(largest, value);
    }
    // Values near the largest number add up past it, and every share of that overflow would be
    // nothing, leaving an empty ring: they are then shared out in parts of the largest value.
    double scale = 1;
    if (!std::isfinite(total)) {
        // Two values of 1.5e308 overflow when added; divided by the largest they are 1 and 1, the
        // total is 2, and each gets half the ring.
        scale = largest;
        total = 0;
        for (double value : values)
            total += std::max(0.0, value) / scale;
    }
    double at = startAngle;
    for (double value : values) {
        // Divides by the scale before the total, in the same parts the total was summed in.
        // Without a positive value the total is 0 and every sweep stays 0.
        const double sweep = total > 0 ? std::max(0.0, value) / scale / total * 2 * std::numbers::pi : 0;
        arcs << SliceArc{at, sweep};
        // Clockwise is the negative direction, so each slice starts where the one before it ended.
        at -= sweep;
    }
    return arcs;
}

// Paints slices of at least the finest sweep as they are and gathers neighbouring thinner ones
// into arcs of their mean colour. With a finest sweep of 1, three slices of 0.4 become one arc of
// 1.2. The result has fewer entries than the input then, so its indexes do not name slices.
QList<PaintedArc> paintedArcs(const QList<SliceArc> &arcs, const QList<ZRRgba> &fills, double finest)
{
    QList<PaintedArc> painted;
    // The thin slices gathered so far: their place, and their fills' sum weighted by sweep, with
    // the colours premultiplied so a see-through fill weighs as little as it shows.
    SliceArc run;
    ZRRgba sum{0, 0, 0, 0};
    // Closes the gathered run and starts an empty one; without a run it does nothing, so it can be
    // called at any point.
    auto endRun = [&] {
        if (run.sweep <= 0)
            return;
        // The alpha is averaged over the sweep, the colours over the alpha. Opaque red beside an
        // equally wide, fully transparent blue gives pure red at alpha 0.5, with no blue mixed in.
        // A run with no alpha at all keeps black, as there is nothing to divide by.
        ZRRgba mean{0, 0, 0, sum.alpha / run.sweep};
        if (sum.alpha > 0) {
            mean.red = sum.red / sum.alpha;
            mean.green = sum.green / sum.alpha;
            mean.blue = sum.blue / sum.alpha;
        }
        painted << PaintedArc{run, mean};
        run = SliceArc();
        sum = ZRRgba{0, 0, 0, 0};
    };
    for (qsizetype i = 0; i < arcs.size() && i < fills.size(); ++i) {
        const SliceArc &arc = arcs.at(i);
        if (arc.sweep <= 0)
            continue;
        const ZRRgba &fill = fills.at(i);
        if (arc.sweep >= finest) {
            // The run lies before this slice on the ring, so it is painted first and the arcs stay
            // in clockwise order.
            endRun();
            painted << PaintedArc{arc, fill};
            continue;
        }
        // Only the first thin slice sets the start. Adding up the sweeps covers the others because
        // the arcs touch, as those from sliceArcs do.
        if (run.sweep <= 0)
            run.start = arc.start;
        run.sweep += arc.sweep;
        const double weight = arc.sweep * fill.alpha;
        sum.red += fill.red * weight;
        sum.green += fill.green * weight;
        sum.blue += fill.blue * weight;
        sum.alpha += weight;
        if (run.sweep >= finest)
            endRun();
    }
    // Thin slices left at the end are painted even when together they stay below the finest sweep;
    // otherwise the ring would show a gap there.
    endRun();
    return painted;
}

// Returns the index into the values of the slice under the point, or -1 outside the ring or in its
// hole. Points exactly on either edge of the ring count as inside.
int sliceAt(const QList<double> &values, double startAngle, const QPointF &point, const QPointF &centre,
            double radius, double innerRadius)
{
    const double distance = std::hypot(point.x() - centre.x(), point.y() - centre.y());
    if (distance > radius || distance < innerRadius)
        return -1;
    // Clockwise distance of the pointer from the start angle.
    const double along = normalized(startAngle - pointerAngle(point, centre));
    // Takes the arcs from the same function and start angle as a painted pie would, so the two
    // agree only while both are given the same values and angle.
    const QList<SliceArc> arcs = sliceArcs(values, startAngle);
    double reached = 0;
    for (int i = 0; i < arcs.size(); ++i) {
        if (arcs.at(i).sweep <= 0)
            continue;
        reached += arcs.at(i).sweep;
        // The end of a slice is not part of it, so a pointer right on a border belongs to the next
        // slice. With values 1 and 3, distances below π/2 hit the first, and π/2 itself hits the
        // second.
        if (along < reached)
            return i;
    }
    // Reached when no value is positive, or when rounding leaves the summed sweeps a hair short of
    // the pointer's distance.
    return -1;
}

} // namespace zrpie
