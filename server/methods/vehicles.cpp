/*
 * Reads vehicles out of an editor's packet and writes them in place of an owner's rows in
 * C_CarBasic. vehiclesOf turns packet rows into checked Vehicle values, and replaceVehicles takes
 * such a list; both work inside the caller's transaction and leave the commit to it. The column
 * table ties the two together, because values are collected and later inserted in its order.
 */
#include "vehicles.h"

#include "errors.h"
#include "posting/packet_row.h"

#include <QSet>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;
using posting::PacketRow;

namespace methods {

namespace {

struct VehicleColumn
{
    const char16_t *name;
    int width;
};

// An entry can be added or moved here without touching the SQL: vehiclesOf fills Vehicle::values
// and replaceVehicles names the columns by walking this same array.
constexpr VehicleColumn vehicleColumns[] = {
    {u"CarType", 100},     {u"EngineNO", 50},      {u"ShelfNO", 50},    {u"ProduceDate", 50},
    {u"Mileage", 20},      {u"InsuranceDate", 20}, {u"CensorDate", 20}, {u"bz", 100},
    {u"Drivers_Name", 20}, {u"Drivers_Tel", 20},   {u"Car_Ys", 50},
};

} // namespace

QList<Vehicle> vehiclesOf(db::Transaction &tx, const DataPacket &packet, const VehicleOwner &owner,
                          const QString &ownerId)
{
    QList<Vehicle> vehicles;
    QSet<QString> plates;
    const QString otherOwnerSql =
        u"SELECT %1 FROM C_CarBasic WHERE C_CarNO = ? AND %1 <> '' AND %1 <> ? LIMIT 1"_s.arg(owner.column);
    for (int r = 0; r < packet.rowCount(); ++r) {
        const PacketRow row(packet, r);
        Vehicle v;
        v.plate = row.text(u"C_CarNO", 50);
        if (v.plate.isEmpty()) {
            continue;
        }
        // Plates are compared in upper case, so "a1" after "A1" is refused, while v.plate keeps
        // the case it came in.
        if (plates.contains(v.plate.toUpper())) {
            throw Refusal(u"车牌号码“%1”重复"_s.arg(v.plate));
        }
        plates.insert(v.plate.toUpper());
        const QVariant other = tx.scalar(otherOwnerSql, {v.plate, ownerId});
        if (other.isValid()) {
            throw Refusal(owner.takenPlate.arg(v.plate, other.toString()));
        }
        for (const VehicleColumn &c : vehicleColumns) {
            v.values << row.text(c.name, c.width);
        }
        vehicles << v;
    }
    return vehicles;
}

QStringList replaceVehicles(db::Transaction &tx, const VehicleOwner &owner, const QString &ownerId,
                            const QList<Vehicle> &vehicles)
{
    // Has to be filled before the DELETE below, which removes the rows it reads. The upper-case
    // key lets a plate that returns in another case find its values.
    QHash<QString, QVariantList> kept;
    QSqlQuery q =
        tx.exec(u"SELECT C_CarNO, %1, c_yl, c_lcs FROM C_CarBasic WHERE %2 = ?"_s.arg(owner.otherColumn, owner.column),
                {ownerId});
    while (q.next()) {
        kept.insert(q.value(0).toString().toUpper(), {q.value(1), q.value(2), q.value(3)});
    }
    tx.exec(u"DELETE FROM C_CarBasic WHERE %1 = ?"_s.arg(owner.column), {ownerId});
    // The bindings further down follow this order: plate, owner, the three kept values, then the
    // eleven table columns, 16 in all.
    QStringList names{u"C_CarNO"_s, owner.column, owner.otherColumn, u"c_yl"_s, u"c_lcs"_s};
    for (const VehicleColumn &c : vehicleColumns) {
        names << QString::fromUtf16(c.name);
    }
    const QString insert = u"INSERT INTO C_CarBasic (%1) VALUES (%2)"_s.arg(
        names.join(u", "_s), QStringList(names.size(), u"?"_s).join(u", "_s));
    QStringList plates;
    for (const Vehicle &v : vehicles) {
        // A plate this owner did not hold before takes the defaults given here for otherColumn,
        // c_yl and c_lcs.
        const QVariantList stored = kept.value(v.plate.toUpper(), {u""_s, u""_s, 0});
        tx.exec(insert, QVariantList{v.plate, ownerId} + stored + v.values);
        plates << v.plate;
    }
    return plates;
}

} // namespace methods
