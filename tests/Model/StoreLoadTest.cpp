// The load in two halves: decoding on a worker, putting the set in place on the main thread.

#include "EndsWithin.h"
#include "PostRecorder.h"
#include "StoreFixture.h"

#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

#include <sys/stat.h>

TEST_F(StoreFixture, ADataFileDecodedOnAWorkerIsPutInPlaceOnlyWhenAdopted)
{
    QByteArray items;
    for (int i = 0; i < 20000; ++i)
        items += "{\"ID\":\"I" + QByteArray::number(i) + "\",\"name\":\"Item\"},";
    items.chop(1);
    writeDataFile("{\"version\":\"1\",\"a_cat\":[" + items + "],\"zr_logs\":[]}");
    kavlo::test::PostRecorder posts;

    std::atomic<int> progress{0};
    ZRData::DecodedData decoded = QtConcurrent::run([&] { return store->decodeDataFile(&progress); }).result();
    ASSERT_TRUE(decoded.model);
    EXPECT_EQ(progress.load(), 1000);
    EXPECT_FALSE(store->appData);
    EXPECT_EQ(posts.countOf("dataReFetched"), 0);

    EXPECT_FALSE(store->adoptDecodedData(std::move(decoded)).has_value());
    ASSERT_TRUE(store->appData);
    EXPECT_EQ(store->appData->assetscat.size(), 20000);
    EXPECT_EQ(posts.countOf("dataReFetched"), 1);
}

TEST_F(StoreFixture, AnUnreadableFileDecodedOnAWorkerBecomesTheLoadFailure)
{
    writeDataFile("{\"a_cat\":[");
    ZRData::DecodedData decoded = store->decodeDataFile();
    EXPECT_FALSE(decoded.model);
    EXPECT_FALSE(decoded.failure.isEmpty());
    const auto failure = store->adoptDecodedData(std::move(decoded));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(store->loadFailure(), failure);
}

// A data file that is a link to a file not there (a drive not mounted yet) is not a fresh start:
// an empty data set saved there would hide the inventory, and the link is kept for the next start.
TEST_F(StoreFixture, ADataFileLinkedToAMissingFileIsALoadFailureNotAFreshStart)
{
    QDir().mkpath(folder);
    const QString drive = m_root.path() + "/drive";
    const QString target = drive + "/appdatafile.json";
    ASSERT_TRUE(QFile::link(target, dataFile()));
    const auto failure = store->adoptDecodedData(store->decodeDataFile());
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->contains(target)) << failure->toStdString();
    QDir().mkpath(drive);
    EXPECT_TRUE(store->saveData(false).has_value());
    EXPECT_TRUE(QFileInfo(dataFile()).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(target));

    // Once the file is there, the link is read as the data file.
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"version":"1","a_cat":[{"ID":"A"}]})");
    file.close();
    EXPECT_FALSE(store->adoptDecodedData(store->decodeDataFile()).has_value());
    EXPECT_EQ(store->appData->assetscat.size(), 1);
}

// The same for a data folder, or the Documents folder above it, that is a link to a folder not
// there: the store says which link points where, writes nothing, and reads the data set once the
// folder is back.
TEST_F(StoreFixture, ADataFolderLinkedToAMissingFolderIsALoadFailureNotAFreshStart)
{
    struct Case
    {
        const char *name;
        QString link;       // made as a link to `target`
        QString dataFolder; // the store's folder, the link itself or below it
    };
    const QString drive = m_root.path() + "/drive";
    const QString target = drive + "/kavlo";
    const Case cases[] = {
        {"the data folder", m_root.path() + "/kavlo", m_root.path() + "/kavlo"},
        {"the Documents folder", m_root.path() + "/Documents", m_root.path() + "/Documents/kavlo"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(drive).removeRecursively();
        ASSERT_TRUE(QFile::link(c.link == c.dataFolder ? target : drive, c.link));
        ZRData linked(c.dataFolder);
        kavlo::test::PostRecorder spy;
        const auto failure = linked.adoptDecodedData(linked.decodeDataFile());
        ASSERT_TRUE(failure.has_value());
        EXPECT_TRUE(failure->contains(QString("\"%1\" is a link to \"%2\"").arg(c.link, c.link == c.dataFolder ? target : drive)))
            << failure->toStdString();
        EXPECT_EQ(spy.countOf("dataReFetched"), 0);
        EXPECT_TRUE(linked.saveData(false).has_value());
        EXPECT_FALSE(QFileInfo::exists(drive));
        EXPECT_TRUE(QFileInfo(c.link).isSymLink());

        // Back, the folder's data file is read through the link.
        ASSERT_TRUE(QDir().mkpath(target));
        QFile file(target + "/appdatafile.json");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"version":"1","a_cat":[{"ID":"A"}]})");
        file.close();
        EXPECT_FALSE(linked.adoptDecodedData(linked.decodeDataFile()).has_value());
        EXPECT_EQ(linked.appData->assetscat.size(), 1);
        QFile::remove(c.link);
    }
}

// A folder in the data file's place (made by hand, or by an unpacked archive) is named as one; it
// stays as it is, whatever it holds.
TEST_F(StoreFixture, AFolderInTheDataFilesPlaceIsALoadFailureThatSaysSo)
{
    ASSERT_TRUE(QDir().mkpath(dataFile()));
    const auto failure = store->adoptDecodedData(store->decodeDataFile());
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(*failure, QString("\"%1\" is a folder, not a file.").arg(dataFile()));
    EXPECT_TRUE(store->saveData(false).has_value());
    EXPECT_TRUE(QFileInfo(dataFile()).isDir());
}

// A named pipe, or a link to a device, where the data file belongs: the load waited for a writer
// for good, or read /dev/zero until memory ran out. It is a load failure that names the file.
TEST_F(StoreFixture, ADataFileThatIsNoRegularFileIsALoadFailureThatEnds)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(dataFile()).absolutePath()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dataFile()).constData(), 0600), 0);
    const QString linkToDevice = dataFile() + ".zero";
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), linkToDevice));
    for (const QString &path : {dataFile(), linkToDevice}) {
        if (path != dataFile()) {
            ASSERT_TRUE(QFile::remove(dataFile()));
            ASSERT_TRUE(QFile::rename(linkToDevice, dataFile()));
        }
        std::optional<QString> failure;
        {
            const MustEndWithin watch(30, "loading a data file that is a pipe or a device");
            failure = store->adoptDecodedData(store->decodeDataFile());
        }
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(*failure, QString("\"%1\" could not be opened: It is not a regular file.").arg(dataFile()));
        EXPECT_TRUE(store->saveData(false).has_value());
    }
}

// A data file whose items are not a list (written by a later version, or by hand) is not read as
// a data set without items, which the next save would write over it: it is a load failure, and
// the file stays as it is.
TEST_F(StoreFixture, AListWrittenAnotherWayIsALoadFailureNotAnEmptyList)
{
    const QByteArray file = R"({"version":"9","a_cat":{"count":1,"items":[{"ID":"A","name":"Lamp"}]},"zr_logs":[]})";
    writeDataFile(file);
    const auto failure = store->adoptDecodedData(store->decodeDataFile());
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->contains("\"a_cat\" is not a list")) << failure->toStdString();
    EXPECT_TRUE(store->saveData(false).has_value());
    EXPECT_EQ(readDataFile(), file);

    // Lists that are null or missing, and lists inside records, read as before.
    writeDataFile(R"({"version":"1","a_cat":[{"ID":"A","tags":"x"}],"tags":null})");
    EXPECT_FALSE(store->adoptDecodedData(store->decodeDataFile()).has_value());
    ASSERT_TRUE(store->appData);
    ASSERT_EQ(store->appData->assetscat.size(), 1);
    EXPECT_TRUE(store->appData->assetscat.first()->tags.isEmpty());
}

TEST_F(StoreFixture, NoSaveWritesWhileALoadIsInProgress)
{
    writeDataFile(R"({"version":"1","a_cat":[{"ID":"A"}],"zr_logs":[]})");
    loadFresh();
    const QByteArray before = readDataFile();
    store->setLoadInProgress(true);
    store->appData->assetscat.clear();
    const auto failure = store->saveData(true);
    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->isEmpty());
    EXPECT_EQ(readDataFile(), before);
    store->setLoadInProgress(false);
    EXPECT_FALSE(store->saveData(false).has_value());
    EXPECT_NE(readDataFile(), before);
}
