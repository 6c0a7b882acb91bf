/*
 * Takes the item form from typed text to a stored record and on to the notices that follow a save.
 * readNumbers checks the number texts and fills the form only when all of them pass. storeItemForm
 * then writes the form into an existing item or a new one at the head of the order, and
 * storeItemFormUndoably wraps it with a merge of outside changes and an undo. finishSave comes
 * last, with the result of writing the data file, and either returns the error text or posts the
 * notifications. An optional string means an error when it holds a value and success when it is
 * empty.
 */
#include "Model/ZRItemForm.h"

#include "Model/ZRCurrencyFormatter.h"
#include "Model/ZRData.h"
#include "Model/ZRGiveBack.h"
#include "Model/ZRItemDetailTexts.h"
#include "Model/ZRLenientNumbers.h"
#include "Model/ZRMoney.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZROrganiserRows.h"
#include "Model/ZRText.h"

#include <QCoreApplication>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace zritemform {

namespace {

using Field = ZRItemFormNumberTexts::Field;

// Bounds typed terms only. The refusal also shows it divided by 12, as 100 years, so it should
// stay a multiple of 12.
constexpr int kLongestWarrantyMonths = 1200;

// An empty field reads as 0 of the field's kind, as the form's number fields always have; an
// unchanged one keeps the stored number.
template<class T>
std::optional<ZRNumber> readNumberField(const Field &field, const QLocale &locale,
                                        std::optional<T> (*parse)(const QString &, const QLocale &))
{
    // This test comes first so that an absent number in an untouched field stays absent; the
    // empty-text rule below would turn it into 0.
    if (field.unchanged())
        return field.stored;
    if (field.text.trimmed().isEmpty())
        return ZRNumber(T(0));
    const std::optional<T> value = parse(field.text, locale);
    // No value here means the text was refused, which is different from a null ZRNumber, a valid
    // answer meaning absent.
    if (!value)
        return std::nullopt;
    return ZRNumber(*value);
}

std::optional<ZRNumber> readWhole(const Field &field, const QLocale &locale)
{
    // The template argument also decides the kind of the 0 that an empty field gives: whole here,
    // floating point in readDouble.
    return readNumberField<qint64>(field, locale, zrnumbers::parseWholeNumber);
}

std::optional<ZRNumber> readDouble(const Field &field, const QLocale &locale)
{
    return readNumberField<double>(field, locale, zrnumbers::parseNumber);
}

// A text field stores its text, and an empty field an empty text, never an absent one.
QString textOf(const QString &text)
{
    // Null and empty QStrings compare equal but are stored differently, so the test has to be
    // isNull.
    return text.isNull() ? QStringLiteral("") : text;
}

QString customFieldName(const QString &label, const char *fallback)
{
    // A label of nothing but blanks counts as none and gives way to the fallback, so the error
    // message always has a name to show.
    const QString trimmed = label.trimmed();
    return trimmed.isEmpty() ? zrText(fallback) : trimmed;
}

} // namespace

// The caller must set form.isDepreciable beforehand, as it decides whether the rate is read at
// all. The fields are checked in a fixed order and the first refusal ends the call, with its
// message returned and its field in `refused` when that pointer is given.
std::optional<QString> readNumbers(const ZRItemFormNumberTexts &texts, const QLocale &locale, const ZRData &store,
                                   ZRItemForm &form, ZRItemFormNumberTexts::Member *refused)
{
    const auto refuse = [refused](ZRItemFormNumberTexts::Member field, const QString &message) {
        if (refused)
            *refused = field;
        return message;
    };
    const auto quantity = readWhole(texts.quantity, locale);
    if (!quantity) {
        // A whole number beyond those held exactly would be stored as another one: it is refused,
        // and named as too large rather than as no whole number.
        const auto typed = zrnumbers::parseNumber(texts.quantity.text, locale);
        // Equal to its own floor means a whole number: 2.5 has floor 2 and gets the general
        // message, while a 1 followed by twenty zeros gets the one about size.
        if (typed && std::floor(*typed) == *typed)
            return refuse(&ZRItemFormNumberTexts::quantity,
                          zrText("ERROR: The quantity is too large to be stored: type at most %1.")
                              .arg(locale.toString(zrnumbers::kLargestWholeNumber)));
        return refuse(&ZRItemFormNumberTexts::quantity, zrText("ERROR: The quantity must be a whole number!"));
    }

    // Stays without a value until one of the branches accepts the text; the test after them turns
    // that into the refusal.
    std::optional<ZRNumber> weight;
    if (texts.weight.unchanged()) {
        weight = texts.weight.stored;
    } else if (texts.weight.text.trimmed().isEmpty()) {
        weight = ZRNumber(0.0f);
    } else if (const auto value = zrnumbers::parseNumber(texts.weight.text, locale)) {
        // The field keeps single precision, as the form always has.
        if (std::fabs(*value) <= std::numeric_limits<float>::max())
            weight = ZRNumber(static_cast<float>(*value));
    }
    // Reached without a value by unreadable text and by numbers beyond the largest float, about
    // 3.4e38, which the cast could not represent.
    if (!weight)
        return refuse(&ZRItemFormNumberTexts::weight, zrText("ERROR: The weight must be a number!"));

    const auto warrantyTerm = readWhole(texts.warrantyTerm, locale);
    if (!warrantyTerm)
        return refuse(&ZRItemFormNumberTexts::warrantyTerm,
                      zrText("ERROR: The warranty term must be a whole number of months!"));
    // A term typed is held to a century (what a lifetime warranty may be written as); one read
    // from a data file or the phone is kept as it is.
    if (!texts.warrantyTerm.unchanged() && (warrantyTerm->toInt() < 0 || warrantyTerm->toInt() > kLongestWarrantyMonths))
        return refuse(&ZRItemFormNumberTexts::warrantyTerm,
                      zrText("ERROR: The warranty term must be from 0 to %1 months (%2 years)!")
                          .arg(locale.toString(kLongestWarrantyMonths), locale.toString(kLongestWarrantyMonths / 12)));

    // The refusal names the field by the user's own label, so the message matches what the form
    // shows.
    const auto customA = readDouble(texts.customA, locale);
    if (!customA)
        return refuse(&ZRItemFormNumberTexts::customA,
                      zrText("ERROR: %1 must be a number!").arg(customFieldName(texts.customALabel, "Custom field A")));
    const auto customB = readDouble(texts.customB, locale);
    if (!customB)
        return refuse(&ZRItemFormNumberTexts::customB,
                      zrText("ERROR: %1 must be a number!").arg(customFieldName(texts.customBLabel, "Custom field B")));

    // An empty year is no year.
    std::optional<ZRNumber> yearBuilt;
    if (texts.yearMade.unchanged()) {
        yearBuilt = texts.yearMade.stored;
    } else if (texts.yearMade.text.trimmed().isEmpty()) {
        // A null number, where readWhole would give 0: the detail panel leaves a null year empty
        // but would show 0 as a year. This is why the year has its own branches.
        yearBuilt = ZRNumber();
    } else if (const auto year = zrnumbers::parseWholeNumber(texts.yearMade.text, locale)) {
        // The year has to fit an int. A whole number such as 3000000000 does not, so yearBuilt
        // stays without a value and is refused below.
        if (*year >= std::numeric_limits<int>::min() && *year <= std::numeric_limits<int>::max())
            yearBuilt = ZRNumber(*year);
    }
    if (!yearBuilt)
        return refuse(&ZRItemFormNumberTexts::yearMade, zrText("ERROR: The year made must be a whole number!"));

    // A price typed in a foreign currency is always converted, even when its text is unchanged.
    const QString code = texts.foreignCurrencyCode;
    std::optional<ZRNumber> price;
    if (code.isEmpty() && texts.purchasePrice.unchanged()) {
        price = texts.purchasePrice.stored;
    } else if (texts.purchasePrice.text.trimmed().isEmpty()) {
        // An empty price is 0 in whichever currency is chosen, so no exchange rate is needed.
        price = ZRNumber(0);
    } else {
        QStringList signs;
        // An unknown code gives a null pointer; the price can then carry only the code as its
        // sign, and the message below shows the code in place of the full name.
        const ZRM_CurrencyPtr currency = code.isEmpty() ? ZRM_CurrencyPtr() : store.supportedCurrencies.value(code);
        if (!code.isEmpty()) {
            signs << code;
            if (currency)
                signs << currency->Symbol;
        }
        // In another currency the local money's sign (which the field shows) says the price
        // was not written in it.
        const bool otherMoney = !code.isEmpty() && code != store.localCurrencyCode;
        // A foreign price is converted into whole cents of the local money, or whole units of a
        // money without cents (yen, won): ten dollars are 1,200 yen, not 1,200.17.
        const int localDigits = std::min(2, ZRCurrencyFormatter::currencyFractionDigits());
        // With a currency chosen, the amount is multiplied by its rate and then rounded: 10 at a
        // rate of 0.91234 is 9.1234, kept as 9.12 with two digits. When that reading fails for a
        // foreign currency, the text is parsed again without its signs; success then means the
        // price was written in local money, which deserves its own message.
        if (const auto amount = zrnumbers::parseMoney(texts.purchasePrice.text, locale, signs, !otherMoney))
            price = ZRNumber(code.isEmpty() ? *amount
                                            : zrmoney::inWholeMinorUnits(*amount * store.getExchangeRateFor(code),
                                                                         localDigits));
        else if (otherMoney && zrnumbers::parseMoney(texts.purchasePrice.text, locale))
            return refuse(&ZRItemFormNumberTexts::purchasePrice,
                          zrText("ERROR: The purchase price is written in %1, but %2 is chosen as its currency: "
                                 "type the price in %2, or switch Foreign currency off.")
                              .arg(store.localCurrency ? store.localCurrency->FullName
                                                       : locale.currencySymbol(QLocale::CurrencyIsoCode),
                                   currency ? currency->FullName : code));
    }
    if (!price)
        return refuse(&ZRItemFormNumberTexts::purchasePrice,
                      zrText("ERROR: The purchase price cannot be read as an amount of money!"));
    // A price typed (or converted) must be held as typed, cent for cent; one left as stored keeps
    // what the data file held. Converted, a price near the largest number can even pass it, and
    // the data file holds no infinity.
    const bool typed = !code.isEmpty() || !texts.purchasePrice.unchanged();
    // A stored price left alone only has to be finite; the limit on typed amounts applies to typed
    // and converted prices. Without this difference, an item with a very large price from a data
    // file could not be saved after an edit to another field.
    if (!std::isfinite(price->toDouble()) || (typed && !zrmoney::isTypeableAmount(price->toDouble())))
        return refuse(&ZRItemFormNumberTexts::purchasePrice,
                      zrText("ERROR: The purchase price is too large to be stored: type at most %1.")
                          .arg(ZRItemDetailTexts::toCurrencyString(zrmoney::kLargestTypedAmount)));

    // When the item is not depreciable the rate's text is not read, so an unreadable rate cannot
    // block the save, and 0 is stored.
    double rate = 0.0;
    if (form.isDepreciable) {
        if (texts.depreciationRate.unchanged()) {
            rate = texts.depreciationRate.stored.toDouble();
        } else if (const auto percent = zrnumbers::parsePercent(texts.depreciationRate.text, locale)) {
            rate = *percent;
        } else {
            return refuse(&ZRItemFormNumberTexts::depreciationRate,
                      zrText("ERROR: The depreciation rate cannot be read as a percentage!"));
        }
    }

    // The form is written only from here on, after the last possible refusal, so a refused call
    // leaves it as it was. Every optional holds a value by now.
    form.quantity = *quantity;
    form.weight = *weight;
    form.warrantyTerm = *warrantyTerm;
    form.customA = *customA;
    form.customB = *customB;
    form.yearBuilt = *yearBuilt;
    form.purchasePrice = *price;
    form.depreciationRate = rate;
    return std::nullopt;
}

QStringList existingLegacyDocumentIDs(const ZRData &store, const QV_InventoryItem &item)
{
    QStringList ids;
    if (!store.appData)
        return ids;
    // The result follows the order of the item's own list, and IDs whose document no longer exists
    // drop out. The inner break adds a listed ID once even if several documents carry it.
    for (const QString &id : item.documentList) {
        for (const auto &document : store.appData->documentsArray) {
            if (document && document->ID == id) {
                ids << document->ID;
                break;
            }
        }
    }
    return ids;
}

// An existing item is changed in place, so everyone holding the pointer sees the new values. With
// a null `item` a new record is made and handed back through the reference; the return value tells
// the two cases apart.
bool storeItemForm(ZRData &store, QV_InventoryItemPtr &item, const ZRItemForm &form)
{
    bool created = false;
    if (!item) {
        item = store.insertNewAssetCategory(textOf(form.Name), textOf(form.desc));
        // The new item waits at -1 while the others move down, then takes 0 as the last step. An
        // item picked by movesDownForANewFirst goes, for example, from 2 to 3, which leaves the
        // first place free.
        item->sortOrder = -1;
        if (store.appData)
            for (const auto &other : store.appData->assetscat)
                if (zrorganiser::movesDownForANewFirst(other))
                    ++other->sortOrder;
        item->sortOrder = 0;
        created = true;
    }

    QV_InventoryItem &record = *item;
    record.trackValues = form.trackValues;
    record.Name = textOf(form.Name);
    record.desc = textOf(form.desc);
    record.serialNumber = textOf(form.serialNumber);
    record.notes = textOf(form.notes);
    record.quantity = form.quantity;
    record.weight = form.weight;
    record.isDepreciable = form.isDepreciable;
    // The rate is reset first, so an item that is no longer depreciable does not keep its old one.
    record.depreciationRate = ZRNumber(0);
    if (form.isDepreciable)
        record.depreciationRate = ZRNumber(form.depreciationRate);
    record.condition = textOf(form.condition);
    record.model = textOf(form.model);
    record.make = textOf(form.make);
    record.material = textOf(form.material);
    record.warrantyIssuer = textOf(form.warrantyIssuer);
    record.warrantyContract = textOf(form.warrantyContract);
    record.purchasedFrom = textOf(form.purchasedFrom);
    record.warrantyTerm = form.warrantyTerm;
    record.customA = form.customA;
    record.customB = form.customB;
    record.customC = textOf(form.customC);
    record.customD = textOf(form.customD);
    record.yearBuilt = form.yearBuilt;
    // The linked IDs are copied without textOf: a null ID means no link and must stay null.
    record.locationID = form.locationID;
    record.roomID = form.roomID;
    record.heirID = form.heirID;
    record.collectionID = form.collectionID;

    // No tokens: an item that had tags loses them (stored absent); one without keeps its list.
    if (!form.tagIDs.isEmpty())
        record.tags = ZRTextList(form.tagIDs);
    else if (!record.tags.isEmpty())
        record.tags.setNull();

    // Documents follow the tags' rule: clearing a filled list stores it as absent, while a list
    // that was already empty is left in the form it had.
    if (!form.documentIDs.isEmpty())
        record.documentList = ZRTextList(form.documentIDs);
    else if (!record.documentList.isEmpty())
        record.documentList.setNull();

    record.purchasePrice = form.purchasePrice;
    record.purchaseTS = form.purchaseTS;
    return created;
}

namespace {

// Every value storeItemForm writes into an existing item.
template<class Visit>
void forEachItemFormValue(Visit &&visit)
{
    // This list has to match the fields storeItemForm assigns. One left out would be neither
    // merged with outside changes nor given back by the undo. The members differ in type, so the
    // visitor must be generic. sortOrder is missing because only a new item's is set, and its undo
    // removes the whole item.
    visit(&QV_InventoryItem::trackValues);
    visit(&QV_InventoryItem::Name);
    visit(&QV_InventoryItem::desc);
    visit(&QV_InventoryItem::serialNumber);
    visit(&QV_InventoryItem::notes);
    visit(&QV_InventoryItem::quantity);
    visit(&QV_InventoryItem::weight);
    visit(&QV_InventoryItem::isDepreciable);
    visit(&QV_InventoryItem::depreciationRate);
    visit(&QV_InventoryItem::condition);
    visit(&QV_InventoryItem::model);
    visit(&QV_InventoryItem::make);
    visit(&QV_InventoryItem::material);
    visit(&QV_InventoryItem::warrantyIssuer);
    visit(&QV_InventoryItem::warrantyContract);
    visit(&QV_InventoryItem::purchasedFrom);
    visit(&QV_InventoryItem::warrantyTerm);
    visit(&QV_InventoryItem::customA);
    visit(&QV_InventoryItem::customB);
    visit(&QV_InventoryItem::customC);
    visit(&QV_InventoryItem::customD);
    visit(&QV_InventoryItem::yearBuilt);
    visit(&QV_InventoryItem::locationID);
    visit(&QV_InventoryItem::roomID);
    visit(&QV_InventoryItem::heirID);
    visit(&QV_InventoryItem::collectionID);
    visit(&QV_InventoryItem::tags);
    visit(&QV_InventoryItem::documentList);
    visit(&QV_InventoryItem::purchasePrice);
    visit(&QV_InventoryItem::purchaseTS);
}

} // namespace

StoredItemForm storeItemFormUndoably(ZRData &store, QV_InventoryItemPtr &item, const ZRItemForm &form,
                                     const QV_InventoryItem *asOpened)
{
    // An edit and a creation are undone differently: an edit gives single values back, a creation
    // takes the record out again.
    StoredItemForm stored;
    if (item) {
        // The undo keeps its own pointer to the record, since `item` belongs to the caller and may
        // later point elsewhere.
        const QV_InventoryItemPtr edited = item;
        // A full copy, taken before the form is written, as storeItemForm overwrites the record in
        // place.
        const QV_InventoryItem kept = *item;
        stored.created = storeItemForm(store, item, form);
        // Keeps changes made elsewhere while the form was open. Opened with quantity 2 and since
        // changed to 5, the record gets the form's untouched 2 and is put back to 5 here. Had the
        // user typed 3, the 3 would stay, because it differs from the value at opening.
        if (asOpened)
            forEachItemFormValue([&](auto member) {
                if ((*edited).*member == (*asOpened).*member && kept.*member != (*asOpened).*member)
                    (*edited).*member = kept.*member;
            });
        // `written` is copied after the merge, so it holds what the record really ended up with.
        // With 2 before and 3 written, the undo restores 2 if the record still says 3, but leaves
        // a 7 set by someone else.
        stored.undo = [edited, kept, written = *item] {
            forEachItemFormValue(
                [&](auto member) { zrgiveback::fieldIfUnchanged(*edited, kept, written, member); });
        };
        return stored;
    }
    // Both must be noted before the write: afterwards the orders have shifted, the new item may be
    // among the records, and an absent list can no longer be told from an empty one.
    std::vector<QV_InventoryItemPtr> movedDown;
    const bool listWasAbsent = !store.appData || store.appData->assetscat.isNull();
    if (store.appData)
        for (const auto &other : store.appData->assetscat)
            if (zrorganiser::movesDownForANewFirst(other))
                movedDown.push_back(other);
    stored.created = storeItemForm(store, item, form);
    // The store is held by address, so it must outlive the undo; the records are held through
    // their pointers.
    stored.undo = [store = &store, created = item, movedDown, listWasAbsent] {
        // The lock covers the orders and the list together, so no other holder of it sees one
        // undone without the other.
        QMutexLocker locker(&store->storeLock());
        // Each order steps back by one instead of returning to a remembered value, so a move made
        // since the save is not overwritten.
        for (const auto &other : movedDown)
            --other->sortOrder;
        if (!store->appData)
            return;
        auto &items = store->appData->assetscat;
        items.removeAll(created);
        // A list that existed only because of this item becomes absent again, but not if other
        // items have joined it meanwhile.
        if (listWasAbsent && items.isEmpty())
            items.setNull();
    };
    return stored;
}

QStringList notificationsAfterWrite(bool createdItem)
{
    if (createdItem)
        return {ZRNotification::NewInventoryRecordSave};
    // The order matters to finishSave, which posts the names as listed: the general refetch goes
    // out before the notice about the single item.
    return {ZRNotification::dataReFetched, ZRNotification::AssetCategorySave};
}

std::optional<QString> finishSave(const std::optional<QString> &writeResult, bool createdItem,
                                  const QV_InventoryItemPtr &item)
{
    // Any value means the write failed, even an empty text, which is replaced by a general
    // message. Returning here keeps listeners from hearing of a save that did not happen.
    if (writeResult)
        return writeResult->isEmpty() ? zrText("The data file could not be written.") : *writeResult;
    // dataReFetched is posted without the item, as it concerns the data as a whole; the other
    // names carry the saved item.
    for (const QString &name : notificationsAfterWrite(createdItem)) {
        if (name == ZRNotification::dataReFetched)
            ZRNotificationCenter::postNotification(name);
        else
            ZRNotificationCenter::postNotification(name, QVariant::fromValue(item));
    }
    return std::nullopt;
}

} // namespace zritemform
