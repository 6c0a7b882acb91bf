// The password lock: the overlay with the password screen over the main window, the title-bar
// buttons and the delegate's menu commands put away while it is up.

#include "App/AppDelegate.h"

#include "App/PasswordOverlayWindowController.h"
#include "App/ZRMainWindow.h"
#include "App/ZRTitleBarView.h"
#include "Views/KWTPopover.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRKeyboardHome.h"
#include "Views/ZRModalOverlay.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>

#include <utility>

ZRLockPasswords::LockState AppDelegate::lockState() const
{
    return ZRLockPasswords::readLockState();
}

void AppDelegate::showPwdWindow(const ZRLockPasswords::LockState &state)
{
    if (!state.locks())
        return;
    if (!pwdWinDisplayed)
        m_keyboardBeforeLock = QApplication::focusWidget();
    setLockedChrome(true);
    // From the first lock of a run on, the close button quits, also once unlocked.
    m_window->setCloseButtonQuits(true);
    showPasswordViewWithPassword(state);

    QPointer<AppDelegate> self(this);
    m_passcodeController->completion = [self](bool unlocked) {
        if (!self)
            return;
        if (!unlocked) {
            self->m_modalOverlay->shake();
            return;
        }
        self->setLockedChrome(false);
        self->m_modalOverlay->closeOverlay();
        if (!self->initializedAfterPwd)
            self->initAfterPwdCompleted();
        // The keyboard goes back where it was, not to the first control the overlay leaves it to.
        // A sheet the unlock opened (the welcome sheet after a locked start) keeps it meanwhile.
        if (QWidget *keyboard = std::exchange(self->m_keyboardBeforeLock, nullptr);
            keyboard && keyboard->isVisible() && keyboard->isEnabled()) {
            zrkeyboard::bringForward(keyboard->window());
            keyboard->setFocus(Qt::OtherFocusReason);
        }
    };
}

void AppDelegate::setLockedChrome(bool locked)
{
    pwdWinDisplayed = locked;
    if (lockButton) {
        for (ZRImageButton *button : titleBarButtons())
            button->setVisible(!locked);
    }
    // Nothing under the overlay takes the keyboard focus or a click while it is up.
    m_window->windowContent()->setEnabled(!locked);
    // Popovers are windows above the main window and its overlay: an editor or panel left open
    // goes away with the lock and comes back as it was, unsaved typing included.
    // One closed while the lock was up (its save ended behind it) stays closed.
    if (locked) {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *popoverWindow = qobject_cast<KWTPopoverWindow *>(window);
            if (popoverWindow && popoverWindow->popover() && window->isVisible()) {
                popoverWindow->popover()->putAway();
                m_popoversHiddenByLock.append(popoverWindow->popover());
            }
        }
    } else {
        for (const QPointer<KWTPopover> &popover : std::as_const(m_popoversHiddenByLock))
            if (popover)
                popover->bringBack();
        m_popoversHiddenByLock.clear();
    }
    // So do the sheets the window lays over itself (the image editor on its backdrop): they
    // cover the title strip, which the overlay leaves open. One that left the window meanwhile
    // (given back to its owner) stays where it went.
    if (locked) {
        for (QWidget *child : m_window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->isWindow() || !child->isVisible() || child == m_window->centralWidget()
                || child == m_modalOverlay)
                continue;
            child->hide();
            m_sheetsHiddenByLock.append(child);
        }
    } else {
        for (const QPointer<QWidget> &sheet : std::as_const(m_sheetsHiddenByLock))
            if (sheet && sheet->parentWidget() == m_window)
                sheet->show();
        m_sheetsHiddenByLock.clear();
    }

    // The delegate's menu commands (all but Quit) are off while locked; exactly those that were
    // on come back.
    if (locked) {
        denySyncTrustPrompts();
        if (m_syncServer)
            m_syncServer->endExchangeForLock();
        QList<QAction *> actions = m_window->actions();
        QList<QMenu *> menus{m_window->mainMenu()};
        while (!menus.isEmpty()) {
            for (QAction *action : menus.takeFirst()->actions()) {
                if (action->menu())
                    menus.append(action->menu());
                else
                    actions.append(action);
            }
        }
        for (QAction *action : actions) {
            if (action->objectName() == QStringLiteral("quitAction") || action->isSeparator() || !action->isEnabled()
                || m_actionsDisabledByLock.contains(action))
                continue;
            action->setEnabled(false);
            m_actionsDisabledByLock.append(action);
        }
    } else {
        for (const QPointer<QAction> &action : std::as_const(m_actionsDisabledByLock)) {
            if (action)
                action->setEnabled(true);
        }
        m_actionsDisabledByLock.clear();
    }
}

void AppDelegate::showPasswordViewWithPassword(const ZRLockPasswords::LockState &state)
{
    if (!m_passcodeController) {
        m_passcodeController = new PasswordOverlayWindowController;
        m_modalOverlay = new ZRModalOverlay(m_window);
        m_modalOverlay->setContentViewController(m_passcodeController);
        m_modalOverlay->setAnimates(true);
        m_modalOverlay->setAnimationDirection(ZRModalOverlay::FromLeft);
        m_modalOverlay->setShouldOverlayTitleBar(false);
        m_modalOverlay->setBackgroundBrush(QBrush(PasswordOverlayWindowController::passcodeBackground()));
        m_modalOverlay->setShouldCloseWhenClickOnBackground(false);
        m_modalOverlay->shouldClose = [] { return true; };
        ensureTitleImage();
    }
    m_modalOverlay->showInWindow(m_window, m_window->titleBar());
    m_passcodeController->setFocusOnPasswordField();
    m_passcodeController->setLockState(state);
}

void AppDelegate::closingThisWindow()
{
    QCoreApplication::quit();
}
