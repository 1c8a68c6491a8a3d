/*
 * Chooses and builds the query behind a counterparty list. Supplier lists are delegated to the
 * picker's own SQL; customers and members are selected under common aliases so that one grid can
 * show both.
 */
#include "reports/counterparty_search.h"

#include "pickers/picker_search.h"
#include "pickers/supplier_picker.h"

using namespace Qt::Literals::StringLiterals;

namespace reports {

QString counterpartySearchSql(Counterparties kind, const QString &search, const QString &categoryCodes)
{
    if (kind == Counterparties::Suppliers) {
        return pickers::supplierPickerSql(search, categoryCodes);
    }
    // The constant px is 0 for customers and 1 for members, so sorting by px, id puts all
    // customers ahead of the members.
    QString customers =
        u"SELECT C_ID AS id, C_Name AS mc, '客户' AS lx, C_Tel AS dh, C_Address AS dz, 0 AS px FROM CustomerBasic "
        "WHERE C_Stop = 0"_s +
        pickers::anyColumnContains({u"C_ID"_s, u"C_Name"_s, u"C_NameShort"_s, u"C_Tel"_s}, search);
    // The codes go into the IN list as they are, so the caller must pass them quoted and comma
    // separated.
    if (!categoryCodes.isEmpty()) {
        customers += u" AND C_Type IN (%1)"_s.arg(categoryCodes);
    }
    // Members join the list only while it is not narrowed to a customer category.
    if (kind == Counterparties::Customers || !categoryCodes.isEmpty()) {
        return customers + u" ORDER BY px, id"_s;
    }
    return customers +
           u" UNION ALL SELECT M_ID AS id, M_Name AS mc, '会员' AS lx, M_Tel AS dh, m_Address AS dz, 1 AS px "
           "FROM Member WHERE M_State = 0"_s +
           pickers::anyColumnContains({u"M_ID"_s, u"M_Name"_s, u"M_NameShort"_s, u"M_Tel"_s}, search) +
           u" ORDER BY px, id"_s;
}

QString counterpartyNameField(Counterparties kind)
{
    return kind == Counterparties::Suppliers ? u"Provide_Name"_s : u"mc"_s;
}

} // namespace reports
