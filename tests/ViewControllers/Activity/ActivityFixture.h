#pragma once
// A data set of its own for the activity tests: a store in a temporary folder with two items,
// reminders going to a centre of the test's own (delivering to nobody), deleted events taking
// their reminders with them, "now" held at kNow, and ways to make the next saves fail and to
// read the file back.

#include "Desktop/ZREventReminders.h"
#include "Desktop/ZRUserNotificationCenter.h"
#include "Model/ZRClock.h"
#include "Model/ZRData.h"
#include "ReminderCenter.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef QT_WIDGETS_LIB
#include "ScreenFixture.h"
#include "TestSupport.h"
#include "TestWait.h"
#endif

namespace kavlo::test {

// "Now" while an activity test runs.
inline const QDateTime kNow(QDate(2024, 3, 10), QTime(14, 25));

class ActivityFixture
{
public:
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<ZRData> data;
    ReminderCenter reminders;

    void setUp()
    {
        QSettings().clear();
        folder = std::make_unique<QTemporaryDir>();
        if (!openStore(data, folder->path() + QStringLiteral("/kavlo")))
            qFatal("no fresh data set");
        ZRM_Model &m = *data->appData;
        m.assetscat.makePresent();
        m.events.makePresent();
        m.journal.makePresent();
        m.loans.makePresent();
        m.contacts.makePresent();
        m.documents.makePresent();
        m.tags.makePresent();
        reminders.useSilent(folder->path() + QStringLiteral("/reminders.json"));
        data->setReminderWithdrawer([](const QStringList &ids) { ZREventReminders::withdraw(ids); });
        addItem(QStringLiteral("ITEM-BOILER"), QStringLiteral("Boiler"));
        addItem(QStringLiteral("ITEM-DRILL"), QStringLiteral("Drill"));
        ZRClock::setNow(kNow);
    }

    void tearDown()
    {
        reminders.drop();
        data.reset();
        folder.reset();
        ZRClock::reset();
    }

    ZRM_Model &model() { return *data->appData; }

    QV_InventoryItemPtr addItem(const QString &id, const QString &name)
    {
        auto item = std::make_shared<QV_InventoryItem>();
        item->ID = id;
        item->Name = name;
        item->tags = ZRTextList::emptyList();
        item->documentList = ZRTextList::emptyList();
        model().assetscat.append(item);
        return item;
    }

    // A journal entry, loan or event in `list` with its ID, item and name; the builders below
    // fill in the rest.
    template<class R>
    std::shared_ptr<R> addActivity(ZRRecordList<R> ZRM_Model::*list, const QString &id, const QString &itemID,
                                   const QString &name)
    {
        auto record = std::make_shared<R>();
        record->ID = id;
        record->itemID = itemID;
        record->name = name;
        (model().*list).append(record);
        return record;
    }

    ZRM_JournalPtr addJournal(const QString &id, const QString &name, double amount, const QDateTime &date = kNow,
                              const QString &itemID = QStringLiteral("ITEM-BOILER"))
    {
        ZRM_JournalPtr entry = addActivity(&ZRM_Model::journal, id, itemID, name);
        entry->date = date;
        entry->amount = amount;
        return entry;
    }

    // A loan of the item, not returned, to the borrower `name` (no contact ID).
    ZRM_LoanPtr addLoan(const QString &id, const QString &name, const QDateTime &loanDate = kNow,
                        const QString &itemID = QStringLiteral("ITEM-BOILER"))
    {
        ZRM_LoanPtr loan = addActivity(&ZRM_Model::loans, id, itemID, name);
        loan->loanDate = loanDate;
        return loan;
    }

    ZRM_EventPtr addEvent(const QString &id, const QString &name, const QDateTime &date,
                          const QString &itemID = QStringLiteral("ITEM-BOILER"), bool reminder = false)
    {
        ZRM_EventPtr event = addActivity(&ZRM_Model::events, id, itemID, name);
        event->date = date;
        event->createNotification = reminder;
        event->repeatPeriod = qint64(0);
        return event;
    }

    // A contact without photo.
    ZRM_ContactPtr addContact(const QString &id, const QString &name)
    {
        auto contact = std::make_shared<ZRM_Contact>();
        contact->ID = id;
        contact->name = name;
        contact->photo = QString(""); // present, and empty
        model().contacts.append(contact);
        return contact;
    }

#ifdef QT_WIDGETS_LIB
    // Makes a screen of type S over the data set into `slot`, gives it `size` and shows it.
    template<class S>
    S &show(std::unique_ptr<S> &slot, const QSize &size)
    {
        slot = std::make_unique<S>(*data);
        if (!showExposed(*slot, size))
            qWarning("The screen was not exposed");
        return *slot;
    }

    // The test's screens and editors go first, as the application would lose them, then the data
    // set; no popover may stay behind.
    template<class... Widgets>
    void tearDownAfter(std::unique_ptr<Widgets> &...widgets)
    {
        (widgets.reset(), ...);
        tearDown();
        KAVLO_TRY_VERIFY(noPopoverShown());
    }
#endif

    // Every save fails until saveWorks().
    void saveFails()
    {
        // A folder where the data file goes (a file saved before makes way for it).
        QFile::remove(data->dataFilePath());
        QDir().mkpath(data->dataFilePath());
    }
    void saveWorks() { QDir(data->dataFilePath()).removeRecursively(); }

    // The data file read back; none when it cannot be.
    ZRM_ModelPtr reread() const { return rereadStore(data->dataFolder()); }
};

} // namespace kavlo::test
