#include "routines/U_Public_money.h"

#include <cmath>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace U_Public {
namespace {

constexpr QStringView digitChars = u"零壹贰叁肆伍陆柒捌玖";
// Read from the end: the unit of the digit at position p from the right (p = 1 is the fen) is the
// p-th character from the end; the "-" and the ten digits before it are never reached.
constexpr QStringView unitTable = u"零壹贰叁肆伍陆柒捌玖-万仟佰拾亿仟佰拾万仟佰拾元角分";
constexpr int maxDigits = 15;
// Far beyond any 15-digit amount, and small enough that the rounding below cannot overflow.
constexpr double rejectFrom = 1e14;

// Rounds to four decimals first, as money is held elsewhere in the program, so that 1.005 (stored
// as 1.00499999...) gives 1.01 and not 1.00; then to the fen, halves away from zero.
qint64 roundedFen(double amount)
{
    const qint64 tenThousandths = std::llround(amount * 10000.0);
    return (tenThousandths + 50) / 100;
}

} // namespace

QString UpperMoney(double ARMBCash)
{
    if (!std::isfinite(ARMBCash) || std::fabs(ARMBCash) >= rejectFrom) {
        return {};
    }
    const bool negative = ARMBCash < 0;
    const qint64 fen = roundedFen(std::fabs(ARMBCash));
    if (fen == 0) {
        return u"零元整"_s;
    }
    const QString digits = QString::number(fen);
    if (digits.size() > maxDigits) {
        return {};
    }
    QString text;
    text.reserve(2 * digits.size() + 1);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const qsizetype position = digits.size() - i; // from the right, 1 is the fen
        text += digitChars[digits.at(i).unicode() - u'0'];
        text += unitTable[unitTable.size() - position];
    }
    static const std::pair<QString, QString> cleanUps[] = {
        {u"零仟"_s, u"零"_s}, {u"零佰"_s, u"零"_s}, {u"零拾"_s, u"零"_s}, {u"零零零"_s, u"零"_s},
        {u"零零"_s, u"零"_s}, {u"零亿"_s, u"亿"_s}, {u"零万"_s, u"万"_s}, {u"零元"_s, u"元"_s},
        {u"亿万"_s, u"亿"_s}, {u"零角"_s, u"零"_s}, {u"零分"_s, u"整"_s}, {u"零整"_s, u"整"_s},
    };
    for (const auto &[from, to] : cleanUps) {
        text.replace(from, to);
    }
    return negative ? u"负"_s + text : text;
}

} // namespace U_Public
