// The SQL text that the customers' and the suppliers' ledger screens share: one bill header table
// per side, whose rows carry what was due, what was paid, the discount and the prepayment used,
// and one table of the payments applied to a bill.
#pragma once

#include <QString>

namespace ledger {

struct LedgerSide
{
    QString headers;   // the bill headers: PJ_CK, PJ_RK
    QString partyId;   // C_id, Provide_id
    QString partyName; // C_Name, Provide_Name
    QString due;       // YS, YF: the header's column is due + "_je", the summary's sum is due
    QString paid;      // SS, SF, likewise
    QString payments;  // the payments applied to a bill: KHFk, GhsFk
    QString parties;   // the list of the parties, by partyId: CustomerBasic, ProvideBasic
};

// What a header (alias r) still owes: above 0 the party owes, below 0 it has paid ahead.
QString debt(const LedgerSide &side);
// The debt where it is positive, else 0.
QString owedPart(const LedgerSide &side);
// The debt paid ahead, as a positive amount, else 0.
QString aheadPart(const LedgerSide &side);

// " AND <the first ten characters of column> BETWEEN from AND to"; dates "yyyy-mm-dd".
QString inDates(const QString &column, const QString &from, const QString &to);
// " AND column = value", nothing for an empty value.
QString equalTo(const QString &column, const QString &value);

// The header columns the detail and the ledger list: the bill, the party, the amounts with qk
// (owed) and yf (paid ahead), the handler, the settlement, the note and the kind.
QString headerColumns(const LedgerSide &side);

// Per party on the list the sums of its headers, the positive debts qk, the negative ones t_yf
// and the balance je = qk − t_yf + yfk. `grouped` ("KhHyZt") adds a header column to the party's
// key; `fromWhere` is what follows FROM, the table with its alias r and its conditions;
// `listConditions` (each " AND …") are conditions on the party's row k of the list.
QString summarySql(const LedgerSide &side, const QString &grouped, const QString &fromWhere,
                   const QString &listConditions = {});
// `columns` of one party's headers under `conditions` (each " AND …"), newest first.
QString partyHeadersSql(const LedgerSide &side, const QString &columns, const QString &partyId,
                        const QString &conditions);
// The payments applied to one bill, in the order they were made.
QString paymentsOfBillSql(const LedgerSide &side, const QString &billId);

// The heading above a summary's detail: the party and the dates as they are shown.
QString detailHeading(const QString &partyName, bool allTime, const QString &from, const QString &to);

} // namespace ledger
