#pragma once
// The line chart's tag filter popover: every tag with a check box, and a filter switch that
// decides whether each tick is announced to the chart at once. Ticks are stored at once anyway.

#include "Views/DXTableViewDelegate.h"

#include <QWidget>

class QCheckBox;
class ZRData;
class ZRViewBasedTableView;

class TagsFilterController : public QWidget, public DXTableViewDelegate
{
    Q_OBJECT

public:
    explicit TagsFilterController(ZRData &store, QWidget *parent = nullptr);
    ~TagsFilterController() override;

    void tagRowCheckHandler(int row, bool on);
    void filterAllChanged();

    ZRViewBasedTableView *tableView = nullptr;
    QCheckBox *filterAllCtl = nullptr;

    // DXTableViewDelegate
    int numberOfRowsInTableView(ZRViewBasedTableView *table) override;
    QWidget *viewForTableColumn(ZRViewBasedTableView *table, int column, int row) override;
    std::optional<ZRRowViewKind> rowViewForRow(ZRViewBasedTableView *table, int row) override;

private:
    ZRData &m_store;
};
