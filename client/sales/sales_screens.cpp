#include "sales_screens.h"

#include "TF_SK_SKD.h"
#include "TF_S_DD.h"
#include "TF_S_XS_TH.h"
#include "sales_entries.h"

#include <QDialog>
#include <QVBoxLayout>
#include <dialogs.h>
#include <screen_openers.h>

using namespace Qt::Literals::StringLiterals;

namespace sales {

namespace {

// Runs a screen made for a tab as a modal picker inside a plain dialog.
template <class Screen, class Read, class Prepare> auto runAsPicker(const QString &title, Prepare prepare, Read read)
{
    QDialog dialog;
    dialog.setWindowTitle(title);
    dialog.resize(1100, 640);
    auto *screen = new Screen(&dialog, 0);
    prepare(*screen);
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(screen);
    const int result = core::dialogs().exec(dialog);
    return read(*screen, result == QDialog::Accepted);
}

} // namespace

void registerScreens()
{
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
    receiveMoney.install([](const QString &id, int KhOrHy) {
        TF_SK_SKD voucher;
        voucher.KhID = id;
        voucher.KhOrHy = KhOrHy;
        if (!id.isEmpty()) {
            voucher.LoadCustomer(id);
        }
        return core::dialogs().exec(voucher) == QDialog::Accepted;
    });
}

} // namespace sales
