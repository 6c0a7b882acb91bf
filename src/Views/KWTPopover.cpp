#include "Views/KWTPopover.h"

#include "Views/ZRAnimation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cmath>
#include <utility>

#if __has_include(<xcb/xcb.h>) && __has_include(<dlfcn.h>)
#include <dlfcn.h>
#include <xcb/xcb.h>
#define KWT_HAVE_XCB 1
#endif

namespace {

// A popover frame on the screen's pixel grid.
QRect screenFrame(const QRectF &frame)
{
    return {QPoint(int(std::floor(frame.x())), int(std::floor(frame.y()))), frame.size().toSize()};
}

// Where a popover at a control of `window` may go: its screen's free area (empty: anywhere).
QRectF availableArea(const QWidget *window)
{
    QScreen *screen = window ? window->screen() : nullptr;
    return screen ? QRectF(screen->availableGeometry()) : QRectF();
}

int scrollBarExtent(const QWidget *content)
{
    return content ? content->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, content) : 0;
}

bool holds(const QSizeF &room, const QSizeF &size)
{
    return room.width() >= size.width() && room.height() >= size.height();
}

// Where the popover goes beside `anchor`. Shortened, its content scrolls: the scroll bar of the
// shortened direction then takes its room beside the content, or it would cover the content's
// edge (a Save button, the ends of the fields) and need a second scroll bar across.
// A content that gives up room down to `least` (empty: one that keeps its size) needs no scroll
// bar where the room holds that least size.
KWTPopoverGeometry::Placement placeScrolling(const QRectF &anchor, const QSizeF &contentSize, quint32 preferredEdge,
                                             const QRectF &visible, int scrollBar, const QSizeF &least)
{
    const KWTPopoverGeometry::Placement placement = KWTPopoverGeometry::place(anchor, contentSize, preferredEdge, visible);
    if (!placement.shortened(contentSize))
        return placement;
    if (!least.isEmpty()) {
        if (holds(placement.contentSize, least))
            return placement;
        // The side with most room may still be short of the least size where another side holds
        // it whole: that one is taken, at the least size, rather than scroll.
        const KWTPopoverGeometry::Placement whole = KWTPopoverGeometry::place(anchor, least, preferredEdge, visible);
        if (whole.fitted && holds(whole.contentSize, least))
            return whole;
    }
    QSizeF withBar = contentSize;
    if (placement.contentSize.height() < contentSize.height())
        withBar.rwidth() += scrollBar;
    if (placement.contentSize.width() < contentSize.width())
        withBar.rheight() += scrollBar;
    return KWTPopoverGeometry::place(anchor, withBar, preferredEdge, visible);
}

// Without a compositing manager an X server shows the transparent pixels of a window as black.
// Then the window gets a shape instead, so the outline still shows (with hard edges).
// libxcb is already loaded by Qt's X11 platform plugin; its functions are looked up at run time
// so the program does not link against it.
bool screenComposites()
{
#ifdef KWT_HAVE_XCB
    static const bool composites = [] {
        auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (!x11 || !x11->connection())
            return true; // Wayland, offscreen and the rest always blend
        using InternAtom = xcb_intern_atom_cookie_t (*)(xcb_connection_t *, uint8_t, uint16_t, const char *);
        using InternAtomReply = xcb_intern_atom_reply_t *(*)(xcb_connection_t *, xcb_intern_atom_cookie_t,
                                                             xcb_generic_error_t **);
        using GetOwner = xcb_get_selection_owner_cookie_t (*)(xcb_connection_t *, xcb_atom_t);
        using GetOwnerReply = xcb_get_selection_owner_reply_t *(*)(xcb_connection_t *, xcb_get_selection_owner_cookie_t,
                                                                  xcb_generic_error_t **);
        auto internAtom = reinterpret_cast<InternAtom>(dlsym(RTLD_DEFAULT, "xcb_intern_atom"));
        auto internAtomReply = reinterpret_cast<InternAtomReply>(dlsym(RTLD_DEFAULT, "xcb_intern_atom_reply"));
        auto getOwner = reinterpret_cast<GetOwner>(dlsym(RTLD_DEFAULT, "xcb_get_selection_owner"));
        auto getOwnerReply = reinterpret_cast<GetOwnerReply>(dlsym(RTLD_DEFAULT, "xcb_get_selection_owner_reply"));
        if (!internAtom || !internAtomReply || !getOwner || !getOwnerReply)
            return true;
        xcb_connection_t *connection = x11->connection();
        static const char name[] = "_NET_WM_CM_S0";
        xcb_intern_atom_reply_t *atom = internAtomReply(connection, internAtom(connection, 0, sizeof name - 1, name), nullptr);
        if (!atom)
            return true;
        xcb_get_selection_owner_reply_t *owner = getOwnerReply(connection, getOwner(connection, atom->atom), nullptr);
        const bool managed = owner && owner->owner != 0;
        free(owner);
        free(atom);
        return managed;
    }();
    return composites;
#else
    return true;
#endif
}

} // namespace

// An event filter that hands events to a function; the popover's event monitor is one.
class KWTEventTap : public QObject
{
public:
    explicit KWTEventTap(std::function<bool(QObject *, QEvent *)> handler)
        : m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override { return m_handler(watched, event); }

private:
    std::function<bool(QObject *, QEvent *)> m_handler;
};

namespace {

QColor hairlineColor(bool opaque)
{
    return opaque ? QColor(196, 196, 196) : QColor(0, 0, 0, 56);
}

} // namespace

// --- KWTPopoverBackgroundView ---------------------------------------------------------------

KWTPopoverBackgroundView::KWTPopoverBackgroundView(const QRectF &frame, quint32 popoverEdge,
                                                   const QRectF &originScreenRect, QWidget *parent)
    : QWidget(parent)
    , m_popoverEdge(popoverEdge)
    , m_screenOriginRect(originScreenRect)
{
    setObjectName(QStringLiteral("KWTPopoverBackgroundView"));
    setGeometry(frame.toAlignedRect());
}

QSizeF KWTPopoverBackgroundView::sizeForBackgroundViewWithContentSize(const QSizeF &contentSize, quint32 popoverEdge)
{
    return KWTPopoverGeometry::backgroundSize(contentSize, popoverEdge);
}

QRectF KWTPopoverBackgroundView::contentViewFrameForBackgroundFrame(const QRectF &backgroundFrame, quint32 popoverEdge)
{
    return KWTPopoverGeometry::contentFrame(backgroundFrame, popoverEdge);
}

KWTPopoverBackgroundView *KWTPopoverBackgroundView::backgroundViewForContentSize(const QSizeF &contentSize,
                                                                                 quint32 popoverEdge,
                                                                                 const QRectF &originScreenRect)
{
    const QSizeF size = sizeForBackgroundViewWithContentSize(contentSize, popoverEdge);
    return new KWTPopoverBackgroundView(QRectF(QPointF(0, 0), size), popoverEdge, originScreenRect);
}

quint32 KWTPopoverBackgroundView::arrowEdgeForPopoverEdge(quint32 popoverEdge) const
{
    return KWTPopoverGeometry::arrowEdge(popoverEdge);
}

QPainterPath KWTPopoverBackgroundView::newPopoverPathForEdge(quint32 edge, const QRectF &frame) const
{
    // The view's own origin on the screen: its window's frame, as it has been placed.
    const QPointF origin = window()->geometry().topLeft() + mapTo(window(), QPoint(0, 0));
    return KWTPopoverGeometry::outline(edge, frame, m_popoverEdge, m_screenOriginRect.translated(-origin));
}

void KWTPopoverBackgroundView::setFillColor(const QColor &color)
{
    m_fillColor = color;
    update();
}

void KWTPopoverBackgroundView::setContentView(QWidget *content)
{
    m_content = content;
    if (!content)
        return;
    content->setParent(this);
    content->setGeometry(contentViewFrameForBackgroundFrame(QRectF(rect()), m_popoverEdge).toRect());
    content->show();
}

void KWTPopoverBackgroundView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(event->rect(), m_fillColor);
}

void KWTPopoverBackgroundView::resizeEvent(QResizeEvent *)
{
    if (m_content && m_content->parentWidget() == this)
        m_content->setGeometry(contentViewFrameForBackgroundFrame(QRectF(rect()), m_popoverEdge).toRect());
}

// --- KWTPopoverWindow ------------------------------------------------------------------------

namespace {

// The content's shown default button, or null.
QPushButton *defaultButtonOf(const QWidget *window)
{
    const QList<QPushButton *> buttons = window->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button->isDefault() && button->isVisible() && button->window() == window)
            return button;
    }
    return nullptr;
}

// As a dialog does: where the keyboard would first land on a push button other than the default
// one (Cancel, before OK), it starts on the default one, so Return at once still means OK. A
// control the content gave the keyboard to itself keeps it.
void focusDefaultButtonFirst(QWidget *window)
{
    if (window->focusWidget())
        return;
    QWidget *first = window->nextInFocusChain();
    while (first != window
           && !(first->isVisibleTo(window) && first->isEnabled() && (first->focusPolicy() & Qt::TabFocus)))
        first = first->nextInFocusChain();
    QPushButton *defaultButton = defaultButtonOf(window);
    if (defaultButton && defaultButton->isEnabled() && first != defaultButton && qobject_cast<QPushButton *>(first))
        defaultButton->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace

KWTPopoverWindow::KWTPopoverWindow(KWTPopover *popover, bool canBeKey)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | (canBeKey ? Qt::WindowFlags() : Qt::WindowDoesNotAcceptFocus))
    , m_popover(popover)
    , m_canBeKey(canBeKey)
{
    setObjectName(QStringLiteral("KWTPopoverWindow"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    if (!canBeKey)
        setAttribute(Qt::WA_ShowWithoutActivating);
}

void KWTPopoverWindow::resizeEvent(QResizeEvent *)
{
    if (auto *background = findChild<KWTPopoverBackgroundView *>(QString(), Qt::FindDirectChildrenOnly))
        background->resize(size());
}

void KWTPopoverWindow::keyPressEvent(QKeyEvent *event)
{
    // Only a Return or Enter the focused control let through reaches the window.
    const bool plain = event->modifiers() == Qt::NoModifier
        || (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter);
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // A push button the user went to with Tab (Cancel) is the one meant; one that only took
        // the keyboard with a click (Select tags, File ...) leaves Return to the default button.
        auto *focused = qobject_cast<QPushButton *>(focusWidget());
        if (focused && focused == m_tabbedTo && focused->isVisible() && focused->isEnabled()
            && focused->window() == this) {
            focused->click();
            event->accept();
            return;
        }
        if (QPushButton *button = defaultButtonOf(this)) {
            if (button->isEnabled())
                button->click();
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

bool KWTPopoverWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowBlocked) {
        // The dialog may have taken the keyboard already (shown from this window, it is its
        // transient child) or take it next.
        const QWindow *keys = QGuiApplication::focusWindow();
        m_hadKeysWhenBlocked = windowHandle() && keys && (keys == windowHandle() || keys->transientParent() == windowHandle());
    } else if (event->type() == QEvent::WindowUnblocked && m_hadKeysWhenBlocked) {
        m_hadKeysWhenBlocked = false;
        // Asked once the window system has dealt with the dialog's going, which may give the
        // keyboard to another window first.
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && windowHandle())
                windowHandle()->requestActivate();
        });
    }
    return QWidget::event(event);
}

bool KWTPopoverWindow::focusNextPrevChild(bool next)
{
    const bool moved = QWidget::focusNextPrevChild(next);
    m_tabbedTo = focusWidget();
    return moved;
}

// --- KWTPopoverClippingView ------------------------------------------------------------------

KWTPopoverClippingView::KWTPopoverClippingView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("KWTPopoverClippingView"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void KWTPopoverClippingView::setClippingPath(const QPainterPath &path)
{
    if (path == m_clippingPath)
        return;
    m_clippingPath = path;
    update();
}

void KWTPopoverClippingView::setHardEdges(bool hard)
{
    if (hard == m_hardEdges)
        return;
    m_hardEdges = hard;
    update();
}

void KWTPopoverClippingView::paintEvent(QPaintEvent *)
{
    if (m_clippingPath.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, !m_hardEdges);

    QPainterPath outside;
    outside.setFillRule(Qt::OddEvenFill);
    outside.addRect(QRectF(rect()));
    outside.addPath(m_clippingPath);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillPath(outside, Qt::transparent);

    // The platform's window shadow is not there on every desktop; a hairline keeps a white
    // popover apart from a white window behind it.
    QPainterPath closed = m_clippingPath;
    closed.closeSubpath();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Hard edges: the outer half of a 2-point line falls outside the window's shape.
    painter.setPen(QPen(hairlineColor(m_hardEdges), m_hardEdges ? 2.0 : 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(closed);
}

// --- KWTPopover ------------------------------------------------------------------------------

KWTPopover::KWTPopover(QWidget *contentViewController, QObject *parent)
    : QObject(parent)
    , m_content(contentViewController)
{
}

KWTPopover::~KWTPopover()
{
    removeEventMonitor();
    watchAnchorWindow(nullptr);
    stopFade();
    QPointer<QWidget> content = m_content;
    delete m_window; // the content is a child of the window's background once shown
    if (content && !content->parentWidget())
        delete content.data();
}

bool KWTPopover::isShown() const
{
    return m_window && (m_window->isVisible() || m_putAway);
}

void KWTPopover::putAway()
{
    if (!m_window || !m_window->isVisible() || m_putAway)
        return;
    m_putAway = true;
    m_window->hide();
}

void KWTPopover::bringBack()
{
    if (!std::exchange(m_putAway, false))
        return;
    if (m_window)
        m_window->show();
}

bool KWTPopover::isContentPutAway(const QWidget *content)
{
    const auto *window = content ? qobject_cast<const KWTPopoverWindow *>(content->window()) : nullptr;
    return window && window->popover() && window->popover()->contentViewController() == content
        && window->popover()->isPutAway();
}

void KWTPopover::setContentViewController(QWidget *content)
{
    if (content == m_content)
        return;
    removeContentVC();
    m_content = content;
}

void KWTPopover::removeContentVC()
{
    if (!m_content)
        return;
    QWidget *content = m_content;
    m_content = nullptr;
    content->hide();
    content->setParent(nullptr);
    content->deleteLater();
}

void KWTPopover::performClose(QObject *)
{
    close();
}

void KWTPopover::closePopoverShowing(QWidget *content)
{
    if (!content)
        return;
    auto *window = qobject_cast<KWTPopoverWindow *>(content->window());
    if (window && window->popover() && window->popover()->contentViewController() == content) {
        window->popover()->close();
        return;
    }
    content->window()->close();
}

QList<QPointer<KWTPopover>> KWTPopover::popoversOf(QWidget *view)
{
    QList<QPointer<KWTPopover>> found;
    if (!view)
        return found;
    const auto belongsToView = [view](const KWTPopover *popover) {
        const QWidget *anchor = popover->m_anchorView;
        if (anchor && (anchor == view || view->isAncestorOf(anchor)))
            return true;
        for (const QObject *owner = popover->parent(); owner; owner = owner->parent())
            if (owner == view)
                return true;
        return false;
    };
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *popoverWindow = qobject_cast<KWTPopoverWindow *>(window);
        KWTPopover *popover = popoverWindow ? popoverWindow->popover() : nullptr;
        if (popover && popover->isShown() && belongsToView(popover))
            found.append(popover);
    }
    return found;
}

void KWTPopover::closePopoversOf(QWidget *view)
{
    const QList<QPointer<KWTPopover>> leaving = popoversOf(view);
    // No fade: the anchor is leaving the screen, and the popover would fade over what replaces it.
    // A close block may delete a popover further down the list.
    for (const QPointer<KWTPopover> &popover : std::as_const(leaving))
        if (popover)
            popover->closeNow();
}

void KWTPopover::prepareContentSize()
{
    QWidget *content = m_content;
    content->ensurePolished(); // the content's first "loaded" moment
    if (QLayout *layout = content->layout())
        layout->activate();
    // A widget nobody sized has Qt's arbitrary default size; its size hint is what it wants.
    // Wrapped texts need the height they take at the width it gets, not at their own width.
    if (!content->testAttribute(Qt::WA_Resized)) {
        QSize size = content->sizeHint()
                         .expandedTo(content->minimumSizeHint())
                         .boundedTo(content->maximumSize())
                         .expandedTo(content->minimumSize());
        if (content->hasHeightForWidth())
            size.setHeight(std::max(size.height(), content->heightForWidth(size.width())));
        content->resize(size);
    }
}

void KWTPopover::showRelativeToRect(const QRectF &rect, QWidget *view, quint32 preferredEdge)
{
    if (!m_content)
        return;
    // A showing still fading out ends now, so the new one is not closed by the old fade.
    if (m_closing)
        finishClose();

    m_anchorView = view;
    m_anchorRect = rect;
    m_preferredEdge = preferredEdge;
    const QRectF anchor = anchorScreenRect();

    prepareContentSize();
    m_originalViewSize = m_content->size();
    const QSizeF contentSize = placedContentSize();

    m_anchorButton = qobject_cast<QAbstractButton *>(view);
    QWidget *anchorWindow = view ? view->window() : nullptr;
    const QRectF visible = availableArea(anchorWindow);
    const KWTPopoverGeometry::Placement placement =
        placeScrolling(anchor, contentSize, preferredEdge, visible, scrollBarExtent(m_content), leastContentSize());
    const QRect frame = screenFrame(placement.frame);
    const bool shortened = placement.shortened(contentSize);

    // A popover shown anew notes the popover that has the keyboard; one placed again keeps it.
    if (!isShown()) {
        QWidget *keys = QApplication::activeWindow();
        m_keysBeforeShow = m_canBecomeKey && qobject_cast<KWTPopoverWindow *>(keys) ? keys : nullptr;
    }
    if (isShown()) {
        if (m_backgroundView && m_backgroundView->popoverEdge() == placement.edge && shortened == bool(m_scroller)) {
            placeShownWindow(frame, anchor);
            return;
        }
        discardWindow();
    }

    ++m_showing;
    if (willShowBlock)
        willShowBlock(this);
    if (!m_content)
        return;

    if (m_behavior != KWTPopoverBehaviorApplicationDefined)
        installEventMonitor();

    auto *background =
        KWTPopoverBackgroundView::backgroundViewForContentSize(placement.contentSize, placement.edge, anchor);
    if (m_fillColor.isValid())
        background->setFillColor(m_fillColor);
    m_backgroundView = background;

    auto *window = new KWTPopoverWindow(this, m_canBecomeKey);
    window->setGeometry(frame);
    background->setParent(window);
    background->move(0, 0);
    background->setContentView(shortened ? scrollerFor(m_content) : m_content.data());
    if (!shortened)
        m_scroller = nullptr;
    if (m_animates)
        window->setWindowOpacity(0.0);
    m_window = window;

    auto *clipping = new KWTPopoverClippingView(background);
    clipping->setGeometry(background->rect());
    m_clippingView = clipping;
    rebuildOutline();
    clipping->raise();

    // Kept above the anchor's window and moved with it, as a child window would be.
    if (anchorWindow && anchorWindow != window) {
        window->winId();
        if (anchorWindow->windowHandle())
            window->windowHandle()->setTransientParent(anchorWindow->windowHandle());
    }
    watchAnchorWindow(anchorWindow);
    window->show();
    if (m_canBecomeKey) {
        focusDefaultButtonFirst(window);
        window->raise();
        window->activateWindow();
    }

    if (m_animates && !m_putAway) {
        stopFade();
        auto *fade = new QPropertyAnimation(window, "windowOpacity", this);
        fade->setDuration(ZRAnimation::durationMs(int(m_fadeDuration * 1000)));
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        const quint64 showing = m_showing;
        connect(fade, &QPropertyAnimation::finished, this, [this, showing] {
            if (showing == m_showing && !m_closing && didShowBlock)
                didShowBlock(this);
        });
        m_fade = fade;
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    } else if (didShowBlock) {
        didShowBlock(this);
    }
}

QSizeF KWTPopover::placedContentSize() const
{
    // No content size of its own (zero, or nonsense): the content's as it was shown.
    return m_contentSize.isEmpty() ? QSizeF(m_originalViewSize) : m_contentSize;
}

QSizeF KWTPopover::leastContentSize() const
{
    if (!m_contentShrinks || !m_content)
        return {};
    // As a layout sizes a widget: its own least size where set, else its layout's minimum.
    const QSize own = m_content->minimumSize();
    const QSize hint = m_content->minimumSizeHint();
    const QSize least(own.width() > 0 ? own.width() : hint.width(), own.height() > 0 ? own.height() : hint.height());
    return QSizeF(least.expandedTo(QSize(1, 1))).boundedTo(placedContentSize());
}

QRectF KWTPopover::anchorScreenRect() const
{
    QRectF local = m_anchorRect;
    if (local.isNull())
        local = m_anchorView ? QRectF(m_anchorView->rect()) : QRectF();
    return m_anchorView ? QRectF(QPointF(m_anchorView->mapToGlobal(local.topLeft())), local.size()) : local;
}

void KWTPopover::placeShownWindow(const QRect &frame, const QRectF &anchor)
{
    m_backgroundView->setScreenOriginRect(anchor);
    m_window->setGeometry(frame);
    m_backgroundView->resize(frame.size());
    rebuildOutline(); // the arrow points at the anchor where it is now
}

void KWTPopover::followAnchor()
{
    if (!isShown() || m_closing || !m_backgroundView || !m_anchorView || !m_anchorView->isVisible())
        return;
    const QRectF anchor = anchorScreenRect();
    const QRectF visible = availableArea(m_anchorView->window());
    const QSizeF contentSize = placedContentSize();
    const KWTPopoverGeometry::Placement placement =
        placeScrolling(anchor, contentSize, m_preferredEdge, visible, scrollBarExtent(m_content), leastContentSize());
    const quint32 edge = m_backgroundView->popoverEdge();
    if (placement.edge == edge && placement.shortened(contentSize) == bool(m_scroller)) {
        placeShownWindow(screenFrame(placement.frame), anchor);
        return;
    }
    // Another edge would mean a new window and the show blocks again, which may reset the content
    // (an editor's typing): the popover keeps its edge and size and slides along it to stay on the screen.
    const QSizeF shownContent = KWTPopoverGeometry::contentFrame(QRectF(m_window->rect()), edge).size();
    const QRectF frame = KWTPopoverGeometry::frameForEdge(edge, anchor, shownContent);
    placeShownWindow(screenFrame(visible.isEmpty() ? frame : KWTPopoverGeometry::slideAlongSide(frame, edge, visible)),
                     anchor);
}

QWidget *KWTPopover::scrollerFor(QWidget *content)
{
    // The screen has less room than the content wants on every side of the anchor: the content
    // keeps its size and scrolls inside the room there is, rather than covering the anchor.
    auto *scroller = new QScrollArea;
    scroller->setObjectName(QStringLiteral("KWTPopoverScrollArea"));
    scroller->setFrameShape(QFrame::NoFrame);
    // A content that gives up room takes the scroll area's width and height, down to its least size.
    scroller->setWidgetResizable(m_contentShrinks);
    scroller->setAutoFillBackground(false);
    scroller->viewport()->setAutoFillBackground(false);
    const bool filled = content->autoFillBackground();
    scroller->setWidget(content);
    content->setAutoFillBackground(filled); // the popover's fill shows through, as without scrolling
    m_scroller = scroller;
    return scroller;
}

void KWTPopover::rebuildOutline()
{
    if (!m_clippingView || !m_backgroundView)
        return;
    m_clippingView->setGeometry(m_backgroundView->rect());
    const QPainterPath path =
        m_backgroundView->newPopoverPathForEdge(m_backgroundView->popoverEdge(), QRectF(m_clippingView->rect()));
    m_clippingView->setClippingPath(path);
    const bool composites = screenComposites();
    m_clippingView->setHardEdges(!composites);
    if (!m_window)
        return;
    if (composites) {
        m_window->clearMask();
        return;
    }
    QPainterPath closed = path;
    closed.closeSubpath();
    m_window->setMask(QRegion(closed.toFillPolygon().toPolygon()));
}

void KWTPopover::discardWindow()
{
    stopFade();
    m_putAway = false;
    if (m_window) {
        // The content outlives the window: take it out before the window goes.
        if (m_content && m_content->window() == m_window) {
            m_content->hide();
            m_content->setParent(nullptr);
            // A content that gave up room to a scroll area has its own size back for the next placing.
            if (m_scroller && m_contentShrinks)
                m_content->resize(m_originalViewSize);
        }
        m_window->hide();
        m_window->deleteLater();
    }
    m_window = nullptr;
}

void KWTPopover::close()
{
    // A close under way (fading out, or running its will-close block) is not started again.
    if (!isShown() || m_closing)
        return;
    m_closing = true;
    removeEventMonitor();
    if (willCloseBlock)
        willCloseBlock(this);
    if (!m_closing || !isShown()) // the block already finished it
        return;
    if (m_animates) {
        stopFade();
        auto *fade = new QPropertyAnimation(m_window.data(), "windowOpacity", this);
        fade->setDuration(ZRAnimation::durationMs(int(m_fadeDuration * 1000)));
        fade->setStartValue(m_window->windowOpacity());
        fade->setEndValue(0.0);
        connect(fade, &QPropertyAnimation::finished, this, [this] {
            if (m_closing)
                finishClose();
        });
        m_fade = fade;
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        finishClose();
    }
}

bool KWTPopover::closeIfShown()
{
    if (!isShown())
        return false;
    close();
    return true;
}

KWTPopover *KWTPopover::makeWhite(QWidget *contentViewController, QObject *parent, KWTPopoverBehavior behavior)
{
    auto *popover = new KWTPopover(contentViewController, parent);
    popover->setCanBecomeKey(true);
    popover->setFillColor(Qt::white);
    popover->setBehavior(behavior);
    return popover;
}

bool KWTPopover::toggleOff(QPointer<KWTPopover> &held)
{
    const bool shown = held && held->isShown();
    release(held);
    return shown;
}

void KWTPopover::forgetCloseSteps(std::initializer_list<KWTPopover *> popovers)
{
    for (KWTPopover *popover : popovers)
        if (popover) {
            popover->willCloseBlock = nullptr;
            popover->didCloseBlock = nullptr;
        }
}

void KWTPopover::release(QPointer<KWTPopover> &held)
{
    KWTPopover *popover = held;
    held = nullptr;
    if (!popover)
        return;
    if (!popover->isShown()) {
        popover->deleteLater();
        return;
    }
    Block closed = popover->didCloseBlock;
    popover->didCloseBlock = [closed](KWTPopover *p) {
        if (closed)
            closed(p);
        p->deleteLater();
    };
    popover->close();
}

void KWTPopover::closeNow()
{
    if (!isShown())
        return;
    if (!m_closing) {
        m_closing = true;
        removeEventMonitor();
        if (willCloseBlock)
            willCloseBlock(this);
        if (!m_closing)
            return;
    }
    finishClose();
}

void KWTPopover::finishClose()
{
    m_closing = false;
    m_putAway = false;
    stopFade();
    // The keyboard goes back to the window the popover was shown from (an editor, for a picker
    // shown from it), not to whatever window the window system picks, the screen behind it. A
    // window shown for another counts as active with it, so its handle is asked directly.
    QWindow *keys = m_window ? m_window->windowHandle() : nullptr;
    QWidget *giveKeysTo = nullptr;
    if (keys && QGuiApplication::focusWindow() == keys)
        giveKeysTo = m_keysBeforeShow && m_keysBeforeShow->isVisible() ? m_keysBeforeShow.data() : m_anchorWindow.data();
    m_keysBeforeShow = nullptr;
    if (m_window)
        m_window->hide();
    watchAnchorWindow(nullptr);
    if (giveKeysTo && giveKeysTo->isVisible() && giveKeysTo->windowHandle()
        && !(giveKeysTo->windowFlags() & Qt::WindowDoesNotAcceptFocus))
        giveKeysTo->windowHandle()->requestActivate();
    if (didCloseBlock)
        didCloseBlock(this);
    if (m_content)
        m_content->resize(m_originalViewSize);
}

void KWTPopover::stopFade()
{
    if (m_fade) {
        QPropertyAnimation *fade = m_fade;
        m_fade = nullptr;
        fade->disconnect(this);
        fade->stop(); // deletes itself
    }
}

void KWTPopover::installEventMonitor()
{
    removeEventMonitor();
    m_monitor = new KWTEventTap([this](QObject *receiver, QEvent *event) {
        handleMonitoredEvent(receiver, event);
        return false; // events always go on to their targets
    });
    qApp->installEventFilter(m_monitor);
}

void KWTPopover::removeEventMonitor()
{
    if (!m_monitor)
        return;
    QObject *monitor = m_monitor;
    m_monitor = nullptr;
    qApp->removeEventFilter(monitor);
    monitor->deleteLater(); // it may be the caller, deep in its own event filter
}

void KWTPopover::watchAnchorWindow(QWidget *anchorWindow)
{
    if (m_anchorWindow == anchorWindow)
        return;
    if (m_anchorTap) {
        if (m_anchorWindow)
            m_anchorWindow->removeEventFilter(m_anchorTap);
        m_anchorTap->deleteLater();
        m_anchorTap = nullptr;
    }
    if (m_anchorWindow)
        disconnect(m_anchorWindow, &QObject::destroyed, this, nullptr);
    m_anchorWindow = anchorWindow;
    if (!anchorWindow)
        return;
    m_anchorTap = new KWTEventTap([this](QObject *, QEvent *event) { return handleAnchorWindowEvent(event); });
    anchorWindow->installEventFilter(m_anchorTap);
    // A popover whose window goes away goes with it; its close blocks still run.
    connect(anchorWindow, &QObject::destroyed, this, [this] { closeNow(); });
}

bool KWTPopover::handleAnchorWindowEvent(QEvent *event)
{
    if (!m_window)
        return false;
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        // The window's layout places the anchor only after a resize (a maximised window's controls
        // move): the popover follows the anchor where it then stands, on the screen.
        if (!m_followQueued) {
            m_followQueued = true;
            QTimer::singleShot(0, this, [this] {
                m_followQueued = false;
                followAnchor();
            });
        }
    } else if (event->type() == QEvent::Hide) {
        closeNow();
    }
    return false;
}

namespace {

// Whether `receiver` lies in a window of its own that Escape closes: a pop-up or a modal window.
bool takesEscapeItself(QObject *receiver)
{
    if (receiver->isWidgetType()) {
        const QWidget *window = static_cast<QWidget *>(receiver)->window();
        return window->windowType() == Qt::Popup || window->isModal();
    }
    if (receiver->isWindowType()) {
        const auto *window = static_cast<QWindow *>(receiver);
        return window->type() == Qt::Popup || window->modality() != Qt::NonModal;
    }
    return false;
}

} // namespace

bool KWTPopover::handleMonitoredEvent(QObject *receiver, QEvent *event)
{
    if (!m_window)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton && mouse->button() != Qt::RightButton)
            return false;
        if (m_behavior != KWTPopoverBehaviorTransient || !isShown())
            return false;
        // Menus and drop-down lists opened from the content are windows of their own; a click in
        // one is not a click outside the popover.
        if (receiver->isWidgetType()) {
            if (static_cast<QWidget *>(receiver)->window()->windowType() == Qt::Popup)
                return false;
        } else if (receiver->isWindowType()) {
            if (static_cast<QWindow *>(receiver)->type() == Qt::Popup)
                return false;
        }
        // A press on the button the popover was shown at is left to that button: its action
        // closes the popover, where closing here first would have it open again at once.
        if (m_anchorButton && m_anchorButton->isVisible()
            && QRectF(QPointF(m_anchorButton->mapToGlobal(QPoint(0, 0))), QSizeF(m_anchorButton->size()))
                   .contains(mouse->globalPosition()))
            return false;
        if (!QRectF(m_window->geometry()).contains(mouse->globalPosition()))
            close();
        return false;
    }
    case QEvent::KeyPress: {
        // An Escape pressed in a window that takes it for itself (an open drop-down list, a menu,
        // the calendar, a dialog) closes that window alone; its release is not the popover's.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && !key->isAutoRepeat())
            m_escapePressed = !takesEscapeItself(receiver);
        return false;
    }
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape || key->isAutoRepeat())
            return false;
        const bool pressed = std::exchange(m_escapePressed, false);
        if (m_closeOnESCKey && pressed && isShown())
            close();
        return false;
    }
    default:
        return false;
    }
}
