#include "ViewControllers/Documents/ZRDocumentFiles.h"

#include "Imaging/ZRImageScaling.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QStorageInfo>
#include <QUuid>

namespace {

QString localized(const char *text)
{
    return QCoreApplication::translate("zrpromac", text);
}

bool existsOrDangles(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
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
        return localized("The disk is full: \"%1\" could not be written.").arg(info.fileName());
    const QFileInfo folderInfo(folder);
    if (!folderInfo.exists())
        return localized("The folder \"%1\" does not exist.").arg(QDir::toNativeSeparators(folder));
    if (storage.isReadOnly() || !folderInfo.isWritable())
        return localized("The folder \"%1\" is not writable.").arg(QDir::toNativeSeparators(folder));
    if (!systemText.isEmpty())
        return localized("\"%1\" could not be written: %2").arg(info.fileName(), systemText);
    return localized("\"%1\" could not be written.").arg(info.fileName());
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
      m_thumbnail(other.m_thumbnail), m_superseded(other.m_superseded)
{
    other.clear();
}

QString ZRDocumentPair::temporaryName(const QString &finalPath) const
{
    // Hidden, in the same folder (so the swap is a rename), and never a name a document uses.
    const QString tag = QUuid::createUuid().toString(QUuid::Id128).left(12);
    return QStringLiteral("%1/.%2.%3.part").arg(m_folder, QFileInfo(finalPath).fileName(), tag);
}

std::optional<QString> ZRDocumentPair::stage(const ZRDocumentSource &source, const QImage &thumbnail)
{
    rollBack();
    if (source.isEmpty())
        return localized("There is no file to store.");
    const QString extension =
        source.filePath.isEmpty() ? QStringLiteral("png") : ZRDocumentFiles::extensionOf(source.filePath);
    m_filePath = ZRDocumentFiles::documentFilePath(m_folder, m_documentID, extension);
    m_thumbnailPath = ZRDocumentFiles::thumbnailFilePath(m_folder, m_documentID);
    m_file = Slot{m_filePath, temporaryName(m_filePath), QString(), false};

    if (!source.filePath.isEmpty()) {
        QFile in(source.filePath);
        if (!QFileInfo(source.filePath).isFile() || !in.open(QIODevice::ReadOnly)) {
            const QString reason = localized("The file \"%1\" could not be read.").arg(QFileInfo(source.filePath).fileName());
            m_file = Slot();
            return reason;
        }
        in.close();
        if (!in.copy(m_file.stagedPath)) {
            const QString reason = ZRDocumentFiles::writeFailureText(m_filePath, in.errorString());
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

    m_hasThumbnail = !thumbnail.isNull();
    if (m_hasThumbnail) {
        m_thumbnail = Slot{m_thumbnailPath, temporaryName(m_thumbnailPath), QString(), false};
        if (!ZRImage::writeToFilePath(ZRImage::thumbnailImage(thumbnail), m_thumbnail.stagedPath)) {
            const QString reason = ZRDocumentFiles::writeFailureText(m_thumbnailPath, QString());
            rollBack();
            return reason;
        }
    }
    return std::nullopt;
}

std::optional<QString> ZRDocumentPair::swapIn(const QString &oldPath, const QString &oldThumbnail)
{
    if (m_file.stagedPath.isEmpty())
        return localized("There is no file to store.");
    for (Slot *slot : {&m_file, &m_thumbnail}) {
        if (slot->stagedPath.isEmpty() || slot->swapped)
            continue;
        if (existsOrDangles(slot->finalPath)) {
            slot->asidePath = temporaryName(slot->finalPath);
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
