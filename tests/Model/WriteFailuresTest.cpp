// A write that fails names its cause ("The disk is full.", "... is not writable." or the system's
// text), in the helper and in every path that writes the user's files: save, backup, restore and
// export. A file size limit makes writes fail for real part-way (root included); /dev/full fails
// them with a full disk.

#include "Model/ZRWriteFailures.h"
#include "Model/ZRZipArchive.h"
#include "StoreFixture.h"

#include <QDir>
#include <QSaveFile>
#include <QSettings>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/resource.h>

namespace {

QString systemText(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

TEST(WriteFailures, TheCauseIsNamedFromTheErrorNumber)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/kavlo/appdatafile.json"; // its folder does not exist yet
    const QString folder = QDir::toNativeSeparators(dir.path());
    const struct
    {
        int number;
        QString text;
    } cases[] = {
        {ENOSPC, "The disk is full."},
        {EDQUOT, "The disk is full."},
        {EROFS, "\"" + folder + "\" is not writable."},
        {EACCES, "\"" + folder + "\" is not writable."},
        {EPERM, "\"" + folder + "\" is not writable."},
        {EFBIG, systemText(EFBIG) + ": the drive at \"" + folder
                    + "\" takes no file this large (a drive formatted FAT takes none of 4 GB or more)."},
        {EIO, systemText(EIO)},
        // The data folder is missing (it could not be made), not the file.
        {ENOENT, "The folder \"" + QDir::toNativeSeparators(dir.path() + "/kavlo") + "\" is missing and could not be made."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(zrwrite::failureText(path, c.number), c.text) << c.number;
    // No number: never "Unknown error".
    const QString unknown = zrwrite::failureText(path, 0);
    EXPECT_FALSE(unknown.contains("Unknown error")) << unknown.toStdString();
    EXPECT_TRUE(unknown.contains("appdatafile.json")) << unknown.toStdString();

    // A file stands where the data folder should be: it is named, not the system's "Not a
    // directory". Through a real failed write too, as a save meets it.
    QFile blocker(dir.path() + "/kavlo");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString notAFolder = "\"" + QDir::toNativeSeparators(dir.path() + "/kavlo") + "\" is a file, not a folder.";
    EXPECT_EQ(zrwrite::failureText(path, ENOTDIR), notAFolder);
    EXPECT_EQ(zrwrite::writeWhole(path, "{}").value_or(QString()), notAFolder);
    EXPECT_EQ(zrwrite::writeWhole(dir.path() + "/kavlo/LOGS/x.log", "x").value_or(QString()), notAFolder);

    EXPECT_EQ(zrwrite::causeFirst("The disk is full.", "The entry \"a\" could not be written."),
              "The disk is full. The entry \"a\" could not be written.");
    EXPECT_EQ(zrwrite::causeFirst("File too large", "X."), "File too large. X.");
}

TEST(WriteFailures, AFullDeviceReadsAsAFullDisk)
{
    QFile full("/dev/full");
    if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        GTEST_SKIP() << "no /dev/full";
    const QByteArray bytes(100000, 'x');
    errno = 0;
    ASSERT_FALSE(zrwrite::writeAll(full, bytes.constData(), bytes.size()));
    EXPECT_EQ(zrwrite::failureText(full, full.fileName(), errno), "The disk is full.");
}

// Writes beyond a file size limit fail with EFBIG after a short write, which Qt reports as
// "Unknown error" unless the rest is written again.
class FileSizeLimit : public StoreFixture
{
protected:
    void limit(rlim_t bytes)
    {
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &m_old), 0);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = m_old;
        small.rlim_cur = bytes;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        m_limited = true;
    }
    void unlimit()
    {
        if (!m_limited)
            return;
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
        m_limited = false;
    }
    void TearDown() override { unlimit(); }

    static void expectCause(const std::optional<QString> &failure, const char *what)
    {
        ASSERT_TRUE(failure.has_value()) << what;
        EXPECT_TRUE(failure->startsWith(systemText(EFBIG) + ": the drive at ")) << what << ": " << failure->toStdString();
        EXPECT_FALSE(failure->contains("Unknown error")) << what << ": " << failure->toStdString();
    }

    struct rlimit m_old {};
    void (*m_oldHandler)(int) = SIG_DFL;
    bool m_limited = false;
};

TEST_F(FileSizeLimit, SaveBackupRestoreAndExportNameTheCause)
{
    loadFresh();
    for (int i = 0; i < 400; ++i) {
        auto item = std::make_shared<QV_InventoryItem>();
        item->ID = ZRData::GetUUID();
        item->Name = QStringLiteral("An item whose name fills the data file and the export %1").arg(i).repeated(3);
        store->appData->assetscat.append(item);
    }
    // A photo that does not compress, larger than the limit.
    QByteArray photo(256 * 1024, Qt::Uninitialized);
    quint32 state = 1;
    for (char &c : photo) {
        state = state * 1664525u + 1013904223u;
        c = char(state >> 24);
    }
    {
        QFile file(folder + "/photo.jpg");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(photo);
    }
    const QString archive = m_root.path() + "/backup.zip";
    {
        // An archive to restore from, made before the limit.
        ZRZipWriter writer(archive);
        QString error;
        ASSERT_TRUE(writer.open(&error));
        ASSERT_TRUE(writer.addEntry("appdata.json", store->serializeAppData(), &error));
        ASSERT_EQ(writer.addFile("photo.jpg", folder + "/photo.jpg", &error), ZRZipWriter::AddFile::Added);
        ASSERT_TRUE(writer.commit(&error));
    }
    QFile::remove(folder + "/photo.jpg");

    limit(16 * 1024);
    expectCause(store->saveData(false), "save");
    expectCause(store->restoreFromFilePath(archive), "restore");
    unlimit();
    {
        QFile file(folder + "/photo.jpg");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(photo);
    }
    limit(16 * 1024);
    expectCause(store->backupToFilePath(m_root.path() + "/new-backup.zip"), "backup");
    QString error;
    EXPECT_FALSE(store->exportToCSV(m_root.path() + "/items.csv", &error));
    expectCause(error, "CSV export");
    unlimit();
    EXPECT_FALSE(QFileInfo::exists(m_root.path() + "/new-backup.zip"));
}

// QSettings puts a settings file that a full disk cut short in place of the whole one, with no
// error: a switch turned then passed for stored, and was back as it was at the next start.
TEST_F(FileSizeLimit, ASettingTheDiskCutShortIsNotReportedStored)
{
    {
        QSettings settings;
        for (int i = 0; i < 40; ++i)
            settings.setValue(QStringLiteral("view%1").arg(i), QStringLiteral("a choice of the screen %1").arg(i));
    }
    EXPECT_EQ(zrwrite::storeSetting("syncEnabled", true), std::nullopt);

    limit(300);
    const std::optional<QString> failure = zrwrite::storeSetting("syncEnabled", false);
    unlimit();
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->endsWith("The setting is kept only until Kavlo quits.")) << failure->toStdString();

    QSettings settings;
    settings.clear();
    settings.sync();
    QFile::remove(settings.fileName() + ".whole");
}

// A full disk at any settings write (the window's place at every quit) put a cut file in place,
// and at the next start every setting was gone: the sync switch, the trusted phones, the views.
TEST(SettingsFileAtStart, ACutFileIsMendedFromTheLastWholeOne)
{
    const QString path = QSettings().fileName();
    const QString copy = path + ".whole";
    QFile::remove(path);
    QFile::remove(copy);
    auto write = [](const QString &file, const QByteArray &bytes) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(bytes), bytes.size());
    };
    auto read = [](const QString &file) {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    };

    // A first start has nothing to keep.
    EXPECT_EQ(zrwrite::keepSettingsFile(path), zrwrite::SettingsFileCheck::Untouched);
    EXPECT_FALSE(QFile::exists(copy));

    {
        QSettings settings;
        settings.setValue("syncEnabled", false);
        settings.setValue("trustedPeers", QStringList{"phone-a", "phone-b"});
    }
    const QByteArray whole = read(path);
    ASSERT_TRUE(whole.endsWith('\n'));
    EXPECT_EQ(zrwrite::keepSettingsFile(path), zrwrite::SettingsFileCheck::Kept);
    EXPECT_EQ(read(copy), whole);

    // Cut as a full disk leaves it: empty, or in its last line. The start reads it first, as
    // the program's start does before it is mended.
    for (const QByteArray &cut : {QByteArray(), whole.left(whole.size() - 3)}) {
        write(path, cut);
        EXPECT_NE(QSettings().value("trustedPeers").toStringList(), (QStringList{"phone-a", "phone-b"})) << cut.toStdString();
        EXPECT_EQ(zrwrite::keepSettingsFile(path), zrwrite::SettingsFileCheck::Mended);
        EXPECT_EQ(read(path), whole);
        EXPECT_EQ(QSettings().value("trustedPeers").toStringList(), (QStringList{"phone-a", "phone-b"}));
    }

    // With no whole copy there is nothing to put back, and the cut file is left as it is.
    QFile::remove(copy);
    write(path, QByteArray());
    EXPECT_EQ(zrwrite::keepSettingsFile(path), zrwrite::SettingsFileCheck::Untouched);
    EXPECT_TRUE(read(path).isEmpty());

    QFile::remove(path);
    QFile::remove(copy);
}

// The copy kept at the start lacked every switch turned since, so a cut file turned them back.
TEST(SettingsFileAtStart, ASwitchStoredSinceTheStartOutlivesACut)
{
    const QString path = QSettings().fileName();
    const QString copy = path + ".whole";
    QFile::remove(path);
    QFile::remove(copy);
    {
        QSettings settings;
        settings.setValue("syncEnabled", true);
    }
    ASSERT_EQ(zrwrite::keepSettingsFile(path), zrwrite::SettingsFileCheck::Kept);

    ASSERT_EQ(zrwrite::storeSetting("syncEnabled", false), std::nullopt);
    ASSERT_EQ(zrwrite::storeSetting("trustedPeers", QStringList{"phone-a"}), std::nullopt);
    {
        QFile cut(path);
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    EXPECT_EQ(zrwrite::keepSettingsFile(path), zrwrite::SettingsFileCheck::Mended);
    const QSettings mended;
    EXPECT_EQ(mended.value("syncEnabled").toBool(), false);
    EXPECT_EQ(mended.value("trustedPeers").toStringList(), QStringList{"phone-a"});

    QFile::remove(path);
    QFile::remove(copy);
}

} // namespace
