/*
 * Lays out child views by hand, without a QLayout: a child pinned on all four edges fills the host
 * less its insets, and the sidebar takes a strip of fixed width on the left. Pins are recorded per
 * child and applied again on resize. A new pin, a child coming or going and a layout request call
 * updateGeometry(), so that minimumSizeHint() is asked again.
 */
#include "App/ZRSectionHost.h"

#include "App/ZRShellGeometry.h"

#include <QChildEvent>
#include <QResizeEvent>

ZRSectionHost::ZRSectionHost(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mainView"));
    setAutoFillBackground(true);
}

void ZRSectionHost::setSidebar(QWidget *sidebar, int width)
{
    m_sidebar = sidebar;
    m_sidebarWidth = width;
    sidebar->setParent(this);
    sidebar->setGeometry(0, 0, width, height());
    sidebar->show();
}

// Called once for each edge; the child gets its frame only when the fourth edge is in.
void ZRSectionHost::pin(QWidget *child, Qt::Edge edge, int distance)
{
    Pins &pins = m_pins[child];
    switch (edge) {
    case Qt::LeftEdge:
        pins.insets.setLeft(distance);
        break;
    case Qt::RightEdge:
        pins.insets.setRight(distance);
        break;
    case Qt::TopEdge:
        pins.insets.setTop(distance);
        break;
    case Qt::BottomEdge:
        pins.insets.setBottom(distance);
        break;
    }
    pins.edges |= edge;
    layoutChild(child);
    updateGeometry();
}

bool ZRSectionHost::isPinned(QWidget *child) const
{
    const auto it = m_pins.constFind(child);
    return it != m_pins.constEnd()
        && it->edges == (Qt::LeftEdge | Qt::RightEdge | Qt::TopEdge | Qt::BottomEdge);
}

QMargins ZRSectionHost::pinnedInsets(QWidget *child) const
{
    return m_pins.value(child).insets;
}

void ZRSectionHost::layoutChild(QWidget *child)
{
    if (!isPinned(child) || child->parentWidget() != this)
        return;
    child->setGeometry(ZRShellGeometry::pinnedFrame(rect(), m_pins.value(child).insets));
}

QSize ZRSectionHost::minimumSizeHint() const
{
    const QSize least = m_leastSize.expandedTo(QSize(m_sidebarWidth, 0));
    QSize sections(0, 0);
    for (QObject *object : children()) {
        if (!object->isWidgetType())
            continue;
        auto *child = static_cast<QWidget *>(object);
        if (child->isHidden() || !isPinned(child))
            continue;
        // A section that needs 600 by 400, pinned 72 from the left and 0 elsewhere, asks for 672
        // by 400.
        const QMargins insets = m_pins.value(child).insets;
        const QSize own = child->minimumSizeHint().expandedTo(child->minimumSize());
        sections = sections.expandedTo(own.grownBy(insets));
    }
    // The limit bounds the sections' wish alone; the least size and the sidebar's width are
    // applied after it and win.
    if (m_roomLimit)
        sections = sections.boundedTo(m_roomLimit());
    return least.expandedTo(sections);
}

void ZRSectionHost::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_sidebar)
        m_sidebar->setGeometry(0, 0, m_sidebarWidth, height());
    for (QObject *child : children()) {
        if (child->isWidgetType())
            layoutChild(static_cast<QWidget *>(child));
    }
}

// A dying child is reported here when it is no longer a full QWidget, so the pins are keyed by
// QObject pointer and the child is not cast.
void ZRSectionHost::childEvent(QChildEvent *event)
{
    // A view that leaves (or dies) takes its pins with it.
    if (event->removed())
        m_pins.remove(event->child());
    QWidget::childEvent(event);
    updateGeometry(); // another section, another minimum
}

bool ZRSectionHost::event(QEvent *event)
{
    // A section's own minimum changed.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}
