// The member lookups of U_Public_member.h.
#include "lookups/U_Public_member.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/query.h"
#include "base/server_call.h"
#include "lookups/TF_M_Pass.h"
#include "transport/TServerMethods1Client.h"

#include <client_dataset.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace U_Public {

namespace {

// The member's type joined in SQL, so that one read answers each question.
QString memberTypeJoin(const QString &card)
{
    // The callers put their SELECT list in front, which is why the text starts with a space and
    // why they use the alias t. The inner join gives no row for an unknown card and none for a
    // member whose type is missing, so both take the same fallback.
    return u" FROM Member m JOIN Member_Type t ON t.M_T_Name = m.M_Type WHERE m.M_ID = "_s + sql::quoted(card);
}

double lineRate(const QString &table, const QString &keyColumn, const QString &card, const QString &key, double Mrzk)
{
    if (card.isEmpty()) {
        return Mrzk;
    }
    // table and keyColumn are fixed names from the two callers below; only the card and the key
    // need quoting. The four-argument arg() replaces all markers in one pass, so a "%1" inside a
    // card number is not expanded.
    const auto row = query::firstRow(u"SELECT h.dzl FROM %1 h JOIN Member m ON m.M_Type = h.M_T_Name WHERE m.M_ID = %2 "
                                     "AND h.%3 = %4"_s.arg(table, sql::quoted(card), keyColumn, sql::quoted(key)));
    if (!row) {
        return Mrzk;
    }
    const double kept = row->fieldAt(0).asFloat();
    // The lower factor is the larger discount: with Mrzk 0.9, a kept rate of 0.85 gives 0.85,
    // while a kept rate of 0.95 leaves 0.9.
    return kept < Mrzk ? kept : Mrzk;
}

} // namespace

Currency GetHylxdj(const QString &Hykh, Currency Xsje, Currency Hyje)
{
    const auto row = query::firstRow(u"SELECT t.Usehydj"_s + memberTypeJoin(Hykh));
    if (!row) {
        return Hyje;
    }
    return row->fieldAt(0).asInteger() != 0 ? Hyje : Xsje;
}

double GetHyPjDzl(const QString &Hykh, const QString &P_ID, double Mrzk)
{
    return lineRate(u"Part_Class_Hyzk"_s, u"P_ID"_s, Hykh, P_ID, Mrzk);
}

double GetHyItemsDzl(const QString &Hykh, const QString &R_ID, double Mrzk)
{
    return lineRate(u"Items_Hyzk"_s, u"R_ID"_s, Hykh, R_ID, Mrzk);
}

void Get_HyDzl(const QString &M_ID, Currency &PJZK, Currency &WXZK)
{
    // Set before the read, since the early return relies on these values and value_or below falls
    // back to them, separately for each rate.
    PJZK = Currency::fromInteger(1);
    WXZK = Currency::fromInteger(1);
    const auto row = query::firstRow(u"SELECT t.Mr_cpDzl, t.Mr_Dzl"_s + memberTypeJoin(M_ID));
    if (!row) {
        return;
    }
    PJZK = Currency::fromDouble(row->fieldAt(0).asFloat()).value_or(PJZK);
    WXZK = Currency::fromDouble(row->fieldAt(1).asFloat()).value_or(WXZK);
}

int Getxfcm(ClientDataSet &CDS_Tc, ClientDataSet &CDS_Fw, QString &xfmc, int &xfcs, int &sycs)
{
    QStringList names;
    xfcs = 0;
    sycs = 0;
    for (CDS_Tc.First(); !CDS_Tc.Eof(); CDS_Tc.Next()) {
        const qint64 used = CDS_Tc.FieldByName(u"Package_XFCS").asInteger();
        // A package counts only if it is selected and used at least once now. One with 10 times
        // left and 2 used adds 2 to xfcs and 8 to sycs.
        if (!CDS_Tc.FieldByName(u"xzzt").asBoolean() || used == 0) {
            continue;
        }
        names << CDS_Tc.FieldByName(u"S_Name").asString();
        xfcs += int(used);
        sycs += int(CDS_Tc.FieldByName(u"Package_SYCS").asInteger() - used);
    }
    // The loop leaves the cursor at the end, so it goes back to the first row; the row that was
    // current before the call is not restored.
    CDS_Tc.First();
    for (CDS_Fw.First(); !CDS_Fw.Eof(); CDS_Fw.Next()) {
        names << CDS_Fw.FieldByName(u"S_Name").asString();
        // The service lines are not filtered and add nothing to sycs. The quantity is cut to a
        // whole number per row, so 1.5 counts as 1.
        xfcs += int(CDS_Fw.FieldByName(u"sl").asFloat());
    }
    CDS_Fw.First();
    xfmc = names.join(u';');
    return 0;
}

int Get_Bcjf(const QString &DJ_ID)
{
    const auto row =
        query::firstRow(u"SELECT Consumption_Integral FROM Member_Account WHERE DJ_ID = "_s + sql::quoted(DJ_ID));
    return row ? int(row->fieldAt(0).asInteger()) : 0;
}

int Get_Hyjf(const QString &M_ID)
{
    const auto row = query::firstRow(u"SELECT M_Integral FROM Member WHERE M_ID = "_s + sql::quoted(M_ID));
    return row ? int(row->fieldAt(0).asInteger()) : 0;
}

Currency Get_knje(const QString &M_ID)
{
    const auto row = query::firstRow(u"SELECT M_Money FROM Member WHERE M_ID = "_s + sql::quoted(M_ID));
    return row ? row->fieldAt(0).asCurrency() : Currency();
}

Currency memberArrears(const QString &M_ID)
{
    const auto row =
        query::firstRow(u"SELECT Member_YS, Member_SS, Member_YH FROM Member WHERE M_ID = "_s + sql::quoted(M_ID));
    // With 500 due, 300 paid and 50 waived, the member still owes 150.
    return row ? row->fieldAt(0).asCurrency() - row->fieldAt(1).asCurrency() - row->fieldAt(2).asCurrency()
               : Currency();
}

bool CheckMemberPass(const QString &M_ID)
{
    if (M_ID.isEmpty()) {
        return true;
    }
    // An empty password asks the server whether the card has one; it does not count as an attempt.
    bool needPass = false;
    const std::optional<int> status = core::callStatus([&](TServerMethods1Client &server) {
        return server.Check_MemberPass(Client_Database, Result_Str, M_ID, QString(), needPass);
    });
    // Without a status the call itself failed, and the bill is refused rather than settled
    // unchecked.
    if (!status) {
        return false;
    }
    if (*status == 0) {
        return true;
    }
    // Only the "not typed" status leads to the dialog. Any other, such as a locked card, shows the
    // server's text and refuses without asking for a password.
    if (*status != TF_M_Pass::statusNotTyped) {
        core::dialogs().plain(core::prefix::standard + Result_Str);
        return false;
    }
    TF_M_Pass dialog;
    // The card number must be set before exec, because the dialog's OK sends it along with the
    // typed password. Cancelling or closing the dialog returns false.
    dialog.setCardNumber(M_ID);
    return core::dialogs().exec(dialog) == QDialog::Accepted;
}

} // namespace U_Public
