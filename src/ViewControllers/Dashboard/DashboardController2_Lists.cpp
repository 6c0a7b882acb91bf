// The dashboard's expiring-warranties and loans lists: the warranty window, overdue loans,
// marking a loan returned, and opening a row's item.

#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "Model/ZRItemDetailTexts.h"
#include "Model/ZRItemTabRows.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRText.h"
#include "ViewControllers/Activity/ZREventCellFill.h"
#include "ViewControllers/Dashboard/DashboardController2.h"
#include "ViewControllers/Inventory/ZRInventoryImages.h"
#include "Views/DXAvatarImageView.h"
#include "Views/HoverTableView.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRImages.h"
#include "Views/ZRItemCellFill.h"
#include "Views/ZRListTable.h"
#include "Views/ZRNoiseGradientView.h"
#include "Views/ZRPlainToolTip.h"
#include "Views/ZRSaveFeedback.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QColor avatarBorderColor()
{
    // fromRgbF takes channels from 0 to 1, so the green value 149 is divided by 255, giving about
    // 0.584. The last argument is the alpha: at 0.5 the border lets half of what lies beneath show
    // through.
    return QColor::fromRgbF(1.0f, 149 / 255.0f, 0.0f, 0.5f);
}

// fillLoanCell hands this to zrFillLoanDates as the way to spread one date over its three labels.
void setDateParts(QLabel *month, QLabel *day, QLabel *year, const QDateTime &date)
{
    month->setText(zrtabtexts::monthText(date));
    day->setText(zrtabtexts::dayText(date));
    year->setText(zrtabtexts::yearText(date));
}

} // namespace

QWidget *DashboardController2::buildWarrantiesPage()
{
    warrantiesTable = makeTable("warrantiesTable", DashWarrantyCellView::cellIdentifier);
    QWidget *page = makeListPage("warrantiesPage", warrantiesTable);
    // addBar sets buttonsViewWarranties through its reference parameter, so it has to run before
    // the label and the days field are created with that bar as their parent.
    QHBoxLayout *barLayout = addBar(page, buttonsViewWarranties, "buttonsViewWarranties", 12);
    barLayout->addWidget(new QLabel(zrText("Expiring within"), buttonsViewWarranties));
    warrantyDaysCtl = new QSpinBox(buttonsViewWarranties);
    warrantyDaysCtl->setObjectName(QStringLiteral("warrantyDaysCtl"));
    // The range comes before the value: a spin box starts with a maximum of 99 and clamps what it
    // is given, so a stored 365 would otherwise turn into 99.
    warrantyDaysCtl->setRange(0, kMaxWarrantyDays);
    warrantyDaysCtl->setSuffix(zrText(" days"));
    // With tracking off, valueChanged waits until typing is finished. Entering 365 then rebuilds
    // the list once, not for 3, 36 and 365 in turn.
    warrantyDaysCtl->setKeyboardTracking(false);
    warrantyDaysCtl->setValue(m_warrantyDays); // read within the range when loaded
    barLayout->addWidget(warrantyDaysCtl);
    // Connected after setValue, so showing the stored number does not itself count as a change and
    // run setWarrantyDays while the page is still being built.
    connect(warrantyDaysCtl, &QSpinBox::valueChanged, this, [this](int days) { setWarrantyDays(days); });

    warrantiesContextMenu = new QMenu(this);
    warrantiesContextMenu->setObjectName(QStringLiteral("warrantiesContextMenu"));
    addItemCommands(warrantiesContextMenu, warrantiesTable);
    warrantiesTable->setMenu(warrantiesContextMenu);
    return page;
}

QWidget *DashboardController2::buildLoansPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("loansPanel"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *title = new QLabel(zrText("Loaned Items"), panel);
    title->setObjectName(QStringLiteral("loansTitle"));
    title->setContentsMargins(10, 6, 10, 6);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    layout->addWidget(title);
    loansTable = makeTable("loansTable", LoanCellView::cellIdentifier);
    // The stretch of 1 gives the table the height that the title and the bar leave over.
    layout->addWidget(loansTable, 1);

    QHBoxLayout *barLayout = addBar(panel, buttonsViewLoans, "buttonsViewLoans", 12);
    showOverdueItemsBtn = new QCheckBox(zrText("Only overdue"), buttonsViewLoans);
    showOverdueItemsBtn->setObjectName(QStringLiteral("showOverdueItemsBtn"));
    // Set before the connection below, so restoring the state neither writes the setting back nor
    // reloads the table.
    showOverdueItemsBtn->setChecked(m_showOnlyOverdueLoans);
    barLayout->addWidget(showOverdueItemsBtn);
    connect(showOverdueItemsBtn, &QCheckBox::toggled, this, [this](bool on) { showOverdueButtonClick(on); });

    loansContextMenu = new QMenu(this);
    loansContextMenu->setObjectName(QStringLiteral("loansContextMenu"));
    QAction *returned = loansContextMenu->addAction(zrText("Mark as Returned"));
    loansContextMenu->addSeparator();
    connect(returned, &QAction::triggered, this, [this] { markAsReturnedFromLoans(); });
    // Decided each time the menu opens, because the selection and the loan's state can change
    // between openings. markAsReturnedFromLoans tests the same two conditions again before it
    // acts.
    connect(loansContextMenu, &QMenu::aboutToShow, this, [this, returned] {
        int row = -1;
        const ZRM_LoanPtr loan = getSelectedLoan(&row);
        returned->setEnabled(loan && !loan->returned);
    });
    addItemCommands(loansContextMenu, loansTable);
    loansTable->setMenu(loansContextMenu);
    loansTable->reloadData();
    return panel;
}

// --- Warranties ----------------------------------------------------------------------------------------

void DashboardController2::setWarrantyDays(int days)
{
    m_warrantyDays = days;
    // Also called on every reload with the days unchanged: the settings file is written only when
    // they differ from what it holds.
    QSettings settings;
    const QString key = QStringLiteral("warrantyDays");
    // Compared as text because a settings backend may give the number back as a string. A missing
    // key reads as an empty text, which equals no number, so the first call stores the value.
    if (settings.value(key).toString() != QString::number(days)) {
        settings.setValue(key, days);
        settings.sync();
    }
    // The warranty selected stays selected where it now stands: a phone's sync reloads the lists
    // item after item, and the list's menu acts on the selection. Its rows are those of the list
    // made here, so the selection names its record until then.
    const auto selectedWarranty = getSelectedWarranty(nullptr);
    // The item's ID is kept, not its row: if a warranty above it drops out, the item moves from
    // row 2 to row 1. A null ID means that nothing was selected.
    const QString selectedItemID = selectedWarranty ? selectedWarranty->inventoryID : QString();
    {
        // The lock covers only the reading of the store's items into this screen's own array.
        // fillWarrantyCell reads that array alone, so the reload can run after the lock is
        // released.
        QMutexLocker locker(&m_store.storeLock());
        m_warrantyResultArray = m_store.appData
                                    ? zrdashboard::expiringWarranties(m_store.appData->assetscat, ZRClock::now(), days)
                                    : QList<zrdashboard::ExpireWarrantyClass>();
    }
    warrantiesTable->reloadData();
    // The new array holds fresh records, so the old one is found again by item ID. If its item has
    // left the window, no row passes the test.
    if (!selectedItemID.isNull())
        zrlisttable::selectRowWhere(warrantiesTable, [&](int row) {
            return row < m_warrantyResultArray.size() && m_warrantyResultArray.at(row).inventoryID == selectedItemID;
        });
}

// Returns a copy of the record, which stays valid when setWarrantyDays replaces the array.
std::optional<zrdashboard::ExpireWarrantyClass> DashboardController2::getSelectedWarranty(int *row) const
{
    const int index = warrantiesTable->selectedRow();
    if (index < 0)
        return std::nullopt;
    if (row)
        *row = index;
    // The table can still show its old rows after the array has shrunk. With row 4 selected and
    // three records left, *row becomes 4 but no record is returned.
    if (index >= m_warrantyResultArray.size())
        return std::nullopt;
    return m_warrantyResultArray.at(index);
}

QWidget *DashboardController2::fillWarrantyCell(int row)
{
    auto *cell = zrlisttable::reusableCell<DashWarrantyCellView>(warrantiesTable);
    if (row < 0 || row >= m_warrantyResultArray.size())
        return cell;
    const zrdashboard::ExpireWarrantyClass &warranty = m_warrantyResultArray.at(row);
    cell->nameField->setText(warranty.inventoryName);
    cell->expireTSField->setText(ZRItemDetailTexts::mediumDate(warranty.expireTS));
    // Empty texts, not the last row's, where the item has none.
    cell->descField->setText(warranty.inventoryDescription);
    cell->warrantyInfoField->setText(warranty.warrantyInfo);
    return cell;
}

void DashboardController2::editInventoryItemFromWarranty()
{
    editItemOfSelection(warrantiesTable);
}

void DashboardController2::jumpToItemPageFromWarranty()
{
    jumpToItemOfSelection(warrantiesTable);
}

// --- Loans -----------------------------------------------------------------------------------------------

ZRM_LoanPtr DashboardController2::getSelectedLoan(int *row) const
{
    const int index = loansTable->selectedRow();
    if (index < 0)
        return nullptr;
    if (row)
        *row = index;
    // As with warranties, *row is already set even if the list has no loan at that index.
    return index < m_loansResultArray.size() ? m_loansResultArray.at(index) : nullptr;
}

void DashboardController2::showOverdueButtonClick(bool on)
{
    // Set ahead of the reload, because the reload makes the loan list anew.
    m_showOnlyOverdueLoans = on;
    QSettings settings;
    settings.setValue(QStringLiteral("loanOverdue"), on);
    // Writes the choice out now; otherwise QSettings would do so at a later moment of its own, and
    // an abrupt end before that could lose it.
    settings.sync();
    loansTable->reloadData();
}

void DashboardController2::loansUpdated()
{
    // The loan selected stays selected where it now stands, as the warranty does (the reload
    // makes the list its rows stand for).
    const ZRM_LoanPtr selected = getSelectedLoan(nullptr);
    // The selected loan had to be fetched before this, since afterwards the same row number may
    // stand for another loan.
    loansTable->reloadData();
    if (selected)
        zrlisttable::selectRowWhere(loansTable, [&](int row) {
            // Compares pointers, so it finds the very same loan object and not merely another loan
            // of the same item.
            return row < m_loansResultArray.size() && m_loansResultArray.at(row) == selected;
        });
}

// Works in two passes because cells are reused: first everything a former row may have left is
// reset, then only what this loan has is filled in. A field added to the cell needs its reset in
// the first pass too.
QWidget *DashboardController2::fillLoanCell(int row)
{
    auto *cell = zrlisttable::reusableCell<LoanCellView>(loansTable);
    DXAvatarImageView *avatar = cell->photoField;
    const QImage unknownContact = ZRImages::image(QStringLiteral("UnknownContact"));
    avatar->setBorderWidth(2);
    avatar->setBorderColor(avatarBorderColor());
    avatar->setAVImage(unknownContact, true);
    avatar->setAllowDrag(false);
    avatar->setAllowDrop(false);
    // The casts give the braced list a single element type, which the loop needs.
    for (QLabel *field : {static_cast<QLabel *>(cell->nameField.data()), static_cast<QLabel *>(cell->descField.data()),
                          static_cast<QLabel *>(cell->monthField.data()), static_cast<QLabel *>(cell->dayField.data()),
                          static_cast<QLabel *>(cell->yearField.data()), static_cast<QLabel *>(cell->rmonthField.data()),
                          static_cast<QLabel *>(cell->rdayField.data()), static_cast<QLabel *>(cell->ryearField.data())})
        field->clear();
    // clear() empties a label's text but not its tooltip, so the tooltips are reset separately.
    cell->nameField->setToolTip(QString());
    cell->descField->setToolTip(QString());
    zrShowNamedImage(cell->calendarImageView, QString());
    cell->itemImageView->clear();
    // Forgets the thumbnail path of the cell's former row, so a picture read late for that row is
    // not taken for this one's.
    cell->setProperty(zritemcell::kThumbnailPathProperty, QString());
    if (row < 0 || row >= m_loansResultArray.size())
        return cell;
    const ZRM_LoanPtr loan = m_loansResultArray.at(row);
    if (!loan)
        return cell;

    // If the item is not found, its name, tooltip and thumbnail stay blank, while the loan's own
    // name, dates and photo are still filled in.
    if (const QV_InventoryItemPtr item = m_store.getInventoryFromID(loan->itemID)) {
        cell->nameField->setText(item->Name);
        cell->nameField->setToolTip(zrPlainToolTip(item->desc));
        zritemcell::showThumbnail(cell, cell->itemImageView, zritemcell::thumbnailPath(m_store, *item));
    }
    if (!loan->name.isEmpty())
        cell->descField->setText(loan->name);
    zrFillLoanDates(cell, *loan, setDateParts);

    // The placeholder already set above is passed along for a loan that has no photo to show.
    zritemcell::fillBorrowerPhoto(avatar, m_store, *loan, unknownContact);
    return cell;
}

// The picture is placed by path, not by row, since rows may have moved while it was being read.
// The member pointer says which view of the cell receives it.
void DashboardController2::showLoanThumbnail(const QString &path)
{
    zritemcell::showLateThumbnail(loansTable, path, &LoanCellView::itemImageView);
}

void DashboardController2::markAsReturnedFromLoans()
{
    int row = -1;
    const ZRM_LoanPtr loan = getSelectedLoan(&row);
    // A loan already returned ends here, so a repeated command starts no second save.
    if (!loan || loan->returned)
        return;
    // Changed before the save so that the save includes it. A failed save does not take it back.
    loan->returned = true;
    // The save may end after this screen is gone; the guarded pointer is null then, and the
    // callback leaves without touching any widget.
    QPointer<DashboardController2> self(this);
    zrsave::saveBehindOverlay(this, m_store, [self, loan, row](const std::optional<QString> &failure) {
        if (!self)
            return;
        if (!failure) {
            // There may be no cell for that row; the cast then yields null and only the picture
            // change is skipped.
            if (auto *cell = qobject_cast<LoanCellView *>(self->loansTable->viewAtColumn(0, row, false)))
                zrShowNamedImage(cell->calendarImageView, QStringLiteral("ZRCalendar3_OFF"));
            // Posted only after a successful save, so those who listen hear of a return that the
            // file already holds.
            ZRNotificationCenter::postNotification(ZRNotification::LoansUpdated, QVariant::fromValue(loan));
        } else {
            // The loan is returned in memory; the list shows that even though the file does not yet.
            self->loansTable->reloadData();
        }
        // Called for both outcomes; a success arrives as an empty optional.
        self->showFailure(self->loansTable, failure);
    });
}

// The table passed on decides whose selected row names the item; the warranty and loan commands
// differ in nothing else.
void DashboardController2::editItemFromLoans()
{
    editItemOfSelection(loansTable);
}

void DashboardController2::jumpToItemPageFromLoans()
{
    jumpToItemOfSelection(loansTable);
}
