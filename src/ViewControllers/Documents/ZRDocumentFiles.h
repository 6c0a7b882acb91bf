#pragma once
// A document's two files in the data folder: "<ID>.<extension>" (a copy of the source file, or a
// picture held in memory written as PNG) and its thumbnail "<ID>_t.jpg", named by a new ID where
// the document's own names no file of the folder. Every writer of these
// files (the document popovers, the bulk photo import) goes through ZRDocumentPair, so a new pair
// never costs the old one: it is written under temporary names first, then swapped in with the
// old files set aside, and the old files go only once the change is kept.
//
// No widget and no record: the popovers run it on the main thread, the bulk import on a worker.

#include <QByteArray>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace ZRDocumentFiles {

// The extension of the source file's name as it stands ("PDF" stays "PDF"); empty without one.
QString extensionOf(const QString &sourcePath);
// "<folder>/<ID>.<extension>": a name without an extension keeps its lone dot.
QString documentFilePath(const QString &folder, const QString &documentID, const QString &extension);
// "<folder>/<ID>_t.jpg".
QString thumbnailFilePath(const QString &folder, const QString &documentID);
// Both name an existing file and resolve to the same one (links and ".." followed).
bool isSameFile(const QString &a, const QString &b);

// Why a file could not be written at `path`, as the user can act on it: a full disk, a folder
// that is not writable, or the system's own text.
QString writeFailureText(const QString &path, const QString &systemText);

// The format an edited picture is written in over `path`: "jpeg" for a .jpg or .jpeg file (any
// case), "png" for anything else. Only the file's own extension counts, never its folder.
QByteArray editedImageFormat(const QString &path);

// Writes an edited picture over a document's file and, when `thumbnailPath` is not empty, its
// thumbnail (the document thumbnail rule). Both are written under temporary names beside the
// files first and swapped in only when both are whole, so a failure leaves the old files as they
// were, byte for byte; the reason comes back.
std::optional<QString> replaceImageFiles(const QImage &image, const QString &path, const QString &thumbnailPath);

} // namespace ZRDocumentFiles

// Where a document's new file comes from: a file to copy, else a picture to store as PNG.
struct ZRDocumentSource
{
    QString filePath;
    QImage image;
    QString shownName = {}; // how a message names the file; its file name when empty

    bool isEmpty() const { return filePath.isEmpty() && image.isNull(); }
};

class ZRDocumentPair
{
public:
    ZRDocumentPair(const QString &folder, const QString &documentID);
    ~ZRDocumentPair();
    ZRDocumentPair(const ZRDocumentPair &) = delete;
    ZRDocumentPair &operator=(const ZRDocumentPair &) = delete;
    ZRDocumentPair(ZRDocumentPair &&other) noexcept;

    // Files other records name (cleaned absolute paths). A data file written by hand or an old
    // backup may give two documents one file: the pair then takes new names rather than write
    // over, and later remove, what the other still shows.
    void keepClearOf(QSet<QString> namedByOthers) { m_namedByOthers = std::move(namedByOthers); }

    // Writes the new file and, when `thumbnail` is not null, its thumbnail (fitted into 229 x 280
    // when larger, JPEG at quality 0.5) under temporary names in the folder. On failure nothing is
    // left behind and the reason comes back.
    std::optional<QString> stage(const ZRDocumentSource &source, const QImage &thumbnail);

    // Puts the staged files under their final names. An old file that has a final name is set
    // aside under a temporary one; old files under other names stay where they are. On failure
    // everything is as it was before the call.
    std::optional<QString> swapIn(const QString &oldPath, const QString &oldThumbnail);

    // The old files under other names than the new ones (an old extension, an old thumbnail
    // name): no longer the document's once the change is kept. The caller has the store remove
    // them after the save that records the change.
    QStringList supersededFiles() const { return m_superseded; }
    // The change is kept: the set-aside files are removed.
    void commit();
    // The change is dropped: the new files go and the set-aside ones come back. Also what the
    // destructor does with a pair that was neither committed nor rolled back.
    void rollBack();

    // The final names; the thumbnail's is empty when none was written.
    QString filePath() const { return m_filePath; }
    QString thumbnailPath() const { return m_hasThumbnail ? m_thumbnailPath : QString(); }

private:
    struct Slot
    {
        QString finalPath;
        QString stagedPath; // the new file under its temporary name, until swapped in
        QString asidePath;  // an old file that had the final name, until committed
        bool swapped = false;
    };
    void clear();

    QString m_folder;
    QString m_documentID;
    QString m_filePath;
    QString m_thumbnailPath;
    bool m_hasThumbnail = false;
    Slot m_file;
    Slot m_thumbnail;
    QStringList m_superseded;
    QSet<QString> m_namedByOthers;
};
