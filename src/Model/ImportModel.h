#pragma once
// Reads a data set from the JSON of the data file or of a backup's "appdata.json".

#include "Model/ZRM_Model.h"

#include <QByteArray>
#include <QString>

#include <atomic>

class BACKSYNC_InventoryItem;

class ImportModel
{
public:
    // The decoded data set, or none with the reason in *error (set to "" first).
    // `progress`, when given, follows the share decoded so far, in thousandths.
    ZRM_ModelPtr open(const QString &path, QString *error, std::atomic<int> *progress = nullptr);
    ZRM_ModelPtr openFromData(QByteArray data, QString *error, std::atomic<int> *progress = nullptr);

    // One item message from the phone, or none with the reason in *error (set to "" first).
    static std::shared_ptr<BACKSYNC_InventoryItem> openBackSyncFromData(const QByteArray &data, QString *error);

    ZRM_ModelPtr archive;         // kept for the record; nothing reads it
    bool importStarted = false;
};
