#include "ViewControllers/Activity/ZRActivityForm.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace zractivityform {

QString localized(const char *text)
{
    return QCoreApplication::translate("zrpromac", text);
}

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

QLabel *makeErrorLabel(QWidget *form)
{
    auto *label = new QLabel(form);
    label->setObjectName(QStringLiteral("errorLabel"));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: #d0021b;"));
    // Its room is kept while hidden: the popover does not grow when a message shows, so the
    // buttons would be pushed out of it. Two lines hold the longest message.
    QSizePolicy keep = label->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    label->setSizePolicy(keep);
    label->setMinimumHeight(2 * label->fontMetrics().lineSpacing());
    label->hide();
    return label;
}

void addButtons(QWidget *form, QBoxLayout *layout, QPushButton *&cancel, QPushButton *&save)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    cancel = new QPushButton(localized("Cancel"), form);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    save = new QPushButton(localized("Save"), form);
    save->setObjectName(QStringLiteral("saveButton"));
    save->setDefault(true);
    row->addWidget(cancel);
    row->addWidget(save);
    layout->addLayout(row);
}

void showError(QLabel *errorLabel, const QString &text)
{
    errorLabel->setText(text);
    errorLabel->show();
}

} // namespace zractivityform
