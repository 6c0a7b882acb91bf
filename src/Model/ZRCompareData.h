#pragma once
// What the comparison screen shows, with no drawing: the two months set side by side with their
// changes, and the national figures the user's net value is set against, converted by the
// exchange rate of one US dollar.

#include "Model/ZRM_ZRLog.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

class QSettings;

namespace zrcompare {

// --- Month comparison ---------------------------------------------------------------------------

struct Period
{
    int month = 1; // 1 to 12
    int year = 0;
    bool operator==(const Period &) const = default;
};

// The previous month and the current one.
std::pair<Period, Period> initialPeriods(const QDate &today);

// The years offered: 40 before the current one to 39 after it; row 40 is the current year.
inline constexpr int kYearsBefore = 40;
inline constexpr int kYearRows = 80;
inline int yearForRow(int row, int currentYear) { return currentYear - kYearsBefore + row; }
inline int rowForYear(int year, int currentYear) { return year - (currentYear - kYearsBefore); }

// The first snapshot of that year and month, or none.
ZRM_ZRLogPtr zrLogWithYear(const QList<ZRM_ZRLogPtr> &snapshots, int year, int month);

// A change in percent of its base; 0 for a base of 0. Divided by the base's size, so a rise is
// positive also from a negative base (−1,000 to −500 is +50 %).
double percentChange(double change, double base);

// The twelve texts: each period's assets, liabilities and net value (assets minus liabilities;
// empty without a snapshot), the changes as money and as "%6.2f%%" ("-" when a side is missing).
struct MonthComparison
{
    QString assets1, liabilities1, net1;
    QString assets2, liabilities2, net2;
    QString assetsChange, liabilitiesChange, netChange;
    QString assetsPercent, liabilitiesPercent, netPercent;
};
MonthComparison compareMonths(const ZRM_ZRLogPtr &first, const ZRM_ZRLogPtr &second);

// --- National comparison ------------------------------------------------------------------------

enum class Group { Country, Age, Percentile, Education };

struct NationalChart
{
    Group group;
    bool median;
    QString identifier; // the bar plot's
    QString title;
    QList<double> values; // record 0 is the user's slot (its 0 is never shown)
};

// The eight charts, in the order they are built and redrawn: each group's average, then its median.
const QList<NationalChart> &nationalCharts();
// The bar names of a group ("You" first) and the countries' full names.
const QStringList &shortNames(Group group);
const QStringList &countryNames();

// A bar's value: the user's own at 0, unconverted; the table's × the rate elsewhere; none beyond.
std::optional<double> barValue(const NationalChart &chart, int index, double myCurrentZR, double exchangeRate);
// The popover's caption of a bar.
QString caption(Group group, int index);

// --- Exchange rate ------------------------------------------------------------------------------

inline const QString kExchangeRateKey = QStringLiteral("ExchangeRate");

// The stored rate (kept as a float), 1.0 when absent or not a positive number.
double storedExchangeRate(const QSettings &settings);
void storeExchangeRate(QSettings &settings, double rate);
// A rate typed in the locale's number form: a positive number, through a float as it is stored;
// none for anything else.
std::optional<double> parseExchangeRate(const QString &text, const QLocale &locale = QLocale());
// The rate as the fields show it.
QString exchangeRateText(double rate, const QLocale &locale = QLocale());

} // namespace zrcompare
