/*
 * Builds two parallel SELECTs over C_CarBasic, one joined to customers and one to members, with
 * the same vehicle columns and a search condition from the pickers. The inner joins leave out
 * vehicles without a matching owner.
 */
#include "repair/vehicle_queries.h"

#include "pickers/picker_search.h"

using namespace Qt::Literals::StringLiterals;

namespace repair {

namespace {

// Shared by both lists; it has no comma at either end, so the text before it must supply one.
const QString vehicleColumns =
    u"v.CarType, v.EngineNO, v.ShelfNO, v.ProduceDate, v.InsuranceDate, v.CensorDate, v.Car_Ys, v.C_CarNO"_s;

} // namespace

QString customerVehiclesSql(const QString &condition)
{
    // WHERE 1 = 1 gives the appended search condition something to attach to and keeps the
    // statement valid when it adds nothing.
    return u"SELECT c.C_ID, c.C_Name, c.C_Tel, c.C_Address, "_s + vehicleColumns +
           u" FROM C_CarBasic v JOIN CustomerBasic c ON c.C_ID = v.C_ID WHERE 1 = 1"_s +
           pickers::anyColumnContains({u"c.C_ID"_s, u"c.C_Name"_s, u"c.C_Tel"_s, u"c.C_NameShort"_s, u"v.ShelfNO"_s},
                                      condition);
}

QString memberVehiclesSql(const QString &condition)
{
    return u"SELECT m.M_ID, m.M_Name, m.M_Tel, m.M_Address, "_s + vehicleColumns +
           u" FROM C_CarBasic v JOIN Member m ON m.M_ID = v.M_ID WHERE 1 = 1"_s +
           pickers::anyColumnContains({u"m.M_ID"_s, u"m.M_Name"_s, u"m.M_Tel"_s, u"m.M_NameShort"_s, u"v.ShelfNO"_s},
                                      condition);
}

} // namespace repair
