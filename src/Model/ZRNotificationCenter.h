#pragma once
// Named notifications between screens. A notification is delivered to every observer of its
// name on the thread that posts it.

#include "Model/ZRNotificationNames.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class ZRNotificationCenter : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(const QVariant &object)>;
    // For observers that read the notification's user info as well.
    using UserInfoHandler = std::function<void(const QVariant &object, const QVariantMap &userInfo)>;

    static ZRNotificationCenter &defaultCenter();

    // Observes `name` for as long as `context` lives (or until removeObserver).
    void addObserver(const QString &name, const QObject *context, Handler handler);
    void addObserverWithUserInfo(const QString &name, const QObject *context, UserInfoHandler handler);
    // Stops `context` observing `name`, or every name when `name` is empty.
    void removeObserver(const QObject *context, const QString &name = QString());

    // Whether anything living observes `name` (a menu command whose screen is not made yet is off).
    bool hasObservers(const QString &name) const;

    void post(const QString &name, const QVariant &object = QVariant());
    void post(const QString &name, const QVariant &object, const QVariantMap &userInfo);

    // Convenience for a call without an instance at hand.
    static void postNotification(const QString &name, const QVariant &object = QVariant())
    {
        defaultCenter().post(name, object);
    }

Q_SIGNALS:
    // Emitted after the observers have run; lets tests watch with QSignalSpy.
    void posted(const QString &name, const QVariant &object);
    // Emitted right after posted(), with the user info (empty when none was given).
    void postedWithUserInfo(const QString &name, const QVariant &object, const QVariantMap &userInfo);

private:
    struct Observer
    {
        QPointer<const QObject> context;
        UserInfoHandler handler;
        quint64 serial;
    };

    mutable QMutex m_mutex;
    QHash<QString, QList<Observer>> m_observers;
    quint64 m_nextSerial = 0;
};
