#pragma once
// The data store: owns the data set, finds the data folder, loads and saves the data file,
// and hands out record IDs. Screens change records on the main thread and then call saveData().

#include "ZRM_Model.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

class ZRData
{
public:
    // The store of the running program (created once, on first call, from any thread).
    static ZRData &shared();

    // A store of its own over `dataFolder` (tests); empty means "kavlo" in the Documents folder.
    explicit ZRData(const QString &dataFolder = QString());
    ~ZRData();
    ZRData(const ZRData &) = delete;
    ZRData &operator=(const ZRData &) = delete;

    // A new record ID: an upper-case UUID of 36 characters.
    static QString GetUUID();

    // --- Data set, data folder and data file ------------------------------------------------

    ZRM_ModelPtr appData;          // absent until getApplicationData()
    QDateTime startDate;           // 1 January 1900, local midnight: origin of the snapshots' day counts
    ZRRecordList<ZRM_ZRLog> chartZrLogArray; // the snapshots oldest first, for the charts
    QStringList selectedTagIDs;    // the chart tag filter, from the setting "ZRFilterIDArrayKey"

    // The data folder, created when missing.
    QString dataFolder() const;
    QString dataFilePath() const;

    // Loads the data file. Returns none on success or when there is no file yet, else the reason.
    std::optional<QString> getApplicationData();
    // Writes the whole data set atomically. Returns none on success, else the reason to show.
    std::optional<QString> saveData(bool notify);
    // The data set as the compact JSON of the data file; thrown zrjson::WriteError when it cannot be.
    QByteArray serializeAppData() const;

    // Replaces the snapshots by the given ones sorted newest first, and chartZrLogArray oldest first.
    void sortZRArray(const QList<ZRM_ZRLogPtr> &logs);
    void addTestValues();

    // The reason the data file could not be read, while that state lasts (every save refuses).
    std::optional<QString> loadFailure() const;

    // Saves, backups and restores take this for their whole run.
    QRecursiveMutex &storeLock() { return m_storeLock; }
    // Guards the events array against the hourly timer and the event editor.
    QRecursiveMutex &eventsLock() { return m_eventsLock; }

    // --- Lookups, inserts and duplicate-name tests --------------------------------------------

    // --- Deletes and cascades -----------------------------------------------------------------

    // --- Value snapshots and chart series -----------------------------------------------------

    // --- Currencies, exchange rates and tag colours ---------------------------------------------

    // --- Backup, restore and sample data -------------------------------------------------------

    // The entry of a backup archive that holds the data set: "appdata.json".
    static const QString &BACKUP_JSON_FILE_NAME();
    // Writes "appdata.json" (the data set in memory) and then every file under the data folder,
    // under its bare name, into a zip archive at `path`. An archive already there is replaced only
    // by a complete new one. Runs on any thread. Returns none, or what failed.
    std::optional<QString> backupToFilePath(const QString &path);

    // An archive read, checked and unpacked into a staging folder, not yet put in place.
    class StagedRestore;
    // The slow half of a restore, for a worker: decodes the archive's data set, then unpacks the
    // files into a staging folder inside the data folder. Changes nothing else. None, with the
    // reason in *error, when the archive cannot be restored.
    std::shared_ptr<StagedRestore> stageRestore(const QString &path, QString *error) const;
    // The quick half, run on the main thread (a worker's call waits for it there): moves the files
    // in, replaces the data set, ends a load failure and saves. A failure leaves the data folder and
    // the data set as they were. Posts nothing; the caller posts "dataReFetched".
    std::optional<QString> finishRestore(const std::shared_ptr<StagedRestore> &staged);
    // Both halves in one call.
    std::optional<QString> restoreFromFilePath(const QString &path);

    // The sample data set among the resources, in the backup format.
    static QString trialDataPath();
    // Restores the sample data set (a failure is only logged), then posts "dataReFetched".
    void getTrialApplicationData();

    // --- CSV and JSON export ---------------------------------------------------------------------

    // Every item as one line of a CSV file, written atomically. False with the reason in *error.
    bool exportToCSV(const QString &path, QString *error);
    // The texts as one CSV line.
    static QString exportTagsAsCSV(const QStringList &tags);
    // Every item's ID, each after a comma.
    QString exportCategoryIDs() const;
    // For each item, its value in the snapshot ("0" when it has none), comma-separated.
    QString exportCategoryValues(const ZRM_ZRLogPtr &log) const;
    // Every item as a flat JSON record of display texts, written atomically.
    bool exportToJSON(const QString &path, QString *error);

    // --- Exchange with the mobile application ----------------------------------------------------

protected:
    // Puts a decoded data set in place: re-roots documents, fills item lists, sorts snapshots.
    void adoptLoadedModel(ZRM_ModelPtr model);
    void setLoadFailure(const std::optional<QString> &failure);

private:
    QByteArray serializeForSave(quint64 *generation);
    std::optional<QString> writeDataFile(const QByteArray &bytes, quint64 generation);

    QString m_dataFolderOverride;
    mutable QMutex m_stateMutex;   // guards m_loadFailure
    std::optional<QString> m_loadFailure;
    QRecursiveMutex m_storeLock;
    QRecursiveMutex m_eventsLock;
    QMutex m_writeMutex;
    quint64 m_lastWrittenGeneration = 0;
    std::atomic<quint64> m_nextGeneration{1};
};
