/*
 * Builds three small message views from shared label, layout and button-row helpers, and closes
 * those that have buttons through KWTPopover. The manual offer does more: on Yes it notes its
 * anchor and the address, closes its popover, then hands the address to ZRWorkspace with a
 * callback that can show a message at that anchor.
 */
#include "Views/KWTMessagePopovers.h"

#include "Model/ZRStringUtilities.h"
#include "Model/ZRText.h"
#include "Views/KWTPopover.h"
#include "Views/KWTPopoverContent.h"
#include "Views/ZRSaveFeedback.h"
#include "Views/ZRWorkspace.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

QLabel *messageLabel(QWidget *parent, const QString &objectName)
{
    return kwtcontent::wrappedLabel(parent, objectName, Qt::TextSelectableByMouse);
}

QVBoxLayout *messageLayout(QWidget *owner)
{
    QVBoxLayout *layout = kwtcontent::columnLayout(owner, 10);
    layout->setSizeConstraint(QLayout::SetFixedSize); // the height follows the text
    return layout;
}

// The buttons appear in list order, pushed to the end of the row by the stretch. The row has no
// parent until the caller's addLayout takes ownership of it.
QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton *button : buttons)
        row->addWidget(button);
    return row;
}

} // namespace

SimpleAlertViewController::SimpleAlertViewController(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SimpleAlertViewController"));
    // Left empty for the opener to fill; with the fixed-size constraint the view follows the size
    // of the text written later.
    alertCtl = messageLabel(this, QStringLiteral("alertCtl"));
    messageLayout(this)->addWidget(alertCtl);
}

NoCategoriesWarningViewController::NoCategoriesWarningViewController(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NoCategoriesWarningViewController"));
    // The `::` is needed because the member of the same name hides the helper function inside this
    // class.
    messageLabel = ::messageLabel(this, QStringLiteral("messageLabel"));
    messageLabel->setText(zrText("There are no items yet. Please add at least one item before you record "
                             "the value of your belongings."));
    closeButton = new QPushButton(zrText("Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setDefault(true);
    connect(closeButton, &QPushButton::clicked, this, &NoCategoriesWarningViewController::closeHandler);
    QVBoxLayout *layout = messageLayout(this);
    layout->addWidget(messageLabel);
    layout->addLayout(buttonRow({closeButton}));
}

void NoCategoriesWarningViewController::closeHandler()
{
    // Takes the view itself, not the button: closePopoverShowing compares it with the popover's
    // content, and on a mismatch closes the plain window, past the popover's close blocks.
    KWTPopover::closePopoverShowing(this);
}

AskManualDownload::AskManualDownload(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AskManualDownload"));
    questionLabel = messageLabel(this, QStringLiteral("questionLabel"));
    questionLabel->setText(zrText("Would you like to open the Kavlo user manual? It is a PDF document on our web site."));
    cancelButton = new QPushButton(zrText("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(cancelButton, &QPushButton::clicked, this, &AskManualDownload::cancelClick);
    yesButton = new QPushButton(zrText("Yes"), this);
    yesButton->setObjectName(QStringLiteral("yesButton"));
    yesButton->setDefault(true);
    connect(yesButton, &QPushButton::clicked, this, &AskManualDownload::yesClick);
    QVBoxLayout *layout = messageLayout(this);
    layout->addWidget(questionLabel);
    layout->addLayout(buttonRow({cancelButton, yesButton}));
}

// Reads the setting at each call, so a changed address counts from the next click. An empty result
// falls back to the built-in address.
QUrl AskManualDownload::userManualUrl()
{
    const QUrl configured = zrstring::settingUrl(QSettings().value(kUserManualURLKey));
    if (!configured.isEmpty())
        return configured;
    return QUrl(QStringLiteral("https://kavlo.app/manual/Kavlo-User-Manual.pdf"));
}

void AskManualDownload::yesClick()
{
    // Without a browser the message goes to the button the question was asked from.
    const auto *window = qobject_cast<KWTPopoverWindow *>(this->window());
    // Read before the close, while this view is still in its popover window. The QPointer turns
    // null if the anchor is destroyed before the callback runs, and then no message is shown.
    QPointer<QWidget> anchor = window && window->popover() ? window->popover()->anchorView() : nullptr;
    const QUrl manual = userManualUrl();
    KWTPopover::closePopoverShowing(this);
    // The callback captures the anchor and the address but not `this`, so it does not depend on
    // this view outliving the closed popover.
    ZRWorkspace::openAddress(manual, [anchor, manual] {
        // Static, so that it outlives the callback and successive calls hand showMessage the same
        // holder.
        static QPointer<KWTPopover> message;
        if (anchor)
            zrsave::showMessage(message, anchor, anchor->window(),
                                ZRWorkspace::noWebBrowserText(manual));
    });
}

void AskManualDownload::cancelClick()
{
    KWTPopover::closePopoverShowing(this);
}
