/*
 * Builds the frame of an activity form in two steps: makeColumn starts the column with its title,
 * and finish appends the filled grid and then the footer. Anything a caller adds to the column in
 * between sits above the grid.
 */
#include "ViewControllers/Activity/ZRActivityForm.h"

#include "Model/ZRText.h"
#include "Views/ZRAccessibleNames.h"
#include "Views/ZRFormWidgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace zractivityform {

Column makeColumn(QWidget *form, int width)
{
    form->setFixedWidth(width);
    Column column;
    // Passing the form installs the layout on it, so the form must not have a layout already.
    column.layout = new QVBoxLayout(form);
    column.layout->setContentsMargins(16, 12, 16, 12);
    column.layout->setSpacing(8);
    column.title = zrFormTitle(form);
    column.layout->addWidget(column.title);
    return column;
}

QGridLayout *makeGrid()
{
    // Has no parent yet: it belongs to the caller until finish adds it to the column.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    return grid;
}

QToolButton *makeCalendarButton(QWidget *form, const char *name)
{
    auto *button = new QToolButton(form);
    button->setObjectName(QLatin1String(name));
    button->setText(QStringLiteral("…"));
    button->setToolTip(zrText("Pick the date in a calendar"));
    zraccess::nameAfterToolTip(button);
    return button;
}

ZREditorFooter finish(QWidget *form, QVBoxLayout *column, QGridLayout *grid)
{
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    const ZREditorFooter footer = ZREditorFooter::make(form, 2);
    footer.addBelow(column);
    return footer;
}

} // namespace zractivityform
