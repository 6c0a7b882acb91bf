#pragma once
// The Items screen shown on the shared store, made on first use and made again "after a restart".

#include "Model/ZRData.h"
#include "ViewControllers/Inventory/InventoryViewController.h"

#include <QCoreApplication>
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
