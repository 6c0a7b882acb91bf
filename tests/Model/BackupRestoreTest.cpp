// Backup to a zip archive, restore from one (crafted and damaged archives included), sample data.

#include "EndsWithin.h"
#include "FileSizeLimit.h"
#include "Model/ImportModel.h"
#include "Model/ZRClock.h"
#include "Model/ZRRecordSchemas.h"
#include "Model/ZRWriteFailures.h"
#include "Model/ZRZipArchive.h"
#include "PostRecorder.h"
#include "SpecialFiles.h"
#include "StoreFixture.h"
#include "SyncedToDisk.h"
#include "TestSupport.h"

#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Files = QMap<QString, QByteArray>;

// Every file and folder under `root` (hidden ones too), by relative path; folders map to "<dir>".
Files snapshot(const QString &root, const QString &skip = QString())
{
    Files files;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!skip.isEmpty() && (path == skip || path.startsWith(skip + '/')))
            continue;
        QFile file(path);
        files.insert(QDir(root).relativeFilePath(path),
                     it.fileInfo().isDir() ? QByteArray("<dir>") : (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>")));
    }
    return files;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

struct Entry
{
    QString name;
    QByteArray bytes;
};

void makeArchive(const QString &path, const QList<Entry> &entries)
{
    ZRZipWriter writer(path);
    QString error;
    ASSERT_TRUE(writer.open(&error)) << error.toStdString();
    for (const Entry &entry : entries)
        ASSERT_TRUE(writer.addEntry(entry.name, entry.bytes, &error)) << error.toStdString();
    ASSERT_TRUE(writer.commit(&error)) << error.toStdString();
}

QStringList entryNames(const QString &archive)
{
    ZRZipReader reader;
    QString error;
    if (!reader.open(archive, &error))
        return {QStringLiteral("<error: %1>").arg(error)};
    QStringList names;
    for (const auto &entry : reader.entries())
        names << entry.name;
    return names;
}

QByteArray entryBytes(const QString &archive, const QString &name)
{
    ZRZipReader reader;
    QString error;
    if (!reader.open(archive, &error))
        return {};
    for (int i = 0; i < reader.entries().size(); ++i) {
        QByteArray bytes;
        if (reader.entries().at(i).name == name && reader.extract(i, &bytes, 1 << 30, &error))
            return bytes;
    }
    return {};
}

// The little-endian number of `width` bytes at `at` in a zip archive's bytes.
quint64 littleEndianAt(const QByteArray &bytes, qsizetype at, int width)
{
    quint64 value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | quint8(bytes[at + i]);
    return value;
}

void putLittleEndian(QByteArray &bytes, qsizetype at, quint64 value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xff);
}

// The numbers of an archive being edited, read and written in place.
struct ArchiveNumbers
{
    QByteArray &archive;
    quint64 get(qsizetype at, int width) const { return littleEndianAt(archive, at, width); }
    void put(qsizetype at, quint64 value, int width) { putLittleEndian(archive, at, value, width); }
};

// Rewrites a little-endian field of `width` bytes that both the local and the central header
// hold for entry `name`, at the given offsets from each header's start.
QByteArray withHeaderField(QByteArray archive, const QByteArray &name, int localAt, int centralAt, quint32 value,
                           int width)
{
    ArchiveNumbers zip{archive};
    auto patch = [&](const char *signature, int nameLengthAt, int nameAt, int fieldAt) {
        bool found = false;
        for (qsizetype at = 0; (at = archive.indexOf(signature, at)) >= 0; at += 4) {
            if (archive.mid(at + nameAt, qsizetype(zip.get(at + nameLengthAt, 2))) != name)
                continue;
            zip.put(at + fieldAt, value, width);
            found = true;
        }
        return found;
    };
    if (!patch("PK\x03\x04", 26, 30, localAt) || !patch("PK\x01\x02", 28, 46, centralAt))
        return {};
    return archive;
}

// The uncompressed size the headers state for entry `name`.
QByteArray withStatedSize(const QByteArray &archive, const QByteArray &name, quint32 size)
{
    return withHeaderField(archive, name, 22, 24, size, 4);
}

// Each central header states its sizes and its local header's place in a zip64 field, as it does
// for a file of 4 GB or more, or one lying 4 GB or more into a larger archive.
QByteArray withZip64CentralFields(QByteArray archive)
{
    ArchiveNumbers zip{archive};
    int added = 0;
    for (qsizetype at = 0; (at = archive.indexOf("PK\x01\x02", at)) >= 0; at += 4) {
        const qsizetype fieldAt = at + 46 + qsizetype(zip.get(at + 28, 2)) + qsizetype(zip.get(at + 30, 2));
        QByteArray zip64(28, '\0');
        zip64[0] = 1; // the zip64 field: uncompressed size, compressed size, local header's place
        zip64[2] = 24;
        archive.insert(fieldAt, zip64);
        zip.put(fieldAt + 4, zip.get(at + 24, 4), 8);
        zip.put(fieldAt + 12, zip.get(at + 20, 4), 8);
        zip.put(fieldAt + 20, zip.get(at + 42, 4), 8);
        for (int field : {20, 24, 42})
            zip.put(at + field, 0xFFFFFFFFu, 4);
        zip.put(at + 30, zip.get(at + 30, 2) + 28, 2);
        added += 28;
    }
    const qsizetype end = archive.lastIndexOf("PK\x05\x06");
    zip.put(end + 12, zip.get(end + 12, 4) + quint64(added), 4);
    return archive;
}

// Where the central header of entry `name` starts, or -1.
qsizetype centralHeaderOf(const QByteArray &archive, const QByteArray &name)
{
    for (qsizetype at = 0; (at = archive.indexOf("PK\x01\x02", at)) >= 0; at += 4)
        if (archive.mid(at + 46, qsizetype(littleEndianAt(archive, at + 28, 2))) == name)
            return at;
    return -1;
}

// The central directory states `size` as both sizes of entry `name`, in a zip64 field as for a
// file of more than 4 GB; the entry's own bytes stay as they are.
QByteArray withZip64StatedSizes(QByteArray archive, const QByteArray &name, quint64 size)
{
    ArchiveNumbers zip{archive};
    const qsizetype at = centralHeaderOf(archive, name);
    if (at < 0)
        return {};
    const qsizetype fieldAt = at + 46 + name.size() + qsizetype(zip.get(at + 30, 2));
    QByteArray zip64(20, '\0');
    zip64[0] = 1; // the zip64 field: uncompressed and compressed size
    zip64[2] = 16;
    archive.insert(fieldAt, zip64);
    zip.put(fieldAt + 4, size, 8);
    zip.put(fieldAt + 12, size, 8);
    zip.put(at + 20, 0xFFFFFFFFu, 4);
    zip.put(at + 24, 0xFFFFFFFFu, 4);
    zip.put(at + 30, zip.get(at + 30, 2) + 20, 2);
    const qsizetype end = archive.lastIndexOf("PK\x05\x06");
    zip.put(end + 12, zip.get(end + 12, 4) + 20, 4);
    return archive;
}

// The compression method the headers state for entry `name`.
QByteArray withMethod(const QByteArray &archive, const QByteArray &name, quint16 method)
{
    return withHeaderField(archive, name, 8, 10, method, 2);
}

// Entry `from` renamed to `to` of the same length in both its headers (how an archive made
// elsewhere carries a name that cannot be given to the writer, such as one holding a NUL).
QByteArray withEntryRenamed(QByteArray archive, const QByteArray &from, const QByteArray &to)
{
    if (from.size() != to.size() || archive.count(from) != 2)
        return {};
    return archive.replace(from, to);
}

// `copies` more central headers for entry `name`, named `name` with a two-digit number in place of
// its last two characters, all pointing at its one packed run: a few bytes that unpack many times.
QByteArray withNamesSharingTheBytesOf(QByteArray archive, const QByteArray &name, int copies)
{
    ArchiveNumbers zip{archive};
    const qsizetype at = centralHeaderOf(archive, name);
    if (at < 0)
        return {};
    const qsizetype nameLength = name.size();
    const QByteArray header = archive.mid(at, 46 + nameLength + qsizetype(zip.get(at + 30, 2)) + qsizetype(zip.get(at + 32, 2)));
    const qsizetype end = archive.lastIndexOf("PK\x05\x06");
    QByteArray added;
    for (int i = 1; i <= copies; ++i) {
        QByteArray copy = header;
        copy.replace(46 + nameLength - 2, 2, QByteArray::number(i).rightJustified(2, '0'));
        added += copy;
    }
    archive.insert(end, added);
    const qsizetype newEnd = end + added.size();
    zip.put(newEnd + 8, zip.get(newEnd + 8, 2) + quint64(copies), 2);
    zip.put(newEnd + 10, zip.get(newEnd + 10, 2) + quint64(copies), 2);
    zip.put(newEnd + 12, zip.get(newEnd + 12, 4) + quint64(added.size()), 4);
    return archive;
}

ZRM_ModelPtr sampleModel(const QString &documentFolder)
{
    auto model = ZRM_Model::newDataSet(QStringLiteral("1.0.0"));
    auto item = std::make_shared<QV_InventoryItem>();
    item->ID = QStringLiteral("ITEM-1");
    item->Name = QStringLiteral("Grandfather clock");
    item->purchasePrice = 1200;
    item->tags.makePresent();
    item->documentList = {QStringLiteral("DOC-1")};
    model->assetscat.append(item);
    auto document = std::make_shared<ZRM_InventoryDocument>();
    document->ID = QStringLiteral("DOC-1");
    document->itemID = item->ID;
    document->path = documentFolder + QStringLiteral("/DOC-1.jpg");
    document->thumbnail = documentFolder + QStringLiteral("/DOC-1_t.jpg");
    model->documents.append(document);
    for (int month : {1, 3, 2}) {
        auto log = std::make_shared<ZRM_ZRLog>();
        log->year = 2024;
        log->month = month;
        log->TS = 45000 + month * 30;
        model->zrLogArray.append(log);
    }
    return model;
}

class BackupFixture : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        loadFresh();
    }
    void TearDown() override { ZRClock::reset(); }

    // A data set with one item and its photo, saved, plus a log file in a subfolder.
    void fillDataFolder()
    {
        store->appData = sampleModel(folder);
        store->sortZRArray(store->appData->zrLogArray);
        writeFile(folder + "/DOC-1.jpg", "photo bytes");
        writeFile(folder + "/DOC-1_t.jpg", "thumbnail bytes");
        writeFile(folder + "/LOGS/kavlo.log", "log line\n");
        writeFile(folder + "/.hidden", "hidden");
        ASSERT_FALSE(store->saveData(false).has_value());
    }

    QString archive() const { return m_root.path() + "/backup.zip"; }
    QString outside() const { return m_root.path(); }
};

} // namespace

TEST_F(BackupFixture, BackupHoldsTheDataSetFirstThenEveryFileUnderItsBareName)
{
    fillDataFolder();
    ZRClock::setNow(QDateTime(QDate(2017, 3, 5), QTime(10, 30, 42)));
    ASSERT_FALSE(store->backupToFilePath(archive()).has_value());

    const QStringList names = entryNames(archive());
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.first(), "appdata.json");
    const QStringList rest(names.begin() + 1, names.end());
    EXPECT_EQ(QSet<QString>(rest.begin(), rest.end()),
              (QSet<QString>{"appdatafile.json", "DOC-1.jpg", "DOC-1_t.jpg", "kavlo.log", ".hidden"}));
    EXPECT_EQ(entryBytes(archive(), "appdata.json"), store->serializeAppData());
    EXPECT_EQ(entryBytes(archive(), "appdatafile.json"), readDataFile());
    EXPECT_EQ(entryBytes(archive(), "kavlo.log"), "log line\n");

    ZRZipReader reader;
    ASSERT_TRUE(reader.open(archive(), nullptr));
    for (const auto &entry : reader.entries())
        EXPECT_EQ(entry.modified, QDateTime(QDate(2017, 3, 5), QTime(10, 30, 42))) << entry.name.toStdString();
}

// The data file goes in as it is on the disk, also when the data set in memory has changed since
// its save to bytes of the same length (a name changed letter for letter).
TEST_F(BackupFixture, BackupHoldsTheDataFileAsSavedNotTheUnsavedDataSet)
{
    fillDataFolder();
    const QByteArray saved = readDataFile();
    store->appData->assetscat.first()->Name = QStringLiteral("Grandmother clock");
    ASSERT_EQ(store->serializeAppData().size(), saved.size());
    ASSERT_NE(store->serializeAppData(), saved);
    ASSERT_FALSE(store->backupToFilePath(archive()).has_value());

    EXPECT_EQ(entryBytes(archive(), "appdata.json"), store->serializeAppData());
    EXPECT_EQ(entryBytes(archive(), "appdatafile.json"), saved);
}

TEST_F(BackupFixture, BackupIsAStandardZipThatInfoZipListsAndTests)
{
    const QString unzip = QStandardPaths::findExecutable("unzip");
    if (unzip.isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    fillDataFolder();
    // Large enough to span several compression blocks, with a non-ASCII name.
    QByteArray big;
    for (int i = 0; i < 200000; ++i)
        big += QByteArray::number(i * 7919 % 100003) + ' ';
    writeFile(folder + "/Café.txt", big);
    ASSERT_FALSE(store->backupToFilePath(archive()).has_value());

    QProcess list;
    list.start(unzip, {"-Z1", archive()});
    ASSERT_TRUE(list.waitForFinished());
    const QStringList listed = QString::fromUtf8(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(listed.first(), "appdata.json");
    EXPECT_TRUE(listed.contains("Café.txt"));

    QProcess test;
    test.start(unzip, {"-t", archive()});
    ASSERT_TRUE(test.waitForFinished());
    EXPECT_EQ(test.exitCode(), 0) << test.readAllStandardOutput().toStdString();

    // The photos and the tiny files are stored; the texts deflated at the best level.
    QProcess verbose;
    verbose.start(unzip, {"-v", archive()});
    ASSERT_TRUE(verbose.waitForFinished());
    const QString table = QString::fromUtf8(verbose.readAllStandardOutput());
    EXPECT_EQ(table.count("Defl:X"), 3) << table.toStdString(); // appdata.json, appdatafile.json, Café.txt
    EXPECT_EQ(table.count("Stored"), listed.size() - 3) << table.toStdString();

    QProcess extract;
    extract.start(unzip, {"-p", archive(), "Café.txt"});
    ASSERT_TRUE(extract.waitForFinished());
    EXPECT_EQ(extract.readAllStandardOutput(), big);
}

namespace {

// The compression method of each entry, as the central directory states it (0 stored, 8 deflated).
QMap<QString, int> entryMethods(const QString &archive)
{
    const QByteArray bytes = kavlo::test::fileBytes(archive);
    QMap<QString, int> methods;
    for (qsizetype at = 0; (at = bytes.indexOf("PK\x01\x02", at)) >= 0; at += 4) {
        auto field = [&](int offset) { return quint8(bytes[at + offset]) | quint8(bytes[at + offset + 1]) << 8; };
        methods.insert(QString::fromUtf8(bytes.mid(at + 46, field(28))), field(10));
    }
    return methods;
}

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

QByteArray prose(qsizetype size)
{
    QByteArray bytes;
    for (int i = 0; bytes.size() < size; ++i)
        bytes += "Line " + QByteArray::number(i) + " of a text that deflate shrinks well.\n";
    bytes.truncate(size);
    return bytes;
}

} // namespace

// Already compressed files are stored as they are (known by their name, or by a first block that
// deflate does not shrink); every other file is deflated; all of them come back byte for byte.
TEST_F(BackupFixture, CompressedFilesAreStoredAndTheRestDeflatedAndAllRestoreAsTheyWere)
{
    fillDataFolder();
    const QByteArray random = randomBytes(3 * 1024 * 1024 + 123, 1);
    const Files files = {
        {"photo.JPG", prose(200000)},             // by its name, even when it would shrink
        {"IMG_0001.jpeg", random.left(700000)},
        {"shot.png", random.mid(5, 90000)},
        {"scan.pdf", prose(50000)},
        {"old.zip", random.mid(7, 3000)},
        {"movie.bin", random},                   // several blocks, none of which shrinks
        {"noise.dat", random.mid(11, 40000)},    // one block that does not shrink
        {"notes.txt", prose(3 * 1024 * 1024 + 77)},
        // The first block decides for the whole file.
        {"mixed.bin", prose(1024 * 1024) + random.left(2 * 1024 * 1024)},
        {"empty.txt", QByteArray()},
        // Runs of one byte, which deflate packs about 1030 to 1 (a file of zeros, an uncompressed
        // blank scan): as far as deflate goes, and they restore all the same.
        {"blank-scan.bmp", QByteArray(6 * 1024 * 1024, '\xff')},
        {"zeros.img", QByteArray(1024 * 1024 + 17, '\0')},
    };
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        writeFile(folder + '/' + it.key(), it.value());
    ASSERT_FALSE(store->backupToFilePath(archive()).has_value());

    const QMap<QString, int> methods = entryMethods(archive());
    const QMap<QString, int> expected = {
        {"photo.JPG", 0}, {"IMG_0001.jpeg", 0}, {"shot.png", 0}, {"scan.pdf", 0}, {"old.zip", 0},
        {"movie.bin", 0}, {"noise.dat", 0}, {"notes.txt", 8}, {"mixed.bin", 8}, {"empty.txt", 0},
        {"blank-scan.bmp", 8}, {"zeros.img", 8}, {"appdata.json", 8}, {"appdatafile.json", 8}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(methods.value(it.key(), -1), it.value()) << it.key().toStdString();
    // Stored entries take no more room than the file.
    EXPECT_LT(QFileInfo(archive()).size(), random.size() * 2 + 1024 * 1024);

    const QString otherFolder = m_root.path() + "/other/kavlo";
    ZRData other(otherFolder);
    ASSERT_FALSE(other.getApplicationData().has_value());
    ASSERT_EQ(other.restoreFromFilePath(archive()), std::nullopt);
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        EXPECT_TRUE(kavlo::test::fileBytes(otherFolder + '/' + it.key()) == it.value()) << it.key().toStdString();

    const QString unzip = QStandardPaths::findExecutable("unzip");
    if (unzip.isEmpty())
        return;
    QProcess test;
    test.start(unzip, {"-t", archive()});
    ASSERT_TRUE(test.waitForFinished(60000));
    EXPECT_EQ(test.exitCode(), 0) << test.readAllStandardOutput().toStdString();
}

TEST_F(BackupFixture, BackupBeforeTheFirstSaveHasNoDataFile)
{
    writeFile(folder + "/LOGS/kavlo.log", "x");
    ASSERT_FALSE(store->backupToFilePath(archive()).has_value());
    EXPECT_EQ(entryNames(archive()), (QStringList{"appdata.json", "kavlo.log"}));
}

// A backup reported done outlasts a power cut or a USB stick pulled at once: the archive is on the
// disk, and so is its name in the folder.
TEST_F(BackupFixture, AFinishedBackupIsOnTheDiskUnderItsName)
{
    fillDataFolder();
    kavlo::test::syncedToDisk.clear();
    ASSERT_FALSE(store->backupToFilePath(archive()).has_value());
    EXPECT_TRUE(kavlo::test::wasSyncedToDisk(archive()));
    EXPECT_TRUE(kavlo::test::wasSyncedToDisk(outside()));
}

TEST_F(BackupFixture, BackupInsideTheDataFolderDoesNotTakeItself)
{
    fillDataFolder();
    const QString inside = folder + "/backup.zip";
    makeArchive(inside, {{"appdata.json", "an older backup"}});
    ASSERT_FALSE(store->backupToFilePath(inside).has_value());
    const QStringList names = entryNames(inside);
    EXPECT_FALSE(names.contains("backup.zip"));
    for (const QString &name : names)
        EXPECT_FALSE(name.startsWith("backup.zip.")) << name.toStdString();
}

// A backup into the data folder cut short (the program killed) leaves its unfinished archive
// there under a working name: no file of the data set, and as large as a backup.
TEST_F(BackupFixture, AnArchiveLeftUnfinishedInTheDataFolderIsNotTakenIn)
{
    fillDataFolder();
    // One being written as a backup was when the program ended, and one of another day.
    ZRZipWriter unfinished(folder + "/kavloBackup_7_3_2026.zip");
    QString error;
    ASSERT_TRUE(unfinished.open(&error)) << error.toStdString();
    ASSERT_TRUE(unfinished.addEntry("appdata.json", "{}", &error)) << error.toStdString();
    const QString left = QFileInfo(unfinished.temporaryPath()).fileName();
    ASSERT_TRUE(left.startsWith("kavloBackup_7_3_2026.zip.")) << left.toStdString();
    writeFile(folder + "/LOGS/old.zip.89abcdef.part", "PK\x03\x04 another half");
    writeFile(folder + "/notes.part", "a file of the user's");
    ASSERT_EQ(store->backupToFilePath(archive()), std::nullopt);
    const QStringList names = entryNames(archive());
    EXPECT_FALSE(names.contains(left));
    EXPECT_FALSE(names.contains("old.zip.89abcdef.part"));
    EXPECT_TRUE(names.contains("notes.part"));
    EXPECT_TRUE(names.contains("DOC-1.jpg"));
}

// A photo or document being swapped in when the program was killed leaves its new or old file
// under a hidden working name; a later backup is no place for it. Only that exact name is ours.
TEST_F(BackupFixture, FilesLeftByASwapCutShortAreNotTakenIn)
{
    fillDataFolder();
    const QString staged = QFileInfo(zrwrite::stagingPath(folder + "/DOC-1.jpg")).fileName();
    const QString thumbnail = QFileInfo(zrwrite::stagingPath(folder + "/DOC-1_t.jpg")).fileName();
    writeFile(folder + "/" + staged, "half a new photo");
    writeFile(folder + "/" + thumbnail, "half a thumbnail");
    const QStringList usersFiles = {".notes.part", "DOC-1.jpg.0123456789ab.part", ".DOC-1.jpg.0123456789AB.part",
                                    ".DOC-1.jpg.0123456789a.part", ".DOC-1.jpg.0123456789ab.part.txt"};
    for (const QString &name : usersFiles)
        writeFile(folder + "/" + name, "a file of the user's");
    ASSERT_EQ(store->backupToFilePath(archive()), std::nullopt);
    const QStringList names = entryNames(archive());
    EXPECT_FALSE(names.contains(staged)) << staged.toStdString();
    EXPECT_FALSE(names.contains(thumbnail)) << thumbnail.toStdString();
    for (const QString &name : usersFiles)
        EXPECT_TRUE(names.contains(name)) << name.toStdString();
    EXPECT_TRUE(names.contains("DOC-1.jpg"));
}

// The program killed between a swap's two renames (an edited photo, a synced one) leaves the
// photo's old file set aside under its hidden name and the new one staged beside it, the name
// itself missing. The next start puts the old file back, which the data file (saved before the
// swap) still describes; the new one stays hidden, and nothing the data file does not name moves.
TEST_F(BackupFixture, APhotoLeftUnderItsWorkingNameByACutSwapIsPutBackAtTheNextStart)
{
    fillDataFolder();
    auto leave = [this](const QString &name, const QByteArray &bytes, const QDateTime &modified) {
        const QString path = zrwrite::stagingPath(folder + "/" + name);
        writeFile(path, bytes);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(modified, QFileDevice::FileModificationTime));
        return QFileInfo(path).fileName();
    };
    const QDateTime now = QDateTime::currentDateTime();
    ASSERT_TRUE(QFile::remove(folder + "/DOC-1.jpg"));
    const QString newPhoto = leave("DOC-1.jpg", "new photo bytes", now);
    leave("DOC-1.jpg", "photo bytes", now.addDays(-400));
    const QString swappedThumbnail = leave("DOC-1_t.jpg", "old thumbnail bytes", now.addDays(-400));
    const QString stray = leave("stray.jpg", "not the data set's", now.addDays(-400));

    ZRData again(folder);
    ASSERT_EQ(again.getApplicationData(), std::nullopt);
    const Files files = snapshot(folder);
    EXPECT_EQ(files.value("DOC-1.jpg"), "photo bytes");
    EXPECT_EQ(files.value(newPhoto), "new photo bytes");
    EXPECT_EQ(files.value("DOC-1_t.jpg"), "thumbnail bytes");
    EXPECT_EQ(files.value(swappedThumbnail), "old thumbnail bytes");
    EXPECT_EQ(files.value(stray), "not the data set's");
    EXPECT_FALSE(files.contains("stray.jpg"));
    EXPECT_EQ(QDir(folder).entryList({".*.part"}, QDir::Files | QDir::Hidden).size(), 3);
}

// Backups kept in the data folder are not data: each one taken into the next would double the
// size of every later backup. A zip archive that is not a backup is a file like any other.
TEST_F(BackupFixture, BackupsKeptInTheDataFolderAreNotTakenIntoTheNext)
{
    fillDataFolder();
    makeArchive(folder + "/manual.zip", {{"manual.pdf", "the manual"}});
    // A backup kept as an item's document is one of its files.
    makeArchive(folder + "/DOC-2.zip", {{"appdata.json", "{}"}});
    auto document = std::make_shared<ZRM_InventoryDocument>();
    document->ID = QStringLiteral("DOC-2");
    document->path = folder + QStringLiteral("/DOC-2.zip");
    store->appData->documents.append(document);
    ASSERT_FALSE(store->backupToFilePath(folder + "/monday.zip").has_value());
    ASSERT_FALSE(store->backupToFilePath(folder + "/tuesday.zip").has_value());
    ASSERT_TRUE(QFile::copy(folder + "/tuesday.zip", folder + "/tuesday copy.ZIP"));
    ASSERT_FALSE(store->backupToFilePath(folder + "/wednesday.zip").has_value());
    const QStringList names = entryNames(folder + "/wednesday.zip");
    for (const char *file : {"manual.zip", "DOC-1.jpg", "DOC-2.zip"})
        EXPECT_TRUE(names.contains(QLatin1String(file))) << file;
    for (const char *backup : {"monday.zip", "tuesday.zip", "tuesday copy.ZIP"})
        EXPECT_FALSE(names.contains(QLatin1String(backup))) << backup;
    EXPECT_EQ(entryNames(folder + "/tuesday.zip"), entryNames(folder + "/monday.zip"));
}

// A restore cut short (the program killed while it unpacked) leaves its working folder in the
// data folder: the next backup does not take its files in (they would come back as loose files
// "0", "1" … at the next restore), and the next restore clears it away. A folder of the user's
// that only looks like one is neither.
TEST_F(BackupFixture, AWorkingFolderLeftByACutRestoreIsNotBackedUpAndGoesAtTheNextRestore)
{
    fillDataFolder();
    const QString left = folder + "/.restore-aBcDeF";
    writeFile(left + "/0", "half of a photo");
    writeFile(left + "/3", "a thumbnail");
    writeFile(left + "/replaced-0", "a photo that was replaced");
    const QString usersOwn = folder + "/.restore-photos";
    writeFile(usersOwn + "/list.txt", "what to restore");

    ASSERT_EQ(store->backupToFilePath(archive()), std::nullopt);
    const QStringList names = entryNames(archive());
    for (const char *name : {"0", "3", "replaced-0"})
        EXPECT_FALSE(names.contains(QLatin1String(name))) << name;
    EXPECT_TRUE(names.contains("list.txt"));
    EXPECT_TRUE(names.contains("DOC-1.jpg"));

    ASSERT_EQ(store->restoreFromFilePath(archive()), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_EQ(kavlo::test::fileBytes(usersOwn + "/list.txt"), "what to restore");
    EXPECT_EQ(QDir(folder).entryList({".restore-*"}, QDir::Dirs | QDir::Hidden), QStringList{".restore-photos"});
    for (const char *name : {"0", "3", "replaced-0"})
        EXPECT_FALSE(QFileInfo::exists(folder + "/" + name)) << name;
}

// Every file is stored under its bare name and a restore takes the first entry of a name: a copy
// of a photo kept in a subfolder must not come back in place of the photo itself. (Many folders,
// so that the directory walk is all but sure to meet one before the photo.)
TEST_F(BackupFixture, SameNamedFilesInSubfoldersDoNotTakeTheDataFilesPlace)
{
    fillDataFolder();
    for (int i = 0; i < 32; ++i) {
        writeFile(folder + QStringLiteral("/old %1/DOC-1.jpg").arg(i), "an older copy");
        writeFile(folder + QStringLiteral("/old %1/DOC-1_t.jpg").arg(i), "an older thumbnail");
    }
    ASSERT_EQ(store->backupToFilePath(archive()), std::nullopt);
    EXPECT_EQ(entryBytes(archive(), "DOC-1.jpg"), "photo bytes");

    const QString otherFolder = m_root.path() + "/other/kavlo";
    ZRData other(otherFolder);
    ASSERT_EQ(other.getApplicationData(), std::nullopt);
    ASSERT_EQ(other.restoreFromFilePath(archive()), std::nullopt);
    EXPECT_EQ(kavlo::test::fileBytes(otherFolder + "/DOC-1.jpg"), "photo bytes");
    EXPECT_EQ(kavlo::test::fileBytes(otherFolder + "/DOC-1_t.jpg"), "thumbnail bytes");
}

// A backup chosen over a file of the data folder would put the archive in its place, and the
// file itself would not be in it (the archive leaves itself out): it is refused, the file kept.
TEST_F(BackupFixture, BackupNeverReplacesAFileOfTheDataSet)
{
    fillDataFolder();
    QDir().mkpath(folder + "/sub");
    writeFile(folder + "/sub/notes.txt", "a note");
    const Files before = snapshot(m_root.path());
    for (const QString &target : {dataFile(), folder + "/DOC-1.jpg", folder + "/LOGS/kavlo.log", folder + "/sub/notes.txt",
                                  folder + "/sub/../DOC-1_t.jpg"}) {
        const auto failure = store->backupToFilePath(target);
        ASSERT_TRUE(failure.has_value()) << target.toStdString();
        EXPECT_TRUE(failure->contains(QFileInfo(target).fileName())) << failure->toStdString();
        EXPECT_EQ(snapshot(m_root.path()), before) << target.toStdString();
    }

    // An earlier backup kept in the data folder is replaced, as is a new name there.
    ASSERT_EQ(store->backupToFilePath(folder + "/older.zip"), std::nullopt);
    ASSERT_EQ(store->backupToFilePath(folder + "/older.zip"), std::nullopt);
    EXPECT_EQ(entryNames(folder + "/older.zip").first(), "appdata.json");
    // So is a link in the data folder: the link goes, what it points to stays.
    writeFile(outside() + "/elsewhere.txt", "not ours");
    ASSERT_TRUE(QFile::link(outside() + "/elsewhere.txt", folder + "/link.zip"));
    ASSERT_EQ(store->backupToFilePath(folder + "/link.zip"), std::nullopt);
    EXPECT_EQ(kavlo::test::fileBytes(outside() + "/elsewhere.txt"), "not ours");
}

TEST_F(BackupFixture, FailedBackupNamesTheCauseAndKeepsTheEarlierBackup)
{
    fillDataFolder();
    ASSERT_FALSE(store->backupToFilePath(archive()).has_value());
    const Files before = snapshot(outside(), folder);

    // A value JSON cannot hold: the data set cannot be converted.
    store->appData->assetscat.first()->purchasePrice = std::nan("");
    const auto unconvertible = store->backupToFilePath(archive());
    ASSERT_TRUE(unconvertible.has_value());
    EXPECT_TRUE(unconvertible->contains("JSON")) << unconvertible->toStdString();
    EXPECT_EQ(snapshot(outside(), folder), before);
    store->appData->assetscat.first()->purchasePrice = 1200;

    ZRData unloaded(folder);
    const auto noDataSet = unloaded.backupToFilePath(archive());
    ASSERT_TRUE(noDataSet.has_value());
    EXPECT_TRUE(noDataSet->contains("no data set")) << noDataSet->toStdString();
    EXPECT_EQ(snapshot(outside(), folder), before);

    const auto noFolder = store->backupToFilePath(m_root.path() + "/missing/backup.zip");
    ASSERT_TRUE(noFolder.has_value());
    EXPECT_TRUE(noFolder->contains("backup.zip")) << noFolder->toStdString();
    EXPECT_EQ(snapshot(outside(), folder), before);

    // A disk that fills up half-way through: no part of the new archive is left beside the old.
    std::optional<QString> diskFull;
    {
        FileSizeLimit full(1024);
        diskFull = store->backupToFilePath(archive());
    }
    ASSERT_TRUE(diskFull.has_value());
    EXPECT_TRUE(diskFull->startsWith("File too large")) << diskFull->toStdString();
    EXPECT_EQ(snapshot(outside(), folder), before);
}

// While the data file is being loaded, or could not be read, the data set in memory is empty: a
// backup of it would restore as an empty inventory, and take the place of an earlier backup.
TEST_F(BackupFixture, BackupRefusesADataSetNotLoadedFromTheDataFile)
{
    fillDataFolder();
    ASSERT_FALSE(store->backupToFilePath(archive()).has_value());
    const QByteArray earlier = kavlo::test::fileBytes(archive());

    store->setLoadInProgress(true);
    const auto loading = store->backupToFilePath(archive());
    store->setLoadInProgress(false);
    ASSERT_TRUE(loading.has_value());
    EXPECT_TRUE(loading->contains("being loaded")) << loading->toStdString();
    EXPECT_EQ(kavlo::test::fileBytes(archive()), earlier);

    writeFile(dataFile(), "{\"a_cat\":[{\"ID\":");
    ZRData damaged(folder);
    ASSERT_TRUE(damaged.getApplicationData().has_value());
    const auto unreadable = damaged.backupToFilePath(archive());
    ASSERT_TRUE(unreadable.has_value());
    EXPECT_TRUE(unreadable->startsWith("The data file could not be read: ")) << unreadable->toStdString();
    EXPECT_EQ(kavlo::test::fileBytes(archive()), earlier);
}

// One file that cannot be read costs that file, not the backup: every other file is in the
// archive, and the caller learns which were left out.
TEST_F(BackupFixture, UnreadableFilesAreLeftOutAndListed)
{
    fillDataFolder();
    // Reading /proc/self/mem at offset 0 fails with an I/O error, even for root.
    ASSERT_TRUE(QFile::link("/proc/self/mem", folder + "/broken.jpg"));
    ASSERT_TRUE(QDir().mkpath(folder + "/LOGS"));
    ASSERT_TRUE(QFile::link("/proc/self/mem", folder + "/LOGS/old.log"));
    // A file of no permissions (unreadable unless the tests run as root).
    writeFile(folder + "/locked.pdf", "secret");
    QFile::setPermissions(folder + "/locked.pdf", QFileDevice::Permissions());
    const bool lockedReadable = QFile(folder + "/locked.pdf").open(QIODevice::ReadOnly);

    QStringList unreadable;
    ASSERT_EQ(store->backupToFilePath(archive(), &unreadable), std::nullopt);
    QStringList expected = {"LOGS/old.log", "broken.jpg"};
    if (!lockedReadable)
        expected << "locked.pdf";
    unreadable.sort();
    expected.sort();
    EXPECT_EQ(unreadable, expected);

    const QStringList names = entryNames(archive());
    for (const char *name : {"appdata.json", "appdatafile.json", "DOC-1.jpg", "DOC-1_t.jpg", "kavlo.log", ".hidden"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
    EXPECT_FALSE(names.contains("broken.jpg"));
    EXPECT_FALSE(names.contains("old.log"));
    EXPECT_EQ(entryBytes(archive(), "DOC-1.jpg"), "photo bytes");
    QFile::setPermissions(folder + "/locked.pdf", QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // The archive restores.
    ASSERT_EQ(store->restoreFromFilePath(archive()), std::nullopt);
}

// What in the data folder is no ordinary file never holds the backup up. A link to a named pipe
// waited for a writer for good, and a link to /dev/zero was read into the archive without end:
// such links are left out and listed. A pipe, a socket, a folder's name and links that lead
// nowhere are not taken for files at all, while a link to a file outside the folder and an empty
// file go in as the files they are.
TEST_F(BackupFixture, WhatIsNoOrdinaryFileIsLeftOutAndTheBackupEnds)
{
    fillDataFolder();
    const auto specials = kavlo::test::makeSpecialFiles(folder, "odd");
    ASSERT_FALSE(specials.isEmpty());
    // A file of 50 GB is a file like any other: backed up, whatever it takes.
    ASSERT_TRUE(QFile::remove(folder + "/odd-sparse.jpg"));
    writeFile(outside() + "/elsewhere.txt", "kept elsewhere");
    ASSERT_TRUE(QFile::link(outside() + "/elsewhere.txt", folder + "/linked.txt"));
    // Looked into as an earlier backup before it is taken in.
    ASSERT_TRUE(QFile::link(folder + "/odd-pipe.jpg", folder + "/earlier.zip"));

    QStringList unreadable;
    {
        const MustEndWithin watch(60, "the backup of a data folder with a named pipe and devices");
        ASSERT_EQ(store->backupToFilePath(archive(), &unreadable), std::nullopt);
    }
    unreadable.sort();
    EXPECT_EQ(unreadable, (QStringList{"earlier.zip", "odd-pipelink.jpg", "odd-urandom.jpg", "odd-zero.jpg"}));

    const QStringList names = entryNames(archive());
    const QStringList rest(names.begin() + 1, names.end());
    EXPECT_EQ(QSet<QString>(rest.begin(), rest.end()),
              (QSet<QString>{"appdatafile.json", "DOC-1.jpg", "DOC-1_t.jpg", "kavlo.log", ".hidden", "odd-empty.jpg",
                             "linked.txt"}));
    EXPECT_EQ(entryBytes(archive(), "linked.txt"), "kept elsewhere");
    EXPECT_EQ(entryBytes(archive(), "odd-empty.jpg"), "");
}

// A backup chosen to restore that is no ordinary file is refused with a message and changes
// nothing: a named pipe's opening waited for a writer for good.
TEST_F(BackupFixture, ARestoreFromWhatIsNoFileIsRefused)
{
    fillDataFolder();
    const Files before = snapshot(folder);
    const QString pipe = outside() + "/backup-pipe.zip";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString &path : {pipe, QStringLiteral("/dev/zero")}) {
        std::optional<QString> refusal;
        {
            const MustEndWithin watch(20, "a restore from a named pipe or a device");
            refusal = store->restoreFromFilePath(path);
        }
        ASSERT_TRUE(refusal.has_value());
        EXPECT_TRUE(refusal->contains(QString("\"%1\" could not be opened: It is not a regular file.")
                                          .arg(QFileInfo(path).fileName())))
            << refusal->toStdString();
    }
    EXPECT_EQ(snapshot(folder), before);
}

// A backup's data set may be large; the restore holds it once while it is parsed (a shared
// buffer would be copied by the in-place parse, and a growing one copied while it grows).
TEST_F(BackupFixture, RestoreHoldsOneCopyOfTheDataSet)
{
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory resident, so the peak says nothing here";
#endif
#endif
    constexpr qint64 kPadding = 24 << 20;
    // Written and packed in small pieces, so that building it raises no peak of its own.
    const QString json = m_root.path() + "/big.json";
    {
        QFile file(json);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // In a place the reader passes over (a list element that is no record): a member the
        // data set does not know would be kept, and saved, as a part of it.
        file.write(R"({"version":"1.0.0","a_cat":[")");
        QByteArray chunk(1 << 16, Qt::Uninitialized);
        quint32 state = 7;
        for (qint64 written = 0; written < kPadding; written += chunk.size()) {
            for (char &c : chunk) {
                state = state * 1664525u + 1013904223u;
                c = char('a' + (state >> 24) % 26);
            }
            file.write(chunk);
        }
        file.write(R"("]})");
    }
    const QString path = m_root.path() + "/big.zip";
    {
        ZRZipWriter writer(path);
        QString error;
        ASSERT_TRUE(writer.open(&error));
        ASSERT_EQ(writer.addFile("appdata.json", json, &error), ZRZipWriter::AddFile::Added);
        ASSERT_TRUE(writer.commit(&error)) << error.toStdString();
    }
    QFile::remove(json);

    // A child process of its own, so that its peak memory is the restore's alone.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            struct rusage usage;
            getrusage(RUSAGE_SELF, &usage);
            const long before = usage.ru_maxrss;
            const auto failure = store->restoreFromFilePath(path);
            getrusage(RUSAGE_SELF, &usage);
            const long grownKiB = usage.ru_maxrss - before;
            std::fprintf(stderr, "restore: %s, peak grew by %ld KiB\n", failure ? "failed" : "done", grownKiB);
            std::_Exit(!failure && grownKiB < kPadding * 3 / 2 / 1024 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "restore: done");
}

TEST_F(BackupFixture, RestoreIntoAnEmptyFolderGivesBackTheDataSetAndFiles)
{
    fillDataFolder();
    ASSERT_FALSE(store->backupToFilePath(archive()).has_value());

    // Another computer's data folder, whose data file cannot be read.
    const QString otherFolder = m_root.path() + "/other/kavlo";
    writeFile(otherFolder + "/appdatafile.json", "not json");
    ZRData other(otherFolder);
    ASSERT_TRUE(other.getApplicationData().has_value());
    ASSERT_TRUE(other.loadFailure().has_value());

    kavlo::test::PostRecorder spy;
    ASSERT_EQ(other.restoreFromFilePath(archive()), std::nullopt);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(other.loadFailure().has_value());

    // Same records; document paths now point into this data folder.
    QByteArray expected = store->serializeAppData();
    expected.replace(folder.toUtf8(), otherFolder.toUtf8());
    EXPECT_EQ(other.serializeAppData(), expected);
    EXPECT_EQ(kavlo::test::fileBytes(otherFolder + "/appdatafile.json"), expected);
    EXPECT_EQ(other.chartZrLogArray.size(), 3);
    EXPECT_EQ(other.appData->zrLogArray.first()->month.toInt(), 3);

    EXPECT_EQ(kavlo::test::fileBytes(otherFolder + "/DOC-1.jpg"), "photo bytes");
    EXPECT_EQ(kavlo::test::fileBytes(otherFolder + "/DOC-1_t.jpg"), "thumbnail bytes");
    EXPECT_EQ(kavlo::test::fileBytes(otherFolder + "/.hidden"), "hidden");
    // The log file of the subfolder, stored under its bare name, is not written anywhere.
    EXPECT_FALSE(QFileInfo::exists(otherFolder + "/kavlo.log"));
    EXPECT_FALSE(QFileInfo::exists(otherFolder + "/LOGS"));
    // The data file that could not be read is kept beside the restored one, and no staging folder
    // is left behind.
    const QStringList kept = QDir(otherFolder).entryList({"appdatafile-unreadable-*.json"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kavlo::test::fileBytes(otherFolder + "/" + kept.first()), "not json");
    EXPECT_EQ(QDir(otherFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 5);
}

// A backup of more than 4 GB (some thousand photos) lists its later entries, and any file of 4 GB
// or more, through zip64 fields of the central directory: they must be read from there.
TEST_F(BackupFixture, EntriesListedThroughZip64FieldsRestore)
{
    fillDataFolder();
    const QString path = m_root.path() + "/zip64.zip";
    makeArchive(path, {{"appdata.json", zrjson::toJson(*sampleModel("/elsewhere/kavlo"))},
                       {"DOC-1.jpg", "the photo"},
                       {"notes.txt", QByteArray(100000, 'n')}});
    writeFile(path, withZip64CentralFields(kavlo::test::fileBytes(path)));

    ASSERT_EQ(store->restoreFromFilePath(path), std::nullopt);
    EXPECT_EQ(kavlo::test::fileBytes(folder + "/DOC-1.jpg"), "the photo");
    EXPECT_EQ(kavlo::test::fileBytes(folder + "/notes.txt"), QByteArray(100000, 'n'));
    EXPECT_EQ(store->appData->documents.first()->path, folder + "/DOC-1.jpg");
}

namespace {

// An archive as minizip 1.1 writes one of 65,535 entries or more under 4 GB: without a zip64 end
// record, its end record's counts full.
QByteArray withoutZip64EndRecord(QByteArray archive)
{
    const qsizetype end = archive.lastIndexOf("PK\x05\x06");
    const qsizetype locator = end - 20;
    if (locator >= 0 && archive.mid(locator, 4) == "PK\x06\x07") {
        const qsizetype record = qsizetype(littleEndianAt(archive, locator + 8, 8));
        archive.remove(record, end - record);
    }
    return archive;
}

} // namespace

// A backup of some 30,000 photos with their thumbnails holds 65,535 entries or more, past what the
// end record's count holds: it lists whole, written with or without a zip64 end record, and
// restores to its last entry. The restored archive repeats one name in between, which a restore
// takes once, so that the test does not need the disk space of 65,537 files.
TEST_F(BackupFixture, ArchivesOfSixtyFiveThousandEntriesAndMoreListAndRestore)
{
    const QString path = m_root.path() + "/many.zip";
    for (const int count : {65535, 65537}) {
        SCOPED_TRACE(count);
        QList<Entry> entries{{"appdata.json", zrjson::toJson(*sampleModel("/elsewhere/kavlo"))}};
        for (int i = 1; i < count; ++i)
            entries.append({QStringLiteral("f%1.jpg").arg(i), QByteArray::number(i)});
        makeArchive(path, entries);
        const QByteArray written = kavlo::test::fileBytes(path);
        for (const QByteArray &bytes : {written, withoutZip64EndRecord(written)}) {
            writeFile(path, bytes);
            const QStringList names = entryNames(path);
            ASSERT_EQ(names.size(), count) << names.first().toStdString();
            EXPECT_EQ(names.last(), QStringLiteral("f%1.jpg").arg(count - 1));
            EXPECT_EQ(entryBytes(path, names.last()), QByteArray::number(count - 1));
        }
    }
    QList<Entry> entries{{"appdata.json", zrjson::toJson(*sampleModel("/elsewhere/kavlo"))}};
    for (int i = 1; i < 65536; ++i)
        entries.append({QStringLiteral("f1.jpg"), QByteArray::number(i)});
    entries.append({QStringLiteral("f65536.jpg"), "65536"});
    makeArchive(path, entries);
    writeFile(path, withoutZip64EndRecord(kavlo::test::fileBytes(path)));
    ASSERT_EQ(entryNames(path).size(), 65537);

    ASSERT_EQ(store->restoreFromFilePath(path), std::nullopt);
    EXPECT_EQ(kavlo::test::fileBytes(folder + "/f1.jpg"), "1");
    EXPECT_EQ(kavlo::test::fileBytes(folder + "/f65536.jpg"), "65536");
    EXPECT_EQ(store->appData->documents.first()->path, folder + "/DOC-1.jpg");
}

// Written here, such an archive is a standard one: its count stands in a zip64 end record, and
// Info-ZIP lists and tests it without a complaint.
TEST_F(BackupFixture, ArchivesOfSixtyFiveThousandEntriesAndMoreAreStandardZips)
{
    const QString unzip = QStandardPaths::findExecutable("unzip");
    if (unzip.isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    const QString path = m_root.path() + "/many.zip";
    const int count = 65537;
    QList<Entry> entries;
    for (int i = 0; i < count; ++i)
        entries.append({QStringLiteral("f%1.jpg").arg(i), QByteArray::number(i)});
    makeArchive(path, entries);

    const QByteArray bytes = kavlo::test::fileBytes(path);
    const qsizetype record = bytes.lastIndexOf("PK\x06\x06");
    ASSERT_GE(record, 0);
    EXPECT_EQ(littleEndianAt(bytes, record + 24, 8), quint64(count));
    EXPECT_EQ(littleEndianAt(bytes, record + 32, 8), quint64(count));
    QProcess test;
    test.start(unzip, {"-tq", path});
    ASSERT_TRUE(test.waitForFinished(120000));
    EXPECT_EQ(test.exitCode(), 0) << test.readAllStandardOutput().toStdString();
    EXPECT_EQ(entryNames(path).size(), count);
}

// The sample data offered beside the message that the data file could not be read must not
// take that file away either; a second unreadable file gets a name of its own.
TEST_F(BackupFixture, SampleDataKeepsAnUnreadableDataFile)
{
    ZRClock::setNow(QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7)));
    for (const QByteArray &broken : {QByteArray("{\"a_cat\":[{\"ID\":\"A\""), QByteArray("second")}) {
        writeFile(dataFile(), broken);
        ZRData damaged(folder);
        ASSERT_TRUE(damaged.getApplicationData().has_value());
        ASSERT_EQ(damaged.getTrialApplicationData(), std::nullopt);
        EXPECT_FALSE(damaged.loadFailure().has_value());
        EXPECT_FALSE(readDataFile().isEmpty());
    }
    EXPECT_EQ(kavlo::test::fileBytes(folder + "/appdatafile-unreadable-2026-12-15_09-05-07.json"),
              "{\"a_cat\":[{\"ID\":\"A\"");
    EXPECT_EQ(kavlo::test::fileBytes(folder + "/appdatafile-unreadable-2026-12-15_09-05-07-2.json"), "second");

    // A readable data file is replaced as before, with no copy.
    ASSERT_EQ(store->getTrialApplicationData(), std::nullopt);
    EXPECT_EQ(QDir(folder).entryList({"appdatafile-unreadable-*"}, QDir::Files).size(), 2);
}

// A data file that is a link to a file not there (a drive not mounted) is kept as that link, and
// the sample data come in as a data file of their own instead of being written through it.
TEST_F(BackupFixture, SampleDataKeepsALinkToAMissingDataFile)
{
    ZRClock::setNow(QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7)));
    const QString target = m_root.path() + "/drive/appdatafile.json";
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::link(target, dataFile()));
    ZRData linked(folder);
    ASSERT_TRUE(linked.getApplicationData().has_value());
    ASSERT_EQ(linked.getTrialApplicationData(), std::nullopt);
    EXPECT_FALSE(linked.loadFailure().has_value());
    EXPECT_FALSE(QFileInfo(dataFile()).isSymLink());
    EXPECT_FALSE(readDataFile().isEmpty());
    const QFileInfo kept(folder + "/appdatafile-unreadable-2026-12-15_09-05-07.json");
    EXPECT_TRUE(kept.isSymLink());
    EXPECT_EQ(kept.symLinkTarget(), target);
    EXPECT_FALSE(QFileInfo::exists(m_root.path() + "/drive"));
}

// A named pipe, or a link to a device, where the data file belongs: the sample data offered beside
// the load failure copied it aside first, and the copy held the window for good (the pipe) or read
// without end (the device). Each is moved aside as it is, and the sample data come in.
TEST_F(BackupFixture, SampleDataMovesAsideADataFileThatIsNoRegularFile)
{
    ZRClock::setNow(QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7)));
    QDir().mkpath(folder);
    ASSERT_EQ(::mkfifo(QFile::encodeName(dataFile()).constData(), 0600), 0);
    for (const char *kept : {"/appdatafile-unreadable-2026-12-15_09-05-07.json",
                             "/appdatafile-unreadable-2026-12-15_09-05-07-2.json"}) {
        ZRData odd(folder);
        ASSERT_TRUE(odd.getApplicationData().has_value());
        {
            const MustEndWithin watch(30, "sample data over a data file that is a pipe or a device");
            ASSERT_EQ(odd.getTrialApplicationData(), std::nullopt);
        }
        EXPECT_FALSE(readDataFile().isEmpty());
        EXPECT_FALSE(QFileInfo(folder + kept).isFile()) << kept;
        EXPECT_TRUE(QFileInfo(folder + kept).exists() || QFileInfo(folder + kept).isSymLink()) << kept;
        // The second round: a link to a device in the data file's place.
        ASSERT_TRUE(QFile::remove(dataFile()));
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dataFile()));
    }
    EXPECT_EQ(QFileInfo(folder + "/appdatafile-unreadable-2026-12-15_09-05-07-2.json").symLinkTarget(), "/dev/zero");
}

TEST_F(BackupFixture, RestoreSkipsEntriesThatMustNotBeWritten)
{
    fillDataFolder();
    const QByteArray json = zrjson::toJson(*sampleModel("/Users/someone/Documents/kavlo"));
    ZRM_ModelPtr later = sampleModel("/Users/someone/Documents/kavlo");
    later->assetscat.first()->Name = QStringLiteral("From a second data set");
    const QString absolute = m_root.path() + "/abs/x";
    const Files outsideBefore = snapshot(outside(), folder);
    makeArchive(m_root.path() + "/crafted.zip",
                {{"../x", "up"},
                 {"LOGS/../../y", "up again"},
                 {absolute, "absolute"},
                 {".DS_Store", "finder"},
                 {"__MACOSX/._DOC-1.jpg", "resource fork"},
                 {"appdatafile.json", "stale data file"},
                 {"appdata.json", json},
                 {"appdata.json", zrjson::toJson(*later)},
                 {"DOC-1.jpg", "first"},
                 {"DOC-1.jpg", "second"},
                 {"LOGS/restored.log", "into an existing subfolder"},
                 {"dir/", ""}});
    const Files outsideWithArchive = snapshot(outside(), folder);

    ASSERT_EQ(store->restoreFromFilePath(m_root.path() + "/crafted.zip"), std::nullopt);
    EXPECT_EQ(snapshot(outside(), folder), outsideWithArchive);
    EXPECT_NE(outsideWithArchive, outsideBefore); // the snapshot does see new files
    EXPECT_FALSE(QFileInfo::exists(absolute));
    EXPECT_FALSE(QFileInfo::exists(folder + "/.DS_Store"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/__MACOSX"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/dir"));
    // The first entry of a name is the one restored, the data set's too.
    EXPECT_EQ(kavlo::test::fileBytes(folder + "/DOC-1.jpg"), "first");
    ASSERT_EQ(store->appData->assetscat.size(), 1);
    EXPECT_EQ(store->appData->assetscat.first()->Name, QStringLiteral("Grandfather clock"));
    // Nothing is written into the log folder.
    EXPECT_FALSE(QFileInfo::exists(folder + "/LOGS/restored.log"));
    EXPECT_EQ(kavlo::test::fileBytes(folder + "/LOGS/kavlo.log"), "log line\n");
    // The data file holds the restored data set, not the archive's stale copy.
    EXPECT_EQ(kavlo::test::fileBytes(dataFile()), store->serializeAppData());
    EXPECT_EQ(store->appData->documents.first()->path, folder + "/DOC-1.jpg");
    EXPECT_EQ(store->appData->documents.first()->thumbnail, folder + "/DOC-1_t.jpg");
}

// A subfolder of the data folder that is a link to another folder takes no restored file: the
// archive's entries land in the data folder or nowhere.
TEST_F(BackupFixture, RestoreWritesNothingThroughALinkedSubfolder)
{
    fillDataFolder();
    const QString elsewhere = m_root.path() + "/elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, folder + "/linked"));
    makeArchive(m_root.path() + "/linked.zip",
                {{"appdata.json", zrjson::toJson(*sampleModel(folder))},
                 {"linked/DOC-9.jpg", "through the link"},
                 {"DOC-1.jpg", "photo"}});

    ASSERT_EQ(store->restoreFromFilePath(m_root.path() + "/linked.zip"), std::nullopt);
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(kavlo::test::fileBytes(folder + "/DOC-1.jpg"), "photo");
}

TEST_F(BackupFixture, RestoreWritesNoLogFileButKeepsADocumentOfThatKind)
{
    fillDataFolder();
    ZRM_ModelPtr model = sampleModel("/elsewhere/kavlo");
    model->documents.first()->path = "/elsewhere/kavlo/DOC-1.log"; // the user attached a log
    makeArchive(m_root.path() + "/logs.zip",
                {{"appdata.json", zrjson::toJson(*model)},
                 {"DOC-1.log", "attached"},
                 {"kavlo_2026-01-01_09-00-00.log", "their log"},
                 {"Kavlo 2019-02-03.LOG", "an older program's log"},
                 {"LOGS/kavlo_2026-01-02_09-00-00.log", "their log, in its folder"},
                 {"LOGS/notes.txt", "anything in the log folder"},
                 {"DOC-1_t.jpg", "thumbnail"}});

    ASSERT_EQ(store->restoreFromFilePath(m_root.path() + "/logs.zip"), std::nullopt);
    EXPECT_EQ(kavlo::test::fileBytes(folder + "/DOC-1.log"), "attached");
    EXPECT_EQ(kavlo::test::fileBytes(folder + "/DOC-1_t.jpg"), "thumbnail");
    EXPECT_FALSE(QFileInfo::exists(folder + "/kavlo_2026-01-01_09-00-00.log"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/Kavlo 2019-02-03.LOG"));
    EXPECT_EQ(QDir(folder + "/LOGS").entryList(QDir::Files), QStringList{"kavlo.log"});
    EXPECT_EQ(kavlo::test::fileBytes(folder + "/LOGS/kavlo.log"), "log line\n");
}

namespace {

enum class Damage { None, NotAZip, Truncated, CorruptEntry, HugeStatedSize, InflatedStatedSize, FileInflatedStatedSize, SmallStatedSize,
                    DataSetInLzma, PhotoInDeflate64, FilmOfNineGigabytes, SharedBytes };

struct FailureCase
{
    const char *label;
    QList<Entry> entries;
    Damage damage;
    const char *message; // a part of the expected failure text
};

QByteArray validJson()
{
    return zrjson::toJson(*sampleModel("/elsewhere/kavlo"));
}

QByteArray incompressible(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = 12345;
    for (char &c : bytes) {
        state = state * 1664525u + 1013904223u;
        c = char(state >> 24);
    }
    return bytes;
}

class RestoreFailure : public BackupFixture, public ::testing::WithParamInterface<FailureCase>
{
};

} // namespace

TEST_P(RestoreFailure, LeavesDataFolderAndDataSetAsTheyWere)
{
    const FailureCase &c = GetParam();
    fillDataFolder();
    const QString path = m_root.path() + "/crafted.zip";
    if (c.damage == Damage::NotAZip) {
        writeFile(path, "Name,Description\nlamp,brass\n");
    } else {
        makeArchive(path, c.entries);
        QByteArray bytes = kavlo::test::fileBytes(path);
        if (c.damage == Damage::Truncated)
            bytes.truncate(bytes.size() / 2);
        if (c.damage == Damage::CorruptEntry) {
            const qsizetype at = bytes.indexOf("DOC-1.jpg") + 200;
            for (int i = 0; i < 64; ++i)
                bytes[at + i] = char(~bytes[at + i]);
        }
        if (c.damage == Damage::HugeStatedSize)
            bytes = withStatedSize(bytes, "appdata.json", 0xFFFFFFF0u);
        if (c.damage == Damage::InflatedStatedSize) // within the size limit, far beyond the ratio
            bytes = withStatedSize(bytes, "appdata.json", 500u << 20);
        if (c.damage == Damage::FileInflatedStatedSize)
            bytes = withStatedSize(bytes, "DOC-1.jpg", 3u << 30);
        if (c.damage == Damage::SmallStatedSize)
            bytes = withStatedSize(bytes, "DOC-1.jpg", 10);
        if (c.damage == Damage::DataSetInLzma)
            bytes = withMethod(bytes, "appdata.json", 14);
        if (c.damage == Damage::PhotoInDeflate64)
            bytes = withMethod(bytes, "DOC-1.jpg", 9);
        if (c.damage == Damage::FilmOfNineGigabytes)
            bytes = withZip64StatedSizes(bytes, "film.mp4", quint64(9) << 30);
        if (c.damage == Damage::SharedBytes)
            bytes = withNamesSharingTheBytesOf(bytes, "zeros-00.bin", 40);
        ASSERT_FALSE(bytes.isEmpty());
        writeFile(path, bytes);
    }

    const Files before = snapshot(m_root.path());
    const QByteArray dataSetBefore = store->serializeAppData();
    const ZRM_ModelPtr modelBefore = store->appData;

    const auto failure = store->restoreFromFilePath(path);
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->contains(QString::fromUtf8(c.message))) << failure->toStdString();
    EXPECT_EQ(snapshot(m_root.path()), before);
    EXPECT_EQ(store->appData, modelBefore);
    EXPECT_EQ(store->serializeAppData(), dataSetBefore);
    EXPECT_FALSE(store->loadFailure().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    CraftedArchives, RestoreFailure,
    ::testing::Values(
        FailureCase{"NotAZip", {}, Damage::NotAZip, "not a zip archive"},
        FailureCase{"Empty", {}, Damage::None,
                    "Unable to restore selected file! \"crafted.zip\" is not a backup: it holds no \"appdata.json\" at its top level."},
        // The data folder zipped as a whole: its data set one level down.
        FailureCase{"NoDataSet", {{"DOC-1.jpg", "new photo"}, {"kavlo/appdata.json", validJson()}}, Damage::None,
                    "Unable to restore selected file! \"crafted.zip\" is not a backup: it holds no \"appdata.json\" at its top level."},
        FailureCase{"DataSetNotJson", {{"DOC-1.jpg", "new photo"}, {"appdata.json", "{not json"}}, Damage::None,
                    "JSON"},
        FailureCase{"DataSetNotAnObject", {{"appdata.json", "[1, 2]"}}, Damage::None, "object"},
        // A data set whose lists are written another way (a later version's, another program's)
        // would restore as one without items: refused, naming the list.
        FailureCase{"ItemsNotAList", {{"appdata.json", R"({"version":"9.0","a_cat":{"items":[]},"tags":[]})"}},
                    Damage::None, "\"a_cat\" is not a list"},
        FailureCase{"TagsAText", {{"appdata.json", R"({"a_cat":[],"tags":"Kitchen, Garage"})"}}, Damage::None,
                    "\"tags\" is not a list"},
        FailureCase{"Truncated", {{"appdata.json", validJson()}, {"DOC-1.jpg", incompressible(300000)}},
                    Damage::Truncated, "not a zip archive"},
        FailureCase{"CorruptEntry",
                    {{"appdata.json", validJson()}, {"new.jpg", "new"}, {"DOC-1.jpg", incompressible(300000)}},
                    Damage::CorruptEntry, "DOC-1.jpg"},
        FailureCase{"HugeStatedSize", {{"appdata.json", validJson()}}, Damage::HugeStatedSize, "too large"},
        // A few kilobytes that claim to unpack into gigabytes: refused before anything is unpacked.
        FailureCase{"InflatesTooFar", {{"appdata.json", validJson()}, {"DOC-1.jpg", QByteArray(8 << 20, '\0')}},
                    Damage::FileInflatedStatedSize, "1100 times"},
        FailureCase{"DataSetInflatesTooFar", {{"appdata.json", validJson()}}, Damage::InflatedStatedSize,
                    "1100 times"},
        FailureCase{"EntryLongerThanStated", {{"appdata.json", validJson()}, {"DOC-1.jpg", incompressible(5000)}},
                    Damage::SmallStatedSize, "DOC-1.jpg"},
        // Sound archives that another zip program packed with a method this one does not unpack
        // (7-Zip's LZMA, Windows' Deflate64 for large files): said so, not called damaged.
        FailureCase{"DataSetInAnotherMethod", {{"appdata.json", validJson()}}, Damage::DataSetInLzma,
                    "\"appdata.json\" is packed with a method (LZMA) that Kavlo cannot unpack"},
        FailureCase{"PhotoInAnotherMethod", {{"appdata.json", validJson()}, {"new.jpg", "new"}, {"DOC-1.jpg", "photo"}},
                    Damage::PhotoInDeflate64, "\"DOC-1.jpg\" is packed with a method (Deflate64) that Kavlo cannot unpack"},
        // A film of 9 GB kept as a document is no reason to turn the backup away: the entry is
        // read (and found here to lack the bytes its size states), not refused for its size.
        FailureCase{"FilmOfNineGigabytesStated", {{"appdata.json", validJson()}, {"film.mp4", "frames"}},
                    Damage::FilmOfNineGigabytes, "\"film.mp4\" of the archive is damaged"},
        // Forty names for one run of packed zeros: each entry within the limits, all of them
        // together far beyond what the archive holds.
        FailureCase{"EntriesSharingTheirBytes", {{"appdata.json", validJson()}, {"zeros-00.bin", QByteArray(1 << 20, '\0')}},
                    Damage::SharedBytes, "its entries \"zeros-00.bin\" and \"zeros-"},
        FailureCase{"MissingSubfolder",
                    {{"appdata.json", validJson()}, {"new.jpg", "new"}, {"photos/x.jpg", "x"}}, Damage::None,
                    "photos"},
        FailureCase{"NameOfAFolder", {{"appdata.json", validJson()}, {"DOC-1.jpg", "new"}, {"LOGS", "x"}},
                    Damage::None, "LOGS"}),
    [](const ::testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.label); });

TEST_F(BackupFixture, RestoreWhoseSaveFailsPutsEverythingBack)
{
    fillDataFolder();
    makeArchive(m_root.path() + "/good.zip",
                {{"appdata.json", validJson()}, {"DOC-1.jpg", "restored photo"}, {"brand-new.jpg", "new"}});
    // The data file cannot be replaced: a folder stands in its place.
    QFile::remove(dataFile());
    QDir().mkpath(dataFile());
    const Files before = snapshot(m_root.path());
    const ZRM_ModelPtr modelBefore = store->appData;
    const QByteArray dataSetBefore = store->serializeAppData();

    ASSERT_TRUE(store->restoreFromFilePath(m_root.path() + "/good.zip").has_value());
    EXPECT_EQ(snapshot(m_root.path()), before);
    EXPECT_EQ(store->appData, modelBefore);
    EXPECT_EQ(store->serializeAppData(), dataSetBefore);
    EXPECT_EQ(store->chartZrLogArray.size(), 3);
}

// The files of a photo deleted while the disk refused every save wait for the first save that
// writes the data set without it. A restore tried meanwhile that could not save either keeps the
// old data set, and with it that wait: else the files stayed in the data folder for good.
TEST_F(BackupFixture, FilesOfADeleteNotYetSavedGoAfterARestoreThatFailed)
{
    fillDataFolder();
    makeArchive(m_root.path() + "/good.zip", {{"appdata.json", validJson()}, {"brand-new.jpg", "new"}});
    store->deleteInventoryDocument(store->appData->documents.first());
    QFile::remove(dataFile());
    QDir().mkpath(dataFile());
    ASSERT_TRUE(store->saveData(false).has_value());
    const QStringList pending = store->filesToRemove();
    ASSERT_EQ(pending.size(), 2);

    ASSERT_TRUE(store->restoreFromFilePath(m_root.path() + "/good.zip").has_value());
    EXPECT_EQ(store->filesToRemove().join("\n").toStdString(), pending.join("\n").toStdString());
    ASSERT_TRUE(QDir(dataFile()).removeRecursively());
    ASSERT_FALSE(store->saveData(false).has_value());
    EXPECT_FALSE(QFileInfo::exists(folder + "/DOC-1.jpg"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/DOC-1_t.jpg"));
    EXPECT_TRUE(store->filesToRemove().isEmpty());
}

// A name holding a NUL would be cut there by the system: "DOC-1.jpg\0…" written over the photo
// "DOC-1.jpg", neither set aside first nor put back when the restore fails after it.
TEST_F(BackupFixture, RestoreWritesNoEntryWhoseNameHoldsANul)
{
    for (const bool saveFails : {false, true}) {
        SCOPED_TRACE(saveFails ? "save fails" : "save succeeds");
        fillDataFolder();
        const QString path = m_root.path() + "/nul.zip";
        makeArchive(path, {{"appdata.json", validJson()}, {"DOC-1.jpg#evil", "over the photo"}, {"new.jpg", "new"}});
        const QByteArray bytes = withEntryRenamed(kavlo::test::fileBytes(path), "DOC-1.jpg#evil", QByteArray("DOC-1.jpg\0evil", 14));
        ASSERT_FALSE(bytes.isEmpty());
        writeFile(path, bytes);
        if (saveFails) {
            QFile::remove(dataFile());
            QDir().mkpath(dataFile());
        }
        const Files before = snapshot(m_root.path());

        const auto failure = store->restoreFromFilePath(path);
        EXPECT_EQ(failure.has_value(), saveFails);
        EXPECT_EQ(kavlo::test::fileBytes(folder + "/DOC-1.jpg"), "photo bytes");
        if (saveFails)
            EXPECT_EQ(snapshot(m_root.path()), before);
        else
            EXPECT_EQ(kavlo::test::fileBytes(folder + "/new.jpg"), "new");
        QDir(folder).removeRecursively();
    }
}

// The program killed while a restore saves its data set, after the restored files moved in: the
// data file is still the old one, so the next start finds the old files beside it again (a photo
// the restore had replaced included), and none the restore brought.
TEST_F(BackupFixture, RestoreKilledBeforeItsDataFileIsWrittenIsUndoneAtTheNextLoad)
{
    fillDataFolder();
    ZRM_ModelPtr restored = sampleModel("/elsewhere/kavlo");
    restored->assetscat.first()->Name += QString(8192, QLatin1Char('x'));
    makeArchive(m_root.path() + "/good.zip", {{"appdata.json", zrjson::toJson(*restored)},
                                               {"DOC-1.jpg", "restored photo"},
                                               {"brand-new.jpg", "new"}});
    const Files before = snapshot(folder);
    const QByteArray dataSetBefore = store->serializeAppData();

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Past the file-size limit the system ends the process, as a kill would: the unpacked
        // files fit under it, the restored data file does not.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit small{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &small);
        store->restoreFromFilePath(m_root.path() + "/good.zip");
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;

    ZRData again(folder);
    ASSERT_FALSE(again.getApplicationData().has_value());
    EXPECT_EQ(again.serializeAppData(), dataSetBefore);
    EXPECT_EQ(kavlo::test::fileBytes(folder + "/DOC-1.jpg"), "photo bytes");
    EXPECT_EQ(snapshot(folder), before);
}

// A data folder that takes no new file (read-only): the message names that folder, not the one
// above it, where the user would look in vain.
TEST_F(BackupFixture, RestoreIntoADataFolderThatTakesNoFileNamesThatFolder)
{
    fillDataFolder();
    makeArchive(m_root.path() + "/good.zip", {{"appdata.json", validJson()}, {"DOC-1.jpg", "restored photo"}});
    const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(m_root.path(), open));
    ASSERT_TRUE(QFile::setPermissions(m_root.path() + "/good.zip", open));
    ASSERT_TRUE(QFile::setPermissions(folder, open & ~QFileDevice::WriteOwner));
    // Root writes anywhere: this thread checks files as nobody instead (no change when not root).
    const int fileUser = setfsuid(65534);
    const auto failure = store->restoreFromFilePath(m_root.path() + "/good.zip");
    setfsuid(fileUser);
    QFile::setPermissions(folder, open);

    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->startsWith("\"" + folder + "\" is not writable.")) << failure->toStdString();
    EXPECT_EQ(kavlo::test::fileBytes(folder + "/DOC-1.jpg"), "photo bytes");
}

TEST_F(BackupFixture, WorkersLeaveTheDataSetToTheMainThread)
{
    fillDataFolder();
    makeArchive(m_root.path() + "/good.zip", {{"appdata.json", validJson()}, {"DOC-1.jpg", "restored photo"}});
    const ZRM_ModelPtr modelBefore = store->appData;

    QString error;
    auto staged = QtConcurrent::run([&] { return store->stageRestore(m_root.path() + "/good.zip", &error); }).result();
    ASSERT_TRUE(staged) << error.toStdString();
    EXPECT_EQ(store->appData, modelBefore);
    EXPECT_EQ(kavlo::test::fileBytes(folder + "/DOC-1.jpg"), "photo bytes");

    ASSERT_EQ(store->finishRestore(staged), std::nullopt);
    EXPECT_NE(store->appData, modelBefore);
    EXPECT_EQ(kavlo::test::fileBytes(folder + "/DOC-1.jpg"), "restored photo");
    EXPECT_TRUE(store->finishRestore(staged).has_value()); // only once

    // The one-call form from a worker hands the swap to the main thread, which keeps serving events.
    makeArchive(m_root.path() + "/again.zip", {{"appdata.json", validJson()}, {"DOC-1.jpg", "again"}});
    QFuture<std::optional<QString>> future =
        QtConcurrent::run([&] { return store->restoreFromFilePath(m_root.path() + "/again.zip"); });
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(future.result(), std::nullopt);
    EXPECT_EQ(kavlo::test::fileBytes(folder + "/DOC-1.jpg"), "again");

    // So does a backup, which copies the records there (the copy becomes JSON off the main
    // thread) and takes the files the copy's documents name.
    future = QtConcurrent::run([&] { return store->backupToFilePath(archive()); });
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(future.result(), std::nullopt);
    EXPECT_EQ(entryBytes(archive(), "appdata.json"), store->serializeAppData());
    EXPECT_EQ(entryBytes(archive(), "DOC-1.jpg"), "again");
}

TEST_F(BackupFixture, SampleDataReplacesTheDataSetAndNotifies)
{
    fillDataFolder();
    writeFile(folder + "/mine.txt", "kept");
    kavlo::test::PostRecorder spy;
    store->getTrialApplicationData();
    EXPECT_EQ(spy.countOf("dataReFetched"), 1);
    EXPECT_FALSE(store->loadFailure().has_value());

    const ZRM_Model &model = *store->appData;
    EXPECT_GE(model.assetscat.size(), 20);
    EXPECT_EQ(model.zrLogArray.size(), 12);
    EXPECT_FALSE(model.contacts.isEmpty());
    EXPECT_FALSE(model.loans.isEmpty());
    EXPECT_FALSE(model.events.isEmpty());
    EXPECT_FALSE(model.journal.isEmpty());
    EXPECT_FALSE(model.packing.isEmpty());
    // Depreciation rates are fractions a year (0.096 is 9.6 %), as the item editor reads them.
    int depreciable = 0;
    for (const auto &item : model.assetscat) {
        if (!item->isDepreciable)
            continue;
        ++depreciable;
        const double rate = item->depreciationRate.toDouble();
        EXPECT_GT(rate, 0.0) << item->Name.toStdString();
        EXPECT_LT(rate, 1.0) << item->Name.toStdString();
    }
    EXPECT_GT(depreciable, 0);
    ASSERT_FALSE(model.documents.isEmpty());
    for (const auto &document : model.documents) {
        EXPECT_TRUE(QFileInfo(document->path).isFile()) << document->path.toStdString();
        EXPECT_TRUE(QFileInfo(document->thumbnail).isFile()) << document->thumbnail.toStdString();
        EXPECT_EQ(QFileInfo(document->path).path(), folder);
    }
    EXPECT_EQ(kavlo::test::fileBytes(folder + "/mine.txt"), "kept");
    EXPECT_EQ(kavlo::test::fileBytes(dataFile()), store->serializeAppData());
}
