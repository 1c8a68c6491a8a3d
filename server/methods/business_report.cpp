// The business report's daily and monthly figures, the money items of one day or month, and the
// shift figures of one operator (business_figures.h computes them). The warehouse list arrives as
// quoted SQL text; it is parsed into bound values and never spliced into a statement.
#include "business_figures.h"
#include "errors.h"
#include "method_table.h"
#include "settled_bill.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

constexpr Right viewBusinessReport{7, 6};

void requireZeroMode(qint32 zt)
{
    if (zt != 0) {
        throw BadParameters(u"zt: only 0 is known, not %1"_s.arg(zt));
    }
}

QDate dayOf(const QString &text)
{
    const QDate d = QDate::fromString(text.trimmed(), u"yyyy-MM-dd"_s);
    if (!d.isValid()) {
        throw Refusal(u"日期[%1]格式不正确，应为yyyy-mm-dd！"_s.arg(text.left(30)));
    }
    return d;
}

QDate monthOf(const QString &text)
{
    const QDate d = QDate::fromString(text.trimmed() + u"-01"_s, u"yyyy-MM-dd"_s);
    if (!d.isValid()) {
        throw Refusal(u"月份[%1]格式不正确，应为yyyy-mm！"_s.arg(text.left(30)));
    }
    return d;
}

QDateTime minuteOf(const QString &text)
{
    const QDateTime t = QDateTime::fromString(text.trimmed(), u"yyyy-MM-dd HH:mm"_s);
    if (!t.isValid()) {
        throw Refusal(u"时间[%1]格式不正确，应为yyyy-mm-dd hh:mm！"_s.arg(text.left(30)));
    }
    return t;
}

business::Scope reportScope(const QString &ckmc, const QString &Chain_ID)
{
    business::Scope s;
    s.warehouses = business::warehouseList(ckmc);
    s.branchId = Chain_ID.trimmed();
    return s;
}

void setDays(business::Scope &s, const QDate &first, const QDate &last)
{
    s.from = first.toString(u"yyyy-MM-dd"_s);
    s.until = last.addDays(1).toString(u"yyyy-MM-dd"_s);
    s.grouping = business::Grouping::Day;
}

void setMonths(business::Scope &s, const QDate &first, const QDate &last)
{
    s.from = first.toString(u"yyyy-MM"_s);
    s.until = last.addMonths(1).toString(u"yyyy-MM"_s);
    s.grouping = business::Grouping::Month;
}

int Select_yybb(MethodContext &ctx, QString &Result_Str, const QString &rq1, const QString &rq2, const QString &ckmc,
                const QString &Chain_ID, qint32 zt, VariantValue &v0)
{
    requireZeroMode(zt);
    ctx.requireRight(viewBusinessReport.group, viewBusinessReport.position);
    business::Scope s = reportScope(ckmc, Chain_ID);
    setDays(s, dayOf(rq1), dayOf(rq2));
    db::Transaction &tx = ctx.beginRead();
    v0 = business::figures(tx, s);
    tx.commit();
    return 0;
}

int Select_yybb_My(MethodContext &ctx, QString &Result_Str, const QString &rq1, const QString &rq2, const QString &ckmc,
                   const QString &Chain_ID, qint32 zt, VariantValue &v0)
{
    requireZeroMode(zt);
    ctx.requireRight(viewBusinessReport.group, viewBusinessReport.position);
    business::Scope s = reportScope(ckmc, Chain_ID);
    setMonths(s, monthOf(rq1), monthOf(rq2));
    db::Transaction &tx = ctx.beginRead();
    v0 = business::figures(tx, s);
    tx.commit();
    return 0;
}

// rq1 is a row of either report: a day "yyyy-mm-dd" or a month "yyyy-mm".
int Select_yybb_Mx(MethodContext &ctx, QString &Result_Str, const QString &rq1, const QString &ckmc,
                   const QString &Chain_ID, qint32 zt, VariantValue &v0)
{
    requireZeroMode(zt);
    ctx.requireRight(viewBusinessReport.group, viewBusinessReport.position);
    business::Scope s = reportScope(ckmc, Chain_ID);
    if (rq1.trimmed().size() == 7) {
        const QDate month = monthOf(rq1);
        setMonths(s, month, month);
    } else {
        const QDate day = dayOf(rq1);
        setDays(s, day, day);
    }
    db::Transaction &tx = ctx.beginRead();
    v0 = business::accountMovements(tx, s);
    tx.commit();
    return 0;
}

// The shift counts what was entered from rq1 to rq2, both minutes included. Only the admin may
// ask for every operator or for another one; anyone else gets their own figures.
int Select_yybb_Jb(MethodContext &ctx, QString &Result_Str, const QString &rq1, const QString &rq2,
                   const QString &u_name, qint32 zt, VariantValue &v0)
{
    requireZeroMode(zt);
    const ClientSession &session = ctx.requireSession();
    const QString asked = u_name.trimmed();
    if (session.uName != u"admin"_s && asked != session.uName) {
        throw Refusal(u"只能查询本人的当班营业数据！"_s);
    }
    business::Scope s;
    s.byEntryTime = true;
    s.grouping = business::Grouping::Whole;
    s.operatorName = asked;
    s.from = minuteOf(rq1).toString(u"yyyy-MM-dd HH:mm"_s);
    s.until = minuteOf(rq2).addSecs(60).toString(u"yyyy-MM-dd HH:mm"_s);
    db::Transaction &tx = ctx.beginRead();
    v0 = business::figures(tx, s);
    tx.commit();
    return 0;
}

} // namespace

void addBusinessReportMethods(MethodTable &table)
{
    table.add("Select_yybb", Select_yybb);
    table.add("Select_yybb_My", Select_yybb_My);
    table.add("Select_yybb_Mx", Select_yybb_Mx);
    table.add("Select_yybb_Jb", Select_yybb_Jb);
}

} // namespace methods
