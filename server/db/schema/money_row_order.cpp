/*
 * Gives the money rows of four tables one running number per account. The rows of all four are
 * gathered before any is numbered, because one account's rows may lie in several tables; the
 * merged list is then sorted and numbered in a single pass.
 */
#include "money_row_order.h"

#include "table_helpers.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace db::schema {

namespace {

struct MoneyTable
{
    QString table;
    QString account;
    QString enteredAt;
};

struct StoredRow
{
    QString account;
    QString enteredAt;
    int table = 0;
    QVariant key;
};

} // namespace

void orderMoneyRows(Migrator &migrator)
{
    const MoneyTable tables[] = {
        {u"PJ_CK"_s, u"Settlement"_s, u"ck_jrrq"_s},
        {u"PJ_RK"_s, u"Settlement"_s, u"rk_jrrq"_s},
        {u"Xj_Yh_jl"_s, u"mc"_s, u"jrrq"_s},
        {u"Fy_Sr_jl"_s, u"Settlement"_s, u"jrrq"_s},
    };
    migrator.addColumn(u"Settlement"_s, integer(u"Last_Seq"_s));
    migrator.addColumn(u"PJ_CK"_s, text(u"DD_ID"_s, 20));
    QList<StoredRow> rows;
    for (int i = 0; i < int(std::size(tables)); ++i) {
        const MoneyTable &t = tables[i];
        migrator.addColumn(t.table, integer(u"Account_Seq"_s));
        migrator.createIndex(t.table, index({t.account, u"Account_Seq"_s}));
        // Rows with an empty or NULL account are left out and get no number.
        QSqlQuery q = migrator.exec(u"SELECT %1, %2, id FROM %3 WHERE %1 <> ''"_s.arg(t.account, t.enteredAt, t.table));
        while (q.next()) {
            rows << StoredRow{q.value(0).toString(), q.value(1).toString(), i, q.value(2)};
        }
    }
    // PJ_CK at 09:00, Xj_Yh_jl at 09:30 and PJ_RK at 10:00 on one account become 1, 2 and 3. Equal
    // times follow the order of tables.
    std::stable_sort(rows.begin(), rows.end(), [](const StoredRow &a, const StoredRow &b) {
        const int byAccount = a.account.compare(b.account, Qt::CaseInsensitive);
        if (byAccount != 0) {
            return byAccount < 0;
        }
        return std::tie(a.enteredAt, a.table) < std::tie(b.enteredAt, b.table);
    });
    // Keyed in lower case to agree with the case-insensitive sort, so "Cash" and "cash" share one
    // counter.
    QHash<QString, qint64> last;
    for (const StoredRow &row : rows) {
        const qint64 seq = ++last[row.account.toLower()];
        migrator.exec(u"UPDATE %1 SET Account_Seq = ? WHERE id = ?"_s.arg(tables[row.table].table), {seq, row.key});
        // An account's numbers only rise, so its last write leaves the highest one.
        migrator.exec(u"UPDATE Settlement SET Last_Seq = ? WHERE Settlement = ?"_s, {seq, row.account});
    }
}

} // namespace db::schema
