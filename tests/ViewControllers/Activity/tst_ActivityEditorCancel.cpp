// Cancel in the event, journal entry and loan editors after a failed save: the change the user
// gave up is taken back in memory (a record the editor made leaves its list, an edited one gets
// its values back), the screens are told, and no later save writes it. Saving again after the
// failure still saves the same record, and Cancel with no failed save changes nothing. A change
// that another save wrote while the editor stayed open leaves the data file again on Cancel.
// The editors stay open while the screen under them works: Save of a record, or for an item,
// deleted meanwhile stores nothing and says so.

#include "ActivityFixture.h"
#include "Model/ZRNotificationNames.h"
#include "PostRecorder.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Activity/EditEventsCtl.h"
#include "ViewControllers/Activity/EditJournalCtl.h"
#include "ViewControllers/Activity/EditLoanCtl.h"
#include "Views/GenericSelectionVC.h"
#include "Views/KWTPopover.h"
#include "Views/ZRCalendarPopup.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

using kavlo::test::PostRecorder;

using kavlo::test::kNow;
const QDateTime kOld(QDate(2024, 2, 1), QTime(9, 30));

enum Kind { Event, Journal, Loan };
const QList<std::pair<Kind, const char *>> kKinds{{Event, "event"}, {Journal, "journal"}, {Loan, "loan"}};

// What the lists hold, one "ID text" a record (a new record's ID is "new"), so that a list that
// holds a cancelled record or a cancelled value reads differently.
QStringList contents(Kind kind, const ZRM_Model &model)
{
    QStringList list;
    auto line = [&list](const QString &id, const QString &text) {
        list << (id.startsWith(QStringLiteral("R-")) ? id : QStringLiteral("new")) + ' ' + text;
    };
    if (kind == Event)
        for (const auto &event : model.events)
            line(event->ID, event->name + '/' + event->desc + '/' + event->date.toString(Qt::ISODate));
    if (kind == Journal)
        for (const auto &entry : model.journal)
            line(entry->ID, entry->name + '/' + entry->desc + '/' + QString::number(entry->amount.toDouble()));
    if (kind == Loan)
        for (const auto &loan : model.loans)
            line(loan->ID, loan->name + '/' + loan->note + '/' + loan->loanDate.toString(Qt::ISODate)
                               + (loan->returned ? "/back" : "/out"));
    return list;
}

QStringList refreshNames(Kind kind)
{
    switch (kind) {
    case Event: return {ZRNotification::EventsSave, ZRNotification::DashboardEventChange};
    case Journal: return {ZRNotification::JournalCategorySave};
    case Loan: return {ZRNotification::LoanCategorySave, ZRNotification::LoansUpdated};
    }
    return {};
}

} // namespace

class ActivityEditorCancelTest : public QObject
{
    Q_OBJECT

    kavlo::test::ActivityFixture f;
    std::unique_ptr<QWidget> m_editor;

    // The record "R-1" the edit cases open, with the text "Old".
    void addRecord(Kind kind)
    {
        if (kind == Event) {
            f.addEvent("R-1", "Old", kOld)->desc = "as it was";
        } else if (kind == Journal) {
            f.addJournal("R-1", "Old", 12.5, kOld)->desc = "as it was";
        } else {
            ZRM_LoanPtr loan = f.addLoan("R-1", "Old", kOld);
            loan->loanedToID = "C-1";
            loan->note = "as it was";
        }
    }

    template<class Editor, class Record>
    Editor &make(const std::shared_ptr<Record> &record)
    {
        auto *editor = new Editor(*f.data);
        m_editor.reset(editor);
        editor->setObjectRecord(record);
        editor->setInventoryItemID("ITEM-BOILER");
        editor->setValues();
        editor->show();
        return *editor;
    }

    // Opens the kind's editor on "R-1" (or a new record) and types `text` into it: the name of an
    // event or entry, the note of a loan (a new loan also gets the only contact as borrower).
    QWidget &open(Kind kind, bool existing, const QString &text)
    {
        if (kind == Event) {
            auto &editor = make<EditEventsCtl>(existing ? f.model().events.first() : nullptr);
            editor.categoryNameCtl->setText(text);
            editor.categoryDescCtl->setText("typed");
            editor.dateCtl->setText(ZRCalendarPopup::dateText(QDate(2024, 7, 7)));
            return editor;
        }
        if (kind == Journal) {
            auto &editor = make<EditJournalCtl>(existing ? f.model().journal.first() : nullptr);
            editor.categoryNameCtl->setText(text);
            editor.categoryDescCtl->setText("typed");
            editor.amountCtl->setText("99");
            return editor;
        }
        auto &editor = make<EditLoanCtl>(existing ? f.model().loans.first() : nullptr);
        if (!existing)
            pickTheFirstContact(editor);
        editor.categoryDescCtl->setText(text);
        editor.itemReturnedCtl->setChecked(true);
        return editor;
    }

    static void pickTheFirstContact(EditLoanCtl &editor)
    {
        QTest::mouseClick(editor.nameButton, Qt::LeftButton);
        auto picker = [&editor] { return kavlo::test::contentOf<GenericSelectionVC>(editor.KWTSelectContactPopover()); };
        KAVLO_TRY_VERIFY(picker());
        picker()->tableViewDidClickedRow(0);
        KAVLO_TRY_VERIFY(!editor.KWTSelectContactPopover());
        QCOMPARE(editor.borrowerName(), QStringLiteral("Anna"));
    }

    static QPushButton *button(QWidget &editor, const char *name)
    {
        return editor.findChild<QPushButton *>(QLatin1String(name));
    }

    // Presses Save and waits for the save to end; returns whether it succeeded.
    bool save(QWidget &editor)
    {
        QTest::mouseClick(button(editor, "saveButton"), Qt::LeftButton);
        if (!kavlo::test::backgroundWorkDone(&editor))
            return false;
        auto *error = editor.findChild<QLabel *>(QStringLiteral("errorLabel"));
        return error && error->isHidden();
    }

    bool failingSave(QWidget &editor)
    {
        f.saveFails();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The data file could not be saved.*"));
        const bool saved = save(editor);
        f.saveWorks();
        return !saved;
    }

    // A successful save of another record of the kind, through its own editor.
    void saveAnother(Kind kind)
    {
        QWidget &other = open(kind, false, "Kept");
        QVERIFY(save(other));
    }

private Q_SLOTS:
    void init()
    {
        f.setUp();
        f.addContact("C-1", "Anna");
    }

    void cleanup() { f.tearDownAfter(m_editor); }

    void cancelAfterAFailedSave_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("absentList"); // the data set had no list of the kind yet
        for (const auto &[kind, name] : kKinds) {
            QTest::addRow("%s: add", name) << int(kind) << false << false;
            QTest::addRow("%s: add as the first of its kind", name) << int(kind) << false << true;
            QTest::addRow("%s: edit", name) << int(kind) << true << false;
        }
    }

    void cancelAfterAFailedSave()
    {
        QFETCH(int, kind);
        QFETCH(bool, existing);
        QFETCH(bool, absentList);
        const Kind k = Kind(kind);
        if (existing)
            addRecord(k);
        ZRRecordList<ZRM_Event> &events = f.model().events;
        ZRRecordList<ZRM_Journal> &journal = f.model().journal;
        ZRRecordList<ZRM_Loan> &loans = f.model().loans;
        if (absentList)
            (k == Event ? events.setNull() : k == Journal ? journal.setNull() : loans.setNull());
        const QStringList before = contents(k, f.model());
        const ZRM_Event eventBefore = existing && k == Event ? *events.first() : ZRM_Event();
        const ZRM_Journal entryBefore = existing && k == Journal ? *journal.first() : ZRM_Journal();
        const ZRM_Loan loanBefore = existing && k == Loan ? *loans.first() : ZRM_Loan();

        QWidget &editor = open(k, existing, "Cancelled");
        QVERIFY(failingSave(editor));
        QVERIFY(contents(k, f.model()) != before);

        PostRecorder posted;
        QTest::mouseClick(button(editor, "cancelButton"), Qt::LeftButton);
        QVERIFY(!editor.isVisible());
        // Memory holds what it held before the editor opened, and the screens hear of it.
        QCOMPARE(contents(k, f.model()), before);
        QCOMPARE(posted.names(), refreshNames(k));
        if (existing && k == Event)
            QCOMPARE(*events.first(), eventBefore);
        if (existing && k == Journal)
            QCOMPARE(*journal.first(), entryBefore);
        if (existing && k == Loan)
            QCOMPARE(*loans.first(), loanBefore);
        const bool listAbsent = k == Event ? events.isNull() : k == Journal ? journal.isNull() : loans.isNull();
        QCOMPARE(listAbsent, absentList);

        // The next save writes no cancelled record and no cancelled value.
        saveAnother(k);
        const ZRM_ModelPtr file = f.reread();
        QVERIFY(file);
        QCOMPARE(contents(k, *file), contents(k, f.model()));
        QCOMPARE(contents(k, *file).filter("Cancelled"), QStringList());
        QCOMPARE(contents(k, *file).size(), before.size() + 1);
    }

    // While the editor stays open after its failed save, something else saves the data set: the
    // file then holds the change too. Cancel writes it out again.
    void aChangeAnotherSaveWroteLeavesTheFileOnCancel_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("existing");
        for (const auto &[kind, name] : kKinds) {
            QTest::addRow("%s: add", name) << int(kind) << false;
            QTest::addRow("%s: edit", name) << int(kind) << true;
        }
    }

    void aChangeAnotherSaveWroteLeavesTheFileOnCancel()
    {
        QFETCH(int, kind);
        QFETCH(bool, existing);
        const Kind k = Kind(kind);
        if (existing)
            addRecord(k);
        QWidget &editor = open(k, existing, "Cancelled");
        QVERIFY(failingSave(editor));
        QVERIFY(!f.data->saveData(false));
        QCOMPARE(contents(k, *f.reread()).filter("Cancelled").size(), 1);

        QTest::mouseClick(button(editor, "cancelButton"), Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(&editor));
        const ZRM_ModelPtr file = f.reread();
        QVERIFY(file);
        QCOMPARE(contents(k, *file), contents(k, f.model()));
        QCOMPARE(contents(k, *file).filter("Cancelled"), QStringList());
    }

    void aRetryAfterAFailedSaveSavesTheSameRecord_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("event") << int(Event);
        QTest::newRow("journal") << int(Journal);
        QTest::newRow("loan") << int(Loan);
    }

    void aRetryAfterAFailedSaveSavesTheSameRecord()
    {
        QFETCH(int, kind);
        const Kind k = Kind(kind);
        QWidget &editor = open(k, false, "Retried");
        QVERIFY(failingSave(editor));
        QVERIFY(save(editor));
        const QStringList saved = contents(k, f.model());
        QCOMPARE(saved.size(), 1);
        QCOMPARE(contents(k, *f.reread()), saved);
        // What is saved stays when the editor is then cancelled.
        PostRecorder posted;
        QTest::mouseClick(button(editor, "cancelButton"), Qt::LeftButton);
        QCOMPARE(contents(k, f.model()), saved);
        QVERIFY(posted.isEmpty());
    }

    void cancelWithoutAFailedSaveChangesNothing_data() { aRetryAfterAFailedSaveSavesTheSameRecord_data(); }

    void cancelWithoutAFailedSaveChangesNothing()
    {
        QFETCH(int, kind);
        const Kind k = Kind(kind);
        addRecord(k);
        const QStringList before = contents(k, f.model());
        for (const bool existing : {false, true}) {
            QWidget &editor = open(k, existing, "Typed only");
            PostRecorder posted;
            QTest::mouseClick(button(editor, "cancelButton"), Qt::LeftButton);
            QVERIFY(!editor.isVisible());
            QCOMPARE(contents(k, f.model()), before);
            QVERIFY(posted.isEmpty());
        }
        QVERIFY(!QFileInfo::exists(f.data->dataFilePath()));
    }

    // The popover stays open while the item list works (or a restore, a phone's sync reads the
    // data set anew): the record edited, or the item it belongs to, can go before Save. Save then
    // writes nothing, neither into the lost record nor a new one naming a deleted item, and
    // says which was deleted.
    void aDeletedRecordOrItemIsNotSavedInto_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("itemDeleted"); // else the record alone
        QTest::addColumn<bool>("afterAFailedSave");
        for (const auto &[kind, name] : kKinds) {
            QTest::addRow("%s: edited record deleted", name) << int(kind) << true << false << false;
            QTest::addRow("%s: item of the edited record deleted", name) << int(kind) << true << true << false;
            QTest::addRow("%s: item of a new record deleted", name) << int(kind) << false << true << false;
            QTest::addRow("%s: item deleted after a failed save", name) << int(kind) << false << true << true;
        }
    }

    void aDeletedRecordOrItemIsNotSavedInto()
    {
        QFETCH(int, kind);
        QFETCH(bool, existing);
        QFETCH(bool, itemDeleted);
        QFETCH(bool, afterAFailedSave);
        const Kind k = Kind(kind);
        if (existing)
            addRecord(k);
        QVERIFY(!f.data->saveData(false));

        QWidget &editor = open(k, existing, "Typed");
        if (afterAFailedSave)
            QVERIFY(failingSave(editor));
        if (itemDeleted)
            f.data->deleteInventoryItem(f.data->getInventoryFromID("ITEM-BOILER"));
        else if (k == Event)
            f.data->deleteEvent(f.model().events.first());
        else if (k == Journal)
            f.data->deleteJournal(f.model().journal.first());
        else
            f.data->deleteLoan(f.model().loans.first());
        const QStringList left = contents(k, f.model());

        PostRecorder posted;
        QVERIFY(!save(editor));
        const QString message = editor.findChild<QLabel *>(QStringLiteral("errorLabel"))->text();
        QVERIFY2(message.contains(QStringLiteral("deleted")), qPrintable(message));
        QCOMPARE(message.contains(QStringLiteral("item")), itemDeleted);
        QVERIFY(posted.isEmpty());
        QCOMPARE(contents(k, f.model()), left);
        QCOMPARE(contents(k, f.model()).filter("Typed"), QStringList());
        const ZRM_ModelPtr file = f.reread();
        QVERIFY(file);
        QCOMPARE(contents(k, *file).filter("Typed"), QStringList());
        // Cancel then gives back nothing that is gone.
        QTest::mouseClick(button(editor, "cancelButton"), Qt::LeftButton);
        QCOMPARE(contents(k, f.model()), left);
    }

    // A data set read anew holds the record as a new object of the same ID: the save goes into
    // that one, and the file holds it.
    void aRecordReadAnewTakesTheSave_data() { aRetryAfterAFailedSaveSavesTheSameRecord_data(); }

    void aRecordReadAnewTakesTheSave()
    {
        QFETCH(int, kind);
        const Kind k = Kind(kind);
        addRecord(k);
        QWidget &editor = open(k, true, "Typed");
        if (k == Event)
            f.model().events.first() = std::make_shared<ZRM_Event>(*f.model().events.first());
        else if (k == Journal)
            f.model().journal.first() = std::make_shared<ZRM_Journal>(*f.model().journal.first());
        else
            f.model().loans.first() = std::make_shared<ZRM_Loan>(*f.model().loans.first());
        QVERIFY(save(editor));
        const QStringList saved = contents(k, f.model());
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.filter("Typed").size(), 1);
        QCOMPARE(contents(k, *f.reread()), saved);
    }

    void aCancelledEventKeepsTheRemindersOfItsSavedState()
    {
        // An event whose reminder a save moved to 7:05, and a later save to 6:00 that failed.
        const QDateTime due(QDate(2024, 5, 2), QTime(9, 30));
        const QDateTime moved(due.date(), QTime(7, 5));
        ZREventReminders::schedule(*f.addEvent("R-1", "Old", due, "ITEM-BOILER", true), "Boiler");
        auto &editor = make<EditEventsCtl>(f.model().events.first());
        editor.notificationTimeCtl->setText(ZRCalendarPopup::timeText(moved.time()));
        QVERIFY(save(editor));
        QCOMPARE(ZREventReminders::scheduled("R-1")->deliveryDate, moved);
        editor.notificationTimeCtl->setText(ZRCalendarPopup::timeText(QTime(6, 0)));
        QVERIFY(failingSave(editor));
        QTest::mouseClick(editor.cancelButton, Qt::LeftButton);
        QCOMPARE(f.model().events.first()->date, moved);
        QCOMPARE(ZREventReminders::scheduled("R-1")->deliveryDate, moved);

        // A new event with a reminder, given up after a failed save, leaves none behind.
        auto &added = make<EditEventsCtl>(ZRM_EventPtr());
        added.categoryNameCtl->setText("Given up");
        added.createNotificationsCtl->setChecked(true);
        QVERIFY(failingSave(added));
        QTest::mouseClick(added.cancelButton, Qt::LeftButton);
        QCOMPARE(f.model().events.size(), 1);
        QCOMPARE(f.reminders->scheduledNotifications().size(), 1);
    }

    // The loan is marked returned on its screen (and saved) while its editor stays open after a
    // failed save of another change: giving that change up leaves the loan returned.
    void aLoanMarkedReturnedMeanwhileStaysReturnedOnCancel()
    {
        addRecord(Loan);
        auto &editor = static_cast<EditLoanCtl &>(open(Loan, true, "Cancelled"));
        editor.itemReturnedCtl->setChecked(false);
        QVERIFY(failingSave(editor));

        const ZRM_LoanPtr loan = f.model().loans.first();
        loan->returned = true;
        loan->numItemsReturned = qint64(1);
        QVERIFY(!f.data->saveData(false));

        QTest::mouseClick(editor.cancelButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(&editor));
        QCOMPARE(loan->note, QStringLiteral("as it was"));
        QVERIFY(loan->returned);
        QCOMPARE(loan->numItemsReturned.toInt(), 1);
        QCOMPARE(contents(Loan, *f.reread()), contents(Loan, f.model()));
    }
};

KAVLO_TEST_MAIN(ActivityEditorCancelTest)
#include "tst_ActivityEditorCancel.moc"
