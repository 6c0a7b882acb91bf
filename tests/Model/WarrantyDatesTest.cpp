// When a warranty ends and whether it has ended: terms that list nothing, the month arithmetic at
// month ends, and the expiry day itself, in every test zone.

#include "Model/ZRClock.h"
#include "Model/ZRDateUtilities.h"
#include "Model/ZRReportPageModel.h"
#include "ZonedTest.h"

#include <limits>

namespace {

// Checks three zrreport functions on items built in memory: warrantyMonths turns a term into whole
// months, warrantyExpiry counts them on from the purchase date, and warrantyExpired sets the
// result against the program's clock. The first two tests look at the term and the date. The last
// takes one computed expiry and moves ZRClock around it, so the clock has to be set before each
// question.
class WarrantyDates : public kavlo::test::ZonedTest
{
};
KAVLO_INSTANTIATE_IN_TEST_ZONES(WarrantyDates);

// Sets only the two fields these tests vary; an invalid `when` stands for an item without a
// purchase date.
QV_InventoryItem bought(const QDateTime &when, const ZRNumber &term)
{
    QV_InventoryItem item;
    item.purchaseTS = when;
    item.warrantyTerm = term;
    return item;
}

} // namespace

TEST_P(WarrantyDates, TermsBelowOneMonthHaveNoWarranty)
{
    const QDateTime purchase = zrdate::dateWithYear(2024, 1, 31, 15, 20);
    struct Case
    {
        const char *name;
        ZRNumber term;
        int months;
    };
    // Fractions are cut, not rounded: 0.9 gives 0 and 2.7 gives 2. The upper bound of 120000
    // months is 10000 years.
    const Case cases[] = {
        {"absent", ZRNumber(), 0},
        {"zero", ZRNumber(0), 0},
        {"negative", ZRNumber(-3), 0},
        {"a fraction below one", ZRNumber(0.9), 0},
        {"not a number", ZRNumber(std::numeric_limits<double>::quiet_NaN()), 0},
        {"one", ZRNumber(1), 1},
        {"a fraction is cut", ZRNumber(2.7), 2},
        {"absurdly long is held", ZRNumber(1e300), 120000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QV_InventoryItem item = bought(purchase, c.term);
        EXPECT_EQ(zrreport::warrantyMonths(item), c.months);
        // The purchase date is valid in every row, so the term alone decides, and even the longest
        // one must still give a valid date.
        EXPECT_EQ(zrreport::warrantyExpiry(item).isValid(), c.months > 0);
    }
}

TEST_P(WarrantyDates, ExpiryKeepsTheDayOrTakesTheMonthsLastAtMidnight)
{
    struct Case
    {
        QDate purchase;
        int term;
        QDate expiry;
    };
    const Case cases[] = {
        {QDate(2023, 1, 31), 1, QDate(2023, 2, 28)},
        {QDate(2024, 1, 31), 1, QDate(2024, 2, 29)}, // leap year
        {QDate(2024, 3, 31), 1, QDate(2024, 4, 30)},
        {QDate(2024, 5, 15), 12, QDate(2025, 5, 15)},
        {QDate(2023, 11, 30), 3, QDate(2024, 2, 29)},
        {QDate(2024, 2, 29), 12, QDate(2025, 2, 28)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.purchase.toString(Qt::ISODate).toStdString());
        // Bought at 18:45, so a time of day carried over into the expiry would fail the midnight
        // check.
        const QDateTime expiry =
            zrreport::warrantyExpiry(bought(zrdate::localDateTime(c.purchase, QTime(18, 45)), c.term));
        EXPECT_EQ(expiry.toLocalTime().date(), c.expiry);
        EXPECT_EQ(expiry.toLocalTime().time(), QTime(0, 0));
    }
}

TEST_P(WarrantyDates, TheExpiryDayCountsAsExpiredFromMidnight)
{
    // 31 January plus one month is 29 February 2024, 00:00.
    const QDateTime expiry = zrreport::warrantyExpiry(bought(zrdate::dateWithYear(2024, 1, 31), 1));
    struct Case
    {
        QDateTime now;
        bool expired;
    };
    // The bound is inclusive: a millisecond before midnight is still covered, midnight itself is
    // not.
    const Case cases[] = {
        {zrdate::dateWithYear(2024, 2, 28, 23, 59), false},
        {expiry.addMSecs(-1), false},
        {expiry, true},
        {zrdate::dateWithYear(2024, 2, 29, 12, 0), true},
        {zrdate::dateWithYear(2025, 1, 1), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODateWithMs).toStdString());
        ZRClock::setNow(c.now);
        EXPECT_EQ(zrreport::warrantyExpired(expiry), c.expired);
    }
    // Without a purchase date there is no expiry date, and the warranty counts as expired.
    ZRClock::setNow(zrdate::dateWithYear(2000, 1, 1));
    // A term of 24 is valid by itself, so only the missing date can void the expiry.
    EXPECT_FALSE(zrreport::warrantyExpiry(bought(QDateTime(), 24)).isValid());
    EXPECT_TRUE(zrreport::warrantyExpired(QDateTime()));
}
