#pragma once
// What the chart screens draw alike: colours given as fractions, the bar colours, labels on
// category axes, the light label face, and the image buttons beside a chart with the popovers
// they open.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QLinearGradient>
#include <QPointer>
#include <QString>

#include <functional>
#include <initializer_list>

class KWTPopover;
class QCategoryAxis;
class QChart;
class QHBoxLayout;
class QWidget;
class ZRImageButton;
class ZRWrappingRowLayout;

namespace zrchart {
struct ValueAxis;
}

namespace zrchartstyle {

inline QColor rgba(double r, double g, double b, double a = 1.0)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

inline const QColor kBarFill = rgba(0.35, 0.81, 0.99, 0.6);
inline const QColor kBarOutline = rgba(0.28, 0.66, 0.99, 0.5);
inline const QColor kGoalColor = rgba(1.0, 0.645, 0.082);
// The value history's lines: the net value, the assets and the liabilities.
inline const QColor kTarnelBlue = rgba(0.28, 0.66, 0.99);
inline const QColor kAssetsGreen = rgba(0.35, 0.75, 0.20);
inline const QColor kLiabilitiesRed = rgba(1.0, 0.15, 0.32);
// The month axis's line and the value axis's grid lines.
inline const QColor kAxisGrey = rgba(0.5, 0.5, 0.5, 0.5);
inline const QColor kGridGrey = rgba(0.5, 0.5, 0.5, 0.2);

// Removes every label of a category axis.
void clearCategories(QCategoryAxis *axis);

// A label axis added to `chart` with labels at their values in `font`, never cut short: at the
// bottom a grey line and no grid, on the left no line and light grid lines.
QCategoryAxis *addCategoryAxis(QChart *chart, Qt::Alignment edge, const QFont &font);

// Labels `target` from `axis.low` to its top with `axis`'s values in ascending order, each as
// `text` gives it; a value repeated or outside that range is left out.
void setValueLabels(QCategoryAxis *target, const zrchart::ValueAxis &axis,
                    const std::function<QString(double)> &text);

// A category axis takes each label text once: repeats get invisible zero-width spaces, and so
// does an empty label, which the axis would take as standing at its start.
QString uniqueLabel(const QString &label, QHash<QString, int> &seen);

// Fills `widget`'s background with `color` (also in a picture taken of it alone).
void fillBackground(QWidget *widget, const QColor &color);

// The fill under a value line: `top` at a quarter of its strength at the top of the area,
// fading to nothing at `bottom`, over whatever the area's shape is.
QLinearGradient fadingAreaFill(QColor top, QColor bottom);

// The light face of chart labels: sized in pixels on screen, in points on paper.
enum class FontUnit { Pixels, Points };
QFont lightFont(double size, FontUnit unit);

// The images of a chart button: `normal` serves every state without an image of its own.
struct ButtonImages
{
    QString normal;
    QString rollover;
    QString pressed;
};

// The bar of controls under the line and pie charts: 40 pixels high while its groups share one
// line, `leftMargin` and `rightMargin` in. Narrower than that line, it breaks onto further lines
// (the chart above gives up the height) rather than cutting the controls' texts.
struct ButtonBar
{
    QWidget *bar;
    ZRWrappingRowLayout *layout;
};
ButtonBar buttonBar(QWidget *chart, const QString &objectName, int leftMargin, int rightMargin, int spacing);
// Adds `widgets` to `bar` as one group, kept together on one line with the bar's spacing
// between them; `alignment` places the group when it is alone on a line.
void addButtonGroup(const ButtonBar &bar, std::initializer_list<QWidget *> widgets, Qt::Alignment alignment = {});
// The width at which `bar` holds all its controls on one line, every text whole.
int wholeTextsWidth(const QWidget *bar);

// The print and copy buttons beside the bar charts: no mouse-over image, "S" while pressed.
inline ButtonImages printButtonImages()
{
    return {QStringLiteral("PrintN"), QStringLiteral("PrintN"), QStringLiteral("PrintS")};
}
inline ButtonImages copyButtonImages()
{
    return {QStringLiteral("CopyN"), QStringLiteral("CopyN"), QStringLiteral("CopyS")};
}

// A borderless square image button of `side` pixels on `parent`.
ZRImageButton *imageButton(QWidget *parent, const QString &objectName, const ButtonImages &images,
                           const QString &toolTip, int side);

// Shows `content` in a new transient white popover held in `slot` and owned by `chart`, on `edge`
// of `button`.
void showButtonPopover(QPointer<KWTPopover> &slot, QWidget *content, QWidget *chart, QWidget *button, quint32 edge);

} // namespace zrchartstyle
