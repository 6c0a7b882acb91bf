#pragma once
// The pictures of the Items screen's tabs and document panel (calendars, repeat and alarm marks,
// the acknowledge check, the primary star, the document buttons), drawn as SVG under ":/images".

#include <QString>

class ZRImageView;

// Shows the named picture in the view and remembers the name (property "zrImageName"), so the
// picture a view shows can be told by name.
void zrShowNamedImage(ZRImageView *view, const QString &name);
QString zrShownImageName(const ZRImageView *view);
