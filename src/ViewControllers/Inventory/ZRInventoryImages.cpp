/*
 * Gives a view a picture by name and reads that name back; a null view is skipped and reads as an
 * empty name.
 */
#include "ViewControllers/Inventory/ZRInventoryImages.h"

#include "Views/ZRImages.h"
#include "Views/ZRImageView.h"

#include <QVariant>

void zrShowNamedImage(ZRImageView *view, const QString &name)
{
    if (!view)
        return;
    // An empty name clears the picture without any lookup.
    view->setImage(name.isEmpty() ? QImage() : ZRImages::image(name));
    view->setProperty("zrImageName", name);
}

QString zrShownImageName(const ZRImageView *view)
{
    return view ? view->property("zrImageName").toString() : QString();
}
