#pragma once
// The application's named images, drawn as SVG in the resources (":/images/<name>.svg").
//
// A name with no file of its own but ending in a state letter is its stem drawn in that state's
// colour: "DashboardN" is "Dashboard" in the normal grey, "DashboardH" and "LockR" in the
// mouse-over white, "LockH" in the pressed white, "DashboardS" in the selected orange on a plate.
// One drawing per icon so keeps every state of a button in step.

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace ZRImages {

// Whether an image of that name exists.
bool exists(const QString &name);

// The image drawn at `size` (logical pixels) for a screen of `devicePixelRatio`; a null pixmap
// when there is no image of that name. Results are cached.
QPixmap pixmap(const QString &name, const QSize &size, qreal devicePixelRatio = 1.0);

// The size the drawing was made for, or an invalid size when there is no image of that name.
QSize naturalSize(const QString &name);

// The colours of the state letters.
QColor stateColor(QChar state);

} // namespace ZRImages
