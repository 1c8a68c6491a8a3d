/*
 * Builds the query for a member's open rows and the two packets of a repayment. The rows come back
 * as ArrearsRecord values, and the same list feeds both tickedTotal and arrearsPacket, so the sum
 * and the flags sent agree as long as the list is unchanged between the calls. The amounts of the
 * header come from the SplitCharge, not from the ticked rows. Nothing here keeps state.
 */
#include "member_money/repayment_packets.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace member_money {

// The debt is due less paid less discount: 100 due, 60 paid and 10 discount leave 30 in QK. A row
// with exactly 0 left is not listed. The id settles the order of rows with the same time.
QString arrearsQuery(const QString &card)
{
    return u"SELECT Date_Time, BZ, YS, SS, YH, YS - SS - YH AS QK, id, DJ_ID FROM Member_Account "
           "WHERE Member_ID = %1 AND YS - SS - YH > 0 AND Consumption_ZT <> 0 ORDER BY Date_Time, id"_s.arg(
               sql::quoted(card));
}

Currency tickedTotal(const QList<ArrearsRecord> &records)
{
    Currency total;
    for (const ArrearsRecord &r : records) {
        if (r.ticked) {
            total += r.owed;
        }
    }
    return total;
}

// Rows that are not ticked are sent too, and hkzt tells them apart. The setters address fields by
// position, so a field moved in the list needs its index moved as well.
DataPacket arrearsPacket(const QList<ArrearsRecord> &records)
{
    DataPacket p({{u"hkzt"_s, FieldType::Boolean, 0},
                  {u"Date_Time"_s, FieldType::String, 20},
                  {u"BZ"_s, FieldType::String, 100},
                  {u"YS"_s, FieldType::Float, 0},
                  {u"SS"_s, FieldType::Float, 0},
                  {u"YH"_s, FieldType::Float, 0},
                  {u"QK"_s, FieldType::Float, 0},
                  {u"ID"_s, FieldType::Integer, 0},
                  {u"dj_id"_s, FieldType::String, 20}});
    for (const ArrearsRecord &a : records) {
        const int r = p.appendRow();
        p.setBoolean(r, 0, a.ticked);
        p.setText(r, 1, a.time);
        p.setText(r, 2, a.remark);
        p.setCurrency(r, 3, a.due);
        p.setCurrency(r, 4, a.paid);
        p.setCurrency(r, 5, a.discount);
        p.setCurrency(r, 6, a.owed);
        p.setInteger(r, 7, a.id);
        p.setText(r, 8, a.billId);
    }
    return p;
}

DataPacket repaymentHeader(const QString &card, const SplitCharge &c, const QString &operatorName,
                           const QString &branchId, const QString &branchName)
{
    DataPacket p({{u"Member_ID"_s, FieldType::String, 20},
                  {u"U_Name"_s, FieldType::String, 50},
                  {u"Chain_ID"_s, FieldType::String, 20},
                  {u"Chain_Name"_s, FieldType::String, 200},
                  {u"ys"_s, FieldType::Float, 0},
                  {u"ss"_s, FieldType::Float, 0},
                  {u"yh"_s, FieldType::Float, 0},
                  {u"xj"_s, FieldType::Float, 0},
                  {u"czk"_s, FieldType::Float, 0},
                  {u"djq"_s, FieldType::Float, 0},
                  {u"xyk"_s, FieldType::Float, 0},
                  {u"wx"_s, FieldType::Currency, 0},
                  {u"zfb"_s, FieldType::Currency, 0}});
    const int r = p.appendRow();
    p.setText(r, 0, card);
    p.setText(r, 1, operatorName);
    p.setText(r, 2, branchId);
    p.setText(r, 3, branchName);
    // Must stay in the order of the fields ys to zfb, which start at index 4: i = 0 writes ys and
    // i = 8 writes zfb at 12. The cash is what is kept, not the amount handed over.
    const Currency amounts[] = {c.due,     c.paid,       c.discount, c.cashKept(), c.card,
                                c.voucher, c.creditCard, c.weChat,   c.alipay};
    for (int i = 0; i < 9; ++i) {
        p.setCurrency(r, 4 + i, amounts[i]);
    }
    return p;
}

} // namespace member_money
