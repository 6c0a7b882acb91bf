#pragma once
// A slide show: views added one after another as slides, one shown at a time, with a row of page
// dots under them that follows the number of slides. The user pages with the dots, the arrow
// keys or the mouse wheel.

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QStackedWidget;

class ZRSlideShowView : public QWidget
{
    Q_OBJECT

public:
    explicit ZRSlideShowView(QWidget *parent = nullptr);

    // Adds `view` as the last slide; the first slide added shows at once.
    void addSlide(QWidget *view);
    int slideCount() const;
    QWidget *slide(int index) const;

    int currentIndex() const;
    void setCurrentIndex(int index);
    void showNext();
    void showPrevious();

    // The pictures of a dot and of the current page's dot; without them plain circles are drawn.
    void setDotImages(const QPixmap &normal, const QPixmap &highlighted);
    QPixmap normalDotImage() const { return m_normalDot; }
    QPixmap highlightedDotImage() const { return m_highlightedDot; }

    // Where dot `index` of `count` lies in a strip of that width (centred, 16 points apart).
    static QRectF dotRect(int index, int count, qreal stripWidth, qreal stripHeight);
    static constexpr int kDotStripHeight = 22;

Q_SIGNALS:
    void currentIndexChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QRectF dotStrip() const;

    QStackedWidget *m_stack;
    QPixmap m_normalDot;
    QPixmap m_highlightedDot;
    int m_wheelTravel = 0;
};
