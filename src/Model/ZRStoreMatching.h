#pragma once
// Matching rules shared by the store's lookups, deletes and series: texts compare exactly
// (case-sensitive, untrimmed), and a null text matches nothing, not even another null or "".

#include "Model/ZRValueTypes.h"

#include <QString>

#include <memory>

namespace zrstore {

inline bool sameText(const QString &a, const QString &b)
{
    return !a.isNull() && !b.isNull() && a == b;
}

// The first record of `list` whose text field equals `text`, else none.
template<class R, class Field>
std::shared_ptr<R> firstWhere(const QList<std::shared_ptr<R>> &list, Field R::*field, const QString &text)
{
    if (text.isNull())
        return nullptr;
    for (const auto &record : list)
        if (record && sameText(record.get()->*field, text))
            return record;
    return nullptr;
}

inline bool containsText(const QList<QString> &list, const QString &text)
{
    for (const auto &entry : list)
        if (sameText(entry, text))
            return true;
    return false;
}

} // namespace zrstore
