#pragma once
// What a screen reader finds in a window: the controls it would announce with no name, so a
// blind user hears only "button" or "text" and cannot tell what it does.

#include <QAccessible>
#include <algorithm>
#include <QAccessibleInterface>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QStackedWidget>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

namespace kavlo::test {

// Roles of the controls a user acts on: each needs a name of its own.
inline bool isNamedControlRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    default:
        return false;
    }
}

// A name a reader can say as words: "…", "✕" or "+" alone is read as a sign's name, not what
// the control does.
inline bool hasWords(const QString &name)
{
    return std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.isLetter(); });
}

// A line for one control: its class, object name and where it sits, so a failure says which.
inline QString describeControl(const QWidget *widget, const QAccessibleInterface *iface)
{
    QString path;
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (!w->objectName().isEmpty()) {
            path = w->objectName();
            break;
        }
    return QStringLiteral("%1 '%2' (role %3, in %4) tip '%5'")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName())
        .arg(int(iface ? iface->role() : QAccessible::NoRole))
        .arg(path, widget->toolTip());
}

// A widget that holds others (a scroll area and its viewport, a tab widget's pages): what it
// holds is read, not the holder.
inline bool isContainer(const QWidget *widget)
{
    if (qobject_cast<const QTabWidget *>(widget) || qobject_cast<const QStackedWidget *>(widget))
        return true;
    if (qobject_cast<const QAbstractScrollArea *>(widget) && !qobject_cast<const QAbstractItemView *>(widget))
        return !widget->inherits("QGraphicsView") || widget->focusPolicy() == Qt::NoFocus;
    const auto *area = qobject_cast<const QAbstractScrollArea *>(widget->parentWidget());
    return area && area->viewport() == widget;
}

// The shown controls under `root` a screen reader names with nothing: a control of a named role
// with an empty name or a sign for a name, and a control the keyboard reaches that tells no role.
inline QStringList unnamedControls(QWidget *root)
{
    QStringList unnamed;
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!widget->isVisibleTo(root) || widget->isWindow() || isContainer(widget))
            continue;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
        if (!iface)
            continue;
        const bool reachable = widget->focusPolicy() & Qt::TabFocus;
        const QAccessible::Role role = iface->role();
        const bool needsName = isNamedControlRole(role) || (reachable && role == QAccessible::Client);
        if (!needsName)
            continue;
        if (role == QAccessible::Client && reachable)
            unnamed << QStringLiteral("no role: ") + describeControl(widget, iface) + QStringLiteral(" name '%1'").arg(iface->text(QAccessible::Name));
        else if (!hasWords(iface->text(QAccessible::Name)))
            unnamed << QStringLiteral("no name: ") + describeControl(widget, iface);
    }
    return unnamed;
}

} // namespace kavlo::test
