#pragma once
// The item-value pie's drawing surface: a ring of slices turned by a start angle, with labels
// along the radius, 5 points beyond the rim. It tells its controller when a mouse-down or a click
// (press and release on the same slice) hits a slice, and then reports every mouse event over it
// as "TalvexMouseHit", in that order, so a click is handled before the report of its mouse-up.
// A rotate gesture over it goes on to the rotation view it sits on.

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPolygonF>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

class QPainter;

class TalvexGraphHost : public QWidget
{
    Q_OBJECT

public:
    struct Slice
    {
        QString itemID;
        double value = 0;
        QColor fill;
        QString label;
    };

    explicit TalvexGraphHost(QWidget *parent = nullptr);

    // A slice label: its text, and how many of its first characters must show whole (its amount)
    // when it runs past the chart's edge and is cut; -1: the whole text or none of it.
    struct Label
    {
        Label() = default;
        Label(QString labelText, qsizetype wholePart = -1) : text(std::move(labelText)), whole(wholePart) {}
        QString text;
        qsizetype whole = -1;
    };
    // Makes the label of the slice at an index when a drawing places it. At 100,000 items most
    // slices are too thin for a label of their own, and making every text took half a second.
    using LabelMaker = std::function<Label(int index)>;
    // A label as a drawing places it: the slice, the text shown, and the area it covers.
    struct PlacedLabel
    {
        int index = -1;
        QString text;
        QPolygonF area;
    };

    // The records of the pie: none draws nothing and has no plot to turn. Slices without a label
    // of their own take the one `makeLabel` makes, if given.
    void setSlices(const QList<Slice> &slices, bool hasPlot, LabelMaker makeLabel = {});
    const QList<Slice> &slices() const { return m_slices; }
    // The label of the slice at `index` (empty: none).
    QString labelOf(int index) const;
    // The labels a drawing at the present size and turn shows, each inside the view: one that
    // would run past its edge is cut after its amount with "…", or left out when not even that
    // fits (a figure cut short would read as another).
    QList<PlacedLabel> placedLabels() const;
    bool hasPlot() const { return m_hasPlot; }

    // Radians, counter-clockwise from 3 o'clock; the first slice starts there and runs clockwise.
    double startAngle() const { return m_startAngle; }
    void setStartAngle(double radians);

    // The ring keeps 0.375 of the height as its radius and a hole of 40 % of that.
    QPointF centre() const;
    double radius() const;
    double innerRadius() const;
    // The slice under a point of this view, or -1.
    int sliceAt(const QPointF &point) const;
    // The middle of a slice's ring, for driving the view as a user would.
    QPointF slicePoint(int index) const;

    // The chart's reports about slices.
    std::function<void(int index)> onSliceMouseDown;
    std::function<void(int index)> onSliceClicked;
    std::function<void(const QPoint &)> onContextMenu;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // The ring and its labels, drawn on `painter` over the whole view.
    void drawChart(QPainter &painter) const;
    void sendMouseNotification(const QMouseEvent *event, const QString &type);
    QList<double> values() const;
    Label labelAt(int index) const;

    QList<Slice> m_slices;
    LabelMaker m_makeLabel;
    bool m_hasPlot = false;
    double m_startAngle;
    int m_pressedSlice = -1;
    // The last drawing, shown again while the slices, the turn and the size stay: a window
    // drawn over and over (under the progress overlay's animation) then costs a copy each time.
    QPixmap m_drawn;
};
