#include "ViewControllers/Album/AAPLImageFile.h"

#include "Imaging/ZRImageScaling.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <optional>

#include <sys/types.h>
#include <sys/xattr.h>

namespace {

// The desktop's tags of a file: a comma-separated list in an extended attribute.
QStringList readTagNames(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const ssize_t size = ::getxattr(name.constData(), "user.xdg.tags", nullptr, 0);
    if (size <= 0)
        return {};
    QByteArray value(size, '\0');
    const ssize_t read = ::getxattr(name.constData(), "user.xdg.tags", value.data(), size_t(value.size()));
    if (read <= 0)
        return {};
    value.truncate(read);
    QStringList tags;
    for (const QString &tag : QString::fromUtf8(value).split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const QString trimmed = tag.trimmed(); !trimmed.isEmpty() && !tags.contains(trimmed))
            tags.append(trimmed);
    return tags;
}

std::atomic<int> previewPriority{0};
std::atomic<int> mainThreadReads{0};

void countRead()
{
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        ++mainThreadReads;
}

// A picture read whole, whatever size is asked for, takes all its pixels and more while it is read:
// some 1 GB for a progressive 12000 x 9000 photo. The pool reads several previews at once, and an
// album of such pictures would hold them all at the same moment, gigabytes: those reads go one at
// a time. Smaller ones, and pictures that decode small, are not held up.
constexpr qint64 LargeWholeReadBytes = qint64(64) << 20;
QMutex largeWholeReadLock;
std::atomic<int> largeWholeReads{0};
std::atomic<int> mostLargeWholeReads{0};

bool decodesLargeWhole(QImageReader &reader)
{
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() * 4 <= LargeWholeReadBytes)
        return false;
    // Held whole by its decoder (a JPEG in several scans), or read whole and scaled afterwards.
    if (!ZRImage::shrinksWhileRead(reader) || ZRImage::decodesWholeAtAnySize(reader))
        return true;
    // A format that cannot decode small (TIFF, BMP, ...), or a picture of more than 8 bits a
    // channel, which the PNG reader decodes whole before it scales.
    return !reader.supportsOption(QImageIOHandler::ScaledSize)
        || QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel() > 32;
}

// Counts the large whole reads under way while it lives (tests: they never overlap).
struct LargeWholeRead
{
    LargeWholeRead()
    {
        const int now = ++largeWholeReads;
        int most = mostLargeWholeReads;
        while (now > most && !mostLargeWholeReads.compare_exchange_weak(most, now)) {
        }
    }
    ~LargeWholeRead() { --largeWholeReads; }
    LargeWholeRead(const LargeWholeRead &) = delete;
    LargeWholeRead &operator=(const LargeWholeRead &) = delete;
};

} // namespace

// What is known of the file's image, behind the file's one lock.
struct AAPLImageFile::Source
{
    explicit Source(const QString &filePath) : path(filePath) {}

    const QString path;
    QMutex lock;
    bool made = false;
    QByteArray format;
    QSize size;
    bool propertiesLoaded = false;
    QVariantMap properties;
    int creations = 0;
    std::atomic<bool> wanted{false};
    std::atomic<bool> pending{false};
    std::atomic<bool> lookedForMetadata{false};

    // With the lock held.
    bool createLocked()
    {
        if (made)
            return true;
        if (path.isEmpty())
            return false;
        // A document's path may name a named pipe, whose reading would hold a worker for good.
        QImageReader reader;
        ZRImage::pointAtRegularFile(reader, path);
        ++creations;
        countRead();
        if (!reader.canRead() || reader.format().isEmpty())
            return false; // not kept: the next request tries again
        format = reader.format();
        // The size the preview shows: a photo turned by its orientation tag swaps its sides.
        size = ZRImage::uprightSize(reader);
        made = true;
        return true;
    }

    bool loadMetadataLocked()
    {
        if (!propertiesLoaded && createLocked()) {
            properties.insert(QStringLiteral("PixelWidth"), size.isValid() ? size.width() : 0);
            properties.insert(QStringLiteral("PixelHeight"), size.isValid() ? size.height() : 0);
            properties.insert(QStringLiteral("Format"), QString::fromLatin1(format));
            propertiesLoaded = true;
        }
        lookedForMetadata = true;
        return propertiesLoaded;
    }

    QImage previewLocked()
    {
        if (!createLocked())
            return QImage();
        QImageReader reader(path, format);
        countRead();
        const int bound = PreviewMaxSize * PreviewPixelRatio;
        std::optional<QMutexLocker<QMutex>> oneAtATime;
        std::optional<LargeWholeRead> counted;
        if (decodesLargeWhole(reader)) {
            oneAtATime.emplace(&largeWholeReadLock);
            counted.emplace();
        }
        QImage preview = ZRImage::readUprightWithin(reader, QSize(bound, bound));
        // It takes the room of the picture fitted into the slide's, never enlarged, whatever pixels
        // it got.
        preview.setDevicePixelRatio(std::max(1.0, std::max(preview.width(), preview.height()) / qreal(PreviewMaxSize)));
        return preview;
    }
};

AAPLImageFile::ResourceValues AAPLImageFile::readResourceValues(const QUrl &url)
{
    ResourceValues values;
    const QString path = url.toLocalFile();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return values;
    values.fileType = QMimeDatabase().mimeTypeForFile(info).name();
    values.hasFileSize = true;
    values.fileSize = quint64(info.size());
    values.dateLastUpdated = info.lastModified();
    values.tagNames = readTagNames(path);
    return values;
}

AAPLImageFile::AAPLImageFile(QObject *parent) : QObject(parent), m_source(std::make_shared<Source>(QString()))
{
    m_valuesRead = true;
}

AAPLImageFile::AAPLImageFile(const QUrl &url, QObject *parent)
    : AAPLImageFile(url, readResourceValues(url), parent)
{
}

AAPLImageFile::AAPLImageFile(const QUrl &url, const ResourceValues &values, QObject *parent)
    : QObject(parent), m_url(url), m_source(std::make_shared<Source>(url.toLocalFile()))
{
    m_fileType = values.fileType;
    m_fileSize = values.hasFileSize ? values.fileSize : 0;
    m_dateLastUpdated = values.dateLastUpdated;
    m_tagNames = values.tagNames;
    m_valuesRead = true;
}

AAPLImageFile *AAPLImageFile::withDeferredValues(const QUrl &url, QObject *parent)
{
    auto *file = new AAPLImageFile(url, ResourceValues(), parent);
    file->m_valuesRead = url.isEmpty();
    return file;
}

AAPLImageFile::~AAPLImageFile()
{
    m_source->wanted = false;
}

void AAPLImageFile::setFileType(const QString &type)
{
    if (type == m_fileType)
        return;
    m_fileType = type;
    m_typeDescription.clear();
    Q_EMIT fileTypeChanged();
}

void AAPLImageFile::setPreviewImage(const QImage &image)
{
    m_previewImage = image;
    Q_EMIT previewImageChanged();
}

QString AAPLImageFile::filename() const
{
    return m_url.isEmpty() ? QString() : QFileInfo(m_url.path()).fileName();
}

QString AAPLImageFile::localizedTypeDescription() const
{
    if (m_fileType.isEmpty())
        return QString();
    if (m_typeDescription.isNull()) {
        const QMimeType type = QMimeDatabase().mimeTypeForName(m_fileType);
        m_typeDescription = type.isValid() ? type.comment() : m_fileType;
    }
    return m_typeDescription;
}

int AAPLImageFile::pixelsWide()
{
    loadMetadata();
    return imageProperties().value(QStringLiteral("PixelWidth")).toInt();
}

int AAPLImageFile::pixelsHigh()
{
    loadMetadata();
    return imageProperties().value(QStringLiteral("PixelHeight")).toInt();
}

QString AAPLImageFile::dimensionsDescription()
{
    return QStringLiteral("%1 x %2").arg(pixelsWide()).arg(pixelsHigh());
}

bool AAPLImageFile::hasLookedForMetadata() const
{
    return m_source->lookedForMetadata;
}

QString AAPLImageFile::description() const
{
    return QStringLiteral("{ImageFile: %1, tags=(%2)}")
        .arg(m_url.toString(QUrl::FullyEncoded), m_tagNames.join(QStringLiteral(", ")));
}

bool AAPLImageFile::createImageSource()
{
    QMutexLocker locker(&m_source->lock);
    return m_source->createLocked();
}

bool AAPLImageFile::loadMetadata()
{
    QMutexLocker locker(&m_source->lock);
    return m_source->loadMetadataLocked();
}

QVariantMap AAPLImageFile::imageProperties() const
{
    QMutexLocker locker(&m_source->lock);
    return m_source->properties;
}

int AAPLImageFile::imageSourceCreations() const
{
    QMutexLocker locker(&m_source->lock);
    return m_source->creations;
}

int AAPLImageFile::mainThreadImageReads()
{
    return mainThreadReads;
}

int AAPLImageFile::mostLargeWholeReadsAtOnce()
{
    return mostLargeWholeReads;
}

QThreadPool *AAPLImageFile::previewLoadingOperationQueue()
{
    static QThreadPool *pool = [] {
        auto *made = new QThreadPool(QCoreApplication::instance());
        made->setObjectName(QStringLiteral("AAPLImageFile Preview Loading Queue"));
        return made;
    }();
    return pool;
}

void AAPLImageFile::requestPreviewImage()
{
    if (!m_previewImage.isNull())
        return;
    const std::shared_ptr<Source> source = m_source;
    source->wanted = true;
    if (source->pending.exchange(true))
        return;
    const QUrl url = m_url;
    const bool needValues = !m_valuesRead;
    QPointer<AAPLImageFile> self(this);
    // The latest request first: the slides that just came into view before those scrolled past.
    previewLoadingOperationQueue()->start(
        [source, url, needValues, self] {
            if (!source->wanted) {
                source->pending = false;
                return;
            }
            const ResourceValues values = needValues ? readResourceValues(url) : ResourceValues();
            QImage preview;
            QSize pixelSize(0, 0);
            {
                QMutexLocker locker(&source->lock);
                preview = source->previewLocked();
                if (source->loadMetadataLocked() && source->size.isValid())
                    pixelSize = source->size;
            }
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [source, self, preview, pixelSize, needValues, values] {
                    source->pending = false;
                    if (self)
                        self->applyPreview(preview, pixelSize, needValues, values);
                },
                Qt::QueuedConnection);
        },
        ++previewPriority);
}

void AAPLImageFile::cancelPreviewRequest()
{
    m_source->wanted = false;
}

void AAPLImageFile::applyPreview(const QImage &image, const QSize &pixelSize, bool valuesRead,
                                 const ResourceValues &values)
{
    m_previewAttempted = true;
    m_knownPixelSize = pixelSize;
    if (valuesRead && !m_valuesRead) {
        m_valuesRead = true;
        m_fileSize = values.hasFileSize ? values.fileSize : 0;
        m_dateLastUpdated = values.dateLastUpdated;
        m_tagNames = values.tagNames;
        setFileType(values.fileType);
    }
    if (!image.isNull())
        setPreviewImage(image);
    Q_EMIT metadataChanged();
}
