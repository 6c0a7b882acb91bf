#pragma once
// The store's file operations as the file commands call them: each gives none on success, else
// the reason to show. Exceptions of the store pass through to the command.

#include <QString>

#include <optional>

class ZRData;

namespace ZRStoreFiles {

std::optional<QString> backup(ZRData &store, const QString &path);
std::optional<QString> restore(ZRData &store, const QString &path);
std::optional<QString> exportCSV(ZRData &store, const QString &path);
std::optional<QString> exportJSON(ZRData &store, const QString &path);
// Restores the sample data set among the resources and posts "dataReFetched" in every case.
std::optional<QString> loadSampleData(ZRData &store);

} // namespace ZRStoreFiles
