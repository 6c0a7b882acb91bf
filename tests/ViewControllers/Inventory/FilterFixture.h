#pragma once
// A small data set for the filter tests (three tags, two locations, two categories, two
// collections, two packing lists), clean settings, and helpers that drive a filter box like a
// user: pop-ups by keyboard, tokens and picker rows by clicks.

#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "PostRecorder.h"
#include "ViewControllers/Inventory/ZRItemFilterBox.h"
#include "Views/GenericSelectionVC.h"
#include "Views/KWTPopover.h"

#include <QAbstractAnimation>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

struct FilterData
{
    QTemporaryDir root;
    ZRData store{root.path() + QStringLiteral("/kavlo")};
    ZRM_TagsPtr red, blue, green;
    ZRMAssetLocationPtr attic, garage;
    ZRM_RoomsPtr kitchen, office;
    ZRM_CollectionsPtr stamps, coins;
    ZRM_PackingListPtr camping, beach;

    FilterData()
    {
        store.getApplicationData();
        // IDs that are parts of one another: a stored "TAGAB" must not mark "TAGA".
        red = store.insertNewTag("Red", "Urgent", "RED");
        red->ID = QStringLiteral("TAGAB");
        blue = store.insertNewTag("Blue", "Calm", "BLUE");
        blue->ID = QStringLiteral("TAGA");
        green = store.insertNewTag("Green", "", "PURPLE");
        green->ID = QStringLiteral("TAGG");
        attic = store.insertNewLocation("Attic", "", "");
        garage = store.insertNewLocation("Garage", "", "");
        kitchen = store.insertNewRoom("Kitchen", "");
        office = store.insertNewRoom("Office", "");
        stamps = store.insertNewCollection("Stamps", "");
        coins = store.insertNewCollection("Coins", "");
        camping = store.insertNewPackingList("Camping", "");
        beach = store.insertNewPackingList("Beach", "");
    }
};

inline void clearSettings()
{
    QSettings settings;
    settings.clear();
    settings.sync();
}

inline void setSetting(const QString &key, const QString &value)
{
    QSettings settings;
    settings.setValue(key, value);
    settings.sync();
}

inline QVariant setting(const QString &key)
{
    return QSettings().value(key);
}

inline QStringList entries(const QComboBox *popup)
{
    QStringList list;
    for (int i = 0; i < popup->count(); ++i)
        list << popup->itemText(i);
    return list;
}

// Chooses the entry `steps` below the current one, one key press at a time, as a user would.
inline void chooseDown(QComboBox *popup, int steps = 1)
{
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(popup, Qt::Key_Down);
}

inline void chooseAll(QComboBox *popup)
{
    QTest::keyClick(popup, Qt::Key_Home);
}

// Runs the box's fades and springs to their ends, as if their time had passed.
inline void finishAnimations(ZRItemFilterBox &box)
{
    for (const char *key : {"fade", "filtersBoxAnimate1", "filtersBoxAnimate2", "itemsTableAnimate1",
                            "itemsTableAnimate2"})
        if (QAbstractAnimation *animation = box.animationForKey(QLatin1String(key)))
            animation->setCurrentTime(animation->totalDuration());
    QCoreApplication::processEvents();
}

inline void clickToken(TKNTokenField *field, int index = 0)
{
    QTest::mouseClick(field, Qt::LeftButton, {}, field->tokenRect(index).center().toPoint());
}

// Ticks the picker's rows named so, in that order, then confirms.
inline void tickAndSelect(GenericSelectionVC *picker, const QStringList &names)
{
    for (const QString &name : names) {
        for (int row = 0; row < picker->shownRecords().size(); ++row) {
            if (picker->shownRecords().at(row)->name != name)
                continue;
            GenericSelCellView *cell = picker->cellAtRow(row);
            QVERIFY(cell);
            QTest::mouseClick(cell->nameField, Qt::LeftButton);
        }
    }
    QTest::mouseClick(picker->selectBtn, Qt::LeftButton);
}

