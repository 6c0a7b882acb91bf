#include "ZRStoreFiles.h"

#include "ZRData.h"
#include "ZRNotificationCenter.h"

#include <QCoreApplication>

// Stand-ins until the store's backup, restore and export operations are in: each says so.
namespace {
QString notYet()
{
    return QCoreApplication::translate("zrpromac", "This command is not available yet.");
}
} // namespace

namespace ZRStoreFiles {

std::optional<QString> backup(ZRData &, const QString &)
{
    return notYet();
}

std::optional<QString> restore(ZRData &, const QString &)
{
    return notYet();
}

std::optional<QString> exportCSV(ZRData &, const QString &)
{
    return notYet();
}

std::optional<QString> exportJSON(ZRData &, const QString &)
{
    return notYet();
}

std::optional<QString> loadSampleData(ZRData &)
{
    ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
    return notYet();
}

} // namespace ZRStoreFiles
