#pragma once
// The Items screen shown on the shared store, made on first use and made again "after a restart".

#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "Model/ZRDateUtilities.h"
#include "ViewControllers/Inventory/InventoryViewController.h"
#include "Views/ZRThumbnailCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QSettings>
#include <QTest>

#include <memory>

class ItemsScreenFixture
{
protected:
    std::unique_ptr<InventoryViewController> m_screen;

    InventoryViewController &screen()
    {
        if (!m_screen) {
            m_screen = std::make_unique<InventoryViewController>(ZRData::shared());
            m_screen->resize(1100, 700);
            m_screen->show();
            if (!QTest::qWaitForWindowExposed(m_screen.get()))
                qWarning("The screen was not exposed");
            QCoreApplication::processEvents();
        }
        return *m_screen;
    }

    // A new screen over the same data set and settings.
    InventoryViewController &restartScreen()
    {
        m_screen.reset();
        return screen();
    }
};

// For a test case of its own: a fresh data set holding one saved item, US English on 15 June
// 2024 at 9:00, and a 1280×820 Items screen over it with that item selected.
inline void showItemsScreenOnOneItem(std::unique_ptr<InventoryViewController> &screen, QV_InventoryItemPtr &item,
                                     const QString &name, const QString &desc)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ZRClock::setNow(zrdate::dateWithYear(2024, 6, 15, 9, 0));
    QSettings().clear();
    ZRData &store = ZRData::shared();
    store.appData = std::make_shared<ZRM_Model>();
    store.appData->assetscat.makePresent();
    QDir().mkpath(store.dataFolder());
    item = store.insertNewAssetCategory(name, desc);
    QVERIFY(!store.saveData(false));

    screen = std::make_unique<InventoryViewController>(store);
    screen->resize(1280, 820);
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    QTRY_COMPARE(screen->selectedInventoryItem, item);
}

// Its counterpart for cleanupTestCase: no thumbnail left being written, the real clock back.
inline void closeItemsScreen(std::unique_ptr<InventoryViewController> &screen)
{
    screen.reset();
    ZRThumbnailCache::shared().waitForDone();
    ZRClock::reset();
}
