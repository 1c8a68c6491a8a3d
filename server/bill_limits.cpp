/*
 * Tells which remote methods save a bill, and words the refusals for bills with too many lines or
 * too little time. It only decides and formats; stopping the call is left to the caller.
 */
#include "bill_limits.h"

using namespace Qt::Literals::StringLiterals;

bool postsBill(QStringView methodName)
{
    static const QStringView others[] = {u"Update_Xshh", u"Update_Save_Consumption", u"Update_TempSave_Consumption",
                                         u"Update_Kcpd_Temp"};
    // A new method named with this prefix counts as a bill without further change; others must be
    // added to the list.
    if (methodName.startsWith(u"Save_")) {
        return true;
    }
    for (QStringView name : others) {
        if (methodName == name) {
            return true;
        }
    }
    return false;
}

QString billLinesRefusal(const catalogue::Method &method, const std::vector<WireValue> &params, int maxLines)
{
    // Indexes params by the declared parameters, so it must hold at least as many values. Each
    // packet is measured by itself, not their sum.
    for (std::size_t i = 0; i < method.parameters.size(); ++i) {
        const auto *variant = std::get_if<VariantValue>(&params[i]);
        const auto *packet = variant ? std::get_if<DataPacket>(variant) : nullptr;
        if (packet && packet->rowCount() > maxLines) {
            return u"单据明细有 %1 行，超过了每张单据 %2 行的上限，没有保存；请分成几张单据保存"_s
                .arg(packet->rowCount())
                .arg(maxLines);
        }
    }
    return {};
}

QString billOutOfTimeText(std::chrono::milliseconds limit)
{
    // Counted as a double to keep fractions: 1500 ms is shown as 1.5.
    const auto seconds = std::chrono::duration<double>(limit).count();
    return u"保存单据超过 %1 秒，已取消，本单没有保存任何内容；请稍后再试或分成几张单据保存"_s.arg(seconds);
}
