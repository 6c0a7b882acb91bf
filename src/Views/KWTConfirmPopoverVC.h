#pragma once
// The small popovers that ask the user to confirm a deletion (or closing the image editor without
// saving, replacing the whole data set, loading the sample data) and the usage-data note. One class
// serves the whole family; each member differs only by a row of the kinds table in the .cpp: the
// notification its OK posts, its texts, its OK button's title and the name of its name field.
//
// A confirm popover deletes nothing and knows no record. The screen that opens it keeps the
// record as its pending record, writes its name into the name field and shows the popover. OK
// posts the kind's notification with no object and leaves the popover open; each observer acts
// only when it holds a pending record of its own, deletes it, and closes its popover. Cancel
// closes the popover through its own close steps, so the opener's close block runs and it can
// forget its pending record: a later OK elsewhere can then not delete it.
//
// The questions about the data set as a whole (delete all, restore, sample data) and the note
// close their popover on OK as well: nothing else is pending for them.

#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

class KWTPopover;
class QLabel;
class QPushButton;


enum class KWTConfirmKind {
    PackingList,
    InventoryItem,
    Journal,
    Event,
    Loan,
    Location,
    Tag,
    ValueRecord,
    ImageEditClose,
    Record,   // collections, rooms, contacts, events screens: texts and name from the opener
    File,     // a document's file
    Document, // a document
    DeleteAllData,
    RestoreAllData,
    SampleData,
    PrivacyNote, // what the usage-data switch means; OK only closes it
};

// What sets one member of the family apart.
struct KWTConfirmTraits
{
    KWTConfirmKind kind;
    const char *className;
    const QString *notificationName; // null: the opener's `notificationName`
    const char *title;            // null: the opener's `formTitle`
    const char *question;         // null: the opener's `formDescription`
    const char *nameFieldName;    // object name of the name field; null: the kind shows no name
    bool tracksConfirmed;         // keeps `confirmed` for its opener
    bool okNeedsNotificationName; // OK does nothing while no name is set
    const char *okTitle;          // null: "OK"
    bool okCloses;                // OK closes the popover after posting
};

class KWTConfirmPopoverVC : public QWidget
{
    Q_OBJECT

public:
    static const KWTConfirmTraits &traitsFor(KWTConfirmKind kind);
    // Names `name` in the question `popover` holds (for a kind with a name), now and each time it
    // shows.
    static void nameRecord(KWTPopover *popover, const QString &name);

    const KWTConfirmTraits &traits() const { return *m_traits; }

    // The title and explanation ("Confirm deleting selected collection" ...) and the name to
    // post, for the kinds that take them from the opener. Set them before the popover is first
    // shown: the texts are copied into the labels once, when the view is first loaded.
    QString formTitle;
    QString formDescription;
    QString notificationName;
    // True once OK was pressed since the last setPropertiesWithNotificationName (file, document).
    bool confirmed = false;

    // Prepares a showing of a file or document question: clears `confirmed`, sets the name to
    // post and shows `fileDisplayName` (empty when null). The URLs are not used.
    void setPropertiesWithNotificationName(const QString &name, const QString &fileDisplayName,
                                           const QList<QUrl> &urlList);

    QLabel *formTitleCtl;
    QLabel *formDescCtl;
    QLabel *itemNameCtl; // null for the kinds without a name
    QPushButton *okButton;
    QPushButton *cancelButton;

public Q_SLOTS:
    // Posts the kind's notification with no object; the popover stays open.
    void okButtonClick();
    // Closes the popover showing this question, running its close steps.
    void cancelButtonClick();

protected:
    explicit KWTConfirmPopoverVC(KWTConfirmKind kind, QWidget *parent = nullptr);
    bool event(QEvent *event) override;
    // Turns this question into another member of the family (texts, OK title, what OK posts).
    void setKind(KWTConfirmKind kind);

private:
    void viewDidLoad();
    void applyTexts();

    const KWTConfirmTraits *m_traits;
    bool m_loaded = false;
};

// The members, by the names their openers use.

class PackingAskDeleteControl : public KWTConfirmPopoverVC
{
public:
    explicit PackingAskDeleteControl(QWidget *parent = nullptr) : KWTConfirmPopoverVC(KWTConfirmKind::PackingList, parent) {}
};

class KWTAskDeleteCategoryViewController : public KWTConfirmPopoverVC
{
public:
    explicit KWTAskDeleteCategoryViewController(QWidget *parent = nullptr)
        : KWTConfirmPopoverVC(KWTConfirmKind::InventoryItem, parent) {}
};

class KWTAskDeleteJournalViewController : public KWTConfirmPopoverVC
{
public:
    explicit KWTAskDeleteJournalViewController(QWidget *parent = nullptr)
        : KWTConfirmPopoverVC(KWTConfirmKind::Journal, parent) {}
};

class KWTAskDeleteEventViewController : public KWTConfirmPopoverVC
{
public:
    explicit KWTAskDeleteEventViewController(QWidget *parent = nullptr)
        : KWTConfirmPopoverVC(KWTConfirmKind::Event, parent) {}
    QLabel *const itemName = itemNameCtl;
};

class KWTAskDeleteLoanVC : public KWTConfirmPopoverVC
{
public:
    explicit KWTAskDeleteLoanVC(QWidget *parent = nullptr) : KWTConfirmPopoverVC(KWTConfirmKind::Loan, parent) {}
};

class LocAskDeleteControl : public KWTConfirmPopoverVC
{
public:
    explicit LocAskDeleteControl(QWidget *parent = nullptr) : KWTConfirmPopoverVC(KWTConfirmKind::Location, parent) {}
};

class TagAskDeleteControl : public KWTConfirmPopoverVC
{
public:
    explicit TagAskDeleteControl(QWidget *parent = nullptr) : KWTConfirmPopoverVC(KWTConfirmKind::Tag, parent) {}
};

class AskDeleteContentViewController : public KWTConfirmPopoverVC
{
public:
    explicit AskDeleteContentViewController(QWidget *parent = nullptr)
        : KWTConfirmPopoverVC(KWTConfirmKind::ValueRecord, parent) {}
    QLabel *const itemsNameCtl = itemNameCtl;
};

class ImageEditAskClose : public KWTConfirmPopoverVC
{
public:
    explicit ImageEditAskClose(QWidget *parent = nullptr) : KWTConfirmPopoverVC(KWTConfirmKind::ImageEditClose, parent) {}
};

class KWTAskDeleteItemVC : public KWTConfirmPopoverVC
{
public:
    explicit KWTAskDeleteItemVC(QWidget *parent = nullptr) : KWTConfirmPopoverVC(KWTConfirmKind::Record, parent) {}
};

class KWTAskDeleteFileViewController : public KWTConfirmPopoverVC
{
public:
    explicit KWTAskDeleteFileViewController(QWidget *parent = nullptr)
        : KWTConfirmPopoverVC(KWTConfirmKind::File, parent) {}
};

class KWTAskDeleteDocumentViewController : public KWTConfirmPopoverVC
{
public:
    explicit KWTAskDeleteDocumentViewController(QWidget *parent = nullptr)
        : KWTConfirmPopoverVC(KWTConfirmKind::Document, parent) {}
};

// Asks before a delete-all, or, after changeWarningType(true), before a restore.
class AskDeleteAllData : public KWTConfirmPopoverVC
{
    Q_OBJECT

public:
    explicit AskDeleteAllData(QWidget *parent = nullptr) : KWTConfirmPopoverVC(KWTConfirmKind::DeleteAllData, parent) {}
    bool showRestoreWarning = false;
    // true: the restore question; false changes nothing.
    void changeWarningType(bool restore)
    {
        if (!restore)
            return;
        showRestoreWarning = true;
        setKind(KWTConfirmKind::RestoreAllData);
    }
};

class AskSampleData : public KWTConfirmPopoverVC
{
    Q_OBJECT

public:
    explicit AskSampleData(QWidget *parent = nullptr) : KWTConfirmPopoverVC(KWTConfirmKind::SampleData, parent) {}
};

class PrivacyPolicyVC : public KWTConfirmPopoverVC
{
    Q_OBJECT

public:
    explicit PrivacyPolicyVC(QWidget *parent = nullptr) : KWTConfirmPopoverVC(KWTConfirmKind::PrivacyNote, parent) {}
};
