#include "Views/ZREditorFooter.h"

#include "Model/ZRText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

ZREditorFooter ZREditorFooter::make(QWidget *owner, int messageLines)
{
    ZREditorFooter footer;
    footer.errorLabel = new QLabel(owner);
    footer.errorLabel->setObjectName(QStringLiteral("errorLabel"));
    footer.errorLabel->setWordWrap(true);
    footer.errorLabel->setTextFormat(Qt::PlainText);
    footer.errorLabel->setStyleSheet(QStringLiteral("color: #d0021b;"));
    if (messageLines > 0) {
        QSizePolicy keep = footer.errorLabel->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        footer.errorLabel->setSizePolicy(keep);
        footer.errorLabel->setMinimumHeight(messageLines * footer.errorLabel->fontMetrics().lineSpacing());
    }
    footer.errorLabel->hide();

    footer.cancelButton = new QPushButton(zrText("Cancel"), owner);
    footer.cancelButton->setObjectName(QStringLiteral("cancelButton"));
    footer.saveButton = new QPushButton(zrText("Save"), owner);
    footer.saveButton->setObjectName(QStringLiteral("saveButton"));
    footer.saveButton->setDefault(true);
    return footer;
}

QHBoxLayout *ZREditorFooter::buttonRow() const
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(cancelButton);
    row->addWidget(saveButton);
    return row;
}

void ZREditorFooter::addBelow(QBoxLayout *column) const
{
    column->addWidget(errorLabel);
    column->addLayout(buttonRow());
}

void ZREditorFooter::showMessage(QLabel *errorLabel, const QString &text)
{
    errorLabel->setText(text);
    errorLabel->show();
}
