#pragma once
// The item-value pie's item filter popover: the Items screen's filter popover reading the pie's
// stored choice ("filterLocationID_PieChart" …) and posting "PieChartItemFilterChangeEvent"; the
// pie reads the chosen records from it and stores them.

#include "ViewControllers/Inventory/ItemFilter.h"

class PieChartItemFilterVC : public ItemFilter
{
    Q_OBJECT

public:
    explicit PieChartItemFilterVC(ZRData &store, QWidget *parent = nullptr);
};
