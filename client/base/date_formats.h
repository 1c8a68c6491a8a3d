// The program's own date and time formats (U_Public::ShortDateFormat, LongDateFormat, TimeFormat)
// at work: in the texts the program writes and in every date and time editor, instead of the
// formats of the system's locale, which the program leaves alone.
#pragma once

#include <QString>

namespace core {

// A date and time as the program shows them: ShortDateFormat, a space, TimeFormat.
QString dateTimeFormat();

// From now on every date, time and date-time editor that keeps the display format it was created
// with shows the program's formats instead; an editor given a format of its own keeps it. Needs
// the application object; installing twice has no further effect.
void useDateFormatsInEditors();

} // namespace core
