#include "ViewControllers/Reports/ZRReportFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace ZRReportFiles {

QStringList reportFileNames()
{
    return {
        QStringLiteral("ItemListReport.pdf"),
        QStringLiteral("ComprehensiveReport.pdf"),
        QStringLiteral("WarrantyReport.pdf"),
        QStringLiteral("SummaryReport.pdf"),
        QStringLiteral("PhotoListReport.pdf"),
        QStringLiteral("EstateReport.pdf"),
        QStringLiteral("CustomReport.pdf"),
        QStringLiteral("PackingListReport.pdf"),
        QStringLiteral("LoanedItemsReport.pdf"),
    };
}

QString reportsFolder()
{
    // ~/.cache/<application>/reports: the cache location proper would name the organisation too.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QLatin1Char('/')
        + QCoreApplication::applicationName() + QStringLiteral("/reports");
    QDir().mkpath(folder);
    return folder;
}

QString reportFilePath(const QString &fileName)
{
    // Only the bare name counts: a report file lives in the reports folder and nowhere else.
    return reportsFolder() + QLatin1Char('/') + QFileInfo(fileName).fileName();
}

void cleanupOldReportFiles()
{
    const QString folder = reportsFolder();
    for (const QString &name : reportFileNames()) {
        const QString path = folder + QLatin1Char('/') + name;
        if (QFileInfo(path).isFile())
            QFile::remove(path);
    }
}

} // namespace ZRReportFiles
