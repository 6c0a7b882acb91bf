#pragma once
// What the chart screens draw alike: colours given as fractions, the bar colours, and labels on
// category axes.

#include <QColor>
#include <QHash>
#include <QString>

class QCategoryAxis;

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

} // namespace zrchartstyle
