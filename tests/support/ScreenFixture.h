#pragma once
// What screen tests set up alike: a store of the test's own over a fresh data folder, and the
// screen under test shown in a window of its own.

#include "Model/ZRData.h"
#include "TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QSize>
#include <QString>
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

// A new Screen made from `args`, at `size`, shown and exposed; null when it never showed.
template<class Screen, class... Args>
std::unique_ptr<Screen> shownScreen(const QSize &size, Args &&...args)
{
    auto screen = std::make_unique<Screen>(std::forward<Args>(args)...);
    screen->resize(size);
    screen->show();
    if (!QTest::qWaitForWindowExposed(screen.get()))
        return nullptr;
    return screen;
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
