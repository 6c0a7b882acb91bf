#pragma once
// Journal entries, events, loans, trips and packing lists.

#include "Model/ZRValueTypes.h"

#include <QDateTime>
#include <QString>
#include <memory>

class ZRM_Journal
{
public:
    QString ID;
    QString itemID;
    QString name;
    QString desc;
    QDateTime date;
    ZRNumber amount;              // in the local currency
    ZRUnknownMembers unknownMembers = {}; // members a later version wrote, kept for the next save

    bool operator==(const ZRM_Journal &) const = default;
};
using ZRM_JournalPtr = std::shared_ptr<ZRM_Journal>;

class ZRM_Event
{
public:
    QString ID;                   // also the identifier of the event's reminder
    QString itemID;
    QString name;
    QString desc;
    QDateTime date;               // first occurrence
    QDateTime nextDate;           // computed at run time, never stored
    bool repeats = false;
    bool acked = false;
    ZRNumber repeatPeriod;        // 0 monthly, 1 yearly, 2 every six months, 3 quarterly
    ZRNumber numRepeats;
    QString repeatDefID;
    bool createNotification = false;
    ZRUnknownMembers unknownMembers = {}; // members a later version wrote, kept for the next save

    bool operator==(const ZRM_Event &) const = default;

    // The next occurrence from today (ZRClock): a local midnight on the date's day of month
    // (clamped to shorter months), never before today unless the date itself lies ahead. An
    // event that does not repeat, or whose next occurrence is beyond two years, keeps `date`.
    static QDateTime GetNextEventInstanceFromDate(const QDateTime &date, int repeatType, bool isRepeatable);
    QDateTime GetNextEventInstance() const;

    // A new event with the stored settings; nextDate and acked start over.
    std::shared_ptr<ZRM_Event> deepCopy() const;
    // Whether the reminder must be scheduled anew: repeat settings, reminder flag or date differ.
    bool hasScheduleChangedFromEvent(const ZRM_Event &other) const;
};
using ZRM_EventPtr = std::shared_ptr<ZRM_Event>;

class ZRM_Loan
{
public:
    QString ID;
    QString itemID;
    QString loanedToID;           // the borrower, a contact
    QString name;
    QString note;
    QDateTime loanDate;
    bool returnDateSet = false;
    QDateTime returnDate;         // kept even when returnDateSet is false
    bool returned = false;
    ZRNumber numItemsLoaned;
    ZRNumber numItemsReturned;
    ZRUnknownMembers unknownMembers = {}; // members a later version wrote, kept for the next save

    bool operator==(const ZRM_Loan &) const = default;
};
using ZRM_LoanPtr = std::shared_ptr<ZRM_Loan>;

// Read and written with the data set; the program creates none.
class ZRM_Trip
{
public:
    QString ID;
    QString name;
    QString note;
    ZRTextList packingList;       // packing-list IDs
    ZRUnknownMembers unknownMembers = {}; // members a later version wrote, kept for the next save

    bool operator==(const ZRM_Trip &) const = default;
};
using ZRM_TripPtr = std::shared_ptr<ZRM_Trip>;

class ZRM_PackingList
{
public:
    QString ID;
    QString name;
    QString note;
    ZRTextList itemList;          // item IDs
    ZRUnknownMembers unknownMembers = {}; // members a later version wrote, kept for the next save

    bool operator==(const ZRM_PackingList &) const = default;
};
using ZRM_PackingListPtr = std::shared_ptr<ZRM_PackingList>;
