#pragma once
// A data set of many items, each with a primary document whose thumbnail is a file of a stored
// thumbnail's size under a name of its own (hard links to one file): what an item picker over a
// large data set has to show.

#include "Model/ZRClock.h"
#include "Model/ZRData.h"

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include <filesystem>

inline void addPicturedItems(ZRData &store, const QTemporaryDir &folder, int count)
{
    QImage thumbnail(256, 256, QImage::Format_RGB32);
    thumbnail.fill(QColor(90, 140, 200));
    const QString first = folder.filePath(QStringLiteral("thumb-0.jpg"));
    thumbnail.save(first, "JPEG", 85);
    for (int i = 0; i < count; ++i) {
        const QV_InventoryItemPtr item =
            store.insertNewAssetCategory(QStringLiteral("Item ") + QString::number(i), QString());
        const QString path = folder.filePath(QStringLiteral("thumb-%1.jpg").arg(i));
        if (i > 0)
            std::filesystem::create_hard_link(first.toStdString(), path.toStdString());
        const auto document = store.insertNewInventoryDocument(item->Name, QString(), QString(), path, ZRClock::now());
        document->itemID = item->ID;
        item->PrimaryDocumentID = document->ID;
    }
}
