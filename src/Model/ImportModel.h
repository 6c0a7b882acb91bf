#pragma once
// Reads a data set from the JSON of the data file or of a backup's "appdata.json".

#include "Model/ZRM_Model.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>

class BACKSYNC_InventoryItem;
namespace zrjson {
class SaxReader;
}

class ImportModel
{
public:
    // The decoded data set, or none with the reason in *error (set to "" first).
    // `progress`, when given, follows the share decoded so far, in thousandths.
    ZRM_ModelPtr open(const QString &path, QString *error, std::atomic<int> *progress = nullptr);
    ZRM_ModelPtr openFromData(QByteArray data, QString *error, std::atomic<int> *progress = nullptr);

    // One item message from the phone, or none with the reason in *error (set to "" first).
    static std::shared_ptr<BACKSYNC_InventoryItem> openBackSyncFromData(const QByteArray &data, QString *error);

    // What the last read left out or kept without knowing it, as it was logged: values not of
    // their key's kind, keys given twice, members this version does not know.
    QStringList notes;

    ZRM_ModelPtr archive;         // kept for the record; nothing reads it
    bool importStarted = false;

private:
    void noteWhatWasNotRead(const zrjson::SaxReader &reader, const QString &version);
};
