/*
 * Turns event and loan records into the labels and pictures of reusable list rows. An event row is
 * blanked first and then filled in stages, and the filling stops early when the event or its next
 * date is missing, so nothing of the row's last event shows through. The acknowledgement pictures
 * have a function of their own, so they can change without the whole row being filled again. Loan
 * dates are written through a setter that the caller passes in.
 */
#include "ViewControllers/Activity/ZREventCellFill.h"

#include "Model/ZRItemTabRows.h"
#include "Model/ZRShownText.h"
#include "ViewControllers/Inventory/ZRInventoryImages.h"
#include "Views/EventsCellView.h"
#include "Views/ZRCellViews.h"
#include "Views/ZRPlainToolTip.h"

namespace {

// Every field of an event row shows one line.
void setText(QLabel *field, const QString &text)
{
    if (field)
        field->setText(zrstring::shownInLine(text));
}

} // namespace

void zrShowEventAcknowledgement(EventsCellView *cell, bool acked)
{
    cell->ackButton->setImageName(acked ? QStringLiteral("Check_ON") : QStringLiteral("Check_OFF"));
    zrShowNamedImage(cell->calendarView, acked ? QStringLiteral("ZRCalendar3_OFF") : QStringLiteral("ZRCalendar3"));
}

void zrFillEventCell(EventsCellView *cell, const ZRM_EventPtr &event)
{
    if (!cell)
        return;
    for (QLabel *field : {cell->nameField.data(), cell->descField.data(), cell->monthField.data(),
                          cell->dayField.data(), cell->yearField.data()})
        setText(field, QString());
    cell->descField->setToolTip(QString());
    for (ZRImageView *view : {cell->repeatView.data(), cell->calendarView.data(), cell->alarmView.data()})
        zrShowNamedImage(view, QString());
    cell->ackButton->hide();
    if (!event)
        return;
    setText(cell->nameField, event->name);
    setText(cell->descField, event->desc);
    // A null description leaves the tooltip as cleared above.
    if (!event->desc.isNull())
        cell->descField->setToolTip(zrPlainToolTip(event->desc));
    // Without a valid next date the row ends at name and description: no calendar, repeat or alarm
    // picture and no acknowledge button, even when the event has a reminder.
    if (!event->nextDate.isValid())
        return;
    setText(cell->monthField, zrtabtexts::monthText(event->nextDate));
    setText(cell->dayField, zrtabtexts::dayText(event->nextDate));
    setText(cell->yearField, zrtabtexts::yearText(event->nextDate));
    if (event->repeats) {
        zrShowNamedImage(cell->repeatView, QStringLiteral("Cycle_ON"));
        zrShowNamedImage(cell->calendarView, QStringLiteral("ZRCalendar3"));
    } else {
        zrShowNamedImage(cell->repeatView, QStringLiteral("Cycle_OFF"));
        // Only a one-time event looks at acked: true gives the checked button and the dimmed
        // calendar. A repeating event keeps the plain calendar whatever acked holds.
        zrShowEventAcknowledgement(cell, event->acked);
        cell->ackButton->show();
    }
    zrShowNamedImage(cell->alarmView, event->createNotification ? QStringLiteral("Alarm_ON") : QStringLiteral("Alarm_OFF"));
}

void zrFillLoanDates(LoanCellView *cell, const ZRM_Loan &loan, ZRDatePartsSetter setDateParts)
{
    if (loan.loanDate.isValid()) {
        setDateParts(cell->monthField, cell->dayField, cell->yearField, loan.loanDate);
        zrShowNamedImage(cell->calendarImageView,
                         loan.returned ? QStringLiteral("ZRCalendar3_OFF") : QStringLiteral("ZRCalendar3"));
    }
    // A valid returnDate is not enough: with returnDateSet false the four return views stay
    // hidden. Their visibility is set both ways, so a reused row that hid them shows them again.
    const bool showReturn = loan.returnDate.isValid() && loan.returnDateSet;
    for (QWidget *view : {static_cast<QWidget *>(cell->rmonthField.data()), static_cast<QWidget *>(cell->rdayField.data()),
                          static_cast<QWidget *>(cell->ryearField.data()),
                          static_cast<QWidget *>(cell->rcalendarImageView.data())})
        view->setVisible(showReturn);
    if (showReturn) {
        setDateParts(cell->rmonthField, cell->rdayField, cell->ryearField, loan.returnDate);
        zrShowNamedImage(cell->rcalendarImageView, QStringLiteral("ZRCalendar3"));
    }
}
