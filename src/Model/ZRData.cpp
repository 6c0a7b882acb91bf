#include "Model/ZRData.h"

#include "Model/ImportModel.h"
#include "Model/ZRMainThread.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRRecordSchemas.h"
#include "Model/ZRRestoreLeftovers.h"
#include "Model/ZRText.h"
#include "Model/ZRUserFolders.h"
#include "Model/ZRWriteFailures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QThread>
#include <QUuid>

#include <algorithm>

namespace {

const QString kDataFolderName = QStringLiteral("kavlo");
const QString kSelectedTagsKey = QStringLiteral("ZRFilterIDArrayKey");

QString applicationVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral(KAVLO_VERSION) : version;
}

double timestampOf(const ZRM_ZRLogPtr &log)
{
    // A snapshot without TS sorts as the smallest.
    return log && !log->TS.isNull() ? log->TS.toDouble() : -std::numeric_limits<double>::infinity();
}

// The link on the way to `folder` (the folder itself or one above it) that points to nothing,
// or an empty text when there is none.
QString missingLinkAbove(const QString &folder)
{
    for (QFileInfo step(folder); !step.exists(); step = QFileInfo(step.absolutePath())) {
        if (step.isSymLink())
            return step.absoluteFilePath();
        if (step.isRoot() || step.absolutePath() == step.absoluteFilePath())
            break;
    }
    return QString();
}

} // namespace

ZRData &ZRData::shared()
{
    static ZRData store;
    return store;
}

ZRData::ZRData(const QString &dataFolder) : m_dataFolderOverride(dataFolder)
{
    startDate = QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::LocalTime);
    QSettings settings;
    if (settings.contains(kSelectedTagsKey))
        selectedTagIDs = settings.value(kSelectedTagsKey).toStringList();
    setUpTagColorsAndCurrencies();
}

ZRData::~ZRData() = default;

QString ZRData::GetUUID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString ZRData::dataFolder() const
{
    const QString folder = m_dataFolderOverride.isEmpty()
        ? zrfolders::documentsFolder() + QLatin1Char('/') + kDataFolderName
        : m_dataFolderOverride;
    // Parents are made too: a new account may have no Documents folder yet. A failure here
    // shows up as the failed write that follows.
    if (!QFileInfo::exists(folder))
        QDir().mkpath(folder);
    return folder;
}

const QString &ZRData::DATA_FILE_NAME()
{
    static const QString name = QStringLiteral("appdatafile.json");
    return name;
}

QString ZRData::dataFilePath() const
{
    return dataFolder() + QLatin1Char('/') + DATA_FILE_NAME();
}

std::optional<QString> ZRData::loadFailure() const
{
    QMutexLocker locker(&m_stateMutex);
    return m_loadFailure;
}

void ZRData::setLoadFailure(const std::optional<QString> &failure)
{
    QMutexLocker locker(&m_stateMutex);
    m_loadFailure = failure;
}

std::optional<QString> ZRData::notLoadedReason() const
{
    if (loadInProgress())
        return QStringLiteral("The data file is still being loaded.");
    if (const std::optional<QString> failure = loadFailure())
        return zrText("The data file could not be read: %1").arg(*failure);
    return std::nullopt;
}

std::optional<QString> ZRData::getApplicationData()
{
    return adoptDecodedData(decodeDataFile());
}

ZRData::DecodedData ZRData::decodeDataFile(std::atomic<int> *progress) const
{
    DecodedData decoded;
    zrrestore::settleCutRestores(dataFolder());
    const QString path = dataFilePath();
    decoded.fileIdentity = zrwrite::fileIdentity(path);
    const QFileInfo file(path);
    if (!file.exists()) {
        // A link to a file that is not there (a drive or a synced folder not yet mounted) is no
        // fresh start: the inventory is elsewhere, and a data set saved here would hide it.
        // The same holds for a data folder (or a Documents folder) that is such a link.
        if (file.isSymLink())
            decoded.failure = zrText("The data file is a link to \"%1\", which cannot be found.")
                                  .arg(QDir::toNativeSeparators(file.symLinkTarget()));
        else if (const QString link = missingLinkAbove(file.absolutePath()); !link.isEmpty())
            decoded.failure = zrText("The data folder cannot be found: \"%1\" is a link to \"%2\", which is not "
                                     "there. Connect the drive or the folder it points to, then start Kavlo again.")
                                  .arg(QDir::toNativeSeparators(link),
                                       QDir::toNativeSeparators(QFileInfo(link).symLinkTarget()));
        else
            decoded.noFile = true;
        return decoded;
    }
    // The reader's own words for it ("file to open is a directory") say neither which nor what.
    if (file.isDir()) {
        decoded.failure = zrText("\"%1\" is a folder, not a file.").arg(QDir::toNativeSeparators(path));
        return decoded;
    }
    ImportModel reader;
    decoded.model = reader.open(path, &decoded.failure, progress);
    if (decoded.model)
        zrrestore::putBackCutSwaps(dataFolder(), *decoded.model);
    if (!decoded.model && decoded.failure.isEmpty())
        decoded.failure = QStringLiteral("Error opening data file.");
    return decoded;
}

void ZRData::setLoadInProgress(bool loading)
{
    QMutexLocker locker(&m_stateMutex);
    m_loadInProgress = loading;
}

bool ZRData::loadInProgress() const
{
    QMutexLocker locker(&m_stateMutex);
    return m_loadInProgress;
}

void ZRData::setRestoreInProgress(bool restoring)
{
    QMutexLocker locker(&m_stateMutex);
    m_restoreInProgress = restoring;
}

bool ZRData::restoreInProgress() const
{
    QMutexLocker locker(&m_stateMutex);
    return m_restoreInProgress;
}

ZRData::FolderWorkToken ZRData::beginFolderWork(const QString &what)
{
    auto token = std::make_shared<const QString>(what);
    QMutexLocker locker(&m_stateMutex);
    std::erase_if(m_folderWork, [](const std::weak_ptr<const QString> &work) { return work.expired(); });
    m_folderWork.push_back(token);
    return token;
}

std::optional<QString> ZRData::folderWorkRefusal() const
{
    QMutexLocker locker(&m_stateMutex);
    for (const std::weak_ptr<const QString> &work : m_folderWork)
        if (const FolderWorkToken running = work.lock())
            return zrText("%1 is still adding files to the data folder. Try again once it has finished.")
                .arg(*running);
    return std::nullopt;
}

std::optional<QString> ZRData::adoptDecodedData(DecodedData decoded)
{
    {
        QMutexLocker locker(&m_writeMutex);
        m_dataFileIdentity = decoded.fileIdentity;
    }
    if (decoded.noFile) {
        auto model = ZRM_Model::newDataSet(applicationVersion());
        {
            QMutexLocker locker(&m_storeLock);
            appData = model;
            chartZrLogArray = ZRRecordList<ZRM_ZRLog>::emptyList();
        }
        setLoadFailure(std::nullopt);
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        return std::nullopt;
    }

    if (!decoded.model) {
        {
            QMutexLocker locker(&m_storeLock);
            appData = std::make_shared<ZRM_Model>();
            chartZrLogArray = ZRRecordList<ZRM_ZRLog>();
        }
        setLoadFailure(decoded.failure);
        return decoded.failure;
    }
    adoptLoadedModel(std::move(decoded.model));
    setLoadFailure(std::nullopt);
    ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
    return std::nullopt;
}

void ZRData::adoptLoadedModel(ZRM_ModelPtr model)
{
    QMutexLocker locker(&m_storeLock);
    const QString folder = dataFolder();
    // A data set moved from elsewhere still finds its files: every document path and thumbnail
    // points into this data folder, each re-rooted on its own so none keeps a foreign path.
    auto reroot = [&folder](QString &path) {
        if (path.isEmpty())
            return;
        // A path already right in this folder (as every path is, but for a moved data set) is
        // what the rewrite would make: it is kept as it is, with no text made for it.
        const qsizetype nameStart = folder.size() + 1;
        if (path.size() > nameStart && path.at(folder.size()) == QLatin1Char('/') && path.startsWith(folder)
            && path.indexOf(QLatin1Char('/'), nameStart) < 0)
            return;
        path = folder + QLatin1Char('/') + QFileInfo(path).fileName();
    };
    for (const auto &document : model->documents) {
        reroot(document->path);
        reroot(document->thumbnail);
    }
    for (const auto &item : model->assetscat) {
        item->tags.makePresent();
        item->documentList.makePresent();
    }
    // A record read without an ID (a file written by hand or by another program) could be named
    // by no other record: a tag, room or document chosen for it, or its editor looking for it
    // again, would find nothing. It gets the ID it would have had from the start.
    auto giveIDs = [](const auto &...lists) {
        auto give = [](const auto &list) {
            for (const auto &record : list)
                if (record->ID.isNull())
                    record->ID = GetUUID();
        };
        (give(lists), ...);
    };
    giveIDs(model->assetscat, model->tags, model->rooms, model->collections, model->locationsArray,
            model->documentsArray, model->journal, model->events, model->documents, model->contacts, model->loans,
            model->trips, model->packing);
    model->locationsArray.makePresent();
    model->documentsArray.makePresent();
    // Files waiting for the old data set's save are no business of the new one.
    {
        QMutexLocker files(&m_filesMutex);
        m_filesToRemove.clear();
    }
    appData = model;
    sortZRArray(appData->zrLogArray);
}

QByteArray ZRData::serializeAppData() const
{
    return appData ? dataFileJson(*appData) : QByteArray();
}

QByteArray ZRData::dataFileJson(const ZRM_Model &model) const
{
    // Room for the last save's size and some growth, so the buffer is not grown as it fills.
    return zrjson::toJson(model, m_lastSavedSize.load(std::memory_order_relaxed) + (64 << 10));
}

ZRM_ModelPtr ZRData::snapshotForSave() const
{
    if (!appData)
        return nullptr;
    auto copy = std::make_shared<ZRM_Model>(*appData);
    zrjson::schemaOf<ZRM_Model>().copyListedRecords(*copy);
    return copy;
}

ZRM_ModelPtr ZRData::takeSaveSnapshot(quint64 *generation)
{
    QMutexLocker locker(&m_storeLock);
    *generation = m_nextGeneration++;
    ZRM_ModelPtr snapshot = snapshotForSave();
    if (appData)
        sortZRArray(appData->zrLogArray);
    return snapshot;
}

std::optional<QString> ZRData::writeDataFile(const QByteArray &bytes, quint64 generation, bool *written)
{
    QMutexLocker locker(&m_writeMutex);
    *written = false;
    // Saves may finish out of order; a newer data set on disk is never replaced by an older one.
    if (generation <= m_lastWrittenGeneration)
        return std::nullopt;
    // A data file another program put in place since this one read or wrote it (a sync tool
    // bringing another computer's changes) is kept beside the new one, not written over.
    const QString path = dataFilePath();
    if (m_dataFileIdentity && zrwrite::fileIdentity(path) != *m_dataFileIdentity) {
        QString kept;
        bool moved = false;
        QString cause;
        if (!keepDataFileBeside(path, QStringLiteral("changed-elsewhere"), &kept, &moved, &cause))
            return zrwrite::causeFirst(cause, zrText("Another program changed the data file, and its version cannot be kept beside this one."));
        if (!kept.isEmpty())
            qWarning("Another program changed the data file; its version is kept as %s", qPrintable(kept));
    }
    if (std::optional<QString> failure = zrwrite::writeWhole(path, bytes))
        return failure;
    m_dataFileIdentity = zrwrite::fileIdentity(path);
    m_lastWrittenGeneration = generation;
    *written = true;
    return std::nullopt;
}

std::optional<QString> ZRData::saveData(bool notify)
{
    dataFolder();
    if (auto reason = notLoadedReason())
        return reason;
    if (!appData)
        return QStringLiteral("There is no data set to save.");

    ZRM_ModelPtr snapshot;
    quint64 generation = 0;
    bool written = false;
    // Files of records deleted before this data set was made: no longer named once it is written.
    QStringList files;
    // The copy is taken on the main thread, where records change: a save started on a worker
    // never sees a half-made change.
    const bool copied = zrthread::runOnMainThread([&] {
        snapshot = takeSaveSnapshot(&generation);
        files = takeFilesToRemove();
    });
    if (!copied)
        return QStringLiteral("The program quit before the data could be saved.");
    if (!snapshot) {
        keepFilesToRemove(files);
        return QStringLiteral("There is no data set to save.");
    }
    // Turned into bytes on this thread, off the copy.
    QByteArray bytes;
    try {
        bytes = dataFileJson(*snapshot);
    } catch (const std::exception &e) {
        keepFilesToRemove(files);
        return QString::fromUtf8(e.what());
    }
    snapshot.reset();
    m_lastSavedSize.store(bytes.size(), std::memory_order_relaxed);
    if (auto writeFailure = writeDataFile(bytes, generation, &written)) {
        keepFilesToRemove(files);
        return writeFailure;
    }
    // A newer data set was written first, or the program is quitting: the next save checks these
    // files against its own.
    if (!written || !zrthread::runOnMainThread([&] { removeFiles(files); }))
        keepFilesToRemove(files);
    if (notify)
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
    return std::nullopt;
}

void ZRData::sortZRArray(const ZRRecordList<ZRM_ZRLog> &logs)
{
    // An absent list stays absent: the data file keeps "zr_logs" out, as it does other lists.
    ZRRecordList<ZRM_ZRLog> ascending = logs;
    std::stable_sort(ascending.begin(), ascending.end(),
                     [](const ZRM_ZRLogPtr &a, const ZRM_ZRLogPtr &b) { return timestampOf(a) < timestampOf(b); });
    ZRRecordList<ZRM_ZRLog> descending = logs;
    std::stable_sort(descending.begin(), descending.end(),
                     [](const ZRM_ZRLogPtr &a, const ZRM_ZRLogPtr &b) { return timestampOf(a) > timestampOf(b); });
    QMutexLocker locker(&m_storeLock);
    if (appData)
        appData->zrLogArray = descending;
    chartZrLogArray = ascending;
}

void ZRData::addTestValues()
{
    if (!appData)
        return;
    for (const auto &log : appData->zrLogArray) {
        double sum = 0;
        for (const auto &value : log->assetLogs)
            sum += value->value.toDouble();
        log->assets = sum;
        log->zr = sum;
        log->liabilities = 0;
    }
    saveData(true);
}
