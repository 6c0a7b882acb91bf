// The dashboard's total value, warranty window and event order, at fixed dates in two zones.

#include "Model/ZRClock.h"
#include "Model/ZRDashboardRules.h"
#include "Model/ZRReportPageModel.h"
#include "TestSupport.h"
#include "ZonedTest.h"

#include <gtest/gtest.h>

#include <limits>

using kavlo::test::localAt;

namespace {

class DashboardRules : public kavlo::test::ZonedTest
{
};
KAVLO_INSTANTIATE_IN_TEST_ZONES(DashboardRules);

QV_InventoryItemPtr item(const QString &id, const ZRNumber &price)
{
    auto made = std::make_shared<QV_InventoryItem>();
    made->ID = id;
    made->Name = id;
    made->purchasePrice = price;
    return made;
}

ZRM_ZRLogPtr snapshot(int year, int month, const QList<QPair<QString, double>> &values)
{
    auto log = std::make_shared<ZRM_ZRLog>();
    log->year = year;
    log->month = month;
    for (const auto &[id, value] : values) {
        auto record = std::make_shared<ZRM_CategoryLog>();
        record->categoryID = id;
        record->value = value;
        log->assetLogs.append(record);
    }
    return log;
}

TEST(DashboardTotals, NewestSnapshotOverridesPurchasePricesOfKnownItemsOnly)
{
    struct Case
    {
        const char *what;
        QList<QV_InventoryItemPtr> items;
        QList<ZRM_ZRLogPtr> logsNewestFirst;
        double total;
        int count;
    };
    const Case cases[] = {
        {"nothing at all", {}, {}, 0, 0},
        {"two items of one price, no snapshot", {item("A", 250), item("B", 250)}, {}, 500, 2},
        {"a missing price counts 0", {item("A", ZRNumber()), item("B", 10)}, {}, 10, 2},
        // The deleted item's 900 is ignored; C, added after the snapshot, counts with its price.
        {"newest snapshot, deleted and new items",
         {item("A", 100), item("C", 40)},
         {snapshot(2024, 6, {{"A", 80}, {"GONE", 900}})},
         120, 2},
        {"only the newest snapshot counts",
         {item("A", 100)},
         {snapshot(2024, 6, {{"A", 70}}), snapshot(2024, 5, {{"A", 95}})},
         70, 1},
        {"a snapshot without values changes nothing", {item("A", 100)}, {snapshot(2024, 6, {})}, 100, 1},
        {"negative values sum", {item("A", 5)}, {snapshot(2024, 6, {{"A", -30}})}, -30, 1},
    };
    for (const Case &c : cases) {
        ZRM_Model model;
        for (const auto &i : c.items)
            model.assetscat.append(i);
        for (const auto &l : c.logsNewestFirst)
            model.zrLogArray.append(l);
        const zrdashboard::Totals totals = zrdashboard::totalValue(&model);
        EXPECT_DOUBLE_EQ(totals.totalAssets, c.total) << c.what;
        EXPECT_EQ(totals.totalItems, c.count) << c.what;
    }
    EXPECT_EQ(zrdashboard::totalValue(nullptr).totalItems, 0);
}

QV_InventoryItemPtr warrantyItem(const QString &name, const QDateTime &bought, const ZRNumber &months)
{
    auto made = item(name, 1);
    made->purchaseTS = bought;
    made->warrantyTerm = months;
    return made;
}

TEST_P(DashboardRules, WarrantyEndsOnTheSameDayMonthsLaterClampedToTheMonth)
{
    EXPECT_EQ(zrdashboard::warrantyExpiry(*warrantyItem("x", localAt(2023, 1, 31, 15, 20), 1)), localAt(2023, 2, 28));
    EXPECT_EQ(zrdashboard::warrantyExpiry(*warrantyItem("x", localAt(2024, 1, 31), 1)), localAt(2024, 2, 29));
    EXPECT_EQ(zrdashboard::warrantyExpiry(*warrantyItem("x", localAt(2022, 8, 31), 18)), localAt(2024, 2, 29));
    EXPECT_FALSE(zrdashboard::warrantyExpiry(*warrantyItem("x", localAt(2024, 1, 31), 0)).isValid());
    EXPECT_FALSE(zrdashboard::warrantyExpiry(*warrantyItem("x", localAt(2024, 1, 31), -3)).isValid());
    EXPECT_FALSE(zrdashboard::warrantyExpiry(*warrantyItem("x", localAt(2024, 1, 31), ZRNumber())).isValid());
    EXPECT_FALSE(zrdashboard::warrantyExpiry(*warrantyItem("x", QDateTime(), 12)).isValid());
}

// A term from a data file or the phone beyond an int is no short warranty (2^32 + 24 months is
// not 24), and one of billions of months ends where the reports say, not in the year 178 million.
TEST_P(DashboardRules, AnAbsurdlyLongWarrantyIsReadAsTheReportsReadIt)
{
    const QDateTime bought = localAt(2024, 1, 31);
    for (const ZRNumber &term : {ZRNumber((qint64(1) << 32) + 24), ZRNumber(std::numeric_limits<int>::max()),
                                 ZRNumber(std::numeric_limits<qint64>::max()), ZRNumber(1e300)}) {
        const auto item = warrantyItem("x", bought, term);
        SCOPED_TRACE(term.toDouble());
        const QDateTime expiry = zrdashboard::warrantyExpiry(*item);
        EXPECT_EQ(expiry, zrreport::warrantyExpiry(*item));
        EXPECT_EQ(expiry.toLocalTime().date(), QDate(12024, 1, 31));
        ZRRecordList<QV_InventoryItem> items;
        items.append(item);
        EXPECT_TRUE(zrdashboard::expiringWarranties(items, localAt(2026, 1, 1), 30).isEmpty());
    }
}

TEST_P(DashboardRules, WarrantyWindowIncludesItsEndAndExcludesWhatHasPassed)
{
    const QDateTime now = localAt(2024, 3, 1, 12, 0);
    ZRClock::setNow(now);
    // Bought a year before the day the warranty ends (12 months), so the end is that day 00:00.
    auto endingOn = [](const char *name, const QDateTime &end) {
        return warrantyItem(QString::fromLatin1(name), end.addYears(-1), 12);
    };
    ZRRecordList<QV_InventoryItem> items;
    items.append(endingOn("earlier today", localAt(2024, 3, 1)));
    items.append(endingOn("in 20 days", localAt(2024, 3, 21)));
    items.append(endingOn("in 5 days", localAt(2024, 3, 6)));
    items.append(endingOn("in 12 days", localAt(2024, 3, 13)));
    items.append(endingOn("31 days on", localAt(2024, 4, 1)));
    items.append(warrantyItem("no term", localAt(2023, 3, 5), 0));
    items.append(warrantyItem("no date", QDateTime(), 12));

    auto names = [&](int days) {
        QStringList shown;
        for (const auto &row : zrdashboard::expiringWarranties(items, now, days))
            shown << row.inventoryName;
        return shown;
    };
    EXPECT_EQ(names(30), QStringList({"in 5 days", "in 12 days", "in 20 days"}));
    EXPECT_EQ(names(0), QStringList());
    EXPECT_EQ(names(60).size(), 4);

    // An end exactly N × 86400 seconds on is inside; a second later is not.
    ZRRecordList<QV_InventoryItem> edge;
    edge.append(endingOn("edge", localAt(2024, 4, 1)));
    const QDateTime exactlyThirtyDaysBefore = localAt(2024, 4, 1).addSecs(-30 * 86400);
    EXPECT_EQ(zrdashboard::expiringWarranties(edge, exactlyThirtyDaysBefore, 30).size(), 1);
    EXPECT_EQ(zrdashboard::expiringWarranties(edge, exactlyThirtyDaysBefore.addSecs(-1), 30).size(), 0);
}

// A warranty bought late in a month ends late in the month it runs out: the window finds it
// however far into that month it begins, a short month's end included.
TEST_P(DashboardRules, WarrantyBoughtLateInAMonthIsFoundLateInTheMonthItEnds)
{
    struct Case
    {
        QDateTime bought;
        int months;
        QDateTime now;
        QDateTime end;
    };
    const Case cases[] = {
        {localAt(2023, 1, 31), 1, localAt(2023, 2, 20), localAt(2023, 2, 28)},
        {localAt(2024, 1, 31), 1, localAt(2024, 2, 27), localAt(2024, 2, 29)},
        {localAt(2023, 3, 30), 12, localAt(2024, 3, 25), localAt(2024, 3, 30)},
        {localAt(2022, 8, 31), 18, localAt(2024, 2, 10), localAt(2024, 2, 29)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bought.toString(Qt::ISODate).toStdString());
        ZRRecordList<QV_InventoryItem> items;
        items.append(warrantyItem("late", c.bought, c.months));
        const auto rows = zrdashboard::expiringWarranties(items, c.now, 30);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].expireTS, c.end);
    }
}

TEST(DashboardWarrantyRows, CarryTheItemsTextsAndInfo)
{
    const QDateTime now(QDate(2024, 3, 1), QTime(9, 0));
    auto bought = warrantyItem("Drill", QDateTime(QDate(2023, 3, 10), QTime(0, 0)), 12);
    bought->desc = QStringLiteral("Cordless");
    bought->PrimaryDocumentID = QStringLiteral("DOC");
    bought->warrantyIssuer = QStringLiteral("Maker");
    bought->warrantyContract = QStringLiteral("C-7");
    ZRRecordList<QV_InventoryItem> items;
    items.append(bought);
    const auto rows = zrdashboard::expiringWarranties(items, now, 30);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].inventoryID, QStringLiteral("Drill"));
    EXPECT_EQ(rows[0].inventoryDescription, QStringLiteral("Cordless"));
    EXPECT_EQ(rows[0].inventoryPhoto, QStringLiteral("DOC"));
    EXPECT_EQ(rows[0].warrantyInfo, QStringLiteral("Maker - C-7"));
    EXPECT_EQ(rows[0].expireTS, QDateTime(QDate(2024, 3, 10), QTime(0, 0)));

    EXPECT_EQ(zrdashboard::warrantyInfoText(QString(), QStringLiteral("C-7")), QStringLiteral("C-7"));
    EXPECT_EQ(zrdashboard::warrantyInfoText(QStringLiteral("Maker"), QString()), QStringLiteral("Maker"));
    EXPECT_EQ(zrdashboard::warrantyInfoText(QString(), QString()), QString());
}

ZRM_EventPtr event(const char *name, const QDateTime &date, bool acked = false)
{
    auto made = std::make_shared<ZRM_Event>();
    made->ID = QString::fromLatin1(name);
    made->name = QString::fromLatin1(name);
    made->date = date;
    made->acked = acked;
    return made;
}

TEST_P(DashboardRules, EventsAreReorderedInTheListItselfByNextDate)
{
    ZRClock::setNow(localAt(2024, 1, 10, 8, 0));
    ZRRecordList<ZRM_Event> events;
    events.append(event("March", localAt(2024, 3, 3)));
    events.append(event("January", localAt(2024, 1, 20)));
    auto monthly = event("February by rule", localAt(2023, 11, 5));
    monthly->repeats = true;
    monthly->repeatPeriod = 0; // monthly: next is 5 February
    events.append(monthly);
    events.append(event("undated", QDateTime()));

    zrdashboard::sortEventsByNextDate(events);
    EXPECT_EQ(kavlo::test::textsOf(events, &ZRM_Event::name), QStringList({"undated", "January", "February by rule", "March"}));
    EXPECT_EQ(monthly->nextDate, localAt(2024, 2, 5));
}

TEST(DashboardEvents, HiddenAcknowledgedEventsAndTheirNameLooks)
{
    const QDateTime now(QDate(2024, 5, 1), QTime(12, 0));
    ZRRecordList<ZRM_Event> events;
    events.append(event("a", now, true));
    events.append(event("b", now));
    events.append(event("c", now, true));
    events.append(event("d", now));
    const auto shown = zrdashboard::unacknowledgedEvents(events);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0]->name, QStringLiteral("b"));
    EXPECT_EQ(shown[1]->name, QStringLiteral("d"));

    // Acknowledged while it was one-time, then made to repeat: it has no acknowledge button any
    // more to be taken back with, so hiding it would hide it for good.
    events[2]->repeats = true;
    EXPECT_EQ(kavlo::test::textsOf(zrdashboard::unacknowledgedEvents(events), &ZRM_Event::name),
              QStringList({"b", "c", "d"}));

    using zrdashboard::EventNameTone;
    const QDateTime past = now.addDays(-1), future = now.addDays(1);
    EXPECT_EQ(zrdashboard::eventNameTone(true, past, now), EventNameTone::AckedPast);
    EXPECT_EQ(zrdashboard::eventNameTone(true, future, now), EventNameTone::Normal);
    EXPECT_EQ(zrdashboard::eventNameTone(false, past, now), EventNameTone::Overdue);
    EXPECT_EQ(zrdashboard::eventNameTone(false, future, now), EventNameTone::Normal);
    EXPECT_EQ(zrdashboard::eventNameTone(false, QDateTime(), now), EventNameTone::Normal);

    EXPECT_EQ(zrdashboard::eventNameLine("Service", "Boiler"), QStringLiteral("Service (Boiler)"));
    EXPECT_EQ(zrdashboard::eventNameLine("Service", QString()), QStringLiteral("Service"));
}

// The moment the list must look again: the soonest one-time event still to pass, acknowledged or
// not (both change tone); repeating, undated and passed events change nothing. These events have
// a reminder, so they pass at their time of day.
TEST(DashboardEvents, TheNextToneChangeIsTheSoonestOneTimeEventAhead)
{
    const QDateTime now(QDate(2024, 5, 1), QTime(12, 0));
    const auto timed = [](const char *name, const QDateTime &date, bool acked = false) {
        ZRM_EventPtr made = event(name, date, acked);
        made->createNotification = true;
        return made;
    };
    auto repeating = timed("repeating", now.addSecs(60));
    repeating->repeats = true;
    ZRRecordList<ZRM_Event> events;
    events.append(repeating);
    events.append(timed("passed", now.addSecs(-1)));
    events.append(timed("undated", QDateTime()));
    EXPECT_FALSE(zrdashboard::nextEventToneChange(events, now).isValid());

    events.append(timed("evening", now.addSecs(6 * 3600)));
    events.append(timed("acknowledged, sooner", now.addSecs(3600), true));
    EXPECT_EQ(zrdashboard::nextEventToneChange(events, now), now.addSecs(3600));
    // One due this very moment is not past yet: it changes next.
    events.append(timed("now", now));
    EXPECT_EQ(zrdashboard::nextEventToneChange(events, now), now);
    EXPECT_FALSE(zrdashboard::nextEventToneChange(ZRRecordList<ZRM_Event>(), now).isValid());
}

// An event saved without a reminder has its day alone, stored at midnight: it read as overdue
// (red) from the first minute of its own day. It is due all that day and overdue from the next,
// also on a day the clocks change; one with a reminder passes at its time.
TEST_P(DashboardRules, AnEventWithoutAReminderIsOverdueOnlyOnceItsDayIsOver)
{
    using zrdashboard::EventNameTone;
    const auto tone = [](const ZRM_Event &made, const QDateTime &now) {
        return zrdashboard::eventNameTone(made.acked, zrdashboard::eventDatePasses(made), now);
    };
    for (const QDate day : {QDate(2024, 3, 10), QDate(2024, 3, 31), QDate(2024, 11, 3), QDate(2024, 5, 1)}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        const ZRM_EventPtr dayOnly = event("day only", localAt(day.year(), day.month(), day.day()));
        const QDateTime nextMidnight = localAt(day.addDays(1).year(), day.addDays(1).month(), day.addDays(1).day());
        EXPECT_EQ(zrdashboard::eventDatePasses(*dayOnly), nextMidnight);
        EXPECT_EQ(tone(*dayOnly, dayOnly->date.addSecs(60)), EventNameTone::Normal);
        EXPECT_EQ(tone(*dayOnly, nextMidnight.addSecs(-1)), EventNameTone::Normal);
        EXPECT_EQ(tone(*dayOnly, nextMidnight.addSecs(1)), EventNameTone::Overdue);
        ZRRecordList<ZRM_Event> list;
        list.append(dayOnly);
        EXPECT_EQ(zrdashboard::nextEventToneChange(list, dayOnly->date.addSecs(60)), nextMidnight);

        const ZRM_EventPtr withReminder = event("at nine", localAt(day.year(), day.month(), day.day(), 9, 0));
        withReminder->createNotification = true;
        EXPECT_EQ(zrdashboard::eventDatePasses(*withReminder), withReminder->date);
        EXPECT_EQ(tone(*withReminder, withReminder->date.addSecs(1)), EventNameTone::Overdue);
    }
    EXPECT_FALSE(zrdashboard::eventDatePasses(ZRM_Event()).isValid());
}

} // namespace
