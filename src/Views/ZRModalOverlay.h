#pragma once
// A modal overlay over a window: it dims the window below its title strip with a background
// (a colour or a pattern) and shows a view in its middle. The view can push in from a side and
// shake; a click on the background closes the overlay only when allowed. The widgets under the
// overlay cannot be reached while it is shown.

#include <QBrush>
#include <QPointer>
#include <QWidget>

#include <functional>

class QPropertyAnimation;

class ZRModalOverlay : public QWidget
{
    Q_OBJECT

public:
    // Direction of the push when animated: the side the view comes from.
    enum Direction { FromTop = 0, FromBottom = 1, FromRight = 2, FromLeft = 3 };

    explicit ZRModalOverlay(QWidget *parent = nullptr);

    QWidget *contentViewController() const { return m_content; }
    // The overlay takes the view as its child.
    void setContentViewController(QWidget *content);

    bool animates() const { return m_animates; }
    void setAnimates(bool animates) { m_animates = animates; }
    int animationDirection() const { return m_direction; }
    void setAnimationDirection(int direction) { m_direction = direction; }
    bool shouldOverlayTitleBar() const { return m_overlayTitleBar; }
    void setShouldOverlayTitleBar(bool overlay) { m_overlayTitleBar = overlay; }
    QBrush backgroundBrush() const { return m_background; }
    void setBackgroundBrush(const QBrush &brush);
    bool shouldCloseWhenClickOnBackground() const { return m_closeOnBackgroundClick; }
    void setShouldCloseWhenClickOnBackground(bool close) { m_closeOnBackgroundClick = close; }

    // Asked before the overlay closes on a background click; no answer means yes.
    std::function<bool()> shouldClose;

    // Shows the overlay over `window`, below `titleBar` unless it overlays the title bar too.
    void showInWindow(QWidget *window, QWidget *titleBar = nullptr);
    bool isShown() const { return m_shown; }
    void closeOverlay();
    // Shakes the view sideways, as a "no".
    void shake();

Q_SIGNALS:
    void willShow();
    void didShow();
    void willClose();
    void didClose();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followWindow();
    QPoint restingContentPos() const;

    QPointer<QWidget> m_content;
    QPointer<QWidget> m_titleBar;
    QPointer<QPropertyAnimation> m_animation;
    QBrush m_background = QColor(0, 0, 0, 128);
    int m_direction = FromLeft;
    bool m_animates = true;
    bool m_overlayTitleBar = false;
    bool m_closeOnBackgroundClick = true;
    bool m_shown = false;
};
