#pragma once
// Fills an event row (EventsCellView) from an event, for every list of events: name and
// description, the next date under the calendar picture, whether it repeats and has a reminder,
// and the acknowledge button of a one-time event (hidden for a repeating one). A reused cell is
// emptied first. The caller connects the button.

#include "Model/ZRM_ActivityRecords.h"

class EventsCellView;

void zrFillEventCell(EventsCellView *cell, const ZRM_EventPtr &event);
// The acknowledge button's and the calendar's pictures for an event's acknowledgement.
void zrShowEventAcknowledgement(EventsCellView *cell, bool acked);
