/*
 * Takes the two warehouses, handler and remark of a stock move and sends them to the server as one
 * packet. Choosing a source warehouse runs showSourceTotals, which keeps that warehouse's quantity
 * and value in m_quantity and m_value as well as in the labels. Button1Click puts those same
 * members into the request, so the move carries the totals read when the source was chosen. The
 * dialog is accepted only after the server call reports success.
 */
#include "inventory/TF_Kc_SpykAdd.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/query.h"
#include "base/server_call.h"
#include "grids/dataset_model.h"
#include "inventory/warehouse_moves.h"
#include "kit/form_rows.h"
#include "lookups/U_Public_lookups.h"
#include "transport/TServerMethods1Client.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <client_dataset.h>

using namespace Qt::Literals::StringLiterals;

TF_Kc_SpykAdd::TF_Kc_SpykAdd(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_Kc_SpykAdd"_s);
    setWindowTitle(u"开始商品移库"_s);
    const auto box = [this](const QString &name) {
        auto *b = new QComboBox(this);
        b->setObjectName(name);
        b->setMinimumWidth(180);
        return b;
    };
    AdvComboBox1 = box(u"AdvComboBox1"_s);
    AdvComboBox1->addItems(U_Public::Ware_Name);
    // addItems makes the first entry of an empty box current, so the index is put back to -1. The
    // user then has to choose a warehouse, because an untouched box gives an empty name to the
    // check in Button1Click.
    AdvComboBox1->setCurrentIndex(-1);
    AdvComboBox2 = box(u"AdvComboBox2"_s);
    AdvComboBox2->addItems(U_Public::Ware_Name);
    AdvComboBox2->setCurrentIndex(-1);
    Label_Kcsl = new QLabel(u"0"_s, this);
    Label_Kcsl->setObjectName(u"Label_Kcsl"_s);
    Label_Kcje = new QLabel(u"0.00"_s, this);
    Label_Kcje->setObjectName(u"Label_Kcje"_s);
    AdvComboBox3 = box(u"AdvComboBox3"_s);
    U_Public::Load_Ygxx(AdvComboBox3, 0, false);
    AdvComboBox3->setCurrentIndex(-1);
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(u"AdvEdit1"_s);
    AdvEdit1->setMaxLength(100);

    auto *rows = new kit::FormRows;
    rows->add(u"移出仓库："_s, AdvComboBox1);
    rows->add(u"移入仓库："_s, AdvComboBox2);
    rows->add(u"库存数量："_s, Label_Kcsl);
    rows->add(u"库存总值："_s, Label_Kcje);
    rows->add(u"经办人："_s, AdvComboBox3);
    rows->add(u"备注信息："_s, AdvEdit1);

    Button1 = new QPushButton(u"保存"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button2 = new QPushButton(u"退出(Esc)"_s, this);
    Button2->setObjectName(u"Button2"_s);
    connect(Button1, &QPushButton::clicked, this, &TF_Kc_SpykAdd::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addLayout(buttons);
    // Connected last, so that filling and resetting the box above runs no query and the labels
    // already exist when the slot first writes to them.
    connect(AdvComboBox1, &QComboBox::currentTextChanged, this, &TF_Kc_SpykAdd::showSourceTotals);
}

void TF_Kc_SpykAdd::showSourceTotals()
{
    // Cleared before the lookup, so an empty source or one without a totals row shows zero and not
    // the figures of the warehouse chosen before.
    m_quantity = 0;
    m_value = 0;
    const QString source = AdvComboBox1->currentText();
    if (!source.isEmpty()) {
        if (const std::unique_ptr<ClientDataSet> totals = query::firstRow(inventory::sourceTotalsSql(source))) {
            m_quantity = totals->FieldByName(u"Kcsl").asFloat();
            m_value = totals->FieldByName(u"Kcje").asFloat();
        }
    }
    Label_Kcsl->setText(grids::formatNumber(m_quantity, {}));
    Label_Kcje->setText(grids::formatNumber(m_value, {}));
}

void TF_Kc_SpykAdd::Button1Click()
{
    inventory::MoveRequest move;
    move.source = AdvComboBox1->currentText();
    move.target = AdvComboBox2->currentText();
    move.handler = AdvComboBox3->currentText();
    move.remark = AdvEdit1->text();
    move.operatorName = U_Public::U_Name;
    move.quantity = m_quantity;
    move.value = m_value;
    // An empty refusal text means the move may go ahead. Otherwise the text is shown and the focus
    // goes to the box at fault, with the handler's box for everything that is neither source nor
    // target.
    if (const inventory::MoveRefusal refusal = inventory::moveRefusal(move.source, move.target, move.handler);
        !refusal.text.isEmpty()) {
        core::dialogs().inform(refusal.text);
        (refusal.focus == inventory::MoveFocus::Source   ? AdvComboBox1
         : refusal.focus == inventory::MoveFocus::Target ? AdvComboBox2
                                                         : AdvComboBox3)
            ->setFocus();
        return;
    }
    const VariantValue packet = inventory::movePacket(move);
    // When the call returns false the dialog stays open with its entries, so the user can try
    // again.
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Stock_Yk(U_Public::Client_Database, U_Public::Result_Str, packet);
        })) {
        accept();
    }
}
