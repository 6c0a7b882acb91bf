// Backup to a zip archive, restore from one, and the sample data set.

#include "Model/ZRData.h"

#include "Model/ImportModel.h"
#include "Model/ZRClock.h"
#include "Model/ZRJsonMapping.h"
#include "Model/ZRMainThread.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRRegularFiles.h"
#include "Model/ZRRestoreLeftovers.h"
#include "Model/ZRText.h"
#include "Model/ZRWriteFailures.h"
#include "Model/ZRZipArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <future>
#include <limits>
#include <thread>

namespace {

// A restore unpacks into a working folder of this name inside the data folder (the X's made
// random), holding files named by entry number, the files it replaced ("replaced-<n>") and the
// list of its moves.
const QString kStagingPattern = QStringLiteral("/.restore-XXXXXX");
const QString kMovesFileName = QStringLiteral("moves");

bool isRestoreWorkingFolder(const QFileInfo &info)
{
    static const QRegularExpression folderName(QStringLiteral("^\\.restore-[A-Za-z0-9]{6}$"));
    static const QRegularExpression fileName(QStringLiteral("^((replaced-)?[0-9]+|moves(\\..+)?)$"));
    if (!info.isDir() || info.isSymLink() || !folderName.match(info.fileName()).hasMatch())
        return false;
    const QFileInfoList entries = QDir(info.absoluteFilePath())
                                      .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries)
        if (entry.isDir() || !fileName.match(entry.fileName()).hasMatch())
            return false;
    return true;
}

// Working folders that a restore cut short (the program killed) left behind.
QStringList restoreWorkingFolders(const QString &folder)
{
    QStringList found;
    const QFileInfoList candidates =
        QDir(folder).entryInfoList({QStringLiteral(".restore-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : candidates)
        if (isRestoreWorkingFolder(info))
            found << info.absoluteFilePath();
    return found;
}

// What an archive may make us hold: the data set is parsed in memory. Far above any real data set,
// far below what a forged header claims. Files are streamed to disk, of any size a document may
// have (a long film): what a forged entry can unpack is bounded by the reader's inflation limit
// and the archive's size, and a full disk ends the restore with nothing changed.
constexpr qint64 kMaxDataSetBytes = qint64(1) << 30;
constexpr qint64 kMaxFileBytes = std::numeric_limits<qint64>::max();

// Entries never written into the data folder: the data set itself, the data file (the restored
// data set is saved over it instead), the Finder's litter, and names that would leave the folder.
// A name with a NUL is none a file can have: the system would cut it there and write over the
// file of the shorter name, unseen by the checks on the whole one.
bool isRestorableName(const QString &name)
{
    if (name.contains(QChar(0)))
        return false;
    if (name == ZRData::BACKUP_JSON_FILE_NAME() || name == QLatin1String(".DS_Store")
        || name.contains(QLatin1String("__MACOSX/")) || name.startsWith(QLatin1Char('/'))
        || name.endsWith(QLatin1Char('/')))
        return false;
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.contains(QLatin1String("..")))
        return false;
    const QString clean = QDir::cleanPath(name);
    return clean != QLatin1String(".") && clean != ZRData::DATA_FILE_NAME();
}

// Log files belong to the program that wrote them, not to the data set: a restore writes none,
// unless the restored data set names the file as one of its documents.
bool isLogFile(const QString &name)
{
    return name.startsWith(QLatin1String("LOGS/"), Qt::CaseInsensitive)
        || name.endsWith(QLatin1String(".log"), Qt::CaseInsensitive);
}

QSet<QString> documentFileNames(const ZRM_Model &model)
{
    QSet<QString> names;
    auto add = [&names](const QString &path) {
        if (!path.isEmpty())
            names.insert(QFileInfo(path).fileName());
    };
    auto addFiles = [&add](const auto &list) {
        for (const auto &document : list) {
            if (document) {
                add(document->path);
                add(document->thumbnail);
            }
        }
    };
    addFiles(model.documents);
    addFiles(model.documentsArray);
    return names;
}

bool isInside(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

bool renameOver(const QString &from, const QString &to, int *errorNumber = nullptr)
{
    std::error_code code;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), code);
    if (code && errorNumber)
        *errorNumber = code.value();
    return !code;
}

bool existsOrLinks(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Puts back what a restore cut short (the program killed) between its first move and its data
// file's save had moved, from the list of moves it left: the data file is still the one it began
// with, and finds its own files again, those the restore brought gone. True when nothing is left
// to put back, so the working folder may go.
bool undoCutRestore(const QString &folder, const QString &workingFolder)
{
    QFile list(workingFolder + QLatin1Char('/') + kMovesFileName);
    if (!list.open(QIODevice::ReadOnly))
        return true; // cut before its first move
    const QJsonObject journal = QJsonDocument::fromJson(list.readAll()).object();
    list.close();
    // Once its save put a new data file in place, the restore was done.
    if (zrwrite::fileIdentity(folder + QLatin1Char('/') + ZRData::DATA_FILE_NAME()) != journal.value(QLatin1String("dataFile")).toString())
        return true;
    bool whole = true;
    const QJsonArray moves = journal.value(QLatin1String("moves")).toArray();
    for (qsizetype i = moves.size() - 1; i >= 0; --i) {
        const QJsonObject move = moves.at(i).toObject();
        const QString name = move.value(QLatin1String("target")).toString();
        const QString aside = move.value(QLatin1String("aside")).toString();
        if (!isRestorableName(name) || aside.contains(QLatin1Char('/')))
            continue;
        const QString target = folder + QLatin1Char('/') + name;
        if (aside.isEmpty()) {
            if (existsOrLinks(target) && !QFile::remove(target))
                whole = false;
        } else if (existsOrLinks(workingFolder + QLatin1Char('/') + aside)
                   && !renameOver(workingFolder + QLatin1Char('/') + aside, target)) {
            whole = false;
        }
    }
    return whole;
}

} // namespace

bool ZRData::keepDataFileBeside(const QString &dataFile, const QString &label, QString *kept, bool *moved,
                                QString *cause)
{
    const QFileInfo info(dataFile);
    // A link to nothing, and a named pipe or a device where the file belongs, are moved aside as
    // they are: a copy would read a pipe's writer for ever, or a device without end.
    *moved = (!info.exists() && info.isSymLink()) || zrfile::isSpecialFile(dataFile);
    if (!info.exists() && !*moved)
        return true;
    const QString stem = info.absolutePath() + QStringLiteral("/") + info.completeBaseName() + QLatin1Char('-')
        + label + QLatin1Char('-') + ZRClock::now().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    for (int attempt = 1; attempt < 100; ++attempt) {
        const QString name = stem + (attempt > 1 ? QStringLiteral("-%1").arg(attempt) : QString()) + QStringLiteral(".json");
        if (existsOrLinks(name))
            continue;
        QFile source(dataFile);
        errno = 0;
        int errorNumber = 0;
        if (*moved ? renameOver(dataFile, name, &errorNumber) : source.copy(name)) {
            *kept = name;
            return true;
        }
        *cause = *moved ? zrwrite::failureText(name, errorNumber) : zrwrite::failureText(source, name, errno);
        if (!*moved)
            QFile::remove(name);
        return false;
    }
    *cause = QString();
    return false;
}

namespace {

bool holdsADataSet(const QString &archive)
{
    ZRZipReader reader;
    if (!reader.open(archive, nullptr))
        return false;
    for (const ZRZipReader::Entry &entry : reader.entries())
        if (entry.name == ZRData::BACKUP_JSON_FILE_NAME())
            return true;
    return false;
}

// The archive takes the place of the file at its path and leaves itself out: over a file of the
// data folder that is not an earlier backup, that file would be gone, in the folder and in the
// backup. A link there is replaced itself, not what it points to.
std::optional<QString> backupTargetRefusal(const QString &path, const QString &folder)
{
    const QFileInfo target(path);
    if (target.isSymLink() || !target.exists() || target.isDir())
        return std::nullopt;
    const QString parent = QFileInfo(target.absolutePath()).canonicalFilePath();
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (parent.isEmpty() || canonicalFolder.isEmpty() || !isInside(parent, canonicalFolder) || holdsADataSet(path))
        return std::nullopt;
    return zrText("\"%1\" is a file of the data folder, not a backup; choose another name for the backup.")
        .arg(target.fileName());
}

} // namespace

class ZRData::StagedRestore
{
public:
    struct File
    {
        QString staged;
        QString target;
    };

    ZRM_ModelPtr model;
    std::unique_ptr<QTemporaryDir> staging;
    QList<File> files;
    bool applied = false;

    std::optional<QString> apply(ZRData &store);
};

const QString &ZRData::BACKUP_JSON_FILE_NAME()
{
    static const QString name = QStringLiteral("appdata.json");
    return name;
}

std::optional<QString> ZRData::backupToFilePath(const QString &path, QStringList *unreadableFiles)
{
    if (unreadableFiles)
        unreadableFiles->clear();
    // A data set that is not the data file's would be restored from the backup as the inventory.
    if (auto reason = notLoadedReason())
        return reason;
    const QString folder = dataFolder();
    if (auto refusal = backupTargetRefusal(path, folder))
        return refusal;

    // The data set becomes JSON while the files behind it are read and compressed. Records change
    // only on the main thread: called there, this call holds it (and the store's lock, for the
    // helper), so a helper thread may read them meanwhile; called from a worker, the main thread
    // copies the records between its events, as a save does, and the helper reads the copy (at
    // 100,000 items the conversion itself held the window for seconds).
    auto promise = std::make_shared<std::promise<QByteArray>>();
    std::shared_future<QByteArray> json = promise->get_future().share();
    // The documents' file names, ready with the JSON.
    auto documents = std::make_shared<QSet<QString>>();
    auto convert = [this, promise, documents](const ZRM_Model *model) {
        try {
            if (!model)
                throw std::runtime_error(zrText("There is no data set to back up.").toStdString());
            *documents = documentFileNames(*model);
            promise->set_value(dataFileJson(*model));
        } catch (const zrjson::WriteError &e) {
            promise->set_exception(std::make_exception_ptr(std::runtime_error(
                zrText("The data set could not be converted to JSON: %1").arg(QString::fromUtf8(e.what())).toStdString())));
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
    };
    QCoreApplication *app = QCoreApplication::instance();
    std::optional<QMutexLocker<QRecursiveMutex>> heldForHelper;
    std::thread helper;
    if (!app) {
        QMutexLocker locker(&m_storeLock);
        convert(appData.get());
    } else if (QThread::currentThread() == app->thread()) {
        heldForHelper.emplace(&m_storeLock);
        helper = std::thread(convert, appData.get());
    } else {
        ZRM_ModelPtr copy;
        if (zrthread::runOnMainThread([&] {
                QMutexLocker locker(&m_storeLock);
                copy = snapshotForSave();
            }))
            helper = std::thread([convert, copy] { convert(copy.get()); });
        else
            promise->set_exception(std::make_exception_ptr(
                std::runtime_error(zrText("The program quit before the data could be saved.").toStdString())));
    }
    // Whatever happens below, the conversion is over before this call returns.
    const auto finish = qScopeGuard([&] {
        if (helper.joinable())
            helper.join();
        else
            json.wait();
    });

    ZRZipWriter writer(path);
    QString error;
    if (!writer.open(&error) || !writer.addEntry(BACKUP_JSON_FILE_NAME(), json, &error))
        return error;

    // The archive itself may be written inside the data folder; it is not one of the data's files.
    // The data file goes last: it usually equals the data set's entry, whose compressed form it
    // then reuses, and by then the conversion is done.
    const QString targetPath = QFileInfo(path).absoluteFilePath();
    const QString temporaryPath = QFileInfo(writer.temporaryPath()).absoluteFilePath();
    const QString dataFile = QFileInfo(dataFilePath()).absoluteFilePath();
    // One file that cannot be read costs that file, not the backup of all the others.
    QStringList unreadable;
    auto add = [&](const QString &name, const QString &file) {
        QString reason;
        switch (writer.addFile(name, file, &reason)) {
        case ZRZipWriter::AddFile::Added:
            return true;
        case ZRZipWriter::AddFile::Unreadable:
            qWarning("Backup: \"%s\" could not be read: %s", qPrintable(file), qPrintable(reason));
            unreadable << QDir(folder).relativeFilePath(file);
            return true;
        case ZRZipWriter::AddFile::Failed:
            error = reason;
            return false;
        }
        return false;
    };
    bool hasDataFile = false;
    // Earlier backups kept in the data folder are not data: taken in, each backup would hold all
    // the ones before it. Left out unless a document of the data set is such a file.
    QList<std::pair<QString, QString>> earlierBackups;
    // Files of subfolders come after the data folder's own: every entry has its bare name, and a
    // restore takes the first of a name, so a copy of a photo kept in a subfolder must not come
    // before the photo itself.
    QList<std::pair<QString, QString>> inSubfolders;
    // What a restore cut short left behind is no file of the data set.
    const QStringList leftovers = restoreWorkingFolders(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString absolute = it.fileInfo().absoluteFilePath();
        // Nor is an archive that a backup cut short left unfinished.
        if (absolute == targetPath || absolute == temporaryPath || ZRZipWriter::isTemporaryName(it.fileName()))
            continue;
        // Nor a photo or document that a swap cut short left under its working name.
        if (zrwrite::isStagingFileName(it.fileName()))
            continue;
        if (std::any_of(leftovers.cbegin(), leftovers.cend(),
                        [&absolute](const QString &leftover) { return isInside(absolute, leftover); }))
            continue;
        if (absolute == dataFile) {
            hasDataFile = true;
            continue;
        }
        if (it.fileName().endsWith(QLatin1String(".zip"), Qt::CaseInsensitive) && holdsADataSet(file)) {
            earlierBackups.append({it.fileName(), file});
            continue;
        }
        if (QDir(folder).relativeFilePath(file).contains(QLatin1Char('/'))) {
            inSubfolders.append({it.fileName(), file});
            continue;
        }
        if (!add(it.fileName(), file))
            return error;
    }
    for (const auto &[name, file] : std::as_const(inSubfolders))
        if (!add(name, file))
            return error;
    json.wait();
    if (helper.joinable())
        helper.join();
    heldForHelper.reset();
    for (const auto &[name, file] : std::as_const(earlierBackups))
        if (documents->contains(name) && !add(name, file))
            return error;
    if (hasDataFile && !add(QFileInfo(dataFile).fileName(), dataFile))
        return error;
    if (!writer.commit(&error))
        return error;
    if (unreadableFiles)
        *unreadableFiles = unreadable;
    return std::nullopt;
}

std::shared_ptr<ZRData::StagedRestore> ZRData::stageRestore(const QString &path, QString *error) const
{
    QString reason;
    auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        qWarning("Restore of %s failed: %s", qPrintable(path), qPrintable(text));
        return nullptr;
    };

    const QString folder = dataFolder();
    ZRZipReader reader;
    if (!reader.open(path, &reason))
        return fail(reason);
    const QList<ZRZipReader::Entry> &entries = reader.entries();

    // The data set first: nothing is unpacked from an archive whose data set does not decode.
    // Entries are looked up by name, so the first of a name is the one restored.
    qsizetype jsonIndex = -1;
    for (qsizetype i = 0; i < entries.size() && jsonIndex < 0; ++i)
        if (entries.at(i).name == BACKUP_JSON_FILE_NAME())
            jsonIndex = i;
    // Any zip can be chosen (an export, photos zipped by hand): the message says which file and why.
    if (jsonIndex < 0)
        return fail(zrText("Unable to restore selected file! \"%1\" is not a backup: it holds no \"%2\" at its top level.")
                        .arg(QFileInfo(path).fileName(), BACKUP_JSON_FILE_NAME()));
    QByteArray json;
    if (!reader.extract(int(jsonIndex), &json, kMaxDataSetBytes, &reason))
        return fail(reason);
    // Handed over, not shared: the reader parses in place, and a shared buffer would be copied.
    ImportModel importer;
    ZRM_ModelPtr model = importer.openFromData(std::move(json), &reason);
    if (!model)
        return fail(reason.isEmpty() ? QStringLiteral("Error opening data file.") : reason);

    zrrestore::settleCutRestores(folder);

    auto staged = std::make_shared<StagedRestore>();
    staged->model = model;
    // Inside the data folder, so the files later move in by rename, on the same file system.
    errno = 0;
    staged->staging = std::make_unique<QTemporaryDir>(folder + kStagingPattern);
    // A cause is worded for the folder the working folder was to be made in: the data folder.
    if (!staged->staging->isValid())
        return fail(zrwrite::causeFirst(errno ? zrwrite::failureText(folder + kStagingPattern, errno)
                                              : staged->staging->errorString(),
                                        zrText("The data folder cannot take the restored files.")));

    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    QSet<QString> taken;
    const QSet<QString> documentFiles = documentFileNames(*model);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const ZRZipReader::Entry &entry = entries.at(i);
        if (i == jsonIndex || entry.isDirectory || !isRestorableName(entry.name))
            continue;
        if (isLogFile(entry.name) && !documentFiles.contains(entry.name))
            continue;
        const QString relative = QDir::cleanPath(entry.name);
        if (taken.contains(relative))
            continue;
        const QString target = folder + QLatin1Char('/') + relative;
        const QFileInfo parent(QFileInfo(target).absolutePath());
        if (!parent.isDir())
            return fail(zrText("\"%1\" cannot be restored: the data folder has no folder \"%2\".")
                            .arg(entry.name, QFileInfo(relative).path()));
        // A linked subfolder must not carry a file out of the data folder.
        if (!isInside(parent.canonicalFilePath(), canonicalFolder))
            continue;
        if (QFileInfo(target).isDir() && !QFileInfo(target).isSymLink())
            return fail(zrText("\"%1\" cannot be restored: a folder of that name is in the data folder.").arg(entry.name));

        const QString stagedPath = staged->staging->filePath(QString::number(i));
        QFile out(stagedPath);
        auto cannotWrite = [&] {
            return fail(zrwrite::causeFirst(zrwrite::failureText(out, stagedPath, errno),
                                            zrText("\"%1\" cannot be restored.").arg(entry.name)));
        };
        errno = 0;
        if (!out.open(QIODevice::WriteOnly))
            return cannotWrite();
        if (!reader.extract(int(i), &out, kMaxFileBytes, &reason))
            return fail(reason);
        errno = 0;
        if (!out.flush())
            return cannotWrite();
        out.close();
        if (out.error() != QFileDevice::NoError)
            return cannotWrite();
        staged->files.append({stagedPath, target});
        taken.insert(relative);
    }
    return staged;
}

std::optional<QString> ZRData::StagedRestore::apply(ZRData &store)
{
    if (applied || !staging)
        return zrText("This restore has already been carried out.");
    QMutexLocker locker(&store.m_storeLock);

    // Each file replaced goes aside into the staging folder first, so a failure can put it back.
    struct Move
    {
        QString staged;
        QString target;
        QString aside;  // empty when no file was there
    };
    // The moves are listed there before the first one, so that a restore cut short before its
    // data file is saved (the program killed) is undone at the next load.
    QList<Move> planned;
    QJsonArray listed;
    const QDir folder(store.dataFolder());
    int counter = 0;
    for (const File &file : files) {
        Move move{file.staged, file.target, QString()};
        if (existsOrLinks(file.target))
            move.aside = staging->filePath(QStringLiteral("replaced-%1").arg(counter++));
        planned.append(move);
        listed.append(QJsonObject{{QStringLiteral("target"), folder.relativeFilePath(file.target)},
                                  {QStringLiteral("aside"), move.aside.isEmpty() ? QString() : QFileInfo(move.aside).fileName()}});
    }
    const QJsonObject journal{{QStringLiteral("dataFile"), zrwrite::fileIdentity(store.dataFilePath())},
                              {QStringLiteral("moves"), listed}};
    if (auto failure = zrwrite::writeWhole(staging->filePath(kMovesFileName), QJsonDocument(journal).toJson(QJsonDocument::Compact)))
        return zrwrite::causeFirst(*failure, zrText("The data folder cannot take the restored files."));

    QList<Move> moves;
    auto rollBack = [&] {
        for (auto it = moves.crbegin(); it != moves.crend(); ++it) {
            renameOver(it->target, it->staged);
            if (!it->aside.isEmpty())
                renameOver(it->aside, it->target);
        }
    };
    for (const Move &move : std::as_const(planned)) {
        if (!move.aside.isEmpty()) {
            int errorNumber = 0;
            if (!renameOver(move.target, move.aside, &errorNumber)) {
                rollBack();
                return zrwrite::causeFirst(zrwrite::failureText(move.target, errorNumber),
                                           zrText("\"%1\" in the data folder cannot be replaced.").arg(QFileInfo(move.target).fileName()));
            }
        }
        int errorNumber = 0;
        if (!renameOver(move.staged, move.target, &errorNumber)) {
            if (!move.aside.isEmpty())
                renameOver(move.aside, move.target);
            rollBack();
            return zrwrite::causeFirst(zrwrite::failureText(move.target, errorNumber),
                                       zrText("\"%1\" cannot be moved into the data folder.").arg(QFileInfo(move.target).fileName()));
        }
        moves.append(move);
    }

    const ZRM_ModelPtr previousData = store.appData;
    const ZRRecordList<ZRM_ZRLog> previousChart = store.chartZrLogArray;
    const std::optional<QString> previousFailure = store.loadFailure();
    // A data file that could not be read may still be mended by hand: the restored data set
    // does not take its place before it is kept beside it.
    QString keptUnreadable;
    bool movedUnreadable = false;
    if (previousFailure) {
        QString cause;
        if (!keepDataFileBeside(store.dataFilePath(), QStringLiteral("unreadable"), &keptUnreadable, &movedUnreadable, &cause)) {
            rollBack();
            return zrwrite::causeFirst(cause, zrText("The data file that could not be read cannot be kept beside the restored one."));
        }
    }
    // Files of the old data set's deletes that no save has written yet: the new data set drops
    // them, but a failed restore keeps the old one, whose next save must still clear them.
    const QStringList previousFilesToRemove = store.filesToRemove();
    store.adoptLoadedModel(model);
    store.setLoadFailure(std::nullopt);
    if (auto failure = store.saveData(false)) {
        store.appData = previousData;
        store.chartZrLogArray = previousChart;
        store.setLoadFailure(previousFailure);
        store.keepFilesToRemove(previousFilesToRemove);
        if (movedUnreadable)
            renameOver(keptUnreadable, store.dataFilePath());
        else if (!keptUnreadable.isEmpty())
            QFile::remove(keptUnreadable);
        rollBack();
        return failure;
    }
    if (!keptUnreadable.isEmpty())
        qWarning("The data file that could not be read is kept as %s", qPrintable(keptUnreadable));
    applied = true;
    return std::nullopt;
}

void zrrestore::settleCutRestores(const QString &folder)
{
    for (const QString &leftover : restoreWorkingFolders(folder)) {
        if (!undoCutRestore(folder, leftover))
            qWarning("Restore: the files a cut restore replaced could not all be put back; they stay in %s", qPrintable(leftover));
        // Otherwise it holds nothing the data set uses.
        else if (!QDir(leftover).removeRecursively())
            qWarning("Restore: the working folder %s left by an earlier restore could not be removed", qPrintable(leftover));
    }
}

void zrrestore::putBackCutSwaps(const QString &folder, const ZRM_Model &model)
{
    // Such a name is left only by a kill, so nearly always this listing is all the work.
    const QFileInfoList hidden = QDir(folder).entryInfoList({QStringLiteral(".*.part")},
                                                            QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    QHash<QString, QFileInfo> oldest;
    for (const QFileInfo &info : hidden) {
        const QString name = zrwrite::stagedFileName(info.fileName());
        if (name.isEmpty())
            continue;
        const auto found = oldest.constFind(name);
        if (found == oldest.cend() || info.lastModified() < found->lastModified())
            oldest.insert(name, info);
    }
    if (oldest.isEmpty())
        return;
    const QSet<QString> named = documentFileNames(model);
    bool putBack = false;
    for (auto it = oldest.cbegin(); it != oldest.cend(); ++it) {
        const QString target = folder + QLatin1Char('/') + it.key();
        if (!named.contains(it.key()) || existsOrLinks(target))
            continue;
        int errorNumber = 0;
        if (renameOver(it->absoluteFilePath(), target, &errorNumber))
            putBack = true;
        else
            qWarning("%s could not be put back under its name: %s", qPrintable(it->absoluteFilePath()),
                     qPrintable(zrwrite::failureText(target, errorNumber)));
    }
    if (putBack)
        zrwrite::syncToDisk(folder);
}

std::optional<QString> ZRData::finishRestore(const std::shared_ptr<StagedRestore> &staged)
{
    if (!staged)
        return QStringLiteral("Unable to restore selected file!");
    std::optional<QString> result;
    if (!zrthread::runOnMainThread([&] {
            // Work filling the data folder would record its files in the data set this replaces
            // (or lose them with it); on the main thread no such work starts meanwhile.
            if ((result = folderWorkRefusal()))
                return;
            if (m_beforeDataSetReplaced)
                m_beforeDataSetReplaced();
            result = staged->apply(*this);
        }))
        result = QStringLiteral("The program quit before the restore could be finished.");
    // The staging folder goes now, with the files that were replaced.
    staged->staging.reset();
    if (result)
        qWarning("Restore failed: %s", qPrintable(*result));
    return result;
}

void ZRData::setBeforeDataSetReplaced(std::function<void()> callback)
{
    m_beforeDataSetReplaced = std::move(callback);
}

std::optional<QString> ZRData::restoreFromFilePath(const QString &path)
{
    QString error;
    auto staged = stageRestore(path, &error);
    if (!staged)
        return error;
    return finishRestore(staged);
}

QString ZRData::trialDataPath()
{
    return QStringLiteral(":/trial_dataset.zip");
}

std::optional<QString> ZRData::getTrialApplicationData()
{
    // The resource lives in this static library; a program that links it must register it.
    Q_INIT_RESOURCE(kavlo_model);
    const QString path = trialDataPath();
    std::optional<QString> failure;
    if (!QFile::exists(path)) {
        failure = QStringLiteral("The sample data set is missing from the resources.");
        qWarning("%s", qPrintable(*failure));
    } else if ((failure = restoreFromFilePath(path))) {
        qWarning("The sample data set could not be restored: %s", qPrintable(*failure));
    }
    ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
    return failure;
}
