#pragma once
// A chart of vertical bars in numbered slots (0, 1, 2 …), drawn with Qt Charts: a label under
// each slot, value labels at given steps with grid lines, an optional dashed line across every
// slot, and a fill and outline per bar. The annual chart and the comparison charts lay it out;
// it reports which bar a click hits, and is what they print and copy.

#include "Model/ZRChartMath.h"

#include <QBrush>
#include <QChartView>
#include <QList>
#include <QPen>
#include <QStringList>

#include <functional>
#include <optional>

class QAreaSeries;
class QCategoryAxis;
class QLineSeries;

class ZRBarChartView : public QChartView
{
    Q_OBJECT

public:
    struct Bar
    {
        std::optional<double> value; // none: an empty slot
        QBrush fill;
        QPen outline;
    };

    explicit ZRBarChartView(QWidget *parent = nullptr);

    void setChartTitle(const QString &title, const QFont &font, const QColor &color);
    void setBarWidth(double width) { m_barWidth = width; }
    double barWidth() const { return m_barWidth; }

    // The bars of slots 0 … bars.size() − 1, out of `slotCount` slots (the rest stay empty); a
    // bar whose value is not a number is not drawn.
    void setBars(const QList<Bar> &bars, int slotCount);
    // A label under each slot, from slot 0 on; a label that would run into a neighbour at the
    // chart's width is left out.
    void setSlotLabels(const QStringList &labels);
    // The value labels at `axis.labels` (texts from `text`) and the value range.
    void setValueAxis(const zrchart::ValueAxis &axis, const std::function<QString(double)> &text);
    // The slots' range, widened by `factor` about its middle (the bars' half widths included).
    void fitSlots(double factor);
    // A dashed line at `value` across every slot, or none.
    void setGoalLine(std::optional<double> value, const QPen &pen);

    // The bar under a point of this view, or -1.
    int barAt(const QPoint &viewPos) const;
    // The top centre of a bar (its slot and value) in this view.
    QPointF viewPositionOf(int index, double value) const;

    int slotCount() const { return m_slotCount; }
    const QList<Bar> &bars() const { return m_bars; }
    QStringList slotLabels() const;
    // The labels as the axis shows them now, one per slot, empty for one left out.
    QStringList shownSlotLabels() const;
    QStringList valueLabels() const;
    QList<double> valueLabelPositions() const;
    double valueMin() const;
    double valueMax() const;
    double slotMin() const;
    double slotMax() const;
    QLineSeries *goalLine() const { return m_goal; }
    bool goalLineShown() const;
    QAreaSeries *barSeries(int index) const { return m_barSeries.value(index); }

    std::function<void(const QPoint &)> onClick;
    std::function<void(const QPoint &)> onContextMenu;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // The second press of a double click: a press as the first was.
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QPointF toValue(const QPointF &viewPos) const;
    QPointF toView(const QPointF &value) const;
    void attach(QAbstractSeries *series);
    void fitTitle();
    void layOutSlotLabels();

    QCategoryAxis *m_xAxis = nullptr;
    QCategoryAxis *m_yAxis = nullptr;
    QLineSeries *m_goal = nullptr;
    QList<QAreaSeries *> m_barSeries;
    QList<Bar> m_bars;
    QStringList m_slotLabels;
    QFont m_titleFont;
    double m_labelledWidth = -1; // the plot width the slot labels were chosen for
    int m_slotCount = 0;
    double m_barWidth = 0.7;
    bool m_pressed = false;
};
