// The data-file reader: any bytes in appdatafile.json either load or are refused with a reason,
// and a data set that loads saves to bytes that load back to the same bytes.

#include "FuzzSupport.h"

#include "Model/ZRData.h"
#include "Model/ZRJsonMapping.h"

#include <QFile>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    kavlo::fuzz::setUp(argc, argv);
    return 0;
}

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        kavlo::fuzz::fail("cannot write the input file", file.errorString());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kavlo::fuzz;
    static const QString folder = privateHome() + QStringLiteral("/datafile");

    ZRData store(folder);
    writeFile(store.dataFilePath(), bytes(data, size));
    if (const auto failure = store.getApplicationData()) {
        if (failure->isEmpty())
            fail("a refused data file without a reason");
        if (!store.loadFailure())
            fail("a refused data file leaves no load failure");
        return 0;
    }

    QByteArray saved;
    try {
        saved = store.serializeAppData();
    } catch (const zrjson::WriteError &e) {
        fail("a loaded data set cannot be written:", QString::fromUtf8(e.what()));
    }
    writeFile(store.dataFilePath(), saved);
    ZRData again(folder);
    if (const auto failure = again.getApplicationData())
        fail("a saved data set does not load:", *failure);
    if (again.serializeAppData() != saved)
        fail("a saved data set changes when loaded and saved again");
    return 0;
}
