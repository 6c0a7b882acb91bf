// The events put in order of their next dates, as the dashboard does on every showing and after
// every save, with an event for every tenth item (half of them repeating): 1,000 events at 10,000
// items and 10,000 at 100,000.
//   BM_EventOrder              the program's sort (zrdashboard::sortEventsByNextDate)
//   BM_EventOrderWholeWindow   the same, each repeating event's every date of its two-year
//                              window worked out to take the first, as it was once done
//   BM_EventOrderYardstick     the least work: one local midnight per event, by plain calendar
//                              arithmetic, then the same stable sort

#include "BenchDataSet.h"
#include "Model/ICLScheduleHelper.h"
#include "Model/ZRClock.h"
#include "Model/ZRDashboardRules.h"
#include "Model/ZRDateUtilities.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>

namespace {

ZRRecordList<ZRM_Event> &eventsOf(int itemCount)
{
    static std::map<int, ZRRecordList<ZRM_Event>> made;
    auto found = made.find(itemCount);
    if (found == made.end()) {
        auto model = makeBenchModel(itemCount, 0, QStringLiteral("/nowhere"));
        addActivityRecords(*model);
        found = made.emplace(itemCount, model->events).first;
    }
    return found->second;
}

void sortByKnownNextDate(ZRRecordList<ZRM_Event> &events)
{
    std::stable_sort(events.begin(), events.end(), [](const ZRM_EventPtr &a, const ZRM_EventPtr &b) {
        if (!a->nextDate.isValid() || !b->nextDate.isValid())
            return !a->nextDate.isValid() && b->nextDate.isValid();
        return a->nextDate < b->nextDate;
    });
}

void BM_EventOrder(benchmark::State &state)
{
    ZRRecordList<ZRM_Event> &events = eventsOf(int(state.range(0)));
    for (auto _ : state)
        zrdashboard::sortEventsByNextDate(events);
    state.counters["events"] = double(events.size());
}
BENCHMARK(BM_EventOrder)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_EventOrderWholeWindow(benchmark::State &state)
{
    ZRRecordList<ZRM_Event> &events = eventsOf(int(state.range(0)));
    for (auto _ : state) {
        const QDateTime now = ZRClock::now();
        const QDate today = now.toLocalTime().date();
        const QDateTime windowEnd = zrdate::dateWithYear(today.year() + 2, today.month(), today.day());
        for (const auto &event : events) {
            if (!event->repeats) {
                event->nextDate = event->date;
                continue;
            }
            ICLSchedule schedule;
            const int period = int(event->repeatPeriod.toInt());
            schedule.type = period == 1 ? ICLSchedule::Yearly : period == 3 ? ICLSchedule::Quarterly : ICLSchedule::Monthly;
            schedule.startDate = event->date;
            schedule.endDate = windowEnd;
            const QList<QDateTime> dates = ICLScheduleHelper::generateScheduleDates(schedule, now, windowEnd);
            event->nextDate = dates.isEmpty() ? event->date : dates.first();
        }
        sortByKnownNextDate(events);
    }
}
BENCHMARK(BM_EventOrderWholeWindow)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_EventOrderYardstick(benchmark::State &state)
{
    ZRRecordList<ZRM_Event> &events = eventsOf(int(state.range(0)));
    for (auto _ : state) {
        const QDate today = ZRClock::now().toLocalTime().date();
        for (const auto &event : events) {
            if (!event->repeats) {
                event->nextDate = event->date;
                continue;
            }
            const int period = int(event->repeatPeriod.toInt());
            const int step = period == 1 ? 12 : period == 2 ? 6 : period == 3 ? 3 : 1;
            const QDate start = event->date.date();
            QDate day = start;
            for (int months = step; day < today; months += step) {
                const QDate month = start.addMonths(months);
                day = QDate(month.year(), month.month(), std::min(start.day(), month.daysInMonth()));
            }
            event->nextDate = QDateTime(day, QTime(0, 0));
        }
        sortByKnownNextDate(events);
    }
}
BENCHMARK(BM_EventOrderYardstick)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
