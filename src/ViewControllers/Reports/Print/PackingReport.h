#pragma once
// The packing list report: the items of one packing list that pass the filter, one line each with
// a check box and, on request, the item's weight or value; grouped by location name with a
// subtotal per location, or in list order; a grand total closes the list.

#include "ViewControllers/Reports/Print/ZRReportPrintView.h"

class ZRData;
class ZRReportBodyWalk;

struct ZRPackingReportOptions
{
    QString packingListID;
    bool groupByLocation = false;
    // At most one of the two; with both, the weight is printed.
    bool includeWeight = false;
    bool includeValue = false;
};

class PackingReport : public ZRReportPrintView
{
public:
    // Reads the packing list and its items (under the store's lock) into the report's own copies;
    // call on the main thread.
    PackingReport(ZRData &store, ZRReportPaper paper, const ZRReportTitles &titles, const ZRReportFilter &filter,
                  const ZRPackingReportOptions &options);

    struct Group
    {
        QString locationName;              // null for the items without a location
        QList<QV_InventoryItemExPtr> items; // in list order, each item once
    };

    const ZRPackingReportOptions &options() const { return m_options; }
    // Grouped: by location key ("(undefined)" for none), in plain text order; empty otherwise.
    const std::map<QString, Group> &groups() const { return m_groups; }
    // Ungrouped: the listed copies in packing-list order, an item listed twice standing twice.
    const QList<QV_InventoryItemExPtr> &items() const { return m_items; }
    const QString &weightUnit() const { return m_weightUnit; }
    // The grand total as printed (weights or money); null when neither is asked for.
    const QString &grandTotalText() const { return m_grandTotalText; }

    // "12 kg", "2.5 kg", "1,234.6 lb": at most one decimal, the locale's separators.
    static QString formatWeight(double weight, const QString &unit);

protected:
    int countPages() const override;
    void layoutBody() override;

private:
    void walkBody(ZRReportBodyWalk &walk, QString *grandTotal) const;

    ZRPackingReportOptions m_options;
    std::map<QString, Group> m_groups;
    QList<QV_InventoryItemExPtr> m_items;
    QString m_weightUnit;
    QString m_grandTotalText;
};
