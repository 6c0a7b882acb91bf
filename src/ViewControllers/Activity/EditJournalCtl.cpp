/*
 * Builds the journal form, shows an entry in it and writes the checked input back. The amount is
 * held as a pair, the exact stored value and the text shown for it: setValues sets both,
 * saveButtonClick compares the field with the text to tell an untouched amount from a typed one,
 * and didSave renews the pair after a successful save. The name, day and amount are read before
 * the record is made or changed, so a refused input leaves the data set as it was.
 */
#include "ViewControllers/Activity/EditJournalCtl.h"

#include "Model/ZRClock.h"
#include "Model/ZRCurrencyFormatter.h"
#include "Model/ZRData.h"
#include "Model/ZRDateUtilities.h"
#include "Model/ZRLenientNumbers.h"
#include "Model/ZRMoney.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRNotificationNames.h"
#include "Model/ZRText.h"
#include "ViewControllers/Activity/ZRActivityForm.h"
#include "Views/ZRCalendarPopup.h"
#include "Views/ZRFormWidgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

EditJournalCtl::EditJournalCtl(ZRData &store, QWidget *parent)
    : ZRActivityEditor(store, QStringLiteral("EditJournalCtl"), 380, parent)
{
    categoryNameCtl = zrFormField(QStringLiteral("categoryNameCtl"), this, zrText("Entry"));
    categoryDescCtl = zrFormField(QStringLiteral("categoryDescCtl"), this, zrText("Description"));
    dateCtl = zrFormField(QStringLiteral("dateCtl"), this, ZRCalendarPopup::dateFormat());
    // Made in the order Tab takes: the calendar button beside its date, then the amount.
    dateEditButton = zractivityform::makeCalendarButton(this, "dateEditButton");
    amountCtl = zrFormField(QStringLiteral("amountCtl"), this, toCurrencyString(0));
    amountCtl->setAlignment(Qt::AlignRight);
    auto *grid = zractivityform::makeGrid();
    zrAddFormRow(grid, 0, 0, zrText("Name:"), categoryNameCtl, 2);
    zrAddFormRow(grid, 1, 0, zrText("Description:"), categoryDescCtl, 2);
    zrAddFormRow(grid, 2, 0, zrText("Date:"), dateCtl);
    grid->addWidget(dateEditButton, 2, 2);
    zrAddFormRow(grid, 3, 0, zrText("Amount:"), amountCtl);

    finishForm(grid);

    adjustSize();
}

QString EditJournalCtl::toCurrencyString(double amount, const QString &format)
{
    // A null format selects parentheses for negatives, so -12.5 is shown as 12.5 in parentheses
    // with the currency sign.
    const ZRCurrencyFormatter formatter(2, format.isNull() ? ZRCurrencyFormatter::parenthesesNegativeFormat : format);
    return formatter.stringFromNumber(amount);
}

void EditJournalCtl::setValues()
{
    const QDate today = ZRClock::today();
    if (objectRecord) {
        titleLabel->setText(zrText("Edit journal entry"));
        categoryNameCtl->setText(objectRecord->name);
        categoryDescCtl->setText(objectRecord->desc);
        dateCtl->setText(ZRCalendarPopup::dateText(objectRecord->date.isValid() ? objectRecord->date.date() : today));
        // An entry without an amount is treated as zero, in the form as well as in a later save.
        m_storedAmount = objectRecord->amount.isNull() ? ZRNumber(0) : objectRecord->amount;
    } else {
        titleLabel->setText(zrText("Add a new journal entry"));
        categoryNameCtl->clear();
        categoryDescCtl->clear();
        dateCtl->setText(ZRCalendarPopup::dateText(today));
        m_storedAmount = ZRNumber(0);
    }
    // Must be the very text put into the field, because Save compares the two letter by letter. A
    // stored 12.345 is shown shortened, yet an untouched field writes 12.345 back.
    m_shownAmount = toCurrencyString(m_storedAmount.toDouble());
    amountCtl->setText(m_shownAmount);
    showTextsFromTheirStart();
}

void EditJournalCtl::saveButtonClick()
{
    const QString name = categoryNameCtl->text();
    if (!beginSave(name, zrText("Journal entry cannot be empty!"), categoryNameCtl))
        return;
    const std::optional<QDate> day = readDay(dateCtl);
    if (!day)
        return;
    // The amount left as shown keeps its stored value: the form shows at most two fraction digits.
    const QString amountText = amountCtl->text();
    // Stays empty only when a typed text cannot be parsed. The untouched text is tested first, so
    // it never goes through the parser; a field left blank means zero.
    std::optional<ZRNumber> amount;
    if (amountText == m_shownAmount)
        amount = m_storedAmount;
    else if (amountText.trimmed().isEmpty())
        amount = ZRNumber(0);
    else if (const auto read = zrnumbers::parseMoney(amountText, QLocale()))
        amount = ZRNumber(*read);
    if (!amount) {
        refuse(amountCtl, zrText("\"%1\" cannot be read as an amount of money: type it as %2.")
                              .arg(amountText.trimmed(), toCurrencyString(1234.5)));
        return;
    }
    // An amount left as shown keeps what the data file held; a typed one must be held as typed.
    if (amountText != m_shownAmount && !zrmoney::isTypeableAmount(amount->toDouble())) {
        // Only typed amounts get here: a stored amount beyond the limit can still be saved while
        // its text is left alone.
        refuse(amountCtl, zrText("\"%1\" is too large an amount to be stored: type at most %2.")
                              .arg(amountText.trimmed(), toCurrencyString(zrmoney::kLargestTypedAmount)));
        return;
    }

    if (!stillInDataSet(objectRecord, &ZRM_Model::journal,
                        zrText("This journal entry has been deleted; the changes cannot be saved."),
                        zrText("The item of this journal entry has been deleted; the entry cannot be saved.")))
        return;
    // The day typed, at the time of day the entry had (midnight for a new one).
    const QTime time = objectRecord && objectRecord->date.isValid() ? objectRecord->date.time() : QTime(0, 0);
    const QString desc = categoryDescCtl->text();
    // A new entry starts with the present moment and a zero amount as placeholders; the lines
    // below overwrite both, for new and existing entries alike.
    ZRM_Journal &entry = recordForSave(objectRecord, &ZRM_Model::journal, [&] {
        return m_store.insertNewJournal(name, desc, ZRClock::now(), inventoryItemID, ZRNumber(0));
    });
    entry.name = name;
    entry.desc = desc;
    // An entry of 3 March 14:20 moved to 5 March becomes 5 March 14:20.
    entry.date = zrdate::localDateTime(*day, time);
    entry.amount = *amount;

    // Kept apart from m_storedAmount until the save succeeds, so that a failed save does not make
    // the unsaved amount pass for the stored one.
    m_savingAmount = *amount;
    saveChanges([] { ZRNotificationCenter::postNotification(ZRNotification::JournalCategorySave); });
}

void EditJournalCtl::didSave()
{
    // Text and value are renewed together: a typed 5 is now shown as currency, and a further save
    // that leaves it alone counts it as untouched.
    m_storedAmount = m_savingAmount;
    m_shownAmount = toCurrencyString(m_storedAmount.toDouble());
    amountCtl->setText(m_shownAmount);
}
