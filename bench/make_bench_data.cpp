// Writes a data folder of many items for trying the program on a large inventory:
//   make_bench_data COUNT FOLDER [SNAPSHOTS [activity]]
// leaves FOLDER/appdatafile.json with COUNT fully filled items (3 tags, 1 document each; the
// documents' picture files are not written), the data set the benchmarks use; with SNAPSHOTS
// monthly value snapshots of every item, and with "activity" contacts, loans, events, journal
// entries and packing lists too (addActivityRecords). Point HOME at a
// temporary folder whose Documents/kavlo is FOLDER to open it.

#include "BenchDataSet.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    bool ok = false;
    const qsizetype given = arguments.size();
    const int count = given >= 3 && given <= 5 ? arguments.at(1).toInt(&ok) : 0;
    bool snapshotsOk = true;
    const int snapshots = given >= 4 ? arguments.at(3).toInt(&snapshotsOk) : 0;
    const bool activity = given == 5 && arguments.at(4) == QLatin1String("activity");
    if (!ok || count < 0 || !snapshotsOk || snapshots < 0 || (given == 5 && !activity)) {
        std::fprintf(stderr, "usage: make_bench_data COUNT FOLDER [SNAPSHOTS [activity]]\n");
        return 2;
    }
    const QString folder = QDir(arguments.at(2)).absolutePath();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return 1;
    }
    ZRData store(folder);
    store.appData = makeBenchModel(count, snapshots, store.dataFolder());
    if (activity)
        addActivityRecords(*store.appData);
    if (const auto failure = store.saveData(false)) {
        std::fprintf(stderr, "%s\n", qPrintable(*failure));
        return 1;
    }
    std::printf("%d items -> %s/appdatafile.json\n", count, qPrintable(folder));
    return 0;
}
