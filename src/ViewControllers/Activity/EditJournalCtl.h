#pragma once
// The journal entry editor: a dated note about an item with an amount of money. The opener makes
// a new editor for every opening, hands it the entry (none: a new one) and the item's ID, and
// calls setValues before its popover shows.
//
// Save checks the name, the date and the amount before anything changes (an amount is read as
// the item editor reads prices: with or without the currency sign, negatives in parentheses; an
// amount left as shown keeps the stored value exactly), writes the entry, saves behind
// "Saving ..." and posts "JournalCategorySave", or shows the failure in the error label. The
// opener closes the popover on that notification.

#include "Model/ZRM_ActivityRecords.h"
#include "ViewControllers/Activity/ZRActivityEditor.h"

class QLineEdit;

class EditJournalCtl : public ZRActivityEditor
{
    Q_OBJECT

public:
    explicit EditJournalCtl(ZRData &store, QWidget *parent = nullptr);

    ZRM_JournalPtr objectRecord; // none for a new entry until Save makes it
    void setObjectRecord(const ZRM_JournalPtr &entry) { objectRecord = entry; }
    // inventoryItemName is accepted for the openers; not shown.

    void setValues();

    // The amount as the form shows it: the local currency, at most two fraction digits,
    // negatives in `format` ("(¤00.0)" when none is given).
    static QString toCurrencyString(double amount, const QString &format = QString());

    QLineEdit *categoryNameCtl = nullptr;
    QLineEdit *amountCtl = nullptr;

public Q_SLOTS:
    void saveButtonClick() override;

private:
    void didSave() override;

    QString m_shownAmount;   // the amount's text as setValues showed it
    ZRNumber m_storedAmount; // and the value behind it
    ZRNumber m_savingAmount; // the amount the save under way writes
};
