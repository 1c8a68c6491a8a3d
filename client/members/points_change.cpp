/*
 * Chooses the increase or decrease dialog, fills it from the row the dataset stands on and runs it
 * to its end. The row is only read here, so after a true result the caller has to bring its own
 * list up to date.
 */
#include "members/points_change.h"

#include "base/dialogs.h"
#include "members/TF_Integral_Add.h"

#include <client_dataset.h>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace members {

namespace {

std::unique_ptr<TF_Integral_Change> dialogFor(QWidget *parent, bool lowering)
{
    if (lowering) {
        return std::make_unique<TF_Integral_Dec>(parent);
    }
    return std::make_unique<TF_Integral_Add>(parent);
}

} // namespace

bool changeMemberPoints(QWidget *parent, ClientDataSet &member, bool lowering)
{
    const std::unique_ptr<TF_Integral_Change> dialog = dialogFor(parent, lowering);
    dialog->asMember(lowering ? u"会员积分减少"_s : u"会员积分增加"_s);
    // The consumption total is fixed to two decimals: 1234.5 shows as 1234.50元.
    dialog->showOwner(member.FieldByName(u"M_ID").asString(), member.FieldByName(u"M_Name").asString(),
                      QString::number(member.FieldByName(u"M_Consume").asFloat(), 'f', 2) + u"元"_s,
                      member.FieldByName(u"M_Integral").asInteger());
    return core::dialogs().exec(*dialog) == QDialog::Accepted;
}

bool changeCustomerPoints(QWidget *parent, ClientDataSet &customer, bool lowering)
{
    const std::unique_ptr<TF_Integral_Change> dialog = dialogFor(parent, lowering);
    // asMember is not called, which leaves the dialog out of its member mode.
    dialog->showOwner(customer.FieldByName(u"C_ID").asString(), customer.FieldByName(u"C_Name").asString(),
                      customer.FieldByName(u"NoteName").asString(), customer.FieldByName(u"c_jf").asInteger());
    return core::dialogs().exec(*dialog) == QDialog::Accepted;
}

} // namespace members
