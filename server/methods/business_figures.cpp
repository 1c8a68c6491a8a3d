/*
 * Sums a shop's business figures and the movements of its money accounts over a Scope of dates,
 * warehouses, branch and operator. For figures(), four add functions collect amounts from the
 * stock ledger, the sales bills, the member payments and the member bills into one map from group
 * key to an array of amounts, and addTotals then derives the sums. whereOf turns the scope into an
 * SQL condition, its bind values and a group key for a given source; accountMovements uses it too.
 * warehouseList stands apart and parses a quoted list of names.
 */
#include "business_figures.h"

#include "errors.h"
#include "posting/account_book.h"
#include "posting/stored_values.h"

#include <QMap>
#include <QSqlQuery>
#include <array>
#include <bill_kind.h>
#include <currency.h>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
using bills::LedgerKind;

namespace methods::business {

namespace {

// The values index Figures and figureNames and give the order of the packet's columns. yh_je and
// the figures after it appear only in a packet for the whole period, so a figure meant for days
// and months too must stand before yh_je.
enum Figure {
    rk_qcjz,
    rk_jh,
    rk_th,
    rk_db,
    rk_by,
    rk_je,
    ck_xs,
    ck_th,
    ck_db,
    ck_bs,
    ck_je,
    xs_je,
    xs_cb,
    qk_je,
    Wx_qk,
    wx_je,
    mr_je,
    lr_je,
    jfje,
    fk_xj,
    fk_xyk,
    fk_djq,
    fk_czk,
    fk_jf,
    yyzz,
    yh_je,
    th_je,
    figureCount
};

// Must follow the order of Figure exactly. A name left out still compiles, but it shifts the later
// names by one and leaves a null pointer at the end.
constexpr std::array<const char16_t *, figureCount> figureNames{
    u"rk_qcjz", u"rk_jh", u"rk_th",  u"rk_db",  u"rk_by",  u"rk_je", u"ck_xs", u"ck_th", u"ck_db",
    u"ck_bs",   u"ck_je", u"xs_je",  u"xs_cb",  u"qk_je",  u"Wx_qk", u"wx_je", u"mr_je", u"lr_je",
    u"jfje",    u"fk_xj", u"fk_xyk", u"fk_djq", u"fk_czk", u"fk_jf", u"yyzz",  u"yh_je", u"th_je"};

using Figures = std::array<Currency, figureCount>;

// The sales-side bills whose takings, debts and discounts count: receipts only settle older debts.
QString takingBillKinds()
{
    using bills::SalesBillKind;
    // Gives the kinds as numbers for an SQL IN list; they come from the enum, so they need no bind
    // values.
    return QStringList{QString::number(int(SalesBillKind::Sale)), QString::number(int(SalesBillKind::SalesReturn)),
                       QString::number(int(SalesBillKind::RepairBill)),
                       QString::number(int(SalesBillKind::CarCareBill))}
        .join(u", ");
}

// How a source's rows fall into the scope's warehouses.
enum class WarehouseRule {
    None,   // not narrowed: money that belongs to no warehouse
    Column, // the row's own warehouse column (ledger rows)
    // A bill counts in the warehouse of its header; a header that names none (a repair bill, a member
    // consumption) where its ledger rows took the stock from, and one without either everywhere.
    Bill,
};

// A source table's columns for the scope's conditions.
struct Source
{
    QString table;
    QString date;        // the bill's own date
    QString enteredAt;   // the entry time
    QString operatorCol; // who entered it
    QString warehouse;   // the warehouse column: the row's, or the header's (empty: the header has none)
    QString branch;
    // A source that leaves this at None is summed in full whatever warehouses the scope names.
    WarehouseRule rule = WarehouseRule::None;
    QString billId; // Bill: the column of the bill number, qualified by the table
};

// binds follow the order of the question marks in sql. key holds none, which lets a query place it
// in the SELECT list, ahead of the condition, and again in GROUP BY.
struct Where
{
    QString sql;
    QVariantList binds;
    QString key; // the SQL of the group key
};

// Builds the condition piece by piece and adds each bind value along with its mark, so the two
// orders stay the same. A row dated exactly from is counted and one dated exactly until is not, so
// that periods that follow each other share no row.
Where whereOf(const Scope &s, const Source &src)
{
    const QString date = s.byEntryTime ? src.enteredAt : src.date;
    Where w;
    w.sql = u"%1 >= ? AND %1 < ?"_s.arg(date);
    w.binds = {s.from, s.until};
    switch (s.grouping) {
    case Grouping::Day:
        // Relies on dates stored as text that begins with year, month and day: 10 characters name
        // the day, and the 7 used below name the month.
        w.key = u"substr(%1, 1, 10)"_s.arg(date);
        break;
    case Grouping::Month:
        w.key = u"substr(%1, 1, 7)"_s.arg(date);
        break;
    case Grouping::Whole: // an expression, not a constant: PostgreSQL refuses to group by a constant
        w.key = u"substr(%1, 1, 0)"_s.arg(date);
        break;
    }
    // An empty list of warehouses means all of them, not none.
    if (src.rule != WarehouseRule::None && !s.warehouses.isEmpty()) {
        QStringList marks;
        for (const QString &name : s.warehouses) {
            marks << u"?"_s;
            w.binds << name;
        }
        const QString list = marks.join(u", ");
        if (src.rule == WarehouseRule::Column) {
            w.sql += u" AND %1 IN (%2)"_s.arg(src.warehouse, list);
        } else {
            // True when the bill's ledger rows name no warehouse at all, or when at least one of
            // them names a wanted one. A bill with rows from A and B therefore counts with its
            // full amount under A and again under B.
            const QString byLines = u"(NOT EXISTS (SELECT 1 FROM StockChange l WHERE l.id = %1 "
                                    "AND COALESCE(l.W_Name, '') <> '') OR EXISTS (SELECT 1 FROM StockChange l "
                                    "WHERE l.id = %1 AND l.W_Name IN (%2)))"_s.arg(src.billId, list);
            if (src.warehouse.isEmpty()) {
                w.sql += u" AND "_s + byLines;
            } else {
                // A warehouse in the header decides alone; the ledger rows are asked only when it
                // is blank. With two warehouses the text holds four marks, two for the header and
                // two for the ledger rows, so the names are bound a second time in the same order.
                w.sql += u" AND (%1 IN (%2) OR (COALESCE(%1, '') = '' AND %3))"_s.arg(src.warehouse, list, byLines);
                for (const QString &name : s.warehouses) {
                    w.binds << name; // the list appears twice
                }
            }
        }
    }
    if (!s.branchId.isEmpty()) {
        w.sql += u" AND %1 = ?"_s.arg(src.branch);
        w.binds << s.branchId;
    }
    if (!s.operatorName.isEmpty()) {
        w.sql += u" AND %1 = ?"_s.arg(src.operatorCol);
        w.binds << s.operatorName;
    }
    return w;
}

Currency sumOf(const QVariant &v)
{
    return posting::storedMoney(v);
}

// Sorts the stock movements into figures by their kind. Opening stock and purchases count at
// price, transfers, surplus and loss at cost, and a sale at both, for its income and for the stock
// it used.
void addLedger(db::SqlRunner &tx, const Scope &s, QMap<QString, Figures> &rows)
{
    const Where w = whereOf(s, {u"StockChange"_s, u"Date_Time"_s, u"jrrq"_s, u"U_Name"_s, u"W_Name"_s, u"Chain_ID"_s,
                                WarehouseRule::Column});
    // Quantities are summed without their sign, so the switch below decides what adds and what
    // subtracts. A row with sl -3, dj 10 and dzl 0.9 gives 27 at price, and 30 when dzl is null.
    QSqlQuery q = tx.exec(u"SELECT %1, zt, SUM(ABS(sl) * dj * COALESCE(dzl, 1)), SUM(ABS(Unit_SL) * cb) "
                          "FROM StockChange WHERE %2 GROUP BY %1, zt"_s.arg(w.key, w.sql),
                          w.binds);
    while (q.next()) {
        // Creates the group at its first row, even for a kind that the switch passes over, so a
        // day with nothing but splits still gets a line.
        Figures &f = rows[q.value(0).toString()];
        const auto kind = LedgerKind(q.value(1).toInt());
        const Currency atPrice = sumOf(q.value(2));
        const Currency atCost = sumOf(q.value(3));
        switch (kind) {
        case LedgerKind::OpeningStock:
            f[rk_qcjz] += atPrice;
            break;
        case LedgerKind::PurchaseReceipt:
            f[rk_jh] += atPrice;
            break;
        case LedgerKind::PurchaseReturn:
            f[rk_th] += atPrice;
            break;
        case LedgerKind::TransferIn:
            f[rk_db] += atCost;
            break;
        case LedgerKind::Surplus:
            f[rk_by] += atCost;
            break;
        case LedgerKind::Sale:
            f[ck_xs] += atCost;
            f[xs_je] += atPrice;
            break;
        // Only the cost is taken here. The income of these bills comes from their headers in
        // addSalesBills, as wx_je and mr_je, and lr_je adds those to xs_je.
        case LedgerKind::RepairSale:
        case LedgerKind::CarCareSale:
            f[ck_xs] += atCost;
            break;
        // A return lowers the sales amount and is also kept by itself: sales of 500 and returns of
        // 80 at price leave xs_je at 420 and th_je at 80.
        case LedgerKind::SalesReturn:
            f[ck_th] += atCost;
            f[xs_je] -= atPrice;
            f[th_je] += atPrice;
            break;
        case LedgerKind::TransferOut:
            f[ck_db] += atCost;
            break;
        case LedgerKind::Loss:
            f[ck_bs] += atCost;
            break;
        default: // splits and bundles move stock between parts, not in or out of the shop
            break;
        }
    }
}

// The sales-side headers: debts, repair and car-care amounts, discounts and the takings of each
// payment kind; a receipt voucher adds only the money it took in.
void addSalesBills(db::SqlRunner &tx, const Scope &s, QMap<QString, Figures> &rows)
{
    const Where w = whereOf(s, {u"PJ_CK"_s, u"Date_Time"_s, u"ck_jrrq"_s, u"u_name"_s, u"W_Name"_s, u"Chain_ID"_s,
                                WarehouseRule::Bill, u"PJ_CK.id"_s});
    // The debt is worked out row by row: YS_je 1000, SS_je 700, YH_je 50 and yfk_je 100 leave 150.
    // The loop reads the columns by position, from the key at 0 to ss at 10, so a new column
    // belongs at the end.
    QSqlQuery q =
        tx.exec(u"SELECT %1, Dj_zt, SUM(YS_je - SS_je - YH_je - yfk_je), SUM(YS_je), SUM(FK_xj), "
                "SUM(FK_xyk), SUM(FK_djq), SUM(FK_czk), SUM(FK_jf), SUM(YH_je), SUM(ss) FROM PJ_CK "
                "WHERE %2 AND Dj_zt IN (%3, %4) GROUP BY %1, Dj_zt"_s.arg(
                    w.key, w.sql, takingBillKinds(), QString::number(int(bills::SalesBillKind::CustomerReceipt))),
                w.binds);
    while (q.next()) {
        Figures &f = rows[q.value(0).toString()];
        const auto kind = bills::SalesBillKind(q.value(1).toInt());
        if (kind == bills::SalesBillKind::CustomerReceipt) {
            f[fk_xj] += sumOf(q.value(10));
            // Keeps the voucher's other columns, its debt and discount among them, out of the
            // figures.
            continue;
        }
        const Currency debt = sumOf(q.value(2));
        const Currency due = sumOf(q.value(3));
        // Repair debts have a figure of their own; those of sales, returns and car-care bills
        // share qk_je. The due of a sale or a return is not used, because xs_je comes from the
        // ledger.
        if (kind == bills::SalesBillKind::RepairBill) {
            f[Wx_qk] += debt;
            f[wx_je] += due;
        } else {
            f[qk_je] += debt;
        }
        if (kind == bills::SalesBillKind::CarCareBill) {
            f[mr_je] += due;
        }
        f[fk_xj] += sumOf(q.value(4));
        f[fk_xyk] += sumOf(q.value(5));
        f[fk_djq] += sumOf(q.value(6));
        f[fk_czk] += sumOf(q.value(7));
        f[fk_jf] += sumOf(q.value(8));
        f[yh_je] += sumOf(q.value(9));
    }
}

void addMemberPayments(db::SqlRunner &tx, const Scope &s, QMap<QString, Figures> &rows)
{
    // The one date column stands for both dates, so byEntryTime changes nothing here, and without
    // a rule the warehouses do not narrow the payments.
    const Where w = whereOf(s, {u"M_Money"_s, u"M_DataTime"_s, u"M_DataTime"_s, u"U_Name"_s, {}, u"Chain_ID"_s});
    QSqlQuery q = tx.exec(u"SELECT %1, SUM(M_M_Money) FROM M_Money WHERE %2 GROUP BY %1"_s.arg(w.key, w.sql), w.binds);
    while (q.next()) {
        rows[q.value(0).toString()][jfje] += sumOf(q.value(1));
    }
}

// The member consumptions at the car-care counter are car-care business like a car-care bill: their
// due is car-care amount (their products' cost is in the ledger's kind 46). The money of the member
// payment records other than top-ups (consumptions, package sales, repayments) is takings through
// the accounts; what was paid from the card is the card's takings. A top-up's money is in jfje.
void addMemberBills(db::SqlRunner &tx, const Scope &s, QMap<QString, Figures> &rows)
{
    constexpr int liveConsumption = 2; // Member_Account.Consumption_ZT; a voided bill has 0
    // The header has no warehouse column, so with warehouses in the scope whereOf goes by the
    // ledger rows whose id equals DJ_ID. The payment records below are treated the same way.
    const Where consumed = whereOf(s, {u"Member_Account"_s,
                                       u"Date_Time"_s,
                                       u"Date_Time"_s,
                                       u"U_Name"_s,
                                       {},
                                       u"Chain_ID"_s,
                                       WarehouseRule::Bill,
                                       u"Member_Account.DJ_ID"_s});
    QSqlQuery q = tx.exec(u"SELECT %1, SUM(YS) FROM Member_Account WHERE %2 AND Consumption_ZT = %3 GROUP BY %1"_s.arg(
                              consumed.key, consumed.sql, QString::number(liveConsumption)),
                          consumed.binds);
    while (q.next()) {
        rows[q.value(0).toString()][mr_je] += sumOf(q.value(1));
    }
    const Where paid = whereOf(s, {u"Member_Account_FKJL"_s,
                                   u"Date_Time"_s,
                                   u"Date_Time"_s,
                                   u"U_Name"_s,
                                   {},
                                   u"Chain_id"_s,
                                   WarehouseRule::Bill,
                                   u"Member_Account_FKJL.DJ_ID"_s});
    q = tx.exec(
        u"SELECT %1, SUM(Account_Je), SUM(czk) FROM Member_Account_FKJL WHERE %2 GROUP BY %1"_s.arg(paid.key, paid.sql),
        paid.binds);
    while (q.next()) {
        Figures &f = rows[q.value(0).toString()];
        // Adds to what addSalesBills put into the same two figures, so both must use += and
        // neither may assign.
        f[fk_xj] += sumOf(q.value(1));
        f[fk_czk] += sumOf(q.value(2));
    }
}

// Runs once per group, after all four sources, since it reads their finished sums. xs_cb must be
// set before lr_je, which uses it.
void addTotals(Figures &f)
{
    f[rk_je] = f[rk_qcjz] + f[rk_jh] - f[rk_th] + f[rk_db] + f[rk_by];
    f[ck_je] = f[ck_xs] - f[ck_th] + f[ck_db] + f[ck_bs];
    f[xs_cb] = f[ck_xs] - f[ck_th];
    // xs_cb covers the parts of repair and car-care bills as well, which is why wx_je and mr_je
    // are added as income. With xs_je 1000, xs_cb 550, ck_bs 20, rk_by 10, wx_je 300 and mr_je 200
    // the result is 940.
    f[lr_je] = f[xs_je] - f[xs_cb] - f[ck_bs] + f[rk_by] + f[wx_je] + f[mr_je];
    // fk_czk is left out because card money already counts in jfje when the card is topped up;
    // adding it would count that money again when it is spent.
    f[yyzz] = f[jfje] + f[fk_xj] + f[fk_xyk] + f[fk_djq];
}

} // namespace

// Reads names in single quotes with commas between them: 'A', 'B' gives A and B. Empty text, a
// name without quotes, a missing closing quote and a trailing comma are all refused, so the result
// holds at least one name, though a name itself may be empty.
QStringList warehouseList(const QString &ckmc)
{
    const Refusal malformed(u"仓库名称列表格式不正确：%1"_s.arg(ckmc.left(60)));
    QStringList names;
    const QString text = ckmc.trimmed();
    qsizetype i = 0;
    while (true) {
        while (i < text.size() && text[i].isSpace()) {
            ++i;
        }
        if (i >= text.size() || text[i] != u'\'') {
            throw malformed;
        }
        ++i;
        QString name;
        while (true) {
            if (i >= text.size()) {
                throw malformed;
            }
            if (text[i] == u'\'') {
                // Two quotes in a row stand for one quote inside the name, so 'B''s' gives B's; a
                // single quote ends the name. The length is tested first because the quote may be
                // the last character.
                if (i + 1 < text.size() && text[i + 1] == u'\'') {
                    name += u'\'';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            name += text[i++];
        }
        names << name;
        while (i < text.size() && text[i].isSpace()) {
            ++i;
        }
        if (i == text.size()) {
            return names;
        }
        if (text[i] != u',') {
            throw malformed;
        }
        // After a comma the loop starts over and insists on another quoted name.
        ++i;
    }
}

DataPacket figures(db::SqlRunner &tx, const Scope &scope)
{
    QMap<QString, Figures> rows;
    // Makes sure that a whole period yields one row even when no source has any. Days and months
    // without rows are simply absent from the packet.
    if (scope.grouping == Grouping::Whole) {
        rows[QString()] = {};
    }
    addLedger(tx, scope, rows);
    addSalesBills(tx, scope, rows);
    addMemberPayments(tx, scope, rows);
    addMemberBills(tx, scope, rows);

    // yh_je serves as a count here: days and months get the 25 figures before it, the whole period
    // all 27.
    const int shown = scope.grouping == Grouping::Whole ? figureCount : yh_je;
    QList<FieldDef> fields{{u"rq"_s, FieldType::String, 20}};
    for (int i = 0; i < shown; ++i) {
        fields << FieldDef{QString::fromUtf16(figureNames[i]), FieldType::Currency};
    }
    DataPacket packet(fields);
    // The map runs in key order, which for these date texts is also the order of time.
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        addTotals(it.value());
        const int r = packet.appendRow();
        packet.setText(r, 0, it.key());
        for (int i = 0; i < shown; ++i) {
            // Shifted by one because column 0 holds the group key.
            packet.setCurrency(r, i + 1, it.value()[i]);
        }
    }
    return packet;
}

// Sums what came into and went out of each money account over all the money-row tables, and gives
// one line per account with the net amount and both sides as text.
DataPacket accountMovements(db::SqlRunner &tx, const Scope &scope)
{
    struct MoneySource
    {
        QString table, date, branch;
        bool branchByName;
    };
    // The date each kind of money row is filed under, and how it names its branch.
    const QMap<QString, MoneySource> sources{
        {u"PJ_CK"_s, {u"PJ_CK"_s, u"Date_Time"_s, u"Chain_ID"_s, false}},
        {u"PJ_RK"_s, {u"PJ_RK"_s, u"Date_Time"_s, u"Chain_ID"_s, false}},
        {u"Xj_Yh_jl"_s, {u"Xj_Yh_jl"_s, u"rq"_s, u"Chain_name"_s, true}},
        {u"Fy_Sr_jl"_s, {u"Fy_Sr_jl"_s, u"rq"_s, u"Chain_name"_s, true}},
        {u"M_Money"_s, {u"M_Money"_s, u"M_DataTime"_s, u"Chain_ID"_s, false}},
        {u"Member_Account_FKJL"_s, {u"Member_Account_FKJL"_s, u"Date_Time"_s, u"Chain_id"_s, false}},
    };
    struct Moved
    {
        Currency in, out;
    };
    QMap<QString, Moved> byAccount;
    for (const posting::MoneyRowTable &t : posting::moneyRowTables()) {
        // A money-row table without its date here would be summed without a date range.
        if (!sources.contains(t.table)) {
            throw std::logic_error("accountMovements: no date column for a money-row table");
        }
        const MoneySource &src = sources.value(t.table);
        Scope s = scope;
        // Cleared so that whereOf adds no branch condition; the tables differ in how they name the
        // branch, and the condition is added below.
        s.branchId.clear();
        // Only the condition and the binds are used, since the rows are grouped by account and not
        // by w.key.
        Where w = whereOf(s, {t.table, src.date, src.date, {}, {}, {}, WarehouseRule::None});
        if (!scope.branchId.isEmpty()) {
            // Tables that hold the branch's name are compared with the name Chain has for the id
            // now. An id that Chain lacks gives null, which matches no row.
            w.sql += src.branchByName ? u" AND %1 = (SELECT Chain_Name FROM Chain WHERE Chain_ID = ?)"_s.arg(src.branch)
                                      : u" AND %1 = ?"_s.arg(src.branch);
            w.binds << scope.branchId;
        }
        // The sign of effect tells the direction: rows of 300, -120 and 50 give 350 in and 120
        // out. Rows that name no account or move nothing are left out.
        QSqlQuery q = tx.exec(u"SELECT %1, SUM(CASE WHEN (%2) > 0 THEN (%2) ELSE 0 END), "
                              "SUM(CASE WHEN (%2) < 0 THEN -(%2) ELSE 0 END) FROM %3 WHERE %4 AND %1 <> '' "
                              "AND (%2) <> 0 GROUP BY %1"_s.arg(t.account, t.effect, t.table, w.sql),
                              w.binds);
        while (q.next()) {
            // One account can turn up in several tables, so the sums add up across the rounds of
            // the loop.
            Moved &m = byAccount[q.value(0).toString()];
            m.in += sumOf(q.value(1));
            m.out += sumOf(q.value(2));
        }
    }
    DataPacket packet(
        {{u"xm"_s, FieldType::String, 50}, {u"je"_s, FieldType::Currency}, {u"bz"_s, FieldType::String, 100}});
    for (auto it = byAccount.begin(); it != byAccount.end(); ++it) {
        const int r = packet.appendRow();
        packet.setText(r, 0, it.key());
        // With 350 in and 120 out je is 230. An account whose two sides cancel out still gets its
        // line, with je 0.
        packet.setCurrency(r, 1, it.value().in - it.value().out);
        packet.setText(r, 2, u"收入%1，支出%2"_s.arg(it.value().in.toString(2), it.value().out.toString(2)));
    }
    return packet;
}

} // namespace methods::business
