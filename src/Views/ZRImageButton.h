#pragma once
// The image button of the main window's title bar and sidebar: one image per state (normal,
// active, mouse-over, pressed, inactive, active while the window is not key), no border, an
// action sent on click or already on mouse-down, a tooltip and a key equivalent. List screens use
// it for their add, edit and delete buttons too.

#include <QAbstractButton>
#include <QKeySequence>
#include <QPointer>
#include <QString>

#include <functional>

class QShortcut;

class ZRImageButton : public QAbstractButton
{
    Q_OBJECT

public:
    // The button types callers name; only whether the button keeps an on state matters here.
    enum ButtonType {
        MomentaryLight = 0,
        PushOnPushOff = 1,
        Toggle = 2,
        Switch = 3,
        Radio = 4,
        MomentaryChange = 5,
        OnOff = 6,
        MomentaryPushIn = 7,
    };

    explicit ZRImageButton(QWidget *parent = nullptr);

    void setButtonType(ButtonType type);
    ButtonType buttonType() const { return m_buttonType; }

    // Image names, resolved through ZRImages; an unknown name leaves the state without an image.
    void setImageName(const QString &name) { m_normal = name; update(); }
    void setActiveImageName(const QString &name) { m_active = name; update(); }
    void setRolloverImageName(const QString &name) { m_rollover = name; update(); }
    void setPressedImageName(const QString &name) { m_pressed = name; update(); }
    void setInactiveImageName(const QString &name) { m_inactive = name; update(); }
    void setActiveNotKeyWindowImageName(const QString &name) { m_activeNotKey = name; update(); }
    QString imageName() const { return m_normal; }
    QString activeImageName() const { return m_active; }
    QString rolloverImageName() const { return m_rollover; }
    QString pressedImageName() const { return m_pressed; }
    QString inactiveImageName() const { return m_inactive; }
    QString activeNotKeyWindowImageName() const { return m_activeNotKey; }

    // The name of the image the button shows in its present state.
    QString currentImageName() const;

    void setBordered(bool bordered) { m_bordered = bordered; update(); }
    bool isBordered() const { return m_bordered; }

    // Target and action: called on click, or on mouse-down when sendsActionOnMouseDown is set.
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    void setSendsActionOnMouseDown(bool onMouseDown) { m_actionOnMouseDown = onMouseDown; }
    bool sendsActionOnMouseDown() const { return m_actionOnMouseDown; }

    // A key that sends the action while the button is shown and its window, or a popover opened
    // from it, has the keyboard.
    void setKeyEquivalent(const QKeySequence &key);
    QKeySequence keyEquivalent() const { return m_keyEquivalent; }

    // Mouse-over is tracked by Qt itself; kept so callers read like the kit they come from.
    void updateTrackingAreas() { update(); }

    QSize sizeHint() const override;

Q_SIGNALS:
    // Emitted each time the action is sent (click, mouse-down or key equivalent).
    void actionSent();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void sendAction();
    bool keyboardIsInWindow() const;

    ButtonType m_buttonType = MomentaryChange;
    QString m_normal;
    QString m_active;
    QString m_rollover;
    QString m_pressed;
    QString m_inactive;
    QString m_activeNotKey;
    bool m_bordered = false;
    bool m_actionOnMouseDown = false;
    bool m_sentOnMouseDown = false; // the press that ends in the coming click sent the action
    bool m_hovered = false;
    std::function<void()> m_action;
    QKeySequence m_keyEquivalent;
    QPointer<QShortcut> m_shortcut;
};
