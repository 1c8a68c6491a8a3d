// The SMS centre's rules without a window: which numbers bulk collection takes, the number check,
// the imported separators and counts, the template, login and password-change checks, the bulk
// send's list and result page, and the send-log presets.
#include <gtest/gtest.h>
#include <messaging/sms_centre.h>
#include <messaging/sms_numbers.h>

using namespace Qt::Literals::StringLiterals;
using namespace messaging;

namespace {

// Each row is used twice: alone through collectable, and again as one entry of the list handed to
// collectNumbers, so the two cannot come to disagree about a number without this test failing.
TEST(SmsNumbers, bulkCollectionTakesElevenDigitNumbersBeginningWithOne)
{
    const struct
    {
        QString phone;
        bool taken;
    } cases[] = {
        {u"13800000001"_s, true},
        {u"  13800000001 "_s, true},  // trimmed first
        {u"138000000012"_s, false},   // 12 digits
        {u"0755123456"_s, false},     // 10 digits beginning with 0
        {u"+8613800000001"_s, false}, // plus sign and country code
        {u"23800000001"_s, false},    // 11 digits, not beginning with 1
        {u""_s, false},
    };
    QStringList phones;
    // Filled from the same table in row order and with trimmed text. collectNumbers therefore has
    // to return the number without its blanks, keep the order of the input and leave out refused
    // entries without a placeholder. The first two rows both end up as 13800000001.
    QStringList expected;
    for (const auto &c : cases) {
        EXPECT_EQ(collectable(c.phone), c.taken) << c.phone.toStdString();
        phones << c.phone;
        if (c.taken) {
            expected << c.phone.trimmed();
        }
    }
    EXPECT_EQ(collectNumbers(phones), expected);
    // the same phone on two members is collected twice
    EXPECT_EQ(collectNumbers({u"13800000001"_s, u"13800000001"_s}), (QStringList{u"13800000001"_s, u"13800000001"_s}));
}

// This check is wider than the rule for bulk collection: twelve characters beginning with 0 pass
// here, while collection takes neither a twelve-digit number nor one beginning with 0. Empty lines
// are skipped but still counted when a line is numbered.
TEST(SmsNumbers, theNumberCheckFindsTheFirstBadLine)
{
    const struct
    {
        const char *what;
        QString list;
        // Zero-based, and empty when the whole list is accepted. In the row with a letter, the
        // first line is good and the second is reported as 1, with its text free of the carriage
        // return.
        std::optional<int> badLine;
        QString badText;
    } cases[] = {
        {"eleven digits beginning with 1", u"13800000001"_s, {}, {}},
        {"twelve characters beginning with 0", u"075512345678"_s, {}, {}},
        {"an empty line in the middle", u"13800000001\n\n13800000002"_s, {}, {}},
        {"blanks around a number", u"  13800000001  \r\n13800000002"_s, {}, {}},
        {"eleven characters beginning with 2", u"13800000001\n23800000001"_s, 1, u"23800000001"_s},
        {"ten digits", u"1380000000"_s, 0, u"1380000000"_s},
        {"thirteen digits", u"1380000000123"_s, 0, u"1380000000123"_s},
        // a letter inside an otherwise well-formed number: the gateway would refuse it
        {"a letter", u"13800000001\r\n1380000a001"_s, 1, u"1380000a001"_s},
        {"the first of two bad lines", u"2\n3"_s, 0, u"2"_s},
    };
    for (const auto &c : cases) {
        const std::optional<BadNumber> bad = findBadNumber(c.list);
        // ASSERT leaves the test on a mismatch, so badLine is dereferenced below only when it
        // holds a value.
        ASSERT_EQ(bad.has_value(), c.badLine.has_value()) << c.what;
        if (bad) {
            EXPECT_EQ(bad->line, *c.badLine) << c.what;
            EXPECT_EQ(bad->text, c.badText) << c.what;
        }
    }
    EXPECT_EQ(badNumberText(u"2380000000"_s), u"有非法的手机号[2380000000]，请修改后再发送短信！"_s);
}

// The count is one of lines, not of usable numbers: two numbers with an empty line between them
// give 3, whereas numbersOf drops empty lines and would give 2. Empty text counts as 0 lines, and
// a carriage return with its line feed is a single break.
TEST(SmsNumbers, theCountCountsLinesAndSeparatorsBecomeLineBreaks)
{
    const struct
    {
        QString list;
        QString count;
    } counts[] = {
        {u""_s, u"共有0个电话"_s},
        {u"13800000001"_s, u"共有1个电话"_s},
        {u"13800000001\n\n13800000002"_s, u"共有3个电话"_s}, // empty lines count
        {u"13800000001\r\n13800000002"_s, u"共有2个电话"_s},
    };
    for (const auto &c : counts) {
        EXPECT_EQ(numberCountText(c.list), c.count) << c.list.toStdString();
    }
    // Every occurrence of the separator becomes "\r\n", and a separator of several characters is
    // matched as a whole. The empty separator needs its own row because QString::replace with an
    // empty search string inserts the new text around every character.
    const struct
    {
        QString text, separator, result;
    } splits[] = {
        {u"13800000001,13800000002"_s, u","_s, u"13800000001\r\n13800000002"_s},
        {u"13800000001,13800000002"_s, u";"_s, u"13800000001,13800000002"_s}, // the file's text again
        {u"1 2 3"_s, u" "_s, u"1\r\n2\r\n3"_s},
        {u"1--2"_s, u"--"_s, u"1\r\n2"_s},
        {u"1,2"_s, u""_s, u"1,2"_s}, // an empty separator changes nothing
    };
    for (const auto &s : splits) {
        EXPECT_EQ(splitBySeparator(s.text, s.separator), s.result) << s.text.toStdString();
    }
}

TEST(SmsCentreRules, templatesRefuseBlanksAndOnlyTheMemberTemplatesSearchForIllegalCharacters)
{
    const struct
    {
        SmsTemplate kind;
        QString text;
        QString refusal; // empty: saved
        // Position of the illegal character, counted in QString characters from 0; -1 leaves it
        // unchecked. In "满100%送[20]" the percent sign is at 4, and it is reported rather than the
        // bracket at 6.
        qsizetype selected = -1;
    } cases[] = {
        {SmsTemplate::Birthday, u"  \n "_s, u"短信内容不能为空,请重新输入！"_s},
        {SmsTemplate::CustomerPurchase, u"   "_s, u"短信内容不能为空,请重新输入！"_s},
        {SmsTemplate::Birthday, u"生日快乐#"_s, u"短信内容中存在非法字符“#”，请修改后再保存！"_s, 4},
        {SmsTemplate::TopUp, u"满100%送[20]"_s, u"短信内容中存在非法字符“%”，请修改后再保存！"_s, 4},
        {SmsTemplate::Consumption, u"A&B"_s, u"短信内容中存在非法字符“&”，请修改后再保存！"_s, 1},
        {SmsTemplate::CustomerPurchase, u"单号#1"_s, {}},
        {SmsTemplate::PointsRedemption, u"[积分]"_s, {}},
        {SmsTemplate::Birthday, u"<会员姓名>生日快乐"_s, {}},
    };
    for (const auto &c : cases) {
        const std::optional<TemplateRefusal> refusal = templateRefusal(c.kind, c.text);
        // An accepted template gives no refusal, which is turned into an empty string here so that
        // one comparison covers both accepted and refused rows.
        EXPECT_EQ(refusal ? refusal->text : QString(), c.refusal) << c.text.toStdString();
        if (refusal && c.selected >= 0) {
            ASSERT_TRUE(refusal->illegal);
            EXPECT_EQ(refusal->illegal->position, c.selected) << c.text.toStdString();
        }
    }
    // Switching on writes -1, not 1. The template text is trimmed at its ends and each apostrophe
    // doubled, so " O'Neil " becomes 'O''Neil' and the SQL literal is not cut short.
    EXPECT_EQ(switchSql(SmsTemplate::Birthday, true), u"UPDATE SMS_SYS SET hysr = -1"_s);
    EXPECT_EQ(templateSql(SmsTemplate::CustomerPurchase, u" O'Neil "_s), u"UPDATE SMS_SYS SET khxf_nr = 'O''Neil'"_s);
}

TEST(SmsCentreRules, theAccountLoginAndBalanceTexts)
{
    // A field of nothing but blanks counts as empty. An empty result means that the login may go
    // ahead.
    EXPECT_EQ(loginRefusal(u"  "_s, u"p"_s), u"用户名称不能为空,请重新输入！"_s);
    EXPECT_EQ(loginRefusal(u"shop"_s, u"  "_s), u"用户密码不能为空,请重新输入！"_s);
    EXPECT_EQ(loginRefusal(u"shop"_s, u"p"_s), QString());
    const struct
    {
        int code;
        QString text;
    } cases[] = {
        {0, u"登录成功！"_s},
        {7010, u"用户名不存在或错误，请重新输入！"_s},
        {7011, u"密码错误，请重新输入！"_s},
        {-1, u"登录出错,请检查网络！"_s},
        {7001, u"登录出错,请检查网络！"_s},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(loginResultText(c.code), c.text) << c.code;
    }
    // The value passed in is ten times the number shown, and the remainder is dropped rather than
    // rounded: 1234 gives 123, and 9 gives 0.
    EXPECT_EQ(balanceText(1234), u"123条"_s);
    EXPECT_EQ(balanceText(9), u"0条"_s);
    EXPECT_EQ(networkOfChoice(0), 0);
    EXPECT_EQ(networkOfChoice(1), 1);
    EXPECT_EQ(networkOfChoice(-1), 1); // any other choice takes the second list
}

// The text for an empty new password appears when both new fields are blank. If only the
// confirmation is filled in, the two are reported as different instead, and the focus still goes
// to the new password.
TEST(SmsCentreRules, thePasswordChangeChecksInOrder)
{
    // Whether the old password is the kept one only the server can tell (see the SMS centre's test).
    const struct
    {
        const char *what;
        QString old, fresh, confirmation;
        QString refusal;
        // Compared only when there is a refusal, so the default in the accepted row has no effect.
        PasswordField focus = PasswordField::Old;
    } cases[] = {
        {"no old password", u" "_s, u"n"_s, u"n"_s, u"原始密码不能为空！"_s, PasswordField::Old},
        {"no new password", u"old-pass"_s, u" "_s, u""_s, u"新密码不能为空，请重新输入！"_s, PasswordField::New},
        {"only the confirmation", u"old-pass"_s, u""_s, u"new"_s, u"两次输入的密码不相同，请重新输入！"_s,
         PasswordField::New},
        {"two different", u"old-pass"_s, u"new1"_s, u"new2"_s, u"两次输入的密码不相同，请重新输入！"_s,
         PasswordField::New},
        {"accepted, blanks trimmed", u" old-pass "_s, u"new "_s, u" new"_s, {}},
    };
    for (const auto &c : cases) {
        const std::optional<PasswordRefusal> refusal = passwordChangeRefusal(c.old, c.fresh, c.confirmation);
        EXPECT_EQ(refusal ? refusal->text : QString(), c.refusal) << c.what;
        if (refusal) {
            EXPECT_EQ(refusal->focus, c.focus) << c.what;
        }
    }
    EXPECT_EQ(wrongOldPasswordText(), u"原始密码不能正确，请重新输入！"_s);
    EXPECT_EQ(passwordChangeResultText(0), u"修改密码成功！请保管好您的帐号和密码，以免被盗用或丢失！"_s);
    EXPECT_EQ(passwordChangeResultText(10054), u"用户还未登录，请先登录！"_s);
    EXPECT_EQ(passwordChangeResultText(-1), u"出现异常！请查询网络！"_s);
}

// numbersOf gives the list to send to: each line trimmed, blank lines dropped, order kept.
// bulkSendRefusal likewise treats a list of only blanks and line breaks as having no number.
TEST(SmsCentreRules, theBulkSendListAndItsResultPage)
{
    EXPECT_EQ(numbersOf(u" 13800000001 \n\n13800000002\r\n"_s), (QStringList{u"13800000001"_s, u"13800000002"_s}));
    EXPECT_EQ(bulkSendRefusal(u" \n "_s, u"hi"_s), u"发送手机号不能为空,请重新输入！"_s);
    EXPECT_EQ(bulkSendRefusal(u"13800000001"_s, u"  "_s), u"短信内容不能为空,请重新输入！"_s);
    EXPECT_EQ(bulkSendRefusal(u"13800000001"_s, u"hi"_s), QString());
    // Without failed numbers the page is the result text alone; the heading for failures and the
    // numbers follow on new lines only when there are some.
    EXPECT_EQ(resultPageText(u"发送完成！"_s, {}), u"发送完成！"_s);
    EXPECT_EQ(resultPageText(u"部分号码或全部号码群发被拒绝！"_s, u"13800000002"_s),
              u"部分号码或全部号码群发被拒绝！\n发送失败的号码：\n13800000002"_s);
}

// The current day is passed in rather than read from the clock, so the expected dates hold
// whenever the test runs. Weeks begin on Monday: Thursday the 17th goes back three days to the
// 14th. The preset for everything starts at a fixed date, not at a null one.
TEST(SmsCentreRules, theLogPresetsEndToday)
{
    const QDate today(2026, 12, 17); // a Thursday
    const struct
    {
        LogPreset preset;
        QDate from;
    } cases[] = {
        {LogPreset::Today, today},
        {LogPreset::ThisWeek, QDate(2026, 12, 14)},
        {LogPreset::ThisMonth, QDate(2026, 12, 1)},
        {LogPreset::ThisYear, QDate(2026, 1, 1)},
        {LogPreset::All, QDate(2000, 1, 1)},
    };
    for (const auto &c : cases) {
        const LogRange range = logPresetRange(c.preset, today);
        // The cast is needed because a scoped enum has no stream output of its own.
        EXPECT_EQ(range.from, c.from) << int(c.preset);
        EXPECT_EQ(range.to, today) << int(c.preset);
    }
    // on a Monday the week begins today
    EXPECT_EQ(logPresetRange(LogPreset::ThisWeek, QDate(2026, 12, 14)).from, QDate(2026, 12, 14));
}

} // namespace
