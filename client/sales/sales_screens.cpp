/*
 * Connects the sales screens to the rest of the client. registerScreens gives the screen table a
 * factory for each tab screen and installs a handler in each hook that other code calls to pick,
 * complete or pay a bill. The hook handlers build their screen on the stack, run it modally and
 * read the answer from it before it is destroyed, so what they return has to be a value and not a
 * pointer into the screen. Full sales run inside ModalSale, and the list screens that serve as
 * pickers go through runAsPicker.
 */
#include "sales/sales_screens.h"

#include "base/dialogs.h"
#include "grids/grid_layout.h"
#include "purchasing/purchasing_entries.h"
#include "sales/TF_SK.h"
#include "sales/TF_SK_SKD.h"
#include "sales/TF_S_DD.h"
#include "sales/TF_S_HH.h"
#include "sales/TF_S_XS.h"
#include "sales/TF_S_XSTH.h"
#include "sales/TF_S_XS_TH.h"
#include "sales/TF_TempSpxxCx.h"
#include "sales/TF_Temp_dj.h"
#include "sales/TF_Xs_Kdxx.h"
#include "sales/sales_entries.h"
#include "sales/temporary_bill_list.h"
#include "shell/screen_openers.h"

#include <QCloseEvent>
#include <QDialog>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace sales {

namespace {

// The parts sale opened by another screen: the sale in a dialog, Tag 0, leaving only when the
// sale lets it.
class ModalSale : public QDialog
{
public:
    ModalSale()
    {
        setObjectName(u"F_S_XS_Modal"_s);
        setWindowTitle(u"配件销售"_s);
        // The dialog is the parent and the owner of the sale. Callers may still read `sale->saved`
        // after exec() because their dialog is on the stack and outlives the call.
        sale = new TF_S_XS(this);
        sale->Tag = 0;
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(sale);
        resize(1280, 720);
    }
    // QDialog sends both Esc and the window's close button here, so this one test guards both ways
    // out. When mayLeave() says no, nothing is called and the dialog simply stays open.
    void reject() override
    {
        if (sale->mayLeave()) {
            grids::saveGridLayouts(*sale);
            QDialog::reject();
        }
    }
    // Accepting does not ask mayLeave(); it only keeps the grid layouts, as reject() does, before
    // the dialog ends.
    void accept() override
    {
        grids::saveGridLayouts(*sale);
        QDialog::accept();
    }
    TF_S_XS *sale = nullptr;
};

// Runs a screen made for a tab as a modal picker inside a plain dialog.
template <class Screen, class Read, class Prepare> auto runAsPicker(const QString &title, Prepare prepare, Read read)
{
    QDialog dialog;
    dialog.setWindowTitle(title);
    dialog.resize(1100, 640);
    auto *screen = new Screen(&dialog, 0);
    // Runs before the dialog is shown, so a setting such as the listed kind or the picker mode is
    // in place when the user first sees the screen.
    prepare(*screen);
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(screen);
    const int result = core::dialogs().exec(dialog);
    // Read is called after a cancel too, with false, and must then give the empty answer itself.
    // It has to run here, while the screen still exists.
    return read(*screen, result == QDialog::Accepted);
}

// The order as the sale screen takes over a chosen bill.
ChosenBill chosenBillOf(const OrderForSale &order)
{
    // Only these seven fields are carried over; `dateTime`, which a temporary bill also brings, is
    // not set from an order.
    ChosenBill bill;
    bill.id = order.orderId;
    bill.counterpartyId = order.customerId;
    bill.warehouse = order.warehouse;
    bill.handler = order.handler;
    bill.paymentMethod = order.account;
    bill.remark = order.remark;
    bill.deposit = order.deposit;
    return bill;
}

// The temporary-bill list of one kind as the picker of its entry form.
std::optional<ChosenBill> chooseTemporaryBill(int kind)
{
    return runAsPicker<TF_Temp_dj>(
        u"查询临时保存单"_s, [kind](TF_Temp_dj &list) { list.zt = kind; },
        [](TF_Temp_dj &list, bool accepted) { return accepted ? list.chosenBill() : std::nullopt; });
}

} // namespace

void registerScreens()
{
    screens::registerTabScreen(u"TF_S_XS"_s, [] { return new TF_S_XS; });
    completeSale.install([](const SalePreload &preload) {
        ModalSale dialog;
        dialog.sale->preload(preload);
        // Accepted alone is not enough: the caller hears true only if the sale also reports that
        // it was saved.
        return core::dialogs().exec(dialog) == QDialog::Accepted && dialog.sale->saved;
    });
    changeSaleCourier.install([](const SaleCourier &bill) {
        TF_Xs_Kdxx dialog;
        dialog.setBill(bill);
        return core::dialogs().exec(dialog) == QDialog::Accepted;
    });
    // Opened by the sales hub (3/6) and the repair hub (4/8), which test those rights.
    screens::registerTabScreen(u"TF_SK"_s, [] { return new TF_SK; });
    screens::registerTabScreen(u"TF_S_DD"_s, [] { return new TF_S_DD; });
    pickSalesOrder.install([] {
        return runAsPicker<TF_S_DD>(
            u"销售订单"_s, [](TF_S_DD &) {},
            [](TF_S_DD &screen, bool accepted) { return accepted ? screen.chosenOrder() : std::nullopt; });
    });
    screens::registerTabScreen(u"TF_S_XS_TH"_s, [] { return new TF_S_XS_TH; });
    pickSaleToReturn.install([] {
        return runAsPicker<TF_S_XS_TH>(
            u"销售及退货查询"_s, [](TF_S_XS_TH &screen) { screen.setPickerMode(); },
            [](TF_S_XS_TH &screen, bool accepted) { return accepted ? screen.chosenSale() : std::nullopt; });
    });
    chooseSalesOrder.install([]() -> std::optional<ChosenBill> {
        // Goes through the pickSalesOrder hook rather than opening the list again, so both hooks
        // show the same picker and differ only in the type they return.
        if (const std::optional<OrderForSale> order = pickSalesOrder()) {
            return chosenBillOf(*order);
        }
        return std::nullopt;
    });
    sellOrder.install([](const OrderForSale &order) {
        ModalSale dialog;
        dialog.sale->loadSalesOrder(chosenBillOf(order));
        // The result is dropped, so the caller of sellOrder does not learn whether the order was
        // sold.
        core::dialogs().exec(dialog);
    });
    screens::registerTabScreen(u"TF_Temp_dj"_s, [] { return new TF_Temp_dj; });
    screens::registerTabScreen(u"TF_TempSpxxCx"_s, [] { return new TF_TempSpxxCx; });
    chooseTemporarySale.install([] { return chooseTemporaryBill(int(TemporaryListing::Sales)); });
    purchasing::chooseTemporaryPurchase.install([](int kind) -> std::optional<purchasing::TemporaryPurchase> {
        // The kind asked for both filters the list and is returned in the result. The chosen
        // bill's own kind is not read, so a caller should pass one single kind, not a whole side.
        const std::optional<ChosenBill> bill = chooseTemporaryBill(kind);
        if (!bill) {
            return std::nullopt;
        }
        // Filled by position, so the values must stay in the order of TemporaryPurchase's members.
        return purchasing::TemporaryPurchase{kind,
                                             bill->id,
                                             bill->counterpartyId,
                                             bill->dateTime,
                                             bill->warehouse,
                                             bill->handler,
                                             bill->paymentMethod,
                                             bill->remark};
    });
    completeTemporarySale.install([](const ChosenBill &bill) {
        ModalSale dialog;
        dialog.sale->loadTemporaryBill(bill);
        return core::dialogs().exec(dialog) == QDialog::Accepted && dialog.sale->saved;
    });
    screens::registerTabScreen(u"TF_S_XSTH"_s, [] { return new TF_S_XSTH; });
    chooseTemporarySalesReturn.install([] { return chooseTemporaryBill(int(TemporaryListing::SalesReturns)); });
    completeTemporarySalesReturn.install([](const ChosenBill &bill) {
        // The return screen brings its own execModal(), so it needs no wrapper like ModalSale, and
        // its accepted result is the whole answer.
        TF_S_XSTH screen;
        screen.loadTemporaryReturn(bill);
        return screen.execModal() == QDialog::Accepted;
    });
    screens::registerTabScreen(u"TF_S_HH"_s, [] { return new TF_S_HH; });
    receiveMoney.install([](const QString &id, int KhOrHy) {
        TF_SK_SKD voucher;
        voucher.KhID = id;
        voucher.KhOrHy = KhOrHy;
        // With an empty id the voucher opens with no customer loaded; the id and its kind are set
        // before LoadCustomer in either case.
        if (!id.isEmpty()) {
            voucher.LoadCustomer(id);
        }
        return core::dialogs().exec(voucher) == QDialog::Accepted;
    });
}

} // namespace sales
