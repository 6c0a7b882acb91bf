#pragma once
// The Items screen shown on the shared store, made on first use and made again "after a restart";
// and the picture documents of its document list.

#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "Model/ZRDateUtilities.h"
#include "ScreenFixture.h"
#include "TestWait.h"
#include "ViewControllers/Inventory/InventoryViewController.h"
#include "ViewControllers/Inventory/ZRDocumentPanelView.h"
#include "ViewControllers/Inventory/ZRItemDetailsView.h"
#include "ViewControllers/Inventory/ZRItemTabsView.h"
#include "Views/HoverTableView.h"
#include "Views/ZRThumbnailCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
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
            if (!kavlo::test::showExposed(*m_screen, QSize(1100, 700)))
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
// 2024 at 9:00, and a 1280×820 Items screen over it with that item selected. A test class opens
// it from initTestCase and closes it from cleanupTestCase.
class OneItemScreenFixture
{
protected:
    std::unique_ptr<InventoryViewController> m_screen;
    QV_InventoryItemPtr m_item;

    ZRItemTabsView *tabs() const { return m_screen->itemDetails->tabs; }

    void openOnOneItem(const QString &name, const QString &desc)
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ZRClock::setNow(zrdate::dateWithYear(2024, 6, 15, 9, 0));
        QSettings().clear();
        ZRData &store = ZRData::shared();
        store.appData = std::make_shared<ZRM_Model>();
        store.appData->assetscat.makePresent();
        QDir().mkpath(store.dataFolder());
        m_item = store.insertNewAssetCategory(name, desc);
        QVERIFY(!store.saveData(false));

        m_screen = std::make_unique<InventoryViewController>(store);
        QVERIFY(kavlo::test::showExposed(*m_screen, QSize(1280, 820)));
        KAVLO_TRY_COMPARE(m_screen->selectedInventoryItem, m_item);
    }

    // No thumbnail left being written, the real clock back.
    void closeScreen()
    {
        m_screen.reset();
        ZRThumbnailCache::shared().waitForDone();
        ZRClock::reset();
    }
};

// A picture document of `item` named `name`, stored as the document list stores one: the picture
// in the data folder as <ID>.<extension> and its 229×172 thumbnail beside it.
inline ZRM_InventoryDocumentPtr addPictureDocument(ZRData &store, const QV_InventoryItemPtr &item, const QString &name,
                                                   const QString &extension, const QImage &picture)
{
    auto document = store.insertNewInventoryDocument(name, QString(), QString(), QString(), ZRClock::now());
    document->itemID = item->ID;
    document->type = 0;
    document->path = store.dataFolder() + QLatin1Char('/') + document->ID + QLatin1Char('.') + extension;
    document->thumbnail = store.dataFolder() + QLatin1Char('/') + document->ID + QStringLiteral("_t.jpg");
    picture.save(document->path);
    picture.scaled(229, 172).save(document->thumbnail);
    return document;
}

// Selects `document`'s row alone in the screen's document list, as read anew, and waits for its
// preview, which is read on a worker; false when the list does not hold it.
[[nodiscard]] inline bool selectDocumentRow(InventoryViewController &screen, const ZRM_InventoryDocumentPtr &document)
{
    ZRItemTabsView *tabs = screen.itemDetails->tabs;
    tabs->reloadDocuments();
    const int row = int(tabs->rows().documentIncSearchResultArray().indexOf(document));
    if (row < 0)
        return false;
    screen.documentListTable->selectRowAlone(row);
    QCoreApplication::processEvents();
    return kavlo::test::waitUntil([tabs] { return !tabs->documentPanel->isReadingPreview(); });
}
