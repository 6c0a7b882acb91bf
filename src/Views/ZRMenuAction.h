#pragma once
// A command added to a menu under an object name (tests and the menu's owner find it by that name),
// run by `slot` in `receiver`'s thread while the receiver lives.

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QString>

template<class Slot>
QAction *zrAddMenuAction(QMenu *menu, const QString &title, const QString &objectName, const QObject *receiver, Slot slot)
{
    QAction *action = menu->addAction(title);
    action->setObjectName(objectName);
    QObject::connect(action, &QAction::triggered, receiver, slot);
    return action;
}
