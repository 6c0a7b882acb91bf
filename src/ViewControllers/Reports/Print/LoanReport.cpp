#include "ViewControllers/Reports/Print/LoanReport.h"

#include "Model/ZRData.h"

#include <QMutexLocker>

namespace {

constexpr int kLineStep = 23;    // itemH + itemSpacing
constexpr int kFirstEntryY = 59; // (itemH + itemSpacing) * 1.5 + 25, cut to whole points
// The entry number's box reaches to the item name, so "100." and on are not cut to "1…".
constexpr double kNumberWidth = 30;

// An entry is kept whole on one page: its name line and its date line below it.
bool entryFits(int y, int pageHeight)
{
    return y + kLineStep + 20 <= pageHeight;
}

} // namespace

LoanReport::LoanReport(ZRData &store, ZRReportPaper paper, const ZRReportTitles &titles,
                       const ZRReportFilter &filter, bool onlyOverdue)
    : ZRReportPrintView(paper, titles, filter), m_onlyOverdue(onlyOverdue)
{
    {
        QMutexLocker locker(&store.storeLock());
        const auto loans = store.getAllLoanedItems(onlyOverdue);
        for (const ZRM_LoanPtr &loan : loans) {
            const QV_InventoryItemPtr item = store.getInventoryFromID(loan->itemID);
            if (!item || !zrreport::passesFilter(*item, filter))
                continue;
            LoanReportRecord record;
            record.ItemName = item->Name;
            // Deleting a contact leaves its loans in place: such a loan is still out, so it is
            // listed under the borrower's name as the loan keeps it, as the screens show it.
            if (const ZRM_ContactPtr contact = store.getHeirFromID(loan->loanedToID)) {
                record.ContactName = contact->name;
                if (!contact->email.isEmpty() && !contact->phone.isEmpty())
                    record.ContactInfo = contact->email + QLatin1Char(' ') + contact->phone;
                else
                    record.ContactInfo = !contact->email.isEmpty() ? contact->email : contact->phone;
            } else {
                record.ContactName = loan->name;
            }
            record.LoanDate = loan->loanDate;
            record.ReturnDate = loan->returnDate;
            record.ReturnDateSpecified = loan->returnDateSet;
            m_records.append(record);
        }
    }
    prepare();
}

QString LoanReport::dateLine(const LoanReportRecord &record)
{
    if (!record.LoanDate.isValid())
        return QString();
    const QString loanDate = formatDate(record.LoanDate.date());
    if (record.ReturnDateSpecified && record.ReturnDate.isValid())
        return QStringLiteral("%1 / %2").arg(loanDate, formatDate(record.ReturnDate.date()));
    return loanDate;
}

int LoanReport::countPages() const
{
    if (m_records.isEmpty())
        return 1;
    const int H = pageHeight();
    int pages = 2;
    int y = kFirstEntryY;
    for (qsizetype i = 0; i < m_records.size(); ++i) {
        if (!entryFits(y, H)) {
            ++pages;
            y = 25;
        }
        y += 2 * kLineStep;
    }
    return pages;
}

void LoanReport::layoutBody()
{
    if (m_records.isEmpty())
        return;
    const double W = pageWidth();
    const int H = pageHeight();
    text(25, 25, 20, QStringLiteral("#"), ZRReportStyle::Item);
    text(55, 25, 300, QStringLiteral("Item Name, Loan/Return Date"), ZRReportStyle::Item);
    text(365, 25, 180, QStringLiteral("Lonaned To"), ZRReportStyle::Item);
    rule(15, 30, W - 15, 30);
    advance(kFirstEntryY - 25);

    int number = 0;
    for (const LoanReportRecord &record : m_records) {
        // The date line is never split from its entry.
        if (!entryFits(bodyY(), H))
            newPage();
        ++number;
        text(25, bodyY(), kNumberWidth, QStringLiteral("%1.").arg(number), ZRReportStyle::Item);
        text(55, bodyY(), 300, record.ItemName, ZRReportStyle::RoomInfo);
        text(365, bodyY(), 180, record.ContactName, ZRReportStyle::Item);
        advance(kLineStep);
        text(55, bodyY() - 5, 300, dateLine(record), ZRReportStyle::Item);
        advance(kLineStep);
    }
}
