/*
 * Supplies the purchase return's own part of the shared stock bill form: its wording and rights,
 * the row of amounts, the part search, saving and printing. A change in the bill's total arrives
 * in dueChanged, which fills the received amount and has recomputeDebt derive what is still owed;
 * amountsAccepted then judges that debt. On saving, the lines in m_lines and a header read from
 * the screen go to the server together. TH_ID ties the return to an earlier receipt: returnReceipt
 * sets it once the receipt's lines are loaded, saveSettled sends it, and clearing the bill drops
 * it.
 */
#include "purchasing/TF_P_TH.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "printing/U_Print.h"
#include "purchasing/purchasing_entries.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <pickers/pickers_entries.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int openTemporaryRight = 11; // purchase right to open a temporary bill

// These settings are read back later through kind(): pickLines tests priceRight to decide whether
// prices are locked, and fillTemporaryHeader writes temporaryZt into a temporary bill. Changing a
// number here therefore changes behaviour further down, not only wording.
StockBillEntry::Kind returnKind()
{
    StockBillEntry::Kind k;
    k.formName = u"F_P_TH"_s;
    k.caption = u"配件退货"_s;
    k.linesName = u"CDS_TH"_s;
    k.addCaption = u"添加配件"_s;
    k.warehouseCaption = u"退货仓库："_s;
    k.missingWarehouse = u"请选择出货仓库！"_s;
    k.closingQuestion = u"有商品正在退货是否确认要退出?"_s;
    k.importQuestion = u"有商品正在退货是否要导入Excel文件?"_s;
    k.importTag = pickers::ImportBill::PurchaseReturn;
    k.settleRight = 10;
    k.priceRight = 4;
    k.temporaryZt = 3;
    k.missingPart = u"商品不存在，请重新输入！"_s;
    return k;
}

} // namespace

TF_P_TH::TF_P_TH(QWidget *parent) : StockBillEntry(returnKind(), parent)
{
    // build() runs here and not in the base constructor, because a virtual call made there would
    // not reach this class's overrides, such as buildAmounts.
    build();
    AdvEdit_qk->setObjectName(u"AdvEdit_ghsqk"_s);
}

void TF_P_TH::buildAmounts(QGridLayout *rows)
{
    AdvEdit_ysje = moneyField(u"AdvEdit_ysje"_s, true);
    AdvEdit_ssje = moneyField(u"AdvEdit_ssje"_s, false);
    AdvEdit_yhje = moneyField(u"AdvEdit_yhje"_s, false);
    AdvEdit_qkje = moneyField(u"AdvEdit_qkje"_s, true);
    AdvEdit_fph = new QLineEdit(this);
    AdvEdit_fph->setObjectName(u"AdvEdit_fph"_s);
    int column = 0;
    auto add = [&](const QString &caption, QWidget *field) {
        rows->addWidget(new QLabel(caption, this), 0, column++);
        rows->addWidget(field, 0, column++);
    };
    add(u"本单应收金额："_s, AdvEdit_ysje);
    add(u"本单实收金额："_s, AdvEdit_ssje);
    add(u"本单优惠金额："_s, AdvEdit_yhje);
    add(u"本单欠款金额："_s, AdvEdit_qkje);
    add(u"发票号："_s, AdvEdit_fph);
    // Captions take the even columns and fields the odd ones, so five pairs end with column at 10
    // and the stretch goes to 1, 3, 5, 7 and 9; only the fields widen.
    for (int c = 1; c < column; c += 2) {
        rows->setColumnStretch(c, 1);
    }
    // textEdited fires for typing but not for text set by code, so filling these boxes does not
    // set off a recalculation. Code that changes an amount has to call recomputeDebt itself.
    connect(AdvEdit_ssje, &QLineEdit::textEdited, this, [this] { recomputeDebt(); });
    connect(AdvEdit_yhje, &QLineEdit::textEdited, this, [this] { recomputeDebt(); });
}

void TF_P_TH::buildMenuExtras(QMenu *menu)
{
    menu->addAction(u"单据设置"_s); // the return has no template of its own to design
}

void TF_P_TH::buildMenuTail(QMenu *menu)
{
    menu->addAction(u"打开临时保存单"_s, this, [this] { openTemporaryBill(openTemporaryRight); });
    menu->addAction(u"打开入库单"_s, this, [this] { openReceipt(); });
}

// Debt is due less received less discount: 100 due, 80 received and 5 discount leave 15. The
// result may drop below zero while the user types; amountsAccepted stops it at saving.
void TF_P_TH::recomputeDebt()
{
    showValue(AdvEdit_qkje, fieldValue(AdvEdit_ysje) - fieldValue(AdvEdit_ssje) - fieldValue(AdvEdit_yhje));
}

// A new total overwrites a received amount typed earlier but keeps the discount. On account, a due
// of 200 with a discount of 10 shows 0 received and 190 owed.
void TF_P_TH::dueChanged(double due)
{
    showValue(AdvEdit_ysje, due);
    showValue(AdvEdit_ssje, onAccount() ? 0 : due);
    recomputeDebt();
}

// Drops the discount and takes the received amount afresh from the lines, or 0 on account. The
// debt comes last because it reads both boxes.
void TF_P_TH::paymentMethodChanged()
{
    showValue(AdvEdit_yhje, 0);
    showValue(AdvEdit_ssje, onAccount() ? 0 : lineSum());
    recomputeDebt();
}

// The warehouse has to come first because searchSql and pickLines both look for stock by its name.
// A refusal also clears the search text and moves the focus to the warehouse box.
bool TF_P_TH::mayAddLines()
{
    if (!AdvComboBox_ck->currentText().isEmpty()) {
        return true;
    }
    core::dialogs().inform(u"请先选择仓库！"_s, u"系统信息"_s);
    AdvEdit_search->clear();
    AdvComboBox_ck->setFocus();
    return false;
}

QString TF_P_TH::searchSql(const QString &text)
{
    return pickers::stockCandidatesSql(AdvComboBox_ck->currentText(), false, text, {});
}

QList<pickers::PickedStockLine> TF_P_TH::pickLines()
{
    pickers::StockPick pick;
    pick.warehouse = AdvComboBox_ck->currentText();
    pick.bill = pickers::StockBill::PurchaseReturn;
    pick.supplierId = GhsID;
    pick.supplierName = AdvEdit_ghsmc->text();
    // Without the price right the user can still pick parts, but the picker is told to lock their
    // prices.
    pick.priceLocked = !rightAllows(kind().priceRight);
    pick.supplierPage = true;
    pick.queryFirst = false;
    return pickers::selectStockParts(pick);
}

// A debt of exactly zero passes. With 100 due, 90 received and 20 discount the debt is -10, so the
// message appears and the focus goes to the received amount.
bool TF_P_TH::amountsAccepted()
{
    if (fieldValue(AdvEdit_qkje) >= 0) {
        return true;
    }
    core::dialogs().inform(u"欠款金额不能为负数，请调整后再保存！"_s, u"系统信息"_s);
    AdvEdit_ssje->setFocus();
    return false;
}

QList<pickers::SaveAmount> TF_P_TH::saveAmounts()
{
    return {{u"本单应收金额："_s, fieldValue(AdvEdit_ysje)},
            {u"本单实收金额："_s, fieldValue(AdvEdit_ssje)},
            {u"本单优惠金额："_s, fieldValue(AdvEdit_yhje)},
            {u"本单欠款金额："_s, fieldValue(AdvEdit_qkje)}};
}

// The common fields come from headerFromScreen, and only those particular to a return are added
// here. returnedId stays empty when no receipt was opened. The bill number travels in djid, which
// is passed by reference and which afterSettledSave later prints from.
std::optional<int> TF_P_TH::saveSettled(QString &djid)
{
    purchasing::BillHeader h = headerFromScreen();
    h.returnedId = TH_ID;
    h.due = fieldValue(AdvEdit_ysje);
    h.paid = fieldValue(AdvEdit_ssje);
    h.discount = fieldValue(AdvEdit_yhje);
    h.invoice = AdvEdit_fph->text();
    purchasing::fillSettledHeader(m_settledHeader, h, purchasing::SettledKind::Return);
    return core::callStatus([&](TServerMethods1Client &server) {
        return server.Save_cgth(U_Public::Client_Database, U_Public::Result_Str, djid, m_lines.packet(),
                                m_settledHeader.packet());
    });
}

void TF_P_TH::afterSettledSave(const QString &djid)
{
    if (CheckBox2->isChecked()) {
        U_Print::Print_Cgth_Cx(djid, false);
    }
}

void TF_P_TH::printBeforeSave()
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
    r.ghsqk = balanceCaption->text() + AdvEdit_qk->text();
    r.fkfs = AdvComboBox_fkfs->currentText();
    r.jrrq = QDateTime::currentDateTime().toString(u"yyyy-MM-dd hh:mm"_s);
    r.bz = AdvEdit_bz->text();
    r.czy = U_Public::U_Name;
    // An amount that cannot be turned into Currency prints as the default value and does not stop
    // the printout.
    auto money = [this](QLineEdit *field) { return Currency::fromDouble(fieldValue(field)).value_or(Currency()); };
    r.yfje = money(AdvEdit_ysje);
    r.sfje = money(AdvEdit_ssje);
    r.yhje = money(AdvEdit_yhje);
    r.qkje = money(AdvEdit_qkje);
    r.fph = AdvEdit_fph->text();
    U_Print::Print_Cgth(r, m_lines, true);
}

void TF_P_TH::fillTemporaryHeader(ClientDataSet &header)
{
    purchasing::fillTemporaryHeader(header, headerFromScreen(), kind().temporaryZt);
}

// Once the lines are gone the link to the receipt goes too; otherwise unrelated parts entered next
// would be saved as a return of that receipt.
void TF_P_TH::linesEmptied()
{
    StockBillEntry::linesEmptied();
    TH_ID.clear();
}

// While the bill has lines its warehouse stays.
void TF_P_TH::linesChanged()
{
    AdvComboBox_ck->setEnabled(m_lines.IsEmpty());
}

void TF_P_TH::clearMember()
{
    TH_ID.clear();
    AdvEdit_fph->clear();
    showValue(AdvEdit_yhje, 0);
    AdvComboBox_ck->setEnabled(true);
}

void TF_P_TH::openReceipt()
{
    if (const std::optional<purchasing::PickedReceipt> receipt = purchasing::pickPurchaseReceipt()) {
        returnReceipt(receipt->id);
    }
}

// Only a receipt with Dj_zt 1 is accepted. If the query fails or finds none, the method leaves
// before anything on the screen has changed.
void TF_P_TH::returnReceipt(const QString &id)
{
    const core::WaitCursor wait;
    ClientDataSet receipt;
    if (!U_Public::Select_SQL(u"SELECT Provide_id, Date_Time, W_Name, Personnel_Name, Settlement, BZ FROM PJ_RK "
                              "WHERE Dj_zt = 1 AND id = "_s +
                                  sql::quoted(id),
                              receipt) ||
        receipt.IsEmpty()) {
        return;
    }
    GhsID = receipt.FieldByName(u"Provide_id").asString();
    SelectGhs(GhsID);
    // The first ten characters hold the date, so "2024-03-05 14:20" gives 2024-03-05. A value that
    // does not parse leaves the date box as it was.
    const QDate date = QDate::fromString(receipt.FieldByName(u"Date_Time").asString().left(10), u"yyyy-MM-dd"_s);
    if (date.isValid()) {
        DateTimePicker_djrq->setDate(date);
    }
    selectText(AdvComboBox_jbr, receipt.FieldByName(u"Personnel_Name").asString());
    selectText(AdvComboBox_fkfs, receipt.FieldByName(u"Settlement").asString());
    AdvEdit_bz->setText(receipt.FieldByName(u"BZ").asString());
    ClientDataSet receiptLines;
    if (!U_Public::Select_SQL(purchasing::receiptLinesSql(id), receiptLines)) {
        return;
    }
    // The old lines go first, then the warehouse is chosen, and only then are the receipt's lines
    // added, so they join a bill already set to their warehouse.
    changeLines([this] { m_lines.emptyDataSet(); });
    AdvComboBox_ck->setEnabled(true);
    selectText(AdvComboBox_ck, receipt.FieldByName(u"W_Name").asString());
    for (receiptLines.First(); !receiptLines.Eof(); receiptLines.Next()) {
        Update_CDS(receiptLines);
    }
    // Set last, because linesEmptied clears TH_ID and an earlier value could be lost while the old
    // lines are removed.
    TH_ID = id;
}
