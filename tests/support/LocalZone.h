#pragma once
// Runs a test in a given local time zone and restores the old one afterwards, so rules that
// depend on today are checked on both sides of the Atlantic, DST changes included.

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cctype>
#include <ctime>
#include <string>

namespace kavlo::test {

// Two zones whose daylight-saving changes fall on different March and autumn days.
inline constexpr const char *kTestZones[] = {"Europe/Berlin", "America/New_York"};

// A null zone leaves TZ unset: the system's own zone.
class LocalZone
{
public:
    explicit LocalZone(const char *zone)
        : m_hadZone(qEnvironmentVariableIsSet("TZ")), m_oldZone(qgetenv("TZ"))
    {
        if (zone)
            qputenv("TZ", zone);
        else
            qunsetenv("TZ");
        tzset();
    }
    ~LocalZone()
    {
        if (m_hadZone)
            qputenv("TZ", m_oldZone);
        else
            qunsetenv("TZ");
        tzset();
    }
    LocalZone(const LocalZone &) = delete;
    LocalZone &operator=(const LocalZone &) = delete;

private:
    bool m_hadZone;
    QByteArray m_oldZone;
};

// A stand-in for /etc/localtime that a test points at one zone and then at another, as when a
// laptop is taken abroad: hand its path to zrdate::keepLocalZoneLoaded, with TZ unset.
class SystemZoneFile
{
public:
    // Points the file at `zone` (a name under /usr/share/zoneinfo); false when it could not.
    bool pointTo(const char *zone)
    {
        QFile::remove(m_path);
        return m_dir.isValid() && QFile::link(QStringLiteral("/usr/share/zoneinfo/") + QLatin1String(zone), m_path);
    }
    const QString &path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path = m_dir.path() + QStringLiteral("/localtime");
};

// A local wall-clock moment in the zone in force when it is called.
inline QDateTime localAt(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
}

// A test name part made from a zone name ("Europe/Berlin" -> "Europe_Berlin").
inline std::string zoneTestName(const char *zone)
{
    std::string name(zone);
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

} // namespace kavlo::test
