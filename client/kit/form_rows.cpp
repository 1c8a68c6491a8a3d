#include "kit/form_rows.h"

#include <QLabel>

namespace kit {

FormRows::FormRows()
{
    setColumnStretch(1, 1);
}

QLabel *FormRows::add(const QString &label, QWidget *field)
{
    const int row = rowCount();
    auto *caption = new QLabel(label);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setBuddy(field);
    addWidget(caption, row, 0);
    addWidget(field, row, 1);
    return caption;
}

} // namespace kit
