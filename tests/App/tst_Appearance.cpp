// The one look on every desktop: Fusion with a light palette, and tooltips after 300 ms.

#include "App/ZRAppearance.h"
#include "TestSupport.h"

#include <QApplication>
#include <QProxyStyle>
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
};

KAVLO_TEST_MAIN(AppearanceTest)
#include "tst_Appearance.moc"
