// Packages: their definitions with the lines, and the sale and refund of packages to members.
#include "db/transaction.h"
#include "errors.h"
#include "member_money_packets.h"
#include "method_table.h"
#include "posting/member_packages.h"
#include "posting/stored_values.h"
#include "settled_bill.h"

#include <PYIndexUnit.h>

using namespace Qt::Literals::StringLiterals;
using posting::Need;
using posting::PacketRow;

namespace methods {

namespace {

// Keeps package definitions and passes their sale and refund to the posting layer. A definition is
// a head row in Package, with a readable summary of its contents, plus one Package_mx row per
// line. Sale and refund share packagePaymentOf for the header, then follow one order inside the
// transaction: read the commissions, post, and insert the commissions under the number the posting
// returned. Each writing method commits last, so a throw before that leaves commit unreached.
constexpr Right packageRight{9, 12};
constexpr Right debtRight{9, 4};
constexpr Right discountRight{9, 5};
// The two accepted values of the packet's zt field: an insert needs a code that is still free, a
// change needs one that exists.
constexpr int insertMode = 0;
constexpr int changeMode = 1;

// Returns one entry per packet row, in packet order and with none skipped. Update_Package relies
// on this when it pairs lines.at(r) with row r of the same packet.
QList<posting::PackageLine> packageLinesOf(const DataPacket &packet)
{
    QList<posting::PackageLine> lines;
    for (int r = 0; r < packet.rowCount(); ++r) {
        const PacketRow row(packet, r);
        lines << posting::PackageLine{row.text(u"S_ID", 50, Need::Required),
                                      row.integer(u"Package_LX"),
                                      row.integer(u"Package_CS"),
                                      row.money(u"Package_DJ"),
                                      row.integer(u"Package_ZQ"),
                                      row.text(u"BZ", 100)};
    }
    return lines;
}

// What the list shows of a package: each line's name and count.
QString contentsText(db::Transaction &tx, const QList<posting::PackageLine> &lines)
{
    QStringList parts;
    for (const posting::PackageLine &line : lines) {
        // Kind 0 is looked up among the repairs, every other kind among the parts. The name comes
        // from these tables, not from the packet's S_Name.
        const QString sql = line.kind == 0 ? u"SELECT r_name FROM RepairBasic WHERE r_id = ?"_s
                                           : u"SELECT p_name FROM PartBasic WHERE p_id = ?"_s;
        // Two lines with counts 3 and 1 give "A×3;B×1" once joined.
        parts << u"%1×%2"_s.arg(tx.scalar(sql, {line.item}).toString()).arg(line.count);
    }
    return parts.join(u";"_s);
}

// v0 holds the single head row and v1 the lines. The head is checked before the write begins; the
// lines and the existence of the code are checked inside the transaction, before the first
// statement that changes a table.
int Update_Package(MethodContext &ctx, QString &Result_Str, const DataPacket &v0, const DataPacket &v1)
{
    ctx.requireRight(packageRight.group, packageRight.position);
    const PacketRow row = PacketRow::onlyRow(v0, u"套餐数据包");
    const qint64 zt = row.integer(u"zt");
    if (zt != insertMode && zt != changeMode) {
        throw BadParameters(u"zt 应为 0 或 1，收到 %1"_s.arg(zt));
    }
    const QString operatorName = sessionOperator(ctx, row.text(u"U_Name", 20));
    const QString code = row.text(u"Package_ID", 20);
    const QString name = row.text(u"Package_Name", 50);
    if (code.isEmpty()) {
        throw Refusal(u"套餐编号不能为空！"_s);
    }
    if (name.isEmpty()) {
        throw Refusal(u"套餐名称不能为空！"_s);
    }
    const qint64 days = row.integer(u"Package_QX");
    const Currency value = row.money(u"Package_Value");
    const Currency price = row.money(u"Package_Price");
    // Only negative values are refused: a price, a value or a term of 0 passes.
    if (days < 0 || value < Currency() || price < Currency()) {
        throw Refusal(u"套餐价值、售价和有效期限不能为负数"_s);
    }
    db::Transaction &tx = ctx.beginWrite();
    const QList<posting::PackageLine> lines = packageLinesOf(v1);
    posting::refuseUnsoundPackageLines(tx, lines);
    // scalar gives an invalid QVariant when no row matches, so validity serves as the existence
    // test.
    const bool exists = tx.scalar(u"SELECT Package_id FROM Package WHERE Package_id = ?"_s, {code}).isValid();
    if (zt == insertMode && exists) {
        throw Refusal(u"套餐编号“%1”已经存在"_s.arg(code));
    }
    if (zt == changeMode && !exists) {
        throw Refusal(u"套餐“%1”不存在"_s.arg(code));
    }
    // One list serves both statements below. The code stands last because it is the final column
    // of the INSERT and the WHERE value of the UPDATE; a new column needs the same place, ahead of
    // the code, in both texts and in this list.
    const QVariantList values{name,
                              PYIndexUnit::GetStrPYIndex(name),
                              posting::bound(value),
                              posting::bound(price),
                              row.flag(u"Package_zt") ? 1 : 0,
                              contentsText(tx, lines),
                              row.text(u"Package_bz", 200),
                              days,
                              operatorName,
                              code};
    if (zt == insertMode) {
        tx.exec(u"INSERT INTO Package (Package_Name, Package_Name_Code, Package_Value, Package_Price, Package_zt, "
                "Package_mx, Package_bz, Package_QX, U_Name, Package_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                values);
    } else {
        tx.exec(u"UPDATE Package SET Package_Name = ?, Package_Name_Code = ?, Package_Value = ?, Package_Price = ?, "
                "Package_zt = ?, Package_mx = ?, Package_bz = ?, Package_QX = ?, U_Name = ? WHERE Package_id = ?"_s,
                values);
        // The loop below inserts the full set of lines again, so the stored ones go first. Without
        // this, resaving a package of 3 lines would leave 6.
        tx.exec(u"DELETE FROM Package_mx WHERE Package_id = ?"_s, {code});
    }
    // Walks the packet a second time beside the parsed lines, because S_Name and S_Price are
    // stored here but not kept by packageLinesOf.
    for (int r = 0; r < v1.rowCount(); ++r) {
        const PacketRow line(v1, r);
        const posting::PackageLine &l = lines.at(r);
        tx.exec(u"INSERT INTO Package_mx (Package_id, s_id, Package_cs, Package_dj, Package_zq, bz, Package_lx, "
                "S_Name, S_Price) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {code, l.item, l.count, line.number(u"Package_DJ"), l.cycle, l.remark, l.kind,
                 line.text(u"S_Name", 100), line.number(u"S_Price")});
    }
    tx.commit();
    return 0;
}

// Balances already sold keep their lines; the definition and its lines go, with a log line.
int Delete_Package(MethodContext &ctx, QString &Result_Str, const QString &Package_id)
{
    ctx.requireRight(packageRight.group, packageRight.position);
    // This call carries no packet with a U_Name, so an empty name is passed.
    const QString operatorName = sessionOperator(ctx, {});
    const QString code = Package_id.trimmed();
    db::Transaction &tx = ctx.beginWrite();
    // Read before the deletes: it proves that the package exists, and the log entry needs the name
    // once the row is gone.
    const QVariant name = tx.scalar(u"SELECT Package_Name FROM Package WHERE Package_id = ?"_s, {code});
    if (!name.isValid()) {
        throw Refusal(u"套餐“%1”不存在"_s.arg(code));
    }
    tx.exec(u"DELETE FROM Package_mx WHERE Package_id = ?"_s, {code});
    tx.exec(u"DELETE FROM Package WHERE Package_id = ?"_s, {code});
    // Shares the transaction with the deletes, so the log entry and the removal are committed
    // together or not at all.
    tx.exec(u"INSERT INTO UseLog (U_Name, Date_Time, Content) VALUES (?, ?, ?)"_s,
            {operatorName, posting::storedDateTime(ctx.now()), u"删除套餐：%1;%2"_s.arg(code, name.toString())});
    tx.commit();
    return 0;
}

// The header both package windows send.
posting::MemberPayment packagePaymentOf(MethodContext &ctx, const PacketRow &row)
{
    posting::MemberPayment p;
    p.card = row.text(u"Member_ID", 50, Need::Required);
    p.due = row.money(u"ys");
    p.paid = row.money(u"ss");
    p.discount = row.money(u"yh");
    p.split = splitOf(row, {u"ssxj", u"CZK", u"XYK", u"DJQ"});
    p.account = row.text(u"Fkfs", 50);
    p.remark = row.text(u"bz", 0);
    p.content = row.text(u"NR", 0);
    p.operatorName = sessionOperator(ctx, row.text(u"U_Name", 50));
    p.branchId = row.text(u"Chain_ID", 50);
    p.branchName = row.text(u"Chain_Name", 100);
    // Checked here so that sale and refund both ask for the discount right, and only when the
    // discount is above 0.
    if (p.discount > Currency()) {
        ctx.requireRight(discountRight.group, discountRight.position);
    }
    return p;
}

int Update_Member_Package_Money(MethodContext &ctx, QString &Result_Str, const DataPacket &v0, const DataPacket &v1,
                                const DataPacket &v3)
{
    // v0 is the header, v1 the commissions and v3 the package lines. All right checks made here
    // come before the write begins.
    requireMemberMoneyRight(ctx);
    const PacketRow row = PacketRow::onlyRow(v0, u"套餐交费数据包");
    posting::PackageSale sale;
    sale.payment = packagePaymentOf(ctx, row);
    // What neither payment nor discount covers stays owed, and that takes a further right. With
    // 100 due, 80 paid and a discount of 10, 90 < 100 asks for it; a discount of 20 covers the sum
    // and does not.
    if (sale.payment.paid + sale.payment.discount < sale.payment.due) {
        ctx.requireRight(debtRight.group, debtRight.position);
    }
    sale.packageId = row.text(u"Package_id", 20);
    sale.price = row.money(u"Package_Sj");
    sale.lines = packageLinesOf(v3);
    db::Transaction &tx = ctx.beginWrite();
    // Needs the transaction, so it cannot move up to the other packet reads, but it still runs
    // before anything is posted.
    const QList<posting::Commission> commissions = commissionsOf(tx, v1);
    const QString number = posting::postPackageSale(tx, sale, ctx.now());
    // Follows the posting because it needs the number returned there. It is given the package
    // price from Package_Sj, not the amount due.
    posting::insertCommissions(tx, commissions, sale.payment, number, u"套餐交费"_s, sale.price, ctx.now());
    tx.commit();
    return 0;
}

int Update_Member_Package_Money_TF(MethodContext &ctx, QString &Result_Str, const DataPacket &v0, const DataPacket &v1,
                                   const DataPacket &v2)
{
    requireMemberMoneyRight(ctx);
    const PacketRow row = PacketRow::onlyRow(v0, u"套餐退费数据包");
    posting::PackageRefund refund;
    refund.payment = packagePaymentOf(ctx, row);
    for (int r = 0; r < v1.rowCount(); ++r) {
        const PacketRow line(v1, r);
        // Unticked rows are skipped before their other fields are read, so ID is required only of
        // ticked ones. With no row ticked, the posting receives an empty list.
        if (line.flag(u"xzzt")) {
            refund.lines << posting::PackageRefundLine{line.integer(u"ID", Need::Required),
                                                       line.integer(u"Package_TFCS")};
        }
    }
    db::Transaction &tx = ctx.beginWrite();
    const QList<posting::Commission> commissions = commissionsOf(tx, v2);
    const QString number = posting::postPackageRefund(tx, refund, ctx.now());
    // A refund has no package price of its own, so the amount due from the header takes that
    // place.
    posting::insertCommissions(tx, commissions, refund.payment, number, u"套餐退费"_s, refund.payment.due, ctx.now());
    tx.commit();
    return 0;
}

} // namespace

// Makes the file's handlers callable under these strings; renaming a function leaves callers
// unaffected as long as its string stays.
void addPackageMethods(MethodTable &table)
{
    table.add("Update_Package", Update_Package);
    table.add("Delete_Package", Delete_Package);
    table.add("Update_Member_Package_Money", Update_Member_Package_Money);
    table.add("Update_Member_Package_Money_TF", Update_Member_Package_Money_TF);
}

} // namespace methods
