/*
 * Classifies cash movements, checks what a dialog collected and turns it into the one-row packet
 * to send. A dialog first asks for the refusal and builds the packet only when its text is empty,
 * since the packet functions check nothing themselves. The sign of an amount is settled here: the
 * structures hold it as typed, the packets hold it signed. The functions share no state.
 */
#include "finance/cash_entries.h"

using namespace Qt::Literals::StringLiterals;

namespace finance {

// The prefix is compared without regard to case, and the sign matters only for "CR": -50.00 is a
// withdrawal, while 50.00 and also 0 are deposits. Either side of a "ZZ" transfer gives Transfer.
CashEntryKind cashEntryKind(const QString &entryId, Currency signedAmount)
{
    if (entryId.startsWith(u"ZZ"_s, Qt::CaseInsensitive)) {
        return CashEntryKind::Transfer;
    }
    if (entryId.startsWith(u"CR"_s, Qt::CaseInsensitive)) {
        return signedAmount < Currency() ? CashEntryKind::Withdrawal : CashEntryKind::Deposit;
    }
    return CashEntryKind::Other;
}

// The first failing check decides the text and the focus. Only emptiness is tested, so a name of
// blanks passes, and the amount is not looked at.
CashRefusal cashEntryRefusal(const CashEntry &e)
{
    if (e.account.isEmpty()) {
        return {u"账户名称不能为空，请选择！"_s, CashField::Account};
    }
    if (e.handler.isEmpty()) {
        return {u"经办人不能为空，请选择！"_s, CashField::Handler};
    }
    return {};
}

CashRefusal transferRefusal(const CashTransfer &t)
{
    if (t.source.isEmpty()) {
        return {u"出款账户不能为空，请选择！"_s, CashField::Account};
    }
    if (t.target.isEmpty()) {
        return {u"入款账户不能为空，请选择！"_s, CashField::Target};
    }
    // Compared after both emptiness checks, so two empty accounts are reported as a missing source
    // and not as equal ones. The comparison is exact, including case.
    if (t.source == t.target) {
        return {u"出款账户与入款账户不能相同，请选择！"_s, CashField::Account};
    }
    if (t.handler.isEmpty()) {
        return {u"经办人不能为空，请选择！"_s, CashField::Handler};
    }
    return {};
}

// Account and handler fields are as wide as the columns they are stored in, so a long name is never
// cut into another account's name.
DataPacket cashEntryPacket(const CashEntry &e, const QString &operatorName)
{
    // The setters below address columns by position, so a column inserted or moved here must be
    // matched by their indexes.
    DataPacket p({{u"mc"_s, FieldType::String, 50},
                  {u"je"_s, FieldType::Currency, 0},
                  {u"rq"_s, FieldType::String, 20},
                  {u"Personnel_Name"_s, FieldType::String, 50},
                  {u"bz"_s, FieldType::String, 100},
                  {u"U_Name"_s, FieldType::String, 50},
                  {u"sm"_s, FieldType::String, 100},
                  {u"t_id"_s, FieldType::String, 20},
                  {u"Chain_name"_s, FieldType::String, 100},
                  {u"t_je"_s, FieldType::Currency, 0}});
    const int r = p.appendRow();
    p.setText(r, 0, e.account);
    // The mode gives the sign: 50.00 is sent as -50.00 for a withdrawal and as 50.00 for a
    // deposit.
    p.setCurrency(r, 1, e.withdrawal ? -e.amount : e.amount);
    p.setText(r, 2, e.date);
    p.setText(r, 3, e.handler);
    p.setText(r, 4, e.remark);
    p.setText(r, 5, operatorName);
    p.setText(r, 6, e.account + (e.withdrawal ? u"出款"_s : u"入款"_s));
    p.setText(r, 7, e.entryId);
    p.setNull(r, 8);
    // This amount is already signed, so unlike je it is not negated for a withdrawal.
    p.setCurrency(r, 9, e.storedSigned);
    return p;
}

// One row carries both sides of the transfer: an amount of 30.00 gives je_c -30.00 and je_r 30.00,
// which cancel out over the two accounts.
DataPacket transferPacket(const CashTransfer &t, const QString &operatorName)
{
    DataPacket p({{u"mc_c"_s, FieldType::String, 50},
                  {u"mc_r"_s, FieldType::String, 50},
                  {u"je_c"_s, FieldType::Currency, 0},
                  {u"je_r"_s, FieldType::Currency, 0},
                  {u"rq"_s, FieldType::String, 20},
                  {u"Personnel_Name"_s, FieldType::String, 50},
                  {u"bz"_s, FieldType::String, 100},
                  {u"U_Name"_s, FieldType::String, 50},
                  {u"sm"_s, FieldType::String, 100},
                  {u"t_id"_s, FieldType::String, 20},
                  {u"Chain_name"_s, FieldType::String, 100}});
    const int r = p.appendRow();
    p.setText(r, 0, t.source);
    p.setText(r, 1, t.target);
    p.setCurrency(r, 2, -t.amount);
    p.setCurrency(r, 3, t.amount);
    p.setText(r, 4, t.date);
    p.setText(r, 5, t.handler);
    p.setText(r, 6, t.remark);
    p.setText(r, 7, operatorName);
    p.setNull(r, 8);
    p.setText(r, 9, t.entryId);
    p.setNull(r, 10);
    return p;
}

// Both values go into one arg() call, so a "%2" inside an account name is not taken for a
// placeholder.
QString cashDeleteLogText(const QString &account, Currency shownAmount)
{
    return u"删除出入款:[账户名称%1];[金额%2元]"_s.arg(account, shownAmount.toString(2));
}

} // namespace finance
