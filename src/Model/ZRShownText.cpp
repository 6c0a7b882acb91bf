#include "Model/ZRShownText.h"

#include "Model/ZRStringUtilities.h"

namespace zrstring {

QString shownInLine(const QString &text)
{
    // Only the length bounds it: the field shows each line break as a space.
    return text.size() <= kMostShownInLine ? text : boundedText(text, kMostShownInLine, kMostShownInLine + 1);
}

} // namespace zrstring
