#pragma once
// The drag-and-drop half of a picture view, added to the widget class it draws with (`View`):
// the switches for dragging out and dropping in, the grey frame while a picture is dragged over,
// the drop of a picture or a file, and the drag of the view's picture out as a PNG file. The
// view says which picture a drag carries and what a drop does, and starts a press where its own
// clicks allow one. A dropped picture or PDF is read on a worker (see ZRDropReader): the drop's
// result comes a moment later, and only the last drop's. Main thread only.

#include "Views/ZRDropReader.h"
#include "Views/ZRImageDragDrop.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPoint>
#include <QTemporaryDir>

#include <memory>
#include <utility>

template<class View>
class ZRDragDropImageBase : public View
{
public:
    // Dragging out and dropping in start switched on.
    explicit ZRDragDropImageBase(QWidget *parent = nullptr) : View(parent) { this->setAcceptDrops(true); }

    bool allowDrag() const { return m_allowDrag; }
    void setAllowDrag(bool allow) { m_allowDrag = allow; }
    bool allowDrop() const { return m_allowDrop; }
    void setAllowDrop(bool allow)
    {
        m_allowDrop = allow;
        if (!allow)
            setHighlight(false);
    }

    // The name a dragged-out file starts with ("Picture" when empty).
    void setDragFileBaseName(const QString &name) { m_dragFileBaseName = name; }

    // True while a drag carrying a picture is over the view.
    bool highlight() const { return m_highlight; }

    // A dropped picture, a file or one the drag carries, is read to fit within `bound` (empty:
    // whole where it can be).
    void setDropReadBound(const QSize &bound) { m_dropReader.setBound(bound); }
    // A picture file picked for the view (with a file chooser) is read as a dropped one is, and
    // counts with the drops: `done` gets the picture (null when the file is none) unless a later
    // drop or pick came first, and nothing once the view is gone.
    void readPickedPicture(const QString &path, ZRDropReader::Read done)
    {
        m_dropReader.readFile(this, path, std::move(done));
    }
    // True while what a drop or a pick brought is being read.
    bool isReadingDrop() const { return m_dropReader.isReading(); }
    // A picture chosen another way replaces the one still being read from a drop or a pick: that
    // one arrives no more.
    void cancelDropReading() { m_dropReader.cancel(); }

    // What a drag out carries: the picture, also as a PNG file of a name of its own in a folder
    // of its own. Null without a picture. The caller owns it.
    QMimeData *dragOutMimeData()
    {
        return ZRImageDragDrop::dragOutMimeData(dragImage(), m_dragFileBaseName, m_dragFolder);
    }

protected:
    // The picture a drag out carries; null when there is none to drag.
    virtual QImage dragImage() const = 0;
    // A drop from elsewhere was taken and read: the picture it shows (the dropped picture, or the
    // dropped file's preview), the path of the file it names (a null text when it named none),
    // and whether it brought a picture.
    virtual void imageDropped(const ZRDropReader::Dropped &dropped) = 0;

    // A left press that may become a drag out once the mouse moves far enough.
    void beginPress(const QMouseEvent *event)
    {
        m_pressed = true;
        m_pressPos = event->position().toPoint();
    }
    // Ends the press; true when one was under way (it became no drag).
    bool endPress() { return std::exchange(m_pressed, false); }

    // Over the view's own drawing: the grey frame of a drag over it.
    void paintHighlight(QPainter &painter) const
    {
        if (m_highlight)
            ZRImageDragDrop::paintDropHighlight(painter, this->rect());
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!m_pressed || !m_allowDrag)
            return;
        if ((event->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
            return;
        const QImage image = dragImage();
        if (image.isNull())
            return;
        m_pressed = false;
        ZRImageDragDrop::startDrag(this, image, ZRImageDragDrop::dragOutMimeData(image, m_dragFileBaseName, m_dragFolder),
                                   m_pressPos);
    }
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        if (ZRImageDragDrop::acceptDragEnter(event, m_allowDrop))
            setHighlight(true);
    }
    void dragMoveEvent(QDragMoveEvent *event) override { ZRImageDragDrop::acceptDragMove(event, m_allowDrop); }
    void dragLeaveEvent(QDragLeaveEvent *) override { setHighlight(false); }
    void dropEvent(QDropEvent *event) override
    {
        setHighlight(false);
        if (!ZRImageDragDrop::acceptDrop(event, m_allowDrop, this))
            return;
        // Read while the view lives: the reader is the view's own.
        m_dropReader.read(this, event->mimeData(),
                          [this](const ZRDropReader::Dropped &dropped) { imageDropped(dropped); });
    }

private:
    void setHighlight(bool highlight)
    {
        if (m_highlight == highlight)
            return;
        m_highlight = highlight;
        this->update();
    }

    bool m_allowDrag = true;
    bool m_allowDrop = true;
    bool m_highlight = false;
    bool m_pressed = false;
    QPoint m_pressPos;
    QString m_dragFileBaseName;
    std::unique_ptr<QTemporaryDir> m_dragFolder; // holds the file of the last drag out
    ZRDropReader m_dropReader;
};
