// Quitting the program (the Quit command, the close button once locked, a signal: all end the
// event loop) while a save still runs on a worker: the quit waits for the save, which needs the
// main thread on its way, so the data file holds the change before the windows and the
// application go; and a worker that comes later is refused at once instead of waiting for ever
// on a main thread that waits for it.

#include "App/AppDelegate.h"
#include "App/ZRMainWindow.h"
#include "Model/ZRData.h"
#include "Model/ZRM_OrganiserRecords.h"
#include "Model/ZRWriteFailures.h"
#include "ShellFixture.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "Views/ZRSaveFeedback.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>

class QuitDuringSaveTest : public QObject, protected ShellFixture
{
    Q_OBJECT

    void addTag(const QString &name)
    {
        auto tag = kavlo::test::named<ZRM_Tags>(QStringLiteral("TAG-") + name, name);
        m_store->appData->tags.append(tag);
    }

    QStringList tagsInDataFile() const
    {
        const QJsonObject root = QJsonDocument::fromJson(kavlo::test::fileBytes(m_store->dataFilePath())).object();
        QStringList names;
        for (const auto &tag : root[QStringLiteral("tags")].toArray())
            names << tag.toObject()[QStringLiteral("name")].toString();
        return names;
    }

private slots:
    void init()
    {
        resetShell();
        launch();
        QVERIFY(m_store->appData);
        m_store->appData->tags.makePresent();
    }

    void cleanup()
    {
        // A worker left waiting for the main thread is answered before its store goes.
        KAVLO_TRY_VERIFY_WITH_TIMEOUT(QThreadPool::globalInstance()->waitForDone(0), 30000);
        dropShell();
    }

    void aSaveRunningAtQuitWritesItsChangeBeforeTheQuitGoesOn()
    {
        addTag(QStringLiteral("Kept"));
        // As a screen saves after a change, then the quit, with no event handled in between.
        zrsave::saveBehindOverlay(m_delegate->window(), *m_store, [](const std::optional<QString> &) {});
        m_delegate->applicationTerminating();

        QCOMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
        QCOMPARE(tagsInDataFile(), QStringList{"Kept"});
    }

    void aWorkerAfterTheQuitIsRefusedInsteadOfWaitingForEver()
    {
        m_delegate->applicationTerminating();
        addTag(QStringLiteral("Late"));
        QFuture<std::optional<QString>> late = QtConcurrent::run([this] { return zrwrite::saveData(*m_store); });
        // The main thread now waits for the workers, as the application's end does.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(20000));
        QVERIFY(late.result().has_value());
        QVERIFY(!tagsInDataFile().contains(QStringLiteral("Late")));
    }
};

KAVLO_TEST_MAIN(QuitDuringSaveTest)
#include "tst_QuitDuringSave.moc"
