// The SQL text, checks and packets of the settings lists: branches, warehouses, operators,
// suppliers and the operation log. No widgets: tested against both backends without a window.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <data_packet.h>

namespace settings {

// --- branches (Chain)
QString branchesSql(bool showStopped);
struct Branch
{
    QString id, name, tel, address, remark;
    bool stopped = false;
};
// The editor's check before saving: the refusal text, or empty. `editing` is the edit mode.
QString branchRefusal(const Branch &branch, bool editing);
// The one-row packet of Update_Chain; oldName empty when adding.
DataPacket branchPacket(const Branch &branch, bool editing, const QString &oldName);

// --- warehouses (WareBasic)
QString warehousesSql();
// The warehouse list of the logged-in operator after a save the server took: an added name joins
// it, a renamed one it holds is replaced, a deleted one leaves it.
void addWarehouse(QStringList &names, const QString &name);
void renameWarehouse(QStringList &names, const QString &oldName, const QString &newName);
void removeWarehouse(QStringList &names, const QString &name);

// --- operators (Users); never the password column
QString operatorsSql();
QString operatorWarehousesSql(const QString &operatorName);
struct OperatorEdit
{
    QString id;       // empty when adding
    QString name;     // trimmed
    QString password; // trimmed; empty keeps the stored one
    QString confirmation;
    bool desktop = true;
    bool mobile = true;
    QString oldName; // empty when adding
    QString branchId;
    QString branchName;
    QStringList warehouses;
};
// The editor's checks in order; the refusal text, or empty.
QString operatorRefusal(const OperatorEdit &edit);
DataPacket operatorPacket(const OperatorEdit &edit);
DataPacket warehousePacket(const QStringList &warehouses);

// --- suppliers (ProvideBasic, Provide_Type)
// The list query: the search text matches code, name, short code or phone; `categories` is the
// tree filter (quoted codes, comma separated, from the node and its descendants), empty for none.
QString suppliersSql(const QString &search, bool showStopped, const QString &categories);
QString suppliersInCategorySql(const QString &code);
struct Supplier
{
    QString id, name, linkman, tel, address, remark, category, operatorName;
    QString openingDebt; // as typed; empty counts as 0
    bool stopped = false;
    bool isDefault = false;
};
QString supplierRefusal(const Supplier &supplier);
DataPacket supplierPacket(const Supplier &supplier);
// One Provide_id row per supplier, for the multiple delete and the move to a category.
DataPacket supplierCodes(const QStringList &codes);

// --- the operation log (UseLog)
// Entries of the days from..to (both included); an empty operator means every operator.
QString operationLogSql(const QDate &from, const QDate &to, const QString &operatorName);
QString operatorNamesSql();

} // namespace settings
