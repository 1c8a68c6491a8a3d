/*
 * Recomputes the books' stored balances from the rows that should explain them and reports each
 * disagreement as a Violation with an invariant number and a message. The checks share one
 * pattern: sum the detail rows into a hash under keyOf, walk the rows that hold the balance, and
 * compare, with a missing sum counting as zero. Where orphaned details matter, matched entries are
 * taken out of the hash, so whatever is left over is reported too. The checks only read, and they
 * share nothing but the SqlRunner and the list of findings, which checkBooks passes through them
 * in turn.
 */
#include "books_check.h"

#include "account_book.h"
#include "opening_balance.h"
#include "order_deposit.h"
#include "stored_values.h"

#include <QHash>
#include <QSqlQuery>
#include <QtMath>
#include <algorithm>
#include <bill_kind.h>
#include <case_blind.h>
#include <cmath>
#include <money_rules.h>

using namespace Qt::Literals::StringLiterals;

namespace posting {

namespace {

// Keys compare without case, as the text columns do.
QString keyOf(const QString &a, const QString &b = {})
{
    // The separator keeps pairs apart that would otherwise join to the same text: ("A1", "2") and
    // ("A", "12") get different keys. A key made from a single value still ends in the separator,
    // which checkDeposits cuts off again for its message. Both sides of a comparison must build
    // their keys here, or equal ids in different case would miss each other.
    return case_blind::key(a) + u'\x1f' + case_blind::key(b);
}

// Quantities are doubles, and sums of decimal fractions are inexact in binary (0.1 + 0.2 is not
// 0.3), so a plain == would report differences that are not there. Both sides are compared in the
// units of money::quantityUnits instead.
bool sameQuantity(double a, double b)
{
    return money::quantityUnits(a) == money::quantityUnits(b);
}

// What the movements of one part in one warehouse say its stock should be. The part and warehouse
// are kept as stored, because the hash key is not fit for a message.
struct LedgerTotal
{
    QString part;
    QString warehouse;
    // Signed sum of the movements in the part's main unit, including unsettled requisition lines.
    double effect = 0;
    // KC_sl of the newest ledger row. It stays 0 when only requisition lines created the entry, so
    // it may be compared only for keys that are not in `requisitioned`.
    double lastStockAfter = 0;
};

// Checks invariants (1) and (2): the stock equals the sum of its movements, and it equals the
// stock the newest ledger row recorded. Ledger rows and unsettled requisition lines are summed
// first, then each stock row is compared, and last come the sums that have no stock row.
void checkStock(db::SqlRunner &tx, QList<Violation> &found)
{
    QHash<QString, LedgerTotal> ledger;
    // The order by Auto_ID matters: lastStockAfter is overwritten on each row, so it ends as the
    // newest row's value only when the rows arrive oldest first. The requisition query below
    // repeats the Kc_SP and TempSpxx_Kc_SP conditions, and the two must stay alike for both to
    // cover the same parts.
    QSqlQuery rows = tx.exec(u"SELECT c.P_ID, c.W_Name, c.zt, c.Unit_SL, c.KC_sl FROM StockChange c "
                             "JOIN PartBasic p ON p.P_ID = c.P_ID "
                             "WHERE c.wx_zt = 0 AND c.TempSpxx_Kc_SP = 0 AND p.Kc_SP = 0 ORDER BY c.Auto_ID"_s);
    while (rows.next()) {
        LedgerTotal &t = ledger[keyOf(rows.value(0).toString(), rows.value(1).toString())];
        t.part = rows.value(0).toString();
        t.warehouse = rows.value(1).toString();
        // The sign is dropped here because the direction comes from the row's kind (zt) below. A
        // row with Unit_SL −5 counts as +5 if its kind brings stock in and as −5 if it does not.
        const double units = std::abs(rows.value(3).toDouble());
        t.effect = storedQuantity(t.effect +
                                  (bills::bringsStockIn(bills::LedgerKind(rows.value(2).toInt())) ? units : -units));
        t.lastStockAfter = rows.value(4).toDouble();
    }
    // An unsettled requisition line has taken its stock out without a ledger row of its own; the
    // newest ledger row of its part and warehouse may then be older than the stock it shows.
    QSet<QString> requisitioned;
    // The CASE turns the line's quantity into main units: a line counted in the part's P_A_Unit is
    // multiplied by Unit_Connec, others by 1. With Unit_Connec 12, a line of 2 in P_A_Unit takes
    // 24 off the expected stock. Only lines with Jszt = 0 are read, so that a settled line is not
    // counted again beside its ledger rows.
    QSqlQuery issued = tx.exec(u"SELECT l.P_ID, l.w_name, l.sl, CASE WHEN p.P_A_Unit <> '' AND l.T_P_Unit = "
                               "p.P_A_Unit AND p.Unit_Connec > 1 THEN p.Unit_Connec ELSE 1 END FROM lld l "
                               "JOIN PartBasic p ON p.P_ID = l.P_ID WHERE l.Jszt = 0 AND l.TempSpxx_Kc_SP = 0 "
                               "AND p.Kc_SP = 0 ORDER BY l.Auto_ID"_s);
    while (issued.next()) {
        const QString key = keyOf(issued.value(0).toString(), issued.value(1).toString());
        // Creates the entry if the part has no ledger row yet, so that stock issued without any
        // recorded intake still shows up as a negative sum.
        LedgerTotal &t = ledger[key];
        t.part = issued.value(0).toString();
        t.warehouse = issued.value(1).toString();
        t.effect = storedQuantity(t.effect - std::abs(issued.value(2).toDouble()) * issued.value(3).toDouble());
        requisitioned.insert(key);
    }
    QSqlQuery stock = tx.exec(u"SELECT P_ID, W_Name, Part_SL FROM Stock"_s);
    QSet<QString> seen;
    while (stock.next()) {
        const QString part = stock.value(0).toString();
        const QString warehouse = stock.value(1).toString();
        const double quantity = stock.value(2).toDouble();
        const QString key = keyOf(part, warehouse);
        seen.insert(key);
        // A stock row without any movement gets a default total, so its quantity has to be zero.
        const LedgerTotal t = ledger.value(key);
        if (!sameQuantity(quantity, t.effect)) {
            found << Violation{1, u"stock of %1 in %2 is %3, its ledger rows add up to %4"_s.arg(part, warehouse)
                                      .arg(quantity)
                                      .arg(t.effect)};
        }
        // The newest-row comparison needs a ledger row to compare with, and it is skipped once a
        // requisition has moved the stock after or between the ledger rows. For example, a ledger
        // row leaving 10 and an unsettled issue of 3 give a stock of 7, which passes the sum check
        // but would fail this one.
        if (ledger.contains(key) && !requisitioned.contains(key) && !sameQuantity(quantity, t.lastStockAfter)) {
            found << Violation{2, u"stock of %1 in %2 is %3, the newest ledger row says %4"_s.arg(part, warehouse)
                                      .arg(quantity)
                                      .arg(t.lastStockAfter)};
        }
    }
    // The loop above sees only keys that have a stock row. This one catches movements whose stock
    // row is gone, and lets them pass when they cancel out to zero.
    for (auto it = ledger.cbegin(); it != ledger.cend(); ++it) {
        if (!seen.contains(it.key()) && !sameQuantity(it->effect, 0)) {
            found << Violation{1,
                               u"%1 in %2 has no stock row, its ledger rows add up to %3"_s.arg(it->part, it->warehouse)
                                   .arg(it->effect)};
        }
    }
}

// Money per key from a query of (key, amount) rows.
QHash<QString, Currency> sums(db::SqlRunner &tx, const QString &sql)
{
    // Rows with the same key add up, so a query may return one row per bill without grouping. Its
    // first column must be the key and its second the amount, and the returned keys have already
    // been through keyOf.
    QHash<QString, Currency> result;
    QSqlQuery q = tx.exec(sql);
    while (q.next()) {
        result[keyOf(q.value(0).toString())] += storedMoney(q.value(1));
    }
    return result;
}

// Checks invariant (5): what a customer or supplier owes or is owed equals the sum over its bills
// of due less paid less discount. A bill of 100 with 60 paid and 5 discount contributes 35 to the
// balance.
void checkParties(db::SqlRunner &tx, QList<Violation> &found)
{
    struct Party
    {
        QString word;
        QString balances;
        QString bills;
    };
    // PJ_CK holds members' bills in the same C_id column, so the customer query must filter on
    // KhHyZt. Without it, a member whose id equals a customer's would add to that customer's debt.
    const Party parties[] = {
        {u"customer"_s, u"SELECT C_ID, C_Money FROM CustomerBasic"_s,
         u"SELECT C_id, YS_je - SS_je - YH_je FROM PJ_CK WHERE KhHyZt = %1"_s.arg(int(bills::Counterparty::Customer))},
        {u"supplier"_s, u"SELECT Provide_id, Provide_Money FROM ProvideBasic"_s,
         u"SELECT Provide_id, YF_je - SF_je - YH_je FROM PJ_RK"_s},
    };
    for (const Party &party : parties) {
        const QHash<QString, Currency> debts = sums(tx, party.bills);
        QSqlQuery q = tx.exec(party.balances);
        while (q.next()) {
            const Currency balance = storedMoney(q.value(1));
            // A party without bills gets zero here, so a balance left on it is reported.
            const Currency billed = debts.value(keyOf(q.value(0).toString()));
            if (balance != billed) {
                found << Violation{5, u"balance of %1 %2 is %3, its bills add up to %4"_s.arg(
                                          party.word, q.value(0).toString(), balance.toWire(), billed.toWire())};
            }
        }
    }
}

// Checks the total side of invariant (6): an account's dqje is its opening S_Money plus the effect
// of the money rows booked on it. checkAccountChains tests the same invariant row by row, from the
// tables that moneyRowTables lists, so a new kind of money row has to reach both.
void checkAccounts(db::SqlRunner &tx, QList<Violation> &found)
{
    const QHash<QString, Currency> sales = sums(tx, u"SELECT Settlement, ss FROM PJ_CK"_s);
    const QHash<QString, Currency> purchases = sums(tx, u"SELECT Settlement, sf FROM PJ_RK"_s);
    const QHash<QString, Currency> entries = sums(tx, u"SELECT mc, je FROM Xj_Yh_jl"_s);
    // The amount is stored without a direction of its own: rows with zt = 1 add to the account,
    // all others take from it.
    const QHash<QString, Currency> expenses =
        sums(tx, u"SELECT Settlement, CASE WHEN zt = 1 THEN je ELSE -je END FROM Fy_Sr_jl"_s);
    const QHash<QString, Currency> topUps = sums(tx, u"SELECT Settlement, M_M_Money FROM M_Money"_s);
    const QHash<QString, Currency> memberPayments =
        sums(tx, u"SELECT Settlement, Account_Je FROM Member_Account_FKJL WHERE Settlement <> ''"_s);
    QSqlQuery q = tx.exec(u"SELECT Settlement, S_Money, dqje FROM Settlement"_s);
    while (q.next()) {
        const QString key = keyOf(q.value(0).toString());
        // Purchases are the one sum subtracted here, since sf is money paid out; the expense sum
        // already carries its signs. An opening of 1000 with sales of 300, purchases of 120 and a
        // net expense sum of −50 must give 1130.
        const Currency expected = storedMoney(q.value(1)) + sales.value(key) - purchases.value(key) +
                                  entries.value(key) + expenses.value(key) + topUps.value(key) +
                                  memberPayments.value(key);
        const Currency balance = storedMoney(q.value(2));
        if (balance != expected) {
            found << Violation{6, u"balance of account %1 is %2, its opening and money rows add up to %3"_s.arg(
                                      q.value(0).toString(), balance.toWire(), expected.toWire())};
        }
    }
}

// One money row reduced to what the chain check needs, so that rows from different tables can be
// sorted into one sequence per account.
struct ChainRow
{
    // Place among the account's rows across all the money tables, not only within the row's own
    // table.
    qint64 seq = 0;
    // Table name and row name, used only to point to the row in a message.
    QString row;
    Currency effect;
    Currency balanceAfter;
};

// Invariant (6), row by row: in sequence order each money row's dqje is the opening plus the
// effects of the rows up to it, and the newest one's is the account's balance.
void checkAccountChains(db::SqlRunner &tx, QList<Violation> &found)
{
    QHash<QString, QList<ChainRow>> chains;
    // Each table names its own account, name and effect columns; %1 is used twice, as the selected
    // account and in the filter that leaves out rows booked on no account.
    for (const MoneyRowTable &t : moneyRowTables()) {
        QSqlQuery q = tx.exec(
            u"SELECT %1, Account_Seq, %2, %3, dqje FROM %4 WHERE %1 <> ''"_s.arg(t.account, t.name, t.effect, t.table));
        while (q.next()) {
            chains[keyOf(q.value(0).toString())]
                << ChainRow{q.value(1).toLongLong(), t.table + u' ' + q.value(2).toString(), storedMoney(q.value(3)),
                            storedMoney(q.value(4))};
        }
    }
    QSqlQuery q = tx.exec(u"SELECT Settlement, S_Money, dqje FROM Settlement"_s);
    while (q.next()) {
        const QString account = q.value(0).toString();
        QList<ChainRow> chain = chains.take(keyOf(account));
        // The rows were collected table by table, so they are in sequence only after this sort.
        // Duplicate sequence numbers end up side by side, which is what the comparison with
        // previousSeq relies on.
        std::sort(chain.begin(), chain.end(), [](const ChainRow &a, const ChainRow &b) { return a.seq < b.seq; });
        Currency running = storedMoney(q.value(1));
        // Since the start value is 0, a row whose Account_Seq is 0 or null is reported as well,
        // even when it comes first.
        qint64 previousSeq = 0;
        for (const ChainRow &row : chain) {
            // The expected balance is built from the effects alone and never reset to what a row
            // holds. With an opening of 100 and effects +50 and −30, the rows must hold 150 and
            // 120; if the first holds 160 and the second 120, only the first is reported, but if
            // the second follows the error with 130, both are.
            running += row.effect;
            if (row.seq == previousSeq) {
                found << Violation{
                    6, u"%1 shares its place %2 among the rows of account %3 with the row before it"_s.arg(row.row)
                           .arg(row.seq)
                           .arg(account)};
            }
            previousSeq = row.seq;
            if (row.balanceAfter != running) {
                found << Violation{
                    6, u"%1 of account %2 holds the balance %3 after it, the opening and the rows up "
                       "to it add up to %4"_s.arg(row.row, account, row.balanceAfter.toWire(), running.toWire())};
            }
        }
        const Currency balance = storedMoney(q.value(2));
        // An account without money rows has no newest row to compare; checkAccounts covers it by
        // requiring the balance to equal the opening.
        if (!chain.isEmpty() && chain.last().balanceAfter != balance) {
            found << Violation{6, u"balance of account %1 is %2, its newest row %3 holds %4"_s.arg(
                                      account, balance.toWire(), chain.last().row, chain.last().balanceAfter.toWire())};
        }
    }
}

// Invariant (9): orders' deposits against their deposit vouchers.
void checkDeposits(db::SqlRunner &tx, QList<Violation> &found)
{
    // One direction of deposits: the kind of order that holds them and the query for the vouchers
    // that booked them.
    struct Side
    {
        bills::TempSheetKind order;
        QString vouchers;
    };
    // A deposit voucher is recognised by its kind together with its text in sm, so the text
    // constants must match what is stored on the vouchers. The voucher carries the id of its
    // order, which is what lets the two be matched below.
    const Side sides[] = {
        {bills::TempSheetKind::SalesOrder,
         u"SELECT id, ss FROM PJ_CK WHERE Dj_zt = %1 AND sm = '%2'"_s.arg(int(bills::SalesBillKind::CustomerReceipt))
             .arg(salesDepositText)},
        {bills::TempSheetKind::PurchaseOrder,
         u"SELECT id, sf FROM PJ_RK WHERE Dj_zt = %1 AND sm = '%2'"_s.arg(int(bills::PurchaseBillKind::SupplierPayment))
             .arg(purchaseDepositText)},
    };
    for (const Side &side : sides) {
        QHash<QString, Currency> booked = sums(tx, side.vouchers);
        // An order can have several TempSheet rows under one id. MAX takes the deposit once per
        // order: three rows each holding 200 mean a deposit of 200, where a sum would give 600.
        QSqlQuery orders =
            tx.exec(u"SELECT id, MAX(yfje) FROM TempSheet WHERE zt = ? GROUP BY id"_s, {int(side.order)});
        while (orders.next()) {
            const QString id = orders.value(0).toString();
            const Currency deposit = storedMoney(orders.value(1));
            // Taking the entry out marks the voucher as matched, so the loop below finds only
            // those without an order. An order with no voucher gets zero, which agrees with an
            // order that holds no deposit.
            const Currency voucher = booked.take(keyOf(id));
            if (voucher != deposit) {
                found << Violation{
                    9, u"order %1 holds a deposit of %2, its voucher %3"_s.arg(id, deposit.toWire(), voucher.toWire())};
            }
        }
        for (auto it = booked.cbegin(); it != booked.cend(); ++it) {
            // Only the key is left at this point, so the id is shown in its key form, with the
            // separator that keyOf appended cut off.
            found << Violation{
                9, u"deposit voucher %1 of %2 has no order"_s.arg(it.key().chopped(1), it.value().toWire())};
        }
    }
}

// Invariants (10) and (11): a card's balance is what its top-ups put on it less what its bills
// took off it, and its points are the sum of its points records.
void checkMemberCards(db::SqlRunner &tx, QList<Violation> &found)
{
    // Both columns of a top-up count towards the card. With M_M_Money 500 and M_Yh_Money 50, and a
    // bill that took czk 120, the card must hold 430; a refund onto the card has a negative czk
    // and so raises the balance.
    QHash<QString, Currency> records = sums(tx, u"SELECT M_ID, M_M_Money + M_Yh_Money FROM M_Money"_s);
    // A hidden row is a voided bill, whose card part went back onto the card.
    for (auto [card, paid] :
         sums(tx, u"SELECT Member_ID, czk FROM Member_Account WHERE Consumption_ZT <> 0"_s).asKeyValueRange()) {
        // `card` comes out of sums and is already a key, so it must not go through keyOf a second
        // time. A card with payments but no top-ups gets an entry here that starts from zero.
        records[card] -= paid;
    }
    QHash<QString, qint64> points;
    // Points are moved by three tables, and each query must give the card first and the signed
    // change second. On member bills jf is what the bill moves and xf_jf is taken off it.
    const QString pointRows[] = {
        u"SELECT M_ID, Integral FROM M_Integral"_s,
        u"SELECT Member_ID, Consumption_Integral FROM Member_Account WHERE Consumption_ZT <> 0"_s,
        u"SELECT C_id, jf - xf_jf FROM PJ_CK WHERE KhHyZt = %1"_s.arg(int(bills::Counterparty::Member)),
    };
    for (const QString &sql : pointRows) {
        QSqlQuery q = tx.exec(sql);
        while (q.next()) {
            points[keyOf(q.value(0).toString())] += q.value(1).toLongLong();
        }
    }
    QSqlQuery q = tx.exec(u"SELECT M_ID, M_Money, M_Integral FROM Member"_s);
    while (q.next()) {
        const QString card = q.value(0).toString();
        const Currency balance = storedMoney(q.value(1));
        const Currency recorded = records.value(keyOf(card));
        if (balance != recorded) {
            found << Violation{10, u"balance of member card %1 is %2, its top-ups and card payments add up to %3"_s.arg(
                                       card, balance.toWire(), recorded.toWire())};
        }
        const qint64 held = q.value(2).toLongLong();
        const qint64 earned = points.value(keyOf(card));
        if (held != earned) {
            found << Violation{
                11,
                u"member card %1 holds %2 points, its points records add up to %3"_s.arg(card).arg(held).arg(earned)};
        }
    }
}

// Invariant (12): what a voucher paid and took off beyond its own row went to bills, one
// application row each, and every application belongs to a voucher. Opening balances are paid
// off like bills, so their own paid amounts are not theirs to explain.
void checkVoucherApplications(db::SqlRunner &tx, QList<Violation> &found)
{
    struct Side
    {
        QString word;
        QString vouchers;
        QString applications;
    };
    // The subtraction leaves the part of a voucher that went to bills: the full amount (ss, sf,
    // yh) less what stayed on the voucher's own row (SS_je, SF_je, YH_je). A receipt with ss 500
    // and SS_je 200 must have applications whose Fk_je add up to 300. Payment and discount are
    // compared separately, so an error in one cannot hide behind the other.
    const Side sides[] = {
        {u"receipt voucher"_s,
         u"SELECT id, ss - SS_je, yh - YH_je FROM PJ_CK WHERE Dj_zt = %1 AND sm <> '%2'"_s
             .arg(int(bills::SalesBillKind::CustomerReceipt))
             .arg(openingBalanceText),
         u"SELECT Fk_ID, Fk_je, Yh_je FROM KHFk"_s},
        {u"payment voucher"_s,
         u"SELECT id, sf - SF_je, yh - YH_je FROM PJ_RK WHERE Dj_zt = %1 AND sm <> '%2'"_s
             .arg(int(bills::PurchaseBillKind::SupplierPayment))
             .arg(openingBalanceText),
         u"SELECT Fk_ID, Fk_je, YH_JE FROM GhsFk"_s},
    };
    for (const Side &side : sides) {
        struct Applied
        {
            Currency paid;
            Currency discount;
        };
        QHash<QString, Applied> applied;
        // Keeps the voucher id as stored, since the key of a leftover entry is not what the user
        // would look up.
        QHash<QString, QString> names;
        QSqlQuery rows = tx.exec(side.applications);
        while (rows.next()) {
            const QString key = keyOf(rows.value(0).toString());
            applied[key].paid += storedMoney(rows.value(1));
            applied[key].discount += storedMoney(rows.value(2));
            names[key] = rows.value(0).toString();
        }
        QSqlQuery vouchers = tx.exec(side.vouchers);
        while (vouchers.next()) {
            const QString id = vouchers.value(0).toString();
            // A voucher without applications compares as zero on both amounts, which is right when
            // it kept everything on its own row. Taking the entry out leaves only applications
            // whose voucher does not exist, and these are reported whatever their amounts.
            const Applied a = applied.take(keyOf(id));
            const Currency paid = storedMoney(vouchers.value(1));
            const Currency discount = storedMoney(vouchers.value(2));
            if (a.paid != paid || a.discount != discount) {
                found << Violation{
                    12, u"%1 %2 gave bills %3 and %4 off, its applications add up to %5 and %6"_s.arg(
                            side.word, id, paid.toWire(), discount.toWire(), a.paid.toWire(), a.discount.toWire())};
            }
        }
        for (auto it = applied.cbegin(); it != applied.cend(); ++it) {
            found << Violation{12, u"applications of %1 to bills have no %2"_s.arg(names.value(it.key()), side.word)};
        }
    }
}

// Invariant (14): a member's running totals leave as arrears what its open rows leave.
void checkMemberArrears(db::SqlRunner &tx, QList<Violation> &found)
{
    // Rows with Consumption_ZT 0 are voided and must stay out, because they no longer count
    // towards what the member owes.
    const QHash<QString, Currency> open =
        sums(tx, u"SELECT Member_ID, YS - SS - YH FROM Member_Account WHERE Consumption_ZT <> 0"_s);
    QSqlQuery q = tx.exec(u"SELECT M_ID, Member_YS - Member_SS - Member_YH FROM Member"_s);
    while (q.next()) {
        const Currency arrears = storedMoney(q.value(1));
        const Currency rows = open.value(keyOf(q.value(0).toString()));
        if (arrears != rows) {
            found << Violation{14, u"arrears of member %1 are %2, its open rows add up to %3"_s.arg(
                                       q.value(0).toString(), arrears.toWire(), rows.toWire())};
        }
    }
}

// Invariant (22) of member_payment.h: no member row is paid beyond what it asked.
void checkMemberRowsOpen(db::SqlRunner &tx, QList<Violation> &found)
{
    QSqlQuery q = tx.exec(u"SELECT id, Member_ID, DJ_ID, YS, SS, YH FROM Member_Account WHERE Consumption_ZT <> 0 "
                          "ORDER BY id"_s);
    while (q.next()) {
        const Currency due = storedMoney(q.value(3));
        const Currency open = due - storedMoney(q.value(4)) - storedMoney(q.value(5));
        // The open amount must lie between zero and the due, whichever sign the due has. A row
        // asking 100 may leave 0 to 100 open, and a refund row asking −80 may leave −80 to 0. The
        // range also rejects a negative payment: 100 asked with −10 paid would leave 110 open.
        const Currency low = due < Currency() ? due : Currency();
        const Currency high = due < Currency() ? Currency() : due;
        if (open < low || open > high) {
            found << Violation{22, u"member row %1 (%2) of member %3 asked %4 and leaves %5 open"_s.arg(
                                       q.value(0).toString(), q.value(2).toString(), q.value(1).toString(),
                                       due.toWire(), open.toWire())};
        }
    }
}

// (13) A settled sale's cost is its lines' cost and its courier fee: XS_CB = Σ quantity × cost of
// its ledger rows, each worked out as the posting did (per main unit), + Kdje.
void checkSaleCosts(db::SqlRunner &tx, QList<Violation> &found)
{
    const QString sales = QString::number(int(bills::SalesBillKind::Sale));
    // The SQL compares the first two characters of the bill id with this prefix, so the comparison
    // depends on prefixes being two characters long.
    const QString prefix = bills::numberPrefix(bills::BillKind::Sale).toString();
    QHash<QString, Currency> lineCost;
    QSqlQuery lines = tx.exec(u"SELECT s.id, s.sl, s.Unit_SL, s.cb FROM StockChange s JOIN PJ_CK h ON h.id = s.id "
                              "WHERE h.Dj_zt = %1 AND substr(h.id, 1, 2) = '%2'"_s.arg(sales, prefix));
    while (lines.next()) {
        const double quantity = std::abs(lines.value(1).toDouble());
        const double units = std::abs(lines.value(2).toDouble());
        // Main units per unit of the line, because cb is the cost of one line unit. A line of sl 2
        // with Unit_SL 24 and cb 60 gives 12, a cost of 5 per main unit and 24 × 5 = 120 for the
        // line. Rounding absorbs the inexact division, and the lower bound of 1 together with the
        // test for zero quantity keeps the divisor valid.
        const qint64 perLine = quantity > 0 ? std::max<qint64>(1, qRound64(units / quantity)) : 1;
        lineCost[keyOf(lines.value(0).toString())] +=
            money::stockValue(units, money::share(storedMoney(lines.value(3)), perLine));
    }
    QSqlQuery headers =
        tx.exec(u"SELECT id, XS_CB, Kdje FROM PJ_CK WHERE Dj_zt = %1 AND substr(id, 1, 2) = '%2' ORDER BY id"_s.arg(
            sales, prefix));
    while (headers.next()) {
        const QString id = headers.value(0).toString();
        const Currency cost = storedMoney(headers.value(1));
        // A sale without ledger rows has a line cost of zero, so its XS_CB must then equal the
        // courier fee alone.
        const Currency expected = lineCost.value(keyOf(id)) + storedMoney(headers.value(2));
        if (cost != expected) {
            found << Violation{13, u"cost of sale %1 is %2, its lines and courier fee add up to %3"_s.arg(
                                       id, cost.toWire(), expected.toWire())};
        }
    }
}

// Invariant (15): every package balance is its purchase less its uses and refunds, never below 0.
void checkPackageBalances(db::SqlRunner &tx, QList<Violation> &found)
{
    QSqlQuery q = tx.exec(u"SELECT id, Member_ID, Package_cs, Package_Used, Package_TFCS, Package_SYCS "
                          "FROM Member_Package"_s);
    while (q.next()) {
        const qint64 left = q.value(5).toLongLong();
        const qint64 expected = q.value(2).toLongLong() - q.value(3).toLongLong() - q.value(4).toLongLong();
        // The sign is tested on its own because a negative balance can still add up: 10 bought and
        // 12 used with −2 left agrees with the formula, yet more was used than bought. With 3 used
        // and 2 refunded out of 10, the balance must be 5.
        if (left != expected || left < 0) {
            found << Violation{15, u"package balance %1 of member %2 holds %3, bought %4 less used %5 and "
                                   "refunded %6"_s.arg(q.value(0).toString(), q.value(1).toString())
                                       .arg(left)
                                       .arg(q.value(2).toLongLong())
                                       .arg(q.value(3).toLongLong())
                                       .arg(q.value(4).toLongLong())};
        }
    }
}

// Invariant (19) of member_consumption.h: per member, item and kind the uses booked on the
// package balances are the use lines of the consumption bills that stand.
void checkPackageUses(db::SqlRunner &tx, QList<Violation> &found)
{
    // Both sides of the comparison for one member, item and kind: what the package balances say
    // was used, and what the consumption lines add up to.
    struct Uses
    {
        QString member, item;
        int kind = 0;
        qint64 booked = 0;
        double lines = 0;
    };
    QHash<QString, Uses> uses;
    // Finds or creates the entry, so a combination known to one side only is still compared, with
    // zero on the other. The reference points into the hash and may not be kept across another
    // call, which can insert and move the entries.
    const auto keyed = [&](const QString &member, const QString &item, int kind) -> Uses & {
        Uses &u = uses[keyOf(member, item) + QString::number(kind)];
        u.member = member;
        u.item = item;
        u.kind = kind;
        return u;
    };
    QSqlQuery booked = tx.exec(u"SELECT Member_ID, s_id, Package_LX, SUM(Package_Used) FROM Member_Package "
                               "GROUP BY Member_ID, s_id, Package_LX"_s);
    while (booked.next()) {
        keyed(booked.value(0).toString(), booked.value(1).toString(), booked.value(2).toInt()).booked =
            booked.value(3).toLongLong();
    }
    // Only bills whose account row has Consumption_ZT 2 count as standing here, which is narrower
    // than the <> 0 used by the card and arrears checks.
    QSqlQuery lines = tx.exec(u"SELECT c.Member_ID, c.T_ID, c.zt, c.sl FROM Member_Consumption c "
                              "JOIN Member_Account a ON a.DJ_ID = c.Consumption_id AND a.Consumption_ZT = 2 "
                              "WHERE c.zt IN (3, 4)"_s);
    while (lines.next()) {
        // Consumption lines and package balances number their kinds differently: zt 4 corresponds
        // to Package_LX 1 and zt 3 to Package_LX 0. The query admits no other zt, so the fallback
        // to 0 covers 3 alone.
        keyed(lines.value(0).toString(), lines.value(1).toString(), lines.value(2).toInt() == 4 ? 1 : 0).lines +=
            lines.value(3).toDouble();
    }
    for (const Uses &u : std::as_const(uses)) {
        if (!sameQuantity(double(u.booked), u.lines)) {
            found << Violation{19, u"package uses of member %1 for %2 (kind %3) are %4, its standing consumption "
                                   "lines add up to %5"_s.arg(u.member, u.item)
                                       .arg(u.kind)
                                       .arg(u.booked)
                                       .arg(u.lines)};
        }
    }
}

// Invariant (17) of repair_posting.h: the commission total of every service line of a settled
// repair bill is its Items_Ygtc rows, and every such row has its line.
void checkRepairCommissions(db::SqlRunner &tx, QList<Violation> &found)
{
    const QString repair = QString::number(int(bills::SalesBillKind::RepairBill));
    const QString prefix = bills::numberPrefix(bills::BillKind::RepairBill).toString();
    QHash<QString, Currency> rows;
    QSqlQuery q = tx.exec(u"SELECT y.djid, y.tc_id, y.tcje FROM Items_Ygtc y JOIN PJ_CK h ON h.id = y.djid "
                          "WHERE h.Dj_zt = %1 AND substr(h.id, 1, 2) = '%2'"_s.arg(repair, prefix));
    while (q.next()) {
        // Several staff rows may share one service line, so they are summed under bill and line:
        // 30 and 20 on the same tc_id must match a tcje of 50.
        rows[keyOf(q.value(0).toString(), q.value(1).toString())] += storedMoney(q.value(2));
    }
    QSqlQuery lines = tx.exec(u"SELECT s.id, s.tc_id, s.tcje FROM StockChange s JOIN PJ_CK h ON h.id = s.id "
                              "WHERE s.wx_zt = 1 AND h.Dj_zt = %1 AND substr(h.id, 1, 2) = '%2'"_s.arg(repair, prefix));
    while (lines.next()) {
        const QString key = keyOf(lines.value(0).toString(), lines.value(1).toString());
        const Currency stored = storedMoney(lines.value(2));
        // A line without staff rows must hold a commission of zero. Entries still present after
        // this loop belong to no service line and are reported below.
        const Currency expected = rows.take(key);
        if (stored != expected) {
            found << Violation{
                17, u"commissions of line %1 of repair bill %2 are %3, its staff rows add up to %4"_s.arg(
                        lines.value(1).toString(), lines.value(0).toString(), stored.toWire(), expected.toWire())};
        }
    }
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        found << Violation{17, u"commissions %1 (bill and line) have no service line"_s.arg(it.key())};
    }
}

// Invariant (20) of member_payment.h: a member's sales-side bill and its card records agree on the
// card amount, and a standing card record of such a bill has its bill.
void checkMemberBillCards(db::SqlRunner &tx, QList<Violation> &found)
{
    QHash<QString, Currency> records;
    QHash<QString, QString> recordBills; // as stored, for the message
    // Member_Account also holds consumption bills, which have no PJ_CK header. Restricting the
    // records to the prefixes of these four kinds keeps those from being reported as having no
    // bill; a further kind that writes both a header and a card record would have to be added
    // here.
    QStringList prefixes;
    for (const bills::BillKind kind : {bills::BillKind::Sale, bills::BillKind::SalesReturn, bills::BillKind::Exchange,
                                       bills::BillKind::RepairBill}) {
        prefixes << u"'%1'"_s.arg(bills::numberPrefix(kind));
    }
    QSqlQuery q = tx.exec(u"SELECT DJ_ID, Member_ID, czk FROM Member_Account WHERE Consumption_ZT <> 0 "
                          "AND substr(DJ_ID, 1, 2) IN (%1)"_s.arg(prefixes.join(u", "_s)));
    while (q.next()) {
        // The card is part of the key, so a record booked on the wrong card does not match. If a
        // bill of card A has 50 on it and the record is under card B, the bill is reported against
        // zero and the record is reported as having no bill.
        const QString key = keyOf(q.value(0).toString(), q.value(1).toString());
        records[key] += storedMoney(q.value(2));
        recordBills[key] = q.value(0).toString();
    }
    QSqlQuery headers =
        tx.exec(u"SELECT id, C_id, FK_czk FROM PJ_CK WHERE KhHyZt = %1"_s.arg(int(bills::Counterparty::Member)));
    while (headers.next()) {
        const QString bill = headers.value(0).toString();
        const QString card = headers.value(1).toString();
        const Currency onBill = storedMoney(headers.value(2));
        const Currency recorded = records.take(keyOf(bill, card)); // none: nothing on the card
        if (recorded != onBill) {
            found << Violation{20, u"member bill %1 of card %2 has %3 on the card, its card record %4"_s.arg(
                                       bill, card, onBill.toWire(), recorded.toWire())};
        }
    }
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        found << Violation{20, u"card record of %1 has no member bill"_s.arg(recordBills.value(it.key()))};
    }
}

} // namespace

// Runs the checks one after another and returns their findings in that order; an empty list means
// no check found a difference. A failed check does not stop the later ones, so one bad row can
// show up under several invariants. Each check compares the results of several queries, so `tx`
// should see one unchanging state of the data: a bill committed between two of them could appear
// as a difference.
QList<Violation> checkBooks(db::SqlRunner &tx)
{
    QList<Violation> found;
    checkStock(tx, found);
    checkParties(tx, found);
    checkAccounts(tx, found);
    checkAccountChains(tx, found);
    checkDeposits(tx, found);
    checkMemberCards(tx, found);
    checkVoucherApplications(tx, found);
    checkSaleCosts(tx, found);
    checkMemberArrears(tx, found);
    checkMemberRowsOpen(tx, found);
    checkPackageBalances(tx, found);
    checkPackageUses(tx, found);
    checkRepairCommissions(tx, found);
    checkMemberBillCards(tx, found);
    return found;
}

} // namespace posting
