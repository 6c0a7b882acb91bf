#include "Views/ZRUnsavedChange.h"

#include "Views/ZRSaveFeedback.h"

#include <QHideEvent>
#include <QWidget>

ZRUnsavedChange::ZRUnsavedChange(QWidget *editor, ZRData &store) : m_editor(editor), m_store(store) {}

void ZRUnsavedChange::keep(std::function<void()> undo)
{
    m_undo.push_back(std::move(undo));
}

void ZRUnsavedChange::save(std::function<void()> announce, std::function<void(const QString &)> failed,
                           std::function<void()> saved, std::function<void()> whenSaved)
{
    m_announce = announce;
    // This object lives as long as its editor: it is reached only while the editor is there.
    QPointer<QWidget> editor(m_editor);
    ZRUnsavedChange *self = this;
    zrsave::saveBehindOverlay(
        m_editor, m_store,
        [editor, self, announce, failed, saved, whenSaved](const std::optional<QString> &failure) {
            if (failure) {
                if (editor && failed)
                    failed(*failure);
                return;
            }
            if (whenSaved)
                whenSaved();
            if (editor) {
                self->m_undo.clear();
                if (saved)
                    saved();
            }
            if (announce)
                announce();
        });
}

std::function<void()> ZRUnsavedChange::takeBack()
{
    if (m_undo.empty())
        return nullptr;
    const std::vector<std::function<void()>> undo = std::exchange(m_undo, {});
    for (auto step = undo.rbegin(); step != undo.rend(); ++step)
        (*step)();
    return m_announce;
}

void ZRUnsavedChange::cancel(const std::function<void()> &close)
{
    const std::function<void()> announce = takeBack();
    if (close)
        close();
    if (announce)
        announce();
}

void ZRUnsavedChange::editorHidden(const QHideEvent *event)
{
    if (event->spontaneous())
        return;
    if (const std::function<void()> announce = takeBack())
        announce();
}
