// Quitting while workers still run: once the application's event loop has ended, the main thread
// waits for them and answers their calls (a save takes its copy of the data set there), but only
// for so long; after that a worker's call is refused at once, never left waiting for a loop that
// no longer runs.

#include "Model/ZRM_OrganiserRecords.h"
#include "Model/ZRMainThread.h"
#include "Model/ZRWriteFailures.h"
#include "StoreFixture.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

namespace {

class QuitWorkersFixture : public StoreFixture
{
protected:
    void TearDown() override
    {
        QThreadPool::globalInstance()->waitForDone(30000);
        zrthread::resumeAnsweringWorkers();
    }

    void addTag(const QString &name)
    {
        auto tag = kavlo::test::named<ZRM_Tags>(QStringLiteral("TAG-") + name, name);
        store->appData->tags.append(tag);
    }

    QStringList tagsInDataFile() const
    {
        QStringList names;
        for (const auto &tag : dataFileObject()[QStringLiteral("tags")].toArray())
            names << tag.toObject()[QStringLiteral("name")].toString();
        return names;
    }
};

} // namespace

// No event loop runs in these tests once the work has started: as after the application's quit.

TEST_F(QuitWorkersFixture, RunningSavesFinishWithTheirChangesWrittenWhileTheLoopNoLongerRuns)
{
    loadFresh();
    addTag(QStringLiteral("First"));
    QFuture<std::optional<QString>> first = QtConcurrent::run([this] { return zrwrite::saveData(*store); });
    addTag(QStringLiteral("Second"));
    QFuture<std::optional<QString>> second = QtConcurrent::run([this] { return zrwrite::saveData(*store); });

    EXPECT_TRUE(zrthread::finishWorkers(60000));
    ASSERT_TRUE(first.isFinished() && second.isFinished());
    EXPECT_FALSE(first.result().has_value()) << first.result()->toStdString();
    EXPECT_FALSE(second.result().has_value()) << second.result()->toStdString();
    EXPECT_EQ(tagsInDataFile(), QStringList({"First", "Second"}));
}

TEST_F(QuitWorkersFixture, EveryCallOfManyWorkersRunsOnceOnTheMainThread)
{
    QThread *mainThread = QThread::currentThread();
    std::atomic<int> onMainThread = 0;
    std::atomic<int> elsewhere = 0;
    std::atomic<int> answered = 0;
    for (int i = 0; i < 16; ++i)
        (void)QtConcurrent::run([&] {
            for (int call = 0; call < 20; ++call) {
                const bool ran = zrthread::runOnMainThread([&] {
                    (QThread::currentThread() == mainThread ? onMainThread : elsewhere) += 1;
                });
                answered += ran ? 1 : 0;
            }
        });
    EXPECT_TRUE(zrthread::finishWorkers(60000));
    EXPECT_EQ(answered.load(), 16 * 20);
    EXPECT_EQ(onMainThread.load(), 16 * 20);
    EXPECT_EQ(elsewhere.load(), 0);
}

TEST_F(QuitWorkersFixture, AWorkerStillRunningAtTheDeadlineIsRefusedAtOnceAndWritesNothing)
{
    loadFresh();
    ASSERT_FALSE(store->saveData(false).has_value());
    const QByteArray before = readDataFile();
    addTag(QStringLiteral("Late"));

    QSemaphore started, held;
    QFuture<std::optional<QString>> late = QtConcurrent::run([&] {
        started.release();
        held.acquire();
        return zrwrite::saveData(*store);
    });
    started.acquire();
    // The worker is held past the wait: the main thread gives up on it.
    EXPECT_FALSE(zrthread::finishWorkers(50));
    held.release();

    // Its call to the main thread comes back refused instead of waiting for ever.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
    ASSERT_TRUE(late.result().has_value());
    EXPECT_FALSE(late.result()->isEmpty());
    EXPECT_EQ(readDataFile(), before);

    // On the main thread itself, work still runs at once.
    bool ranHere = false;
    EXPECT_TRUE(zrthread::runOnMainThread([&] { ranHere = true; }));
    EXPECT_TRUE(ranHere);
}
