#pragma once
// Why a write failed, in words the user can act on. Every path that writes the user's files
// (saves, backups, restores, exports, pictures) reports through here, so a full disk reads "The
// disk is full." and a read-only folder names the folder, never "Unknown error".

#include <QString>

#include <optional>

class QByteArray;
class QFileDevice;
class QIODevice;
class QSaveFile;
class QVariant;
class ZRData;

namespace zrwrite {

// The cause of a failed write at `path` from the system's error number: "The disk is full.",
// "\"<folder>\" is not writable.", or the system's own text.
QString failureText(const QString &path, int errorNumber);

// The same for a file whose open, write, flush or commit failed. `errorNumber` is errno read
// right after the failing call (set it to 0 before; 0 when unknown); it serves when the file's
// own error says nothing (a short write leaves "Unknown error").
QString failureText(const QFileDevice &file, const QString &path, int errorNumber);

// "<cause>. <what failed>": the cause first, so that a message cut short still names it.
QString causeFirst(const QString &cause, const QString &what);

// Writes all `size` bytes. A short write (a disk filling up) is repeated, so that a failure
// leaves the device's error and errno set to its cause instead of a bare short count.
bool writeAll(QIODevice &device, const char *data, qint64 size);

// Puts `file` in place of the old one only when all of it reached the disk. The last piece a
// file holds in its buffer is written by QSaveFile::commit, which does not see the disk refuse
// it: the cut file would replace the old one. So the buffer goes out first, and a refusal there
// leaves the new file uncommitted (dropped with the QSaveFile), errno naming the cause as for
// writeAll.
bool commitWhole(QSaveFile &file);

// Makes what the file or folder at `path` holds reach the disk (its bytes, or the names just
// given in a folder), so that a power cut after a data file naming it was saved does not find it
// empty or missing. False, errno set, when the disk refused.
bool syncToDisk(const QString &path);

// A hidden name beside `finalPath` (".<name>.<12 hex digits>.part") for a file written or set
// aside before a rename swaps it in. One found later is a swap the program never finished (it was
// killed): isStagingFileName knows such names exactly, so that no user's file is taken for one.
QString stagingPath(const QString &finalPath);
bool isStagingFileName(const QString &fileName);
// The name a staging file `fileName` stands in for ("DOC-1.jpg" for ".DOC-1.jpg.<tag>.part"), or
// empty for any other name.
QString stagedFileName(const QString &fileName);

// Which file is at `path` (device, inode, size and time of change), or empty when there is none.
// Every save puts a new file in place, so a file another program put there, or changed, differs
// from the one the program last read or wrote.
QString fileIdentity(const QString &path);

// Writes `bytes` as the file at `path`, whole or not at all (an earlier file stays as it was).
// Returns the failure as failureText words it, or none when the file is in place.
std::optional<QString> writeWhole(const QString &path, const QByteArray &bytes);

// Stores one setting and writes the settings file at once. Returns why the file could not take
// it (a read-only home or config folder), so the setting would be forgotten at the next start,
// or none when it is stored. A stored setting also goes into the copy keepSettingsFile mends a
// cut file from.
std::optional<QString> storeSetting(const QString &key, const QVariant &value);

// What keepSettingsFile found.
enum class SettingsFileCheck {
    Kept,     // a whole file, now also copied aside
    Mended,   // a cut file, replaced by the copy of the last whole one
    Untouched // no file yet, or a cut one with no copy to take its place
};

// Run at start, before anything reads a setting. QSettings puts a file a full disk cut short in
// place, and every setting would be gone at the next start: a whole file is copied aside, and a
// cut one (empty, or its last line cut) is replaced by that copy of the last whole one.
SettingsFileCheck keepSettingsFile(const QString &path);

// Saves the data set (ZRData::saveData(false), so from any thread). Returns the failure as the
// user reads it, never empty, or none when the file was written; an exception is a failure too,
// so it can never read as a successful save.
std::optional<QString> saveData(ZRData &store);

} // namespace zrwrite
