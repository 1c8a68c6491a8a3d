/*
 * Builds the SQL texts and a few messages for the member counter; nothing is executed here, each
 * function returns a string or a date pair for its caller to use. Cards, plates and typed texts
 * enter the statements through sql::quoted or sql::likeContains. Settled bills come from
 * Member_Account, while a bill still parked lives as loose lines in TempSave_Consumption, keyed by
 * the card alone and sorted by zt into services (1), products (2) and package uses (3 and 4).
 * Dates are compared as ISO text, which sorts in calendar order.
 */
#include "member_counter/counter_queries.h"

#include "finance/reminder_queries.h"
#include "lookups/U_Public_settings.h"
#include "routines/U_Public_dates.h"

#include <QStringList>
#include <algorithm>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace member_counter {

namespace {

QString day(const QDate &d)
{
    return d.toString(u"yyyy-MM-dd"_s);
}

// The columns of both bill lists, the member's and the walk-ins'.
const QString billColumns =
    u"id, Date_Time, YS, SS, YH, DJ_ID, BZ, U_Name, Chain_ID, Chain_Name, NR, xj, czk, xyk, djq, wx, zfb, "
    "Consumption_ZT, Consumption_Integral, YS - SS - YH AS qk, YS - YH AS xfje, CpNO"_s;

} // namespace

// Later tests overwrite earlier ones, so cardOnly wins over exactOnly, and exactOnly over useId.
QString searchPrompt(const SearchMode &mode)
{
    QString prompt = u"请输入会员卡号或姓名(F12)："_s;
    if (mode.useId) {
        prompt = u"请刷会员卡(F12)："_s;
    }
    if (mode.exactOnly) {
        prompt = u"请输入会员卡号(F12)："_s;
    }
    if (mode.cardOnly) {
        prompt = u"请刷会员卡(F12)："_s;
    }
    return prompt;
}

// Returns a complete WHERE clause. The exact and card modes match the card number alone and ignore
// the field flags; useId changes only the prompt, not the condition.
QString memberSearchCondition(const QString &text, const SearchMode &mode)
{
    if (mode.exactOnly || mode.cardOnly) {
        return u"WHERE M_ID = "_s + sql::quoted(text);
    }
    static const QStringList flagged = {u"M_ID"_s, u"M_Name"_s, u"M_NameShort"_s, u"M_Tel"_s,
                                        u"M_bz"_s, u"M_U_ID"_s, u"M_CarNo"_s};
    QStringList columns;
    // The flags are read by position against the list above: "0100000" searches M_Name only. A
    // shorter string leaves the remaining columns out, and surplus characters are ignored.
    for (int i = 0; i < flagged.size() && i < mode.fields.size(); ++i) {
        if (mode.fields.at(i) == u'1') {
            columns << flagged.at(i);
        }
    }
    // With no column flagged the OR list would be empty and the SQL invalid, so four default
    // columns stand in.
    if (columns.isEmpty()) {
        columns = {u"M_ID"_s, u"M_Name"_s, u"M_NameShort"_s, u"M_CarNo"_s};
    }
    const QString pattern = sql::likeContains(text);
    QStringList tests;
    for (const QString &c : columns) {
        tests << c + u" LIKE "_s + pattern;
    }
    return u"WHERE ("_s + tests.join(u" OR "_s) + u')';
}

// The condition is joined on without a space, so the base query must end in one and must not have
// an outer WHERE of its own.
QString membersSql(const QString &condition)
{
    // Str_Member is loaded with the settings; before that the base query is the whole table.
    const QString base = U_Public::Str_Member.isEmpty() ? u"SELECT * FROM Member "_s : U_Public::Str_Member;
    return base + condition;
}

QString memberByCardSql(const QString &card)
{
    return membersSql(u"WHERE M_ID = "_s + sql::quoted(card));
}

QString platesSql(const QString &card)
{
    return u"SELECT C_CarNO FROM C_CarBasic WHERE M_ID = "_s + sql::quoted(card) + u" ORDER BY id"_s;
}

// If a member has the same plate entered twice, the row with the lowest id is the one shown.
QString vehicleSql(const QString &card, const QString &plate)
{
    return u"SELECT CarType, EngineNO, ShelfNO, ProduceDate, Mileage, InsuranceDate, CensorDate FROM C_CarBasic "
           "WHERE M_ID = "_s +
           sql::quoted(card) + u" AND C_CarNO = "_s + sql::quoted(plate) + u" ORDER BY id LIMIT 1"_s;
}

// All parked lines of the card are folded into one extra row with id 0 and an empty bill number,
// which sorts below bills with positive ids. UNION ALL matches by position, so the parked SELECT
// needs one value for each of the 22 entries in billColumns. An aggregate without GROUP BY yields
// a row even when nothing matches; the HAVING drops it when nothing is parked.
QString memberBillsSql(const QString &card)
{
    const QString c = sql::quoted(card);
    return u"SELECT * FROM (SELECT "_s + billColumns + u" FROM Member_Account WHERE Member_ID = "_s + c +
           u" AND Consumption_ZT = 2 "
           "UNION ALL SELECT 0, MAX(Date_Time), 0, 0, 0, '', '', MAX(U_Name), '', '', '临时保存', 0, 0, 0, 0, 0, 0, "
           "0, 0, 0, 0, '' FROM TempSave_Consumption WHERE Member_ID = "_s +
           c + u" HAVING COUNT(*) > 0) b ORDER BY id DESC"_s;
}

QString billLinesSql(const QString &billNumber)
{
    return u"SELECT T_ID, T_Name, dj, sl, dj * sl AS zje, tcyg, zt FROM Member_Consumption WHERE Consumption_id = "_s +
           sql::quoted(billNumber) + u" ORDER BY id"_s;
}

// Gives the same column names in the same order as billLinesSql, with tcbz renamed to tcyg, so
// both results fit one line list. The line total is read as stored here, but computed from price
// and quantity there.
QString parkedLinesSql(const QString &card)
{
    return u"SELECT T_ID, T_Name, dj, sl, zje, tcbz AS tcyg, zt FROM TempSave_Consumption WHERE Member_ID = "_s +
           sql::quoted(card) + u" ORDER BY id"_s;
}

// S_Price is the current list price from RepairBasic, dj the price kept with the parked line. The
// inner join leaves out a line whose service no longer exists there.
QString parkedServicesSql(const QString &card)
{
    return u"SELECT t.T_ID, r.R_Name AS S_Name, r.R_Expense AS S_Price, t.dj, t.sl FROM TempSave_Consumption t "
           "JOIN RepairBasic r ON t.T_ID = r.R_ID WHERE t.zt = 1 AND t.Member_ID = "_s +
           sql::quoted(card) + u" ORDER BY t.id"_s;
}

QString parkedProductsSql(const QString &card)
{
    return u"SELECT t.T_ID, p.P_Name, p.P_RetailPrice AS P_S_Price, t.dj, t.sl, t.W_Name FROM TempSave_Consumption t "
           "JOIN PartBasic p ON t.T_ID = p.P_ID WHERE t.zt = 2 AND t.Member_ID = "_s +
           sql::quoted(card) + u" ORDER BY t.id"_s;
}

// zt is returned with the item, so the caller can tell the two kinds of use apart.
QString parkedUsesSql(const QString &card)
{
    return u"SELECT T_ID, sl, zt, W_Name FROM TempSave_Consumption WHERE zt IN (3, 4) AND Member_ID = "_s +
           sql::quoted(card) + u" ORDER BY id"_s;
}

// Removes parked services, products and package uses together, since a card has only one parked
// set.
QString deleteParkedSql(const QString &card)
{
    return u"DELETE FROM TempSave_Consumption WHERE Member_ID = "_s + sql::quoted(card);
}

// Both ends are included. Cutting Date_Time to ten characters matters for the last day:
// "2025-03-31 18:20:00" sorts after "2025-03-31" and would otherwise be left out.
QString walkInBillsSql(const QDate &from, const QDate &to)
{
    return u"SELECT "_s + billColumns +
           u", Temp_M_Name, Temp_M_Tel, Temp_M_Add FROM Member_Account WHERE Member_ID = '无' AND Consumption_ZT = 2 "
           "AND substr(Date_Time, 1, 10) >= "_s +
           sql::quoted(day(from)) + u" AND substr(Date_Time, 1, 10) <= "_s + sql::quoted(day(to)) +
           u" ORDER BY id DESC"_s;
}

std::pair<QDate, QDate> presetPeriod(const QString &preset, const QDate &today)
{
    // The position of the name in yearPresets is the index handed on. A name that is not found
    // gives the number of presets, one past the last valid index.
    const auto named =
        std::ranges::find_if(U_Public::yearPresets, [&preset](const char16_t *p) { return preset == p; });
    const U_Public::DateRange range =
        U_Public::yearPresetRange(int(named - std::ranges::begin(U_Public::yearPresets)), today);
    return {range.from, range.to};
}

// Takes every account row whose state is not 0, a wider set than the bill lists, which keep state
// 2 only.
QString paymentsSql(const QString &card)
{
    return u"SELECT id, Date_Time, ys, ss, yh, ys - ss - yh AS qk, bz, nr, xj, czk, xyk, djq, wx, zfb, u_name "
           "FROM Member_Account WHERE Member_ID = "_s +
           sql::quoted(card) + u" AND Consumption_ZT <> 0 ORDER BY id DESC"_s;
}

QString pointsSql(const QString &card)
{
    return u"SELECT id, Date_Time, Integral, U_Name, Integral_bz FROM M_Integral WHERE M_ID = "_s + sql::quoted(card) +
           u" ORDER BY id DESC"_s;
}

// Joins five SELECTs into one list: solar birthday, lunar birthday, membership end, insurance and
// inspection. The first one names the columns and the others follow by position. BirState sends a
// member to just one of the birthday parts, while the vehicle parts can give a row per vehicle.
QString remindersSql(const QString &card, const QDate &today, const ReminderDays &days, const QString &lunarToday,
                     const QString &lunarLast)
{
    const QString c = sql::quoted(card);
    const auto remark = [](const QString &lead, int n) { return sql::quoted(lead + QString::number(n) + u"天提醒"_s); };
    // The window includes both ends: on 2025-03-10 with 7 days it runs from '2025-03-10' to
    // '2025-03-17'. Missing and empty dates are ruled out first.
    const auto fullDates = [&today](const QString &column, int n) {
        return u"COALESCE("_s + column + u", '') <> '' AND "_s + column + u" >= "_s + sql::quoted(day(today)) +
               u" AND "_s + column + u" <= "_s + sql::quoted(day(today.addDays(n)));
    };
    const QString mmdd = today.toString(u"MM-dd"_s);
    // Only month and day are kept, so near New Year the last day can be smaller than the first: 7
    // days from 12-28 ends at 01-04. monthDayWindow receives the bounds in that order.
    const QString mmddLast = today.addDays(days.birthday).toString(u"MM-dd"_s);
    QStringList parts;
    parts << u"SELECT 0 AS txzt, 0 AS id, '会员生日提醒' AS lx, '公历' || M_Birthday AS rq, "_s +
                 remark(u"会员生日提前"_s, days.birthday) + u" AS bz FROM Member WHERE M_ID = "_s + c +
                 u" AND BirState = 0 AND "_s + finance::monthDayWindow(u"M_Birthday"_s, mmdd, mmddLast, true);
    // Outside the lunar tables there are no bounds and no lunar reminder.
    const QString lunarWindow = lunarToday.isEmpty() || lunarLast.isEmpty()
                                    ? u"1 = 0"_s
                                    : finance::monthDayWindow(u"M_Birthday"_s, lunarToday, lunarLast, true);
    parts << u"SELECT 0, 0, '会员生日提醒', '农历' || M_Birthday, "_s + remark(u"会员生日提前"_s, days.birthday) +
                 u" FROM Member WHERE M_ID = "_s + c + u" AND BirState = 1 AND "_s + lunarWindow;
    parts << u"SELECT 0, 0, '会员到期提醒', '到期日期' || End_Data, "_s + remark(u"会员到期提前"_s, days.maturity) +
                 u" FROM Member WHERE M_ID = "_s + c + u" AND "_s + fullDates(u"End_Data"_s, days.maturity);
    parts << u"SELECT 0, 0, '保险到期提醒', '到期日期' || InsuranceDate, '车牌号:' || C_CarNO || ';' || "_s +
                 remark(u"保险到期提前"_s, days.insurance) + u" FROM C_CarBasic WHERE M_ID = "_s + c + u" AND "_s +
                 fullDates(u"InsuranceDate"_s, days.insurance);
    parts << u"SELECT 0, 0, '年审到期提醒', '到期日期' || CensorDate, '车牌号:' || C_CarNO || ';' || "_s +
                 remark(u"年审到期提前"_s, days.inspection) + u" FROM C_CarBasic WHERE M_ID = "_s + c + u" AND "_s +
                 fullDates(u"CensorDate"_s, days.inspection);
    return parts.join(u" UNION ALL "_s);
}

QString remarkSql(const QString &card, const QString &remark)
{
    return u"UPDATE Member SET M_Bz = "_s + sql::quoted(remark) + u" WHERE M_ID = "_s + sql::quoted(card);
}

QString arrearsNotice(double due, double paid, double discount)
{
    // Rounding to four decimals removes binary residue: 0.8 - 0.7 - 0.1 leaves a tiny positive
    // number in doubles, which would otherwise raise a notice. A bill of 300 with 200 paid and 50
    // discount reports 50.00; an overpaid one is negative and reports nothing.
    const double arrears = qRound64((due - paid - discount) * 10000) / 10000.0;
    if (arrears <= 0) {
        return {};
    }
    return u"该会员有欠款["_s + QString::number(arrears, 'f', 2) + u"]元，请即时回款！"_s;
}

} // namespace member_counter
