// The shell with the desktop's font set large (14 to 20 points): texts in rooms of a fixed size.

#include "App/AppDelegate.h"
#include "App/ZRMainWindow.h"
#include "Model/ZRData.h"
#include "ShellFixture.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "TextFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QtTest>

class tst_LargeSystemFont : public QObject, public ShellFixture
{
    Q_OBJECT

    QFont m_usualFont;

    ZRMainWindow *window() const { return m_delegate->window(); }

    void useDesktopFont(int points)
    {
        QFont font = m_usualFont;
        font.setPointSize(points);
        QApplication::setFont(font);
    }

    // Shows the section of that sidebar button, the window pressed to its least size; returns
    // the section.
    QWidget *showAtLeastSize(const char *button)
    {
        QTest::mouseClick(sectionButton(button), Qt::LeftButton);
        QWidget *section = m_delegate->currentView();
        window()->resize(300, 200);
        // The window's least size follows the section's once its layout request has come through.
        if (!kavlo::test::waitUntil([&] { return section->width() >= section->minimumSizeHint().width(); }))
            qWarning("The section never got its least width");
        return section;
    }

private slots:
    void initTestCase() { m_usualFont = QApplication::font(); }
    void init() { resetShell(); }
    void cleanup()
    {
        QApplication::setFont(m_usualFont);
        dropShell();
    }

    // The dashboard's bars keep their texts' pixel size: with a large font "Hide acknowledged" and
    // "Only overdue" were cut, and "Multicolor" left the pie's Name, Amount and Percent only "…".
    void dashboardBarsShowTheirTextsWhole()
    {
        const auto pieModesWidth = [this] {
            auto *modes = m_delegate->currentView()->findChild<QWidget *>(QStringLiteral("amountDisplayMOdeCtl"));
            return modes ? modes->width() : -1;
        };
        launch();
        QVERIFY(!m_store->getTrialApplicationData().has_value());
        showAtLeastSize("sbDashboardBtn");
        const int usualWidth = pieModesWidth();

        useDesktopFont(16);
        launch();
        QWidget *dashboard = showAtLeastSize("sbDashboardBtn");
        QCOMPARE(dashboard->objectName(), QStringLiteral("DashboardController2"));
        for (const char *name : {"hideAckedButton", "showOverdueItemsBtn", "multiColorCheck"}) {
            auto *box = dashboard->findChild<QCheckBox *>(QLatin1String(name));
            QVERIFY2(box && box->isVisible(), name);
            QCOMPARE(kavlo::test::cutTexts(box), QStringList());
        }
        QVERIFY2(pieModesWidth() >= usualWidth, qPrintable(QStringLiteral("%1 < %2").arg(pieModesWidth()).arg(usualWidth)));
    }
};

QTEST_MAIN(tst_LargeSystemFont)
#include "tst_LargeSystemFont.moc"
