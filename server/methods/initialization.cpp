// Clearing an account set (Update_Initialization) and zeroing the stock of warehouses
// (Clear_WareStock). Each runs in one transaction and leaves the books consistent: balances are the
// sums of the bills that remain, stock is explained by the ledger rows that remain, and stock that is
// kept or zeroed gets a ledger row of its own.
#include "db/transaction.h"
#include "errors.h"
#include "method_table.h"
#include "posting/account_book.h"
#include "posting/bill_number.h"
#include "posting/month_end.h"
#include "posting/stock.h"
#include "posting/stored_values.h"
#include "settled_bill.h"

#include <QSqlQuery>
#include <bill_kind.h>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

constexpr Right initialise{1, 24};

// Accepted from the client as a choice of its own, and written to the log when the client sends an
// empty name.
const QString allWarehouses = u"所有仓库"_s;
const QString adminName = u"admin"_s;
// This row survives in each category tree. It has to, because a customer saved without a category
// is filed under the same code.
const QString rootCategory = u"00000001"_s;

// The numbers are the zt values that clients send. They must stay without gaps, since
// Update_Initialization checks only the lowest and the highest before it casts.
enum class Option { KeepMasterData = 1, KeepAdmin = 2, KeepStock = 3, Period = 4 };

struct BusinessTable
{
    // Table and column names are spliced into the SQL text, as names cannot be bound. They come
    // only from the constants in this file; keep it so when adding an entry.
    const char16_t *table;
    // The column whose first ten characters date a row; null where a period cannot reach the row
    // (member money, whose balances no remaining row explains, stays whole).
    const char16_t *dateColumn;
};

// Documents, the ledger and the logs of business, cleared by options 1 to 3.
constexpr BusinessTable businessTables[] = {
    {u"PJ_CK", u"Date_Time"},
    {u"PJ_RK", u"Date_Time"},
    {u"TempSheet", u"Date_Time"},
    {u"PJ_CK_Temp", u"Date_Time"},
    {u"StockChange_Temp", nullptr},
    {u"StockChange", u"Date_Time"},
    {u"StockPD", u"Date_Time"},
    {u"Stock_Yj", u"Yj_Rq"},
    {u"Stock_Yk", u"Date_Time"},
    {u"CB_Change", u"Date_Time"},
    {u"Fy_Sr_jl", u"rq"},
    {u"Xj_Yh_jl", u"rq"},
    {u"Quotations", u"Date_Time"},
    {u"pgd", u"Date_Time"},
    {u"lld", u"Date_Time"},
    {u"Pgd_Items_Ygtc", nullptr},
    {u"Items_Ygtc", nullptr},
    {u"Temp_Ygtc", nullptr},
    {u"Qtjc", u"Date_Time"},
    {u"fcwx", u"Date_Time"},
    {u"ygtcjl", nullptr},
    {u"Member_Account", nullptr},
    {u"Member_Account_FKJL", nullptr},
    {u"Member_Consumption", nullptr},
    {u"Member_Package", nullptr},
    {u"TempSave_Consumption", nullptr},
    {u"M_Integral", nullptr},
    {u"M_Money", nullptr},
    {u"jfjl", nullptr},
    {u"SMS_Record", u"Date_Time"},
    {u"WeChatPushLog", u"Date_Time"},
    {u"Hyyyjl", nullptr},
    {u"BillCounter", nullptr},
};

// Master data that option 2 removes as well; settings, warehouses, branches, payment methods and
// the pick lists stay.
constexpr const char16_t *masterTables[] = {
    u"PartBasic",      u"Part_image",   u"Part_Class_Hyzk", u"CustomerBasic", u"C_CarBasic", u"ProvideBasic",
    u"PersonnelBasic", u"Personnel_Tc", u"RepairBasic",     u"Items_Hyzk",    u"Member",     u"MemberSecret",
    u"Member_Temp",    u"Package",      u"Package_mx",      u"Kdxx",
};
// Trees lose their branches but keep the root, unlike masterTables, which are emptied completely.
constexpr const char16_t *categoryTrees[] = {u"Part_Class", u"Customer_Type", u"Provide_Type"};

QString tableName(const char16_t *name)
{
    return QString::fromUtf16(name);
}

// Empties every business table whole, dated or not, and then resets the totals that the deleted
// rows used to explain. With keepStock the Stock rows remain without a ledger behind them, so
// openKeptStock has to follow in the same transaction.
void clearBusiness(db::Transaction &tx, bool keepStock)
{
    for (const BusinessTable &t : businessTables) {
        tx.exec(u"DELETE FROM %1"_s.arg(tableName(t.table)));
    }
    if (!keepStock) {
        tx.exec(u"DELETE FROM Stock"_s);
    }
    tx.exec(u"UPDATE CustomerBasic SET C_Money = 0, Customer_Qcje = 0, C_Jf = 0"_s);
    tx.exec(u"UPDATE ProvideBasic SET Provide_Money = 0, Provide_Qcje = 0"_s);
    tx.exec(u"UPDATE Member SET M_Money = 0, M_Integral = 0"_s);
    // Each Settlement row goes back to its own S_Money, not to zero as the balances above do.
    tx.exec(u"UPDATE Settlement SET dqje = S_Money"_s);
}

// Follows clearBusiness under option 2. It removes the customers, suppliers and members whose
// balances were just set to zero, and every user but admin.
void clearMasterData(db::Transaction &tx)
{
    for (const char16_t *table : masterTables) {
        tx.exec(u"DELETE FROM %1"_s.arg(tableName(table)));
    }
    for (const char16_t *tree : categoryTrees) {
        tx.exec(u"DELETE FROM %1 WHERE Child_Num <> ?"_s.arg(tableName(tree)), {rootCategory});
    }
    // The three statements must keep the same name: admin needs the Users row, its secret and its
    // warehouses together.
    tx.exec(u"DELETE FROM U_Ware WHERE U_Name <> ?"_s, {adminName});
    tx.exec(u"DELETE FROM UserSecret WHERE U_Name <> ?"_s, {adminName});
    tx.exec(u"DELETE FROM Users WHERE U_Name <> ?"_s, {adminName});
}

// Fills what all rows of one bill share. The caller still has to set kind, part, warehouse,
// quantities, prices and the stock after the movement. The remark is carried in invoiceNo, and
// both time fields get the same value.
posting::LedgerRow stockRow(const QString &number, const QDateTime &now, const QString &operatorName,
                            const QString &remark)
{
    posting::LedgerRow row;
    row.billId = number;
    row.dateTime = posting::storedDateTime(now);
    row.entryTime = row.dateTime;
    row.operatorName = operatorName;
    row.invoiceNo = remark;
    return row;
}

struct StockRow
{
    // Part and warehouse together identify a stock row, and nonZeroStock sorts by them.
    QString partId;
    QString warehouse;
    double quantity;
    Currency unitCost;
};

// The fragment in where is appended to an existing condition, so it must be empty or start with
// AND, and binds must follow the order of its question marks. Rows below zero are returned too.
QList<StockRow> nonZeroStock(db::Transaction &tx, const QString &where, const QVariantList &binds)
{
    QList<StockRow> rows;
    QSqlQuery q = tx.exec(
        u"SELECT P_ID, W_Name, Part_SL, Part_CB FROM Stock WHERE Part_SL <> 0 %1 ORDER BY P_ID, W_Name"_s.arg(where),
        binds);
    // All rows are copied out before returning, so callers can change Stock without an open query
    // on it.
    while (q.next()) {
        // A stored cost that cannot be turned into a Currency counts as zero instead of stopping
        // the run.
        rows << StockRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble(),
                         Currency::fromDouble(q.value(3).toDouble()).value_or(Currency())};
    }
    return rows;
}

// Option 3: the kept stock becomes the opening stock of the emptied ledger.
void openKeptStock(db::Transaction &tx, const QDateTime &now, const QString &operatorName)
{
    // Read before any bill number is drawn: with no stock to keep, the function leaves without
    // using one up.
    const QList<StockRow> rows = nonZeroStock(tx, {}, {});
    tx.exec(u"DELETE FROM Stock WHERE Part_SL = 0"_s);
    if (rows.isEmpty()) {
        return;
    }
    const QString number = posting::nextBillNumber(tx, bills::BillKind::OpeningStock, now.date());
    // Each kept stock row gets one ledger row. A part with 12 in stock at a cost of 5 is written
    // as quantity 12 and price 5 with stock after 12, because the emptied ledger starts from
    // nothing.
    for (const StockRow &s : rows) {
        posting::LedgerRow row = stockRow(number, now, operatorName, u"系统初始化保留库存"_s);
        row.kind = bills::LedgerKind::OpeningStock;
        row.partId = s.partId;
        row.warehouse = s.warehouse;
        row.quantity = s.quantity;
        row.mainUnits = s.quantity;
        row.unitPrice = s.unitCost;
        row.unitCost = s.unitCost;
        row.stockAfter = s.quantity;
        posting::writeLedgerRow(tx, row);
    }
    // The kept quantity also becomes the opening quantity of the stock row itself, in step with
    // the ledger rows just written.
    tx.exec(u"UPDATE Stock SET Begin_SL = Part_SL, Xssl = 0"_s);
}

// Option 4: rows of the period go; what remains is summed again.
void clearPeriod(db::Transaction &tx, const QString &from, const QString &to)
{
    // Tables without a date column are passed over here, although clearBusiness does empty them.
    for (const BusinessTable &t : businessTables) {
        if (!t.dateColumn) {
            continue;
        }
        // Both days are included. Only the first ten characters are compared, so a row stamped
        // 18:20 on the last day still belongs to the period. Comparing as text works because year,
        // month and day stand in that order with leading zeros.
        tx.exec(u"DELETE FROM %1 WHERE SUBSTR(%2, 1, 10) BETWEEN ? AND ?"_s.arg(tableName(t.table),
                                                                                tableName(t.dateColumn)),
                {from, to});
    }
    // Lines of documents whose header went with the period.
    tx.exec(u"DELETE FROM StockChange_Temp WHERE NOT EXISTS (SELECT 1 FROM TempSheet s WHERE s.id = "
            "StockChange_Temp.id)"_s);
    // Each remaining bill adds what is still open: 100 due, 60 received and 10 discount add 30.
    // COALESCE turns the missing sum of a customer without bills into 0. KhHyZt is tested because
    // a code in PJ_CK may belong to another kind of counterparty.
    tx.exec(u"UPDATE CustomerBasic SET C_Money = COALESCE((SELECT SUM(YS_je - SS_je - YH_je) FROM PJ_CK WHERE "
            "PJ_CK.C_id = CustomerBasic.C_ID AND PJ_CK.KhHyZt = %1), 0)"_s.arg(int(bills::Counterparty::Customer)));
    tx.exec(u"UPDATE ProvideBasic SET Provide_Money = COALESCE((SELECT SUM(YF_je - SF_je - YH_je) FROM PJ_RK WHERE "
            "PJ_RK.Provide_id = ProvideBasic.Provide_id), 0)"_s);
    // Has to come after the deletes above, as it is meant to work on the rows that remain.
    posting::restateAccountChains(tx);
    // Stock and each row's stock-after follow the remaining ledger, row by row.
    const QString inflow = bills::inflowKindsSql();
    // The order is part of the calculation: rows of one part in one warehouse must arrive in
    // Auto_ID order, since each builds on the level left by the one before it.
    QSqlQuery q = tx.exec(u"SELECT c.Auto_ID, c.P_ID, c.W_Name, c.zt, c.Unit_SL FROM StockChange c JOIN PartBasic p "
                          "ON p.P_ID = c.P_ID WHERE c.wx_zt = 0 AND p.Kc_SP = 0 AND c.TempSpxx_Kc_SP = 0 "
                          "ORDER BY c.P_ID, c.W_Name, c.Auto_ID"_s);
    // Holds the running stock per part and warehouse. The key joins both with the control
    // character U+001F, which the last loop splits on to get them back.
    QHash<QString, double> level;
    QList<std::pair<qint64, double>> after;
    // Splitting on a comma and a space relies on the form inflowKindsSql gives its list; in
    // another form no kind would match and every row would count as an issue.
    const QStringList inflowKinds = inflow.split(u", "_s);
    while (q.next()) {
        const QString key = q.value(1).toString() + u'\x1f' + q.value(2).toString();
        // The stored sign is dropped and the kind alone decides the direction. A receipt of 10
        // followed by an issue of 4 gives levels 10 and 6, whether the 4 was stored as 4 or as -4.
        const double units = std::abs(q.value(4).toDouble());
        // A key seen for the first time starts at 0, the value QHash creates for it. The reference
        // writes the new level straight back into the table.
        double &stock = level[key];
        stock = posting::storedQuantity(stock + (inflowKinds.contains(q.value(3).toString()) ? units : -units));
        // New levels are collected and written only after the loop, so StockChange is not updated
        // while the query is still reading it.
        after << std::pair{q.value(0).toLongLong(), stock};
    }
    for (const auto &[id, stock] : after) {
        tx.exec(u"UPDATE StockChange SET KC_sl = ? WHERE Auto_ID = ?"_s, {stock, id});
    }
    // Set to zero first, so that stock whose ledger rows all went with the period does not keep
    // its old quantity. The loop then writes the last level of each key.
    tx.exec(u"UPDATE Stock SET Part_SL = 0"_s);
    for (auto it = level.cbegin(); it != level.cend(); ++it) {
        const QStringList parts = it.key().split(u'\x1f');
        tx.exec(u"UPDATE Stock SET Part_SL = ? WHERE P_ID = ? AND W_Name = ?"_s, {it.value(), parts[0], parts[1]});
    }
}

// Accepts a day with or without a time behind it and gives it back as exactly ten characters, the
// form that the period's text comparisons need.
QString day(const QString &text, const char16_t *what)
{
    const QDate date = QDate::fromString(text.trimmed().left(10), u"yyyy-MM-dd"_s);
    if (!date.isValid()) {
        throw Refusal(u"%1不是有效的日期：%2"_s.arg(QString::fromUtf16(what), text));
    }
    return date.toString(u"yyyy-MM-dd"_s);
}

// Writes in the caller's transaction, so the entry is stored only together with the clearing it
// describes. UseLog is in neither table list, so the entry outlives the clearing.
void writeLog(MethodContext &ctx, db::Transaction &tx, const QString &operatorName, const QString &content)
{
    tx.exec(u"INSERT INTO UseLog (U_Name, Date_Time, Content) VALUES (?, ?, ?)"_s,
            {operatorName, posting::storedDateTime(ctx.now()), content});
}

int Update_Initialization(MethodContext &ctx, QString &Result_Str, qint32 zt, const QString &rq1, const QString &rq2,
                          const QString &u_name)
{
    ctx.requireRight(initialise.group, initialise.position);
    // Checked before the cast to Option, which would take any number and let the switch match no
    // case.
    if (zt < int(Option::KeepMasterData) || zt > int(Option::Period)) {
        throw BadParameters(u"zt 应为 1 到 4，收到 %1"_s.arg(zt));
    }
    const QString operatorName = sessionOperator(ctx, u_name.trimmed());
    const Option option = Option(zt);
    QString from;
    QString to;
    // Only the period option reads the two dates; the others ignore whatever was sent. They are
    // checked before the write transaction opens.
    if (option == Option::Period) {
        from = day(rq1, u"开始日期");
        to = day(rq2, u"结束日期");
        if (from > to) {
            throw Refusal(u"开始日期不能晚于结束日期"_s);
        }
    }
    db::Transaction &tx = ctx.beginWrite();
    switch (option) {
    case Option::KeepMasterData:
        clearBusiness(tx, false);
        writeLog(ctx, tx, operatorName, u"系统初始化：清除所有信息，只保留基本信息"_s);
        break;
    case Option::KeepAdmin:
        clearBusiness(tx, false);
        // The only step by which this option differs from option 1. Its order after clearBusiness
        // keeps all business rows gone before their master data.
        clearMasterData(tx);
        writeLog(ctx, tx, operatorName, u"系统初始化：清除所有信息，只保留admin用户"_s);
        break;
    case Option::KeepStock:
        clearBusiness(tx, true);
        // Must follow clearBusiness, which empties the ledger: in the reverse order the opening
        // rows would be deleted again as soon as they were written.
        openKeptStock(tx, ctx.now(), operatorName);
        writeLog(ctx, tx, operatorName, u"系统初始化：清除所有营业数据，保留库存数据"_s);
        break;
    case Option::Period:
        clearPeriod(tx, from, to);
        writeLog(ctx, tx, operatorName, u"系统初始化：清除%1至%2的营业数据"_s.arg(from, to));
        break;
    }
    tx.commit();
    return 0;
}

// W_Name "所有仓库" (or empty) zeroes every warehouse of the operator, another name that one, which
// the operator must be allowed to use. Stock above zero leaves as a loss, stock below zero comes
// back as a surplus, both at the stock's cost, under one loss-bill number.
int Clear_WareStock(MethodContext &ctx, QString &Result_Str, const QString &W_Name, const QString &u_name)
{
    ctx.requireRight(initialise.group, initialise.position);
    const QString operatorName = sessionOperator(ctx, u_name.trimmed());
    const QString warehouse = W_Name.trimmed();
    db::Transaction &tx = ctx.beginWrite();
    // The same fragment and binds select the rows to post and the rows to reset at the end. Any
    // condition added here needs its value appended to binds in the same order.
    QString where = u"AND W_Name IN (SELECT w_name FROM U_Ware WHERE U_Name = ?)"_s;
    QVariantList binds{operatorName};
    if (!warehouse.isEmpty() && warehouse != allWarehouses) {
        // Without this check a warehouse the operator may not use would simply match no rows, and
        // the call would report success without having done anything.
        if (!tx.scalar(u"SELECT 1 FROM U_Ware WHERE U_Name = ? AND w_name = ?"_s, {operatorName, warehouse})
                 .isValid()) {
            throw Refusal(u"您没有仓库[%1]的权限！"_s.arg(warehouse));
        }
        where += u" AND W_Name = ?"_s;
        binds << warehouse;
    }
    // One moment serves the closed-date check, the bill number and every ledger row, so a run
    // across midnight cannot fall on two days.
    const QDateTime now = ctx.now();
    posting::refuseClosedDate(tx, now);
    const QList<StockRow> rows = nonZeroStock(tx, where, binds);
    if (!rows.isEmpty()) {
        QList<posting::StockKey> keys;
        for (const StockRow &s : rows) {
            keys << posting::StockKey{s.partId, s.warehouse};
        }
        // Called once with every key, ahead of the first movement.
        posting::lockStock(tx, keys);
        const QString number = posting::nextBillNumber(tx, bills::BillKind::Loss, now.date());
        for (const StockRow &s : rows) {
            posting::LedgerRow row = stockRow(number, now, operatorName, u"系统初始化清除库存"_s);
            row.partId = s.partId;
            row.warehouse = s.warehouse;
            row.unitPrice = s.unitCost;
            row.unitCost = s.unitCost;
            const posting::StockKey key{s.partId, s.warehouse};
            // The ledger row carries the signed change, while the stock functions take a positive
            // amount. Stock of 5 writes -5 and issues 5; stock of -3 writes 3 and receives 3. Each
            // ends at zero.
            if (s.quantity > 0) {
                row.kind = bills::LedgerKind::Loss;
                row.quantity = -s.quantity;
                row.mainUnits = -s.quantity;
                row.stockAfter = posting::issueStock(tx, key, s.quantity, row.kind);
            } else {
                row.kind = bills::LedgerKind::Surplus;
                row.quantity = -s.quantity;
                row.mainUnits = -s.quantity;
                row.stockAfter = posting::receiveStock(tx, key, -s.quantity, s.unitCost, row.kind);
            }
            posting::writeLedgerRow(tx, row);
        }
    }
    // Reaches further than the loop: it also clears the cost and Xssl of rows that already stood
    // at zero and so got no ledger row. The condition 1 = 1 is there because the fragment starts
    // with AND.
    tx.exec(u"UPDATE Stock SET Part_SL = 0, Part_CB = 0, Xssl = 0 WHERE 1 = 1 %1"_s.arg(where), binds);
    writeLog(ctx, tx, operatorName,
             u"操作员[%1]，清除指定仓库的库存数量，仓库名称[%2]"_s.arg(operatorName, warehouse.isEmpty() ? allWarehouses
                                                                                                         : warehouse));
    tx.commit();
    return 0;
}

} // namespace

// Makes the two clearing methods callable by name; everything else in the unnamed namespace is
// reached only through them.
void addInitializationMethods(MethodTable &table)
{
    table.add("Update_Initialization", Update_Initialization);
    table.add("Clear_WareStock", Clear_WareStock);
}

} // namespace methods
