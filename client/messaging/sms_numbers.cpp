/*
 * Filters and checks phone numbers held as text, one to a line, and builds the query texts of the
 * centre. Collecting judges a number by length and first character, while findBadNumber also tests
 * the digits of the typed list. Each query starts from a fixed SELECT, appends a condition for
 * each search or filter in use and adds the order last.
 */
#include "messaging/sms_numbers.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace messaging {

namespace {

// CR LF has to be replaced before a lone CR: in the other order "a\r\nb" would become "a\n\nb",
// whose extra blank line would shift the index in findBadNumber and raise lineCount.
QStringList lines(const QString &list)
{
    QString text = list;
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    return text.split(u'\n');
}

// Compares with ASCII digits, since QChar::isDigit also accepts digits of other scripts. An empty
// text gives true; findBadNumber skips blank lines first.
bool onlyDigits(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

bool collectable(const QString &phone)
{
    const QString number = phone.trimmed();
    return number.size() == 11 && number.startsWith(u'1');
}

QStringList collectNumbers(const QStringList &phones)
{
    QStringList numbers;
    for (const QString &phone : phones) {
        if (collectable(phone)) {
            numbers << phone.trimmed();
        }
    }
    return numbers;
}

std::optional<BadNumber> findBadNumber(const QString &list)
{
    const QStringList all = lines(list);
    for (int i = 0; i < all.size(); ++i) {
        const QString line = all[i].trimmed();
        if (line.isEmpty()) {
            continue;
        }
        const bool good = (line.size() == 11 || line.size() == 12) &&
                          (line.startsWith(u'1') || line.startsWith(u'0')) && onlyDigits(line);
        if (!good) {
            return BadNumber{i, line};
        }
    }
    return std::nullopt;
}

QString badNumberText(const QString &line)
{
    return u"有非法的手机号["_s + line + u"]，请修改后再发送短信！"_s;
}

int lineCount(const QString &list)
{
    // Splitting an empty string gives one empty line, hence the separate 0; "a\n" counts as 2.
    return list.isEmpty() ? 0 : int(lines(list).size());
}

QString numberCountText(const QString &list)
{
    return u"共有%1个电话"_s.arg(lineCount(list));
}

QString splitBySeparator(const QString &text, const QString &separator)
{
    // Replacing an empty string would insert a line break at each position of the text.
    if (separator.isEmpty()) {
        return text;
    }
    QString result = text;
    return result.replace(separator, u"\r\n"_s);
}

QString memberQuerySql(const QString &search, const QString &memberType)
{
    QString sql = u"SELECT M_ID, M_Name, M_Type, M_Integral, M_Money, M_Consume, M_Tel, M_State, Add_RQ, M_Sex, "
                  "M_Birthday, End_Data, M_Credentials, M_Address, M_Bz FROM Member WHERE M_State = 0"_s;
    if (!memberType.isEmpty() && memberType != u"所有类型"_s) {
        sql += u" AND M_Type = "_s + sql::quoted(memberType);
    }
    if (const QString text = search.trimmed(); !text.isEmpty()) {
        const QString like = sql::likeContains(text) + QString::fromLatin1(sql::likeEscape);
        // The brackets keep the ORs together under the AND before them. The escape suffix is part
        // of %1, so each LIKE carries its own.
        sql += u" AND (M_ID LIKE %1 OR M_Name LIKE %1 OR M_NameShort LIKE %1 OR M_Tel LIKE %1)"_s.arg(like);
    }
    return sql + u" ORDER BY M_ID"_s;
}

QString customerQuerySql(const QString &search, const QStringList &categoryCodes)
{
    QString sql = u"SELECT t.NoteName, c.C_ID, c.C_Name, c.C_NameShort, c.C_Type, c.C_Linkman, c.C_Tel, c.C_Address, "
                  "c.C_ZT, c.C_Stop, c.C_Money, c.M_ID, c.C_Birthday, c.C_BZ, c.Customer_Qcje, c.C_Personnel_Name, "
                  "c.mr, c.mrsj, c.CarNO, c.PJ_zk, c.WX_zk, c.C_Jf AS c_jf, CASE c.mrsj WHEN 1 THEN '批发价格1' "
                  "WHEN 2 THEN '批发价格2' WHEN 3 THEN '批发价格3' WHEN 4 THEN '最近售价' ELSE '零售价' END AS mrsjbz "
                  "FROM CustomerBasic c LEFT JOIN Customer_Type t ON c.C_Type = t.Child_Num WHERE c.C_Stop = 0"_s;
    if (const QString text = search.trimmed(); !text.isEmpty()) {
        const QString like = sql::likeContains(text) + QString::fromLatin1(sql::likeEscape);
        sql += u" AND (c.C_ID LIKE %1 OR c.C_Name LIKE %1 OR c.C_NameShort LIKE %1 OR c.C_Tel LIKE %1)"_s.arg(like);
    }
    // Without codes the condition is left out and customers of any category match; an empty "IN
    // ()" is not portable SQL.
    if (!categoryCodes.isEmpty()) {
        QStringList quoted;
        for (const QString &code : categoryCodes) {
            quoted << sql::quoted(code);
        }
        sql += u" AND c.C_Type IN (%1)"_s.arg(quoted.join(u", "_s));
    }
    return sql + u" ORDER BY c.C_ID"_s;
}

QString sendLogSql(const QDate &from, const QDate &to, const QString &search)
{
    // Comparing the first ten characters keeps the last day whole: "2024-05-03 10:00:00" sorts
    // after "2024-05-03" and would drop out if compared in full.
    QString sql = u"SELECT id, Date_Time, Tel, nr, M_Name, zt, U_Name, sl, bz FROM SMS_Record WHERE "
                  "substr(Date_Time, 1, 10) >= %1 AND substr(Date_Time, 1, 10) <= %2"_s.arg(
                      sql::quoted(from.toString(u"yyyy-MM-dd"_s)), sql::quoted(to.toString(u"yyyy-MM-dd"_s)));
    if (const QString text = search.trimmed(); !text.isEmpty()) {
        const QString like = sql::likeContains(text) + QString::fromLatin1(sql::likeEscape);
        sql += u" AND (Tel LIKE %1 OR nr LIKE %1)"_s.arg(like);
    }
    return sql + u" ORDER BY id DESC"_s;
}

} // namespace messaging
