#include "Model/ZROrganiserRows.h"

#include "Model/ZRMoney.h"
#include "Model/ZRReportPageModel.h"
#include "Model/ZRTextSearch.h"

namespace zrorganiser {

bool matchesSearch(const QString &name, const QString &desc, const QString &text, bool searchAll)
{
    if (text.isEmpty())
        return true;
    if (searchAll)
        return zrsearch::containsIgnoringCaseAndDiacritics(name, text)
               || zrsearch::containsIgnoringCaseAndDiacritics(desc, text);
    return zrsearch::foldForSearch(name).startsWith(zrsearch::foldForSearch(text));
}

QList<QV_InventoryItemPtr> itemsOfRecord(const ZRM_Model *model, QString QV_InventoryItem::*field,
                                         const QString &recordID, bool ascending)
{
    QList<QV_InventoryItemPtr> items;
    if (!model || recordID.isNull())
        return items;
    for (const auto &item : model->assetscat)
        if (item && !((*item).*field).isNull() && (*item).*field == recordID)
            items.append(item);
    sortByName(items, ascending, &QV_InventoryItem::Name);
    return items;
}

QHash<QString, double> valuesByRecord(const ZRM_Model *model, QString QV_InventoryItem::*field)
{
    QHash<QString, double> values;
    if (!model)
        return values;
    // One pass over the newest snapshot and one over the items.
    const zrreport::NewestValues newest(model);
    QHash<QString, ZRMoneySum> sums;
    for (const auto &item : model->assetscat) {
        if (!item)
            continue;
        const QString &recordID = (*item).*field;
        if (recordID.isNull())
            continue;
        sums[recordID] += newest.itemValue(*item);
    }
    values.reserve(sums.size());
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        values.insert(it.key(), it->total());
    return values;
}

std::optional<NameProblem> nameProblem(const QString &typed, const QString &original, bool nameTaken)
{
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty())
        return NameProblem::Empty;
    // The record's own name, unchanged, is no clash; a new record has no name of its own. Names
    // compare exactly, so one typed differently is another record's, even if only spaces differ.
    if (nameTaken && (original.isNull() || typed != original))
        return NameProblem::Taken;
    return std::nullopt;
}

} // namespace zrorganiser
