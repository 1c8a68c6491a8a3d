/*
 * Lays out captions beside fields for entry forms and makes matching single fields and captions
 * for screens that place them on their own.
 */
#include "kit/form_rows.h"

#include <QLabel>
#include <QLineEdit>

namespace kit {

FormRows::FormRows()
{
    setColumnStretch(1, 1);
}

QLabel *FormRows::add(const QString &label, QWidget *field)
{
    // A new grid layout already reports one row, so the first field lands in row 1 and the empty
    // row 0 takes no height.
    const int row = rowCount();
    auto *caption = new QLabel(label);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setBuddy(field);
    addWidget(caption, row, 0);
    addWidget(field, row, 1);
    return caption;
}

QLineEdit *readOnlyField(QWidget *parent, const QString &objectName)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setReadOnly(true);
    return field;
}

QLabel *rightCaption(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace kit
