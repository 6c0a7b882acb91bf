/*
 * Points the shared item filter at the pie's own four stored keys and its own change event, so its
 * choice stays apart from other profiles.
 */
#include "ViewControllers/Charts/PieChartItemFilterVC.h"

#include "Model/ZRNotificationNames.h"
#include "Model/ZRPieChartData.h"

PieChartItemFilterVC::PieChartItemFilterVC(ZRData &store, QWidget *parent)
    : ItemFilter(store,
                 Profile{zrpie::keys::filterLocationID, zrpie::keys::filterRoomID, zrpie::keys::filterCollectionID,
                         zrpie::keys::filterTagID, ZRNotification::PieChartItemFilterChangeEvent},
                 parent)
{
    setObjectName(QStringLiteral("PieChartItemFilterVC"));
}
