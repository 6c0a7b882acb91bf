// The comparison screen on a store of its own: the two months and their changes, the eight
// national charts with the user's bar first, the shared exchange rate and what it refuses, and
// the bar details.

#include "Model/ZRClock.h"
#include "Model/ZRCurrencyFormatter.h"
#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "ScreenFixture.h"
#include "SnapshotRecords.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "TextFit.h"
#include "ViewControllers/Charts/CompareViewController.h"
#include "ViewControllers/Charts/NSPLotPointAnnotationController.h"
#include "ViewControllers/Charts/ZRBarChartView.h"
#include "Views/CustomizableTabView.h"
#include "Views/KWTMessagePopovers.h"
#include "Views/KWTPopover.h"
#include "Views/ZRImageButton.h"

#include <QAccessible>
#include <QCategoryAxis>
#include <QClipboard>
#include <QDir>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using kavlo::test::makeSnapshot;
using kavlo::test::saveShot;

namespace {

QString money(double value)
{
    return ZRCurrencyFormatter(0, ZRCurrencyFormatter::parenthesesNegativeFormat).stringFromNumber(value);
}

} // namespace

class TestCompareChart : public kavlo::test::ScreenTest
{
    Q_OBJECT

    std::unique_ptr<CompareViewController> shownScreen(const QSize &size = QSize(1100, 760))
    {
        return kavlo::test::shownScreen<CompareViewController>(size, *m_store);
    }

    static void selectRow(QListWidget *list, int row)
    {
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    static void typeRate(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    static QPoint barCentre(ZRBarChartView *host, int index)
    {
        const double value = *host->bars().at(index).value;
        return ((host->viewPositionOf(index, value) + host->viewPositionOf(index, 0)) / 2).toPoint();
    }

private Q_SLOTS:
    void init()
    {
        QSettings().clear();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ZRClock::setNow(QDateTime(QDate(2027, 1, 10), QTime(12, 0)));
        QVERIFY(kavlo::test::openStore(m_store, m_root.path() + QStringLiteral("/kavlo")));
        m_store->sortZRArray(QList<ZRM_ZRLogPtr>{makeSnapshot(2026, 12, 10000, 2000), makeSnapshot(2027, 1, 12000, 1000),
                                                 makeSnapshot(2026, 6, 1000, 2000), makeSnapshot(2026, 7, 1500, 2000)});
    }

    void cleanup()
    {
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        ZRClock::reset();
    }

    void startsWithThePreviousAndTheCurrentMonth()
    {
        auto screen = shownScreen();
        QVERIFY(screen);
        // In January the first month is December of the year before.
        QCOMPARE(screen->monthTableView_1->currentRow(), 11);
        QCOMPARE(screen->yearTableView_1->currentRow(), 39);
        QCOMPARE(screen->monthTableView_2->currentRow(), 0);
        QCOMPARE(screen->yearTableView_2->currentRow(), 40);
        QCOMPARE(screen->yearTableView_1->count(), 80);
        QCOMPARE(screen->yearTableView_1->item(79)->text(), QString("2066"));
        QCOMPARE(screen->monthTableView_1->count(), 12);

        QCOMPARE(screen->a_1->text(), money(10000));
        QCOMPARE(screen->zr_1->text(), money(8000));
        QCOMPARE(screen->zr_2->text(), money(11000));
        QCOMPARE(screen->zrd_1->text(), money(3000));
        QCOMPARE(screen->ad_2->text(), QString(" 20.00%"));
        QCOMPARE(screen->ld_2->text(), QString("-50.00%"));
        QCOMPARE(screen->zrd_2->text(), QString(" 37.50%"));
    }

    void choosingMonthsRecomputesTheChanges()
    {
        auto screen = shownScreen();
        QVERIFY(screen);

        // The same month twice.
        selectRow(screen->monthTableView_1, 0);
        selectRow(screen->yearTableView_1, 40);
        QCOMPARE(screen->period1(), (zrcompare::Period{1, 2027}));
        QCOMPARE(screen->zrd_1->text(), money(0));
        QCOMPARE(screen->zrd_2->text(), QString("  0.00%"));

        // A month without a snapshot: its labels empty, every change "-".
        selectRow(screen->monthTableView_1, 2);
        QVERIFY(screen->a_1->text().isEmpty());
        QVERIFY(screen->zr_1->text().isEmpty());
        for (QLabel *change : {screen->ad_1, screen->ld_1, screen->zrd_1, screen->ad_2, screen->ld_2, screen->zrd_2})
            QCOMPARE(change->text(), QString("-"));

        // From a negative net value to a higher one: a rise, in percent of the base's size.
        selectRow(screen->monthTableView_1, 5);
        selectRow(screen->yearTableView_1, 39);
        selectRow(screen->monthTableView_2, 6);
        selectRow(screen->yearTableView_2, 39);
        QCOMPARE(screen->zr_1->text(), money(-1000));
        QCOMPARE(screen->zrd_2->text(), QString(" 50.00%"));

        // A refresh of the store recomputes the stored choice.
        m_store->appData->zrLogArray.removeIf([](const ZRM_ZRLogPtr &log) { return log->month.toInt() == 7; });
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(screen->zrd_2->text(), QString("-"));
    }

    // The screen's least size (which the main window keeps to) shows every amount and change
    // whole, however wide: the percentages were cut to "20.0" in a window 800 wide.
    void theLeastSizeShowsEveryAmountWhole()
    {
        m_store->sortZRArray(QList<ZRM_ZRLogPtr>{makeSnapshot(2026, 12, 1e15, 2e14), makeSnapshot(2027, 1, -5e14, 1e15)});
        auto screen = shownScreen();
        QVERIFY(screen);
        QCOMPARE(screen->zrd_1->text(), money(-2.3e15));
        QCOMPARE(screen->zrd_2->text(), QString("-287.50%"));
        QWidget *months = screen->findChild<QWidget *>(QStringLiteral("compareBaseView"));
        QVERIFY(months);
        const QSize least = screen->minimumSizeHint();
        screen->resize(least);
        QCoreApplication::processEvents();
        QCOMPARE(screen->size(), least);
        QCOMPARE(kavlo::test::cutTexts(months), QStringList());

        // Small amounts give the columns back.
        screen->monthTableView_1->setCurrentRow(5);
        screen->monthTableView_2->setCurrentRow(5);
        QVERIFY(screen->a_1->text().isEmpty() && screen->a_2->text().isEmpty());
        KAVLO_TRY_VERIFY(screen->minimumSizeHint().width() < least.width());
    }

    void eightChartsWithTheUsersBarFirst()
    {
        auto screen = shownScreen();
        QVERIFY(screen);
        screen->setMyCurrentZR(250000);
        screen->redrawCountryComparison();
        const QList<zrcompare::NationalChart> &tables = zrcompare::nationalCharts();
        for (int i = 0; i < 8; ++i) {
            ZRBarChartView *host = screen->chartView(i);
            QVERIFY(host);
            QCOMPARE(host->chart()->title(), tables.at(i).title);
            // A screen reader meets a chart named by its title.
            QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(host);
            QCOMPARE(reader->role(), QAccessible::Chart);
            QCOMPARE(reader->text(QAccessible::Name), tables.at(i).title);
            QCOMPARE(host->bars().size(), tables.at(i).values.size());
            QCOMPARE(host->slotLabels().first(), QString("You"));
            QCOMPARE(host->bars().first().value, std::optional<double>(250000));
            QCOMPARE(host->bars().first().fill.color(), QColor::fromRgbF(1.0f, 0.645f, 0.082f, 0.6f));
            QCOMPARE(host->bars().at(1).fill.color(), QColor::fromRgbF(0.35f, 0.81f, 0.99f, 0.6f));
        }
        // Percentile averages at rate 1: M = 2,944,100, step 700,000.
        ZRBarChartView *percentile = screen->chartView(4);
        QCOMPARE(percentile->valueLabelPositions(), (QList<double>{700000, 1400000, 2100000, 2800000}));
        QVERIFY(std::abs(percentile->valueMin() + 420000) < 1);
        QVERIFY(std::abs(percentile->valueMax() - 3532920) < 1);

        // A negative net value hangs below 0 and opens the range below it.
        screen->setMyCurrentZR(-200000);
        screen->redrawCountryComparison();
        QVERIFY(std::abs(screen->chartView(0)->valueMin() + 240000) < 1);

        // A net value near the largest number (typed with some 300 digits) once made the value
        // labels run for ever: every chart is laid out, the user's bar reaches past the others,
        // and a click on it tells its whole amount.
        for (double huge : {1.7e308, -1.7e308}) {
            screen->setMyCurrentZR(huge);
            screen->redrawCountryComparison();
            for (int i = 0; i < 8; ++i) {
                ZRBarChartView *host = screen->chartView(i);
                QVERIFY(std::isfinite(host->valueMin()) && std::isfinite(host->valueMax()));
                QVERIFY(host->valueMax() > host->valueMin());
                if (huge > 0)
                    QVERIFY(!host->valueLabels().isEmpty());
                const QPointF top = host->viewPositionOf(0, huge);
                QVERIFY(std::isfinite(top.y()));
                QVERIFY(huge > 0 ? top.y() < host->viewPositionOf(1, *host->bars().at(1).value).y()
                                 : top.y() > host->viewPositionOf(0, 0).y());
            }
        }
        screen->tabView->selectTabViewItemAtIndex(1);
        QCoreApplication::processEvents();
        screen->setMyCurrentZR(1.7e308);
        screen->redrawCountryComparison();
        ZRBarChartView *country = screen->chartView(0);
        QTest::mouseClick(country->viewport(), Qt::LeftButton, {}, barCentre(country, 0));
        KAVLO_TRY_VERIFY(screen->pointAnnotationPopover && screen->pointAnnotationPopover->isShown());
        auto *content =
            qobject_cast<NSPLotPointAnnotationController *>(screen->pointAnnotationPopover->contentViewController());
        QCOMPARE(content->amountCtl->text(), ZRCurrencyFormatter::currencyFormattedString(1.7e308, false) + " ");
        screen->closeChartInfoView();
        screen->setMyCurrentZR(-200000);
        screen->redrawCountryComparison();

        screen->tabView->selectTabViewItemAtIndex(1);
        saveShot(screen.get(), QStringLiteral("compare-national.png"));
        screen->tabView->selectTabViewItemAtIndex(0);
        saveShot(screen.get(), QStringLiteral("compare-months.png"));
    }

    // The labels under the bars, as the axis shows them: a label's lines, empty for none.
    static QList<QStringList> shownBarLabels(ZRBarChartView *host)
    {
        auto *axis = qobject_cast<QCategoryAxis *>(host->chart()->axes(Qt::Horizontal).value(0));
        QList<QStringList> labels;
        for (QString label : axis ? axis->categoriesLabels() : QStringList()) {
            label.remove(QChar(0x200B));
            labels.append(label.isEmpty() ? QStringList() : label.split(QStringLiteral("<br>")));
        }
        return labels;
    }

    // Where the axis draws each bar name: the centres of its texts in the view, by text.
    static QMultiHash<QString, double> drawnBarLabels(ZRBarChartView *host)
    {
        QMultiHash<QString, double> drawn;
        for (QGraphicsItem *item : host->scene()->items()) {
            auto *text = dynamic_cast<QGraphicsTextItem *>(item);
            if (!text || !text->isVisible())
                continue;
            QString plain = text->toPlainText().remove(QChar(0x200B));
            plain.replace(QChar::LineSeparator, ' ').replace('\n', ' ');
            drawn.insert(plain.simplified(), host->mapFromScene(text->sceneBoundingRect().center()).x());
        }
        return drawn;
    }

    // In a narrow window the country names ran into each other ("CNDAUS", "TWSNG"): a label that
    // would touch a neighbour is left out, the user's "You" always stays, and a wide window shows
    // every name. A name left out made the one before it stand under the first bar, over "You"
    // ("CND" under "You" when "AUS" gave way): each name shown stands under its own bar.
    void barLabelsNeverRunIntoEachOther()
    {
        for (const QSize size : {QSize(800, 500), QSize(1100, 760), QSize(1600, 950)}) {
            auto screen = shownScreen(size);
            QVERIFY(screen);
            screen->tabView->selectTabViewItemAtIndex(1);
            QCoreApplication::processEvents();
            for (int chart = 0; chart < 8; ++chart) {
                ZRBarChartView *host = screen->chartView(chart);
                const QList<QStringList> labels = shownBarLabels(host);
                QCOMPARE(labels.size(), host->bars().size());
                QCOMPARE(labels.first(), QStringList{"You"});
                const QFontMetricsF metrics(host->chart()->axes(Qt::Horizontal).value(0)->labelsFont());
                const QMultiHash<QString, double> drawn = drawnBarLabels(host);
                const double slot = host->viewPositionOf(1, 0).x() - host->viewPositionOf(0, 0).x();
                double lastRight = -1e9;
                for (int i = 0; i < labels.size(); ++i) {
                    if (!labels.at(i).isEmpty()) {
                        QString name = labels.at(i).join(' ');
                        name.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
                        const QList<double> at = drawn.values(name);
                        const double centre = host->viewPositionOf(i, 0).x();
                        QVERIFY2(at.size() == 1 && std::abs(at.first() - centre) < slot / 2,
                                 qPrintable(QStringLiteral("%1 at %2 wide: %3 drawn at %4, its bar at %5")
                                                .arg(host->chart()->title()).arg(size.width()).arg(name)
                                                .arg(at.value(0, -1)).arg(centre)));
                    }
                    double width = 0;
                    for (QString line : labels.at(i)) {
                        line.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
                        width = std::max(width, metrics.horizontalAdvance(line));
                    }
                    if (labels.at(i).isEmpty())
                        continue;
                    const double centre = host->viewPositionOf(i, 0).x();
                    QVERIFY2(centre - width / 2 > lastRight,
                             qPrintable(QStringLiteral("%1 at %2 wide: %3").arg(host->chart()->title()).arg(size.width())
                                            .arg(labels.at(i).join(' '))));
                    lastRight = centre + width / 2;
                }
                if (size.width() >= 1600)
                    QCOMPARE(labels.count(QStringList()), 0);
            }
        }
    }

    void theRateConvertsEveryNationalBarAndRefusesWhatIsNotARate()
    {
        auto screen = shownScreen();
        QVERIFY(screen);
        screen->tabView->selectTabViewItemAtIndex(1);
        QCOMPARE(screen->exchangeRateFields.size(), 4);
        QLineEdit *country = screen->findChild<QLineEdit *>("exchangeRateCtl");
        QLineEdit *education = screen->findChild<QLineEdit *>("exchangeEduCtl");
        QVERIFY(country && education);
        QCOMPARE(country->text(), QString("1"));

        typeRate(education, "2");
        QCOMPARE(screen->exchangeRate(), 2.0);
        QCOMPARE(QSettings().value("ExchangeRate").toFloat(), 2.0f);
        for (QLineEdit *field : screen->exchangeRateFields)
            QCOMPARE(field->text(), QString("2"));
        // The United States average doubles; the user's bar does not move.
        QCOMPARE(screen->chartView(0)->bars().at(1).value, std::optional<double>(705992));
        QCOMPARE(screen->chartView(0)->bars().at(0).value, std::optional<double>(300000));
        QCOMPARE(screen->chartView(7)->bars().at(4).value, std::optional<double>(390400));

        // Text that is not a positive number: refused with a message, the rate and setting stay.
        for (const char *bad : {"abc", "0", "-3"}) {
            typeRate(country, QString::fromLatin1(bad));
            QCOMPARE(screen->exchangeRate(), 2.0);
            QCOMPARE(QSettings().value("ExchangeRate").toFloat(), 2.0f);
            QCOMPARE(country->text(), QString("2"));
            QCOMPARE(screen->chartView(0)->bars().at(1).value, std::optional<double>(705992));
            QVERIFY(screen->messagePopover && screen->messagePopover->isShown());
            auto *alert = qobject_cast<SimpleAlertViewController *>(screen->messagePopover->contentViewController());
            QVERIFY(alert);
            QVERIFY(alert->alertCtl->text().contains(QString::fromLatin1(bad)));
            screen->messagePopover->close();
            KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        }
        // A long text pasted there is quoted by its start: the message stayed some thousand
        // characters long, taller than the screen, and its explanation ran off the bottom.
        typeRate(country, QString("9x").repeated(1500));
        QVERIFY(screen->messagePopover && screen->messagePopover->isShown());
        auto *alert = qobject_cast<SimpleAlertViewController *>(screen->messagePopover->contentViewController());
        QVERIFY(alert);
        const QString message = alert->alertCtl->text().remove(QChar(0x200B)); // (where lines may break)
        QVERIFY2(message.size() < 300, qPrintable(QString::number(message.size())));
        QVERIFY(message.contains("\"9x9x9x"));
        QVERIFY(message.contains("as a number above 0"));
        QCOMPARE(screen->exchangeRate(), 2.0);
        screen->messagePopover->close();
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());

        // A rate of many units to the dollar is shown as a plain number, and leaving its field
        // unchanged is no new entry: no message, and the rate keeps every digit it had.
        typeRate(country, "1500000");
        QCOMPARE(screen->exchangeRate(), 1500000.0);
        QCOMPARE(education->text(), QString("1,500,000"));
        typeRate(education, education->text());
        QCOMPARE(screen->exchangeRate(), 1500000.0);
        QVERIFY(!screen->messagePopover || !screen->messagePopover->isShown());
        typeRate(country, "2");

        // A new screen starts from the stored rate, or, where the store converts currencies, from
        // the store's rate of the US dollar (the setting stays).
        m_store->supportsForeignCurrencies = false;
        CompareViewController again(*m_store);
        QCOMPARE(again.exchangeRate(), 2.0);
        QCOMPARE(again.chartView(2)->bars().at(1).value, std::optional<double>(130600));
        m_store->supportsForeignCurrencies = true;
        CompareViewController converting(*m_store);
        QCOMPARE(converting.exchangeRate(), m_store->getExchangeRateFor("USD"));
        QCOMPARE(QSettings().value("ExchangeRate").toFloat(), 2.0f);
        // Passing through its field leaves the store's rate whole, not rounded to what is shown:
        // in euros a dollar is 0.839278... and the field shows six digits of it.
        const QString localCode = m_store->localCurrencyCode;
        const auto restoreCurrency = qScopeGuard([&] {
            m_store->localCurrencyCode = localCode;
            m_store->localCurrency = m_store->supportedCurrencies.value(localCode);
            m_store->recalculateRates();
        });
        m_store->localCurrencyCode = QStringLiteral("EUR");
        m_store->localCurrency = m_store->supportedCurrencies.value(QStringLiteral("EUR"));
        m_store->recalculateRates();
        CompareViewController inEuros(*m_store);
        const double dollar = m_store->getExchangeRateFor("USD");
        QCOMPARE(inEuros.exchangeRate(), dollar);
        QLineEdit *shown = inEuros.findChild<QLineEdit *>("exchangeRateCtl");
        QVERIFY(shown);
        QCOMPARE(shown->text(), QString("0.839278"));
        Q_EMIT shown->editingFinished();
        QCOMPARE(inEuros.exchangeRate(), dollar);
        QCOMPARE(QSettings().value("ExchangeRate").toFloat(), 2.0f);
    }

    // The screen may go while a rate field has the focus and holds typed text: the field then
    // loses the focus as the screen's children are deleted, which must not reach the screen.
    void goingWhileARateIsTypedTouchesNothingGone()
    {
        for (const char *typed : {"abc", "3"}) {
            auto screen = shownScreen();
            QVERIFY(screen);
            screen->tabView->selectTabViewItemAtIndex(1);
            QLineEdit *country = screen->findChild<QLineEdit *>("exchangeRateCtl");
            QVERIFY(country);
            country->setFocus();
            country->selectAll();
            QTest::keyClicks(country, QString::fromLatin1(typed));
            QCOMPARE(QApplication::focusWidget(), country);
            screen.reset();
            QVERIFY(kavlo::test::noPopoverShown());
        }
    }

    void eachChartCopiesItsOwnPicture()
    {
        auto screen = shownScreen();
        QVERIFY(screen);
        screen->tabView->selectTabViewItemAtIndex(1);
        QCoreApplication::processEvents();
        for (int chart : {0, 5}) {
            QGuiApplication::clipboard()->clear();
            auto *copy = screen->findChild<ZRImageButton *>(QStringLiteral("copyButton%1").arg(chart));
            QVERIFY(copy);
            QTest::mouseClick(copy, Qt::LeftButton);
            const QImage image = QGuiApplication::clipboard()->image();
            QVERIFY(!image.isNull());
            QCOMPARE(image.size(), screen->chartView(chart)->size() * image.devicePixelRatio());
        }
        QVERIFY(screen->findChild<ZRImageButton *>(QStringLiteral("printButton7")));
    }

    void aClickOnABarNamesIt()
    {
        auto screen = shownScreen(QSize(1100, 1500));
        QVERIFY(screen);
        screen->tabView->selectTabViewItemAtIndex(1);
        QCoreApplication::processEvents();

        struct Case { int chart, index; QString caption; };
        const QList<Case> cases{{0, 0, "Your Net Worth"}, {1, 4, "Switzerland"}, {2, 0, "Your Net Worth"},
                                {3, 2, "Age group: 35-44 years"}, {4, 0, "Percentile of income: You"},
                                {7, 0, "You"}};
        for (const Case &c : cases) {
            ZRBarChartView *host = screen->chartView(c.chart);
            QTest::mouseClick(host->viewport(), Qt::LeftButton, {}, barCentre(host, c.index));
            KAVLO_TRY_VERIFY(screen->pointAnnotationPopover && screen->pointAnnotationPopover->isShown());
            auto *content =
                qobject_cast<NSPLotPointAnnotationController *>(screen->pointAnnotationPopover->contentViewController());
            QCOMPARE(content->monthCtl->text().trimmed(), c.caption);
            QCOMPARE(content->amountCtl->text(),
                     ZRCurrencyFormatter::currencyFormattedString(*screen->barValue(c.chart, c.index), false) + " ");
        }
        screen->closeChartInfoView();
    }
};

KAVLO_TEST_MAIN(TestCompareChart)
#include "tst_CompareChart.moc"
