#pragma once
// A plain item list: the items that pass the location, category and tag filters, one numbered
// two-line row each (the name; location, category and serial number; the value) and the total
// of the values shown. No screen makes it; it also carries a table definition of its columns.

#include "ViewControllers/Reports/Print/PDFReportTableDefinition.h"
#include "ViewControllers/Reports/Print/ZRTableReportPrintView.h"

class ZRData;

class GenericListReport : public ZRTableReportPrintView
{
public:
    // Reads the data set (under its lock). The collection filter and the filter names are not
    // used; `firstSortBy` orders the rows as in the warranty report, ascending.
    GenericListReport(ZRData &store, ZRReportPaper paper, const ZRReportTitles &titles, const ZRReportFilter &filter,
                      ZRReportSortBy firstSortBy, const ZRTableReportColumns &columns);

    ZRReportSortBy sortByType() const { return m_sortByType; }
    const QList<QV_InventoryItemExPtr> &records() const { return m_records; }

    PDFReportTableDefinitionPtr rTable() const { return m_rTable; }
    void setRTable(PDFReportTableDefinitionPtr table) { m_rTable = std::move(table); }

    // A value is shown, and counted, only above 0.5.
    static bool showsValue(double value) { return value > 0.5; }

private:
    static PDFReportTableDefinitionPtr makeTableDefinition();

    ZRReportSortBy m_sortByType = ZRReportSortByName;
    QList<QV_InventoryItemExPtr> m_records;
    PDFReportTableDefinitionPtr m_rTable;
};
