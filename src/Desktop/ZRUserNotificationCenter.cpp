#include "Desktop/ZRUserNotificationCenter.h"

#include "Model/ZRClock.h"
#include "Model/ZRDateUtilities.h"
#include "Model/ZRJsonMapping.h"
#include "Model/ZRText.h"
#include "Model/ZRWriteFailures.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {

// Due dates are checked this often; a reminder is at most this late.
constexpr int kCheckIntervalMs = 30 * 1000;

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// The reminders shown in this run by their desktop notification ids, for the click that comes
// back: by then the delegate may have dropped them from the delivered list. Each goes when the
// desktop closes it.
QHash<uint, ZRUserNotification> &shownIds()
{
    static QHash<uint, ZRUserNotification> ids;
    return ids;
}

QJsonObject toJson(const ZRUserNotification &n)
{
    return QJsonObject{
        {QStringLiteral("identifier"), n.identifier},
        {QStringLiteral("title"), n.title},
        {QStringLiteral("subtitle"), n.subtitle},
        {QStringLiteral("informativeText"), n.informativeText},
        {QStringLiteral("deliveryDate"), n.deliveryDate.toString(Qt::ISODate)},
        {QStringLiteral("deliveryRepeatMonths"), n.deliveryRepeatMonths},
        {QStringLiteral("soundName"), n.soundName},
        {QStringLiteral("showsButtons"), n.showsButtons},
        {QStringLiteral("seriesStart"), n.seriesStart.toString(Qt::ISODate)},
    };
}

// Texts go through the data file's reader, which keeps a U+FEFF that opens a text.
QString textOf(const rapidjson::Value &o, const char *key)
{
    QString text;
    const auto member = o.FindMember(key);
    if (member != o.MemberEnd())
        zrjson::Codec<QString>::read(text, member->value);
    return text;
}

QDateTime dateOf(const rapidjson::Value &o, const char *key)
{
    const QString text = textOf(o, key);
    const QDateTime date = QDateTime::fromString(text, Qt::ISODate);
    if (date.isValid() || text.size() != 19)
        return date;
    // A wall-clock time kept in another zone that this zone's clocks skip: the moment they
    // skipped to, as the data file reads it, not no date (the reminder would be dropped).
    return zrdate::localDateTime(QDate::fromString(text.left(10), Qt::ISODate),
                                 QTime::fromString(text.mid(11), Qt::ISODate));
}

ZRUserNotification fromJson(const rapidjson::Value &o)
{
    ZRUserNotification n;
    n.identifier = textOf(o, "identifier");
    n.title = textOf(o, "title");
    n.subtitle = textOf(o, "subtitle");
    n.informativeText = textOf(o, "informativeText");
    n.deliveryDate = dateOf(o, "deliveryDate");
    const auto months = o.FindMember("deliveryRepeatMonths");
    n.deliveryRepeatMonths = months != o.MemberEnd() && months->value.IsInt() ? months->value.GetInt() : 0;
    n.soundName = textOf(o, "soundName");
    const auto buttons = o.FindMember("showsButtons");
    n.showsButtons = buttons != o.MemberEnd() && buttons->value.IsBool() && buttons->value.GetBool();
    n.seriesStart = dateOf(o, "seriesStart");
    if (!n.seriesStart.isValid())
        n.seriesStart = n.deliveryDate;
    return n;
}

// Takes the first notification with `identifier` out of `list`.
void removeFirstWithIdentifier(QList<ZRUserNotification> &list, const QString &identifier)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).identifier == identifier) {
            list.removeAt(i);
            return;
        }
    }
}

} // namespace

ZRUserNotificationCenter &ZRUserNotificationCenter::defaultUserNotificationCenter()
{
    static ZRUserNotificationCenter *center = [] {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        auto *made = new ZRUserNotificationCenter(folder + QStringLiteral("/scheduled-reminders.json"),
                                                  QCoreApplication::instance());
        return made;
    }();
    return *center;
}

ZRUserNotificationCenter::ZRUserNotificationCenter(const QString &storePath, QObject *parent)
    : QObject(parent), m_storePath(storePath), m_presenter(&ZRUserNotificationCenter::presentOnDesktop)
{
    m_timer.setInterval(kCheckIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &ZRUserNotificationCenter::deliverDueNotifications);
    load();
    armTimer();

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                    SLOT(onActionInvoked(uint, QString)));
        bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                    SLOT(onNotificationClosed(uint, uint)));
    }
}

ZRUserNotificationCenter::~ZRUserNotificationCenter() = default;

void ZRUserNotificationCenter::load()
{
    QFile file(m_storePath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    // Iterative: no nesting in a damaged file can exhaust the stack.
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(bytes.constData(), size_t(bytes.size()));
    if (document.HasParseError() || !document.IsArray())
        return;
    for (const rapidjson::Value &value : document.GetArray()) {
        if (!value.IsObject())
            continue;
        ZRUserNotification n = fromJson(value);
        if (!n.identifier.isEmpty() && n.deliveryDate.isValid())
            m_scheduled.append(n);
    }
}

ZRUserNotificationCenter::StoreBatch::StoreBatch(ZRUserNotificationCenter &center) : m_center(center)
{
    ++m_center.m_storeBatches;
}

ZRUserNotificationCenter::StoreBatch::~StoreBatch()
{
    if (--m_center.m_storeBatches > 0 || !m_center.m_storeHeld)
        return;
    m_center.m_storeHeld = false;
    m_center.store();
}

void ZRUserNotificationCenter::store() const
{
    if (m_storeBatches > 0) {
        m_storeHeld = true;
        return;
    }
    QJsonArray array;
    for (const ZRUserNotification &n : m_scheduled)
        array.append(toJson(n));
    QDir().mkpath(QFileInfo(m_storePath).absolutePath());
    const QByteArray bytes = QJsonDocument(array).toJson(QJsonDocument::Compact);
    if (const std::optional<QString> failure = zrwrite::writeWhole(m_storePath, bytes))
        qWarning("Could not keep the scheduled reminders in %s: %s", qPrintable(m_storePath),
                 qPrintable(*failure));
}

void ZRUserNotificationCenter::armTimer()
{
    if (m_scheduled.isEmpty())
        m_timer.stop();
    else if (!m_timer.isActive())
        m_timer.start();
}

void ZRUserNotificationCenter::scheduleNotification(const ZRUserNotification &notification)
{
    ZRUserNotification scheduled = notification;
    if (!scheduled.seriesStart.isValid())
        scheduled.seriesStart = scheduled.deliveryDate;
    m_scheduled.append(scheduled);
    store();
    armTimer();
}

void ZRUserNotificationCenter::removeScheduledNotification(const ZRUserNotification &notification)
{
    removeFirstWithIdentifier(m_scheduled, notification.identifier);
    store();
    armTimer();
}

void ZRUserNotificationCenter::removeDeliveredNotification(const ZRUserNotification &notification)
{
    // The desktop keeps its own history; closing the bubble here would hide a reminder before it
    // is read, so only this list forgets it.
    removeFirstWithIdentifier(m_delivered, notification.identifier);
}

void ZRUserNotificationCenter::deliverNotification(const ZRUserNotification &notification)
{
    ZRUserNotification delivered = notification;
    delivered.actualDeliveryDate = ZRClock::now();
    m_delivered.append(delivered);
    // The desktop shows notifications whether or not the program is in front; a delegate that
    // declines only keeps it out of sight while the program is active.
    const bool inFront = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        && QGuiApplication::applicationState() == Qt::ApplicationActive;
    const bool present = !inFront || !m_delegate || m_delegate->shouldPresentNotification(delivered);
    if (present && m_presenter)
        m_presenter(delivered);
    if (m_delegate)
        m_delegate->didDeliverNotification(delivered);
}

QDateTime ZRUserNotificationCenter::nextDeliveryAfter(const QDateTime &date, int repeatMonths, const QDateTime &now)
{
    if (repeatMonths <= 0 || date > now)
        return date;
    // Years 1 to 9999: an interval from a damaged file may reach past them, and no date lies there.
    constexpr qint64 kCalendarMonths = 12 * 9999;
    const qint64 monthsBehind = qint64(now.date().year() - date.date().year()) * 12 + now.date().month() - date.date().month();
    for (qint64 steps = std::max<qint64>(1, monthsBehind / repeatMonths);; ++steps) {
        const qint64 months = steps * repeatMonths;
        const QDateTime next = months > kCalendarMonths ? QDateTime() : date.addMonths(int(months));
        if (!next.isValid() || next > now)
            return next;
    }
}

void ZRUserNotificationCenter::deliverDueNotifications()
{
    // Reminders keep their time of day: taken to another zone, the computer's new zone is the
    // one they come in, from this check on (not from the next hourly tick that follows it).
    zrdate::followLocalZone();
    const QDateTime now = ZRClock::now();
    QList<ZRUserNotification> due;
    bool changed = false;
    for (qsizetype i = 0; i < m_scheduled.size();) {
        ZRUserNotification &n = m_scheduled[i];
        if (n.deliveryDate > now) {
            // A series moved on by a clock that ran ahead comes back to its next date by the
            // clock set right; one just given is not given again after a small step back.
            if (n.deliveryRepeatMonths > 0) {
                const QDateTime next = nextDeliveryAfter(n.seriesStart, n.deliveryRepeatMonths, now);
                const QDateTime afterNext = next.isValid() ? nextDeliveryAfter(n.seriesStart, n.deliveryRepeatMonths, next) : QDateTime();
                if (afterNext.isValid() && afterNext < n.deliveryDate) {
                    n.deliveryDate = next;
                    changed = true;
                }
            }
            ++i;
            continue;
        }
        due.append(n);
        changed = true;
        // From the series' first date, so a series begun on the 31st keeps its day; a series
        // with no date left in the calendar ends as a one-time reminder does.
        const QDateTime next = n.deliveryRepeatMonths > 0
            ? nextDeliveryAfter(n.seriesStart, n.deliveryRepeatMonths, now)
            : QDateTime();
        if (next.isValid()) {
            n.deliveryDate = next;
            ++i;
        } else {
            m_scheduled.removeAt(i);
        }
    }
    if (changed) {
        store();
        armTimer();
    }
    for (const ZRUserNotification &n : due)
        deliverNotification(n);
}

void ZRUserNotificationCenter::onActionInvoked(uint id, const QString &actionKey)
{
    Q_UNUSED(actionKey);
    const auto it = shownIds().constFind(id);
    if (it != shownIds().constEnd())
        activated(*it);
}

void ZRUserNotificationCenter::onNotificationClosed(uint id, uint reason)
{
    Q_UNUSED(reason);
    // No click comes for a closed notification, and the service may give its id to another.
    shownIds().remove(id);
}

void ZRUserNotificationCenter::activated(const ZRUserNotification &notification)
{
    if (m_delegate)
        m_delegate->didActivateNotification(notification);
}

void ZRUserNotificationCenter::presentOnDesktop(const ZRUserNotification &notification)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // A service that reads markup in the body (most do) would take a name's "&" or "<" for it
    // ("Tom & Jerry", "<3 Mum"): the body is escaped for such a one, so the names show as written.
    const QDBusMessage ask = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
    auto *asked = new QDBusPendingCallWatcher(bus.asyncCall(ask));
    QObject::connect(asked, &QDBusPendingCallWatcher::finished, asked, [notification](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<QStringList> capabilities = *w;
        notify(notification, !capabilities.isError() && capabilities.value().contains(QStringLiteral("body-markup")));
        w->deleteLater();
    });
}

void ZRUserNotificationCenter::notify(const ZRUserNotification &notification, bool markupInBody)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    QString body = notification.subtitle;
    if (!notification.informativeText.isEmpty())
        body += (body.isEmpty() ? QString() : QStringLiteral("\n")) + notification.informativeText;
    if (markupInBody)
        body = body.toHtmlEscaped();
    QVariantMap hints;
    if (!notification.soundName.isEmpty())
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    const QStringList actions = notification.showsButtons
        ? QStringList{QStringLiteral("default"), zrText("Show")}
        : QStringList{QStringLiteral("default"), QString()};
    call << QCoreApplication::applicationName() << uint(0) << QString() << notification.title << body
         << actions << hints << int(-1);
    // Asynchronous, so a missing or slow service never holds up the program.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [notification](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<uint> reply = *w;
        if (!reply.isError())
            shownIds().insert(reply.value(), notification);
        w->deleteLater();
    });
}
