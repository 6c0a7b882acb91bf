#pragma once
// Reads a data set from the JSON of the data file or of a backup's "appdata.json".

#include "ZRM_Model.h"

#include <QByteArray>
#include <QString>

class ImportModel
{
public:
    // The decoded data set, or none with the reason in *error (set to "" first).
    ZRM_ModelPtr open(const QString &path, QString *error);
    ZRM_ModelPtr openFromData(QByteArray data, QString *error);

    ZRM_ModelPtr archive;         // kept for the record; nothing reads it
    bool importStarted = false;
};
