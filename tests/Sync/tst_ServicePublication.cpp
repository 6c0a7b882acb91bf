// DNS-SD publication of the sync service through Avahi. The daemon test needs an Avahi daemon that
// serves loopback only: start one with `/work/shared/tools/mdns-loopback start`.

#include "Model/ZRData.h"
#include "Sync/QVBonjourServer.h"
#include "TestSupport.h"
#include "TestWait.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

bool avahiDaemonRuns()
{
    if (QStandardPaths::findExecutable(QStringLiteral("avahi-daemon")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("avahi-browse")).isEmpty())
        return false;
    QProcess check;
    check.start(QStringLiteral("avahi-daemon"), {QStringLiteral("--check")});
    return check.waitForFinished(5000) && check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0;
}

// avahi-browse escapes dots and other characters in names as \DDD.
QString unescaped(QString name)
{
    static const QRegularExpression escape(QStringLiteral("\\\\(\\d{3})"));
    QRegularExpressionMatch match;
    while ((match = escape.match(name)).hasMatch())
        name.replace(match.capturedStart(), match.capturedLength(), QChar(match.captured(1).toInt()));
    return name;
}

// The fields of the first line of `avahi-browse -rp` that tells the service `name` resolved on lo
// with a port that `wanted` takes ("=;lo;IPv4;name;type;domain;host;address;port;txt"), read as the lines come. Not
// `-t`, which waits until every service of the type is resolved, and another Kavlo's service
// that goes away meanwhile holds it up for many seconds. A browser that has not told it in three
// seconds is replaced by a new one (the daemon may have held an older service of that name when
// the browser asked).
QStringList resolvedOnLo(const QString &name, const std::function<bool(int)> &wanted, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QStringList found;
    while (found.isEmpty() && !deadline.hasExpired()) {
        QProcess process;
        process.start(QStringLiteral("avahi-browse"), {QStringLiteral("-rp"), QStringLiteral("_dx_collection_kavlo._tcp")});
        const QDeadlineTimer attempt(std::min<qint64>(3000, deadline.remainingTime()));
        while (found.isEmpty() && !attempt.hasExpired()
               && (process.canReadLine() || process.waitForReadyRead(int(attempt.remainingTime())))) {
            while (found.isEmpty() && process.canReadLine()) {
                const QStringList fields = QString::fromUtf8(process.readLine()).trimmed().split(QLatin1Char(';'));
                if (fields.size() >= 9 && fields[0] == QLatin1String("=") && fields[1] == QLatin1String("lo")
                    && unescaped(fields[3]) == name && wanted(fields[8].toInt()))
                    found = fields;
            }
        }
        process.kill();
        process.waitForFinished(5000);
    }
    return found;
}

// One `avahi-browse -p` for our type that runs from before the publication to the end of the test
// and tells each change as it comes: "+;lo;IPv4;name;type;domain" found, "-;…" gone. Waiting for its
// news replaces asking the daemon again and again (each `avahi-browse -t` takes a second).
class ServiceWatch
{
public:
    ServiceWatch()
    {
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] {
            while (m_process.canReadLine())
                m_lines.append(QString::fromUtf8(m_process.readLine()).trimmed().split(QLatin1Char(';')));
        });
        m_process.start(QStringLiteral("avahi-browse"), {QStringLiteral("-p"), QStringLiteral("_dx_collection_kavlo._tcp")});
    }
    ~ServiceWatch()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    ServiceWatch(const ServiceWatch &) = delete;
    ServiceWatch &operator=(const ServiceWatch &) = delete;

    bool started() { return m_process.waitForStarted(5000); }
    // How many lines came so far: a mark for gone().
    qsizetype mark() const { return m_lines.size(); }

    // Where (interface and protocol) the service `name` was found and not yet gone by line `end`.
    QStringList foundAt(const QString &name, qsizetype end) const
    {
        QStringList places;
        for (qsizetype i = 0; i < std::min(end, m_lines.size()); ++i) {
            const QStringList &fields = m_lines[i];
            if (fields.size() < 6 || unescaped(fields[3]) != name)
                continue;
            const QString place = fields[1] + QLatin1Char(';') + fields[2];
            if (fields[0] == QLatin1String("+") && !places.contains(place))
                places.append(place);
            else if (fields[0] == QLatin1String("-"))
                places.removeAll(place);
        }
        return places;
    }
    // Every place where `name` was found by line `since` has told it gone after it.
    bool gone(const QString &name, qsizetype since) const
    {
        const QStringList before = foundAt(name, since);
        for (const QString &place : before) {
            const bool told = std::any_of(m_lines.begin() + since, m_lines.end(), [&](const QStringList &fields) {
                return fields.size() >= 6 && fields[0] == QLatin1String("-")
                       && fields[1] + QLatin1Char(';') + fields[2] == place && unescaped(fields[3]) == name;
            });
            if (!told)
                return false;
        }
        return true;
    }

private:
    QProcess m_process;
    QList<QStringList> m_lines;
};

} // namespace

class tst_ServicePublication : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    std::unique_ptr<ZRData> m_store;

    QString lastLineWith(const QVBonjourServer &server, const QString &text)
    {
        const QStringList lines = server.commLogArray.value_or(QStringList()).filter(text);
        return lines.isEmpty() ? QString() : lines.last();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        QSettings().clear();
        m_store = std::make_unique<ZRData>(m_root.path() + QStringLiteral("/kavlo"));
        QVERIFY(!m_store->getApplicationData().has_value());
    }

    void publishedServiceIsFoundOnLoopback()
    {
        if (!avahiDaemonRuns())
            QSKIP("No Avahi daemon runs: start one on loopback with `/work/shared/tools/mdns-loopback start`.");

        ServiceWatch watch;
        QVERIFY(watch.started());
        QVBonjourServer server(*m_store);
        server.setListenAddress(QHostAddress::LocalHost);
        server.startBroadCasting();
        KAVLO_TRY_VERIFY_WITH_TIMEOUT(!lastLineWith(server, QStringLiteral("Bonjour Service Published")).isEmpty(), 15000);
        const QString published = lastLineWith(server, QStringLiteral("Bonjour Service Published"));
        static const QRegularExpression form(QStringLiteral(
            "^Bonjour Service Published: domain\\(local\\.\\) type\\(_dx_collection_kavlo\\._tcp\\.\\) "
            "name\\((.+)\\) port\\((\\d+)\\)\\n$"));
        const QRegularExpressionMatch match = form.match(published);
        QVERIFY2(match.hasMatch(), qPrintable(published));
        const QString name = match.captured(1);
        QCOMPARE(match.captured(2).toInt(), int(server.serverPort()));

        // A busy daemon may tell of the service before it has resolved it: wait for the resolution.
        const int port = server.serverPort();
        const QStringList found = resolvedOnLo(name, [port](int resolved) { return resolved == port; }, 10000);
        QVERIFY2(!found.isEmpty(), "the service was not found on lo");
        QCOMPARE(found[4], QStringLiteral("_dx_collection_kavlo._tcp"));
        QCOMPARE(found[5], QStringLiteral("local"));

        // The address found leads to the server: it sends the packet length at once.
        // The test plays a phone on this computer.
        QSettings().setValue(QVBonjourServer::kTrustLoopbackKey, true);
        // The daemon resolves this host on lo to 127.0.0.1 or to ::1, whichever answers first; the
        // server listens on 127.0.0.1, so a loopback answer of the other family is taken as it.
        QHostAddress address(found[7]);
        QVERIFY2(address.isLoopback(), qPrintable(found[7]));
        if (address.protocol() != QAbstractSocket::IPv4Protocol)
            address = QHostAddress(QHostAddress::LocalHost);
        QTcpSocket phone;
        phone.connectToHost(address, quint16(found[8].toInt()));
        KAVLO_TRY_VERIFY_WITH_TIMEOUT(phone.bytesAvailable() >= 8, 15000);
        phone.abort();

        // The watch has seen it too, so it can tell when it goes.
        KAVLO_TRY_VERIFY_WITH_TIMEOUT(!watch.foundAt(name, watch.mark()).filter(QRegularExpression(QStringLiteral("^lo;"))).isEmpty(),
                                 10000);

        const qsizetype stopped = watch.mark();
        server.stopBroadcasting();
        QVERIFY(!lastLineWith(server, QStringLiteral("Service stopped")).isEmpty());
        // The daemon tells it gone wherever it had found it. Another Kavlo on this computer may
        // take the freed name at once, and then the name is never told gone: only this server's
        // port counts, so the name resolved to another port is gone too (asked after a while, as
        // asking holds up the news).
        QElapsedTimer sinceStopped;
        sinceStopped.start();
        const auto gone = [&] {
            return watch.gone(name, stopped)
                   || (sinceStopped.elapsed() > 3000
                       && !resolvedOnLo(name, [port](int resolved) { return resolved != port; }, 1000).isEmpty());
        };
        // A busy daemon takes its time to forget a withdrawn service.
        QVERIFY2(kavlo::test::waitUntil(gone, 40000), "the withdrawn service was still found");
    }
};

KAVLO_TEST_GUILESS_MAIN(tst_ServicePublication)
#include "tst_ServicePublication.moc"
