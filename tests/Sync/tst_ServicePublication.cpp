// DNS-SD publication of the sync service through Avahi. The daemon test needs an Avahi daemon that
// serves loopback only: start one with `/work/shared/tools/mdns-loopback start`.

#include "Model/ZRData.h"
#include "Sync/QVBonjourServer.h"
#include "TestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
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

// Lines of `avahi-browse -rpt` for our type: "=;lo;IPv4;name;type;domain;host;address;port;txt".
QList<QStringList> browse(bool resolve)
{
    QProcess process;
    QStringList arguments = {resolve ? QStringLiteral("-rpt") : QStringLiteral("-pt"),
                             QStringLiteral("_dx_collection_kavlo._tcp")};
    process.start(QStringLiteral("avahi-browse"), arguments);
    if (!process.waitForFinished(15000))
        return {};
    QList<QStringList> lines;
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (!line.isEmpty())
            lines.append(line.split(QLatin1Char(';')));
    return lines;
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
        QTRY_VERIFY_WITH_TIMEOUT(!lastLineWith(server, QStringLiteral("Bonjour Service Published")).isEmpty(), 15000);
        const QString published = lastLineWith(server, QStringLiteral("Bonjour Service Published"));
        static const QRegularExpression form(QStringLiteral(
            "^Bonjour Service Published: domain\\(local\\.\\) type\\(_dx_collection_kavlo\\._tcp\\.\\) "
            "name\\((.+)\\) port\\((\\d+)\\)\\n$"));
        const QRegularExpressionMatch match = form.match(published);
        QVERIFY2(match.hasMatch(), qPrintable(published));
        const QString name = match.captured(1);
        QCOMPARE(match.captured(2).toInt(), int(server.serverPort()));

        // A busy daemon may answer the first browse before it has resolved the service: ask again.
        const auto resolvedOnLo = [&] {
            for (const QStringList &fields : browse(true)) {
                if (fields.size() >= 9 && fields[0] == QLatin1String("=") && fields[1] == QLatin1String("lo")
                    && unescaped(fields[3]) == name && fields[8].toInt() == server.serverPort())
                    return fields;
            }
            return QStringList();
        };
        QStringList found;
        QVERIFY2(QTest::qWaitFor([&] { return !(found = resolvedOnLo()).isEmpty(); }, 10000),
                 "the service was not found on lo");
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
        QTRY_VERIFY_WITH_TIMEOUT(phone.bytesAvailable() >= 8, 15000);
        phone.abort();

        // The watch has seen it too, so it can tell when it goes.
        QTRY_VERIFY_WITH_TIMEOUT(!watch.foundAt(name, watch.mark()).filter(QRegularExpression(QStringLiteral("^lo;"))).isEmpty(),
                                 10000);

        const qsizetype stopped = watch.mark();
        server.stopBroadcasting();
        QVERIFY(!lastLineWith(server, QStringLiteral("Service stopped")).isEmpty());
        // Another Kavlo on this computer may take the freed name later: what counts is that the
        // daemon told this service gone wherever it had found it.
        QTRY_VERIFY_WITH_TIMEOUT(watch.gone(name, stopped), 40000); // a busy daemon takes its time to forget it
    }
};

KAVLO_TEST_GUILESS_MAIN(tst_ServicePublication)
#include "tst_ServicePublication.moc"
