/*
 * Builds the supplier list query and turns the row chosen from its result into a ChosenSupplier.
 * The two belong together: chosenSupplier reads the columns by the names supplierPickerSql gives
 * them, so a renamed column must change in both. openingDebtEditable then compares two amounts of
 * that struct.
 */
#include "pickers/supplier_picker.h"

#include "pickers/picker_search.h"

using namespace Qt::Literals::StringLiterals;

namespace pickers {

QString supplierPickerSql(const QString &search, const QString &categoryCodes)
{
    // The left join keeps suppliers whose category has no row in Provide_Type; their NoteName is
    // NULL.
    QString sql = u"SELECT p.Provide_id, p.Provide_Name, p.Provide_NameShort, p.Provide_Linkman, p.Provide_Tel, "
                  "p.Provide_Address, p.Provide_Money, p.Provide_BZ, p.Provide_Stop, p.Provide_Qcje, p.mr, "
                  "p.P_Type AS p_type, t.NoteName FROM ProvideBasic p LEFT JOIN Provide_Type t ON p.P_Type = "
                  "t.Child_Num WHERE p.Provide_Stop = 0"_s;
    sql += anyColumnContains({u"p.Provide_id"_s, u"p.Provide_Name"_s, u"p.Provide_NameShort"_s, u"p.Provide_Tel"_s},
                             search);
    if (!categoryCodes.isEmpty()) {
        sql += u" AND p.P_Type IN (%1)"_s.arg(categoryCodes);
    }
    return sql + u" ORDER BY p.Provide_id"_s;
}

ChosenSupplier chosenSupplier(ClientDataSet &rows)
{
    // Reads the dataset's current row, so the caller has to be on the chosen supplier.
    ChosenSupplier s;
    s.id = rows.FieldByName(u"Provide_id").asString();
    s.name = rows.FieldByName(u"Provide_Name").asString();
    s.shortName = rows.FieldByName(u"Provide_NameShort").asString();
    s.linkman = rows.FieldByName(u"Provide_Linkman").asString();
    s.tel = rows.FieldByName(u"Provide_Tel").asString();
    s.address = rows.FieldByName(u"Provide_Address").asString();
    s.debt = rows.FieldByName(u"Provide_Money").asCurrency();
    s.remark = rows.FieldByName(u"Provide_BZ").asString();
    s.stopped = rows.FieldByName(u"Provide_Stop").asInteger() != 0;
    s.opening = rows.FieldByName(u"Provide_Qcje").asCurrency();
    s.isDefault = rows.FieldByName(u"mr").asInteger() != 0;
    s.category = rows.FieldByName(u"p_type").asString();
    s.categoryName = rows.FieldByName(u"NoteName").asString();
    return s;
}

bool openingDebtEditable(const ChosenSupplier &supplier)
{
    // With an opening debt of 500, a debt of 700 locks it and a return to exactly 500 unlocks it
    // again.
    return supplier.debt == supplier.opening;
}

} // namespace pickers
