/*
 * Lists the store's tags with check boxes and acts as the delegate of its own table. A tick
 * travels from the cell's callback to tagRowCheckHandler(), which applies it to the store and,
 * while the switch is on, posts TagFilterChanged. Flipping the switch posts the same notification
 * itself. The rows hold no copy of the tags, so a reload after dataReFetched is enough to follow
 * the store.
 */
#include "ViewControllers/Charts/TagsFilterController.h"

#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRText.h"
#include "ViewControllers/Charts/LnChartMenuViewController.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRViewBasedTableView.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QVBoxLayout>

// The store is kept by reference and must outlive this widget.
TagsFilterController::TagsFilterController(ZRData &store, QWidget *parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("TagsFilterController"));
    setFixedSize(260, 320);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);

    filterAllCtl = new QCheckBox(zrText("Filter on every change"), this);
    filterAllCtl->setObjectName(QStringLiteral("filterAllCtl"));
    // The switch isn't stored: each new popover starts with it off, matching the NoSelection mode
    // set below.
    filterAllCtl->setChecked(false);
    layout->addWidget(filterAllCtl);

    tableView = new ZRViewBasedTableView(this);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setFrameShape(QFrame::NoFrame);
    tableView->horizontalHeader()->hide();
    tableView->setColumnIdentifiers({ZRTagSelectionCellView::cellIdentifier});
    tableView->setRowHeight(26);
    // The check boxes take ticks whatever the switch says; rows are selectable only while it is on.
    tableView->setSelectionMode(QAbstractItemView::NoSelection);
    // The delegate goes in before the first reload because it supplies the row count and the
    // cells.
    tableView->setDelegate(this);
    tableView->reloadData();
    layout->addWidget(tableView, 1);

    connect(filterAllCtl, &QCheckBox::clicked, this, [this] { filterAllChanged(); });
    // Tags deleted or added while the popover is open (a restore, a phone's sync): the rows follow.
    ZRNotificationCenter::defaultCenter().addObserver(ZRNotification::dataReFetched, this,
                                                      [this](const QVariant &) { tableView->reloadData(); });
}

TagsFilterController::~TagsFilterController()
{
    // The observer's lambda captures this, so it has to be gone before the widget is.
    ZRNotificationCenter::defaultCenter().removeObserver(this);
}

void TagsFilterController::tagRowCheckHandler(int row, bool on)
{
    // When the store reports false for the tick, nothing is announced, even with the switch on.
    if (!zrtagrows::checkTagRow(m_store, row, on))
        return;
    if (filterAllCtl->isChecked())
        ZRNotificationCenter::postNotification(ZRNotification::TagFilterChanged);
}

void TagsFilterController::filterAllChanged()
{
    tableView->setSelectionMode(filterAllCtl->isChecked() ? QAbstractItemView::SingleSelection
                                                          : QAbstractItemView::NoSelection);
    // Changing the selection mode leaves an already selected row selected, so it is cleared by
    // hand.
    if (!filterAllCtl->isChecked())
        tableView->clearSelection();
    // Posted in both directions. Three ticks made while the switch was off are thus announced by
    // one notification when it is turned on.
    ZRNotificationCenter::postNotification(ZRNotification::TagFilterChanged);
}

int TagsFilterController::numberOfRowsInTableView(ZRViewBasedTableView *)
{
    return zrtagrows::tagCount(m_store);
}

QWidget *TagsFilterController::viewForTableColumn(ZRViewBasedTableView *table, int column, int row)
{
    if (table != tableView || table->columnIdentifier(column) != ZRTagSelectionCellView::cellIdentifier)
        return nullptr;
    // The callback gets the row from the cell and passes it on, so one handler serves every row.
    return zrtagrows::tagCell(table, m_store, row, [this](int tagRow, bool on) { tagRowCheckHandler(tagRow, on); });
}

std::optional<ZRRowViewKind> TagsFilterController::rowViewForRow(ZRViewBasedTableView *, int)
{
    return ZRRowViewKind::ZRTagRowView;
}
