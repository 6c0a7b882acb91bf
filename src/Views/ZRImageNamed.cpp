#include "ZRImageNamed.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>

static void initNamedImageResources()
{
    // The resources sit in a static library: without this reference the linker may drop them.
    Q_INIT_RESOURCE(named_images);
}

namespace {

QImage loadNamedImage(const QString &name)
{
    const QString svgPath = QStringLiteral(":/images/%1.svg").arg(name);
    if (QFile::exists(svgPath)) {
        QSvgRenderer renderer(svgPath);
        if (!renderer.isValid())
            return QImage();
        // Twice the drawing's own size, so avatars stay sharp on dense screens.
        const QSize size = renderer.defaultSize() * 2;
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        return image;
    }
    const QString pngPath = QStringLiteral(":/images/%1.png").arg(name);
    return QFile::exists(pngPath) ? QImage(pngPath) : QImage();
}

} // namespace

QImage zrImageNamed(const QString &name)
{
    static const bool initialised = (initNamedImageResources(), true);
    Q_UNUSED(initialised);
    if (name.isEmpty())
        return QImage();
    static QMutex mutex;
    static QHash<QString, QImage> cache;
    QMutexLocker locker(&mutex);
    auto it = cache.constFind(name);
    if (it == cache.constEnd())
        it = cache.insert(name, loadNamedImage(name));
    return *it;
}
