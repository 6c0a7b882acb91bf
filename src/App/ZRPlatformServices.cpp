/*
 * Keeps usage reporting and update checks as plain state in memory, with nothing sent or fetched
 * here, and builds the matching preference controls, whose switches are shown off and disabled.
 */
#include "App/ZRPlatformServices.h"

#include "Model/ZRText.h"
#include "Views/ZRAccessibleNames.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QToolButton>

void ZRCrashReporter::startUsage()
{
    // With metrics disabled the call leaves m_usageRunning as it was; clearing it is up to
    // stopUsage.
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
        // Unchecking a checked button emits toggled, so a slot connected before this call still
        // runs.
        button->setChecked(false);
        button->setEnabled(false);
        button->setToolTip(zrText(why));
    };
    inert(notifyOnUpdates, "Kavlo checks for no updates: new versions come with your system's software updates.");
    inert(collectData, "Kavlo sends no usage data and nothing else: it makes no network calls but its sync with the phone app on your local network.");
}

QToolButton *ZRPlatform::makeUsageHelpButton(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("collectDataHelpButton"));
    button->setText(QStringLiteral("?"));
    button->setToolTip(zrText("What is sent?"));
    zraccess::nameAfterToolTip(button);
    return button;
}

QHBoxLayout *ZRPlatform::usageDataRow(QAbstractButton *collectData, QToolButton *helpButton)
{
    // Made without a parent, so the caller has to add it to a layout or set it on a widget, which
    // then owns it.
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(collectData);
    row->addWidget(helpButton);
    row->addStretch(1);
    return row;
}
