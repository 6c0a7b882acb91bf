#pragma once
// The store's file operations as the file commands call them: each gives none on success, else
// the reason to show. Exceptions of the store pass through to the command.

#include <QString>
#include <QStringList>

#include <optional>

class ZRData;

namespace ZRStoreFiles {

// Files of the data folder that could not be read are left out and listed in *unreadable.
std::optional<QString> backup(ZRData &store, const QString &path, QStringList *unreadable);
std::optional<QString> restore(ZRData &store, const QString &path);
std::optional<QString> exportCSV(ZRData &store, const QString &path);
std::optional<QString> exportJSON(ZRData &store, const QString &path);
// Restores the sample data set among the resources and posts "dataReFetched" in every case.
std::optional<QString> loadSampleData(ZRData &store);

} // namespace ZRStoreFiles
