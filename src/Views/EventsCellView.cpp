#include "Views/EventsCellView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

ZRCellLabel *label(QWidget *cell, const char *name, int pixelSize, QFont::Weight weight, bool secondary,
                   Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *field = new ZRCellLabel(cell);
    field->setObjectName(QLatin1String(name));
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    field->setFont(font);
    field->setAlignment(alignment);
    if (secondary) {
        QPalette pal = field->palette();
        pal.setColor(QPalette::WindowText, QColor(110, 110, 110));
        field->setPalette(pal);
    }
    return field;
}

ZRImageView *picture(QWidget *cell, const char *name, int side)
{
    auto *view = new ZRImageView(cell);
    view->setObjectName(QLatin1String(name));
    view->setFixedSize(side, side);
    return view;
}

} // namespace

EventsCellView::EventsCellView(QWidget *parent) : QWidget(parent)
{
    calendarView = picture(this, "calendarView", 16);
    monthField = label(this, "monthField", 11, QFont::Normal, true, Qt::AlignCenter);
    dayField = label(this, "dayField", 13, QFont::DemiBold, false, Qt::AlignCenter);
    yearField = label(this, "yearField", 11, QFont::Normal, true, Qt::AlignCenter);
    nameField = label(this, "nameField", 13, QFont::DemiBold, false);
    descField = label(this, "descField", 11, QFont::Normal, true);
    repeatView = picture(this, "repeatView", 16);
    alarmView = picture(this, "alarmView", 16);
    ackButton = new ZRImageButton(this);
    ackButton->setObjectName(QStringLiteral("ackButton"));
    ackButton->setFixedSize(18, 18);
    // Repeating events hide the button; the marks beside it stay in their column.
    QSizePolicy keepPlace = ackButton->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    ackButton->setSizePolicy(keepPlace);

    // The calendar picture sits beside the date: three lines of it fill the 45-point row.
    auto *date = new QWidget(this);
    date->setFixedWidth(40);
    auto *dateColumn = new QVBoxLayout(date);
    dateColumn->setContentsMargins(0, 0, 0, 0);
    dateColumn->setSpacing(0);
    dateColumn->addStretch(1);
    dateColumn->addWidget(monthField);
    dateColumn->addWidget(dayField);
    dateColumn->addWidget(yearField);
    dateColumn->addStretch(1);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    texts->addStretch(1);
    texts->addWidget(nameField);
    texts->addWidget(descField);
    texts->addStretch(1);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(8);
    layout->addWidget(calendarView);
    layout->addWidget(date);
    layout->addLayout(texts, 1);
    layout->addWidget(repeatView);
    layout->addWidget(alarmView);
    layout->addWidget(ackButton);
}
