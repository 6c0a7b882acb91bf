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

        server.stopBroadcasting();
        QVERIFY(!lastLineWith(server, QStringLiteral("Service stopped")).isEmpty());
        // Another Kavlo on this computer may take the freed name: only this server's port counts.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const QStringList &fields : browse(true))
                    if (fields.size() >= 9 && fields[0] == QLatin1String("=") && unescaped(fields[3]) == name
                        && fields[8].toInt() == server.serverPort())
                        return false;
                return true;
            }(),
            40000); // a busy daemon takes its time to forget a withdrawn service
    }
};

KAVLO_TEST_GUILESS_MAIN(tst_ServicePublication)
#include "tst_ServicePublication.moc"
