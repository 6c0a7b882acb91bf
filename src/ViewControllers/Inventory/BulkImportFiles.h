#pragma once
// The file side of the bulk photo import, without any widget: finding the pictures of a folder,
// the small preview a row shows, and the copy and thumbnail of each imported photo. Nothing here
// touches a record, so the copies and thumbnails can be made on a worker thread.

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

// One row of the import list.
class BulkImportItem
{
public:
    QString imagePath;     // the picture's file
    QUrl imageURL;
    QString inventoryID;   // the item picked for it; null when the row is not tied to a picked item
    QString inventoryName; // the mapping text: the name of the item the picture goes to
    // A small preview of the picture, or of the file's icon when the file is no readable picture.
    // The full picture is read again only while its thumbnail is made.
    QImage imageThumbnail;
};
using BulkImportItemPtr = std::shared_ptr<BulkImportItem>;

namespace BulkImportFiles {

// Row previews fit into this many points (twice the row's picture, for dense screens).
inline constexpr QSize kPreviewSize{80, 80};
// The icon shown for a file named as a picture that cannot be read as one.
inline constexpr QSize kIconSize{80, 40};

// Whether the file's name marks it as a picture (by its extension alone, never its content).
bool isImageFileName(const QString &path);

// The pictures of `folder` and of every folder inside it, hidden files and folders left out,
// sorted by path so the list keeps one order whatever the file system returns. `stopped`, asked
// before each entry, ends a walk nobody waits for any more (the list is then empty).
QStringList imageFilesInFolder(const QString &folder, const std::function<bool()> &stopped = {});

// The picture of a row's preview, scaled down to fit kPreviewSize; null for a file that is no
// readable picture. Any thread: the panel reads the previews on workers.
QImage picturePreview(const QString &path);
// What a row shows for a file that is no readable picture: the icon of its type, else the
// program's picture placeholder. The main thread (the icons come from the desktop's theme).
QImage typeIcon(const QString &path);
// The preview of a row: picturePreview, else typeIcon. The main thread.
QImage rowPreview(const QString &path);

// The rows for the pictures of `folder`, unmapped and without their previews, which are read
// apart (picturePreview) so a folder of many large photos lists at once.
QList<BulkImportItemPtr> scanFolder(const QString &folder);

// One photo to store: where it comes from and the document's files in the data folder.
struct Job
{
    BulkImportItemPtr row;
    QString documentID;
    QString sourcePath;
    QString shownName; // how messages name the photo: its path within the chosen folder
    QString dataFolder;
    QString filePath;      // "<documentID>.<extension of the source>"
    QString thumbnailPath; // "<documentID>_t.jpg"
    QImage preview;        // the thumbnail's source when the file is no readable picture
    bool copied = false;
    QString failure; // why the copy failed
    bool thumbnailWritten = false;
    bool itemGone = false; // the item picked for the row was deleted: nothing is copied or recorded
};

// A job for the row's picture, with a new document ID, into `dataFolder`. Messages name the
// picture by its path within `importFolder` (photos of one name in two folders stay apart), or
// by its file name without one.
Job makeJob(const BulkImportItemPtr &row, const QString &dataFolder, const QString &importFolder = QString());
// The picture at `path` as the panel names it: its path within `importFolder`, else its file name.
QString shownName(const QString &path, const QString &importFolder);

// Copies the picture to the job's file and writes its thumbnail (from the full picture, read
// here and let go at once) through the one writer of document files. A failed copy leaves no
// file and writes no thumbnail. Any thread.
void runJob(Job &job);

// Removes the files a job made (a photo that could not be recorded after all).
void discardJobFiles(const Job &job);

} // namespace BulkImportFiles
