/*
 * Builds and runs the sales return screen on top of StockBillEntry: returnKind supplies the
 * captions, rights and switches, and the methods below supply rows, columns, amounts and save
 * steps. Lines reach m_lines from the part picker, the quick search, a temporary part, an earlier
 * sale or a temporary return, and leave as a packet through Save_XsTh. The customer or member mode
 * decides which counterparty fields count, so line entry, header and printing ask memberMode()
 * first. A whole bill loads in a fixed order: counterparty, date, combos, lines, and last the id
 * (TH_ID or Temp_ID) that ties the screen to its source.
 */
#include "sales/TF_S_XSTH.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/row_reader.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/data_grid.h"
#include "kit/form_rows.h"
#include "kit/grid_columns.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_member.h"
#include "pickers/pickers_entries.h"
#include "printing/U_Print.h"
#include "printing/U_Record.h"
#include "routines/U_Public_dates.h"
#include "sales/bill_line_edits.h"
#include "sales/sale_lines.h"
#include "sales/sale_save.h"
#include "sales/sales_return.h"
#include "transport/TServerMethods1Client.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <bill_kind.h>
#include <cmath>
#include <master_data/master_data_entries.h>
#include <pickers/pickers_entries.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Right numbers within rights group 3, the group set in returnKind and passed to checkRight in
// openTemporaryReturn. They index permissions held elsewhere, so they cannot be renumbered here
// alone.
constexpr int priceRight = 4;
constexpr int settleRight = 11;
constexpr int temporaryReturnRight = 12;
constexpr int lastPriceOfEitherKind = 1; // Get_khxsje: customers and members alike

// Gathers what sets a sales return apart into the record the base class is constructed with. It is
// a free function because it runs before the object exists, so it may use constants only and no
// member of the screen.
StockBillEntry::Kind returnKind()
{
    StockBillEntry::Kind k;
    k.formName = u"F_S_XSTH"_s;
    k.caption = u"销售退货"_s;
    k.linesName = u"CDS_XSTH"_s;
    k.addCaption = u"添加配件"_s;
    k.warehouseCaption = u"退货仓库："_s;
    k.closingQuestion = u"有配件正在退货是否确认要退出?"_s;
    k.importQuestion = u"有配件正在退货是否要导入Excel文件?"_s;
    k.importTag = pickers::ImportBill::SalesReturn;
    k.settleRight = settleRight;
    k.priceRight = priceRight;
    // fillTemporaryHeader reads this same value back through kind(), so a temporary return is
    // stored under the sheet kind the screen was configured with.
    k.temporaryZt = int(bills::TempSheetKind::SalesReturn);
    k.missingPart = QString::fromUtf16(sales::partNotFound);
    k.rightsGroup = 3;
    k.dateRight = 23;
    k.missingLines = u"请选择配件信息！"_s;
    k.deleteQuestion = u"是否要删除该配件信息?"_s;
    k.counterpartyKey = u"KH"_s;
    k.headerWarehouse = false;
    k.rateInTotals = true;
    k.settlementSide = 1;
    return k;
}

// Reads a discount rate rounded to four decimals, so 0.85678 becomes 8567.8, then 8568, then
// 0.8568. A missing column or a null counts as 1, meaning no discount, while a stored 0 stays 0.
double rateOf(ClientDataSet &row, QStringView field)
{
    const std::optional<Field> rate = row.FindField(field);
    return rate && !rate->isNull() ? std::round(rate->asFloat() * 10000) / 10000 : 1;
}

} // namespace

TF_S_XSTH::TF_S_XSTH(QWidget *parent) : StockBillEntry(returnKind(), parent)
{
    // Called from this constructor body because virtual calls made while the base part is still
    // being constructed would not reach the methods of this class.
    build();
}

// Creates the mode buttons, the two counterparty pages and the detail panel, and returns them as
// one layout. The widgets are kept in members because the Select methods, the save and the
// printing read and write them later.
QLayout *TF_S_XSTH::counterpartyRows()
{
    SpeedButton_Kh = new QToolButton(this);
    SpeedButton_Kh->setObjectName(u"SpeedButton_Kh"_s);
    SpeedButton_Kh->setText(u"客户"_s);
    SpeedButton_Hy = new QToolButton(this);
    SpeedButton_Hy->setObjectName(u"SpeedButton_Hy"_s);
    SpeedButton_Hy->setText(u"会员"_s);
    // A QButtonGroup is exclusive by default, so checking one mode button unchecks the other, and
    // a click on the checked one cannot leave both off.
    auto *modes = new QButtonGroup(this);
    for (QToolButton *b : {SpeedButton_Kh, SpeedButton_Hy}) {
        b->setCheckable(true);
        modes->addButton(b);
    }
    SpeedButton_Kh->setChecked(true);
    // Connected to clicked, which setChecked does not emit, so setMemberMode can set the buttons
    // itself without calling back into this handler.
    connect(SpeedButton_Kh, &QToolButton::clicked, this, [this] { setMemberMode(false); });
    connect(SpeedButton_Hy, &QToolButton::clicked, this, [this] { setMemberMode(true); });

    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName(u"Notebook1"_s);
    auto *customerPage = new QWidget(Notebook1);
    AdvEdit_khmc = new QLineEdit(customerPage);
    AdvEdit_khmc->setObjectName(u"AdvEdit_khmc"_s);
    connect(AdvEdit_khmc, &QLineEdit::returnPressed, this, [this] { findCustomer(); });
    auto *findCustomerButton = new QPushButton(u"查找客户"_s, customerPage);
    findCustomerButton->setObjectName(u"SpeedButton_kh"_s);
    connect(findCustomerButton, &QPushButton::clicked, this, [this] { findCustomer(); });
    auto *showDetail = new QPushButton(u"显示详细信息"_s, customerPage);
    showDetail->setObjectName(u"Button_Detail"_s);
    // Panel_Detail is created further down. The lambda captures this and reads the pointer only on
    // a click, by which time it is set.
    connect(showDetail, &QPushButton::clicked, this, [this] { Panel_Detail->setVisible(!Panel_Detail->isVisible()); });
    AdvEdit_khqk = kit::readOnlyField(customerPage, u"AdvEdit_khqk"_s);
    // Kept as a member because its text carries the sign of the balance: SelectKH switches it
    // between debt and prepayment, and printBeforeSave compares it.
    Label_khqk = new QLabel(u"客户欠款："_s, customerPage);
    Label_khqk->setObjectName(u"Label_khqk"_s);
    auto *customerRows = new QGridLayout(customerPage);
    customerRows->setContentsMargins(0, 0, 0, 0);
    customerRows->addWidget(kit::rightCaption(customerPage, u"客户名称："_s), 0, 0);
    customerRows->addWidget(AdvEdit_khmc, 0, 1);
    customerRows->addWidget(findCustomerButton, 0, 2);
    customerRows->addWidget(kit::rightCaption(customerPage, u"联系人："_s), 0, 3);
    // The contact, phone and address fields are only placed here, not created, so they must exist
    // before this method runs.
    customerRows->addWidget(AdvEdit_lxr, 0, 4);
    customerRows->addWidget(kit::rightCaption(customerPage, u"联系电话："_s), 0, 5);
    customerRows->addWidget(AdvEdit_lxdh, 0, 6);
    customerRows->addWidget(Label_khqk, 0, 7, Qt::AlignRight);
    customerRows->addWidget(AdvEdit_khqk, 0, 8);
    customerRows->addWidget(kit::rightCaption(customerPage, u"联系地址："_s), 1, 0);
    customerRows->addWidget(AdvEdit_lxdz, 1, 1, 1, 6);
    customerRows->addWidget(showDetail, 1, 7, 1, 2);
    for (int c : {1, 4, 6, 8}) {
        customerRows->setColumnStretch(c, 1);
    }
    // The order of the two addWidget calls matters: setMemberMode selects page 0 for a customer
    // and page 1 for a member.
    Notebook1->addWidget(customerPage);

    auto *memberPage = new QWidget(Notebook1);
    AdvEdit_Hymc = new QLineEdit(memberPage);
    AdvEdit_Hymc->setObjectName(u"AdvEdit_Hymc"_s);
    connect(AdvEdit_Hymc, &QLineEdit::returnPressed, this, [this] { findMember(); });
    auto *findMemberButton = new QPushButton(u"查找会员"_s, memberPage);
    findMemberButton->setObjectName(u"SpeedButton_hy"_s);
    connect(findMemberButton, &QPushButton::clicked, this, [this] { findMember(); });
    AdvEdit_Hykh = kit::readOnlyField(memberPage, u"AdvEdit_Hykh"_s);
    AdvEdit_Hylx = kit::readOnlyField(memberPage, u"AdvEdit_Hylx"_s);
    AdvEdit_Knje = kit::readOnlyField(memberPage, u"AdvEdit_Knje"_s);
    AdvEdit_Hylxdh = kit::readOnlyField(memberPage, u"AdvEdit_Hylxdh"_s);
    auto *memberRows = new QGridLayout(memberPage);
    memberRows->setContentsMargins(0, 0, 0, 0);
    memberRows->addWidget(kit::rightCaption(memberPage, u"会员名称："_s), 0, 0);
    memberRows->addWidget(AdvEdit_Hymc, 0, 1);
    memberRows->addWidget(findMemberButton, 0, 2);
    memberRows->addWidget(kit::rightCaption(memberPage, u"会员卡号："_s), 0, 3);
    memberRows->addWidget(AdvEdit_Hykh, 0, 4);
    memberRows->addWidget(kit::rightCaption(memberPage, u"会员类型："_s), 0, 5);
    memberRows->addWidget(AdvEdit_Hylx, 0, 6);
    memberRows->addWidget(kit::rightCaption(memberPage, u"卡内余额："_s), 1, 0);
    memberRows->addWidget(AdvEdit_Knje, 1, 1);
    memberRows->addWidget(kit::rightCaption(memberPage, u"联系电话："_s), 1, 3);
    memberRows->addWidget(AdvEdit_Hylxdh, 1, 4);
    for (int c : {1, 4, 6}) {
        memberRows->setColumnStretch(c, 1);
    }
    Notebook1->addWidget(memberPage);

    // The detail panel sits below the stacked pages rather than inside the customer page, so
    // changing the page does not hide it. setMemberMode hides it explicitly for members.
    Panel_Detail = new QWidget(this);
    Panel_Detail->setObjectName(u"Panel_Detail"_s);
    AdvEdit_khlx = kit::readOnlyField(Panel_Detail, u"AdvEdit_khlx"_s);
    AdvEdit_khbz = kit::readOnlyField(Panel_Detail, u"AdvEdit_khbz"_s);
    AdvEdit_kh_ywy = kit::readOnlyField(Panel_Detail, u"AdvEdit_kh_ywy"_s);
    auto *hideDetail = new QPushButton(u"隐藏详细信息"_s, Panel_Detail);
    connect(hideDetail, &QPushButton::clicked, Panel_Detail, &QWidget::hide);
    auto *detailRow = new QHBoxLayout(Panel_Detail);
    detailRow->setContentsMargins(0, 0, 0, 0);
    detailRow->addWidget(new QLabel(u"客户类型："_s, Panel_Detail));
    detailRow->addWidget(AdvEdit_khlx);
    detailRow->addWidget(new QLabel(u"备注："_s, Panel_Detail));
    detailRow->addWidget(AdvEdit_khbz, 1);
    detailRow->addWidget(new QLabel(u"业务员："_s, Panel_Detail));
    detailRow->addWidget(AdvEdit_kh_ywy);
    detailRow->addWidget(hideDetail);
    Panel_Detail->hide();

    auto *modesColumn = new QVBoxLayout;
    modesColumn->addWidget(SpeedButton_Kh);
    modesColumn->addWidget(SpeedButton_Hy);
    auto *row = new QHBoxLayout;
    row->addLayout(modesColumn);
    row->addWidget(Notebook1, 1);
    auto *rows = new QVBoxLayout;
    rows->addLayout(row);
    rows->addWidget(Panel_Detail);
    return rows;
}

// Describes the bill grid. The field names must match those in m_lines, which currentLine and the
// editing methods use too. The unit is T_P_Unit here, while the quick-search list calls it P_Unit.
QList<grids::GridColumn> TF_S_XSTH::lineColumns() const
{
    return {kit::labelled(kit::textColumn(u"W_Name"_s, u"退货仓库"_s, 90)),
            kit::counted(kit::textColumn(u"P_ID"_s, u"配件编码"_s, 100)),
            kit::textColumn(u"P_Name"_s, u"配件名称"_s, 150),
            kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 50),
            kit::textColumn(u"Cx"_s, u"配件类型"_s, 80),
            kit::textColumn(u"P_Type"_s, u"规格"_s, 80),
            kit::textColumn(u"P_Brand"_s, u"品牌"_s, 80),
            kit::hidden(kit::textColumn(u"P_Address"_s, u"产地"_s, 80)),
            [] {
                grids::GridColumn c = kit::textColumn(u"dj"_s, u"单价"_s, 80);
                // Only the display is cut to two decimals; choosePrice can store a price with
                // four, so the grid may show less than the line total was computed from.
                c.displayFormat = u"0.00"_s;
                return c;
            }(),
            kit::textColumn(u"dzl"_s, u"折扣率"_s, 60),
            [] {
                grids::GridColumn c = kit::textColumn(u"sl"_s, u"数量"_s, 60);
                c.footer = grids::FooterKind::Sum;
                return c;
            }(),
            kit::moneyColumn(u"zje"_s, u"总金额"_s, 90),
            kit::textColumn(u"bz"_s, u"备注"_s, 130),
            kit::buttonColumn(u"修改"_s),
            kit::buttonColumn(u"删除"_s)};
}

// Describes the quick-search list. These columns show rows of CDS_Sp, which takeSearchHit turns
// into a bill line, so the field names follow the search query and not the bill lines.
QList<grids::GridColumn> TF_S_XSTH::hitColumns() const
{
    return {kit::textColumn(u"P_ID"_s, u"配件编码"_s, 100),
            kit::textColumn(u"P_Name"_s, u"配件名称"_s, 150),
            kit::textColumn(u"P_Unit"_s, u"单位"_s, 50),
            kit::textColumn(u"P_Type"_s, u"规格"_s, 80),
            kit::textColumn(u"P_Brand"_s, u"品牌"_s, 80),
            kit::textColumn(u"cx"_s, u"配件类型"_s, 80),
            kit::textColumn(u"P_tm"_s, u"条码"_s, 100),
            kit::moneyColumn(u"P_TradePrice1"_s, u"批发价格1"_s),
            kit::moneyColumn(u"P_TradePrice2"_s, u"批发价格2"_s),
            kit::moneyColumn(u"P_TradePrice3"_s, u"批发价格3"_s),
            kit::moneyColumn(u"P_RetailPrice"_s, u"零售价"_s),
            kit::textColumn(u"hjwz"_s, u"货架位置"_s, 80),
            kit::hidden(kit::textColumn(u"P_Address"_s, u"产地"_s, 80))};
}

QList<FieldDef> TF_S_XSTH::lineFields() const
{
    return sales::returnLineFields();
}

// Lays out the amount fields in one row, with the card refund box below, and wires typing in paid
// or discount to the debt.
void TF_S_XSTH::buildAmounts(QGridLayout *rows)
{
    AdvEdit_yfje = moneyField(u"AdvEdit_yfje"_s, true);
    AdvEdit_sfje = moneyField(u"AdvEdit_sfje"_s, false);
    AdvEdit_yhje = moneyField(u"AdvEdit_yhje"_s, false);
    AdvEdit_qkje = moneyField(u"AdvEdit_qkje"_s, true);
    AdvEdit_fph = new QLineEdit(this);
    AdvEdit_fph->setObjectName(u"AdvEdit_fph"_s);
    CheckBox_HyCzk = new QCheckBox(u"退货金额返回到会员储值卡内"_s, this);
    CheckBox_HyCzk->setObjectName(u"CheckBox_HyCzk"_s);
    // The screen starts in customer mode, where a refund to a card has no meaning; setMemberMode
    // shows the box for members.
    CheckBox_HyCzk->hide();
    int column = 0;
    // Each call uses two grid columns, the label in an even one and the field in the odd one after
    // it. Five calls leave column at 10, so the loop below stretches 1, 3, 5, 7 and 9 and the
    // check box spans all ten.
    auto add = [&](const QString &text, QWidget *field) {
        rows->addWidget(new QLabel(text, this), 0, column++);
        rows->addWidget(field, 0, column++);
    };
    add(u"本单应付金额："_s, AdvEdit_yfje);
    add(u"本单实付金额："_s, AdvEdit_sfje);
    add(u"本单优惠金额："_s, AdvEdit_yhje);
    add(u"本单欠款金额："_s, AdvEdit_qkje);
    add(u"发票号："_s, AdvEdit_fph);
    for (int c = 1; c < column; c += 2) {
        rows->setColumnStretch(c, 1);
    }
    rows->addWidget(CheckBox_HyCzk, 1, 0, 1, column);
    // textEdited fires for typing but not for setText, so code that fills these fields has to
    // refresh the debt itself, as dueChanged and paymentMethodChanged do.
    connect(AdvEdit_sfje, &QLineEdit::textEdited, this, [this] { recomputeDebt(); });
    connect(AdvEdit_yhje, &QLineEdit::textEdited, this, [this] { recomputeDebt(); });
    // Enter moves paid → discount → handler → payment method → remark.
    connect(AdvEdit_sfje, &QLineEdit::returnPressed, AdvEdit_yhje, [this] { AdvEdit_yhje->setFocus(); });
    connect(AdvEdit_yhje, &QLineEdit::returnPressed, this, [this] { AdvComboBox_jbr->setFocus(); });
}

void TF_S_XSTH::buildToolExtras(QHBoxLayout *row)
{
    AdvEdit_dzl = new QLineEdit(this);
    AdvEdit_dzl->setObjectName(u"AdvEdit_dzl"_s);
    // Kept hidden: SelectKH and SelectHy write the current default rate into it, while addLines
    // takes the rate from xszk directly.
    AdvEdit_dzl->hide();
    Button_Temp = new QPushButton(u"退货临时配件"_s, this);
    Button_Temp->setObjectName(u"Button_Temp"_s);
    connect(Button_Temp, &QPushButton::clicked, this, [this] { temporaryPart(); });
    row->addWidget(AdvEdit_dzl);
    row->addWidget(Button_Temp);
}

void TF_S_XSTH::buildMenuExtras(QMenu *menu)
{
    N_bdzk = menu->addAction(u"本单折扣"_s, this, [this] { billDiscount(); });
    // The right is evaluated once, when the menu is built. billDiscount checks it again when it
    // runs.
    N_bdzk->setEnabled(rightAllows(priceRight));
    // The import is an entry of the save block; the menu offers the two loads of a whole bill.
    menu->addAction(u"打开临时保存单"_s, this, [this] { openTemporaryReturn(); });
    menu->addAction(u"打开销售单"_s, this, [this] { openSale(); });
}

// --- counterparty

bool TF_S_XSTH::memberMode() const
{
    // The button itself holds the mode; there is no separate flag that could drift from what the
    // operator sees.
    return SpeedButton_Hy->isChecked();
}

// Switches buttons, page and refund box together; change the mode through here and not by checking
// a button alone. Neither page is cleared, so a customer and a member can both be filled in at
// once, and callers have to ask memberMode() which of them counts.
void TF_S_XSTH::setMemberMode(bool member)
{
    // Both calls are needed. In an exclusive group unchecking the checked button is ignored, so
    // going back to customer mode takes effect through the second call, which checks the customer
    // button and thereby releases this one.
    SpeedButton_Hy->setChecked(member);
    SpeedButton_Kh->setChecked(!member);
    Notebook1->setCurrentIndex(member ? 1 : 0);
    // Hiding the box does not untick it, so saveSettled passes the mode to cardRefund along with
    // the tick.
    CheckBox_HyCzk->setVisible(member);
    if (member) {
        Panel_Detail->hide();
    }
}

// Passes empty codes to both lookups. SelectKH still runs its query and takes a row if one comes
// back, whereas SelectHy skips the query and blanks the member fields.
void TF_S_XSTH::loadDefaultCounterparty()
{
    SelectKH(QString());
    SelectHy(QString());
}

// Loads a customer into the screen, including the price level khmrsj and default rate xszk that
// addLines uses. A failed query and an empty result are treated alike: everything is cleared, KhID
// included, so counterpartyAccepted then refuses the bill in customer mode.
void TF_S_XSTH::SelectKH(const QString &kh)
{
    const core::WaitCursor wait;
    ClientDataSet row;
    const bool found = U_Public::Select_SQL(sales::customerSql(kh), row) && !row.IsEmpty();
    double balance = 0;
    if (found) {
        row.First();
        KhID = rows::text(row, u"C_ID");
        AdvEdit_khmc->setText(rows::text(row, u"C_Name"));
        AdvEdit_lxr->setText(rows::text(row, u"C_Linkman"));
        khmrsj = int(rows::integer(row, u"mrsj"));
        lxdz = rows::text(row, u"C_Address");
        AdvEdit_lxdz->setText(lxdz);
        AdvEdit_khbz->setText(rows::text(row, u"C_BZ"));
        AdvEdit_khlx->setText(rows::text(row, u"NoteName"));
        AdvEdit_kh_ywy->setText(rows::text(row, u"C_Personnel_Name"));
        xszk = rateOf(row, u"xszk");
        AdvEdit_lxdh->setText(rows::text(row, u"C_Tel"));
        // A customer with a salesperson preselects that person as handler; without one the current
        // handler stays. Code that loads a bill must therefore select the bill's own handler after
        // this call, or it would be overwritten.
        if (!AdvEdit_kh_ywy->text().isEmpty()) {
            selectText(AdvComboBox_jbr, AdvEdit_kh_ywy->text());
        }
        balance = rows::number(row, u"C_Money");
    } else {
        KhID.clear();
        khmrsj = 0;
        lxdz.clear();
        for (QLineEdit *e :
             {AdvEdit_khmc, AdvEdit_lxr, AdvEdit_lxdh, AdvEdit_lxdz, AdvEdit_khbz, AdvEdit_khlx, AdvEdit_kh_ywy}) {
            e->clear();
        }
        xszk = 1;
    }
    AdvEdit_dzl->setText(QString::number(xszk));
    // The sign goes into the caption and the amount is shown without it: a balance of -250 reads
    // as a prepayment of 250, while 250 or 0 reads as debt. A customer not found shows a debt of
    // 0.
    Label_khqk->setText(balance < 0 ? u"客户预付："_s : u"客户欠款："_s);
    showValue(AdvEdit_khqk, std::abs(balance));
}

// Loads a member by card number and sets xszk from the member's own rate. An empty card, a failed
// query or no row all lead to the same reset, with a card balance of 0 and a rate of 1. Unlike
// SelectKH it leaves the handler alone.
void TF_S_XSTH::SelectHy(const QString &Hy)
{
    const core::WaitCursor wait;
    ClientDataSet row;
    if (!Hy.isEmpty() && U_Public::Select_SQL(sales::memberSql(Hy), row) && !row.IsEmpty()) {
        row.First();
        AdvEdit_Hymc->setText(rows::text(row, u"M_Name"));
        AdvEdit_Hykh->setText(rows::text(row, u"M_ID"));
        AdvEdit_Hylx->setText(rows::text(row, u"M_Type"));
        showValue(AdvEdit_Knje, rows::number(row, u"M_Money"));
        AdvEdit_Hylxdh->setText(rows::text(row, u"M_Tel"));
        xszk = rateOf(row, u"dzl");
    } else {
        for (QLineEdit *e : {AdvEdit_Hymc, AdvEdit_Hykh, AdvEdit_Hylx, AdvEdit_Hylxdh}) {
            e->clear();
        }
        showValue(AdvEdit_Knje, 0);
        xszk = 1;
    }
    AdvEdit_dzl->setText(QString::number(xszk));
}

void TF_S_XSTH::findCustomer()
{
    // Declared outside the block because the choice must outlive the wait cursor, which ends with
    // the block; SelectKH then sets its own. A dismissed picker leaves the current customer in
    // place.
    std::optional<pickers::ChosenCustomer> chosen;
    {
        const core::WaitCursor wait;
        chosen = pickers::selectCustomer(pickers::CustomerPick{});
    }
    if (chosen) {
        SelectKH(chosen->code);
    }
}

void TF_S_XSTH::findMember()
{
    const std::optional<pickers::ChosenMember> chosen = pickers::selectMember();
    const QString card = chosen ? chosen->card : QString();
    // A dismissed picker and a choice without a card both stop here. Passing the empty card on
    // would make SelectHy blank the member already on the screen.
    if (!card.isEmpty()) {
        SelectHy(card);
    }
}

// Tests the chosen id or card and not the name field, so a name typed without picking anybody is
// refused. Only the side that the mode selects is checked.
bool TF_S_XSTH::counterpartyAccepted()
{
    if (!memberMode() && KhID.isEmpty()) {
        core::dialogs().inform(u"请选择客户！"_s, u"系统信息"_s);
        AdvEdit_khmc->setFocus();
        return false;
    }
    if (memberMode() && AdvEdit_Hykh->text().isEmpty()) {
        core::dialogs().inform(u"请选择会员！"_s, u"系统信息"_s);
        AdvEdit_Hymc->setFocus();
        return false;
    }
    return true;
}

// The counterparty of a loaded bill by its kind: a member's bill in member mode with that card.
void TF_S_XSTH::loadCounterpartyOf(int kind, const QString &id)
{
    // 1 is a member and 0 a customer. Any other kind leaves both the mode and the counterparty on
    // the screen as they were.
    if (kind == 1) {
        setMemberMode(true);
        SelectHy(id);
    } else if (kind == 0) {
        setMemberMode(false);
        KhID = id;
        // SelectKH takes its argument by reference, so here kh is KhID itself. It must go on
        // building its query from kh before it assigns or clears KhID.
        SelectKH(KhID);
    }
}

// --- lines

void TF_S_XSTH::appendReturnLine(const pickers::PickedLine &line)
{
    // Edits of single lines run inside changeLines, here and in the methods below; only whole
    // bills bypass it, through loadLines. New code that touches m_lines should follow the same
    // route.
    changeLines([&] { pickers::appendPickedLine(m_lines, line); });
}

// Turns the current row of another dataset into a bill line and appends it. It does not move
// through CDS, so the caller positions it and calls once for each row.
void TF_S_XSTH::Update_CDS(ClientDataSet &CDS)
{
    pickers::PickedLine l;
    l.partId = rows::text(CDS, u"P_ID");
    l.partName = rows::text(CDS, u"P_Name");
    // Sources name the unit differently: P_Unit is preferred when the column exists, even if it is
    // blank, and T_P_Unit is the fallback.
    l.unit = CDS.FindField(u"P_Unit") ? rows::text(CDS, u"P_Unit") : rows::text(CDS, u"T_P_Unit");
    l.size = rows::text(CDS, u"P_Type");
    l.brand = rows::text(CDS, u"P_Brand");
    l.barcode = rows::text(CDS, u"T_P_Tm");
    l.origin = rows::text(CDS, u"P_Address");
    l.price = rows::number(CDS, u"dj");
    l.quantity = rows::number(CDS, u"sl");
    l.total = rows::number(CDS, u"zje");
    l.remark = rows::text(CDS, u"bz");
    l.notStocked = int(rows::integer(CDS, u"Kc_SP"));
    const std::optional<Field> rate = CDS.FindField(u"dzl");
    // The same fallback to 1 as in rateOf, but without rounding, so the line keeps the rate
    // exactly as its source stored it.
    l.rate = rate && !rate->isNull() ? rate->asFloat() : 1;
    l.partClass = rows::text(CDS, u"cx");
    l.warehouse = rows::text(CDS, u"w_name");
    l.cost = rows::money(CDS, u"cb");
    appendReturnLine(l);
}

// Copies the selected line, or returns nullopt when there are no lines or no current record.
// Barcode, origin, part class and total are not filled in, so the result serves for editing and
// pricing but is not a full copy to append.
std::optional<pickers::PickedLine> TF_S_XSTH::currentLine()
{
    if (m_lines.IsEmpty() || m_lines.RecNo() < 1) {
        return std::nullopt;
    }
    pickers::PickedLine l;
    l.partId = rows::text(m_lines, u"P_ID");
    l.partName = rows::text(m_lines, u"P_Name");
    l.unit = rows::text(m_lines, u"T_P_Unit");
    l.size = rows::text(m_lines, u"P_Type");
    l.brand = rows::text(m_lines, u"P_Brand");
    l.price = rows::number(m_lines, u"dj");
    l.quantity = rows::number(m_lines, u"sl");
    l.rate = rows::number(m_lines, u"dzl");
    l.remark = rows::text(m_lines, u"bz");
    l.notStocked = int(rows::integer(m_lines, u"Kc_SP"));
    l.warehouse = rows::text(m_lines, u"W_Name");
    l.cost = rows::money(m_lines, u"cb");
    return l;
}

void TF_S_XSTH::replaceLines(const QString &sql)
{
    ClientDataSet found;
    // A failed query returns before loadLines, so the lines on the screen stay. A query that
    // succeeds without rows does go through loadLines.
    if (!U_Public::Select_SQL(sql, found)) {
        return;
    }
    loadLines(found);
}

// Opens the part picker with the price level, rate and name of the active counterparty, then
// appends what was picked. An empty name only leaves the caption short; it does not stop the
// picker.
void TF_S_XSTH::addLines()
{
    pickers::SalesPickerRequest request;
    request.defaultRate = xszk;
    if (memberMode()) {
        request.priceLevel = int(pickers::PriceLevel::Member);
        request.counterpartyName = AdvEdit_Hymc->text();
        request.counterpartyId = AdvEdit_Hykh->text();
    } else {
        // khmrsj is the price level stored with the customer. Members have one fixed level
        // instead, which is why the mode is tested first.
        request.priceLevel = khmrsj;
        request.counterpartyName = AdvEdit_khmc->text();
        request.counterpartyId = KhID;
    }
    if (!request.counterpartyName.isEmpty()) {
        request.caption += u" 客户："_s + request.counterpartyName;
    }
    request.offerTemporaryPart = true;
    request.temporaryPartCaption = u"退货临时配件"_s;
    // This request is phrased as locks, so the right is negated here, while the single-line
    // dialogs below take it as editable flags.
    request.priceLocked = request.rateLocked = !rightAllows(priceRight);
    QList<pickers::PickedLine> picked;
    {
        const core::WaitCursor wait;
        picked = pickers::selectSalesParts(request);
    }
    for (const pickers::PickedLine &l : picked) {
        // Entries without a part code are dropped, so they do not become lines.
        if (!l.partId.isEmpty()) {
            appendReturnLine(l);
        }
    }
}

QString TF_S_XSTH::searchSql(const QString &text)
{
    return sales::quickSearchSql(text);
}

// Turns the selected quick-search row into a bill line: it works out a starting price, lets the
// operator confirm it in the line dialog and appends the result. With an empty list it returns at
// once and leaves the search panel as it is.
void TF_S_XSTH::takeSearchHit()
{
    if (CDS_Sp.IsEmpty()) {
        return;
    }
    const QString partId = rows::text(CDS_Sp, u"P_ID");
    const pickers::PartPrices prices = sales::partPricesOf(CDS_Sp);
    pickers::SalesLineRequest request = sales::lineRequestFor(CDS_Sp);
    // The last charged price is looked up by KhID, which does not belong to the bill in member
    // mode, so members get an empty amount and no lookup is made.
    const Currency lastCharged = memberMode() ? Currency() : U_Public::Get_khxsje(KhID, partId, lastPriceOfEitherKind);
    if (memberMode()) {
        request.price = U_Public::GetHylxdj(AdvEdit_Hykh->text(), prices.retail, prices.member);
        request.counterparty = pickers::SalesCounterparty::Member;
        request.counterpartyId = AdvEdit_Hykh->text();
        request.counterpartyName = AdvEdit_Hymc->text();
    } else {
        // A customer whose level is LastCharged starts from the price last charged. Other levels
        // take the matching list price, and a level without one starts from an empty amount that
        // the dialog shows for correction.
        request.price = khmrsj == int(pickers::PriceLevel::LastCharged)
                            ? lastCharged
                            : pickers::listPrice(khmrsj, prices).value_or(Currency());
        request.counterparty = pickers::SalesCounterparty::Customer;
        request.counterpartyId = KhID;
        request.counterpartyName = AdvEdit_khmc->text();
    }
    request.otherPrices = sales::priceMenu(prices, lastCharged);
    request.priceEditable = request.rateEditable = request.totalEditable = rightAllows(priceRight);
    // The proposed warehouse comes from the settings file under the section F_Sl_Ck, not from the
    // warehouse combo on this screen.
    request.warehouse = core::IniFile(u"SysSetup.ini"_s).readString(u"F_Sl_Ck"_s, u"AdvComboBox_ck"_s);
    if (const std::optional<pickers::SalesLineEntry> entry = pickers::enterSalesLine(request)) {
        const core::WaitCursor wait;
        appendReturnLine(sales::pickedLineOf(CDS_Sp, request, *entry));
    }
    // Reached after a cancelled dialog as well, so picking a row closes the search panel whether
    // or not a line was added.
    hideSearchPanel();
}

void TF_S_XSTH::temporaryPart()
{
    const std::optional<pickers::TemporaryPart> part = pickers::enterTemporaryPart(std::nullopt);
    if (!part) {
        return;
    }
    appendReturnLine(sales::temporaryPartLine(*part));
}

// Edits the selected line in one of two dialogs, chosen by Kc_SP, and writes the result back to
// the same record. Cancelling either dialog leaves the line untouched.
void TF_S_XSTH::editLine()
{
    const std::optional<pickers::PickedLine> line = currentLine();
    if (!line) {
        return;
    }
    // Kc_SP 1 is a temporary part or a part kept out of stock: both are edited as a temporary part.
    if (line->notStocked == 1) {
        const std::optional<pickers::TemporaryPart> part = pickers::enterTemporaryPart(sales::asTemporaryPart(*line));
        if (!part) {
            return;
        }
        // The rate is passed on from the line rather than taken from the dialog's result. cb is
        // the field currentLine reads the cost from.
        changeLines([&] { sales::storeTemporaryPart(m_lines, *part, line->rate, u"cb"_s); });
        return;
    }
    pickers::SalesLineRequest request;
    request.partId = line->partId;
    request.partName = line->partName;
    request.brand = line->brand;
    request.partSize = line->size;
    request.priceCaption = linePriceCaption();
    // The line holds its price as a double and the dialog wants a Currency; a value that cannot be
    // converted becomes an empty amount instead of stopping the edit.
    request.price = Currency::fromDouble(line->price).value_or(Currency());
    request.quantity = line->quantity;
    request.rate = line->rate;
    request.remark = line->remark;
    request.warehouse = line->warehouse;
    request.otherPrices = sales::otherPricesOf(line->partId);
    request.priceEditable = request.rateEditable = request.totalEditable = rightAllows(priceRight);
    request.counterparty = memberMode() ? pickers::SalesCounterparty::Member : pickers::SalesCounterparty::Customer;
    request.counterpartyId = memberMode() ? AdvEdit_Hykh->text() : KhID;
    const std::optional<pickers::SalesLineEntry> entry = pickers::enterSalesLine(request);
    if (!entry) {
        return;
    }
    const core::WaitCursor wait;
    changeLines([&] { sales::storeLineEntry(m_lines, *entry); });
}

// Offers the part's list prices and the last charged price, and stores the chosen one with a new
// total. It changes the price, so it needs the price right just as billDiscount does.
void TF_S_XSTH::choosePrice()
{
    const std::optional<pickers::PickedLine> line = currentLine();
    if (!line || !rightAllows(priceRight)) {
        return;
    }
    QList<master_data::PriceOption> options;
    {
        const core::WaitCursor wait;
        ClientDataSet prices;
        // If the query fails or finds no row, the list prices are left out and the last charged
        // price, added afterwards, is the only option.
        if (U_Public::Select_SQL(sales::partPricesSql(line->partId), prices) && !prices.IsEmpty()) {
            options = {{u"批发价格1"_s, rows::money(prices, u"P_TradePrice1")},
                       {u"批发价格2"_s, rows::money(prices, u"P_TradePrice2")},
                       {u"批发价格3"_s, rows::money(prices, u"P_TradePrice3")},
                       {u"零售价格"_s, rows::money(prices, u"P_RetailPrice")}};
        }
        options << master_data::PriceOption{u"最近售价"_s,
                                            U_Public::Get_khxsje(KhID, line->partId, lastPriceOfEitherKind)};
    }
    const std::optional<Currency> price = master_data::choosePrice(options);
    if (!price) {
        return;
    }
    // Rounded before use so that the stored price and the total rest on the same figure: 12.34567
    // is stored as 12.3457, and the total is computed from 12.3457.
    const double dj = price->rounded(4).toDouble();
    changeLines([&] {
        m_lines.Edit();
        m_lines.FieldByName(u"dj").setFloat(dj);
        m_lines.FieldByName(u"zje").setFloat(sales::lineTotal(dj, line->quantity, line->rate));
        m_lines.Post();
    });
}

// Gives every line the same rate and recomputes its total. The new rate replaces the old one and
// is not multiplied with it: a line at 0.9 given 0.8 ends at 0.8, not 0.72.
void TF_S_XSTH::Update_Bdzk(double dzl)
{
    const core::WaitCursor wait;
    // The loop runs to the end of the dataset, so the position is noted here and restored
    // afterwards to keep the operator's selected line.
    const int current = m_lines.RecNo();
    // The whole loop sits in one changeLines call, so the bill is handled as a single change
    // rather than one for each line.
    changeLines([&] {
        for (m_lines.First(); !m_lines.Eof(); m_lines.Next()) {
            m_lines.Edit();
            m_lines.FieldByName(u"dzl").setFloat(dzl);
            m_lines.FieldByName(u"zje").setFloat(
                sales::lineTotal(m_lines.FieldByName(u"dj").asFloat(), m_lines.FieldByName(u"sl").asFloat(), dzl));
            m_lines.Post();
        }
        m_lines.setRecNo(current);
    });
}

void TF_S_XSTH::billDiscount()
{
    if (m_lines.IsEmpty() || !rightAllows(priceRight)) {
        return;
    }
    if (const std::optional<double> rate = pickers::askBillDiscount()) {
        Update_Bdzk(*rate);
    }
}

// --- whole bills

void TF_S_XSTH::openSale()
{
    if (const std::optional<sales::SaleToReturn> sale = sales::pickSaleToReturn()) {
        returnSale(*sale);
    }
}

// Fills the screen from an earlier sale so that its lines can be returned. The counterparty comes
// first because SelectKH may preselect a handler, which the sale's own handler must then replace.
void TF_S_XSTH::returnSale(const sales::SaleToReturn &sale)
{
    const core::WaitCursor wait;
    // A member's sale is returned to that member, not looked up as a customer by its card number.
    ClientDataSet bill;
    // Starts as a customer, so a failed or empty lookup is treated as a customer's sale. Below,
    // each kind other than 1 is turned into 0, so loadCounterpartyOf always gets a kind it acts
    // on.
    int kind = 0;
    if (U_Public::Select_SQL(sales::saleCounterpartySql(sale.id), bill) && !bill.IsEmpty()) {
        kind = int(rows::integer(bill, u"KhHyZt"));
    }
    loadCounterpartyOf(kind == 1 ? 1 : 0, sale.counterpartyId);
    const QDateTime when = U_Public::ChangeDateTime(sale.date);
    // A date that cannot be parsed keeps the one already in the date field.
    if (when.isValid()) {
        DateTimePicker_djrq->setDate(when.date());
    }
    selectText(AdvComboBox_ck, sale.warehouse);
    selectText(AdvComboBox_jbr, sale.handler);
    selectText(AdvComboBox_fkfs, sale.account);
    // Also zeroes the discount, so one typed before the load does not carry over to this bill.
    paymentMethodChanged();
    AdvEdit_bz->setText(sale.remark);
    replaceLines(sales::saleLinesToReturnSql(sale.id));
    if (!m_lines.IsEmpty()) {
        // The two loads keep these ids exclusive: a return made from a sale drops the temporary
        // bill's id, and loadTemporaryReturn does the reverse. TH_ID is set after the lines
        // because linesEmptied clears it.
        Temp_ID.clear();
        TH_ID = sale.id;
    }
}

// The right is checked before the chooser opens, so an operator without it does not see the list
// of temporary returns.
void TF_S_XSTH::openTemporaryReturn()
{
    if (!core::checkRight(3, temporaryReturnRight)) {
        return;
    }
    if (const std::optional<sales::ChosenBill> bill = sales::chooseTemporarySalesReturn()) {
        loadTemporaryReturn(*bill);
    }
}

// Reloads a temporarily saved return in the same order as returnSale, the handler again after the
// counterparty. The saved kind is passed on unchanged, so a kind other than 0 or 1 keeps the
// counterparty on the screen.
void TF_S_XSTH::loadTemporaryReturn(const sales::ChosenBill &bill)
{
    loadCounterpartyOf(bill.counterpartyKind, bill.counterpartyId);
    const QDateTime when = U_Public::ChangeDateTime(bill.dateTime);
    if (when.isValid()) {
        DateTimePicker_djrq->setDate(when.date());
    }
    selectText(AdvComboBox_ck, bill.warehouse);
    selectText(AdvComboBox_jbr, bill.handler);
    selectText(AdvComboBox_fkfs, bill.paymentMethod);
    paymentMethodChanged();
    AdvEdit_bz->setText(bill.remark);
    replaceLines(sales::temporaryBillLinesSql(bill.id));
    if (!m_lines.IsEmpty()) {
        TH_ID.clear();
        Temp_ID = bill.id;
    }
}

// Adds to the base handling that the link to the earlier sale is dropped; otherwise lines entered
// next would be saved as a return of a sale they did not come from.
void TF_S_XSTH::linesEmptied()
{
    StockBillEntry::linesEmptied();
    TH_ID.clear();
}

// --- amounts and save

void TF_S_XSTH::recomputeDebt()
{
    // Debt is due less paid less discount: 500 due, 450 paid and 20 off leave 30. Paying 490 with
    // the same 20 off gives -10, which amountsAccepted refuses.
    showValue(AdvEdit_qkje, fieldValue(AdvEdit_yfje) - fieldValue(AdvEdit_sfje) - fieldValue(AdvEdit_yhje));
}

// Takes a new bill total and proposes the paid amount: on account 300 due gives 0 paid, otherwise
// 300. A paid amount typed earlier is replaced, while the discount stays and is counted in the new
// debt.
void TF_S_XSTH::dueChanged(double due)
{
    showValue(AdvEdit_yfje, due);
    showValue(AdvEdit_sfje, onAccount() ? 0 : due);
    recomputeDebt();
}

// Starts the settlement over for the new method. Unlike dueChanged it drops the discount and takes
// the sum from the lines themselves, leaving the due field as it is.
void TF_S_XSTH::paymentMethodChanged()
{
    showValue(AdvEdit_yhje, 0);
    showValue(AdvEdit_sfje, onAccount() ? 0 : lineSum());
    recomputeDebt();
}

bool TF_S_XSTH::amountsAccepted()
{
    // A debt of exactly 0 is a fully settled return and passes. Below 0, paid and discount
    // together exceed the due amount, so the focus goes to the paid field.
    if (fieldValue(AdvEdit_qkje) >= 0) {
        return true;
    }
    core::dialogs().inform(QString::fromUtf16(sales::returnNegativeDebt), u"系统信息"_s);
    AdvEdit_sfje->setFocus();
    return false;
}

// Reads the amounts from the fields at the moment of the call, so they include what the operator
// typed, under the captions used in buildAmounts.
QList<pickers::SaveAmount> TF_S_XSTH::saveAmounts()
{
    return {{u"本单应付金额："_s, fieldValue(AdvEdit_yfje)},
            {u"本单实付金额："_s, fieldValue(AdvEdit_sfje)},
            {u"本单优惠金额："_s, fieldValue(AdvEdit_yhje)},
            {u"本单欠款金额："_s, fieldValue(AdvEdit_qkje)}};
}

// Both kinds of save start from this header. The record is shared with purchasing, so its supplier
// fields carry the customer's code and name or, for a member, the card number and name;
// counterpartyKind tells which.
purchasing::BillHeader TF_S_XSTH::returnHeader() const
{
    purchasing::BillHeader h = headerFromScreen();
    const bool member = memberMode();
    h.supplierId = member ? AdvEdit_Hykh->text() : KhID;
    h.supplierName = member ? AdvEdit_Hymc->text() : AdvEdit_khmc->text();
    h.counterpartyKind = member ? 1 : 0;
    return h;
}

// Completes the header with the amounts and sends it with the lines to the server. nullopt is
// returned when the card password is not confirmed, in which case nothing has been sent.
std::optional<int> TF_S_XSTH::saveSettled(QString &djid)
{
    purchasing::BillHeader h = returnHeader();
    // Empty unless the lines were loaded from an earlier sale, since clearing the lines or loading
    // a temporary return empties TH_ID.
    h.returnedId = TH_ID;
    h.due = fieldValue(AdvEdit_yfje);
    h.paid = fieldValue(AdvEdit_sfje);
    h.discount = fieldValue(AdvEdit_yhje);
    h.invoice = AdvEdit_fph->text();
    h.cardRefund = sales::cardRefund(memberMode(), CheckBox_HyCzk->isChecked(), h.paid);
    // Money put onto a card needs the card holder's password, as money taken from it does.
    if (h.cardRefund != 0 && !U_Public::CheckMemberPass(h.supplierId)) {
        return std::nullopt;
    }
    purchasing::fillSettledHeader(m_settledHeader, h, purchasing::SettledKind::SalesReturn);
    // The settled header travels as CDS_TH_DJ and the temporary one as CDS_TH_DD; keep the two
    // names apart.
    m_settledHeader.setObjectName(u"CDS_TH_DJ"_s);
    return core::callStatus([&](TServerMethods1Client &server) {
        // Result_Str is shared by the whole client and settledStatusSaved shows it next, so
        // another call that reuses it must not come between the two.
        return server.Save_XsTh(U_Public::Client_Database, U_Public::Result_Str, djid, m_lines.packet(),
                                m_settledHeader.packet());
    });
}

// Status 0 is success. For anything else the operator sees the text in Result_Str, and false
// reports that the return was not saved.
bool TF_S_XSTH::settledStatusSaved(int status)
{
    if (status == 0) {
        return true;
    }
    core::dialogs().plain(core::prefix::hint + U_Public::Result_Str);
    return false;
}

// Fills the header of a temporary save. The settlement amounts, the invoice number and the card
// refund that saveSettled adds are not set here.
void TF_S_XSTH::fillTemporaryHeader(ClientDataSet &header)
{
    purchasing::BillHeader h = returnHeader();
    h.orderId = TH_ID; // the earlier sale travels in DD_ID
    purchasing::fillTemporaryHeader(header, h, kind().temporaryZt);
    header.setObjectName(u"CDS_TH_DD"_s);
}

// Prints by the number of the saved bill, and only if the operator ticked the box, whereas
// printBeforeSave takes its data from the screen.
void TF_S_XSTH::afterSettledSave(const QString &djid)
{
    if (CheckBox2->isChecked()) {
        U_Print::Print_Xsth_Cx(djid, false);
    }
}

// Prints the return as it stands on the screen, before it has a bill number. Balances must
// therefore be worked out here as if the return had already been booked.
void TF_S_XSTH::printBeforeSave()
{
    U_Record::TPrintck r;
    auto money = [this](QLineEdit *field) { return Currency::fromDouble(fieldValue(field)).value_or(Currency()); };
    if (memberMode()) {
        r.khid = AdvEdit_Hykh->text();
        r.khmc = AdvEdit_Hymc->text();
        r.lxdh = AdvEdit_Hylxdh->text();
        r.knje = money(AdvEdit_Knje);
        if (CheckBox_HyCzk->isChecked()) {
            // The card has not been credited yet, so the refund is added for the printout: a card
            // holding 100 with 50 returned to it prints 150.
            r.knje += money(AdvEdit_sfje);
        }
    } else {
        r.khid = KhID;
        r.khmc = AdvEdit_khmc->text();
        r.lxr = AdvEdit_lxr->text();
        r.lxdh = AdvEdit_lxdh->text();
        r.lxdz = AdvEdit_lxdz->text();
        // The balance field has no sign, so the caption tells debt from prepayment. This text must
        // stay identical to the one SelectKH sets, or a debt would be printed as a prepayment.
        r.khqk = sales::printedBalance(money(AdvEdit_khqk), Label_khqk->text() == u"客户欠款："_s, money(AdvEdit_qkje),
                                       Currency());
    }
    r.djrq = DateTimePicker_djrq->date().toString(u"yyyy-MM-dd"_s);
    r.ckmc = AdvComboBox_ck->currentText();
    r.jbr = AdvComboBox_jbr->currentText();
    r.fkfs = AdvComboBox_fkfs->currentText();
    // The time of printing, unlike djrq above, which is the bill date the operator can change.
    r.jrrq = QDateTime::currentDateTime().toString(u"yyyy-MM-dd hh:mm:ss"_s);
    r.bz = AdvEdit_bz->text();
    r.czy = U_Public::U_Name;
    r.yfje = money(AdvEdit_yfje);
    r.sfje = money(AdvEdit_sfje);
    r.yhje = money(AdvEdit_yhje);
    r.qkje = money(AdvEdit_qkje);
    r.fph = AdvEdit_fph->text();
    U_Print::Print_Xsth(r, m_lines, true);
}

// Resets the link to the earlier sale, the invoice number, the discount and the debt. It leaves
// the counterparty fields, the due amount and the paid amount alone.
void TF_S_XSTH::clearMember()
{
    TH_ID.clear();
    AdvEdit_fph->clear();
    showValue(AdvEdit_yhje, 0);
    showValue(AdvEdit_qkje, 0);
}
