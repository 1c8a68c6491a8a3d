/*
 * Shows one bill above the payments applied to it. The constructor lets kit::layOutBillHistory
 * build the window and keeps pointers to its parts; showBill then fills the ten fields and loads
 * CDS_MX, from whose current row ViewClick takes the document to preview. Captions, field pointers
 * and values are matched by position alone, so the three lists must keep the same order.
 */
#include "purchasing/TF_FK_Procedure.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/bill_history_dialog.h"
#include "kit/grid_columns.h"
#include "printing/U_Print.h"
#include "purchasing/payables.h"

#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

TF_FK_Procedure::TF_FK_Procedure(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_FK_Procedure"_s);
    setWindowTitle(u"付款过程"_s);
    CDS_MX.setObjectName(u"CDS_MX"_s);
    const kit::BillHistoryParts parts = kit::layOutBillHistory(
        *this,
        {u"供货商名称："_s, u"单据日期："_s, u"单据号："_s, u"备注信息："_s, u"应付金额："_s, u"实付金额："_s,
         u"优惠金额："_s, u"欠款金额："_s, u"经办人："_s, u"预付款扣除："_s},
        u"付款过程记录"_s,
        [this](QWidget *box) {
            return kit::grid(box, u"DBGridEh1"_s, &CDS_MX,
                             {kit::labelled(kit::textColumn(u"Fk_ID"_s, u"付款单号"_s, 140)),
                              kit::counted(kit::textColumn(u"Date_Time"_s, u"付款日期"_s, 140)),
                              kit::moneyColumn(u"Fk_je"_s, u"付款金额"_s), kit::moneyColumn(u"YH_JE"_s, u"优惠金额"_s),
                              kit::textColumn(u"Settlement"_s, u"付款方式"_s)});
        },
        [this] { ViewClick(); });
    // Holds addresses of the members so the loop can assign them. The caption at index 8, 经办人：,
    // belongs to AdvEdit9.
    QLineEdit **edits[] = {&AdvEdit1, &AdvEdit2, &AdvEdit3, &AdvEdit4, &AdvEdit5,
                           &AdvEdit6, &AdvEdit7, &AdvEdit8, &AdvEdit9, &AdvEdit10};
    for (int k = 0; k < parts.fields.size(); ++k) {
        *edits[k] = parts.fields[k];
    }
    DBGridEh1 = parts.grid;
    Button1 = parts.view;
    Button2 = parts.close;
    resize(680, 480);
    U_Public::SetDBGrid(this);
}

// Sets the texts before running the query, so the bill's amounts are shown even when reading the
// payments fails.
bool TF_FK_Procedure::showBill(const PaidBill &b)
{
    const QString values[] = {b.supplier, b.date,     b.id,   b.remark,  b.due,
                              b.paid,     b.discount, b.debt, b.handler, b.deduction};
    QLineEdit *edits[] = {AdvEdit1, AdvEdit2, AdvEdit3, AdvEdit4, AdvEdit5,
                          AdvEdit6, AdvEdit7, AdvEdit8, AdvEdit9, AdvEdit10};
    for (int i = 0; i < 10; ++i) {
        edits[i]->setText(values[i]);
    }
    return U_Public::Select_SQL(purchasing::paymentHistorySql(b.id), CDS_MX);
}

// The paying document of a row is a payment voucher (zt only says which kind of bill it paid), so it
// is previewed by its number: a voucher as a voucher, a receipt or return as one.
void TF_FK_Procedure::ViewClick()
{
    // Covers a call before showBill has loaded anything and a bill without payments.
    if (!CDS_MX.active() || CDS_MX.IsEmpty()) {
        return;
    }
    U_Print::Print_Cx(CDS_MX.FieldByName(u"Fk_ID").asString(), true);
}
