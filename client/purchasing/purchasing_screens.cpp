/*
 * Puts a factory for each purchasing tab screen into the screen table and installs two entry
 * points, through which a caller gets a receipt picked or a temporary bill completed without
 * naming a screen class. Both run modally on a form that lives only for the call and hand back
 * plain values.
 */
#include "purchasing/purchasing_screens.h"

#include "base/dialogs.h"
#include "purchasing/TF_FK.h"
#include "purchasing/TF_P_Purchase.h"
#include "purchasing/TF_P_RKTH.h"
#include "purchasing/TF_P_TH.h"
#include "purchasing/TF_p_DD.h"
#include "purchasing/purchasing_entries.h"
#include "shell/screen_openers.h"

#include <QDialog>
#include <QVBoxLayout>
#include <bill_kind.h>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace purchasing {

namespace {

// The query inside a dialog of its own, in picker mode; "选中" accepts it.
std::optional<PickedReceipt> pickReceipt()
{
    QDialog dialog;
    dialog.setObjectName(u"F_P_RKTH_Select"_s);
    dialog.setWindowTitle(u"进退货查询"_s);
    auto *query = new TF_P_RKTH(&dialog);
    query->usePickerMode();
    // The captured reference stays valid because the dialog is the query's parent and outlives it.
    query->onPicked = [&dialog] { dialog.accept(); };
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(query);
    dialog.resize(1200, 700);
    // An accepted dialog can still hold a closed or empty list, which counts as cancelled; the
    // current row is the pick.
    if (core::dialogs().exec(dialog) != QDialog::Accepted || !query->CDS_DJ.active() || query->CDS_DJ.IsEmpty()) {
        return std::nullopt;
    }
    ClientDataSet &bill = query->CDS_DJ;
    return PickedReceipt{bill.FieldByName(u"id").asString(), bill.FieldByName(u"Provide_id").asString(),
                         bill.FieldByName(u"Date_Time").asString()};
}

} // namespace

void registerScreens()
{
    screens::registerTabScreen(u"TF_FK"_s, [] { return new TF_FK; });
    screens::registerTabScreen(u"TF_P_RKTH"_s, [] { return new TF_P_RKTH; });
    screens::registerTabScreen(u"TF_P_Purchase"_s, [] { return new TF_P_Purchase; });
    screens::registerTabScreen(u"TF_P_TH"_s, [] { return new TF_P_TH; });
    screens::registerTabScreen(u"TF_p_DD"_s, [] { return new TF_p_DD; });
    pickPurchaseReceipt.install(pickReceipt);
    completeTemporaryPurchase.install([](const TemporaryPurchase &bill) {
        std::unique_ptr<StockBillEntry> form;
        // Any kind other than PurchaseReturn opens the goods receipt form.
        if (bill.kind == int(bills::TempSheetKind::PurchaseReturn)) {
            form = std::make_unique<TF_P_TH>();
        } else {
            form = std::make_unique<TF_P_Purchase>();
        }
        form->loadTemporaryBill(bill);
        // execModal takes the form out of its host before it returns, so the unique_ptr remains
        // its only owner.
        return form->execModal() == QDialog::Accepted;
    });
}

} // namespace purchasing
