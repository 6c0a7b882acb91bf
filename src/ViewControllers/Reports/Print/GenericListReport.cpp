/*
 * Builds a table report entirely in its constructor. Item copies are gathered under the store's
 * lock, given their newest values, sorted, and turned into rows whose rounded values feed the
 * total handed to finish(). The values have to be written before the rows are made, because each
 * row reads its amount back from the copy's purchasePrice.
 */
#include "ViewControllers/Reports/Print/GenericListReport.h"

#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "Model/ZRMoney.h"
#include "ViewControllers/Reports/Print/WarrantyReportPrintView.h"

#include <QLocale>
#include <QMutexLocker>

#include <cmath>

namespace {

// Takes the filter by value, so the caller's own is left as it was. The base class and the item
// selection both get this reduced filter and so agree on it.
ZRReportFilter withoutCollection(ZRReportFilter filter)
{
    filter.collectionID.clear();
    filter.locationName.clear();
    filter.roomName.clear();
    filter.collectionName.clear();
    filter.tagName.clear();
    return filter;
}

} // namespace

GenericListReport::GenericListReport(ZRData &store, ZRReportPaper paper, const ZRReportTitles &titles,
                                     const ZRReportFilter &filter, ZRReportSortBy firstSortBy,
                                     const ZRTableReportColumns &columns)
    : ZRTableReportPrintView(Variant::GenericList, paper, titles, withoutCollection(filter), columns),
      m_sortByType(firstSortBy)
{
    // The clock is read once, so the footer's date and time belong to the same moment even around
    // midnight.
    const QDateTime now = ZRClock::now();
    setFooterDate(QStringLiteral("%1 %2").arg(QLocale().toString(now.date(), QStringLiteral("MMM d, yyyy")),
                                              QLocale().toString(now.time(), QLocale::ShortFormat)));
    {
        QMutexLocker locker(&store.storeLock());
        const ZRM_Model *model = store.appData.get();
        // Without a model the records stay empty and the report finishes with no rows.
        if (model) {
            m_records = zrreport::filteredCopies(store, model->assetscat, withoutCollection(filter));
            const zrreport::NewestValues values(model);
            // From here on purchasePrice holds the item's newest value, not the price paid.
            for (const QV_InventoryItemExPtr &copy : std::as_const(m_records))
                copy->purchasePrice = values.itemValue(*copy);
        }
    }
    zrreport::sortCopies(m_records, firstSortBy, true);

    ZRMoneySum total;
    QList<ZRTableReportRow> rows;
    for (const QV_InventoryItemExPtr &record : std::as_const(m_records)) {
        ZRTableReportRow row;
        row.name = record->Name;
        row.place = zrreport::placeText(*record, columns.includeLocation, columns.includeRoom);
        row.serialNumber = record->serialNumber;
        const double value = record->purchasePrice.toDouble();
        // An item failing this test keeps its row, with an empty value cell, and adds nothing to
        // the total. Halves round to even by default: 2.50 adds 2, 3.50 adds 4.
        if (showsValue(value)) {
            row.valueText = formatMoney(value);
            // The cell shows whole units, and the total adds what the cells show, so the column
            // adds up to it (three cells of $2 from 1.50 each make $6, not the $4 of 4.50).
            total += std::nearbyint(value);
        }
        rows.append(std::move(row));
    }
    finish(std::move(rows), total.total());
    m_rTable = makeTableDefinition();
}

PDFReportTableDefinitionPtr GenericListReport::makeTableDefinition()
{
    auto table = std::make_shared<PDFReportTableDefinition>();
    table->setRowSeparatorLineThickness(0.1);
    for (const QString &name :
         {QStringLiteral("Item name"), QStringLiteral("Location, Category, SN"), QStringLiteral("Value")}) {
        auto column = std::make_shared<PDFReportColumnDefinition>();
        column->setColumnType(1);
        column->setNumberOfLines(1);
        column->setFgColor(Qt::red);
        column->setName(name);
        table->Columns().append(column);
    }
    return table;
}
