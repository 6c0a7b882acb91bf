/*
 * Makes one tile of random greys and fills areas with it. draw() asks for the copy that matches
 * its painter's device, image(devicePixelRatio) makes that copy from image() when a ratio is first
 * met, and image() runs makeNoise() once.
 */
#include "Views/ZRNoiseTexture.h"

#include <QPainter>

#include <map>
#include <random>

namespace ZRNoiseTexture {

namespace {
constexpr int TileSize = 256;

QImage makeNoise()
{
    QImage noise(TileSize, TileSize, QImage::Format_RGB32);
    // A fixed seed: the texture only has to look random, and equal runs give equal pixels.
    std::mt19937 generator(0x4b61766c);
    std::uniform_int_distribution<int> grey(0, 255);
    for (int y = 0; y < TileSize; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(noise.scanLine(y));
        for (int x = 0; x < TileSize; ++x) {
            const int g = grey(generator);
            row[x] = qRgb(g, g, g);
        }
    }
    return noise;
}
} // namespace

const QImage &image()
{
    static const QImage noise = makeNoise();
    return noise;
}

const QImage &image(qreal devicePixelRatio)
{
    static std::map<qreal, QImage> marked;
    auto it = marked.find(devicePixelRatio);
    if (it == marked.end()) {
        // The copy shares its pixels until setDevicePixelRatio() changes it, so the common tile
        // stays unmarked. At ratio 2 the 256 pixel tile spans 128 units.
        QImage tile = image();
        tile.setDevicePixelRatio(devicePixelRatio);
        it = marked.emplace(devicePixelRatio, tile).first;
    }
    return it->second;
}

void draw(QPainter &painter, const QRectF &area, qreal opacity)
{
    if (opacity <= 0 || area.isEmpty())
        return;
    // The mode, opacity and brush origin are changed on the caller's painter, so save() and
    // restore() bracket them.
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    painter.setOpacity(qMin<qreal>(opacity, 1.0));
    painter.setBrushOrigin(0, 0);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    painter.fillRect(area, QBrush(image(ratio)));
    painter.restore();
}

} // namespace ZRNoiseTexture
