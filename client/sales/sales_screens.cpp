#include "sales/sales_screens.h"

#include "base/dialogs.h"
#include "grids/grid_layout.h"
#include "sales/TF_S_XS.h"
#include "sales/TF_Xs_Kdxx.h"
#include "sales/sales_entries.h"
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
        sale = new TF_S_XS(this);
        sale->Tag = 0;
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(sale);
        resize(1280, 720);
    }
    void reject() override
    {
        if (sale->mayLeave()) {
            grids::saveGridLayouts(*sale);
            QDialog::reject();
        }
    }
    void accept() override
    {
        grids::saveGridLayouts(*sale);
        QDialog::accept();
    }
    TF_S_XS *sale = nullptr;
};

} // namespace

void registerScreens()
{
    screens::registerTabScreen(u"TF_S_XS"_s, [] { return new TF_S_XS; });
    completeSale.install([](const SalePreload &preload) {
        ModalSale dialog;
        dialog.sale->preload(preload);
        return core::dialogs().exec(dialog) == QDialog::Accepted && dialog.sale->saved;
    });
    changeSaleCourier.install([](const SaleCourier &bill) {
        TF_Xs_Kdxx dialog;
        dialog.setBill(bill);
        return core::dialogs().exec(dialog) == QDialog::Accepted;
    });
}

} // namespace sales
