#pragma once
// The program's one loader of named images: the drawings under ":/images" (SVG, or PNG for a
// picture without a drawing), from the resource file of each folder.
//
// A name with no file of its own but ending in a state letter is its stem drawn in that state's
// colour: "DashboardN" is "Dashboard" in the normal grey, "DashboardH" and "LockR" in the
// mouse-over white, "LockH" in the pressed white, "DashboardS" in the selected orange on a plate.
// One drawing per icon so keeps every state of a button in step.

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace ZRImages {

// Registers the resource files of the GUI's folders. The loaders call it; code that reads a
// resource by its path calls it first (the files sit in a static library, where an unreferenced
// resource is dropped).
void initResources();

// The named image at twice the drawing's own size, so it stays sharp on dense screens (a PNG as
// it is); a null image for an empty or unknown name. Results are cached.
QImage image(const QString &name);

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
