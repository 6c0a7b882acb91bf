#include "Views/ZRUnsavedChange.h"

#include "Views/KWTPopover.h"
#include "Views/ZRSaveFeedback.h"

#include <QHideEvent>
#include <QWidget>

#include <utility>

ZRUnsavedChange::ZRUnsavedChange(QWidget *editor, ZRData &store) : m_editor(editor), m_store(store) {}

void ZRUnsavedChange::keep(std::function<void()> undo)
{
    if (m_state->undo.empty())
        m_state->changedFrom = m_store.nextGeneration();
    m_state->undo.push_back(std::move(undo));
}

void ZRUnsavedChange::save(std::function<void()> announce, std::function<void(const QString &)> failed,
                           std::function<void()> saved, std::function<void()> whenSaved)
{
    m_state->announce = announce;
    m_state->saving = true;
    QPointer<QWidget> editor(m_editor);
    zrsave::saveBehindOverlay(
        m_editor, m_store,
        [editor, state = m_state, store = &m_store, announce, failed, saved,
         whenSaved](const std::optional<QString> &failure) {
            state->saving = false;
            if (failure) {
                // Given up while the save ran: the change goes now that it was not written.
                if (std::exchange(state->giveUpAfterSave, false)) {
                    if (const std::function<void()> retell = takeBack(*state, *store))
                        retell();
                } else if (editor && failed) {
                    failed(*failure);
                }
                return;
            }
            state->giveUpAfterSave = false;
            state->undo.clear();
            if (whenSaved)
                whenSaved();
            if (editor && saved)
                saved();
            if (announce)
                announce();
        });
}

std::function<void()> ZRUnsavedChange::takeBack(State &state, ZRData &store)
{
    if (state.saving) {
        state.giveUpAfterSave = !state.undo.empty();
        return nullptr;
    }
    if (state.undo.empty())
        return nullptr;
    const std::vector<std::function<void()>> undo = std::exchange(state.undo, {});
    for (auto step = undo.rbegin(); step != undo.rend(); ++step)
        (*step)();
    // Another save wrote the change while the editor stayed open: the file must lose it too. The
    // editor is going, so a failure is only logged; the next save writes the data set anyway.
    if (store.lastWrittenGeneration() >= state.changedFrom)
        zrsave::saveBehindOverlay(nullptr, store, nullptr);
    return state.announce;
}

void ZRUnsavedChange::cancel(const std::function<void()> &close)
{
    const std::function<void()> announce = takeBack(*m_state, m_store);
    if (close)
        close();
    if (announce)
        announce();
}

void ZRUnsavedChange::editorHidden(const QHideEvent *event)
{
    // Put away by the lock, the editor is still open and comes back as it was.
    if (event->spontaneous() || KWTPopover::isContentPutAway(m_editor))
        return;
    if (const std::function<void()> announce = takeBack(*m_state, m_store))
        announce();
}
