#pragma once
// The commands that replace or empty the whole data set (a restore from a backup, the sample
// data, delete-all), as rows of a table: each test runs them against some work that must not be
// cut into, the first row needing a backup archive made by backupOfOneItem.

#include "Model/ZRData.h"

#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace kavlo::test {

enum class DataSetReplacement { Restore, SampleData, DeleteAll };

inline void addDataSetReplacementRows()
{
    QTest::addColumn<DataSetReplacement>("replacement");
    QTest::newRow("restore") << DataSetReplacement::Restore;
    QTest::newRow("sample data") << DataSetReplacement::SampleData;
    QTest::newRow("delete all") << DataSetReplacement::DeleteAll;
}

// A backup in `dir` of a data set holding one item, "Restored"; its path.
inline QString backupOfOneItem(const QTemporaryDir &dir)
{
    ZRData source(dir.path() + QStringLiteral("/source"));
    if (source.getApplicationData())
        return QString();
    source.insertNewAssetCategory(QStringLiteral("Restored"), QString());
    const QString archive = dir.path() + QStringLiteral("/backup.zip");
    if (source.saveData(false) || source.backupToFilePath(archive))
        return QString();
    return archive;
}

// Runs the command on `store`: none, or why it was refused or failed.
inline std::optional<QString> replaceDataSet(ZRData &store, DataSetReplacement replacement, const QString &archive)
{
    switch (replacement) {
    case DataSetReplacement::Restore:
        return store.restoreFromFilePath(archive);
    case DataSetReplacement::SampleData:
        return store.getTrialApplicationData();
    case DataSetReplacement::DeleteAll:
        return store.deleteAllRecords();
    }
    return QStringLiteral("no such command");
}

} // namespace kavlo::test

Q_DECLARE_METATYPE(kavlo::test::DataSetReplacement)
