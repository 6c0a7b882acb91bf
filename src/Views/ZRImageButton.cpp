#include "Views/ZRImageButton.h"

#include "Views/KWTPopover.h"
#include "Views/ZRAccessibleNames.h"
#include "Views/ZRImages.h"
#include "Views/ZRViewDrawing.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QWindow>

#include <algorithm>

#include <utility>

ZRImageButton::ZRImageButton(QWidget *parent) : QAbstractButton(parent)
{
    // Tab reaches it and Space presses it; a click leaves the keyboard where it was.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::ArrowCursor);
    // It shows a picture only: a screen reader reads its tooltip.
    zraccess::nameAfterToolTip(this);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A button that acts on mouse-down has acted already, unless the keyboard pressed it.
        if (!m_actionOnMouseDown || !std::exchange(m_sentOnMouseDown, false))
            sendAction();
    });
}

void ZRImageButton::setButtonType(ButtonType type)
{
    m_buttonType = type;
    setCheckable(type == PushOnPushOff || type == Toggle || type == OnOff || type == Switch || type == Radio);
    update();
}

void ZRImageButton::setKeyEquivalent(const QKeySequence &key)
{
    m_keyEquivalent = key;
    delete m_shortcut;
    if (key.isEmpty())
        return;
    // A shortcut on the button itself: it stops working while the button is hidden or disabled,
    // or its window is blocked by a dialog. Application-wide, so that it also works while one of
    // the window's popovers (an editor, a picker) has the keyboard; the window test below keeps
    // it from acting for any other window.
    m_shortcut = new QShortcut(key, this);
    m_shortcut->setContext(Qt::ApplicationShortcut);
    connect(m_shortcut, &QShortcut::activated, this, [this] {
        if (keyboardIsInWindow())
            sendAction();
    });
}

bool ZRImageButton::keyboardIsInWindow() const
{
    // A menu that is open takes the keys itself.
    if (QApplication::activePopupWidget())
        return false;
    const QWindow *own = window()->windowHandle();
    const QWindow *keys = QGuiApplication::focusWindow();
    // A popover's window stands above the window it was opened from (its transient parent); a
    // popover opened from a popover stands above that one.
    const auto isPopoverWindow = [](const QWindow *candidate) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.cbegin(), windows.cend(), [candidate](const QWidget *widget) {
            return widget->windowHandle() == candidate && qobject_cast<const KWTPopoverWindow *>(widget);
        });
    };
    while (keys && keys != own && isPopoverWindow(keys))
        keys = keys->transientParent();
    return own && keys == own;
}

QString ZRImageButton::currentImageName() const
{
    auto orNormal = [this](const QString &name) { return name.isEmpty() ? m_normal : name; };
    if (!isEnabled())
        return orNormal(m_inactive);
    if (isDown() || isChecked())
        return orNormal(m_pressed);
    if (m_hovered)
        return orNormal(m_rollover);
    const QWidget *w = window();
    if (w && !w->isActiveWindow() && !m_activeNotKey.isEmpty())
        return m_activeNotKey;
    return orNormal(m_active);
}

QSize ZRImageButton::sizeHint() const
{
    const QSize natural = ZRImages::naturalSize(m_normal);
    return natural.isValid() ? natural : QSize(23, 23);
}

void ZRImageButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    const QPixmap image = ZRImages::pixmap(currentImageName(), size(), ratio);
    if (!image.isNull())
        painter.drawPixmap(0, 0, image);
    if (m_bordered) {
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (hasFocus())
        zrdraw::drawFocusFrame(painter, *this, rect(), 3);
}

void ZRImageButton::mousePressEvent(QMouseEvent *event)
{
    m_sentOnMouseDown = false;
    QAbstractButton::mousePressEvent(event);
    if (m_actionOnMouseDown && event->button() == Qt::LeftButton && isEnabled()) {
        m_sentOnMouseDown = true;
        sendAction();
    }
}

void ZRImageButton::keyPressEvent(QKeyEvent *event)
{
    m_sentOnMouseDown = false;
    QAbstractButton::keyPressEvent(event);
}

bool ZRImageButton::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
        m_hovered = true;
        update();
        break;
    case QEvent::HoverLeave:
        m_hovered = false;
        update();
        break;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        update();
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

void ZRImageButton::sendAction()
{
    if (m_action)
        m_action();
    Q_EMIT actionSent();
    // A menu the action opened (Share, Backup/Export) takes the mouse: the release of the press
    // that opened it and the pointer leaving go to the menu, and the button went on looking
    // pressed, or pointed at, after the menu closed. It shows it is pressed while its menu is
    // open, and after that whether the pointer is over it.
    if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
        connect(menu, &QMenu::aboutToHide, this, [this] {
            setDown(false);
            m_hovered = rect().contains(mapFromGlobal(QCursor::pos()));
            update();
        }, Qt::SingleShotConnection);
}
