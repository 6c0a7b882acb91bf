#include "Views/DragDropImageView.h"

#include "Views/ZRImageDragDrop.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

DragDropImageView::DragDropImageView(QWidget *parent) : ZRImageView(parent)
{
    setAcceptDrops(true);
}

DragDropImageView::~DragDropImageView() = default;

void DragDropImageView::setAllowDrop(bool allow)
{
    m_allowDrop = allow;
    if (!allow)
        setHighlight(false);
}

void DragDropImageView::setHighlight(bool highlight)
{
    if (m_highlight == highlight)
        return;
    m_highlight = highlight;
    update();
}

void DragDropImageView::paintEvent(QPaintEvent *event)
{
    ZRImageView::paintEvent(event);
    if (!m_highlight)
        return;
    QPainter painter(this);
    painter.setPen(QPen(Qt::gray, 5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5));
}

QMimeData *DragDropImageView::dragOutMimeData()
{
    return ZRImageDragDrop::dragOutMimeData(image().toImage(), m_dragFileBaseName, m_dragFolder);
}

void DragDropImageView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_allowDrag || !hasImage()) {
        event->ignore();
        return;
    }
    m_pressed = true;
    m_pressPos = event->position().toPoint();
    event->accept();
}

void DragDropImageView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || !m_allowDrag)
        return;
    if ((event->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    m_pressed = false;
    QMimeData *mime = dragOutMimeData();
    if (!mime)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(ZRImageDragDrop::dragPixmap(image().toImage(), size()));
    drag->setHotSpot(m_pressPos);
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

void DragDropImageView::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    event->ignore();
}

void DragDropImageView::dragEnterEvent(QDragEnterEvent *event)
{
    if (ZRImageDragDrop::acceptDragEnter(event, m_allowDrop))
        setHighlight(true);
}

void DragDropImageView::dragMoveEvent(QDragMoveEvent *event)
{
    ZRImageDragDrop::acceptDragMove(event, m_allowDrop);
}

void DragDropImageView::dragLeaveEvent(QDragLeaveEvent *)
{
    setHighlight(false);
}

void DragDropImageView::dropEvent(QDropEvent *event)
{
    setHighlight(false);
    if (!ZRImageDragDrop::acceptDrop(event, m_allowDrop, this))
        return;
    const QMimeData *mime = event->mimeData();
    setImage(ZRImageDragDrop::imageOfDrop(mime));
    Q_EMIT dropComplete(ZRImageDragDrop::droppedPath(mime));
}
