/*
 * Prepares comparison figures as finished texts and plain values. One part finds snapshots by year
 * and month and formats two of them with their changes. The other holds constant tables for each
 * group, leaves index 0 to the user and scales the rest by an exchange rate. Names, captions and
 * values are matched by index alone, so a change to the order or length of one list must be made
 * in the others too. The rate passes through a float on its way to and from QSettings.
 */
#include "Model/ZRCompareData.h"

#include "Model/ZRCurrencyFormatter.h"
#include "Model/ZRLenientNumbers.h"
#include "Model/ZRText.h"

#include <QCoreApplication>
#include <QSettings>

#include <cmath>

namespace zrcompare {

std::pair<Period, Period> initialPeriods(const QDate &today)
{
    const Period current{today.month(), today.year()};
    // January has to step back a year: for January 2024 the previous period is December 2023.
    const Period previous = today.month() == 1 ? Period{12, today.year() - 1} : Period{today.month() - 1, today.year()};
    return {previous, current};
}

ZRM_ZRLogPtr zrLogWithYear(const QList<ZRM_ZRLogPtr> &snapshots, int year, int month)
{
    // Null entries are passed over, and of two snapshots for the same month the earlier in the
    // list wins.
    for (const ZRM_ZRLogPtr &log : snapshots)
        if (log && log->year.toInt() == year && log->month.toInt() == month)
            return log;
    return nullptr;
}

double percentChange(double change, double base)
{
    // A base of 0 has no meaningful percentage, so a change from 0 to 500 reads as 0 % while the
    // money text still shows 500.
    return base == 0 ? 0.0 : 100.0 * change / std::abs(base);
}

MonthComparison compareMonths(const ZRM_ZRLogPtr &first, const ZRM_ZRLogPtr &second)
{
    const ZRCurrencyFormatter money(0, ZRCurrencyFormatter::parenthesesNegativeFormat);
    MonthComparison texts;
    // A missing snapshot leaves its three texts as they were, empty. The net value is computed
    // from assets and liabilities here, so it agrees with the two figures shown beside it.
    auto fill = [&money](const ZRM_ZRLogPtr &log, QString &assets, QString &liabilities, QString &net) {
        if (!log)
            return;
        const double a = log->assets.toDouble();
        const double l = log->liabilities.toDouble();
        assets = money.stringFromNumber(a);
        liabilities = money.stringFromNumber(l);
        net = money.stringFromNumber(a - l);
    };
    fill(first, texts.assets1, texts.liabilities1, texts.net1);
    fill(second, texts.assets2, texts.liabilities2, texts.net2);

    // One missing side is enough to make all six change texts a dash; the side that exists keeps
    // the money texts filled in above.
    if (!first || !second) {
        const QString dash = QStringLiteral("-");
        texts.assetsChange = texts.liabilitiesChange = texts.netChange = dash;
        texts.assetsPercent = texts.liabilitiesPercent = texts.netPercent = dash;
        return texts;
    }
    const double a1 = first->assets.toDouble(), l1 = first->liabilities.toDouble();
    const double a2 = second->assets.toDouble(), l2 = second->liabilities.toDouble();
    const double dA = a2 - a1;
    const double dL = l2 - l1;
    // Going from assets 1000 and liabilities 400 to 1500 and 300 gives changes of 500, -100 and
    // 600. Against the bases 1000, 400 and 600 these are 50 %, -25 % and 100 %.
    const double dN = (a2 - l2) - (a1 - l1);
    // The width of 6 pads short numbers with a space, as in " 50.00%", and asprintf writes a
    // decimal point whatever the locale.
    auto percent = [](double value) { return QString::asprintf("%6.2f%%", value); };
    texts.assetsChange = money.stringFromNumber(dA);
    texts.liabilitiesChange = money.stringFromNumber(dL);
    texts.netChange = money.stringFromNumber(dN);
    texts.assetsPercent = percent(percentChange(dA, a1));
    texts.liabilitiesPercent = percent(percentChange(dL, l1));
    texts.netPercent = percent(percentChange(dN, a1 - l1));
    return texts;
}

// --- National figures (whole US dollars; record 0 is the user's) --------------------------------

const QStringList &countryNames()
{
    // The order is shared with the country list in shortNames and with the values of both country
    // charts: index 3 is Australia, "AUS" and 364896.
    static const QStringList names{
        QStringLiteral("Your Net Worth"), QStringLiteral("United States"), QStringLiteral("Canada"),
        QStringLiteral("Australia"),      QStringLiteral("Switzerland"),   QStringLiteral("United Kingdom"),
        QStringLiteral("China"),          QStringLiteral("Japan"),         QStringLiteral("France"),
        QStringLiteral("Russia"),         QStringLiteral("Brazil"),        QStringLiteral("Taiwan"),
        QStringLiteral("Singapore")};
    return names;
}

const QStringList &shortNames(Group group)
{
    static const QStringList country{QStringLiteral("You"), QStringLiteral("US"),  QStringLiteral("CND"),
                                     QStringLiteral("AUS"), QStringLiteral("CH"),  QStringLiteral("UK"),
                                     QStringLiteral("CNY"), QStringLiteral("JPN"), QStringLiteral("FR"),
                                     QStringLiteral("RUS"), QStringLiteral("BZ"),  QStringLiteral("TW"),
                                     QStringLiteral("SNG")};
    static const QStringList age{QStringLiteral("You"),   QStringLiteral("< 35"),  QStringLiteral("35-44"),
                                 QStringLiteral("45-54"), QStringLiteral("55-64"), QStringLiteral("65-74"),
                                 QStringLiteral("> 75")};
    static const QStringList percentile{QStringLiteral("You"),   QStringLiteral("< 20"),  QStringLiteral("20-40"),
                                        QStringLiteral("40-60"), QStringLiteral("60-80"), QStringLiteral("80-90"),
                                        QStringLiteral("90-100")};
    static const QStringList education{QStringLiteral("You"), QStringLiteral("No high school"),
                                       QStringLiteral("High school"), QStringLiteral("Some college"),
                                       QStringLiteral("College degree")};
    switch (group) {
    case Group::Country: return country;
    case Group::Age: return age;
    case Group::Percentile: return percentile;
    case Group::Education: return education;
    }
    // The switch has no default, so a compiler can warn when a new group is not handled; this line
    // serves only a value outside the enumeration.
    return country;
}

const QList<NationalChart> &nationalCharts()
{
    // Each value list starts with a placeholder 0 for the user, which keeps its indexes level with
    // shortNames: 13 entries for countries, 7 for age and percentile, 5 for education.
    static const QList<NationalChart> charts{
        {Group::Country, false, QStringLiteral("ZR_BAR_PLOT"), QStringLiteral("Average personal net worth"),
         {0, 352996, 248276, 364896, 567122, 320368, 22513, 190230, 262070, 11726, 17597, 194701, 269408}},
        {Group::Country, true, QStringLiteral("ZR_BAR_PLOT_M"), QStringLiteral("Median personal net worth"),
         {0, 49787, 74750, 168291, 107583, 126472, 7357, 96071, 86156, 1388, 3311, 66423, 98922}},
        {Group::Age, false, QStringLiteral("ZR_BAR_PLOT_AGE"), QStringLiteral("Average family net worth by age of head"),
         {0, 65300, 217400, 573100, 880500, 848300, 677800}},
        {Group::Age, true, QStringLiteral("ZR_BAR_PLOT_M_AGE"), QStringLiteral("Median family net worth by age of head"),
         {0, 9300, 42100, 117900, 179400, 206700, 216800}},
        {Group::Percentile, false, QStringLiteral("ZR_BAR_PLOT_PERCENTILE"),
         QStringLiteral("Average family net worth by percentile of income"),
         {0, 116800, 127900, 199000, 293900, 567200, 2944100}},
        {Group::Percentile, true, QStringLiteral("ZR_BAR_PLOT_M_PERCENTILE"),
         QStringLiteral("Median family net worth by percentile of income"),
         {0, 6200, 25600, 65900, 128600, 286600, 1194300}},
        {Group::Education, false, QStringLiteral("ZR_BAR_PLOT_EDU"),
         QStringLiteral("Average family net worth by education of head"), {0, 110700, 218100, 272200, 977700}},
        {Group::Education, true, QStringLiteral("ZR_BAR_PLOT_M_EDU"),
         QStringLiteral("Median family net worth by education of head"), {0, 16100, 56700, 50900, 195200}},
    };
    return charts;
}

std::optional<double> barValue(const NationalChart &chart, int index, double myCurrentZR, double exchangeRate)
{
    if (index < 0 || index >= chart.values.size())
        return std::nullopt;
    // The user's value replaces the placeholder and is not converted. Elsewhere a rate of 1.5
    // turns 364896 into 547344.
    return index == 0 ? myCurrentZR : chart.values.at(index) * exchangeRate;
}

QString caption(Group group, int index)
{
    const QStringList &names = shortNames(group);
    // The at() calls below need a valid index, so anything outside the group's names gets an empty
    // caption.
    if (index < 0 || index >= names.size())
        return QString();
    const QString yours = QStringLiteral("Your Net Worth");
    switch (group) {
    case Group::Country:
        return countryNames().value(index);
    case Group::Age:
        return index == 0 ? yours
                          : zrText("Age group: %1 years").arg(names.at(index));
    case Group::Percentile:
        return zrText("Percentile of income: %1").arg(names.at(index));
    case Group::Education:
        return names.at(index);
    }
    return QString();
}

// --- Exchange rate ------------------------------------------------------------------------------

double storedExchangeRate(const QSettings &settings)
{
    if (!settings.contains(kExchangeRateKey))
        return 1.0;
    bool ok = false;
    // ok turns false for an entry that cannot be read as a number, which then falls back to 1.0
    // like a missing one.
    const float rate = settings.value(kExchangeRateKey).toFloat(&ok);
    // A 0 stored by an earlier unreadable entry would flatten every national bar.
    return ok && std::isfinite(rate) && rate > 0 ? double(rate) : 1.0;
}

void storeExchangeRate(QSettings &settings, double rate)
{
    settings.setValue(kExchangeRateKey, float(rate));
    // Writes the setting out at once instead of waiting for Qt's next automatic sync.
    settings.sync();
}

std::optional<double> parseExchangeRate(const QString &text, const QLocale &locale)
{
    const std::optional<double> number = zrnumbers::parseNumber(text, locale);
    if (!number)
        return std::nullopt;
    // Narrowing comes before the checks, because a number that is positive as a double can become
    // 0 as a float, as 1e-60 does.
    const float rate = float(*number);
    if (!std::isfinite(rate) || !(rate > 0))
        return std::nullopt;
    return double(rate);
}

QString exchangeRateText(double rate, const QLocale &locale)
{
    // The logarithm below needs a positive, finite rate; other values are just printed.
    if (!std::isfinite(rate) || !(rate > 0))
        return locale.toString(rate, 'g', 6);
    // Six significant digits, which hide the float the rate passes through, and never the
    // exponent form: the field's text must read back as a rate.
    const int magnitude = int(std::floor(std::log10(rate)));
    double shown = 0;
    // From a million up, rounding drops whole digits: 1234567 has magnitude 6 and unit 10, and is
    // shown as 1234570.
    if (magnitude > 5) {
        const double unit = std::pow(10.0, magnitude - 5);
        shown = std::round(rate / unit) * unit;
    } else {
        // Dividing by a whole power of ten, not multiplying by a fraction such as 0.00001, gives
        // the double nearest to the short decimal. A rate of 1.1 held as a float is about
        // 1.10000002; scaled by 100000 it rounds to 110000 and comes back as 1.1.
        const double scale = std::pow(10.0, 5 - magnitude);
        shown = std::round(rate * scale) / scale;
    }
    // The shortest form adds no trailing zeros, and 'f' rules out an exponent.
    return locale.toString(shown, 'f', QLocale::FloatingPointShortest);
}

} // namespace zrcompare
