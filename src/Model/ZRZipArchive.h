#pragma once
// Zip archives for the backup: a writer that deflates entries on several threads (storing those
// already compressed) and hands the bytes to minizip raw, and a reader that streams entries out with a size cap.
// Both go through Qt's file classes, so an archive can also be read from the resources.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <future>
#include <memory>

class QIODevice;

// Writes an archive beside its final path and renames it there only on commit(), so a failure
// never leaves a broken archive nor destroys an earlier one of the same name.
class ZRZipWriter
{
public:
    explicit ZRZipWriter(const QString &path);
    ~ZRZipWriter(); // cancels when not committed
    ZRZipWriter(const ZRZipWriter &) = delete;
    ZRZipWriter &operator=(const ZRZipWriter &) = delete;

    bool open(QString *error);
    // The path being written until commit(); empty before open().
    QString temporaryPath() const;
    // Whether a file name is of the kind temporaryPath() has ("<archive>.<8 hex digits>.part"):
    // one left there is an archive a writer never finished.
    static bool isTemporaryName(const QString &fileName);

    // Each entry is deflated at level 9, Zip64, dated with the local time it is written.
    // (addFile stores a file as it is instead when it is already compressed: a photo, a PDF, an
    // archive by its name, or any file whose first block deflate shrinks by less than 2 %.)
    bool addEntry(const QString &name, const QByteArray &data, QString *error);
    // An entry whose bytes are still being made: the entries added after it are read and compressed
    // meanwhile, and written behind it. A failure of the future fails the archive with its message.
    bool addEntry(const QString &name, std::shared_future<QByteArray> data, QString *error);
    enum class AddFile { Added, Unreadable, Failed };
    // Streams the file in. A file that cannot be read leaves the archive sound and gives
    // Unreadable, with the reason in *error: left out when it failed at once, else its entry holds
    // the part read before the failure. Failed means the archive itself failed (*error). A path
    // that names no regular file (a link to a named pipe or a device) is Unreadable, unopened.
    AddFile addFile(const QString &name, const QString &filePath, QString *error);

    // Writes the central directory and moves the archive into place.
    bool commit(QString *error);
    void cancel();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

class ZRZipReader
{
public:
    struct Entry
    {
        QString name;           // as stored (UTF-8)
        quint64 size = 0;       // uncompressed size the archive claims
        quint64 compressedSize = 0;
        bool isDirectory = false;
        QDateTime modified;     // local time, to the even second
    };

    ZRZipReader();
    ~ZRZipReader();
    ZRZipReader(const ZRZipReader &) = delete;
    ZRZipReader &operator=(const ZRZipReader &) = delete;

    // Opens and lists the archive; `path` may name a resource (":/...").
    bool open(const QString &path, QString *error);
    const QList<Entry> &entries() const;

    // No deflated entry inflates further than this: deflate itself tops out near 1,032 to 1, which
    // a long run of one byte (a file of zeros, an uncompressed blank image) comes close to.
    static constexpr quint64 kMaxInflation = 1100;

    // Streams entry `index` into `out` in chunks. Fails, without reading further, when the entry
    // is larger than maxSize or inflates to more than kMaxInflation times its compressed size,
    // differs from its stated size, or its checksum does not match.
    bool extract(int index, QIODevice *out, qint64 maxSize, QString *error);
    bool extract(int index, QByteArray *out, qint64 maxSize, QString *error);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
