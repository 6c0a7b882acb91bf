#pragma once
// The contact editor: name, notes, phone, e-mail, postal address and photo, and beside them the
// address book — a vCard file the user opens — whose people can be searched and copied into the
// form (name, picture, home address, phones and e-mails). Nothing is saved before Save.
//
// The opener makes a new editor for every opening, hands it the record (none for a new contact)
// and calls setValues before the popover shows. Save checks the name, writes the contact in
// memory, saves behind "Saving ..." and then posts "dataReFetched" and "ContactsSave", or shows
// the failure in the error label. The opener closes the popover on "ContactsSave". After a failed
// save, Cancel or any other closing first takes the unsaved change back (see ZRUnsavedChange).

#include "Model/ZRM_OrganiserRecords.h"
#include "Model/ZRVCard.h"
#include "Views/ZRUnsavedChange.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

class DXAvatarImageView;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class ZRData;

class EditContact : public QWidget
{
    Q_OBJECT

public:
    explicit EditContact(ZRData &store, QWidget *parent = nullptr);

    ZRM_ContactPtr objectRecord; // none while adding, until Save makes it
    void setObjectRecord(const ZRM_ContactPtr &contact) { objectRecord = contact; }
    bool CanReorder = false; // only kept
    void setCanReorder(bool canReorder) { CanReorder = canReorder; }
    QString originalCategoryName; // the name when the form was filled; null while adding

    QLabel *titleLabel = nullptr;
    DXAvatarImageView *photoCtl = nullptr;
    QPushButton *deleteImageButton = nullptr;
    QLineEdit *categoryNameCtl = nullptr;
    QLineEdit *categoryDescCtl = nullptr;
    QLineEdit *phoneCtl = nullptr;
    QLineEdit *emailCtl = nullptr;
    QPlainTextEdit *addressCtl = nullptr;
    QLabel *errorLabel = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *cancelButton = nullptr;
    // The address book.
    QPushButton *openBookButton = nullptr;
    QLabel *bookLabel = nullptr;
    QLineEdit *searchField = nullptr;
    QListWidget *contactsTableView = nullptr;
    QPushButton *transferBtn = nullptr;

    void setValues();

    // Reads a vCard file as the address book and lists its people. A file that cannot be read or
    // is not a vCard file is told in the error label and changes nothing; returns whether it was read.
    bool loadAddressBook(const QString &path);
    // The people of the address book whose first or last name holds `text` (all for "").
    void getMatchingContacts(const QString &text);
    const QList<zrvcard::Person> &contactSearch() const { return m_contactSearch; }
    // Puts the chosen person into the form, in place of what it held.
    void transferContactInfo();
    void clearAll();

    // A picture file the user picked for the photo, read as a dropped one is: on a worker behind
    // "Reading ...", then made 100 × 100 and shown. A file that is no picture changes nothing and
    // is told in the error label. The last pick or drop counts.
    void takePhotoFile(const QString &path);
    // What a drop on the photo brought, once the photo read it: the picture the drag carried, else
    // the picture of the dropped file at `path` (null when the drop named none). Anything else
    // changes nothing and is told in the error label.
    void takeDroppedPhoto(const QString &path);

public Q_SLOTS:
    void saveButtonClick();
    void cancelButtonClick();
    void imageClick();
    void deleteImageClick();
    void openAddressBookClick();
    void searchAction(const QString &text);

protected:
    // Closed other than by Cancel: the same as Cancel.
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showError(const QString &text);
    void showPlaceholderPhoto();
    void showPhoto(const QImage &image);
    void takePhoto(const QImage &image);
    // Why the file at `path` gave no photo, in the error label.
    void tellNoPhotoIn(const QString &path);

    ZRData &m_store;
    ZRUnsavedChange m_unsaved;
    // The user picked, dropped, removed or copied a photo: only then is the stored one replaced.
    bool m_photoChanged = false;
    bool m_startInName = false; // set by setValues: the next showing puts the keyboard in the name
    QList<zrvcard::Person> m_addressBook;
    QList<zrvcard::Person> m_contactSearch;
};
