// The member counter's hand-over, installed with this subsystem's windows: the checkout, and the
// package-use line dialogs the counter opens for a single use.
#include "member_consumption/counter_links.h"

#include "base/dialogs.h"
#include "member_consumption/TF_Consumption_tccp.h"
#include "member_consumption/commission_line_dialog.h"
#include "member_consumption/consumption_entries.h"
#include "member_consumption/staff_commission_editor.h"
#include "member_counter/checkout_link.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

namespace member_consumption {

namespace {

// Two decimals without grouping: 12.5 becomes "12.50".
QString unitPriceText(double price)
{
    return QString::number(price, 'f', 2);
}

// Translates the counter's request into the checkout's own type and the result back again. The
// three amounts are returned by position, so their order must match the counter's result struct.
std::optional<member_counter::CheckoutResult> checkoutFromCounter(const member_counter::CheckoutRequest &from)
{
    CheckoutRequest request;
    request.walkIn = from.walkIn;
    request.card = from.card;
    request.name = from.name;
    request.type = from.type;
    request.balanceText = from.balanceText;
    request.phone = from.phone;
    request.plate = from.plate;
    request.balance = from.balance;
    request.consumed = from.consumed;
    request.points = int(from.points);
    // The counter's packets carry the checkout's field names.
    request.packages = from.packages;
    // A parked bill's lines have shorter names on the counter's side; the layouts are the same.
    request.parkedServices = from.services;
    request.parkedProducts = from.products;
    const std::optional<CheckoutResult> done = openCheckout(request);
    if (!done) {
        return std::nullopt;
    }
    return member_counter::CheckoutResult{done->czk, done->ys, done->yh};
}

// Fills the dialog before it runs and reads it back after OK. A cancelled dialog gives nullopt, so
// the counter changes nothing.
std::optional<member_counter::ServiceUse> serviceUse(const member_counter::ServiceUseRequest &r)
{
    TF_Consumption_xftc dialog;
    dialog.Label2->setText(r.item);
    dialog.Label4->setText(r.name);
    dialog.Label6->setText(unitPriceText(r.unitPrice));
    dialog.Label8->setText(QString::number(r.left) + u"次"_s);
    // The times left are handed over twice: as text for the label and as the number in cs.
    dialog.cs = double(r.left);
    dialog.AdvEdit2->setText(QString::number(r.preset));
    // Shows what would remain after the preset use: with 5 left and a preset of 1 it starts at 4.
    dialog.AdvEdit3->setText(QString::number(r.left - r.preset));
    if (core::dialogs().exec(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    member_counter::ServiceUse use;
    // The cast cuts off a fraction, as the counter deals in whole uses.
    use.count = qint64(dialog.count());
    use.remark = dialog.AdvEdit_Bz->text().trimmed();
    ClientDataSet &staff = *dialog.staff()->CDS_Ygtc1;
    // The staff list belongs to the dialog, which ends with this function, so its rows are copied
    // out here.
    for (staff.First(); !staff.Eof(); staff.Next()) {
        use.staff << member_counter::StaffShare{
            staff.FieldByName(u"Staff_Name").asString(), int(staff.FieldByName(u"tclx").asInteger()),
            staff.FieldByName(u"tcbl").asFloat(), staff.FieldByName(u"tcje").asFloat(),
            staff.FieldByName(u"bz").asString()};
    }
    return use;
}

// The edits have other roles than in the service dialog: AdvEdit1 takes the quantity left, and the
// count is read from AdvEdit2.
std::optional<member_counter::ProductUse> productUse(const member_counter::ProductUseRequest &r)
{
    TF_Consumption_tccp dialog;
    dialog.Label2->setText(r.item);
    dialog.Label4->setText(r.name);
    dialog.Label6->setText(unitPriceText(r.unitPrice));
    dialog.Label8->setText(QString::number(r.left) + u"次"_s);
    dialog.AdvEdit1->setText(QString::number(r.left));
    // Without a warehouse the dialog keeps its own selection. A name the box does not list gives
    // index -1, which leaves nothing selected.
    if (!r.warehouse.isEmpty()) {
        dialog.AdvComboBox_ck->setCurrentIndex(dialog.AdvComboBox_ck->findText(r.warehouse));
    }
    if (core::dialogs().exec(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    // toLongLong gives 0 for text that is not a whole number.
    return member_counter::ProductUse{dialog.AdvEdit2->text().trimmed().toLongLong(),
                                      dialog.AdvComboBox_ck->currentText(), dialog.AdvEdit_Bz->text().trimmed()};
}

} // namespace

void installCounterLinks()
{
    member_counter::openCheckout.install(checkoutFromCounter);
    member_counter::useServicePackage.install(serviceUse);
    member_counter::useProductPackage.install(productUse);
}

} // namespace member_consumption
