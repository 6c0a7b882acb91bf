#pragma once
// The command bar under a list: a vertical gradient from the background colour (top) to the
// alternate background colour (bottom) with the process-wide noise blended over it.

#include <QColor>
#include <QPainter>
#include <QWidget>

class ZRNoiseGradientView : public QWidget
{
    Q_OBJECT

public:
    explicit ZRNoiseGradientView(QWidget *parent = nullptr);

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color) { m_backgroundColor = color; update(); }
    QColor alternateBackgroundColor() const { return m_alternateBackgroundColor; }
    void setAlternateBackgroundColor(const QColor &color) { m_alternateBackgroundColor = color; update(); }
    // The noise's blend: 0 normal, 1 multiply, 2 screen, 3 overlay (the blend-mode numbers of the
    // drawing kit the bars come from); others draw normally.
    int noiseBlendMode() const { return m_noiseBlendMode; }
    void setNoiseBlendMode(int mode) { m_noiseBlendMode = mode; update(); }
    double noiseOpacity() const { return m_noiseOpacity; }
    void setNoiseOpacity(double opacity) { m_noiseOpacity = opacity; update(); }

    static QPainter::CompositionMode compositionModeFor(int blendMode);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_backgroundColor = QColor::fromRgbF(0.878f, 0.878f, 0.878f);
    QColor m_alternateBackgroundColor = QColor::fromRgbF(0.694f, 0.694f, 0.694f);
    int m_noiseBlendMode = 1;
    double m_noiseOpacity = 0.03;
};
