/*
 * Finds the members or customers that match a follow-up condition and collects their phone
 * numbers. For members the database does the selecting: trackedMembersSql writes the condition
 * into its WHERE clause. Customers are read whole through three queries, customerList joins the
 * results in memory on the customer id, and customerFilter then tests rows of that joined list by
 * the field names xsrq, xsje and qkje. phonesOf reads the rows left visible, so it belongs after
 * the filtering.
 */
#include "reports/member_tracking.h"

#include <QHash>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace reports {

namespace {

// The dates are compared as text, which orders them correctly because year, month and day stand in
// that order at a fixed width.
QString day(const QDate &d)
{
    return sql::quoted(d.toString(u"yyyy-MM-dd"_s));
}

} // namespace

// The members sort on the lowered id, the order of the id's case-blind comparison (the ids are
// unique) through the index of it: PostgreSQL's citext lowered both sides of each comparison when a
// condition left too few members for the id's own index.
QString trackedMembersSql(MemberCondition condition, int days, Currency amount, const QDate &today)
{
    QString where;
    switch (condition) {
    // On the 31st with 30 days the bound is the 2nd, so a visit at any hour of the 1st still
    // matches. The ORs stand without parentheses and would need them if another condition were
    // joined with AND.
    case MemberCondition::NotSeen:
        where = u"End_Rq IS NULL OR End_Rq = '' OR End_Rq < "_s + day(today.addDays(-days + 1));
        break;
    // The upper bound is excluded and lies one day past the last day wanted: on the 10th with 7
    // days it is the 18th, which keeps the whole of the 17th.
    case MemberCondition::Expiring:
        where = u"End_Data >= "_s + day(today) + u" AND End_Data < "_s + day(today.addDays(days + 1));
        break;
    case MemberCondition::LowBalance:
        where = u"M_Money <= "_s + amount.toWire();
        break;
    }
    return u"SELECT M_ID, M_Name, End_Rq, M_Type, M_Integral, M_Money, M_Consume, M_State, Add_RQ, M_Sex, "
           "M_Birthday, End_Data, M_Tel, M_Credentials, M_Address, M_Bz FROM Member WHERE "_s +
           where + u" ORDER BY lower(M_ID)"_s;
}

QString trackedCustomersSql()
{
    // The LEFT JOIN keeps customers whose type has no row in Customer_Type; their NoteName is
    // NULL.
    return u"SELECT c.C_ID, c.C_Name, t.NoteName, c.C_Linkman, c.C_Tel, c.C_Personnel_Name, c.C_Address "
           "FROM CustomerBasic c LEFT JOIN Customer_Type t ON t.Child_Num = c.C_Type ORDER BY c.C_ID"_s;
}

QString customerSalesSql()
{
    // Groups by customer and plate, so a customer with three cars gives three rows, which
    // customerList reduces to the latest one.
    return u"SELECT DW_ID, Car_NO, MAX(Date_Time) AS xsrq FROM StockChange WHERE zt IN (4, 6) AND KhHyZt = 0 "
           "GROUP BY DW_ID, Car_NO"_s;
}

QString customerTotalsSql()
{
    // A bill of 500 with 300, 20 and 100 in the three subtracted columns adds 80 to qkje.
    return u"SELECT C_id, SUM(YS_je) AS xsje, SUM(YS_je - SS_je - YH_je - yfk_je) AS qkje FROM PJ_CK "
           "WHERE KhHyZt = 0 GROUP BY C_id"_s;
}

DataPacket customerList(const DataPacket &customers, const DataPacket &sales, const DataPacket &totals)
{
    // The values are the positions of the fields declared below, and the first seven also index
    // `source`. The enum, the field list and `from` must therefore keep the same order.
    enum { c_id, c_name, khlx, lxr, lxdh, ywy, lxdz, xsrq, xsje, qkje, cphm };
    DataPacket out({{u"c_id"_s, FieldType::String, 20},
                    {u"c_name"_s, FieldType::String, 100},
                    {u"khlx"_s, FieldType::String, 50},
                    {u"lxr"_s, FieldType::String, 50},
                    {u"lxdh"_s, FieldType::String, 50},
                    {u"ywy"_s, FieldType::String, 50},
                    {u"lxdz"_s, FieldType::String, 200},
                    {u"xsrq"_s, FieldType::String, 20},
                    {u"xsje"_s, FieldType::Currency},
                    {u"qkje"_s, FieldType::Currency},
                    {u"cphm"_s, FieldType::String, 50}});
    // The latest sale of each customer, with the plate it was for; a later group replaces an earlier
    // one only when its time is later, so the order of the groups does not matter.
    struct LastSale
    {
        QString when, plate;
    };
    QHash<QString, LastSale> last;
    const int sCustomer = sales.fieldIndex(u"DW_ID"), sPlate = sales.fieldIndex(u"Car_NO"),
              sWhen = sales.fieldIndex(u"xsrq");
    for (int r = 0; r < sales.rowCount(); ++r) {
        // The first access creates an entry with an empty time, and any non-empty time compares
        // greater than that.
        LastSale &l = last[sales.text(r, sCustomer)];
        const QString when = sales.text(r, sWhen);
        if (when > l.when) {
            l = {when, sales.text(r, sPlate)};
        }
    }
    QHash<QString, std::pair<Currency, Currency>> sums;
    const int tCustomer = totals.fieldIndex(u"C_id"), tBilled = totals.fieldIndex(u"xsje"),
              tOwed = totals.fieldIndex(u"qkje");
    for (int r = 0; r < totals.rowCount(); ++r) {
        sums.insert(totals.text(r, tCustomer), {totals.currency(r, tBilled), totals.currency(r, tOwed)});
    }
    const QStringList from{u"C_ID"_s,  u"C_Name"_s,           u"NoteName"_s, u"C_Linkman"_s,
                           u"C_Tel"_s, u"C_Personnel_Name"_s, u"C_Address"_s};
    QList<int> source;
    for (const QString &f : from) {
        source << customers.fieldIndex(f);
    }
    out.reserveRows(customers.rowCount());
    for (int r = 0; r < customers.rowCount(); ++r) {
        const int o = out.appendRow();
        for (int c = c_id; c <= lxdz; ++c) {
            out.setText(o, c, customers.text(r, source[c]));
        }
        const QString id = customers.text(r, source[c_id]);
        // value() gives a default for a customer without sales, so date and plate stay empty; the
        // sums below fall back to zero the same way.
        const LastSale l = last.value(id);
        out.setText(o, xsrq, l.when);
        out.setText(o, cphm, l.plate);
        const auto s = sums.value(id);
        out.setCurrency(o, xsje, s.first);
        out.setCurrency(o, qkje, s.second);
    }
    return out;
}

namespace {

bool compared(Currency value, const QString &comparison, Currency amount)
{
    if (comparison == u">"_s) {
        return value > amount;
    }
    if (comparison == u"<"_s) {
        return value < amount;
    }
    if (comparison == u"<>"_s) {
        return value != amount;
    }
    // Any text other than the three above is treated as "=".
    return value == amount;
}

} // namespace

// The returned function holds copies of what it needs, so it may outlive `f`. The cut-off day is
// worked out once here and not again for each row.
std::function<bool(const DataPacket &, int)> customerFilter(const CustomerFilter &f, const QDate &today)
{
    switch (f.condition) {
    case CustomerCondition::NotSeenFor: {
        // The stored time carries the hour: on or before the cut-off day means before the next day.
        const QString dayAfterCutOff = today.addDays(-f.days + 1).toString(u"yyyy-MM-dd"_s);
        return [dayAfterCutOff](const DataPacket &p, int r) {
            const QString when = p.text(r, p.fieldIndex(u"xsrq"));
            return when.isEmpty() || when < dayAfterCutOff;
        };
    }
    case CustomerCondition::NeverSold:
        return [](const DataPacket &p, int r) { return p.text(r, p.fieldIndex(u"xsrq")).isEmpty(); };
    case CustomerCondition::Spending:
    case CustomerCondition::Debt: {
        const QString field = f.condition == CustomerCondition::Spending ? u"xsje"_s : u"qkje"_s;
        return [field, f](const DataPacket &p, int r) {
            return compared(p.currency(r, p.fieldIndex(field)), f.comparison, f.amount);
        };
    }
    case CustomerCondition::NoDebt:
        return [](const DataPacket &p, int r) { return p.currency(r, p.fieldIndex(u"qkje")) <= Currency(); };
    }
    return {};
}

QStringList phonesOf(const ClientDataSet &list, const QString &field)
{
    QStringList phones;
    if (!list.active()) {
        return phones;
    }
    const DataPacket &p = list.packet();
    const int column = p.fieldIndex(field);
    // Rows hidden by the list's filter are skipped, and a number shared by two rows is returned
    // twice.
    for (const int r : list.visibleRows()) {
        const QString phone = p.text(r, column).trimmed();
        if (!phone.isEmpty()) {
            phones << phone;
        }
    }
    return phones;
}

} // namespace reports
