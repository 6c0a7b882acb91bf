#pragma once
// The summary report: the listed items counted and valued per location and, inside a location,
// per category; no item is listed by name. The title page always shows the total value.

#include "ViewControllers/Reports/Print/ZRReportPrintView.h"

class ZRData;

class SummaryReportPrintView : public ZRReportPrintView
{
public:
    // Reads the data set (under its lock) into the report's own groups; call on the main thread.
    SummaryReportPrintView(ZRData &store, ZRReportPaper paper, const ZRReportTitles &titles,
                           const ZRReportFilter &filter);

    const ZRReportGroups &groups() const { return m_groups; }
    double totalValue() const { return m_totalValue; }
    static QString formatAmount(double amount);

    std::optional<QString> titlePageTotal() const override { return formatAmount(m_totalValue); }

protected:
    QString totalsHeading() const override { return QStringLiteral("Total value of listed items: "); }
    int countPages() const override;
    void layoutBody() override;

private:
    ZRReportGroups m_groups;
    double m_totalValue = 0;
};
