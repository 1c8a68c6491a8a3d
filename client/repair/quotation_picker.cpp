// The quotation list as a modal picker: the query screen in picker mode inside a dialog of its own,
// run through the modal seam so that a test can answer it.
#include "base/dialogs.h"
#include "repair/TF_wx_QuotationsCX.h"
#include "repair/repair_entries.h"

#include <QDialog>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace repair {

std::optional<ChosenQuotation> openQuotationPicker(QWidget *parent, bool newOnly)
{
    QDialog dialog(parent);
    dialog.setObjectName(u"F_wx_QuotationsCX_Picker"_s);
    dialog.setWindowTitle(u"估价单查询"_s);
    auto *list = new TF_wx_QuotationsCX(&dialog);
    list->setPickerMode(newOnly);
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    QObject::connect(list, &TF_wx_QuotationsCX::choiceMade, &dialog, &QDialog::accept);
    QObject::connect(list, &TF_wx_QuotationsCX::exitRequested, &dialog, &QDialog::reject);
    dialog.resize(1100, 600);
    if (core::dialogs().exec(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    return list->chosen();
}

} // namespace repair
