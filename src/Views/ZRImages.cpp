/*
 * Finds named pictures among the program's resources and turns them into images and pixmaps.
 * image() takes a name literally and tries an SVG, then a PNG; exists(), naturalSize() and
 * pixmap() go through resolve(), which knows SVG drawings and the trailing state letter. The
 * resources must be registered before a path is tested, so both routes call initResources() first.
 * image() keeps its results in its own hash behind a mutex, while pixmap() uses Qt's pixmap cache.
 */
#include "Views/ZRImages.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QPixmapCache>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

// Stands outside every namespace because Q_INIT_RESOURCE declares functions that must be found at
// global scope; inside ZRImages it would not link.
static void initGuiResources()
{
    Q_INIT_RESOURCE(kavlo_app);
    Q_INIT_RESOURCE(kavlo_views);
    Q_INIT_RESOURCE(kavlo_inventory);
    Q_INIT_RESOURCE(kavlo_dashboard);
    Q_INIT_RESOURCE(kavlo_album);
    Q_INIT_RESOURCE(kavlo_reports_screen);
    Q_INIT_RESOURCE(kavlo_charts);
}

namespace {

QString resourcePath(const QString &name)
{
    return QStringLiteral(":/images/") + name + QStringLiteral(".svg");
}

struct Resolved
{
    QString file;     // the drawing to render
    QChar state;      // the state letter to tint with, or null for the drawing as it stands
};

Resolved resolve(const QString &name)
{
    if (name.isEmpty())
        return {};
    ZRImages::initResources();
    // A file with the full name wins over the state reading, so a drawing whose own name ends in
    // N, R, H or S is shown untinted.
    if (QFile::exists(resourcePath(name)))
        return {resourcePath(name), QChar()};
    const QChar last = name.back();
    if (name.size() > 1 && QStringLiteral("NRHS").contains(last)) {
        const QString stem = name.left(name.size() - 1);
        if (QFile::exists(resourcePath(stem)))
            return {resourcePath(stem), last};
    }
    return {};
}

} // namespace

namespace ZRImages {

void initResources()
{
    // The comma gives the void call a value, so the static's initialiser runs the registration
    // once, even when several threads arrive together.
    static const bool done = (initGuiResources(), true);
    Q_UNUSED(done);
}

QImage image(const QString &name)
{
    if (name.isEmpty())
        return QImage();
    initResources();
    static QMutex mutex;
    static QHash<QString, QImage> cache;
    // Held while the picture is loaded too, so two threads asking for the same name do not render
    // it twice.
    QMutexLocker locker(&mutex);
    auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return *it;
    QImage loaded;
    const QString svgPath = resourcePath(name);
    if (QFile::exists(svgPath)) {
        QSvgRenderer renderer(svgPath);
        if (renderer.isValid()) {
            loaded = QImage(renderer.defaultSize() * 2, QImage::Format_ARGB32_Premultiplied);
            loaded.fill(Qt::transparent);
            QPainter painter(&loaded);
            renderer.render(&painter);
        }
    } else {
        const QString pngPath = QStringLiteral(":/images/%1.png").arg(name);
        if (QFile::exists(pngPath))
            loaded = QImage(pngPath);
    }
    // A failed load is stored as well: the null image answers later calls without another look at
    // the resources.
    return *cache.insert(name, loaded);
}

QColor stateColor(QChar state)
{
    switch (state.unicode()) {
    case 'N':
        return QColor(0x9a, 0xa3, 0xae);
    case 'R':
    case 'H':
        return QColor(0xff, 0xff, 0xff);
    case 'S':
        return QColor(0xf5, 0xa6, 0x23);
    default:
        return QColor();
    }
}

bool exists(const QString &name)
{
    return !resolve(name).file.isEmpty();
}

QSize naturalSize(const QString &name)
{
    const Resolved resolved = resolve(name);
    if (resolved.file.isEmpty())
        return QSize();
    QSvgRenderer renderer(resolved.file);
    return renderer.defaultSize();
}

QPixmap pixmap(const QString &name, const QSize &size, qreal devicePixelRatio)
{
    if (size.isEmpty())
        return QPixmap();
    // The ratio belongs to the key: 24x24 at ratio 1 and at ratio 2 are different pictures.
    const QString key = QStringLiteral("%1@%2x%3@%4").arg(name).arg(size.width()).arg(size.height()).arg(devicePixelRatio);
    // Qt's own cache: it goes away with the application, before the platform does.
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;

    const Resolved resolved = resolve(name);
    if (resolved.file.isEmpty())
        return QPixmap();
    QSvgRenderer renderer(resolved.file);
    if (!renderer.isValid())
        return QPixmap();

    const QSize pixels = (QSizeF(size) * devicePixelRatio).toSize();
    // The drawing keeps its proportions and is centred in the asked size.
    QSizeF drawn = QSizeF(renderer.defaultSize()).scaled(QSizeF(pixels), Qt::KeepAspectRatio);
    // A 40x20 drawing asked for at 24x24 and ratio 1.5 gets 36x36 pixels: it is drawn 36x18, with
    // 9 pixels free above and below.
    const QRectF target((pixels.width() - drawn.width()) / 2.0, (pixels.height() - drawn.height()) / 2.0,
                        drawn.width(), drawn.height());

    QImage glyph(pixels, QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    {
        QPainter painter(&glyph);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, target);
        if (!resolved.state.isNull()) {
            // SourceIn keeps the drawing's coverage and replaces its colours, so soft edges stay
            // soft and the empty ground stays transparent.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(glyph.rect(), stateColor(resolved.state));
        }
    }

    QImage result = glyph;
    if (resolved.state == QLatin1Char('S')) {
        // The selected state sits on a soft plate, so the chosen section reads at a glance.
        result = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        result.fill(Qt::transparent);
        QPainter painter(&result);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath plate;
        // The plate follows the drawing's own rectangle, not the whole pixmap, and its corner
        // radius grows with the ratio: 16 pixels at ratio 2.
        plate.addRoundedRect(target.adjusted(0.5, 0.5, -0.5, -0.5), 8 * devicePixelRatio, 8 * devicePixelRatio);
        painter.fillPath(plate, QColor(255, 255, 255, 30));
        painter.drawImage(0, 0, glyph);
    }

    QPixmap pixmap = QPixmap::fromImage(result);
    // Without the ratio the pixmap would show at its pixel size: 36 pixels at 1.5 must count as 24
    // logical ones.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace ZRImages
