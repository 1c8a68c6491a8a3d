// The rows of an entry form: a label beside each field, labels right-aligned, fields taking the
// width that is left.
#pragma once

#include <QGridLayout>

class QLabel;

namespace kit {

class FormRows : public QGridLayout
{
public:
    FormRows();

    // Adds a row; the label's buddy is the field, so the label's accelerator focuses it. Returns the
    // label for screens whose label text changes (the entry label of a page).
    QLabel *add(const QString &label, QWidget *field);
};

} // namespace kit
