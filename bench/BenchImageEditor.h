#pragma once
// The image editor shown in a 1280 x 900 window over a document that names the picture file given,
// for the benchmarks that time it: nothing read yet.

#include "Model/ZRData.h"
#include "ViewControllers/Documents/DXImageEditor.h"
#include "Views/KWTPopover.h"

#include <QTemporaryDir>
#include <QWidget>

struct BenchImageEditor
{
    explicit BenchImageEditor(const QString &picturePath) : store(folder.path()), editor(store, &window)
    {
        store.appData = std::make_shared<ZRM_Model>();
        auto document = std::make_shared<ZRM_InventoryDocument>();
        document->ID = ZRData::GetUUID();
        document->name = QStringLiteral("Photo");
        document->path = picturePath;
        editor.setDocument(document);
        window.resize(1280, 900);
        editor.setGeometry(12, 12, 1256, 876);
        window.show();
        editor.show();
    }
    QTemporaryDir folder;
    ZRData store;
    QWidget window;
    DXImageEditor editor;
};
