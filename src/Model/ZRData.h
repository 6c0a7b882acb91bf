#pragma once
// The data store: owns the data set, finds the data folder, loads and saves the data file,
// and hands out record IDs. Screens change records on the main thread and then call saveData().

#include "Model/ZRChartLog.h"
#include "Model/ZRM_Currency.h"
#include "Model/ZRM_Model.h"
#include "Model/ZRRgba.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ZRData
{
public:
    // The program's store, made on first call from any thread. Only main() asks; screens are handed it.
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
    // The data file's name in the data folder: "appdatafile.json".
    static const QString &DATA_FILE_NAME();

    // Loads the data file. Returns none on success or when there is no file yet, else the reason.
    std::optional<QString> getApplicationData();

    // A data file read and decoded, not yet put in place.
    struct DecodedData
    {
        ZRM_ModelPtr model;               // none when the file could not be read
        QString failure;                  // why, when there is no model
        bool noFile = false;              // there is no data file yet: a fresh data set starts
        QString fileIdentity;             // the file read (zrwrite::fileIdentity), empty when none
        static DecodedData fromFailure(const QString &message) { return DecodedData{nullptr, message, false, QString()}; }
    };
    // The slow half of a load, for a worker: reads and decodes the data file, changing nothing.
    // `progress`, when given, is kept at the share read so far, in thousandths.
    DecodedData decodeDataFile(std::atomic<int> *progress = nullptr) const;
    // The quick half, on the main thread: puts the decoded set in place (or the load failure) and
    // posts "dataReFetched" on success. Returns none, or the reason the file could not be read.
    std::optional<QString> adoptDecodedData(DecodedData decoded);
    // While a load runs on a worker, every save refuses so the file is never written from a
    // data set that is not the loaded one.
    void setLoadInProgress(bool loading);
    bool loadInProgress() const;
    // While a restore reads its archive on a worker and puts it in place, nothing that comes from
    // outside (the phone's items) is taken in: the restored data set would replace it unseen.
    void setRestoreInProgress(bool restoring);
    bool restoreInProgress() const;
    // Work that writes files into the data folder on a worker while the window stays usable (a
    // photo import, the phone's photos), then records naming them on the main thread. A restore,
    // the sample data or delete-all in between would replace or empty the data set under it, its
    // files then named by nothing, so those refuse while such work runs. The work holds the token
    // until its records are saved or given up; `what` names it in the refusal ("A photo import").
    using FolderWorkToken = std::shared_ptr<const QString>;
    [[nodiscard]] FolderWorkToken beginFolderWork(const QString &what);
    // Why the data set cannot be replaced or emptied now (such work runs); none when it can.
    std::optional<QString> folderWorkRefusal() const;
    // Writes the whole data set atomically. Returns none on success, else the reason to show.
    std::optional<QString> saveData(bool notify);
    // The data set as the compact JSON of the data file; thrown zrjson::WriteError when it cannot be.
    QByteArray serializeAppData() const;
    // The same of `model` (a copy taken for a save or a backup).
    QByteArray dataFileJson(const ZRM_Model &model) const;
    // What a save hands its writer, taken on the main thread: a copy of the data set whose records
    // are copies of their own (their texts and lists implicitly shared, so the copy costs a
    // reference count per field), so the main thread may change records while it is written.
    // Snapshot values are shared as they are: they never change once made.
    ZRM_ModelPtr snapshotForSave() const;

    // Replaces the snapshots by the given ones sorted newest first, and chartZrLogArray oldest first.
    void sortZRArray(const ZRRecordList<ZRM_ZRLog> &logs);
    void sortZRArray(const QList<ZRM_ZRLogPtr> &logs) { sortZRArray(ZRRecordList<ZRM_ZRLog>(logs)); }
    void addTestValues();

    // The reason the data file could not be read, while that state lasts (every save refuses).
    std::optional<QString> loadFailure() const;
    // Why the data set in memory does not stand for the data file (a load still running, or a
    // data file that could not be read), so that saves, exports and backups refuse; none when it does.
    std::optional<QString> notLoadedReason() const;

    // Saves, backups and restores take this for their whole run.
    QRecursiveMutex &storeLock() { return m_storeLock; }
    // Guards the events array against the hourly timer and the event editor.
    QRecursiveMutex &eventsLock() { return m_eventsLock; }

    // --- Lookups, inserts and duplicate-name tests --------------------------------------------
    // IDs and names match exactly (case-sensitive, untrimmed); a null text matches nothing; the
    // first match in array order wins. Lookups hand out the stored record itself. Nothing here
    // saves or posts: the caller saves and posts its own notifications.

    // By an index of the items' positions, checked against the list at each lookup: a found
    // position must still hold an item of that ID, and a list that was added to, removed from or
    // replaced (its change stamp, size or storage moved) is indexed anew. An item's ID never
    // changes once it is in the list.
    QV_InventoryItemPtr getInventoryFromID(const QString &ID) const;
    QString getInventoryItemNameFromID(const QString &ID) const;
    ZRM_RoomsPtr getRoomFromID(const QString &ID) const;
    ZRM_CollectionsPtr getCollectionFromID(const QString &ID) const;
    ZRMAssetLocationPtr getLocationFromID(const QString &ID) const;
    ZRM_TagsPtr getTagFromID(const QString &ID) const;
    // Any contact: heirs, borrowers and every other contact reference.
    ZRM_ContactPtr getHeirFromID(const QString &ID) const;
    ZRM_PackingListPtr getPackingListInfo(const QString &ID) const;
    ZRM_InventoryDocumentPtr getDocumentfromID(const QString &ID) const;

    // The ID of the first item with this Name.
    QString getAssetCategoryIdFromCategoryName(const QString &name) const;
    // The document `mainDocID`, else the item's first document, else none.
    ZRM_InventoryDocumentPtr getAnyOrMainDocumentForItemID(const QString &itemID, const QString &mainDocID) const;
    // The borrower (contact ID) of the item's first loan not yet returned; null when it is not on loan.
    QString loanedTo(const QString &itemID) const;
    // Loans not returned, in stored order; with `overdueOnly` only those whose set return date
    // has passed. An absent list when there is no data set or no loan list.
    ZRRecordList<ZRM_Loan> getAllLoanedItems(bool overdueOnly) const;
    // Every event of the data set, in stored order, its next date worked out afresh under the
    // events lock (the next dates are shared with the hourly timer and the event editor).
    QList<ZRM_EventPtr> eventsWithNextDates();
    // The items of the packing list, in list order; vanished items are skipped, repeats kept.
    QList<QV_InventoryItemPtr> itemsInPackingList(const QString &packingListID) const;
    // "(A,B)": the names of the given tags in the data set's tag order.
    QString getTagNames(const QList<QString> &tagIDs) const;

    // Each creates a record with a new ID, appends it to its list (making the list when absent)
    // and returns it. Without a data set the record is returned unattached.
    QV_InventoryItemPtr insertNewAssetCategory(const QString &name, const QString &desc);
    ZRM_RoomsPtr insertNewRoom(const QString &name, const QString &desc);
    ZRM_CollectionsPtr insertNewCollection(const QString &name, const QString &desc);
    ZRM_ContactPtr insertNewContact(const QString &name, const QString &desc);
    ZRMAssetLocationPtr insertNewLocation(const QString &name, const QString &desc, const QString &address);
    ZRM_TagsPtr insertNewTag(const QString &name, const QString &desc, const QString &colorName);
    ZRM_PackingListPtr insertNewPackingList(const QString &name, const QString &desc);
    ZRM_EventPtr insertNewEvent(const QString &name, const QString &desc, const QDateTime &date,
                                const QString &inventoryID);
    ZRM_JournalPtr insertNewJournal(const QString &name, const QString &desc, const QDateTime &date,
                                    const QString &inventoryID, const ZRNumber &amount);
    // The loan editor fills name, borrower, return data and counts itself: `name` and `amount`
    // are not stored.
    ZRM_LoanPtr insertNewLoan(const QString &name, const QString &desc, const QDateTime &date,
                              const QString &inventoryID, const ZRNumber &amount);
    // itemID and type are left for the caller.
    ZRM_InventoryDocumentPtr insertNewInventoryDocument(const QString &name, const QString &desc, const QString &path,
                                                        const QString &thumbnail, const QDateTime &dateAdded);
    ZRM_CategoryDocumentPtr insertNewDocument(const QString &name, const QString &desc, const QString &path,
                                              const QString &thumbnail, const QDateTime &dateAdded);

    // Duplicate-name tests of the editors.
    bool haveTagWithName(const QString &name) const;
    bool havePackingListWithName(const QString &name) const;
    bool haveLocationWithName(const QString &name) const;
    bool haveRoomWithName(const QString &name) const;
    bool haveContactWithName(const QString &name) const;
    bool haveCollectionWithName(const QString &name) const;
    bool haveAssetCategoryWithName(const QString &name) const;
    bool haveJournalWithName(const QString &name, const QString &inventoryID) const;
    bool haveLoanWithUser(const QString &contactID, const QString &inventoryID) const;

    // --- Deletes and cascades -----------------------------------------------------------------
    // A record is removed with every element equal to it; one not in its list changes nothing
    // but the references cleared by ID. Files are deleted only inside the data folder. Only
    // deleteAllRecords saves or posts.

    void deleteEvent(const ZRM_EventPtr &event);
    // References to these stay and no longer resolve.
    void deleteRoom(const ZRM_RoomsPtr &room);
    void deleteCollection(const ZRM_CollectionsPtr &collection);
    void deleteContact(const ZRM_ContactPtr &contact);
    void deleteJournal(const ZRM_JournalPtr &journal);
    void deleteLoan(const ZRM_LoanPtr &loan);

    // Strip the tag's ID from every item first.
    void deleteTagRecord(const ZRM_TagsPtr &tag);
    // Strip the list's ID from every trip first.
    void deletePackingRecord(const ZRM_PackingListPtr &packingList);
    // Clears locationID on the location's items first.
    void deleteLocationRecord(const ZRMAssetLocationPtr &location);
    // Its file and thumbnail go once a save has written the data set without it; its ID stays in
    // its item's documentList.
    void deleteInventoryDocument(const ZRM_InventoryDocumentPtr &document);
    // A file no record is to name any more (a document's file deleted alone, a replaced one):
    // it goes once a save has written a data set in which no record names it.
    void removeFileAfterSave(const QString &path);
    // The legacy document: its ID leaves every item's documentList; no file is touched.
    void deleteDocumentRecord(const ZRM_CategoryDocumentPtr &document);

    // Subtracts the item's value from every snapshot, removes its events, journal entries, loans
    // and documents, then the item. Packing lists keep its ID. The documents' files go once a
    // save has written the data set without them.
    void deleteInventoryItem(const QV_InventoryItemPtr &item);

    // Empties every record list (labels, weight unit, version and the folder's files stay), saves,
    // and posts "dataReFetched" then "LineChartSettingsChange" (the data set in memory changed
    // whatever the save did). Returns the save's result for the caller to show. While work that
    // fills the data folder runs (folderWorkRefusal), changes nothing and returns why.
    std::optional<QString> deleteAllRecords();

    // Reminders live in the interface: it is told the IDs of the events a delete removes, all of
    // one delete at once (an item's events, a whole data set's), so it can let them go together.
    void setReminderWithdrawer(std::function<void(const QStringList &eventIDs)> withdrawer);

    // Files of deleted records still waiting for a save that drops the records from the data file.
    QStringList filesToRemove() const;

    // A delete stays undoable until a save writes a copy of the data set taken after it. After a
    // failed save, takeBackUnsavedDeletes (main thread) takes back every delete no written copy
    // holds, last first: each removed record goes back to its place in its list, and the records
    // the cascade changed get their values back (the files waiting for removal stay, as records
    // name them again); the snapshots are sorted again, the charts' copy with them. Returns
    // whether it took anything back. A screen keeps its own part of a delete (a renumbering, a
    // record it removed itself) with keepDeleteUndo, after the delete.
    void keepDeleteUndo(std::function<void()> undo);
    bool takeBackUnsavedDeletes();

private:
    struct DeleteUndo
    {
        quint64 generation = 0;        // the first copy taken after the delete
        std::weak_ptr<ZRM_Model> model; // the data set it was made in
        std::function<void()> undo;
    };
    std::vector<DeleteUndo> m_deleteUndo;
    void withdrawReminders(const QList<ZRM_EventPtr> &events) const;
    std::function<void(const QStringList &eventIDs)> m_reminderWithdrawer;
    std::function<void()> m_beforeDataSetReplaced;
    // A deleted record's files stay until the data file no longer names them: a failed save must
    // not leave a data file that points to files already gone.
    QStringList takeFilesToRemove();
    QStringList filesNamedByNoRecord(QStringList paths) const;
    void removeFiles(const QStringList &paths) const;
    void keepFilesToRemove(const QStringList &paths);
    mutable QMutex m_filesMutex;
    QStringList m_filesToRemove;

public:

    // --- Value snapshots and chart series -----------------------------------------------------
    // Series walk zrLogArray from its end, so they run oldest first once it is sorted. Nothing
    // here saves or posts, and no snapshot is changed by a series.

    // A new empty snapshot (no ID, nothing set) at the end of zrLogArray; unattached when the
    // data set has no snapshot list.
    ZRM_ZRLogPtr insertNewZRLog();
    bool haveZRLogWithYear(int year, int month) const;
    // The item's first value record of each snapshot that has one, in zrLogArray order.
    QList<ZRM_CategoryLogPtr> recordsForAssetCategoryLogs(const QString &itemID) const;
    // One point per value record of the item, oldest first.
    QList<ZRChartLog> arrayOfAssetLogsFor(const QString &itemID) const;
    // The same points newest first.
    QList<ZRChartLog> arrayOfSortedAssetLogsFor(const QString &itemID) const;
    // One point per snapshot, oldest first: the summed values of the member items.
    QList<ZRChartLog> arrayOfCollectionItemLogs(const QString &collectionID) const;
    QList<ZRChartLog> arrayOfLocationItemLogs(const QString &locationID) const;
    // Members: the items carrying any tag of selectedTagIDs.
    QList<ZRChartLog> arrayOfTaggedCategoryLogs() const;
    bool isCategoryTagged(const QString &itemID, const QList<QString> &selectedTagIDs) const;

    // --- Currencies, exchange rates and tag colours ---------------------------------------------

    // Fill colours under the eight colour names, outlines under "<name>_LINE", text under "<name>_TEXT".
    QMap<QString, ZRRgba> tagColors;
    QMap<QString, ZRM_CurrencyPtr> supportedCurrencies; // by code, with their rates per euro
    QString localCurrencyCode;                          // of the current locale; may be empty
    ZRM_CurrencyPtr localCurrency;                      // its table entry, when it has one
    bool supportsForeignCurrencies = false;             // the local currency is in the table
    QMap<QString, ZRM_ExchangeRate> exchangeRates;      // every other supported code, against the local one
    bool exchangeRateIsUpToDate = false;

    // Rebuilds exchangeRates from the current rates per euro.
    void recalculateRates();
    // Local units one unit of `code` is worth; 1.0 when there is no rate for it.
    double getExchangeRateFor(const QString &code) const;
    // Sets the rate per euro of a supported currency from a number in the current locale's form.
    // Unknown codes and texts that are not a positive number change nothing. Call
    // recalculateRates() afterwards.
    void setExchangeRateFor(const QString &code, const QString &rate);

private:
    void setUpTagColorsAndCurrencies();

public:

    // --- Backup, restore and sample data -------------------------------------------------------

    // The entry of a backup archive that holds the data set: "appdata.json".
    static const QString &BACKUP_JSON_FILE_NAME();
    // Writes "appdata.json" (the data set in memory) and then every file under the data folder,
    // under its bare name, into a zip archive at `path`. An archive already there is replaced only
    // by a complete new one. Runs on any thread. Returns none, or what failed. A file that cannot
    // be read is no failure: the others are backed up, and its path (relative to the data folder)
    // goes into *unreadableFiles for the caller to report.
    std::optional<QString> backupToFilePath(const QString &path, QStringList *unreadableFiles = nullptr);

    // An archive read, checked and unpacked into a staging folder, not yet put in place.
    class StagedRestore;
    // The slow half of a restore, for a worker: decodes the archive's data set, then unpacks the
    // files into a staging folder inside the data folder. Changes nothing else. None, with the
    // reason in *error, when the archive cannot be restored.
    std::shared_ptr<StagedRestore> stageRestore(const QString &path, QString *error) const;
    // The quick half, run on the main thread (a worker's call waits for it there): moves the files
    // in, replaces the data set, ends a load failure and saves. A failure leaves the data folder and
    // the data set as they were. Posts nothing; the caller posts "dataReFetched". Refused while
    // work that fills the data folder runs (folderWorkRefusal).
    std::optional<QString> finishRestore(const std::shared_ptr<StagedRestore> &staged);
    // Both halves in one call.
    std::optional<QString> restoreFromFilePath(const QString &path);
    // Called on the main thread once a restore (or the sample data) has been unpacked whole, just
    // before its files and data set take the place of the present ones: the interface lets go of
    // the records it holds there, and not earlier, so a restore that fails costs it nothing.
    void setBeforeDataSetReplaced(std::function<void()> callback);

    // The sample data set among the resources, in the backup format.
    static QString trialDataPath();
    // Restores the sample data set, then posts "dataReFetched" whatever happened. Returns none,
    // or why the sample data could not be loaded.
    std::optional<QString> getTrialApplicationData();

    // --- CSV and JSON export ---------------------------------------------------------------------

    // Every item as one line of a CSV file, written atomically. False with the reason in *error.
    bool exportToCSV(const QString &path, QString *error);
    // Whether the file at `path` is one the data set keeps: the data file, a document's file or
    // thumbnail, a log file. An export is never written over one.
    bool isFileOfTheDataSet(const QString &path) const;
    // The texts as one CSV line.
    static QString exportTagsAsCSV(const QStringList &tags);
    // Every item's ID, each after a comma.
    QString exportCategoryIDs() const;
    // For each item, its value in the snapshot ("0" when it has none), comma-separated.
    QString exportCategoryValues(const ZRM_ZRLogPtr &log) const;
    // Every item as a flat JSON record of display texts, written atomically.
    bool exportToJSON(const QString &path, QString *error);

    // --- Exchange with the mobile application ----------------------------------------------------

    // The data-set packet sent to the phone on every connection: compact UTF-8 JSON of the items,
    // tags, categories, collections and locations. None when the data set cannot be written as JSON.
    std::optional<QByteArray> generateBonjourSyncPacketForIOS();
    // A new item under the received ID, filled from the message; not added to the data set.
    QV_InventoryItemPtr newItemFromIOS(const class BACKSYNC_InventoryItem &received) const;

    // Which copy of the data set the data file holds: each save takes a copy with a number higher
    // than any before, and this is the number of the newest one written (0: none yet). A change
    // made in memory is in the file once a copy taken after it has been written.
    quint64 lastWrittenGeneration() const { return m_lastWrittenGeneration.load(); }
    // The number the next copy taken to save will have.
    quint64 nextGeneration() const { return m_nextGeneration.load(); }

protected:
    // Puts a decoded data set in place: re-roots documents, fills item lists, sorts snapshots.
    void adoptLoadedModel(ZRM_ModelPtr model);
    void setLoadFailure(const std::optional<QString> &failure);

private:
    ZRM_ModelPtr takeSaveSnapshot(quint64 *generation);
    std::optional<QString> writeDataFile(const QByteArray &bytes, quint64 generation, bool *written);
    // Keeps the data file under a new name beside it ("appdatafile-<label>-<date and time>.json"):
    // a copy, or a link to a file not there is itself moved (`*moved`), so a new data file takes its
    // place instead of being written through it. True with no name kept when there is no file;
    // false with the cause in *cause.
    static bool keepDataFileBeside(const QString &dataFile, const QString &label, QString *kept, bool *moved,
                                   QString *cause);

    QString m_dataFolderOverride;
    mutable QMutex m_stateMutex;   // guards m_loadFailure and the load and restore flags
    std::optional<QString> m_loadFailure;
    bool m_loadInProgress = false;
    bool m_restoreInProgress = false;
    std::vector<std::weak_ptr<const QString>> m_folderWork; // guarded by m_stateMutex
    QRecursiveMutex m_storeLock;
    QRecursiveMutex m_eventsLock;
    QMutex m_writeMutex;
    // The data file as this program last read or wrote it (guarded by m_writeMutex); none before
    // a load.
    std::optional<QString> m_dataFileIdentity;
    std::atomic<quint64> m_lastWrittenGeneration{0};
    std::atomic<quint64> m_nextGeneration{1};
    std::atomic<qsizetype> m_lastSavedSize{0};

    struct ItemIndex
    {
        const ZRM_Model *model = nullptr;
        const void *items = nullptr; // the list's array, which any growth or shrinking replaces
        qsizetype size = -1;
        quint64 stamp = 0; // the list's change stamp: a new one means an item may have come in
        QHash<QString, qsizetype> positions;
    };
    void indexItems(const ZRRecordList<QV_InventoryItem> &items) const;
    mutable QMutex m_itemIndexMutex;
    mutable ItemIndex m_itemIndex;
};
