// The booking-contents field both booking windows show: the two notes above a multi-line field,
// one content a line.
#pragma once

#include <QString>

class QLayout;
class QPlainTextEdit;
class QWidget;

namespace messaging {

struct BookingContentsField
{
    QLayout *layout = nullptr;       // the notes and the field
    QPlainTextEdit *Memo1 = nullptr; // the contents, one a line
};
BookingContentsField bookingContentsField(QWidget *parent);
// The text as stored, with the line ends the field shows.
void showBookingContents(QPlainTextEdit *field, const QString &stored);

} // namespace messaging
