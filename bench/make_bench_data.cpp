// Writes a data folder of many items for trying the program on a large inventory:
//   make_bench_data COUNT FOLDER
// leaves FOLDER/appdatafile.json with COUNT fully filled items (3 tags, 1 document each; the
// documents' picture files are not written), the data set the benchmarks use. Point HOME at a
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
    const int count = arguments.size() == 3 ? arguments.at(1).toInt(&ok) : 0;
    if (!ok || count < 0) {
        std::fprintf(stderr, "usage: make_bench_data COUNT FOLDER\n");
        return 2;
    }
    const QString folder = QDir(arguments.at(2)).absolutePath();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return 1;
    }
    ZRData store(folder);
    store.appData = makeBenchModel(count, 0, store.dataFolder());
    if (const auto failure = store.saveData(false)) {
        std::fprintf(stderr, "%s\n", qPrintable(*failure));
        return 1;
    }
    std::printf("%d items -> %s/appdatafile.json\n", count, qPrintable(folder));
    return 0;
}
