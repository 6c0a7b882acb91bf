#pragma once
// The image editor's picture: the picture fitted into the view, turned by a rotation angle, and a
// crop tool whose selection (SCSelectionBorder) is dragged over it. image() gives the picture as
// shown (the rotation applied); selectionInImage() the part of it under the selection. The view
// draws a copy of the picture made for its size (while the size keeps changing, the copy made for
// an earlier one); image() and the pictures saved come from the picture itself.

#include "Views/SCSelectionBorder.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

// A picture scaled down to one size (smoothly), kept while neither the picture nor the size changes:
// a camera photo takes far longer to draw turned than a copy of the size it is shown at.
class ZRScaledPictureCopy
{
public:
    // `picture` at `size`; made again only when the picture or the size differs from the last call.
    const QImage &of(const QImage &picture, const QSize &size);
    // The copy last made, when it was made of `picture`, at whatever size; null otherwise.
    QImage madeOf(const QImage &picture) const;
    bool holds(const QImage &picture, const QSize &size) const;
    void drop() { m_copy = QImage(); }

private:
    QImage m_copy;
    qint64 m_pictureKey = 0;
};

class ZREditorImageView : public QWidget
{
    Q_OBJECT

public:
    enum class ToolMode { None, Crop };

    explicit ZREditorImageView(QWidget *parent = nullptr);

    // A new picture, unturned; a null image shows nothing.
    void setImage(const QImage &image);
    // The picture as shown: turned by the rotation angle, the corners it uncovers transparent.
    QImage image() const { return turnedPicture(m_image, m_rotation); }
    // The picture as given, unturned.
    QImage unturnedImage() const { return m_image; }
    // `picture` turned by `radians` as image() turns it; any thread may call it (a large picture
    // takes seconds).
    static QImage turnedPicture(const QImage &picture, double radians);
    bool hasImage() const { return !m_image.isNull(); }
    QSize imageSize() const { return m_image.size(); }

    // Radians, counter-clockwise on screen, about the picture's centre.
    double rotationAngle() const { return m_rotation; }
    void setRotationAngle(double radians);

    // The picture as large as fits, centred (it follows the view's size anyway).
    void zoomImageToFit();
    // Where the turned picture's bounding box lies in the view.
    QRectF displayedImageRect() const;
    // The largest scale at which a picture of `size`, turned by any angle, fits into `room`: the copy
    // the view draws is made at that scale (for its device pixels), so it serves every angle.
    static double largestFittedScale(const QSize &size, const QSizeF &room);

    ToolMode toolMode() const { return m_toolMode; }
    // Crop mode shows the selection, starting on the whole picture as shown.
    void setToolMode(ToolMode mode);

    // The selection in the picture's pixels (of image()); empty when it holds none of it. A crop
    // keeps that part of image(), the rotation baked in.
    QRect selectionInImage() const;

    SCSelectionBorder cropMarker;

Q_SIGNALS:
    void imageDidChange();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // The picture follows the view's size, and the selection follows the picture.
    void resizeEvent(QResizeEvent *event) override;
    // A right click goes no further than the picture.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QSizeF turnedSize() const;
    QRectF room() const;
    // The picture to draw: the copy made for this view's size and device pixels, or the picture
    // itself when no angle shows it smaller. While the size keeps changing, a copy already made of
    // the picture serves, scaled as it is drawn.
    QImage pictureToDraw();
    // The size of the copy made for this view's size and device pixels; empty when the picture
    // itself is drawn.
    QSize copySize() const;
    static QSizeF turnedSize(const QSize &size, double radians);

    QImage m_image;
    ZRScaledPictureCopy m_shownCopy;
    // Runs from each change of the view's size until the size rests: a copy of a large picture
    // takes several times longer to make than to draw.
    QTimer m_sizeRest;
    // The size the last resize event gave: a grab of a hidden view repeats the event unchanged.
    QSize m_sizeGiven;
    double m_rotation = 0;
    ToolMode m_toolMode = ToolMode::None;
    // Where the picture lay in the view when the selection was last placed over it.
    QRectF m_selectionFrame;
};
