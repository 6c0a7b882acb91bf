#include "Views/EventsCellView.h"

#include "Model/ZRText.h"
#include "Views/DXTableView.h"
#include "Views/ZRCellParts.h"

#include <QHBoxLayout>

EventsCellView::EventsCellView(QWidget *parent) : ZRTitledCellView(parent)
{
    calendarView = zrcell::makeImage(this, "calendarView", 16, 16);
    monthField = zrcell::makeSecondary(this, "monthField", Qt::AlignCenter);
    dayField = zrcell::makeLabel(this, "dayField", 13, QFont::DemiBold, Qt::AlignCenter);
    yearField = zrcell::makeSecondary(this, "yearField", Qt::AlignCenter);
    repeatView = zrcell::makeImage(this, "repeatView", 16, 16);
    alarmView = zrcell::makeImage(this, "alarmView", 16, 16);
    ackButton = new ZRImageButton(this);
    ackButton->setObjectName(QStringLiteral("ackButton"));
    ackButton->setFixedSize(18, 18);
    ackButton->setFocusPolicy(Qt::NoFocus); // a row's button: the keyboard moves through the list
    ackButton->setProperty(DXTableView::kPressedBySpace, true);
    // A picture of a tick: a screen reader reads what it does.
    ackButton->setAccessibleName(zrText("Acknowledge"));
    // Repeating events hide the button; the marks beside it stay in their column.
    QSizePolicy keepPlace = ackButton->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    ackButton->setSizePolicy(keepPlace);

    // The calendar picture sits beside the date: three lines of it fill the 45-point row.
    auto *layout = zrcell::rowLayout(this);
    layout->addWidget(calendarView);
    layout->addWidget(zrcell::dateColumn(this, 40, monthField, dayField, yearField));
    layout->addLayout(titleStack(), 1);
    layout->addWidget(repeatView);
    layout->addWidget(alarmView);
    layout->addWidget(ackButton);
}
