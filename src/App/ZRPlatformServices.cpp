#include "App/ZRPlatformServices.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDebug>

void ZRCrashReporter::startUsage()
{
    if (!m_metricsDisabled)
        m_usageRunning = true;
}

void ZRCrashReporter::stopUsage()
{
    m_usageRunning = false;
}

void ZRSoftwareUpdater::checkForUpdatesInBackground()
{
    ++m_backgroundChecks;
    qInfo("Update check skipped: no update service on this system.");
}

void ZRPlatform::showServiceSwitchesInert(QAbstractButton *notifyOnUpdates, QAbstractButton *collectData)
{
    auto inert = [](QAbstractButton *button, const char *why) {
        if (!button)
            return;
        button->setChecked(false);
        button->setEnabled(false);
        button->setToolTip(QCoreApplication::translate("zrpromac", why));
    };
    inert(notifyOnUpdates, "Kavlo checks for no updates: new versions come with your system's software updates.");
    inert(collectData, "Kavlo sends no usage data and nothing else: it makes no network calls but its sync with the phone app on your local network.");
}
