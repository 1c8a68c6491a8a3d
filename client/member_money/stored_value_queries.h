// The SQL text of "会员储值管理": the usable members, their money columns for the repayment page
// and the member payment records. No widgets.
#pragma once

#include <QString>
#include <QStringList>

namespace member_money {

// The kinds of payment records (Member_Account_FKJL.Fk_zt 0 … 5) in the order of the kind filter,
// which puts "所有交费" before them.
QStringList paymentKindNames();

// All columns of the usable members; the search text matches card, name, short code, phone or
// plate; an empty type lists every type.
QString storedValueMembersSql(const QString &text, const QString &type);
// The money columns of the usable members with their debt qkje; `debtorsOnly` keeps debts above 0.
QString repaymentMembersSql(const QString &text, const QString &type, bool debtorsOnly);

struct PaymentRecordFilter
{
    QString from; // "yyyy-mm-dd", both days included
    QString to;
    QString text;     // trimmed before use
    int kind = -1;    // Fk_zt, -1 for every kind
    QString branchId; // empty for every branch (the administrator)
};
// The payment records with their member, newest first.
QString paymentRecordsSql(const PaymentRecordFilter &f);

} // namespace member_money
