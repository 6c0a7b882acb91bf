#include "ViewControllers/Charts/ZRChartStyle.h"

#include <QCategoryAxis>

namespace zrchartstyle {

void clearCategories(QCategoryAxis *axis)
{
    for (const QString &label : axis->categoriesLabels())
        axis->remove(label);
}

QString uniqueLabel(const QString &label, QHash<QString, int> &seen)
{
    const int count = seen.value(label, 0);
    seen.insert(label, count + 1);
    return label + QString(count, QChar(0x200B));
}

} // namespace zrchartstyle
