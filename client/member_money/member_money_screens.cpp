/*
 * Registers the member money windows with the shell and installs the handlers behind the typed
 * entry points. Each money handler builds a fresh window on the stack, fills it from the request,
 * runs it modally and reads the result before the window is destroyed. Anything but Accepted comes
 * back as an empty optional, or as false for the repayment. Package refunds and repayments also
 * query the database before their window is made, so a failed query ends the call without one. The
 * lambdas capture nothing, so no state passes from one opening to the next.
 */
#include "member_money/member_money_screens.h"

#include "base/dialogs.h"
#include "base/query.h"
#include "member_money/TF_B_Package.h"
#include "member_money/TF_B_Package_Add.h"
#include "member_money/TF_M_Money.h"
#include "member_money/TF_Member_Money_HK.h"
#include "member_money/TF_Member_Package_Money.h"
#include "member_money/TF_Member_Package_MoneyTF.h"
#include "member_money/TF_gz.h"
#include "member_money/TF_member_hycz.h"
#include "member_money/TF_xfsf.h"
#include "member_money/TF_xjsf.h"
#include "member_money/member_money_entries.h"
#include "member_money/member_packages.h"
#include "shell/screen_openers.h"

#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace member_money {

namespace {

// Serves both the top-up and the refund: a window type fits if it takes the five member strings in
// showMember and reports its amount through credited(). The amount is read only after Accepted, so
// an abandoned window never yields one.
template <class Window> std::optional<Currency> openMoneyWindow(const MemberOnShow &m)
{
    Window window;
    window.showMember(m.card, m.name, m.type, m.balanceText, m.phone);
    if (core::dialogs().exec(window) != QDialog::Accepted) {
        return std::nullopt;
    }
    return window.credited();
}

} // namespace

void registerScreens()
{
    // Tab factories return a raw pointer made with new, while the modal factory below hands over a
    // unique_ptr.
    screens::registerTabScreen(u"TF_B_Package"_s, [] { return new TF_B_Package; });
    screens::registerModalScreen(u"TF_B_Package_Add"_s, [] { return std::make_unique<TF_B_Package_Add>(); });
    sellPackage.install([](const PackageMember &buyer) -> std::optional<Currency> {
        TF_Member_Package_Money window;
        window.showMember(buyer);
        if (core::dialogs().exec(window) != QDialog::Accepted) {
            return std::nullopt;
        }
        return window.knje;
    });
    screens::registerTabScreen(u"TF_member_hycz"_s, [] { return new TF_member_hycz; });
    topUpCard.install(openMoneyWindow<TF_M_Money>);
    refundCard.install(openMoneyWindow<TF_M_Money_TF>);
    refundPackages.install([](const PackageMember &m) -> std::optional<Currency> {
        ClientDataSet balances;
        // The final true keeps expired balances in the result, so they can be refunded too. The
        // query runs before the window is built, and its failure looks to the caller just like a
        // cancelled refund.
        if (!U_Public::Select_Package_Hy(m.card, balances, true)) {
            return std::nullopt;
        }
        TF_Member_Package_MoneyTF window;
        window.showMember(m.card, m.name, m.type, m.balanceText);
        window.jf = m.points;
        window.srzt = m.birthdayKind;
        window.csrq = m.birthday;
        window.lxdh = m.phone;
        window.knje = m.balance;
        window.setBalances(balances);
        if (core::dialogs().exec(window) != QDialog::Accepted) {
            return std::nullopt;
        }
        // The same member received the card balance before the window ran, so it is both the input
        // and the result of the dialog.
        return window.knje;
    });
    repayMember.install([](const MemberArrears &m) {
        const std::unique_ptr<ClientDataSet> rows = query::rows(arrearsQuery(m.card));
        // A null dataset means there is nothing to read from, and the repayment counts as not
        // done. An empty result is different: the window still opens, with no records.
        if (!rows) {
            return false;
        }
        QList<ArrearsRecord> records;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            // The values are matched to ArrearsRecord by position, and four neighbours are all
            // amounts (YS, SS, YH, QK). Swapping two of them would still compile, so keep this
            // order in step with the struct.
            records << ArrearsRecord{false,
                                     rows->FieldByName(u"Date_Time").asString(),
                                     rows->FieldByName(u"BZ").asString(),
                                     rows->FieldByName(u"YS").asCurrency(),
                                     rows->FieldByName(u"SS").asCurrency(),
                                     rows->FieldByName(u"YH").asCurrency(),
                                     rows->FieldByName(u"QK").asCurrency(),
                                     rows->FieldByName(u"id").asInteger(),
                                     rows->FieldByName(u"DJ_ID").asString()};
        }
        TF_Member_Money_HK window;
        window.showMember(m.card, m.name, m.phone, m.arrears, m.balance);
        window.setRecords(records);
        return core::dialogs().exec(window) == QDialog::Accepted;
    });
    chargeSplit.install([](const SplitRequest &request) -> std::optional<SplitCharge> {
        TF_xfsf window;
        window.setRequest(request);
        if (core::dialogs().exec(window) != QDialog::Accepted) {
            return std::nullopt;
        }
        return window.charge();
    });
    chargeCash.install([](Currency due) -> std::optional<CashCharge> {
        TF_xjsf window;
        window.setDue(due);
        if (core::dialogs().exec(window) != QDialog::Accepted) {
            return std::nullopt;
        }
        return window.charge();
    });
    chargeOnCredit.install([](Currency consumption, Currency cardBalance) -> std::optional<CreditCharge> {
        TF_gz window;
        window.setBill(consumption, cardBalance);
        if (core::dialogs().exec(window) != QDialog::Accepted) {
            return std::nullopt;
        }
        return window.charge();
    });
}

} // namespace member_money
