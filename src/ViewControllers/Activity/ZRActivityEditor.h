#pragma once
// What the event, journal entry and loan editors share: the item they work for, the form's
// column with its title and footer, the calendar popover, the save behind "Saving ..." and
// Cancel.
//
// A failed save leaves the popover open with the record changed in memory (a new one already in
// its list), so that Save can try again with the same record. Cancel, or any other closing of the
// popover (a second press on the command that opened it), then takes the change back:
// a record this editor made and never saved leaves its list, an edited one gets back the values
// it had when it was last saved (or when the editor opened), and the screens hear the kind's save
// notifications so that they show the store as it is. A cancelled change is never written by a
// later save of anything else.

#include "Model/ZRData.h"
#include "Model/ZRStoreMatching.h"
#include "Views/ZRCalendarPopup.h"
#include "Views/ZRUnsavedChange.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

class ZRActivityEditor : public QWidget
{
    Q_OBJECT

public:
    // --- Inputs -------------------------------------------------------------------------------

    QString inventoryItemID; // the item a new record belongs to
    void setInventoryItemID(const QString &itemID) { inventoryItemID = itemID; }
    QString inventoryItemName;
    void setInventoryItemName(const QString &name) { inventoryItemName = name; }
    bool CanReorder = false; // kept for the openers that set it; nothing here depends on it
    void setCanReorder(bool canReorder) { CanReorder = canReorder; }

    // Whether a save of this editor succeeded.
    bool hasSaved() const { return m_hasSaved; }

    // --- Controls (object names as the members) --------------------------------------------------

    QLabel *titleLabel = nullptr;
    // The description (a loan's note), the date and its calendar button, made by each editor
    // where its form has them.
    QLineEdit *categoryDescCtl = nullptr;
    QLineEdit *dateCtl = nullptr;
    QToolButton *dateEditButton = nullptr;
    QLabel *errorLabel = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *cancelButton = nullptr;
    ZRCalendarPopup *calendarPopover() const { return m_calendar; }

public Q_SLOTS:
    virtual void saveButtonClick() = 0;
    // Opens the calendar on the date field's day; the day picked goes into the field.
    virtual void dateEditButtonHandler();
    // Closes the popover; after a failed save, first takes the unsaved change back.
    void cancelButtonClick();

protected:
    // The form's fixed width and its column with the title on top.
    ZRActivityEditor(ZRData &store, const QString &objectName, int width, QWidget *parent);

    QVBoxLayout *column() const { return m_column; }
    // Puts the grid of captions and fields in the column, the footer below it, and wires
    // Save, Cancel and the calendar button.
    void finishForm(QGridLayout *grid);
    void showError(const QString &text);
    // The end of setValues: a text longer than its field shows from its start, not scrolled to
    // its end.
    void showTextsFromTheirStart();
    // Shows `text` about `field` with the keyboard in it (see ZREditorFooter::refuse).
    QObject *refuse(QWidget *field, const QString &text);

    // The start of every save: the error label hidden, and `mainText` refused with
    // `emptyMessage` at `field` when it is only white space.
    bool beginSave(const QString &mainText, const QString &emptyMessage, QWidget *field);
    // Whether the message shown is that refusal: a field that is no line edit (the loan's
    // borrower) takes it away itself once filled.
    bool emptyRefusalShows() const;
    // The day `field` holds; none, with the error label saying how to type one (at the field),
    // when it does not read. Text that does not read is refused, never stored as no date.
    std::optional<QDate> readDay(QLineEdit *field);

    // Whether a save may write `record` (none: a new one for the item): the popover stays open
    // while the screen under it works, so the record, or its item, may have been deleted
    // meanwhile; a save would then write into a lost record or add one naming a deleted item.
    // Refused with `recordGone` or `itemGone` in the error label. A data set read anew (a
    // restore, a phone's sync) holds the record as a new object of the same ID: that one becomes
    // `record`.
    template<class R>
    bool stillInDataSet(std::shared_ptr<R> &record, ZRRecordList<R> ZRM_Model::*list, const QString &recordGone,
                        const QString &itemGone, QRecursiveMutex *lock = nullptr)
    {
        const bool itemThere = inventoryItemID.isEmpty() || m_store.getInventoryFromID(inventoryItemID);
        if (!record) {
            if (!itemThere)
                showError(itemGone);
            return itemThere;
        }
        std::shared_ptr<R> current;
        {
            QMutexLocker locker(lock);
            if (m_store.appData) {
                const ZRRecordList<R> &records = (*m_store.appData).*list;
                current = records.contains(record) ? record : zrstore::firstWhere(records, &R::ID, record->ID);
            }
        }
        if (!current) {
            showError(itemThere ? recordGone : itemGone);
            return false;
        }
        record = current;
        return true;
    }

    // The record a save writes into, with how to take the change back kept for Cancel (see
    // ZRUnsavedChange::recordForSave).
    template<class R, class Insert>
    R &recordForSave(std::shared_ptr<R> &record, ZRRecordList<R> ZRM_Model::*list, Insert insert,
                     void (*restore)(R &record, const R &kept) = nullptr, QRecursiveMutex *lock = nullptr)
    {
        return m_unsaved.recordForSave(record, list, insert, restore, lock);
    }
    // Keeps one more step of taking the change back (see ZRUnsavedChange::keep).
    void keepUndo(std::function<void()> undo) { m_unsaved.keep(std::move(undo)); }

    // Saves the data set behind "Saving ...". A failure shows in the error label and keeps the
    // undo. A success runs `whenSaved`, drops the undo, runs didSave() while the editor is there,
    // and then `announce` (the two closures also run when the editor went before the save
    // ended). Cancel after a failed save runs `announce` again once the change is taken back.
    void saveChanges(std::function<void()> announce, std::function<void()> whenSaved = nullptr);
    // What the editor keeps of a successful save.
    virtual void didSave() {}

    // Closed other than by Cancel: the same as Cancel.
    void hideEvent(QHideEvent *event) override;

    ZRData &m_store;
    QPointer<ZRCalendarPopup> m_calendar;

private:
    QVBoxLayout *m_column = nullptr;
    QPointer<QObject> m_emptyRefusal;
    bool m_hasSaved = false;
    ZRUnsavedChange m_unsaved;
};
