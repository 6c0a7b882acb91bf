#pragma once
// The loaned items report: the open loans (or only the overdue ones) whose item passes the filter,
// in the data set's loan order, one numbered two-line entry each: the item's name and borrower,
// then the loan date and the expected return date.

#include "ViewControllers/Reports/Print/ZRReportPrintView.h"

#include <QDateTime>

class ZRData;

struct LoanReportRecord
{
    QString ItemName;
    QString ContactName;  // empty when the borrower's contact was deleted
    QString ContactInfo;  // e-mail and phone; kept for callers, not printed
    QDateTime LoanDate;
    QDateTime ReturnDate;
    bool ReturnDateSpecified = false;
};

class LoanReport : public ZRReportPrintView
{
public:
    // Reads the data set (under its lock); which loans are overdue is decided against ZRClock now.
    LoanReport(ZRData &store, ZRReportPaper paper, const ZRReportTitles &titles, const ZRReportFilter &filter,
               bool onlyOverdue);

    bool onlyOverdue() const { return m_onlyOverdue; }
    const QList<LoanReportRecord> &records() const { return m_records; }

    // The date line of an entry: "June 05, 2021 / July 01, 2021", the loan date alone without a
    // return date, empty without a loan date.
    static QString dateLine(const LoanReportRecord &record);

protected:
    int countPages() const override;
    void layoutBody() override;

private:
    bool m_onlyOverdue = false;
    QList<LoanReportRecord> m_records;
};
