#pragma once
// A box with a rounded outline, a gradient or plain fill, optional noise, and a title drawn
// in a tab at its top-left corner (or a full-width bar when the title leaves too little room).
// Child widgets placed in it are its content; its contents margins keep a layout clear of the
// outline and the title.
//
// The shapes are worked out with y growing upward from the bottom of the box, the frame their
// numbers were drawn up in; the box flips them when it paints.

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QWidget>

class HHRoundedBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(double borderRadius READ borderRadius WRITE setBorderRadius)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(QColor titleColor READ titleColor WRITE setTitleColor)
    Q_PROPERTY(QColor gradientStartColor READ gradientStartColor WRITE setGradientStartColor)
    Q_PROPERTY(QColor gradientEndColor READ gradientEndColor WRITE setGradientEndColor)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(bool drawsFullTitleBar READ drawsFullTitleBar WRITE setDrawsFullTitleBar)
    Q_PROPERTY(bool drawsTitle READ drawsTitle WRITE setDrawsTitle)
    Q_PROPERTY(bool selected READ selected WRITE setSelected)
    Q_PROPERTY(bool drawsGradientBackground READ drawsGradientBackground WRITE setDrawsGradientBackground)
    Q_PROPERTY(double noiseOpacity READ noiseOpacity WRITE setNoiseOpacity)
    Q_PROPERTY(QString title READ title WRITE setTitle)

public:
    explicit HHRoundedBox(QWidget *parent = nullptr);

    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    double borderRadius() const { return m_borderRadius; }
    void setBorderRadius(double radius);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor &color);
    // Stored as RGB; an invalid colour stays invalid and fills nothing.
    QColor gradientStartColor() const { return m_gradientStartColor; }
    void setGradientStartColor(const QColor &color);
    QColor gradientEndColor() const { return m_gradientEndColor; }
    void setGradientEndColor(const QColor &color);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    bool drawsTitle() const { return m_drawsTitle; }
    void setDrawsTitle(bool draws);
    bool drawsFullTitleBar() const { return m_drawsFullTitleBar; }
    void setDrawsFullTitleBar(bool draws);
    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    bool drawsGradientBackground() const { return m_drawsGradientBackground; }
    void setDrawsGradientBackground(bool draws);
    double noiseOpacity() const { return m_noiseOpacity; }
    void setNoiseOpacity(double opacity);
    QString title() const { return m_title; }
    void setTitle(const QString &title);

    // The bounds of the title shape last drawn, in widget coordinates (empty when none).
    QRectF titlePathRect() const { return m_titlePathRect; }
    void setTitlePathRect(const QRectF &rect) { m_titlePathRect = rect; }

    // The title's font: the bold system font at the small control size.
    QFont titleFont() const;
    // The title cell's size when the box has `bounds`: text plus the cell's padding.
    QSizeF titleCellSize(const QRectF &bounds) const;

    // Geometry, y up. `bounds` is the box's bounds, `border` its border width.
    static QRectF outlineRect(const QRectF &bounds, double border);
    static QPainterPath boxPath(const QRectF &outline, double radius);
    static QRectF titleRect(const QRectF &bounds, double border, const QSizeF &titleCell);
    // A tab in the top-left corner, or a full-width bar when `fullBar` or when the title leaves
    // less than 20 points of the outline's width.
    static QPainterPath titlePathWithinRect(const QRectF &rect, float radius, const QRectF &titleRect,
                                            bool fullBar);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor currentColor() const;
    void updateContentsMargins();
    void redrawIf(bool condition);

    double m_borderWidth = 2;
    double m_borderRadius = 4;
    QColor m_borderColor;
    QColor m_titleColor;
    QColor m_gradientStartColor;
    QColor m_gradientEndColor;
    QColor m_backgroundColor;
    bool m_drawsTitle = true;
    bool m_drawsFullTitleBar = false;
    bool m_selected = false;
    bool m_drawsGradientBackground = true;
    double m_noiseOpacity = 0;
    QString m_title;
    QRectF m_titlePathRect;
};
