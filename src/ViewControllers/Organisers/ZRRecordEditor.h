#pragma once
// The small record editors of the organiser screens: a title, a name, a description (and for a
// location an address), an error label, Save and Cancel. One class serves the family; each member
// differs by its texts, its save notification and how it finds, makes and writes its record.
//
// The opener makes a new editor for every opening, hands it the record (none for a new one) and
// calls setValues before the popover shows. Save checks the name, writes the record in memory,
// saves behind "Saving ..." and then posts "dataReFetched" and the kind's save notification, or
// shows the failure in the error label. The editor never closes its popover after a save: the
// opener does, on the save notification. Cancel closes the popover; after a failed save, it (and
// any other closing) first takes the unsaved change back (see ZRUnsavedChange).

#include "Model/ZRData.h"
#include "Model/ZRM_OrganiserRecords.h"
#include "Model/ZROrganiserRows.h"
#include "Views/ZRUnsavedChange.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;

// What the organiser editors (the record editor and the contact editor) build and do alike.
namespace zrrecordeditor {

// The message for what the name check finds wrong with `typed`, if anything; `emptyMessage` and
// `takenMessage` are the kind's untranslated texts.
std::optional<QString> nameMessage(const QString &typed, const QString &original, bool nameTaken,
                                   const char *emptyMessage, const char *takenMessage);
// Saves the change `unsaved` keeps behind "Saving ..."; then posts "dataReFetched" and
// `saveNotification`, or shows the failure in `errorLabel` while the editor is there. Giving up
// after a failed save posts the two again once the change is taken back.
void saveAndPost(ZRUnsavedChange &unsaved, const QString &saveNotification, QLabel *errorLabel);

} // namespace zrrecordeditor

class ZRRecordEditor : public QWidget
{
    Q_OBJECT

public:
    QLabel *titleLabel = nullptr;
    QLineEdit *nameCtl = nullptr;
    QLineEdit *descCtl = nullptr;
    QLineEdit *addressCtl = nullptr; // locations only
    QLabel *errorLabel = nullptr;    // hidden except while it shows a message
    QPushButton *saveButton = nullptr;
    QPushButton *cancelButton = nullptr;

    // Fills the form from the record, or empties it for a new one.
    void setValues();

    // The name when the form was filled; null for a new record.
    QString originalName() const { return m_originalName; }

    static QString trimWhitespace(const QString &text) { return text.trimmed(); }

public Q_SLOTS:
    void saveButtonClick();
    void cancelButtonClick();

protected:
    struct Kind
    {
        const char *editTitle;
        const char *addTitle;
        const char *emptyMessage;
        const char *takenMessage;
        QString saveNotification;
        const char *nameFieldName; // object names, as the forms' outlets
        const char *descFieldName;
        const char *addressFieldName; // null: no address
    };

    ZRRecordEditor(ZRData &store, const Kind &kind, QWidget *parent);

    ZRData &m_store;
    ZRUnsavedChange m_unsaved;

    // Closed other than by Cancel: the same as Cancel.
    void hideEvent(QHideEvent *event) override;

    // For a member that puts controls of its own above the footer: they are made after it, so
    // Tab would reach Cancel and Save before them. Tab now goes from `lastAbove` to Cancel, Save.
    void footerLastInTabOrder(QWidget *lastAbove);

    // A record this editor made and then gave up leaves no item naming it: the item editor beside
    // it may have saved an item with it meanwhile. `forget` takes it out of one item, as the
    // record's delete does.
    void itemsForgetWhenTakenBack(std::function<void(QV_InventoryItem &item)> forget);

    // The member's record, through what sets the members apart.
    virtual bool hasRecord() const = 0;
    virtual QString recordName() const = 0;
    virtual QString recordDesc() const = 0;
    virtual QString recordAddress() const { return QString(); }
    virtual bool nameTaken(const QString &name) const = 0;
    // Writes the values into the record, made through the store (and kept as the editor's record)
    // when there is none, with how to take the change back kept in m_unsaved.
    virtual void writeRecord(const QString &name, const QString &desc, const QString &address) = 0;
    // Just before the form is filled from an existing record.
    virtual void willFill() {}

private:
    const Kind m_kind;
    QString m_originalName;
};

// The editor of a record of one list of the data set in an order of its own (rooms,
// collections): a name and a description. The store's name check and insert of the kind tell
// the members apart; with CanReorder a new record goes first, moving every other one down by one.
template<class Record>
class ZROrderedRecordEditor : public ZRRecordEditor
{
public:
    using RecordPtr = std::shared_ptr<Record>;

    RecordPtr objectRecord; // the record edited; none for a new one until Save makes it
    void setObjectRecord(const RecordPtr &record) { objectRecord = record; }
    bool CanReorder = false;
    void setCanReorder(bool canReorder) { CanReorder = canReorder; }

protected:
    struct StoreCalls
    {
        bool (ZRData::*haveWithName)(const QString &) const;
        RecordPtr (ZRData::*insertNew)(const QString &, const QString &);
        ZRRecordList<Record> ZRM_Model::*list;
    };

    ZROrderedRecordEditor(ZRData &store, const Kind &kind, const StoreCalls &calls, QWidget *parent)
        : ZRRecordEditor(store, kind, parent), m_calls(calls)
    {
    }

    bool hasRecord() const override { return objectRecord != nullptr; }
    QString recordName() const override { return objectRecord->name; }
    QString recordDesc() const override { return objectRecord->desc; }
    bool nameTaken(const QString &name) const override { return (m_store.*m_calls.haveWithName)(name); }
    void writeRecord(const QString &name, const QString &desc, const QString &) override
    {
        Record &record = m_unsaved.recordForSave(
            objectRecord, m_calls.list,
            [&] {
                RecordPtr made = (m_store.*m_calls.insertNew)(name, desc);
                if (CanReorder && m_store.appData) {
                    for (const RecordPtr &other : m_store.appData.get()->*m_calls.list)
                        if (zrorganiser::movesDownForANewFirst(other))
                            other->sortOrder += 1;
                    made->sortOrder = 0;
                    closeGapWhenTakenBack(made);
                }
                return made;
            },
            &restoreEditedFields);
        record.name = name;
        record.desc = desc;
    }

private:
    // Only what the editor writes is given back: the order may have changed since (a drag while
    // the editor stayed open after a failed save), and that change stands.
    static void restoreEditedFields(Record &record, const Record &kept)
    {
        record.name = kept.name;
        record.desc = kept.desc;
    }

    // When a new record is taken back, the records after it in the order move up by one: the
    // order the others had before it came, or the one the user has dragged them into since.
    // (Runs after the record has left its list.)
    void closeGapWhenTakenBack(const RecordPtr &made)
    {
        m_unsaved.keep([store = &m_store, list = m_calls.list, made] {
            if (!store->appData)
                return;
            for (const RecordPtr &other : store->appData.get()->*list)
                if (other && other != made && other->sortOrder > made->sortOrder)
                    other->sortOrder -= 1;
        });
    }

    const StoreCalls m_calls;
};

class EditRoomsCtl : public ZROrderedRecordEditor<ZRM_Rooms>
{
    Q_OBJECT

public:
    explicit EditRoomsCtl(ZRData &store, QWidget *parent = nullptr);
};

class EditCollection : public ZROrderedRecordEditor<ZRM_Collections>
{
    Q_OBJECT

public:
    explicit EditCollection(ZRData &store, QWidget *parent = nullptr);
};

class LocEditControl : public ZRRecordEditor
{
    Q_OBJECT

public:
    explicit LocEditControl(ZRData &store, QWidget *parent = nullptr);

    ZRMAssetLocationPtr locationRecord;
    void setLocationRecord(const ZRMAssetLocationPtr &location) { locationRecord = location; }

protected:
    bool hasRecord() const override { return locationRecord != nullptr; }
    QString recordName() const override { return locationRecord->name; }
    QString recordDesc() const override { return locationRecord->desc; }
    QString recordAddress() const override { return locationRecord->address; }
    bool nameTaken(const QString &name) const override;
    void writeRecord(const QString &name, const QString &desc, const QString &address) override;
    // A location stored without a description or an address is given empty ones.
    void willFill() override;
};
