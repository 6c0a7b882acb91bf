#pragma once
// The report tests' shared pieces: the titles, the body's texts, a program run and a store over a
// temporary folder; and ReportFixture, a small data set: two locations (one of them twice under
// one name), three categories, a collection, two tags, items with and without a location, serial
// numbers, custom fields, a negative price and a value snapshot that differs from a purchase price.

#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "SnapshotRecords.h"
#include "ViewControllers/Reports/Print/ZRReportPrintView.h"

#include <QDateTime>
#include <QLocale>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QTemporaryDir>

#include <memory>
#include <utility>

// "Now" for the reports that print today's date or weigh dates against it.
inline const QDateTime kReportNow(QDate(2026, 3, 5), QTime(12, 0));

// Amounts and dates as a US locale writes them, whatever the machine's, with "now" held at `now`.
inline void setReportLocaleAndNow(const QDateTime &now = kReportNow)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ZRClock::setNow(now);
}

// The titles the Reports screen gives a report: "Kavlo Report" over the kind's name.
inline ZRReportTitles reportTitles(const QString &subTitle, const QString &customTitle = QString())
{
    ZRReportTitles titles;
    titles.mainTitle = QStringLiteral("Kavlo Report");
    titles.subTitle = subTitle;
    titles.customTitle = customTitle;
    return titles;
}

// The data rows of a test run on both papers: the column "paper" (a ZRReportPaper as int).
inline void addPaperRows()
{
    QTest::addColumn<int>("paper");
    QTest::newRow("letter") << static_cast<int>(ZRReportPaper::Letter);
    QTest::newRow("a4") << static_cast<int>(ZRReportPaper::A4);
}

// What a program run gave: its exit code (-1 when it crashed or did not end in a minute) and output.
struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

inline ProgramRun runProgram(const QString &program, const QStringList &arguments,
                             const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProgramRun result;
    if (!process.waitForFinished(60000))
        return result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// The texts of the report's body in layout order.
inline QStringList bodyTexts(const ZRReportPrintView &report)
{
    QStringList texts;
    for (const auto &step : report.steps())
        if (step.kind == ZRReportPrintView::Step::Text)
            texts << step.text;
    return texts;
}

// The body's texts in layout order; a right-aligned cell on an item's line joins it as "name=cell".
inline QStringList textLines(const ZRReportPrintView &report)
{
    using Step = ZRReportPrintView::Step;
    QStringList out;
    const auto &steps = report.steps();
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const Step &step = steps[i];
        if (step.kind != Step::Text)
            continue;
        if (step.style == ZRReportStyle::Item && i + 1 < steps.size() && steps[i + 1].kind == Step::Text
            && steps[i + 1].style == ZRReportStyle::SerialNumber && steps[i + 1].box.y() == step.box.y()) {
            out << step.text + QLatin1Char('=') + steps[++i].text;
            continue;
        }
        out << step.text;
    }
    return out;
}

// A fresh data set in a temporary folder, and the items and snapshot values the fixtures add to it.
struct ReportStore
{
    QTemporaryDir root;
    std::unique_ptr<ZRData> store;

    ReportStore()
    {
        store = std::make_unique<ZRData>(root.path() + QStringLiteral("/kavlo"));
        store->getApplicationData();
    }

    QV_InventoryItemPtr addItem(const QString &name, const ZRMAssetLocationPtr &location, const ZRM_RoomsPtr &room,
                                double price)
    {
        auto item = store->insertNewAssetCategory(name, QString());
        if (location)
            item->locationID = location->ID;
        if (room)
            item->roomID = room->ID;
        item->purchasePrice = price;
        return item;
    }

    // A newest value snapshot, of no month, holding these items' values.
    void addSnapshot(std::initializer_list<std::pair<QV_InventoryItemPtr, double>> values)
    {
        QList<QPair<QString, double>> byID;
        for (const auto &[item, value] : values)
            byID.append({item->ID, value});
        auto log = std::make_shared<ZRM_ZRLog>();
        kavlo::test::setItemValues(*log, byID);
        store->appData->zrLogArray.append(log);
    }
};

struct ReportFixture : ReportStore
{
    ZRMAssetLocationPtr home, cabin, secondHome;
    ZRM_RoomsPtr office, kitchen, attic;
    ZRM_CollectionsPtr cameras;
    ZRM_TagsPtr insured, pink;
    QV_InventoryItemPtr camera, desk, kettle, stray, boat, mug;

    ReportFixture()
    {
        ZRM_Model &model = *store->appData;
        model.customA = QStringLiteral("Height");
        model.customC = QString();
        home = store->insertNewLocation(QStringLiteral("Home"), {}, {});
        cabin = store->insertNewLocation(QStringLiteral("Lake Cabin"), {}, {});
        secondHome = store->insertNewLocation(QStringLiteral("Home"), {}, {});
        office = store->insertNewRoom(QStringLiteral("Office"), {});
        kitchen = store->insertNewRoom(QStringLiteral("Kitchen"), {});
        attic = store->insertNewRoom(QStringLiteral("attic"), {});
        cameras = store->insertNewCollection(QStringLiteral("Cameras"), {});
        insured = store->insertNewTag(QStringLiteral("Insured"), {}, QStringLiteral("BLUE"));
        pink = store->insertNewTag(QStringLiteral("Gifts"), {}, QStringLiteral("PINK"));

        camera = addItem(QStringLiteral("Camera"), home, office, 500);
        camera->serialNumber = QStringLiteral("SN-CAM-1");
        camera->collectionID = cameras->ID;
        camera->tags = ZRTextList{insured->ID};
        camera->customA = 2.5;
        camera->customC = QStringLiteral("black");
        desk = addItem(QStringLiteral("Desk"), home, office, -20);
        desk->customA = 1234.5;
        kettle = addItem(QStringLiteral("Kettle"), secondHome, kitchen, 30);
        kettle->tags = ZRTextList{insured->ID};
        stray = addItem(QStringLiteral("Stray"), nullptr, nullptr, 7);
        boat = addItem(QStringLiteral("Boat"), cabin, attic, 900);
        mug = addItem(QStringLiteral("Mug"), cabin, nullptr, 3);

        // The newest snapshot values the boat above its price.
        addSnapshot({{boat, 1500}});
    }
};
