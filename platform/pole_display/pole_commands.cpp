#include "pole_display/pole_commands.h"

namespace pole_display {

namespace {

constexpr char escape = 0x1B;
constexpr char carriageReturn = 0x0D;
constexpr char formFeed = 0x0C;
constexpr int significantDigits = 15;

} // namespace

QByteArray clearCommand()
{
    return QByteArray(1, formFeed);
}

QByteArray indicatorCommand(int indicator)
{
    return QByteArray(1, escape) + 's' + QByteArray::number(indicator);
}

QByteArray amountCommand(double amount)
{
    // 'g' drops the trailing zeros and the point of a whole number; -0 shows as 0.
    const QByteArray text = amount == 0 ? QByteArray("0") : QByteArray::number(amount, 'g', significantDigits);
    return QByteArray(1, escape) + "QA" + text + carriageReturn;
}

} // namespace pole_display
