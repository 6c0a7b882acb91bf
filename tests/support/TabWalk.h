#pragma once
// The controls Tab reaches in a form, in order, read from the focus chain without pressing keys.

#include <QList>
#include <QWidget>

namespace kavlo::test {

// The controls of `form` that Tab reaches from `first`, in order, `first` included.
inline QList<QWidget *> tabWalk(QWidget *form, QWidget *first)
{
    QList<QWidget *> reached{first};
    for (QWidget *w = first->nextInFocusChain(); w != first; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(form) && form->isAncestorOf(w))
            reached.append(w);
    return reached;
}

} // namespace kavlo::test
