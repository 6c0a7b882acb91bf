/*
 * Builds small question panels and turns their OK button into a notification. The base class lays
 * out the title, message and buttons and wires the clicks; each derived class passes its texts to
 * that constructor and overrides the OK action. The panels never touch the data themselves: they
 * post a name to the default notification centre and then close, and cancelling closes without
 * posting.
 */
#include "ZRConfirmationPopovers.h"

#include "KWTPopover.h"
#include "ZRNotificationCenter.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The context "zrpromac" is part of the lookup key, so translations must be filed under it. A text
// with no translation comes back unchanged.
QString zrTr(const char *text)
{
    return QCoreApplication::translate("zrpromac", text);
}
} // namespace

// Takes texts that are ready to show: nothing is translated here, so callers pass them through
// zrTr first.
ZRConfirmationVC::ZRConfirmationVC(const QString &objectName, const QString &title, const QString &message,
                                   const QString &okTitle, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    // With the width fixed, the wrapping labels take longer or translated texts by growing in
    // height.
    setFixedWidth(340);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 14);
    layout->setSpacing(10);

    titleCtl = new QLabel(title, this);
    titleCtl->setObjectName(QStringLiteral("titleCtl"));
    titleCtl->setWordWrap(true);
    QFont titleFont = titleCtl->font();
    titleFont.setPointSizeF(14);
    titleFont.setBold(true);
    titleCtl->setFont(titleFont);
    layout->addWidget(titleCtl);

    messageCtl = new QLabel(message, this);
    messageCtl->setObjectName(QStringLiteral("messageCtl"));
    messageCtl->setWordWrap(true);
    QFont messageFont = messageCtl->font();
    messageFont.setPointSizeF(12);
    messageCtl->setFont(messageFont);
    messageCtl->setStyleSheet(QStringLiteral("color: #404040;"));
    layout->addWidget(messageCtl);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    cancelButton = new QPushButton(zrTr("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    okButton = new QPushButton(okTitle, this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);
    layout->addLayout(buttons);

    // okActionClick is pure virtual here and is reached only at click time, when the derived
    // object is complete; calling it directly in this constructor would not reach the override.
    connect(okButton, &QPushButton::clicked, this, [this] { okActionClick(); });
    connect(cancelButton, &QPushButton::clicked, this, &ZRConfirmationVC::cancelActionClick);
}

void ZRConfirmationVC::cancelActionClick()
{
    closePopover();
}

void ZRConfirmationVC::closePopover()
{
    // The panel holds no pointer to its popover; it passes itself, and KWTPopover works out which
    // one to close.
    KWTPopover::closePopoverShowing(this);
}

// Starts as the delete question, since showRestoreWarning is false until changeWarningType(true)
// is called.
AskDeleteAllData::AskDeleteAllData(QWidget *parent)
    : ZRConfirmationVC(QStringLiteral("AskDeleteAllData"), zrTr("Confirm deleting of all application data"),
                       zrTr("This action will delete all of your records. They cannot be brought back "
                          "unless you have saved them to a backup file."),
                       zrTr("Delete All"), parent)
{
}

// Works one way only: after a call with true, a later call with false leaves the restore texts and
// flag in place. A delete question therefore needs a fresh panel.
void AskDeleteAllData::changeWarningType(bool restore)
{
    if (!restore)
        return;
    // The flag and the texts must change together, because okActionClick goes by the flag alone:
    // new texts without it would ask about a restore and post the delete.
    showRestoreWarning = true;
    titleCtl->setText(QStringLiteral("Confirm restoring of all application data"));
    messageCtl->setText(QStringLiteral("This action will delete all of your current records and replace them "
                                       "with records saved in a previously saved backup file."));
    okButton->setText(zrTr("Restore"));
}

void AskDeleteAllData::okActionClick()
{
    // The flag is read at the click, so changeWarningType counts up to that moment.
    ZRNotificationCenter::defaultCenter().post(showRestoreWarning ? ZRFileCommandNotification::RestoreAllZRPROData
                                                                  : ZRFileCommandNotification::DeleteAllZRPROData);
    closePopover();
}

AskSampleData::AskSampleData(QWidget *parent)
    : ZRConfirmationVC(QStringLiteral("AskSampleData"), zrTr("Use the sample data?"),
                       zrTr("The sample data set will replace all of your current records. "
                          "Make a backup first if you want to keep them."),
                       zrTr("Use Sample Data"), parent)
{
}

void AskSampleData::okActionClick()
{
    ZRNotificationCenter::defaultCenter().post(ZRFileCommandNotification::LoadSampleData);
    closePopover();
}

PrivacyPolicyVC::PrivacyPolicyVC(QWidget *parent)
    : ZRConfirmationVC(QStringLiteral("PrivacyPolicyVC"), zrTr("Usage data"),
                       zrTr("Kavlo collects no usage data: it counts nothing about how you use it, so this "
                            "switch stays off. Nothing goes over the network but the sync with the phone app "
                            "on your local network."),
                       zrTr("OK"), parent)
{
}

// The base class demands an override, but there is nothing to carry out here, so no notification
// is posted.
void PrivacyPolicyVC::okActionClick()
{
    closePopover();
}
