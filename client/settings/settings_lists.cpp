/*
 * Builds the SELECT texts, the checks before saving and the packets behind the settings lists, as
 * plain functions that keep no state and call no server. A save takes two steps: a refusal
 * function returns the first broken rule as text, or an empty string, and a packet function then
 * lays the same struct out as a row. The packet functions do not repeat the checks, so the refusal
 * has to be asked first. Cells are written by column index, so a packet's column list and its set
 * calls must change together.
 */
#include "settings/settings_lists.h"

#include <master_data/list_search.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace settings {

namespace {

// Compared as exact text with the branch code, so "1" or "001" is not the head office.
const QString headOffice = u"01"_s;

// The zero-padded form, year first, makes text order equal date order, which operationLogSql
// relies on when it compares days as strings.
QString day(const QDate &date)
{
    return sql::quoted(date.toString(u"yyyy-MM-dd"_s));
}

} // namespace

QString branchesSql(bool showStopped)
{
    // Chain_Stop comes back raw for the code and as a tick for display. The optional WHERE sits
    // between two fixed parts, so each piece carries its own leading space.
    return u"SELECT Chain_ID, Chain_Name, Chain_Tel, Chain_Address, Chain_Stop, "
           "CASE WHEN Chain_Stop <> 0 THEN '√' ELSE '' END AS Chain_Stop_Text, Chain_bz FROM Chain"_s +
           (showStopped ? QString() : u" WHERE Chain_Stop = 0"_s) + u" ORDER BY Chain_ID"_s;
}

// Checks in order and reports only the first failure. A field of nothing but spaces counts as
// empty, because branchPacket would trim it to nothing.
QString branchRefusal(const Branch &branch, bool editing)
{
    if (branch.id.trimmed().isEmpty()) {
        return u"分店编号不能为空，请重新输入！"_s;
    }
    if (branch.name.trimmed().isEmpty()) {
        return u"分店名称不能为空，请重新输入！"_s;
    }
    // Holds only for an edit that sets the stop flag, so the other fields of the head office can
    // still be changed.
    if (editing && branch.stopped && branch.id == headOffice) {
        return u"总店不能停止使用！"_s;
    }
    return {};
}

DataPacket branchPacket(const Branch &branch, bool editing, const QString &oldName)
{
    DataPacket p({{u"Chain_ID"_s, FieldType::String, 50},
                  {u"Chain_Name"_s, FieldType::String, 50},
                  {u"Chain_Tel"_s, FieldType::String, 50},
                  {u"Chain_Address"_s, FieldType::String, 250},
                  {u"Chain_bz"_s, FieldType::String, 250},
                  {u"Chain_Stop"_s, FieldType::Boolean, 0},
                  {u"zt"_s, FieldType::Integer, 0},
                  {u"Old_Chain_Name"_s, FieldType::String, 50}});
    const int r = p.appendRow();
    p.setText(r, 0, branch.id.trimmed());
    p.setText(r, 1, branch.name.trimmed());
    p.setText(r, 2, branch.tel.trimmed());
    p.setText(r, 3, branch.address.trimmed());
    p.setText(r, 4, branch.remark.trimmed());
    p.setBoolean(r, 5, branch.stopped);
    // zt and Old_Chain_Name mark the mode together: an edit sends 1 and the earlier name, an add
    // sends 0 and empty text whatever oldName holds.
    p.setInteger(r, 6, editing ? 1 : 0);
    p.setText(r, 7, editing ? oldName : QString());
    return p;
}

QString warehousesSql()
{
    return u"SELECT id, W_Name FROM WareBasic ORDER BY id"_s;
}

void addWarehouse(QStringList &names, const QString &name)
{
    // Exact, case-sensitive match; a name already held is not added twice.
    if (!names.contains(name)) {
        names << name;
    }
}

void renameWarehouse(QStringList &names, const QString &oldName, const QString &newName)
{
    // Replaces in place, so the order stays: A, B with A renamed to C gives C, B. A name the list
    // does not hold changes nothing, so the operator does not gain a warehouse through a rename.
    const qsizetype at = names.indexOf(oldName);
    if (oldName != newName && at >= 0) {
        names[at] = newName;
    }
}

void removeWarehouse(QStringList &names, const QString &name)
{
    names.removeAll(name);
}

QString operatorsSql()
{
    // The alias gives u_ht the spelling of the other U_ columns. The rights columns are read along
    // with each operator, so their strings are at hand for the current row without a second query.
    return u"SELECT id, U_Name, u_ht AS U_Ht, U_Mobile, "
           "CASE WHEN u_ht <> 0 THEN '√' ELSE '' END AS U_Ht_Text, "
           "CASE WHEN U_Mobile <> 0 THEN '√' ELSE '' END AS U_Mobile_Text, Chain_ID, Chain_Name, Ht_Myyg, "
           "Mobile_Myyg, U_Setup, U_Purchase, U_Sale, U_Wx, U_Kc, U_Money, U_Other, U_Member, U_mr, Mobile_Xsgl, "
           "Mobile_Jhgl, Mobile_Kcgl, Mobile_Jbxx FROM Users ORDER BY id"_s;
}

// U_Ware is matched by operator name, not by id, so this needs the name as stored and not one
// still being edited.
QString operatorWarehousesSql(const QString &operatorName)
{
    return u"SELECT w_name FROM U_Ware WHERE U_Name = "_s + sql::quoted(operatorName);
}

QString operatorRefusal(const OperatorEdit &edit)
{
    if (edit.name.trimmed().isEmpty()) {
        return u"操作员名称不能为空！"_s;
    }
    // Compared trimmed because operatorPacket sends the password trimmed: "ab " and "ab" agree.
    // Two empty fields agree as well, which lets an edit leave the password alone.
    if (edit.password.trimmed() != edit.confirmation.trimmed()) {
        return u"两次输入的密码不相同，请重新输入！"_s;
    }
    if (edit.branchId.isEmpty()) {
        return u"请选择所属分店！"_s;
    }
    if (edit.warehouses.isEmpty()) {
        return u"请选择可操作的仓库！"_s;
    }
    return {};
}

DataPacket operatorPacket(const OperatorEdit &edit)
{
    DataPacket p({{u"id"_s, FieldType::String, 20},
                  {u"U_Name"_s, FieldType::String, 20},
                  {u"U_Pass"_s, FieldType::String, 20},
                  {u"U_Ht"_s, FieldType::Boolean, 0},
                  {u"U_Qt"_s, FieldType::Boolean, 0},
                  {u"U_Mobile"_s, FieldType::Boolean, 0},
                  {u"Old_U_Name"_s, FieldType::String, 50},
                  {u"zt"_s, FieldType::Integer, 0},
                  {u"Chain_ID"_s, FieldType::String, 20},
                  {u"Chain_name"_s, FieldType::String, 100}});
    const int r = p.appendRow();
    // The mode follows from the id, with no separate flag: a filled id is an edit, an empty one an
    // add. The id must therefore stay empty until the operator exists.
    const bool editing = !edit.id.isEmpty();
    p.setText(r, 0, edit.id);
    p.setText(r, 1, edit.name.trimmed());
    p.setText(r, 2, edit.password.trimmed());
    p.setBoolean(r, 3, edit.desktop);
    // OperatorEdit has no field for U_Qt, so each save sends false.
    p.setBoolean(r, 4, false);
    p.setBoolean(r, 5, edit.mobile);
    p.setText(r, 6, editing ? edit.oldName : QString());
    p.setInteger(r, 7, editing ? 1 : 0);
    p.setText(r, 8, edit.branchId);
    p.setText(r, 9, edit.branchName);
    return p;
}

// One row per name in list order. An empty list gives a packet without rows, which operatorRefusal
// keeps from being saved.
DataPacket warehousePacket(const QStringList &warehouses)
{
    DataPacket p({{u"W_Name"_s, FieldType::String, 50}});
    for (const QString &w : warehouses) {
        p.setText(p.appendRow(), 0, w);
    }
    return p;
}

QString suppliersSql(const QString &search, bool showStopped, const QString &categories)
{
    // The LEFT JOIN keeps suppliers whose category has no row in Provide_Type; their NoteName is
    // null. The WHERE on a non-empty code also gives the later filters something to attach to with
    // AND.
    QString sql = u"SELECT ProvideBasic.Provide_id, Provide_Name, Provide_NameShort, Provide_Linkman, Provide_Tel, "
                  "Provide_Address, Provide_Money, Provide_BZ, Provide_Stop, "
                  "CASE WHEN Provide_Stop <> 0 THEN '√' ELSE '' END AS Provide_Stop_Text, Provide_Qcje, mr, "
                  "CASE WHEN mr <> 0 THEN '√' ELSE '' END AS mr_Text, ProvideBasic.P_Type AS p_type, NoteName "
                  "FROM ProvideBasic LEFT JOIN Provide_Type ON ProvideBasic.P_Type = Provide_Type.Child_Num "
                  "WHERE ProvideBasic.Provide_id <> ''"_s;
    const QString text = search.trimmed();
    if (!text.isEmpty()) {
        sql +=
            u" AND "_s + master_data::anyColumnContains(
                             {u"ProvideBasic.Provide_id", u"Provide_Name", u"Provide_NameShort", u"Provide_Tel"}, text);
    }
    if (!showStopped) {
        sql += u" AND Provide_Stop = 0"_s;
    }
    // The codes go in as they stand, so the caller must have quoted them: '01','0102' becomes IN
    // ('01','0102'). The test avoids an empty IN list. arg() runs on this fragment alone, since on
    // the whole statement it would also replace a %1 that came from the search text.
    if (!categories.isEmpty()) {
        sql += u" AND ProvideBasic.P_Type IN (%1)"_s.arg(categories);
    }
    return sql + u" ORDER BY ProvideBasic.Provide_id"_s;
}

QString suppliersInCategorySql(const QString &code)
{
    // Counts stopped suppliers too, and only those filed directly under this code, not under its
    // descendants.
    return u"SELECT COUNT(*) AS n FROM ProvideBasic WHERE P_Type = "_s + sql::quoted(code);
}

QString supplierRefusal(const Supplier &supplier)
{
    if (supplier.id.trimmed().isEmpty()) {
        return u"供货商编号不能为空，请重新输入！"_s;
    }
    if (supplier.name.trimmed().isEmpty()) {
        return u"供货商名称不能为空，请重新输入！"_s;
    }
    if (supplier.category.trimmed().isEmpty()) {
        return u"供货商类型不能为空，请重新输入！"_s;
    }
    return {};
}

DataPacket supplierPacket(const Supplier &supplier)
{
    DataPacket p({{u"Provide_id"_s, FieldType::String, 50},
                  {u"Provide_Name"_s, FieldType::String, 200},
                  {u"Provide_NameShort"_s, FieldType::String, 50},
                  {u"Provide_Linkman"_s, FieldType::String, 50},
                  {u"Provide_Tel"_s, FieldType::String, 50},
                  {u"Provide_Address"_s, FieldType::String, 200},
                  {u"Provide_Money"_s, FieldType::Currency, 0},
                  {u"Provide_BZ"_s, FieldType::String, 250},
                  {u"Provide_Stop"_s, FieldType::Boolean, 0},
                  {u"Provide_Qcje"_s, FieldType::Currency, 0},
                  {u"mr"_s, FieldType::Boolean, 0},
                  {u"P_Type"_s, FieldType::String, 50},
                  {u"u_name"_s, FieldType::String, 20}});
    const int r = p.appendRow();
    p.setText(r, 0, supplier.id.trimmed());
    p.setText(r, 1, supplier.name.trimmed());
    // Supplier carries no short name, so the column is sent empty.
    p.setText(r, 2, QString());
    p.setText(r, 3, supplier.linkman.trimmed());
    p.setText(r, 4, supplier.tel.trimmed());
    p.setText(r, 5, supplier.address.trimmed());
    const QString debt = supplier.openingDebt.trimmed();
    // Text that does not parse, like an empty field, becomes a default amount. supplierRefusal
    // does not look at the debt, so no message comes from here.
    p.setCurrency(r, 6, Currency::parse(debt).value_or(Currency()));
    p.setText(r, 7, supplier.remark);
    p.setBoolean(r, 8, supplier.stopped);
    // The opening debt travels in Provide_Money; Provide_Qcje is sent as null, not as 0.
    p.setNull(r, 9);
    p.setBoolean(r, 10, supplier.isDefault);
    p.setText(r, 11, supplier.category);
    p.setText(r, 12, supplier.operatorName);
    return p;
}

DataPacket supplierCodes(const QStringList &codes)
{
    DataPacket p({{u"Provide_id"_s, FieldType::String, 50}});
    for (const QString &c : codes) {
        p.setText(p.appendRow(), 0, c);
    }
    return p;
}

QString operationLogSql(const QDate &from, const QDate &to, const QString &operatorName)
{
    // Only the first ten characters, the day, are compared. Against the full text, an entry at
    // 14:30 on the last day would sort after the bare date and drop out.
    QString sql = u"SELECT Date_Time, U_Name, Content FROM UseLog WHERE substr(Date_Time, 1, 10) >= %1 "
                  "AND substr(Date_Time, 1, 10) <= %2"_s.arg(day(from), day(to));
    if (!operatorName.isEmpty()) {
        sql += u" AND U_Name = "_s + sql::quoted(operatorName);
    }
    // The id settles the order of entries with the same time.
    return sql + u" ORDER BY Date_Time, id"_s;
}

QString operatorNamesSql()
{
    return u"SELECT U_Name FROM Users ORDER BY id"_s;
}

} // namespace settings
