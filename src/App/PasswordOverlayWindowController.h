#pragma once
// The password screen of the lock: the lock picture, the password field, the unlock button and
// the hint line. It is shown inside the modal overlay laid over the main window. The rules of a
// try live in ZRPasswordLock; this screen types, shows and animates.

#include "App/ZRPasswordLock.h"
#include "Views/MRSubtleButton.h"
#include "Views/ZR_SecureTextField.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QPropertyAnimation;
class ZRLockPicture;
class ZRUnlockButton;

class PasswordOverlayWindowController : public QWidget
{
    Q_OBJECT

public:
    explicit PasswordOverlayWindowController(QWidget *parent = nullptr);

    ZRPasswordLock &lock() { return m_lock; }

    QString password() const { return m_lock.password(); }
    void setPassword(const QString &password) { m_lock.setPassword(password); }
    QString passwordHint() const { return m_lock.passwordHint(); }
    void setPasswordHint(const QString &hint) { m_lock.setPasswordHint(hint); }
    int passwordErrorCount() const { return m_lock.passwordErrorCount(); }

    // A showing with what the keychain said: the password and hint, or why it cannot be read
    // (said at once on the hint line).
    void setLockState(const ZRLockPasswords::LockState &state);

    // Told false after every try that does not unlock, true when the unlock animation has ended.
    std::function<void(bool)> completion;

    // Empties the field, empties and hides the hint line, and puts the typing focus in the field.
    void setFocusOnPasswordField();
    // Checks the field's text.
    void unlockBtnPress();
    // The unlock button's mouse: the check runs on the press.
    void subtleButtonEvent(QEvent::Type type);
    void animationDidStop();

    // The tiled background of the overlay behind this screen.
    static QPixmap passcodeBackground();

    ZR_SecureTextField *pwdEditCtl;
    QLabel *hintLabel;
    ZRLockPicture *safeLockImage;
    ZRUnlockButton *customUnlockButton;

private:
    void showHintLine(const QString &text, bool warning);
    void fitHeight();

    ZRPasswordLock m_lock;
    QPointer<QPropertyAnimation> m_animation;
};

// The lock picture, turned by its rotation (radians) while the lock opens.
class ZRLockPicture : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal rotation READ rotation WRITE setRotation)

public:
    explicit ZRLockPicture(QWidget *parent = nullptr);
    qreal rotation() const { return m_rotation; }
    void setRotation(qreal radians);
    QSize sizeHint() const override { return {120, 120}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_rotation = 0;
};

// The unlock button: the grey gradient subtle button, its title a padlock drawn in the title's
// colours (no icon font here), closed at rest and open while the controller says so.
class ZRUnlockButton : public MRSubtleButton
{
    Q_OBJECT

public:
    explicit ZRUnlockButton(QWidget *parent = nullptr);
    bool showsOpenLock() const { return m_open; }
    void setShowsOpenLock(bool open);
    QSize sizeHint() const override { return {48, 40}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_open = false;
};
