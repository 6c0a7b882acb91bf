#pragma once
// The set-up the tests of the organiser screens share (rooms, collections, locations, contacts,
// tags, packing lists): an empty data set in a temporary folder with its lists present, one
// screen of the master-detail frame shown at a fixed size, and the helpers that read and click
// its two lists. `Screen` is the type the test keeps; show<S>() makes any screen of that kind.
//
// A test class calls setUpStore() from its init() and tearDownScreen() from its cleanup().

#include "Model/ZRData.h"
#include "TestSupport.h"
#include "ViewControllers/Inventory/ZRItemTableView.h"
#include "ViewControllers/Organisers/ZROrganiserVC.h"
#include "Views/HoverTableView.h"
#include "Views/KWTConfirmPopoverVC.h"
#include "Views/KWTPopover.h"
#include "Views/ZRThumbnailCache.h"
#include "Views/ZRViewBasedTableView.h"

#include <QLabel>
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
        m_data = std::make_unique<ZRData>(m_folder->path() + QStringLiteral("/kavlo"));
        QVERIFY(!m_data->getApplicationData().has_value());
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
        m_data.reset();
        m_folder.reset();
        ZRThumbnailCache::shared().waitForDone();
        QTRY_VERIFY(kavlo::test::noPopoverShown());
    }

    // Makes the screen, lets `configure` set its switches as its creator would, and shows it.
    template<class S = Screen>
    S &show(const std::type_identity_t<std::function<void(S &)>> &configure = nullptr)
    {
        auto *screen = new S(data());
        m_screen.reset(screen);
        if (configure)
            configure(*screen);
        screen->resize(1100, 640);
        screen->show();
        if (!QTest::qWaitForWindowExposed(screen))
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

    static QString cellText(ZRViewBasedTableView *table, int row, const char *field = "nameField")
    {
        QWidget *cell = table->viewAtColumn(0, row, true);
        auto *label = cell ? cell->findChild<QLabel *>(QLatin1String(field)) : nullptr;
        return label ? label->text() : QStringLiteral("<none>");
    }

    static QStringList rowsOf(ZRViewBasedTableView *table, const char *field = "nameField")
    {
        QStringList texts;
        for (int row = 0; row < table->numberOfRows(); ++row)
            texts << cellText(table, row, field);
        return texts;
    }

    QStringList shownNames() { return rowsOf(m_screen->mainTableView); }
    QStringList shownItems() { return rowsOf(m_screen->itemsTableView); }

    // Clicks `x` points into the row (the left of the cell, where no control takes the click).
    static void clickRow(ZRViewBasedTableView *table, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                         int x = 40)
    {
        table->scrollTo(table->model()->index(row, 0));
        const QRect rect = table->visualRect(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, QPoint(x, rect.center().y()));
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
        return qobject_cast<KWTConfirmPopoverVC *>(m_screen->askDeletePopover()->contentViewController());
    }

    // The content of the record editor's popover, when one is kept.
    template<class Editor>
    Editor *recordEditorOf() const
    {
        return m_screen->editObjectPopover() ? qobject_cast<Editor *>(m_screen->editObjectPopover()->contentViewController())
                                             : nullptr;
    }

    // The data set as the data file holds it now; none when it cannot be read.
    ZRM_ModelPtr reread()
    {
        ZRData again(data().dataFolder());
        if (again.getApplicationData().has_value())
            return nullptr;
        return again.appData;
    }
};
