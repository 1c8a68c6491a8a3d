// Members: numbers for new cards, the editor's and the import's save with the vehicles, the
// password, the opening balance and the bindings, deletes, and the card change.
#include "db/transaction.h"
#include "errors.h"
#include "member_password.h"
#include "member_references.h"
#include "method_table.h"
#include "part_references.h"
#include "posting/member_card.h"
#include "posting/packet_row.h"
#include "posting/stored_values.h"
#include "rightful_write.h"
#include "settled_bill.h"
#include "vehicles.h"

#include <PYIndexUnit.h>
#include <QDate>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;
using posting::Need;
using posting::PacketRow;

namespace methods {

namespace {

// Member rights (group 8): 3 adds a member, 4 changes one, 5 deletes members, 9 changes a card.
constexpr Right addMember{8, 3};
constexpr Right changeMember{8, 4};
constexpr Right deleteMember{8, 5};
constexpr Right changeCard{8, 9};

constexpr int cardWidth = 50;
constexpr int autoCardDigits = 5;
constexpr int insertMode = 0;
constexpr int changeMode = 1;

QString requiredCard(const QString &card)
{
    const QString trimmed = card.trimmed();
    if (trimmed.isEmpty()) {
        throw Refusal(u"会员编号不能为空，请重新输入！"_s);
    }
    if (trimmed.size() > cardWidth) {
        throw Refusal(u"会员编号不能超过%1个字符"_s.arg(cardWidth));
    }
    return trimmed;
}

bool cardExists(db::Transaction &tx, const QString &card)
{
    return tx.scalar(u"SELECT M_ID FROM Member WHERE M_ID = ?"_s, {card}).isValid();
}

// "yyyy-mm-dd" or empty.
QString dateOf(const PacketRow &row, QStringView field, const QString &refusal)
{
    const QString text = row.text(field, 50);
    if (!text.isEmpty() && !QDate::fromString(text, u"yyyy-MM-dd"_s).isValid()) {
        throw Refusal(refusal.arg(text));
    }
    return text;
}

// "mm-dd" of a day that exists in a leap year (02-29 is a birthday), or empty.
QString birthdayOf(const PacketRow &row)
{
    const QString text = row.text(u"M_Birthday", 10);
    if (!text.isEmpty() && !QDate::fromString(u"2000-"_s + text, u"yyyy-MM-dd"_s).isValid()) {
        throw Refusal(u"请输入正确的会员生日！"_s);
    }
    return text;
}

void refuseUnknownType(db::Transaction &tx, const QString &type)
{
    if (type.isEmpty()) {
        throw Refusal(u"会员类型不能为空，请重新输入！"_s);
    }
    if (!tx.scalar(u"SELECT id FROM Member_Type WHERE M_T_Name = ?"_s, {type}).isValid()) {
        throw Refusal(u"会员类型“%1”不存在"_s.arg(type));
    }
}

// The columns the editor and the import change; the balances, the points, the totals, the branch
// that added the member and the password are written apart.
struct EditedColumns
{
    QStringList names;
    QVariantList values;
};

EditedColumns editedColumns(db::Transaction &tx, const PacketRow &row, const QString &plate)
{
    const QString name = row.text(u"M_Name", 200);
    const QString type = row.text(u"M_Type", 100);
    refuseUnknownType(tx, type);
    const qint64 calendar = row.integer(u"BirState");
    if (calendar != 0 && calendar != 1) {
        throw Refusal(u"生日历法不正确：%1"_s.arg(calendar));
    }
    EditedColumns c;
    c.names = {u"M_Name"_s, u"M_NameShort"_s, u"M_Type"_s,     u"M_State"_s, u"Add_RQ"_s,        u"End_Data"_s,
               u"M_Sex"_s,  u"BirState"_s,    u"M_Birthday"_s, u"M_Tel"_s,   u"M_Credentials"_s, u"M_Address"_s,
               u"M_Bz"_s,   u"zdsj"_s,        u"M_U_ID"_s,     u"M_CarNo"_s};
    c.values = {name,
                PYIndexUnit::GetStrPYIndex(name),
                type,
                row.flag(u"M_State") ? 1 : 0,
                dateOf(row, u"Add_RQ", u"加入日期不正确：%1"_s),
                dateOf(row, u"End_Data", u"到期日期不正确：%1"_s),
                row.text(u"M_Sex", 10),
                calendar,
                birthdayOf(row),
                row.text(u"M_Tel", 50),
                row.text(u"M_Credentials", 50),
                row.text(u"M_Address", 250),
                row.text(u"M_Bz", 250),
                row.flag(u"zdsj") ? 1 : 0,
                row.text(u"M_U_ID", 20),
                plate};
    return c;
}

QString placeholders(int n)
{
    return QStringList(n, u"?"_s).join(u", "_s);
}

// The customer the member belongs to: the customer's card becomes this one. A customer that holds
// another card is refused; an empty id leaves the bindings as they are.
void bindCustomer(db::Transaction &tx, const QString &card, const QString &customer)
{
    if (customer.isEmpty()) {
        return;
    }
    const QVariant held = tx.scalar(u"SELECT M_ID FROM CustomerBasic WHERE C_ID = ?"_s, {customer});
    if (!held.isValid()) {
        throw Refusal(u"客户“%1”不存在"_s.arg(customer));
    }
    if (!held.toString().isEmpty() && held.toString() != card) {
        throw Refusal(u"客户“%1”已经绑定了会员卡“%2”"_s.arg(customer, held.toString()));
    }
    tx.exec(u"UPDATE CustomerBasic SET M_ID = ? WHERE C_ID = ?"_s, {card, customer});
    tx.exec(u"UPDATE Member SET C_id = ? WHERE M_ID = ?"_s, {customer, card});
}

// The official-account follower bound to the card: one follower belongs to one member at most,
// and a follower the member no longer names is released.
void bindFollower(db::Transaction &tx, const QString &card, const PacketRow &row)
{
    const QString openId = row.text(u"OpenID", 50);
    const QString nickName = openId.isEmpty() ? QString() : row.text(u"NickName", 50);
    if (!openId.isEmpty()) {
        const QVariant other =
            tx.scalar(u"SELECT M_ID FROM Member WHERE OpenID = ? AND M_ID <> ? LIMIT 1"_s, {openId, card});
        if (other.isValid()) {
            throw Refusal(u"该微信号已经绑定了会员“%1”"_s.arg(other.toString()));
        }
    }
    const QString before = tx.scalar(u"SELECT OpenID FROM Member WHERE M_ID = ?"_s, {card}).toString();
    if (!before.isEmpty() && before != openId) {
        tx.exec(u"UPDATE WeChatUser SET usehyxx = 0, Hyxx_mc = '' WHERE OpenID = ?"_s, {before});
    }
    tx.exec(u"UPDATE Member SET OpenID = ?, NickName = ? WHERE M_ID = ?"_s, {openId, nickName, card});
    if (!openId.isEmpty()) {
        tx.exec(u"UPDATE WeChatUser SET usehyxx = 1, Hyxx_mc = ? WHERE OpenID = ?"_s,
                {row.text(u"M_Name", 200), openId});
    }
}

void insertMember(MethodContext &ctx, db::Transaction &tx, const PacketRow &row, const QString &card,
                  const QString &operatorName, const QString &plate)
{
    if (cardExists(tx, card)) {
        throw Refusal(u"会员编号“%1”已经存在"_s.arg(card));
    }
    const Currency consumed = row.money(u"M_Consume");
    if (consumed < Currency()) {
        throw Refusal(u"累计消费不能小于0"_s);
    }
    EditedColumns c = editedColumns(tx, row, plate);
    const QString branch = row.text(u"Chain_ID", 50);
    c.names << u"M_ID"_s << u"M_Money"_s << u"M_Integral"_s << u"M_Consume"_s << u"M_Pass"_s << u"Chain_ID"_s;
    // The balance and the points start at 0: their records below put them on the card.
    c.values << card << 0 << 0 << posting::bound(consumed) << u""_s << branch;
    tx.exec(u"INSERT INTO Member (%1) VALUES (%2)"_s.arg(c.names.join(u", "_s), placeholders(c.names.size())),
            c.values);
    storeMemberPassword(tx, card, row.text(u"M_Pass", 50), ctx.config().passwordHashIterations);
    posting::postCardOpening(tx,
                             {card, row.money(u"M_Money"), row.money(u"ssje"), row.text(u"fkfs", 50), operatorName,
                              branch, row.text(u"Chain_Name", 200)},
                             ctx.now());
    const qint64 points = row.integer(u"M_Integral");
    if (points < 0) {
        throw Refusal(u"会员积分不能小于0"_s);
    }
    if (points != 0) {
        posting::changeMemberPoints(tx, {card, points, u"添加会员时的积分"_s, operatorName}, ctx.now());
    }
}

// The balance, the points and the consumption total are kept: they move only with their records,
// whatever a stale packet carries. An empty password keeps the stored one.
void updateMember(db::Transaction &tx, const PacketRow &row, const QString &card, const QString &plate,
                  int hashIterations)
{
    if (!cardExists(tx, card)) {
        throw Refusal(u"会员“%1”不存在"_s.arg(card));
    }
    const EditedColumns c = editedColumns(tx, row, plate);
    QStringList sets;
    for (const QString &name : c.names) {
        sets << name + u" = ?"_s;
    }
    tx.exec(u"UPDATE Member SET %1 WHERE M_ID = ?"_s.arg(sets.join(u", "_s)), c.values + QVariantList{card});
    const QString password = row.text(u"M_Pass", 50);
    if (!password.isEmpty()) {
        storeMemberPassword(tx, card, password, hashIterations);
    }
}

int Get_Autohyid(MethodContext &ctx, QString &Result_Str, QString &hy_id)
{
    db::Transaction &tx = ctx.beginRead();
    hy_id = nextFreeNumericCode(tx, u"Member"_s, u"M_ID"_s, autoCardDigits);
    tx.commit();
    return 0;
}

int Update_hyxx(MethodContext &ctx, QString &Result_Str, const DataPacket &hyxx, const DataPacket &Hyxx_Car, qint32 zt)
{
    requireAnyRight(ctx, {addMember, changeMember});
    if (zt != insertMode && zt != changeMode) {
        throw BadParameters(u"zt 应为 0 或 1，收到 %1"_s.arg(zt));
    }
    const PacketRow row = PacketRow::onlyRow(hyxx, u"会员数据包");
    const Right right = zt == insertMode ? addMember : changeMember;
    ctx.requireRight(right.group, right.position);
    const QString card = requiredCard(row.text(u"M_ID", 0, Need::Required));
    const QString operatorName = sessionOperator(ctx, row.text(u"u_name", 50));
    db::Transaction &tx = ctx.beginWrite();
    const QList<Vehicle> vehicles = vehiclesOf(tx, Hyxx_Car, memberVehicles, card);
    // The list and the searches read the first plate from the member's row.
    const QString plate = vehicles.isEmpty() ? QString() : vehicles.first().plate;
    if (zt == insertMode) {
        insertMember(ctx, tx, row, card, operatorName, plate);
    } else {
        updateMember(tx, row, card, plate, ctx.config().passwordHashIterations);
    }
    replaceVehicles(tx, memberVehicles, card, vehicles);
    bindCustomer(tx, card, row.text(u"C_id", 50));
    bindFollower(tx, card, row);
    tx.commit();
    return 0;
}

// The card numbers of a list packet: the column M_ID, else its first column.
QStringList cardsOf(const DataPacket &list)
{
    QStringList cards;
    if (list.fields().isEmpty()) {
        return cards;
    }
    const int column = std::max(list.fieldIndex(u"M_ID"), 0);
    for (int r = 0; r < list.rowCount(); ++r) {
        cards << requiredCard(list.text(r, column));
    }
    cards.removeDuplicates();
    return cards;
}

// Why the member cannot go, or empty: money on the card, uses left of a package, a bill not paid
// in full, or consumption lines parked for later.
QString deleteHindrance(db::Transaction &tx, const QString &card)
{
    const QVariant balance = tx.scalar(u"SELECT M_Money FROM Member WHERE M_ID = ?"_s, {card});
    if (!balance.isValid()) {
        throw Refusal(u"会员“%1”不存在"_s.arg(card));
    }
    if (!posting::storedMoney(balance).isZero()) {
        return u"卡内还有余额"_s;
    }
    if (tx.scalar(u"SELECT 1 FROM Member_Package WHERE Member_ID = ? AND Package_SYCS > 0 LIMIT 1"_s, {card})
            .isValid()) {
        return u"还有未用完的套餐"_s;
    }
    if (tx.scalar(u"SELECT 1 FROM Member_Account WHERE Member_ID = ? AND Consumption_ZT <> 0 "
                  "AND YS - SS - YH > 0.00005 LIMIT 1"_s,
                  {card})
            .isValid()) {
        return u"还有欠款"_s;
    }
    if (tx.scalar(u"SELECT 1 FROM TempSave_Consumption WHERE Member_ID = ? LIMIT 1"_s, {card}).isValid()) {
        return u"还有挂单的消费项目"_s;
    }
    return {};
}

// All or nothing: one member that cannot go refuses the whole list, naming each with its reason.
// The history stays; the vehicles that belong to no customer go with the member.
void deleteMembers(MethodContext &ctx, const QStringList &cards)
{
    ctx.requireRight(deleteMember.group, deleteMember.position);
    db::Transaction &tx = ctx.beginWrite();
    QStringList refused;
    for (const QString &card : cards) {
        const QString why = deleteHindrance(tx, card);
        if (!why.isEmpty()) {
            refused << u"%1（%2）"_s.arg(card, why);
        }
    }
    if (!refused.isEmpty()) {
        throw Refusal(u"以下会员不能删除：%1"_s.arg(refused.join(u"，"_s)));
    }
    for (const QString &card : cards) {
        const QString openId = tx.scalar(u"SELECT OpenID FROM Member WHERE M_ID = ?"_s, {card}).toString();
        if (!openId.isEmpty()) {
            tx.exec(u"UPDATE WeChatUser SET usehyxx = 0, Hyxx_mc = '' WHERE OpenID = ?"_s, {openId});
        }
        tx.exec(u"DELETE FROM C_CarBasic WHERE M_ID = ? AND C_ID = ''"_s, {card});
        tx.exec(u"UPDATE C_CarBasic SET M_ID = '' WHERE M_ID = ?"_s, {card});
        tx.exec(u"UPDATE CustomerBasic SET M_ID = '' WHERE M_ID = ?"_s, {card});
        tx.exec(u"DELETE FROM MemberSecret WHERE M_ID = ?"_s, {card});
        tx.exec(u"DELETE FROM Member WHERE M_ID = ?"_s, {card});
    }
    tx.commit();
}

int Delete_hyxx(MethodContext &ctx, QString &Result_Str, const QString &hy_id)
{
    ctx.requireRight(deleteMember.group, deleteMember.position);
    deleteMembers(ctx, {requiredCard(hy_id)});
    return 0;
}

int Delete_Hyxx_Pl(MethodContext &ctx, QString &Result_Str, const DataPacket &C_id_List)
{
    ctx.requireRight(deleteMember.group, deleteMember.position);
    const QStringList cards = cardsOf(C_id_List);
    if (!cards.isEmpty()) {
        deleteMembers(ctx, cards);
    }
    return 0;
}

int Update_Hyhk(MethodContext &ctx, QString &Result_Str, const QString &x_hykh, const QString &j_hykh,
                const QString &u_name, const QString &bz)
{
    ctx.requireRight(changeCard.group, changeCard.position);
    const QString newCard = x_hykh.trimmed();
    if (newCard.isEmpty()) {
        throw Refusal(u"更换的新卡号不能为空！"_s);
    }
    requiredCard(newCard);
    const QString oldCard = requiredCard(j_hykh);
    const QString operatorName = sessionOperator(ctx, u_name.trimmed());
    db::Transaction &tx = ctx.beginWrite();
    if (!cardExists(tx, oldCard)) {
        throw Refusal(u"会员“%1”不存在"_s.arg(oldCard));
    }
    if (newCard == oldCard) {
        throw Refusal(u"新卡号与原卡号相同"_s);
    }
    if (cardExists(tx, newCard)) {
        throw Refusal(u"会员卡号“%1”已经存在"_s.arg(newCard));
    }
    renameMemberEverywhere(tx, oldCard, newCard);
    QString content = u"会员换卡：%1 → %2"_s.arg(oldCard, newCard);
    if (!bz.trimmed().isEmpty()) {
        content += u"；备注："_s + bz.trimmed();
    }
    tx.exec(u"INSERT INTO UseLog (U_Name, Date_Time, Content) VALUES (?, ?, ?)"_s,
            {operatorName, posting::storedDateTime(ctx.now()), content});
    tx.commit();
    return 0;
}

} // namespace

void addMemberMethods(MethodTable &table)
{
    table.add("Get_Autohyid", Get_Autohyid);
    table.add("Update_hyxx", Update_hyxx);
    table.add("Delete_hyxx", Delete_hyxx);
    table.add("Delete_Hyxx_Pl", Delete_Hyxx_Pl);
    table.add("Update_Hyhk", Update_Hyhk);
}

} // namespace methods
