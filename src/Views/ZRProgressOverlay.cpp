#include "Views/ZRProgressOverlay.h"

#include "Views/ZRKeyboardHome.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>

namespace {
constexpr int kPanelWidth = 220;
constexpr int kPanelHeight = 120;
constexpr int kWheelSize = 36;
constexpr int kWheelSpokes = 12;
} // namespace

ZRProgressOverlay::ZRProgressOverlay(QWidget *view, const QString &label)
    : QWidget(view ? view->window() : nullptr), m_covered(view ? view->window() : nullptr), m_label(label)
{
    setObjectName(QStringLiteral("progressOverlay"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);

    auto *layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    m_labelCtl = new QLabel(label, this);
    m_labelCtl->setObjectName(QStringLiteral("progressLabel"));
    m_labelCtl->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_labelCtl->setFixedWidth(kPanelWidth - 20);
    QFont font = m_labelCtl->font();
    font.setPointSizeF(13);
    m_labelCtl->setFont(font);
    m_labelCtl->setStyleSheet(QStringLiteral("color: #3c3c3c; background: transparent;"));
    layout->addSpacing(kWheelSize + 16);
    layout->addWidget(m_labelCtl, 0, Qt::AlignHCenter);

    m_spinTimer = new QTimer(this);
    m_spinTimer->setInterval(80);
    connect(m_spinTimer, &QTimer::timeout, this, [this] {
        m_spinStep = (m_spinStep + 1) % kWheelSpokes;
        update();
    });
    m_spinTimer->start();

    if (m_covered) {
        // The covered window's own focus: the work may start while another window has the
        // keyboard (the confirmation whose OK started it), and the keyboard comes back here.
        m_previousFocus = m_covered->focusWidget();
        m_covered->installEventFilter(this);
        // Shortcuts reach their actions without passing the focus widget: stop them on the way.
        qApp->installEventFilter(this);
        followCoveredWindow();
        show();
        raise();
        setFocus(Qt::OtherFocusReason);
    }
}

ZRProgressOverlay::~ZRProgressOverlay() = default;

QString ZRProgressOverlay::label() const
{
    return m_label;
}

void ZRProgressOverlay::setLabel(const QString &label)
{
    m_label = label;
    m_labelCtl->setText(label);
}

ZRProgressOverlay *ZRProgressOverlay::overlayFor(QWidget *view)
{
    if (!view)
        return nullptr;
    const auto overlays = view->window()->findChildren<ZRProgressOverlay *>(QString(), Qt::FindDirectChildrenOnly);
    return overlays.isEmpty() ? nullptr : overlays.last();
}

void ZRProgressOverlay::followCoveredWindow()
{
    if (m_covered)
        setGeometry(m_covered->rect());
}

void ZRProgressOverlay::finish()
{
    m_spinTimer->stop();
    qApp->removeEventFilter(this);
    if (m_covered)
        m_covered->removeEventFilter(this);
    // A widget given the window's keyboard after the veil took it keeps it.
    QWidget *given = m_covered ? m_covered->focusWidget() : nullptr;
    if (given && given != this)
        m_previousFocus = given;
    hide();
    // A button whose work turned it off (Delete, its record gone) hands the keyboard to its list.
    if (QWidget *back = zrkeyboard::returnPoint(m_previousFocus))
        back->setFocus(Qt::OtherFocusReason);
    // A dialog opened meanwhile (the welcome sheet during the load, a message) blocks the
    // window: raising the window would bury the one thing that takes input.
    if (m_covered)
        zrkeyboard::bringForward(m_covered);
    close();
}

bool ZRProgressOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Shortcut && isVisible() && m_covered) {
        // The covered window's own keys stay stopped also while one of its popovers has the
        // keyboard (the title-bar keys work from there too).
        const auto *shortcut = qobject_cast<QShortcut *>(watched);
        const auto *owner = shortcut ? qobject_cast<const QWidget *>(shortcut->parent()) : nullptr;
        if (QApplication::activeWindow() == m_covered || (owner && owner->window() == m_covered))
            return true;
    }
    if (watched == m_covered) {
        switch (event->type()) {
        case QEvent::Resize:
            followCoveredWindow();
            break;
        case QEvent::ChildAdded:
            // Whatever the window shows later stays under the veil.
            QTimer::singleShot(0, this, [this] {
                if (isVisible())
                    raise();
            });
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool ZRProgressOverlay::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Taking the override keeps the window's shortcuts (title-bar keys, menus) from firing.
        event->accept();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        event->accept();
        return true;
    case QEvent::FocusOut:
        if (isVisible()) {
            // A widget of the window given the keyboard meanwhile (the lock's password field,
            // shown while a save ran) is where the keyboard goes when the work is over.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            QWidget *taker = QApplication::focusWidget();
            if (taker && taker != this && taker->window() == m_covered && reason != Qt::TabFocusReason
                && reason != Qt::BacktabFocusReason)
                m_previousFocus = taker;
            QTimer::singleShot(0, this, [this] {
                if (isVisible() && isActiveWindow() && !hasFocus())
                    setFocus(Qt::OtherFocusReason);
            });
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void ZRProgressOverlay::keyPressEvent(QKeyEvent *event)
{
    event->accept();
}

void ZRProgressOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The veil: the window's content shows through, dimmed to white.
    painter.fillRect(rect(), QColor(255, 255, 255, 150));

    const QRectF panel(QPointF((width() - kPanelWidth) / 2.0, (height() - kPanelHeight) / 2.0),
                       QSizeF(kPanelWidth, kPanelHeight));
    QPainterPath path;
    path.addRoundedRect(panel, 10, 10);
    painter.fillPath(path, QColor(250, 250, 250));
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter.drawPath(path);

    const QPointF centre(panel.center().x(), panel.top() + 18 + kWheelSize / 2.0);
    for (int i = 0; i < kWheelSpokes; ++i) {
        const int age = (m_spinStep - i + kWheelSpokes) % kWheelSpokes;
        const double angle = 2 * M_PI * i / kWheelSpokes;
        const QPointF direction(qSin(angle), -qCos(angle));
        QPen pen(QColor(70, 70, 70, 255 - age * 18), 3.5, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(centre + direction * (kWheelSize * 0.22), centre + direction * (kWheelSize * 0.5));
    }
}
