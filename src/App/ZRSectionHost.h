#pragma once
// The container into which section screens are swapped: each shown view is pinned to its edges
// with fixed distances (the sections leave 72 points on the left for the sidebar, which lies in
// that strip), and keeps them when the window is resized.

#include <QHash>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>

class ZRSectionHost : public QWidget
{
    Q_OBJECT

public:
    explicit ZRSectionHost(QWidget *parent = nullptr);

    // The sidebar: the full height of the host, `width` wide, on its left.
    void setSidebar(QWidget *sidebar, int width);
    QWidget *sidebar() const { return m_sidebar; }

    // Pins one edge of a child view at `distance` from the same edge of the host.
    void pin(QWidget *child, Qt::Edge edge, int distance);
    // Whether every edge of the child is pinned, and at which distances.
    bool isPinned(QWidget *child) const;
    QMargins pinnedInsets(QWidget *child) const;

    // The room the shown section needs: its own minimum within its pinned distances, so the
    // window is never made smaller than a section can lay out in; at least `leastSize`.
    QSize minimumSizeHint() const override;
    void setLeastSize(const QSize &size)
    {
        m_leastSize = size;
        updateGeometry();
    }
    // The most room a section may ask for (the room its window has on its screen): a section
    // that needs more lays out in this much, rather than push the window past the screen's edge.
    void setRoomLimit(std::function<QSize()> room)
    {
        m_roomLimit = std::move(room);
        updateGeometry();
    }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void childEvent(QChildEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Pins
    {
        QMargins insets;
        Qt::Edges edges;
    };
    void layoutChild(QWidget *child);

    QPointer<QWidget> m_sidebar;
    int m_sidebarWidth = 0;
    QSize m_leastSize;
    std::function<QSize()> m_roomLimit;
    QHash<const QObject *, Pins> m_pins;
};
