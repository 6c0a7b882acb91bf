#pragma once
// The crash-report client and the software updater without a service behind them. There is
// no crash-report or update service here: both keep their settings and switches so that the
// settings screen and start-up can steer them, and neither makes a network call.

#include <QString>
#include <QUrl>

class QAbstractButton;
class QHBoxLayout;
class QToolButton;
class QWidget;

class ZRCrashReporter
{
public:
    // User-defaults key of the "usage data off" switch (absent = NO).
    static inline const QString kMetricsOffKey = QStringLiteral("disableUsageMetrics");
    // User-defaults key of the client's application identifier.
    static inline const QString kAppIdentifierKey = QStringLiteral("crashReporterAppIdentifier");

    enum class RequiredField { Never, Optional, Required };

    QString appIdentifier;
    int logLevel = 0;
    bool askUserDetails = true;
    RequiredField userNameField = RequiredField::Optional;
    RequiredField userEmailField = RequiredField::Optional;
    bool alertOnFeedbackMessage = false;

    void start() { m_started = true; }
    bool isStarted() const { return m_started; }

    void setMetricsDisabled(bool disabled) { m_metricsDisabled = disabled; }
    bool metricsDisabled() const { return m_metricsDisabled; }

    // Usage-time metering while the application is active.
    void startUsage();
    void stopUsage();
    bool isMeteringUsage() const { return m_usageRunning; }

    // The log text the client would attach to a crash report.
    static QString logAttachment() { return QStringLiteral("Example log attachment"); }

private:
    bool m_started = false;
    bool m_metricsDisabled = false;
    bool m_usageRunning = false;
};

class ZRSoftwareUpdater
{
public:
    // User-defaults key of the update feed address.
    static inline const QString kFeedURLKey = QStringLiteral("SUFeedURL");

    QUrl feedURL;
    bool sendsSystemProfile = false;
    bool automaticallyChecksForUpdates = true;

    // Logs that no update service exists here; nothing leaves the machine.
    void checkForUpdatesInBackground();
    int backgroundChecksRequested() const { return m_backgroundChecks; }

private:
    int m_backgroundChecks = 0;
};

namespace ZRPlatform {

// Linux has no Applications folder, so the updater's background check at start-up never runs.
inline bool runsFromApplicationsFolder() { return false; }

// The update and usage-data switches of the welcome sheet and the settings: off and disabled, with
// a tooltip saying why, as nothing checks for updates or sends anything. Their settings keys stay.
void showServiceSwitchesInert(QAbstractButton *notifyOnUpdates, QAbstractButton *collectData);

// The "?" beside the usage-data switch, which shows what would be sent.
QToolButton *makeUsageHelpButton(QWidget *parent);

// The usage-data switch followed by its help button, both kept to their width.
QHBoxLayout *usageDataRow(QAbstractButton *collectData, QToolButton *helpButton);

} // namespace ZRPlatform
