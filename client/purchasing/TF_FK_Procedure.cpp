#include "purchasing/TF_FK_Procedure.h"

#include "base/U_Public.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "printing/U_Print.h"
#include "purchasing/payables.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TF_FK_Procedure::TF_FK_Procedure(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_FK_Procedure"_s);
    setWindowTitle(u"付款过程"_s);
    auto *bill = new QGroupBox(u"单据信息"_s, this);
    auto *rows = new QGridLayout(bill);
    QLineEdit **edits[] = {&AdvEdit1, &AdvEdit2, &AdvEdit3, &AdvEdit4, &AdvEdit5,
                           &AdvEdit6, &AdvEdit7, &AdvEdit8, &AdvEdit9, &AdvEdit10};
    const QString captions[] = {u"供货商名称："_s, u"单据日期："_s,  u"单据号："_s,   u"备注信息："_s,
                                u"应付金额："_s,   u"实付金额："_s,  u"优惠金额："_s, u"欠款金额："_s,
                                u"经办人："_s,     u"预付款扣除："_s};
    for (int i = 0; i < 10; ++i) {
        *edits[i] = new QLineEdit(bill);
        (*edits[i])->setObjectName(u"AdvEdit%1"_s.arg(i + 1));
        (*edits[i])->setReadOnly(true);
        rows->addWidget(new QLabel(captions[i], bill), i / 2, (i % 2) * 2);
        rows->addWidget(*edits[i], i / 2, (i % 2) * 2 + 1);
    }
    auto *history = new QGroupBox(u"付款过程记录"_s, this);
    CDS_MX.setObjectName(u"CDS_MX"_s);
    grids::GridColumn number = kit::textColumn(u"Fk_ID"_s, u"付款单号"_s, 140);
    number.footer = grids::FooterKind::Text;
    number.footerText = u"记录数："_s;
    grids::GridColumn date = kit::textColumn(u"Date_Time"_s, u"付款日期"_s, 140);
    date.footer = grids::FooterKind::Count;
    DBGridEh1 =
        kit::grid(history, u"DBGridEh1"_s, &CDS_MX,
                  {number, date, kit::moneyColumn(u"Fk_je"_s, u"付款金额"_s),
                   kit::moneyColumn(u"YH_JE"_s, u"优惠金额"_s), kit::textColumn(u"Settlement"_s, u"付款方式"_s)});
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TF_FK_Procedure::ViewClick);
    auto *h = new QVBoxLayout(history);
    h->addWidget(DBGridEh1);
    Button1 = new QPushButton(u"查看单据"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button2 = new QPushButton(u"退出(Esc)"_s, this);
    Button2->setObjectName(u"Button2"_s);
    for (QPushButton *b : {Button1, Button2}) {
        b->setAutoDefault(false);
    }
    connect(Button1, &QPushButton::clicked, this, &TF_FK_Procedure::ViewClick);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *main = new QVBoxLayout(this);
    main->addWidget(bill);
    main->addWidget(history, 1);
    main->addLayout(buttons);
    resize(680, 480);
    U_Public::SetDBGrid(this);
}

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
    if (!CDS_MX.active() || CDS_MX.IsEmpty()) {
        return;
    }
    U_Print::Print_Cx(CDS_MX.FieldByName(u"Fk_ID").asString(), true);
}
