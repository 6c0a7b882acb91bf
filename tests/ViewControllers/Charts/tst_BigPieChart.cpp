// The item-value pie on a store of its own: the newest snapshot's slices and labels, the item
// filter through its popover, the settings popover and the pie's own controls, turning the pie by
// drag, slider and rotate gesture, the slice detail popover, and the empty pie once the last
// snapshot is gone. Pictures of it go to the screenshot folder; with KAVLO_PIE_SAMPLE_DATA naming a
// data folder, the pictures show that data set.

#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRPieChartData.h"
#include "PostRecorder.h"
#include "PrintDialogs.h"
#include "ScreenFixture.h"
#include "SnapshotRecords.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Charts/BigPieChartViewController.h"
#include "ViewControllers/Charts/NSPLotPointAnnotationController.h"
#include "ViewControllers/Charts/PieChartItemFilterVC.h"
#include "ViewControllers/Charts/PieChartMenuViewController.h"
#include "ViewControllers/Charts/TalvexGraphHost.h"
#include "Views/KWTPopover.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRSegmentedControl.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPdfDocument>
#include <QPointingDevice>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <numbers>

using kavlo::test::PostRecorder;
using std::numbers::pi;

using kavlo::test::named;
using kavlo::test::saveShot;

namespace {

// A snapshot with no liabilities.
ZRM_ZRLogPtr makeSnapshot(int year, int month, double assets, const QList<QPair<QString, double>> &values)
{
    return kavlo::test::makeSnapshot(year, month, assets, 0, values);
}

void sendMouse(QWidget *widget, QEvent::Type type, const QPointF &at, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// A point `degrees` further counter-clockwise around `centre` than `point`.
QPointF turned(const QPointF &point, const QPointF &centre, double degrees)
{
    const double a = zrpie::pointerAngle(point, centre) + degrees * pi / 180;
    const double r = std::hypot(point.x() - centre.x(), point.y() - centre.y());
    return centre + QPointF(std::cos(a) * r, -std::sin(a) * r);
}

QStringList labels(const BigPieChartViewController &pie)
{
    QStringList texts;
    for (int i = 0; i < pie.hostViewA->slices().size(); ++i)
        texts << pie.hostViewA->labelOf(i);
    return texts;
}

} // namespace

class TestBigPieChart : public kavlo::test::ScreenTest
{
    Q_OBJECT

    QString m_lamp, m_sofa, m_desk, m_chair;

    // Lamp (hall, red tag) 250, Sofa (hall) 250, Desk (no place) 500, Chair (attic) 0 in May 2024;
    // an older snapshot of April before it.
    void fillStore()
    {
        QVERIFY(kavlo::test::openStore(m_store, m_root.path() + QStringLiteral("/kavlo")));
        auto &data = *store().appData;
        auto lamp = store().insertNewAssetCategory(QStringLiteral("Lamp"), QString());
        lamp->locationID = QStringLiteral("HALL");
        lamp->tags = {QStringLiteral("RED")};
        auto sofa = store().insertNewAssetCategory(QStringLiteral("Sofa"), QString());
        sofa->locationID = QStringLiteral("HALL");
        auto desk = store().insertNewAssetCategory(QStringLiteral("Desk"), QString());
        auto chair = store().insertNewAssetCategory(QStringLiteral("Chair"), QString());
        chair->locationID = QStringLiteral("ATTIC");
        m_lamp = lamp->ID;
        m_sofa = sofa->ID;
        m_desk = desk->ID;
        m_chair = chair->ID;
        data.locationsArray = {named<ZRMAssetLocation>(QStringLiteral("HALL"), QStringLiteral("Hall")),
                               named<ZRMAssetLocation>(QStringLiteral("ATTIC"), QStringLiteral("Attic"))};
        auto tag = named<ZRM_Tags>(QStringLiteral("RED"), QStringLiteral("Red"));
        tag->hexColorString = QStringLiteral("RED");
        data.tags = {tag};
        store().sortZRArray(QList<ZRM_ZRLogPtr>{
            makeSnapshot(2024, 4, 900, {{m_lamp, 300}, {m_desk, 600}}),
            makeSnapshot(2024, 5, 1000, {{m_lamp, 250}, {m_sofa, 250}, {m_desk, 500}, {m_chair, 0}})});
    }

    // The sample data set named by KAVLO_PIE_SAMPLE_DATA, for the pictures; false when none is named.
    bool loadSampleData()
    {
        const QString folder = qEnvironmentVariable("KAVLO_PIE_SAMPLE_DATA");
        if (folder.isEmpty())
            return false;
        const QString target = m_root.path() + QStringLiteral("/sample");
        QDir().mkpath(target);
        QFile::remove(target + QStringLiteral("/appdatafile.json"));
        if (!QFile::copy(folder + QStringLiteral("/appdatafile.json"), target + QStringLiteral("/appdatafile.json")))
            return false;
        return kavlo::test::openStore(m_store, target);
    }

    std::unique_ptr<BigPieChartViewController> shownPie()
    {
        return kavlo::test::shownScreen<BigPieChartViewController>(QSize(900, 560), store());
    }

    static PieChartItemFilterVC *filterContent(BigPieChartViewController &pie)
    {
        return kavlo::test::contentOf<PieChartItemFilterVC>(pie.filterPopover);
    }

    // The filter popover's content, opened by its button and shown; none when it did not show.
    static PieChartItemFilterVC *openedFilter(BigPieChartViewController &pie)
    {
        QTest::mouseClick(pie.filterButton, Qt::LeftButton);
        PieChartItemFilterVC *filter = filterContent(pie);
        const bool shown = QTest::qWaitFor([&pie] { return pie.filterPopover && pie.filterPopover->isShown(); });
        return shown ? filter : nullptr;
    }

    static void choose(QComboBox *popup, int index)
    {
        // As the keyboard does on a closed pop-up: one step at a time, each one announced.
        while (popup->currentIndex() < index)
            QTest::keyClick(popup, Qt::Key_Down);
        while (popup->currentIndex() > index)
            QTest::keyClick(popup, Qt::Key_Up);
    }

    static bool filterButtonLooksOn(QPushButton *button)
    {
        return button->font().bold() &&
               button->palette().color(QPalette::ButtonText) == QColor::fromRgbF(0.93f, 0.69f, 0.35f);
    }

private Q_SLOTS:
    void init()
    {
        QSettings().clear();
        fillStore();
    }

    void cleanup()
    {
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
    }

    void drawsTheNewestSnapshotAsARing()
    {
        auto pie = shownPie();
        QVERIFY(pie);
        QCOMPARE(pie->originalLogItem(), store().appData->zrLogArray.first());
        QCOMPARE(pie->currentLogItem(), pie->originalLogItem()); // the store's own snapshot
        // Chair's 0 draws nothing; the rest in snapshot order, names beside the amounts.
        QCOMPARE(pie->numberOfRecords(), 3);
        const auto &slices = pie->hostViewA->slices();
        QCOMPARE(slices.size(), 3);
        QCOMPARE(slices.at(0).itemID, m_lamp);
        QCOMPARE(slices.at(2).value, 500.0);
        QVERIFY(labels(*pie).at(0).endsWith("-Lamp"));
        QVERIFY(labels(*pie).at(0).contains("250"));
        // Each item its table colour, in store order.
        QCOMPARE(slices.at(0).fill, QColor::fromRgbF(0xea / 255.f, 0x9b / 255.f, 0x2d / 255.f, 247 / 255.f));
        QCOMPARE(slices.at(1).fill.name(QColor::HexRgb), QString("#face3d"));
        QVERIFY(pie->multiColorCheck->isChecked());
        QCOMPARE(pie->amountDisplayMOdeCtl->selectedSegment(), 1);
        QVERIFY(!filterButtonLooksOn(pie->filterButton));

        // The ring keeps 0.375 of the height, its hole 40 % of that, also after a resize.
        for (const QSize size : {QSize(900, 560), QSize(700, 800)}) {
            pie->resize(size);
            KAVLO_TRY_COMPARE(pie->size(), size);
            QCOMPARE(pie->hostViewA->radius(), pie->hostViewA->height() * 0.375);
            QCOMPARE(pie->hostViewA->innerRadius(), pie->hostViewA->radius() * 0.4);
        }
        // It fits a dashboard's pie area.
        QVERIFY2(pie->minimumSizeHint().width() <= 560, qPrintable(QString::number(pie->minimumSizeHint().width())));
        // The hole and the outside are no slice; the ring's middle of each slice is.
        const QPointF centre = pie->hostViewA->centre();
        QCOMPARE(pie->hostViewA->sliceAt(centre), -1);
        QCOMPARE(pie->hostViewA->sliceAt(QPointF(2, 2)), -1);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(pie->hostViewA->sliceAt(pie->hostViewA->slicePoint(i)), i);
        // The picture shows the slices' colours.
        const QImage picture = pie->grab().toImage();
        const QColor shown = picture.pixelColor(pie->hostViewA->mapTo(pie.get(), pie->hostViewA->slicePoint(0).toPoint()));
        const QColor fill = slices.at(0).fill;
        QVERIFY2(std::abs(shown.red() - fill.red()) < 10 && std::abs(shown.green() - fill.green()) < 10 &&
                     std::abs(shown.blue() - fill.blue()) < 10,
                 qPrintable(shown.name()));
    }

    void hairlineSlicesShowInTheirMixedColour()
    {
        // Half the ring one green slice, the other half 20,000 hairlines, red and blue in turn.
        QList<TalvexGraphHost::Slice> slices{{QStringLiteral("G"), 20000, QColor(Qt::green), QString()}};
        for (int i = 0; i < 20000; ++i)
            slices << TalvexGraphHost::Slice{QString::number(i), 1, i % 2 ? QColor(Qt::blue) : QColor(Qt::red), QString()};
        TalvexGraphHost host;
        host.resize(400, 300);
        host.setSlices(slices, true);
        const QImage picture = host.grab().toImage();
        auto shownAt = [&](int slice) {
            return picture.pixelColor((host.slicePoint(slice) * host.devicePixelRatioF()).toPoint());
        };
        QCOMPARE(shownAt(0), QColor(Qt::green));
        // Round the hairlines' half, no gap (white) and no one colour taking over.
        for (const int slice : {100, 5000, 10001, 15000, 19900}) {
            const QColor mixed = shownAt(slice);
            QVERIFY2(std::abs(mixed.red() - 128) < 20 && std::abs(mixed.blue() - 128) < 20 && mixed.green() < 10,
                     qPrintable(QString::number(slice) + QLatin1Char(' ') + mixed.name()));
        }
    }

    // Labels made as the drawing places them draw as labels given with the slices would, and only
    // the slices with room for a label have one made: a few wide slices among thousands of thin
    // ones, one of them without a label (a gone item's name alone) leaving its place to another.
    void labelsAreMadeOnlyForTheSlicesLabelled()
    {
        QList<TalvexGraphHost::Slice> given;
        QStringList texts;
        for (int i = 0; i < 5000; ++i) {
            const double value = i % 500 == 0 ? 4000 : 1 + i % 7;
            texts << (i == 1000 ? QString() : QStringLiteral("$%1-Item %2").arg(value).arg(i));
            given << TalvexGraphHost::Slice{QString::number(i), value, QColor::fromHsv(i % 360, 200, 200), texts.last()};
        }
        QList<TalvexGraphHost::Slice> bare = given;
        for (auto &slice : bare)
            slice.label.clear();
        TalvexGraphHost ready;
        TalvexGraphHost lazy;
        QSet<int> made;
        for (TalvexGraphHost *host : {&ready, &lazy})
            host->resize(500, 360);
        ready.setSlices(given, true);
        lazy.setSlices(bare, true, [&](int index) {
            made.insert(index);
            return texts.at(index);
        });
        QCOMPARE(lazy.grab().toImage(), ready.grab().toImage());
        QVERIFY2(!made.isEmpty() && made.size() < 100, qPrintable(QString::number(made.size())));
        QVERIFY(made.contains(1000) && made.contains(0));
        QCOMPARE(lazy.labelOf(7), texts.at(7));
        QCOMPARE(lazy.labelOf(1000), QString());
        QCOMPARE(lazy.labelOf(5000), QString());
    }

    // A label stays inside the chart: whole where it has room, else cut after its amount with
    // "…", else left out; an amount is never cut short (the dashboard's pie showed "$72,5").
    void labelsStayInsideTheChartWithTheirAmountWhole_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("turn"); // the big slice's middle, radians from 3 o'clock
        QTest::addColumn<QString>("shown");
        const QString label = QStringLiteral("$72,544-Upright piano");
        QTest::addRow("room enough") << QSize(1000, 700) << 0.0 << label;
        QTest::addRow("towards the side, the name cut") << QSize(440, 290) << 0.0 << QStringLiteral("cut");
        QTest::addRow("towards the left, the name cut") << QSize(440, 290) << std::numbers::pi << QStringLiteral("cut");
        QTest::addRow("towards the bottom, no room for the amount")
            << QSize(440, 290) << -std::numbers::pi / 2 << QString();
        QTest::addRow("towards the top, no room for the amount")
            << QSize(440, 290) << std::numbers::pi / 2 << QString();
    }

    void labelsStayInsideTheChartWithTheirAmountWhole()
    {
        QFETCH(QSize, size);
        QFETCH(double, turn);
        QFETCH(QString, shown);
        TalvexGraphHost host;
        host.resize(size);
        const QString label = QStringLiteral("$72,544-Upright piano");
        host.setSlices({{QStringLiteral("BIG"), 3, QColor(Qt::red), QString()},
                        {QStringLiteral("SMALL"), 1, QColor(Qt::blue), QStringLiteral("$24,181")}},
                       true, [&label](int) { return TalvexGraphHost::Label(label, 7); });
        // The big slice sweeps three quarters of the ring from the start angle: its middle lies
        // three eighths of a turn on.
        host.setStartAngle(turn + 0.75 * std::numbers::pi);
        QCOMPARE(host.grab().size(), size);
        const QRectF inside(0, 0, size.width(), size.height());
        QString big;
        for (const TalvexGraphHost::PlacedLabel &placed : host.placedLabels()) {
            QVERIFY2(inside.contains(placed.area.boundingRect()), qPrintable(placed.text));
            if (placed.index == 0)
                big = placed.text;
            else
                QCOMPARE(placed.text, QStringLiteral("$24,181"));
        }
        if (shown == QStringLiteral("cut")) {
            QVERIFY2(big.startsWith(QStringLiteral("$72,544")) && big.endsWith(QChar(0x2026)) && big.size() < label.size(),
                     qPrintable(big));
        } else {
            QCOMPARE(big, shown);
        }
    }

    // The drawing is kept between paints; new slices, a turn or a new size draw afresh.
    void drawingFollowsTheSlicesTheTurnAndTheSize()
    {
        TalvexGraphHost host;
        host.resize(400, 300);
        host.setSlices({{QStringLiteral("R"), 1, QColor(Qt::red), QString()},
                        {QStringLiteral("B"), 1, QColor(Qt::blue), QString()}},
                       true);
        auto shownAt = [&host](const QPointF &point) {
            return host.grab().toImage().pixelColor((point * host.devicePixelRatioF()).toPoint());
        };
        const QPointF first = host.slicePoint(0);
        QCOMPARE(shownAt(first), QColor(Qt::red));
        QCOMPARE(shownAt(first), QColor(Qt::red)); // drawn again from what was kept
        host.setStartAngle(host.startAngle() + std::numbers::pi);
        QCOMPARE(shownAt(first), QColor(Qt::blue));
        host.setSlices({{QStringLiteral("G"), 1, QColor(Qt::green), QString()}}, true);
        QCOMPARE(shownAt(first), QColor(Qt::green));
        host.resize(800, 600);
        // Beyond the old drawing's right edge, inside the new ring.
        QCOMPARE(shownAt(host.centre() + QPointF(host.radius() * 0.9, 0)), QColor(Qt::green));
        host.setSlices({}, false);
        QCOMPARE(shownAt(first), host.grab().toImage().pixelColor(0, 0)); // nothing drawn
    }

    void locationFilterNarrowsThePie()
    {
        auto pie = shownPie();
        QVERIFY(pie);
        PostRecorder posts;
        PieChartItemFilterVC *filter = openedFilter(*pie);
        QVERIFY(filter);
        choose(filter->locNamesPopup, 1); // Hall
        QCOMPARE(posts.names(), QStringList{"PieChartItemFilterChangeEvent"});

        QCOMPARE(QSettings().value("filterLocationID_PieChart").toString(), QString("HALL"));
        QVERIFY(!QSettings().contains("filterTagID_PieChart"));
        QVERIFY(filterButtonLooksOn(pie->filterButton));
        // Lamp and Sofa only, each a half of the filtered total; Desk and Chair take no colour.
        QVERIFY(pie->currentLogItem() != pie->originalLogItem());
        QCOMPARE(pie->currentLogItem()->assets.toDouble(), 500.0);
        QCOMPARE(pie->numberOfRecords(), 2);
        QVERIFY(!pie->colorDictionaryA().contains(m_desk));
        QVERIFY(!pie->colorDictionaryA().contains(m_chair));
        QCOMPARE(pie->colorDictionaryA().value(m_sofa), QString("face3df7"));
        pie->amountDisplayMOdeCtl->setSelectedSegment(2);
        Q_EMIT pie->amountDisplayMOdeCtl->activated(2);
        QCOMPARE(labels(*pie), (QStringList{"50%-Lamp", "50%-Sofa"}));
        QCOMPARE(QSettings().value("PieLabelType2").toDouble(), 2.0);

        // A new data load keeps the filter, and the colours of the items it passes; the
        // snapshot's store record stays whole.
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(pie->numberOfRecords(), 2);
        QCOMPARE(pie->colorDictionaryA().size(), 2);
        QCOMPARE(pie->colorDictionaryA().value(m_sofa), QString("face3df7"));
        QCOMPARE(store().appData->zrLogArray.first()->assetLogs.size(), 4);

        // The button again closes the popover; once more gives a fresh one.
        QTest::mouseClick(pie->filterButton, Qt::LeftButton);
        QVERIFY(!pie->filterPopover);
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
        QTest::mouseClick(pie->filterButton, Qt::LeftButton);
        filter = filterContent(*pie);
        QVERIFY(filter);
        QCOMPARE(filter->locNamesPopup->currentIndex(), 1); // shows the stored choice
        posts.clear();
        QTest::mouseClick(filter->clearButton, Qt::LeftButton);
        QCOMPARE(posts.names(), QStringList{"PieChartItemFilterChangeEvent"});
        QVERIFY(!QSettings().contains("filterLocationID_PieChart"));
        QVERIFY(!filterButtonLooksOn(pie->filterButton));
        QCOMPARE(pie->currentLogItem(), pie->originalLogItem());
        QCOMPARE(pie->numberOfRecords(), 3);
        QTest::mouseClick(filter->okButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
    }

    // A location and a tag with names hundreds of characters long: the filter popover keeps the
    // width of its pop-ups, with OK, Cancel and the tag's colour on the screen beside them.
    void longRecordNamesKeepTheFilterOnTheScreen()
    {
        const QString longName = QStringLiteral("A name that goes on and on without end ").repeated(8);
        store().appData->locationsArray.first()->name = longName;
        store().appData->tags.first()->name = longName;
        auto pie = shownPie();
        QVERIFY(pie);
        PieChartItemFilterVC *filter = openedFilter(*pie);
        QVERIFY(filter);
        QCOMPARE(filter->locNamesPopup->itemText(1), longName);
        const QRect screen = filter->screen()->availableGeometry();
        QVERIFY2(filter->width() < screen.width(), qPrintable(QString::number(filter->width())));
        for (QWidget *control : {static_cast<QWidget *>(filter->okButton), static_cast<QWidget *>(filter->cancelButton),
                                 static_cast<QWidget *>(filter->tagImage)}) {
            const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
            QVERIFY2(filter->window()->geometry().contains(onScreen) && screen.contains(onScreen),
                     qPrintable(control->objectName()));
        }
        QTest::mouseClick(filter->okButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
    }

    void storedFilterIsReadWhenMade()
    {
        QSettings().setValue("filterTagID_PieChart", "RED");
        auto pie = shownPie();
        QVERIFY(pie);
        QVERIFY(filterButtonLooksOn(pie->filterButton));
        // Only the tagged Lamp; untagged items never match a tag filter.
        QCOMPARE(pie->numberOfRecords(), 1);
        QCOMPARE(pie->hostViewA->slices().at(0).itemID, m_lamp);
        QCOMPARE(pie->colorDictionaryA().keys(), QStringList{m_lamp});
    }

    // A category, collection, location or tag deleted on its own screen no longer narrows the
    // pie, whose filter popover then shows "All" for it: the pie went on showing only the items
    // of a category that was gone (they keep its ID), or nothing at all for a deleted tag.
    void filterOfADeletedRecordGoesWithIt_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("narrowed");
        QTest::newRow("category") << "filterRoomID_PieChart" << 1;
        QTest::newRow("collection") << "filterCollectionID_PieChart" << 1;
        QTest::newRow("location") << "filterLocationID_PieChart" << 2;
        QTest::newRow("tag") << "filterTagID_PieChart" << 1;
    }

    void filterOfADeletedRecordGoesWithIt()
    {
        QFETCH(QString, key);
        QFETCH(int, narrowed);
        auto &data = *store().appData;
        data.rooms = {named<ZRM_Rooms>(QStringLiteral("DEN"), QStringLiteral("Den"))};
        data.collections = {named<ZRM_Collections>(QStringLiteral("ART"), QStringLiteral("Art"))};
        const QV_InventoryItemPtr lamp = store().getInventoryFromID(m_lamp);
        lamp->roomID = QStringLiteral("DEN");
        lamp->collectionID = QStringLiteral("ART");
        const QHash<QString, QString> chosen{{"filterRoomID_PieChart", "DEN"},
                                             {"filterCollectionID_PieChart", "ART"},
                                             {"filterLocationID_PieChart", "HALL"},
                                             {"filterTagID_PieChart", "RED"}};
        QSettings().setValue(key, chosen.value(key));
        auto pie = shownPie();
        QVERIFY(pie);
        QVERIFY(filterButtonLooksOn(pie->filterButton));
        QCOMPARE(pie->numberOfRecords(), narrowed);

        // Deleted as its screen deletes it; the screen then posts "dataReFetched".
        if (key == "filterRoomID_PieChart")
            store().deleteRoom(store().getRoomFromID("DEN"));
        else if (key == "filterCollectionID_PieChart")
            store().deleteCollection(store().getCollectionFromID("ART"));
        else if (key == "filterLocationID_PieChart")
            store().deleteLocationRecord(store().getLocationFromID("HALL"));
        else
            store().deleteTagRecord(store().getTagFromID("RED"));
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);

        QCOMPARE(pie->numberOfRecords(), 3); // as with no filter: the Chair's 0 makes no slice
        QCOMPARE(pie->currentLogItem(), pie->originalLogItem());
        QVERIFY(!filterButtonLooksOn(pie->filterButton));
        QVERIFY(!QSettings().contains(key));
    }

    // A filter popover left open while its location is deleted still lists it; choosing it then
    // stored the gone ID, and the pie stayed empty until the next data load.
    void aChoiceDeletedWhileThePopoverWasOpenNarrowsNothing()
    {
        auto pie = shownPie();
        QVERIFY(pie);
        PieChartItemFilterVC *filter = openedFilter(*pie);
        QVERIFY(filter);
        const int hall = filter->locNamesPopup->findText(QStringLiteral("Hall"));
        QVERIFY(hall > 0);

        store().deleteLocationRecord(store().getLocationFromID("HALL"));
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        if (filter->locNamesPopup->findText(QStringLiteral("Hall")) == hall)
            choose(filter->locNamesPopup, hall);

        QVERIFY(!QSettings().contains("filterLocationID_PieChart"));
        QVERIFY(!filterButtonLooksOn(pie->filterButton));
        QCOMPARE(pie->numberOfRecords(), 3);
        QTest::mouseClick(filter->okButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
    }

    void valueOfAGoneItemIsGreyWithoutFilterAndLeftOutWithOne()
    {
        store().appData->zrLogArray.first()->assetLogs.append(
            makeSnapshot(2024, 5, 0, {{QStringLiteral("GONE"), 100}})->assetLogs.first());
        auto pie = shownPie();
        QVERIFY(pie);
        QCOMPARE(pie->numberOfRecords(), 4);
        QCOMPARE(pie->hostViewA->slices().at(3).fill, QColor::fromRgbF(0.5f, 0.5f, 0.5f));
        QCOMPARE(pie->hostViewA->labelOf(3), pie->hostViewA->labelOf(3).section('-', 0, 0));

        QSettings().setValue("filterRoomID_PieChart", "NONE");
        auto filtered = shownPie();
        QVERIFY(filtered);
        QCOMPARE(filtered->numberOfRecords(), 1); // one empty record: nothing passes
        QVERIFY(filtered->hostViewA->slices().isEmpty());
    }

    void pieIsEmptyOnceTheLastSnapshotIsDeleted()
    {
        auto pie = shownPie();
        QVERIFY(pie);
        store().appData->zrLogArray.clear();
        store().sortZRArray(store().appData->zrLogArray);
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QVERIFY(!pie->originalLogItem());
        QVERIFY(!pie->currentLogItem());
        QCOMPARE(pie->numberOfRecords(), 0);
        QVERIFY(pie->hostViewA->slices().isEmpty());
        QVERIFY(!pie->hostViewA->hasPlot());
        saveShot(pie.get(), nullptr, QStringLiteral("pie-empty.png"));

        // A filter chosen afterwards still shows nothing.
        QTest::mouseClick(pie->filterButton, Qt::LeftButton);
        PieChartItemFilterVC *filter = filterContent(*pie);
        QVERIFY(filter);
        choose(filter->locNamesPopup, 1);
        QCOMPARE(pie->numberOfRecords(), 0);
        QVERIFY(pie->hostViewA->slices().isEmpty());
        QTest::mouseClick(filter->cancelButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());

        // A new snapshot brings the pie back.
        store().sortZRArray(QList<ZRM_ZRLogPtr>{makeSnapshot(2024, 6, 400, {{m_lamp, 400}})});
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(pie->numberOfRecords(), 1);
    }

    // A pie made and never shown (the dashboard's is made before the data set is read) makes its
    // slices when it is shown or something reads it: its data, or the chart copied or printed.
    void aPieNeverShownIsMadeForItsReaders()
    {
        BigPieChartViewController pie(store());
        QCOMPARE(pie.currentLogItem(), store().appData->zrLogArray.first());
        QCOMPARE(pie.numberOfRecords(), 3);
        QCOMPARE(pie.hostViewA->slices().size(), 3);

        store().sortZRArray(QList<ZRM_ZRLogPtr>{makeSnapshot(2024, 6, 400, {{m_lamp, 400}})});
        ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
        QCOMPARE(pie.hostViewA->slices().size(), 3); // waits for a reader
        pie.hostViewA->resize(400, 300);
        QVERIFY(pie.copyChartToClipboardA());
        QCOMPARE(pie.hostViewA->slices().size(), 1);
        const QImage copied = QGuiApplication::clipboard()->image();
        const QPointF lamp = pie.hostViewA->slicePoint(0) * pie.devicePixelRatioF();
        const QColor drawn = copied.pixelColor(lamp.toPoint());
        const QColor fill = pie.hostViewA->slices().at(0).fill;
        QVERIFY2(std::abs(drawn.red() - fill.red()) < 10 && std::abs(drawn.green() - fill.green()) < 10 &&
                     std::abs(drawn.blue() - fill.blue()) < 10,
                 qPrintable(drawn.name()));
    }

    void dragTurnsThePieOnlyWhenItBeganOnASlice()
    {
        auto pie = shownPie();
        QVERIFY(pie);
        TalvexGraphHost *host = pie->hostViewA;
        const QPointF centre = host->centre();
        QCOMPARE(host->startAngle(), pi / 4);

        // Beside the pie: nothing turns.
        const QPointF corner(5, 5);
        sendMouse(host, QEvent::MouseButtonPress, corner, Qt::LeftButton);
        sendMouse(host, QEvent::MouseMove, turned(corner, centre, 20), Qt::LeftButton);
        sendMouse(host, QEvent::MouseButtonRelease, turned(corner, centre, 20), Qt::NoButton);
        QCOMPARE(host->startAngle(), pi / 4);
        QVERIFY(!pie->pointAnnotationPopover);

        // On a slice: the pie follows the pointer around the centre.
        const QPointF start = host->slicePoint(2);
        const QPointF step1 = turned(start, centre, 10);
        const QPointF step2 = turned(start, centre, 30);
        sendMouse(host, QEvent::MouseButtonPress, start, Qt::LeftButton);
        QVERIFY(pie->isDragging());
        sendMouse(host, QEvent::MouseMove, step1, Qt::LeftButton);
        sendMouse(host, QEvent::MouseMove, step2, Qt::LeftButton);
        QVERIFY(std::abs(host->startAngle() - (pi / 4 + pi / 6)) < 1e-4);
        // Released on the slice it turned with: a click, its popover where the drag last was.
        sendMouse(host, QEvent::MouseButtonRelease, step2, Qt::NoButton);
        QVERIFY(!pie->isDragging());
        QVERIFY(pie->pointAnnotationPopover);
        KAVLO_TRY_VERIFY(pie->pointAnnotationPopover->isShown());
        QVERIFY((pie->lastMousePosition() - step2).manhattanLength() < 1e-3);
        pie->closeChartInfoView();
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());
    }

    void mouseReportsOfAnotherPieAreIgnored()
    {
        auto pie = shownPie();
        auto other = shownPie();
        QVERIFY(pie && other);
        sendMouse(pie->hostViewA, QEvent::MouseButtonPress, pie->hostViewA->slicePoint(0), Qt::LeftButton);
        const QPointF elsewhere(40, 40);
        sendMouse(other->hostViewA, QEvent::MouseMove, elsewhere, Qt::NoButton);
        QVERIFY(pie->lastMousePosition() != elsewhere);
        QCOMPARE(other->lastMousePosition(), elsewhere);
        sendMouse(pie->hostViewA, QEvent::MouseButtonRelease, pie->hostViewA->slicePoint(0), Qt::NoButton);
        pie->closeChartInfoView();
    }

    void sliderAndGestureTurnThePie()
    {
        auto pie = shownPie();
        QVERIFY(pie);
        TalvexGraphHost *host = pie->hostViewA;
        QCOMPARE(pie->rotationSliderCtl->value(), 45);
        pie->rotationSliderCtl->setValue(180);
        QCOMPARE(host->startAngle(), pi);
        // A gesture step of 90 degrees adds a quarter turn, over the chart as over the area around it.
        ZRNotificationCenter::postNotification(ZRNotification::PieRotation_A, 90.0);
        QCOMPARE(host->startAngle(), pi + pi / 2);
        // A touchpad twist of 45 degrees to the right (Qt counts clockwise) turns the pie right.
        QNativeGestureEvent gesture(Qt::RotateNativeGesture, QPointingDevice::primaryPointingDevice(), 2,
                                    host->centre(), host->mapTo(pie.get(), host->centre()),
                                    host->mapToGlobal(host->centre()), 45.0, QPointF());
        QCoreApplication::sendEvent(host, &gesture);
        QVERIFY2(std::abs(host->startAngle() - (pi + pi / 4)) < 1e-9, qPrintable(QString::number(host->startAngle())));
        // The slider sets the angle outright again; a step that is no number changes nothing.
        pie->rotationSliderCtl->setValue(0);
        QCOMPARE(host->startAngle(), 0.0);
        ZRNotificationCenter::postNotification(ZRNotification::PieRotation_A, QStringLiteral("much"));
        QCOMPARE(host->startAngle(), 0.0);
    }

    void clickOnASliceNamesItsItemAndShare()
    {
        auto pie = shownPie();
        QVERIFY(pie);
        const QPoint lamp = pie->hostViewA->slicePoint(0).toPoint();
        QTest::mouseClick(pie->hostViewA, Qt::LeftButton, {}, lamp);
        QVERIFY(pie->pointAnnotationPopover);
        KAVLO_TRY_VERIFY(pie->pointAnnotationPopover->isShown());
        auto *detail = qobject_cast<NSPLotPointAnnotationController *>(pie->pointAnnotationPopover->contentViewController());
        QVERIFY(detail);
        QVERIFY(detail->amountCtl->text().endsWith("(25%)"));
        QVERIFY(detail->amountCtl->text().contains("250"));
        QVERIFY(detail->monthCtl->text().contains("Lamp"));
        QCOMPARE(detail->amountCtl->palette().color(QPalette::WindowText), QColor::fromRgbF(0.28f, 0.73f, 0.24f));
        // The popover opens above where the mouse went down.
        const QRect window = pie->pointAnnotationPopover->popoverWindow()->geometry();
        const QPoint down = pie->hostViewA->mapToGlobal(lamp);
        QVERIFY2(window.bottom() <= down.y() && window.left() <= down.x() && window.right() >= down.x(),
                 qPrintable(QStringLiteral("%1,%2 %3,%4 %5x%6").arg(down.x()).arg(down.y()).arg(window.x())
                                .arg(window.y()).arg(window.width()).arg(window.height())));
        saveShot(pie.get(), pie->pointAnnotationPopover, QStringLiteral("pie-slice-detail.png"));

        // Another slice: the popover shows that one.
        QTest::mouseClick(pie->hostViewA, Qt::LeftButton, {}, pie->hostViewA->slicePoint(2).toPoint());
        KAVLO_TRY_VERIFY(pie->pointAnnotationPopover && pie->pointAnnotationPopover->isShown());
        detail = qobject_cast<NSPLotPointAnnotationController *>(pie->pointAnnotationPopover->contentViewController());
        QVERIFY(detail->amountCtl->text().endsWith("(50%)"));
        QVERIFY(detail->monthCtl->text().contains("Desk"));
        pie->closeChartInfoView();
    }

    void settingsPopoverOpensWithTheStoredChoices()
    {
        auto pie = shownPie();
        QVERIFY(pie);
        QTest::mouseClick(pie->menuButton, Qt::LeftButton);
        QVERIFY(pie->menuPopover);
        auto *menu = qobject_cast<PieChartMenuViewController *>(pie->menuPopover->contentViewController());
        QVERIFY(menu);
        QVERIFY(menu->displayCategoryNameCtl->isChecked());
        QCOMPARE(menu->pieChartContentTypeCtl->selectedSegment(), 0);
        QCOMPARE(menu->amountDisplayMOdeCtl->selectedSegment(), 1);
        QCOMPARE(menu->colorSchemeCtl->selectedSegment(), 0);
        QVERIFY(!menu->amountDisplayMOdeCtl->isEnabled());
        QCOMPARE(menu->amountControlOpacity(), 0.5);

        // Names off: stored, and the pie's labels lose them at once.
        QTest::mouseClick(menu->displayCategoryNameCtl, Qt::LeftButton);
        QCOMPARE(QSettings().value("NameInLabel").toBool(), false);
        QVERIFY(!labels(*pie).at(0).contains("Lamp"));
        // The content type switches the amount control; its own keys change nothing of the pie.
        const QStringList before = labels(*pie);
        menu->pieChartContentTypeCtl->setSelectedSegment(2);
        Q_EMIT menu->pieChartContentTypeCtl->activated(2);
        QVERIFY(menu->amountDisplayMOdeCtl->isEnabled());
        QCOMPARE(menu->amountControlOpacity(), 1.0);
        QCOMPARE(QSettings().value("PieDisplayType").toDouble(), 2.0);
        menu->colorSchemeCtl->setSelectedSegment(1);
        Q_EMIT menu->colorSchemeCtl->activated(1);
        QCOMPARE(QSettings().value("ChartColorScheme").toDouble(), 1.0);
        QCOMPARE(labels(*pie), before);
        QVERIFY(!pie->greenOrRedShadeColorScheme());

        // The menu button again closes it.
        QTest::mouseClick(pie->menuButton, Qt::LeftButton);
        QVERIFY(!pie->menuPopover);
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());

        // A stored content type of 5 selects segment 0 and leaves the amount control as it is.
        QSettings().setValue("PieDisplayType", 5.0);
        PieChartMenuViewController fresh;
        QCOMPARE(fresh.pieChartContentTypeCtl->selectedSegment(), 0);
        QVERIFY(fresh.amountDisplayMOdeCtl->isEnabled());
        QCOMPARE(fresh.amountControlOpacity(), 1.0);
        QVERIFY(!fresh.displayCategoryNameCtl->isChecked());
    }

    void ownControlsStoreAndRedrawAtOnce()
    {
        auto pie = shownPie();
        QVERIFY(pie);
        // Names alone.
        pie->amountDisplayMOdeCtl->setSelectedSegment(0);
        Q_EMIT pie->amountDisplayMOdeCtl->activated(0);
        QCOMPARE(labels(*pie), (QStringList{"Lamp", "Sofa", "Desk"}));
        QCOMPARE(QSettings().value("PieLabelType2").toDouble(), 0.0);
        // Green shades, stored, and every slice takes its shade.
        QTest::mouseClick(pie->multiColorCheck, Qt::LeftButton);
        QVERIFY(pie->greenOrRedShadeColorScheme());
        QCOMPARE(QSettings().value("BigChartColorScheme").toBool(), true);
        QCOMPARE(pie->hostViewA->slices().at(0).fill.name(QColor::HexRgb), QString("#205207"));
        QCOMPARE(pie->hostViewA->slices().at(2).fill.name(QColor::HexRgb), QString("#398115"));

        // A new pie reads them back.
        auto second = shownPie();
        QVERIFY(second);
        QVERIFY(!second->multiColorCheck->isChecked());
        QCOMPARE(second->amountDisplayMOdeCtl->selectedSegment(), 0);
    }

    void copyPutsTheChartOnTheClipboard()
    {
        auto pie = shownPie();
        QVERIFY(pie);
        QVERIFY(pie->copyChartToClipboardA());
        const QImage copied = QGuiApplication::clipboard()->image();
        QCOMPARE(copied.size(), pie->hostViewA->size() * pie->devicePixelRatioF());
        // The hole is white, not see-through; a slice has its colour.
        const QPointF centre = pie->hostViewA->centre() * pie->devicePixelRatioF();
        QCOMPARE(copied.pixelColor(centre.toPoint()), QColor(Qt::white));
        const QColor desk = copied.pixelColor((pie->hostViewA->slicePoint(2) * pie->devicePixelRatioF()).toPoint());
        const QColor fill = pie->hostViewA->slices().at(2).fill;
        QVERIFY2(std::abs(desk.red() - fill.red()) < 10 && std::abs(desk.green() - fill.green()) < 10 &&
                     std::abs(desk.blue() - fill.blue()) < 10,
                 qPrintable(desk.name()));
    }

    // The pie prints drawn anew at the print's resolution, not as its picture on the screen blown
    // up: the edge of the hole is as sharp on the page as it is on the screen.
    void printIsDrawnAtThePrintersResolution()
    {
        // Small on the screen, so the page enlarges it several times over.
        auto pie = kavlo::test::shownScreen<BigPieChartViewController>(QSize(420, 260), store());
        QVERIFY(pie);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("pie.pdf"));
        QPrinter &printer = ZRPrintViewController::sharedPrinter();
        const PrinterSettingsKept kept(printer);
        printIntoFile(printer, pdf, [&] { pie->printChartA(); });
        QPdfDocument printed;
        QCOMPARE(printed.load(pdf), QPdfDocument::Error::None);
        const QPageLayout layout = printer.pageLayout();
        QCOMPARE(layout.orientation(), QPageLayout::Portrait);
        constexpr double dpi = ZRPrintViewController::kPrintDpi;
        const QImage page = printed.render(0, (layout.fullRect(QPageLayout::Point).size() * dpi / 72).toSize());

        // From the middle of the hole rightwards: white, then the slice's colour after an edge.
        const QRectF printRect = ZRPrintViewController::printRectangle(layout.fullRect(QPageLayout::Point).size(),
                                                                      layout.margins(QPageLayout::Point));
        const QRectF fitted = ZRPrintViewController::fittedRectangle(QSizeF(pie->hostViewA->size()), printRect);
        const double scale = fitted.width() / pie->hostViewA->width(); // points a pixel of the screen
        QVERIFY2(scale * dpi / 72 > 4, qPrintable(QString::number(scale)));
        const QPointF centre = (QPointF(layout.margins(QPageLayout::Point).left(), layout.margins(QPageLayout::Point).top()) +
                                fitted.topLeft() + pie->hostViewA->centre() * scale) * dpi / 72;
        const int y = int(centre.y());
        int x = int(centre.x());
        const auto isWhite = [](const QColor &c) { return c.red() > 250 && c.green() > 250 && c.blue() > 250; };
        while (x < page.width() && isWhite(page.pixelColor(x, y)))
            ++x;
        const int edge = x;
        const QColor slice = page.pixelColor(edge + 40, y);
        QVERIFY2(!isWhite(slice), qPrintable(slice.name()));
        const auto isSlice = [&slice](const QColor &c) {
            return std::abs(c.red() - slice.red()) < 8 && std::abs(c.green() - slice.green()) < 8 &&
                   std::abs(c.blue() - slice.blue()) < 8;
        };
        while (x < edge + 40 && !isSlice(page.pixelColor(x, y)))
            ++x;
        QVERIFY2(x - edge <= 2, qPrintable(QStringLiteral("%1 pixels from white to the slice").arg(x - edge)));
    }

    void screenshots()
    {
        const bool sample = loadSampleData();
        auto pie = shownPie();
        QVERIFY(pie);
        QVERIFY(pie->numberOfRecords() > 0);
        saveShot(pie.get(), nullptr, QStringLiteral("pie-labels.png"));

        PieChartItemFilterVC *filter = openedFilter(*pie);
        QVERIFY(filter);
        // The location with the fewest items of the newest snapshot, but at least two.
        QHash<QString, int> counts;
        for (const auto &record : pie->originalLogItem()->assetLogs)
            if (const auto item = store().getInventoryFromID(record->categoryID); item && !item->locationID.isEmpty())
                ++counts[item->locationID];
        int best = 1;
        int bestCount = std::numeric_limits<int>::max();
        for (int i = 1; i < filter->locNamesPopup->count(); ++i) {
            const auto location = filter->locNamesPopup->itemData(i).value<ZRMAssetLocationPtr>();
            const int count = location ? counts.value(location->ID) : 0;
            if (count >= 2 && count < bestCount) {
                best = i;
                bestCount = count;
            }
        }
        choose(filter->locNamesPopup, best);
        QVERIFY(filterButtonLooksOn(pie->filterButton));
        if (!sample)
            QCOMPARE(pie->numberOfRecords(), 2);
        saveShot(pie.get(), pie->filterPopover, QStringLiteral("pie-location-filter.png"));
        QTest::mouseClick(filter->clearButton, Qt::LeftButton);
        QTest::mouseClick(filter->okButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(kavlo::test::noPopoverShown());

        pie->rotationSliderCtl->setValue(45 + 180);
        QCOMPARE(pie->hostViewA->startAngle(), pi / 4 + pi);
        saveShot(pie.get(), nullptr, QStringLiteral("pie-half-turn.png"));
    }
};

KAVLO_TEST_MAIN(TestBigPieChart)
#include "tst_BigPieChart.moc"
