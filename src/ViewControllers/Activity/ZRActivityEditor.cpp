#include "ViewControllers/Activity/ZRActivityEditor.h"

#include "ViewControllers/Activity/ZRActivityForm.h"
#include "Views/KWTPopover.h"
#include "Views/ZREditorFooter.h"
#include "Views/ZRSaveFeedback.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ZRActivityEditor::ZRActivityEditor(ZRData &store, const QString &objectName, int width, QWidget *parent)
    : QWidget(parent), m_store(store)
{
    setObjectName(objectName);
    const zractivityform::Column column = zractivityform::makeColumn(this, width);
    m_column = column.layout;
    titleLabel = column.title;
}

void ZRActivityEditor::finishForm(QGridLayout *grid)
{
    const ZREditorFooter footer = zractivityform::finish(this, m_column, grid);
    errorLabel = footer.errorLabel;
    cancelButton = footer.cancelButton;
    saveButton = footer.saveButton;
    connect(saveButton, &QPushButton::clicked, this, &ZRActivityEditor::saveButtonClick);
    connect(cancelButton, &QPushButton::clicked, this, &ZRActivityEditor::cancelButtonClick);
}

void ZRActivityEditor::showError(const QString &text)
{
    zractivityform::showError(errorLabel, text);
}

void ZRActivityEditor::keepUndo(std::function<void()> undo)
{
    if (!m_undo)
        m_undo = std::move(undo);
}

void ZRActivityEditor::saveChanges(std::function<void()> announce, std::function<void()> whenSaved)
{
    m_announce = announce;
    QPointer<ZRActivityEditor> self(this);
    zrsave::saveBehindOverlay(this, m_store, [self, announce, whenSaved](const std::optional<QString> &failure) {
        if (failure) {
            if (self)
                self->showError(*failure);
            return;
        }
        if (whenSaved)
            whenSaved();
        if (self) {
            self->m_undo = nullptr;
            self->m_hasSaved = true;
            self->didSave();
        }
        if (announce)
            announce();
    });
}

void ZRActivityEditor::cancelButtonClick()
{
    // Taken out first: the posts below may let the opener drop this editor.
    const std::function<void()> undo = std::exchange(m_undo, nullptr);
    const std::function<void()> announce = undo ? m_announce : nullptr;
    if (undo)
        undo();
    KWTPopover::closePopoverShowing(this);
    if (announce)
        announce();
}
