/*
 * Turns a member's parked rows back into working checkout data with three queries in a fixed
 * order: services, products, package uses. Services and products become new rows and share one
 * running id, while uses only mark rows that packages already holds. One local data set is
 * refilled by each query, so a block must finish with it before the next begins.
 */
#include "member_counter/parked_lines.h"

#include "base/U_Public.h"
#include "member_counter/counter_queries.h"

#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace member_counter {

// The caller owns all three data sets, and packages must already hold the member's package lines,
// because uses are matched against it and never appended. A failed query ends the work at once, so
// on false the later kinds have not been handled.
bool restoreParked(const QString &card, ClientDataSet &services, ClientDataSet &products, ClientDataSet &packages)
{
    ClientDataSet rows;
    // Counts on across both kinds: two services get 1 and 2, and the first product then gets 3.
    qint64 id = 0;
    if (!U_Public::Select_SQL(parkedServicesSql(card), rows)) {
        return false;
    }
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const double sl = rows.FieldByName(u"sl").asFloat();
        const double dj = rows.FieldByName(u"dj").asFloat();
        services.Append();
        services.FieldByName(u"ID").setInteger(++id);
        services.FieldByName(u"T_ID").setString(rows.FieldByName(u"T_ID").asString());
        services.FieldByName(u"S_Name").setString(rows.FieldByName(u"S_Name").asString());
        services.FieldByName(u"S_Price").setFloat(rows.FieldByName(u"S_Price").asFloat());
        services.FieldByName(u"sl").setFloat(sl);
        services.FieldByName(u"dj").setFloat(dj);
        // The total is recomputed from quantity and price, so 2 at 30 gives 60.
        services.FieldByName(u"ZJE").setFloat(sl * dj);
        services.FieldByName(u"tcbz").setString(QString());
        services.FieldByName(u"S_Jfzt").setBoolean(false);
        for (const char16_t *zero : {u"S_Jf", u"zjf", u"tje"}) {
            services.FieldByName(zero).setFloat(0);
        }
        services.Post();
    }
    if (!U_Public::Select_SQL(parkedProductsSql(card), rows)) {
        return false;
    }
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const double sl = rows.FieldByName(u"sl").asFloat();
        const double dj = rows.FieldByName(u"dj").asFloat();
        products.Append();
        products.FieldByName(u"ID").setInteger(++id);
        products.FieldByName(u"T_ID").setString(rows.FieldByName(u"T_ID").asString());
        products.FieldByName(u"P_Name").setString(rows.FieldByName(u"P_Name").asString());
        products.FieldByName(u"P_S_Price").setFloat(rows.FieldByName(u"P_S_Price").asFloat());
        products.FieldByName(u"sl").setFloat(sl);
        products.FieldByName(u"dj").setFloat(dj);
        products.FieldByName(u"ZJE").setFloat(sl * dj);
        products.FieldByName(u"tcbz").setString(QString());
        products.FieldByName(u"P_Jfzt").setBoolean(false);
        for (const char16_t *zero : {u"p_Jf", u"zjf", u"tje"}) {
            products.FieldByName(zero).setFloat(0);
        }
        products.FieldByName(u"W_Name").setString(rows.FieldByName(u"W_Name").asString());
        products.Post();
    }
    if (!U_Public::Select_SQL(parkedUsesSql(card), rows)) {
        return false;
    }
    for (rows.First(); !rows.Eof(); rows.Next()) {
        // Maps the parked zt to Package_LX: 3 gives 0 and 4 gives 1. Both keys must match, so an
        // equal S_ID of the other kind is not ticked.
        const qint64 kind = rows.FieldByName(u"zt").asInteger() - 3;
        if (!packages.Locate({u"S_ID"_s, u"Package_LX"_s}, {rows.FieldByName(u"T_ID").asString(), kind})) {
            continue;
        }
        packages.Edit();
        packages.FieldByName(u"xzzt").setBoolean(true);
        // The field is an integer, so the parked quantity is rounded to the nearest whole number.
        packages.FieldByName(u"Package_XFCS").setInteger(qRound64(rows.FieldByName(u"sl").asFloat()));
        packages.FieldByName(u"W_Name").setString(rows.FieldByName(u"W_Name").asString());
        packages.Post();
    }
    packages.First();
    return true;
}

} // namespace member_counter
