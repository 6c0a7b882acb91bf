// The journal entry and loan editors: what a save writes, what is refused before anything
// changes (an amount or a date that does not read), amounts kept exactly when left as shown,
// the borrower picker sorted as a copy and toggled by a second click, and the loan's dates.

#include "ActivityFixture.h"
#include "DefaultLocale.h"
#include "Imaging/ZRContactPhoto.h"
#include "LocalZone.h"
#include "Model/ZRNotificationNames.h"
#include "PostRecorder.h"
#include "ShownText.h"
#include "TabWalk.h"
#include "TestSupport.h"
#include "TestWait.h"
#include "ViewControllers/Activity/EditJournalCtl.h"
#include "ViewControllers/Activity/EditLoanCtl.h"
#include "Views/DXAvatarImageView.h"
#include "Views/GenericSelectionVC.h"
#include "Views/KWTPopover.h"
#include "Views/ZRAnimation.h"
#include "Views/ZRCalendarPopup.h"
#include "Views/ZRImages.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QtTest>

namespace {

using kavlo::test::PostRecorder;
using kavlo::test::tabWalk;

using kavlo::test::kNow;

// Gives the list inside the borrower popover. The picker comes some time after the click, so tests
// poll this until it is no longer null. A pointer obtained here must be fetched again after the
// popover has closed and been opened anew.
GenericSelectionVC *pickerOf(EditLoanCtl &editor)
{
    return kavlo::test::contentOf<GenericSelectionVC>(editor.KWTSelectContactPopover());
}

} // namespace

// Two editors share one fixture. The journal tests are mostly about reading text, so they put it
// into the fields with setText() and compare the file afterwards. The loan tests also work the
// borrower picker and the calendar, which open and close over time, so there they poll for a state
// rather than expect it at once. A refused input must leave the record, the file and the
// notifications untouched.
class EditJournalAndLoanTest : public QObject
{
    Q_OBJECT

    kavlo::test::ActivityFixture f;
    // The journal and the loan editor have a pointer each, so a test can have both open. Opening a
    // second editor of the same kind destroys the first, and references to it end there.
    std::unique_ptr<EditJournalCtl> m_journal;
    std::unique_ptr<EditLoanCtl> m_loan;

    EditJournalCtl &openJournal(const ZRM_JournalPtr &entry)
    {
        m_journal = std::make_unique<EditJournalCtl>(*f.data);
        m_journal->setObjectRecord(entry);
        m_journal->setValues();
        // Comes after setValues() but before anything is saved: a new entry takes its item from
        // this ID when it is stored.
        m_journal->setInventoryItemID("ITEM-BOILER");
        m_journal->show();
        return *m_journal;
    }

    EditLoanCtl &openLoan(const ZRM_LoanPtr &loan)
    {
        m_loan = std::make_unique<EditLoanCtl>(*f.data);
        // The record goes in before setValues(), which fills the form from it; nullptr gives the
        // form of a new loan.
        m_loan->setObjectRecord(loan);
        m_loan->setInventoryItemID("ITEM-BOILER");
        m_loan->setValues();
        m_loan->show();
        return *m_loan;
    }

    // A template because both editors name their button saveButton. As the check sits in a helper,
    // a timeout marks the test as failed but does not stop the caller.
    template<class Editor>
    void save(Editor &editor)
    {
        QTest::mouseClick(editor.saveButton, Qt::LeftButton);
        QVERIFY(kavlo::test::backgroundWorkDone(&editor));
    }

    ZRM_ContactPtr addContact(const QString &id, const QString &name, const QImage &photo = QImage())
    {
        ZRM_ContactPtr contact = f.addContact(id, name);
        contact->email = name.toLower() + "@example.org";
        contact->photo = zrcontactphoto::encode(photo);
        return contact;
    }

    // A loan to contact C-1 with no return date. It does not create that contact, so tests that
    // need the borrower to exist call addContact() with the same ID first. The ID of the loan is
    // fixed, so it is meant for one loan a test.
    ZRM_LoanPtr addLoan()
    {
        ZRM_LoanPtr loan = f.addLoan("L-1", "Anna", QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
        loan->loanedToID = "C-1";
        loan->note = "ladder too";
        return loan;
    }

private Q_SLOTS:
    void init()
    {
        f.setUp();
    }

    // Hands both editors to the fixture along with the teardown, since either may still be open on
    // its data, for instance after a check that failed halfway.
    void cleanup() { f.tearDownAfter(m_journal, m_loan); }

    // --- Journal ---------------------------------------------------------------------------------

    void journalAmounts_data()
    {
        // Each row gives the amount in the record, the text put into the field and the amount
        // expected in the file.
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("typed"); // "=": left as shown
        QTest::addColumn<double>("saved");
        // The field shows a currency text, which need not carry every digit of the number. Reading
        // it back on each save would slowly round amounts nobody touched, so an unchanged text has
        // to keep the stored number.
        QTest::newRow("left as shown keeps every digit") << 12.345 << "=" << 12.345;
        QTest::newRow("negative left as shown") << -40.5 << "=" << -40.5;
        QTest::newRow("cleared") << 12.5 << "" << 0.0;
        QTest::newRow("plain number") << 12.5 << "19.99" << 19.99;
        QTest::newRow("grouped") << 0.0 << "1,234.50" << 1234.5;
        QTest::newRow("currency text") << 0.0 << EditJournalCtl::toCurrencyString(7.25) << 7.25;
        // The negative amount is written by the editor's own formatter and must read back as
        // -7.25: what the form shows, a user may also type.
        QTest::newRow("in parentheses") << 0.0 << EditJournalCtl::toCurrencyString(-7.25) << -7.25;
        QTest::newRow("the largest typed") << 0.0 << "90,000,000,000,000" << 90e12;
        // The limit holds on both sides of zero, and the largest amount itself is still allowed.
        QTest::newRow("the largest typed, negative") << 0.0 << "-90,000,000,000,000.00" << -90e12;
        // One from the data file beyond what may be typed stays as it is.
        QTest::newRow("larger left as shown") << 1e24 << "=" << 1e24;
    }

    void journalAmounts()
    {
        QFETCH(double, stored);
        QFETCH(QString, typed);
        QFETCH(double, saved);
        const ZRM_JournalPtr entry = f.addJournal("J-1", "Filter", stored);
        EditJournalCtl &editor = openJournal(entry);
        QCOMPARE(editor.amountCtl->text(), EditJournalCtl::toCurrencyString(stored));
        // The field is left alone for "=", while the empty text of the "cleared" row is really
        // set, and it means zero.
        if (typed != "=")
            editor.amountCtl->setText(typed);
        PostRecorder posted;
        save(editor);
        QVERIFY2(editor.errorLabel->isHidden(), qPrintable(editor.errorLabel->text()));
        QCOMPARE(posted.names(), QStringList{ZRNotification::JournalCategorySave});
        // QCOMPARE allows doubles a relative difference of about one in 10 to the 12th. That is
        // still far too fine for 12.345 to pass as 12.35, so lost digits are noticed.
        QCOMPARE(f.reread()->journal.first()->amount.toDouble(), saved);
    }

    // Empty date and amount columns mean that the field keeps what the form shows, so each row has
    // exactly one fault and the message can be tied to it.
    void journalRefusesWhatDoesNotRead_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("spaces") << "  " << "" << "" << "Journal entry cannot be empty!";
        QTest::newRow("amount") << "Filter" << "" << "twelve" << "cannot be read as an amount of money";
        QTest::newRow("other currency") << "Filter" << "" << "¥12" << "cannot be read as an amount of money";
        // No order of day and month can make a date of this, since there is no month 31.
        QTest::newRow("date") << "Filter" << "31.31.2024" << "" << "is not a date";
        // Kept as 999,999,999,999,999,983,222,784, and two of the largest add up to "$inf".
        QTest::newRow("too large") << "Filter" << "" << "999,999,999,999,999,999,999,999" << "too large";
        // Doubles near 90e12 lie 1/64 apart, so one cent more is kept as about 0.0156 more. It
        // stays distinguishable from the limit, and the comparison can refuse it.
        QTest::newRow("just too large") << "Filter" << "" << "90,000,000,000,000.01" << "too large";
        // A minus sign, a one and 300 zeros. A double still holds this number, as its range ends
        // near 1.8e308, so it does not fail as unreadable but has to be caught by its size.
        QTest::newRow("too large, negative") << "Filter" << "" << "-1" + QString(300, '0') << "too large";
    }

    void journalRefusesWhatDoesNotRead()
    {
        QFETCH(QString, name);
        QFETCH(QString, date);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        const ZRM_JournalPtr entry = f.addJournal("J-1", "Old", 55.0);
        // A copy of the record's values, as the editor works with the same record through its
        // pointer.
        const ZRM_Journal before = *entry;
        EditJournalCtl &editor = openJournal(entry);
        editor.categoryNameCtl->setText(name);
        if (!date.isEmpty())
            editor.dateCtl->setText(date);
        if (!amount.isEmpty())
            editor.amountCtl->setText(amount);
        PostRecorder posted;
        // Clicked without waiting: a refusal must be on screen when the click returns, with no
        // save started.
        QTest::mouseClick(editor.saveButton, Qt::LeftButton);
        QVERIFY(editor.errorLabel->isVisible());
        QVERIFY2(editor.errorLabel->text().contains(message), qPrintable(editor.errorLabel->text()));
        QCOMPARE(*entry, before);
        QVERIFY(posted.isEmpty());
        QVERIFY(!QFileInfo::exists(f.data->dataFilePath()));
    }

    // A year typed with two digits is the one nearest to today's that is at most 20 years
    // ahead: an entry of 1998 typed "98" is not put in 2098.
    void journalDatesWithTwoDigitYears_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("saved");
        QTest::newRow("this year") << "3/4/24" << QDate(2024, 3, 4);
        // Counted from 2024, the year of the first row, 2098 would be 74 years ahead, so "98"
        // falls back to 1998.
        QTest::newRow("last century") << "12/25/98" << QDate(1998, 12, 25);
        QTest::newRow("twenty years ahead") << "1/1/44" << QDate(2044, 1, 1);
        // The step lies between these two rows: 2044 is exactly 20 years ahead and stays, 2045
        // would be 21 and becomes 1945.
        QTest::newRow("beyond that") << "1/1/45" << QDate(1945, 1, 1);
        // This day exists in 2000 but not in 1900, which was no leap year, so a wrong century
        // would make the date unreadable instead of merely wrong.
        QTest::newRow("year 2000") << "2/29/00" << QDate(2000, 2, 29);
        // A year typed in full is taken as it stands, even beyond the 20 years.
        QTest::newRow("four digits") << "12/25/2098" << QDate(2098, 12, 25);
    }

    void journalDatesWithTwoDigitYears()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, saved);
        // Set before the editor opens, so that the form works with month, day and a two-digit
        // year. The name keeps the locale in place until the test ends.
        const kavlo::test::DefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates)); // M/d/yy
        EditJournalCtl &editor = openJournal(nullptr);
        editor.categoryNameCtl->setText("Bought");
        editor.dateCtl->setText(typed);
        save(editor);
        QVERIFY2(editor.errorLabel->isHidden(), qPrintable(editor.errorLabel->text()));
        QCOMPARE(f.reread()->journal.first()->date.date(), saved);
    }

    // A new entry starts with a zero amount and the day of kNow. The name is given a space at its
    // end and must keep it: spaces matter only to the check for an empty name.
    void newJournalEntry()
    {
        EditJournalCtl &editor = openJournal(nullptr);
        QCOMPARE(editor.titleLabel->text(), QStringLiteral("Add a new journal entry"));
        QCOMPARE(editor.amountCtl->text(), EditJournalCtl::toCurrencyString(0));
        QCOMPARE(editor.dateCtl->text(), ZRCalendarPopup::dateText(kNow.date()));
        editor.categoryNameCtl->setText("Repair ");
        editor.dateCtl->setText(ZRCalendarPopup::dateText(QDate(2024, 1, 5)));
        editor.amountCtl->setText("80");
        save(editor);
        // The loaded model is held in a variable because the reference below points into it; taken
        // from a temporary, the entry would be gone before the checks.
        const ZRM_ModelPtr file = f.reread();
        const ZRM_Journal &saved = *file->journal.first();
        QCOMPARE(saved.name, QStringLiteral("Repair "));
        QCOMPARE(saved.itemID, QStringLiteral("ITEM-BOILER"));
        QCOMPARE(saved.date, QDateTime(QDate(2024, 1, 5), QTime(0, 0)));
        QCOMPARE(saved.amount.toDouble(), 80.0);
    }

    void aDayWhoseMidnightTheClockSkipsIsKept()
    {
        // In Santiago the clocks go from 00:00 to 01:00 on 6 September 2026: an entry and a loan
        // on that day keep it (at 01:00) instead of being stored without a date.
        const kavlo::test::LocalZone santiago("America/Santiago");
        const QDate day(2026, 9, 6);
        EditJournalCtl &journal = openJournal(nullptr);
        journal.categoryNameCtl->setText("Repair");
        journal.dateCtl->setText(ZRCalendarPopup::dateText(day));
        save(journal);
        QVERIFY(journal.errorLabel->isHidden());

        addContact("C-1", "Anna");
        // The loan names C-1 as its borrower, so the contact above has to be there first.
        EditLoanCtl &loan = openLoan(addLoan());
        loan.dateCtl->setText(ZRCalendarPopup::dateText(day));
        // With the box on, the return date is also compared with the loan date. Both move to 01:00
        // in the same way, so the same day must still be accepted.
        loan.returnByCheck->setChecked(true);
        loan.returnByDateCtl->setText(ZRCalendarPopup::dateText(day));
        save(loan);
        QVERIFY(loan.errorLabel->isHidden());

        const ZRM_ModelPtr file = f.reread();
        // The first moment of that day. The entry's date, the loan date and the return date all
        // have to end up there, which shows that each of them goes through the same rule.
        const QDateTime oneAm = kavlo::test::localAt(2026, 9, 6, 1, 0);
        QCOMPARE(file->journal.first()->date, oneAm);
        QCOMPARE(file->loans.first()->loanDate, oneAm);
        QCOMPARE(file->loans.first()->returnDate, oneAm);
    }

    // The expected lists hold every stop from the first field to Save, so a widget added to a form
    // fails here until its place in the order is given. The lists stand in parentheses because the
    // macro would otherwise split them at their commas.
    void tabWalksEachEditorTopDown()
    {
        // A calendar button comes right after its date field.
        EditJournalCtl &journal = openJournal(nullptr);
        QCOMPARE(tabWalk(&journal, journal.categoryNameCtl),
                 (QList<QWidget *>{journal.categoryNameCtl, journal.categoryDescCtl, journal.dateCtl,
                                   journal.dateEditButton, journal.amountCtl, journal.cancelButton,
                                   journal.saveButton}));
        EditLoanCtl &loan = openLoan(nullptr);
        QCOMPARE(tabWalk(&loan, loan.nameButton),
                 (QList<QWidget *>{loan.nameButton, loan.deleteImageButton, loan.categoryDescCtl, loan.dateCtl,
                                   loan.dateEditButton, loan.returnByCheck, loan.returnByDateCtl,
                                   loan.returnDateCalendarIcon, loan.itemReturnedCtl, loan.cancelButton,
                                   loan.saveButton}));
    }

    // --- Loan ------------------------------------------------------------------------------------

    void loanFormOfAnExistingLoan()
    {
        // The image is never painted; it only has to exist, so that the form shows a photo instead
        // of the placeholder.
        addContact("C-1", "Anna", QImage(QSize(20, 20), QImage::Format_RGB32));
        EditLoanCtl &editor = openLoan(addLoan());
        QCOMPARE(editor.titleLabel->text(), QStringLiteral("Edit item's loan record"));
        QCOMPARE(editor.borrowerName(), QStringLiteral("Anna"));
        QCOMPARE(editor.borrowerID, QStringLiteral("C-1"));
        QCOMPARE(editor.dateCtl->text(), ZRCalendarPopup::dateText(QDate(2024, 2, 1)));
        // No return date yet: today, and the box off with its field.
        QCOMPARE(editor.returnByDateCtl->text(), ZRCalendarPopup::dateText(kNow.date()));
        // The return date and its calendar button follow the box: while it is off, neither can be
        // used, although the field already shows a day.
        QVERIFY(!editor.returnByCheck->isChecked() && !editor.returnByDateCtl->isEnabled()
                && !editor.returnDateCalendarIcon->isEnabled());
        QVERIFY(!editor.photoCtl->avImage().isNull());
        editor.returnByCheck->click();
        QVERIFY(editor.returnByDateCtl->isEnabled() && editor.returnDateCalendarIcon->isEnabled());
        // The return calendar opens on the loan date.
        QTest::mouseClick(editor.returnDateCalendarIcon, Qt::LeftButton);
        // The field shows the day of kNow, yet the calendar starts at 1 February, the day the item
        // went out.
        QCOMPARE(editor.calendarPopover()->calendar->selectedDate(), QDate(2024, 2, 1));
        emit editor.calendarPopover()->calendar->clicked(QDate(2024, 4, 30));
        QCOMPARE(editor.returnByDateCtl->text(), ZRCalendarPopup::dateText(QDate(2024, 4, 30)));
        // Picking a day must write to the field whose button opened the calendar; the loan date
        // has to stay as it was.
        QCOMPARE(editor.dateCtl->text(), ZRCalendarPopup::dateText(QDate(2024, 2, 1)));
    }

    void loanSavesEveryField_data()
    {
        QTest::addColumn<bool>("returnBy");
        QTest::addColumn<bool>("returned");
        QTest::newRow("return-by off, out") << false << false;
        QTest::newRow("return-by on, back") << true << true;
    }

    // Saves the same loan once with both boxes off and once with both on, and checks every field
    // in the file, including those the form did not change.
    void loanSavesEveryField()
    {
        QFETCH(bool, returnBy);
        QFETCH(bool, returned);
        addContact("C-1", "Anna");
        EditLoanCtl &editor = openLoan(addLoan());
        editor.returnByCheck->setChecked(returnBy);
        // Filled in for both rows, also while the box is off and the field disabled, because the
        // date is stored in either case.
        editor.returnByDateCtl->setText(ZRCalendarPopup::dateText(QDate(2024, 4, 30)));
        editor.itemReturnedCtl->setChecked(returned);
        PostRecorder posted;
        save(editor);
        QCOMPARE(posted.names(), QStringList({ZRNotification::LoanCategorySave, ZRNotification::LoansUpdated}));
        // Compares the pointers, not the contents: listeners must get the very record the editor
        // holds, not a copy that would miss later changes.
        QCOMPARE(posted.object(ZRNotification::LoansUpdated).value<ZRM_LoanPtr>(), editor.objectRecord);
        const ZRM_ModelPtr file = f.reread();
        const ZRM_Loan &loan = *file->loans.first();
        QCOMPARE(loan.name, QStringLiteral("Anna"));
        QCOMPARE(loan.loanedToID, QStringLiteral("C-1"));
        QCOMPARE(loan.note, QStringLiteral("ladder too"));
        QCOMPARE(loan.loanDate, QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
        QCOMPARE(loan.returnDateSet, returnBy);
        // The day is kept whatever the box says; only returnDateSet tells whether it counts. Code
        // that reads returnDate has to look at that flag first.
        QCOMPARE(loan.returnDate.date(), QDate(2024, 4, 30));
        QCOMPARE(loan.returned, returned);
        QCOMPARE(loan.numItemsLoaned.toInt(), 1);
        // A loan is always for one item here, so the returned count is 1 once the item is back and
        // 0 until then.
        QCOMPARE(loan.numItemsReturned.toInt(), returned ? 1 : 0);
    }

    // Three refusals in a row on one loan, each in a fresh editor, then two saves that must go
    // through. After each refusal the record is compared with its first state, so no attempt may
    // leave a trace for the next.
    void loanRefusals()
    {
        addContact("C-1", "Anna");
        const ZRM_LoanPtr loan = addLoan();
        const ZRM_Loan before = *loan;
        EditLoanCtl &editor = openLoan(loan);
        // A cleared borrower.
        QTest::mouseClick(editor.deleteImageButton, Qt::LeftButton);
        // The clear button has to drop the ID together with the name; an ID left behind would keep
        // the loan tied to a borrower the form no longer shows.
        QVERIFY(editor.borrowerName().isEmpty() && editor.borrowerID.isNull());
        QTest::mouseClick(editor.saveButton, Qt::LeftButton);
        QCOMPARE(editor.errorLabel->text(), QStringLiteral("Loan record cannot be empty!"));
        // Clearing the borrower changed the form only. The record gets the new values when a save
        // is accepted, not while editing.
        QCOMPARE(*loan, before);
        // A return-by date in use that does not read.
        EditLoanCtl &second = openLoan(loan);
        second.returnByCheck->setChecked(true);
        second.returnByDateCtl->setText("someday");
        QTest::mouseClick(second.saveButton, Qt::LeftButton);
        QVERIFY(second.errorLabel->text().contains("is not a date"));
        QCOMPARE(*loan, before);
        // A return-by date in use before the loan date: due back before it went out.
        EditLoanCtl &third = openLoan(loan);
        third.returnByCheck->setChecked(true);
        // One day before the loan date of 1 February, the closest date that has to be refused.
        third.returnByDateCtl->setText(ZRCalendarPopup::dateText(QDate(2024, 1, 31)));
        QTest::mouseClick(third.saveButton, Qt::LeftButton);
        QVERIFY(third.errorLabel->isVisible());
        QCOMPARE(third.errorLabel->text(), QStringLiteral("The return-by date cannot be before the loan date."));
        QCOMPARE(*loan, before);
        // Checked before the first accepted save, as from there on the file exists.
        QVERIFY(!QFileInfo::exists(f.data->dataFilePath()));
        // The same day is fine, and so is any date while the box is off.
        third.returnByDateCtl->setText(ZRCalendarPopup::dateText(QDate(2024, 2, 1)));
        // The editor that was just refused can go on to save: a return on 1 February, the loan
        // date itself, is allowed.
        save(third);
        QVERIFY(third.errorLabel->isHidden());
        QCOMPARE(f.reread()->loans.first()->returnDate.date(), QDate(2024, 2, 1));
        EditLoanCtl &fourth = openLoan(loan);
        // The save before stored the return-by date as in use, so the box is switched off here to
        // make 31 January acceptable.
        fourth.returnByCheck->setChecked(false);
        fourth.returnByDateCtl->setText(ZRCalendarPopup::dateText(QDate(2024, 1, 31)));
        save(fourth);
        QVERIFY(fourth.errorLabel->isHidden());
        QVERIFY(!f.reread()->loans.first()->returnDateSet);
    }

    // A refusal puts the keyboard in the field at fault, and goes once that field is mended
    // (the borrower by picking one), not when another field changes.
    void aRefusalIsAtItsFieldUntilMended()
    {
        addContact("C-1", "Anna");
        EditLoanCtl &loan = openLoan(nullptr);
        QTest::mouseClick(loan.saveButton, Qt::LeftButton);
        QCOMPARE(loan.errorLabel->text(), QStringLiteral("Loan record cannot be empty!"));
        // Asks the window which of its widgets holds the focus. This also works while the window
        // is not the active one, as may happen during a test run.
        QCOMPARE(loan.focusWidget(), loan.nameButton);
        // A change in a field that is not at fault. setText() sends textChanged as typing does, so
        // the editor has every chance to clear the message wrongly here.
        loan.categoryDescCtl->setText("ladder");
        QVERIFY(loan.errorLabel->isVisible());
        QTest::mouseClick(loan.nameButton, Qt::LeftButton);
        GenericSelectionVC *picker = nullptr;
        KAVLO_TRY_VERIFY(picker = pickerOf(loan));
        picker->tableViewDidClickedRow(0);
        // The popover takes time to close, and the choice is in the form by the time it is gone.
        KAVLO_TRY_VERIFY(!loan.KWTSelectContactPopover());
        QVERIFY(loan.errorLabel->isHidden());

        // Another message is not taken away by a borrower picked.
        loan.returnByCheck->setChecked(true);
        loan.dateCtl->setText(ZRCalendarPopup::dateText(QDate(2024, 2, 1)));
        loan.returnByDateCtl->setText(ZRCalendarPopup::dateText(QDate(2024, 1, 31)));
        QTest::mouseClick(loan.saveButton, Qt::LeftButton);
        QCOMPARE(loan.errorLabel->text(), QStringLiteral("The return-by date cannot be before the loan date."));
        QCOMPARE(loan.focusWidget(), loan.returnByDateCtl);
        QTest::mouseClick(loan.nameButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(picker = pickerOf(loan));
        picker->tableViewDidClickedRow(0);
        KAVLO_TRY_VERIFY(!loan.KWTSelectContactPopover());
        // Picking a borrower mends only the message about a missing borrower. This one is about
        // the dates, so it has to stay.
        QVERIFY(loan.errorLabel->isVisible());
        loan.returnByDateCtl->setText(ZRCalendarPopup::dateText(QDate(2024, 2, 3)));
        // Gone as soon as the field changes, without another press of Save. 3 February lies after
        // the loan date of 1 February.
        QVERIFY(loan.errorLabel->isHidden());
        // Or the return-by box switched off: that date no longer counts.
        loan.returnByDateCtl->setText(ZRCalendarPopup::dateText(QDate(2024, 1, 31)));
        QTest::mouseClick(loan.saveButton, Qt::LeftButton);
        QVERIFY(loan.errorLabel->isVisible());
        loan.returnByCheck->setChecked(false);
        QVERIFY(loan.errorLabel->isHidden());

        const ZRM_JournalPtr entry = f.addJournal("J-1", "Old", 55.0);
        EditJournalCtl &journal = openJournal(entry);
        // The amount appears twice because it can fail in two ways: "twelve" cannot be read, while
        // 1,000,000,000,000,000 reads well but exceeds the 90e12 allowed.
        const std::pair<QLineEdit *, const char *> fields[] = {
            {journal.amountCtl, "twelve"}, {journal.amountCtl, "1,000,000,000,000,000"},
            {journal.dateCtl, "31.31.2024"}, {journal.categoryNameCtl, " "}};
        for (const auto &[field, typed] : fields) {
            // The good text is put back at the end of each round. That mends the field, which is
            // the check itself, and also leaves the form with a single fault in the next round, so
            // the focus can be tied to one field.
            const QString before = field->text();
            field->setText(QString::fromUtf8(typed));
            QTest::mouseClick(journal.saveButton, Qt::LeftButton);
            QVERIFY(journal.errorLabel->isVisible());
            QCOMPARE(journal.focusWidget(), field);
            field->setText(before);
            QVERIFY2(journal.errorLabel->isHidden(), typed);
        }
    }

    void borrowerPicker()
    {
        // Added in an order that differs from the alphabetical one, so that the list shown and the
        // data set can be told apart.
        addContact("C-1", "zoe");
        addContact("C-2", "Adam", QImage(QSize(10, 10), QImage::Format_RGB32));
        addContact("C-3", "bea");
        EditLoanCtl &editor = openLoan(nullptr);
        QCOMPARE(editor.titleLabel->text(), QStringLiteral("Add a new loan record"));
        QTest::mouseClick(editor.photoCtl, Qt::LeftButton);
        GenericSelectionVC *picker = nullptr;
        KAVLO_TRY_VERIFY(picker = pickerOf(editor));
        // Waits until the popover has fully opened, not just until it exists, because the next
        // click on the photo is meant to close it.
        KAVLO_TRY_VERIFY(editor.KWTSelectContactPopover()->isShown());
        QCOMPARE(kavlo::test::textsOf(picker->selectionRecords, &GenericSelectionRecord::name),
                 QStringList({"Adam", "bea", "zoe"}));
        QVERIFY(!picker->selectionRecords.first()->image.isNull());
        QCOMPARE(picker->selectionRecords.first()->subtitle, QStringLiteral("adam@example.org"));
        // The data set keeps its own order.
        QCOMPARE(f.model().contacts.first()->name, QStringLiteral("zoe"));
        // A second click closes it without a choice.
        QTest::mouseClick(editor.photoCtl, Qt::LeftButton);
        KAVLO_TRY_VERIFY(!editor.KWTSelectContactPopover());
        QVERIFY(editor.borrowerName().isEmpty());

        // Choosing a contact without a photo shows the placeholder and keeps name and ID.
        QTest::mouseClick(editor.nameButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(picker = pickerOf(editor));
        // Row 1 of the sorted list is bea, C-3; row 1 of the data set is Adam, C-2. The ID checked
        // below thus shows that the row is looked up in the sorted copy.
        picker->tableViewDidClickedRow(1);
        KAVLO_TRY_VERIFY(!editor.KWTSelectContactPopover());
        QCOMPARE(editor.borrowerName(), QStringLiteral("bea"));
        QCOMPARE(editor.borrowerID, QStringLiteral("C-3"));
        QCOMPARE(editor.photoCtl->avImage().isNull(), true);
        save(editor);
        QCOMPARE(f.reread()->loans.first()->loanedToID, QStringLiteral("C-3"));
    }

    void closingWhileThePhotoSpringsOpensNoPicker()
    {
        addContact("C-1", "Anna");
        EditLoanCtl &editor = openLoan(nullptr);
        // The picker follows the photo's spring, once it is back: closed meanwhile, no picker.
        QTest::mouseClick(editor.nameButton, Qt::LeftButton);
        // Hidden, not destroyed: the editor still exists when the spring ends, so it has to notice
        // by itself that it is no longer on screen.
        editor.hide();
        // Nothing can be polled for when the point is that nothing happens, so the test waits out
        // the animation and 200 ms more. Too short a wait would pass even if the picker came
        // later.
        QTest::qWait(ZRAnimation::durationMs(280) + 200);
        QVERIFY(!editor.KWTSelectContactPopover());
        // Open, it comes as ever.
        editor.show();
        QTest::mouseClick(editor.nameButton, Qt::LeftButton);
        KAVLO_TRY_VERIFY(editor.KWTSelectContactPopover() && editor.KWTSelectContactPopover()->isShown());
    }

    // In a button's text Qt takes a single ampersand as the mark of a shortcut key and does not
    // draw it, so a name must be escaped for display. The escaped form must not get into the
    // stored name.
    void borrowerNamesWithAmpersandsShowWhole()
    {
        // Stored on a loan, and picked from the contacts.
        addContact("C-1", "Tom & Jerry");
        addContact("C-2", "Smith &Sons");
        const ZRM_LoanPtr loan = addLoan();
        loan->name = "Tom & Jerry";
        EditLoanCtl &editor = openLoan(loan);
        QCOMPARE(kavlo::test::shownText(editor.nameButton), QStringLiteral("Tom & Jerry"));
        // No key of the name became a shortcut that would open the picker.
        QVERIFY(QKeySequence::mnemonic(editor.nameButton->text()).isEmpty());
        QTest::mouseClick(editor.nameButton, Qt::LeftButton);
        GenericSelectionVC *picker = nullptr;
        KAVLO_TRY_VERIFY(picker = pickerOf(editor));
        // The first row is "Smith &Sons", since the list is sorted by name, although Tom & Jerry
        // was added first.
        picker->tableViewDidClickedRow(0);
        KAVLO_TRY_VERIFY(!editor.KWTSelectContactPopover());
        QCOMPARE(kavlo::test::shownText(editor.nameButton), QStringLiteral("Smith &Sons"));
        // This name is the harder case: with its ampersand unescaped, the S after it would become
        // the shortcut Alt+S.
        QVERIFY(QKeySequence::mnemonic(editor.nameButton->text()).isEmpty());
        // The name saved is the contact's own.
        save(editor);
        // Guards against saving the button's text, which is escaped for display.
        QCOMPARE(f.reread()->loans.first()->name, QStringLiteral("Smith &Sons"));
    }

    // A borrower's name wider than the name button was cut off mid-letter at its edge, with
    // nothing to show that it went on.
    void aLongBorrowerNameEndsInAnEllipsis()
    {
        const QString name = QStringLiteral("Stadtbibliothek Musterstadt-Nord & Leihverkehr e.V.");
        addContact("C-1", name);
        const ZRM_LoanPtr loan = addLoan();
        loan->name = name;
        EditLoanCtl &editor = openLoan(loan);
        QPushButton *button = editor.nameButton;
        // The name is shortened to the width of the button, so the checks make sense only once the
        // layout has given it one.
        KAVLO_TRY_VERIFY(button->isVisible() && button->width() > 0);
        QStyleOptionButton option;
        option.initFrom(button);
        // Asks the style for the area inside the frame and padding, which is narrower than the
        // button. Measured against the full width, a text running into the frame would pass.
        const int room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
        const QString shown = kavlo::test::shownText(button);
        QVERIFY2(button->fontMetrics().horizontalAdvance(shown) <= room,
                 qPrintable(QStringLiteral("\"%1\" in %2 px").arg(shown).arg(room)));
        QVERIFY(shown.endsWith(QChar(0x2026)));
        // Without its last character, the ellipsis, the shown text must be the plain beginning of
        // the name. That also catches a cut through an escaped ampersand, which would leave a
        // stray one.
        QVERIFY(name.startsWith(shown.chopped(1)));
        // The tooltip is the one place in the form where the whole name can still be read.
        QCOMPARE(button->toolTip(), name);
        // Saving keeps the name whole.
        save(editor);
        QCOMPARE(f.reread()->loans.first()->name, name);

        // A name that fits shows whole, and the tooltip says what the button does.
        loan->name = "Anna";
        // Opens a new editor on the changed loan, which destroys the first one; editor and button
        // must not be used below.
        EditLoanCtl &again = openLoan(loan);
        QCOMPARE(kavlo::test::shownText(again.nameButton), QStringLiteral("Anna"));
        // The full name is in the tooltip only while it is cut off. Once it fits, the tooltip has
        // to return to its usual text.
        QCOMPARE(again.nameButton->toolTip(), QStringLiteral("Select the borrower"));
    }
};

KAVLO_TEST_MAIN(EditJournalAndLoanTest)
#include "tst_EditJournalAndLoan.moc"
