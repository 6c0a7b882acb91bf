/*
 * Builds a widget that is filled by a value-log table and has a warning button placed in that
 * table's button bar. Whether the button shows follows the store's exchange-rate flag, read again
 * each time the parser reports that it is done. A click on the button passes the stored text to a
 * popover and then hides the button until another report finds the rates out of date. Selection
 * queries and refreshes go straight to the table.
 */
#include "ViewControllers/Dashboard/TableBaseViewController.h"

#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "ViewControllers/Dashboard/ZRValueLogTable.h"
#include "Views/HoverTableView.h"
#include "Views/KWTPopover.h"
#include "Views/ZRImageButton.h"
#include "Views/ZRImages.h"
#include "Views/ZRNoiseGradientView.h"
#include "Views/ZRSaveFeedback.h"

#include <QVBoxLayout>

// Outside any namespace: the resource's init function is declared where this expands.
TableBaseViewController::TableBaseViewController(ZRData &store, QWidget *parent) : QWidget(parent), m_store(store)
{
    ZRImages::initResources();
    setObjectName(QStringLiteral("TableBaseViewController"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    valueLog = new ZRValueLogTable(store, ZRValueLogTableTraits::valueLogScreen, this);
    layout->addWidget(valueLog);

    // The table must exist by now, because its bar is the button's parent. No layout places the
    // button, hence the fixed geometry below.
    warningButton = new ZRImageButton(valueLog->buttonView);
    warningButton->setObjectName(QStringLiteral("warningButton"));
    warningButton->setBordered(false);
    warningButton->setImageName(QStringLiteral("WarningBtn"));
    warningButton->setPressedImageName(QStringLiteral("WarningBtn"));
    warningButton->setInactiveImageName(QStringLiteral("WarningBtn"));
    warningButton->setActiveNotKeyWindowImageName(QStringLiteral("WarningBtn"));
    warningButton->setRolloverImageName(QStringLiteral("WarningBtnR"));
    warningButton->setToolTip(QStringLiteral("Application warning - click to see more!"));
    warningButton->setGeometry(10, 9, 23, 21);
    warningButton->setAction([this] { warningClickHandler(); });
    warningButton->setVisible(showWarning);

    ZRNotificationCenter::defaultCenter().addObserver(ZRNotification::ExchangeRateParserDone, this,
                                                      [this](const QVariant &) { exchangeRateNotificationHandler(); });
}

TableBaseViewController::~TableBaseViewController()
{
    // The registered callback captures this object, so it must not outlive it.
    ZRNotificationCenter::defaultCenter().removeObserver(this);
}

bool TableBaseViewController::hasSelectedRecord() const
{
    return valueLog->tableView->selectedRow() >= 0;
}

void TableBaseViewController::exchangeRateNotificationHandler()
{
    // A later successful refresh also withdraws a warning nobody has clicked.
    if (m_store.exchangeRateIsUpToDate) {
        showWarning = false;
        warningMessage.clear();
    } else {
        showWarning = true;
        warningMessage = QStringLiteral("Unable to refresh foreign currency exchange rates! (network?)");
    }
    warningButton->setVisible(showWarning);
}

void TableBaseViewController::warningClickHandler()
{
    // When a popover was open and this closes it, the click ends here, leaving the flag and the
    // button as they were.
    if (KWTSimpleAlert && KWTSimpleAlert->closeIfShown())
        return;
    zrsave::showMessage(KWTSimpleAlert, warningButton, this, warningMessage);
    showWarning = false;
    warningButton->hide();
}

void TableBaseViewController::refreshClickHandler()
{
    valueLog->refreshClickHandler();
}
