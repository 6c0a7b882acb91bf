#pragma once
// What a restore cut short (the program killed) leaves in the data folder.

#include <QString>

namespace zrrestore {

// Settles what restores cut short left in the data folder `folder`: one cut after it moved files
// in but before its data file was saved is undone, so the data file finds its own files again;
// then their working folders go. Runs before the data file is read.
void settleCutRestores(const QString &folder);

} // namespace zrrestore
