#pragma once
// Pictures the item editor shows that the program draws itself: the tag-colour images of the tag
// picker ("blueTag" ... "whiteTag") and the badge standing for a currency's flag.

#include "Model/ZRRgba.h"

#include <QImage>
#include <QMap>
#include <QPixmap>
#include <QSize>
#include <QString>

// The image of a tag colour by its name, in the store's tag colours; unknown names draw as "whiteTag".
QImage zrTagImage(const QString &imageName, const QMap<QString, ZRRgba> &colours);

// A badge with the currency's code (its image name), filling `size`.
QPixmap zrCurrencyFlagPixmap(const QString &imageName, const QSize &size);
