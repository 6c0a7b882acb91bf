#include "ZRPlatformServices.h"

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
