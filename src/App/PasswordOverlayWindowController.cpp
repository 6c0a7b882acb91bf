/*
 * Paints the password screen and runs the unlocking. A press on the button and Return in the field
 * both end in unlockBtnPress, which hands the typed text to m_lock and acts on the verdict. A
 * right password turns the lock picture once and reports completion(true) when the turn ends; the
 * other verdicts report completion(false) at once, some after showing a line of text. While
 * m_animation is set, further attempts are ignored. Whenever the hint line is shown or hidden,
 * fitHeight adjusts the screen's height.
 */
#include "App/PasswordOverlayWindowController.h"

#include "Model/ZRText.h"
#include "Views/KWTPopoverContent.h"
#include "Views/ZRAccessibleNames.h"
#include "Views/ZRAnimation.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>

namespace {

// The screen's height without a hint; a hint makes it taller.
constexpr int kLeastHeight = 270;

QColor grey(int level)
{
    return QColor(level, level, level);
}

// Return and Enter in the field act like the unlock button.
class ReturnFilter : public QObject
{
public:
    // The screen is also the parent, so the filter is deleted with it and m_screen stays valid for
    // the filter's life; installEventFilter takes no ownership.
    ReturnFilter(PasswordOverlayWindowController *screen) : QObject(screen), m_screen(screen) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_screen->unlockBtnPress();
                // Returning true ends the key press here: neither the field nor its parents get to
                // see it.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    PasswordOverlayWindowController *m_screen;
};

// A padlock in a w x h box at the origin; `open` lifts and swings the shackle.
void drawPadlock(QPainter &p, const QRectF &box, bool open, const QColor &body, const QColor &shackle,
                 const QColor &keyhole)
{
    const qreal w = box.width();
    const qreal h = box.height();
    // All measures are fractions of the box, so one routine serves both sizes of lock. A 20 x 24
    // box at the origin has its body at (3, 10.8), 14 wide and 12.48 high.
    const QRectF bodyRect(box.left() + w * 0.15, box.top() + h * 0.45, w * 0.7, h * 0.52);
    QPainterPath arc;
    const qreal sw = w * 0.46;
    // In a box 20 wide the shackle is 9.2 wide and starts at 5.4 when closed; open, it moves 4 to
    // the right, to 9.4.
    const qreal left = box.left() + (w - sw) / 2 + (open ? w * 0.2 : 0);
    const qreal top = box.top() + h * 0.06 - (open ? h * 0.06 : 0);
    // Open, the left leg stops short of the body by 0.12 of the height, while the right leg still
    // reaches it. The arc then runs clockwise from the left leg over the top to the right one.
    arc.moveTo(left, bodyRect.top() + (open ? -h * 0.12 : 0));
    arc.lineTo(left, top + sw / 2);
    arc.arcTo(QRectF(left, top, sw, sw), 180, -180);
    arc.lineTo(left + sw, bodyRect.top());
    p.setPen(QPen(shackle, w * 0.1, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    // Drawn after the shackle, so the body covers the round ends of its legs.
    p.drawRoundedRect(bodyRect, w * 0.08, w * 0.08);
    p.setBrush(keyhole);
    const QPointF hole(bodyRect.center().x(), bodyRect.top() + bodyRect.height() * 0.42);
    p.drawEllipse(hole, w * 0.065, w * 0.065);
    p.drawRect(QRectF(hole.x() - w * 0.025, hole.y(), w * 0.05, bodyRect.height() * 0.3));
}

} // namespace

PasswordOverlayWindowController::PasswordOverlayWindowController(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PasswordOverlayWindowController"));
    // A subclass of QWidget does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setFixedSize(380, kLeastHeight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 20, 30, 20);
    layout->setSpacing(14);

    safeLockImage = new ZRLockPicture(this);
    safeLockImage->setObjectName(QStringLiteral("safeLockImage"));
    layout->addWidget(safeLockImage, 0, Qt::AlignHCenter);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    pwdEditCtl = new ZR_SecureTextField(this);
    pwdEditCtl->setObjectName(QStringLiteral("pwdEditCtl"));
    pwdEditCtl->setMinimumHeight(40);
    QFont fieldFont = pwdEditCtl->font();
    fieldFont.setPointSizeF(20);
    fieldFont.setWeight(QFont::Light);
    pwdEditCtl->setFont(fieldFont);
    const QString placeholder = zrText("Enter Your Password");
    zraccess::setPlaceholder(pwdEditCtl, placeholder);
    // The field is as wide as its placeholder (with its padding, frame and text margins).
    const int fieldWidth = QFontMetrics(fieldFont).horizontalAdvance(placeholder) + 2 * 8 + 2 + 2 * 6;
    // The 2 * 8 and the 2 in the sum repeat the field's padding and border from the style sheet at
    // the end of this constructor, so they have to change together.
    pwdEditCtl->setMinimumWidth(fieldWidth);
    QPalette fieldPalette = pwdEditCtl->palette();
    fieldPalette.setColor(QPalette::PlaceholderText, QColor(0xbf, 0xbf, 0xbf));
    pwdEditCtl->setPalette(fieldPalette);
    pwdEditCtl->installEventFilter(new ReturnFilter(this));
    row->addWidget(pwdEditCtl, 1);

    customUnlockButton = new ZRUnlockButton(this);
    customUnlockButton->setObjectName(QStringLiteral("customUnlockButton"));
    customUnlockButton->setFixedSize(48, 40);
    // Only the event's type is passed on, so the event pointer is not kept beyond the call.
    connect(customUnlockButton, &MRSubtleButton::subtleButtonEvent, this,
            [this](QMouseEvent *event, MRSubtleButton *) { subtleButtonEvent(event->type()); });
    row->addWidget(customUnlockButton);
    layout->addLayout(row);
    // The two 30s are the layout's side margins. With 8 for the spacing and 48 for the button, the
    // screen grows beyond 380 once the field needs more than 264 pixels, as it may with a longer
    // translated placeholder.
    setFixedWidth(std::max(width(), 30 + fieldWidth + row->spacing() + customUnlockButton->width() + 30));

    hintLabel = new QLabel(this);
    hintLabel->setObjectName(QStringLiteral("hintLabel"));
    // The hint is the user's own text: never read as markup.
    hintLabel->setTextFormat(Qt::PlainText);
    hintLabel->setWordWrap(true);
    hintLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    hintLabel->setMinimumHeight(40);
    hintLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    hintLabel->hide();
    layout->addWidget(hintLabel);
    layout->addStretch();

    setStyleSheet(QStringLiteral(
        "#PasswordOverlayWindowController { background: rgba(248, 248, 248, 235); border-radius: 12px;"
        " border: 1px solid rgba(0, 0, 0, 60); }"
        "#pwdEditCtl { border: 1px solid #b8b8b8; border-radius: 4px; padding: 0 8px; background: white; }"));
}

// An unreadable state is announced at once, without waiting for an attempt.
// setFocusOnPasswordField removes that line again, so it has to be called before this method if
// the message is to stay.
void PasswordOverlayWindowController::setLockState(const ZRLockPasswords::LockState &state)
{
    m_lock.setLockState(state);
    if (m_lock.isUnreadable())
        showHintLine(m_lock.unreadableText(), true);
}

void PasswordOverlayWindowController::setFocusOnPasswordField()
{
    pwdEditCtl->clear();
    // showHintLine sets this description together with the label, so both are cleared together.
    pwdEditCtl->setAccessibleDescription(QString());
    hintLabel->clear();
    hintLabel->hide();
    // Comes after hide(), because the layout leaves hidden widgets out and the height can then
    // fall back to the least one.
    fitHeight();
    pwdEditCtl->setFocus(Qt::OtherFocusReason);
}

void PasswordOverlayWindowController::showHintLine(const QString &text, bool warning)
{
    // The keyboard stays in the field: a screen reader hears the line as the field's description.
    pwdEditCtl->setAccessibleDescription(text);
    hintLabel->setStyleSheet(warning ? QStringLiteral("color: #b00020;") : QStringLiteral("color: #505050;"));
    QFont font = hintLabel->font();
    font.setPointSizeF(13);
    hintLabel->setFont(font);
    // A hint written without blanks would run out of the screen: it may break between letters.
    const QMargins margins = layout()->contentsMargins();
    // The width a line of the hint really has: at 380 pixels, with side margins of 30 and no label
    // margin, that is 320. It is measured with the same font the label was just given.
    const int lineWidth = width() - margins.left() - margins.right() - 2 * hintLabel->margin();
    hintLabel->setText(kwtcontent::breakableText(text, QFontMetrics(font), lineWidth));
    // The label must be visible before fitHeight, or the layout would not count its height.
    hintLabel->show();
    fitHeight();
}

// As tall as the wrapped hint needs, so that a long one is neither cut off nor pushes the field
// over the lock picture.
void PasswordOverlayWindowController::fitHeight()
{
    QLayout *box = layout();
    const int needed = box->hasHeightForWidth() ? box->totalHeightForWidth(width()) : box->totalMinimumSize().height();
    // A need of 200 still gives 270, a need of 300 gives 300.
    setFixedHeight(std::max(kLeastHeight, needed));
}

void PasswordOverlayWindowController::unlockBtnPress()
{
    if (m_animation)
        return; // already opening
    switch (m_lock.unlockAttempt(pwdEditCtl->text())) {
    case ZRPasswordLock::Attempt::Right: {
        auto *spin = new QPropertyAnimation(safeLockImage, "rotation", this);
        spin->setStartValue(0.0);
        // A full turn in radians. The OutBack curve swings a little past the end and comes back,
        // and the picture ends up looking as it did at 0.
        spin->setEndValue(2 * M_PI);
        spin->setDuration(ZRAnimation::durationMs(500));
        spin->setEasingCurve(QEasingCurve::OutBack);
        connect(spin, &QPropertyAnimation::finished, this, [this] {
            safeLockImage->setRotation(0);
            animationDidStop();
        });
        // Set before start(), like the connection above: an animation with a duration of zero
        // finishes inside that call.
        m_animation = spin;
        spin->start(QAbstractAnimation::DeleteWhenStopped);
        // Leaves before the completion(false) below; success is reported by animationDidStop
        // alone.
        return;
    }
    // Adds no text, and a line that is already on the screen stays there.
    case ZRPasswordLock::Attempt::Wrong:
        break;
    case ZRPasswordLock::Attempt::WrongWithHint:
        showHintLine(m_lock.hintText(), false);
        break;
    case ZRPasswordLock::Attempt::Unreadable:
        showHintLine(m_lock.unreadableText(), true);
        break;
    }
    if (completion)
        completion(false);
}

// The attempt is made on the press, not on the release. The release only puts the closed lock back
// on the button, whatever the verdict was.
void PasswordOverlayWindowController::subtleButtonEvent(QEvent::Type type)
{
    if (type == QEvent::MouseButtonPress) {
        customUnlockButton->setShowsOpenLock(true);
        unlockBtnPress();
    } else if (type == QEvent::MouseButtonRelease) {
        customUnlockButton->setShowsOpenLock(false);
    }
}

void PasswordOverlayWindowController::animationDidStop()
{
    if (completion)
        completion(true);
    qInfo("Password DONE");
}

QPixmap PasswordOverlayWindowController::passcodeBackground()
{
    // Built once, on the first call, which needs the application object to exist because it makes
    // a pixmap. The pattern carries on across tiles: the line of offset 12 leaves the right edge
    // at height 12, just where the line of offset -36 meets the left edge.
    static const QPixmap tile = [] {
        QPixmap pixmap(48, 48);
        pixmap.fill(QColor(54, 60, 68));
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(64, 71, 80), 2));
        // Diagonal lines that meet the tile's edges, so the tiles join seamlessly.
        for (int offset = -48; offset <= 48; offset += 12)
            p.drawLine(QPointF(offset, 48), QPointF(offset + 48, 0));
        return pixmap;
    }();
    return tile;
}

ZRLockPicture::ZRLockPicture(QWidget *parent) : QWidget(parent)
{
    setFixedSize(120, 120);
}

void ZRLockPicture::setRotation(qreal radians)
{
    m_rotation = radians;
    update();
}

void ZRLockPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Moves the origin to the centre before rotating, so the picture turns about its middle and
    // all coordinates below are relative to it.
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(qRadiansToDegrees(m_rotation));
    // For the 120-pixel picture r is 58; the 2 pixels taken off keep the outline inside the
    // widget.
    const qreal r = qMin(width(), height()) / 2.0 - 2;
    // A safe's dial behind the padlock, so the turn can be seen.
    QRadialGradient dial(QPointF(-r * 0.3, -r * 0.3), r * 1.6);
    dial.setColorAt(0, grey(235));
    dial.setColorAt(1, grey(170));
    p.setPen(QPen(grey(120), 2));
    p.setBrush(dial);
    p.drawEllipse(QPointF(0, 0), r, r);
    p.setPen(QPen(grey(110), 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 12; ++i) {
        const qreal a = 2 * M_PI * i / 12;
        // Twelve marks, 30 degrees apart, clockwise from the top. Every third one is 10 pixels
        // long (r - 13 to r - 3), the others 5.
        p.drawLine(QPointF(qSin(a), -qCos(a)) * (r - 3), QPointF(qSin(a), -qCos(a)) * (r - (i % 3 ? 8 : 13)));
    }
    drawPadlock(p, QRectF(-r * 0.45, -r * 0.55, r * 0.9, r * 1.05), false, grey(70), grey(95), grey(225));
}

ZRUnlockButton::ZRUnlockButton(QWidget *parent) : MRSubtleButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // A click on the button leaves the keyboard focus in the password field.
    setFocusPolicy(Qt::NoFocus);
    setGradientWithStartColor(grey(162), grey(208));
    setHighlightGradientWithStartColor(grey(208), grey(162));
    setFontAttributesWithFont(std::nullopt, grey(32), grey(192));
    setTitleAlignment(AlignCenter);
}

void ZRUnlockButton::setShowsOpenLock(bool open)
{
    m_open = open;
    update();
}

void ZRUnlockButton::paintEvent(QPaintEvent *event)
{
    // The base class paints the button first, so the padlock lands on top of it.
    MRSubtleButton::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF glyph(width() / 2.0 - 10, height() / 2.0 - 12, 20, 24);
    // The shadow is the same padlock in a single colour, one pixel lower. It has to be drawn
    // first, so that the real one covers all but its lower edge.
    drawPadlock(p, glyph.translated(0, 1), m_open, fontShadowColor(), fontShadowColor(), fontShadowColor());
    drawPadlock(p, glyph, m_open, fontColor(), fontColor(), grey(200));
}
