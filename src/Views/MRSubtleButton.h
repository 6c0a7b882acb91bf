#pragma once
// A flat gradient push button that reports both the press and the release, through
// subtleButtonEvent(). There is no click signal, no key equivalent and no tracking of the
// mouse leaving while pressed: the receiver tells press from release by the event's type.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <optional>

class QMouseEvent;

class MRSubtleButton : public QWidget
{
    Q_OBJECT

public:
    enum Alignment { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };

    explicit MRSubtleButton(QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    int alignment() const { return m_alignment; }
    void setAlignment(int alignment) { m_alignment = alignment; }
    void setTitleAlignment(int alignment) { setAlignment(alignment); }
    bool selected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }

    QColor startColor() const { return m_startColor; }
    void setStartColor(const QColor &color) { m_startColor = color; }
    QColor endColor() const { return m_endColor; }
    void setEndColor(const QColor &color) { m_endColor = color; }
    QColor highlightStartColor() const { return m_highlightStartColor; }
    void setHighlightStartColor(const QColor &color) { m_highlightStartColor = color; }
    QColor highlightEndColor() const { return m_highlightEndColor; }
    void setHighlightEndColor(const QColor &color) { m_highlightEndColor = color; }

    // No font set means the default: the desktop sans-serif at 17 points.
    std::optional<QFont> font() const { return m_font; }
    void setFont(const std::optional<QFont> &font) { m_font = font; }
    // An invalid colour is "none": black text, and no shadow.
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor &color) { m_fontColor = color; }
    QColor fontShadowColor() const { return m_fontShadowColor; }
    void setFontShadowColor(const QColor &color) { m_fontShadowColor = color; }

    void setGradientWithStartColor(const QColor &start, const QColor &end);
    void setHighlightGradientWithStartColor(const QColor &start, const QColor &end);
    void setFontAttributesWithFont(const std::optional<QFont> &font, const QColor &color,
                                   const QColor &shadowColor);
    void resetGradient();

    // The font the title is drawn in.
    QFont titleFont() const;

    // Where the title's top-left corner goes, for a title of `titleSize` in a button of
    // `buttonSize` (the title is centred vertically, so this reads the same with y up or down).
    static QPointF titleOrigin(int alignment, const QSizeF &buttonSize, const QSizeF &titleSize);
    // The face inside the border: one point of border at the bottom and sides, two at the top.
    static QRectF faceRect(const QRectF &bounds);

    QSize sizeHint() const override;

Q_SIGNALS:
    // Sent on press, then on release, with the mouse event and the button.
    void subtleButtonEvent(QMouseEvent *event, MRSubtleButton *from);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_title = QStringLiteral("");
    int m_alignment = AlignLeft;
    bool m_selected = false;
    QColor m_startColor, m_endColor, m_highlightStartColor, m_highlightEndColor;
    std::optional<QFont> m_font;
    QColor m_fontColor, m_fontShadowColor;
};
