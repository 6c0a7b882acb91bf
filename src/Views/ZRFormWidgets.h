#pragma once
// The pieces of the program's label-and-field forms (the settings popover, the item editor, the
// record editors).

#include "Views/ZRAccessibleNames.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QString>

#include <limits>

// The title line over an editor's form: 15 pixels, demi-bold, named "titleLabel".
inline QLabel *zrFormTitle(QWidget *parent)
{
    auto *title = new QLabel(parent);
    title->setObjectName(QStringLiteral("titleLabel"));
    QFont font = title->font();
    font.setPixelSize(15);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    return title;
}

// A caption set right against the field it names.
inline QLabel *zrFormCaption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // A caption can be the user's own words (a custom field's label): never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// A text field, named so tests and styles can find it.
inline QLineEdit *zrFormField(const QString &objectName, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    // A stored text longer than the line edit's own limit (32767 characters) would be cut when
    // shown, and saved cut.
    field->setMaxLength(std::numeric_limits<int>::max());
    return field;
}

// The same, showing `placeholder` while it is empty (and named by it until a caption names it).
inline QLineEdit *zrFormField(const QString &objectName, QWidget *parent, const QString &placeholder)
{
    QLineEdit *field = zrFormField(objectName, parent);
    zraccess::setPlaceholder(field, placeholder);
    return field;
}

// A field that takes the row's room, with the button (or unit) that goes with it at its end.
inline QHBoxLayout *zrFieldWithTrailer(QWidget *field, QWidget *trailer)
{
    auto *row = new QHBoxLayout;
    row->addWidget(field, 1);
    row->addWidget(trailer);
    return row;
}

// A caption at (row, column) of a form grid.
inline QLabel *zrAddFormCaption(QGridLayout *grid, int row, int column, const QString &caption, QWidget *parent)
{
    QLabel *label = zrFormCaption(caption, parent);
    grid->addWidget(label, row, column);
    return label;
}

// One row of a form grid: the caption at (row, column) and its field right of it, across
// `columnSpan` columns. The caption belongs to the field's parent, and a screen reader reads the
// field by it (a caption that changes later names its field anew: see zraccess).
inline QLabel *zrAddFormRow(QGridLayout *grid, int row, int column, const QString &caption, QWidget *field,
                            int columnSpan = 1)
{
    QLabel *label = zrAddFormCaption(grid, row, column, caption, field->parentWidget());
    grid->addWidget(field, row, column + 1, 1, columnSpan);
    field->setAccessibleName(caption);
    // A pop-up is read by its chosen entry; its caption reaches a screen reader as its label.
    if (qobject_cast<QComboBox *>(field))
        label->setBuddy(field);
    return label;
}

// The same for a field made of several widgets in a layout (the first of them is the field the
// caption names); the caption belongs to the grid's widget.
inline QLabel *zrAddFormRow(QGridLayout *grid, int row, int column, const QString &caption, QLayout *field,
                            int columnSpan = 1)
{
    QLabel *label = zrAddFormCaption(grid, row, column, caption, grid->parentWidget());
    grid->addLayout(field, row, column + 1, 1, columnSpan);
    for (int i = 0; i < field->count(); ++i)
        if (QWidget *first = field->itemAt(i)->widget()) {
            first->setAccessibleName(caption);
            break;
        }
    return label;
}
