/*
 * Turns typed input, gateway codes and list choices into texts, SQL or refusals, and keeps no
 * state between calls. The refusal functions trim before they test for blanks and stop at the
 * first failing rule; an empty string or nullopt lets the caller go on. templateColumns is the one
 * table from which switchSql, templateSql and templateRefusal take a template's columns and rule.
 * templateSql checks nothing itself, so templateRefusal has to be asked first.
 */
#include "messaging/sms_centre.h"

#include <sms_gateway/sms_gateway.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;
namespace code = platform::sms_gateway::code;

namespace messaging {

QString loginRefusal(const QString &name, const QString &password)
{
    if (name.trimmed().isEmpty()) {
        return u"用户名称不能为空,请重新输入！"_s;
    }
    if (password.trimmed().isEmpty()) {
        return u"用户密码不能为空,请重新输入！"_s;
    }
    return {};
}

QString loginResultText(int result)
{
    switch (result) {
    case code::ok:
        return u"登录成功！"_s;
    case code::noSuchAccount:
        return u"用户名不存在或错误，请重新输入！"_s;
    case code::wrongPassword:
        return u"密码错误，请重新输入！"_s;
    default:
        return u"登录出错,请检查网络！"_s;
    }
}

QString balanceText(qint32 points)
{
    // Integer division drops the remainder: 57 points show as 5条, and 9 points as 0条.
    return QString::number(points / 10) + u"条"_s;
}

int networkOfChoice(int index)
{
    // An index of -1, which a combo box gives without a selection, also yields 1.
    return index == 0 ? 0 : 1;
}

TemplateColumns templateColumns(SmsTemplate kind)
{
    switch (kind) {
    case SmsTemplate::Birthday:
        return {u"hysr"_s, u"hysr_nr"_s, true};
    case SmsTemplate::TopUp:
        return {u"hyjf"_s, u"hyjf_nr"_s, true};
    case SmsTemplate::Consumption:
        return {u"hyxf"_s, u"hyxf_nr"_s, true};
    case SmsTemplate::CustomerPurchase:
        return {u"khxf"_s, u"khxf_nr"_s, false};
    case SmsTemplate::PointsRedemption:
        return {u"dhjf"_s, u"dhjf_nr"_s, false};
    }
    return {};
}

QString switchSql(SmsTemplate kind, bool on)
{
    return u"UPDATE SMS_SYS SET %1 = %2"_s.arg(templateColumns(kind).switchColumn, on ? u"-1"_s : u"0"_s);
}

QString templateSql(SmsTemplate kind, const QString &text)
{
    // Both values go in by one arg call, so a "%1" typed into the template is stored as it stands.
    // The UPDATE has no WHERE and sets the column in every row of SMS_SYS.
    return u"UPDATE SMS_SYS SET %1 = %2"_s.arg(templateColumns(kind).templateColumn, sql::quoted(text.trimmed()));
}

QString autoLoginSql(bool on)
{
    return u"UPDATE SMS_SYS SET Auto_dl = %1"_s.arg(on ? u"-1"_s : u"0"_s);
}

std::optional<TemplateRefusal> templateRefusal(SmsTemplate kind, const QString &text)
{
    if (text.trimmed().isEmpty()) {
        return TemplateRefusal{u"短信内容不能为空,请重新输入！"_s, std::nullopt};
    }
    if (!templateColumns(kind).searchesIllegal) {
        return std::nullopt;
    }
    // The text is searched untrimmed, so the find refers to the text as the caller holds it.
    if (const std::optional<IllegalCharacter> found = findIllegalCharacter(text)) {
        return TemplateRefusal{illegalCharacterText(found->character), found};
    }
    return std::nullopt;
}

QString placeholderList()
{
    return u"<会员卡号>、<会员姓名>、<交费金额>、<赠送金额>、<消费金额>、<累计消费>、<本次积分>、<当前积分>、<卡内余额>"
           u"、<当前日期>、\n"
           "<当前时间>、<生日日期>、<客户名称>、<应收金额>、<实收金额>、<优惠金额>、<欠款金额> <项目名称>、<消费次数> "
           "、<剩余次数>、\n"
           "<车牌号码>、<套餐名称>以上是系统开发的参数，用户可以根据自己的需要加到短信内容中，系统会替换成相应的内容。"_s;
}

QString templateNote()
{
    return u"<>中的内容为系统参数，发送时系统会替换成相应的内容；短信内容中不要存在# % & [ ]等字符。"_s;
}

QString freeTextNote()
{
    return u"群发短信的内容请不要使用参数；不要存在# % & [ ]等字符。"_s;
}

std::optional<PasswordRefusal> passwordChangeRefusal(const QString &oldPassword, const QString &newPassword,
                                                     const QString &confirmation)
{
    const QString old = oldPassword.trimmed();
    const QString fresh = newPassword.trimmed();
    const QString confirmed = confirmation.trimmed();
    if (old.isEmpty()) {
        return PasswordRefusal{u"原始密码不能为空！"_s, PasswordField::Old};
    }
    // One empty field of the two passes here and is reported as a mismatch below: new "abc"
    // differs from an empty confirmation.
    if (fresh.isEmpty() && confirmed.isEmpty()) {
        return PasswordRefusal{u"新密码不能为空，请重新输入！"_s, PasswordField::New};
    }
    if (fresh != confirmed) {
        return PasswordRefusal{u"两次输入的密码不相同，请重新输入！"_s, PasswordField::New};
    }
    return std::nullopt;
}

QString wrongOldPasswordText()
{
    return u"原始密码不能正确，请重新输入！"_s;
}

QString passwordChangeResultText(int result)
{
    switch (result) {
    case code::ok:
        return u"修改密码成功！请保管好您的帐号和密码，以免被盗用或丢失！"_s;
    case code::notLoggedIn:
        return u"用户还未登录，请先登录！"_s;
    default:
        return u"出现异常！请查询网络！"_s;
    }
}

// Turns CR LF and lone CR into LF before splitting: "a \r\n\r\nb" gives the lines "a ", "" and
// "b", and the result holds "a" and "b". Duplicates stay, and the form of a number isn't checked.
QStringList numbersOf(const QString &list)
{
    QString text = list;
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    QStringList numbers;
    for (const QString &line : text.split(u'\n')) {
        if (const QString number = line.trimmed(); !number.isEmpty()) {
            numbers << number;
        }
    }
    return numbers;
}

QString bulkSendRefusal(const QString &numbers, const QString &text)
{
    if (numbers.trimmed().isEmpty()) {
        return u"发送手机号不能为空,请重新输入！"_s;
    }
    if (text.trimmed().isEmpty()) {
        return u"短信内容不能为空,请重新输入！"_s;
    }
    return {};
}

QString resultPageText(const QString &resultText, const QString &refusedNumbers)
{
    QString page = resultText;
    if (!refusedNumbers.isEmpty()) {
        page += u"\n发送失败的号码：\n"_s + refusedNumbers;
    }
    return page;
}

LogRange logPresetRange(LogPreset preset, const QDate &today)
{
    switch (preset) {
    case LogPreset::Today:
        return {today, today};
    case LogPreset::ThisWeek:
        // dayOfWeek runs from 1 for Monday to 7 for Sunday: a Wednesday gives 1 - 3, two days
        // back, and a Sunday goes six days back, so the week starts on Monday.
        return {today.addDays(1 - today.dayOfWeek()), today};
    case LogPreset::ThisMonth:
        return {QDate(today.year(), today.month(), 1), today};
    case LogPreset::ThisYear:
        return {QDate(today.year(), 1, 1), today};
    case LogPreset::All:
        // sendLogSql needs two dates, so this preset is a fixed range too; entries dated before
        // 2000 lie outside it.
        return {QDate(2000, 1, 1), today};
    }
    return {today, today};
}

} // namespace messaging
