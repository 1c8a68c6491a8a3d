// The shop's one-row settings tables (Sys_Parameter, Sys_Setup, Member_JF) as a settings screen saves them
// (Update_Settings): the packet names each setting by table and column with its value as text.
// Every value is checked against its range first; then each table gets one UPDATE, all in one
// transaction, so a refused value leaves both tables as they were.
#include "db/schema/settings_secret_table.h"
#include "db/transaction.h"
#include "errors.h"
#include "method_table.h"
#include "posting/packet_row.h"
#include "posting/stored_values.h"
#include "settings_secret_rows.h"
#include "settled_bill.h"

#include <QDate>
#include <QMap>
#include <currency.h>

using namespace Qt::Literals::StringLiterals;
using posting::Need;
using posting::PacketRow;

namespace methods {

namespace {

// Selects the check in checkedValue and the form of the stored value: Count and Flag give an int,
// Text, SearchFields and Day give text, and Amount gives bound money.
enum class Kind { Count, Flag, Text, SearchFields, Amount, Day };

struct Setting
{
    const char16_t *table;
    const char16_t *column;
    Kind kind;
    // Amount does not read it: its lower limit is fixed at zero.
    int min = 0;                   // Count: the smallest value
    // For SearchFields this is the exact length, not an upper limit. Flag and Day do not use it.
    int max = 0;                   // Count, Amount: the largest value; Text: the longest text
    const char16_t *caption = u""; // how a refusal names it
};

constexpr int maxDays = 999;
// SelectTJ must have exactly this many digits, so changing the number makes texts of the old
// length invalid for saving.
constexpr int searchFieldCount = 7;
// Far above any real price difference or points rule, so that a typing slip is caught.
constexpr int maxAmount = 99999999;
constexpr int maxKilometres = 999999;
constexpr int maxMonths = 120;
// The exact length of rq3, which holds one 0 or 1 for each day.
constexpr int weekdays = 7;
constexpr int maxMultiplier = 100;

// The full list of settings that can be saved. A new one needs a row here and its "Table.Column"
// key in at least one entry of screens; with either missing, Update_Settings refuses it. Flags
// carry no caption because their refusal names the column instead.
constexpr Setting settings[] = {
    {u"Sys_Parameter", u"MemberBirthday_Remind", Kind::Count, 0, maxDays, u"会员生日提前天数"},
    {u"Sys_Parameter", u"MemberMaturity_Remind", Kind::Count, 0, maxDays, u"会员到期提前天数"},
    {u"Sys_Parameter", u"MemberReturn_Remind", Kind::Count, 0, maxDays, u"保险到期提前天数"},
    {u"Sys_Parameter", u"MemberNursing_Remind", Kind::Count, 0, maxDays, u"年审到期提前天数"},
    {u"Sys_Parameter", u"hf_Remind", Kind::Count, 0, maxDays, u"会员回访提前天数"},
    {u"Sys_Parameter", u"by_Remind", Kind::Count, 0, maxDays, u"车辆保养提前天数"},
    {u"Sys_Parameter", u"Khqk_Remind", Kind::Count, 0, maxDays, u"客户欠款提前天数"},
    {u"Sys_Parameter", u"xsw", Kind::Count, 0, 3, u"金额保留小数位数"},
    {u"Sys_Parameter", u"UseID", Kind::Flag},
    {u"Sys_Parameter", u"CreditCard", Kind::Flag},
    {u"Sys_Parameter", u"MemberClear", Kind::Flag},
    {u"Sys_Parameter", u"FuzzySelect", Kind::Flag},
    {u"Sys_Parameter", u"SelectTJ", Kind::SearchFields, 0, searchFieldCount, u"会员查询条件"},
    {u"Sys_Parameter", u"SavePhoto", Kind::Flag},
    {u"Sys_Parameter", u"Stock", Kind::Flag},
    {u"Sys_Parameter", u"mrhm", Kind::Text, 0, 10, u"默认号码"},
    {u"Sys_Parameter", u"ygtc", Kind::Count, 0, 1, u"员工提成方式"},
    {u"Sys_Parameter", u"SMS_Tx", Kind::Flag},
    {u"Sys_Parameter", u"Telephone", Kind::Flag},
    {u"Sys_Setup", u"IC", Kind::Flag},
    {u"Sys_Setup", u"IC_LX", Kind::Count, 0, 1, u"IC卡类型"},
    {u"Sys_Setup", u"IC_DK", Kind::Count, 0, 3, u"读卡器端口"},
    {u"Sys_Setup", u"IC_MM", Kind::Text, 0, 100, u"IC卡密码"},
    {u"Sys_Setup", u"CarID", Kind::Text, 0, 10, u"车牌号码默认"},
    {u"Sys_Setup", u"PurchasePrice_TS", Kind::Amount, 0, maxAmount, u"进价差额"},
    {u"Sys_Setup", u"P_MinimumPrice_TS", Kind::Flag},
    {u"Sys_Setup", u"Fkc", Kind::Flag},
    {u"Sys_Setup", u"CK_TS", Kind::Flag},
    {u"Sys_Setup", u"spid", Kind::Flag},
    {u"Sys_Setup", u"SMS_TX", Kind::Flag},
    {u"Sys_Setup", u"jfje", Kind::Amount, 0, maxAmount, u"客户消费积分金额"},
    {u"Sys_Setup", u"jfjf", Kind::Amount, 0, maxAmount, u"客户消费积分"},
    {u"Sys_Setup", u"Setup_ygxx", Kind::Flag},
    {u"Sys_Setup", u"set_xscb", Kind::Flag},
    {u"Sys_Setup", u"Setup_Mrkh", Kind::Flag},
    {u"Sys_Setup", u"Setup_Kcdb", Kind::Flag},
    {u"Sys_Setup", u"Setup_Kcdb_Cbj", Kind::Flag},
    {u"Sys_Setup", u"Setup_Xyed", Kind::Count, 0, 1, u"信用额度处理方式"},
    {u"Sys_Setup", u"Setup_lc", Kind::Count, 0, maxKilometres, u"下次保养里程"},
    {u"Sys_Setup", u"Setup_byrq", Kind::Count, 0, maxMonths, u"下次保养时间"},
    {u"Member_JF", u"jf_zt", Kind::Count, 0, 2, u"积分方式"},
    {u"Member_JF", u"jf_je", Kind::Amount, 0, maxAmount, u"积分金额"},
    {u"Member_JF", u"jf_jf", Kind::Amount, 0, maxAmount, u"积分数"},
    {u"Member_JF", u"jf_tjsp", Kind::Flag},
    {u"Member_JF", u"jf_Double_zt", Kind::Count, 0, 2, u"双倍积分方式"},
    {u"Member_JF", u"rq1", Kind::Day, 0, 0, u"双倍积分开始日期"},
    {u"Member_JF", u"rq2", Kind::Day, 0, 0, u"双倍积分结束日期"},
    {u"Member_JF", u"rq3", Kind::SearchFields, 0, weekdays, u"双倍积分星期"},
    {u"Member_JF", u"jf_Double_sr", Kind::Flag},
    {u"Member_JF", u"jf_Double_sl", Kind::Count, 1, maxMultiplier, u"积分倍数"},
    {u"Member_JF", u"jfxf", Kind::Count, 0, maxAmount, u"积分抵一元"},
};

// The initializer_list does not own its strings. The entries of screens are initialised in place
// at namespace scope, so the arrays behind them last as long as the program; an entry built from a
// temporary list elsewhere could be left dangling.
struct SettingsScreen
{
    const char16_t *screen;
    // Group 0 means that a login is enough; Update_Settings then asks for a session instead of a
    // right.
    Right right;
    // Spelling and case must match the settings table exactly. Nothing compares the two lists at
    // start-up, so a mistyped key shows only as a refused save.
    std::initializer_list<const char16_t *> columns; // "Table.Column"
};

// Which screen may save which settings, under its own right.
const SettingsScreen screens[] = {
    {u"TF_S_Parameter",
     {9, 13},
     {u"Sys_Parameter.MemberBirthday_Remind",
      u"Sys_Parameter.MemberMaturity_Remind",
      u"Sys_Parameter.MemberReturn_Remind",
      u"Sys_Parameter.MemberNursing_Remind",
      u"Sys_Parameter.hf_Remind",
      u"Sys_Parameter.by_Remind",
      u"Sys_Parameter.xsw",
      u"Sys_Parameter.UseID",
      u"Sys_Parameter.CreditCard",
      u"Sys_Parameter.MemberClear",
      u"Sys_Parameter.FuzzySelect",
      u"Sys_Parameter.SelectTJ",
      u"Sys_Parameter.SavePhoto",
      u"Sys_Parameter.Stock",
      u"Sys_Parameter.mrhm",
      u"Sys_Parameter.ygtc",
      u"Sys_Parameter.SMS_Tx",
      u"Sys_Parameter.Telephone",
      u"Sys_Setup.IC",
      u"Sys_Setup.IC_LX",
      u"Sys_Setup.IC_DK",
      u"Sys_Setup.IC_MM"}},
    // The card settings window opens without a rights test: any logged-in operator saves it.
    {u"TF_ic", {0, 0}, {u"Sys_Setup.IC", u"Sys_Setup.IC_LX", u"Sys_Setup.IC_DK", u"Sys_Setup.IC_MM"}},
    // The points scheme, on its own screen and on the members screen's page.
    {u"TF_member_jffa",
     {8, 2},
     {u"Member_JF.jf_zt", u"Member_JF.jf_je", u"Member_JF.jf_jf", u"Member_JF.jf_tjsp", u"Member_JF.jf_Double_zt",
      u"Member_JF.rq1", u"Member_JF.rq2", u"Member_JF.rq3", u"Member_JF.jf_Double_sr", u"Member_JF.jf_Double_sl",
      u"Member_JF.jfxf", u"Sys_Setup.jfje", u"Sys_Setup.jfjf"}},
    {u"TF_Set_Parameter",
     {1, 23},
     {u"Sys_Setup.CarID",
      u"Sys_Setup.PurchasePrice_TS",
      u"Sys_Setup.P_MinimumPrice_TS",
      u"Sys_Setup.Fkc",
      u"Sys_Setup.CK_TS",
      u"Sys_Setup.spid",
      u"Sys_Setup.SMS_TX",
      u"Sys_Setup.jfje",
      u"Sys_Setup.jfjf",
      u"Sys_Setup.Setup_ygxx",
      u"Sys_Setup.set_xscb",
      u"Sys_Setup.Setup_Mrkh",
      u"Sys_Setup.Setup_Kcdb",
      u"Sys_Setup.Setup_Kcdb_Cbj",
      u"Sys_Setup.Setup_Xyed",
      u"Sys_Setup.Setup_lc",
      u"Sys_Setup.Setup_byrq",
      u"Sys_Parameter.xsw",
      u"Sys_Parameter.MemberBirthday_Remind",
      u"Sys_Parameter.MemberMaturity_Remind",
      u"Sys_Parameter.MemberReturn_Remind",
      u"Sys_Parameter.MemberNursing_Remind",
      u"Sys_Parameter.hf_Remind",
      u"Sys_Parameter.by_Remind",
      u"Sys_Parameter.Khqk_Remind"}},
};

// Returns a reference into the static array, so it stays valid for the caller. The comparison is
// case-sensitive, and the caller trims the name.
const SettingsScreen &screenOf(const QString &name)
{
    for (const SettingsScreen &s : screens) {
        if (name == QString::fromUtf16(s.screen)) {
            return s;
        }
    }
    throw BadParameters(u"未知的设置界面：%1"_s.arg(name));
}

// Matches table and column together, case included. Returns nullptr for an unknown pair, which the
// caller must test before using the result.
const Setting *find(const QString &table, const QString &column)
{
    for (const Setting &s : settings) {
        if (table == QString::fromUtf16(s.table) && column == QString::fromUtf16(s.column)) {
            return &s;
        }
    }
    return nullptr;
}

// A setting that exists may still be closed to a screen: TF_ic accepts "Sys_Setup.IC_LX" but not
// "Sys_Setup.CarID", which belongs to TF_Set_Parameter.
bool screenSaves(const SettingsScreen &screen, const QString &key)
{
    return std::any_of(screen.columns.begin(), screen.columns.end(),
                       [&key](const char16_t *c) { return key == QString::fromUtf16(c); });
}

// Returns the value ready to bind, or throws a Refusal. It touches no database, so Update_Settings
// can check the whole packet before it starts to write.
QVariant checkedValue(const Setting &s, const QString &text)
{
    const QString caption = QString::fromUtf16(s.caption);
    switch (s.kind) {
    case Kind::Count: {
        bool ok = false;
        const int n = text.trimmed().toInt(&ok);
        // Blank text, "1.5" and numbers too big for an int leave ok false. The limits are
        // inclusive: xsw takes 0 to 3 and refuses 4, and jf_Double_sl refuses 0 because its
        // minimum is 1.
        if (!ok || n < s.min || n > s.max) {
            throw Refusal(u"%1必须是%2到%3之间的整数"_s.arg(caption).arg(s.min).arg(s.max));
        }
        return n;
    }
    case Kind::Flag: {
        // The screens of old wrote -1 for true; the store keeps 0 and 1.
        const QString t = text.trimmed().toLower();
        // Case and outer blanks do not matter, so " TRUE " gives 1. Blank text is refused, not
        // read as false.
        if (t == u"0"_s || t == u"false"_s) {
            return 0;
        }
        if (t == u"1"_s || t == u"-1"_s || t == u"true"_s) {
            return 1;
        }
        throw Refusal(u"设置%1的值只能是是或否"_s.arg(QString::fromUtf16(s.column)));
    }
    case Kind::Text:
        // Measured and returned untrimmed; empty text passes.
        if (text.size() > s.max) {
            throw Refusal(u"%1不能超过%2个字符"_s.arg(caption).arg(s.max));
        }
        return text;
    case Kind::SearchFields:
        // The length test is what stops an empty text, since all_of is true for an empty range.
        // With a length of 7, "1010000" passes, while "101" and "1010002" are refused.
        if (text.size() != s.max ||
            !std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == u'0' || c == u'1'; })) {
            throw Refusal(u"%1必须是%2位的0或1"_s.arg(caption).arg(s.max));
        }
        return text;
    case Kind::Day:
        // Checks the calendar as well as the form: "2024-02-30" is refused. What is stored is the
        // trimmed text, not a QDate.
        if (!QDate::fromString(text.trimmed(), u"yyyy-MM-dd"_s).isValid()) {
            throw Refusal(u"%1不是日期：%2"_s.arg(caption, text));
        }
        return text.trimmed();
    case Kind::Amount: {
        const std::optional<Currency> amount = Currency::parse(text.trimmed());
        // The empty case has to be tested first, because reading an optional without a value is
        // undefined.
        if (!amount || *amount < Currency() || *amount > Currency::fromInteger(s.max)) {
            throw Refusal(u"%1必须是0到%2之间的金额"_s.arg(caption).arg(s.max));
        }
        return posting::bound(*amount);
    }
    }
    // Every Kind above returns or throws, so this is reached only if a new kind is added without a
    // case.
    return {};
}

int Update_Settings(MethodContext &ctx, QString &Result_Str, const QString &Screen, const DataPacket &v0)
{
    const SettingsScreen &screen = screenOf(Screen.trimmed());
    // The right belongs to the screen, so the same setting can be saved under different rights:
    // Sys_Setup.IC needs {9, 13} from TF_S_Parameter but only a login from TF_ic.
    if (screen.right.group == 0) {
        ctx.requireSession();
    } else {
        ctx.requireRight(screen.right.group, screen.right.position);
    }
    // Table → its columns and values, in packet order.
    QMap<QString, std::pair<QStringList, QVariantList>> updates;
    std::optional<QString> cardPassword; // sealed in the secret table, not in Sys_Setup
    // Catches a setting sent twice, which would otherwise put its column twice into one SET list
    // or let a second card password silently replace the first.
    QStringList seen;
    for (int r = 0; r < v0.rowCount(); ++r) {
        const PacketRow row(v0, r);
        const QString table = row.text(u"Table", 50, Need::Required);
        const QString column = row.text(u"Column", 50, Need::Required);
        const QString key = table + u'.' + column;
        const Setting *setting = find(table, column);
        // Table and column names cannot be bound as parameters and go into the statement's text
        // further down, so only names found in the fixed lists may get past this point.
        if (!setting || !screenSaves(screen, key)) {
            throw Refusal(u"该界面不能保存设置：%1"_s.arg(key));
        }
        if (seen.contains(key)) {
            throw Refusal(u"设置重复：%1"_s.arg(key));
        }
        seen << key;
        // Texts keep their blanks: a password may hold them.
        const int c = v0.fieldIndex(u"Value");
        // Without a Value column each value reads as empty text, which Text accepts and the
        // number, flag and date kinds refuse.
        const QString value = c < 0 ? QString() : v0.text(r, c);
        // The continue keeps the password out of updates, so it never reaches the plain UPDATE of
        // Sys_Setup.
        if (key == u"Sys_Setup."_s + db::schema::cardPasswordSecret.toString()) {
            cardPassword = checkedValue(*setting, value).toString();
            continue;
        }
        // Creates the table's entry on first use. Columns and values must be appended in pairs,
        // since placeholders are matched by position: Fkc "1" and then CarID "X" give "Fkc = ?,
        // CarID = ?" with 1 and X.
        auto &[columns, values] = updates[table];
        columns << u"%1 = ?"_s.arg(column);
        values << checkedValue(*setting, value);
    }
    // Opened only after the last row has passed its checks. An empty packet writes nothing and
    // still succeeds.
    db::Transaction &tx = ctx.beginWrite();
    // QMap runs in key order, so Member_JF comes before Sys_Parameter and Sys_Setup in every save,
    // and two saves at once take the tables in the same order.
    for (auto it = updates.cbegin(); it != updates.cend(); ++it) {
        // Has no WHERE because each of these tables holds a single row.
        tx.exec(u"UPDATE %1 SET %2"_s.arg(it.key(), it.value().first.join(u", "_s)), it.value().second);
    }
    // Set only if the packet held the password; otherwise the stored one stays. The delete is
    // needed because storeSecret returns early on an empty value and would leave the old password
    // in place.
    if (cardPassword) {
        // An empty password is a setting of its own: the cards have none.
        tx.exec(u"DELETE FROM SettingsSecret WHERE Name = ?"_s, {db::schema::cardPasswordSecret.toString()});
        storeSecret(tx, db::schema::cardPasswordSecret, *cardPassword);
    }
    // Settings and card password take effect together.
    tx.commit();
    return 0;
}

} // namespace

void addSettingsMethods(MethodTable &table)
{
    table.add("Update_Settings", Update_Settings);
}

} // namespace methods
