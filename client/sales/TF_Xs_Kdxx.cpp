/*
 * Shows one sale bill with its courier, fee and waybill number, and sends the changed values to
 * the server. setBill has to run before a save, because the bill number it puts into the label is
 * the key that Button1Click sends. Choosing a courier runs courierChosen, which reads the phone
 * number and fee from the database into the boxes. Button1Click checks the fee, calls Update_Kdxx
 * and closes the dialog once the call succeeds. An index of 0 or below in the courier box means no
 * courier, both when the boxes are filled and when they are saved.
 */
#include "sales/TF_Xs_Kdxx.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "kit/form_rows.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "sales/sale_lines.h"
#include "sales/sale_save.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

TF_Xs_Kdxx::TF_Xs_Kdxx(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Xs_Kdxx"_s);
    setWindowTitle(u"修改本单快递信息"_s);
    auto label = [this](const QString &name) {
        auto *l = new QLabel(this);
        l->setObjectName(name);
        return l;
    };
    Label_Djid = label(u"Label_Djid"_s);
    Label_Khmc = label(u"Label_Khmc"_s);
    Label_rq = label(u"Label_rq"_s);
    Label_Ysje = label(u"Label_Ysje"_s);
    auto *bill = new QGroupBox(u"单据信息"_s, this);
    auto *billRows = new kit::FormRows;
    billRows->add(u"单据号码："_s, Label_Djid);
    billRows->add(u"客户名称："_s, Label_Khmc);
    billRows->add(u"开单日期："_s, Label_rq);
    billRows->add(u"应收金额："_s, Label_Ysje);
    bill->setLayout(billRows);

    AdvComboBox_Kdmc = new QComboBox(this);
    AdvComboBox_Kdmc->setObjectName(u"AdvComboBox_Kdmc"_s);
    U_Public::Load_Kdxx(AdvComboBox_Kdmc);
    // The activated signal fires for a choice made by the user but not for setCurrentIndex, which
    // is why setBill calls courierChosen itself.
    connect(AdvComboBox_Kdmc, &QComboBox::activated, this, [this] {
        courierChosen();
        AdvEdit_Kdje->setFocus();
    });
    AdvEdit_Kdlxdh = new QLineEdit(this);
    AdvEdit_Kdlxdh->setObjectName(u"AdvEdit_Kdlxdh"_s);
    AdvEdit_Kdlxdh->setReadOnly(true);
    AdvEdit_Kdje = new QLineEdit(this);
    AdvEdit_Kdje->setObjectName(u"AdvEdit_Kdje"_s);
    connect(AdvEdit_Kdje, &QLineEdit::returnPressed, this, [this] { Button1Click(); });
    AdvEdit_Kddh = new QLineEdit(this);
    AdvEdit_Kddh->setObjectName(u"AdvEdit_Kddh"_s);
    AdvEdit_Kddh->setMaxLength(20);
    auto *courier = new QGroupBox(u"快递信息"_s, this);
    auto *courierRows = new kit::FormRows;
    courierRows->add(u"快递名称："_s, AdvComboBox_Kdmc);
    courierRows->add(u"联系电话："_s, AdvEdit_Kdlxdh);
    courierRows->add(u"快递费用："_s, AdvEdit_Kdje);
    courierRows->add(u"快递单号："_s, AdvEdit_Kddh);
    courier->setLayout(courierRows);

    // Button2 needs no shortcut of its own, since QDialog already rejects on Esc.
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button1", u"保存(F5)", Qt::Key_F5, [this] { Button1Click(); }},
                                    {u"Button2", u"退出(Esc)", {}, [this] { reject(); }},
                                });
    Button1 = tools.buttons[0];
    Button2 = tools.buttons[1];
    // An auto-default button in a QDialog is clicked by Enter in any line edit. Enter in the fee
    // box already saves through returnPressed, so without this it would also press a button, and
    // Enter in the waybill box would do so too.
    for (QPushButton *b : tools.buttons) {
        b->setAutoDefault(false);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bill);
    layout->addWidget(courier);
    layout->addLayout(tools.layout);
    resize(400, 320);
}

void TF_Xs_Kdxx::setBill(const sales::SaleCourier &bill)
{
    Label_Djid->setText(bill.billId);
    Label_Khmc->setText(bill.counterpartyName);
    Label_rq->setText(bill.billDate);
    Label_Ysje->setText(bill.due.toString(2));
    if (!bill.courier.isEmpty()) {
        AdvComboBox_Kdmc->setCurrentIndex(AdvComboBox_Kdmc->findText(bill.courier));
        courierChosen();
    }
    // Comes after courierChosen, which overwrites the fee box with the courier's listed fee; in
    // the reverse order the fee agreed on this bill would be lost. The waybill is set last for the
    // same reason, as courierChosen can clear it.
    AdvEdit_Kdje->setText(bill.fee.toString(2));
    Xscb = bill.cost;
    Kdje = bill.fee;
    AdvEdit_Kddh->setText(bill.waybill);
}

void TF_Xs_Kdxx::courierChosen()
{
    if (AdvComboBox_Kdmc->currentIndex() <= 0) {
        AdvEdit_Kddh->clear();
        AdvEdit_Kdlxdh->clear();
        AdvEdit_Kdje->setText(Currency().toString(2));
        return;
    }
    ClientDataSet row;
    if (U_Public::Select_SQL(sales::courierSql(AdvComboBox_Kdmc->currentText(), U_Public::Chain_ID), row) &&
        !row.IsEmpty()) {
        AdvEdit_Kdlxdh->setText(row.FieldByName(u"Kdxx_Lxdh").asString());
        AdvEdit_Kdje->setText(row.FieldByName(u"Kdxx_Dj").asCurrency().toString(2));
    }
}

void TF_Xs_Kdxx::Button1Click()
{
    const bool none = AdvComboBox_Kdmc->currentIndex() <= 0;
    // Without a courier the fee is zero whatever the box holds. Otherwise text that does not parse
    // and negative amounts are refused, while 0 passes.
    const std::optional<Currency> fee = none ? Currency() : Currency::parse(AdvEdit_Kdje->text());
    if (!fee || *fee < Currency()) {
        core::dialogs().inform(QString::fromUtf16(sales::courierFeeInvalid));
        AdvEdit_Kdje->setFocus();
        return;
    }
    const QString name = none ? QString() : AdvComboBox_Kdmc->currentText();
    const QString waybill = none ? QString() : AdvEdit_Kddh->text();
    // The dialog closes only on success; after a failed call it stays open with the entries still
    // in the boxes.
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Kdxx(U_Public::Client_Database, U_Public::Result_Str, Label_Djid->text(), name, *fee,
                                      waybill);
        })) {
        accept();
    }
}
