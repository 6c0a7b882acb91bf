/*
 * Carries the steps an activity form shares, from building it to saving or abandoning it. The
 * constructor makes the titled column, the derived editor fills in its own fields, and finishForm
 * adds the grid and footer and connects the buttons. Refusals and failed saves are shown in the
 * footer's error label, which is null until finishForm has run. Saving, Cancel and hiding all go
 * through m_unsaved, which keeps the steps for taking a change back.
 */
#include "ViewControllers/Activity/ZRActivityEditor.h"

#include "Model/ZRText.h"
#include "ViewControllers/Activity/ZRActivityForm.h"
#include "Views/KWTPopover.h"
#include "Views/ZREditorFooter.h"

#include <QGridLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

ZRActivityEditor::ZRActivityEditor(ZRData &store, const QString &objectName, int width, QWidget *parent)
    : QWidget(parent), m_store(store), m_unsaved(this, store)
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
    // The derived editor must create this button before calling finishForm: one made later stays
    // unconnected, and a form without one is skipped.
    if (dateEditButton)
        connect(dateEditButton, &QToolButton::clicked, this, &ZRActivityEditor::dateEditButtonHandler);
}

void ZRActivityEditor::dateEditButtonHandler()
{
    ZRCalendarPopup::openForField(m_calendar, this, dateCtl, dateEditButton);
}

void ZRActivityEditor::showTextsFromTheirStart()
{
    // Direct children only, so a line edit nested inside another widget keeps its cursor position.
    for (QLineEdit *field : findChildren<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly))
        field->setCursorPosition(0);
}

void ZRActivityEditor::showError(const QString &text)
{
    ZREditorFooter::showMessage(errorLabel, text);
}

QObject *ZRActivityEditor::refuse(QWidget *field, const QString &text)
{
    return ZREditorFooter::refuse(errorLabel, text, field);
}

bool ZRActivityEditor::beginSave(const QString &mainText, const QString &emptyMessage, QWidget *field)
{
    errorLabel->hide();
    if (!mainText.trimmed().isEmpty())
        return true;
    // Held through a QPointer, so emptyRefusalShows turns false by itself once this object is
    // destroyed, even if the label is still visible with another message.
    m_emptyRefusal = refuse(field, emptyMessage);
    return false;
}

bool ZRActivityEditor::emptyRefusalShows() const
{
    return m_emptyRefusal && !errorLabel->isHidden();
}

std::optional<QDate> ZRActivityEditor::readDay(QLineEdit *field)
{
    const QString text = field->text().trimmed();
    const std::optional<QDate> day = ZRCalendarPopup::readDate(text);
    if (!day)
        refuse(field, ZRCalendarPopup::notADateMessage(text));
    return day;
}

void ZRActivityEditor::saveChanges(std::function<void()> announce, std::function<void()> whenSaved)
{
    m_unsaved.save(
        std::move(announce), [this](const QString &failure) { showError(failure); },
        [this] {
            // Set before didSave, so an override that asks hasSaved() already gets true.
            m_hasSaved = true;
            didSave();
        },
        std::move(whenSaved));
}

void ZRActivityEditor::cancelButtonClick()
{
    m_unsaved.cancel([this] { KWTPopover::closePopoverShowing(this); });
}

void ZRActivityEditor::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_unsaved.editorHidden(event);
}
