#pragma once
// The 40-point strip at the top of the main window that stands for the tall custom title bar:
// the title image and the title-bar buttons live here. A view added with a flexible left margin
// keeps its distance from the right edge when the window is resized.

#include <QHash>
#include <QPointer>
#include <QWidget>

class QLabel;

class ZRTitleBarView : public QWidget
{
    Q_OBJECT

public:
    explicit ZRTitleBarView(QWidget *parent = nullptr);

    // Adds `view` at `frame` (top-down, in this view's coordinates).
    void addView(QWidget *view, const QRect &frame, bool flexibleLeftMargin);

    // The title image at x 120, 317 x 40; made on the first call only.
    QWidget *addTitleImage();
    QWidget *titleImage() const { return m_titleImage; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct RightAnchor
    {
        QPointer<QWidget> view;
        int distanceFromRight;
    };
    QList<RightAnchor> m_rightAnchored;
    QWidget *m_titleImage = nullptr;
};
