// The value-record editor's rules: proposed values, totals, day counts and writing a snapshot.

#include "LocalZone.h"
#include "Model/ZRClock.h"
#include "Model/ZRSnapshotEntry.h"
#include "SnapshotRecords.h"
#include "StoreFixture.h"

#include <QJsonArray>
#include <QLocale>

#include <cmath>

namespace {

// Runs the value-record rules in zrsnapshot against a real store whose clock stands at 15 July
// 2024. Tests fill the model with items and past snapshots, take rows from proposedRows for a new
// snapshot or rowsOfSnapshot for an existing one, change some of them and hand them to
// writeSnapshot. That call reports failure through an optional message, so an empty optional means
// success. Its log pointer selects the mode: a null one asks for a new snapshot, a set one edits
// that snapshot in place. The item and snapshot helpers change the model directly, without the
// checks writeSnapshot makes.
class SnapshotEntry : public StoreFixture
{
protected:
    void SetUp() override
    {
        // The base set-up and the load must come first, because every helper below works on the
        // loaded model. The fixed date then keeps month counts constant: January 2024 is six
        // months back whenever the tests run.
        StoreFixture::SetUp();
        loadFresh();
        ZRClock::setNow(QDateTime(QDate(2024, 7, 15), QTime(10, 0)));
    }
    // The clock is set through static calls, so without the reset the fixed date would carry over
    // into tests that run later in the same process.
    void TearDown() override { ZRClock::reset(); }

    // Looks the model up on each call, so a test that loads another data file still sees what the
    // store holds now. It needs a loaded store, since appData is dereferenced unchecked.
    ZRM_Model &model() { return *store->appData; }

    // Adds an item straight to the model. A rate other than zero also marks it as depreciable; a
    // test that needs a rate without depreciation has to clear the flag afterwards.
    QV_InventoryItemPtr item(const QString &name, double price, bool tracked = true, double rate = 0)
    {
        auto added = store->insertNewAssetCategory(name, QString());
        added->purchasePrice = price;
        added->trackValues = tracked;
        added->isDepreciable = rate != 0;
        added->depreciationRate = rate;
        return added;
    }

    // The total is passed in rather than summed from the values, so a test can build a snapshot
    // whose total holds more than its records. With liabilities at 0, zr equals the assets.
    ZRM_ZRLogPtr snapshot(int year, int month, double assets, const QList<QPair<QString, double>> &values)
    {
        auto log = store->insertNewZRLog();
        log->year = year;
        log->month = month;
        log->assets = assets;
        log->liabilities = 0;
        log->zr = assets;
        kavlo::test::setItemValues(*log, values);
        return log;
    }

    // Matches by ID because names may repeat. The result is null when there is no such record;
    // otherwise it points into the log and must not be used once that record has gone.
    static const ZRM_CategoryLog *recordOf(const ZRM_ZRLog &log, const QString &ID)
    {
        for (const auto &record : log.assetLogs)
            if (record && record->categoryID == ID)
                return record.get();
        return nullptr;
    }
};

TEST_F(SnapshotEntry, ProposedValuesDepreciateByWholeMonthsAndNeverGoBelowZero)
{
    struct Case
    {
        const char *what;
        int prevYear, prevMonth;
        double rate;
        double expected;
        // Expected flag of the row. It stays true while less than one whole unit is taken off: 60
        // off clears it, 0.5 off does not.
        bool prePopulated;
        // Defaults to true so that a case needs to name it only to switch depreciation off while
        // keeping the rate.
        bool depreciable = true;
    };
    // With today in July 2024, the first case takes off 1200 * 0.10 * 6 / 12 = 60. The third would
    // take off 1200 * 3.0 * 12 / 12 = 3600 and stops at 0. The last takes off 1200 * 0.005 / 12 =
    // 0.5, leaving 1199.5.
    const Case cases[] = {
        {"10 % a year over 6 months", 2024, 1, 0.10, 1140, false},
        {"a rate kept after depreciation was turned off", 2024, 1, 0.10, 1200, true, false},
        {"more than the value", 2023, 7, 3.0, 0, false},
        {"same month: carried over", 2024, 7, 0.10, 1200, true},
        {"a later year counts no months", 2025, 3, 0.10, 1200, true},
        {"not depreciable", 2023, 1, 0, 1200, true},
        {"under one whole unit off stays proposed", 2024, 6, 0.005, 1200 - 1200 * 0.005 / 12, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one store, so leftovers of the case before would add a second row and
        // fail the size check below.
        model().assetscat.clear();
        model().zrLogArray.clear();
        // The price of 999 differs from the 1200 in the snapshot, so a row built from the purchase
        // price instead of the previous value would be noticed.
        const auto tracked = item(QStringLiteral("Camera"), 999, true, c.rate);
        tracked->isDepreciable = tracked->isDepreciable && c.depreciable;
        const auto previous = snapshot(c.prevYear, c.prevMonth, 1200, {{tracked->ID, 1200}});
        const auto rows = zrsnapshot::proposedRows(&model(), previous.get(), ZRClock::today());
        ASSERT_EQ(rows.size(), 1);
        EXPECT_DOUBLE_EQ(rows[0].categoryValue, c.expected);
        EXPECT_EQ(rows[0].prePopulated, c.prePopulated);
        EXPECT_EQ(rows[0].categoryID, tracked->ID);
    }
}

TEST_F(SnapshotEntry, ProposedValuesAreWholeCentsSoTheTotalIsTheSumOfTheRowsShown)
{
    // 1,000.05 less a twelfth of 10 %: 991.71625, shown as $991.72 in each of three rows. Kept
    // unrounded, the total of the three would be shown as $2,975.15 under rows that add up to
    // $2,975.16.
    QList<QPair<QString, double>> values;
    for (const char *name : {"A", "B", "C"})
        values.append({item(QLatin1String(name), 900, true, 0.1)->ID, 1000.05});
    const auto previous = snapshot(2024, 6, 3000.15, values);
    const auto rows = zrsnapshot::proposedRows(&model(), previous.get(), ZRClock::today());
    ASSERT_EQ(rows.size(), 3);
    for (const EntryCategoryValue &row : rows)
        EXPECT_DOUBLE_EQ(row.categoryValue, 991.72);
    // The new total is built from the rounded rows, so it matches what a reader gets by adding up
    // the column.
    EXPECT_DOUBLE_EQ(zrsnapshot::totalOfNewSnapshot(&model(), rows), 3 * 991.72);
}

TEST_F(SnapshotEntry, WithoutAPreviousSnapshotTrackedItemsStartAtTheirPurchasePrice)
{
    const auto a = item(QStringLiteral("A"), 100);
    item(QStringLiteral("Untracked"), 50, false);
    const auto b = item(QStringLiteral("B"), 0, true, 0.2); // no depreciation without a previous value
    // A null previous snapshot is allowed and means there is none. The untracked item gets no row,
    // yet its 50 still enters the total: 100 + 0 + 50 = 150.
    const auto rows = zrsnapshot::proposedRows(&model(), nullptr, ZRClock::today());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], EntryCategoryValue(QStringLiteral("A"), 100, true, a->ID));
    EXPECT_EQ(rows[1], EntryCategoryValue(QStringLiteral("B"), 0, true, b->ID));
    // The total counts untracked items at their purchase price.
    EXPECT_DOUBLE_EQ(zrsnapshot::totalOfNewSnapshot(&model(), rows), 150);
}

TEST_F(SnapshotEntry, AnItemMissingFromThePreviousSnapshotStartsAtItsPurchasePrice)
{
    const auto old = item(QStringLiteral("Old"), 10);
    const auto added = item(QStringLiteral("New"), 70);
    // Only the first item has a record here. Its row takes the recorded 30, not its price of 10,
    // while the other falls back to its price of 70.
    const auto previous = snapshot(2024, 5, 30, {{old->ID, 30}});
    const auto rows = zrsnapshot::proposedRows(&model(), previous.get(), ZRClock::today());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_DOUBLE_EQ(rows[0].categoryValue, 30);
    EXPECT_DOUBLE_EQ(rows[1].categoryValue, 70);
    EXPECT_EQ(rows[1].categoryID, added->ID);
}

TEST_F(SnapshotEntry, DayCountsFollowTheCalendarAcrossDaylightSaving)
{
    // Midnight on 1 July 2021 in Berlin is summer time, so only 44375 days and 23 hours have
    // passed since midnight on 1 January 1900. Dividing elapsed time by 24 hours and cutting off
    // the fraction would lose a day; counting calendar dates gives 44376.
    kavlo::test::LocalZone berlin("Europe/Berlin");
    EXPECT_EQ(zrsnapshot::daysFromStart(QDate(1900, 1, 1), 1900, 1), 0);
    EXPECT_EQ(zrsnapshot::daysFromStart(QDate(1900, 1, 1), 1900, 2), 31);
    EXPECT_EQ(zrsnapshot::daysFromStart(QDate(1900, 1, 1), 2021, 7), 44376);

    // A second store, loaded while the Berlin zone is set, shows that the same day count ends up
    // in TS of a written snapshot.
    ZRData summerStore(folder + QStringLiteral("-berlin"));
    ASSERT_FALSE(summerStore.getApplicationData().has_value());
    ZRM_ZRLogPtr written;
    ASSERT_FALSE(zrsnapshot::writeSnapshot(summerStore, written, 2021, 7, QString(), {}).has_value());
    EXPECT_EQ(written->TS.toInt(), 44376);
}

TEST_F(SnapshotEntry, ANewSnapshotIsWrittenWithItsTotalsAndOneRecordPerRow)
{
    // Two items share a name, so the records can be told apart only by ID.
    const auto a = item(QStringLiteral("Same name"), 100);
    const auto b = item(QStringLiteral("Same name"), 200);
    item(QStringLiteral("Untracked"), 40, false);
    QList<EntryCategoryValue> rows = zrsnapshot::proposedRows(&model(), nullptr, ZRClock::today());
    // Stands for a value the user has typed over; the record and the total must both carry 250
    // instead of the price of 200.
    rows[1].categoryValue = 250;

    ZRM_ZRLogPtr written;
    ASSERT_FALSE(zrsnapshot::writeSnapshot(*store, written, 2024, 7, QStringLiteral("July"), rows).has_value());
    ASSERT_TRUE(written);
    EXPECT_EQ(model().zrLogArray.size(), 1);
    EXPECT_EQ(written->year.toInt(), 2024);
    EXPECT_EQ(written->month.toInt(), 7);
    EXPECT_EQ(written->note, QStringLiteral("July"));
    EXPECT_DOUBLE_EQ(written->assets.toDouble(), 100 + 250 + 40);
    EXPECT_DOUBLE_EQ(written->liabilities.toDouble(), 0);
    EXPECT_DOUBLE_EQ(written->zr.toDouble(), written->assets.toDouble());
    ASSERT_EQ(written->assetLogs.size(), 2);
    EXPECT_DOUBLE_EQ(recordOf(*written, a->ID)->value.toDouble(), 100);
    EXPECT_DOUBLE_EQ(recordOf(*written, b->ID)->value.toDouble(), 250);
    EXPECT_EQ(recordOf(*written, b->ID)->month.toInt(), 7);
}

TEST_F(SnapshotEntry, HugeValuesNeverBecomeAnInfinityTheDataFileCannotHold)
{
    // JSON holds no infinity: a snapshot holding one would make every later save fail.
    const auto worn = item(QStringLiteral("Worn"), 1.7e308, true, 0.1);
    // Two months at 10 % take off about 2.8e306. The result still fits in a double, but
    // multiplying it by 100 to round to cents would overflow to infinity.
    const auto may = snapshot(2024, 5, 1.7e308, {{worn->ID, 1.7e308}});
    const auto proposed = zrsnapshot::proposedRows(&model(), may.get(), ZRClock::today());
    ASSERT_EQ(proposed.size(), 1);
    EXPECT_TRUE(std::isfinite(proposed.first().categoryValue));
    EXPECT_LT(proposed.first().categoryValue, 1.7e308);
    // The worn item and its snapshot are taken out so that the sums and the list size below depend
    // on A and B alone.
    model().zrLogArray.removeAll(may);
    model().assetscat.removeAll(worn);

    // Each value can be stored, their sum cannot.
    const auto a = item(QStringLiteral("A"), 1.7e308);
    const auto b = item(QStringLiteral("B"), 1.7e308);
    const auto rows = zrsnapshot::proposedRows(&model(), nullptr, ZRClock::today());

    ZRM_ZRLogPtr fresh;
    // 1.7e308 twice is 3.4e308, beyond the largest double of about 1.8e308. The refusal must leave
    // the pointer null and the list empty, with no half-made snapshot behind.
    EXPECT_EQ(zrsnapshot::writeSnapshot(*store, fresh, 2024, 7, QString(), rows),
              std::optional<QString>(zrsnapshot::totalTooLargeMessage()));
    EXPECT_FALSE(fresh);
    EXPECT_EQ(model().zrLogArray.size(), 0);

    const auto june = snapshot(2024, 6, 1.7e308, {{a->ID, 1.7e308}});
    ZRM_ZRLogPtr edited = june;
    QList<EntryCategoryValue> grown = zrsnapshot::rowsOfSnapshot(&model(), *june);
    // Adding B's proposed value pushes the edited total past the limit as well. The edit must be
    // refused before june is touched, so its total and its single record stay as they were.
    grown.append(rows.last());
    EXPECT_TRUE(zrsnapshot::writeSnapshot(*store, edited, 2024, 6, QString(), grown).has_value());
    EXPECT_DOUBLE_EQ(june->assets.toDouble(), 1.7e308);
    EXPECT_EQ(june->assetLogs.size(), 1);
    EXPECT_FALSE(store->saveData(false).has_value());
}

TEST_F(SnapshotEntry, TheFirstSnapshotOfADataFileWithoutASnapshotListIsKept)
{
    // A data file that holds no "zr_logs" at all, as files made elsewhere may.
    writeDataFile(R"({"version":"1","a_cat":[{"ID":"A","name":"Lamp","purchase_price":50,"track_values":1}]})");
    ASSERT_FALSE(store->getApplicationData().has_value());
    // A null list differs from an empty one: insertNewZRLog keeps nothing in a null list, so
    // writeSnapshot has to provide a list or the first snapshot would be lost.
    ASSERT_TRUE(model().zrLogArray.isNull());
    ZRM_ZRLogPtr written;
    ASSERT_FALSE(zrsnapshot::writeSnapshot(*store, written, 2024, 7, QString(),
                                           zrsnapshot::proposedRows(&model(), nullptr, ZRClock::today()))
                     .has_value());
    ASSERT_EQ(model().zrLogArray.size(), 1);
    EXPECT_EQ(model().zrLogArray.first(), written);
    ASSERT_FALSE(store->saveData(false).has_value());
    EXPECT_EQ(dataFileObject()["zr_logs"].toArray().size(), 1);
}

TEST_F(SnapshotEntry, APeriodHeldByAnotherSnapshotIsRefusedAndChangesNothing)
{
    const auto a = item(QStringLiteral("A"), 100);
    const auto june = snapshot(2024, 6, 100, {{a->ID, 100}});
    const auto july = snapshot(2024, 7, 90, {{a->ID, 90}});

    ZRM_ZRLogPtr fresh;
    EXPECT_EQ(zrsnapshot::writeSnapshot(*store, fresh, 2024, 6, QString(), {}),
              std::optional<QString>(zrsnapshot::duplicatePeriodMessage()));
    EXPECT_FALSE(fresh);
    EXPECT_EQ(model().zrLogArray.size(), 2);

    // The copy shares its object with july, so any change made before the refusal would show up in
    // july->month.
    ZRM_ZRLogPtr moved = july;
    const auto rows = zrsnapshot::rowsOfSnapshot(&model(), *july);
    EXPECT_TRUE(zrsnapshot::writeSnapshot(*store, moved, 2024, 6, QString(), rows).has_value());
    EXPECT_EQ(july->month.toInt(), 7);

    // Its own period is never a clash, and a free one moves it with its records.
    EXPECT_FALSE(zrsnapshot::writeSnapshot(*store, moved, 2024, 7, QString(), rows).has_value());
    EXPECT_FALSE(zrsnapshot::writeSnapshot(*store, moved, 2023, 12, QString(), rows).has_value());
    EXPECT_EQ(july->year.toInt(), 2023);
    // Each record carries its own year and month, which have to move together with those of the
    // snapshot.
    EXPECT_EQ(recordOf(*july, a->ID)->month.toInt(), 12);
    EXPECT_EQ(recordOf(*july, a->ID)->year.toInt(), 2023);
    EXPECT_EQ(june->month.toInt(), 6);
}

TEST_F(SnapshotEntry, ResavingAnOldSnapshotKeepsItsOtherRecordsAndAConsistentTotal)
{
    const auto tracked = item(QStringLiteral("Tracked"), 100);
    const auto untrackedSince = item(QStringLiteral("No longer tracked"), 500, false);
    // Made when both were tracked; 20 of its total was an untracked item's purchase price.
    const auto old = snapshot(2020, 1, 100 + 300 + 20, {{tracked->ID, 100}, {untrackedSince->ID, 300},
                                                          {QStringLiteral("DELETED-ITEM"), 7}});
    // The records add up to 407 (100 + 300 + 7), so 20 of the 427 belongs to no record and must
    // survive the edit.
    old->assets = 100 + 300 + 20 + 7;
    item(QStringLiteral("Added later"), 900); // tracked now, unknown to the old snapshot

    // One row is for the tracked item and one for the item added later, which starts at 0 and not
    // at its price of 900 because the old snapshot never counted it. The item no longer tracked
    // gets no row.
    auto rows = zrsnapshot::rowsOfSnapshot(&model(), *old);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_DOUBLE_EQ(rows[0].categoryValue, 100);
    EXPECT_DOUBLE_EQ(rows[1].categoryValue, 0);
    rows[0].categoryValue = 80;

    // Has to be worked out before the write, which changes the total and records of this same
    // object. Both must give 80 + 0 + 300 + 20 = 400; the 7 of the deleted item drops out with its
    // record.
    const double shown = zrsnapshot::totalOfEditedSnapshot(&model(), *old, rows);
    ZRM_ZRLogPtr edited = old;
    ASSERT_FALSE(zrsnapshot::writeSnapshot(*store, edited, 2020, 1, QString(), rows).has_value());
    EXPECT_DOUBLE_EQ(old->assets.toDouble(), 80 + 300 + 20);
    EXPECT_DOUBLE_EQ(shown, old->assets.toDouble());
    ASSERT_NE(recordOf(*old, untrackedSince->ID), nullptr);
    EXPECT_DOUBLE_EQ(recordOf(*old, untrackedSince->ID)->value.toDouble(), 300);
    EXPECT_EQ(recordOf(*old, QStringLiteral("DELETED-ITEM")), nullptr);
    EXPECT_EQ(old->assetLogs.size(), 3); // tracked, added later (0), no longer tracked
}

TEST_F(SnapshotEntry, TypedValuesReadLikeTheItemEditorAndKeepTheLookByWholeUnits)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(zrsnapshot::readTypedValue(QStringLiteral("$1,234.50"), us), std::optional<double>(1234.5));
    EXPECT_EQ(zrsnapshot::readTypedValue(QStringLiteral("1234.5"), us), std::optional<double>(1234.5));
    // Accounting style: parentheses mean a negative amount. Unreadable and empty text both give no
    // value rather than 0.
    EXPECT_EQ(zrsnapshot::readTypedValue(QStringLiteral("($20.00)"), us), std::optional<double>(-20));
    EXPECT_EQ(zrsnapshot::readTypedValue(QStringLiteral("twelve"), us), std::nullopt);
    EXPECT_EQ(zrsnapshot::readTypedValue(QString(), us), std::nullopt);

    // Compares whole units with the fraction cut off towards zero. 100.9 and 100.1 are both 100,
    // while 101 and 100.9 differ although only 0.1 apart; -0.5 and 0.5 both become 0.
    EXPECT_TRUE(zrsnapshot::keepsProposedLook(100.9, 100.1));
    EXPECT_FALSE(zrsnapshot::keepsProposedLook(101, 100.9));
    EXPECT_TRUE(zrsnapshot::keepsProposedLook(-0.5, 0.5));
}

} // namespace
