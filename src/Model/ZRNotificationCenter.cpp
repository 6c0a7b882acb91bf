/*
 * Keeps handlers in a list for each name and runs them on the thread that posts. One mutex guards
 * the lists and the serial counter. A post copies its name's list under the lock, releases it, and
 * looks each observer's serial up again just before calling it. A removal made during a post
 * therefore takes effect at once, while an observer added during it waits for the next post.
 */
#include "Model/ZRNotificationCenter.h"

#include <algorithm>

ZRNotificationCenter &ZRNotificationCenter::defaultCenter()
{
    static ZRNotificationCenter center;
    return center;
}

void ZRNotificationCenter::addObserver(const QString &name, const QObject *context, Handler handler)
{
    addObserverWithUserInfo(name, context,
                            [handler = std::move(handler)](const QVariant &object, const QVariantMap &) {
                                handler(object);
                            });
}

void ZRNotificationCenter::addObserverWithUserInfo(const QString &name, const QObject *context,
                                                   UserInfoHandler handler)
{
    QMutexLocker locker(&m_mutex);
    // The serial marks this one registration, since handlers cannot be compared: a context added
    // twice under a name is called twice.
    m_observers[name].append(Observer{QPointer<const QObject>(context), std::move(handler), m_nextSerial++});
}

void ZRNotificationCenter::removeObserver(const QObject *context, const QString &name)
{
    QMutexLocker locker(&m_mutex);
    auto dropContext = [context](QList<Observer> &list) {
        // A destroyed context has turned its QPointer null, so dead entries leave along with the
        // wanted ones.
        list.removeIf([context](const Observer &o) { return o.context.isNull() || o.context == context; });
    };
    if (!name.isEmpty()) {
        auto it = m_observers.find(name);
        if (it != m_observers.end())
            dropContext(*it);
        return;
    }
    for (auto &list : m_observers)
        dropContext(list);
}

bool ZRNotificationCenter::hasObservers(const QString &name) const
{
    QMutexLocker locker(&m_mutex);
    const auto it = m_observers.constFind(name);
    if (it == m_observers.constEnd())
        return false;
    // Dead observers stay listed until a post or removal drops them, so a list with entries is not
    // proof enough.
    return std::any_of(it->cbegin(), it->cend(), [](const Observer &o) { return !o.context.isNull(); });
}

void ZRNotificationCenter::post(const QString &name, const QVariant &object)
{
    post(name, object, QVariantMap());
}

void ZRNotificationCenter::post(const QString &name, const QVariant &object, const QVariantMap &userInfo)
{
    QList<Observer> observers;
    {
        // The lock must end with this block: QMutex is not recursive, and a handler that posts
        // would wait for itself.
        QMutexLocker locker(&m_mutex);
        auto it = m_observers.find(name);
        if (it != m_observers.end()) {
            it->removeIf([](const Observer &o) { return o.context.isNull(); });
            observers = *it;
        }
    }
    // Observers run without the lock held, so a handler may post or observe in turn.
    for (const Observer &observer : observers) {
        // An earlier handler of this post may have destroyed this context after the list was
        // copied.
        if (observer.context.isNull())
            continue;
        {
            // An observer removed by an earlier handler of this same post is skipped.
            QMutexLocker locker(&m_mutex);
            const auto &current = m_observers.value(name);
            const bool stillThere = std::any_of(current.begin(), current.end(),
                                                [&](const Observer &o) { return o.serial == observer.serial; });
            if (!stillThere)
                continue;
        }
        observer.handler(object, userInfo);
    }
    Q_EMIT posted(name, object);
    Q_EMIT postedWithUserInfo(name, object, userInfo);
}
