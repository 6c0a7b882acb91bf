/*
 * Answers Qt's accessibility queries for controls described by callbacks. Describing a control
 * stores a maker function under its pointer; when Qt first asks for the control's interface, the
 * installed factory looks the maker up and builds either a widget interface with child parts or a
 * single control with optional press and checked callbacks. State, names and rectangles are
 * fetched from the callbacks on each query, so nothing here needs refreshing when the control
 * changes. Selection changes are the exception: they must be announced.
 */
#include "Views/ZRAccessibleParts.h"

#include <QAccessibleInterface>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace {

using PartsPtr = std::shared_ptr<const zraccess::Parts>;
using MakeInterface = std::function<QAccessibleInterface *(QWidget *)>;

// Keyed by address, so an entry must go when its control dies; otherwise a later object at the
// same address could be given the old description.
QHash<const QObject *, MakeInterface> &describedControls()
{
    static QHash<const QObject *, MakeInterface> controls;
    return controls;
}

// One part of a control. It has no QObject of its own, so it finds its place in the tree through
// the control's interface and reads everything else from the shared callbacks by index.
class PartAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    PartAccessible(QWidget *control, PartsPtr parts, int index) : m_control(control), m_parts(std::move(parts)), m_index(index) {}

    int index() const { return m_index; }

    // The control is tested first because the callbacks may be called only while it lives. The
    // count is asked anew: after five parts shrink to three, indexes 3 and 4 turn invalid.
    bool isValid() const override { return m_control && m_index < m_parts->count(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_control ? m_control->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_control); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return m_parts->partRole; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? m_parts->name(m_index) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = m_parts->rect(m_index);
        // Only the corner is mapped to the screen: a part at (10, 2) in a control whose origin is
        // at (100, 50) starts at (110, 52), its size unchanged.
        return QRect(m_control->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        const bool selected = m_parts->selected(m_index);
        state.selectable = true;
        state.selected = selected;
        state.focusable = true;
        // The keyboard focus belongs to the whole control, so the selected part stands for it.
        state.focused = selected && m_control->hasFocus();
        state.disabled = !m_control->isEnabled();
        state.invisible = !m_control->isVisible();
        return state;
    }
    // Qt discovers the press action through this cast; without it the part would offer no actions.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && isValid() && m_control->isEnabled())
            m_parts->press(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<QWidget> m_control;
    PartsPtr m_parts;
    int m_index;
};

class PartsAccessible : public QAccessibleWidget
{
public:
    PartsAccessible(QWidget *control, PartsPtr parts) : QAccessibleWidget(control, parts->role), m_parts(std::move(parts)) {}
    // Qt's registry holds the parts by id, so they are deleted through it, not with a plain
    // delete.
    ~PartsAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return m_parts->count(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Parts are made on first request and kept by index, so repeated queries return the same
        // object. An id of 0, the hash's default, means none was made yet.
        if (const QAccessible::Id id = m_children.value(index))
            return QAccessible::accessibleInterface(id);
        auto *part = new PartAccessible(widget(), m_parts, index);
        m_children.insert(index, QAccessible::registerAccessibleInterface(part));
        return part;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *part = dynamic_cast<const PartAccessible *>(child);
        // Comparing parents rejects a part of another control, whose index would mean nothing
        // here.
        return part && part->parent() == this ? part->index() : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (child(i)->rect().contains(x, y))
                return child(i);
        return nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        if (!widget()->hasFocus())
            return nullptr;
        // The first selected part wins; with none selected there is no focus child, even when the
        // control has the focus.
        for (int i = 0; i < childCount(); ++i)
            if (m_parts->selected(i))
                return child(i);
        return nullptr;
    }

private:
    PartsPtr m_parts;
    mutable QHash<int, QAccessible::Id> m_children;
};

// A whole control with a role of its own. Either callback may be empty: without a press it keeps
// just the widget's standard actions, and without a checked callback it is not checkable.
class ControlAccessible : public QAccessibleWidget
{
public:
    ControlAccessible(QWidget *control, QAccessible::Role role, std::function<void()> press,
                      std::function<bool()> checked)
        : QAccessibleWidget(control, role), m_press(std::move(press)), m_checked(std::move(checked))
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (m_checked) {
            state.checkable = true;
            state.checked = m_checked();
        }
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (m_press)
            names << pressAction();
        return names;
    }
    void doAction(const QString &name) override
    {
        // Other actions, such as setting the focus, stay with the base class. A press on a
        // disabled control does nothing.
        if (!m_press || name != pressAction())
            QAccessibleWidget::doAction(name);
        else if (widget()->isEnabled())
            m_press();
    }

private:
    std::function<void()> m_press;
    std::function<bool()> m_checked;
};

// Answers for the described controls, each under its own class's name.
QAccessibleInterface *describedControlAccessible(const QString &className, QObject *object)
{
    // Qt tries the factory with the object's class name and then those of its base classes;
    // answering for the first alone keeps to one match per lookup.
    if (!object || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    // A null result lets Qt go on to other factories, so controls never described keep their usual
    // interface.
    const MakeInterface make = describedControls().value(object);
    return make ? make(static_cast<QWidget *>(object)) : nullptr;
}

void describe(QWidget *control, MakeInterface make)
{
    // A static initialiser runs once, so the factory is installed a single time however many
    // controls are described.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(describedControlAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    describedControls().insert(control, std::move(make));
    // By the time this signal comes the widget part is already destroyed; the pointer serves only
    // as a key and is not dereferenced.
    QObject::connect(control, &QObject::destroyed, [control] { describedControls().remove(control); });
}

} // namespace

namespace zraccess {

void describeParts(QWidget *control, Parts parts)
{
    // Shared, because the maker, the control's interface and each part's interface all hold the
    // same callbacks.
    const PartsPtr shared = std::make_shared<const Parts>(std::move(parts));
    describe(control, [shared](QWidget *widget) { return new PartsAccessible(widget, shared); });
}

void describeControl(QWidget *control, QAccessible::Role role, std::function<void()> press,
                     std::function<bool()> checked)
{
    describe(control, [role, press = std::move(press), checked = std::move(checked)](QWidget *widget) {
        return new ControlAccessible(widget, role, press, checked);
    });
}

void announceSelectedPart(QWidget *control, int part)
{
    // Here -1, for no selection, is dropped, as is the work of building events when no assistive
    // tool is listening.
    if (part < 0 || !QAccessible::isActive())
        return;
    // The focus event is held back when the keyboard is elsewhere, since it would draw the reader
    // away from where the user is typing.
    if (control->hasFocus()) {
        QAccessibleEvent focus(control, QAccessible::Focus);
        focus.setChild(part);
        QAccessible::updateAccessibility(&focus);
    }
    QAccessibleEvent selection(control, QAccessible::Selection);
    selection.setChild(part);
    QAccessible::updateAccessibility(&selection);
}

} // namespace zraccess
