#pragma once
// The round, bordered picture of a contact, a borrower or a picker row. It shows the picture last
// given to setAVImage, covering the view.
// It keeps a separate plain `image`, which a drop sets and a drag out reads, and which is not
// drawn. It takes dropped pictures and files, drags its plain image out as a PNG file, and
// reports a click. Main thread only.

#include "Views/ZRDragDropImageBase.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QWidget>

class DXAvatarImageView : public ZRDragDropImageBase<QWidget>
{
    Q_OBJECT

public:
    // Dragging out and dropping in start switched on, as for a view placed in a form.
    explicit DXAvatarImageView(QWidget *parent = nullptr);

    // Shows `image` in place of the picture shown, or the image "EmptyImage" when it is null.
    // `avImage` becomes `image`, or null when `clear` is true.
    void setAVImage(const QImage &image, bool clear);
    QImage avImage() const { return m_avImage; }
    void setAvImage(const QImage &image) { m_avImage = image; }

    // The plain image of the view.
    QImage image() const { return m_image; }
    void setImage(const QImage &image)
    {
        m_image = image;
        m_droppedPicture = QImage();
    }
    // The picture the last drop brought; null when it brought none (the plain image is then the
    // dropped file's preview) or the plain image was set since.
    QImage droppedPicture() const { return m_droppedPicture; }

    // Stores the radius and rounds the view with it; 0 or less rounds it to a circle.
    void setBorderRadius(float radius);
    // Stores the radius only; the rounding stays.
    void setRadius(float radius) { m_radius = radius; }
    float Radius() const { return m_radius; }
    // The rounding in use: the radius given to setBorderRadius, or half the width (a circle).
    qreal cornerRadius() const;

    void setBorderWidth(float width);
    float borderWidth() const { return m_borderWidth; }
    void setBorderColor(const QColor &color);
    QColor borderColor() const { return m_borderColor; }

    // The picture being drawn (one, once setAVImage was called).
    QList<QImage> contentLayers() const { return m_layers; }

    QSize sizeHint() const override { return QSize(48, 48); }

Q_SIGNALS:
    // A left click that ended inside the view.
    void clickAction(DXAvatarImageView *sender);
    // After a drop, once it was read: the dropped file's path, or a null text when the drop held
    // no address.
    void dropComplete(const QString &path);

protected:
    // A drag out carries the plain image; a drop replaces it.
    QImage dragImage() const override { return m_image; }
    void imageDropped(const ZRDropReader::Dropped &dropped) override;

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Space is a click for a view that takes clicks and the keyboard (a form's photo).
    void keyPressEvent(QKeyEvent *event) override;

private:
    QImage m_image;
    QImage m_droppedPicture;
    QImage m_avImage;
    QList<QImage> m_layers;
    QPixmap m_composed; // the layers drawn at the current size, rebuilt when they change
    QColor m_borderColor = Qt::black;
    float m_radius = 0;
    qreal m_cornerRadius = 0; // above 0: the rounding; otherwise a circle
    float m_borderWidth = 0;
};
