#pragma once
// Records what is posted on the notification centre from the moment it is made: the names in
// order, how often a name came, and the object that went with it. It is a QSignalSpy on
// ZRNotificationCenter::posted, so count(), clear() and KAVLO_TRY_COMPARE on them work as usual.

#include "Model/ZRNotificationCenter.h"
#include "TestWait.h"

#include <QSignalSpy>
#include <QStringList>
#include <QVariant>

namespace kavlo::test {

class PostRecorder : public QSignalSpy
{
public:
    PostRecorder() : QSignalSpy(&ZRNotificationCenter::defaultCenter(), &ZRNotificationCenter::posted) {}

    QStringList names() const
    {
        QStringList list;
        for (const QList<QVariant> &post : *this)
            list << post.at(0).toString();
        return list;
    }

    // How often `name` was posted. (Not an overload of count(): QList's template count(const T &)
    // would take a string literal.)
    qsizetype countOf(const QString &name) const { return names().count(name); }

    // The object posted with the `index`th name.
    QVariant object(qsizetype index) const { return at(index).at(1); }
    // The object posted with the first `name`; invalid when none came.
    QVariant object(const QString &name) const
    {
        const qsizetype index = names().indexOf(name);
        return index < 0 ? QVariant() : object(index);
    }
};

} // namespace kavlo::test
