#pragma once
// A row of labelled segments, one selected at a time, in the flat "textured square" look:
// the tab strip of CustomizableTabView. Segments are sized to fit their labels. Tab reaches it and
// the arrow keys choose a segment. A screen reader meets it as a tab list, one tab per segment.

#include <QStringList>
#include <QWidget>

class ZRSegmentedControl : public QWidget
{
    Q_OBJECT

public:
    explicit ZRSegmentedControl(QWidget *parent = nullptr);
    // A control named `objectName` with one segment per label, none selected.
    ZRSegmentedControl(const QString &objectName, const QStringList &labels, QWidget *parent = nullptr);

    int segmentCount() const { return static_cast<int>(m_labels.size()); }
    void setSegmentCount(int count);
    QString label(int segment) const { return m_labels.value(segment); }
    void setLabel(const QString &label, int segment);
    // One segment per label, in order.
    void setLabels(const QStringList &labels);

    // -1 when none. Setting it from code emits nothing.
    int selectedSegment() const { return m_selected; }
    void setSelectedSegment(int segment);
    // Selects `segment` as the user's choice: emits activated, as a click on it does.
    void chooseSegment(int segment);

    // The size that fits every label, and where each segment lies at the current width.
    QSize naturalSize() const;
    QRectF segmentRect(int segment) const;

    QSize sizeHint() const override { return naturalSize(); }

Q_SIGNALS:
    // The user chose a segment.
    void activated(int segment);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    // A segment too narrow for its label names it in a tooltip.
    bool event(QEvent *event) override;

private:
    QList<qreal> naturalSegmentWidths() const;
    // The width of each segment at the control's present width.
    QList<qreal> segmentWidths() const;
    int segmentAt(const QPointF &point) const;

    QStringList m_labels;
    int m_selected = -1;
    int m_pressed = -1;
};
