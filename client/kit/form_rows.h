// The rows of an entry form: a label beside each field, labels right-aligned, fields taking the
// width that is left.
#pragma once

#include <QGridLayout>

class QLabel;
class QLineEdit;

namespace kit {

class FormRows : public QGridLayout
{
public:
    FormRows();

    // Adds a row; the label's buddy is the field, so the label's accelerator focuses it. Returns the
    // label for screens whose label text changes (the entry label of a page).
    QLabel *add(const QString &label, QWidget *field);
};

// A field that shows a value the operator cannot type over, named `objectName`.
QLineEdit *readOnlyField(QWidget *parent, const QString &objectName);
// A caption right-aligned before its field, as the form rows set them.
QLabel *rightCaption(QWidget *parent, const QString &text);

} // namespace kit
