#include "ViewControllers/Activity/EditJournalCtl.h"

#include "Model/ZRClock.h"
#include "Model/ZRCurrencyFormatter.h"
#include "Model/ZRData.h"
#include "Model/ZRLenientNumbers.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRNotificationNames.h"
#include "Model/ZRText.h"
#include "ViewControllers/Activity/ZRActivityForm.h"
#include "Views/ZRCalendarPopup.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

namespace {

// The fields the editor writes, given back when a change is cancelled.
void restoreEditedJournalFields(ZRM_Journal &entry, const ZRM_Journal &kept)
{
    entry.name = kept.name;
    entry.desc = kept.desc;
    entry.date = kept.date;
    entry.amount = kept.amount;
}

} // namespace

EditJournalCtl::EditJournalCtl(ZRData &store, QWidget *parent)
    : ZRActivityEditor(store, QStringLiteral("EditJournalCtl"), 380, parent)
{
    using zractivityform::makeCaption;
    using zractivityform::makeField;
    categoryNameCtl = makeField(this, "categoryNameCtl", zrText("Entry"));
    categoryDescCtl = makeField(this, "categoryDescCtl", zrText("Description"));
    dateCtl = makeField(this, "dateCtl", ZRCalendarPopup::dateFormat());
    amountCtl = makeField(this, "amountCtl", toCurrencyString(0));
    amountCtl->setAlignment(Qt::AlignRight);
    dateEditButton = zractivityform::makeCalendarButton(this, "dateEditButton");
    auto *grid = zractivityform::makeGrid();
    grid->addWidget(makeCaption(this, "Name:"), 0, 0);
    grid->addWidget(categoryNameCtl, 0, 1, 1, 2);
    grid->addWidget(makeCaption(this, "Description:"), 1, 0);
    grid->addWidget(categoryDescCtl, 1, 1, 1, 2);
    grid->addWidget(makeCaption(this, "Date:"), 2, 0);
    grid->addWidget(dateCtl, 2, 1);
    grid->addWidget(dateEditButton, 2, 2);
    grid->addWidget(makeCaption(this, "Amount:"), 3, 0);
    grid->addWidget(amountCtl, 3, 1);

    finishForm(grid);

    connect(dateEditButton, &QToolButton::clicked, this, &EditJournalCtl::dateEditButtonHandler);
    adjustSize();
}

QString EditJournalCtl::toCurrencyString(double amount, const QString &format)
{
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
        m_storedAmount = objectRecord->amount.isNull() ? ZRNumber(0) : objectRecord->amount;
    } else {
        titleLabel->setText(zrText("Add a new journal entry"));
        categoryNameCtl->clear();
        categoryDescCtl->clear();
        dateCtl->setText(ZRCalendarPopup::dateText(today));
        m_storedAmount = ZRNumber(0);
    }
    m_shownAmount = toCurrencyString(m_storedAmount.toDouble());
    amountCtl->setText(m_shownAmount);
}

void EditJournalCtl::saveButtonClick()
{
    errorLabel->hide();
    const QString name = categoryNameCtl->text();
    if (name.trimmed().isEmpty()) {
        showError(zrText("Journal entry cannot be empty!"));
        return;
    }
    const QString dateText = dateCtl->text().trimmed();
    const std::optional<QDate> day = ZRCalendarPopup::readDate(dateText);
    if (!day) {
        showError(zrText("\"%1\" is not a date: type it as %2 or pick it in the calendar.")
                                                  .arg(dateText, ZRCalendarPopup::dateText(ZRClock::today())));
        return;
    }
    // The amount left as shown keeps its stored value: the form shows at most two fraction digits.
    const QString amountText = amountCtl->text();
    std::optional<ZRNumber> amount;
    if (amountText == m_shownAmount)
        amount = m_storedAmount;
    else if (amountText.trimmed().isEmpty())
        amount = ZRNumber(0);
    else if (const auto read = zrnumbers::parseMoney(amountText, QLocale()))
        amount = ZRNumber(*read);
    if (!amount) {
        showError(zrText("\"%1\" cannot be read as an amount of money: type it as %2.")
                                                  .arg(amountText.trimmed(), toCurrencyString(1234.5)));
        return;
    }

    // The day typed, at the time of day the entry had (midnight for a new one).
    const QTime time = objectRecord && objectRecord->date.isValid() ? objectRecord->date.time() : QTime(0, 0);
    const QString desc = categoryDescCtl->text();
    if (!objectRecord) {
        const bool listWasAbsent = !m_store.appData || m_store.appData->journal.isNull();
        objectRecord = m_store.insertNewJournal(name, desc, ZRClock::now(), inventoryItemID, ZRNumber(0));
        keepInsertOf(&ZRM_Model::journal, listWasAbsent, objectRecord, [this] { objectRecord.reset(); });
    } else {
        keepValuesOf(objectRecord, &restoreEditedJournalFields);
    }
    objectRecord->name = name;
    objectRecord->desc = desc;
    objectRecord->date = QDateTime(*day, time);
    objectRecord->amount = *amount;

    m_savingAmount = *amount;
    saveChanges([] { ZRNotificationCenter::postNotification(ZRNotification::JournalCategorySave); });
}

void EditJournalCtl::didSave()
{
    m_storedAmount = m_savingAmount;
    m_shownAmount = toCurrencyString(m_storedAmount.toDouble());
    amountCtl->setText(m_shownAmount);
}

void EditJournalCtl::dateEditButtonHandler()
{
    ZRCalendarPopup::openForField(m_calendar, this, dateCtl, dateEditButton);
}
