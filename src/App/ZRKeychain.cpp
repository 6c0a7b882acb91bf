#include "App/ZRKeychain.h"
#include "Model/ZRText.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <qt6keychain/keychain.h>

ZRKeychainRead ZRMemoryKeychain::readPassword(const QString &account)
{
    ++reads;
    if (readError)
        return ZRKeychainRead::failed(*readError);
    const auto it = entries.constFind(account);
    return it == entries.constEnd() ? ZRKeychainRead::noEntry() : ZRKeychainRead::found(*it);
}

std::optional<QString> ZRMemoryKeychain::writePassword(const QString &account, const QString &value)
{
    ++writes;
    if (writeError && (writeErrorAccount.isEmpty() || writeErrorAccount == account))
        return writeError;
    entries.insert(account, value);
    return std::nullopt;
}

ZRQtKeychain::ZRQtKeychain(const QString &service, int timeoutMs)
    : m_service(service), m_timeoutMs(timeoutMs)
{
}

namespace {

// Runs the job and waits for it. The job deletes itself when it ends: a job given up on after
// the timeout still has a call in flight and must outlive this function.
bool runJob(QKeychain::Job *job, int timeoutMs)
{
    job->setAutoDelete(true);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return finished;
}

// Why the desktop has no keyring to ask: no session bus, or nothing on it that keeps secrets or
// could be started to. qtkeychain passes on the bus's own words ("The name
// org.freedesktop.secrets was not provided by any .service files"), which say neither.
std::optional<QString> missingKeyring()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return zrText("no keyring can be reached: the desktop session has no D-Bus session bus");
    const QDBusConnectionInterface *names = bus.interface();
    if (!names)
        return std::nullopt;
    const QStringList startable = names->activatableServiceNames().value();
    for (const char *keeper : {"org.freedesktop.secrets", "org.kde.kwalletd5", "org.kde.kwalletd6"}) {
        const QString name = QString::fromLatin1(keeper);
        if (names->isServiceRegistered(name).value() || startable.contains(name))
            return std::nullopt;
    }
    return zrText("no keyring service (such as GNOME Keyring or KWallet) runs on this desktop");
}

QString describe(QKeychain::Error error, const QString &detail)
{
    if (error == QKeychain::NoBackendAvailable || error == QKeychain::OtherError) {
        if (const std::optional<QString> missing = missingKeyring()) {
            qInfo("The keyring could not be asked: %s", qPrintable(detail));
            return *missing;
        }
    }
    QString reason;
    switch (error) {
    case QKeychain::AccessDeniedByUser:
        reason = zrText("access to the keyring was refused");
        break;
    case QKeychain::AccessDenied:
        reason = zrText("the keyring is locked or access was denied");
        break;
    case QKeychain::NoBackendAvailable:
        reason = zrText("no keyring service is available");
        break;
    case QKeychain::NotImplemented:
        reason = zrText("the keyring does not support this");
        break;
    default:
        reason = zrText("the keyring reported an error");
        break;
    }
    return detail.isEmpty() ? reason : reason + QStringLiteral(" (") + detail + QLatin1Char(')');
}

// Whether the Secret Service holds the entry in a locked collection. Reading from a locked
// keyring asks the user to unlock it, and when that prompt is dismissed (or cannot be shown) the
// Secret Service library answers as if there were no entry at all. The search used here tells
// locked entries apart without a prompt.
bool entryIsLocked(const QString &service, const QString &account)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    static const QMetaType attributesType = qDBusRegisterMetaType<QMap<QString, QString>>();
    Q_UNUSED(attributesType);
    QDBusMessage search = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    // No keyring is started just to be asked: one that is not running holds nothing locked.
    search.setAutoStartService(false);
    // qtkeychain's entries carry the account as "user" and the service as "server".
    const QMap<QString, QString> attributes{{QStringLiteral("user"), account}, {QStringLiteral("server"), service}};
    search << QVariant::fromValue(attributes);
    const QDBusMessage reply = bus.call(search, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
        return false;
    const auto locked = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1));
    return !locked.isEmpty();
}

} // namespace

ZRKeychainRead ZRQtKeychain::readPassword(const QString &account)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(account);
    QPointer<QKeychain::ReadPasswordJob> watched(job);
    // Read the answer inside the finished signal: an auto-deleting job is gone right after it.
    ZRKeychainRead result = ZRKeychainRead::failed(zrText("the keyring did not answer in time"));
    QObject::connect(job, &QKeychain::Job::finished, job, [&result, job] {
        if (job->error() == QKeychain::NoError)
            result = ZRKeychainRead::found(job->textData());
        else if (job->error() == QKeychain::EntryNotFound)
            result = ZRKeychainRead::noEntry();
        else
            result = ZRKeychainRead::failed(describe(job->error(), job->errorString()));
    });
    if (!runJob(job, m_timeoutMs) && watched)
        QObject::disconnect(watched, &QKeychain::Job::finished, nullptr, nullptr);
    // "No entry" from a keyring that is locked is no answer: the entry may well be there.
    if (result.status == ZRKeychainRead::Status::NoEntry && entryIsLocked(m_service, account))
        result = ZRKeychainRead::failed(zrText("the keyring is locked and was not unlocked"));
    return result;
}

std::optional<QString> ZRQtKeychain::writePassword(const QString &account, const QString &value)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(account);
    job->setTextData(value);
    QPointer<QKeychain::WritePasswordJob> watched(job);
    std::optional<QString> failure = zrText("the keyring did not answer in time");
    QObject::connect(job, &QKeychain::Job::finished, job, [&failure, job] {
        if (job->error() == QKeychain::NoError)
            failure.reset();
        else
            failure = describe(job->error(), job->errorString());
    });
    if (!runJob(job, m_timeoutMs) && watched)
        QObject::disconnect(watched, &QKeychain::Job::finished, nullptr, nullptr);
    return failure;
}
