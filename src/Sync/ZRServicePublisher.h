#pragma once
// Publishes one DNS-SD service through the Avahi daemon, on Qt's event loop. Without a
// daemon it reports the failure and keeps waiting for one to appear; it never blocks.

#include <QObject>
#include <QString>

#include <memory>

struct AvahiClient;
struct AvahiEntryGroup;
class ZRAvahiQtPoll;

class ZRServicePublisher : public QObject
{
    Q_OBJECT

public:
    // `type` as written in DNS-SD, e.g. "_dx_collection_kavlo._tcp."; an empty domain means the
    // default one, an empty name the computer's name.
    ZRServicePublisher(const QString &domain, const QString &type, const QString &name, quint16 port,
                       QObject *parent = nullptr);
    ~ZRServicePublisher() override;

    void publish();
    // Withdraws the service; emits stopped() when it was published or being published.
    void stop();

    QString domain() const { return m_domain; }
    QString type() const { return m_type; }
    QString name() const { return m_name; }
    quint16 port() const { return m_port; }

Q_SIGNALS:
    void published(const QString &domain, const QString &type, const QString &name, int port);
    void publishFailed(const QString &domain, const QString &type, const QString &name, const QString &error);
    void stopped();

private:
    friend struct ZRServicePublisherCallbacks;
    void onClientState(AvahiClient *client, int state);
    void onGroupState(AvahiEntryGroup *group, int state);
    void addService(AvahiClient *client);
    void takeAlternativeName();
    void fail(const QString &error);
    void freeAvahi();

    QString m_domain;
    QString m_type;
    QString m_name;               // the name asked for, then the one in use
    quint16 m_port = 0;
    std::unique_ptr<ZRAvahiQtPoll> m_poll;
    AvahiClient *m_client = nullptr;
    AvahiEntryGroup *m_group = nullptr;
    bool m_waitingReported = false;
    bool m_active = false;
};
