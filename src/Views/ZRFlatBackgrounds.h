#pragma once
// Plain views that screens put behind their content: they fill what is redrawn with one
// fixed colour and hold no data.

#include <QColor>
#include <QWidget>

class ZRFlatBgView : public QWidget
{
    Q_OBJECT

public:
    ZRFlatBgView(const QColor &fill, QWidget *parent = nullptr);

    QColor fillColor() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
};

class ACatBGView : public ZRFlatBgView
{
    Q_OBJECT

public:
    explicit ACatBGView(QWidget *parent = nullptr);
};

class EventsBgView : public ZRFlatBgView
{
    Q_OBJECT

public:
    explicit EventsBgView(QWidget *parent = nullptr);
};
