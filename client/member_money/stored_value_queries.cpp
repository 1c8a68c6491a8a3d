/*
 * Puts together the SELECT texts for the usable members and for the payment records. The two
 * member queries share usableMembersWhere and the sort on the lowered id, so a change to either
 * affects both pages. Values typed by the user pass through the sql helpers for quoting and LIKE
 * patterns, while column names are fixed in the code.
 */
#include "member_money/stored_value_queries.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace member_money {

namespace {

// The brackets keep the OR group together when it is joined to other conditions with AND.
// `columns` goes into the SQL unquoted and must hold column names from the code.
QString containsAny(const QStringList &columns, const QString &text)
{
    QStringList parts;
    for (const QString &c : columns) {
        parts << c + u" LIKE "_s + sql::likeContains(text) + QString::fromLatin1(sql::likeEscape);
    }
    return u"("_s + parts.join(u" OR "_s) + u")"_s;
}

// The order of the member id's case-blind comparison (the ids are unique), on the index of the
// lowered id: PostgreSQL's citext lowered both sides of each comparison of a sort of the id.
const QString byMemberId = u"lower(M_ID)"_s;

// The text starts with WHERE and has at least one condition, so a caller can append " AND ..."
// without checking.
QString usableMembersWhere(const QString &text, const QString &type)
{
    QString where = u" WHERE M_State = 0"_s;
    if (!text.isEmpty()) {
        where += u" AND "_s + containsAny({u"M_ID"_s, u"M_Name"_s, u"M_NameShort"_s, u"M_Tel"_s, u"M_CarNo"_s}, text);
    }
    if (!type.isEmpty()) {
        where += u" AND M_Type = "_s + sql::quoted(type);
    }
    return where;
}

} // namespace

QStringList paymentKindNames()
{
    // The position is the stored Fk_zt value, so the order must not change; a new kind goes at the
    // end.
    return {u"储值卡交费"_s, u"套餐交费"_s, u"消费时交费"_s, u"会员还款"_s, u"储值卡退费"_s, u"套餐退费"_s};
}

QString storedValueMembersSql(const QString &text, const QString &type)
{
    return u"SELECT * FROM Member"_s + usableMembersWhere(text, type) + u" ORDER BY "_s + byMemberId;
}

QString repaymentMembersSql(const QString &text, const QString &type, bool debtorsOnly)
{
    QString sql = u"SELECT M_ID, M_Name, M_Type, Member_YS, Member_SS, Member_YH, M_Money, "
                  "Member_YS - Member_SS - Member_YH AS qkje, M_Tel, Add_RQ, M_bz, M_CarNo FROM Member"_s +
                  usableMembersWhere(text, type);
    if (debtorsOnly) {
        // The expression is repeated because a WHERE clause cannot refer to the alias qkje.
        sql += u" AND Member_YS - Member_SS - Member_YH > 0"_s;
    }
    return sql + u" ORDER BY "_s + byMemberId;
}

QString paymentRecordsSql(const PaymentRecordFilter &f)
{
    QString kindText = u"CASE f.Fk_zt"_s;
    const QStringList kinds = paymentKindNames();
    for (int k = 0; k < kinds.size(); ++k) {
        kindText += u" WHEN %1 THEN %2"_s.arg(k).arg(sql::quoted(kinds[k]));
    }
    kindText += u" ELSE '其它交费' END"_s;
    // The first ten characters of the time are compared as text, so "2024-05-31 23:59" still falls
    // within a range ending on 2024-05-31. The LEFT JOIN keeps payments that have no member row.
    QString sql = u"SELECT f.Member_ID, m.M_Name, m.M_Tel, f.Date_Time, f.SS, f.YH, f.DJ_ID, f.BZ, f.U_Name, "
                  "f.Chain_name, f.NR, f.Fk_zt, %1 AS Fk_nr, f.xj, f.czk, f.djq, f.xyk, f.wx, f.zfb, m.M_CarNo, "
                  "m.M_Type FROM Member_Account_FKJL f LEFT JOIN Member m ON m.M_ID = f.Member_ID "
                  "WHERE substr(f.Date_Time, 1, 10) >= %2 AND substr(f.Date_Time, 1, 10) <= %3"_s.arg(
                      kindText, sql::quoted(f.from), sql::quoted(f.to));
    if (!f.branchId.isEmpty()) {
        sql += u" AND f.Chain_id = "_s + sql::quoted(f.branchId);
    }
    const QString text = f.text.trimmed();
    if (!text.isEmpty()) {
        sql += u" AND "_s +
               containsAny({u"f.Member_ID"_s, u"m.M_Name"_s, u"m.M_NameShort"_s, u"m.M_CarNo"_s, u"m.M_Tel"_s}, text);
    }
    // 0 is a kind of its own, so only a negative value lists every kind.
    if (f.kind >= 0) {
        sql += u" AND f.Fk_zt = "_s + QString::number(f.kind);
    }
    return sql + u" ORDER BY f.Date_Time DESC, f.id DESC"_s;
}

} // namespace member_money
