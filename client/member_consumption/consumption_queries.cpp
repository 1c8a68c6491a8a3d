/*
 * Builds the SELECT texts for the item, product, staff and stock lookups; nothing is run here. The
 * item and product searches add their text condition for a non-blank search, while the staff
 * search applies its pattern in each case. Typed text passes through the quoting and LIKE helpers,
 * but the warehouse list is inserted as it stands, so the caller must hand over finished SQL.
 */
#include "member_consumption/consumption_queries.h"

#include "master_data/list_search.h"

#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace member_consumption {

QString serviceSearchSql(const QString &search)
{
    QString sql = u"SELECT R_id AS s_id, r_name AS S_Name, R_Expense AS S_Price FROM RepairBasic "
                  "WHERE R_zt = 0 AND MrORWx IN (0, 2)"_s;
    // Trimming first makes a search of spaces count as blank.
    if (const QString text = search.trimmed(); !text.isEmpty()) {
        sql += u" AND "_s + master_data::anyColumnContains({u"R_id", u"r_name", u"R_NameShort"}, text);
    }
    return sql + u" ORDER BY R_id"_s;
}

QString productSearchSql(const QString &search, const QString &warehouseList)
{
    // The join gives one row per part and warehouse: a part stocked in two listed warehouses comes
    // back twice, and one without a Stock row not at all.
    QString sql = u"SELECT p.P_ID, p.P_Name, p.P_Tm, p.P_Unit, p.P_BZ, s.W_Name AS w_name, p.P_Type AS p_type, "
                  "p.P_Specifications, 0 AS P_P_Price, p.P_RetailPrice AS P_S_Price, s.Part_SL AS P_SL, "
                  "s.Part_CB AS P_CBJ FROM PartBasic p JOIN Stock s ON s.P_ID = p.P_ID "
                  "WHERE p.P_StopUse = 0 AND s.W_Name IN (%1)"_s.arg(warehouseList);
    if (const QString text = search.trimmed(); !text.isEmpty()) {
        sql += u" AND "_s + master_data::anyColumnContains({u"p.P_ID", u"p.P_Name", u"p.P_NameShort", u"p.P_Tm"}, text);
    }
    return sql + u" ORDER BY p.P_ID, s.W_Name"_s;
}

QString staffSearchSql(const QString &search, const QString &branch)
{
    // The escape clause is joined to the pattern here, so that each of the three places using %2
    // carries it.
    const QString starts = sql::likeStartsWith(search.trimmed()) + QString::fromLatin1(sql::likeEscape);
    return u"SELECT Personnel_id AS Staff_ID, Personnel_Name AS Staff_name FROM PersonnelBasic "
           "WHERE Chain_Name = %1 AND Personnel_Stop = 0 AND (Personnel_id LIKE %2 OR Personnel_Name LIKE %2 "
           "OR Personnel_NameShort LIKE %2) ORDER BY Personnel_id"_s.arg(sql::quoted(branch), starts);
}

// A count comes back as one row even when nobody has the name, so an empty answer is not mistaken
// for a failed query.
QString staffNamedSql(const QString &name)
{
    return u"SELECT COUNT(*) FROM PersonnelBasic WHERE Personnel_Name = %1"_s.arg(sql::quoted(name));
}

QString stockSql(const QString &part, const QString &warehouse)
{
    return u"SELECT Part_SL FROM Stock WHERE P_ID = %1 AND W_Name = %2"_s.arg(sql::quoted(part),
                                                                              sql::quoted(warehouse));
}

} // namespace member_consumption
