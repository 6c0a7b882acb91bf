/*
 * Shows a picture that can be dropped in and dragged out, on top of a shared drag and drop base. A
 * drop first records its local files and then goes to the base; imageDropped sets the new picture
 * and tells the listeners.
 */
#include "Views/DragDropImageView.h"

#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

DragDropImageView::DragDropImageView(QWidget *parent) : ZRDragDropImageBase<ZRImageView>(parent) {}

void DragDropImageView::imageDropped(const ZRDropReader::Dropped &dropped)
{
    // The picture is set before the signal, so a listener already finds the new one.
    setImage(dropped.image);
    Q_EMIT dropComplete(dropped.path);
}

void DragDropImageView::dropEvent(QDropEvent *event)
{
    // Known before the drop is told on: the listeners ask for it.
    QStringList files;
    if (const QMimeData *mime = event->mimeData(); mime && mime->hasUrls())
        for (const QUrl &url : mime->urls())
            if (url.isLocalFile())
                files.append(url.toLocalFile());
    m_lastDroppedFiles = files;
    ZRDragDropImageBase<ZRImageView>::dropEvent(event);
}

void DragDropImageView::paintEvent(QPaintEvent *event)
{
    ZRImageView::paintEvent(event);
    if (!highlight())
        return;
    QPainter painter(this);
    paintHighlight(painter);
}

void DragDropImageView::mousePressEvent(QMouseEvent *event)
{
    // With nothing to drag, the press is ignored and Qt offers it to the parent widget.
    if (event->button() != Qt::LeftButton || !allowDrag() || !hasImage()) {
        event->ignore();
        return;
    }
    beginPress(event);
    event->accept();
}

void DragDropImageView::mouseReleaseEvent(QMouseEvent *event)
{
    endPress();
    event->ignore();
}
