#include "pickers_screens.h"

#include "TF_Excel_IN.h"
#include "TF_SelectGhs.h"
#include "TF_SelectKh.h"
#include "TF_SelectSP.h"
#include "TF_SelectSP1.h"
#include "pickers_entries.h"

#include <screen_openers.h>

using namespace Qt::Literals::StringLiterals;

namespace pickers {

namespace {

void registerCustomerAndPartPickers()
{
    screens::registerModalScreen(u"TF_SelectKh"_s, [] { return std::make_unique<TF_SelectKh>(); });
    screens::registerModalScreen(u"TF_SelectGhs"_s, [] { return std::make_unique<TF_SelectGhs>(); });
    screens::registerModalScreen(u"TF_SelectSP"_s, [] { return std::make_unique<TF_SelectSP>(); });
    screens::registerModalScreen(u"TF_SelectSP1"_s, [] { return std::make_unique<TF_SelectSP1>(); });
    screens::registerModalScreen(u"TF_Excel_IN"_s, [] { return std::make_unique<TF_Excel_IN>(); });

    selectCustomer.install([](const CustomerPick &pick) {
        std::optional<ChosenCustomer> chosen;
        screens::openModal(
            u"TF_SelectKh"_s, 0, 0, [&pick](QDialog &dialog) { static_cast<TF_SelectKh &>(dialog).setPick(pick); },
            [&chosen](QDialog &dialog, int result) {
                if (result == QDialog::Accepted) {
                    chosen = static_cast<TF_SelectKh &>(dialog).chosen();
                }
            });
        return chosen;
    });

    selectSupplier.install([] {
        std::optional<ChosenSupplier> chosen;
        screens::openModal(
            u"TF_SelectGhs"_s, 0, 0, [](QDialog &dialog) { static_cast<TF_SelectGhs &>(dialog).SpeedButton6Click(); },
            [&chosen](QDialog &dialog, int result) {
                if (result == QDialog::Accepted) {
                    chosen = static_cast<TF_SelectGhs &>(dialog).chosen();
                }
            });
        return chosen;
    });

    const auto pickedLinesOf = [](QList<PickedLine> &lines) {
        return [&lines](QDialog &dialog, int result) {
            if (result == QDialog::Accepted) {
                lines = static_cast<PartPickerBase &>(dialog).chosen();
            }
        };
    };
    selectPurchaseParts.install([pickedLinesOf](const PurchasePick &pick) {
        QList<PickedLine> lines;
        screens::openModal(
            u"TF_SelectSP"_s, 0, 0, [&pick](QDialog &dialog) { static_cast<TF_SelectSP &>(dialog).setPick(pick); },
            pickedLinesOf(lines));
        return lines;
    });
    selectStockParts.install([pickedLinesOf](const StockPick &pick) {
        QList<PickedLine> lines;
        screens::openModal(
            u"TF_SelectSP1"_s, 0, 0, [&pick](QDialog &dialog) { static_cast<TF_SelectSP1 &>(dialog).setPick(pick); },
            pickedLinesOf(lines));
        return lines;
    });

    importLines.install([](ImportBill bill, const QStringList &warehouses, ClientDataSet &lines) {
        screens::openModal(u"TF_Excel_IN"_s, 0, 0, [&](QDialog &dialog) {
            static_cast<TF_Excel_IN &>(dialog).setBill(bill, &lines, warehouses);
        });
    });
}

} // namespace

void registerScreens()
{
    registerCustomerAndPartPickers();
}

} // namespace pickers
