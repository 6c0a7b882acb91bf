#include "Views/DragDropImageView.h"

#include <QMouseEvent>
#include <QPainter>

DragDropImageView::DragDropImageView(QWidget *parent) : ZRDragDropImageBase<ZRImageView>(parent) {}

void DragDropImageView::imageDropped(const QImage &image, const QString &path)
{
    setImage(image);
    Q_EMIT dropComplete(path);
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
