#pragma once
// What an editor changed in the data set and could not save yet. An editor writes its record in
// memory before it saves. When the save fails, the editor stays open with the change in memory,
// so that Save can try again with the same record. Giving up then (Cancel, or any other closing
// of the editor) takes the change back: a record the editor made leaves its list again (an absent
// list is absent again), an edited one gets back the values it had when it was last saved (or
// when the editor opened), and the screens hear the editor's save notifications so that they show
// the store as it is. A change taken back is never written by a later save of anything else; and
// when another save (a reorder, another screen's) wrote it to the data file while the editor was
// still open, the data set is written again once the change is taken back.
//
// The editor holds one as a member, makes its changes through recordForSave (or keep), saves
// through save, and hands its Cancel and its hideEvent to cancel and editorHidden.

#include "Model/ZRData.h"

#include <QMutexLocker>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QHideEvent;
class QWidget;

class ZRUnsavedChange
{
public:
    ZRUnsavedChange(QWidget *editor, ZRData &store);
    ZRUnsavedChange(const ZRUnsavedChange &) = delete;
    ZRUnsavedChange &operator=(const ZRUnsavedChange &) = delete;

    // Keeps how to take one change back. Every change since the last successful save is kept,
    // and they are taken back last first: together they lead back to what the data file holds.
    void keep(std::function<void()> undo);

    // The record a save writes into, with how to take the change back kept: `record` itself,
    // whose values are given back (by `restore` when the editor writes only some of them); or,
    // when there is none, a new one made by `insert` (under `lock` when its list has one), which
    // leaves its list again (an absent list is absent again) and `record`.
    template<class R, class Insert>
    R &recordForSave(std::shared_ptr<R> &record, ZRRecordList<R> ZRM_Model::*list, Insert insert,
                     void (*restore)(R &record, const R &kept) = nullptr, QRecursiveMutex *lock = nullptr)
    {
        if (record) {
            keep([record, kept = *record, restore] {
                if (restore)
                    restore(*record, kept);
                else
                    *record = kept;
            });
            return *record;
        }
        QMutexLocker locker(lock);
        const bool listWasAbsent = !m_store.appData || ((*m_store.appData).*list).isNull();
        record = insert();
        // The undo may run after the editor went (a save that fails after it closed): the
        // editor's own pointer is reset only while the editor is there.
        keep([store = &m_store, editor = m_editor, slot = &record, inserted = record, list, listWasAbsent, lock] {
            QMutexLocker undoLocker(lock);
            if (store->appData) {
                ZRRecordList<R> &records = (*store->appData).*list;
                records.removeAll(inserted);
                if (listWasAbsent && records.isEmpty())
                    records.setNull();
            }
            if (editor)
                slot->reset();
        });
        return *record;
    }

    // Saves the data set behind "Saving ..." over the editor. A failure goes to `failed` while
    // the editor is there, and the change stays kept. A success runs `whenSaved`, forgets the
    // change, runs `saved` while the editor is there, and then `announce` (`whenSaved` and
    // `announce` run also when the editor went before the save ended). Giving up after a failed
    // save runs `announce` again once the change is taken back. Giving up while the save runs
    // waits for its outcome: a success keeps the change, a failure takes it back.
    void save(std::function<void()> announce, std::function<void(const QString &)> failed,
              std::function<void()> saved = nullptr, std::function<void()> whenSaved = nullptr);

    // Cancel: takes the unsaved change back, if there is one, closes the editor with `close`, and
    // then tells the screens (last: they may drop the editor on hearing it).
    void cancel(const std::function<void()> &close);
    // From the editor's hideEvent: closed other than by Cancel is the same as Cancel. A window
    // hidden by the system (minimised) or put away by the lock is not a closed editor.
    void editorHidden(const QHideEvent *event);

private:
    // Shared with a running save, which may end after the editor went.
    struct State
    {
        std::vector<std::function<void()>> undo;
        // The number of the first copy of the data set a save took after the change began: a
        // written copy from then on holds it (see ZRData::lastWrittenGeneration).
        quint64 changedFrom = 0;
        std::function<void()> announce;
        bool saving = false;
        bool giveUpAfterSave = false;
    };

    // Takes the unsaved change back, if there is one, and writes the data set again when a save
    // wrote the change meanwhile; returns what then tells the screens. While a save runs, only
    // notes that the change is given up.
    static std::function<void()> takeBack(State &state, ZRData &store);

    QPointer<QWidget> m_editor;
    ZRData &m_store;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
