/*
 * Covers a panel with a dimmed, labelled child widget from construction until finish(), holding
 * the panel's clicks and taking the focus meanwhile, and follows the panel's size through an event
 * filter on it.
 */
#include "ZRPanelProgress.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

ZRPanelProgress::ZRPanelProgress(QWidget *view, const QString &label) : QWidget(view)
{
    setObjectName(QStringLiteral("progressOverlay"));
    // Clicks the overlay doesn't handle would otherwise be passed on to the panel.
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::StrongFocus);
    m_labelCtl = new QLabel(label, this);
    m_labelCtl->setObjectName(QStringLiteral("progressLabel"));
    m_labelCtl->setAlignment(Qt::AlignCenter);
    QFont font = m_labelCtl->font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    font.setBold(true);
    m_labelCtl->setFont(font);
    m_labelCtl->setStyleSheet(QStringLiteral("color: white;"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_labelCtl);
    setGeometry(view->rect());
    view->installEventFilter(this);
    show();
    raise();
    setFocus();
}

QString ZRPanelProgress::label() const
{
    return m_labelCtl->text();
}

ZRPanelProgress *ZRPanelProgress::overlayFor(QWidget *view)
{
    // Only direct children count, so the overlay of a nested panel isn't mistaken for this one's.
    return view ? view->findChild<ZRPanelProgress *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool ZRPanelProgress::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void ZRPanelProgress::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 140));
}

void ZRPanelProgress::finish()
{
    hide();
    // Has to precede setParent(nullptr), after which parentWidget() is null and the panel can't be
    // reached.
    parentWidget()->removeEventFilter(this);
    setParent(nullptr); // the panel is free again at once, before the deferred delete
    deleteLater();
}
