#pragma once
// One image or document file as the album and the folder collection show it: its type, size,
// modification date and tags, the pixel size of its first image, and a preview of at most 160
// pixels read on the shared preview pool, never on the main thread.
//
// The file is read by one reader at a time: the preview work and any direct call of
// createImageSource() or loadMetadata() take the file's own lock, and what one of them learned
// (the image's format and size) is kept for the others.

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <memory>

class QThreadPool;

class AAPLImageFile : public QObject
{
    Q_OBJECT

public:
    // What the file system says of a file; each value only when it could be read.
    struct ResourceValues
    {
        QString fileType; // the MIME type's name
        bool hasFileSize = false;
        quint64 fileSize = 0;
        QDateTime dateLastUpdated;
        QStringList tagNames; // the desktop's tags of the file ("user.xdg.tags"), none without
    };
    // Reads them (file work: not for the main thread while scrolling).
    static ResourceValues readResourceValues(const QUrl &url);

    // A preview takes at most this room on a slide (logical pixels), and has up to
    // PreviewPixelRatio times its pixels, so a dense screen shows it sharp.
    static constexpr int PreviewMaxSize = 160;
    static constexpr int PreviewPixelRatio = 2;

    // No file (a document without a stored path).
    explicit AAPLImageFile(QObject *parent = nullptr);
    // Reads the file's resource values now.
    explicit AAPLImageFile(const QUrl &url, QObject *parent = nullptr);
    // With values read elsewhere (the folder scan reads them on its worker).
    AAPLImageFile(const QUrl &url, const ResourceValues &values, QObject *parent = nullptr);
    // Leaves the resource values to the preview work, so making one touches no file (the album).
    static AAPLImageFile *withDeferredValues(const QUrl &url, QObject *parent = nullptr);
    ~AAPLImageFile() override;

    QUrl url() const { return m_url; }
    QString fileType() const { return m_fileType; }
    void setFileType(const QString &type);
    quint64 fileSize() const { return m_fileSize; }
    QDateTime dateLastUpdated() const { return m_dateLastUpdated; }
    void setDateLastUpdated(const QDateTime &date) { m_dateLastUpdated = date; }
    QStringList tagNames() const { return m_tagNames; }
    void setTagNames(const QStringList &names) { m_tagNames = names; }
    // True once the resource values were read (at once, or by the preview work).
    bool hasResourceValues() const { return m_valuesRead; }

    QImage previewImage() const { return m_previewImage; }
    void setPreviewImage(const QImage &image);

    // Copied from the album's record.
    QString DocumentName;
    QString InventoryName;
    QString InventoryID;
    QString DocumentID;
    QString Path;
    QStringList Tags;

    // The last path component of the URL.
    QString filename() const;
    // The document's name (the album's sort and display name).
    QString filenameWithoutExtension() const { return DocumentName; }
    // The type's description ("JPEG image"); null without a type.
    QString localizedTypeDescription() const;
    // The pixel size of the first image as shown, turned upright by its orientation tag; reads the
    // file's properties on first use.
    int pixelsWide();
    int pixelsHigh();
    // "W x H" ("0 x 0" for a file that holds no image).
    QString dimensionsDescription();
    // The pixel size as the preview work found it (0 x 0 before, and for a file without an
    // image): read without the file's lock, so painting never waits for a reader.
    QSize knownPixelSize() const { return m_knownPixelSize; }
    // Whether the properties were looked for already (by the preview work or a direct read), so
    // the pixel size can be shown without touching the file.
    bool hasLookedForMetadata() const;
    QString description() const;

    // Starts the preview on the shared pool unless it is set or already on its way. A file that
    // gives no preview is tried again at the next request.
    void requestPreviewImage();
    // The preview is no longer needed soon (scrolled away): queued work for it is skipped.
    void cancelPreviewRequest();
    // True once a preview request has finished, with or without a preview.
    bool previewAttempted() const { return m_previewAttempted; }

    // Makes the image source once (the first reader learns the format and size); false when the
    // file is missing or is no image the readers know. Takes the file's lock.
    bool createImageSource();
    // Reads the properties of the first image once; whether there are any. Takes the file's lock.
    bool loadMetadata();
    QVariantMap imageProperties() const;

    // The shared pool the previews are read on ("AAPLImageFile Preview Loading Queue").
    static QThreadPool *previewLoadingOperationQueue();

    // The number of times this file was opened by an image reader (tests: one source per file).
    int imageSourceCreations() const;
    // Image files read on the main thread by any image file since the process started (the
    // album's scrolling must leave it at 0).
    static int mainThreadImageReads();
    // The most previews read at the same moment from pictures decoded whole at a large size (a
    // progressive JPEG of many megapixels, ...), since the process started: they go one at a time.
    static int mostLargeWholeReadsAtOnce();

Q_SIGNALS:
    void previewImageChanged();
    void fileTypeChanged();
    // The resource values or the pixel size arrived from the preview work.
    void metadataChanged();

public:
    struct Source;

private:
    void applyPreview(const QImage &image, const QSize &pixelSize, bool valuesRead, const ResourceValues &values);

    QUrl m_url;
    QString m_fileType;
    quint64 m_fileSize = 0;
    QDateTime m_dateLastUpdated;
    QStringList m_tagNames;
    QImage m_previewImage;
    QSize m_knownPixelSize{0, 0};
    mutable QString m_typeDescription; // of m_fileType, made on first need
    bool m_valuesRead = false;
    bool m_previewAttempted = false;
    std::shared_ptr<Source> m_source;
};
