#include "ViewControllers/Activity/ZRActivityForm.h"

#include <QLabel>

namespace zractivityform {

QLabel *makeTitle(QWidget *form)
{
    auto *title = new QLabel(form);
    title->setObjectName(QStringLiteral("titleLabel"));
    QFont font = title->font();
    font.setPixelSize(15);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    return title;
}

void showError(QLabel *errorLabel, const QString &text)
{
    errorLabel->setText(text);
    errorLabel->show();
}

} // namespace zractivityform
