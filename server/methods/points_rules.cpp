// The points rules that are not one-row settings, under the points-scheme right: a part category's
// yuan per point, set on the category alone or on its direct sub-categories as well, and a part's
// special points per piece.
#include "db/transaction.h"
#include "errors.h"
#include "method_table.h"
#include "posting/stored_values.h"
#include "settled_bill.h"

#include <QSqlQuery>
#include <currency.h>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

constexpr Right pointsScheme{8, 2};

int Update_PartClass_Jf(MethodContext &ctx, QString &Result_Str, qint32 id, Currency jf, bool children)
{
    if (jf < Currency()) {
        throw Refusal(u"积分金额不能小于0"_s);
    }
    ctx.requireRight(pointsScheme.group, pointsScheme.position);
    db::Transaction &tx = ctx.beginWrite();
    const QVariant code = tx.scalar(u"SELECT Child_Num FROM Part_Class WHERE ID = ?"_s, {id});
    if (!code.isValid()) {
        throw Refusal(u"商品类型不存在：%1"_s.arg(id));
    }
    const QVariant rate = posting::bound(jf);
    tx.exec(u"UPDATE Part_Class SET jf = ? WHERE ID = ?"_s, {rate, id});
    if (children) {
        tx.exec(u"UPDATE Part_Class SET jf = ? WHERE Father_Num = ?"_s, {rate, code});
    }
    tx.commit();
    return 0;
}

// A part earning points per piece (p_jf_zt) instead of by amount; switched off, its points are 0.
int Update_Part_Jf(MethodContext &ctx, QString &Result_Str, const QString &P_ID, bool p_jf_zt, qint32 p_jf)
{
    if (p_jf < 0) {
        throw Refusal(u"积分不能小于0"_s);
    }
    ctx.requireRight(pointsScheme.group, pointsScheme.position);
    db::Transaction &tx = ctx.beginWrite();
    const QSqlQuery q = tx.exec(u"UPDATE PartBasic SET P_jf_zt = ?, P_jf = ? WHERE P_ID = ?"_s,
                                {p_jf_zt ? 1 : 0, p_jf_zt ? p_jf : 0, P_ID});
    if (q.numRowsAffected() != 1) {
        throw Refusal(u"商品不存在：%1"_s.arg(P_ID));
    }
    tx.commit();
    return 0;
}

} // namespace

void addPointsRuleMethods(MethodTable &table)
{
    table.add("Update_PartClass_Jf", Update_PartClass_Jf);
    table.add("Update_Part_Jf", Update_Part_Jf);
}

} // namespace methods
