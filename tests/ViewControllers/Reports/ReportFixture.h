#pragma once
// A small data set for the report tests: two locations (one of them twice under one name), three
// categories, a collection, two tags, items with and without a location, serial numbers, custom
// fields, a negative price and a value snapshot that differs from a purchase price.

#include "Model/ZRData.h"
#include "ViewControllers/Reports/Print/ZRReportPrintView.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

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

struct ReportFixture
{
    QTemporaryDir root;
    std::unique_ptr<ZRData> store;
    ZRMAssetLocationPtr home, cabin, secondHome;
    ZRM_RoomsPtr office, kitchen, attic;
    ZRM_CollectionsPtr cameras;
    ZRM_TagsPtr insured, pink;
    QV_InventoryItemPtr camera, desk, kettle, stray, boat, mug;

    ReportFixture()
    {
        store = std::make_unique<ZRData>(root.path() + QStringLiteral("/kavlo"));
        store->getApplicationData();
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
        auto log = std::make_shared<ZRM_ZRLog>();
        auto entry = std::make_shared<ZRM_CategoryLog>();
        entry->categoryID = boat->ID;
        entry->value = 1500;
        log->assetLogs.append(entry);
        model.zrLogArray.append(log);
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
};
