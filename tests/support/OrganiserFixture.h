#pragma once
// The set-up the tests of the organiser screens share (rooms, collections, locations, contacts,
// tags, packing lists): an empty data set in a temporary folder with its lists present, one
// screen of the master-detail frame shown at a fixed size, and the helpers that read and click
// its two lists. `Screen` is the type the test keeps; show<S>() makes any screen of that kind.
//
// A test class calls setUpStore() from its init() and tearDownScreen() from its cleanup().

#include "App/AppDelegate.h"
#include "App/ZRMainWindow.h"
#include "Model/ZRData.h"
#include "Model/ZRNotificationNames.h"
#include "PostRecorder.h"
#include "ScreenFixture.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Inventory/ZRItemTableView.h"
#include "ViewControllers/Organisers/ZROrganiserVC.h"
#include "Views/HoverTableView.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTMessagePopovers.h"
#include "Views/KWTPopover.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRThumbnailCache.h"
#include "Views/ZRViewBasedTableView.h"

#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <type_traits>
#include <memory>

template<class Screen>
class OrganiserFixture
{
protected:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ZRData> m_data;
    std::unique_ptr<Screen> m_screen;

    ZRData &data() { return *m_data; }
    ZRM_Model &model() { return *m_data->appData; }

    // No settings, and a new data set whose record lists are all present and empty.
    void setUpStore()
    {
        QSettings().clear();
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(kavlo::test::openStore(m_data, m_folder->path() + QStringLiteral("/kavlo")));
        ZRM_Model &set = model();
        set.assetscat.makePresent();
        set.documents.makePresent();
        set.loans.makePresent();
        set.tags.makePresent();
        set.contacts.makePresent();
        set.packing.makePresent();
        set.trips.makePresent();
        set.rooms.makePresent();
        set.collections.makePresent();
        set.locationsArray.makePresent();
        set.zrLogArray.makePresent();
    }

    // The screen goes first, as the application would lose it, then the data and the folder;
    // no popover may stay behind.
    void tearDownScreen()
    {
        m_screen.reset();
        kavlo::test::closeStore(m_data);
        m_folder.reset();
        ZRThumbnailCache::shared().waitForDone();
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
    }

    // Makes the screen, lets `configure` set its switches as its creator would, and shows it.
    template<class S = Screen>
    S &show(const std::type_identity_t<std::function<void(S &)>> &configure = nullptr)
    {
        auto *screen = new S(data());
        m_screen.reset(screen);
        if (configure)
            configure(*screen);
        if (!kavlo::test::showExposed(*screen, QSize(1100, 640)))
            qWarning("The screen was not exposed");
        return *screen;
    }

    // An item with no tags and no documents, its ID made from its name.
    QV_InventoryItemPtr addItem(const QString &name)
    {
        auto item = std::make_shared<QV_InventoryItem>();
        item->ID = QStringLiteral("ITEM-") + name.toUpper();
        item->Name = name;
        item->tags = ZRTextList::emptyList();
        item->documentList = ZRTextList::emptyList();
        model().assetscat.append(item);
        return item;
    }

    QStringList shownNames() { return kavlo::test::rowTexts(m_screen->mainTableView); }
    QStringList shownItems() { return kavlo::test::rowTexts(m_screen->itemsTableView); }

    // Clicks `x` points into the row (the left of the cell, where no control takes the click).
    static void clickRow(ZRViewBasedTableView *table, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                         int x = 40)
    {
        kavlo::test::clickRow(table, row, modifiers, x);
    }

    // Selects the master row whose record has the most items, for a screenshot that shows some.
    static void selectRowWithMostItems(ZROrganiserVC *screen, int x = 40)
    {
        int best = 0;
        qsizetype most = -1;
        for (int row = 0; row < screen->mainTableView->numberOfRows(); ++row) {
            clickRow(screen->mainTableView, row, Qt::NoModifier, x);
            if (screen->linkedItems().size() > most) {
                most = screen->linkedItems().size();
                best = row;
            }
        }
        clickRow(screen->mainTableView, best, Qt::NoModifier, x);
    }

    KWTConfirmPopoverVC *question() const
    {
        return kavlo::test::contentOf<KWTConfirmPopoverVC>(m_screen->askDeletePopover());
    }

    // The content of the record editor's popover, when one is kept.
    template<class Editor>
    Editor *recordEditorOf() const
    {
        return kavlo::test::contentOf<Editor>(m_screen->editObjectPopover());
    }

    // Runs `act` while the data file cannot be written (a folder stands where it goes) and checks
    // that the failed save is told in `screen`'s message popover and claims nothing: no
    // "dataReFetched" is posted. A delete is taken back instead: the message says so, and
    // "dataReFetched" shows the record again. Then the data file can be written again.
    void checkFailedSaveIsShown(ZROrganiserVC &screen, const std::function<void()> &act, bool deleteTakenBack = false)
    {
        QDir().mkpath(data().dataFilePath());
        kavlo::test::PostRecorder posted;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The data file could not be saved.*"));
        act();
        KAVLO_TRY_VERIFY(screen.messagePopover() && screen.messagePopover()->isShown());
        auto *alert = qobject_cast<SimpleAlertViewController *>(screen.messagePopover()->contentViewController());
        QVERIFY(alert && !alert->alertCtl->text().isEmpty());
        QVERIFY(kavlo::test::backgroundWorkDone(&screen));
        QCOMPARE(alert->alertCtl->text().endsWith(QStringLiteral(" Nothing was deleted.")), deleteTakenBack);
        QCOMPARE(posted.names().contains(ZRNotification::dataReFetched), deleteTakenBack);
        screen.messagePopover()->close();
        QDir(data().dataFilePath()).removeRecursively();
    }

    // Shows the section of `button` in the launched shell's window (1280 × 800) and selects the
    // record with the most items; the screen, when it is an S with records and items.
    template<class S>
    static S *showSectionWithMostItems(AppDelegate &shell, ZRImageButton *ZRMainWindow::*button, int x = 40)
    {
        ZRMainWindow *window = shell.window();
        window->resize(1280, 800);
        QCoreApplication::processEvents();
        QTest::mouseClick(window->*button, Qt::LeftButton);
        auto *screen = qobject_cast<S *>(shell.currentView());
        auto fail = [](const char *what) -> S * {
            QTest::qFail(what, __FILE__, __LINE__);
            return nullptr;
        };
        if (!screen)
            return fail("the button shows no screen of the kind");
        if (screen->mainTableView->numberOfRows() == 0)
            return fail("the screen lists no records");
        selectRowWithMostItems(screen, x);
        if (screen->linkedItems().isEmpty())
            return fail("no record has items");
        ZRThumbnailCache::shared().waitForDone();
        QCoreApplication::processEvents();
        return screen;
    }

    // The data set as the data file holds it now; none when it cannot be read.
    ZRM_ModelPtr reread() { return kavlo::test::rereadStore(data().dataFolder()); }
};
