#pragma once
// The running shell for a test: a data folder of its own, the store on it, and the delegate
// launched on that store the way the program starts it.

#include "AppDelegate.h"
#include "ZRData.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Waits until the launch's load of the data file has been put in place.
inline bool waitForDataLoad(const AppDelegate &delegate, int timeoutMs = 60000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (delegate.isLoadingData() && !deadline.hasExpired())
        QTest::qWait(5);
    return !delegate.isLoadingData();
}

class ShellFixture
{
protected:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ZRData> m_store;
    std::unique_ptr<AppDelegate> m_delegate;

    // A new, empty data folder and a store on it; nothing is read yet.
    void makeStore()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<ZRData>(m_dir->path() + QStringLiteral("/kavlo"));
    }

    // A delegate running afresh on the store (a running one goes first).
    AppDelegate &launch()
    {
        m_delegate.reset();
        m_delegate = std::make_unique<AppDelegate>(*m_store);
        m_delegate->applicationWillFinishLaunching();
        m_delegate->applicationDidFinishLaunching();
        waitForDataLoad(*m_delegate);
        return *m_delegate;
    }
};
