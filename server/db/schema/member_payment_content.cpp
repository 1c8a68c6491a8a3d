/*
 * Mends stored rows in three steps: it labels top-ups, puts the amount of unsplit openings into
 * xj, and fills empty member names on the ledger. Each filter passes over rows already mended, so
 * a second run changes nothing.
 */
#include "member_payment_content.h"

using namespace Qt::Literals::StringLiterals;

namespace db::schema {

void mendMemberPaymentContent(Migrator &migrator)
{
    constexpr auto unsplit = u"xj = 0 AND czk = 0 AND xyk = 0 AND djq = 0 AND wx = 0 AND zfb = 0";
    constexpr auto opening = u"COALESCE(BZ, '') LIKE '添加会员时交费%'";
    // The top-ups are the payment records that have a row in M_Money, the openings excepted.
    const QString kindOf = u"CASE WHEN %1 THEN '储值卡退费' ELSE '储值卡交费' END"_s;
    const QString content = u"substr(CASE WHEN COALESCE(NR, '') = '' THEN %1 ELSE %1 || ';' || NR END, 1, %2)"_s;
    // COALESCE matters here: NOT LIKE on a NULL NR yields NULL, and the row would be skipped.
    const QString topUp = u"EXISTS (SELECT 1 FROM M_Money m WHERE m.djid = %1.DJ_ID) AND NOT (%2) "
                          "AND COALESCE(NR, '') NOT LIKE '储值卡交费%' AND COALESCE(NR, '') NOT LIKE '储值卡退费%'"_s;
    migrator.exec(u"UPDATE Member_Account_FKJL SET NR = %1 WHERE Fk_zt IN (0, 4) AND %2"_s.arg(
        content.arg(kindOf.arg(u"Fk_zt = 4"_s)).arg(100000),
        topUp.arg(u"Member_Account_FKJL"_s, QString::fromUtf16(opening))));
    // The width of Member_Account.NR: the 5-character label and the semicolon leave room for 94
    // characters of the old text.
    constexpr int memberAccountContentWidth = 100;
    migrator.exec(u"UPDATE Member_Account SET NR = %1 WHERE Consumption_ZT = 1 AND %2"_s.arg(
        content.arg(kindOf.arg(u"SS < 0 OR YH < 0"_s)).arg(memberAccountContentWidth),
        topUp.arg(u"Member_Account"_s, QString::fromUtf16(opening))));
    for (const QString table : {u"Member_Account_FKJL"_s, u"Member_Account"_s}) {
        migrator.exec(u"UPDATE %1 SET xj = SS WHERE %2 AND %3 AND SS <> 0"_s.arg(table, QString::fromUtf16(opening),
                                                                                 QString::fromUtf16(unsplit)));
    }
    // Without the EXISTS test, a row whose member is gone would get NULL as its name.
    migrator.exec(u"UPDATE StockChange SET DW_Name = (SELECT M_Name FROM Member WHERE M_ID = StockChange.DW_ID) "
                  "WHERE zt = 46 AND COALESCE(DW_Name, '') = '' "
                  "AND EXISTS (SELECT 1 FROM Member WHERE M_ID = StockChange.DW_ID)"_s);
}

} // namespace db::schema
