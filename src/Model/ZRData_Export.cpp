// The items as a CSV file for spreadsheets and as a flat JSON file for other programs.

#include "Model/ZRData.h"

#include "Model/ZRCurrencyFormatter.h"

#include "Model/ZRExportRecords.h"
#include "Model/ZRMainThread.h"
#include "Model/ZRStoreMatching.h"
#include "Model/ZRText.h"
#include "Model/ZRWriteFailures.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QThread>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <charconv>
#include <cmath>
#include <cstring>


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

// The whole part of a number, cut toward zero, at any size: a real beyond 64 bits is written
// with all its digits.
QString wholeNumberText(const ZRNumber &number)
{
    if (!number.isReal())
        return QString::number(number.toInt());
    const double whole = std::trunc(number.toDouble());
    return whole == 0 ? QStringLiteral("0") : QString::number(whole, 'f', 0);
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
    const std::optional<QString> failure = zrwrite::writeWhole(path, bytes);
    if (failure && error)
        *error = *failure;
    return !failure;
}

// Whether a text is ASCII, and whether it holds a character that may call for quoting; eight
// characters at a time where the processor allows.
struct FieldScan
{
    bool ascii = true;
    bool special = false;
};

FieldScan scanField(const char16_t *chars, qsizetype size)
{
    FieldScan scan;
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i high = _mm_set1_epi16(short(0xff80));
    const __m128i comma = _mm_set1_epi16(',');
    const __m128i quote = _mm_set1_epi16('"');
    const __m128i cr = _mm_set1_epi16('\r');
    const __m128i lf = _mm_set1_epi16('\n');
    for (; i + 8 <= size; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, high), _mm_setzero_si128())) != 0xffff) {
            scan.ascii = false;
            return scan;
        }
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, comma), _mm_cmpeq_epi16(v, quote)),
                                          _mm_or_si128(_mm_cmpeq_epi16(v, cr), _mm_cmpeq_epi16(v, lf)));
        scan.special = scan.special || _mm_movemask_epi8(hits) != 0;
    }
#endif
    for (; i < size; ++i) {
        const char16_t c = chars[i];
        if (c >= 0x80) {
            scan.ascii = false;
            return scan;
        }
        scan.special = scan.special || c == u',' || c == u'"' || c == u'\r' || c == u'\n';
    }
    return scan;
}

// ASCII characters to their bytes.
void narrow(const char16_t *chars, qsizetype size, char *out)
{
    qsizetype i = 0;
#ifdef __SSE2__
    for (; i + 16 <= size; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + i + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(a, b));
    }
#endif
    for (; i < size; ++i)
        out[i] = char(chars[i]);
}

// The shortest digits that read back as `value`, as plain decimal text (what plainNumber() gives
// for a fraction), into `out` (room for 400 bytes); -1 for zero, infinities and NaN.
qsizetype plainDecimal(double value, char *out)
{
    if (value == 0 || !std::isfinite(value))
        return -1;
    char scientific[32];
    const auto result = std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific);
    if (result.ec != std::errc())
        return -1;
    // "-d.ddde-xx": the digits without the point, and where the point goes.
    const char *at = scientific;
    char *to = out;
    if (*at == '-')
        *to++ = *at++;
    char digits[24];
    int count = 0;
    for (; at < result.ptr && *at != 'e'; ++at)
        if (*at != '.')
            digits[count++] = *at;
    int exponent = 0;
    if (at == result.ptr || std::from_chars(at + 1 + (at[1] == '+'), result.ptr, exponent).ec != std::errc())
        return -1;
    const int point = exponent + 1; // digits before the point
    if (point <= 0) {
        *to++ = '0';
        *to++ = '.';
        for (int i = 0; i < -point; ++i)
            *to++ = '0';
        std::memcpy(to, digits, size_t(count));
        to += count;
    } else if (point >= count) {
        std::memcpy(to, digits, size_t(count));
        to += count;
        for (int i = count; i < point; ++i)
            *to++ = '0';
    } else {
        std::memcpy(to, digits, size_t(point));
        to += point;
        *to++ = '.';
        std::memcpy(to, digits + point, size_t(count - point));
        to += count - point;
    }
    return to - out;
}

// The CSV text, written straight as UTF-8. Plain ASCII values (nearly all) are copied as they
// are, quoted when they must be; anything else goes through the same field rules as above.
class CsvWriter
{
public:
    explicit CsvWriter(qsizetype expected) { m_out.resize(qMax<qsizetype>(expected, 1024)); }

    // A text field; with `flatten` its line feeds become spaces.
    void field(const QString &value, bool flatten = false)
    {
        const char16_t *chars = reinterpret_cast<const char16_t *>(value.constData());
        const qsizetype size = value.size();
        const FieldScan scan = scanField(chars, size);
        if (!scan.ascii) {
            bytes(csvField(flatten ? withoutLineFeeds(value) : value).toUtf8());
            return;
        }
        char *out = room(size * 2 + 3);
        if (!scan.special) {
            narrow(chars, size, out);
            m_size += size;
            endField();
            return;
        }
        bool quote = false;
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t c = chars[i];
            quote = quote || c == u',' || c == u'"' || c == u'\r' || (c == u'\n' && !flatten);
        }
        char *start = out;
        if (quote)
            *out++ = '"';
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t c = chars[i];
            if (c == u'"')
                *out++ = '"';
            *out++ = c == u'\n' && flatten ? ' ' : char(c);
        }
        if (quote)
            *out++ = '"';
        m_size += out - start;
        endField();
    }

    // A field whose text needs no quoting.
    void bytes(QByteArrayView value)
    {
        char *out = room(value.size());
        if (!value.isEmpty())
            std::memcpy(out, value.data(), size_t(value.size()));
        m_size += value.size();
        endField();
    }

    void number(const ZRNumber &value)
    {
        if (value.isInteger()) {
            char *out = room(24);
            m_size += std::to_chars(out, out + 24, value.toInt()).ptr - out;
            endField();
            return;
        }
        char text[400];
        const qsizetype size = value.isNull() ? -1 : plainDecimal(value.toDouble(), text);
        if (size >= 0)
            bytes(QByteArrayView(text, size));
        else
            field(plainNumber(value));
    }

    void endLine()
    {
        if (m_inLine)
            m_out[m_size - 1] = '\n'; // in place of the separator after the last field
        else
            *room(0) = '\n', ++m_size;
        m_inLine = false;
    }

    // The text so far; the writer is not used after.
    QByteArray &text()
    {
        m_out.resize(m_size);
        return m_out;
    }

private:
    // Room for `extra` bytes and the separator after them; returns where they go.
    char *room(qsizetype extra)
    {
        if (m_size + extra + 1 > m_out.size())
            m_out.resize(qMax(m_out.size() * 2, m_size + extra + 1));
        return m_out.data() + m_size;
    }

    void endField()
    {
        m_out.data()[m_size++] = ',';
        m_inLine = true;
    }

    QByteArray m_out;
    qsizetype m_size = 0;
    bool m_inLine = false;
};

// The name of each record by its ID; the first record of an ID wins, as in the store's lookups.
template<class R>
QHash<QString, QString> namesByID(const ZRRecordList<R> &records)
{
    QHash<QString, QString> names;
    names.reserve(records.size());
    for (const auto &record : records)
        if (record && !record->ID.isNull() && !names.contains(record->ID))
            names.insert(record->ID, record->name);
    return names;
}

QString lookUp(const QHash<QString, QString> &names, const QString &id)
{
    return id.isEmpty() ? QString() : names.value(id);
}

// "yyyy-MM-dd" of the local date, as the C locale writes it.
void appendDate(CsvWriter &writer, const QDateTime &moment)
{
    if (!moment.isValid()) {
        writer.bytes({});
        return;
    }
    const QDate date = moment.timeSpec() == Qt::LocalTime ? moment.date() : moment.toLocalTime().date();
    const int year = date.year();
    if (year < 1000 || year > 9999) {
        writer.field(QLocale::c().toString(moment.toLocalTime(), QStringLiteral("yyyy-MM-dd")));
        return;
    }
    char text[10];
    auto put = [&text](int at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            text[at + i] = char('0' + value % 10);
    };
    put(0, year, 4);
    text[4] = '-';
    put(5, date.month(), 2);
    text[7] = '-';
    put(8, date.day(), 2);
    writer.bytes(QByteArrayView(text, 10));
}

// Asks for the texts of an item ahead of their use: they lie all over the heap, and fetching
// them one after the other would wait on memory for each.
void prefetchTexts(const QV_InventoryItem &item)
{
    for (const QString *text : {&item.Name, &item.desc, &item.serialNumber, &item.make, &item.model, &item.condition,
                                &item.warrantyIssuer, &item.warrantyContract, &item.purchasedFrom, &item.notes,
                                &item.customC, &item.customD, &item.locationID, &item.roomID, &item.collectionID,
                                &item.heirID})
        __builtin_prefetch(text->constData());
    __builtin_prefetch(item.tags.constData());
}

} // namespace

bool ZRData::isFileOfTheDataSet(const QString &path) const
{
    // Links are followed, as the export's write follows them.
    const QString target = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty())
        return false;
    const auto is = [&target](const QString &file) {
        return !file.isEmpty() && QFileInfo(file).canonicalFilePath() == target;
    };
    const QString logs = QFileInfo(dataFolder() + QStringLiteral("/LOGS")).canonicalFilePath();
    if (is(dataFilePath()) || (!logs.isEmpty() && target.startsWith(logs + QLatin1Char('/'))))
        return true;
    if (!appData)
        return false;
    const auto names = [&is](const auto &documents) {
        for (const auto &document : documents)
            if (document && (is(document->path) || is(document->thumbnail)))
                return true;
        return false;
    };
    return names(appData->documents) || names(appData->documentsArray);
}

namespace {

// Refused: an export while the data file is not loaded (it would list no items, yet read as the
// inventory) and one over a file of the data set.
bool refuseExport(const ZRData &store, const QString &path, QString *error)
{
    std::optional<QString> reason = store.notLoadedReason();
    if (!reason && store.isFileOfTheDataSet(path))
        reason = zrText("\"%1\" is a file of the data set; choose another name for the export.")
                     .arg(QFileInfo(path).fileName());
    if (reason && error)
        *error = *reason;
    return reason.has_value();
}

// The data set an export to `path` reads, once refuseExport lets it: on the main thread the
// store's own (records change nowhere else); from a worker a copy the main thread takes between
// its events, as a save does, so the window goes on while the copy becomes the file. Neither needs
// the store's lock while read: the main thread, busy exporting, changes nothing, and the copy is
// the worker's alone. Null, with the reason, for a refused export or when the main thread no
// longer answers (quitting).
ZRM_ModelPtr dataSetToExport(ZRData &store, const QString &path, QString *error)
{
    // Asked here: the work below always runs on the main thread.
    const QCoreApplication *app = QCoreApplication::instance();
    const bool onMainThread = !app || QThread::currentThread() == app->thread();
    ZRM_ModelPtr source;
    const bool answered = zrthread::runOnMainThread([&] {
        if (refuseExport(store, path, error))
            return;
        if (!store.appData)
            source = std::make_shared<ZRM_Model>();
        else if (onMainThread)
            source = store.appData;
        else {
            QMutexLocker locker(&store.storeLock());
            source = store.snapshotForSave();
        }
    });
    if (!answered && error)
        *error = zrText("The program quit before the items could be exported.");
    return source;
}

} // namespace

bool ZRData::exportToCSV(const QString &path, QString *error)
{
    const ZRM_ModelPtr source = dataSetToExport(*this, path, error);
    if (!source)
        return false;
    const ZRM_Model &model = *source;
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

    CsvWriter csv(model.assetscat.size() * 400 + 1024);
    csv.endLine();
    csv.bytes(csvLine(header).toUtf8());
    csv.endLine();
    const QHash<QString, QString> tagNames = namesByID(model.tags);
    const QHash<QString, QString> locationNames = namesByID(model.locationsArray);
    const QHash<QString, QString> roomNames = namesByID(model.rooms);
    const QHash<QString, QString> collectionNames = namesByID(model.collections);
    const QHash<QString, QString> contactNames = namesByID(model.contacts);
    // Prices repeat; each distinct amount is formatted once.
    QHash<quint64, QByteArray> prices;
    const auto &items = model.assetscat;
    for (qsizetype at = 0; at < items.size(); ++at) {
        const auto &item = items.at(at);
        if (at + 4 < items.size() && items.at(at + 4)) {
            const char *record = reinterpret_cast<const char *>(items.at(at + 4).get());
            for (size_t line = 0; line < sizeof(QV_InventoryItem); line += 64)
                __builtin_prefetch(record + line);
        }
        if (at + 2 < items.size() && items.at(at + 2))
            prefetchTexts(*items.at(at + 2));
        if (!item)
            continue;
        csv.field(item->Name);
        csv.field(item->desc, true);
        csv.field(item->serialNumber);
        csv.number(item->quantity);
        csv.number(item->yearBuilt);
        csv.field(item->make);
        csv.field(item->model);
        csv.field(item->condition);
        csv.field(item->warrantyIssuer);
        csv.field(item->warrantyContract);
        csv.number(item->warrantyTerm);
        csv.field(item->purchasedFrom);
        appendDate(csv, item->purchaseTS);
        if (item->purchasePrice.isNull()) {
            csv.bytes({});
        } else {
            const double price = item->purchasePrice.toDouble();
            quint64 bits;
            std::memcpy(&bits, &price, sizeof bits);
            auto found = prices.constFind(bits);
            if (found == prices.constEnd())
                found = prices.insert(bits, csvField(priceFormatter.stringFromNumber(price)).toUtf8());
            csv.bytes(found.value());
        }
        csv.field(item->notes, true);
        csv.number(item->customA);
        csv.number(item->customB);
        csv.field(item->customC);
        csv.field(item->customD);
        csv.field(lookUp(locationNames, item->locationID));
        csv.field(lookUp(roomNames, item->roomID));
        csv.field(lookUp(collectionNames, item->collectionID));
        csv.field(lookUp(contactNames, item->heirID));
        const qsizetype tags = qMin<qsizetype>(kTagColumns, item->tags.size());
        for (qsizetype i = 0; i < kTagColumns; ++i)
            csv.field(i < tags ? lookUp(tagNames, item->tags.at(i)) : QString());
        csv.endLine();
    }
    return writeAtomically(path, csv.text(), error);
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
    const ZRM_ModelPtr source = dataSetToExport(*this, path, error);
    if (!source)
        return false;
    QByteArray bytes;
    {
        ExportInventoryItems root;
        {
            const ZRM_Model &model = *source;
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
                    e->quantity = wholeNumberText(item->quantity);
                if (!item->weight.isNull())
                    e->weight = QString::asprintf("%f", double(float(item->weight.toDouble())));
                if (!item->yearBuilt.isNull())
                    e->yearmade = wholeNumberText(item->yearBuilt);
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
