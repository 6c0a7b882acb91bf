/*
 * Registers one DNS-SD service with the Avahi daemon and reports the outcome through signals.
 * publish() creates the poll and then the client; from there Avahi's callbacks drive the work. A
 * running client leads to addService(), which fills and commits an entry group, and the group's
 * state then brings published(), a failure report or a retry under another name. fail() only
 * reports and leaves the state alone; stop(), the destructor, a restart and a client that could
 * not be created tear everything down through freeAvahi().
 */
#include "Sync/ZRServicePublisher.h"

#include "Sync/ZRAvahiQtPoll.h"

#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>

#include <QTimer>

// Avahi calls back through plain functions of its own signatures.
struct ZRServicePublisherCallbacks
{
    static void client(AvahiClient *client, AvahiClientState state, void *self)
    {
        static_cast<ZRServicePublisher *>(self)->onClientState(client, state);
    }
    static void group(AvahiEntryGroup *group, AvahiEntryGroupState state, void *self)
    {
        static_cast<ZRServicePublisher *>(self)->onGroupState(group, state);
    }
};

ZRServicePublisher::ZRServicePublisher(const QString &domain, const QString &type, const QString &name,
                                       quint16 port, QObject *parent)
    : QObject(parent), m_domain(domain), m_type(type), m_name(name), m_port(port)
{
}

ZRServicePublisher::~ZRServicePublisher()
{
    freeAvahi();
}

void ZRServicePublisher::publish()
{
    if (m_active)
        return;
    m_active = true;
    m_waitingReported = false;
    m_poll = std::make_unique<ZRAvahiQtPoll>();
    int error = 0;
    // The first state arrives from inside avahi_client_new, so the callbacks use their argument.
    AvahiClient *client = avahi_client_new(m_poll->poll(), AVAHI_CLIENT_NO_FAIL,
                                           &ZRServicePublisherCallbacks::client, this, &error);
    // AVAHI_CLIENT_NO_FAIL turns a missing daemon into the CONNECTING state, so null means some
    // other error. freeAvahi() clears m_active, which lets publish() be called again.
    if (!client) {
        fail(QString::fromUtf8(avahi_strerror(error)));
        freeAvahi();
        return;
    }
    m_client = client;
}

void ZRServicePublisher::stop()
{
    // Read first, since freeAvahi() clears it; a publisher that is not active stops without a
    // signal.
    const bool wasActive = m_active;
    freeAvahi();
    if (wasActive)
        Q_EMIT stopped();
}

void ZRServicePublisher::freeAvahi()
{
    m_active = false;
    // Freeing the client frees its groups too.
    m_group = nullptr;
    // The client goes before the poll, because freeing it releases its watches and timeouts
    // through the poll's functions.
    if (m_client) {
        avahi_client_free(m_client);
        m_client = nullptr;
    }
    m_poll.reset();
}

void ZRServicePublisher::onClientState(AvahiClient *client, int state)
{
    switch (state) {
    case AVAHI_CLIENT_S_RUNNING:
        m_waitingReported = false;
        addService(client);
        break;
    case AVAHI_CLIENT_S_COLLISION:
    case AVAHI_CLIENT_S_REGISTERING:
        // The host name is changing; the records go again once the daemon runs.
        if (m_group)
            avahi_entry_group_reset(m_group);
        break;
    case AVAHI_CLIENT_CONNECTING:
        // Reported once per wait; the running state and publish() clear the flag, so a later loss
        // is told again.
        if (!m_waitingReported) {
            m_waitingReported = true;
            fail(QStringLiteral("No Avahi daemon answers; waiting for one"));
        }
        break;
    case AVAHI_CLIENT_FAILURE: {
        const int error = avahi_client_errno(client);
        fail(QString::fromUtf8(avahi_strerror(error)));
        // The daemon went away: start over and wait for it, outside this callback.
        if (error == AVAHI_ERR_DISCONNECTED) {
            QTimer::singleShot(0, this, [this] {
                if (!m_active)
                    return;
                // publish() returns at once while m_active is set, and freeAvahi() clears it.
                freeAvahi();
                publish();
            });
        }
        break;
    }
    default:
        break;
    }
}

void ZRServicePublisher::addService(AvahiClient *client)
{
    if (!m_group) {
        m_group = avahi_entry_group_new(client, &ZRServicePublisherCallbacks::group, this);
        if (!m_group) {
            fail(QString::fromUtf8(avahi_strerror(avahi_client_errno(client))));
            return;
        }
    }
    // Only an empty group is filled: a new one, or one reset after a host name change or a
    // collision.
    if (!avahi_entry_group_is_empty(m_group))
        return;
    if (m_name.isEmpty())
        m_name = QString::fromUtf8(avahi_client_get_host_name(client));
    // Avahi wants the type without the final dot of its DNS form.
    QString type = m_type;
    if (type.endsWith(QLatin1Char('.')))
        type.chop(1);
    const QByteArray domain = m_domain.toUtf8();
    // A name held by another service on this computer fails here at once, so the next is tried:
    // "Desk" becomes "Desk #2". A clash elsewhere on the network shows up later, in
    // onGroupState().
    for (int attempt = 0; attempt < 16; ++attempt) {
        const int result = avahi_entry_group_add_service(
            m_group, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, AvahiPublishFlags(0), m_name.toUtf8().constData(),
            type.toUtf8().constData(), m_domain.isEmpty() ? nullptr : domain.constData(), nullptr, m_port, nullptr);
        if (result == AVAHI_ERR_COLLISION) {
            takeAlternativeName();
            continue;
        }
        if (result < 0) {
            fail(QString::fromUtf8(avahi_strerror(result)));
            return;
        }
        // Nothing is announced before the commit, and its success only means that registration has
        // begun; published() waits for ESTABLISHED.
        const int committed = avahi_entry_group_commit(m_group);
        if (committed < 0)
            fail(QString::fromUtf8(avahi_strerror(committed)));
        return;
    }
    fail(QStringLiteral("No free service name"));
}

void ZRServicePublisher::takeAlternativeName()
{
    // Avahi allocates the string, hence avahi_free(). The new name stays in m_name, so later
    // registrations start from it.
    char *alternative = avahi_alternative_service_name(m_name.toUtf8().constData());
    m_name = QString::fromUtf8(alternative);
    avahi_free(alternative);
}

void ZRServicePublisher::onGroupState(AvahiEntryGroup *group, int state)
{
    switch (state) {
    case AVAHI_ENTRY_GROUP_ESTABLISHED: {
        AvahiClient *client = avahi_entry_group_get_client(group);
        // Without a domain of its own the service reports the client's, closed with a dot: "local"
        // becomes "local.".
        const QString domain = m_domain.isEmpty() && client
            ? QString::fromUtf8(avahi_client_get_domain_name(client)) + QLatin1Char('.')
            : m_domain;
        Q_EMIT published(domain, m_type, m_name, m_port);
        break;
    }
    case AVAHI_ENTRY_GROUP_COLLISION: {
        // Someone else on the network has the name: take the next one.
        takeAlternativeName();
        // Emptied first, or addService() would return at its check for an empty group.
        avahi_entry_group_reset(group);
        if (AvahiClient *client = avahi_entry_group_get_client(group))
            addService(client);
        break;
    }
    case AVAHI_ENTRY_GROUP_FAILURE: {
        AvahiClient *client = avahi_entry_group_get_client(group);
        fail(QString::fromUtf8(avahi_strerror(client ? avahi_client_errno(client) : AVAHI_ERR_FAILURE)));
        break;
    }
    default:
        break;
    }
}

void ZRServicePublisher::fail(const QString &error)
{
    Q_EMIT publishFailed(m_domain, m_type, m_name, error);
}
