// The items as a CSV file for spreadsheets and as a flat JSON file for other programs.

#include "Model/ZRData.h"

#include "Model/ZRCurrencyFormatter.h"

#include "Model/ZRExportRecords.h"
#include "Model/ZRStoreMatching.h"
#include "Model/ZRWriteFailures.h"

#include <QLocale>
#include <QSaveFile>

#include <cerrno>


namespace {

constexpr int kTagColumns = 10;

// The first record with the ID, as the store's lookups find it; none for an empty ID.
template<class R>
std::shared_ptr<R> findByID(const ZRRecordList<R> &records, const QString &id)
{
    return id.isEmpty() ? nullptr : zrstore::firstWhere(records, &R::ID, id);
}

template<class R>
QString nameOf(const ZRRecordList<R> &records, const QString &id)
{
    const auto record = findByID(records, id);
    return record ? record->name : QString();
}

// A number as plain decimal text: no grouping, a point, no fraction when it is whole.
QString plainNumber(const ZRNumber &number)
{
    if (number.isNull())
        return QString();
    if (number.isInteger())
        return QString::number(number.toInt());
    return QString::number(number.toDouble(), 'f', QLocale::FloatingPointShortest);
}

// RFC 4180: a field holding a comma, a quote or a line break is quoted, its quotes doubled.
QString csvField(const QString &value)
{
    static const QString special = QStringLiteral(",\"\n\r");
    for (const QChar c : value) {
        if (special.contains(c)) {
            QString quoted = value;
            quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
            return QLatin1Char('"') + quoted + QLatin1Char('"');
        }
    }
    return value;
}

QString csvLine(const QStringList &fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += QLatin1Char(',');
        line += csvField(fields.at(i));
    }
    return line;
}

QString customLabel(const QString &label, const char *fallback)
{
    return label.isEmpty() ? QString::fromLatin1(fallback) : label;
}

QString withoutLineFeeds(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

bool writeAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly) || !zrwrite::writeAll(file, bytes.constData(), bytes.size())
        || !file.commit()) {
        if (error)
            *error = zrwrite::failureText(file, path, errno);
        return false;
    }
    return true;
}

} // namespace

bool ZRData::exportToCSV(const QString &path, QString *error)
{
    QMutexLocker locker(&m_storeLock);
    const ZRM_Model empty;
    const ZRM_Model &model = appData ? *appData : empty;
    // The local currency's symbol and grouping, no decimals, a negative amount in parentheses.
    const ZRCurrencyFormatter priceFormatter(0, ZRCurrencyFormatter::parenthesesNegativeFormat);

    const QStringList header = {
        QStringLiteral("Name"), QStringLiteral("Description"), QStringLiteral("Serial number"),
        QStringLiteral("Quantyty"), QStringLiteral("Year built"), QStringLiteral("Make"), QStringLiteral("Model"),
        QStringLiteral("Condition"), QStringLiteral("Warranty issuer"), QStringLiteral("Warranty contract"),
        QStringLiteral("Warranty term"), QStringLiteral("Purchased from"), QStringLiteral("Purchase date"),
        QStringLiteral("Price"), QStringLiteral("Notes"), customLabel(model.customA, "Custom_A"),
        customLabel(model.customB, "Custom_B"), customLabel(model.customC, "Custom_C"),
        customLabel(model.customD, "Custom_D"), QStringLiteral("Location"), QStringLiteral("Room"),
        QStringLiteral("Collection"), QStringLiteral("Heir"), QStringLiteral("Tag1"), QStringLiteral("Tag2"),
        QStringLiteral("Tag3"), QStringLiteral("Tag4"), QStringLiteral("Tag5"), QStringLiteral("Tag6"),
        QStringLiteral("Tag7"), QStringLiteral("Tag8"), QStringLiteral("Tag9"), QStringLiteral("Tag10")};

    QString text = QStringLiteral("\n") + csvLine(header) + QLatin1Char('\n');
    for (const auto &item : model.assetscat) {
        if (!item)
            continue;
        QStringList tags(kTagColumns);
        for (qsizetype i = 0; i < qMin<qsizetype>(kTagColumns, item->tags.size()); ++i)
            tags[i] = nameOf(model.tags, item->tags.at(i));
        const QString purchaseDate = item->purchaseTS.isValid()
            ? QLocale::c().toString(item->purchaseTS.toLocalTime(), QStringLiteral("yyyy-MM-dd"))
            : QString();
        QStringList fields = {
            item->Name, withoutLineFeeds(item->desc), item->serialNumber, plainNumber(item->quantity),
            plainNumber(item->yearBuilt), item->make, item->model, item->condition, item->warrantyIssuer,
            item->warrantyContract, plainNumber(item->warrantyTerm), item->purchasedFrom, purchaseDate,
            item->purchasePrice.isNull() ? QString() : priceFormatter.stringFromNumber(item->purchasePrice.toDouble()),
            withoutLineFeeds(item->notes), plainNumber(item->customA),
            plainNumber(item->customB), item->customC, item->customD, nameOf(model.locationsArray, item->locationID),
            nameOf(model.rooms, item->roomID), nameOf(model.collections, item->collectionID),
            nameOf(model.contacts, item->heirID)};
        fields += tags;
        text += csvLine(fields) + QLatin1Char('\n');
    }
    return writeAtomically(path, text.toUtf8(), error);
}

QString ZRData::exportTagsAsCSV(const QStringList &tags)
{
    return csvLine(tags);
}

QString ZRData::exportCategoryIDs() const
{
    QString text;
    if (!appData)
        return text;
    for (const auto &item : appData->assetscat)
        if (item)
            text += QLatin1Char(',') + csvField(item->ID);
    return text;
}

QString ZRData::exportCategoryValues(const ZRM_ZRLogPtr &log) const
{
    QStringList values;
    if (!appData)
        return QString();
    for (const auto &item : appData->assetscat) {
        if (!item)
            continue;
        QString value = QStringLiteral("0");
        if (log) {
            for (const auto &assetLog : log->assetLogs) {
                if (assetLog && assetLog->categoryID == item->ID) {
                    if (!assetLog->value.isNull())
                        value = plainNumber(assetLog->value);
                    break;
                }
            }
        }
        values.append(value);
    }
    return values.join(QLatin1Char(','));
}

bool ZRData::exportToJSON(const QString &path, QString *error)
{
    QByteArray bytes;
    {
        QMutexLocker locker(&m_storeLock);
        ExportInventoryItems root;
        if (appData) {
            const ZRM_Model &model = *appData;
            const QLocale locale;
            for (const auto &item : model.assetscat) {
                if (!item)
                    continue;
                auto e = std::make_shared<EInventoryItem>();
                e->name = item->Name;
                e->desc = item->desc;
                const QString none = QStringLiteral("");
                const auto location = findByID(model.locationsArray, item->locationID);
                const auto room = findByID(model.rooms, item->roomID);
                const auto collection = findByID(model.collections, item->collectionID);
                e->location = location ? location->name : none;
                e->room = room ? room->name : none;
                e->collection = collection ? collection->name : none;
                e->material = item->material;
                e->condition = item->condition;
                e->serial = item->serialNumber;
                e->make = item->make;
                e->model = item->model;
                e->quantity = e->yearmade = e->purchasedate = e->purchaseprice = e->weight = e->deprate = none;
                if (!item->quantity.isNull())
                    e->quantity = QString::asprintf("%d", int(item->quantity.toInt()));
                if (!item->weight.isNull())
                    e->weight = QString::asprintf("%f", double(float(item->weight.toDouble())));
                if (!item->yearBuilt.isNull())
                    e->yearmade = QString::asprintf("%d", int(item->yearBuilt.toInt()));
                if (item->purchaseTS.isValid())
                    e->purchasedate = locale.toString(item->purchaseTS.toLocalTime(), QStringLiteral("MMMM dd, yyyy"));
                if (!item->purchasePrice.isNull())
                    e->purchaseprice = QString::asprintf("%f", item->purchasePrice.toDouble());
                if (!item->depreciationRate.isNull())
                    e->deprate = QString::asprintf("%f", item->depreciationRate.toDouble());
                e->tags = ZRTextList::emptyList();
                root.items.append(e);
            }
        }
        try {
            bytes = zrjson::toJson(root);
        } catch (const std::exception &e) {
            if (error)
                *error = QString::fromUtf8(e.what());
            return false;
        }
    }
    return writeAtomically(path, bytes, error);
}
