/*
 * Adds the end column to Member_Package, then computes each end with packages::endText and writes
 * it back by id.
 */
#include "package_end_day.h"

#include "table_helpers.h"

#include <QSqlQuery>
#include <package_validity.h>

using namespace Qt::Literals::StringLiterals;

namespace db::schema {

void addPackageEndDays(Migrator &migrator)
{
    constexpr int endWidth = 19; // "yyyy-mm-dd hh:mm:ss"
    migrator.addColumn(u"Member_Package"_s, text(u"Member_Package_Jzrq"_s, endWidth));
    // Collected first, so that the SELECT is read to its end before the updates change the same
    // table.
    QList<std::pair<qint64, QString>> ends;
    QSqlQuery q = migrator.exec(u"SELECT id, Member_Package_Jrrq, Member_Package_Yxts FROM Member_Package "
                                "WHERE Member_Package_Yxts > 0"_s);
    while (q.next()) {
        ends.append({q.value(0).toLongLong(), packages::endText(q.value(1).toString(), q.value(2).toLongLong())});
    }
    for (const auto &[id, end] : ends) {
        migrator.exec(u"UPDATE Member_Package SET Member_Package_Jzrq = ? WHERE id = ?"_s, {end, id});
    }
}

} // namespace db::schema
