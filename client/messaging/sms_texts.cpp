/*
 * Turns gateway codes, message text and record values into the strings an operator reads or a
 * message carries. Each function works from its arguments alone and keeps no state, so they can be
 * called in any order. The send and login switches differ in their fallback: one hands back the
 * caller's text, the other reports a network error. The template merge sends its money fields
 * through numberText so that they share one format.
 */
#include "messaging/sms_texts.h"

#include <sms_gateway/sms_gateway.h>

using namespace Qt::Literals::StringLiterals;
namespace code = platform::sms_gateway::code;

namespace messaging {

// A code without a case gives back the caller's own text, so a caller can pass what it shows now
// and have it stay.
QString sendResultText(int result, const QString &unchanged)
{
    switch (result) {
    case code::ok:
        return u"发送完成！"_s;
    case code::dataCheckFailed:
        return u"数据校验错误！"_s;
    case code::balanceTooLow:
        return u"余额不足！"_s;
    case code::contentInvalid:
        return u"短信内容无效！"_s;
    case code::numbersRefused:
        return u"部分号码或全部号码群发被拒绝！"_s;
    case code::notLoggedInSend:
        return u"用户未登录，请先登录！"_s;
    case code::badFormat:
        return u"发送格式不正确！"_s;
    case code::emptyNumbersOrText:
        return u"号码为空或发送内容为空！"_s;
    case code::networkFault:
        return u"网络错误，或调用组件错误！"_s;
    default:
        return unchanged;
    }
}

QString loginStatusText(int result, qint32 points)
{
    switch (result) {
    case code::ok:
        // Integer division drops the remainder: 57 points show as 5.
        return u"短信账号登录成功；短信余额：%1"_s.arg(points / 10);
    case code::noSuchAccount:
        return u"短信账号登录失败：用户不存在！"_s;
    case code::wrongPassword:
        return u"短信账号登录失败：密码错误！"_s;
    default:
        return u"短信账号登录失败：网络错误！"_s;
    }
}

QString counterText(const QString &text, int limit, const QString &suffix)
{
    // Outer blanks don't count, inner ones do: with limit 60, " a b " leaves 57. The number fills
    // %1 first and can't contain a place marker, so the suffix lands in %2.
    return u"您还可以输入%1%2"_s.arg(limit - text.trimmed().size()).arg(suffix);
}

QString sendWindowCounter(const QString &text)
{
    return counterText(text, 60, u"个字"_s);
}

std::optional<IllegalCharacter> findIllegalCharacter(const QString &text)
{
    // The outer loop runs over the characters, not the text, so "a]b#" reports "#" at 3 although
    // "]" stands earlier, at 1.
    for (const QChar c : {u'#', u'%', u'&', u'[', u']'}) {
        if (const qsizetype at = text.indexOf(c); at >= 0) {
            return IllegalCharacter{c, at};
        }
    }
    return std::nullopt;
}

QString illegalCharacterText(QChar character)
{
    return u"短信内容中存在非法字符“%1”，请修改后再保存！"_s.arg(character);
}

QString rejectedWord(const QString &errorText)
{
    const qsizetype open = errorText.indexOf(u'(');
    if (open < 0) {
        return {};
    }
    // Searching from open + 1 ignores a ")" that stands before the "(". For "x(ab)" open is 1 and
    // close is 4, so mid(2, 2) gives "ab"; without a closing bracket the result is empty.
    const qsizetype close = errorText.indexOf(u')', open + 1);
    return close < 0 ? QString() : errorText.mid(open + 1, close - open - 1);
}

QString numberText(Currency value)
{
    return value.toWire();
}

QString mergeTemplate(const U_Record::Thyxx_SMS &v, const QString &dateText, const QString &timeText)
{
    const QString birthday = v.hysr;
    const std::pair<const char16_t *, QString> placeholders[] = {
        {u"<会员卡号>", v.hykh},
        {u"<会员姓名>", v.hymc},
        {u"<交费金额>", numberText(v.jfje)},
        {u"<消费金额>", numberText(v.xfje)},
        {u"<累计消费>", numberText(v.ljxf)},
        {u"<本次积分>", QString::number(v.bcjf)},
        {u"<当前积分>", QString::number(v.dqjf)},
        {u"<卡内余额>", numberText(v.knje)},
        {u"<赠送金额>", numberText(v.zsje)},
        {u"<当前日期>", dateText},
        {u"<当前时间>", timeText},
        {u"<会员生日>", birthday},
        {u"<生日日期>", birthday},
        {u"<兑换积分>", QString::number(v.dhjf)},
        {u"<客户名称>", v.khmc},
        {u"<应收金额>", numberText(v.ysje)},
        {u"<实收金额>", numberText(v.ssje)},
        {u"<优惠金额>", numberText(v.yhje)},
        {u"<欠款金额>", numberText(v.qkje)},
        {u"<项目名称>", v.xfmc},
        {u"<剩余次数>", QString::number(v.sycs)},
        {u"<消费次数>", QString::number(v.xfcs)},
        {u"<车牌号码>", v.CarNo},
        {u"<套餐名称>", v.tcmc},
    };
    QString text = v.SMS_nr;
    // Each pass replaces every occurrence of its placeholder in the text left by the passes before
    // it, so the table's order is part of the result.
    for (const auto &[placeholder, value] : placeholders) {
        text.replace(QString::fromUtf16(placeholder), value);
    }
    return text;
}

} // namespace messaging
