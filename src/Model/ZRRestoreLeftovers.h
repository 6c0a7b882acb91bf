#pragma once
// What a restore or a file swap cut short (the program killed) leaves in the data folder.

#include <QString>

class ZRM_Model;

namespace zrrestore {

// Settles what restores cut short left in the data folder `folder`: one cut after it moved files
// in but before its data file was saved is undone, so the data file finds its own files again;
// then their working folders go. Runs before the data file is read.
void settleCutRestores(const QString &folder);

// Puts back under its name a photo, document or thumbnail that `model` names and that is missing
// from `folder` while a swap cut short left it under its hidden working name (between the swap's
// two renames). Of two left for one name, the older is the one set aside, which the data file,
// saved before the swap, still describes; the other stays hidden. Nothing is deleted.
void putBackCutSwaps(const QString &folder, const ZRM_Model &model);

} // namespace zrrestore
