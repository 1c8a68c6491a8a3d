// The texts of the SMS routines and the template merge, without a server.
#include <gtest/gtest.h>
#include <messaging/sms_queries.h>
#include <messaging/sms_texts.h>

using namespace Qt::Literals::StringLiterals;
using namespace messaging;

namespace {

// The second argument is the fallback, returned unchanged for a code without a text here. The sign
// matters: -10054 has its own text, while 10054 falls through to the caller's.
TEST(SmsTexts, everySendCodeHasItsTextAndOthersKeepTheCallers)
{
    const struct
    {
        int code;
        QString text;
    } cases[] = {
        {0, u"发送完成！"_s},
        {7001, u"数据校验错误！"_s},
        {7020, u"余额不足！"_s},
        {7035, u"短信内容无效！"_s},
        {7061, u"部分号码或全部号码群发被拒绝！"_s},
        {-10054, u"用户未登录，请先登录！"_s},
        {-3, u"发送格式不正确！"_s},
        {-2, u"号码为空或发送内容为空！"_s},
        {-1, u"网络错误，或调用组件错误！"_s},
        {7002, u"caller's"_s},
        {10054, u"caller's"_s}, // the positive code belongs to the other functions
        {7010, u"caller's"_s},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(sendResultText(c.code, u"caller's"_s), c.text) << c.code;
    }
}

// The balance is divided by ten with the remainder dropped, as in balanceText, so 1234 points show
// as 123. The failure lines carry no balance.
TEST(SmsTexts, loginLinesGiveWholeMessagesOfTheBalance)
{
    const struct
    {
        int code;
        qint32 points;
        QString text;
    } cases[] = {
        {0, 1234, u"短信账号登录成功；短信余额：123"_s}, {0, 9, u"短信账号登录成功；短信余额：0"_s},
        {7010, 0, u"短信账号登录失败：用户不存在！"_s},  {7011, 0, u"短信账号登录失败：密码错误！"_s},
        {-1, 0, u"短信账号登录失败：网络错误！"_s},      {7001, 0, u"短信账号登录失败：网络错误！"_s},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(loginStatusText(c.code, c.points), c.text) << c.code;
    }
}

// The counter is 60 less the length of the trimmed text: "  ab  " leaves 58. It does not stop at
// zero, so 61 characters show -1.
TEST(SmsTexts, theCounterCountsTheTrimmedTextAndGoesNegative)
{
    const struct
    {
        QString text;
        QString shown;
    } cases[] = {
        {u""_s, u"您还可以输入60个字"_s},
        {u"   "_s, u"您还可以输入60个字"_s},
        {QString(60, u'字'), u"您还可以输入0个字"_s},
        {QString(61, u'字'), u"您还可以输入-1个字"_s},
        {u"  ab  "_s, u"您还可以输入58个字"_s},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(sendWindowCounter(c.text), c.shown) << c.text.size();
    }
}

// The search goes by character, not by place in the text: in "100%满意#" the "#" at 6 is reported
// although "%" stands earlier, at 3.
TEST(SmsTexts, illegalCharactersAreFoundInTheirFixedOrder)
{
    const struct
    {
        QString text;
        // A null QChar marks a row where nothing may be found, and its position is then not
        // compared.
        QChar found; // 0: none
        qsizetype at;
    } cases[] = {
        {u"欢迎光临"_s, QChar(), 0}, {u"100%满意#"_s, u'#', 6}, // "#" is looked for before "%"
        {u"a&b[c]"_s, u'&', 1},      {u"[x] and ]"_s, u'[', 0},
        {u"x]"_s, u']', 1},          {u"%%"_s, u'%', 0}, // the first occurrence
    };
    for (const auto &c : cases) {
        const std::optional<IllegalCharacter> found = findIllegalCharacter(c.text);
        ASSERT_EQ(found.has_value(), !c.found.isNull()) << c.text.toStdString();
        if (found) {
            EXPECT_EQ(found->character, c.found) << c.text.toStdString();
            EXPECT_EQ(found->position, c.at) << c.text.toStdString();
        }
    }
    EXPECT_EQ(illegalCharacterText(u'['), u"短信内容中存在非法字符“[”，请修改后再保存！"_s);
}

// The word runs from the first "(" to the first ")" after it. A ")" standing earlier is ignored, a
// second "(" becomes part of the word, and a missing parenthesis gives an empty word.
TEST(SmsTexts, theRejectedWordStandsBetweenTheFirstParentheses)
{
    const struct
    {
        QString error;
        QString word;
    } cases[] = {
        {u"含有屏蔽词(发票)，请修改"_s, u"发票"_s},
        {u"(a)(b)"_s, u"a"_s},
        {u"no word"_s, u""_s},
        {u"open (only"_s, u""_s},
        {u") before ( and (x)"_s, u" and (x"_s},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(rejectedWord(c.error), c.word) << c.error.toStdString();
    }
}

TEST(TemplateMerge, placeholdersTakeTheirValuesInOrder)
{
    U_Record::Thyxx_SMS v;
    v.hykh = u"C001"_s;
    v.hymc = u"张三"_s;
    v.jfje = Currency::fromInteger(100);
    v.zsje = Currency::fromInteger(20);
    // Amounts are merged without trailing zeros, so 12.50 appears as 12.5. The amount spent is
    // left unset and appears as 0.
    v.knje = *Currency::parse(u"12.50");
    v.hysr = u"公历05-20"_s;
    v.dqjf = 35;
    v.CarNo = u"粤A12345"_s;
    const struct
    {
        QString templ;
        QString merged;
    } cases[] = {
        {u"欢迎光临"_s, u"欢迎光临"_s},
        {u"<会员姓名>您好，充值<交费金额>元，赠送<赠送金额>元"_s, u"张三您好，充值100元，赠送20元"_s},
        {u"<会员卡号>/<会员卡号>"_s, u"C001/C001"_s},
        {u"<会员生日>=<生日日期>"_s, u"公历05-20=公历05-20"_s},
        {u"余额<卡内余额>，积分<当前积分>，消费<消费金额>"_s, u"余额12.5，积分35，消费0"_s},
        {u"<当前日期> <当前时间> <车牌号码>"_s, u"2026-12-15 09:30:00 粤A12345"_s},
        {u"<会员姓名 >"_s, u"<会员姓名 >"_s},
        {u"  <会员姓名>  "_s, u"  张三  "_s}, // the untrimmed template
    };
    // Only the template changes between rows; the member's values stay as set above. The date and
    // time are passed in, which keeps the merged text independent of the clock.
    for (const auto &c : cases) {
        v.SMS_nr = c.templ;
        EXPECT_EQ(mergeTemplate(v, u"2026-12-15"_s, u"09:30:00"_s), c.merged) << c.templ.toStdString();
    }
    // a value holding a later placeholder gets it replaced too
    v.hymc = u"<车牌号码>"_s;
    // Placeholders are replaced one kind after another over the whole text. The name goes in first
    // and brings <车牌号码> with it, which the later step for the plate then turns into 粤A12345.
    v.SMS_nr = u"<会员姓名>"_s;
    EXPECT_EQ(mergeTemplate(v, {}, {}), u"粤A12345"_s);
    // but not an earlier one
    v.hymc = u"<会员卡号>"_s;
    // The step for the card number has already run when the name is put in, so this placeholder
    // stays as text. Changing the order of the replacements would change both results.
    EXPECT_EQ(mergeTemplate(v, {}, {}), u"<会员卡号>"_s);
}

// lunarMonthDay gives 02-01 for both days, so its text cannot tell a leap month from the regular
// one; inLunarLeapMonth has to be asked as well.
TEST(LunarDates, aDayOfALeapMonthIsTold)
{
    // 2023 had a leap second month: regular 2-1 on 2023-02-20, leap 2-1 on 2023-03-22.
    EXPECT_EQ(lunarMonthDay(QDate(2023, 2, 20)), u"02-01"_s);
    EXPECT_EQ(lunarMonthDay(QDate(2023, 3, 22)), u"02-01"_s);
    EXPECT_FALSE(inLunarLeapMonth(QDate(2023, 2, 20)));
    EXPECT_TRUE(inLunarLeapMonth(QDate(2023, 3, 22)));
    // The last day of the leap month, which runs 29 days from 2023-03-22; with the next line it
    // pins the end of the month.
    EXPECT_TRUE(inLunarLeapMonth(QDate(2023, 4, 19)));
    EXPECT_FALSE(inLunarLeapMonth(QDate(2023, 4, 20))); // lunar 3-1
    EXPECT_FALSE(inLunarLeapMonth(QDate(2026, 12, 15)));
}

} // namespace
