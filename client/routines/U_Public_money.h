// Amounts of money in Chinese capital numerals, as bills and vouchers print them.
#pragma once

#include <QString>

namespace U_Public {

// The amount rounded to the fen (halves away from zero) in capitals: 1234.56 gives
// "壹仟贰佰叁拾肆元伍角陆分", 20.08 "贰拾元零捌分", 0.5 "伍角整". An amount that rounds to 0 fen
// gives "零元整"; a negative amount is written as its absolute value after "负".
// Amounts of 10 000 000 000 000 and more (beyond 15 digits in fen) have no unit characters, nor
// have NaN and infinities: they give the empty text.
QString UpperMoney(double ARMBCash);

} // namespace U_Public
