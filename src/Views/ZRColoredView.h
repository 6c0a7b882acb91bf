#pragma once
// A view that fills itself with a colour and can tile an image over it, and its dark variant
// with a noise texture that serves as the main window's sidebar background.
// As with the other background views, the setters only store: whoever changes them asks for
// a redraw with update().

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

class ZRColoredView : public QWidget
{
    Q_OBJECT

public:
    explicit ZRColoredView(QWidget *parent = nullptr);

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color) { m_backgroundColor = color; }

    QImage backgroundImage() const { return m_backgroundImage; }
    void setBackgroundImage(const QImage &image) { m_backgroundImage = image; }

    // The name of an image among the application's resources (read through ZRImages), or a
    // path to an image file.
    QString backgroundImageName() const { return m_backgroundImageName; }
    void setBackgroundImageName(const QString &name) { m_backgroundImageName = name; }

    // The image the name stands for; null when there is none.
    static QImage imageNamed(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;
    // The colour fill and, when one is set, the tiled image.
    void drawColoredBackground(QPainter &painter, const QRect &dirty);

private:
    QColor m_backgroundColor;
    QImage m_backgroundImage;
    QString m_backgroundImageName;
    // The last image looked up by name, so a redraw does not read the file again.
    QString m_namedImageKey;
    QImage m_namedImage;
};

class ZRDashboardSidebarView : public ZRColoredView
{
    Q_OBJECT

public:
    explicit ZRDashboardSidebarView(QWidget *parent = nullptr);

    double noiseAlpha() const { return m_noiseAlpha; }
    void setNoiseAlpha(double alpha) { m_noiseAlpha = alpha; }

    // The dark fill with the process-wide noise over it.
    void drawBackground(QPainter &painter, const QRect &dirty);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_noiseAlpha = 0.06;
};
