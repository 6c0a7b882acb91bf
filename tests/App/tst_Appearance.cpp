// The one look on every desktop: Fusion with a light palette, and tooltips after 300 ms.

#include "App/ZRAppearance.h"
#include "TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QProxyStyle>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QStyle>
#include <QtTest>

class AppearanceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fusionWithALightPaletteAndTheToolTipDelay()
    {
        ZRAppearance::apply(*qApp);
        auto *style = qobject_cast<QProxyStyle *>(qApp->style());
        QVERIFY(style && style->baseStyle());
        QCOMPARE(style->baseStyle()->name().toLower(), QString("fusion"));
        QVERIFY(qApp->palette().color(QPalette::Window).lightness() > 200);
        QVERIFY(qApp->palette().color(QPalette::WindowText).lightness() < 80);
        QCOMPARE(qApp->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 300);
        ZRAppearance::setToolTipDelay(120);
        QCOMPARE(qApp->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 120);
        ZRAppearance::setToolTipDelay(-5); // a damaged setting falls back to the usual delay
        QCOMPARE(qApp->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 300);
    }

    // A wheel turned to scroll a long form, passing over a closed pop-up, must not change its
    // choice (which Save would then store); the form scrolls on instead.
    void aWheelOverAClosedPopUpScrollsTheFormAndKeepsTheChoice()
    {
        ZRAppearance::apply(*qApp);
        QScrollArea scroller;
        auto *form = new QWidget;
        auto *layout = new QVBoxLayout(form);
        auto *popup = new QComboBox(form);
        popup->addItems({"Kitchen", "Garage", "Attic"});
        popup->setCurrentIndex(1);
        layout->addWidget(popup);
        layout->addSpacing(2000);
        scroller.setWidget(form);
        scroller.resize(300, 200);
        scroller.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scroller));
        QSignalSpy activated(popup, &QComboBox::activated);

        for (const int notch : {-120, 120, -120}) {
            const QPointF inside(popup->width() / 2.0, popup->height() / 2.0);
            QWheelEvent wheel(inside, popup->mapToGlobal(inside), QPoint(), QPoint(0, notch), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            wheel.ignore(); // as the application hands a wheel to each widget in turn
            QApplication::sendEvent(popup, &wheel);
            QVERIFY2(!wheel.isAccepted(), "the pop-up passes the wheel on to the form");
        }
        QCOMPARE(popup->currentIndex(), 1);
        QCOMPARE(activated.count(), 0);
    }
};

KAVLO_TEST_MAIN(AppearanceTest)
#include "tst_Appearance.moc"
