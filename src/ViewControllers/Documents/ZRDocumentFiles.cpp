#include "ViewControllers/Documents/ZRDocumentFiles.h"

#include "Imaging/ZRImageScaling.h"
#include "Model/ZRData.h"
#include "Model/ZRRegularFiles.h"
#include "Model/ZRStringUtilities.h"
#include "Model/ZRText.h"
#include "Model/ZRWriteFailures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QStorageInfo>

#include <cerrno>
#include <cstdio>

namespace {

bool existsOrDangles(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Why the file to be known as `path` was not written: `cause` first, then the file's name.
QString notWritten(const QString &cause, const QString &path)
{
    return zrwrite::causeFirst(cause, zrText("\"%1\" could not be written.").arg(QFileInfo(path).fileName()));
}

// Copies the file opened in `in` to `targetPath` (a new file), which will be known as
// `finalPath`. Not QFile::copy: a write refused part-way (a disk filling up) comes back from it
// as "Failure to write block: Unknown error", its cause lost; here the failing write's own
// error names it. `readFailure` is the reason given when the source cannot be read through.
std::optional<QString> copyFileTo(QFile &in, const QString &targetPath, const QString &finalPath,
                                  const QString &readFailure)
{
    QFile out(targetPath);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return ZRDocumentFiles::writeFailureText(finalPath, out.errorString());
    constexpr qint64 kBlock = 1024 * 1024;
    QByteArray buffer(kBlock, Qt::Uninitialized);
    for (;;) {
        const qint64 read = in.read(buffer.data(), kBlock);
        if (read < 0)
            return readFailure;
        if (read == 0)
            break;
        errno = 0;
        if (!zrwrite::writeAll(out, buffer.constData(), read)) {
            const int errorNumber = errno;
            return notWritten(zrwrite::failureText(out, finalPath, errorNumber), finalPath);
        }
    }
    errno = 0;
    if (!out.flush()) {
        const int errorNumber = errno;
        return notWritten(zrwrite::failureText(out, finalPath, errorNumber), finalPath);
    }
    // As a copy keeps them: a read-only original stays read-only in the data folder too.
    out.setPermissions(in.permissions());
    return std::nullopt;
}

} // namespace

namespace ZRDocumentFiles {

QString extensionOf(const QString &sourcePath)
{
    const QString name = QFileInfo(sourcePath).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.mid(dot + 1) : QString();
}

QString documentFilePath(const QString &folder, const QString &documentID, const QString &extension)
{
    return QStringLiteral("%1/%2.%3").arg(folder, documentID, extension);
}

QString thumbnailFilePath(const QString &folder, const QString &documentID)
{
    return folder + QLatin1Char('/') + ZRImage::thumbnailFileName(documentID);
}

bool isSameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QString first = QFileInfo(a).canonicalFilePath();
    return !first.isEmpty() && first == QFileInfo(b).canonicalFilePath();
}

QString writeFailureText(const QString &path, const QString &systemText)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.isReady() && storage.bytesAvailable() <= 0)
        return zrText("The disk is full: \"%1\" could not be written.").arg(info.fileName());
    const QFileInfo folderInfo(folder);
    if (!folderInfo.exists())
        return zrText("The folder \"%1\" does not exist.").arg(QDir::toNativeSeparators(folder));
    if (storage.isReadOnly() || !folderInfo.isWritable())
        return zrText("The folder \"%1\" is not writable.").arg(QDir::toNativeSeparators(folder));
    if (!systemText.isEmpty())
        return zrText("\"%1\" could not be written: %2").arg(info.fileName(), systemText);
    return zrText("\"%1\" could not be written.").arg(info.fileName());
}

QByteArray editedImageFormat(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") ? QByteArray("jpeg") : QByteArray("png");
}

std::optional<QString> replaceImageFiles(const QImage &image, const QString &path, const QString &thumbnailPath)
{
    if (image.isNull())
        return zrText("There is no picture to save.");
    if (path.isEmpty())
        return zrText("The document has no file to save the picture in.");

    const QByteArray format = editedImageFormat(path);
    QImage pixels = ZRImage::unscaledBitmapImageRep(image);
    // JPEG has no transparency: the corners a rotation leaves become white, not black.
    if (format == "jpeg" && pixels.hasAlphaChannel())
        pixels = ZRImage::flattenedOnWhite(pixels);

    const QString staged = zrwrite::stagingPath(path);
    {
        QFile out(staged);
        errno = 0;
        if (!out.open(QIODevice::WriteOnly))
            return zrwrite::failureText(out, path, errno);
        QImageWriter writer(&out, format);
        errno = 0;
        const bool written = writer.write(pixels) && out.flush();
        const int errorNumber = errno;
        out.close();
        if (!written || out.error() != QFileDevice::NoError) {
            QFile::remove(staged);
            const QString cause = errorNumber != 0 ? zrwrite::failureText(path, errorNumber)
                                                   : writeFailureText(path, writer.errorString());
            return cause;
        }
    }
    // On the disk before it takes the old picture's name, so a power cut cannot leave it empty.
    errno = 0;
    if (!zrwrite::syncToDisk(staged)) {
        const QString cause = zrwrite::failureText(path, errno);
        QFile::remove(staged);
        return cause;
    }

    QString stagedThumbnail;
    if (!thumbnailPath.isEmpty()) {
        stagedThumbnail = zrwrite::stagingPath(thumbnailPath);
        if (const std::optional<QString> cause =
                ZRImage::writeToFilePathGivingReason(ZRImage::thumbnailImage(pixels), stagedThumbnail)) {
            QFile::remove(staged);
            QFile::remove(stagedThumbnail);
            return notWritten(*cause, thumbnailPath);
        }
    }

    // The old file is set aside (not replaced outright), so a thumbnail that cannot be swapped in
    // still lets the pair go back to what it was.
    QString aside;
    if (existsOrDangles(path)) {
        aside = zrwrite::stagingPath(path);
        if (!QFile::rename(path, aside)) {
            QFile::remove(staged);
            QFile::remove(stagedThumbnail);
            return writeFailureText(path, QString());
        }
    }
    if (!QFile::rename(staged, path)) {
        if (!aside.isEmpty())
            QFile::rename(aside, path);
        QFile::remove(staged);
        QFile::remove(stagedThumbnail);
        return writeFailureText(path, QString());
    }
    if (!stagedThumbnail.isEmpty() && std::rename(QFile::encodeName(stagedThumbnail).constData(),
                                                  QFile::encodeName(thumbnailPath).constData()) != 0) {
        const int errorNumber = errno;
        QFile::remove(path);
        if (!aside.isEmpty())
            QFile::rename(aside, path);
        QFile::remove(stagedThumbnail);
        return zrwrite::failureText(thumbnailPath, errorNumber);
    }
    if (!aside.isEmpty())
        QFile::remove(aside);
    zrwrite::syncToDisk(QFileInfo(path).absolutePath());
    return std::nullopt;
}

} // namespace ZRDocumentFiles

ZRDocumentPair::ZRDocumentPair(const QString &folder, const QString &documentID)
    : m_folder(folder), m_documentID(documentID)
{
}

ZRDocumentPair::~ZRDocumentPair()
{
    rollBack();
}

ZRDocumentPair::ZRDocumentPair(ZRDocumentPair &&other) noexcept
    : m_folder(other.m_folder), m_documentID(other.m_documentID), m_filePath(other.m_filePath),
      m_thumbnailPath(other.m_thumbnailPath), m_hasThumbnail(other.m_hasThumbnail), m_file(other.m_file),
      m_thumbnail(other.m_thumbnail), m_superseded(other.m_superseded),
      m_namedByOthers(other.m_namedByOthers)
{
    other.clear();
}

std::optional<QString> ZRDocumentPair::stage(const ZRDocumentSource &source, const QImage &thumbnail)
{
    rollBack();
    if (source.isEmpty())
        return zrText("There is no file to store.");
    QString extension =
        source.filePath.isEmpty() ? QStringLiteral("png") : ZRDocumentFiles::extensionOf(source.filePath);
    // A name of the folder, and the temporary name it is written under first, both fit.
    const auto namesAFile = [this](const QString &name) {
        return zrstring::isPlainFileName(name)
            && zrstring::isPlainFileName(QFileInfo(zrwrite::stagingPath(m_folder + QLatin1Char('/') + name)).fileName());
    };
    const auto namesBoth = [&](const QString &stem) {
        return zrstring::isPlainFileName(stem)
            && namesAFile(QFileInfo(ZRDocumentFiles::documentFilePath(m_folder, stem, extension)).fileName())
            && namesAFile(ZRImage::thumbnailFileName(stem));
    };
    // The files are named after the document's ID, unless that ID (from a data file or a backup
    // made elsewhere) names no file of this folder ("../x", "a/b", too long) or names files that
    // another record shows too: a new ID then names them, and the record finds them by its paths.
    const auto heldByOthers = [&](const QString &stem) {
        return m_namedByOthers.contains(QDir::cleanPath(ZRDocumentFiles::documentFilePath(m_folder, stem, extension)))
            || m_namedByOthers.contains(QDir::cleanPath(ZRDocumentFiles::thumbnailFilePath(m_folder, stem)));
    };
    QString stem = m_documentID;
    if (!namesBoth(stem) || heldByOthers(stem)) {
        const QString fresh = ZRData::GetUUID();
        if (namesBoth(fresh)) {
            stem = fresh;
        } else {
            // Not the ID: the text after a dot deep in a long file name ("Contract. Signed on
            // ...") is too long to follow any ID. It is no file type either: the copy is stored
            // as a file without an extension, so any file the user can name can be added.
            extension.clear();
            if (!namesBoth(stem) || heldByOthers(stem))
                stem = fresh;
        }
    }
    m_filePath = ZRDocumentFiles::documentFilePath(m_folder, stem, extension);
    m_thumbnailPath = ZRDocumentFiles::thumbnailFilePath(m_folder, stem);
    m_file = Slot{m_filePath, zrwrite::stagingPath(m_filePath), QString(), false};

    if (!source.filePath.isEmpty()) {
        QFile in(source.filePath);
        const QString shown = source.shownName.isEmpty() ? QFileInfo(source.filePath).fileName() : source.shownName;
        const QString unreadable = zrText("The file \"%1\" could not be read.").arg(shown);
        if (!zrfile::openForReading(in)) {
            m_file = Slot();
            return unreadable;
        }
        if (const std::optional<QString> reason = copyFileTo(in, m_file.stagedPath, m_filePath, unreadable)) {
            QFile::remove(m_file.stagedPath);
            m_file = Slot();
            return reason;
        }
    } else {
        QFile out(m_file.stagedPath);
        QImageWriter writer(&out, "png");
        const bool opened = out.open(QIODevice::WriteOnly);
        if (!opened || !writer.write(ZRImage::unscaledBitmapImageRep(source.image)) || !out.flush()) {
            const QString reason =
                ZRDocumentFiles::writeFailureText(m_filePath, opened ? writer.errorString() : out.errorString());
            out.close();
            QFile::remove(m_file.stagedPath);
            m_file = Slot();
            return reason;
        }
        out.close();
    }
    // On the disk before a data file can name it: after a power cut, a photo the data points at
    // would else be found empty.
    errno = 0;
    if (!zrwrite::syncToDisk(m_file.stagedPath)) {
        const QString reason = zrwrite::failureText(m_filePath, errno);
        QFile::remove(m_file.stagedPath);
        m_file = Slot();
        return reason;
    }

    m_hasThumbnail = !thumbnail.isNull();
    if (m_hasThumbnail) {
        m_thumbnail = Slot{m_thumbnailPath, zrwrite::stagingPath(m_thumbnailPath), QString(), false};
        if (const std::optional<QString> cause =
                ZRImage::writeToFilePathGivingReason(ZRImage::thumbnailImage(thumbnail), m_thumbnail.stagedPath)) {
            const QString reason = notWritten(*cause, m_thumbnailPath);
            rollBack();
            return reason;
        }
    }
    return std::nullopt;
}

std::optional<QString> ZRDocumentPair::swapIn(const QString &oldPath, const QString &oldThumbnail)
{
    if (m_file.stagedPath.isEmpty())
        return zrText("There is no file to store.");
    for (Slot *slot : {&m_file, &m_thumbnail}) {
        if (slot->stagedPath.isEmpty() || slot->swapped)
            continue;
        if (existsOrDangles(slot->finalPath)) {
            slot->asidePath = zrwrite::stagingPath(slot->finalPath);
            if (!QFile::rename(slot->finalPath, slot->asidePath)) {
                slot->asidePath.clear();
                const QString reason = ZRDocumentFiles::writeFailureText(slot->finalPath, QString());
                rollBack();
                return reason;
            }
        }
        if (!QFile::rename(slot->stagedPath, slot->finalPath)) {
            if (!slot->asidePath.isEmpty() && QFile::rename(slot->asidePath, slot->finalPath))
                slot->asidePath.clear();
            const QString reason = ZRDocumentFiles::writeFailureText(slot->finalPath, QString());
            rollBack();
            return reason;
        }
        slot->swapped = true;
    }
    // The new names too reach the disk before the data file that uses them.
    zrwrite::syncToDisk(m_folder);
    m_superseded.clear();
    const auto differs = [](const QString &a, const QString &b) {
        return !a.isEmpty() && QDir::cleanPath(QFileInfo(a).absoluteFilePath()) != QDir::cleanPath(QFileInfo(b).absoluteFilePath());
    };
    if (differs(oldPath, m_filePath))
        m_superseded << oldPath;
    // Without a new thumbnail the record keeps its old one.
    if (m_hasThumbnail && differs(oldThumbnail, m_thumbnailPath))
        m_superseded << oldThumbnail;
    return std::nullopt;
}

void ZRDocumentPair::commit()
{
    for (Slot *slot : {&m_file, &m_thumbnail}) {
        if (!slot->asidePath.isEmpty())
            QFile::remove(slot->asidePath);
        if (!slot->swapped && !slot->stagedPath.isEmpty())
            QFile::remove(slot->stagedPath);
    }
    clear();
}

void ZRDocumentPair::rollBack()
{
    for (Slot *slot : {&m_file, &m_thumbnail}) {
        if (slot->swapped) {
            QFile::remove(slot->finalPath);
            if (!slot->asidePath.isEmpty() && !QFile::rename(slot->asidePath, slot->finalPath))
                qWarning("Could not put %s back in place", qPrintable(slot->finalPath));
        } else {
            if (!slot->stagedPath.isEmpty())
                QFile::remove(slot->stagedPath);
            if (!slot->asidePath.isEmpty())
                QFile::rename(slot->asidePath, slot->finalPath);
        }
    }
    clear();
}

void ZRDocumentPair::clear()
{
    m_file = Slot();
    m_thumbnail = Slot();
    m_superseded.clear();
}
