/*
 * Connects the typed entry points that bill screens call to the dialogs that serve them.
 * registerScreens supplies factories under class names and installs a function in each entry
 * point, and must have run before the first of them is called. Apart from the member drop-down, an
 * installed function opens its dialog by class name and hands over any request in a prepare step.
 * A result is copied out only when the dialog ends as Accepted; otherwise the caller gets the
 * initial empty or false value. Registration and opening are tied together only by the class name
 * string, so both must spell it alike.
 */
#include "pickers/pickers_screens.h"

#include "base/dialogs.h"
#include "pickers/TF_Delete_dj.h"
#include "pickers/TF_Excel_IN.h"
#include "pickers/TF_Hint.h"
#include "pickers/TF_SelectGhs.h"
#include "pickers/TF_SelectKh.h"
#include "pickers/TF_SelectMember.h"
#include "pickers/TF_SelectSP.h"
#include "pickers/TF_SelectSP1.h"
#include "pickers/TF_SelectSPck.h"
#include "pickers/TF_Select_Member.h"
#include "pickers/TF_Sl_Ck.h"
#include "pickers/TF_TempSpxx.h"
#include "pickers/TF_bdzk.h"
#include "pickers/TF_wx_fjz.h"
#include "pickers/pickers_entries.h"
#include "shell/screen_openers.h"

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace pickers {

namespace {

// Opens a dialog with no right of its own, prepared by `prepare`, and hands it to `take` after OK.
template <typename Dialog>
void openForOk(const QString &className, std::function<void(Dialog &)> prepare, std::function<void(Dialog &)> take)
{
    // Both callbacks are captured by reference, which relies on openModal running them before it
    // returns, as the parameters end with this call.
    screens::openModal(
        className, 0, 0,
        [&prepare](QDialog &dialog) {
            // Dialogs without a request pass `{}` here, and calling an empty std::function would
            // throw. `take` has no such check, so a caller must supply it.
            if (prepare) {
                // The cast is unchecked: `className` must be the name under which this very Dialog
                // type was registered, or the behaviour is undefined.
                prepare(static_cast<Dialog &>(dialog));
            }
        },
        [&take](QDialog &dialog, int result) {
            if (result == QDialog::Accepted) {
                take(static_cast<Dialog &>(dialog));
            }
        });
}

void installSalesEntries()
{
    // The same pattern serves the entries below: a local result is filled by the `take` step and
    // returned once the dialog has closed. After a cancel `take` does not run, so the list stays
    // empty.
    selectSalesParts.install([](const SalesPickerRequest &request) {
        QList<PickedLine> picked;
        openForOk<TF_SelectSPck>(
            u"TF_SelectSPck"_s, [&request](TF_SelectSPck &d) { d.setRequest(request); },
            [&picked](TF_SelectSPck &d) { picked = d.lines(); });
        return picked;
    });
    enterSalesLine.install([](const SalesLineRequest &request) {
        std::optional<SalesLineEntry> entry;
        openForOk<TF_Sl_Ck>(
            u"TF_Sl_Ck"_s, [&request](TF_Sl_Ck &d) { d.setRequest(request); },
            [&entry](TF_Sl_Ck &d) { entry = d.entry(); });
        return entry;
    });
    enterTemporaryPart.install([](const std::optional<TemporaryPart> &existing) {
        std::optional<TemporaryPart> part;
        openForOk<TF_TempSpxx>(
            u"TF_TempSpxx"_s,
            [&existing](TF_TempSpxx &d) {
                // Without an existing part the dialog keeps the state its constructor gave it,
                // which is how a new part is entered.
                if (existing) {
                    d.setPart(*existing);
                }
            },
            [&part](TF_TempSpxx &d) { part = d.part(); });
        return part;
    });
}

void installBillEntries()
{
    // The optional keeps a cancel apart from every real mode, so the caller must test it before
    // saving.
    chooseSaveMode.install([](const SaveModeRequest &request) {
        std::optional<SaveMode> mode;
        openForOk<TF_Hint>(
            u"TF_Hint"_s, [&request](TF_Hint &d) { d.setRequest(request); }, [&mode](TF_Hint &d) { mode = d.mode(); });
        return mode;
    });
    askBillDiscount.install([] {
        std::optional<double> rate;
        openForOk<TF_bdzk>(u"TF_bdzk"_s, {}, [&rate](TF_bdzk &d) { rate = d.rate(); });
        return rate;
    });
    askDeleteReason.install([](const BillSummary &bill) {
        std::optional<QString> reason;
        openForOk<TF_Delete_dj>(
            u"TF_Delete_dj"_s, [&bill](TF_Delete_dj &d) { d.setBill(bill); },
            [&reason](TF_Delete_dj &d) { reason = d.reason(); });
        return reason;
    });
    confirmReverseSettlement.install([](const BillSummary &bill, const QString &counterpartyCaption) {
        bool confirmed = false;
        openForOk<TF_wx_fjz>(
            u"TF_wx_fjz"_s, [&](TF_wx_fjz &d) { d.setBill(bill, counterpartyCaption); },
            [&confirmed](TF_wx_fjz &) { confirmed = true; });
        return confirmed;
    });
}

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
        // There is no request to hand over, so the prepare step calls the dialog's own click
        // handler instead, each time the dialog is opened.
        screens::openModal(
            u"TF_SelectGhs"_s, 0, 0, [](QDialog &dialog) { static_cast<TF_SelectGhs &>(dialog).SpeedButton6Click(); },
            [&chosen](QDialog &dialog, int result) {
                if (result == QDialog::Accepted) {
                    chosen = static_cast<TF_SelectGhs &>(dialog).chosen();
                }
            });
        return chosen;
    });

    // Makes the finishing step shared by the two part pickers. The returned lambda keeps a
    // reference to the caller's list, which must therefore live until openModal returns. The cast
    // to PartPickerBase requires that both dialogs derive from it.
    const auto pickedLinesOf = [](QList<PickedStockLine> &lines) {
        return [&lines](QDialog &dialog, int result) {
            if (result == QDialog::Accepted) {
                lines = static_cast<PartPickerBase &>(dialog).chosen();
            }
        };
    };
    // pickedLinesOf is captured by copy, since the installed function is called long after this
    // local variable is gone.
    selectPurchaseParts.install([pickedLinesOf](const PurchasePick &pick) {
        QList<PickedStockLine> lines;
        screens::openModal(
            u"TF_SelectSP"_s, 0, 0, [&pick](QDialog &dialog) { static_cast<TF_SelectSP &>(dialog).setPick(pick); },
            pickedLinesOf(lines));
        return lines;
    });
    selectStockParts.install([pickedLinesOf](const StockPick &pick) {
        QList<PickedStockLine> lines;
        screens::openModal(
            u"TF_SelectSP1"_s, 0, 0, [&pick](QDialog &dialog) { static_cast<TF_SelectSP1 &>(dialog).setPick(pick); },
            pickedLinesOf(lines));
        return lines;
    });

    // No result step is passed, because the dialog receives a pointer to the caller's dataset and
    // works on it directly. The dataset must stay alive and in place while the dialog is open.
    importLines.install([](ImportBill bill, const QStringList &warehouses, ClientDataSet &lines) {
        screens::openModal(u"TF_Excel_IN"_s, 0, 0, [&](QDialog &dialog) {
            static_cast<TF_Excel_IN &>(dialog).setBill(bill, &lines, warehouses);
        });
    });
}

void registerMemberPickers()
{
    screens::registerModalScreen(u"TF_SelectMember"_s, [] { return std::make_unique<TF_SelectMember>(); });
    selectMember.install([] {
        std::optional<ChosenMember> chosen;
        openForOk<TF_SelectMember>(u"TF_SelectMember"_s, {}, [&chosen](TF_SelectMember &d) { chosen = d.chosen(); });
        return chosen;
    });
    // The drop-down picker works on its opener's list, so it is made here rather than by class name.
    chooseAmongMembers.install([](ClientDataSet &candidates, QPoint below) {
        // The picker holds on to the caller's dataset, so the row the operator took is read
        // afterwards from the current row of `candidates`; the entry itself returns only whether
        // one was taken.
        TF_Select_Member picker(candidates);
        // Half the width is subtracted to centre the picker on the point: with x at 500 and a
        // width of 300 the left edge lands at 350. The width is read before exec, so the centring
        // depends on the size the constructor leaves.
        picker.move(below.x() - picker.width() / 2, below.y());
        return core::dialogs().exec(picker) == QDialog::Accepted;
    });
}

} // namespace

// Factories are handed over here, not dialogs, so each dialog is constructed when it is needed.
// The order of the calls below is free, as the installed functions look up a class name only when
// they are invoked. A new dialog opened by name needs both its factory and its entry point set up
// from here.
void registerScreens()
{
    screens::registerModalScreen(u"TF_SelectSPck"_s, [] { return std::make_unique<TF_SelectSPck>(); });
    screens::registerModalScreen(u"TF_Sl_Ck"_s, [] { return std::make_unique<TF_Sl_Ck>(); });
    screens::registerModalScreen(u"TF_TempSpxx"_s, [] { return std::make_unique<TF_TempSpxx>(); });
    screens::registerModalScreen(u"TF_Hint"_s, [] { return std::make_unique<TF_Hint>(); });
    screens::registerModalScreen(u"TF_bdzk"_s, [] { return std::make_unique<TF_bdzk>(); });
    screens::registerModalScreen(u"TF_Delete_dj"_s, [] { return std::make_unique<TF_Delete_dj>(); });
    screens::registerModalScreen(u"TF_wx_fjz"_s, [] { return std::make_unique<TF_wx_fjz>(); });
    installSalesEntries();
    installBillEntries();
    registerCustomerAndPartPickers();
    registerMemberPickers();
}

} // namespace pickers
