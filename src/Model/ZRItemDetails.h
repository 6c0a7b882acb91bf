#pragma once

#include "Model/ZRValueTypes.h"

#include <QDateTime>
#include <QString>

// What an item is, how it was bought and how it is warranted: the details the stored item and the
// item of the phone's packet hold alike, under the same keys in the same order.
class ZRItemDetails
{
public:
    ZRNumber yearBuilt;
    QString make;
    QString model;
    QString condition;
    QString warrantyIssuer;
    QString warrantyContract;
    QString purchasedFrom;
    QDateTime purchaseTS;         // invalid when absent
    ZRNumber purchasePrice;       // in the local currency
    bool isDepreciable = false;
    ZRNumber depreciationRate;
    ZRNumber warrantyTerm;        // months from the purchase date

    bool operator==(const ZRItemDetails &) const = default;
};
