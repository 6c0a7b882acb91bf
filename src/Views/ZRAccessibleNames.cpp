/*
 * Sets accessible names from placeholders and tooltips, and in the other direction reads a view's
 * children back through their accessible interfaces. Names taken from tooltips stay current
 * through an event filter that belongs to the control.
 */
#include "Views/ZRAccessibleNames.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QEvent>
#include <QLineEdit>
#include <QObject>
#include <QTextDocument>
#include <QWidget>

namespace {

QString plainToolTip(const QWidget *control)
{
    const QString tip = control->toolTip();
    if (!Qt::mightBeRichText(tip))
        return tip;
    // Markup would otherwise be read aloud: "<b>Lock</b>" comes out as "Lock".
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

class ToolTipNamer : public QObject
{
public:
    // The control is also the parent, so the filter is deleted with it.
    explicit ToolTipNamer(QWidget *control) : QObject(control) { control->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ToolTipChange) {
            auto *control = static_cast<QWidget *>(watched);
            control->setAccessibleName(plainToolTip(control));
        }
        // The change is only observed; the control still handles the event itself.
        return false;
    }
};

} // namespace

namespace zraccess {

void setPlaceholder(QLineEdit *field, const QString &text)
{
    field->setPlaceholderText(text);
    field->setAccessibleName(text);
}

void nameAfterToolTip(QWidget *control)
{
    new ToolTipNamer(control);
    // The filter sees later changes only, so the present tooltip is copied here.
    control->setAccessibleName(plainToolTip(control));
}

QString shownText(const QWidget *view)
{
    QStringList texts;
    const QList<QWidget *> parts = view->findChildren<QWidget *>();
    for (QWidget *part : parts) {
        // Visibility is judged relative to the view, so a view not yet on screen still gives its
        // text.
        if (!part->isVisibleTo(view) || qobject_cast<QAbstractButton *>(part))
            continue;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(part);
        if (!iface)
            continue;
        // A field's name is its label; the row tells what it holds, its value (a password's only
        // as stars).
        const bool field = iface->role() == QAccessible::EditableText;
        QString text = iface->text(field ? QAccessible::Value : QAccessible::Name);
        // A list drawn in one widget (a row's tag tokens) tells its items.
        if (text.isEmpty() && iface->role() == QAccessible::List) {
            QStringList items;
            for (int i = 0; i < iface->childCount(); ++i)
                items << iface->child(i)->text(QAccessible::Name);
            text = items.join(QStringLiteral(", "));
        }
        // A text of nothing but whitespace becomes empty here and is dropped, leaving no stray
        // comma.
        text = text.simplified();
        if (!text.isEmpty())
            texts << text;
    }
    return texts.join(QStringLiteral(", "));
}

} // namespace zraccess
