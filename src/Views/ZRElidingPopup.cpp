#include "Views/ZRElidingPopup.h"

#include "Views/ZRPlainToolTip.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>

ZRElidingPopup::ZRElidingPopup(QWidget *parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, &ZRElidingPopup::updateTip);
}

bool ZRElidingPopup::event(QEvent *event)
{
    // Entries put in with signals blocked change the text unseen: the tip is made again when asked.
    if (event->type() == QEvent::ToolTip)
        updateTip();
    return QComboBox::event(event);
}

void ZRElidingPopup::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, textWidth(option));
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void ZRElidingPopup::resizeEvent(QResizeEvent *event)
{
    QComboBox::resizeEvent(event);
    updateTip();
}

void ZRElidingPopup::updateTip()
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const bool cut = fontMetrics().horizontalAdvance(currentText()) > textWidth(option);
    setToolTip(cut ? zrPlainToolTip(currentText()) : QString());
}

int ZRElidingPopup::textWidth(const QStyleOptionComboBox &option) const
{
    // The label is drawn 1 pixel in from each side of the edit field.
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this).width() - 2;
}
