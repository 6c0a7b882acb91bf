/*
 * Hands each file operation to the data set: backup, restore and sample data return its answer
 * unchanged, while the exports turn a success flag and error text into an optional.
 */
#include "App/ZRStoreFiles.h"

#include "Model/ZRData.h"

namespace ZRStoreFiles {

std::optional<QString> backup(ZRData &store, const QString &path, QStringList *unreadable)
{
    return store.backupToFilePath(path, unreadable);
}

std::optional<QString> restore(ZRData &store, const QString &path)
{
    return store.restoreFromFilePath(path);
}

std::optional<QString> exportCSV(ZRData &store, const QString &path)
{
    QString error;
    if (store.exportToCSV(path, &error))
        return std::nullopt;
    // No value means success, so a failure that left no text still returns a non-empty message.
    return error.isEmpty() ? QStringLiteral("unknown error") : error;
}

std::optional<QString> exportJSON(ZRData &store, const QString &path)
{
    QString error;
    if (store.exportToJSON(path, &error))
        return std::nullopt;
    return error.isEmpty() ? QStringLiteral("unknown error") : error;
}

std::optional<QString> loadSampleData(ZRData &store)
{
    return store.getTrialApplicationData();
}

} // namespace ZRStoreFiles
