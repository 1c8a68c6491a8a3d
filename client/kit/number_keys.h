// The one key filter of every numeric edit: a key is taken only when the text it leaves is a number
// (or the start of one) that the field can hold, so that "5000.9" typed into a whole-number field
// stays 5000 rather than becoming 50009. The field's kind is read from the edit itself: a spin box
// by its type, decimals and minimum, a line edit by the kind takeNumbers gave it or by its
// QIntValidator or QDoubleValidator.
#pragma once

#include <QStringView>
#include <optional>

class QApplication;
class QLineEdit;
class QObject;

namespace kit {

struct NumberField
{
    int decimals = 0;      // digits after the point; 0 for whole numbers
    bool negative = false; // a sign may lead
};

// Makes a plain line edit a numeric field of kind `field`, without a validator (whose refusal of
// an empty or unfinished text would also hold back editingFinished and returnPressed).
void takeNumbers(QLineEdit *edit, NumberField field);

// The kind of numeric field `widget` is (a spin box, a line edit in one, a line edit given a kind
// by takeNumbers, or one with a number validator); nothing for any other widget.
std::optional<NumberField> numberFieldOf(const QObject *widget);

// True when `text` is a number the field can hold, or the start of one: a sign ("+" or "-") only
// where the field takes negative numbers, digits, and a point with at most `decimals` digits after it
// (a point never directly after the sign).
bool holdsNumber(const NumberField &field, QStringView text);

// Puts the filter in front of every widget of the application. Keys that would leave a text the
// field cannot hold are dropped; after a point a whole-number field refused, the digits typed
// straight after it are dropped too, since they would have been the fraction.
void filterNumberKeys(QApplication &application);

} // namespace kit
