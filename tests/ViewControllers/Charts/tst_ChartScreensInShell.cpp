// The annual and comparison screens in the running shell, opened through showAnnualView and
// showCompareView, on the sample data set (or on the data folder named by KAVLO_SAMPLE_DATA):
// the annual chart with three trend years and a goal line, and the comparison screen's eight
// national charts, each photographed into the screenshot folder.

#include "App/ZRMainWindow.h"
#include "App/ZRSectionTable.h"
#include "Model/ZRClock.h"
#include "Model/ZRCurrencyFormatter.h"
#include "Model/ZRNotificationCenter.h"
#include "OwnScreens.h"
#include "ShellFixture.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "TextFit.h"
#include "ViewControllers/Charts/AnnualViewController.h"
#include "ViewControllers/Charts/CompareViewController.h"
#include "ViewControllers/Charts/ZRBarChartView.h"
#include "Views/CustomizableTabView.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QScrollArea>
#include <QTest>

#include <cmath>

class TestChartScreensInShell : public QObject, public ShellFixture
{
    Q_OBJECT

    // The sample data set, or the files of the folder KAVLO_SAMPLE_DATA names.
    bool loadSampleData()
    {
        const QString folder = qEnvironmentVariable("KAVLO_SAMPLE_DATA");
        if (folder.isEmpty())
            return !m_store->getTrialApplicationData().has_value();
        QDir().mkpath(m_store->dataFolder());
        const QDir source(folder);
        for (const QString &name : source.entryList(QDir::Files))
            if (!QFile::copy(source.filePath(name), QDir(m_store->dataFolder()).filePath(name)))
                return false;
        return true;
    }

private Q_SLOTS:
    void cleanup() { dropShell(); }

    // On a screen with room for the comparison screen's amounts of sixteen digits, which grow the
    // window to show them whole (on a narrower one the window keeps to the screen).
    void annualAndComparisonScreensOnTheSampleData()
    {
        KAVLO_ON_SCREENS("desktop-1600x1000");
        resetShell();
        QVERIFY(loadSampleData());
        AppDelegate &shell = launch();
        ZRMainWindow *window = shell.window();
        window->resize(1300, 820);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        const double net = ZRSectionTable::currentNetValue(*m_store);
        QVERIFY(net > 0);
        QSettings settings;
        settings.setValue(QStringLiteral("TrendLine"), true);
        settings.setValue(QStringLiteral("TrendPeriod"), 3);
        settings.setValue(QStringLiteral("zrShowGoal"), true);
        settings.setValue(QStringLiteral("zrGoalAmount"), std::round(net * 1.25 / 1000) * 1000);

        shell.showAnnualView();
        auto *annual = qobject_cast<AnnualViewController *>(shell.currentView());
        QVERIFY(annual);
        QVERIFY(!annual->visibleDataArray().isEmpty());
        int trendYears = 0;
        for (const ZRAnnualLog &year : annual->visibleDataArray())
            trendYears += year.isTrendPoint ? 1 : 0;
        QCOMPARE(trendYears, 3);
        QVERIFY(annual->hostView->goalLineShown());
        QVERIFY(annual->futurePeriodCtl->isVisible());
        kavlo::test::saveShot(window, nullptr, QStringLiteral("shell-annual-trend-goal.png"));

        shell.showCompareView();
        auto *compare = qobject_cast<CompareViewController *>(shell.currentView());
        QVERIFY(compare);
        QCOMPARE(compare->myCurrentZR(), net);
        kavlo::test::saveShot(window, nullptr, QStringLiteral("shell-compare-months.png"));
        // The window keeps to the room the month comparison needs: no amount is cut, however large.
        const ZRM_ZRLogPtr newest = m_store->appData->currentLog();
        const ZRNumber assets = newest->assets;
        newest->assets = 1.5e15;
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        compare->monthTableView_2->setCurrentRow(newest->month.toInt() - 1);
        compare->yearTableView_2->setCurrentRow(zrcompare::rowForYear(newest->year.toInt(), ZRClock::today().year()));
        QCOMPARE(compare->a_2->text(), ZRCurrencyFormatter(0, ZRCurrencyFormatter::parenthesesNegativeFormat).stringFromNumber(1.5e15));
        window->resize(640, 480);
        KAVLO_TRY_VERIFY(compare->width() >= compare->minimumSizeHint().width());
        QCOMPARE(kavlo::test::cutTexts(compare->findChild<QWidget *>(QStringLiteral("compareBaseView"))), QStringList());
        newest->assets = assets;
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        window->resize(1300, 820);
        compare->tabView->selectTabViewItemAtIndex(1);
        // Tall enough for all eight charts at once.
        window->resize(1300, 1560);
        QCoreApplication::processEvents();
        for (int i = 0; i < 8; ++i) {
            QVERIFY(compare->chartView(i)->isVisible());
            QCOMPARE(compare->chartView(i)->bars().first().value, std::optional<double>(net));
        }
        kavlo::test::saveShot(window, nullptr, QStringLiteral("shell-compare-national.png"));
    }
};

KAVLO_TEST_MAIN(TestChartScreensInShell)
#include "tst_ChartScreensInShell.moc"
