#pragma once
// The settings names of the five item filters (texts; a filter that is off has no key). A screen's
// key is its prefix followed by the name; the Items screen's prefix is empty. The tag filter holds
// tag IDs joined with ",".

#include <QString>

namespace ZRItemFilterKeys {
inline const QString filterLocationID = QStringLiteral("filterLocationID");
inline const QString filterRoomID = QStringLiteral("filterRoomID");
inline const QString filterCollectionID = QStringLiteral("filterCollectionID");
inline const QString filterTagID = QStringLiteral("filterTagID");
inline const QString filterPackingID = QStringLiteral("filterPackingID");
} // namespace ZRItemFilterKeys
