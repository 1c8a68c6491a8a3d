/*
 * Builds the query for a member's package balances, turns its result into refund lines, and
 * derives totals, checks, text and the header packet from them. A refund starts with
 * Select_Package_Hy, whose dataset fillRefundLines copies into lines that start unticked; the
 * helpers that take a DataPacket then look only at ticked lines. The value, the refusal and the
 * content text read the count through the same null-tolerant helper, so they agree on an empty
 * cell. Select_Package_Hy reads the clock itself, while the SQL builder takes the day as an
 * argument.
 */
#include "member_money/member_packages.h"

#include "base/U_Public.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace member_money {

namespace {

// One half of the balance query: kind 0 joins the service items, kind 1 the parts.
QString balancesOfKind(const QString &card, int kind, bool withExpired, const QDate &today)
{
    // This one flag picks name, price, caption, table and key together, so the join can't mix
    // service columns with the parts table. Both kinds yield the same columns in the same order,
    // which the UNION ALL of the two halves depends on.
    const bool service = kind == 0;
    // All seven values go into a single arg() call, which substitutes them in one pass. With
    // chained calls, a card number containing something like %7 would itself be treated as a
    // placeholder. The card is quoted as an SQL literal first.
    QString sql =
        u"SELECT mp.id, mp.s_id, %1 AS s_name, %2 AS s_price, mp.Package_cs, mp.Package_dj, "
        "mp.Package_SYCS * mp.Package_dj AS zje, mp.Package_SYCS, mp.Package_zq, mp.bz, '' AS Services_lb, "
        "mp.Package_LX AS Package_lx, %3 AS lx, mp.Member_Package_Yxts, mp.Member_Package_Jrrq, "
        "CASE WHEN COALESCE(mp.Member_Package_Yxts, 0) <= 0 THEN '无' ELSE mp.Member_Package_Jzrq END AS jzrq "
        "FROM Member_Package mp JOIN %4 ON %5 = mp.s_id "
        "WHERE mp.Member_ID = %6 AND mp.Package_LX = %7 AND mp.Package_SYCS <> 0"_s.arg(
            service ? u"r.R_Name"_s : u"p.P_Name"_s, service ? u"r.R_Expense"_s : u"p.P_RetailPrice"_s,
            sql::quoted(service ? u"服务"_s : u"产品"_s), service ? u"RepairBasic r"_s : u"PartBasic p"_s,
            service ? u"r.R_ID"_s : u"p.P_ID"_s, sql::quoted(card), QString::number(kind));
    // A null or non-positive Member_Package_Yxts means the balance has no end day, so it passes
    // whatever the stored date says. Otherwise the end day itself still counts: with today
    // 2024-05-10, a balance ending 2024-05-10 stays and one ending 2024-05-09 drops out.
    if (!withExpired) {
        // The stored end day compares as text: "yyyy-mm-dd" sorts as the days do.
        sql += u" AND (COALESCE(mp.Member_Package_Yxts, 0) <= 0 OR substr(mp.Member_Package_Jzrq, 1, 10) >= %1)"_s.arg(
            sql::quoted(today.toString(u"yyyy-MM-dd"_s)));
    }
    return sql;
}

// Looks up the column positions once per packet, so the row loops below don't search by name on
// each row. The positions hold only for the packet they were taken from.
struct RefundColumns
{
    int ticked, item, left, count, price;
    explicit RefundColumns(const DataPacket &p)
        : ticked(p.fieldIndex(u"xzzt")), item(p.fieldIndex(u"S_ID")), left(p.fieldIndex(u"Package_SYCS")),
          count(p.fieldIndex(u"Package_TFCS")), price(p.fieldIndex(u"Package_DJ"))
    {
    }
};

// Reads a null cell as 0. A cleared count therefore adds nothing to the refund value and is
// refused as being below 1.
qint64 countOf(const DataPacket &p, int row, int column)
{
    return p.isNull(row, column) ? 0 : p.integer(row, column);
}

} // namespace

// The ORDER BY applies to the whole union and uses the column names both halves share. Package_lx
// puts kind 0 ahead of kind 1, and id orders the rows within a kind.
QString packageBalancesSql(const QString &card, bool withExpired, const QDate &today)
{
    return balancesOfKind(card, 0, withExpired, today) + u" UNION ALL "_s +
           balancesOfKind(card, 1, withExpired, today) + u" ORDER BY Package_lx, id"_s;
}

QList<FieldDef> refundLineFields()
{
    return {{u"xzzt"_s, FieldType::Boolean, 0},         {u"S_ID"_s, FieldType::String, 20},
            {u"S_Name"_s, FieldType::String, 100},      {u"S_Price"_s, FieldType::Float, 0},
            {u"Package_SYCS"_s, FieldType::Integer, 0}, {u"Package_TFCS"_s, FieldType::Integer, 0},
            {u"Package_DJ"_s, FieldType::Float, 0},     {u"ZJE"_s, FieldType::Float, 0},
            {u"BZ"_s, FieldType::String, 100},          {u"Package_LX"_s, FieldType::Integer, 0},
            {u"Package_ZQ"_s, FieldType::Integer, 0},   {u"Lx"_s, FieldType::String, 20},
            {u"ID"_s, FieldType::Integer, 0},           {u"Package_CS"_s, FieldType::Integer, 0}};
}

// Recreates the line dataset, then walks the balances from the first row, which moves the cursor
// of the caller's dataset to its end. The lines are left on their first row, ready to be shown.
void fillRefundLines(ClientDataSet &balances, ClientDataSet &lines)
{
    lines.createDataSet(refundLineFields());
    for (balances.First(); !balances.Eof(); balances.Next()) {
        const qint64 left = balances.FieldByName(u"Package_SYCS").asInteger();
        // The query only excludes balances equal to 0, so a negative one can still arrive here. It
        // has nothing to give back and is skipped.
        if (left <= 0) {
            continue;
        }
        const Currency price = balances.FieldByName(u"Package_dj").asCurrency();
        lines.Append();
        lines.FieldByName(u"xzzt").setBoolean(false);
        lines.FieldByName(u"ID").setInteger(balances.FieldByName(u"id").asInteger());
        lines.FieldByName(u"S_ID").setString(balances.FieldByName(u"s_id").asString());
        lines.FieldByName(u"S_Name").setString(balances.FieldByName(u"s_name").asString());
        lines.FieldByName(u"S_Price").setFloat(balances.FieldByName(u"s_price").asFloat());
        lines.FieldByName(u"Package_SYCS").setInteger(left);
        lines.FieldByName(u"Package_TFCS").setInteger(0);
        lines.FieldByName(u"Package_DJ").setCurrency(price);
        // The line total is recomputed from price and remaining count rather than taken from the
        // query's zje: 12.5 with 4 left gives 50.
        lines.FieldByName(u"ZJE").setCurrency(price * left);
        lines.FieldByName(u"BZ").setString(balances.FieldByName(u"bz").asString());
        lines.FieldByName(u"Package_LX").setInteger(balances.FieldByName(u"Package_lx").asInteger());
        lines.FieldByName(u"Package_ZQ").setInteger(balances.FieldByName(u"Package_zq").asInteger());
        lines.FieldByName(u"Lx").setString(balances.FieldByName(u"lx").asString());
        lines.Post();
    }
    lines.First();
}

QString packageTotalText(const QString &caption, Currency value)
{
    QString digits = value.toString(4);
    // Trailing zeros go only while a decimal point is present, and the point itself goes last.
    // 12.5000 shrinks to 12.5 and stops at the 5; 300.0000 shrinks to 300. and then 300, where the
    // loop ends, so the zeros of the whole number survive.
    while (digits.contains(u'.') && (digits.endsWith(u'0') || digits.endsWith(u'.'))) {
        digits.chop(1);
    }
    return caption + digits + u"元"_s;
}

// Two ticked lines of 3 at 12.5 and 1 at 20 give 37.5 + 20 = 57.5. The count is not compared with
// what is left here; refundCountRefusal does that.
Currency refundValue(const DataPacket &lines)
{
    const RefundColumns c(lines);
    Currency value;
    for (int r = 0; r < lines.rowCount(); ++r) {
        if (lines.boolean(r, c.ticked)) {
            // A price that can't be converted to Currency counts as zero, so one such line doesn't
            // spoil the sum of the others.
            value += Currency::fromDouble(lines.number(r, c.price)).value_or(Currency()) * countOf(lines, r, c.count);
        }
    }
    return value;
}

bool hasChosenLine(const DataPacket &lines)
{
    const RefundColumns c(lines);
    for (int r = 0; r < lines.rowCount(); ++r) {
        // A tick alone is not enough: a line with an empty S_ID names no item to refund.
        if (lines.boolean(r, c.ticked) && !lines.text(r, c.item).isEmpty()) {
            return true;
        }
    }
    return false;
}

// Stops at the first offending line in row order, so the operator gets one message at a time. The
// bounds are inclusive: with 5 left, counts 1 to 5 pass while 0 and 6 are refused. With nothing
// ticked the result is also empty, which is why hasChosenLine is a separate check.
QString refundCountRefusal(const DataPacket &lines)
{
    const RefundColumns c(lines);
    for (int r = 0; r < lines.rowCount(); ++r) {
        if (!lines.boolean(r, c.ticked)) {
            continue;
        }
        const qint64 count = countOf(lines, r, c.count);
        const qint64 left = countOf(lines, r, c.left);
        if (count < 1) {
            return u"项目“%1”的退回次数必须大于0！"_s.arg(lines.text(r, c.item));
        }
        if (count > left) {
            return u"项目“%1”的退回次数%2大于可用次数%3！"_s.arg(lines.text(r, c.item)).arg(count).arg(left);
        }
    }
    return {};
}

QString refundContent(const QString &amountShown, const DataPacket &lines)
{
    const RefundColumns c(lines);
    // The amount is inserted exactly as the caller formatted it. Lines end in a bare carriage
    // return, with no line feed.
    QString text = u"退回金额："_s + amountShown + u"\r"_s;
    for (int r = 0; r < lines.rowCount(); ++r) {
        if (lines.boolean(r, c.ticked)) {
            text += u"退回次数："_s + QString::number(countOf(lines, r, c.count)) + u"\r"_s;
        }
    }
    return text;
}

// Packs one sale or refund into a packet with a single row. Payment parts come from the charge,
// the item and birthday data from the header, and operator and branch from the caller, so no
// global session is read here.
DataPacket packageHeader(const PackageHeader &h, const QString &operatorName, const QString &branchId,
                         const QString &branchName)
{
    DataPacket p({{u"Member_ID"_s, FieldType::String, 20},
                  {u"ys"_s, FieldType::Float, 0},
                  {u"ss"_s, FieldType::Float, 0},
                  {u"yh"_s, FieldType::Float, 0},
                  {u"bz"_s, FieldType::String, 100},
                  {u"U_Name"_s, FieldType::String, 20},
                  {u"Chain_ID"_s, FieldType::String, 20},
                  {u"Chain_Name"_s, FieldType::String, 100},
                  {u"Package_id"_s, FieldType::String, 20},
                  {u"Package_Name"_s, FieldType::String, 100},
                  {u"Package_Sj"_s, FieldType::Float, 0},
                  {u"ssxj"_s, FieldType::Float, 0},
                  {u"CZK"_s, FieldType::Float, 0},
                  {u"DJQ"_s, FieldType::Float, 0},
                  {u"XYK"_s, FieldType::Float, 0},
                  // The content lists every line, so it is a memo rather than a cut String(100).
                  {u"NR"_s, FieldType::Memo, 0},
                  {u"srzt"_s, FieldType::Integer, 0},
                  {u"csrq"_s, FieldType::String, 20},
                  {u"Fkfs"_s, FieldType::String, 50},
                  {u"wx"_s, FieldType::Currency, 0},
                  {u"zfb"_s, FieldType::Currency, 0}});
    // The cells below are set by column number, counted from 0 in the field list above: Member_ID
    // is 0, NR is 15 and zfb is 20. A field inserted in the middle shifts every later number, so
    // list and calls must change together.
    const int r = p.appendRow();
    const SplitCharge &c = h.charge;
    p.setText(r, 0, h.card);
    p.setCurrency(r, 1, c.due);
    p.setCurrency(r, 2, c.paid);
    p.setCurrency(r, 3, c.discount);
    p.setText(r, 4, h.remark);
    p.setText(r, 5, operatorName);
    p.setText(r, 6, branchId);
    p.setText(r, 7, branchName);
    p.setText(r, 8, h.packageId);
    p.setText(r, 9, h.packageName);
    p.setCurrency(r, 10, h.price);
    p.setCurrency(r, 11, c.cashKept());
    p.setCurrency(r, 12, c.card);
    p.setCurrency(r, 13, c.voucher);
    p.setCurrency(r, 14, c.creditCard);
    p.setText(r, 15, h.content);
    p.setInteger(r, 16, h.birthdayKind);
    p.setText(r, 17, h.birthday);
    p.setText(r, 18, h.account);
    p.setCurrency(r, 19, c.weChat);
    p.setCurrency(r, 20, c.alipay);
    return p;
}

} // namespace member_money

namespace U_Public {

// Uses the date of this machine, taken at the moment of the call, to decide which balances have
// expired. With ShowDQ true the date has no effect on the result.
bool Select_Package_Hy(const QString &M_ID, ClientDataSet &CDS, bool ShowDQ)
{
    return Select_SQL(member_money::packageBalancesSql(M_ID, ShowDQ, QDate::currentDate()), CDS);
}

} // namespace U_Public
