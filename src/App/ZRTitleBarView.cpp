/*
 * Paints a gradient strip with a dark line along its bottom and holds the child widgets placed on
 * it. addView() notes how far a right-anchored view's left edge lies from the strip's right edge,
 * and resizeEvent() puts the view back at that distance.
 */
#include "App/ZRTitleBarView.h"

#include "App/ZRShellGeometry.h"
#include "Views/ZRImages.h"

#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>

namespace {

// Paints a named image at its own size; the title image is not a button.
class ZRNamedImageView : public QWidget
{
public:
    ZRNamedImageView(const QString &name, QWidget *parent) : QWidget(parent), m_name(name)
    {
        // Clicks on the image go to the title bar beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, ZRImages::pixmap(m_name, size(), devicePixelRatioF()));
    }

private:
    QString m_name;
};

} // namespace

ZRTitleBarView::ZRTitleBarView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("titleBar"));
    setFixedHeight(ZRShellGeometry::kTitleBarHeight);
}

void ZRTitleBarView::addView(QWidget *view, const QRect &frame, bool flexibleLeftMargin)
{
    // setParent() comes first because the frame is in this strip's coordinates, and it hides the
    // widget, so show() has to follow.
    view->setParent(this);
    view->setGeometry(frame);
    view->show();
    // The distance uses the width at this moment, so the frame must fit the strip's present width.
    // At width 1000 a view at x 900 gets 100; widened to 1200, it moves to x 1100.
    if (flexibleLeftMargin)
        m_rightAnchored.append({view, width() - frame.x()});
}

QWidget *ZRTitleBarView::addTitleImage()
{
    if (!m_titleImage) {
        m_titleImage = new ZRNamedImageView(QStringLiteral("TitleImage"), this);
        m_titleImage->setObjectName(QStringLiteral("titleImage"));
        m_titleImage->setGeometry(ZRShellGeometry::titleBarFrame(120, 0, 317, 40));
        m_titleImage->show();
    }
    return m_titleImage;
}

void ZRTitleBarView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (const RightAnchor &anchor : std::as_const(m_rightAnchored)) {
        // The QPointer turns null when a view is deleted elsewhere; its entry stays in the list
        // and is skipped.
        if (anchor.view)
            anchor.view->move(width() - anchor.distanceFromRight, anchor.view->y());
    }
}

void ZRTitleBarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0.0, QColor(0x3a, 0x3f, 0x47));
    gradient.setColorAt(1.0, QColor(0x2a, 0x2e, 0x35));
    painter.fillRect(rect(), gradient);
    painter.setPen(QColor(0x1b, 0x1d, 0x21));
    // The last pixel row is height() - 1; a line at height() would fall outside the widget.
    painter.drawLine(0, height() - 1, width(), height() - 1);
}
