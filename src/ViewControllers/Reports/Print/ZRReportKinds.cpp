/*
 * Turns a report kind and its named options into a print view, a PDF or a mail subject, all driven
 * by one table built on first use. Text input goes through setOption into the request's option
 * map. The maker functions read that map back through the typed getters, which fall back on the
 * table's defaults. makePrintView looks up the kind, refuses when the store is not loaded, works
 * out the titles and then calls the kind's maker. For work on another thread, copyForReport must
 * come first, and writeReport then builds and writes the report from that copy, in a store of its
 * own.
 */
#include "ViewControllers/Reports/Print/ZRReportKinds.h"

#include "Model/ZRData.h"
#include "Model/ZRText.h"
#include "ViewControllers/Reports/Print/ComprehensiveReportPrintView.h"
#include "ViewControllers/Reports/Print/EstateListReport.h"
#include "ViewControllers/Reports/Print/EstateReport.h"
#include "ViewControllers/Reports/Print/ListReport.h"
#include "ViewControllers/Reports/Print/LoanReport.h"
#include "ViewControllers/Reports/Print/PackingReport.h"
#include "ViewControllers/Reports/Print/PhotoReport.h"
#include "ViewControllers/Reports/Print/SummaryReportPrintView.h"
#include "ViewControllers/Reports/Print/WarrantyReportPrintView.h"
#include "ViewControllers/Reports/Print/ZRReportWriter.h"

#include <QCoreApplication>
#include <QMutexLocker>

// Looks in the request first, so a given value wins even when it is false, 0 or empty. The default
// comes from the row of the request's own kind, so the same name can fall back differently:
// includeValue not given is false for ItemList but true for Warranty.
QVariant ZRReportRequest::optionValue(const QString &name) const
{
    if (options.contains(name))
        return options.value(name);
    if (const auto *info = zrreport::kindInfo(kind))
        if (const auto *option = zrreport::optionOf(*info, name))
            return option->defaultValue;
    return QVariant();
}

// A name the kind lacks gives an invalid QVariant, which reads as false here, as 0 in intOption
// and as an empty string in textOption. A misspelt name in a maker therefore raises no error; it
// quietly switches the option off.
bool ZRReportRequest::boolOption(const QString &name) const
{
    return optionValue(name).toBool();
}

int ZRReportRequest::intOption(const QString &name) const
{
    return optionValue(name).toInt();
}

QString ZRReportRequest::textOption(const QString &name) const
{
    return optionValue(name).toString();
}

namespace {

using Opt = ZRReportOption;

// Shared row for the kinds that list a sort field. The two trailing numbers are the lowest and
// highest values setOption accepts. The makers cast the number straight to ZRReportSortBy, so the
// meanings in the help text and that enum's values have to stay in step.
Opt sortBy()
{
    return {QStringLiteral("firstSortBy"), Opt::Int, 0, QStringLiteral("sort field: 0 name, 1 location, 2 category"), 0, 2};
}
// The range is left out here and stays 0 to 0, which does no harm: setOption checks the range of
// Int options only.
Opt ascending() { return {QStringLiteral("isAscending"), Opt::Bool, true, QStringLiteral("ascending order")}; }
Opt includeLocation() { return {QStringLiteral("includeLocation"), Opt::Bool, true, QStringLiteral("location column")}; }
Opt includeRoom() { return {QStringLiteral("includeRoom"), Opt::Bool, true, QStringLiteral("category column")}; }

// Copies the named options into the struct ListReport takes. The names must match those in the
// ItemList row of makeKinds letter for letter, since both the given value and the default are
// found by name.
std::unique_ptr<ZRReportPrintView> makeItemList(ZRData &store, const ZRReportRequest &request,
                                                const ZRReportTitles &titles)
{
    ZRListReportOptions options;
    // The cast does not check the number. The limit of 0 to 2 is kept by setOption, so code that
    // fills the options map directly must keep to it as well.
    options.firstSortBy = ZRReportSortBy(request.intOption(QStringLiteral("firstSortBy")));
    options.isAscending = request.boolOption(QStringLiteral("isAscending"));
    options.includeLocation = request.boolOption(QStringLiteral("includeLocation"));
    options.includeRoom = request.boolOption(QStringLiteral("includeRoom"));
    options.includeSN = request.boolOption(QStringLiteral("includeSN"));
    options.includeTotalValue = request.boolOption(QStringLiteral("includeTotalValue"));
    options.includeValue = request.boolOption(QStringLiteral("includeValue"));
    options.includeCustom = request.boolOption(QStringLiteral("includeCustom"));
    options.customValueID = request.intOption(QStringLiteral("customValueID"));
    return std::make_unique<ListReport>(store, request.paper, titles, request.filter, options);
}

std::unique_ptr<ZRReportPrintView> makeComprehensive(ZRData &store, const ZRReportRequest &request,
                                                     const ZRReportTitles &titles)
{
    ZRComprehensiveReportOptions options;
    options.firstSortBy = ZRReportSortBy(request.intOption(QStringLiteral("firstSortBy")));
    options.isAscending = request.boolOption(QStringLiteral("isAscending"));
    options.includeImage = request.boolOption(QStringLiteral("includeImage"));
    options.includeTotals = request.boolOption(QStringLiteral("includeTotals"));
    return std::make_unique<ComprehensiveReportPrintView>(store, request.paper, titles, request.filter, options);
}

std::unique_ptr<ZRReportPrintView> makeLoan(ZRData &store, const ZRReportRequest &request, const ZRReportTitles &titles)
{
    return std::make_unique<LoanReport>(store, request.paper, titles, request.filter,
                                        request.boolOption(QStringLiteral("onlyOverdue")));
}

// Passes the packing list on by its ID; the list's name reaches the page separately, as the
// subtitle that titlesFor gets from the Packing row.
std::unique_ptr<ZRReportPrintView> makePacking(ZRData &store, const ZRReportRequest &request,
                                               const ZRReportTitles &titles)
{
    ZRPackingReportOptions options;
    options.packingListID = request.textOption(QStringLiteral("filterByPackingID"));
    options.groupByLocation = request.boolOption(QStringLiteral("groupByLocation"));
    options.includeValue = request.boolOption(QStringLiteral("includeValue"));
    // The weight is the default column only while the value is not asked for.
    options.includeWeight = request.options.contains(QStringLiteral("includeWeight"))
        ? request.boolOption(QStringLiteral("includeWeight"))
        : !options.includeValue;
    return std::make_unique<PackingReport>(store, request.paper, titles, request.filter, options);
}

// Unlike most makers it hands on no filter: the heir ID in the options narrows the report instead.
// The heir's name stays empty when no ID is given or when the store finds no contact for it, and
// the view is made in either case.
std::unique_ptr<ZRReportPrintView> makeEstate(ZRData &store, const ZRReportRequest &request,
                                              const ZRReportTitles &titles)
{
    ZREstateReportOptions options;
    options.heirID = request.textOption(QStringLiteral("heirID"));
    options.addInventoryItemList = request.boolOption(QStringLiteral("addInventoryItemList"));
    options.showItemPhoto = request.boolOption(QStringLiteral("showItemPhoto"));
    // The title page names the one heir reported.
    QString heirName;
    if (!options.heirID.isEmpty()) {
        // The lock covers the lookup and the copying of the name, and is released at the end of
        // this block, before the EstateReport constructor runs.
        QMutexLocker locker(&store.storeLock());
        if (const ZRM_ContactPtr heir = store.getHeirFromID(options.heirID))
            heirName = heir->name;
    }
    return std::make_unique<EstateReport>(store, request.paper, titles, heirName, options);
}

std::unique_ptr<ZRReportPrintView> makeEstateList(ZRData &store, const ZRReportRequest &request,
                                                  const ZRReportTitles &titles)
{
    ZREstateListOptions options;
    options.includeTotalValue = request.boolOption(QStringLiteral("includeTotalValue"));
    options.includeAll = request.boolOption(QStringLiteral("includeAll"));
    return std::make_unique<EstateListReport>(store, request.paper, titles, request.filter, options);
}

// Reads no options, in keeping with the empty option list in the Summary row.
std::unique_ptr<ZRReportPrintView> makeSummary(ZRData &store, const ZRReportRequest &request,
                                               const ZRReportTitles &titles)
{
    return std::make_unique<SummaryReportPrintView>(store, request.paper, titles, request.filter);
}

// The sort and the choice of warranties sit directly in the options, while the column switches go
// into the nested columns struct.
std::unique_ptr<ZRReportPrintView> makeWarranty(ZRData &store, const ZRReportRequest &request,
                                                const ZRReportTitles &titles)
{
    ZRWarrantyReportOptions options;
    options.firstSortBy = ZRReportSortBy(request.intOption(QStringLiteral("firstSortBy")));
    options.isAscending = request.boolOption(QStringLiteral("isAscending"));
    options.includeExpired = request.boolOption(QStringLiteral("includeExpired"));
    options.columns.includeLocation = request.boolOption(QStringLiteral("includeLocation"));
    options.columns.includeRoom = request.boolOption(QStringLiteral("includeRoom"));
    options.columns.includeSN = request.boolOption(QStringLiteral("includeSN"));
    options.columns.includeValue = request.boolOption(QStringLiteral("includeValue"));
    return std::make_unique<WarrantyReportPrintView>(store, request.paper, titles, request.filter, options);
}

std::unique_ptr<ZRReportPrintView> makePhoto(ZRData &store, const ZRReportRequest &request, const ZRReportTitles &titles)
{
    return std::make_unique<PhotoReport>(store, request.paper, titles, request.filter,
                                         request.intOption(QStringLiteral("documentType")));
}

// Builds the table in the order in which kinds() lists it. Each row fills ZRReportKindInfo by
// position, so a field added or moved in that struct means changing every row. After the option
// list come subTitleFor, where {} means the fixed subtitle is used, and then the maker.
QList<ZRReportKindInfo> makeKinds()
{
    const QString report = QStringLiteral("Kavlo Report");
    QList<ZRReportKindInfo> kinds;
    // In customValueID the first 0 is the default, and the closing 0 and 3 are the range. "3" is
    // accepted and "4" is refused by setOption.
    kinds.append({ZRReportKind::ItemList, QStringLiteral("1"), report, QStringLiteral("Item List Report"),
                  QStringLiteral("ItemListReport.pdf"), QStringLiteral("Kavlo Item List Report"),
                  QStringLiteral("Item List Report"),
                  {sortBy(), ascending(), includeLocation(), includeRoom(),
                   {QStringLiteral("includeSN"), Opt::Bool, true, QStringLiteral("serial number column")},
                   {QStringLiteral("includeTotalValue"), Opt::Bool, true, QStringLiteral("location totals and the total")},
                   {QStringLiteral("includeValue"), Opt::Bool, false, QStringLiteral("value column")},
                   {QStringLiteral("includeCustom"), Opt::Bool, false, QStringLiteral("custom field column")},
                   {QStringLiteral("customValueID"), Opt::Int, 0, QStringLiteral("custom field: 0 A, 1 B, 2 C, 3 D"), 0, 3}},
                  {}, makeItemList});
    kinds.append({ZRReportKind::Comprehensive, QStringLiteral("2"), report, QStringLiteral("Comprehensive Report"),
                  QStringLiteral("ComprehensiveReport.pdf"), QStringLiteral("Kavlo Comprehensive Report"),
                  QStringLiteral("Comprehensive Report"),
                  {sortBy(), ascending(),
                   {QStringLiteral("includeImage"), Opt::Bool, true, QStringLiteral("item pictures")},
                   {QStringLiteral("includeTotals"), Opt::Bool, true, QStringLiteral("total value")}},
                  {}, makeComprehensive});
    kinds.append({ZRReportKind::Warranty, QStringLiteral("3"), report, QStringLiteral("Warranty Report"),
                  QStringLiteral("WarrantyReport.pdf"), QStringLiteral("Kavlo Warranty Report"),
                  QStringLiteral("Warranty Report"),
                  {sortBy(), ascending(),
                   {QStringLiteral("includeExpired"), Opt::Bool, false,
                    QStringLiteral("the expired warranties instead of the valid ones")},
                   includeLocation(), includeRoom(),
                   {QStringLiteral("includeSN"), Opt::Bool, true, QStringLiteral("serial number column")},
                   {QStringLiteral("includeValue"), Opt::Bool, true, QStringLiteral("expiry date column and the total")}},
                  {}, makeWarranty});
    kinds.append({ZRReportKind::Summary, QStringLiteral("4"), report, QStringLiteral("Summary Report"),
                  QStringLiteral("SummaryReport.pdf"), QStringLiteral("Kavlo Summary Report"),
                  QStringLiteral("Summary Report"), {}, {}, makeSummary});
    kinds.append({ZRReportKind::Photo, QStringLiteral("5"), report, QStringLiteral("Photo/Document Report"),
                  QStringLiteral("PhotoListReport.pdf"), QStringLiteral("Kavlo Photo/Document Report"),
                  QStringLiteral("Photo List Report"),
                  {{QStringLiteral("documentType"), Opt::Int, 0,
                    QStringLiteral("0 all, 1 photos, 2 documents, 3 receipts, 4 one per item"), 0, 4}},
                  {}, makePhoto});
    // The fixed subtitle is empty because the function below supplies the list's name.
    kinds.append({ZRReportKind::Packing, QStringLiteral("6"), QStringLiteral("Kavlo Packing List"), QString(),
                  QStringLiteral("PackingListReport.pdf"), QStringLiteral("Kavlo Packing List Report"),
                  QStringLiteral("Packing List"),
                  {sortBy(), ascending(), includeLocation(), includeRoom(),
                   {QStringLiteral("groupByLocation"), Opt::Bool, false, QStringLiteral("group by location")},
                   {QStringLiteral("filterByPackingID"), Opt::Text, QString(), QStringLiteral("packing list ID")},
                   {QStringLiteral("includeWeight"), Opt::Bool, true, QStringLiteral("weight column (unless includeValue=yes is given alone)")},
                   {QStringLiteral("includeValue"), Opt::Bool, false, QStringLiteral("value column")}},
                  [](ZRData &store, const ZRReportRequest &request) {
                      const QString id = request.textOption(QStringLiteral("filterByPackingID"));
                      // Without an ID there is nothing to look up, so the store is not locked. An
                      // ID the store does not know gives an empty subtitle as well, not an error.
                      if (id.isEmpty())
                          return QString();
                      QMutexLocker locker(&store.storeLock());
                      const auto list = store.getPackingListInfo(id);
                      return list ? list->name : QString();
                  },
                  makePacking});
    // Has both a fixed subtitle and a function. titlesFor prefers the function, so the fixed text
    // does not reach the title page, yet it still names the kind for code that reads the table
    // without a request.
    kinds.append({ZRReportKind::Loan, QStringLiteral("7"), report, QStringLiteral("Loaned Items"),
                  QStringLiteral("LoanedItemsReport.pdf"), QStringLiteral("Kavlo Loaned Items"),
                  QStringLiteral("Loaned Items"),
                  {sortBy(), ascending(), includeLocation(), includeRoom(),
                   {QStringLiteral("onlyOverdue"), Opt::Bool, false, QStringLiteral("only overdue loans")}},
                  [](ZRData &, const ZRReportRequest &request) {
                      return request.boolOption(QStringLiteral("onlyOverdue")) ? QStringLiteral("Loaned Items - overdue")
                                                                                 : QStringLiteral("Loaned Items");
                  },
                  makeLoan});
    // heirID defaults to an empty string, which makeEstate takes as no single heir: it then looks
    // up no name.
    kinds.append({ZRReportKind::Estate, QStringLiteral("estate"), report, QStringLiteral("Estate Report"),
                  QStringLiteral("EstateReport.pdf"), QStringLiteral("Kavlo Estate Report"),
                  QStringLiteral("Estate Report"),
                  {{QStringLiteral("heirID"), Opt::Text, QString(), QStringLiteral("the one heir to report (contact ID; default every heir)")},
                   {QStringLiteral("addInventoryItemList"), Opt::Bool, true, QStringLiteral("each heir's items on pages of their own; no: a contact sheet")},
                   {QStringLiteral("showItemPhoto"), Opt::Bool, false, QStringLiteral("each listed item's photo")}},
                  {}, makeEstate});
    kinds.append({ZRReportKind::EstateList, QStringLiteral("estate-list"), report, QStringLiteral("Estate List Report"),
                  QStringLiteral("EstateListReport.pdf"), QStringLiteral("Kavlo Estate List Report"),
                  QStringLiteral("Estate List Report"),
                  {{QStringLiteral("includeTotalValue"), Opt::Bool, true, QStringLiteral("location totals and the total")},
                   {QStringLiteral("includeAll"), Opt::Bool, false, QStringLiteral("also the items without an heir")}},
                  {}, makeEstateList});
    // The three empty braces are no options, no subtitle function and no maker. The kind can be
    // found by its key, but makePrintView answers it with an error message and a null view.
    kinds.append({ZRReportKind::GenericList, QStringLiteral("generic-list"), report, QStringLiteral("Item List"),
                  QStringLiteral("CustomReport.pdf"), QStringLiteral("Kavlo Item List"),
                  QStringLiteral("Item List"), {}, {}, {}});
    return kinds;
}

} // namespace

namespace zrreport {

const QList<ZRReportKindInfo> &kinds()
{
    // Built once, on the first call; C++ makes that safe even when two threads call at the same
    // time. The table is const and lives until the program ends, so the pointers that kindInfo and
    // kindForKey return into it stay valid.
    static const QList<ZRReportKindInfo> table = makeKinds();
    return table;
}

const ZRReportKindInfo *kindInfo(ZRReportKind kind)
{
    for (const ZRReportKindInfo &info : kinds())
        if (info.kind == kind)
            return &info;
    return nullptr;
}

// The key must match exactly: neither case nor blanks are evened out, so "Estate" or " 1" finds
// nothing and gives null.
const ZRReportKindInfo *kindForKey(const QString &key)
{
    for (const ZRReportKindInfo &info : kinds())
        if (info.key == key)
            return &info;
    return nullptr;
}

// The pointer leads into the given kind's own option list, so it is good for as long as that kind
// is. For a row of kinds() that is the whole run; for a copy of a row it ends with the copy.
const ZRReportOption *optionOf(const ZRReportKindInfo &kind, const QString &name)
{
    for (const ZRReportOption &option : kind.options)
        if (option.name == name)
            return &option;
    return nullptr;
}

// Stores the value under the option's name in its own type, replacing an earlier one. On failure
// the request stays as it was, and `error` may be null when no message is wanted. It does not
// check that the option belongs to the request's kind, so callers should take it from that kind's
// row, as with optionOf.
bool setOption(ZRReportRequest &request, const ZRReportOption &option, const QString &text, QString *error)
{
    // Trimmed and lower-cased for reading only, so " YES " counts as yes. The messages quote the
    // text as it was typed.
    const QString value = text.trimmed().toLower();
    switch (option.type) {
    case ZRReportOption::Bool:
        if (value == QLatin1String("1") || value == QLatin1String("true") || value == QLatin1String("yes")
            || value == QLatin1String("on")) {
            request.options.insert(option.name, true);
            return true;
        }
        if (value == QLatin1String("0") || value == QLatin1String("false") || value == QLatin1String("no")
            || value == QLatin1String("off")) {
            request.options.insert(option.name, false);
            return true;
        }
        // The two-argument form of arg fills both places in one pass, so a typed text that itself
        // holds "%1" is quoted unchanged.
        if (error)
            *error = QStringLiteral("%1 takes yes or no (1/0, true/false, on/off), not \"%2\".").arg(option.name, text);
        return false;
    case ZRReportOption::Int: {
        bool ok = false;
        const int number = value.toInt(&ok);
        // Fails for empty text, for "1.5", for "1,000" and for a number too large for an int, so
        // all of these get this message rather than the one about the range.
        if (!ok) {
            if (error)
                *error = QStringLiteral("%1 takes a whole number, not \"%2\".").arg(option.name, text);
            return false;
        }
        // Both ends are allowed. For firstSortBy, with its range of 0 to 2, "2" passes while "3"
        // and "-1" are refused.
        if (number < option.lowest || number > option.highest) {
            if (error)
                *error = QStringLiteral("%1 takes a whole number from %2 to %3, not \"%4\".")
                             .arg(option.name)
                             .arg(option.lowest)
                             .arg(option.highest)
                             .arg(text);
            return false;
        }
        request.options.insert(option.name, number);
        return true;
    }
    case ZRReportOption::Text:
        // Keeps the text as typed, not the trimmed lower-case copy, since an ID may depend on its
        // case. Empty text is accepted and counts as given.
        request.options.insert(option.name, text);
        return true;
    }
    return false;
}

// May take the store's lock for a moment, when a packing list's name is looked up. A kind missing
// from the table leaves the main title and subtitle at their initial values; the custom title is
// set regardless.
ZRReportTitles titlesFor(ZRData &store, const ZRReportRequest &request)
{
    ZRReportTitles titles;
    if (const ZRReportKindInfo *info = kindInfo(request.kind)) {
        titles.mainTitle = info->mainTitle;
        titles.subTitle = info->subTitleFor ? info->subTitleFor(store, request) : info->subTitle;
    }
    titles.customTitle = request.customTitle;
    return titles;
}

// Checks the kind before the store, so a kind without a maker is reported as such even while data
// is loading. `error` may be null and is left alone on success.
std::unique_ptr<ZRReportPrintView> makePrintView(ZRData &store, const ZRReportRequest &request, QString *error)
{
    const ZRReportKindInfo *info = kindInfo(request.kind);
    if (!info || !info->make) {
        if (error)
            *error = zrText("This report cannot be made yet.");
        return nullptr;
    }
    // While the data file is loading, or when it could not be read, the data set holds none of
    // the inventory: its report would list nothing, yet pass for the inventory's.
    if (const std::optional<QString> reason = store.notLoadedReason()) {
        if (error)
            *error = *reason;
        return nullptr;
    }
    // The titles are complete before the maker is entered, so a lock taken for the subtitle is
    // already released when a maker such as makeEstate takes it again.
    return info->make(store, request, titlesFor(store, request));
}

ZRReportSource copyForReport(ZRData &store)
{
    ZRReportSource source;
    source.dataFolder = store.dataFolder();
    // Read ahead of the snapshot. Should loading end in between, writeReport refuses the report
    // because of this reason; in the other order, an empty snapshot could be paired with no reason
    // and be printed as if it were the inventory.
    source.notLoadedReason = store.notLoadedReason();
    // Held while the snapshot is taken and released on return, so making and writing the report
    // later does not hold up the live store.
    QMutexLocker locker(&store.storeLock());
    source.model = store.snapshotForSave();
    return source;
}

std::optional<QString> writeReport(const ZRReportSource &source, const ZRReportRequest &request, const QString &path,
                                   const QString &title)
{
    // Has to be asked of the source: makePrintView puts the question to the new store below, which
    // knows nothing of how the live one was loaded.
    if (source.notLoadedReason)
        return source.notLoadedReason;
    // Lives while the report is written: the pages may hold its records.
    ZRData reading(source.dataFolder);
    // Must come before makePrintView, as the titles and the view are made from this store's data.
    reading.appData = source.model;
    QString error;
    // Declared after the store, so it is destroyed before it, and records the view refers to
    // outlast the view.
    const std::unique_ptr<ZRReportPrintView> view = makePrintView(reading, request, &error);
    if (!view)
        return error;
    // Passes the writer's result straight on: empty on success, else the reason.
    return writePdf(*view, path, title);
}

// Uses the row's mail name, which may differ from the subtitle: Photo gives "Kavlo Report - Photo
// List Report" although its page says "Photo/Document Report". The request plays no part, so
// overdue loans get the same subject as all loans. A kind missing from the table leaves the end of
// the subject blank.
QString mailSubject(ZRReportKind kind)
{
    const ZRReportKindInfo *info = kindInfo(kind);
    return QStringLiteral("Kavlo Report - %1").arg(info ? info->mailName : QString());
}

} // namespace zrreport
