#pragma once
// The running shell for a test: a data folder of its own, the store on it, and the delegate
// (AppDelegate, or a test's subclass of it) launched on that store the way the program starts it.

#include "App/AppDelegate.h"
#include "App/ZRKeychain.h"
#include "App/ZRLockPasswords.h"
#include "App/ZRMainWindow.h"
#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "Model/ZRMainThread.h"
#include "ScreenFixture.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "Views/ZRImageButton.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <functional>
#include <memory>

// Waits until the launch's load of the data file has been put in place.
inline bool waitForDataLoad(const AppDelegate &delegate, int timeoutMs = 60000)
{
    return kavlo::test::waitUntil([&delegate] { return !delegate.isLoadingData(); }, timeoutMs);
}

template <class Delegate>
class BasicShellFixture
{
protected:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ZRData> m_store;
    std::unique_ptr<Delegate> m_delegate;

    using Prepare = std::function<void(Delegate &)>;

    // Where each test starts: no settings, the onboarding sheet already dismissed, the lock's
    // keychain in memory (returned, to look into), and a new store.
    ZRMemoryKeychain &resetShell()
    {
        QSettings().clear();
        QSettings().setValue(AppDelegate::kHideOnboardingKey, true);
        auto keychain = std::make_unique<ZRMemoryKeychain>();
        ZRMemoryKeychain &inMemory = *keychain;
        ZRLockPasswords::setKeychain(std::move(keychain));
        makeStore();
        return inMemory;
    }

    // The same, with the program's clock held at `now` until dropShell.
    ZRMemoryKeychain &resetShellAt(const QDateTime &now)
    {
        ZRClock::setNow(now);
        return resetShell();
    }

    // A new, empty data folder and a store on it; nothing is read yet.
    void makeStore()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        replaceStore(std::make_unique<ZRData>(m_dir->path() + QStringLiteral("/kavlo")));
    }

    // `store` in place of the fixture's. A save the test did not wait for may still hold the old
    // store's locks on a worker (its file can be written before the worker lets go): it ends first.
    void replaceStore(std::unique_ptr<ZRData> store)
    {
        if (!kavlo::test::waitUntil([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }))
            qWarning("Background work still ran when the store went");
        m_store = std::move(store);
    }

    // A delegate running afresh on `store` (a running one goes first). `prepare` gets it made and
    // not launched yet.
    Delegate &launch(ZRData &store, const Prepare &prepare = {})
    {
        m_delegate.reset();
        // A new run: an earlier shell's quit left the main thread answering no worker.
        zrthread::resumeAnsweringWorkers();
        m_delegate = std::make_unique<Delegate>(store);
        if (prepare)
            prepare(*m_delegate);
        m_delegate->applicationWillFinishLaunching();
        m_delegate->applicationDidFinishLaunching();
        waitForDataLoad(*m_delegate);
        return *m_delegate;
    }

    // The same on the fixture's own store.
    Delegate &launch(const Prepare &prepare = {}) { return launch(*m_store, prepare); }

    // The running window's button of that object name (the sidebar's sections).
    ZRImageButton *sectionButton(const char *name) const
    {
        return m_delegate->window()->template findChild<ZRImageButton *>(QString::fromLatin1(name));
    }

    // Presses the running window's section button of that object name; the screen it shows, when
    // it is a Screen.
    template <class Screen = QWidget>
    Screen *showSection(const char *button)
    {
        kavlo::test::press(sectionButton(button));
        return qobject_cast<Screen *>(m_delegate->currentView());
    }

    // A new data set of one lamp in the attic (ID-ATTIC) in the fixture's store, its data folder
    // made; nothing is saved yet. Returns the lamp.
    QV_InventoryItemPtr startLampInTheAttic()
    {
        ZRData &store = *m_store;
        store.appData = std::make_shared<ZRM_Model>();
        QDir().mkpath(store.dataFolder());
        const QV_InventoryItemPtr lamp = store.insertNewAssetCategory(QStringLiteral("Lamp"), QString());
        auto attic = kavlo::test::named<ZRM_Rooms>(QStringLiteral("ID-ATTIC"), QStringLiteral("Attic"));
        store.appData->rooms << attic;
        lamp->roomID = attic->ID;
        return lamp;
    }

    // The delegate, then the store and its folder; the keychain and the clock are the desktop's again.
    void dropShell()
    {
        m_delegate.reset();
        zrthread::resumeAnsweringWorkers();
        replaceStore(nullptr);
        m_dir.reset();
        ZRLockPasswords::setKeychain(nullptr);
        ZRClock::reset();
    }
};

using ShellFixture = BasicShellFixture<AppDelegate>;
