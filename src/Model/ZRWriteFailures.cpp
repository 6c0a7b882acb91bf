#include "Model/ZRWriteFailures.h"

#include "Model/ZRData.h"
#include "Model/ZRText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QStorageInfo>
#include <QUuid>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zrwrite {

namespace {

constexpr int kStagingTagDigits = 12;

QString systemText(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

// The folder the user would have to free or unlock: the file's own when it is a file, else the
// nearest one that exists.
QString folderOf(const QString &path)
{
    QFileInfo info(QFileInfo(path).absolutePath());
    while (!info.exists() && !info.isRoot() && info.absoluteFilePath() != info.absolutePath())
        info = QFileInfo(info.absolutePath());
    return QDir::toNativeSeparators(info.absoluteFilePath());
}

bool isDiskFull(int errorNumber)
{
    return errorNumber == ENOSPC || errorNumber == EDQUOT;
}

bool isNotWritable(int errorNumber)
{
    return errorNumber == EACCES || errorNumber == EPERM || errorNumber == EROFS;
}

// The error number behind a device's text, for the causes this file words itself.
int errorNumberOfText(const QString &text)
{
    for (int number : {ENOSPC, EDQUOT, EACCES, EPERM, EROFS, EFBIG, ENOENT, ENOTDIR})
        if (text == systemText(number))
            return number;
    return 0;
}

bool isBlankReason(const QString &text)
{
    return text.isEmpty() || text == QLatin1String("Unknown error") || text == systemText(0);
}

// The bytes of the file at `path`, or none when there is no file to read.
std::optional<QByteArray> fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// Whether settings text ends as QSettings ends a file it wrote whole: every line it writes ends
// with a line break, and the file holds at least one setting.
bool isWholeSettingsText(const std::optional<QByteArray> &bytes)
{
    return bytes && bytes->endsWith('\n');
}

// Where the copy of the last whole settings file is kept, beside the file itself.
QString settingsCopyPath(const QString &settingsPath)
{
    return settingsPath + QStringLiteral(".whole");
}

} // namespace

QString failureText(const QString &path, int errorNumber)
{
    if (isDiskFull(errorNumber))
        return zrText("The disk is full.");
    if (isNotWritable(errorNumber))
        return zrText("\"%1\" is not writable.").arg(folderOf(path));
    // Mostly a backup, a film or a restore on a USB stick: the system's bare words read as if
    // the photo being added were too large.
    if (errorNumber == EFBIG)
        return systemText(EFBIG) + QStringLiteral(": ")
            + zrText("the drive at \"%1\" takes no file this large (a drive formatted FAT takes none of 4 GB or more).")
                  .arg(folderOf(path));
    // The file's folder could not be made (a read-only home with no data folder yet): the bare
    // "No such file or directory" would name neither.
    const QString parent = QFileInfo(path).absolutePath();
    if (errorNumber == ENOENT && !QFileInfo::exists(parent)) {
        const QStorageInfo storage(folderOf(path));
        if ((storage.isValid() && storage.isReadOnly()) || !QFileInfo(folderOf(path)).isWritable())
            return zrText("\"%1\" is not writable.").arg(folderOf(path));
        return zrText("The folder \"%1\" is missing and could not be made.").arg(QDir::toNativeSeparators(parent));
    }
    // A file stands where the folder should be (a file named like the data folder): the bare
    // "Not a directory" names neither the file nor what is wrong with it.
    if (errorNumber == ENOTDIR) {
        const QFileInfo blocker(folderOf(path));
        if (blocker.exists() && !blocker.isDir())
            return zrText("\"%1\" is a file, not a folder.").arg(QDir::toNativeSeparators(blocker.absoluteFilePath()));
    }
    if (errorNumber != 0)
        return systemText(errorNumber);
    // No cause known: a folder without room is the likely one.
    const QStorageInfo storage(folderOf(path));
    if (storage.isValid() && storage.isReady() && storage.bytesAvailable() == 0)
        return zrText("The disk is full.");
    if (storage.isValid() && storage.isReadOnly())
        return zrText("\"%1\" is not writable.").arg(folderOf(path));
    return zrText("\"%1\" could not be written.").arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

QString failureText(const QFileDevice &file, const QString &path, int errorNumber)
{
    // The file's own text comes from the call that failed; errno may be older.
    const QString reason = file.errorString();
    if (const int number = errorNumberOfText(reason))
        return failureText(path, number);
    if (file.error() != QFileDevice::NoError && !isBlankReason(reason))
        return reason;
    return failureText(path, errorNumber);
}

QString causeFirst(const QString &cause, const QString &what)
{
    QString text = cause.trimmed();
    // A system's own text may end without a full stop.
    const bool ended = text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char('!'))
        || text.endsWith(QLatin1Char('?'));
    if (!text.isEmpty() && !ended)
        text += QLatin1Char('.');
    return text.isEmpty() ? what : text + QLatin1Char(' ') + what;
}

bool writeAll(QIODevice &device, const char *data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const qint64 n = device.write(data + done, size - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool commitWhole(QSaveFile &file)
{
    // Not committed, the new file is dropped with the QSaveFile.
    return file.flush() && file.commit();
}

bool syncToDisk(const QString &path)
{
    const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        return false;
    const bool synced = ::fsync(handle) == 0;
    const int errorNumber = errno;
    ::close(handle);
    errno = errorNumber;
    return synced;
}

QString stagingPath(const QString &finalPath)
{
    // Hidden, in the same folder (so the swap is a rename), and never a name a document uses.
    const QFileInfo info(finalPath);
    const QString tag = QUuid::createUuid().toString(QUuid::Id128).left(kStagingTagDigits);
    return QStringLiteral("%1/.%2.%3.part").arg(info.absolutePath(), info.fileName(), tag);
}

bool isStagingFileName(const QString &fileName)
{
    return !stagedFileName(fileName).isEmpty();
}

QString stagedFileName(const QString &fileName)
{
    static const QRegularExpression name(QStringLiteral("^\\.(.+)\\.[0-9a-f]{%1}\\.part$").arg(kStagingTagDigits));
    return name.match(fileName).captured(1);
}

QString fileIdentity(const QString &path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QString();
    return QStringLiteral("%1:%2:%3:%4.%5")
        .arg(quint64(status.st_dev))
        .arg(quint64(status.st_ino))
        .arg(qint64(status.st_size))
        .arg(qint64(status.st_mtim.tv_sec))
        .arg(qint64(status.st_mtim.tv_nsec));
}

std::optional<QString> writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly) || !writeAll(file, bytes.constData(), bytes.size())
        || !commitWhole(file))
        return failureText(file, path, errno);
    // The file's bytes are synced by the commit; its new name is synced with its folder.
    syncToDisk(QFileInfo(path).absolutePath());
    return std::nullopt;
}

std::optional<QString> storeSetting(const QString &key, const QVariant &value)
{
    QSettings settings;
    settings.setValue(key, value);
    settings.sync();
    // QSettings does not see a full disk refuse the last piece of its file, and puts the cut file
    // (often an empty one) in place, reporting no error.
    const std::optional<QByteArray> written = fileBytes(settings.fileName());
    if (settings.status() == QSettings::NoError && isWholeSettingsText(written)) {
        // The copy a cut file is mended from then holds this setting too, not only the ones
        // the program started with.
        writeWhole(settingsCopyPath(settings.fileName()), *written);
        return std::nullopt;
    }
    // QSettings keeps no error number; the folder is looked at instead.
    return causeFirst(failureText(settings.fileName(), 0),
                      zrText("The setting is kept only until Kavlo quits."));
}

SettingsFileCheck keepSettingsFile(const QString &path)
{
    const std::optional<QByteArray> settings = fileBytes(path);
    // No file is a first start, or settings the user threw away: nothing to keep or mend.
    if (!settings)
        return SettingsFileCheck::Untouched;
    const QString copyPath = settingsCopyPath(path);
    const std::optional<QByteArray> copy = fileBytes(copyPath);
    if (isWholeSettingsText(settings)) {
        // Most starts find the copy as it was: nothing is written then.
        if (copy != settings)
            writeWhole(copyPath, *settings);
        return SettingsFileCheck::Kept;
    }
    if (!isWholeSettingsText(copy) || writeWhole(path, *copy))
        return SettingsFileCheck::Untouched;
    return SettingsFileCheck::Mended;
}

std::optional<QString> saveData(ZRData &store)
{
    std::optional<QString> failure;
    try {
        failure = store.saveData(false);
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = zrText("The data could not be saved.");
    }
    if (failure && failure->isEmpty())
        failure = zrText("The data file could not be written.");
    return failure;
}

} // namespace zrwrite
