// What the deposit, withdrawal and transfer dialogs check and send, and how a movement row of the
// cash book tells which dialog changes it. No widgets.
#pragma once

#include <QString>
#include <currency.h>
#include <data_packet.h>

namespace finance {

// The kind of a movement by its entry id: "CR" a deposit or withdrawal (by the sign), "ZZ" a
// transfer; a bill's or any other movement carries no id and is changed where it was made.
enum class CashEntryKind { Other, Deposit, Withdrawal, Transfer };
CashEntryKind cashEntryKind(const QString &entryId, Currency signedAmount);

inline const QString onlyManualEntries = QStringLiteral("只能修改出款、入款、转账的记录，其它记录不能修改！");

// A deposit (positive) or withdrawal: the amount as typed, the sign is the dialog's mode.
struct CashEntry
{
    bool withdrawal = false;
    QString account;
    Currency amount;
    QString date; // "yyyy-mm-dd"
    QString handler;
    QString remark;
    QString entryId;       // empty for a new entry
    Currency storedSigned; // the changed entry's signed amount, 0 for a new one
};

struct CashTransfer
{
    QString source, target;
    Currency amount;
    QString date;
    QString handler;
    QString remark;
    QString entryId;
};

// Which field a refusal puts the focus on.
enum class CashField { None, Account, Target, Handler };

struct CashRefusal
{
    QString text; // empty when the entry may be sent
    CashField focus = CashField::None;
};

CashRefusal cashEntryRefusal(const CashEntry &e);
CashRefusal transferRefusal(const CashTransfer &t);

// The packets of Update_Money_XjYh and Update_Money_XjYh_zz.
DataPacket cashEntryPacket(const CashEntry &e, const QString &operatorName);
DataPacket transferPacket(const CashTransfer &t, const QString &operatorName);

// The operation-log line after a cash or bank entry was deleted.
QString cashDeleteLogText(const QString &account, Currency shownAmount);

} // namespace finance
