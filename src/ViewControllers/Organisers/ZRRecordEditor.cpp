/*
 * Builds the form for a name, a description and sometimes an address, and carries it from filling
 * to saving. setValues fills the fields; Save checks the name, has the subclass write the record
 * in memory and then saves through m_unsaved, which also holds the steps that take the change
 * back. Cancel and hiding the editor both go through m_unsaved too. The subclasses supply texts,
 * field names and store calls; the location editor adds its own writing and clean-up of items.
 */
#include "ViewControllers/Organisers/ZRRecordEditor.h"

#include "Model/ZRData.h"
#include "Model/ZRNotificationCenter.h"
#include "Model/ZRNotificationNames.h"
#include "Model/ZROrganiserRows.h"
#include "Model/ZRStoreMatching.h"
#include "Model/ZRText.h"
#include "Views/KWTPopover.h"
#include "Views/ZREditorFooter.h"
#include "Views/ZRFormWidgets.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QHideEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zrrecordeditor {

// Gives nothing when the name is acceptable. The two messages arrive untranslated and only the one
// that applies is looked up by zrText.
std::optional<QString> nameMessage(const QString &typed, const QString &original, bool nameTaken,
                                   const char *emptyMessage, const char *takenMessage)
{
    const auto problem = zrorganiser::nameProblem(typed, original, nameTaken);
    if (!problem)
        return std::nullopt;
    return zrText(*problem == zrorganiser::NameProblem::Empty ? emptyMessage : takenMessage);
}

void saveAndPost(ZRUnsavedChange &unsaved, const QString &saveNotification, QLabel *errorLabel)
{
    // Both callbacks capture by value, since they may run after this function has returned and its
    // reference parameters are gone.
    unsaved.save(
        [saveNotification] {
            ZRNotificationCenter::postNotification(ZRNotification::dataReFetched);
            ZRNotificationCenter::postNotification(saveNotification);
        },
        [errorLabel](const QString &failure) { ZREditorFooter::showMessage(errorLabel, failure); });
}

} // namespace zrrecordeditor

ZRRecordEditor::ZRRecordEditor(ZRData &store, const Kind &kind, QWidget *parent)
    : QWidget(parent), m_store(store), m_unsaved(this, store), m_kind(kind)
{
    // The width is fixed first, so adjustSize at the end of the constructor settles only the
    // height, once every row is in the layout.
    setFixedWidth(340);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(16, 12, 16, 12);
    root->setSpacing(8);

    titleLabel = zrFormTitle(this);
    root->addWidget(titleLabel);

    nameCtl = zrFormField(QLatin1String(kind.nameFieldName), this, zrText("Name"));
    descCtl = zrFormField(QLatin1String(kind.descFieldName), this, zrText("Description"));
    root->addWidget(nameCtl);
    root->addWidget(descCtl);
    // Without an address field name addressCtl stays null, which is why each later use tests it.
    if (kind.addressFieldName) {
        addressCtl = zrFormField(QLatin1String(kind.addressFieldName), this, zrText("Address"));
        root->addWidget(addressCtl);
    }

    const auto footer = ZREditorFooter::make(this, 2); // two lines hold the longest save failure
    errorLabel = footer.errorLabel;
    cancelButton = footer.cancelButton;
    saveButton = footer.saveButton;
    footer.addBelow(root);

    connect(saveButton, &QPushButton::clicked, this, &ZRRecordEditor::saveButtonClick);
    connect(cancelButton, &QPushButton::clicked, this, &ZRRecordEditor::cancelButtonClick);
    adjustSize();
}

void ZRRecordEditor::setValues()
{
    if (hasRecord()) {
        // Runs before any field is read, because a subclass may change the record here, as the
        // location editor does with null texts. The record getters dereference the record, so they
        // are called only on this branch.
        willFill();
        titleLabel->setText(zrText(m_kind.editTitle));
        nameCtl->setText(recordName());
        descCtl->setText(recordDesc());
        if (addressCtl)
            addressCtl->setText(recordAddress());
        // A text longer than its field shows from its start, not scrolled to its end.
        for (QLineEdit *field : {nameCtl, descCtl, addressCtl})
            if (field)
                field->setCursorPosition(0);
        m_originalName = recordName();
    } else {
        titleLabel->setText(zrText(m_kind.addTitle));
        nameCtl->clear();
        descCtl->clear();
        if (addressCtl)
            addressCtl->clear();
        m_originalName = QString();
    }
    // Enabled again at each filling, for new and existing records alike.
    if (addressCtl)
        addressCtl->setEnabled(true);
}

void ZRRecordEditor::saveButtonClick()
{
    // Hides the message of an earlier attempt, so that it does not stay up beside a name that now
    // passes.
    errorLabel->hide();
    const QString name = nameCtl->text();
    const QString desc = descCtl->text();
    // Say "Hall" is renamed "Den" and the save fails: the record in memory is now "Den" while
    // m_originalName is still "Hall". Comparing with the record lets a second Save of "Den"
    // through instead of finding the name taken by itself.
    const QString address = addressCtl ? addressCtl->text() : QString();
    // The record's own name is no clash, also the one a failed save left in memory.
    const QString ownName = hasRecord() ? recordName() : m_originalName;
    if (const auto message = zrrecordeditor::nameMessage(name, ownName, nameTaken(name), m_kind.emptyMessage,
                                                         m_kind.takenMessage)) {
        // Refusing returns before writeRecord, so a bad name leaves the record and m_unsaved
        // untouched.
        ZREditorFooter::refuse(errorLabel, *message, nameCtl);
        return;
    }
    // The name is kept as typed, spaces included: only the checks look at it trimmed.
    writeRecord(name, desc, address);
    // Has to follow writeRecord, which puts the new values in memory and registers how to take
    // them back.
    zrrecordeditor::saveAndPost(m_unsaved, m_kind.saveNotification, errorLabel);
}

void ZRRecordEditor::cancelButtonClick()
{
    // Closing is passed as a callback, so m_unsaved decides when it happens and can take back a
    // failed change first.
    m_unsaved.cancel([this] { KWTPopover::closePopoverShowing(this); });
}

void ZRRecordEditor::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_unsaved.editorHidden(event);
}

void ZRRecordEditor::footerLastInTabOrder(QWidget *lastAbove)
{
    QWidget::setTabOrder(lastAbove, cancelButton);
    QWidget::setTabOrder(cancelButton, saveButton);
}

void ZRRecordEditor::itemsForgetWhenTakenBack(std::function<void(QV_InventoryItem &item)> forget)
{
    // The step runs later, so it captures the store's address and a copy of `forget` rather than
    // the editor. The data set is looked up when the step runs, as it may be gone by then.
    m_unsaved.keep([store = &m_store, forget] {
        if (!store->appData)
            return;
        for (const QV_InventoryItemPtr &item : std::as_const(store->appData->assetscat))
            if (item)
                forget(*item);
    });
}

// --- Rooms and collections ----------------------------------------------------------------------

EditRoomsCtl::EditRoomsCtl(ZRData &store, QWidget *parent)
    : ZROrderedRecordEditor(store,
                            {QT_TRANSLATE_NOOP("zrpromac", "Edit room"), QT_TRANSLATE_NOOP("zrpromac", "Add a new room"),
                             QT_TRANSLATE_NOOP("zrpromac", "A room cannot be empty!"),
                             QT_TRANSLATE_NOOP("zrpromac", "A room with the same name already exists!"),
                             ZRNotification::RoomsSave, "categoryNameCtl", "categoryDescCtl", nullptr},
                            {&ZRData::haveRoomWithName, &ZRData::insertNewRoom, &ZRM_Model::rooms}, parent)
{
    setObjectName(QStringLiteral("EditRoomsCtl"));
}

EditCollection::EditCollection(ZRData &store, QWidget *parent)
    : ZROrderedRecordEditor(store,
                            {QT_TRANSLATE_NOOP("zrpromac", "Edit collection"),
                             QT_TRANSLATE_NOOP("zrpromac", "Add a new collection"),
                             QT_TRANSLATE_NOOP("zrpromac", "A collection name cannot be empty!"),
                             QT_TRANSLATE_NOOP("zrpromac", "A collection with the same name already exists!"),
                             ZRNotification::CollectionsSave, "categoryNameCtl", "categoryDescCtl", nullptr},
                            {&ZRData::haveCollectionWithName, &ZRData::insertNewCollection, &ZRM_Model::collections},
                            parent)
{
    setObjectName(QStringLiteral("EditCollection"));
}

// --- Locations --------------------------------------------------------------------------------

LocEditControl::LocEditControl(ZRData &store, QWidget *parent)
    : ZRRecordEditor(store,
                     {QT_TRANSLATE_NOOP("zrpromac", "Edit location/partition"),
                      QT_TRANSLATE_NOOP("zrpromac", "Add a new location/partition"),
                      QT_TRANSLATE_NOOP("zrpromac", "A location/partition name cannot be empty!"),
                      QT_TRANSLATE_NOOP("zrpromac", "A location/partition with the same name already exists!"),
                      ZRNotification::LocRecordSave, "tagNameCtl", "tagDescCtl", "tagAddressCtl"},
                     parent)
{
    setObjectName(QStringLiteral("LocEditControl"));
}

bool LocEditControl::nameTaken(const QString &name) const
{
    return m_store.haveLocationWithName(name);
}

void LocEditControl::writeRecord(const QString &name, const QString &desc, const QString &address)
{
    // Read before recordForSave, which stores the new record in locationRecord. On a second Save
    // after a failure the record is already there, so the clean-up of items is not registered
    // twice.
    const bool made = !locationRecord;
    // Comes before the assignments below, so that the old values can be kept for taking the change
    // back. The lambda is for a new record only; an existing one is used as it is.
    ZRMAssetLocation &location = m_unsaved.recordForSave(locationRecord, &ZRM_Model::locationsArray, [&] {
        return m_store.insertNewLocation(name, desc, address);
    });
    // The ID is copied into the lambda because `location` is a reference local to this call.
    if (made)
        itemsForgetWhenTakenBack([id = location.ID](QV_InventoryItem &item) {
            // Only items that name this location are changed; the others keep theirs.
            if (zrstore::sameText(item.locationID, id))
                item.locationID = QString();
        });
    location.name = name;
    location.desc = desc;
    location.address = address;
}

void LocEditControl::willFill()
{
    // Null and empty look the same in a field but differ for isNull. This changes the record in
    // memory as soon as the form is filled, before any Save.
    if (locationRecord->desc.isNull())
        locationRecord->desc = QStringLiteral("");
    if (locationRecord->address.isNull())
        locationRecord->address = QStringLiteral("");
}
