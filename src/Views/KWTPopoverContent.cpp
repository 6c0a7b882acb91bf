#include "Views/KWTPopoverContent.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kwtcontent {

QLabel *wrappedLabel(QWidget *parent, const QString &objectName, Qt::TextInteractionFlags flags)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setFixedWidth(kWidth - 2 * kMargin);
    label->setTextInteractionFlags(flags);
    return label;
}

QVBoxLayout *columnLayout(QWidget *owner, int spacing)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin - 2);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace kwtcontent
