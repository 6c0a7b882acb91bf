#include "Model/ImportModel.h"

#include "Model/ZRRecordSchemas.h"

#include <QFile>
#include <QLoggingCategory>

ZRM_ModelPtr ImportModel::open(const QString &path, QString *error, std::atomic<int> *progress)
{
    if (error)
        *error = QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        qWarning("Read error: %s", qPrintable(file.errorString()));
        return nullptr;
    }
    return openFromData(file.readAll(), error, progress);
}

ZRM_ModelPtr ImportModel::openFromData(QByteArray data, QString *error, std::atomic<int> *progress)
{
    if (error)
        *error = QString();
    QString reason;
    try {
        // Every list of the data set must be a list: one written another way (by a later version,
        // by another program) would read as a data set without it, and be saved so.
        ZRM_ModelPtr model = zrjson::fromJson<ZRM_Model>(std::move(data), &reason, progress, true);
        if (model)
            return model;
        if (reason.isEmpty())
            reason = QStringLiteral("Error opening data file.");
    } catch (const std::exception &e) {
        reason = QString::fromUtf8(e.what());
        qWarning("Read error: %s", qPrintable(reason));
    }
    if (error)
        *error = reason;
    return nullptr;
}
