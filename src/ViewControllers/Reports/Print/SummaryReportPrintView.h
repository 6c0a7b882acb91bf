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

protected:
    int countPages() const override;
    void layoutBody() override;

private:
    ZRReportGroups m_groups;
};
