// The car-care performance of staff members over a span of days, one row per name asked for:
//   fwcs   times served: Σ sl of the service lines (kinds 1 and 3 of Member_Consumption) whose
//          staff list tcyg ("name;name;") holds the name as a whole entry;
//   fwje   the amount of those lines, Σ dj × sl;
//   cpze   the amount of the product lines (kind 2) that credit the name in the same way;
//   tcze   the money paid for packages (payment records of package sales, less refunds) whose
//          commission rows (ygtcjl.djid) credit the name;
//   hykze  the money paid onto stored-value cards (top-ups, less refunds) credited in the same way.
// A line or payment that credits several staff counts in full for each of them.
#include "db/transaction.h"
#include "errors.h"
#include "method_table.h"
#include "posting/member_payment.h"
#include "posting/stored_values.h"
#include "settled_bill.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <cmath>
#include <data_packet.h>

using namespace Qt::Literals::StringLiterals;

namespace methods {

namespace {

// The car-care hub's "员工业绩统计" (group 9, position 16).
constexpr Right performanceRight{9, 16};
constexpr int nameWidth = 50;

struct Performance
{
    double served = 0;
    Currency serviceAmount;
    Currency productAmount;
    Currency packageAmount;
    Currency cardAmount;
};

QDate dayOf(const QString &text, const QString &what)
{
    const QDate d = QDate::fromString(text.trimmed(), u"yyyy-MM-dd"_s);
    if (!d.isValid()) {
        throw Refusal(u"%1[%2]格式不正确，应为yyyy-mm-dd！"_s.arg(what, text.left(30)));
    }
    return d;
}

// The names of the CR LF separated list, trimmed, each once, in the order given.
QStringList namesOf(const QString &list)
{
    QStringList names;
    for (const QString &part : list.split(u'\n')) {
        const QString name = part.trimmed();
        if (name.isEmpty() || names.contains(name)) {
            continue;
        }
        if (name.size() > nameWidth) {
            throw Refusal(u"员工姓名不能超过%1个字符"_s.arg(nameWidth));
        }
        names << name;
    }
    return names;
}

void addConsumptionLines(db::SqlRunner &tx, const QString &from, const QString &until,
                         QHash<QString, Performance> &byName)
{
    QSqlQuery q = tx.exec(u"SELECT zt, dj * sl, sl, tcyg FROM Member_Consumption "
                          "WHERE Date_Time >= ? AND Date_Time < ? AND zt IN (1, 2, 3) AND tcyg <> ''"_s,
                          {from, until});
    while (q.next()) {
        const int kind = q.value(0).toInt();
        const Currency amount = posting::storedMoney(q.value(1));
        const double quantity = q.value(2).toDouble();
        QStringList credited;
        for (const QString &entry : q.value(3).toString().split(u';')) {
            const QString name = entry.trimmed();
            if (!name.isEmpty() && !credited.contains(name)) {
                credited << name;
            }
        }
        for (const QString &name : credited) {
            const auto it = byName.find(name);
            if (it == byName.end()) {
                continue;
            }
            if (kind == 2) {
                it->productAmount += amount;
            } else {
                it->served += quantity;
                it->serviceAmount += amount;
            }
        }
    }
}

void addCreditedPayments(db::SqlRunner &tx, const QString &from, const QString &until, const QStringList &names,
                         QHash<QString, Performance> &byName)
{
    using posting::MemberPaymentKind;
    const QString marks = QStringList(names.size(), u"?"_s).join(u", "_s);
    QVariantList binds;
    for (const QString &name : names) {
        binds << name;
    }
    binds << from << until;
    QSqlQuery q = tx.exec(u"SELECT c.ygmc, f.Fk_zt, SUM(f.SS) FROM Member_Account_FKJL f "
                          "JOIN (SELECT DISTINCT ygmc, djid FROM ygtcjl WHERE ygmc IN (%1)) c ON c.djid = f.DJ_ID "
                          "WHERE f.Date_Time >= ? AND f.Date_Time < ? AND f.Fk_zt IN (%2, %3, %4, %5) "
                          "GROUP BY c.ygmc, f.Fk_zt"_s.arg(marks)
                              .arg(int(MemberPaymentKind::TopUp))
                              .arg(int(MemberPaymentKind::TopUpRefund))
                              .arg(int(MemberPaymentKind::PackageSale))
                              .arg(int(MemberPaymentKind::PackageRefund)),
                          binds);
    while (q.next()) {
        Performance &p = byName[q.value(0).toString()];
        const auto kind = MemberPaymentKind(q.value(1).toInt());
        const Currency paid = posting::storedMoney(q.value(2));
        if (kind == MemberPaymentKind::PackageSale || kind == MemberPaymentKind::PackageRefund) {
            p.packageAmount += paid;
        } else {
            p.cardAmount += paid;
        }
    }
}

DataPacket performancePacket(const QStringList &names, const QHash<QString, Performance> &byName)
{
    DataPacket packet({{u"ygmc"_s, FieldType::String, nameWidth},
                       {u"fwcs"_s, FieldType::Integer},
                       {u"fwje"_s, FieldType::Currency},
                       {u"cpze"_s, FieldType::Currency},
                       {u"tcze"_s, FieldType::Currency},
                       {u"hykze"_s, FieldType::Currency}});
    for (const QString &name : names) {
        const Performance &p = byName[name];
        const int r = packet.appendRow();
        packet.setText(r, 0, name);
        packet.setInteger(r, 1, std::llround(p.served));
        packet.setCurrency(r, 2, p.serviceAmount);
        packet.setCurrency(r, 3, p.productAmount);
        packet.setCurrency(r, 4, p.packageAmount);
        packet.setCurrency(r, 5, p.cardAmount);
    }
    return packet;
}

int Select_Ygyj(MethodContext &ctx, QString &Result_Str, const QString &rq1, const QString &rq2, const QString &ygmc,
                VariantValue &v0)
{
    ctx.requireRight(performanceRight.group, performanceRight.position);
    const QDate first = dayOf(rq1, u"开始日期"_s);
    const QDate last = dayOf(rq2, u"截止日期"_s);
    if (first > last) {
        throw Refusal(u"开始日期不能大于截止日期！"_s);
    }
    const QStringList names = namesOf(ygmc);
    const QString from = first.toString(u"yyyy-MM-dd"_s);
    const QString until = last.addDays(1).toString(u"yyyy-MM-dd"_s);
    QHash<QString, Performance> byName;
    for (const QString &name : names) {
        byName.insert(name, {});
    }
    db::Transaction &tx = ctx.beginRead();
    if (!names.isEmpty()) {
        addConsumptionLines(tx, from, until, byName);
        addCreditedPayments(tx, from, until, names, byName);
    }
    v0 = performancePacket(names, byName);
    tx.commit();
    return 0;
}

} // namespace

void addStaffPerformanceMethods(MethodTable &table)
{
    table.add("Select_Ygyj", Select_Ygyj);
}

} // namespace methods
