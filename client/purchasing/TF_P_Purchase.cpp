/*
 * Records goods received from a supplier, filling in the hooks of StockBillEntry with the
 * receipt's own fields, rights, prints and server call. The money state is held in m_amounts: an
 * edit, a new line total, a changed payment method or a loaded supplier goes through a function in
 * purchasing, and showAmounts() then writes the result back to the boxes. A purchase order enters
 * through openOrder() and receiveOrder(), which leaves its id in CGDD_ID. That id travels with the
 * bill into saveSettled() or fillTemporaryHeader() and is dropped when the lines are emptied or
 * the form is cleared.
 */
#include "purchasing/TF_P_Purchase.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/row_reader.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "lookups/U_Public_settings.h"
#include "printing/TF_Report.h"
#include "printing/U_Print.h"
#include "printing/U_Public_labels.h"
#include "purchasing/TF_p_DD.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <master_data/master_data_entries.h>
#include <pickers/pickers_entries.h>
#include <report_engine/report.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int openTemporaryRight = 9; // purchase right to open a temporary bill

// Settings that make the shared stock bill screen a receipt. Two of them are read back in this
// class through kind(): priceRight decides in pickLines() whether prices are locked, and
// temporaryZt is written into the header by fillTemporaryHeader().
StockBillEntry::Kind receiptKind()
{
    StockBillEntry::Kind k;
    k.formName = u"F_P_Purchase"_s;
    k.caption = u"配件入库单"_s;
    k.linesName = u"CDS_RK"_s;
    k.addCaption = u"选择配件"_s;
    k.warehouseCaption = u"入库仓库："_s;
    k.missingWarehouse = u"请选择入货仓库！"_s;
    k.closingQuestion = u"有商品正在入库是否确认要退出?"_s;
    k.importQuestion = u"有商品正在入库是否要导入Excel文件?"_s;
    k.importTag = pickers::ImportBill::PurchaseReceipt;
    k.settleRight = 8;
    k.priceRight = 2;
    k.temporaryZt = 2;
    k.missingPart = u"配件不存在，请重新输入！"_s;
    return k;
}

} // namespace

TF_P_Purchase::TF_P_Purchase(QWidget *parent) : StockBillEntry(receiptKind(), parent)
{
    // Virtual calls made while the base constructor runs would not reach the overrides of this
    // class, so build() is called here, once the base part is complete.
    build();
}

void TF_P_Purchase::buildAmounts(QGridLayout *rows)
{
    AdvEdit_yfje = moneyField(u"AdvEdit_yfje"_s, true);
    AdvEdit_sfje = moneyField(u"AdvEdit_sfje"_s, false);
    AdvEdit_yhje = moneyField(u"AdvEdit_yhje"_s, false);
    AdvEdit_qkje = moneyField(u"AdvEdit_qkje"_s, true);
    AdvEdit_yfk = moneyField(u"AdvEdit_yfk"_s, true);
    AdvEdit_fp = new QLineEdit(this);
    AdvEdit_fp->setObjectName(u"AdvEdit_fp"_s);
    CheckBox_yfk = new QCheckBox(u"扣除预付款："_s, this);
    CheckBox_yfk->setObjectName(u"CheckBox_yfk"_s);
    CheckBox_yfk->setEnabled(false);
    AdvEdit_yfk->setEnabled(false);
    // Captions take the even columns and fields the odd ones. Six pairs fill columns 0 to 11, so
    // the loop below stretches 1, 3, 5, 7, 9 and 11 and the captions keep their natural width. A
    // pair added with add() is covered without changing the loop.
    int column = 0;
    auto add = [&](QWidget *caption, QWidget *field) {
        rows->addWidget(caption, 0, column++);
        rows->addWidget(field, 0, column++);
    };
    add(new QLabel(u"应付金额："_s, this), AdvEdit_yfje);
    add(new QLabel(u"实付金额："_s, this), AdvEdit_sfje);
    add(new QLabel(u"优惠金额："_s, this), AdvEdit_yhje);
    add(new QLabel(u"欠款金额："_s, this), AdvEdit_qkje);
    // The check box stands in the caption's place, so ticking it and the deducted amount read as
    // one pair.
    add(CheckBox_yfk, AdvEdit_yfk);
    add(new QLabel(u"发票号："_s, this), AdvEdit_fp);
    for (int c = 1; c < column; c += 2) {
        rows->setColumnStretch(c, 1);
    }
    // textEdited is emitted for the user's typing but not for text set by code. With textChanged,
    // the values written back by showAmounts() would run the rules again in the middle of an edit.
    connect(AdvEdit_sfje, &QLineEdit::textEdited, this, [this] {
        purchasing::paidChanged(m_amounts, fieldValue(AdvEdit_sfje));
        showAmounts();
    });
    connect(AdvEdit_yhje, &QLineEdit::textEdited, this, [this] {
        purchasing::discountChanged(m_amounts, fieldValue(AdvEdit_yhje));
        showAmounts();
    });
    // clicked is not emitted by setChecked(), so showAmounts() can set the tick from m_amounts
    // without toggling the deduction a second time.
    connect(CheckBox_yfk, &QCheckBox::clicked, this, [this](bool ticked) {
        purchasing::deductionToggled(m_amounts, ticked);
        showAmounts();
        AdvEdit_sfje->setFocus();
    });
}

void TF_P_Purchase::buildSaveExtras(QHBoxLayout *row)
{
    CheckBox4 = new QCheckBox(u"保存后打印条码"_s, this);
    CheckBox4->setObjectName(u"CheckBox4"_s);
    row->addWidget(CheckBox4);
}

void TF_P_Purchase::buildToolExtras(QHBoxLayout *row)
{
    SpeedButton_newPart = new QPushButton(u"添加新配件"_s, this);
    SpeedButton_newPart->setObjectName(u"SpeedButton_newPart"_s);
    connect(SpeedButton_newPart, &QPushButton::clicked, this, [this] { addNewPart(); });
    // Inserts before the last item of the row, which stays last: with five items the button gets
    // index 4. In an empty row the index would be -1, which Qt treats as an append.
    row->insertWidget(row->count() - 1, SpeedButton_newPart);
}

void TF_P_Purchase::buildMenuExtras(QMenu *menu)
{
    menu->addAction(u"单据设置"_s, this, [] { TF_Report::designTemplate(u"rkd.xml"_s); });
}

void TF_P_Purchase::buildMenuTail(QMenu *menu)
{
    menu->addAction(u"打开临时保存单"_s, this, [this] { openTemporaryBill(openTemporaryRight); });
    menu->addAction(u"打开采购订单"_s, this, [this] { openOrder(); });
}

// Fields show what the rules leave; typing in one of them never re-enters the rules.
void TF_P_Purchase::showAmounts()
{
    showValue(AdvEdit_yfje, m_amounts.due);
    // A box that has the focus and already holds the right value is left alone, so its text and
    // cursor are not replaced under the user's hands. It is still overwritten when the rules
    // decide otherwise: if the box reads 120 but the paid amount ends up as 100, it shows 100.
    if (!AdvEdit_sfje->hasFocus() || fieldValue(AdvEdit_sfje) != m_amounts.paid) {
        showValue(AdvEdit_sfje, m_amounts.paid);
    }
    if (!AdvEdit_yhje->hasFocus() || fieldValue(AdvEdit_yhje) != m_amounts.discount) {
        showValue(AdvEdit_yhje, m_amounts.discount);
    }
    showValue(AdvEdit_qkje, m_amounts.debt);
    showValue(AdvEdit_yfk, m_amounts.deduction);
    CheckBox_yfk->setEnabled(m_amounts.deductionEnabled);
    CheckBox_yfk->setChecked(m_amounts.deductionTicked);
    AdvEdit_yfk->setEnabled(m_amounts.deductionEnabled);
}

void TF_P_Purchase::dueChanged(double due)
{
    // The payment method's effect is refreshed before the rules run, so that they work on the
    // current choice and not on the one from the last change.
    m_amounts.onAccount = onAccount();
    purchasing::dueChanged(m_amounts, due);
    showAmounts();
}

void TF_P_Purchase::paymentMethodChanged()
{
    // Here the on-account flag and the line total are passed as arguments, since both are read
    // fresh from the screen; dueChanged() and supplierLoaded() store the flag in m_amounts
    // instead.
    purchasing::paymentMethodChanged(m_amounts, onAccount(), lineSum());
    showAmounts();
}

void TF_P_Purchase::supplierLoaded(bool found, double balance)
{
    m_amounts.onAccount = onAccount();
    purchasing::supplierLoaded(m_amounts, found, balance);
    showAmounts();
}

QString TF_P_Purchase::searchSql(const QString &text)
{
    return pickers::purchaseCandidatesSql(U_Public::Ware_Name, text, {});
}

QList<pickers::PickedStockLine> TF_P_Purchase::pickLines()
{
    pickers::PurchasePick pick;
    pick.supplierId = GhsID;
    pick.supplierName = AdvEdit_ghsmc->text();
    pick.history = master_data::LineHistory::Purchases;
    // Without the price right the picker is told to lock prices, so the restriction also holds
    // while parts are being chosen.
    pick.priceLocked = !rightAllows(kind().priceRight);
    return pickers::selectPurchaseParts(pick);
}

bool TF_P_Purchase::amountsAccepted()
{
    // A debt of zero or more passes without a question. A negative one, such as -20, means the
    // supplier has been given more than is owed, and the user must agree that the surplus is kept
    // as a prepayment; a refusal returns false.
    return m_amounts.debt >= 0 ||
           core::dialogs().ask(u"欠款金额为负数，系统将自动保存成预付款，是否确定继续?"_s, u"系统提示"_s);
}

QList<pickers::SaveAmount> TF_P_Purchase::saveAmounts()
{
    // Same order as the boxes on the screen: due, paid, discount, debt, deduction. The entries
    // carry no text of their own here, so the position is what tells them apart.
    return {{{}, m_amounts.due},
            {{}, m_amounts.paid},
            {{}, m_amounts.discount},
            {{}, m_amounts.debt},
            {{}, m_amounts.deduction}};
}

std::optional<int> TF_P_Purchase::saveSettled(QString &djid)
{
    purchasing::BillHeader h = headerFromScreen();
    // The saved bill replaces at most one earlier document. A reopened temporary bill takes
    // precedence, and the purchase order id is used only when there is none.
    h.replacedId = !Temp_ID.isEmpty() ? Temp_ID : CGDD_ID;
    h.due = m_amounts.due;
    h.paid = m_amounts.paid;
    h.discount = m_amounts.discount;
    // The deduction is sent only while it is active; otherwise the header gets 0 even if m_amounts
    // still holds a figure.
    h.deduction = m_amounts.deductionActive() ? m_amounts.deduction : 0;
    h.invoice = AdvEdit_fp->text();
    // The header must be filled before the call below, because its packet is taken inside the
    // lambda.
    purchasing::fillSettledHeader(m_settledHeader, h, purchasing::SettledKind::Receipt);
    return core::callStatus([&](TServerMethods1Client &server) {
        return server.Save_cgjh(U_Public::Client_Database, U_Public::Result_Str, djid, m_lines.packet(),
                                m_settledHeader.packet());
    });
}

// Only 0 is saved; 1 has its own prefix.
bool TF_P_Purchase::settledStatusSaved(int status)
{
    if (status == 0) {
        return true;
    }
    // Result_Str was handed to the server call in saveSettled(), and its text is what the user
    // gets to read when the bill is not saved.
    core::dialogs().plain((status == 1 ? core::prefix::info : core::prefix::standard) + U_Public::Result_Str);
    return false;
}

void TF_P_Purchase::afterSettledSave(const QString &djid)
{
    // The bill is printed by its saved id, while the labels are built from m_lines, so the lines
    // must still be in place when this runs.
    if (CheckBox2->isChecked()) {
        U_Print::Print_Cgjh_Cx(djid, false);
    }
    if (CheckBox4->isChecked()) {
        Print_TM();
    }
}

void TF_P_Purchase::Print_TM()
{
    if (!core::dialogs().ask(u"是否要打印条码？打印条码的数量为进货的数量。"_s, u"系统提示"_s)) {
        return;
    }
    // The labels get a dataset of their own, one row per bill line, with the number of labels in
    // TM_SL. Barcode and unit change names on the way: T_P_Tm becomes P_Tm and T_P_Unit becomes
    // P_Unit.
    ClientDataSet parts;
    parts.createDataSet({{u"P_ID"_s, FieldType::String, 50},
                         {u"P_Name"_s, FieldType::String, 50},
                         {u"P_Tm"_s, FieldType::String, 20},
                         {u"P_RetailPrice"_s, FieldType::Float},
                         {u"P_Member_Price"_s, FieldType::Float},
                         {u"P_Unit"_s, FieldType::String, 50},
                         {u"P_Type"_s, FieldType::String, 50},
                         {u"P_Brand"_s, FieldType::String, 50},
                         {u"P_Address"_s, FieldType::String, 100},
                         {u"NoteName"_s, FieldType::String, 50},
                         {u"TM_SL"_s, FieldType::Integer}});
    for (m_lines.First(); !m_lines.Eof(); m_lines.Next()) {
        ClientDataSet prices;
        // Selling prices are not taken from the bill line but queried for each part. A failed
        // query gives up the whole label run, whereas a part without a price row still gets its
        // label row, with both prices left unset.
        if (!U_Public::Select_SQL(purchasing::labelPricesSql(m_lines.FieldByName(u"P_ID").asString()), prices)) {
            return;
        }
        parts.Append();
        for (const char16_t *field : {u"P_ID", u"P_Name", u"P_Type", u"P_Brand", u"P_Address"}) {
            parts.FieldByName(field).setString(m_lines.FieldByName(field).asString());
        }
        parts.FieldByName(u"P_Tm").setString(m_lines.FieldByName(u"T_P_Tm").asString());
        parts.FieldByName(u"P_Unit").setString(m_lines.FieldByName(u"T_P_Unit").asString());
        if (!prices.IsEmpty()) {
            prices.First();
            parts.FieldByName(u"P_RetailPrice").setFloat(rows::number(prices, u"P_RetailPrice"));
            parts.FieldByName(u"P_Member_Price").setFloat(rows::number(prices, u"P_Member_Price"));
        }
        parts.FieldByName(u"TM_SL").setInteger(purchasing::labelCount(m_lines.FieldByName(u"sl").asFloat()));
        parts.Post();
    }
    // With no labels produced there is nothing to preview, so no report is opened.
    if (labels::fillLabels(parts, U_Public::Tm_lx, U_Public::TM_String) == 0) {
        return;
    }
    platform::report_engine::Report report;
    labels::previewLabels(this, report, U_Public::TM_String);
}

U_Record::TPrintrk TF_P_Purchase::printRecord() const
{
    U_Record::TPrintrk r;
    r.ghsid = GhsID;
    r.ghsmc = AdvEdit_ghsmc->text();
    r.lxr = AdvEdit_lxr->text();
    r.lxdh = AdvEdit_lxdh->text();
    r.lxdz = AdvEdit_lxdz->text();
    r.djrq = DateTimePicker_djrq->date().toString(u"yyyy-MM-dd"_s);
    r.ckmc = AdvComboBox_ck->currentText();
    r.jbr = AdvComboBox_jbr->currentText();
    // An amount that cannot be converted prints as a default Currency instead of stopping the
    // print.
    auto money = [](double value) { return Currency::fromDouble(value).value_or(Currency()); };
    r.yfk = money(m_amounts.deduction);
    const double shown = fieldValue(AdvEdit_qk);
    // The balance box shows a plain number and its caption gives the sign: under "我方预付：" it is our
    // prepayment and counts as negative. This bill's debt and deduction are then added. With 500
    // prepaid, 200 deducted and no debt, -500 + 200 gives -300, so 300 of the prepayment is left.
    double balance = balanceCaption->text() == u"我方预付："_s ? -shown : shown;
    balance += m_amounts.debt + m_amounts.deduction;
    r.ghsqk = purchasing::balanceText(balance);
    r.fkfs = AdvComboBox_fkfs->currentText();
    r.jrrq = QDateTime::currentDateTime().toString(u"yyyy-MM-dd hh:mm"_s);
    r.bz = AdvEdit_bz->text();
    r.czy = U_Public::U_Name;
    r.yfje = money(m_amounts.due);
    r.sfje = money(m_amounts.paid);
    r.yhje = money(m_amounts.discount);
    r.qkje = money(m_amounts.debt);
    r.fph = AdvEdit_fp->text();
    return r;
}

void TF_P_Purchase::printBeforeSave()
{
    // The bill is not saved yet, so the print takes its data from the screen and the current lines
    // instead of looking it up by id.
    U_Print::Print_Cgjh(printRecord(), m_lines, true);
}

void TF_P_Purchase::fillTemporaryHeader(ClientDataSet &header)
{
    purchasing::BillHeader h = headerFromScreen();
    // A temporary bill keeps the order in orderId, separate from replacedId, which saveSettled()
    // uses for the document being replaced.
    h.orderId = CGDD_ID;
    purchasing::fillTemporaryHeader(header, h, kind().temporaryZt);
}

void TF_P_Purchase::linesEmptied()
{
    StockBillEntry::linesEmptied();
    // A bill without lines no longer receives the order. Keeping the id would make a later,
    // unrelated receipt replace that order when saved.
    CGDD_ID.clear();
}

void TF_P_Purchase::clearMember()
{
    CGDD_ID.clear();
    AdvEdit_fp->clear();
    // The discount is cleared before the rules run, so they work out the remaining amounts for a
    // due sum of 0 without the old discount.
    m_amounts.discount = 0;
    purchasing::dueChanged(m_amounts, 0);
    showAmounts();
}

void TF_P_Purchase::addNewPart()
{
    if (!core::checkRight(1, 2)) {
        return;
    }
    const std::optional<QString> code = master_data::addPart();
    if (!code) {
        return;
    }
    ClientDataSet part;
    if (!U_Public::Select_SQL(pickers::purchaseCandidatesSql(U_Public::Ware_Name, *code, {}), part)) {
        return;
    }
    // The code was searched as ordinary text, so the result may hold other parts too. Only the row
    // whose P_ID equals the new code is taken, and without one no line is added.
    if (!part.Locate({u"P_ID"_s}, {*code})) {
        return;
    }
    master_data::LineEntry entry;
    entry.price = rows::money(part, u"P_PurchasePrice1");
    entry.quantity = 1;
    entry.discountRate = 1;
    entry.remark = rows::text(part, u"P_BZ");
    // The new part enters as one unit at its first purchase price with a rate of 1, meaning no
    // discount. changeLines() wraps the append like the other line changes in this class.
    changeLines([&] { pickers::appendPickedStockLine(m_lines, pickers::pickedStockLine(part, entry)); });
}

void TF_P_Purchase::openOrder()
{
    if (!core::checkRight(2, 21)) {
        return;
    }
    TF_p_DD orders;
    orders.setPickerMode();
    orders.BitBtn2Click();
    // The order picked is the current row of the dialog's dataset. The dialog lives on the stack,
    // so its values are read here, before the function returns. Cancelling or an empty list leaves
    // the bill untouched.
    if (orders.execModal() != QDialog::Accepted || orders.CDS_Ddcx.IsEmpty()) {
        return;
    }
    ClientDataSet &order = orders.CDS_Ddcx;
    receiveOrder(rows::text(order, u"id"), rows::text(order, u"Provide_id"), rows::text(order, u"W_Name"),
                 rows::text(order, u"Personnel_Name"), rows::text(order, u"Settlement"), rows::text(order, u"dj_bz"));
}

void TF_P_Purchase::receiveOrder(const QString &id, const QString &supplierId, const QString &warehouse,
                                 const QString &handler, const QString &account, const QString &remark)
{
    const core::WaitCursor wait;
    GhsID = supplierId;
    SelectGhs(GhsID);
    selectText(AdvComboBox_ck, warehouse);
    selectText(AdvComboBox_jbr, handler);
    selectText(AdvComboBox_fkfs, account);
    AdvEdit_bz->setText(remark);
    ClientDataSet orderLines;
    if (!U_Public::Select_SQL(purchasing::sheetLinesSql(id), orderLines)) {
        return;
    }
    // The old lines go only after the order's lines were read, so a failed query does not empty
    // the bill.
    changeLines([this] { m_lines.emptyDataSet(); });
    for (orderLines.First(); !orderLines.Eof(); orderLines.Next()) {
        Update_CDS(orderLines);
    }
    // Set last, because linesEmptied() clears CGDD_ID: an id stored before the old lines were
    // removed could be lost again.
    CGDD_ID = id;
}
