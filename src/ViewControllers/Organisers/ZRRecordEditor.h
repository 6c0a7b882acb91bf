#pragma once
// The small record editors of the organiser screens: a title, a name, a description (and for a
// location an address), an error label, Save and Cancel. One class serves the family; each member
// differs by its texts, its save notification and how it finds, makes and writes its record.
//
// The opener makes a new editor for every opening, hands it the record (none for a new one) and
// calls setValues before the popover shows. Save checks the name, writes the record in memory,
// saves behind "Saving ..." and then posts "dataReFetched" and the kind's save notification, or
// shows the failure in the error label. The editor never closes its popover after a save: the
// opener does, on the save notification. Cancel closes the popover and changes nothing.

#include "Model/ZRM_OrganiserRecords.h"

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class ZRData;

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

    // The member's record, through what sets the members apart.
    virtual bool hasRecord() const = 0;
    virtual QString recordName() const = 0;
    virtual QString recordDesc() const = 0;
    virtual QString recordAddress() const { return QString(); }
    virtual bool nameTaken(const QString &name) const = 0;
    // Makes the record through the store and keeps it as the editor's record.
    virtual void insertRecord(const QString &name, const QString &desc, const QString &address) = 0;
    virtual void writeRecord(const QString &name, const QString &desc, const QString &address) = 0;
    // Just before the form is filled from an existing record.
    virtual void willFill() {}

private:
    void showError(const QString &text);

    const Kind m_kind;
    QString m_originalName;
};

class EditRoomsCtl : public ZRRecordEditor
{
    Q_OBJECT

public:
    explicit EditRoomsCtl(ZRData &store, QWidget *parent = nullptr);

    ZRM_RoomsPtr objectRecord; // the room edited; none for a new one until Save makes it
    void setObjectRecord(const ZRM_RoomsPtr &room) { objectRecord = room; }
    // Whether a new room goes first, moving every other room down by one.
    bool CanReorder = false;
    void setCanReorder(bool canReorder) { CanReorder = canReorder; }

protected:
    bool hasRecord() const override { return objectRecord != nullptr; }
    QString recordName() const override { return objectRecord->name; }
    QString recordDesc() const override { return objectRecord->desc; }
    bool nameTaken(const QString &name) const override;
    void insertRecord(const QString &name, const QString &desc, const QString &address) override;
    void writeRecord(const QString &name, const QString &desc, const QString &address) override;
};

class EditCollection : public ZRRecordEditor
{
    Q_OBJECT

public:
    explicit EditCollection(ZRData &store, QWidget *parent = nullptr);

    ZRM_CollectionsPtr objectRecord;
    void setObjectRecord(const ZRM_CollectionsPtr &collection) { objectRecord = collection; }
    bool CanReorder = false;
    void setCanReorder(bool canReorder) { CanReorder = canReorder; }

protected:
    bool hasRecord() const override { return objectRecord != nullptr; }
    QString recordName() const override { return objectRecord->name; }
    QString recordDesc() const override { return objectRecord->desc; }
    bool nameTaken(const QString &name) const override;
    void insertRecord(const QString &name, const QString &desc, const QString &address) override;
    void writeRecord(const QString &name, const QString &desc, const QString &address) override;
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
    void insertRecord(const QString &name, const QString &desc, const QString &address) override;
    void writeRecord(const QString &name, const QString &desc, const QString &address) override;
    // A location stored without a description or an address is given empty ones.
    void willFill() override;
};
