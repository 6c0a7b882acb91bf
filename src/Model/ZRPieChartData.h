#pragma once
// What the item-value pie shows, with no drawing: the snapshot it draws after the item filter, the
// slices and their colours, the label texts, the slice detail texts, and the ring's geometry
// (radii, angles, which slice lies under a point). The pie widget only paints these.
//
// Angles are in radians, counter-clockwise positive from the 3 o'clock direction as on paper; the
// slices run clockwise from the start angle. Points are in widget coordinates (y downwards).

#include "Model/QV_InventoryItem.h"
#include "Model/ZRM_ZRLog.h"
#include "Model/ZRRgba.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

class QSettings;
class ZRM_Model;

namespace zrpie {

namespace keys {
inline const QString filterLocationID = QStringLiteral("filterLocationID_PieChart");
inline const QString filterRoomID = QStringLiteral("filterRoomID_PieChart");
inline const QString filterCollectionID = QStringLiteral("filterCollectionID_PieChart");
inline const QString filterTagID = QStringLiteral("filterTagID_PieChart");
inline const QString labelType = QStringLiteral("PieLabelType2");
inline const QString nameInLabel = QStringLiteral("NameInLabel");
inline const QString colorScheme = QStringLiteral("BigChartColorScheme");
// Kept by the settings popover only; the pie does not read them.
inline const QString displayType = QStringLiteral("PieDisplayType");
inline const QString menuLabelType = QStringLiteral("PieLabelType");
inline const QString menuColorScheme = QStringLiteral("ChartColorScheme");
} // namespace keys

// What a slice label carries besides the name, as stored under "PieLabelType2".
enum class LabelKind : int { NoAmount = 0, Amount = 1, Percent = 2 };

// The item filter: an empty ID is a filter that is off.
struct ItemFilter
{
    QString locationID;
    QString roomID;
    QString collectionID;
    QString tagID;

    bool isOn() const;
    // Every filter that is on matches the item (exact IDs; an unset field never matches; the tag
    // must be among the item's tags).
    bool matches(const QV_InventoryItem &item) const;
    bool operator==(const ItemFilter &) const = default;
};
ItemFilter readFilter(const QSettings &settings);
// Stores the four IDs; an off filter removes its key.
void writeFilter(QSettings &settings, const ItemFilter &filter);

struct LabelSettings
{
    LabelKind kind = LabelKind::Amount;
    bool nameInLabel = true;
};
// "PieLabelType2" (absent, 3 and above, below 0 or no number: amount) and "NameInLabel" (absent: on).
LabelSettings readLabelSettings(const QSettings &settings);
// "BigChartColorScheme": true for the green shades (absent: multicoloured).
bool readGreenScheme(const QSettings &settings);

// The snapshot the pie draws: `original` itself without a filter; with one, a new snapshot (never
// put into the store) holding the records of `original` whose items exist and pass, with assets and
// net value their total. Null when `original` is null.
ZRM_ZRLogPtr applyFilter(const ZRM_Model *model, const ZRM_ZRLogPtr &original, const ItemFilter &filter);

// The colour tables, as eight-digit RRGGBBAA texts: 30 multicoloured, 16 green shades.
const QStringList &multicolorTable();
const QStringList &greenTable();
// An RRGGBBAA text (one leading "#" or "0x" allowed) as a colour; an unreadable text is black and
// transparent.
ZRRgba rgbaFromHex(const QString &text);
// Each item of the store that passes the filter, in store order, with its colour text: the
// table's entries in turn, starting again after the last one.
QHash<QString, QString> colorDictionary(const ZRM_Model *model, const ItemFilter &filter, bool greenShades);
// The fill of a slice: its item's colour, or 50 % grey for an item without one.
ZRRgba sliceFill(const QHash<QString, QString> &colors, const QString &itemID);

// The records that draw a slice, in snapshot order: a value above 0 and an item ID.
QList<ZRM_CategoryLogPtr> sliceValues(const ZRM_ZRLog *snapshot);
// Records the chart is told of: none without a snapshot, else the slices, or one empty record.
int recordCount(const ZRM_ZRLog *snapshot);

// An item name cut to fit a label: next to an amount, 18 characters and more become 14 and "...";
// alone, 23 and more become 19 and "...".
QString categoryNameAbbrev(const QString &name, LabelKind kind);
// The amount part of a label: the money amount, the whole-percent share of `base`, or nothing.
// A base of 0 or below gives no share.
QString amountPart(LabelKind kind, double value, double base);
// The whole label of a slice; `name` is the item's (empty for an item that is gone).
QString labelText(const LabelSettings &settings, double value, double base, const QString &name);

// The slice detail: the name, longer than 30 characters cut to 30 and " ..."; and the money amount
// with its share of `base` in parentheses ("$250 (25%)").
QString detailName(const QString &name);
QString detailAmount(double value, double base);

// Geometry of the ring in a host of `height`.
inline constexpr double kInitialStartAngle = 0.7853981633974483; // pi / 4
inline double radiusForHeight(double height) { return height * 0.375; }
inline double innerRadiusFor(double radius) { return radius / 2.5; }
double degreesToRadians(double degrees);
// The angle of `point` around `centre`.
double pointerAngle(const QPointF &point, const QPointF &centre);

// One slice's place: it starts at `start` and runs clockwise for `sweep` (both radians).
struct SliceArc
{
    double start = 0;
    double sweep = 0;
    double middle() const { return start - sweep / 2; }
};
QList<SliceArc> sliceArcs(const QList<double> &values, double startAngle);
// A stretch of the ring painted with one fill.
struct PaintedArc
{
    SliceArc arc;
    ZRRgba fill;
};
// How to paint `arcs` (one fill each): a slice at least `finest` wide is painted alone in its own
// fill; neighbouring slices each narrower than that are painted together, in their fills' mean
// weighted by sweep, in stretches about `finest` wide. A pixel could not show them one by one, and
// painting a hundred thousand hairline slices froze the window. Slices without sweep are left out.
QList<PaintedArc> paintedArcs(const QList<SliceArc> &arcs, const QList<ZRRgba> &fills, double finest);
// The slice under `point`, or -1 (in the hole, beyond the rim, or no slices).
int sliceAt(const QList<double> &values, double startAngle, const QPointF &point, const QPointF &centre,
            double radius, double innerRadius);

} // namespace zrpie
