#include "ViewControllers/Activity/ZRActivityEditor.h"

#include "Model/ZRClock.h"
#include "Model/ZRText.h"
#include "ViewControllers/Activity/ZRActivityForm.h"
#include "Views/KWTPopover.h"
#include "Views/ZREditorFooter.h"
#include "Views/ZRSaveFeedback.h"

#include <QGridLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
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
    if (dateEditButton)
        connect(dateEditButton, &QToolButton::clicked, this, &ZRActivityEditor::dateEditButtonHandler);
}

void ZRActivityEditor::dateEditButtonHandler()
{
    ZRCalendarPopup::openForField(m_calendar, this, dateCtl, dateEditButton);
}

void ZRActivityEditor::showError(const QString &text)
{
    ZREditorFooter::showMessage(errorLabel, text);
}

bool ZRActivityEditor::beginSave(const QString &mainText, const QString &emptyMessage)
{
    errorLabel->hide();
    if (!mainText.trimmed().isEmpty())
        return true;
    showError(emptyMessage);
    return false;
}

std::optional<QDate> ZRActivityEditor::readDay(QLineEdit *field)
{
    const QString text = field->text().trimmed();
    const std::optional<QDate> day = ZRCalendarPopup::readDate(text);
    if (!day)
        showError(zrText("\"%1\" is not a date: type it as %2 or pick it in the calendar.")
                      .arg(text, ZRCalendarPopup::dateText(ZRClock::today())));
    return day;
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

std::function<void()> ZRActivityEditor::takeBackUnsavedChange()
{
    const std::function<void()> undo = std::exchange(m_undo, nullptr);
    if (!undo)
        return nullptr;
    undo();
    return m_announce;
}

void ZRActivityEditor::cancelButtonClick()
{
    // The screens are told last: they may drop this editor on hearing it.
    const std::function<void()> announce = takeBackUnsavedChange();
    KWTPopover::closePopoverShowing(this);
    if (announce)
        announce();
}

void ZRActivityEditor::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A window hidden by the system (minimised) is not a closed editor.
    if (event->spontaneous())
        return;
    if (const std::function<void()> announce = takeBackUnsavedChange())
        announce();
}
