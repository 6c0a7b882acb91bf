#pragma once
// The event row of the event lists: the next date (month, day, year under a calendar picture),
// name and description, whether the event repeats, whether it has a reminder, and the
// acknowledge button of a one-time event. The screens fill it; it draws nothing itself.

#include "Views/ZRCellViews.h"
#include "Views/ZRImageButton.h"

class EventsCellView : public ZRTitledCellView
{
    Q_OBJECT

public:
    static inline const QString cellIdentifier = QStringLiteral("EventCell");
    explicit EventsCellView(QWidget *parent = nullptr);

    QPointer<ZRCellLabel> monthField;
    QPointer<ZRCellLabel> dayField;
    QPointer<ZRCellLabel> yearField;
    QPointer<ZRImageView> repeatView;
    QPointer<ZRImageView> calendarView;
    QPointer<ZRImageView> alarmView;
    QPointer<ZRImageButton> ackButton;
};
