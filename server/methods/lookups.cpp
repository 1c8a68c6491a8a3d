// Lookups for the client's shared routines: the units of measure (Get_dwxx), the last price of a
// part charged to a customer or member (Get_Zjsj), and new categories of the three category trees
// (Add_TreeNode), whose key and eight-digit code come from the insert itself so that two clients
// adding at once can never be handed the same code.
#include "db/query_packet.h"
#include "db/transaction.h"
#include "member_password.h"
#include "method_table.h"
#include "rightful_write.h"

#include <QSqlQuery>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

int Get_dwxx(MethodContext &ctx, QString &Result_Str, VariantValue &v1, qint32 zt)
{
    Result_Str.clear();
    db::Transaction &tx = ctx.beginRead();
    QSqlQuery q = tx.exec(u"SELECT P_Unit FROM P_Unit ORDER BY P_Unit"_s);
    DataPacket units = db::packetFromQuery(q, tx, u"P_Unit"_s);
    tx.commit();
    v1 = std::move(units);
    return 0;
}

// Ledger kinds whose lines charge a part to a counterparty: sale, repair sale, car-care sale.
constexpr auto chargedKinds = "4, 6, 46";
constexpr int customersOnly = 0;

// The price charged on the newest such line of part P_id for counterparty C_id: its unit price
// times its rate, to four decimals; 0 when there is none. C_id is a customer id or a member's card
// number alike: zt 1, which every screen sends, and any value other than 0 look at the lines of
// both, so one call answers for either kind of counterparty; zt 0 looks at customers' lines only.
int Get_Zjsj(MethodContext &ctx, QString &Result_Str, Currency &zjsj, const QString &P_id, const QString &C_id,
             qint32 zt)
{
    Result_Str.clear();
    zjsj = Currency();
    if (P_id.isEmpty() || C_id.isEmpty()) {
        return 0;
    }
    QString sql = u"SELECT dj, dzl FROM StockChange WHERE P_ID = ? AND DW_ID = ? AND wx_zt = 0 AND zt IN (%1)"_s.arg(
        QLatin1String(chargedKinds));
    QVariantList binds{P_id, C_id};
    if (zt == customersOnly) {
        sql += u" AND KhHyZt = 0"_s;
    }
    sql += u" ORDER BY Date_Time DESC, Auto_ID DESC LIMIT 1"_s;
    db::Transaction &tx = ctx.beginRead();
    QSqlQuery q = tx.exec(sql, binds);
    if (q.next()) {
        const std::optional<Currency> price = Currency::parse(q.value(0).toString());
        if (!price) {
            throw Refusal(u"最近售价无法读取：%1"_s.arg(q.value(0).toString()));
        }
        zjsj = price->multipliedBy(q.value(1).toDouble());
    }
    tx.commit();
    return 0;
}

// The three trees, in the spelling of the schema, and the rights of the screens that add to them:
// the part categories from the parts screen and the part editor, which add or change parts; the
// customer and supplier categories from the customer and supplier settings.
struct TreeTable
{
    QString name;
    std::vector<Right> rights; // any one of them allows the add
};

std::optional<TreeTable> treeTable(const QString &name)
{
    const TreeTable tables[] = {
        {u"Part_Class"_s, {{1, 2}, {1, 3}}},
        {u"Customer_Type"_s, {{1, 13}}},
        {u"Provide_Type"_s, {{1, 12}}},
    };
    for (const TreeTable &table : tables) {
        if (name.compare(table.name, Qt::CaseInsensitive) == 0) {
            return table;
        }
    }
    return std::nullopt;
}

constexpr int nameWidth = 50;
constexpr qint64 largestCode = 99999999; // codes are eight digits

int Add_TreeNode(MethodContext &ctx, QString &Result_Str, const QString &TableName, const QString &FatherNum,
                 const QString &NoteName, qint32 &Auto_ID, QString &Child_Num)
{
    Result_Str.clear();
    Auto_ID = 0;
    Child_Num.clear();
    const std::optional<TreeTable> tree = treeTable(TableName.trimmed());
    if (!tree) {
        throw Refusal(u"没有这个类别表：%1"_s.arg(TableName));
    }
    requireAnyRight(ctx, tree->rights);
    const QString *table = &tree->name;
    const QString father = FatherNum.trimmed();
    const QString name = NoteName.trimmed();
    if (name.isEmpty()) {
        throw Refusal(u"类别名称不能为空"_s);
    }
    if (name.size() > nameWidth) {
        throw Refusal(u"类别名称不能超过%1个字"_s.arg(nameWidth));
    }
    db::Transaction &tx = ctx.beginWrite();
    if (!tx.scalar(u"SELECT ID FROM %1 WHERE Child_Num = ?"_s.arg(*table), {father}).isValid()) {
        throw Refusal(u"上级类别不存在：%1"_s.arg(father));
    }
    // The code is the new row's own id, known only once the row exists.
    const QVariant id = tx.scalar(
        u"INSERT INTO %1 (Father_Num, Child_Num, NoteName, Folder, FileType) VALUES (?, '', ?, 0, 0) RETURNING ID"_s
            .arg(*table),
        {father, name});
    const qint64 newId = id.toLongLong();
    if (!id.isValid() || newId <= 0 || newId > largestCode) {
        throw Refusal(u"类别编号已用完"_s);
    }
    const QString code = u"%1"_s.arg(newId, 8, 10, QChar(u'0'));
    tx.exec(u"UPDATE %1 SET Child_Num = ? WHERE ID = ?"_s.arg(*table), {code, newId});
    tx.commit();
    Auto_ID = qint32(newId);
    Child_Num = code;
    return 0;
}

} // namespace

void addLookupMethods(MethodTable &table)
{
    table.add("Get_dwxx", Get_dwxx);
    table.add("Get_Zjsj", Get_Zjsj);
    table.add("Add_TreeNode", Add_TreeNode);
    addMemberPasswordMethods(table);
}

} // namespace methods
