// The operators of the account set: the editor's save (Update_User), the rights dialog's save
// (Update_User_qx) and deletes. Passwords arrive in clear only to be hashed; they are stored in
// UserSecret alone and never sent back. Every write needs the operator-settings right; admin's row
// is changed by admin alone, and nobody deletes admin, disables it or takes its rights.
#include "db/transaction.h"
#include "errors.h"
#include "method_table.h"
#include "part_references.h"
#include "password_hash.h"
#include "posting/packet_row.h"
#include "settled_bill.h"

#include <QSqlQuery>
#include <case_blind.h>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using posting::Need;
using posting::PacketRow;

namespace methods {

namespace {

constexpr Right operatorSettings{1, 16};
const QString systemOperator = u"admin"_s;
constexpr int nameWidth = 20;
constexpr int idDigits = 2;

struct RightsGroup
{
    const char16_t *column;
    int positions;
};

// The nine desktop groups and the four mobile groups, at their present lengths.
constexpr RightsGroup rightsGroups[] = {
    {u"U_Setup", 30},    {u"U_Purchase", 24}, {u"U_Sale", 35},      {u"U_Wx", 26}, {u"U_Kc", 15},
    {u"U_Money", 10},    {u"U_Other", 9},     {u"U_Member", 11},    {u"U_mr", 17}, {u"Mobile_Xsgl", 15},
    {u"Mobile_Jhgl", 8}, {u"Mobile_Kcgl", 8}, {u"Mobile_Jbxx", 14},
};

struct Operator
{
    QString id;
    QString name;
};

// The operator of exactly that name (the column's collation may ignore case).
std::optional<Operator> operatorNamed(db::Transaction &tx, const QString &name)
{
    QSqlQuery q = tx.exec(u"SELECT id, U_Name FROM Users WHERE U_Name = ?"_s, {name});
    while (q.next()) {
        if (q.value(1).toString() == name) {
            return Operator{q.value(0).toString(), name};
        }
    }
    return std::nullopt;
}

std::optional<Operator> operatorWithId(db::Transaction &tx, const QString &id)
{
    QSqlQuery q = tx.exec(u"SELECT id, U_Name FROM Users WHERE id = ?"_s, {id});
    if (!q.next()) {
        return std::nullopt;
    }
    return Operator{q.value(0).toString(), q.value(1).toString()};
}

// Another operator holds the name in any case: two names that differ only in case would be one
// for the case-insensitive columns that refer to operators.
void refuseTakenName(db::Transaction &tx, const QString &name, const QString &ownId)
{
    QSqlQuery q = tx.exec(u"SELECT id, U_Name FROM Users"_s);
    while (q.next()) {
        if (q.value(0).toString() != ownId && case_blind::same(q.value(1).toString(), name)) {
            throw Refusal(u"操作员“%1”已经存在"_s.arg(name));
        }
    }
}

QString branchName(db::Transaction &tx, const QString &branchId)
{
    const QVariant name = tx.scalar(u"SELECT Chain_Name FROM Chain WHERE Chain_ID = ?"_s, {branchId});
    if (branchId.isEmpty() || !name.isValid()) {
        throw Refusal(u"请选择所属分店！"_s);
    }
    return name.toString();
}

QStringList warehousesOf(db::Transaction &tx, const DataPacket &list)
{
    QStringList names;
    for (int r = 0; r < list.rowCount(); ++r) {
        const QString name = PacketRow(list, r).text(u"W_Name", 50, Need::Required);
        if (!tx.scalar(u"SELECT id FROM WareBasic WHERE W_Name = ?"_s, {name}).isValid()) {
            throw Refusal(u"仓库[%1]不存在！"_s.arg(name));
        }
        if (!names.contains(name)) {
            names << name;
        }
    }
    if (names.isEmpty()) {
        throw Refusal(u"请选择可操作的仓库！"_s);
    }
    return names;
}

// The hash of a new password, made with the server's `hashIterations`.
QString acceptedPassword(const QString &password, int hashIterations)
{
    if (!auth::isAcceptableNewPassword(password)) {
        throw Refusal(u"密码不能全是空格或不可见字符，也不能含有控制字符！"_s);
    }
    return auth::hashPassword(password, hashIterations);
}

void insertOperator(db::Transaction &tx, const PacketRow &row, const QString &name, const QString &branchId,
                    int hashIterations)
{
    refuseTakenName(tx, name, QString());
    const QString password = row.text(u"U_Pass", 0);
    if (password.isEmpty()) {
        throw Refusal(u"请输入新操作员的密码！"_s);
    }
    const QString hash = acceptedPassword(password, hashIterations);
    QStringList columns{u"id"_s,       u"U_Name"_s,   u"U_Pass"_s,     u"u_ht"_s,    u"U_Qt"_s,
                        u"U_Mobile"_s, u"Chain_ID"_s, u"Chain_Name"_s, u"Ht_Myyg"_s, u"Mobile_Myyg"_s};
    QVariantList values{nextFreeNumericCode(tx, u"Users"_s, u"id"_s, idDigits),
                        name,
                        QString(),
                        row.flag(u"U_Ht") ? 1 : 0,
                        0,
                        row.flag(u"U_Mobile") ? 1 : 0,
                        branchId,
                        branchName(tx, branchId),
                        QString(),
                        QString()};
    // A new operator starts without rights; the rights dialog grants them.
    for (const RightsGroup &g : rightsGroups) {
        columns << QString::fromUtf16(g.column);
        values << QString(g.positions, u'0');
    }
    tx.exec(u"INSERT INTO Users (%1) VALUES (%2)"_s.arg(columns.join(u", "_s),
                                                        QStringList(columns.size(), u"?"_s).join(u", "_s)),
            values);
    tx.exec(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES (?, ?)"_s, {name, hash});
}

// Admin's row is admin's own: another operator holding the operator right could otherwise set its
// password and log in as admin, or lock it out. Admin keeps its name and its desktop login.
void refuseChangeOfAdmin(const PacketRow &row, const QString &name, const QString &caller)
{
    if (caller != systemOperator) {
        throw Refusal(u"admin为系统管理员，只能由admin本人修改！"_s);
    }
    if (name != systemOperator) {
        throw Refusal(u"admin为系统管理员，不能修改名称！"_s);
    }
    if (!row.flag(u"U_Ht")) {
        throw Refusal(u"admin为系统管理员，不能停用！"_s);
    }
}

// Returns the operator's name before the change.
QString updateOperator(db::Transaction &tx, const PacketRow &row, const QString &name, const QString &branchId,
                       const QString &caller, int hashIterations)
{
    const std::optional<Operator> stored = operatorWithId(tx, row.text(u"id", 20, Need::Required));
    if (!stored) {
        throw Refusal(u"操作员不存在"_s);
    }
    if (stored->name == systemOperator) {
        refuseChangeOfAdmin(row, name, caller);
    }
    if (name != stored->name) {
        refuseTakenName(tx, name, stored->id);
        tx.exec(u"UPDATE UserSecret SET U_Name = ? WHERE U_Name = ?"_s, {name, stored->name});
        tx.exec(u"DELETE FROM U_Ware WHERE U_Name = ?"_s, {stored->name});
    }
    tx.exec(u"UPDATE Users SET U_Name = ?, u_ht = ?, U_Qt = 0, U_Mobile = ?, Chain_ID = ?, Chain_Name = ? "
            "WHERE id = ?"_s,
            {name, row.flag(u"U_Ht") ? 1 : 0, row.flag(u"U_Mobile") ? 1 : 0, branchId, branchName(tx, branchId),
             stored->id});
    // An empty password keeps the stored one.
    const QString password = row.text(u"U_Pass", 0);
    if (!password.isEmpty()) {
        const QString hash = acceptedPassword(password, hashIterations);
        QSqlQuery q = tx.exec(u"UPDATE UserSecret SET Pass_Hash = ? WHERE U_Name = ?"_s, {hash, name});
        if (q.numRowsAffected() != 1) {
            tx.exec(u"INSERT INTO UserSecret (U_Name, Pass_Hash) VALUES (?, ?)"_s, {name, hash});
        }
    }
    return stored->name;
}

void replaceWarehouses(db::Transaction &tx, const QString &name, const QStringList &warehouses)
{
    tx.exec(u"DELETE FROM U_Ware WHERE U_Name = ?"_s, {name});
    for (const QString &w : warehouses) {
        tx.exec(u"INSERT INTO U_Ware (U_Name, w_name) VALUES (?, ?)"_s, {name, w});
    }
}

int Update_User(MethodContext &ctx, QString &Result_Str, const DataPacket &v0, const DataPacket &v1)
{
    ctx.requireRight(operatorSettings.group, operatorSettings.position);
    if (v0.rowCount() != 1) {
        throw BadParameters(u"操作员数据包应为一行，收到 %1 行"_s.arg(v0.rowCount()));
    }
    const PacketRow row(v0, 0);
    const qint64 zt = row.integer(u"zt", Need::Required);
    if (zt != 0 && zt != 1) {
        throw BadParameters(u"zt 应为 0 或 1，收到 %1"_s.arg(zt));
    }
    const QString name = row.text(u"U_Name", nameWidth, Need::Required);
    if (name.isEmpty()) {
        throw Refusal(u"操作员名称不能为空！"_s);
    }
    const QString branchId = row.text(u"Chain_ID", 50);
    db::Transaction &tx = ctx.beginWrite();
    const QStringList warehouses = warehousesOf(tx, v1);
    QString oldName;
    if (zt == 0) {
        insertOperator(tx, row, name, branchId, ctx.config().passwordHashIterations);
    } else {
        oldName =
            updateOperator(tx, row, name, branchId, ctx.requireSession().uName, ctx.config().passwordHashIterations);
    }
    replaceWarehouses(tx, name, warehouses);
    const bool mayLogIn = tx.scalar(u"SELECT u_ht FROM Users WHERE U_Name = ?"_s, {name}).toInt() != 0;
    tx.commit();
    // Sessions follow the operator: the caller renaming itself keeps working under the new name;
    // another renamed operator, or one that may no longer log in, logs in again.
    const ClientSession &self = ctx.requireSession();
    const QString sName = ctx.accountSet().sName;
    if (!oldName.isEmpty() && oldName != name) {
        ctx.registry().endSessions(sName, oldName);
        if (self.uName == oldName && mayLogIn) {
            ClientSession renamed = self;
            renamed.uName = name;
            ctx.registry().saveSession(renamed);
        }
    } else if (!mayLogIn && self.uName != name) {
        ctx.registry().endSessions(sName, name);
    }
    return 0;
}

// Only "0" and "1", exactly the group's length: a string of another length was laid out for
// other positions, and filling or cutting it would grant or deny the wrong rights.
QString fullLengthRights(const PacketRow &row, const RightsGroup &group)
{
    const QString column = QString::fromUtf16(group.column);
    QString rights = row.text(column, 0);
    if (rights.size() > group.positions) {
        throw Refusal(u"权限串%1超过%2位"_s.arg(column).arg(group.positions));
    }
    if (rights.size() < group.positions) {
        throw Refusal(u"权限串%1不足%2位"_s.arg(column).arg(group.positions));
    }
    for (const QChar c : rights) {
        if (c != u'0' && c != u'1') {
            throw Refusal(u"权限串%1只能由0和1组成"_s.arg(column));
        }
    }
    return rights;
}

int Update_User_qx(MethodContext &ctx, QString &Result_Str, const DataPacket &v0)
{
    ctx.requireRight(operatorSettings.group, operatorSettings.position);
    if (v0.rowCount() != 1) {
        throw BadParameters(u"权限数据包应为一行，收到 %1 行"_s.arg(v0.rowCount()));
    }
    const PacketRow row(v0, 0);
    db::Transaction &tx = ctx.beginWrite();
    const std::optional<Operator> op = operatorWithId(tx, row.text(u"id", 20, Need::Required));
    if (!op) {
        throw Refusal(u"操作员不存在"_s);
    }
    if (op->name == systemOperator) {
        throw Refusal(u"admin为系统管理员，不能授权！"_s);
    }
    QStringList sets;
    QVariantList values;
    for (const RightsGroup &g : rightsGroups) {
        sets << u"%1 = ?"_s.arg(QString::fromUtf16(g.column));
        values << fullLengthRights(row, g);
    }
    sets << u"Ht_Myyg = ?"_s << u"Mobile_Myyg = ?"_s;
    values << row.text(u"Ht_Myyg", 50) << row.text(u"Mobile_Myyg", 50) << op->id;
    tx.exec(u"UPDATE Users SET %1 WHERE id = ?"_s.arg(sets.join(u", "_s)), values);
    tx.commit();
    return 0;
}

int Delete_User(MethodContext &ctx, QString &Result_Str, const QString &u_name)
{
    ctx.requireRight(operatorSettings.group, operatorSettings.position);
    if (u_name == systemOperator) {
        throw Refusal(u"admin为系统管理员不能删除！"_s);
    }
    if (u_name == ctx.requireSession().uName) {
        throw Refusal(u"不能删除当前登录的操作员！"_s);
    }
    db::Transaction &tx = ctx.beginWrite();
    const std::optional<Operator> op = operatorNamed(tx, u_name);
    if (!op) {
        throw Refusal(u"操作员“%1”不存在"_s.arg(u_name));
    }
    tx.exec(u"DELETE FROM U_Ware WHERE U_Name = ?"_s, {u_name});
    tx.exec(u"DELETE FROM UserSecret WHERE U_Name = ?"_s, {u_name});
    tx.exec(u"DELETE FROM Users WHERE id = ?"_s, {op->id});
    tx.commit();
    ctx.registry().endSessions(ctx.accountSet().sName, u_name);
    return 0;
}

} // namespace

void addOperatorMethods(MethodTable &table)
{
    table.add("Update_User", Update_User);
    table.add("Update_User_qx", Update_User_qx);
    table.add("Delete_User", Delete_User);
}

} // namespace methods
