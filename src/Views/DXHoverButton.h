#pragma once
// A push button that outlines itself while the mouse is over it (and it is enabled).

#include <QColor>
#include <QPushButton>

class DXHoverButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(qint64 lineWidth READ lineWidth WRITE setLineWidth)
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor)

public:
    explicit DXHoverButton(QWidget *parent = nullptr);
    explicit DXHoverButton(const QString &text, QWidget *parent = nullptr);

    qint64 lineWidth() const { return m_lineWidth; }
    void setLineWidth(qint64 width) { m_lineWidth = width; }
    QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor &color) { m_lineColor = color; }

    bool isHovered() const { return m_hovered; }

    // The outline drawn while hovered.
    static QRectF outlineRect(const QRectF &bounds) { return bounds.adjusted(1, 1, -1, -1); }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_hovered = false;
    qint64 m_lineWidth = 0;
    QColor m_lineColor;
};
