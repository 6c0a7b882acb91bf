#include "ZRInventoryImages.h"

#include "ZRImageNamed.h"
#include "ZRImageView.h"

#include <QVariant>

static void initInventoryResource()
{
    Q_INIT_RESOURCE(kavlo_inventory_images);
}

void zrInitInventoryImages()
{
    static const bool done = (initInventoryResource(), true);
    Q_UNUSED(done);
}

void zrShowNamedImage(ZRImageView *view, const QString &name)
{
    if (!view)
        return;
    zrInitInventoryImages();
    view->setImage(name.isEmpty() ? QImage() : zrImageNamed(name));
    view->setProperty("zrImageName", name);
}

QString zrShownImageName(const ZRImageView *view)
{
    return view ? view->property("zrImageName").toString() : QString();
}
