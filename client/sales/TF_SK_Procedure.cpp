/*
 * Holds the shared bill preview and the dialog that lists the receipts of one bill. The caller
 * builds the dialog, fills it with showBill and runs it only if that returned true; ViewClick then
 * passes the current receipt to showBillPreview.
 */
#include "sales/TF_SK_Procedure.h"

#include "base/U_Public.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/bill_history_dialog.h"
#include "kit/grid_columns.h"
#include "printing/U_Print.h"

#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace sales {

// A kind added to BillPreview needs its own case here, otherwise asking for it opens nothing.
void showBillPreview(BillPreview kind, const QString &id)
{
    switch (kind) {
    case BillPreview::Sale:
        U_Print::Print_Xsck_Cx(id, true);
        break;
    case BillPreview::SalesReturn:
        U_Print::Print_Xsth_Cx(id, true);
        break;
    case BillPreview::Receipt:
        U_Print::Print_Khskd_Cx(id);
        break;
    case BillPreview::Repair:
        U_Print::Print_Wxd_Cx(id, true, true);
        break;
    case BillPreview::None:
        break;
    }
}

} // namespace sales

TF_SK_Procedure::TF_SK_Procedure(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_SK_Procedure"_s);
    setWindowTitle(u"收款过程"_s);
    CDS_MX.setObjectName(u"CDS_MX"_s);
    const kit::BillHistoryParts parts = kit::layOutBillHistory(
        *this,
        {u"客户名称："_s, u"单据日期："_s, u"单据号："_s, u"备注信息："_s, u"应收金额："_s, u"实收金额："_s,
         u"优惠金额："_s, u"欠款金额："_s},
        u"收款过程记录"_s,
        [this](QWidget *box) {
            // The layout helper calls this back to get the grid, which it then returns in
            // parts.grid.
            return kit::grid(box, u"DBGridEh1"_s, &CDS_MX,
                             {kit::labelled(kit::textColumn(u"Fk_ID"_s, u"收款单号"_s, 140)),
                              kit::counted(kit::textColumn(u"Date_Time"_s, u"收款日期"_s, 140)),
                              kit::moneyColumn(u"Fk_je"_s, u"收款金额"_s), kit::moneyColumn(u"Yh_je"_s, u"优惠金额"_s),
                              kit::textColumn(u"Settlement"_s, u"付款方式"_s)});
        },
        [this] { ViewClick(); });
    // Addresses of the members, so the loop can assign them. The order follows the captions above,
    // and the array allows at most eight fields.
    QLineEdit **edits[] = {&AdvEdit1, &AdvEdit2, &AdvEdit3, &AdvEdit4, &AdvEdit5, &AdvEdit6, &AdvEdit7, &AdvEdit8};
    for (int k = 0; k < parts.fields.size(); ++k) {
        *edits[k] = parts.fields[k];
    }
    DBGridEh1 = parts.grid;
    Button1 = parts.view;
    Button2 = parts.close;
    resize(680, 480);
    U_Public::SetDBGrid(this);
}

// The values follow the caption order. The edits are filled before the read, so the result speaks
// only for the receipt list.
bool TF_SK_Procedure::showBill(const ReceivedBill &b)
{
    const QString values[] = {b.customer, b.date, b.id, b.remark, b.due, b.received, b.discount, b.debt};
    QLineEdit *edits[] = {AdvEdit1, AdvEdit2, AdvEdit3, AdvEdit4, AdvEdit5, AdvEdit6, AdvEdit7, AdvEdit8};
    for (int i = 0; i < 8; ++i) {
        edits[i]->setText(values[i]);
    }
    return U_Public::Select_SQL(sales::receiptHistorySql(b.id), CDS_MX);
}

void TF_SK_Procedure::ViewClick()
{
    if (!CDS_MX.active() || CDS_MX.IsEmpty()) {
        return;
    }
    // The receipt's own zt selects the preview, and Fk_ID is its number, not that of the bill
    // above.
    sales::showBillPreview(sales::previewOfReceipt(int(CDS_MX.FieldByName(u"zt").asInteger())),
                           CDS_MX.FieldByName(u"Fk_ID").asString());
}
