#include "Views/ZREditorFooter.h"

#include "Model/ZRText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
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

namespace {

// The child of the message line that ties the message to the field it is about.
const char kRefusalWatch[] = "refusalWatch";

// Takes the message away once its field is changed, or switched off or hidden (a box unticked:
// the field no longer counts). A page of tabs hidden with the field in it leaves the message.
class RefusalWatch : public QObject
{
public:
    RefusalWatch(QLabel *errorLabel, QWidget *field) : QObject(errorLabel), m_errorLabel(errorLabel)
    {
        setObjectName(QLatin1String(kRefusalWatch));
        if (!field)
            return;
        field->installEventFilter(this);
        if (auto *line = qobject_cast<QLineEdit *>(field))
            connect(line, &QLineEdit::textChanged, this, &RefusalWatch::mended);
    }

    void mended()
    {
        // Once only: until it is deleted the watch still hears its field, and a message shown
        // meanwhile about another refusal is not this one's to take away.
        if (m_done)
            return;
        m_done = true;
        m_errorLabel->hide();
        setObjectName(QString());
        deleteLater();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto *field = static_cast<QWidget *>(watched);
        if ((event->type() == QEvent::EnabledChange && !field->isEnabled())
            || (event->type() == QEvent::Hide && field->isHidden()))
            mended();
        return false;
    }

private:
    QLabel *m_errorLabel;
    bool m_done = false;
};

} // namespace

void ZREditorFooter::showMessage(QLabel *errorLabel, const QString &text)
{
    delete errorLabel->findChild<QObject *>(QLatin1String(kRefusalWatch), Qt::FindDirectChildrenOnly);
    errorLabel->setText(text);
    errorLabel->show();
}

QObject *ZREditorFooter::refuse(QLabel *errorLabel, const QString &text, QWidget *field)
{
    showMessage(errorLabel, text);
    auto *watch = new RefusalWatch(errorLabel, field);
    if (field)
        field->setFocus(Qt::OtherFocusReason);
    return watch;
}
