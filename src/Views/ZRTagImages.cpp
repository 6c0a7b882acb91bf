/*
 * Wraps tagColourImageName twice; the two kinds of picture differ only in the suffix and fallback
 * name passed along.
 */
#include "Views/ZRTagImages.h"

#include "Model/ZRTagItems.h"

namespace zrtags {

QString pickerImageName(const QString &hexColorString)
{
    return tagColourImageName(hexColorString, "Tag", QStringLiteral("whiteTag"));
}

QString filterButtonImageName(const QString &hexColorString)
{
    return tagColourImageName(hexColorString, "BtnS", QStringLiteral("whiteBtnN"));
}

} // namespace zrtags
