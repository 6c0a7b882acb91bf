#pragma once
// The value history of one item: the value each value snapshot recorded for it, newest first,
// under the item's name. Read-only; the screens show it in a KWTPopover from their
// "showAssetLogs" action.

#include "Model/QV_InventoryItem.h"
#include "Model/ZRCurrencyFormatter.h"
#include "Model/ZRM_ZRLog.h"
#include "Views/DXTableViewDelegate.h"

#include <QList>
#include <QWidget>

#include <optional>

class KWTPopover;
class QLabel;
class QPushButton;
class HoverTableView;
class ZRData;

class ZRCategoryLogsController : public QWidget, public DXTableViewDelegate
{
    Q_OBJECT

public:
    explicit ZRCategoryLogsController(ZRData &store, QWidget *parent = nullptr);

    // A popover as the screens make it: key, white, closed by a click outside, with a will-show
    // block that hands over `item`.
    static KWTPopover *newLogsPopover(ZRData &store, const QV_InventoryItemPtr &item, QObject *parent = nullptr);

    // The rows, in display order; none shows no rows.
    std::optional<QList<ZRM_CategoryLogPtr>> sortedCategoryLogs;

    QLabel *categoryNameLbl = nullptr;
    HoverTableView *tableView = nullptr;
    QPushButton *closeButton = nullptr;

    // With an item: its name, and (when `isAsset`) its values from the store; the table is not
    // reloaded. With none: no rows, and the name stays.
    void setCategory(const QV_InventoryItemPtr &item, bool isAsset);

    // The texts of a row: "March 2016" from the record's own year and month, and the value in
    // whole units of the local currency (empty when the record has none).
    QString dateText(const ZRM_CategoryLog &log) const;
    QString amountText(const ZRM_CategoryLog &log) const;

    // DXTableViewDelegate
    int numberOfRowsInTableView(ZRViewBasedTableView *table) override;
    QWidget *viewForTableColumn(ZRViewBasedTableView *table, int column, int row) override;
    std::optional<ZRRowViewKind> rowViewForRow(ZRViewBasedTableView *table, int row) override;

public Q_SLOTS:
    void closeButtonClick();

private:
    ZRData &m_store;
    ZRCurrencyFormatter m_currencyFormatter;
};
