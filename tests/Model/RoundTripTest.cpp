// Round trips of a data set that uses every field of every record kind with awkward values: the
// data file, a backup and its restore, the CSV and JSON exports, and the phone's two messages.
// What comes back is compared record by record, in both test zones.

#include "DefaultLocale.h"
#include "Model/ImportModel.h"
#include "Model/ZRRecordSchemas.h"
#include "StoreFixture.h"
#include "Sync/Formats/SYNC_RecordSchemas.h"
#include "ZonedTest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTimeZone>

#include <climits>
#include <cmath>
#include <limits>

namespace {

using kavlo::test::fileBytes;

// Builds one data set full of awkward values, sends it through each way out of the program and
// checks what arrives. Values deals out texts, numbers and dates from fixed lists, and
// everyFieldDataSet() fills the records with them. Nothing in it is random, so building it again
// for the same folder in the same time zone gives an equal set, which is what a reloaded store is
// compared with. The dates are made in the zone in force, so the zone has to be set before the
// data set is built. The CSV export is read by a small strict reader of its own, the JSON forms by
// Qt or the program's own readers.
QString longText()
{
    QString text;
    // Stops after the first whole line that brings the text to 200000 UTF-16 units or more. Each
    // line carries its number, so a piece that is lost or moved changes the text.
    for (int i = 0; text.size() < 200000; ++i)
        text += QStringLiteral("Zeile %1 – Ωmega 📷 \"q\", tab\there\n").arg(i);
    return text;
}

// Texts that have broken readers and writers: absent and empty, every script and plane, marks that
// combine, joiners, right-to-left runs, quotes, separators, control characters and length.
const QList<QString> &awkwardTexts()
{
    // The null text and the empty one are separate entries because the data file has to keep them
    // apart. The list is built once and handed out by reference, so the long text is not made
    // again for each use.
    static const QList<QString> texts = {
        QString(),
        QStringLiteral(""),
        QStringLiteral("Crème brûlée — «Ærø» ß ﬁ"),
        QStringLiteral("emoji 📷🏠 family 👨‍👩‍👧 flag 🇳🇴 skin 👍🏽"),
        QStringLiteral("combining e\u0301 a\u030A Z\u0336\u0335"),
        QStringLiteral("עברית ‏mixed‎ العربية ١٢٣"),
        QStringLiteral("quotes \"double\" 'single' `back` „low“"),
        QStringLiteral("comma, separated, text,"),
        QStringLiteral("new\nline\r\nwindows\rold mac\n"),
        QStringLiteral("tab\there\tand\vvertical\ffeed"),
        QStringLiteral("back\\slash / \\u0041 not an escape"),
        QStringLiteral("control \x01\x07\x1b\x1f end"),
        QString(QStringLiteral("nul") + QChar(0) + QStringLiteral("inside")),
        QStringLiteral("  leading and trailing blanks  "),
        QStringLiteral("=SUM(A1:A2)"),
        QStringLiteral("separators \u2028 and \u2029, bom \uFEFF, nbsp\u00A0"),
        QStringLiteral("\uFEFFzero-width no-break space first"),
        QStringLiteral("\uFEFF\uFEFF"),
        QStringLiteral("outside the basic plane 𝄞 𠜎 𓂀"),
        QStringLiteral("中文 日本語 한국어 ไทย"),
        longText(),
        QStringLiteral("{\"json\": [1, null]}"),
    };
    return texts;
}

// Numbers of every kind and size the data file can hold: absent, integers, reals.
QList<ZRNumber> awkwardNumbers()
{
    // 0 and 0.0 are both here because an integer and a real must each come back as its own kind.
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold: read through a
    // double it would come back ending in 992. 5000000000 needs more than 32 bits, and
    // 0.30000000000000004 needs all 17 digits to be told from 0.3.
    return {
        ZRNumber(),
        ZRNumber(0),
        ZRNumber(0.0),
        ZRNumber(-0.0),
        ZRNumber(-1),
        ZRNumber(1),
        ZRNumber(0.1),
        ZRNumber(-2.5),
        ZRNumber(0.30000000000000004),
        ZRNumber(1234.56789012345),
        ZRNumber(19.99),
        ZRNumber(1e-9),
        ZRNumber(123456789.123456789),
        ZRNumber(1e20),
        ZRNumber(-1.7976931348623157e308),
        ZRNumber(2.2250738585072014e-308),
        ZRNumber(qint64(9007199254740993)),
        ZRNumber(std::numeric_limits<qint64>::max()),
        ZRNumber(std::numeric_limits<qint64>::min()),
        ZRNumber(qint64(5000000000)),
        ZRNumber(2024),
        ZRNumber(0.000001),
        ZRNumber(99999999.99),
    };
}

// Fixes the moment in UTC and only then turns it into local time. Near a daylight-saving change a
// local reading can be missing or stand for two moments, so it could not name the instant wanted.
QDateTime fromUtc(int year, int month, int day, int hour, int minute, int second = 0, int msec = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec), QTimeZone::utc()).toLocalTime();
}

// Dates at the ends of days, months and years, leap days, the moments either side of both test
// zones' daylight-saving changes, and far past and future; made in the zone in force.
QList<QDateTime> awkwardDates()
{
    // Fixes the reading of the local clock instead, so the moment behind it differs from zone to
    // zone.
    const auto local = [](int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
    };
    // The first entry is an invalid date, which stands for a field without one.
    return {
        QDateTime(),
        local(2000, 1, 1),
        local(1999, 12, 31, 23, 59, 59, 999),
        local(2024, 2, 29, 12, 0),
        local(2023, 1, 31, 23, 59, 59, 999),
        local(2021, 3, 5, 14, 7, 9, 250),
        // Europe springs forward at 01:00 UTC on 28 March 2021 and falls back on 31 October;
        // America/New_York at 07:00 UTC on 14 March and 06:00 UTC on 7 November.
        fromUtc(2021, 3, 28, 0, 59, 59, 999),
        fromUtc(2021, 3, 28, 1, 0),
        fromUtc(2021, 3, 14, 6, 59, 59, 999),
        fromUtc(2021, 3, 14, 7, 0),
        fromUtc(2021, 10, 31, 1, 0),
        fromUtc(2021, 11, 7, 6, 0),
        local(1900, 1, 1),
        local(1850, 6, 15, 8, 30),
        local(1066, 10, 14, 9, 0),
        local(2999, 12, 31, 23, 59, 59, 999),
        local(9999, 12, 31, 23, 59, 59, 999),
        local(1970, 1, 1),
        local(2038, 1, 19, 3, 14, 8),
    };
}

// Given to the tags in turn by index instead of being drawn from Values, so a colour field only
// ever holds one of these names.
const QStringList kTagColours = {QStringLiteral("BLUE"), QStringLiteral("RED"), QStringLiteral("GREEN"),
                                 QStringLiteral("ORANGE"), QStringLiteral("PURPLE"), QStringLiteral("YELLOW"),
                                 QStringLiteral("GRAY"), QStringLiteral("BROWN")};

// Hands out the awkward values in turn; each record starts one further on, so every field of a
// kind meets every value across the records.
class Values
{
public:
    // The date list is made here, so the object must be created after the time zone has been set.
    Values() : m_numbers(awkwardNumbers()), m_dates(awkwardDates()) {}

    // Skips one step, so a record whose draws come to a full round of a list does not hand the
    // next record the same values again.
    void nextRecord() { ++m_step; }
    // One counter serves every kind of value. A draw added or taken out anywhere therefore shifts
    // all the later ones; that does no harm to a comparison, as both sides come from the same
    // sequence.
    QString text() { return awkwardTexts().at(m_step++ % awkwardTexts().size()); }
    ZRNumber number() { return m_numbers.at(m_step++ % m_numbers.size()); }
    QDateTime date() { return m_dates.at(m_step++ % m_dates.size()); }
    // True on one step in three, not on every other one, so it does not simply follow odd and even
    // steps.
    bool flag() { return (m_step++ % 3) == 1; }
    int integer()
    {
        static const int values[] = {0, 1, -1, INT_MAX, INT_MIN, 42};
        // The 6 is the length of the array above and has to change with it.
        return values[m_step++ % 6];
    }
    // The pool must not be empty: its size is used as a divisor and its first entry is read.
    ZRTextList ids(const QStringList &pool)
    {
        // Absent, empty, one, several with a repeat.
        switch (m_step++ % 4) {
        // An absent list and a present but empty one are different values, and the data file must
        // keep the difference.
        case 0:
            return ZRTextList();
        case 1:
            return ZRTextList::emptyList();
        // The counter has already moved on: step 6 lands here, and with a pool of two the index is
        // 7 % 2 = 1.
        case 2:
            return ZRTextList({pool.value(m_step % pool.size())});
        default:
            // The whole pool with its first ID once more at the end, so a reader that drops
            // repeats or changes the order is found out.
            return ZRTextList(pool + QStringList{pool.first()});
        }
    }
    // The length of the longest list. With 22 texts, 23 numbers and 19 dates it is 23, which is
    // how many records of most kinds are made.
    int count() const { return int(qMax(awkwardTexts().size(), qMax(m_numbers.size(), m_dates.size()))); }

private:
    // Starts at 0 in every object, which makes two data sets built apart draw the same values.
    qsizetype m_step = 0;
    QList<ZRNumber> m_numbers;
    QList<QDateTime> m_dates;
};

// The file names of the documents: blanks, accents, emoji, a hash, a quote and a comma.
QString documentFileName(int index, bool thumbnail)
{
    static const QStringList stems = {QStringLiteral("Küchen Foto 1"), QStringLiteral("📷 holiday #2"),
                                      QStringLiteral("receipt, \"final\" (3)"), QStringLiteral("e\u0301te\u0301 4"),
                                      QStringLiteral("DOC-5")};
    // The stems repeat after five, so the index is added to keep the names unique: 7 gives the
    // stem at 2 and a name ending in "(3) 7.jpg".
    const QString stem = stems.at(index % stems.size()) + QStringLiteral(" %1").arg(index);
    return thumbnail ? stem + QStringLiteral("_t.jpg") : stem + QStringLiteral(".jpg");
}

// A data set in the form the program holds after a load: items' tag and document lists present,
// snapshots newest first, document files in `folder`.
ZRM_ModelPtr everyFieldDataSet(const QString &folder)
{
    Values v;
    const int n = v.count();
    auto model = std::make_shared<ZRM_Model>();
    model->version = QStringLiteral("3.2.1 (ü)");
    // Two of these names have text and two have none, one of them empty and one null. The CSV test
    // relies on this: the named columns must carry the text, the others their standard heading.
    model->customA = QStringLiteral("Insured, \"value\"");
    model->customB = QStringLiteral("");
    model->customC = QStringLiteral("Regal\nFach");
    model->customD = QString();
    model->weightUnit = QStringLiteral("lb");

    // Records refer to each other through these lists, so each must be filled before the first
    // record that draws from it.
    QStringList tagIDs, itemIDs, packingIDs, contactIDs;
    for (int i = 0; i < n; ++i) {
        v.nextRecord();
        auto tag = std::make_shared<ZRM_Tags>();
        tag->ID = QStringLiteral("TAG-%1").arg(i);
        tag->name = v.text();
        tag->desc = v.text();
        tag->hexColorString = kTagColours.at(i % kTagColours.size());
        model->tags.append(tag);
        tagIDs << tag->ID;

        auto room = std::make_shared<ZRM_Rooms>();
        room->ID = QStringLiteral("ROOM-%1").arg(i);
        room->name = v.text();
        room->desc = v.text();
        room->sortOrder = v.integer();
        model->rooms.append(room);

        auto collection = std::make_shared<ZRM_Collections>();
        // A blank and an accented letter in the ID itself, so the link from an item holds only if
        // IDs survive as exactly as texts do.
        collection->ID = QStringLiteral("COLL-%1 ü").arg(i);
        collection->name = v.text();
        collection->desc = v.text();
        collection->sortOrder = v.integer();
        model->collections.append(collection);

        auto location = std::make_shared<ZRMAssetLocation>();
        location->ID = QStringLiteral("LOC-%1").arg(i);
        location->name = v.text();
        location->desc = v.text();
        location->address = v.text();
        model->locationsArray.append(location);

        auto contact = std::make_shared<ZRM_Contact>();
        contact->ID = QStringLiteral("CONTACT-%1").arg(i);
        contact->name = v.text();
        contact->notes = v.text();
        contact->address = v.text();
        contact->email = v.text();
        contact->phone = v.text();
        // Every third contact gets 3000 equal bytes as base64, 4000 characters, in place of a
        // photo; the others get a text that is no image data at all.
        contact->photo = i % 3 == 0 ? QString::fromLatin1(QByteArray(3000, char(i)).toBase64()) : v.text();
        model->contacts.append(contact);
        contactIDs << contact->ID;
    }
    // A second loop, because an item's tags are drawn from the complete list of tag IDs and its
    // heir from the contacts.
    for (int i = 0; i < n; ++i) {
        v.nextRecord();
        auto item = std::make_shared<QV_InventoryItem>();
        // One item has a plain UUID, the others an ID with a blank and an emoji.
        item->ID = i == 1 ? QStringLiteral("5BDB65A9-9FB8-4214-9D77-9029AD8FA9E2") : QStringLiteral("ITEM-%1 📷").arg(i);
        item->Name = v.text();
        item->desc = v.text();
        item->tags = v.ids(tagIDs);
        // Values may have given an absent list. A loaded item has a present one, so without this
        // the set read back would differ from the one written.
        item->tags.makePresent();
        item->sortOrder = v.integer();
        item->locationID = QStringLiteral("LOC-%1").arg(i % (n + 1)); // the last names no location
        // Shifted by three from the item's own index (item 0 is in ROOM-3, item 22 in ROOM-2), so
        // a lookup that mixes up the index of the room and that of the item shows.
        item->roomID = QStringLiteral("ROOM-%1").arg((i + 3) % n);
        // Every fourth item, starting with the first, belongs to no collection.
        item->collectionID = i % 4 ? QStringLiteral("COLL-%1 ü").arg(i) : QString();
        item->serialNumber = v.text();
        item->notes = v.text();
        item->quantity = v.number();
        item->weight = v.number();
        item->material = v.text();
        item->yearBuilt = v.number();
        item->make = v.text();
        item->model = v.text();
        item->condition = v.text();
        item->warrantyIssuer = v.text();
        item->warrantyContract = v.text();
        item->purchasedFrom = v.text();
        item->purchaseTS = v.date();
        item->purchasePrice = v.number();
        item->isDepreciable = v.flag();
        item->depreciationRate = v.number();
        item->warrantyTerm = v.number();
        item->documentList = v.ids({QStringLiteral("DOC-%1").arg(i), QStringLiteral("LEGACY-1")});
        item->documentList.makePresent();
        // Items with an odd index name a document of the set; the even ones hold an arbitrary
        // text, which has to be kept although it names none.
        item->PrimaryDocumentID = i % 2 ? QStringLiteral("DOC-%1").arg(i) : v.text();
        item->heirID = contactIDs.at(i % contactIDs.size());
        item->customA = v.number();
        item->customB = v.number();
        item->customC = v.text();
        item->customD = v.text();
        item->trackValues = v.flag();
        model->assetscat.append(item);
        itemIDs << item->ID;
    }
    for (int i = 0; i < n; ++i) {
        v.nextRecord();
        // There are as many items as documents, so each item gets one document, journal entry,
        // event and loan.
        const QString itemID = itemIDs.at(i % itemIDs.size());
        auto document = std::make_shared<ZRM_InventoryDocument>();
        document->ID = QStringLiteral("DOC-%1").arg(i);
        document->itemID = itemID;
        document->name = v.text();
        document->desc = v.text();
        // Of the documents picked here, 4 and 14 get an empty path, 9 and 19 a null one; the two
        // must not turn into each other.
        if (i % 5 == 4) { // no files: left as they are
            document->path = i % 2 ? QString() : QStringLiteral("");
            document->thumbnail = QString();
        } else {
            // The full path depends on the folder passed in, so a set to compare with must be
            // built for the folder of the store that was read.
            document->path = folder + QLatin1Char('/') + documentFileName(i, false);
            document->thumbnail = folder + QLatin1Char('/') + documentFileName(i, true);
        }
        document->dateAdded = v.date();
        document->type = v.number();
        model->documents.append(document);

        auto legacy = std::make_shared<ZRM_CategoryDocument>();
        legacy->ID = QStringLiteral("LEGACY-%1").arg(i);
        legacy->name = v.text();
        legacy->desc = v.text();
        // Paths of these older records are awkward texts, not files, and nothing is written to
        // disk for them.
        legacy->path = v.text();
        legacy->thumbnail = v.text();
        legacy->dateAdded = v.date();
        model->documentsArray.append(legacy);

        auto entry = std::make_shared<ZRM_Journal>();
        // The index is padded with zeros to twelve digits, the length of a UUID's last group: 7
        // gives 000000000007.
        entry->ID = QStringLiteral("1D21D346-CD7C-4139-9059-%1").arg(i, 12, 10, QLatin1Char('0'));
        entry->itemID = itemID;
        entry->name = v.text();
        entry->desc = v.text();
        entry->date = v.date();
        entry->amount = v.number();
        model->journal.append(entry);

        auto event = std::make_shared<ZRM_Event>();
        event->ID = QStringLiteral("EVENT-%1").arg(i);
        event->itemID = itemID;
        event->name = v.text();
        event->desc = v.text();
        event->date = v.date();
        event->repeats = i % 2 == 0;
        event->acked = v.flag();
        // Runs through 0 to 3, with every fifth event having no period at all.
        event->repeatPeriod = i % 5 == 4 ? ZRNumber() : ZRNumber(i % 4);
        event->numRepeats = v.number();
        // Two events in three name themselves here, the rest hold an arbitrary text.
        event->repeatDefID = i % 3 ? event->ID : v.text();
        event->createNotification = v.flag();
        model->events.append(event);

        auto loan = std::make_shared<ZRM_Loan>();
        loan->ID = QStringLiteral("LOAN-%1").arg(i);
        loan->itemID = itemID;
        loan->loanedToID = contactIDs.at(i % contactIDs.size());
        loan->name = v.text();
        loan->note = v.text();
        loan->loanDate = v.date();
        // Drawn apart from the date below it, so a date may be set while the flag says there is
        // none; both must be kept as they are.
        loan->returnDateSet = v.flag();
        loan->returnDate = v.date();
        loan->returned = v.flag();
        loan->numItemsLoaned = v.number();
        loan->numItemsReturned = v.number();
        model->loans.append(loan);

        auto packing = std::make_shared<ZRM_PackingList>();
        packing->ID = QStringLiteral("PACK-%1").arg(i);
        packing->name = v.text();
        packing->note = v.text();
        packing->itemList = v.ids(itemIDs);
        model->packing.append(packing);
        packingIDs << packing->ID;
    }
    for (int i = 0; i < 4; ++i) {
        v.nextRecord();
        auto trip = std::make_shared<ZRM_Trip>();
        trip->ID = QStringLiteral("TRIP-%1").arg(i);
        trip->name = v.text();
        trip->note = v.text();
        trip->packingList = v.ids(packingIDs);
        model->trips.append(trip);
    }
    // Snapshots newest first, one per month across a year's end and a leap February, each with
    // a value of every item, some entered in a foreign currency.
    const QDate start(1900, 1, 1);
    for (int i = 0; i < 14; ++i) {
        v.nextRecord();
        // Counts back from February 2025, so the last of the fourteen is January 2024.
        const QDate month = QDate(2025, 2, 1).addMonths(-i);
        auto log = std::make_shared<ZRM_ZRLog>();
        log->year = month.year();
        log->month = month.month();
        // Days from 1 January 1900 to the first of the month: February 2025 gives 45687.
        log->TS = start.daysTo(month);
        log->note = v.text();
        double assets = 0;
        for (int k = 0; k < itemIDs.size(); ++k) {
            auto value = std::make_shared<ZRM_CategoryLog>();
            value->categoryID = itemIDs.at(k);
            value->year = log->year;
            value->month = log->month;
            // Absent where (k + i) % 7 is 3. Otherwise the division leaves long fractions: item 2
            // in the newest snapshot has 1000 / 3, which only a full-precision writer brings back.
            value->value = (k + i) % 7 == 3 ? ZRNumber() : ZRNumber(1000.0 / (k + 1) + i * 0.01);
            // The other items leave both currency fields absent, so present and absent ones stand
            // side by side in a snapshot.
            if (k % 3 == 0) {
                value->exchangeRate = 1.0 / 7.4558 + k;
                value->foreignValue = 0.1 * (k + 1) + 1e-7;
            }
            assets += value->value.toDouble();
            log->assetLogs.append(value);
        }
        // The totals follow from the entries just made, with zr as assets less liabilities. In odd
        // snapshots the liabilities are negative, so there zr is 12.345 more than the assets.
        log->assets = assets;
        log->liabilities = i % 2 ? ZRNumber(-12.345) : ZRNumber(0);
        log->zr = assets - log->liabilities.toDouble();
        model->zrLogArray.append(log);
    }
    return model;
}

// JSON that cannot be parsed gives an empty object here and no error.
QJsonObject jsonObject(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// Each root list compared record by record through the data file's JSON, so that a text read back
// empty instead of absent, or a whole number read back as a fraction, shows as plainly as a
// changed value; then the records themselves, whose dates compare as moments.
void expectSameDataSet(const ZRM_Model &expected, const ZRM_Model &actual)
{
    const QByteArray expectedJson = zrjson::toJson(expected);
    const QByteArray actualJson = zrjson::toJson(actual);
    const QJsonObject want = jsonObject(expectedJson);
    const QJsonObject got = jsonObject(actualJson);
    // Stops here when the root keys differ, since the loop below looks up each key on both sides.
    ASSERT_EQ(want.keys(), got.keys());
    // Counts differing fields over all the lists, so one mistake that touches every record reports
    // ten of them and not thousands.
    int reported = 0;
    for (const QString &key : want.keys()) {
        // Anything that is not a list on both sides, such as the version, is compared whole.
        if (!want[key].isArray() || !got[key].isArray()) {
            EXPECT_EQ(want[key], got[key]) << key.toStdString();
            continue;
        }
        const QJsonArray a = want[key].toArray();
        const QJsonArray b = got[key].toArray();
        // Does not stop on a difference in length: the records both lists have are still compared
        // and show where they part.
        EXPECT_EQ(a.size(), b.size()) << key.toStdString();
        for (qsizetype i = 0; i < qMin(a.size(), b.size()) && reported < 10; ++i) {
            if (a.at(i) == b.at(i))
                continue;
            const QJsonObject x = a.at(i).toObject(), y = b.at(i).toObject();
            // Walks the fields that were expected. One that only the record read back has is not
            // listed here, but the comparison of the whole JSON below still fails on it.
            for (const QString &field : x.keys())
                if (x[field] != y[field] && reported++ < 10)
                    ADD_FAILURE() << key.toStdString() << "[" << i << "]." << field.toStdString() << ": wrote "
                                  << QJsonDocument(QJsonArray{x[field]}).toJson(QJsonDocument::Compact).left(300).toStdString()
                                  << ", read "
                                  << QJsonDocument(QJsonArray{y[field]}).toJson(QJsonDocument::Compact).left(300).toStdString();
        }
    }
    // EXPECT_TRUE on purpose: EXPECT_EQ would print both texts in full on a failure, the long ones
    // included.
    EXPECT_TRUE(actualJson == expectedJson) << "the data set's JSON differs";
    EXPECT_TRUE(actual == expected) << "a record differs (a date as a moment, say)";
}

// A reader of comma-separated text as spreadsheets read it: quoted fields may hold commas, line
// breaks and doubled quotes.
QList<QStringList> readCsv(const QString &text, QString *problem)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    // quoted says that the reader is between quotes now; wasQuoted that the current field has had
    // quotes, which is still needed after they close to notice text that follows them.
    bool quoted = false, wasQuoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Two quotes inside a quoted field stand for one, and the second is stepped over.
                // The field written as "a ""b""" reads as a "b".
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            if (!field.isEmpty() || wasQuoted)
                *problem = QStringLiteral("a quote inside an unquoted field at %1").arg(i);
            // Reading goes on after a problem, so the rows are returned in any case and the caller
            // must look at `problem` before relying on them.
            quoted = wasQuoted = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
            wasQuoted = false;
        } else if (c == QLatin1Char('\n')) {
            // Only a line feed outside quotes ends a row. An empty line gives a row with one empty
            // field, not an empty row.
            row << field;
            rows << row;
            row.clear();
            field.clear();
            wasQuoted = false;
        } else if (c == QLatin1Char('\r')) {
            *problem = QStringLiteral("a bare carriage return outside quotes at %1").arg(i);
            // Only a carriage return outside quotes comes here; inside quotes it was taken as text
            // further up.
            field += c;
        } else {
            if (wasQuoted)
                *problem = QStringLiteral("text after a closing quote at %1").arg(i);
            field += c;
        }
    }
    // Each problem replaces the one before, so the caller sees the last one found. The text must
    // be empty at the start, as nothing clears it here.
    if (quoted)
        *problem = QStringLiteral("a quote left open");
    // A last line without its line feed is not added to the rows, so it is reported instead of
    // being lost unseen.
    if (!field.isEmpty() || !row.isEmpty())
        *problem = QStringLiteral("the last line has no line feed");
    return rows;
}

// Holds a store whose data is the awkward data set. The store and `model` share one object, so
// whatever the store changes in its data shows in `model` too; tests that load a set again
// therefore compare with a newly built one.
class RoundTrip : public kavlo::test::ZonedTest
{
protected:
    void SetUp() override
    {
        // First of all, so the dates below are made in the zone that the test is run for.
        ZonedTest::SetUp();
        ASSERT_TRUE(m_root.isValid());
        folder = m_root.path() + QStringLiteral("/kavlo");
        store = std::make_unique<ZRData>(folder);
        // The load and save calls return a failure text, so no value means success. The new folder
        // has no data yet, and loading it must still succeed.
        ASSERT_FALSE(store->getApplicationData().has_value());
        // Replaces what the load set up, so the load has to come first.
        model = everyFieldDataSet(folder);
        store->appData = model;
        store->sortZRArray(model->zrLogArray);
    }

    void writeDocumentFiles()
    {
        for (const auto &document : model->documents) {
            for (const QString &path : {document->path, document->thumbnail}) {
                if (path.isEmpty())
                    continue;
                // QFile creates no folders, so the store's data folder must exist by now.
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
                // Each file holds its own name fifty times, so two files swapped on the way have
                // the wrong bytes.
                file.write(QFileInfo(path).fileName().toUtf8().repeated(50));
            }
        }
    }

    // Declared before the store and so destroyed after it: the folder is still there for as long
    // as the store lives.
    QTemporaryDir m_root;
    QString folder;
    std::unique_ptr<ZRData> store;
    ZRM_ModelPtr model;
};

} // namespace

TEST_P(RoundTrip, DataFileKeepsEveryFieldOfEveryRecord)
{
    ASSERT_FALSE(store->saveData(false).has_value());
    // Kept now, because the second save below writes the same file again.
    const QByteArray saved = fileBytes(folder + QStringLiteral("/appdatafile.json"));

    // A second store on the same folder has nothing in memory to fall back on, so what it holds
    // came from the file.
    ZRData again(folder);
    ASSERT_FALSE(again.getApplicationData().has_value());
    // Compared with a set built anew, not with `model`, which the saving store had in its hands.
    expectSameDataSet(*everyFieldDataSet(folder), *again.appData);

    // Saved again unchanged, the file is the same to the byte.
    ASSERT_FALSE(again.saveData(false).has_value());
    EXPECT_TRUE(fileBytes(folder + QStringLiteral("/appdatafile.json")) == saved);
}

TEST_P(RoundTrip, RestoredBackupHoldsEveryRecordAndEveryFile)
{
    // The files must be in place before the backup, which is expected to report none as
    // unreadable.
    writeDocumentFiles();
    ASSERT_FALSE(store->saveData(false).has_value());
    // The name has a blank, an emoji and a comma, and the archive lies beside the data folder, not
    // in it.
    const QString archive = m_root.path() + QStringLiteral("/Sicherung 📦, copy.zip");
    QStringList unreadable;
    const auto failure = store->backupToFilePath(archive, &unreadable);
    ASSERT_FALSE(failure.has_value()) << failure->toStdString();
    EXPECT_TRUE(unreadable.isEmpty());

    // Restored on another computer: its data folder is elsewhere and empty.
    const QString elsewhere = m_root.path() + QStringLiteral("/other home/kavlo");
    ZRData other(elsewhere);
    ASSERT_FALSE(other.getApplicationData().has_value());
    const auto restore = other.restoreFromFilePath(archive);
    ASSERT_FALSE(restore.has_value()) << restore->toStdString();

    // Built for the new folder: a restore has to point the documents' paths there, and paths still
    // naming the old folder would fail here.
    expectSameDataSet(*everyFieldDataSet(elsewhere), *other.appData);
    for (const auto &document : model->documents) {
        for (const QString &path : {document->path, document->thumbnail}) {
            if (path.isEmpty())
                continue;
            // The files keep their names and change only their folder, so the name finds the
            // restored one.
            const QString name = QFileInfo(path).fileName();
            EXPECT_TRUE(fileBytes(elsewhere + QLatin1Char('/') + name) == fileBytes(path)) << name.toStdString();
        }
    }
    // What the restore saved loads as the same data set.
    ZRData reloaded(elsewhere);
    // The comparison above saw the set in memory; this one sees what the restore left on disk.
    ASSERT_FALSE(reloaded.getApplicationData().has_value());
    expectSameDataSet(*everyFieldDataSet(elsewhere), *reloaded.appData);
}

TEST_P(RoundTrip, CsvHasEveryItemInItsColumnsWithItsValues)
{
    // Set for the whole test, so the export does not depend on the locale of the machine.
    kavlo::test::DefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString path = m_root.path() + QStringLiteral("/export.csv");
    QString error;
    ASSERT_TRUE(store->exportToCSV(path, &error)) << error.toStdString();
    const QByteArray bytes = fileBytes(path);
    const QString text = QString::fromUtf8(bytes);
    // Bytes that are not UTF-8 decode to a replacement character, and writing that back gives
    // other bytes.
    ASSERT_TRUE(text.toUtf8() == bytes) << "not valid UTF-8";

    QString problem;
    const QList<QStringList> rows = readCsv(text, &problem);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    // The two extra rows are an empty first line and the headings, so item i is in row i + 2.
    ASSERT_EQ(rows.size(), model->assetscat.size() + 2);
    EXPECT_EQ(rows.at(0), QStringList{QString()});
    ASSERT_EQ(rows.at(1).size(), 33);
    // The four custom columns. An empty name (customB) and a null one (customD) both fall back to
    // the standard heading.
    EXPECT_EQ(rows.at(1).mid(15, 4), (QStringList{model->customA, QStringLiteral("Custom_B"), model->customC,
                                                   QStringLiteral("Custom_D")}));

    // Finds the name behind an ID. An empty ID or one that no record has gives a null text, which
    // equals the empty field the export is expected to write.
    const auto name = [](const auto &list, const QString &id) {
        for (const auto &record : list)
            if (!id.isEmpty() && record->ID == id)
                return record->name;
        return QString();
    };
    // A number's field reads back as the same value.
    const auto sameNumber = [](const QString &field, const ZRNumber &number) {
        // An absent number is an empty field, never a 0.
        if (number.isNull())
            return field.isEmpty();
        // Whole numbers are compared digit by digit, since going through a double would let
        // 9007199254740993 pass as 9007199254740992.
        if (number.isInteger())
            return field == QString::number(number.toInt());
        bool ok = false;
        const double value = field.toDouble(&ok);
        // A real must read back as exactly the same double and be written out without an exponent,
        // even at 1e20 or 1e-9.
        return ok && value == number.toDouble() && !field.contains(QLatin1Char('e'), Qt::CaseInsensitive);
    };
    for (qsizetype i = 0; i < model->assetscat.size(); ++i) {
        const QV_InventoryItem &item = *model->assetscat.at(i);
        const QStringList &row = rows.at(i + 2);
        SCOPED_TRACE(QStringLiteral("item %1").arg(i).toStdString());
        ASSERT_EQ(row.size(), 33);
        // In the description and the notes each line feed becomes a blank, while a carriage return
        // stays. The other texts keep their line feeds, inside quotes. The description and notes
        // are copied first, because replace() changes the text it is called on.
        const QStringList texts = {item.Name, QString(item.desc).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                                   item.serialNumber, item.make, item.model, item.condition, item.warrantyIssuer,
                                   item.warrantyContract, item.purchasedFrom,
                                   QString(item.notes).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                                   item.customC, item.customD};
        // The columns are picked in the order of `texts`, so the two lists must be changed
        // together.
        const QStringList got = {row[0], row[1], row[2], row[5], row[6], row[7], row[8], row[9], row[11],
                                 row[14], row[17], row[18]};
        // A null text equals an empty field here, as CSV has no way to tell them apart.
        for (qsizetype f = 0; f < texts.size(); ++f)
            EXPECT_TRUE(got.at(f) == QString(texts.at(f))) << "text column " << f << ": " << got.at(f).left(80).toStdString();
        EXPECT_TRUE(sameNumber(row[3], item.quantity)) << row[3].toStdString();
        EXPECT_TRUE(sameNumber(row[4], item.yearBuilt)) << row[4].toStdString();
        EXPECT_TRUE(sameNumber(row[10], item.warrantyTerm)) << row[10].toStdString();
        EXPECT_TRUE(sameNumber(row[15], item.customA)) << row[15].toStdString();
        EXPECT_TRUE(sameNumber(row[16], item.customB)) << row[16].toStdString();
        // The day is that of the local zone, so one moment near midnight may give different days
        // in the two zones.
        EXPECT_EQ(row[12], item.purchaseTS.isValid()
                               ? QLocale::c().toString(item.purchaseTS.toLocalTime().date(), QStringLiteral("yyyy-MM-dd"))
                               : QString());
        // Checks only that the field is filled when there is a price, not how the price is
        // written.
        EXPECT_EQ(row[13].isEmpty(), item.purchasePrice.isNull());
        EXPECT_EQ(row[19], name(model->locationsArray, item.locationID));
        EXPECT_EQ(row[20], name(model->rooms, item.roomID));
        EXPECT_EQ(row[21], name(model->collections, item.collectionID));
        EXPECT_EQ(row[22], name(model->contacts, item.heirID));
        // The last ten columns, 23 to 32, hold tag names. An item with all 23 tags and one
        // repeated shows its first ten; one with fewer leaves the rest empty.
        for (int t = 0; t < 10; ++t)
            EXPECT_EQ(row[23 + t], t < item.tags.size() ? name(model->tags, item.tags.at(t)) : QString());
    }
}

TEST_P(RoundTrip, JsonExportIsValidJsonWithEveryItemsTexts)
{
    // As for the CSV, keeps the machine's own locale out of the numbers.
    kavlo::test::DefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString path = m_root.path() + QStringLiteral("/export.json");
    QString error;
    ASSERT_TRUE(store->exportToJSON(path, &error)) << error.toStdString();
    QJsonParseError parse;
    // QJsonDocument drops a U+FEFF opening a text; as an escape (the same JSON) it keeps it.
    QByteArray bytes = fileBytes(path);
    bytes.replace("\xEF\xBB\xBF", "\\ufeff");
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    ASSERT_EQ(parse.error, QJsonParseError::NoError) << parse.errorString().toStdString();
    const QJsonArray items = document.object()["items"].toArray();
    ASSERT_EQ(items.size(), model->assetscat.size());
    // Null must be written as JSON null and the empty text as "". QJsonValue made from a null
    // QString would be an empty string and hide the difference.
    const auto text = [](const QString &value) { return value.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(value); };
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QV_InventoryItem &item = *model->assetscat.at(i);
        const QJsonObject e = items.at(i).toObject();
        SCOPED_TRACE(QStringLiteral("item %1").arg(i).toStdString());
        // With the names checked below, this also catches a field that was added or left out.
        EXPECT_EQ(e.size(), 17);
        EXPECT_EQ(e["name"], text(item.Name));
        EXPECT_EQ(e["desc"], text(item.desc));
        EXPECT_EQ(e["material"], text(item.material));
        EXPECT_EQ(e["condition"], text(item.condition));
        EXPECT_EQ(e["serial"], text(item.serialNumber));
        EXPECT_EQ(e["make"], text(item.make));
        EXPECT_EQ(e["model"], text(item.model));
        // Whole numbers: the whole part of the value, all its digits.
        const auto sameWholeNumber = [](const QString &text, const ZRNumber &number) {
            if (number.isNull())
                return text.isEmpty();
            if (number.isInteger())
                return text == QString::number(number.toInt());
            bool ok = false;
            // The whole part is cut towards zero and not rounded: -2.5 must read -2 and
            // 1234.56789012345 must read 1234. The conversion stands before `ok` because it is
            // what sets it.
            return text.toDouble(&ok) == std::trunc(number.toDouble()) && ok && !text.contains(QLatin1Char('.'))
                && !text.contains(QLatin1Char('e'));
        };
        EXPECT_TRUE(sameWholeNumber(e["quantity"].toString(), item.quantity)) << e["quantity"].toString().toStdString();
        EXPECT_TRUE(sameWholeNumber(e["yearmade"].toString(), item.yearBuilt)) << e["yearmade"].toString().toStdString();
        // Absent prices and those of 1e15 or more are not compared. The tolerance is half a unit
        // in the sixth decimal, so 1e-9 may come back as 0.
        if (!item.purchasePrice.isNull() && std::abs(item.purchasePrice.toDouble()) < 1e15) {
            EXPECT_NEAR(e["purchaseprice"].toString().toDouble(), item.purchasePrice.toDouble(), 5e-7);
        }
        // Only whether there is a date is checked, not its form.
        EXPECT_EQ(e["purchasedate"].toString().isEmpty(), !item.purchaseTS.isValid());
    }
}

TEST_P(RoundTrip, PhoneGetsEveryRecordAndAnEchoedItemChangesNothing)
{
    const std::optional<QByteArray> packet = store->generateBonjourSyncPacketForIOS();
    ASSERT_TRUE(packet.has_value());
    QString error;
    const auto sent = zrjson::fromJson<SYNC_Model>(*packet, &error);
    ASSERT_TRUE(sent) << error.toStdString();
    // What the phone should hold is the stored set turned into the phone's records, so this checks
    // the way through the message and not the conversion itself.
    const SYNC_Model expected(*model);
    // The JSON tells an absent text from an empty one and an integer from a real; the comparison
    // of records after it takes dates as moments.
    EXPECT_TRUE(zrjson::toJson(*sent) == zrjson::toJson(expected));
    EXPECT_TRUE(*sent == expected);

    // The phone sends each item back as it got it (with the weight and material it keeps itself):
    // folded into the stored item, nothing changes but the value tracking, which it switches on.
    for (qsizetype i = 0; i < sent->assetscat.size(); ++i) {
        // The items are paired by position, so the packet must keep the order of the stored list.
        const SYNC_InventoryItem &got = *sent->assetscat.at(i);
        const QV_InventoryItem &stored = *model->assetscat.at(i);
        BACKSYNC_InventoryItem back;
        back.ID = got.ID;
        back.Name = got.Name;
        back.desc = got.desc;
        back.locationID = got.locationID;
        back.roomID = got.roomID;
        back.collectionID = got.collectionID;
        back.serialNumber = got.serialNumber;
        back.quantity = got.quantity;
        back.weight = stored.weight;
        back.yearBuilt = got.yearBuilt;
        back.make = got.make;
        back.model = got.model;
        back.material = stored.material;
        back.purchaseTS = got.purchaseTS;
        back.purchasePrice = got.purchasePrice;
        back.PrimaryDocumentID = got.PrimaryDocumentID;
        // The item goes through the real message, written as JSON and read again, so a value lost
        // in that form would show too.
        const auto received = ImportModel::openBackSyncFromData(back.toJSON(), &error);
        ASSERT_TRUE(received) << error.toStdString();

        // A copy, so folding the message in leaves the stored item as it was for the comparison.
        QV_InventoryItem updated = stored;
        updated.updateFromIOS(*received);
        QV_InventoryItem want = stored;
        // Set for every item, also where it is on already, as the one change the update may make.
        want.trackValues = true;
        SCOPED_TRACE(QStringLiteral("item %1").arg(i).toStdString());
        EXPECT_TRUE(zrjson::toJson(updated) == zrjson::toJson(want));
        EXPECT_TRUE(updated == want);
    }
}

// A TEST_P runs only when it is instantiated; this gives each of the tests above one run per test
// zone.
KAVLO_INSTANTIATE_IN_TEST_ZONES(RoundTrip);
