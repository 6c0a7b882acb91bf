#pragma once
// What the chart screens draw alike: colours given as fractions, the bar colours, labels on
// category axes, the light label face, and the image buttons beside a chart with the popovers
// they open.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QString>

class KWTPopover;
class QCategoryAxis;
class QHBoxLayout;
class QWidget;
class ZRImageButton;

namespace zrchartstyle {

inline QColor rgba(double r, double g, double b, double a = 1.0)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

inline const QColor kBarFill = rgba(0.35, 0.81, 0.99, 0.6);
inline const QColor kBarOutline = rgba(0.28, 0.66, 0.99, 0.5);
inline const QColor kGoalColor = rgba(1.0, 0.645, 0.082);

// Removes every label of a category axis.
void clearCategories(QCategoryAxis *axis);

// A category axis takes each label text once: repeats get invisible zero-width spaces.
QString uniqueLabel(const QString &label, QHash<QString, int> &seen);

// Fills `widget`'s background with `color` (also in a picture taken of it alone).
void fillBackground(QWidget *widget, const QColor &color);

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

// The bar of controls under the line and pie charts: 40 pixels high, its row `leftMargin` in.
struct ButtonBar
{
    QWidget *bar;
    QHBoxLayout *layout;
};
ButtonBar buttonBar(QWidget *chart, const QString &objectName, int leftMargin);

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
