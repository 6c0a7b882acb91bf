#pragma once
// Writing a report's pages into a PDF file, and saving a copy of a report elsewhere. Both write
// under a temporary name and rename at the end, so a failure never leaves half a file where a
// good one was; both name the cause of a failure.

#include <QString>

#include <functional>
#include <optional>

class QPainter;
class QPdfWriter;
class ZRData;
class ZRReportPrintView;

namespace zrreport {

// Writes every page of `view` as a PDF at `path`, its pages of the view's paper with the report
// margins, titled `title`. None on success, else the reason. Safe on a worker thread.
std::optional<QString> writePdf(const ZRReportPrintView &view, const QString &path, const QString &title);

// Writes the PDF that `draw` paints at `path`: `setUp` gives the writer its pages and resolution,
// then `draw` paints the first page and calls `nextPage` before each further one; `nextPage`
// answers false once the disk has refused a piece, and the drawing should end there. None on
// success, else the reason, the disk's cause before `failure`.
std::optional<QString> writePdfPages(const QString &path, const QString &failure,
                                     const std::function<void(QPdfWriter &)> &setUp,
                                     const std::function<void(QPainter &, const std::function<bool()> &nextPage)> &draw);

// Why no PDF may be written at `path`: it is a file of `store`'s data set (the data file, a
// document's file or thumbnail, a log), which the PDF would replace. None when it may.
std::optional<QString> refusedTarget(const ZRData &store, const QString &path);

// Copies the report at `source` to `destination`, replacing a file there. The same file (by any
// path) is nothing to do. None on success, else the reason.
std::optional<QString> saveCopy(const QString &source, const QString &destination);

} // namespace zrreport
