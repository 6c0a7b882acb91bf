#pragma once
// Where the Reports screen writes its PDFs: a folder of the application's own under the cache
// location, never the user's Documents folder, so a user's file that happens to bear a report's
// name is never written over or deleted.

#include <QString>
#include <QStringList>

namespace ZRReportFiles {

// The report names cleaned at start-up, in the order they are tried.
QStringList reportFileNames();

// The application's reports folder (created when missing).
QString reportsFolder();

// The path of a report file of that name inside the reports folder.
QString reportFilePath(const QString &fileName);

// Removes the report files an earlier run left in the reports folder; a file that cannot be
// removed stays, and the next name is tried. Other files are left alone.
void cleanupOldReportFiles();

} // namespace ZRReportFiles
