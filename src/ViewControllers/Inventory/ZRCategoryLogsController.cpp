/*
 * Shows the logs of one inventory item as a list of month and amount under the item's name, inside
 * a popover. newLogsPopover() prepares the name early and has the records fetched just before
 * showing; the table then asks this class for its row count and cells. Both answers come from
 * sortedCategoryLogs, so the table must be reloaded whenever that list is replaced.
 */
#include "ViewControllers/Inventory/ZRCategoryLogsController.h"

#include "Model/ZRData.h"
#include "Model/ZRDateUtilities.h"
#include "Model/ZRText.h"
#include "Views/HoverTableView.h"
#include "Views/KWTPopover.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRListTable.h"
#include "Views/ZRWrappedTextLabel.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The list is created with this identifier, and cells are requested by it; both must use the same
// one or viewForTableColumn() returns no cells.
const QString kCellIdentifier = QStringLiteral("CatLogCell");
} // namespace

ZRCategoryLogsController::ZRCategoryLogsController(ZRData &store, QWidget *parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("ZRCategoryLogsController"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(8);

    // A long name takes more lines, at the width of the list, rather than running out of the
    // popover at both ends; selectable, the label also breaks a word too long for a line.
    categoryNameLbl = new ZRWrappedTextLabel(this);
    categoryNameLbl->setObjectName(QStringLiteral("categoryNameLbl"));
    categoryNameLbl->setAlignment(Qt::AlignCenter);
    categoryNameLbl->setTextFormat(Qt::PlainText);
    categoryNameLbl->setTextInteractionFlags(Qt::TextSelectableByMouse);
    categoryNameLbl->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont font = categoryNameLbl->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() + 2);
    categoryNameLbl->setFont(font);
    layout->addWidget(categoryNameLbl);

    tableView = zrlisttable::makeList(this, "tableView", kCellIdentifier, 32, this);
    tableView->setMinimumSize(280, 240);
    layout->addWidget(tableView, 1);

    closeButton = new QPushButton(zrText("Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    layout->addWidget(closeButton, 0, Qt::AlignRight);
    connect(closeButton, &QPushButton::clicked, this, &ZRCategoryLogsController::closeButtonClick);
}

// Sets the item in two steps: the name now, the records each time the popover is about to show, so
// reopening it fetches them again. The block keeps its own copy of the item pointer for those
// later runs.
KWTPopover *ZRCategoryLogsController::newLogsPopover(ZRData &store, const QV_InventoryItemPtr &item, QObject *parent)
{
    auto *logs = new ZRCategoryLogsController(store);
    // The popover takes its size before its will-show block runs: the name is in place by then,
    // so that the lines it takes are counted.
    logs->setCategory(item, false);
    auto *popover = KWTPopover::makeWhite(logs, parent);
    popover->willShowBlock = [item](KWTPopover *shown) {
        if (auto *content = qobject_cast<ZRCategoryLogsController *>(shown->contentViewController())) {
            // The records must be in place before the reload, because the reload takes its row
            // count from them.
            content->setCategory(item, true);
            content->tableView->reloadData();
        }
    };
    return popover;
}

// Despite its name, isAsset decides whether the records are fetched: with false only the name and
// the formatter are set and the present list is left alone. A null item drops the list, so the
// table has no rows after its next reload.
void ZRCategoryLogsController::setCategory(const QV_InventoryItemPtr &item, bool isAsset)
{
    if (!item) {
        sortedCategoryLogs.reset();
        return;
    }
    if (isAsset)
        sortedCategoryLogs = m_store.recordsForAssetCategoryLogs(item->ID);
    categoryNameLbl->setText(item->Name);
    m_currencyFormatter = ZRCurrencyFormatter(0, ZRCurrencyFormatter::parenthesesNegativeFormat);
}

// Joins the month's label and the four-digit year, so the label March and the year 2024 give
// "March 2024". A year and month that form no valid date give an empty text.
QString ZRCategoryLogsController::dateText(const ZRM_CategoryLog &log) const
{
    const QDateTime date = zrdate::dateWithYear(int(log.year.toInt()), int(log.month.toInt()));
    return date.isValid() ? QStringLiteral("%1 %2").arg(zrdate::monthLabel(date, QLocale::LongFormat),
                                                        QLocale().toString(date, QStringLiteral("yyyy")))
                          : QString();
}

// A missing value leaves the amount blank, whereas a stored 0 is formatted like any other number,
// so the two can be told apart.
QString ZRCategoryLogsController::amountText(const ZRM_CategoryLog &log) const
{
    return log.value.isNull() ? QString() : m_currencyFormatter.stringFromNumber(log.value.toDouble());
}

// There is no list until the records are fetched, which counts as zero rows.
int ZRCategoryLogsController::numberOfRowsInTableView(ZRViewBasedTableView *)
{
    return sortedCategoryLogs ? int(sortedCategoryLogs->size()) : 0;
}

QWidget *ZRCategoryLogsController::viewForTableColumn(ZRViewBasedTableView *table, int column, int row)
{
    if (table->columnIdentifier(column) != kCellIdentifier)
        return nullptr;
    auto *cell = qobject_cast<CatLogCellView *>(table->makeViewWithIdentifier(kCellIdentifier));
    if (!cell)
        return nullptr;
    // The row is checked against the current list before it is read. A null record blanks both
    // labels, so no earlier text remains in the cell.
    if (sortedCategoryLogs && row >= 0 && row < sortedCategoryLogs->size()) {
        const ZRM_CategoryLogPtr log = sortedCategoryLogs->at(row);
        cell->logDate->setText(log ? dateText(*log) : QString());
        cell->logAmount->setText(log ? amountText(*log) : QString());
    }
    return cell;
}

std::optional<ZRRowViewKind> ZRCategoryLogsController::rowViewForRow(ZRViewBasedTableView *, int)
{
    return ZRRowViewKind::CatLogRowView;
}

void ZRCategoryLogsController::closeButtonClick()
{
    KWTPopover::closePopoverShowing(this);
}
