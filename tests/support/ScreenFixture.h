#pragma once
// What screen tests set up alike: a store of the test's own over a fresh data folder, the screen
// under test shown in a window of its own, and the texts its lists show.

#include "Model/ZRData.h"
#include "Model/ZRMainThread.h"
#include "TestSupport.h"
#include "Views/ZRViewBasedTableView.h"

#include <QAbstractItemView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <utility>

namespace kavlo::test {

// `store` becomes a new store over `folder`, loaded (a new folder gives an empty data set);
// false when loading failed.
inline bool openStore(std::unique_ptr<ZRData> &store, const QString &folder)
{
    store = std::make_unique<ZRData>(folder);
    return !store->getApplicationData().has_value();
}

// Ends `store` (or what holds it) as the program does at quit: a save still running behind a
// progress overlay calls back into the store, so it finishes first.
template<class Store>
void closeStore(std::unique_ptr<Store> &store)
{
    zrthread::finishWorkers(30000);
    zrthread::resumeAnsweringWorkers();
    store.reset();
}

// The data set as the data file in `folder` holds it now; none when it cannot be read.
inline ZRM_ModelPtr rereadStore(const QString &folder)
{
    ZRData again(folder);
    if (again.getApplicationData().has_value())
        return nullptr;
    return again.appData;
}

// Gives `screen` `size`, shows it and waits until it is exposed; false when it never was.
inline bool showExposed(QWidget &screen, const QSize &size)
{
    screen.resize(size);
    screen.show();
    return QTest::qWaitForWindowExposed(&screen);
}

// A new Screen made from `args`, at `size`, shown and exposed; null when it never showed.
template<class Screen, class... Args>
std::unique_ptr<Screen> shownScreen(const QSize &size, Args &&...args)
{
    auto screen = std::make_unique<Screen>(std::forward<Args>(args)...);
    if (!showExposed(*screen, size))
        return nullptr;
    return screen;
}

// A left click on `control`, as on a button.
inline void press(QWidget *control)
{
    QTest::mouseClick(control, Qt::LeftButton);
}

// Scrolls `table` to its row `row` and clicks `x` points into it (the left of the cell, where no
// control takes the click).
inline void clickRow(QAbstractItemView *table, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int x = 40)
{
    const QModelIndex index = table->model()->index(row, 0);
    table->scrollTo(index);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, QPoint(x, table->visualRect(index).center().y()));
}

// The text of the label named `field` in the first cell of `table`'s row `row`; "<none>" for a
// row without one.
inline QString cellText(ZRViewBasedTableView *table, int row, const char *field = "nameField")
{
    QWidget *cell = table->viewAtColumn(0, row, true);
    auto *label = cell ? cell->findChild<QLabel *>(QLatin1String(field)) : nullptr;
    return label ? label->text() : QStringLiteral("<none>");
}

// The texts of `field` in `table`'s rows, top down.
inline QStringList rowTexts(ZRViewBasedTableView *table, const char *field = "nameField")
{
    QStringList texts;
    for (int row = 0; row < table->numberOfRows(); ++row)
        texts << cellText(table, row, field);
    return texts;
}

// The base of a screen test: a temporary folder for its data folders and the store it works on.
class ScreenTest : public QObject
{
protected:
    ZRData &store() { return *m_store; }

    // The data file the store last wrote, as JSON; empty when there is none.
    QJsonObject savedFile() const
    {
        return QJsonDocument::fromJson(kavlo::test::fileBytes(m_store->dataFilePath())).object();
    }

    QTemporaryDir m_root;
    std::unique_ptr<ZRData> m_store;
};

} // namespace kavlo::test
