#pragma once
// Writing a report's pages into a PDF file, and saving a copy of a report elsewhere. Both write
// under a temporary name and rename at the end, so a failure never leaves half a file where a
// good one was; both name the cause of a failure.

#include <QString>

#include <optional>

class ZRReportPrintView;

namespace zrreport {

// Writes every page of `view` as a PDF at `path`, its pages of the view's paper with the report
// margins, titled `title`. None on success, else the reason. Safe on a worker thread.
std::optional<QString> writePdf(const ZRReportPrintView &view, const QString &path, const QString &title);

// Copies the report at `source` to `destination`, replacing a file there. The same file (by any
// path) is nothing to do. None on success, else the reason.
std::optional<QString> saveCopy(const QString &source, const QString &destination);

} // namespace zrreport
