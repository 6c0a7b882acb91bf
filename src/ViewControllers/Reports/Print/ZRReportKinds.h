#pragma once
// The report kinds: for each, its titles, its file, its options by name and how its pages are
// made. The Reports screen and the make_report tool both go through this table, so a new kind is
// one more row (and its print view) and nothing else.

#include "ViewControllers/Reports/Print/ZRReportPrintView.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class ZRData;
class ZRM_Model;

// The screen's kinds are numbered 1 to 7 as its tiles; the other three have no tile.
enum class ZRReportKind {
    ItemList = 1,
    Comprehensive = 2,
    Warranty = 3,
    Summary = 4,
    Photo = 5,
    Packing = 6,
    Loan = 7,
    Estate = 101,
    EstateList = 102,
    GenericList = 103,
};

// One option of a kind, by the name the print view and the tool know it by.
struct ZRReportOption
{
    enum Type { Bool, Int, Text };
    QString name;
    Type type = Bool;
    QVariant defaultValue;
    QString help;
    // The whole numbers a number option takes (the segments of its control on the screen).
    int lowest = 0;
    int highest = 0;
};

// What to make: the kind, the paper, the filter (IDs, and the names for the title page), the
// custom title and the kind's options by name (an option not given takes its default).
struct ZRReportRequest
{
    ZRReportKind kind = ZRReportKind::ItemList;
    ZRReportPaper paper = ZRReportPaper::Letter;
    ZRReportFilter filter;
    QString customTitle;
    QVariantMap options;

    bool boolOption(const QString &name) const;
    int intOption(const QString &name) const;
    QString textOption(const QString &name) const;
    // The option as given, else the kind's default; invalid for an option the kind lacks.
    QVariant optionValue(const QString &name) const;
};

struct ZRReportKindInfo
{
    ZRReportKind kind;
    QString key;              // "1" to "7", or the name of a kind without a tile
    QString mainTitle;
    QString subTitle;
    QString fileName;         // in the reports folder
    QString jobTitle;         // the PDF's title
    QString mailName;         // in the e-mail subject "Kavlo Report - %1"
    QList<ZRReportOption> options;
    // The subtitle when it depends on the request (packing list name, overdue loans).
    std::function<QString(ZRData &, const ZRReportRequest &)> subTitleFor;
    // Makes the print view from a store's data set (the Reports screen's: a store of its own over
    // a copy, on a worker); null while the kind is not built yet (its tile and tab show, its
    // button makes nothing).
    std::function<std::unique_ptr<ZRReportPrintView>(ZRData &, const ZRReportRequest &, const ZRReportTitles &)>
        make;
};

namespace zrreport {

const QList<ZRReportKindInfo> &kinds();
const ZRReportKindInfo *kindInfo(ZRReportKind kind);
// By key: "1" … "7", "estate", "estate-list", "generic-list".
const ZRReportKindInfo *kindForKey(const QString &key);

// The option of that name among the kind's, or null.
const ZRReportOption *optionOf(const ZRReportKindInfo &kind, const QString &name);
// Reads `text` as the option's type into the request; false (and a message) when it does not read.
bool setOption(ZRReportRequest &request, const ZRReportOption &option, const QString &text, QString *error);

// The titles of the request's report.
ZRReportTitles titlesFor(ZRData &store, const ZRReportRequest &request);

// The request's print view, made from the data set; null with `error` set when the kind makes
// nothing yet, or the data set is not the data file's (still loading, or unreadable).
std::unique_ptr<ZRReportPrintView> makePrintView(ZRData &store, const ZRReportRequest &request, QString *error);

// A copy of the data set to make a report from on a worker: the main thread takes it as a save
// takes its copy (a reference count per field), so the report reads neither the live records nor
// needs the store's lock while it is made and written.
struct ZRReportSource
{
    QString dataFolder;
    std::shared_ptr<ZRM_Model> model;
    std::optional<QString> notLoadedReason;
};
// Call on the main thread.
ZRReportSource copyForReport(ZRData &store);

// Makes the request's report from `source` (in a store of its own, as makePrintView makes it from
// the data set) and writes it as a PDF at `path` titled `title`. None on success, else the
// reason. Safe on a worker thread.
std::optional<QString> writeReport(const ZRReportSource &source, const ZRReportRequest &request, const QString &path,
                                   const QString &title);

// "Kavlo Report - Packing List".
QString mailSubject(ZRReportKind kind);

} // namespace zrreport
