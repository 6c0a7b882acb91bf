#include "Views/ZRUnsavedChange.h"

#include "Views/ZRSaveFeedback.h"

#include <QHideEvent>
#include <QWidget>

#include <utility>

ZRUnsavedChange::ZRUnsavedChange(QWidget *editor, ZRData &store) : m_editor(editor), m_store(store) {}

void ZRUnsavedChange::keep(std::function<void()> undo)
{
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
        [editor, state = m_state, announce, failed, saved, whenSaved](const std::optional<QString> &failure) {
            state->saving = false;
            if (failure) {
                // Given up while the save ran: the change goes now that it was not written.
                if (std::exchange(state->giveUpAfterSave, false)) {
                    if (const std::function<void()> retell = takeBack(*state))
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

std::function<void()> ZRUnsavedChange::takeBack(State &state)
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
    return state.announce;
}

void ZRUnsavedChange::cancel(const std::function<void()> &close)
{
    const std::function<void()> announce = takeBack(*m_state);
    if (close)
        close();
    if (announce)
        announce();
}

void ZRUnsavedChange::editorHidden(const QHideEvent *event)
{
    if (event->spontaneous())
        return;
    if (const std::function<void()> announce = takeBack(*m_state))
        announce();
}
