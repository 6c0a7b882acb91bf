#pragma once
// What the event, journal entry and loan editors share: the item they work for, the form's
// column with its title and footer, the calendar popover, the save behind "Saving ..." and
// Cancel.
//
// A failed save leaves the popover open with the record changed in memory (a new one already in
// its list), so that Save can try again with the same record. Cancel then takes the change back:
// a record this editor made and never saved leaves its list, an edited one gets back the values
// it had when it was last saved (or when the editor opened), and the screens hear the kind's save
// notifications so that they show the store as it is. A cancelled change is never written by a
// later save of anything else.

#include "Model/ZRData.h"
#include "Views/ZRCalendarPopup.h"

#include <QMutexLocker>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QGridLayout;
class QLabel;
class QPushButton;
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
    QLabel *errorLabel = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *cancelButton = nullptr;
    ZRCalendarPopup *calendarPopover() const { return m_calendar; }

public Q_SLOTS:
    virtual void saveButtonClick() = 0;
    // Closes the popover; after a failed save, first takes the unsaved change back.
    void cancelButtonClick();

protected:
    // The form's fixed width and its column with the title on top.
    ZRActivityEditor(ZRData &store, const QString &objectName, int width, QWidget *parent);

    QVBoxLayout *column() const { return m_column; }
    // Puts the grid of captions and fields in the column, the footer below it, and wires
    // Save and Cancel.
    void finishForm(QGridLayout *grid);
    void showError(const QString &text);

    // Called before a save changes the store: how to take the change back. Only the first since
    // the last successful save is kept, as that one leads back to what the data file holds.
    void keepUndo(std::function<void()> undo);
    // The usual undo of an existing record: its values as they are now, given back.
    template<class R>
    void keepValuesOf(const std::shared_ptr<R> &record, void (*restore)(R &record, const R &kept))
    {
        if (record)
            keepUndo([record, kept = *record, restore] { restore(*record, kept); });
    }
    // The usual undo of a new record: out of its list again; a list the data set did not have
    // before is absent again; under `lock` when the list has one. Runs `then` after (for the
    // editor's own state).
    template<class R>
    void keepInsertOf(ZRRecordList<R> ZRM_Model::*list, bool listWasAbsent, const std::shared_ptr<R> &record,
                      std::function<void()> then, QRecursiveMutex *lock = nullptr)
    {
        keepUndo([this, list, listWasAbsent, record, then, lock] {
            if (m_store.appData) {
                QMutexLocker locker(lock);
                ZRRecordList<R> &records = (*m_store.appData).*list;
                records.removeAll(record);
                if (listWasAbsent && records.isEmpty())
                    records.setNull();
            }
            if (then)
                then();
        });
    }

    // Saves the data set behind "Saving ...". A failure shows in the error label and keeps the
    // undo. A success runs `whenSaved`, drops the undo, runs didSave() while the editor is there,
    // and then `announce` (the two closures also run when the editor went before the save
    // ended). Cancel after a failed save runs `announce` again once the change is taken back.
    void saveChanges(std::function<void()> announce, std::function<void()> whenSaved = nullptr);
    // What the editor keeps of a successful save.
    virtual void didSave() {}

    ZRData &m_store;
    QPointer<ZRCalendarPopup> m_calendar;

private:
    QVBoxLayout *m_column = nullptr;
    bool m_hasSaved = false;
    std::function<void()> m_undo;
    std::function<void()> m_announce;
};
