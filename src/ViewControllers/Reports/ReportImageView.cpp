/*
 * Turns a left click or the Space key into a choice of the tile and paints the picture that fits
 * its state. After construction, changes of picture go through show(), which also tells a screen
 * reader when the checked state flips; choose() adds the reportChanged signal. The tile knows
 * nothing of its neighbours: whoever receives the signal has to reset them.
 */
#include "ViewControllers/Reports/ReportImageView.h"

#include "Views/ZRAccessibleParts.h"
#include "Views/ZRImages.h"
#include "Views/ZRViewDrawing.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// normalImage() reads m_stem, so m_stem must stay declared before m_shown in the class.
ReportImageView::ReportImageView(qint64 reportID, const QString &imageStem, QWidget *parent)
    : QWidget(parent), m_reportID(reportID), m_stem(imageStem), m_shown(normalImage())
{
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    // Tab reaches it; a click leaves the keyboard where it was, as with the image buttons.
    setFocusPolicy(Qt::TabFocus);
    zraccess::describeControl(this, QAccessible::RadioButton, [this] { choose(); },
                              [this] { return m_shown == selectImage(); });
}

void ReportImageView::resetImage()
{
    show(normalImage());
}

void ReportImageView::setSelected()
{
    show(selectImage());
}

void ReportImageView::show(const QString &image)
{
    // Read before m_shown is overwritten. Pressing a chosen tile goes from S to H and reports
    // unchecked; the release goes back to S and reports checked.
    const bool wasChosen = m_shown == selectImage();
    m_shown = image;
    update();
    if (wasChosen != (m_shown == selectImage())) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void ReportImageView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    show(pressImage());
}

void ReportImageView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    choose();
}

void ReportImageView::keyPressEvent(QKeyEvent *event)
{
    // Ignoring auto-repeat makes a held Space choose once.
    if (event->key() != Qt::Key_Space || event->isAutoRepeat())
        return QWidget::keyPressEvent(event);
    choose();
}

void ReportImageView::choose()
{
    show(selectImage());
    Q_EMIT reportChanged(static_cast<int>(m_reportID));
}

void ReportImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPixmap pixmap = ZRImages::pixmap(m_shown, size(), devicePixelRatioF());
    painter.drawPixmap(rect(), pixmap);
    if (hasFocus())
        zrdraw::drawFocusFrame(painter, *this, rect(), 3);
}
