/*
 * Runs the sales order screen: one tab enters an order, the other lists stored orders and acts on
 * the chosen one. New lines gather in CDS_DD through appendLine, which recomputes the total, and
 * SaveClick sends them to the server with a header built from the input fields. QueryClick fills
 * CDS_Ddcx, and LoadOrderLines then fills CDS_Ddcx_mx for its current row. ModifyClick copies a
 * stored order back into the entry tab and keeps its id in Old_id until the entry has no lines
 * left. With Tag 0 the screen works as a chooser: the entry tab is hidden, and CkdClick leaves the
 * order in m_chosen and accepts the surrounding dialog.
 */
#include "sales/TF_S_DD.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_cells.h"
#include "kit/form_rows.h"
#include "kit/grid_columns.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_settings.h"
#include "printing/U_Print.h"
#include "sales/sales_form_parts.h"
#include "sales/sales_orders.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <master_data/master_data_entries.h>
#include <pickers/pickers_entries.h>
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The first argument of checkRight in this screen; the four numbers below are the second argument,
// one for each guarded action.
constexpr int salesRights = 3;
constexpr int saveRight = 24;
constexpr int queryRight = 25;
constexpr int deleteRight = 26;
constexpr int deliverRight = 27;
// The section of SysSetup.ini that holds this screen's remembered choices. Changing it would make
// the constructor fall back to its defaults.
const QString section = u"F_S_DD"_s;
// Counted from 0 in the column list that entryPage passes to DBGridEh1, with the hidden column 7
// included. Inserting or moving a column before "dj" means changing this number, or a double click
// opens the price chooser on the wrong cell.
constexpr int priceColumn = 8; // "单价" of the line grid

QLineEdit *lineEdit(QWidget *parent, const QString &name, bool readOnly = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    return e;
}

// The object name is also the settings key for a combo whose choice is remembered, so the name
// given here must match the one the constructor reads.
QComboBox *combo(QWidget *parent, const QString &name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setMinimumWidth(120);
    return c;
}

// Works on its own copy of the column and overwrites whatever footer the column came with. The
// "dj" column passes None for that reason, since a sum of unit prices would mean nothing.
grids::GridColumn withFooter(grids::GridColumn c, grids::FooterKind kind)
{
    c.footer = kind;
    return c;
}

grids::GridColumn numberColumn(const QString &field, const QString &title, int width = 70)
{
    grids::GridColumn c = kit::textColumn(field, title, width);
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

// findText gives -1 for a name that is not in the list, and setCurrentIndex(-1) then clears the
// selection. A remembered name that has since disappeared therefore leaves the combo blank instead
// of selecting another entry. The change is made by code, so it does not emit activated and is not
// written to the settings.
void selectText(QComboBox *box, const QString &text)
{
    box->setCurrentIndex(box->findText(text));
}

// Formats a sum for display with two decimals. A double that Currency cannot take becomes zero, so
// 135.5 shows as "135.50" and an unconvertible value as "0.00".
QString money2(double value)
{
    return Currency::fromDouble(value).value_or(Currency()).toString(2);
}

} // namespace

// CDS_DD gets its fields before the pages are built, because the grids are bound to the datasets
// there. The two query datasets have no fields until the first query, which is why later code
// tests active() before reading them. Settings are applied after the pages, since they go into
// widgets that entryPage and queryPage create.
TF_S_DD::TF_S_DD(QWidget *parent, int tag) : core::TabScreen(parent), Tag(tag)
{
    setObjectName(u"F_S_DD"_s);
    setWindowTitle(u"销售订单"_s);
    CDS_DD.setObjectName(u"CDS_DD"_s);
    CDS_DD.createDataSet(sales::orderLineFields());
    CDS_Ddcx.setObjectName(u"CDS_Ddcx"_s);
    CDS_Ddcx_mx.setObjectName(u"CDS_Ddcx_mx"_s);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    TabSheet1 = entryPage();
    TabSheet2 = queryPage();
    PageControl1->addTab(TabSheet1, u"销售订单"_s);
    PageControl1->addTab(TabSheet2, u"订单查询"_s);
    // Tag 0 is the chooser mode: orders can be picked but not entered, so the query tab is the one
    // shown. The entry widgets still exist, and shared code such as SelectCustomer can write to
    // them.
    if (Tag == 0) {
        PageControl1->setTabVisible(0, false);
        PageControl1->setCurrentIndex(1);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    U_Public::SetDBGrid(this);

    core::IniFile ini(u"SysSetup.ini"_s);
    CheckBox2->setChecked(ini.readBool(section, u"CheckBox2"_s, true));
    AdvComboBox_ck->addItems(U_Public::Ware_Name);
    selectText(AdvComboBox_ck, ini.readString(section, u"AdvComboBox_ck"_s));
    U_Public::Load_Ygxx(AdvComboBox_jbr, 0, U_Public::Setup_ygxx);
    // An employee name in Ht_Myyg takes precedence over the remembered handler. The setting counts
    // just when that name is empty.
    selectText(AdvComboBox_jbr,
               U_Public::Ht_Myyg.isEmpty() ? ini.readString(section, u"AdvComboBox_jbr"_s) : U_Public::Ht_Myyg);
    QHash<QString, bool> onAccount;
    U_Public::Load_Settlement(AdvComboBox_fkfs, onAccount, 1);
    selectText(AdvComboBox_fkfs, ini.readString(section, u"AdvComboBox_fkfs"_s));
    // activated fires when the user picks an entry, not when code changes the index. Restoring
    // settings, a customer's salesman or a loaded order therefore does not overwrite the
    // remembered choice.
    for (QComboBox *box : {AdvComboBox_ck, AdvComboBox_jbr, AdvComboBox_fkfs}) {
        connect(box, &QComboBox::activated, this, [this, box] { remember(box->objectName(), box->currentText()); });
    }
    connect(CheckBox2, &QCheckBox::clicked, this, [this](bool on) { remember(u"CheckBox2"_s, on ? u"1"_s : u"0"_s); });
    // Must come after the combos are filled: if a customer row is found, its salesman is selected
    // in AdvComboBox_jbr, which works only when the names are already there.
    SelectCustomer({});
}

// Builds the entry tab and wires its buttons, menu and barcode field. The page is created without
// a parent because addTab takes it over; the widgets on it belong to the page.
QWidget *TF_S_DD::entryPage()
{
    auto *page = new QWidget;
    page->setObjectName(u"TabSheet1"_s);
    AdvEdit_khmc = lineEdit(page, u"AdvEdit_khmc"_s);
    SpeedButton1 = sales::namedButton(page, u"SpeedButton1"_s, u"..."_s);
    SpeedButton1->setToolTip(u"查找供货商"_s);
    SpeedButton1->setFixedWidth(32);
    AdvEdit_lxr = lineEdit(page, u"AdvEdit_lxr"_s, true);
    AdvEdit_lxdh = lineEdit(page, u"AdvEdit_lxdh"_s, true);
    AdvEdit_khqk = lineEdit(page, u"AdvEdit_khqk"_s, true);
    AdvEdit_lxdz = lineEdit(page, u"AdvEdit_lxdz"_s, true);
    const QDate today = QDate::currentDate();
    DateTimePicker_djrq = sales::dateEdit(page, u"DateTimePicker_djrq"_s, today);
    DateTimePicker_jhrq = sales::dateEdit(page, u"DateTimePicker_jhrq"_s, today);
    AdvComboBox_jbr = combo(page, u"AdvComboBox_jbr"_s);
    AdvComboBox_fkfs = combo(page, u"AdvComboBox_fkfs"_s);
    AdvComboBox_ck = combo(page, u"AdvComboBox_ck"_s);
    // The combo is hidden but still in use: its text is the default warehouse for new lines and
    // the warehouse in the order header and on the printout. Its value comes from the settings or
    // from an order loaded by ModifyClick.
    AdvComboBox_ck->hide();
    // Enter in the name field presses the search button, so both ways of opening the customer
    // picker share one handler.
    connect(AdvEdit_khmc, &QLineEdit::returnPressed, SpeedButton1, &QPushButton::click);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] {
        // A cancelled picker returns no value, and the current customer stays as it was.
        if (const std::optional<pickers::ChosenCustomer> chosen = pickers::selectCustomer(pickers::CustomerPick{})) {
            SelectCustomer(chosen->code);
        }
    });

    auto *customer = new QGroupBox(u"客户信息"_s, page);
    auto *customerRows = new kit::FormRows;
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(AdvEdit_khmc, 1);
    nameRow->addWidget(SpeedButton1);
    auto *nameBox = new QWidget(page);
    nameBox->setLayout(nameRow);
    nameRow->setContentsMargins(0, 0, 0, 0);
    customerRows->add(u"客户名称："_s, nameBox);
    customerRows->add(u"联系人："_s, AdvEdit_lxr);
    customerRows->add(u"联系电话："_s, AdvEdit_lxdh);
    // The label is kept because SelectCustomer changes its caption between debt and prepayment.
    Label_khqk = customerRows->add(u"客户欠款："_s, AdvEdit_khqk);
    Label_khqk->setObjectName(u"Label_khqk"_s);
    customerRows->add(u"联系地址："_s, AdvEdit_lxdz);
    customer->setLayout(customerRows);

    auto *bill = new QGroupBox(u"单据信息"_s, page);
    auto *billRows = new kit::FormRows;
    billRows->add(u"单据日期："_s, DateTimePicker_djrq);
    billRows->add(u"交货日期："_s, DateTimePicker_jhrq);
    // A combo with its add button, which appends the new name and selects it.
    const auto withAdd = [page](QComboBox *box, const QString &name, std::function<QString()> add) {
        auto *row = new QWidget(page);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(box, 1);
        QPushButton *plus = sales::namedButton(row, name, u"+"_s);
        plus->setFixedWidth(28);
        h->addWidget(plus);
        // add is captured by value, since the parameter of withAdd is gone by the time the button
        // is pressed. Passing box as the context object ends the connection together with the
        // combo.
        QObject::connect(plus, &QPushButton::clicked, box, [box, add] {
            const QString added = add();
            // An empty name means that nothing was added, so the list and the selection stay
            // unchanged.
            if (!added.isEmpty()) {
                box->addItem(added);
                box->setCurrentIndex(box->count() - 1);
            }
        });
        return row;
    };
    billRows->add(u"经办人："_s,
                  withAdd(AdvComboBox_jbr, u"SpeedButton_jbr"_s, [] { return master_data::addStaff(false); }));
    billRows->add(u"付款方式："_s, withAdd(AdvComboBox_fkfs, u"SpeedButton_fkfs"_s, [] {
                      const std::optional<master_data::PaymentMethod> added = master_data::addPaymentMethod();
                      return added ? added->name : QString();
                  }));
    bill->setLayout(billRows);

    auto *top = new QHBoxLayout;
    top->addWidget(customer, 3);
    top->addWidget(bill, 2);

    const kit::ToolRow tools =
        kit::toolButtons(*page, {
                                    {u"Button_Add", u"添加配件", Qt::Key_F8, [this] { AddPartClick(); }},
                                    {u"Button_Edit", u"修改配件", Qt::Key_F9, [this] { EditPartClick(); }},
                                    {u"Button_Del", u"删除配件", Qt::Key_F10, [this] { DeletePartClick(); }},
                                    {u"Button_Print", u"打印单据", {}, [this] { PrintClick(); }},
                                    {u"Button_Tm", u"条码(F2)：", Qt::Key_F2, [this] { AdvEdit_tm->setFocus(); }},
                                });
    // Index 4 is the barcode button, the fifth in the list above. It is drawn flat so that it
    // reads as the caption of the field next to it, while a click or F2 still moves the focus
    // there.
    tools.buttons[4]->setFlat(true);
    AdvEdit_tm = lineEdit(page, u"AdvEdit_tm"_s);
    AdvEdit_tm->setMaximumWidth(200);
    // With the buttons at positions 0 to 4, position 5 is right after the barcode button.
    // Button_More is inserted at 4 further down and pushes both to the right together. Inserted in
    // the opposite order, the barcode field would land between Button_More and its own caption
    // button.
    tools.layout->insertWidget(5, AdvEdit_tm);
    connect(AdvEdit_tm, &QLineEdit::returnPressed, this, &TF_S_DD::BarcodeEntered);

    DBGridEh1 =
        kit::grid(page, u"DBGridEh1"_s, &CDS_DD,
                  {kit::textColumn(u"W_Name"_s, u"订货仓库"_s, 90),
                   withFooter(kit::textColumn(u"P_ID"_s, u"配件编码"_s, 100), grids::FooterKind::Count),
                   kit::textColumn(u"P_Name"_s, u"配件名称"_s, 140), kit::textColumn(u"Cx"_s, u"配件类型"_s, 80),
                   kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 50), kit::textColumn(u"P_Type"_s, u"规格"_s, 80),
                   kit::textColumn(u"P_Brand"_s, u"品牌"_s, 70), kit::textColumn(u"P_Address"_s, u"产地"_s, 70),
                   withFooter(kit::moneyColumn(u"dj"_s, u"单价"_s), grids::FooterKind::None),
                   numberColumn(u"dzl"_s, u"折扣率"_s, 60),
                   withFooter(numberColumn(u"sl"_s, u"数量"_s, 60), grids::FooterKind::Sum),
                   kit::moneyColumn(u"zje"_s, u"总金额"_s), kit::textColumn(u"bz"_s, u"备注"_s, 120),
                   kit::buttonColumn(u"修改"_s), kit::buttonColumn(u"删除"_s)});
    // Hides the origin column "P_Address". The field is still in CDS_DD and is saved with the
    // line.
    DBGridEh1->setColumnVisible(7, false);
    grids::useButtonColumn(DBGridEh1, u"修改"_s, [this] { EditPartClick(); });
    grids::useButtonColumn(DBGridEh1, u"删除"_s, [this] { DeletePartClick(); });
    // The price cell offers the price chooser; any other cell edits the line.
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { index.column() == priceColumn ? SelectPriceClick() : EditPartClick(); });
    auto *menu = new QMenu(page);
    menu->setObjectName(u"PopupMenu1"_s);
    menu->addAction(u"设置显示列"_s, this, [this] { U_Public::SeTtitle(DBGridEh1); });
    menu->addAction(u"添加配件"_s, this, &TF_S_DD::AddPartClick);
    menu->addAction(u"修改配件"_s, this, &TF_S_DD::EditPartClick);
    menu->addAction(u"删除配件"_s, this, &TF_S_DD::DeletePartClick);
    menu->addAction(u"打印单据"_s, this, &TF_S_DD::PrintClick);
    menu->addAction(u"导出Excel"_s, this, [this] { U_Public::SaveExcel(DBGridEh1); });
    menu->addAction(u"保    存"_s, this, &TF_S_DD::SaveClick);
    // Qt emits customContextMenuRequested only under this policy. For a scroll area such as the
    // grid the reported point is relative to the viewport, so the viewport has to map it to screen
    // coordinates.
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh1, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint &at) { menu->popup(DBGridEh1->viewport()->mapToGlobal(at)); });
    // Opens the same menu as a right click on the grid, placed at the button's lower left corner.
    QPushButton *more = sales::namedButton(page, u"Button_More"_s, u"其它操作"_s);
    connect(more, &QPushButton::clicked, menu,
            [more, menu] { menu->popup(more->mapToGlobal(QPoint(0, more->height()))); });
    tools.layout->insertWidget(4, more);

    // Read-only because refreshAmount computes it from the lines. SaveClick and PrintClick read
    // the amount back from this field.
    AdvEdit_dhje = lineEdit(page, u"AdvEdit_dhje"_s, true);
    AdvEdit_yfje = lineEdit(page, u"AdvEdit_yfje"_s);
    AdvEdit_yfje->setText(u"0.00"_s);
    AdvEdit_bz = lineEdit(page, u"AdvEdit_bz"_s);
    CheckBox2 = new QCheckBox(u"保存后打印单据"_s, page);
    CheckBox2->setObjectName(u"CheckBox2"_s);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(u"订货金额："_s, page));
    bottom->addWidget(AdvEdit_dhje);
    bottom->addWidget(new QLabel(u"预付订金："_s, page));
    bottom->addWidget(AdvEdit_yfje);
    bottom->addWidget(new QLabel(u"备    注："_s, page));
    bottom->addWidget(AdvEdit_bz, 2);
    bottom->addWidget(CheckBox2);
    // Exit has no shortcut here because FormKeyDown handles Escape. Calling close() directly
    // matches leave() on this tab, which is hidden when Tag is 0.
    const kit::ToolRow saveRow =
        kit::toolButtons(*page, {
                                    {u"Button_Save", u"保存(F5)", Qt::Key_F5, [this] { SaveClick(); }},
                                    {u"Button_Exit", u"退出(Esc)", {}, [this] { close(); }},
                                });
    Button_Save = saveRow.buttons[0];
    bottom->addLayout(saveRow.layout);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addLayout(tools.layout);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(bottom);
    return page;
}

// Builds the query tab: the filter row, the order list over CDS_Ddcx and the lines of the current
// order over CDS_Ddcx_mx. The search button, Enter in the name filter and the check box lead to
// the same QueryClick, so toggling the box refreshes the list at once.
QWidget *TF_S_DD::queryPage()
{
    auto *page = new QWidget;
    page->setObjectName(u"TabSheet2"_s);
    const QDate today = QDate::currentDate();
    DateTimePicker3 = sales::dateEdit(page, u"DateTimePicker3"_s, today);
    DateTimePicker4 = sales::dateEdit(page, u"DateTimePicker4"_s, today);
    BitBtn_cx = sales::namedButton(page, u"BitBtn_cx"_s, u"查询"_s);
    AdvEdit7 = lineEdit(page, u"AdvEdit7"_s);
    CheckBox1 = new QCheckBox(u"显示已销售过订单"_s, page);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    QHBoxLayout *filter = sales::dateRangeRow(page, DateTimePicker3, DateTimePicker4, BitBtn_cx);
    filter->addWidget(new QLabel(u"客户名称或电话："_s, page));
    filter->addWidget(AdvEdit7);
    filter->addWidget(BitBtn_cx);
    filter->addWidget(CheckBox1);
    filter->addStretch();
    connect(BitBtn_cx, &QPushButton::clicked, this, &TF_S_DD::QueryClick);
    connect(AdvEdit7, &QLineEdit::returnPressed, this, &TF_S_DD::QueryClick);
    connect(CheckBox1, &QCheckBox::clicked, this, &TF_S_DD::QueryClick);

    const kit::ToolRow tools = kit::toolButtons(
        *page, {
                   {u"Button_Export", u"导出", {}, [this] { U_Public::SaveExcel(DBGridEh2); }},
                   {u"Button_PrintList", u"打印", {}, [this] { U_Public::PrintGrid(DBGridEh2, u"销售订单"_s); }},
                   {u"Button_Close", u"退出", {}, [this] { leave(); }},
                   {u"Button_View", u"查看单据", {}, [this] { ViewClick(); }},
                   {u"Button_Modify", u"修改", {}, [this] { ModifyClick(); }},
                   {u"Button_Delete", u"删除", {}, [this] { DeleteClick(); }},
                   {u"Button_Ckd", u"订单出库", {}, [this] { CkdClick(); }},
               });
    const char16_t *keys[] = {u"导出 (F2)", u"打印 (F3)", u"退出 (Esc)", u"查看单据 (F4)"};
    for (int i = 0; i < 4; ++i) {
        tools.buttons[i]->setToolTip(QString::fromUtf16(keys[i]));
    }
    // These indexes follow the order of the button list above, as does the tooltip loop, which
    // covers 0 to 3. A button inserted before the end shifts them, and hiding Button_Modify would
    // then hide a different one.
    Button_View = tools.buttons[3];
    Button_Modify = tools.buttons[4];
    Button_Delete = tools.buttons[5];
    Button_Ckd = tools.buttons[6];
    // Modifying loads the order into the entry tab, which is hidden in this mode.
    if (Tag == 0) {
        Button_Modify->hide();
    }

    // Used on the date column, so that its footer shows how many orders are listed while the
    // quantity column shows a sum.
    auto counted = [](grids::GridColumn c) { return withFooter(std::move(c), grids::FooterKind::Count); };
    DBGridEh2 = kit::grid(
        page, u"DBGridEh2"_s, &CDS_Ddcx,
        {kit::textColumn(u"id"_s, u"单据号"_s, 120), counted(kit::dateColumn(u"Date_Time"_s, u"单据日期"_s)),
         kit::textColumn(u"C_Name"_s, u"客户名称"_s, 140), kit::textColumn(u"Personnel_Name"_s, u"经办人"_s, 70),
         withFooter(numberColumn(u"zsl"_s, u"配件总数"_s), grids::FooterKind::Sum),
         kit::moneyColumn(u"zje"_s, u"订货总额"_s), kit::moneyColumn(u"yfje"_s, u"预付金额"_s),
         kit::tickColumn(u"SaveZT"_s, u"销售状态"_s, 60), kit::textColumn(u"Temp_DateTime"_s, u"制单日期"_s, 130),
         kit::textColumn(u"dj_bz"_s, u"备注"_s, 120), kit::dateColumn(u"JhRQ"_s, u"交货日期"_s)});
    // Column 10, counted from 0, is the delivery date "JhRQ".
    DBGridEh2->setColumnVisible(10, false);
    DBGridEh2->setFrozenColumns(2);
    // LoadOrderLines takes no row from the signal; it reads the current record of CDS_Ddcx, so the
    // dataset must already stand on the clicked row.
    connect(DBGridEh2, &QAbstractItemView::clicked, this, &TF_S_DD::LoadOrderLines);
    connect(DBGridEh2, &QAbstractItemView::doubleClicked, this, &TF_S_DD::ViewClick);
    Label_mx = new QLabel(u"该单据的订货明细  单据号："_s, page);
    Label_mx->setObjectName(u"Label_mx"_s);
    DBGridEh3 =
        kit::grid(page, u"DBGridEh3"_s, &CDS_Ddcx_mx,
                  {kit::textColumn(u"W_Name"_s, u"订货仓库"_s, 90), kit::textColumn(u"P_ID"_s, u"配件编码"_s, 100),
                   kit::textColumn(u"P_Name"_s, u"配件名称"_s, 140), kit::textColumn(u"T_P_Unit"_s, u"单位"_s, 50),
                   kit::textColumn(u"T_P_Tm"_s, u"条码"_s, 100), kit::textColumn(u"P_Type"_s, u"规格"_s, 80),
                   kit::textColumn(u"P_Brand"_s, u"品牌"_s, 70), kit::moneyColumn(u"dj"_s, u"单价"_s),
                   numberColumn(u"dzl"_s, u"折扣率"_s, 60), numberColumn(u"sl"_s, u"订货数量"_s),
                   kit::moneyColumn(u"zje"_s, u"总金额"_s)});

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(filter);
    layout->addLayout(tools.layout);
    layout->addWidget(DBGridEh2, 3);
    layout->addWidget(Label_mx);
    layout->addWidget(DBGridEh3, 2);
    return page;
}

// Stores one choice under this screen's section. The keys are widget object names, and the
// constructor reads them back by the same names, so renaming a widget in one place loses its
// setting. CheckBox2 is stored as "1" or "0" and read with readBool.
void TF_S_DD::remember(const QString &key, const QString &value)
{
    core::IniFile(u"SysSetup.ini"_s).writeString(section, key, value);
}

// Makes the customer with this id the one of the entry. There are three outcomes: a failed query
// leaves the fields untouched, a query without rows clears the customer and sets the debt to 0.00,
// and otherwise the first row fills the fields. KhID and khmrsj change together here, so prices
// offered later fit the customer shown.
void TF_S_DD::SelectCustomer(const QString &id)
{
    ClientDataSet rows;
    if (!U_Public::Select_SQL(sales::orderCustomerSql(id), rows)) {
        return;
    }
    if (rows.IsEmpty()) {
        KhID.clear();
        khmrsj = 0;
        lxdz.clear();
        for (QLineEdit *e : {AdvEdit_khmc, AdvEdit_lxr, AdvEdit_lxdh, AdvEdit_lxdz}) {
            e->clear();
        }
        Label_khqk->setText(u"客户欠款："_s);
        AdvEdit_khqk->setText(u"0.00"_s);
        return;
    }
    rows.First();
    KhID = rows.FieldByName(u"C_ID").asString();
    AdvEdit_khmc->setText(rows.FieldByName(u"C_Name").asString());
    AdvEdit_lxr->setText(rows.FieldByName(u"C_Linkman").asString());
    AdvEdit_lxdh->setText(rows.FieldByName(u"C_Tel").asString());
    // The address is also kept in lxdz, which is what the printouts take.
    lxdz = rows.FieldByName(u"C_Address").asString();
    AdvEdit_lxdz->setText(lxdz);
    khmrsj = int(rows.FieldByName(u"mrsj").asInteger());
    const QString salesman = rows.FieldByName(u"C_Personnel_Name").asString();
    // A customer without a salesman leaves the chosen handler alone. A salesman who is not in the
    // combo clears it, because selectText finds no match.
    if (!salesman.isEmpty()) {
        selectText(AdvComboBox_jbr, salesman);
    }
    // The sign of C_Money tells debt from prepayment, and the amount is shown without a sign. A
    // value of -120.5 gives the caption "客户预付：" with "120.50", while 120.5 gives "客户欠款：" with the
    // same number. Zero counts as debt.
    const Currency debt = rows.FieldByName(u"C_Money").asCurrency();
    const bool prepaid = debt < Currency();
    Label_khqk->setText(prepaid ? u"客户预付："_s : u"客户欠款："_s);
    AdvEdit_khqk->setText((prepaid ? -debt : debt).toString(2));
}

// Adds one line to CDS_DD, whether it comes from the picker, a barcode or a stored order. The line
// total is computed here from price, quantity and rate, so callers do not pass one and a loaded
// order gets its totals recalculated. Lines are not merged: adding the same part twice gives two
// rows.
void TF_S_DD::appendLine(const QString &partId, const QString &name, const QString &unit, const QString &barcode,
                         double price, double quantity, double rate, const QString &remark, const QString &size,
                         const QString &brand, const QString &origin, int stockFlag, const QString &category,
                         const QString &warehouse)
{
    CDS_DD.Append();
    CDS_DD.FieldByName(u"P_ID").setString(partId);
    CDS_DD.FieldByName(u"P_Name").setString(name);
    CDS_DD.FieldByName(u"T_P_Unit").setString(unit);
    CDS_DD.FieldByName(u"T_P_Tm").setString(barcode);
    CDS_DD.FieldByName(u"dj").setFloat(price);
    CDS_DD.FieldByName(u"sl").setFloat(quantity);
    CDS_DD.FieldByName(u"zje").setFloat(pickers::pickedTotal(price, quantity, rate));
    CDS_DD.FieldByName(u"bz").setString(remark);
    CDS_DD.FieldByName(u"dzl").setFloat(rate);
    CDS_DD.FieldByName(u"P_Type").setString(size);
    CDS_DD.FieldByName(u"P_Brand").setString(brand);
    CDS_DD.FieldByName(u"P_Address").setString(origin);
    CDS_DD.FieldByName(u"Useful_Life").setString({});
    CDS_DD.FieldByName(u"Kc_SP").setInteger(stockFlag);
    CDS_DD.FieldByName(u"Cx").setString(category);
    CDS_DD.FieldByName(u"W_Name").setString(warehouse);
    // The row is posted before refreshAmount reads the packet, so that the new line counts in the
    // displayed sum.
    CDS_DD.Post();
    refreshAmount();
}

// Has to run after each change to the lines, because the order amount is not kept anywhere else.
// It adds up "zje" over the packet without moving the current row of CDS_DD: totals of 100 and
// 35.5 show as "135.50".
void TF_S_DD::refreshAmount()
{
    double sum = 0;
    const DataPacket &lines = CDS_DD.packet();
    const int total = lines.fieldIndex(u"zje");
    for (int row = 0; row < lines.rowCount(); ++row) {
        sum += lines.value(row, total).toDouble();
    }
    AdvEdit_dhje->setText(money2(sum));
    // Without lines the entry no longer stands for the stored order it was loaded from. Deleting
    // the last line or clearing the entry thus drops the id, and lines added afterwards are saved
    // with an empty Old_id.
    if (CDS_DD.IsEmpty()) {
        Old_id.clear();
    }
}

// Opens the part picker with the customer, price level and default warehouse, then appends what it
// returns. A cancelled picker that returns no lines changes nothing.
void TF_S_DD::AddPartClick()
{
    pickers::SalesPickerRequest request;
    request.caption =
        u"选择配件"_s + (AdvEdit_khmc->text().isEmpty() ? QString() : u" 客户："_s + AdvEdit_khmc->text());
    request.counterpartyId = KhID;
    request.counterpartyName = AdvEdit_khmc->text();
    request.priceLevel = khmrsj;
    request.warehouse = AdvComboBox_ck->currentText();
    for (const pickers::PickedLine &l : pickers::selectSalesParts(request)) {
        // A picked line without a part code is skipped, so it does not become an order line.
        if (l.partId.isEmpty()) {
            continue;
        }
        appendLine(l.partId, l.partName, l.unit, l.barcode, l.price, l.quantity, l.rate, l.remark, l.size, l.brand,
                   l.origin, l.notStocked, l.partClass, l.warehouse);
    }
}

// Looks a part up by barcode, lets the user confirm price, quantity, rate, remark and warehouse,
// and appends the result. The field is cleared and focused before anything else, so the next scan
// can follow whether this one succeeds, fails or is cancelled.
void TF_S_DD::BarcodeEntered()
{
    const QString code = AdvEdit_tm->text().trimmed();
    AdvEdit_tm->clear();
    AdvEdit_tm->setFocus();
    if (code.isEmpty()) {
        return;
    }
    ClientDataSet part;
    if (!U_Public::Select_SQL(sales::barcodePartSql(code), part)) {
        return;
    }
    if (part.IsEmpty()) {
        core::dialogs().inform(QString::fromUtf16(sales::unknownBarcode));
        return;
    }
    part.First();
    const QString partId = part.FieldByName(u"P_ID").asString();
    // The last member is passed as zero; the four before it come from the part record and are
    // offered again below as alternatives.
    const pickers::PartPrices prices{
        part.FieldByName(u"P_TradePrice1").asCurrency(), part.FieldByName(u"P_TradePrice2").asCurrency(),
        part.FieldByName(u"P_TradePrice3").asCurrency(), part.FieldByName(u"P_RetailPrice").asCurrency(), Currency()};
    // Fetched for this customer and this part. It is used twice: as the possible starting price
    // and as the last of the alternatives.
    const Currency last = U_Public::Get_khxsje(KhID, partId, 1);
    pickers::SalesLineRequest request;
    request.partId = partId;
    request.partName = part.FieldByName(u"P_Name").asString();
    request.brand = part.FieldByName(u"P_Brand").asString();
    request.partSize = part.FieldByName(u"P_Type").asString();
    // The list price for the customer's level comes first. If listPrice has none, level 4 starts
    // from the last price and other levels from zero. So when it returns nothing and the last
    // price is 36.00, level 4 opens with 36.00 and another level with 0.00.
    request.price = pickers::listPrice(khmrsj, prices).value_or(khmrsj == 4 ? last : Currency());
    request.warehouse = AdvComboBox_ck->currentText();
    request.otherPrices = {{u"批发价格1："_s + prices.trade1.toString(2), prices.trade1},
                           {u"批发价格2："_s + prices.trade2.toString(2), prices.trade2},
                           {u"批发价格3："_s + prices.trade3.toString(2), prices.trade3},
                           {u"零售价格："_s + prices.retail.toString(2), prices.retail},
                           {u"最近售价："_s + last.toString(2), last}};
    const std::optional<pickers::SalesLineEntry> entry = pickers::enterSalesLine(request);
    if (!entry) {
        return;
    }
    // Price, quantity, rate, remark and warehouse come from what the user confirmed, and the rest
    // from the part record. The warehouse may therefore differ from the default set in the
    // request.
    appendLine(partId, request.partName, part.FieldByName(u"P_Unit").asString(), part.FieldByName(u"P_Tm").asString(),
               entry->price.toDouble(), entry->quantity, entry->rate, entry->remark, request.partSize, request.brand,
               part.FieldByName(u"P_Address").asString(), int(part.FieldByName(u"Kc_SP").asInteger()),
               part.FieldByName(u"NoteName").asString(), entry->warehouse);
}

// Edits the current line in the same dialog that barcode entry uses. The part itself stays; the
// price, quantity, rate, warehouse and remark can change, and cancelling leaves the line
// untouched.
void TF_S_DD::EditPartClick()
{
    if (CDS_DD.IsEmpty()) {
        return;
    }
    ClientDataSet prices;
    const QString partId = CDS_DD.FieldByName(u"P_ID").asString();
    // The result is not tested, because these prices are only suggestions. If the query brings no
    // rows, the dialog still opens with the line's own price and no alternatives.
    U_Public::Select_SQL(pickers::partPricesSql(partId), prices);
    pickers::SalesLineRequest request;
    request.partId = partId;
    request.partName = CDS_DD.FieldByName(u"P_Name").asString();
    request.brand = CDS_DD.FieldByName(u"P_Brand").asString();
    request.partSize = CDS_DD.FieldByName(u"P_Type").asString();
    request.priceCaption = u"售价："_s;
    request.price = Currency::fromDouble(CDS_DD.FieldByName(u"dj").asFloat()).value_or(Currency());
    request.quantity = CDS_DD.FieldByName(u"sl").asFloat();
    request.rate = CDS_DD.FieldByName(u"dzl").asFloat();
    request.remark = CDS_DD.FieldByName(u"bz").asString();
    request.warehouse = CDS_DD.FieldByName(u"W_Name").asString();
    if (!prices.IsEmpty()) {
        prices.First();
        for (const auto &[field, caption] : {std::pair{u"P_TradePrice1", u"批发价格1："},
                                             {u"P_TradePrice2", u"批发价格2："},
                                             {u"P_TradePrice3", u"批发价格3："},
                                             {u"P_RetailPrice", u"零售价格："}}) {
            const Currency price = prices.FieldByName(field).asCurrency();
            request.otherPrices.append({QString::fromUtf16(caption) + price.toString(2), price});
        }
    }
    const std::optional<pickers::SalesLineEntry> entry = pickers::enterSalesLine(request);
    if (!entry) {
        return;
    }
    // The total is recomputed with the formula appendLine uses and posted together with its
    // inputs, so the row does not show a new price beside an old total.
    CDS_DD.Edit();
    CDS_DD.FieldByName(u"dj").setFloat(entry->price.toDouble());
    CDS_DD.FieldByName(u"sl").setFloat(entry->quantity);
    CDS_DD.FieldByName(u"dzl").setFloat(entry->rate);
    CDS_DD.FieldByName(u"W_Name").setString(entry->warehouse);
    CDS_DD.FieldByName(u"bz").setString(entry->remark);
    CDS_DD.FieldByName(u"zje").setFloat(pickers::pickedTotal(entry->price.toDouble(), entry->quantity, entry->rate));
    CDS_DD.Post();
    refreshAmount();
}

// Replaces just the price of the current line and keeps its quantity and rate. Unlike
// EditPartClick it gives up when the price query fails or finds nothing, since choosing a price is
// its whole purpose.
void TF_S_DD::SelectPriceClick()
{
    if (CDS_DD.IsEmpty()) {
        return;
    }
    const QString partId = CDS_DD.FieldByName(u"P_ID").asString();
    ClientDataSet prices;
    if (!U_Public::Select_SQL(pickers::partPricesSql(partId), prices) || prices.IsEmpty()) {
        return;
    }
    prices.First();
    QList<master_data::PriceOption> options;
    for (const auto &[field, kind] : {std::pair{u"P_TradePrice1", u"批发价格1"},
                                      {u"P_TradePrice2", u"批发价格2"},
                                      {u"P_TradePrice3", u"批发价格3"},
                                      {u"P_RetailPrice", u"零售价格"}}) {
        options.append({QString::fromUtf16(kind), prices.FieldByName(field).asCurrency()});
    }
    options.append({u"最近售价"_s, U_Public::Get_khxsje(KhID, partId, 1)});
    const std::optional<Currency> price = master_data::choosePrice(options);
    if (!price) {
        return;
    }
    // The rounded value goes both into "dj" and into the total, so the two agree with each other.
    const double dj = pickers::roundTo4(price->toDouble());
    CDS_DD.Edit();
    CDS_DD.FieldByName(u"dj").setFloat(dj);
    CDS_DD.FieldByName(u"zje").setFloat(
        pickers::pickedTotal(dj, CDS_DD.FieldByName(u"sl").asFloat(), CDS_DD.FieldByName(u"dzl").asFloat()));
    CDS_DD.Post();
    refreshAmount();
}

// The empty test comes first, so no question appears when there is nothing to delete. Deleting the
// last line also clears Old_id through refreshAmount.
void TF_S_DD::DeletePartClick()
{
    if (CDS_DD.IsEmpty() || !core::dialogs().ask(QString::fromUtf16(sales::deleteLineQuestion), u"系统提示"_s)) {
        return;
    }
    CDS_DD.Delete();
    refreshAmount();
}

// Saves in a fixed order: check the right, check the input, build the header, call the server,
// print, clear. Each early return leaves the entry as typed, so the user can correct it and save
// again. Printing must precede clearEntry, because the print record is read from the same fields.
void TF_S_DD::SaveClick()
{
    if (!core::checkRight(salesRights, saveRight)) {
        return;
    }
    // Text that does not parse, including an empty field, counts as a deposit of zero. The same
    // value goes into the check, the header and the printout.
    const Currency deposit = Currency::parse(AdvEdit_yfje->text().trimmed()).value_or(Currency());
    const sales::OrderRefusal refusal = sales::orderRefusal(
        {CDS_DD.RecordCount(), KhID, AdvComboBox_jbr->currentText(), AdvComboBox_fkfs->currentText(), deposit});
    if (!refusal.text.isEmpty()) {
        core::dialogs().inform(refusal.text);
        // Moves the focus to the field that has to be corrected. The default branch covers the
        // remaining case, the deposit.
        switch (refusal.focus) {
        case sales::OrderField::Lines:
            DBGridEh1->setFocus();
            break;
        case sales::OrderField::Customer:
            AdvEdit_khmc->setFocus();
            break;
        case sales::OrderField::Handler:
            AdvComboBox_jbr->setFocus();
            break;
        case sales::OrderField::Account:
            AdvComboBox_fkfs->setFocus();
            break;
        default:
            AdvEdit_yfje->setFocus();
        }
        return;
    }
    const core::WaitCursor wait;
    // The values are matched by position, so their order must follow the header structure. The
    // order date is the chosen day with the current time added, as yyyy-MM-dd HH:mm, while the
    // delivery date has no time. Old_id carries the id of an order loaded by ModifyClick and is
    // empty for a new one.
    sales::fillOrderHeader(
        CDS_DD_DJ,
        {KhID, AdvEdit_khmc->text(),
         DateTimePicker_djrq->date().toString(u"yyyy-MM-dd"_s) + u" "_s + QTime::currentTime().toString(u"HH:mm"_s),
         AdvComboBox_ck->currentText(), AdvComboBox_jbr->currentText(), AdvComboBox_fkfs->currentText(),
         AdvEdit_bz->text(), U_Public::U_Name, U_Public::Chain_ID, U_Public::Uses_ID, Old_id,
         DateTimePicker_jhrq->date().toString(u"yyyy-MM-dd"_s), deposit});
    // Handed to Save_Xsdd inside the lambda, and afterwards used as the order number for printing.
    QString number;
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Save_Xsdd(U_Public::Client_Database, U_Public::Result_Str, number, CDS_DD.packet(),
                                    CDS_DD_DJ.packet());
        })) {
        return;
    }
    if (CheckBox2->isChecked()) {
        U_Record::TPrintck record;
        record.khid = KhID;
        record.khmc = AdvEdit_khmc->text();
        record.lxr = AdvEdit_lxr->text();
        record.lxdh = AdvEdit_lxdh->text();
        record.lxdz = lxdz;
        record.djrq = DateTimePicker_djrq->date().toString(u"yyyy-MM-dd"_s);
        record.ckmc = AdvComboBox_ck->currentText();
        record.jbr = AdvComboBox_jbr->currentText();
        // Read back from the displayed text, so the printed amount equals the two-decimal amount
        // on the screen.
        record.dhje = Currency::parse(AdvEdit_dhje->text()).value_or(Currency());
        record.ydje = deposit;
        // Joins caption and amount, for example "客户欠款：" and "120.50", so the printout shows
        // whether it is debt or prepayment. The amount is the one loaded when the customer was
        // selected.
        record.khqk = Label_khqk->text() + AdvEdit_khqk->text();
        record.fkfs = AdvComboBox_fkfs->currentText();
        record.jrrq = QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
        record.bz = AdvEdit_bz->text();
        record.czy = U_Public::U_Name;
        U_Print::Print_Xsdd_Cx(record, number, false);
    }
    clearEntry();
}

// Prepares the tab for the next order. The lines are emptied before refreshAmount, which then
// shows 0.00 and clears Old_id; otherwise the next save would still carry the previous order's id.
void TF_S_DD::clearEntry()
{
    DateTimePicker_djrq->setDate(QDate::currentDate());
    AdvEdit_yfje->setText(u"0.00"_s);
    AdvEdit_bz->clear();
    AdvEdit_tm->clear();
    CDS_DD.emptyDataSet();
    refreshAmount();
    SelectCustomer({});
    // Done after SelectCustomer, which may have put a customer's salesman into the handler combo.
    if (!U_Public::Ht_Myyg.isEmpty()) {
        selectText(AdvComboBox_jbr, U_Public::Ht_Myyg);
    }
}

// Prints the entry as it stands, with the lines taken from CDS_DD and without an order number.
// SaveClick instead prints by the number of the saved order.
void TF_S_DD::PrintClick()
{
    if (CDS_DD.IsEmpty()) {
        return;
    }
    U_Record::TPrintck record;
    record.khid = KhID;
    record.khmc = AdvEdit_khmc->text();
    record.lxr = AdvEdit_lxr->text();
    record.lxdh = AdvEdit_lxdh->text();
    record.lxdz = lxdz;
    record.djrq = DateTimePicker_djrq->date().toString(u"yyyy-MM-dd"_s);
    record.ckmc = AdvComboBox_ck->currentText();
    record.jbr = AdvComboBox_jbr->currentText();
    record.dhje = Currency::parse(AdvEdit_dhje->text()).value_or(Currency());
    record.ydje = Currency::parse(AdvEdit_yfje->text()).value_or(Currency());
    record.khqk = Label_khqk->text() + AdvEdit_khqk->text();
    record.fkfs = AdvComboBox_fkfs->currentText();
    record.jrrq = QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
    record.bz = AdvEdit_bz->text();
    record.czy = U_Public::U_Name;
    U_Print::Print_Xsdd(record, CDS_DD, true);
}

// Reloads the order list for the date range, the name or phone filter and the choice to include
// sold orders. The handlers that change an order call it too, so the list shows the new state.
void TF_S_DD::QueryClick()
{
    if (!core::checkRight(salesRights, queryRight)) {
        return;
    }
    const core::WaitCursor wait;
    U_Public::Select_SQL(sales::orderListSql(DateTimePicker3->date().toString(u"yyyy-MM-dd"_s),
                                             DateTimePicker4->date().toString(u"yyyy-MM-dd"_s),
                                             AdvEdit7->text().trimmed(), CheckBox1->isChecked()),
                         CDS_Ddcx);
    // The lines still belong to the order that was current before the query, so they are reloaded
    // for the new current row or closed if there is none.
    LoadOrderLines();
}

void TF_S_DD::LoadOrderLines()
{
    // Before the first query the dataset is not active, so this is tested before a field is read.
    // Closing the lines dataset matters to ModifyClick and orderOfCurrentRow, which take a
    // warehouse from it when it is active and has rows.
    if (!CDS_Ddcx.active() || CDS_Ddcx.IsEmpty()) {
        Label_mx->setText(u"该单据的订货明细  单据号："_s);
        CDS_Ddcx_mx.close();
        return;
    }
    const QString id = CDS_Ddcx.FieldByName(u"id").asString();
    Label_mx->setText(u"该单据的订货明细  单据号："_s + id);
    U_Public::Select_SQL(sales::orderListLinesSql(id), CDS_Ddcx_mx);
}

// Tells whether the current order has already been turned into a sale, which is the case for a
// non-zero "SaveZT". Callers must first make sure that the list is active and not empty. The cast
// is there because the dataset is a member and this method is const; the field is just read.
bool TF_S_DD::currentOrderSold() const
{
    return const_cast<ClientDataSet &>(CDS_Ddcx).FieldByName(u"SaveZT").asInteger() != 0;
}

// Opens the stored order through the print module, with the header taken from the current list row
// and the order identified by its id. The customer's debt is not filled in, as the row is not
// asked for it.
void TF_S_DD::ViewClick()
{
    if (!CDS_Ddcx.active() || CDS_Ddcx.IsEmpty()) {
        return;
    }
    U_Record::TPrintck record;
    record.khid = CDS_Ddcx.FieldByName(u"Provide_id").asString();
    record.khmc = CDS_Ddcx.FieldByName(u"C_Name").asString();
    record.lxr = CDS_Ddcx.FieldByName(u"C_Linkman").asString();
    record.lxdh = CDS_Ddcx.FieldByName(u"C_Tel").asString();
    record.lxdz = CDS_Ddcx.FieldByName(u"C_Address").asString();
    record.djrq = CDS_Ddcx.FieldByName(u"Date_Time").asString();
    record.djid = CDS_Ddcx.FieldByName(u"id").asString();
    record.ckmc = CDS_Ddcx.FieldByName(u"W_Name").asString();
    record.jbr = CDS_Ddcx.FieldByName(u"Personnel_Name").asString();
    record.dhje = CDS_Ddcx.FieldByName(u"zje").asCurrency();
    record.ydje = CDS_Ddcx.FieldByName(u"yfje").asCurrency();
    record.fkfs = CDS_Ddcx.FieldByName(u"Settlement").asString();
    record.jrrq = CDS_Ddcx.FieldByName(u"Temp_DateTime").asString();
    record.bz = CDS_Ddcx.FieldByName(u"dj_bz").asString();
    record.czy = CDS_Ddcx.FieldByName(u"U_Name").asString();
    U_Print::Print_Xsdd_Cx(record, record.djid, true);
}

// Loads the current unsold order into the entry tab, where SaveClick stores it with its id in
// Old_id.
void TF_S_DD::ModifyClick()
{
    // Changing an order is part of saving one, so it needs the save right.
    if (!core::checkRight(salesRights, saveRight) || !CDS_Ddcx.active() || CDS_Ddcx.IsEmpty()) {
        return;
    }
    if (currentOrderSold()) {
        core::dialogs().inform(QString::fromUtf16(sales::soldNotChanged));
        return;
    }
    const QString id = CDS_Ddcx.FieldByName(u"id").asString();
    ClientDataSet lines;
    // The lines are fetched before any field is changed, so a failed query leaves the current
    // entry intact.
    if (!U_Public::Select_SQL(sales::orderEntryLinesSql(id, false), lines)) {
        return;
    }
    // Must come before the handler is set below: it may select the customer's salesman, and the
    // handler stored with the order has to win.
    SelectCustomer(CDS_Ddcx.FieldByName(u"Provide_id").asString());
    // Date_Time may also hold a time, so the first ten characters are parsed as yyyy-MM-dd. If
    // they are not a valid date, the date field keeps its value.
    const QDate date = QDate::fromString(CDS_Ddcx.FieldByName(u"Date_Time").asString().left(10), u"yyyy-MM-dd"_s);
    if (date.isValid()) {
        DateTimePicker_djrq->setDate(date);
    }
    if (CDS_Ddcx_mx.active() && !CDS_Ddcx_mx.IsEmpty()) {
        selectText(AdvComboBox_ck, CDS_Ddcx_mx.FieldByName(u"W_Name").asString());
    }
    AdvEdit_yfje->setText(CDS_Ddcx.FieldByName(u"yfje").asCurrency().toString(2));
    selectText(AdvComboBox_jbr, CDS_Ddcx.FieldByName(u"Personnel_Name").asString());
    selectText(AdvComboBox_fkfs, CDS_Ddcx.FieldByName(u"Settlement").asString());
    AdvEdit_bz->setText(CDS_Ddcx.FieldByName(u"dj_bz").asString());
    // The loaded order replaces the lines in the entry instead of being added to them.
    CDS_DD.emptyDataSet();
    for (lines.First(); !lines.Eof(); lines.Next()) {
        appendLine(lines.FieldByName(u"P_ID").asString(), lines.FieldByName(u"P_Name").asString(),
                   lines.FieldByName(u"T_P_Unit").asString(), lines.FieldByName(u"T_P_Tm").asString(),
                   lines.FieldByName(u"dj").asFloat(), lines.FieldByName(u"sl").asFloat(),
                   lines.FieldByName(u"dzl").asFloat(), lines.FieldByName(u"bz").asString(),
                   lines.FieldByName(u"P_Type").asString(), lines.FieldByName(u"P_Brand").asString(),
                   lines.FieldByName(u"P_Address").asString(), int(lines.FieldByName(u"Kc_SP").asInteger()),
                   lines.FieldByName(u"Cx").asString(), lines.FieldByName(u"W_Name").asString());
    }
    // An order that brought no lines is not tied to the entry, which matches the rule in
    // refreshAmount that Old_id needs at least one line.
    Old_id = CDS_DD.IsEmpty() ? QString() : id;
    PageControl1->setCurrentIndex(0);
}

// Deletes the current order after the right, the sold state and the user's answer have been
// checked. The list is queried again only if the server call succeeds.
void TF_S_DD::DeleteClick()
{
    if (!core::checkRight(salesRights, deleteRight) || !CDS_Ddcx.active() || CDS_Ddcx.IsEmpty()) {
        return;
    }
    // The deposit of a sold order went into its sale: the order stays behind that sale.
    if (currentOrderSold()) {
        core::dialogs().inform(QString::fromUtf16(sales::soldNotDeleted));
        return;
    }
    if (!core::dialogs().ask(QString::fromUtf16(sales::deleteOrderQuestion), u"系统提示"_s)) {
        return;
    }
    const QString id = CDS_Ddcx.FieldByName(u"id").asString();
    const core::WaitCursor wait;
    if (core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Delete_xsdd(U_Public::Client_Database, U_Public::Result_Str, id);
        })) {
        QueryClick();
    }
}

// Collects what the sale screen needs from the current list row, which must exist. The warehouse
// is stored per line, so it is taken from the current row of the lines list and stays unset when
// no lines are loaded.
sales::OrderForSale TF_S_DD::orderOfCurrentRow()
{
    sales::OrderForSale order;
    order.orderId = CDS_Ddcx.FieldByName(u"id").asString();
    order.customerId = CDS_Ddcx.FieldByName(u"Provide_id").asString();
    order.handler = CDS_Ddcx.FieldByName(u"Personnel_Name").asString();
    order.account = CDS_Ddcx.FieldByName(u"Settlement").asString();
    order.remark = CDS_Ddcx.FieldByName(u"dj_bz").asString();
    order.deposit = CDS_Ddcx.FieldByName(u"yfje").asCurrency();
    if (CDS_Ddcx_mx.active() && !CDS_Ddcx_mx.IsEmpty()) {
        order.warehouse = CDS_Ddcx_mx.FieldByName(u"W_Name").asString();
    }
    return order;
}

// Passes an unsold order on to a sale. In chooser mode it stores the order in m_chosen for the
// opener and accepts the dialog; otherwise it opens the sale directly and then refreshes the list,
// so that a changed sales state becomes visible.
void TF_S_DD::CkdClick()
{
    if (!core::checkRight(salesRights, deliverRight) || !CDS_Ddcx.active() || CDS_Ddcx.IsEmpty()) {
        return;
    }
    if (currentOrderSold()) {
        core::dialogs().inform(QString::fromUtf16(sales::soldNotSold));
        return;
    }
    m_chosen = orderOfCurrentRow();
    if (Tag == 0) {
        // Set before the dialog is accepted, so that closeEvent does not ask about leaving.
        m_accepted = true;
        if (auto *dialog = qobject_cast<QDialog *>(window())) {
            dialog->accept();
        }
        return;
    }
    // The order being entered stays as it is: the sale screen takes the stored order.
    sales::sellOrder(*m_chosen);
    QueryClick();
}

// Escape leaves the screen from either tab; other keys are not handled here.
void TF_S_DD::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        leave();
    }
}

// With Tag 0 the screen sits inside another window, and closing just the screen would leave that
// window open without content. So the whole window is closed there, and otherwise the screen
// itself.
void TF_S_DD::leave()
{
    if (Tag == 0) {
        window()->close();
    } else {
        close();
    }
}

// Asks before closing while the entry still holds lines, including those of a loaded order that
// was not changed. Refusing ignores the event and keeps the screen open. After a save the lines
// are gone, so no question appears.
void TF_S_DD::closeEvent(QCloseEvent *event)
{
    if (!m_accepted && !CDS_DD.IsEmpty() &&
        !core::dialogs().ask(QString::fromUtf16(sales::leaveOrderQuestion), u"系统提示"_s)) {
        event->ignore();
        return;
    }
    core::TabScreen::closeEvent(event);
}
