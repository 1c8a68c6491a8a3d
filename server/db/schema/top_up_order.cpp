/*
 * Numbers stored top-ups by drawing from the Last_Seq counter of their account, so the Settlement
 * table must already have that column.
 */
#include "top_up_order.h"

#include "table_helpers.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace db::schema {

void orderTopUps(Migrator &migrator)
{
    migrator.addColumn(u"M_Money"_s, integer(u"Account_Seq"_s));
    migrator.createIndex(u"M_Money"_s, index({u"Settlement"_s, u"Account_Seq"_s}));
    // The id settles the order of top-ups with the same time.
    QSqlQuery q = migrator.exec(u"SELECT id, Settlement FROM M_Money WHERE Settlement <> '' ORDER BY M_DataTime, id"_s);
    // Read completely before the updates below change M_Money.
    QList<std::pair<QVariant, QString>> rows;
    while (q.next()) {
        rows << std::pair{q.value(0), q.value(1).toString()};
    }
    for (const auto &[id, account] : rows) {
        // With Last_Seq at 12, the next two top-ups get 13 and 14. An account missing from
        // Settlement returns no row, and its top-ups keep the column's default.
        QSqlQuery seq = migrator.exec(
            u"UPDATE Settlement SET Last_Seq = Last_Seq + 1 WHERE Settlement = ? RETURNING Last_Seq"_s, {account});
        if (seq.next()) {
            migrator.exec(u"UPDATE M_Money SET Account_Seq = ? WHERE id = ?"_s, {seq.value(0), id});
        }
    }
}

} // namespace db::schema
