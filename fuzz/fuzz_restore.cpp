// Restoring a backup: any bytes as the archive either restore or are refused with a reason, and
// a restored data folder loads.

#include "FuzzSupport.h"

#include "Model/ZRData.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    kavlo::fuzz::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kavlo::fuzz;
    static const QString folder = privateHome() + QStringLiteral("/restore");
    static const QString archive = privateHome() + QStringLiteral("/backup.zip");

    {
        QFile file(archive);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes(data, size)) != qint64(size))
            fail("cannot write the input file", file.errorString());
    }
    // Every run starts from an empty data folder.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);

    ZRData store(folder);
    if (const auto failure = store.restoreFromFilePath(archive)) {
        if (failure->isEmpty())
            fail("a refused archive without a reason");
        return 0;
    }
    ZRData reloaded(folder);
    if (const auto failure = reloaded.getApplicationData())
        fail("a restored data folder does not load:", *failure);
    return 0;
}
