/*
 * Decides which keys an amount field takes, and builds the queries and packets for storing value
 * and sharing its commission. The functions are independent of each other and hold no state; the
 * caller runs the queries, fills the structs from the results and the typed amounts, and passes
 * them back to be packed. Both packets are written by field position, so a field list and the
 * setters below it must change together.
 */
#include "member_money/stored_value_packets.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace member_money {

bool amountKeyAccepted(const QString &text, int cursor, bool hasSelection, QChar typed)
{
    // The selected text will be replaced, so the rules on position and decimals are not applied;
    // only the kind of character is checked.
    if (hasSelection) {
        return typed.isDigit() || typed == u'.' || typed == u'-';
    }
    if (typed == u'-') {
        return text.isEmpty();
    }
    if (typed == u'.') {
        // A point needs something in front of it, so ".5" has to be typed as "0.5".
        return !text.isEmpty() && !text.contains(u'.');
    }
    if (!typed.isDigit()) {
        return false;
    }
    const qsizetype point = text.indexOf(u'.');
    // In "12.34" a digit is refused at the end, where two decimals stand already, but taken with
    // the cursor at 0 to 2, where it joins the whole part. "12.3" has one decimal and takes
    // another.
    return point < 0 || cursor <= point || text.size() - point - 1 < 2;
}

QString bonusQuery(Currency received)
{
    // Takes the largest bonus among the tiers reached, which need not be the one of the highest
    // threshold. MAX gives one row even when no tier is reached, holding NULL.
    return u"SELECT MAX(yhje) FROM hyczyh WHERE czje <= %1"_s.arg(received.toWire());
}

QString commissionStaffQuery(const QString &branchName)
{
    return u"SELECT Personnel_Name, Personnel_ID, Personnel_NameShort FROM PersonnelBasic "
           "WHERE Personnel_Stop = 0 AND Chain_Name = %1"_s.arg(sql::quoted(branchName));
}

DataPacket commissionPacket(const QList<CommissionRow> &rows)
{
    DataPacket p({{u"zt"_s, FieldType::Boolean, 0},
                  {u"ygmc"_s, FieldType::String, 50},
                  {u"mcjm"_s, FieldType::String, 50},
                  {u"ygid"_s, FieldType::String, 50},
                  {u"tcbl"_s, FieldType::Float, 0},
                  {u"tcje"_s, FieldType::Currency, 0}});
    for (const CommissionRow &row : rows) {
        const int r = p.appendRow();
        // Each row goes out with zt false and a tcbl of 0; the share is carried by tcje alone.
        p.setBoolean(r, 0, false);
        p.setText(r, 1, row.name);
        p.setText(r, 2, row.shortName);
        p.setText(r, 3, row.id);
        p.setNumber(r, 4, 0);
        p.setCurrency(r, 5, row.amount);
    }
    return p;
}

DataPacket storedValuePacket(const StoredValuePayment &v, const QString &operatorName, const QString &branchId,
                             const QString &branchName)
{
    DataPacket p({{u"m_id"_s, FieldType::String, 20},
                  {u"ssje"_s, FieldType::Currency, 0},
                  {u"yhje"_s, FieldType::Currency, 0},
                  {u"u_name"_s, FieldType::String, 20},
                  {u"bz"_s, FieldType::String, 100},
                  {u"fkfs"_s, FieldType::String, 20},
                  {u"Chain_ID"_s, FieldType::String, 20},
                  {u"Print"_s, FieldType::Boolean, 0},
                  {u"Chain_Name"_s, FieldType::String, 100},
                  {u"xj"_s, FieldType::Currency, 0},
                  {u"czk"_s, FieldType::Currency, 0},
                  {u"djq"_s, FieldType::Currency, 0},
                  {u"xyk"_s, FieldType::Currency, 0},
                  {u"wx"_s, FieldType::Currency, 0},
                  {u"zfb"_s, FieldType::Currency, 0}});
    const int r = p.appendRow();
    p.setText(r, 0, v.card);
    p.setCurrency(r, 1, v.received);
    p.setCurrency(r, 2, v.bonus);
    p.setText(r, 3, operatorName);
    p.setText(r, 4, v.remark);
    p.setText(r, 5, v.account);
    p.setText(r, 6, branchId);
    p.setNull(r, 7);
    p.setText(r, 8, branchName);
    p.setCurrency(r, 9, v.cash);
    // A StoredValuePayment has no amount paid from the card, so czk is sent as null rather than 0,
    // as is Print above.
    p.setNull(r, 10);
    p.setCurrency(r, 11, v.voucher);
    p.setCurrency(r, 12, v.creditCard);
    p.setCurrency(r, 13, v.weChat);
    p.setCurrency(r, 14, v.alipay);
    return p;
}

} // namespace member_money
