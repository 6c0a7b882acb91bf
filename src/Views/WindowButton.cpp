/*
 * Builds a push button whose unhandled mouse events do not propagate to its parent.
 */
#include "Views/WindowButton.h"

WindowButton::WindowButton(QWidget *parent) : WindowButton(QString(), parent) {}

WindowButton::WindowButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    setAttribute(Qt::WA_NoMousePropagation);
}
