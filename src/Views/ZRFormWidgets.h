#pragma once
// The pieces of the program's label-and-field forms (the settings popover, the item editor, the
// record editors).

#include <QLabel>
#include <QLineEdit>
#include <QString>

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
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// A text field, named so tests and styles can find it.
inline QLineEdit *zrFormField(const QString &objectName, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    return field;
}
