// The printable chart page: the value history oldest first with each change against the month
// before, the chart types as the settings popover numbers them, the item's name in the title,
// and "Print now" with its shortcut.

#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "PostRecorder.h"
#include "ScreenFixture.h"
#include "SnapshotRecords.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Charts/ZRPrintViewController.h"
#include "Views/ZRImageButton.h"

#include <QApplication>
#include <QLabel>
#include <QLineSeries>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using kavlo::test::PostRecorder;

namespace {

// A snapshot that values one item.
ZRM_ZRLogPtr makeSnapshot(int year, int month, double assets, double liabilities, const QString &itemID,
                          double itemValue)
{
    return kavlo::test::makeSnapshot(year, month, assets, liabilities, {{itemID, itemValue}});
}

QList<double> yValues(QLineSeries *series)
{
    QList<double> values;
    for (const QPointF &point : series->points())
        values.append(point.y());
    return values;
}

} // namespace

class TestPrintablePage : public kavlo::test::ScreenTest
{
    Q_OBJECT

    QString m_itemID;

private Q_SLOTS:
    void init()
    {
        QSettings().clear();
        QVERIFY(kavlo::test::openStore(m_store, m_root.path() + QStringLiteral("/kavlo")));
        m_itemID = m_store->insertNewAssetCategory(QStringLiteral("Grand piano"), QString())->ID;
        // Stored newest first, as the data file keeps them.
        m_store->sortZRArray(QList<ZRM_ZRLogPtr>{makeSnapshot(2024, 1, 1000, 400, m_itemID, 100),
                                                 makeSnapshot(2024, 3, 1500, 300, m_itemID, 300),
                                                 makeSnapshot(2024, 2, 1200, 300, m_itemID, 250)});
    }

    void cleanup() { KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown()); }

    void changesRunOldestFirstWithTheRightSign()
    {
        QSettings().setValue("LnDisplayChanges", true);
        ZRPrintViewController page(*m_store);
        page.resize(800, 900);
        page.refreshView();
        QCOMPARE(page.title(), QString("Inventory Value History"));
        QCOMPARE(page.dataArray().first().month, 1);
        // Net values 600, 900, 1,200: each month rose by 300 on the one before.
        QCOMPARE(yValues(page.plot(zrprintpage::Plot::Net)), (QList<double>{0, 300, 300}));
        QVERIFY(page.plot(zrprintpage::Plot::Net)->isVisible());
        QVERIFY(!page.plot(zrprintpage::Plot::Assets)->isVisible());
        QVERIFY(page.plot(zrprintpage::Plot::Net)->points().first().x() < page.plot(zrprintpage::Plot::Net)->points().last().x());
    }

    void theOneItemChartIsTitledWithTheItemsName()
    {
        QSettings settings;
        settings.setValue("LnChartType", 1); // one item, as the settings popover writes it
        settings.setValue("LnChartAssetCategory", m_itemID);
        ZRPrintViewController page(*m_store);
        page.refreshView();
        QCOMPARE(page.title(), QString("Asset Category History - Grand piano"));
        QVERIFY(page.plot(zrprintpage::Plot::Assets)->isVisible());
        QVERIFY(!page.plot(zrprintpage::Plot::Net)->isVisible());
        QCOMPARE(yValues(page.plot(zrprintpage::Plot::Assets)), (QList<double>{100, 250, 300}));

        // The settings are read once, when the page is made.
        settings.setValue("LnChartType", 0);
        page.refreshView();
        QCOMPARE(page.title(), QString("Asset Category History - Grand piano"));
    }

    void textsGoToTheirFields()
    {
        ZRPrintViewController page(*m_store);
        page.setZR("March", "2024", "$1,200", "$300", "25%", "$1,500", "$300");
        QCOMPARE(page.monthCtl->text(), QString("March"));
        QCOMPARE(page.zrChangeCtl->text(), QString("$300"));
        QCOMPARE(page.liabilitiesCtl->text(), QString("$300"));
        QVERIFY(page.goalCtl->isHidden());
        page.setGoalDiff("$800");
        QVERIFY(!page.goalCtl->isHidden());
        QCOMPARE(page.goalCtl->text(), QString("$800"));

        PostRecorder posts;
        page.closePressed();
        QCOMPARE(posts.countOf(ZRNotification::zrPrintClose), 1);
    }

    void printNowAndItsShortcutOpenThePrintDialog()
    {
        ZRPrintViewController page(*m_store);
        page.resize(800, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.activateWindow();
        QCOMPARE(page.lockButton->toolTip(), QString("Print now"));
        QCOMPARE(page.lockButton->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
        QCOMPARE(page.lockButton->geometry().topLeft(), QPoint(800 - 43, 14));

        ZRPrintViewController::sharedPrinter().setPageOrientation(QPageLayout::Landscape);
        // Closes the print dialog as soon as it shows (a shortcut clicks the button a moment later).
        int dialogs = 0;
        QTimer closer;
        closer.setInterval(20);
        connect(&closer, &QTimer::timeout, &page, [&dialogs] {
            if (auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget())) {
                ++dialogs;
                dialog->reject();
            }
        });
        closer.start();
        QTest::mouseClick(page.lockButton, Qt::LeftButton);
        KAVLO_TRY_COMPARE(dialogs, 1);
        // The page's own margins, and the orientation chosen last.
        const QPageLayout layout = ZRPrintViewController::sharedPrinter().pageLayout();
        QCOMPARE(layout.orientation(), QPageLayout::Landscape);
        QCOMPARE(layout.margins(QPageLayout::Point), QMarginsF(0, 50, 20, 30));

        // The shortcut works in the page's window.
        QApplication::setActiveWindow(&page);
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QTest::keyClick(&page, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        KAVLO_TRY_COMPARE(dialogs, 2);
    }
};

KAVLO_TEST_MAIN(TestPrintablePage)
#include "tst_PrintablePage.moc"
