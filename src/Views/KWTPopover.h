#pragma once
// The program's popover: a frameless, translucent window beside a rectangle of a view, shaped as
// a rounded rectangle with an arrow pointing at the rectangle's middle. Editors, pickers, filters,
// confirmations and messages are shown in one.
//
// A screen makes one KWTPopover per kind of popover, keeps it, configures it and shows and closes
// it. The popover owns its content widget. Main thread only.

#include "Views/KWTPopoverGeometry.h"

#include <QColor>
#include <QObject>
#include <QPainterPath>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QWidget>

#include <functional>
#include <initializer_list>

class QAbstractButton;
class KWTPopover;
class QPropertyAnimation;

// What closes a shown popover besides the program.
enum KWTPopoverBehavior : quint64 {
    KWTPopoverBehaviorApplicationDefined = 0, // nothing: only the program closes it
    KWTPopoverBehaviorTransient = 1,          // a click outside it, and Escape
    KWTPopoverBehaviorSemitransient = 2,      // Escape only (as any other value)
};

// The window's content: fills itself with the fill colour and knows the sizes around the content.
class KWTPopoverBackgroundView : public QWidget
{
    Q_OBJECT

public:
    KWTPopoverBackgroundView(const QRectF &frame, quint32 popoverEdge, const QRectF &originScreenRect,
                             QWidget *parent = nullptr);

    static QSizeF sizeForBackgroundViewWithContentSize(const QSizeF &contentSize, quint32 popoverEdge);
    static QRectF contentViewFrameForBackgroundFrame(const QRectF &backgroundFrame, quint32 popoverEdge);
    // A new background view with origin (0, 0) and the size around `contentSize`.
    static KWTPopoverBackgroundView *backgroundViewForContentSize(const QSizeF &contentSize, quint32 popoverEdge,
                                                                  const QRectF &originScreenRect);

    quint32 arrowEdgeForPopoverEdge(quint32 popoverEdge) const;
    // The outline with the arrow for a background of `frame`, pointing at `screenOriginRect`.
    QPainterPath newPopoverPathForEdge(quint32 edge, const QRectF &frame) const;

    quint32 popoverEdge() const { return m_popoverEdge; }
    QRectF screenOriginRect() const { return m_screenOriginRect; }
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor &color);
    // Where the arrow points, when the anchor has moved.
    void setScreenOriginRect(const QRectF &rect) { m_screenOriginRect = rect; }

    // The content keeps the margins around it when the background is resized.
    void setContentView(QWidget *content);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    quint32 m_popoverEdge;
    QRectF m_screenOriginRect;
    QColor m_fillColor = Qt::white;
    QPointer<QWidget> m_content;
};

// The popover's top-level window. It takes the keyboard focus only when allowed.
// As in a dialog, a Return or Enter that the focused control leaves unhandled presses the
// content's default button when that is shown and enabled, except on a push button the keyboard
// went to with Tab (Cancel), which presses itself. Controls that take Return themselves (a
// multi-line text, a table's row editor, an open drop-down list) keep it.
class KWTPopoverWindow : public QWidget
{
    Q_OBJECT

public:
    KWTPopoverWindow(KWTPopover *popover, bool canBeKey);

    bool canBeKey() const { return m_canBeKey; }
    KWTPopover *popover() const { return m_popover; }

protected:
    // The background is the window's content view and follows its size.
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Tab and Shift-Tab inside the window: remembers the control they went to.
    bool focusNextPrevChild(bool next) override;
    // A dialog shown from the content (a file chooser) gives the keyboard back to this window
    // when it closes, not to a window of the window system's choosing behind it.
    bool event(QEvent *event) override;

private:
    QPointer<KWTPopover> m_popover;
    QPointer<QWidget> m_tabbedTo; // the control Tab or Shift-Tab went to last
    bool m_canBeKey;
    bool m_hadKeysWhenBlocked = false;
};

// A transparent overlay above the content that clears everything outside the outline, so the
// window is see-through there whatever the content paints, and draws a hairline along it.
class KWTPopoverClippingView : public QWidget
{
    Q_OBJECT

public:
    explicit KWTPopoverClippingView(QWidget *parent = nullptr);

    QPainterPath clippingPath() const { return m_clippingPath; }
    void setClippingPath(const QPainterPath &path);
    // For a screen that cannot blend: no half-transparent pixels, an opaque grey hairline.
    void setHardEdges(bool hard);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPainterPath m_clippingPath;
    bool m_hardEdges = false;
};

class KWTPopover : public QObject
{
    Q_OBJECT

public:
    using Block = std::function<void(KWTPopover *)>;

    // Takes ownership of `contentViewController`.
    explicit KWTPopover(QWidget *contentViewController, QObject *parent = nullptr);
    ~KWTPopover() override;

    // A popover of the kind the screens' forms and choosers use: it may take the keyboard, it is
    // white, and by default a click outside closes it.
    static KWTPopover *makeWhite(QWidget *contentViewController, QObject *parent,
                                 KWTPopoverBehavior behavior = KWTPopoverBehaviorTransient);

    // Shows the popover beside `rect` (in `view`'s coordinates; a null rectangle means the view's
    // bounds) on `preferredEdge` or a fallback edge, or moves it there when it is already shown.
    void showRelativeToRect(const QRectF &rect, QWidget *view, quint32 preferredEdge);
    // Closes the popover when shown; otherwise does nothing.
    void close();
    // A second click on the control that opened a popover closes it: closes it when shown and
    // says whether it was. The caller keeps the popover.
    bool closeIfShown();
    // The same for a popover made afresh for each showing: true when `held` was shown and is now
    // closing. Either way `held` lets go of it (see release), so on false the caller makes a new one.
    static bool toggleOff(QPointer<KWTPopover> &held);
    // Lets go of a held popover: `held` becomes null, the popover closes and is deleted once its
    // close has finished (at once when it is not shown).
    static void release(QPointer<KWTPopover> &held);
    // For an owner going away: the close steps of its popovers (null ones skipped) are dropped, so
    // a close that finishes later does not call back into it.
    static void forgetCloseSteps(std::initializer_list<KWTPopover *> popovers);
    void removeEventMonitor();
    // Drops the content widget (deleted later).
    void removeContentVC();

    // Closes the popover that shows `content` through its own close steps; a widget shown some
    // other way has its window closed.
    static void closePopoverShowing(QWidget *content);
    // For a view leaving the screen: closes at once, through their own close steps, the shown
    // popovers anchored at `view` or at a widget inside it and those `view` owns. A popover
    // shown from one of them goes with it, its anchor's window being hidden.
    static void closePopoversOf(QWidget *view);
    // The shown popovers closePopoversOf(view) would close.
    static QList<QPointer<KWTPopover>> popoversOf(QWidget *view);

    QWidget *contentViewController() const { return m_content; }
    void setContentViewController(QWidget *content);
    // The view the popover was last shown at, while it exists.
    QWidget *anchorView() const { return m_anchorView; }
    KWTPopoverBackgroundView *backgroundView() const { return m_backgroundView; }
    KWTPopoverWindow *popoverWindow() const { return m_window; }
    // The scroll area around the content while the screen's room shortens the popover, else null.
    QWidget *scrollArea() const { return m_scroller; }

    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(const QSizeF &size) { m_contentSize = size; }
    bool animates() const { return m_animates; }
    void setAnimates(bool animates) { m_animates = animates; }
    // A KWTPopoverBehavior; any value other than those named closes on Escape only.
    quint64 behavior() const { return m_behavior; }
    void setBehavior(quint64 behavior) { m_behavior = behavior; }
    bool isShown() const;
    // Fading out, or running its close steps.
    bool isClosing() const { return m_closing; }
    // Places a shown popover at its anchor again, where the anchor stands now, keeping its edge,
    // size and content: called after its anchor's window moved or was resized, and by a view whose
    // anchor moved inside its window (a scrolled grid).
    void followAnchor();
    // The lock puts shown popovers away: hidden, yet still shown to those that hold them, so a
    // close meanwhile (a save that ended behind the lock) closes one for good, and bringBack
    // shows only those still open.
    void putAway();
    void bringBack();
    bool isPutAway() const { return m_putAway; }
    // Whether `content` is the content of a popover put away.
    static bool isContentPutAway(const QWidget *content);
    double fadeDuration() const { return m_fadeDuration; }
    void setFadeDuration(double seconds) { m_fadeDuration = seconds; }
    bool canBecomeKey() const { return m_canBecomeKey; }
    void setCanBecomeKey(bool canBecomeKey) { m_canBecomeKey = canBecomeKey; }
    bool closeOnESCKey() const { return m_closeOnESCKey; }
    void setCloseOnESCKey(bool close) { m_closeOnESCKey = close; }
    // Invalid: the background keeps its white.
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor &color) { m_fillColor = color; }
    // Off (the default): where the screen has less room than the content wants, the content keeps
    // its size and scrolls. On: it first gives up room down to its least size (its layout's
    // minimum), so a form as wide as the room shows whole, and scrolls only below that.
    bool contentShrinks() const { return m_contentShrinks; }
    void setContentShrinks(bool shrinks) { m_contentShrinks = shrinks; }
    QSize originalViewSize() const { return m_originalViewSize; }
    bool hasEventMonitor() const { return m_monitor != nullptr; }

    Block willShowBlock;
    Block didShowBlock;
    Block willCloseBlock;
    Block didCloseBlock;

public Q_SLOTS:
    void performClose(QObject *sender = nullptr);

private:
    void installEventMonitor();
    bool handleMonitoredEvent(QObject *receiver, QEvent *event);
    bool handleAnchorWindowEvent(QEvent *event);
    // The content size the popover is placed for.
    QSizeF placedContentSize() const;
    // The least size the content gives up room down to; empty when it keeps its size.
    QSizeF leastContentSize() const;
    // The showing's rectangle on the screen, where its view is now.
    QRectF anchorScreenRect() const;
    // Puts the shown window at `frame` beside `anchor`, the arrow pointing at it.
    void placeShownWindow(const QRect &frame, const QRectF &anchor);
    void prepareContentSize();
    void discardWindow();
    void closeNow(); // every close step, without the fade
    void finishClose();
    void stopFade();
    void watchAnchorWindow(QWidget *anchorWindow);
    void rebuildOutline();
    // A scroll area around the content, for a showing shortened to the screen's room.
    QWidget *scrollerFor(QWidget *content);

    QPointer<QWidget> m_content;
    QPointer<KWTPopoverBackgroundView> m_backgroundView;
    QPointer<KWTPopoverWindow> m_window;
    QPointer<KWTPopoverClippingView> m_clippingView;
    QPointer<QWidget> m_scroller; // the content's scroll area while a showing is shortened
    QPointer<QWidget> m_anchorView; // the view of the last showing (closePopoversOf)
    QRectF m_anchorRect;            // the last showing's rectangle in that view (null: its bounds)
    quint32 m_preferredEdge = 0;    // and its preferred edge
    QPointer<QWidget> m_anchorWindow;
    // Another popover's window that had the keyboard when this one took it (shown by a key typed
    // there): the keyboard goes back to it, not to the anchor's window.
    QPointer<QWidget> m_keysBeforeShow;
    QPointer<QAbstractButton> m_anchorButton; // the button shown at, which toggles the popover itself
    QPointer<QObject> m_monitor;   // watches the application's clicks and keys
    QPointer<QObject> m_anchorTap; // watches the anchor's window
    QPointer<QPropertyAnimation> m_fade;
    QSizeF m_contentSize{0, 0};
    QSize m_originalViewSize;
    QColor m_fillColor;
    double m_fadeDuration = 0.3;
    quint64 m_behavior = KWTPopoverBehaviorApplicationDefined;
    quint64 m_showing = 0; // counts showings, so a late fade-in end of an old one is ignored
    bool m_animates = true;
    bool m_canBecomeKey = false;
    bool m_closeOnESCKey = true;
    bool m_contentShrinks = false;
    bool m_closing = false;
    bool m_putAway = false;
    bool m_escapePressed = false; // the monitor saw the Escape whose release it waits for
    bool m_followQueued = false;  // a followAnchor waits for the anchor window's layout
};
