#pragma once
// Fills an event row (EventsCellView) from an event, for every list of events: name and
// description, the next date under the calendar picture, whether it repeats and has a reminder,
// and the acknowledge button of a one-time event (hidden for a repeating one). A reused cell is
// emptied first. The caller connects the button.

#include "Model/ZRM_ActivityRecords.h"

class EventsCellView;
class LoanCellView;
class QDateTime;
class QLabel;

void zrFillEventCell(EventsCellView *cell, const ZRM_EventPtr &event);
// The acknowledge button's and the calendar's pictures for an event's acknowledgement.
void zrShowEventAcknowledgement(EventsCellView *cell, bool acked);

// A loan row's dates: the loan date with its calendar (dimmed once returned), and the return-by
// date only when one is set. `setDateParts` writes a date's month, day and year labels.
using ZRDatePartsSetter = void (*)(QLabel *month, QLabel *day, QLabel *year, const QDateTime &date);
void zrFillLoanDates(LoanCellView *cell, const ZRM_Loan &loan, ZRDatePartsSetter setDateParts);
