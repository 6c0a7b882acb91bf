#pragma once
// The loan editor: to whom an item was lent (picked from the contacts, shown with the contact's
// photo), a note, the loan date, an optional return-by date and whether the item came back. The
// opener makes a new editor for every opening, hands it the loan (none: a new one) and the item's
// ID, and calls setValues before its popover shows.
//
// Save checks the borrower and the dates before anything changes, writes every field of the
// loan, saves behind "Saving ..." and posts "LoanCategorySave" and then "LoansUpdated" with the
// loan, or shows the failure in the error label. The opener closes the popover on
// "LoanCategorySave".
//
// The borrower picker lists the contacts by name, whatever the letter case, as a copy: the data
// set's contact list keeps its order.

#include "Model/ZRM_ActivityRecords.h"
#include "Model/ZRM_OrganiserRecords.h"
#include "ViewControllers/Activity/ZRActivityEditor.h"

#include <QVariant>

class DXAvatarImageView;
class KWTPopover;
class QCheckBox;
class QLineEdit;
class QToolButton;

class EditLoanCtl : public ZRActivityEditor
{
    Q_OBJECT

public:
    explicit EditLoanCtl(ZRData &store, QWidget *parent = nullptr);
    ~EditLoanCtl() override;

    ZRM_LoanPtr objectRecord; // none for a new loan until Save makes it
    void setObjectRecord(const ZRM_LoanPtr &loan) { objectRecord = loan; }
    // inventoryItemName is accepted for the openers; not used.
    QString borrowerID;        // the chosen contact's ID
    // The borrower's name as picked or as stored; the name button shows it (or, while empty, an
    // invitation to choose one).
    QString borrowerName() const { return m_borrowerName; }

    void setValues();

    // The contacts as the picker lists them: by name, ignoring letter case (a copy).
    static QList<ZRM_ContactPtr> contactsByName(const ZRData &store);

    QPushButton *nameButton = nullptr; // shows the borrower's name; a click opens the picker
    DXAvatarImageView *photoCtl = nullptr;
    QToolButton *deleteImageButton = nullptr; // clears the borrower
    QCheckBox *returnByCheck = nullptr;
    QLineEdit *returnByDateCtl = nullptr;
    QToolButton *returnDateCalendarIcon = nullptr;
    QCheckBox *itemReturnedCtl = nullptr;

    KWTPopover *KWTSelectContactPopover() const { return m_selectContactPopover; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

public Q_SLOTS:
    void saveButtonClick() override;
    void dateEditButtonHandler() override;
    void returnDateEditButtonHandler();
    void returnByCheckChanged();
    void nameButtonClick();
    void imageClick();
    // Shows the borrower picker beside `sender`, or closes the one shown.
    void selectBorrower(QWidget *sender);
    void deleteImageClick();

private:
    void showBorrowerPhoto(const QImage &photo);
    void setBorrowerName(const QString &name);
    void showBorrowerName();
    void showCalendar(const QString &tag, QWidget *anchor);
    void genericSelectSelected(const QVariant &object);
    void genericSelectClosed(const QVariant &object);
    void dropPicker();

    QString m_borrowerName;
    QPointer<KWTPopover> m_selectContactPopover;
};
