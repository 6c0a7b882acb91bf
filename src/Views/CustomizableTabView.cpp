/*
 * Shows one page of a stack inside a rounded bezel, with a segmented control over its top edge.
 * The item list holds identifiers, labels and pages, while the stack's current widget is the
 * record of what is selected, and the control is made to follow it. Adding or removing an item
 * changes list and stack first, then rework() builds a new control. Layout places the control
 * before the pages, which sit under its actual geometry. Painting copies a cached background,
 * redrawn when size, pixel ratio, control place or a colour changes.
 */
#include "Views/CustomizableTabView.h"

#include "Views/ZRKeyboardHome.h"
#include "Views/ZRSegmentedControl.h"
#include "Views/ZRViewDrawing.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStackedWidget>

#include <cmath>

namespace {
constexpr qreal ControlHeight = 32;
constexpr qreal SideRoom = 32; // the control keeps 16 points free on each side
} // namespace

CustomizableTabView::CustomizableTabView(QWidget *parent) : CustomizableTabView(StartItems::None, parent) {}

CustomizableTabView::CustomizableTabView(StartItems start, QWidget *parent) : QWidget(parent)
{
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("tabViewPages"));
    if (start == StartItems::Placeholders) {
        // Added before the first rebuild, so the control is built once.
        for (const auto &[identifier, label] : {std::pair{"1", "Tab"}, std::pair{"2", "View"}}) {
            auto *page = new QWidget;
            m_items.append({QString::fromLatin1(identifier), QString::fromLatin1(label), page});
            m_pages->addWidget(page);
        }
    }
    rework();
}

QWidget *CustomizableTabView::tabViewItem(int index) const
{
    // Null for an index out of range, and also for an item whose page was deleted elsewhere, since
    // the item holds a QPointer.
    return (index >= 0 && index < numberOfTabViewItems()) ? m_items[index].view.data() : nullptr;
}

QString CustomizableTabView::label(int index) const
{
    return (index >= 0 && index < numberOfTabViewItems()) ? m_items[index].label : QString();
}

QString CustomizableTabView::identifier(int index) const
{
    return (index >= 0 && index < numberOfTabViewItems()) ? m_items[index].identifier : QString();
}

int CustomizableTabView::indexOfTabViewItem(QWidget *view) const
{
    // An item whose page was deleted holds null, so without the check on `view` a null argument
    // would match it.
    for (int i = 0; i < numberOfTabViewItems(); ++i)
        if (view && m_items[i].view == view)
            return i;
    return -1;
}

int CustomizableTabView::indexOfTabViewItemWithIdentifier(const QString &identifier) const
{
    // Duplicate identifiers are not refused when items are added: the first match wins.
    for (int i = 0; i < numberOfTabViewItems(); ++i)
        if (m_items[i].identifier == identifier)
            return i;
    return -1;
}

void CustomizableTabView::addTabViewItem(QWidget *view, const QString &label, const QString &identifier)
{
    if (!view) {
        qWarning("CustomizableTabView: an item needs a view");
        return;
    }
    if (indexOfTabViewItem(view) >= 0) {
        qWarning("CustomizableTabView: the view is already an item");
        return;
    }
    // List and stack are both filled before rework(), which looks the stack's current widget up in
    // the list. The first page added to an empty stack becomes current by itself.
    m_items.append({identifier, label, view});
    m_pages->addWidget(view);
    rework();
    update();
}

void CustomizableTabView::removeTabViewItem(QWidget *view)
{
    const int index = indexOfTabViewItem(view);
    if (index < 0)
        return;
    m_items.removeAt(index);
    m_pages->removeWidget(view);
    // removeWidget() leaves the stack as the page's parent, so without this the stack would still
    // delete it. If the page was selected, the stack picks another and rework() marks that one,
    // without selectedTabChanged().
    view->setParent(nullptr);
    rework();
    update();
}

void CustomizableTabView::selectTabViewItem(QWidget *view)
{
    selectTabViewItemAtIndex(indexOfTabViewItem(view));
}

void CustomizableTabView::selectTabViewItemAtIndex(int index)
{
    if (index < 0 || index >= numberOfTabViewItems()) {
        qWarning("CustomizableTabView: no item at index %d", index);
        return;
    }
    m_pages->setCurrentWidget(m_items[index].view);
    syncControlSelection();
}

void CustomizableTabView::selectTabViewItemWithIdentifier(const QString &identifier)
{
    const int index = indexOfTabViewItemWithIdentifier(identifier);
    if (index < 0) {
        qWarning("CustomizableTabView: no item with identifier \"%s\"", qPrintable(identifier));
        return;
    }
    selectTabViewItemAtIndex(index);
}

int CustomizableTabView::indexOfSelectedTabViewItem() const
{
    return indexOfTabViewItem(m_pages->currentWidget());
}

void CustomizableTabView::syncControlSelection()
{
    if (m_segmentedControl)
        m_segmentedControl->setSelectedSegment(indexOfSelectedTabViewItem());
}

void CustomizableTabView::ctrlSelected(int segment)
{
    // Straight to the pages: the control already shows the choice.
    if (segment < 0 || segment >= numberOfTabViewItems())
        return;
    m_pages->setCurrentWidget(m_items[segment].view);
    emit selectedTabChanged(m_segmentedControl->selectedSegment());
}

// Replaces the control, so a pointer kept from segmentedControl() does not outlast adding or
// removing an item. The selection survives because it lives in the stack.
void CustomizableTabView::rework()
{
    const int count = numberOfTabViewItems();
    if (m_segmentedControl) {
        // Possibly called from a handler of the old control's own signal: delete it later.
        m_segmentedControl->disconnect(this);
        m_segmentedControl->hide();
        // Deletion waits for the event loop; without a parent, the old control is no longer found
        // among the children beside the new one of the same name.
        m_segmentedControl->setParent(nullptr);
        m_segmentedControl->deleteLater();
    }
    auto *control = new ZRSegmentedControl(this);
    control->setObjectName(QStringLiteral("tabViewSegments"));
    control->setSegmentCount(count);
    for (int i = 0; i < count; ++i)
        control->setLabel(m_items[i].label, i);
    control->setGeometry(reworkControlFrame(count, rect()).toRect());
    connect(control, &ZRSegmentedControl::activated, this, &CustomizableTabView::ctrlSelected);
    m_segmentedControl = control;
    // Starts from m_segmentedControl, so the new control has to be stored first.
    placePagesAfterControl();
    control->show();
    m_maxWidth = control->naturalSize().width();

    // Defaults fill in only where no valid colour is set, so colours chosen earlier outlast a
    // rebuild.
    if (!m_backgroundColor.isValid())
        m_backgroundColor = QColor::fromRgbF(228 / 255.0f, 228 / 255.0f, 228 / 255.0f);
    if (!m_windowBackgroundColor.isValid())
        m_windowBackgroundColor = QColor::fromRgbF(237 / 255.0f, 237 / 255.0f, 237 / 255.0f);
    if (!m_bezelColor.isValid())
        m_bezelColor = QColor::fromRgbF(1 / 3.0f, 1 / 3.0f, 1 / 3.0f);

    syncControlSelection();
    // A visible view is laid out again before it draws; a hidden one when it is shown.
    if (isVisible())
        layoutControl();
    layoutPages();
}

void CustomizableTabView::placePagesAfterControl()
{
    QWidget *previous = m_segmentedControl;
    for (const Item &item : std::as_const(m_items))
        if (QWidget *page = item.view.data()) {
            // With pages A and B the calls are control to A, then A to B; an item whose page is
            // gone is skipped without breaking the chain.
            zrkeyboard::setTabOrder(previous, page);
            previous = page;
        }
}

void CustomizableTabView::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    update();
}

void CustomizableTabView::setWindowBackgroundColor(const QColor &color)
{
    m_windowBackgroundColor = color;
    update();
}

void CustomizableTabView::setBezelColor(const QColor &color)
{
    m_bezelColor = color;
    update();
}

QRectF CustomizableTabView::reworkControlFrame(int itemCount, const QRectF &bounds)
{
    // 70 points an item plus 12, at most the room left: two items in a width of 400 get 152,
    // starting at 200 - 76 = 124; in a width of 150 they get 118, starting at 16.
    const double width = qMin(itemCount * 70.0 + 12, bounds.width() - SideRoom);
    return QRectF(bounds.x() + bounds.width() * 0.5 - width * 0.5, bounds.y(), width, ControlHeight);
}

QRectF CustomizableTabView::layoutControlFrame(double maxWidth, double naturalHeight, const QRectF &bounds)
{
    const double width = qMin(maxWidth, bounds.width() - SideRoom);
    return QRectF(bounds.x() + (bounds.width() - width) * 0.5, bounds.y(), width, naturalHeight);
}

QRectF CustomizableTabView::bezelRect(const QRectF &bounds)
{
    // The margins are 8 at the sides, 10 above and 6 below: bounds of 400 by 300 give a bezel from
    // (8, 10) to (392, 294).
    return QRectF(bounds.x() + 8, bounds.y() + 10, bounds.width() - 16, bounds.height() - 16);
}

QRectF CustomizableTabView::plateRect(const QRectF &f)
{
    return QRectF(f.x() + 2, f.y() + 2, f.width() - 4, f.height() - 5);
}

QRectF CustomizableTabView::contentRect(const QRectF &bounds, const QRectF &controlFrame)
{
    const QRectF bezel = bezelRect(bounds);
    // The page starts 4 below the bezel's top or the control's bottom, whichever is lower. In 400
    // by 300 with a control ending at 32, top is 36 and the height 294 - 4 - 36 = 254. A view too
    // low for both gets a height of 0.
    const qreal top = qMax(bezel.top(), controlFrame.bottom()) + 4;
    return QRectF(bezel.left() + 4, top, bezel.width() - 8, qMax<qreal>(0, bezel.bottom() - 4 - top));
}

QSize CustomizableTabView::pageSizeFor(const QSize &size) const
{
    const QRectF bounds(QPointF(0, 0), QSizeF(size));
    const double controlHeight = m_segmentedControl ? m_segmentedControl->naturalSize().height() : 0.0;
    return contentRect(bounds, layoutControlFrame(m_maxWidth, controlHeight, bounds)).toRect().size();
}

QSize CustomizableTabView::sizeForPageSize(const QSize &pageSize) const
{
    // The bezel and the control take the same room round a page of any size.
    const QSize probe(1000, 1000);
    // With a control 32 high the probe's page is 976 by 954, so 24 by 46 is added: a page of 300
    // by 200 needs a view of 324 by 246. A small probe could have its page height cut to 0 and
    // spoil the difference.
    return pageSize + (probe - pageSizeFor(probe));
}

void CustomizableTabView::layoutControl()
{
    if (!m_segmentedControl)
        return;
    const QRectF frame = layoutControlFrame(m_maxWidth, m_segmentedControl->naturalSize().height(), rect());
    // Whole points keep the control's edges crisp.
    m_segmentedControl->setGeometry(QRectF(std::round(frame.x()), frame.y(), frame.width(), frame.height()).toRect());
}

void CustomizableTabView::layoutPages()
{
    // Reads the geometry the control has now, so layoutControl() runs first wherever both are
    // called.
    const QRectF control = m_segmentedControl ? QRectF(m_segmentedControl->geometry()) : QRectF();
    m_pages->setGeometry(contentRect(rect(), control).toRect());
}

void CustomizableTabView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutControl();
    layoutPages();
}

void CustomizableTabView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // rework() skips layoutControl() while the view is hidden, so the control may still have its
    // provisional place.
    layoutControl();
    layoutPages();
}

void CustomizableTabView::paintEvent(QPaintEvent *)
{
    // The bezel's blurred shadows cost far more than a repaint should: the background is drawn
    // once per size, colours and control place, and copied on every paint after.
    const qreal ratio = devicePixelRatioF();
    const QRectF controlFrame = m_segmentedControl ? QRectF(m_segmentedControl->geometry()) : QRectF();
    const BackgroundKey key{size(), ratio, controlFrame, m_backgroundColor, m_windowBackgroundColor, m_bezelColor};
    if (m_background.isNull() || !(key == m_backgroundKey)) {
        // Sized in device pixels, 800 by 600 for a 400 by 300 view at ratio 2; with the ratio set
        // on the pixmap, paintBackground() still draws in the view's own points.
        m_background = QPixmap((QSizeF(size()) * ratio).toSize());
        m_background.setDevicePixelRatio(ratio);
        m_background.fill(Qt::transparent);
        QPainter cache(&m_background);
        paintBackground(cache);
        m_backgroundKey = key;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
}

void CustomizableTabView::paintBackground(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    painter.fillRect(bounds, m_backgroundColor);

    const QPainterPath bezel = zrdraw::roundedRectPath(bezelRect(bounds), 8);
    // The band between the bounds and the bezel; its shadow falls inside the bezel.
    QPainterPath band;
    band.setFillRule(Qt::OddEvenFill);
    band.addRect(bounds);
    band.addPath(bezel);

    const QRectF controlFrame =
        m_segmentedControl ? QRectF(m_segmentedControl->geometry()) : QRectF();
    const QPainterPath plate = zrdraw::roundedRectPath(plateRect(controlFrame), 2);

    // The shadow offset (1, -1) is given with y up: right and down on screen.
    const QPointF shadowOffset(1, 1);
    zrdraw::drawShadow(painter, band, m_bezelColor, 3, shadowOffset);
    painter.fillPath(band, m_windowBackgroundColor);
    zrdraw::drawShadow(painter, plate, m_bezelColor, 3, shadowOffset);
    painter.fillPath(plate, m_windowBackgroundColor);

    painter.setPen(QPen(m_bezelColor, 0.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(bezel);
    // The bezel's line has just been drawn across the plate as well; filling the plate again
    // covers it.
    painter.fillPath(plate, m_windowBackgroundColor);
}
