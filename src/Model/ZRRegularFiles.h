#pragma once
// Paths from a data file, the data folder, a drop or a file dialog may name anything. Only a
// regular file (or a link to one) is read: opening a named pipe waits for a writer that may never
// come, a device such as /dev/zero never ends, and a folder or a socket holds nothing to read.

#include <QString>

class QFile;

namespace zrfile {

// Whether `path` names a regular file, links followed.
bool isRegularFile(const QString &path);

// Whether `path` names something that is there but is neither a regular file nor a folder (a
// named pipe, a socket, a device), links followed: what a reader refuses with "It is not a
// regular file." rather than with the reason an opening would give for a missing file or a folder.
bool isSpecialFile(const QString &path);

// The reason given for such a path.
QString notRegularFileReason();

// What a reader is given for `path`: the path itself when it names a regular file, else the empty
// path, from which nothing is read, at once. An image reader is pointed at a path through
// ZRImage::pointAtRegularFile, which gives it no file at all rather than the empty name.
QString readablePath(const QString &path);

// Opens `file` read-only when its name names a regular file. Else, or when the opening fails,
// false, with why in `reason` when given: notRegularFileReason(), or the opening's own reason.
bool openForReading(QFile &file, QString *reason = nullptr);

} // namespace zrfile
