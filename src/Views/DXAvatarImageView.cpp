#include "DXAvatarImageView.h"

#include "ZRImages.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QImageReader>
#include <QMetaMethod>
#include <QMimeData>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <QUrl>

namespace {

const QSize FilePreviewSize(100, 140);
const int FileIconSize = 128;

bool isOpaque(const QImage &image)
{
    if (image.isNull())
        return false;
    if (!image.hasAlphaChannel())
        return true;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return false;
        }
    }
    return true;
}

// Draws `image` filling `target`, keeping its proportions and cutting what overhangs.
void drawCovering(QPainter &painter, const QImage &image, const QRectF &target)
{
    if (image.isNull() || target.isEmpty())
        return;
    const QSizeF source = image.size();
    const qreal scale = std::max(target.width() / source.width(), target.height() / source.height());
    const QSizeF shown = target.size() / scale;
    const QRectF cut(QPointF((source.width() - shown.width()) / 2, (source.height() - shown.height()) / 2), shown);
    painter.drawImage(target, image, cut);
}

QString localImageFile(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().isEmpty())
        return QString();
    const QUrl url = mime->urls().constFirst();
    if (!url.isLocalFile())
        return QString();
    const QString path = url.toLocalFile();
    return QImageReader(path).canRead() ? path : QString();
}

bool canReadImage(const QMimeData *mime)
{
    return mime && (mime->hasImage() || !localImageFile(mime).isEmpty());
}

QImage imageFromMime(const QMimeData *mime)
{
    if (mime->hasImage()) {
        const QImage image = qvariant_cast<QImage>(mime->imageData());
        if (!image.isNull())
            return image;
    }
    const QString path = localImageFile(mime);
    return path.isEmpty() ? QImage() : QImageReader(path).read();
}

// A picture of a dropped file that is not an image: the first page of a PDF fitted into 100 x 140,
// otherwise the file's icon at 128 x 128.
QImage previewOfFile(const QString &path)
{
    if (!path.isEmpty() && QMimeDatabase().mimeTypeForFile(path).inherits(QStringLiteral("application/pdf"))) {
        QPdfDocument document;
        if (document.load(path) == QPdfDocument::Error::None && document.pageCount() > 0) {
            const QSize page = document.pagePointSize(0).toSize().scaled(FilePreviewSize, Qt::KeepAspectRatio);
            const QImage rendered = document.render(0, page.expandedTo(QSize(1, 1)));
            if (!rendered.isNull()) {
                QImage preview(FilePreviewSize, QImage::Format_ARGB32_Premultiplied);
                preview.fill(Qt::transparent);
                QPainter painter(&preview);
                painter.drawImage((FilePreviewSize.width() - rendered.width()) / 2,
                                  (FilePreviewSize.height() - rendered.height()) / 2, rendered);
                return preview;
            }
        }
    }
    return QFileIconProvider().icon(QFileInfo(path)).pixmap(FileIconSize, FileIconSize).toImage();
}

QString droppedPath(const QMimeData *mime)
{
    if (!mime->hasUrls() || mime->urls().isEmpty())
        return QString();
    const QUrl url = mime->urls().constFirst();
    return url.isLocalFile() ? url.toLocalFile() : url.path();
}

} // namespace

DXAvatarImageView::DXAvatarImageView(QWidget *parent)
    : QWidget(parent)
{
    setAcceptDrops(true);
    setAttribute(Qt::WA_NoSystemBackground);
}

DXAvatarImageView::~DXAvatarImageView() = default;

void DXAvatarImageView::setAVImage(const QImage &image, bool clear)
{
    m_avImage = clear ? QImage() : image;
    const QImage shown = image.isNull() ? ZRImages::image(QStringLiteral("EmptyImage")) : image;
    // Every call adds a layer; one that covers the view hides all below it, so those are dropped
    // rather than piling up in a cell that is filled again and again.
    if (isOpaque(shown))
        m_layers.clear();
    m_layers.append(shown);
    m_composed = QPixmap();
    update();
}

void DXAvatarImageView::setBorderRadius(float radius)
{
    m_radius = radius;
    m_cornerRadius = radius;
    update();
}

qreal DXAvatarImageView::cornerRadius() const
{
    // Half the current width rather than at creation: views built in code get their size later.
    return m_cornerRadius > 0 ? m_cornerRadius : width() * 0.5;
}

void DXAvatarImageView::setBorderWidth(float width)
{
    m_borderWidth = width;
    update();
}

void DXAvatarImageView::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void DXAvatarImageView::setHighlight(bool highlight)
{
    if (m_highlight == highlight)
        return;
    m_highlight = highlight;
    update();
}

void DXAvatarImageView::resizeEvent(QResizeEvent *)
{
    m_composed = QPixmap();
}

void DXAvatarImageView::paintEvent(QPaintEvent *)
{
    const QRectF bounds(rect());
    const qreal radius = std::min(cornerRadius(), std::min(bounds.width(), bounds.height()) * 0.5);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);

    if (m_composed.isNull() && !m_layers.isEmpty() && !size().isEmpty()) {
        const qreal ratio = devicePixelRatioF();
        m_composed = QPixmap((QSizeF(size()) * ratio).toSize());
        m_composed.setDevicePixelRatio(ratio);
        m_composed.fill(Qt::transparent);
        QPainter layers(&m_composed);
        layers.setRenderHint(QPainter::SmoothPixmapTransform);
        for (const QImage &layer : std::as_const(m_layers))
            drawCovering(layers, layer, bounds);
    }

    QPainterPath shape;
    shape.addRoundedRect(bounds, radius, radius);
    if (!m_composed.isNull()) {
        painter.setClipPath(shape);
        painter.drawPixmap(0, 0, m_composed);
        painter.setClipping(false);
    }
    if (m_borderWidth > 0) {
        // Drawn inside the bounds, along the rounding, as a layer's border is.
        const qreal half = m_borderWidth * 0.5;
        QPainterPath border;
        border.addRoundedRect(bounds.adjusted(half, half, -half, -half), std::max(radius - half, 0.0),
                              std::max(radius - half, 0.0));
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(border);
    }
    if (m_highlight) {
        painter.setClipping(false);
        painter.setPen(QPen(Qt::gray, 5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(bounds.adjusted(2.5, 2.5, -2.5, -2.5));
    }
}

void DXAvatarImageView::mousePressEvent(QMouseEvent *event)
{
    const bool wantsClick = isSignalConnected(QMetaMethod::fromSignal(&DXAvatarImageView::clickAction));
    if (event->button() != Qt::LeftButton || (!m_allowDrag && !wantsClick)) {
        event->ignore(); // the click belongs to whatever holds the view, a table row for one
        return;
    }
    m_pressed = true;
    m_pressPos = event->position().toPoint();
    event->accept();
}

void DXAvatarImageView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || !m_allowDrag || m_image.isNull())
        return;
    if ((event->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    m_pressed = false;
    startDragOut();
}

void DXAvatarImageView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        event->ignore();
        return;
    }
    m_pressed = false;
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clickAction(this);
}

QMimeData *DXAvatarImageView::dragOutMimeData()
{
    if (m_image.isNull())
        return nullptr;
    auto *mime = new QMimeData;
    mime->setImageData(m_image);
    // The picture also travels as a file "test.png", for file managers and other programs. Each
    // drag gets a fresh folder, so no file of an earlier drag is written over while being copied.
    m_dragFolder = std::make_unique<QTemporaryDir>();
    if (m_dragFolder->isValid()) {
        const QString path = m_dragFolder->filePath(QStringLiteral("test.png"));
        if (m_image.save(path, "PNG"))
            mime->setUrls({QUrl::fromLocalFile(path)});
    }
    return mime;
}

void DXAvatarImageView::startDragOut()
{
    QMimeData *mime = dragOutMimeData();
    if (!mime)
        return;

    QPixmap picture = QPixmap::fromImage(m_image.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    QPixmap faded(picture.size());
    faded.fill(Qt::transparent);
    {
        QPainter painter(&faded);
        painter.setOpacity(0.5);
        painter.drawPixmap(0, 0, picture);
    }
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(faded);
    drag->setHotSpot(m_pressPos);
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

void DXAvatarImageView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!m_allowDrop) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (canReadImage(event->mimeData()) && (event->possibleActions() & Qt::CopyAction))
        setHighlight(true);
}

void DXAvatarImageView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!m_allowDrop) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DXAvatarImageView::dragLeaveEvent(QDragLeaveEvent *)
{
    setHighlight(false);
}

void DXAvatarImageView::dropEvent(QDropEvent *event)
{
    setHighlight(false);
    if (!m_allowDrop) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (event->source() == this)
        return; // our own picture dropped back changes nothing
    const QMimeData *mime = event->mimeData();
    QImage image = imageFromMime(mime);
    if (image.isNull())
        image = previewOfFile(droppedPath(mime));
    m_image = image;
    Q_EMIT dropComplete(droppedPath(mime));
}
