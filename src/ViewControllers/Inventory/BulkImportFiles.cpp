#include "ViewControllers/Inventory/BulkImportFiles.h"

#include "Imaging/ZRImageScaling.h"
#include "Model/ZRData.h"
#include "Model/ZRText.h"
#include "ViewControllers/Documents/ZRDocumentFiles.h"
#include "Views/ZRImages.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>

#include <algorithm>

namespace BulkImportFiles {

bool isImageFileName(const QString &path)
{
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(QFileInfo(path).fileName(), QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return false;
    if (type.name().startsWith(QLatin1String("image/")))
        return true;
    const QStringList ancestors = type.allAncestors();
    return std::any_of(ancestors.cbegin(), ancestors.cend(),
                       [](const QString &name) { return name.startsWith(QLatin1String("image/")); });
}

QStringList imageFilesInFolder(const QString &folder, const std::function<bool()> &stopped)
{
    QStringList files;
    if (folder.isEmpty())
        return files;
    // Without QDir::Hidden the iterator neither lists hidden files nor enters hidden folders.
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (stopped && stopped())
            return {};
        const QString path = it.next();
        if (isImageFileName(path))
            files.append(path);
    }
    QCollator collator;
    collator.setNumericMode(true);
    std::sort(files.begin(), files.end(),
              [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return files;
}

namespace {

QImage fitted(const QImage &image, const QSize &box)
{
    if (image.width() <= box.width() && image.height() <= box.height())
        return image;
    return image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QImage typeIcon(const QString &path)
{
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(QFileInfo(path).fileName(), QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    if (!icon.isNull()) {
        const QImage image = icon.pixmap(kIconSize).toImage();
        if (!image.isNull())
            return image;
    }
    // No icon theme (a bare desktop): the program's picture placeholder stands for the file.
    return fitted(ZRImages::image(QStringLiteral("Empty")), kIconSize);
}

QImage picturePreview(const QString &path)
{
    const QImage image = ZRImage::readUprightWithin(path, kPreviewSize);
    // Full colour, as the row draws it.
    return ZRImage::scaledInFullColour(image, image.size());
}

QImage rowPreview(const QString &path)
{
    const QImage picture = picturePreview(path);
    return picture.isNull() ? typeIcon(path) : picture;
}

QList<BulkImportItemPtr> scanFolder(const QString &folder)
{
    QList<BulkImportItemPtr> rows;
    for (const QString &path : imageFilesInFolder(folder)) {
        auto row = std::make_shared<BulkImportItem>();
        row->imagePath = path;
        row->imageURL = QUrl::fromLocalFile(path);
        row->inventoryName = QString(QLatin1String(""));
        rows.append(row);
    }
    return rows;
}

QString shownName(const QString &path, const QString &importFolder)
{
    if (!importFolder.isEmpty()) {
        const QString relative = QDir(importFolder).relativeFilePath(path);
        if (!relative.isEmpty() && !relative.startsWith(QLatin1String("../")) && QFileInfo(relative).isRelative())
            return QDir::toNativeSeparators(relative);
    }
    return QFileInfo(path).fileName();
}

Job makeJob(const BulkImportItemPtr &row, const QString &dataFolder, const QString &importFolder)
{
    Job job;
    job.row = row;
    job.documentID = ZRData::GetUUID();
    job.sourcePath = row->imagePath;
    job.shownName = shownName(row->imagePath, importFolder);
    job.dataFolder = dataFolder;
    job.filePath = ZRDocumentFiles::documentFilePath(dataFolder, job.documentID,
                                                     ZRDocumentFiles::extensionOf(row->imagePath));
    job.thumbnailPath = ZRDocumentFiles::thumbnailFilePath(dataFolder, job.documentID);
    job.preview = row->imageThumbnail;
    return job;
}

namespace {

// The picture a thumbnail is made from. A photo far larger than the thumbnail is scaled while it
// is read: read whole, a photo of more than some 33 megapixels exceeds the image reader's memory
// limit and would leave the document with the row's small preview. Still larger than the
// thumbnail frame, so it is fitted into that frame like the whole picture.
QImage pictureForThumbnail(const QString &path)
{
    const int bound = 2 * std::max(ZRImage::kThumbnailSize.width(), ZRImage::kThumbnailSize.height());
    return ZRImage::readUprightWithin(path, QSize(bound, bound));
}

} // namespace

void runJob(Job &job)
{
    QImage picture = pictureForThumbnail(job.sourcePath);
    if (picture.isNull())
        picture = job.preview;
    // The document is new: its pair goes in under its final names at once.
    ZRDocumentPair pair(job.dataFolder, job.documentID);
    // Messages name the photo by its path within the chosen folder, so two photos of one name in
    // two folders are told apart.
    const QString shown = job.shownName.isEmpty() ? QFileInfo(job.sourcePath).fileName() : job.shownName;
    std::optional<QString> failure = pair.stage(ZRDocumentSource{job.sourcePath, QImage(), shown}, picture);
    if (!failure)
        failure = pair.swapIn(QString(), QString());
    if (failure) {
        qWarning("Could not copy %s: %s", qPrintable(job.sourcePath), qPrintable(*failure));
        // A reason about reading the photo names it already. One about writing the copy names the
        // data folder's file, by an ID the user never sees: the photo's name goes first then.
        const bool namesThePhoto = failure->contains(QLatin1Char('"') + shown + QLatin1Char('"'));
        job.failure = namesThePhoto ? *failure : zrText("\"%1\" was not copied: %2").arg(shown, *failure);
        return;
    }
    pair.commit();
    job.copied = true;
    job.filePath = pair.filePath();
    job.thumbnailWritten = !pair.thumbnailPath().isEmpty();
}

void discardJobFiles(const Job &job)
{
    if (job.copied)
        QFile::remove(job.filePath);
    if (job.thumbnailWritten)
        QFile::remove(job.thumbnailPath);
}

} // namespace BulkImportFiles
