/*
 * Collects one payment to a supplier and sends it to the server as a voucher header plus the open
 * bills. Select_Ghs loads the supplier, its totals and its open bills into CDS_mx, which the grid
 * shows and edits. Bill operations copy those rows into plain structs with openBills, change the
 * structs through the purchasing functions and put ticks and amounts back with writeBack. The
 * radio buttons hold the payment mode, which decides what can be edited and where SaveClick takes
 * the amounts from. Saving needs a loaded supplier, and the dialog is accepted only after the
 * server call has succeeded.
 */
#include "purchasing/TF_FK_FKD.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_cells.h"
#include "kit/grid_columns.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_settings.h"
#include "printing/U_Print.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <pickers/pickers_entries.h>
#include <report_engine/designer/report_designer.h>

using namespace Qt::Literals::StringLiterals;
using purchasing::PaymentMode;

namespace {

// Serves both as the dialog's object name and as its section in SysSetup.ini. Changing the text
// would leave the stored print choice, handler and payment method unread.
const QString section = u"F_FK_FKD"_s;
const QString title = u"系统信息"_s;

// Purchase rights (group 2): 17 lets the operator change the dates of purchase bills and vouchers.
constexpr int purchaseGroup = 2;
constexpr int changeDatesRight = 17;

// Read-only is fixed here for the supplier totals. The voucher's own amounts pass false and are
// switched on and off later by setMode.
QLineEdit *amountEdit(QWidget *parent, const QString &name, bool readOnly)
{
    auto *e = new QLineEdit(u"0.00"_s, parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QLineEdit *textEdit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QString twoDecimals(Currency amount)
{
    return amount.toString(2);
}

} // namespace

// Order matters towards the end: the lists are filled and the stored choices restored before the
// signals that write to SysSetup.ini are connected. Connected earlier, filling a combo box could
// overwrite the stored choice before it had been read.
TF_FK_FKD::TF_FK_FKD(QWidget *parent) : QDialog(parent)
{
    setObjectName(section);
    setWindowTitle(u"付款单"_s);

    // 供货商信息
    auto *supplier = new QGroupBox(u"供货商信息"_s, this);
    AdvEdit_ghsmc = textEdit(supplier, u"AdvEdit_ghsmc"_s);
    AdvEdit_ghsmc->setToolTip(u"可以输入供货商编号、名称或名称简拼查询"_s);
    // Routes the field's key presses and double clicks through eventFilter before the edit handles
    // them itself.
    AdvEdit_ghsmc->installEventFilter(this);
    SpeedButton1 = new QPushButton(u"查找供货商"_s, supplier);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    AdvEdit_lxdh = textEdit(supplier, u"AdvEdit_lxdh"_s);
    AdvEdit_lxr = textEdit(supplier, u"AdvEdit_lxr"_s);
    AdvEdit_yfje = amountEdit(supplier, u"AdvEdit_yfje"_s, true);
    AdvEdit_sfje = amountEdit(supplier, u"AdvEdit_sfje"_s, true);
    AdvEdit_yhje = amountEdit(supplier, u"AdvEdit_yhje"_s, true);
    AdvEdit_qkje = amountEdit(supplier, u"AdvEdit_qkje"_s, true);
    AdvEdit_yfk = amountEdit(supplier, u"AdvEdit_yfk"_s, true);
    Label_qkje = new QLabel(u"我方欠款："_s, supplier);
    Label_qkje->setObjectName(u"Label_qkje"_s);
    auto *s = new QGridLayout(supplier);
    s->addWidget(new QLabel(u"供货商名称："_s, supplier), 0, 0);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(AdvEdit_ghsmc, 1);
    nameRow->addWidget(SpeedButton1);
    s->addLayout(nameRow, 0, 1, 1, 3);
    s->addWidget(new QLabel(u"联系电话："_s, supplier), 1, 0);
    s->addWidget(AdvEdit_lxdh, 1, 1);
    s->addWidget(new QLabel(u"联系人："_s, supplier), 1, 2);
    s->addWidget(AdvEdit_lxr, 1, 3);
    s->addWidget(new QLabel(u"应付金额："_s, supplier), 2, 0);
    s->addWidget(AdvEdit_yfje, 2, 1);
    s->addWidget(new QLabel(u"实付金额："_s, supplier), 2, 2);
    s->addWidget(AdvEdit_sfje, 2, 3);
    s->addWidget(new QLabel(u"优惠金额："_s, supplier), 3, 0);
    s->addWidget(AdvEdit_yhje, 3, 1);
    s->addWidget(Label_qkje, 3, 2);
    s->addWidget(AdvEdit_qkje, 3, 3);
    s->addWidget(new QLabel(u"预付款扣除："_s, supplier), 4, 0);
    s->addWidget(AdvEdit_yfk, 4, 1);

    // 付款单内容
    auto *voucher = new QGroupBox(u"付款单内容"_s, this);
    DateTimePicker1 = new QDateEdit(QDate::currentDate(), voucher);
    DateTimePicker1->setObjectName(u"DateTimePicker1"_s);
    DateTimePicker1->setDisplayFormat(u"yyyy-MM-dd"_s);
    DateTimePicker1->setCalendarPopup(true);
    auto *instruction = new QLabel(u"按金额付款：直接输入付款金额或优惠金额，系统会自动分配欠款单据。\n"
                                   "按单据付款：请在下列表格中选择要付款的单据，并修改还款金额或优惠金额。"_s,
                                   voucher);
    instruction->setObjectName(u"Label_sm"_s);
    // The three radio buttons share the parent voucher, and Qt keeps sibling radio buttons
    // exclusive. mode() depends on that; moving one to another parent would let two be checked at
    // once.
    RadioButton1 = new QRadioButton(u"对供货商付预付款"_s, voucher);
    RadioButton1->setObjectName(u"RadioButton1"_s);
    RadioButton2 = new QRadioButton(u"按金额还款"_s, voucher);
    RadioButton2->setObjectName(u"RadioButton2"_s);
    RadioButton3 = new QRadioButton(u"按单据还款"_s, voucher);
    RadioButton3->setObjectName(u"RadioButton3"_s);
    AdvEdit_yfkje = amountEdit(voucher, u"AdvEdit_yfkje"_s, false);
    AdvEdit_fkje = amountEdit(voucher, u"AdvEdit_fkje"_s, false);
    AdvEdit_fkyh = amountEdit(voucher, u"AdvEdit_fkyh"_s, false);
    CheckBox2 = new QCheckBox(u"选择全部欠款单据"_s, voucher);
    CheckBox2->setObjectName(u"CheckBox2"_s);
    AdvComboBox_fkfs = new QComboBox(voucher);
    AdvComboBox_fkfs->setObjectName(u"AdvComboBox_fkfs"_s);
    AdvComboBox_jbr = new QComboBox(voucher);
    AdvComboBox_jbr->setObjectName(u"AdvComboBox_jbr"_s);
    AdvEdit_bz = textEdit(voucher, u"AdvEdit_bz"_s);
    auto *v = new QGridLayout(voucher);
    v->addWidget(new QLabel(u"付款日期："_s, voucher), 0, 0);
    v->addWidget(DateTimePicker1, 0, 1);
    v->addWidget(instruction, 1, 0, 1, 4);
    v->addWidget(RadioButton1, 2, 0, 1, 2);
    v->addWidget(new QLabel(u"预付金额："_s, voucher), 2, 2);
    v->addWidget(AdvEdit_yfkje, 2, 3);
    v->addWidget(RadioButton2, 3, 0, 1, 2);
    v->addWidget(new QLabel(u"付款金额："_s, voucher), 3, 2);
    v->addWidget(AdvEdit_fkje, 3, 3);
    v->addWidget(new QLabel(u"优惠金额："_s, voucher), 4, 2);
    v->addWidget(AdvEdit_fkyh, 4, 3);
    v->addWidget(RadioButton3, 5, 0, 1, 2);
    v->addWidget(CheckBox2, 5, 2, 1, 2);
    v->addWidget(new QLabel(u"付款方式："_s, voucher), 6, 0);
    v->addWidget(AdvComboBox_fkfs, 6, 1);
    v->addWidget(new QLabel(u"经办人："_s, voucher), 6, 2);
    v->addWidget(AdvComboBox_jbr, 6, 3);
    v->addWidget(new QLabel(u"附加内容："_s, voucher), 7, 0);
    v->addWidget(AdvEdit_bz, 7, 1, 1, 3);

    // the open bills
    auto *bills = new QGroupBox(u"对该供货商有欠款的单据，在表格中选中要还款的单据并录入还款金额"_s, this);
    CDS_mx.setObjectName(u"CDS_mx"_s);
    // The rows live in the dialog. Ticks and amounts entered in the grid reach the server when
    // SaveClick passes this dataset's packet.
    CDS_mx.createDataSet(purchasing::openBillFields());
    // The tick column is wide enough for the footer's "记录数：".
    const grids::GridColumn state = kit::labelled(kit::tickColumn(u"fk_zt"_s, u"状态"_s, 64));
    const grids::GridColumn number = kit::counted(kit::textColumn(u"id"_s, u"单据号"_s, 120));
    // Kept in the column list but never displayed. The debt the operator sees, and the one
    // openBills reads, is T_QK_je.
    grids::GridColumn hidden = kit::moneyColumn(u"qk"_s, u"欠款金额"_s);
    hidden.visible = false;
    DBGridEh1 =
        kit::grid(bills, u"DBGridEh1"_s, &CDS_mx,
                  {state, number, kit::textColumn(u"Date_Time"_s, u"日期"_s, 140),
                   kit::moneyColumn(u"T_QK_je"_s, u"欠款金额"_s), kit::moneyColumn(u"hkje"_s, u"本单还款"_s),
                   kit::moneyColumn(u"yhje"_s, u"本单优惠"_s), kit::textColumn(u"bz"_s, u"备注"_s, 150), hidden},
                  1);
    // Delegates are chosen by field name, so reordering the columns above does not attach them to
    // the wrong ones. hkje and yhje get no special delegate and keep the grid's own editor; the
    // tick and the remaining columns are not edited as text.
    for (int column = 0; column < DBGridEh1->columns().size(); ++column) {
        const QString field = DBGridEh1->columns()[column].fieldName;
        if (field == u"fk_zt"_s) {
            DBGridEh1->setItemDelegateForColumn(column, new grids::TickCell(DBGridEh1));
        } else if (field != u"hkje"_s && field != u"yhje"_s) {
            DBGridEh1->setItemDelegateForColumn(column, new grids::ShownOnlyCell(DBGridEh1));
        }
    }
    // Only a click in the tick column toggles a bill. Clicks elsewhere in the row are left to
    // selection and to editing the amounts.
    connect(DBGridEh1, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (DBGridEh1->columns().value(index.column()).fieldName == u"fk_zt"_s) {
            tickRow(index.row());
        }
    });
    auto *b = new QVBoxLayout(bills);
    b->addWidget(DBGridEh1);

    // buttons
    Button_design = new QPushButton(u"设计付款单"_s, this);
    Button_design->setObjectName(u"Button_design"_s);
    Button_save = new QPushButton(u"保存(F5)"_s, this);
    Button_save->setObjectName(u"Button_save"_s);
    Button_cancel = new QPushButton(u"取消(Esc)"_s, this);
    Button_cancel->setObjectName(u"Button_cancel"_s);
    CheckBox1 = new QCheckBox(u"保存后打印付款单"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button_design);
    buttons->addWidget(CheckBox1);
    buttons->addStretch();
    buttons->addWidget(Button_save);
    buttons->addWidget(Button_cancel);

    auto *top = new QHBoxLayout;
    top->addWidget(supplier, 1);
    top->addWidget(voucher, 1);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(bills, 1);
    main->addLayout(buttons);
    resize(960, 640);

    // Qt makes push buttons in a dialog auto-default, so Enter would press one of them. The loop
    // finds only buttons that already exist, so it has to stay after the last one is created.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setAutoDefault(false); // Enter moves between the fields; it never saves
    }
    U_Public::SetDBGrid(this);

    // settings, lists and rights
    core::IniFile ini(u"SysSetup.ini"_s);
    // Without a stored value the voucher is printed after saving.
    CheckBox1->setChecked(ini.readBool(section, u"CheckBox1"_s, true));
    U_Public::Load_Ygxx(AdvComboBox_jbr, 0, U_Public::Setup_ygxx);
    QHash<QString, bool> onAccount; // the voucher pays whatever the method's flag says
    U_Public::Load_Settlement(AdvComboBox_fkfs, onAccount, 0);
    // A handler named in Ht_Myyg takes precedence over the one last chosen on this machine, which
    // is read only when Ht_Myyg is empty.
    const QString handler =
        U_Public::Ht_Myyg.isEmpty() ? ini.readString(section, u"AdvComboBox_jbr"_s) : U_Public::Ht_Myyg;
    // findText gives -1 for a name no longer in the list. That clears the selection, and SaveClick
    // then asks for a handler instead of saving under a wrong one. The payment method below works
    // the same way.
    AdvComboBox_jbr->setCurrentIndex(AdvComboBox_jbr->findText(handler));
    AdvComboBox_fkfs->setCurrentIndex(AdvComboBox_fkfs->findText(ini.readString(section, u"AdvComboBox_fkfs"_s)));
    // Without the right the picker keeps the date set at construction, so the voucher carries the
    // day the dialog was created.
    DateTimePicker1->setEnabled(core::hasRight(purchaseGroup, changeDatesRight));
    setMode(PaymentMode::ByBills);

    connect(SpeedButton1, &QPushButton::clicked, this, &TF_FK_FKD::chooseSupplier);
    connect(AdvEdit_ghsmc, &QLineEdit::returnPressed, this, &TF_FK_FKD::chooseSupplier);
    // These use clicked, which Qt emits for the operator's action but not for setChecked. The
    // setChecked calls inside setMode therefore do not call setMode again.
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { setMode(PaymentMode::Prepayment); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { setMode(PaymentMode::ByAmount); });
    connect(RadioButton3, &QRadioButton::clicked, this, [this] { setMode(PaymentMode::ByBills); });
    // clicked matters here too: on toggled, the setChecked(false) in setMode would run selectAll
    // and fill in repayments just after a prepayment had cleared them.
    connect(CheckBox2, &QCheckBox::clicked, this, &TF_FK_FKD::selectAll);
    // This choice and the two below are stored as soon as they change, so they are kept even when
    // the voucher is cancelled.
    connect(CheckBox1, &QCheckBox::toggled, this, [](bool on) {
        core::IniFile(u"SysSetup.ini"_s).writeString(section, u"CheckBox1"_s, on ? u"1"_s : u"0"_s);
    });
    connect(AdvComboBox_jbr, &QComboBox::currentTextChanged, this, [](const QString &text) {
        core::IniFile(u"SysSetup.ini"_s).writeString(section, u"AdvComboBox_jbr"_s, text);
    });
    connect(AdvComboBox_fkfs, &QComboBox::currentTextChanged, this, [](const QString &text) {
        core::IniFile(u"SysSetup.ini"_s).writeString(section, u"AdvComboBox_fkfs"_s, text);
    });
    connect(Button_design, &QPushButton::clicked, this, [] {
        platform::report_engine::ReportDesigner designer;
        designer.open(QDir(U_Print::reportFolder()).filePath(u"fkd.rmf"_s));
        core::dialogs().exec(designer);
    });
    connect(Button_save, &QPushButton::clicked, this, &TF_FK_FKD::SaveClick);
    connect(Button_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs three queries in turn: the supplier, its totals, its open bills. When the supplier cannot
// be read or does not exist, the method returns before touching anything in the dialog. It serves
// the opener as well as the picker.
void TF_FK_FKD::Select_Ghs(const QString &supplierId)
{
    const core::WaitCursor wait;
    ClientDataSet found;
    if (!U_Public::Select_SQL(purchasing::voucherSupplierSql(supplierId), found)) {
        return;
    }
    if (found.IsEmpty()) {
        return;
    }
    // Taken from the row found, not from the argument. The next two queries and the voucher header
    // use this value.
    GhsID = found.FieldByName(u"Provide_ID").asString();
    AdvEdit_ghsmc->setText(found.FieldByName(u"Provide_Name").asString());
    AdvEdit_lxr->setText(found.FieldByName(u"Provide_Linkman").asString());
    AdvEdit_lxdh->setText(found.FieldByName(u"Provide_Tel").asString());

    ClientDataSet totals;
    if (U_Public::Select_SQL(purchasing::supplierTotalsSql(GhsID), totals) && !totals.IsEmpty()) {
        purchasing::SupplierTotals t;
        t.due = totals.FieldByName(u"YF_je").asCurrency();
        t.paid = totals.FieldByName(u"SF_je").asCurrency();
        t.discount = totals.FieldByName(u"YH_je").asCurrency();
        t.deduction = totals.FieldByName(u"yfk_je").asCurrency();
        AdvEdit_yfje->setText(twoDecimals(t.due));
        AdvEdit_sfje->setText(twoDecimals(t.paid));
        AdvEdit_yhje->setText(twoDecimals(t.discount));
        AdvEdit_yfk->setText(twoDecimals(t.deduction));
        // A negative debt means more was paid than is owed. It is shown without its sign under the
        // other caption: -50.00 appears as 50.00 beside 我方预付：, while 50.00 and zero stay beside
        // 我方欠款：.
        const bool ahead = t.debt() < Currency();
        Label_qkje->setText(ahead ? u"我方预付："_s : u"我方欠款："_s);
        AdvEdit_qkje->setText(twoDecimals(ahead ? -t.debt() : t.debt()));
    }

    ClientDataSet open;
    if (!U_Public::Select_SQL(purchasing::openBillsSql(GhsID), open)) {
        return;
    }
    CDS_mx.emptyDataSet();
    for (open.First(); !open.Eof(); open.Next()) {
        CDS_mx.Append();
        // Copies by field name, so each column that openBillsSql returns needs a field of the same
        // name in openBillFields.
        for (const FieldDef &f : open.fieldDefs()) {
            CDS_mx.FieldByName(f.name).setValue(open.FieldByName(f.name).value());
        }
        // Set after the copy, so every bill starts unticked with no repayment and no discount,
        // whatever the query returned for these fields.
        CDS_mx.FieldByName(u"fk_zt").setBoolean(false);
        CDS_mx.FieldByName(u"hkje").setCurrency({});
        CDS_mx.FieldByName(u"yhje").setCurrency({});
        CDS_mx.Post();
    }
    // Appending leaves the cursor on the last bill; this brings the grid back to the top.
    CDS_mx.First();
}

// The mode is not stored separately, so it cannot drift from what the operator sees. ByBills is
// also the answer when no button is checked.
PaymentMode TF_FK_FKD::mode() const
{
    if (RadioButton1->isChecked()) {
        return PaymentMode::Prepayment;
    }
    return RadioButton2->isChecked() ? PaymentMode::ByAmount : PaymentMode::ByBills;
}

// Enables the inputs of the chosen mode and disables the others. Amounts typed under another mode
// stay visible in their disabled fields but do no harm to the voucher, as SaveClick reads only the
// fields of the current mode.
void TF_FK_FKD::setMode(PaymentMode mode)
{
    // Qt ignores unchecking the current button of an exclusive group. The button being checked is
    // what clears the old one, so the order of these three calls does not matter.
    RadioButton1->setChecked(mode == PaymentMode::Prepayment);
    RadioButton2->setChecked(mode == PaymentMode::ByAmount);
    RadioButton3->setChecked(mode == PaymentMode::ByBills);
    AdvEdit_yfkje->setEnabled(mode == PaymentMode::Prepayment);
    AdvEdit_fkje->setEnabled(mode == PaymentMode::ByAmount);
    AdvEdit_fkyh->setEnabled(mode == PaymentMode::ByAmount);
    DBGridEh1->setEnabled(mode == PaymentMode::ByBills);
    CheckBox2->setEnabled(mode == PaymentMode::ByBills);
    switch (mode) {
    case PaymentMode::Prepayment: {
        // A prepayment pays no bill: ticks left from paying by bills would only mislead.
        QList<purchasing::OpenBill> bills = openBills();
        for (purchasing::OpenBill &bill : bills) {
            purchasing::tick(bill, false);
        }
        writeBack(bills);
        // Keeps the box in step with the rows, which have just been unticked.
        CheckBox2->setChecked(false);
        AdvEdit_yfkje->setFocus();
        break;
    }
    case PaymentMode::ByAmount:
        AdvEdit_fkje->setFocus();
        // Only a notice: the mode stays on ByAmount afterwards.
        if (CDS_mx.IsEmpty()) {
            core::dialogs().inform(u"没有要付款的欠款单，不能按金额付款！"_s, title);
        }
        break;
    case PaymentMode::ByBills:
        break;
    }
}

// Reads the packet directly instead of moving the cursor, so the current grid row is undisturbed.
// Entry n of the list is stored row n, whatever order the grid shows; writeBack and tickRow rely
// on this.
QList<purchasing::OpenBill> TF_FK_FKD::openBills()
{
    QList<purchasing::OpenBill> bills;
    const DataPacket &p = CDS_mx.packet();
    const int id = p.fieldIndex(u"id");
    const int debt = p.fieldIndex(u"T_QK_je");
    const int ticked = p.fieldIndex(u"fk_zt");
    const int paid = p.fieldIndex(u"hkje");
    const int discount = p.fieldIndex(u"yhje");
    for (int row = 0; row < p.rowCount(); ++row) {
        bills << purchasing::OpenBill{p.text(row, id), p.currency(row, debt), p.boolean(row, ticked),
                                      p.currency(row, paid), p.currency(row, discount)};
    }
    return bills;
}

// Writes ticks and amounts back in stored order; the cursor stays where it was.
void TF_FK_FKD::writeBack(const QList<purchasing::OpenBill> &bills)
{
    const int current = CDS_mx.RecNo();
    // Maps each shown position to its stored row. With an order of 2, 0, 1 the first record on
    // screen receives bills[2], the second bills[0] and the third bills[1].
    const std::vector<int> &order = CDS_mx.visibleRows();
    for (int shown = 0; shown < int(order.size()); ++shown) {
        const int stored = order[size_t(shown)];
        if (stored < 0 || stored >= bills.size()) {
            continue;
        }
        const purchasing::OpenBill &bill = bills[stored];
        // Record numbers start at one, shown positions at zero.
        CDS_mx.setRecNo(shown + 1);
        CDS_mx.Edit();
        CDS_mx.FieldByName(u"fk_zt").setBoolean(bill.ticked);
        CDS_mx.FieldByName(u"hkje").setCurrency(bill.paid);
        CDS_mx.FieldByName(u"yhje").setCurrency(bill.discount);
        CDS_mx.Post();
    }
    // A record number of zero means there was no current row to return to.
    if (current > 0) {
        CDS_mx.setRecNo(current);
    }
}

// Takes the row as shown in the grid and translates it to the stored row before toggling. With an
// order of 2, 0, 1 a click on the top row toggles bills[2].
void TF_FK_FKD::tickRow(int row)
{
    if (mode() != PaymentMode::ByBills || row < 0 || row >= int(CDS_mx.visibleRows().size())) {
        return;
    }
    QList<purchasing::OpenBill> bills = openBills();
    const int stored = CDS_mx.visibleRows()[size_t(row)];
    purchasing::tick(bills[stored], !bills[stored].ticked);
    writeBack(bills);
    // writeBack restores the earlier cursor, so the clicked row is made current only after it.
    CDS_mx.setRecNo(row + 1);
}

// Passes true to tick in both directions and sets the flag afterwards. tickRow differs: it passes
// the wanted state to tick, so clearing one bill there follows tick's own rule for unticking.
void TF_FK_FKD::selectAll(bool ticked)
{
    QList<purchasing::OpenBill> bills = openBills();
    for (purchasing::OpenBill &bill : bills) {
        purchasing::tick(bill, true);
        bill.ticked = ticked; // unticked, each bill still shows its debt as the repayment
    }
    writeBack(bills);
}

// A cancelled picker returns no value and leaves the current supplier and its bills in place.
void TF_FK_FKD::chooseSupplier()
{
    if (const std::optional<pickers::ChosenSupplier> chosen = pickers::selectSupplier()) {
        Select_Ghs(chosen->id);
    }
}

// Shows the message first and moves the focus once it is closed, so the operator lands in the
// field to correct. Without a field the focus is left alone.
void TF_FK_FKD::refuse(const QString &text, QWidget *focus)
{
    core::dialogs().inform(text, title);
    if (focus) {
        focus->setFocus();
    }
}

// Checks the choices, works out the amounts for the mode, asks, saves, prints and closes, in that
// order. Each refusal, a declined question or a failed save returns with the dialog still open and
// the entries kept for another try.
void TF_FK_FKD::SaveClick()
{
    // Tests the identifier and not the name field, because typing a name does not select a
    // supplier; only Select_Ghs sets GhsID here.
    if (GhsID.isEmpty()) {
        return refuse(u"请选择供货商！"_s, AdvEdit_ghsmc);
    }
    if (AdvComboBox_fkfs->currentText().isEmpty()) {
        return refuse(u"请选择付款方式！"_s, AdvComboBox_fkfs);
    }
    if (AdvComboBox_jbr->currentText().isEmpty()) {
        return refuse(u"请选择经办人！"_s, AdvComboBox_jbr);
    }
    Currency payment;
    Currency discount;
    switch (mode()) {
    case PaymentMode::ByBills: {
        // The totals come from the rows as edited in the grid. A refusal concerns the bills as a
        // whole, so no field is given the focus.
        const purchasing::Applied applied = purchasing::appliedByBills(openBills());
        if (!applied.refusal.isEmpty()) {
            return refuse(applied.refusal);
        }
        payment = applied.payment;
        discount = applied.discount;
        break;
    }
    case PaymentMode::ByAmount: {
        QList<purchasing::OpenBill> bills = openBills();
        // Works on a local copy of the bills, so a refused amount leaves the grid as it was.
        const QString refusal = purchasing::allocateByAmount(bills, purchasing::amountOf(AdvEdit_fkje->text()),
                                                             purchasing::amountOf(AdvEdit_fkyh->text()));
        if (!refusal.isEmpty()) {
            return refuse(refusal, AdvEdit_fkje);
        }
        // Has to happen before the server call, which sends CDS_mx itself. It also precedes the
        // question, so the operator sees the allocation while deciding, and it stays in the grid
        // if the answer is no.
        writeBack(bills);
        // The voucher carries what the bills received.
        for (const purchasing::OpenBill &bill : bills) {
            // Only ticked bills count. Ticked bills with 200.00 paid and 5.00 discount, and 100.00
            // paid without discount, give a payment of 300.00 and a discount of 5.00; an unticked
            // bill showing 80.00 adds nothing.
            payment += bill.ticked ? bill.paid : Currency();
            discount += bill.ticked ? bill.discount : Currency();
        }
        break;
    }
    case PaymentMode::Prepayment:
        // The discount keeps its initial zero, as a prepayment settles no bill.
        payment = purchasing::amountOf(AdvEdit_yfkje->text());
        break;
    }
    if (!core::dialogs().ask(purchasing::confirmationText(payment, discount, AdvComboBox_fkfs->currentText(),
                                                          AdvComboBox_jbr->currentText()),
                             u"系统提示"_s)) {
        return;
    }
    // Stays in force until the method ends, so it covers the save and the printing but not the
    // question above.
    const core::WaitCursor wait;
    // Filled by position, so the values must follow the field order of VoucherHeader. The date is
    // sent as yyyy-MM-dd whatever the local setting, while the printout below uses
    // ShortDateFormat.
    purchasing::VoucherHeader header{GhsID,
                                     AdvEdit_ghsmc->text(),
                                     payment,
                                     discount,
                                     AdvComboBox_fkfs->currentText(),
                                     AdvComboBox_jbr->currentText(),
                                     DateTimePicker1->date().toString(u"yyyy-MM-dd"_s),
                                     AdvEdit_bz->text(),
                                     U_Public::U_Name,
                                     mode() == PaymentMode::Prepayment};
    const DataPacket headerPacket = purchasing::voucherHeaderPacket(header);
    // All rows go along with the header, ticked or not. For a prepayment setMode has already
    // unticked them.
    const bool saved = core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
        return server.Update_Ghszw(U_Public::Client_Database, U_Public::Result_Str, headerPacket, CDS_mx.packet());
    });
    if (!saved) {
        return;
    }
    // Printing waits for a successful save, so no paper voucher exists for a payment the server
    // did not take.
    if (CheckBox1->isChecked()) {
        U_Print::Print_Ghsfkd({AdvEdit_bz->text(), payment, AdvEdit_ghsmc->text(), AdvComboBox_jbr->currentText(),
                               AdvComboBox_fkfs->currentText(), U_Public::U_Name,
                               DateTimePicker1->date().toString(U_Public::ShortDateFormat)});
    }
    accept();
}

// A double click on the supplier name, or Space in it, opens the supplier picker too.
bool TF_FK_FKD::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == AdvEdit_ghsmc) {
        // The type test comes first because the cast is valid only for key events. Returning true
        // below consumes the event, so the space is not typed into the name.
        const bool space = event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space;
        if (space || event->type() == QEvent::MouseButtonDblClick) {
            chooseSupplier();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Receives keys the focused widget did not consume. Enter goes from payment method to handler and
// from the remark to the save button; other keys reach QDialog, where Esc rejects the dialog.
void TF_FK_FKD::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F5:
        // F5 only brings the operator to the save button; the save needs the button itself.
        Button_save->setFocus();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (AdvComboBox_fkfs->hasFocus()) {
            AdvComboBox_jbr->setFocus();
            return;
        }
        if (AdvEdit_bz->hasFocus()) {
            Button_save->setFocus();
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}
