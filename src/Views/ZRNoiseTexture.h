#pragma once
// The random-grey noise texture of the dark backgrounds. The image is made once for the
// whole process on first use and only composited afterwards.

#include <QImage>
#include <QRectF>

class QPainter;

namespace ZRNoiseTexture {

// The process-wide tile; every call returns the same image (same cacheKey()).
const QImage &image();
// The tile marked for a screen of `devicePixelRatio`, so it is drawn one grain a device pixel
// rather than stretched (one copy per ratio met; GUI thread only).
const QImage &image(qreal devicePixelRatio);

// Adds the noise over `area` (tiled from the painter's origin, so it stays anchored to the
// view) with the "plus lighter" operation at `opacity`. Nothing is drawn for opacity <= 0.
void draw(QPainter &painter, const QRectF &area, qreal opacity);

} // namespace ZRNoiseTexture
