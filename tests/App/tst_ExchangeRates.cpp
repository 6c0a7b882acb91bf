// The exchange-rate popover: the rate text, the rows in name order without the local currency,
// the digits setting, an unsupported local currency, and the menu command.

#include "App/AppDelegate.h"
#include "App/ExchangerateVC.h"
#include "App/ZRKeychain.h"
#include "App/ZRLockPasswords.h"
#include "App/ZRMainWindow.h"
#include "Model/ZRData.h"
#include "ShellFixture.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "Views/DXTableView.h"
#include "Views/KWTPopover.h"
#include "Views/ZRCellViews.h"

#include <QApplication>
#include <QAction>
#include <QDir>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using kavlo::test::saveShot;

// The store as the program builds it for a user whose money is `code`.
void useLocalCurrency(ZRData &store, const QString &code)
{
    // A code that supportedCurrencies does not hold, such as ISK, yields a null currency, and
    // foreign currencies then count as unsupported. The old rates are cleared before the
    // recalculation so that none from the previous local currency remain.
    store.localCurrencyCode = code;
    store.localCurrency = store.supportedCurrencies.value(code);
    store.supportsForeignCurrencies = store.localCurrency != nullptr;
    store.exchangeRates.clear();
    store.recalculateRates();
}

} // namespace

// Covers the popover at three levels: the static rate formatter, an ExchangerateVC built directly
// on the fixture's store, and the menu command in the launched program. Cases that need another
// local currency call useLocalCurrency before they build the popover.
class ExchangeRatesTest : public QObject, protected ShellFixture
{
    Q_OBJECT

    XchLogCellView *cell(ExchangerateVC &popover, int row)
    {
        // The result is null when the table has no view there or one of another class.
        return qobject_cast<XchLogCellView *>(popover.tableView->viewAtColumn(0, row, true));
    }

private Q_SLOTS:
    void init()
    {
        resetShell();
        // The default locale belongs to the whole process and rateText() changes it, so it is set
        // again before each case. The currency comes after resetShell() because it is written into
        // the fixture's store.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        useLocalCurrency(*m_store, "USD");
    }

    void cleanup()
    {
        dropShell();
    }

    // `decimals` is an upper limit and not a fixed width: 1.5 with five digits stays "1.5".
    void rateText_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        // The sixth decimal is a 5 with more digits after it, so 0.912345678 rounds up to 0.91235.
        QTest::newRow("five digits") << us << 0.912345678 << 5 << "0.91235";
        QTest::newRow("two digits") << us << 0.912345678 << 2 << "0.91";
        QTest::newRow("no trailing zeros") << us << 1.5 << 5 << "1.5";
        QTest::newRow("whole number") << us << 2.0 << 5 << "2";
        QTest::newRow("no digits") << us << 7.6 << 0 << "8";
        QTest::newRow("no grouping") << us << 1323.73 << 2 << "1323.73";
        QTest::newRow("more digits than the rate has") << us << 0.912345678 << 20 << "0.912345678";
        // Printed to 17 decimals, the double nearest to 0.1 reads 0.10000000000000001. The text
        // must show the short form instead of that binary remainder.
        QTest::newRow("a tenth with many digits") << us << 0.1 << 17 << "0.1";
        // A negative count acts like zero digits, so 7.6 gives "8" as in the row for no digits.
        QTest::newRow("negative digits") << us << 7.6 << -3 << "8";
        QTest::newRow("locale's decimal mark") << QLocale(QLocale::German, QLocale::Germany) << 0.912345678 << 2
                                               << "0,91";
    }
    void rateText()
    {
        QFETCH(QLocale, locale);
        QFETCH(double, rate);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        // The formatter takes no locale argument, so the decimal mark can only be chosen through
        // the default locale.
        QLocale::setDefault(locale);
        QCOMPARE(ExchangerateVC::toDecimalExchRateString(rate, decimals), text);
    }

    void foreignCurrenciesInNameOrder()
    {
        ExchangerateVC popover(*m_store);
        popover.resize(400, 300);
        popover.show();
        QVERIFY(QTest::qWaitForWindowExposed(&popover));

        QCOMPARE(m_store->supportedCurrencies.size(), 31);
        // All 31 supported currencies except the local one, the US dollar, which is named in
        // hostCurrencyLbl instead.
        QCOMPARE(popover.tableView->numberOfRows(), 30);
        QCOMPARE(popover.hostCurrencyLbl->text(), QString("US dollar"));
        QStringList names;
        for (int row = 0; row < 30; ++row) {
            XchLogCellView *view = cell(popover, row);
            QVERIFY(view);
            names << view->currencyName->text();
            QVERIFY(view->currencyFlag->hasImage());
        }
        QVERIFY(!names.contains("US dollar"));
        QStringList sorted = names;
        // Plain QString comparison goes by character code and not by the locale's collation, and
        // the rows have to match that order.
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(names, sorted);
        QCOMPARE(names.first(), QString("Australian dollar"));
        QCOMPARE(names.last(), QString("Turkish lira"));

        // Back up after scrolling: the same currencies in the same rows.
        const QString firstName = cell(popover, 0)->currencyName->text();
        popover.tableView->verticalScrollBar()->setValue(popover.tableView->verticalScrollBar()->maximum());
        // Events are processed after each move so that the table handles the scroll to the end
        // before it is sent back to the top.
        QApplication::processEvents();
        popover.tableView->verticalScrollBar()->setValue(0);
        QApplication::processEvents();
        QCOMPARE(cell(popover, 0)->currencyName->text(), firstName);
        QCOMPARE(cell(popover, 0)->currencySymbol->text(), QString("$"));
    }

    // With the setting absent the rate shows up to five decimals; a stored 2 shortens the same
    // rate to "$0.91".
    void rateFollowsTheDigitsSetting_data()
    {
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<QString>("shown");
        QTest::newRow("absent") << QVariant() << "$0.91235";
        QTest::newRow("two") << QVariant(2) << "$0.91";
    }
    void rateFollowsTheDigitsSetting()
    {
        QFETCH(QVariant, setting);
        QFETCH(QString, shown);
        // An invalid QVariant marks the row without a setting. Nothing is written for it, so the
        // key stays missing and the default applies.
        if (setting.isValid())
            QSettings().setValue(ExchangerateVC::kMaxDecimalsKey, setting);
        // Set after init() has recalculated the rates and before the popover is built, so the
        // popover finds this value.
        m_store->exchangeRates["EUR"].exchangeRate = 0.912345678;

        ExchangerateVC popover(*m_store);
        int row = 0;
        // Rows are ordered by currency name, so the euro's row is looked up by its code and not
        // assumed.
        while (popover.codeForRow(row) != "EUR" && row < 30)
            ++row;
        QCOMPARE(cell(popover, row)->currencyName->text(), QString("Euro"));
        QCOMPARE(cell(popover, row)->exchangeRate->text(), shown);
    }

    void unsupportedLocalCurrencyListsNothing()
    {
        useLocalCurrency(*m_store, "ISK");
        ExchangerateVC popover(*m_store);
        QVERIFY(popover.hostCurrencyLbl->text().isEmpty());
        QCOMPARE(popover.tableView->numberOfRows(), 0);
        // The popover says why it is empty rather than showing an empty box.
        popover.show();
        // A child of a hidden widget reports itself as not visible, so these checks mean something
        // only once the popover is shown.
        QVERIFY(!popover.tableView->isVisible());
        QVERIFY(popover.emptyLabel->isVisible());
        QVERIFY(popover.emptyLabel->text().contains("(ISK)"));

        // A locale that names no currency at all (C.UTF-8) says so.
        useLocalCurrency(*m_store, QString());
        ExchangerateVC bare(*m_store);
        // This popover is not shown: the label has its text from construction on.
        QVERIFY(bare.emptyLabel->text().contains("name no currency"));

        // With rates, the table shows and the reason does not.
        useLocalCurrency(*m_store, "USD");
        ExchangerateVC rates(*m_store);
        rates.show();
        QVERIFY(rates.tableView->isVisible());
        QVERIFY(!rates.emptyLabel->isVisible());
    }

    void menuCommandToggles()
    {
        AppDelegate &delegate = launch();
        // Loading has to be finished before the case changes the currency in the store.
        QVERIFY(!delegate.isLoadingData());
        useLocalCurrency(*m_store, "USD");
        auto *command = delegate.window()->findChild<QAction *>("exchangeRatesAction");
        QVERIFY(command);

        command->trigger();
        QVERIFY(delegate.exchangeRatesPopover() && delegate.exchangeRatesPopover()->isShown());
        KWTPopover *popover = delegate.exchangeRatesPopover();
        QCOMPARE(popover->behavior(), quint64(1));
        // Waits for the window to be fully opaque so that the screenshot does not catch it half
        // faded in.
        KAVLO_TRY_COMPARE(popover->popoverWindow()->windowOpacity(), 1.0);
        saveShot(popover->popoverWindow(), "exchange-rates-popover.png");

        command->trigger();
        // The command that opened the popover also closes it, and the accessor then returns null.
        QVERIFY(!delegate.exchangeRatesPopover());

        // While this flag is set the command must not open the popover.
        delegate.pwdWinDisplayed = true;
        command->trigger();
        QVERIFY(!delegate.exchangeRatesPopover());
    }
};

KAVLO_TEST_MAIN(ExchangeRatesTest)
#include "tst_ExchangeRates.moc"
