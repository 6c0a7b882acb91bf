#pragma once
// What the item editor's Save writes into an item, apart from the widgets: reading the form's
// number texts, creating a new item at the top of the user's order, writing every field, and
// the notifications that follow a successful write.

#include "Model/QV_InventoryItem.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ZRData;

// The form, read and checked.
struct ZRItemForm
{
    bool trackValues = false;
    QString Name;                 // as typed, blanks around it kept
    QString desc;
    QString serialNumber;
    QString notes;
    ZRNumber quantity;            // whole number
    ZRNumber weight;              // single precision, as the field keeps it
    bool isDepreciable = false;
    double depreciationRate = 0.0; // a fraction: 0.05 is 5 %
    QString condition;
    QString model;
    QString make;
    QString material;
    QString warrantyIssuer;
    QString warrantyContract;
    QString purchasedFrom;
    ZRNumber warrantyTerm;        // months
    ZRNumber customA;
    ZRNumber customB;
    QString customC;
    QString customD;
    ZRNumber yearBuilt;           // absent when the field is empty
    QString locationID;           // null: the pop-up's "undefined" entry
    QString roomID;
    QString heirID;
    QString collectionID;
    QStringList tagIDs;           // of the tags behind the tokens, in token order
    QStringList documentIDs;      // legacy documents named by the item that still exist
    ZRNumber purchasePrice;       // in the local currency
    QDateTime purchaseTS;
};

// The number fields as typed. A field whose text is still the one the form showed keeps the
// item's number: the form shows rounded values, and saving must not round what is stored.
struct ZRItemFormNumberTexts
{
    struct Field
    {
        QString text;
        QString shown;            // null for a field that showed no number
        ZRNumber stored;          // the item's number behind `shown`
        bool unchanged() const { return !shown.isNull() && text == shown && !stored.isNull(); }
    };

    // Names one of the fields below, as a refusal tells which.
    using Member = Field ZRItemFormNumberTexts::*;

    Field quantity;
    Field weight;
    Field warrantyTerm;
    Field customA;
    Field customB;
    Field yearMade;
    Field purchasePrice;
    Field depreciationRate;       // read only when the item is depreciable
    QString customALabel;         // the data set's labels, for the messages
    QString customBLabel;
    QString foreignCurrencyCode;  // the currency the price was typed in; empty: the local one
};

namespace zritemform {

// Fills the number members of `form` from the texts, or returns the message that names the first
// field that cannot be read (and leaves `form` alone). A price typed in a foreign currency is
// converted into the local one with the store's exchange rate. `form.isDepreciable` must be set.
// With `refused` given, a refusal also names its field there.
std::optional<QString> readNumbers(const ZRItemFormNumberTexts &texts, const QLocale &locale, const ZRData &store,
                                   ZRItemForm &form, ZRItemFormNumberTexts::Member *refused = nullptr);

// The IDs of the legacy documents that the item's documentList names and that exist, in order.
QStringList existingLegacyDocumentIDs(const ZRData &store, const QV_InventoryItem &item);

// Writes the form into `item`. Without an item, a new one is made first: it joins the data set
// at sortOrder 0 and every other item moves down by one. Returns true when it made the item.
bool storeItemForm(ZRData &store, QV_InventoryItemPtr &item, const ZRItemForm &form);

// storeItemForm, with how to take it back when the write fails and the user gives up: an edited
// item gets back the values the form writes, each while it still holds what the form wrote (a
// value changed elsewhere since, and one the form does not write, stays); a created one leaves the data set again (an absent list is absent again) and the items
// it moved down move back up. `asOpened`, the edited item as the form showed it: a value the item
// took while the form stayed open (a phone's sync) stays where the form still holds the value it
// showed; what the user changed is written.
struct StoredItemForm
{
    bool created = false;
    std::function<void()> undo;
};
StoredItemForm storeItemFormUndoably(ZRData &store, QV_InventoryItemPtr &item, const ZRItemForm &form,
                                     const QV_InventoryItem *asOpened = nullptr);

// The notifications a save of the item posts once the data file was written, in order.
QStringList notificationsAfterWrite(bool createdItem);

// Ends a save: after a failed write, returns its message and posts nothing; after a successful
// one posts notificationsAfterWrite (the item as object, "dataReFetched" with none).
std::optional<QString> finishSave(const std::optional<QString> &writeResult, bool createdItem,
                                  const QV_InventoryItemPtr &item);

} // namespace zritemform
