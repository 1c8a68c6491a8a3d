/*
 * Runs the purchase order screen as two tabs: an entry form built on StockBillEntry and a list of
 * stored orders with the lines of the current one. A query fills CDS_Ddcx, and moving its cursor
 * reloads CDS_Ddcx_mx through showOrderLines. Editing copies a listed order back into the entry
 * form and keeps its number in Old_id, which the next save sends as the order being replaced.
 * Receiving opens a purchase receipt for the order, or, when the screen runs inside a host dialog,
 * just accepts that dialog.
 */
#include "purchasing/TF_p_DD.h"

#include "base/U_Public.h"
#include "base/dialogs.h"
#include "base/row_reader.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "printing/U_Print.h"
#include "purchasing/TF_P_Purchase.h"
#include "purchasing/purchase_orders.h"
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
#include <QTabWidget>
#include <QVBoxLayout>
#include <bill_kind.h>
#include <pickers/pickers_entries.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Numbers within right group 2, the first argument given to core::checkRight throughout this
// screen.
constexpr int saveOrderRight = 18;
constexpr int queryOrdersRight = 19;
constexpr int deleteOrderRight = 20;
constexpr int receiveOrderRight = 21;
// Receiving an order creates a goods receipt, so receiveOrder asks for this right as well as
// receiveOrderRight.
constexpr int addReceiptRight = 1;

// Saving uses the same right number that mayAddLines and maySave check, so all of them must change
// together. An order also turns off the two-way save and the quick search; parts come in through
// the picker or the barcode box.
StockBillEntry::Kind orderKind()
{
    StockBillEntry::Kind k;
    k.formName = u"F_p_DD"_s;
    k.caption = u"采购订单"_s;
    k.linesName = u"CDS_DD"_s;
    k.addCaption = u"添加配件"_s;
    k.menuNoun = u"商品"_s;
    k.warehouseCaption = u"仓库："_s;
    k.missingWarehouse = u"请选择仓库！"_s;
    k.closingQuestion = u"有商品正在订单中是否确认要退出?"_s;
    k.settleRight = saveOrderRight;
    k.missingPart = u"配件不存在，请重新输入！"_s;
    k.dateCaption = u"日期："_s;
    k.twoWaySave = false;
    k.quickSearch = false;
    return k;
}

// Fills the print record from a row of the order list, so a stored order prints with its saved
// supplier, user and entry time. printRecord is the counterpart that reads the entry form. The
// order total comes from zje and the deposit from yfje.
U_Record::TPrintrk recordOf(ClientDataSet &order)
{
    U_Record::TPrintrk r;
    r.ghsid = rows::text(order, u"Provide_id");
    r.ghsmc = rows::text(order, u"Provide_Name");
    r.lxr = rows::text(order, u"Provide_Linkman");
    r.lxdh = rows::text(order, u"Provide_Tel");
    r.lxdz = rows::text(order, u"Provide_Address");
    r.djrq = rows::text(order, u"Date_Time");
    r.djid = rows::text(order, u"id");
    r.ckmc = rows::text(order, u"W_Name");
    r.jbr = rows::text(order, u"Personnel_Name");
    r.dhje = rows::money(order, u"zje");
    r.ydje = rows::money(order, u"yfje");
    r.fkfs = rows::text(order, u"Settlement");
    r.jrrq = rows::text(order, u"Temp_DateTime");
    r.bz = rows::text(order, u"dj_bz");
    r.czy = rows::text(order, u"U_Name");
    return r;
}

} // namespace

TF_p_DD::TF_p_DD(QWidget *parent) : StockBillEntry(orderKind(), parent)
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(u"TabSheet1"_s);
    // The entry form is laid into the first tab's page. This step has to come before the
    // connection to AdvEdit_tm below, since that box is null until buildToolExtras has created it.
    build(TabSheet1);
    TabSheet2 = buildListPage();
    PageControl1->addTab(TabSheet1, u"采购订单"_s);
    PageControl1->addTab(TabSheet2, u"订单查询"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);
    connect(AdvEdit_tm, &QLineEdit::returnPressed, this, [this] { barcodeEntered(); });
    DateTimePicker_djrq->setEnabled(true);
    // Called last, when the grids of both pages exist.
    U_Public::SetDBGrid(this);
}

// An order shows a delivery date, a deposit and a total where other bills show their settlement.
// Only the total is refreshed from the lines, by dueChanged; the deposit is typed, or restored by
// editOrder. The empty column 6 takes the spare width, which keeps the fields together on the
// left.
void TF_p_DD::buildAmounts(QGridLayout *rows)
{
    DateTimePicker_jhrq = new QDateEdit(QDate::currentDate(), this);
    DateTimePicker_jhrq->setObjectName(u"DateTimePicker_jhrq"_s);
    DateTimePicker_jhrq->setDisplayFormat(u"yyyy-MM-dd"_s);
    DateTimePicker_jhrq->setCalendarPopup(true);
    AdvEdit_yddj = moneyField(u"AdvEdit_yddj"_s, false);
    AdvEdit_dhje = moneyField(u"AdvEdit_dhje"_s, true);
    rows->addWidget(new QLabel(u"交货日期："_s, this), 0, 0);
    rows->addWidget(DateTimePicker_jhrq, 0, 1);
    rows->addWidget(new QLabel(u"预付订金："_s, this), 0, 2);
    rows->addWidget(AdvEdit_yddj, 0, 3);
    rows->addWidget(new QLabel(u"订货金额："_s, this), 0, 4);
    rows->addWidget(AdvEdit_dhje, 0, 5);
    rows->setColumnStretch(6, 1);
}

void TF_p_DD::buildToolExtras(QHBoxLayout *row)
{
    AdvEdit_tm = new QLineEdit(this);
    AdvEdit_tm->setObjectName(u"AdvEdit_tm"_s);
    AdvEdit_tm->setToolTip(u"可以快速使用条码输入"_s);
    // Both widgets go in front of the row's last item, and count() is read again for each. In a
    // row of five items the label lands at index 4 and the box at 5, with the former last item
    // after them at 6.
    row->insertWidget(row->count() - 1, new QLabel(u"条码(F2)："_s, this));
    row->insertWidget(row->count() - 1, AdvEdit_tm);
}

// Builds the query tab. Its buttons and the grid's context menu call the same methods, so the
// checks on rights and order state sit in those methods and hold for either route.
QWidget *TF_p_DD::buildListPage()
{
    auto *page = new QWidget;
    page->setObjectName(u"TabSheet2"_s);
    DateTimePicker3 = new QDateEdit(QDate::currentDate(), page);
    DateTimePicker3->setObjectName(u"DateTimePicker3"_s);
    DateTimePicker4 = new QDateEdit(QDate::currentDate(), page);
    DateTimePicker4->setObjectName(u"DateTimePicker4"_s);
    for (QDateEdit *d : {DateTimePicker3, DateTimePicker4}) {
        d->setDisplayFormat(u"yyyy-MM-dd"_s);
        d->setCalendarPopup(true);
    }
    AdvEdit7 = new QLineEdit(page);
    AdvEdit7->setObjectName(u"AdvEdit7"_s);
    connect(AdvEdit7, &QLineEdit::returnPressed, this, [this] { BitBtn2Click(); });
    CheckBox3 = new QCheckBox(u"显示已入库订单"_s, page);
    CheckBox3->setObjectName(u"CheckBox3"_s);
    // clicked answers only to the user, so code that sets the box would not start a query.
    connect(CheckBox3, &QCheckBox::clicked, this, [this] { BitBtn2Click(); });
    auto button = [page](const QString &name, const QString &caption, const QString &hint) {
        auto *b = new QPushButton(caption, page);
        b->setObjectName(name);
        b->setToolTip(hint);
        return b;
    };
    QPushButton *query = button(u"BitBtn2"_s, u"查询"_s, {});
    QPushButton *exportButton = button(u"SpeedButton_export"_s, u"导出"_s, u"快捷键是：F2"_s);
    QPushButton *printButton = button(u"SpeedButton_printList"_s, u"打印"_s, u"快捷键是：F3"_s);
    QPushButton *view = button(u"SpeedButton_view"_s, u"查看单据"_s, u"快捷键是：F4"_s);
    QPushButton *edit = button(u"SpeedButton_editOrder"_s, u"修改"_s, u"快捷键是：F4"_s);
    QPushButton *remove = button(u"SpeedButton_deleteOrder"_s, u"删除"_s, u"快捷键是：F4"_s);
    QPushButton *receive = button(u"SpeedButton_receive"_s, u"订单入库"_s, u"快捷键是：F4"_s);
    QPushButton *leave = button(u"SpeedButton_leave"_s, u"退出"_s, u"快捷键是：Esc"_s);
    connect(query, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { U_Public::SaveExcel(DBGridEh3); });
    connect(printButton, &QPushButton::clicked, this, [this] { U_Public::PrintGrid(DBGridEh3, u"订单查询"_s); });
    connect(view, &QPushButton::clicked, this, [this] { viewOrder(); });
    connect(edit, &QPushButton::clicked, this, [this] { editOrder(); });
    connect(remove, &QPushButton::clicked, this, [this] { deleteOrder(); });
    connect(receive, &QPushButton::clicked, this, [this] { receiveOrder(); });
    connect(leave, &QPushButton::clicked, this, [this] { quit(); });

    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(u"查询日期："_s, page));
    filters->addWidget(DateTimePicker3);
    filters->addWidget(new QLabel(u"至"_s, page));
    filters->addWidget(DateTimePicker4);
    filters->addWidget(new QLabel(u"供货商名称或电话："_s, page));
    filters->addWidget(AdvEdit7, 1);
    filters->addWidget(query);
    filters->addWidget(CheckBox3);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {exportButton, printButton, view, edit, remove, receive, leave}) {
        buttons->addWidget(b);
    }
    buttons->addStretch();

    grids::GridColumn received = kit::textColumn(u"SaveZT"_s, u"入库状态"_s, 60);
    DBGridEh3 = kit::grid(
        page, u"DBGridEh3"_s, &CDS_Ddcx,
        {kit::textColumn(u"id"_s, u"单据号"_s, 120), kit::textColumn(u"Date_Time"_s, u"单据日期"_s, 145),
         kit::textColumn(u"Provide_Name"_s, u"供货商名称"_s, 150), kit::textColumn(u"W_Name"_s, u"收货仓库"_s, 80),
         kit::textColumn(u"Personnel_Name"_s, u"经办人"_s, 70), kit::textColumn(u"zsl"_s, u"配件总数"_s, 70),
         kit::moneyColumn(u"zje"_s, u"订货总额"_s), kit::moneyColumn(u"yfje"_s, u"预付金额"_s), received,
         kit::textColumn(u"Temp_DateTime"_s, u"制单日期"_s, 145), kit::textColumn(u"dj_bz"_s, u"备注"_s, 120),
         kit::dateColumn(u"JhRQ"_s, u"交货日期"_s)});
    // The lower grid follows the upper one: each cursor move in the order list loads that order's
    // lines.
    connect(&CDS_Ddcx, &ClientDataSet::cursorMoved, this, [this] { showOrderLines(); });
    connect(DBGridEh3, &QAbstractItemView::doubleClicked, this, [this] { viewOrder(); });
    auto *menu = new QMenu(this);
    menu->setObjectName(u"PopupMenu2"_s);
    menu->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh3); });
    menu->addAction(u"查看单据"_s, this, [this] { viewOrder(); });
    menu->addAction(u"修改"_s, this, [this] { editOrder(); });
    menu->addAction(u"删除"_s, this, [this] { deleteOrder(); });
    menu->addAction(u"订单入库"_s, this, [this] { receiveOrder(); });
    menu->addAction(u"导出"_s, this, [this] { U_Public::SaveExcel(DBGridEh3); });
    menu->addAction(u"打印"_s, this, [this] { U_Public::PrintGrid(DBGridEh3, u"订单查询"_s); });
    DBGridEh3->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the coordinates of the grid's viewport, so it is mapped from there;
    // mapping from the grid itself would shift the menu by the height of the header.
    connect(DBGridEh3, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &at) { menu->popup(DBGridEh3->viewport()->mapToGlobal(at)); });

    Label_mx = new QLabel(u"该单据的订货明细  单据号："_s, page);
    Label_mx->setObjectName(u"Label_mx"_s);
    DBGridEh4 =
        kit::grid(page, u"DBGridEh4"_s, &CDS_Ddcx_mx,
                  {kit::textColumn(u"P_ID"_s, u"配件编码"_s, 100), kit::textColumn(u"P_Name"_s, u"配件名称"_s, 150),
                   kit::textColumn(u"P_Unit"_s, u"单位"_s, 50), kit::textColumn(u"P_Tm"_s, u"条码"_s, 100),
                   kit::textColumn(u"P_Type"_s, u"规格"_s, 80), kit::textColumn(u"P_Brand"_s, u"品牌"_s, 80),
                   kit::moneyColumn(u"dj"_s, u"单价"_s), kit::textColumn(u"sl"_s, u"订货数量"_s, 70),
                   kit::moneyColumn(u"zje"_s, u"总金额"_s)});
    QPushButton *exportLines = button(u"SpeedButton_exportLines"_s, u"导出"_s, {});
    connect(exportLines, &QPushButton::clicked, this, [this] { U_Public::SaveExcel(DBGridEh4); });
    auto *linesHeader = new QHBoxLayout;
    linesHeader->addWidget(Label_mx, 1);
    linesHeader->addWidget(exportLines);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(filters);
    layout->addLayout(buttons);
    // Spare height is shared three to two between the orders and their lines.
    layout->addWidget(DBGridEh3, 3);
    layout->addLayout(linesHeader);
    layout->addWidget(DBGridEh4, 2);
    return page;
}

// Hides the entry tab and leaves only the order list. The tab is hidden, not removed, so index 1
// still means the list and the entry widgets still exist.
void TF_p_DD::setPickerMode()
{
    PageControl1->setTabVisible(0, false);
    PageControl1->setCurrentIndex(1);
}

void TF_p_DD::dueChanged(double due)
{
    showValue(AdvEdit_dhje, due);
}

// The right to save is asked for before the first line goes in, so a user who could not save the
// order does not enter it for nothing.
bool TF_p_DD::mayAddLines()
{
    return core::checkRight(2, saveOrderRight);
}

bool TF_p_DD::maySave()
{
    return core::checkRight(2, saveOrderRight);
}

// A payment method matters only when money changes hands: a deposit of 500 requires one, a deposit
// of 0 does not.
bool TF_p_DD::needsPaymentMethod()
{
    return fieldValue(AdvEdit_yddj) != 0;
}

// The supplier is handed over but no warehouse, because an order asks for parts to be delivered
// and does not draw on stock already held.
QList<pickers::PickedStockLine> TF_p_DD::pickLines()
{
    pickers::PurchasePick pick;
    pick.supplierId = GhsID;
    pick.supplierName = AdvEdit_ghsmc->text();
    pick.history = master_data::LineHistory::Sales;
    return pickers::selectPurchaseParts(pick);
}

// Enter in the barcode box looks the part up and adds it as a line straight away, without the
// picker.
void TF_p_DD::barcodeEntered()
{
    const QString text = AdvEdit_tm->text().trimmed();
    // A blank box or a missing right ends here and leaves the text and the focus alone.
    if (text.isEmpty() || !mayAddLines()) {
        return;
    }
    ClientDataSet part;
    if (U_Public::Select_SQL(purchasing::barcodeSql(text), part)) {
        if (part.IsEmpty()) {
            core::dialogs().inform(u"配件不存在，请重新输入！"_s, u"系统信息"_s);
        } else {
            // Only the first row found is used, even if several parts share the barcode. It enters
            // with quantity 1 at P_PurchasePrice1, and the line can be adjusted in the order
            // afterwards.
            part.First();
            master_data::LineEntry entry;
            entry.price = rows::money(part, u"P_PurchasePrice1");
            entry.quantity = 1;
            entry.discountRate = 1;
            entry.remark = rows::text(part, u"P_BZ");
            changeLines([&] { pickers::appendPickedStockLine(m_lines, pickers::pickedStockLine(part, entry)); });
        }
    }
    // The box is emptied and focused again whether or not a part was added, so the next scan does
    // not append to the previous code.
    AdvEdit_tm->clear();
    AdvEdit_tm->setFocus();
}

// Old_id tells the server which order this one replaces; it is empty for a new order. The deposit
// travels in the header's paid field. The lines and the header go out as two packets in one call,
// and the order number is carried in djid, passed by reference.
std::optional<int> TF_p_DD::saveSettled(QString &djid)
{
    purchasing::BillHeader h = headerFromScreen();
    h.replacedId = Old_id;
    h.paid = fieldValue(AdvEdit_yddj);
    h.deliveryDate = DateTimePicker_jhrq->date();
    purchasing::fillOrderHeader(m_settledHeader, h);
    return core::callStatus([&](TServerMethods1Client &server) {
        return server.Save_cgdd(U_Public::Client_Database, U_Public::Result_Str, djid, m_lines.packet(),
                                m_settledHeader.packet());
    });
}

// The number comes from the save but the header is still read from the screen by printRecord, so
// this has to run before the form is cleared.
void TF_p_DD::afterSettledSave(const QString &djid)
{
    if (!CheckBox2->isChecked()) {
        return;
    }
    U_Print::Print_Cgdd_Cx(printRecord(), djid, false);
}

// Shared by the printout before saving and the one after it. It sets no order number, since before
// saving there is none; afterSettledSave passes the number separately. The entry time is the
// moment of printing, whereas recordOf uses the stored one.
U_Record::TPrintrk TF_p_DD::printRecord() const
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
    r.dhje = Currency::fromDouble(fieldValue(AdvEdit_dhje)).value_or(Currency());
    r.ydje = Currency::fromDouble(fieldValue(AdvEdit_yddj)).value_or(Currency());
    r.ghsqk = balanceCaption->text() + AdvEdit_qk->text();
    r.fkfs = AdvComboBox_fkfs->currentText();
    r.bz = AdvEdit_bz->text();
    r.czy = U_Public::U_Name;
    r.jrrq = QDateTime::currentDateTime().toString(u"yyyy-MM-dd hh:mm"_s);
    return r;
}

void TF_p_DD::printBeforeSave()
{
    U_Print::Print_Cgdd(printRecord(), m_lines, true);
}

// An order emptied of its lines no longer counts as an edit. Without this, the parts entered next
// would replace the order opened earlier.
void TF_p_DD::linesEmptied()
{
    StockBillEntry::linesEmptied();
    Old_id.clear();
}

// Resets what the order adds to the shared form. Old_id belongs here as well, so that a fresh form
// saves a new order.
void TF_p_DD::clearMember()
{
    Old_id.clear();
    DateTimePicker_jhrq->setDate(QDate::currentDate());
    showValue(AdvEdit_yddj, 0);
    AdvEdit_tm->clear();
}

void TF_p_DD::BitBtn2Click()
{
    if (!core::checkRight(2, queryOrdersRight)) {
        return;
    }
    {
        // The wait cursor lasts only for this block and is gone before the lines are loaded below.
        const core::WaitCursor wait;
        U_Public::Select_SQL(purchasing::orderListSql(DateTimePicker3->date().toString(u"yyyy-MM-dd"_s),
                                                      DateTimePicker4->date().toString(u"yyyy-MM-dd"_s),
                                                      AdvEdit7->text(), CheckBox3->isChecked()),
                             CDS_Ddcx);
    }
    // Called directly so that the caption and the lower grid are also brought up to date when the
    // query finds no orders.
    showOrderLines();
}

// With no current order the caption loses its number and the lines are closed, so the lower grid
// does not keep showing lines of an order no longer listed.
void TF_p_DD::showOrderLines()
{
    if (CDS_Ddcx.IsEmpty()) {
        Label_mx->setText(u"该单据的订货明细  单据号："_s);
        CDS_Ddcx_mx.close();
        return;
    }
    const QString id = rows::text(CDS_Ddcx, u"id");
    Label_mx->setText(u"该单据的订货明细  单据号："_s + id);
    U_Public::Select_SQL(purchasing::orderLinesSql(id), CDS_Ddcx_mx);
}

// Any state other than tempSheetOpen counts as received, so an unfamiliar value blocks editing and
// receiving. Callers must check first that the list has a current row. The cast only allows the
// field to be read from a const method; nothing is written.
bool TF_p_DD::orderRowReceived() const
{
    auto &rows = const_cast<ClientDataSet &>(CDS_Ddcx);
    return rows.FieldByName(u"SaveZT").asInteger() != bills::tempSheetOpen;
}

// Serves the button, the menu entry and a double click. The header is taken from the list row, so
// an order being typed on the other tab does not affect it.
void TF_p_DD::viewOrder()
{
    if (CDS_Ddcx.IsEmpty()) {
        return;
    }
    U_Print::Print_Cgdd_Cx(recordOf(CDS_Ddcx), rows::text(CDS_Ddcx, u"id"), true);
}

// The order comes back with its delivery date; editing needs the right to save orders.
void TF_p_DD::editOrder()
{
    // Inside a host dialog the screen serves for choosing an order, so editing is refused before
    // rights or the row are looked at.
    if (host()) {
        core::dialogs().inform(u"该模式下不能修改订单！"_s, u"系统信息"_s);
        return;
    }
    if (!core::checkRight(2, saveOrderRight) || CDS_Ddcx.IsEmpty()) {
        return;
    }
    if (orderRowReceived()) {
        core::dialogs().inform(u"该订单已经入库，不能再修改了！"_s, u"系统信息"_s);
        return;
    }
    const QString id = rows::text(CDS_Ddcx, u"id");
    ClientDataSet orderLines;
    // The lines are fetched before the form is touched; if the query fails, whatever is being
    // entered on the first tab stays as it was.
    if (!U_Public::Select_SQL(purchasing::sheetLinesSql(id), orderLines)) {
        return;
    }
    GhsID = rows::text(CDS_Ddcx, u"Provide_id");
    SelectGhs(GhsID);
    // Only the date part is parsed, so "2024-03-05 08:30:00" becomes 2024-03-05. An empty or
    // unreadable value keeps the date already shown, and the delivery date below is handled the
    // same way.
    const QDate date = QDate::fromString(rows::text(CDS_Ddcx, u"Date_Time").left(10), u"yyyy-MM-dd"_s);
    if (date.isValid()) {
        DateTimePicker_djrq->setDate(date);
    }
    const QDate delivery = QDate::fromString(rows::text(CDS_Ddcx, u"JhRQ").left(10), u"yyyy-MM-dd"_s);
    if (delivery.isValid()) {
        DateTimePicker_jhrq->setDate(delivery);
    }
    selectText(AdvComboBox_ck, rows::text(CDS_Ddcx, u"W_Name"));
    showValue(AdvEdit_yddj, rows::number(CDS_Ddcx, u"yfje"));
    selectText(AdvComboBox_jbr, rows::text(CDS_Ddcx, u"Personnel_Name"));
    selectText(AdvComboBox_fkfs, rows::text(CDS_Ddcx, u"Settlement"));
    AdvEdit_bz->setText(rows::text(CDS_Ddcx, u"dj_bz"));
    // The lines already in the form are removed before the order's own are added; otherwise the
    // two would be merged and saved as one order.
    changeLines([this] { m_lines.emptyDataSet(); });
    for (orderLines.First(); !orderLines.Eof(); orderLines.Next()) {
        Update_CDS(orderLines);
    }
    // Set after the old lines are emptied, because linesEmptied clears Old_id. Without the number
    // the edited order would be saved as an additional one.
    Old_id = id;
    PageControl1->setCurrentIndex(0);
}

// The server refuses a received order and takes its deposit back.
void TF_p_DD::deleteOrder()
{
    if (!core::checkRight(2, deleteOrderRight) || CDS_Ddcx.IsEmpty()) {
        return;
    }
    if (!core::dialogs().ask(u"是否要删除该订单信息?"_s, u"系统提示"_s)) {
        return;
    }
    // The number is copied before the server call. The list is queried again only after a
    // successful deletion; on failure it stays as it is, with the cursor on the same order.
    const QString id = rows::text(CDS_Ddcx, u"id");
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Delete_cgdd(U_Public::Client_Database, U_Public::Result_Str, id);
        })) {
        BitBtn2Click();
    }
}

void TF_p_DD::receiveOrder()
{
    // Both rights are needed, and the row is looked at last, so an empty list simply ends the
    // method without a message.
    if (!core::checkRight(2, receiveOrderRight) || !core::checkRight(2, addReceiptRight) || CDS_Ddcx.IsEmpty()) {
        return;
    }
    if (orderRowReceived()) {
        core::dialogs().inform(u"该订单已经入库，不能再入库了！"_s, u"系统信息"_s);
        return;
    }
    // In a host dialog no receipt is opened here: accepting closes the dialog with the chosen
    // order still the current row of CDS_Ddcx. The state check above has already turned away
    // received orders.
    if (host()) {
        host()->accept();
        return;
    }
    // Copied out because the query after the receipt reloads CDS_Ddcx, and the number is needed
    // again to find the row.
    const QString id = rows::text(CDS_Ddcx, u"id");
    // The receipt screen belongs to this method: it is filled from the list row, run modally and
    // destroyed on return.
    auto receipt = std::make_unique<TF_P_Purchase>();
    receipt->receiveOrder(id, rows::text(CDS_Ddcx, u"Provide_id"), rows::text(CDS_Ddcx, u"W_Name"),
                          rows::text(CDS_Ddcx, u"Personnel_Name"), rows::text(CDS_Ddcx, u"Settlement"),
                          rows::text(CDS_Ddcx, u"dj_bz"));
    // Only an accepted receipt can have changed the order, so a cancelled one skips the query.
    // After the reload, Locate tries to bring the cursor back to the same order.
    if (receipt->execModal() == QDialog::Accepted) {
        BitBtn2Click();
        CDS_Ddcx.Locate({u"id"_s}, {id});
    }
}
