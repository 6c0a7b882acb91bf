#pragma once
// A picture in a cell or form: drawn scaled down proportionally to fit and centred, never
// enlarged. No picture draws nothing.

#include <QPixmap>
#include <QWidget>

class ZRImageView : public QWidget
{
    Q_OBJECT

public:
    explicit ZRImageView(QWidget *parent = nullptr);

    QPixmap image() const { return m_image; }
    void setImage(const QPixmap &image);
    void setImage(const QImage &image) { setImage(QPixmap::fromImage(image)); }
    bool hasImage() const { return !m_image.isNull(); }
    void clear() { setImage(QPixmap()); }

    // Where the picture is drawn, for a picture of that size in these bounds.
    static QRectF fittedRect(const QSizeF &imageSize, const QRectF &bounds);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_image;
};
