// Parts a customer brought back and the shop sent to the factory for repair (table fcwx): a
// return is registered in state "正在维修" by the operator of the session, and later changed and
// marked repaired. Both writes need sales right 8 ("配件返厂维修"); every value is a bound
// parameter and checked, so that a row the records list cannot show (an unknown part, a date that
// is not one) is never stored.
#include "db/transaction.h"
#include "errors.h"
#include "method_table.h"
#include "rightful_write.h"

#include <QDate>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

constexpr Right factoryRepairsRight{3, 8};
const QString atFactory = u"正在维修"_s;
const QString repaired = u"维修完成"_s;

struct Width
{
    const char16_t *caption;
    int max;
};

void requireWidth(const QString &value, const Width &w)
{
    if (value.size() > w.max) {
        throw Refusal(u"%1不能超过%2个字符！"_s.arg(QString::fromUtf16(w.caption)).arg(w.max));
    }
}

// The return date as stored, "yyyy-mm-dd"; the records are found by it as text.
void requireDay(const QString &day)
{
    if (day.size() != 10 || !QDate::fromString(day, u"yyyy-MM-dd"_s).isValid()) {
        throw Refusal(u"返厂日期[%1]不正确！"_s.arg(day.left(20)));
    }
}

void requireDays(qint32 days)
{
    if (days < 0) {
        throw Refusal(u"维修时间不能为负数！"_s);
    }
}

int Save_Fcwx(MethodContext &ctx, QString &Result_Str, const QString &DW_Name, const QString &Linkman,
              const QString &Tel, const QString &P_ID, const QString &Date_Time, qint32 WX_Date, const QString &WX_BZ)
{
    db::Transaction &tx = beginWriteUnder(ctx, {factoryRepairsRight});
    if (DW_Name.trimmed().isEmpty()) {
        throw Refusal(u"客户名称不能为空！"_s);
    }
    requireWidth(DW_Name, {u"客户名称", 200});
    requireWidth(Linkman, {u"联系人", 50});
    requireWidth(Tel, {u"联系电话", 50});
    if (P_ID.isEmpty()) {
        throw Refusal(u"配件不能为空！"_s);
    }
    if (tx.scalar(u"SELECT COUNT(*) FROM PartBasic WHERE P_ID = ?"_s, {P_ID}).toInt() == 0) {
        throw Refusal(u"配件[%1]不存在！"_s.arg(P_ID.left(50)));
    }
    requireDay(Date_Time);
    requireDays(WX_Date);
    tx.exec(u"INSERT INTO fcwx (DW_Name, Linkman, Tel, P_ID, Date_Time, WX_Date, WX_BZ, WX_ZT, U_Name) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {DW_Name, Linkman, Tel, P_ID, Date_Time, WX_Date, WX_BZ, atFactory, ctx.requireSession().uName});
    tx.commit();
    return 0;
}

// Changes the date, the repair time, the note and the state of return `id`; the customer and the
// part stay as registered.
int Update_Fcwx(MethodContext &ctx, QString &Result_Str, qint32 id, const QString &Date_Time, qint32 WX_Date,
                const QString &WX_BZ, const QString &WX_ZT)
{
    db::Transaction &tx = beginWriteUnder(ctx, {factoryRepairsRight});
    if (tx.scalar(u"SELECT COUNT(*) FROM fcwx WHERE id = ?"_s, {id}).toInt() == 0) {
        throw Refusal(u"返厂记录[%1]不存在！"_s.arg(id));
    }
    requireDay(Date_Time);
    requireDays(WX_Date);
    if (WX_ZT != atFactory && WX_ZT != repaired) {
        throw Refusal(u"维修状态[%1]不正确！"_s.arg(WX_ZT.left(20)));
    }
    tx.exec(u"UPDATE fcwx SET Date_Time = ?, WX_Date = ?, WX_BZ = ?, WX_ZT = ? WHERE id = ?"_s,
            {Date_Time, WX_Date, WX_BZ, WX_ZT, id});
    tx.commit();
    return 0;
}

} // namespace

void addFactoryRepairMethods(MethodTable &table)
{
    table.add("Save_Fcwx", Save_Fcwx);
    table.add("Update_Fcwx", Update_Fcwx);
}

} // namespace methods
