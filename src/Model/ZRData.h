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

    // --- CSV and JSON export ---------------------------------------------------------------------

    // --- Exchange with the mobile application ----------------------------------------------------

    // The data-set packet sent to the phone on every connection: compact UTF-8 JSON of the items,
    // tags, categories, collections and locations. None when the data set cannot be written as JSON.
    std::optional<QByteArray> generateBonjourSyncPacketForIOS();
    // A new item under the received ID, filled from the message; not added to the data set.
    QV_InventoryItemPtr newItemFromIOS(const class BACKSYNC_InventoryItem &received) const;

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
