/*
 * Enters a customer's payment as a receipt voucher in one of three ways: spread over the open
 * bills by amount, entered per ticked bill, or as a prepayment. LoadCustomer must come first, as
 * it sets KhID and fills the open bills twice, in m_bills and in the grid's CDS_mx. Changes are
 * made in m_bills and copied to the grid by showBills, so the row order of the two must stay the
 * same. SaveClick works out the totals for the chosen way, asks for confirmation, sends header and
 * bills in one server call and prints if wanted.
 */
#include "sales/TF_SK_SKD.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "kit/grid_columns.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_settings.h"
#include "printing/U_Print.h"
#include "sales/sales_form_parts.h"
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
#include <sql_literal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int salesRights = 3;
constexpr int dateRight = 23; // "修改销售单退货单日期"
const QString section = u"F_SK_SKD"_s;
// Positions in the column list given to DBGridEh1: tick 0, number 1, date 2, debt 3, paid 4,
// discount 5, remark 6. A column inserted before the discount shifts these values, and cellClicked
// would then edit the wrong amount.
enum Column { Ticked = 0, Paid = 4, Discount = 5 };

QLineEdit *lineEdit(QWidget *parent, const QString &name, bool readOnly = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    return e;
}

// Empty or unreadable text counts as zero rather than as an error, so a blank discount box simply
// means no discount. Surrounding spaces are ignored.
Currency amountOf(const QLineEdit *edit)
{
    return Currency::parse(edit->text().trimmed()).value_or(Currency());
}

// findText gives -1 for an unknown text, which leaves the box with no selection. A remembered
// handler who is no longer in the list thus shows as empty, and SaveClick asks for a choice.
void selectText(QComboBox *box, const QString &text)
{
    box->setCurrentIndex(box->findText(text));
}

} // namespace

// Builds the form, restores the remembered choices and only then connects the signals. The final
// modeChanged call brings the enabled state of the inputs in line with the preselected way of
// paying.
TF_SK_SKD::TF_SK_SKD(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"F_SK_SKD"_s);
    setWindowTitle(u"收款单"_s);
    resize(900, 640);
    CDS_mx.setObjectName(u"CDS_mx"_s);
    // Gives the table its fields before the grid is attached and before a customer is chosen.
    // LoadCustomer later replaces the rows and keeps this structure.
    CDS_mx.createDataSet(sales::receiptBillFields());

    AdvEdit1 = lineEdit(this, u"AdvEdit1"_s);
    AdvEdit1->setToolTip(u"可以输入客户编号、名称或名称简拼查询"_s);
    SpeedButton1 = sales::namedButton(this, u"SpeedButton1"_s, u"..."_s);
    SpeedButton1->setToolTip(u"查找供货商"_s);
    SpeedButton1->setFixedWidth(32);
    AdvEdit_lxdh = lineEdit(this, u"AdvEdit_lxdh"_s, true);
    AdvEdit_lxr = lineEdit(this, u"AdvEdit_lxr"_s, true);
    AdvEdit_ysje = lineEdit(this, u"AdvEdit_ysje"_s, true);
    AdvEdit_ssje = lineEdit(this, u"AdvEdit_ssje"_s, true);
    AdvEdit_yhje = lineEdit(this, u"AdvEdit_yhje"_s, true);
    AdvEdit_yfkkc = lineEdit(this, u"AdvEdit_yfkkc"_s, true);
    AdvEdit_khqk = lineEdit(this, u"AdvEdit_khqk"_s, true);
    Label_khqk = new QLabel(u"客户欠款："_s, this);
    Label_khqk->setObjectName(u"Label_khqk"_s);

    auto *customer = new QGroupBox(u"客户信息"_s, this);
    auto *c = new QGridLayout(customer);
    c->addWidget(new QLabel(u"客户名称："_s, customer), 0, 0);
    c->addWidget(AdvEdit1, 0, 1, 1, 2);
    c->addWidget(SpeedButton1, 0, 3);
    c->addWidget(new QLabel(u"联系电话："_s, customer), 0, 4);
    c->addWidget(AdvEdit_lxdh, 0, 5);
    c->addWidget(new QLabel(u"联系人："_s, customer), 0, 6);
    c->addWidget(AdvEdit_lxr, 0, 7);
    // The loop places these on one grid row, each taking two columns: the first caption goes to 0
    // with its edit in 1, the second to 2 and 3, and the last to 6 and 7.
    const std::pair<const char16_t *, QLineEdit *> totals[] = {{u"应收金额：", AdvEdit_ysje},
                                                               {u"实收金额：", AdvEdit_ssje},
                                                               {u"优惠金额：", AdvEdit_yhje},
                                                               {u"预付款扣除：", AdvEdit_yfkkc}};
    int column = 0;
    for (const auto &[caption, edit] : totals) {
        c->addWidget(new QLabel(QString::fromUtf16(caption), customer), 1, column);
        c->addWidget(edit, 1, column + 1);
        column += 2;
    }
    c->addWidget(Label_khqk, 2, 0);
    c->addWidget(AdvEdit_khqk, 2, 1);

    DateTimePicker1 = sales::dateEdit(this, u"DateTimePicker1"_s, QDate::currentDate());
    // Without the right to change dates the receipt keeps today's date.
    DateTimePicker1->setEnabled(core::hasRight(salesRights, dateRight));
    AdvComboBox_fkfs = new QComboBox(this);
    AdvComboBox_fkfs->setObjectName(u"AdvComboBox_fkfs"_s);
    AdvComboBox_jbr = new QComboBox(this);
    AdvComboBox_jbr->setObjectName(u"AdvComboBox_jbr"_s);
    AdvEdit_bz = lineEdit(this, u"AdvEdit_bz"_s);
    RadioButton1 = new QRadioButton(u"按金额还款"_s, this);
    RadioButton1->setObjectName(u"RadioButton1"_s);
    RadioButton2 = new QRadioButton(u"按单据还款"_s, this);
    RadioButton2->setObjectName(u"RadioButton2"_s);
    // Paying by bill is the preset. setChecked does not emit clicked, so the inputs are not
    // adjusted here but by the explicit call at the end.
    RadioButton2->setChecked(true);
    RadioButton3 = new QRadioButton(u"对客户付预付款"_s, this);
    RadioButton3->setObjectName(u"RadioButton3"_s);
    AdvEdit_fkje = lineEdit(this, u"AdvEdit_fkje"_s);
    AdvEdit_yhje2 = lineEdit(this, u"AdvEdit_yhje2"_s);
    AdvEdit_yfje = lineEdit(this, u"AdvEdit_yfje"_s);

    auto *receipt = new QGroupBox(u"收款单内容"_s, this);
    auto *r = new QGridLayout(receipt);
    r->addWidget(new QLabel(u"收款日期："_s, receipt), 0, 0);
    r->addWidget(DateTimePicker1, 0, 1);
    r->addWidget(new QLabel(u"付款方式："_s, receipt), 0, 2);
    r->addWidget(AdvComboBox_fkfs, 0, 3);
    r->addWidget(new QLabel(u"经办人："_s, receipt), 0, 4);
    r->addWidget(AdvComboBox_jbr, 0, 5);
    r->addWidget(new QLabel(u"附加内容："_s, receipt), 1, 0);
    r->addWidget(AdvEdit_bz, 1, 1, 1, 5);
    r->addWidget(RadioButton1, 2, 0);
    r->addWidget(RadioButton2, 2, 1);
    r->addWidget(RadioButton3, 2, 2);
    r->addWidget(new QLabel(u"付款金额："_s, receipt), 3, 0);
    r->addWidget(AdvEdit_fkje, 3, 1);
    r->addWidget(new QLabel(u"优惠金额："_s, receipt), 3, 2);
    r->addWidget(AdvEdit_yhje2, 3, 3);
    r->addWidget(new QLabel(u"预付金额："_s, receipt), 3, 4);
    r->addWidget(AdvEdit_yfje, 3, 5);
    auto *note = new QLabel(u"按金额付款：直接输入付款金额或优惠金额，系统会自动分配欠款单据。\n"
                            "按单据付款：请在下列表格中选择要付款的单据，并修改还款金额或优惠金额。"_s,
                            receipt);
    note->setObjectName(u"Label_note"_s);
    r->addWidget(note, 4, 0, 1, 6);

    auto *gridCaption = new QLabel(u"对该客户有欠款的单据，在表格中选中要还款的单据并录入还款金额"_s, this);
    CheckBox2 = new QCheckBox(u"选择全部欠款单据"_s, this);
    CheckBox2->setObjectName(u"CheckBox2"_s);
    grids::GridColumn number = kit::textColumn(u"id"_s, u"单据号"_s, 130);
    number.footer = grids::FooterKind::Text;
    number.footerText = u"记录数："_s;
    grids::GridColumn date = kit::textColumn(u"Date_Time"_s, u"日期"_s, 130);
    date.footer = grids::FooterKind::Count;
    DBGridEh1 = kit::grid(this, u"DBGridEh1"_s, &CDS_mx,
                          {kit::tickColumn(u"fk_zt"_s, u"状态"_s, 50), number, date,
                           kit::moneyColumn(u"qk"_s, u"欠款金额"_s, 90), kit::moneyColumn(u"hkje"_s, u"本单还款"_s, 90),
                           kit::moneyColumn(u"yhje"_s, u"本单优惠"_s, 90), kit::textColumn(u"bz"_s, u"备注"_s, 200)});
    auto *gridHead = new QHBoxLayout;
    gridHead->addWidget(gridCaption, 1);
    gridHead->addWidget(CheckBox2);

    Button_Design = sales::namedButton(this, u"Button_Design"_s, u"设计收款单"_s);
    Button_Save = sales::namedButton(this, u"Button_Save"_s, u"保存(F5)"_s);
    Button_Cancel = sales::namedButton(this, u"Button_Cancel"_s, u"取消(Esc)"_s);
    CheckBox1 = new QCheckBox(u"保存后打印付款单"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Button_Design);
    bottom->addStretch();
    bottom->addWidget(CheckBox1);
    bottom->addWidget(Button_Save);
    bottom->addWidget(Button_Cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(customer);
    layout->addWidget(receipt);
    layout->addLayout(gridHead);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(bottom);
    U_Public::SetDBGrid(this);

    core::IniFile ini(u"SysSetup.ini"_s);
    // Printing after saving is on until the operator has switched it off once.
    CheckBox1->setChecked(ini.readBool(section, u"CheckBox1"_s, true));
    U_Public::Load_Ygxx(AdvComboBox_jbr, 0, U_Public::Setup_ygxx);
    // A configured handler takes precedence over the last one used, which is read only when there
    // is none.
    selectText(AdvComboBox_jbr,
               U_Public::Ht_Myyg.isEmpty() ? ini.readString(section, u"AdvComboBox_jbr"_s) : U_Public::Ht_Myyg);
    QHash<QString, bool> onAccount;
    U_Public::Load_Settlement(AdvComboBox_fkfs, onAccount, 1);
    // The box must be loaded before the remembered text is looked up in it, as with the handler
    // above.
    selectText(AdvComboBox_fkfs, ini.readString(section, u"AdvComboBox_fkfs"_s));

    // Choices are written as soon as they are made, so they are kept even when the voucher is
    // cancelled.
    connect(CheckBox1, &QCheckBox::clicked, this, [this](bool on) { remember(u"CheckBox1"_s, on ? u"1"_s : u"0"_s); });
    for (QComboBox *box : {AdvComboBox_jbr, AdvComboBox_fkfs}) {
        // The object name doubles as the settings key. Renaming a box would lose its remembered
        // value unless the key read above is changed with it. activated fires on the operator's
        // choice, not when code sets the index.
        connect(box, &QComboBox::activated, this, [this, box] { remember(box->objectName(), box->currentText()); });
    }
    connect(SpeedButton1, &QPushButton::clicked, this, [this] {
        // Cancelling the picker returns no value, and the customer loaded before stays as it is.
        if (const std::optional<pickers::ChosenCustomer> chosen = pickers::selectCustomer(pickers::CustomerPick{})) {
            LoadCustomer(chosen->code);
        }
    });
    connect(AdvEdit1, &QLineEdit::returnPressed, SpeedButton1, &QPushButton::click);
    for (QRadioButton *mode : {RadioButton1, RadioButton2, RadioButton3}) {
        connect(mode, &QRadioButton::clicked, this, &TF_SK_SKD::modeChanged);
    }
    // Changes the whole list first and refreshes the grid once, where tickBill would rewrite the
    // table for each bill.
    connect(CheckBox2, &QCheckBox::clicked, this, [this](bool on) {
        for (int row = 0; row < m_bills.size(); ++row) {
            sales::tick(m_bills[row], on);
        }
        showBills();
    });
    // Only the position is passed on. cellClicked uses the row as an index into m_bills, which
    // works because both lists are filled in the same order.
    connect(DBGridEh1, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { cellClicked(index.row(), index.column()); });
    // Enter moves on: payment method, handler, remark, then the save button.
    connect(AdvComboBox_fkfs, &QComboBox::activated, AdvComboBox_jbr, qOverload<>(&QWidget::setFocus));
    connect(AdvComboBox_jbr, &QComboBox::activated, AdvEdit_bz, qOverload<>(&QWidget::setFocus));
    connect(AdvEdit_bz, &QLineEdit::returnPressed, Button_Save, qOverload<>(&QWidget::setFocus));
    // Opens the template skd.xml from the report folder. It needs nothing from the form, so it
    // works without a customer.
    connect(Button_Design, &QPushButton::clicked, this, [] {
        platform::report_engine::ReportDesigner designer;
        designer.open(QDir(U_Print::reportFolder()).filePath(u"skd.xml"_s));
        core::dialogs().exec(designer);
    });
    connect(Button_Save, &QPushButton::clicked, this, &TF_SK_SKD::SaveClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    modeChanged();
}

void TF_SK_SKD::remember(const QString &key, const QString &value)
{
    core::IniFile(u"SysSetup.ini"_s).writeString(section, key, value);
}

void TF_SK_SKD::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        Button_Save->setFocus();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Enables the inputs of the chosen way of paying and disables the rest: two amount boxes for
// paying by amount, the grid and its tick-all box for paying by bill, one box for a prepayment.
void TF_SK_SKD::modeChanged()
{
    const bool byAmount = RadioButton1->isChecked();
    const bool prepayment = RadioButton3->isChecked();
    AdvEdit_fkje->setEnabled(byAmount);
    AdvEdit_yhje2->setEnabled(byAmount);
    AdvEdit_yfje->setEnabled(prepayment);
    DBGridEh1->setEnabled(RadioButton2->isChecked());
    CheckBox2->setEnabled(RadioButton2->isChecked());
    if (byAmount) {
        AdvEdit_fkje->setFocus();
        // Paying by amount has nothing to spread over without open bills, which is also the case
        // before a customer is loaded, so the operator is told at once.
        if (m_bills.isEmpty()) {
            core::dialogs().inform(QString::fromUtf16(sales::noOpenBill));
        }
    } else if (prepayment) {
        // A prepayment pays no bill.
        for (sales::OpenBill &bill : m_bills) {
            sales::tick(bill, false);
        }
        showBills();
        AdvEdit_yfje->setFocus();
    }
}

// Loads a customer in three reads: master data, totals and open bills. An unknown code or a failed
// first read returns before anything on the form changes. The totals are only for display, so if
// they cannot be read the open bills are still loaded.
void TF_SK_SKD::LoadCustomer(const QString &id)
{
    ClientDataSet customer;
    if (!U_Public::Select_SQL(
            u"SELECT C_ID, C_Name, C_Linkman, C_Tel FROM CustomerBasic WHERE C_ID = "_s + sql::quoted(id), customer)) {
        return;
    }
    if (customer.IsEmpty()) {
        return;
    }
    customer.First();
    // Taken from the row that was found and not from the argument, so the code used for saving is
    // the one stored in the database.
    KhID = customer.FieldByName(u"C_ID").asString();
    AdvEdit1->setText(customer.FieldByName(u"C_Name").asString());
    AdvEdit_lxr->setText(customer.FieldByName(u"C_Linkman").asString());
    AdvEdit_lxdh->setText(customer.FieldByName(u"C_Tel").asString());
    ClientDataSet sums;
    if (U_Public::Select_SQL(sales::customerTotalsSql(KhID), sums) && !sums.IsEmpty()) {
        sums.First();
        AdvEdit_ysje->setText(sums.FieldByName(u"ys").asCurrency().toString(2));
        AdvEdit_ssje->setText(sums.FieldByName(u"ss").asCurrency().toString(2));
        AdvEdit_yhje->setText(sums.FieldByName(u"yh").asCurrency().toString(2));
        AdvEdit_yfkkc->setText(sums.FieldByName(u"yfk").asCurrency().toString(2));
        const Currency debt = sums.FieldByName(u"qk").asCurrency();
        // The sign is shown by the caption and the amount without it. A qk of 150.00 reads as a
        // debt of 150.00, while -80.00 reads as a prepayment of 80.00; zero counts as a debt.
        Label_khqk->setText(debt < Currency() ? u"客户预付："_s : u"客户欠款："_s);
        AdvEdit_khqk->setText((debt < Currency() ? -debt : debt).toString(2));
    }
    ClientDataSet open;
    if (!U_Public::Select_SQL(sales::openBillsSql(KhID), open)) {
        return;
    }
    // Both lists are emptied together and then grow by one entry per bill in the loop, so entry k
    // of m_bills always matches record k + 1 of CDS_mx.
    CDS_mx.emptyDataSet();
    m_bills.clear();
    for (open.First(); !open.Eof(); open.Next()) {
        CDS_mx.Append();
        for (const QString &field : {u"Dj_zt"_s, u"id"_s, u"Date_Time"_s, u"YS_je"_s, u"SS_je"_s, u"YH_je"_s,
                                     u"yfk_je"_s, u"qk"_s, u"Settlement"_s, u"bz"_s}) {
            // Copied as text, which suits fields of different types on the two sides.
            CDS_mx.FieldByName(field).setString(open.FieldByName(field).asString());
        }
        // The debt is set once more as an amount, so that the grid and the entry in m_bills get
        // the same value.
        CDS_mx.FieldByName(u"qk").setCurrency(open.FieldByName(u"qk").asCurrency());
        // A newly loaded bill starts unticked with nothing paid and nothing discounted; the
        // operator or the allocation fills these in later.
        CDS_mx.FieldByName(u"fk_zt").setBoolean(false);
        CDS_mx.FieldByName(u"hkje").setCurrency({});
        CDS_mx.FieldByName(u"yhje").setCurrency({});
        CDS_mx.Post();
        m_bills.append({open.FieldByName(u"id").asString(), open.FieldByName(u"qk").asCurrency()});
    }
    CDS_mx.First();
}

// Copies ticks and amounts from m_bills to the table behind the grid. It has to follow each
// change, since the table is both what the operator sees and what SaveClick sends.
void TF_SK_SKD::showBills()
{
    const int current = CDS_mx.RecNo();
    for (int row = 0; row < m_bills.size(); ++row) {
        // Record numbers start at 1 and list indexes at 0, so m_bills[0] goes to record 1 and
        // m_bills[4] to record 5.
        CDS_mx.setRecNo(row + 1);
        CDS_mx.Edit();
        CDS_mx.FieldByName(u"fk_zt").setBoolean(m_bills[row].ticked);
        CDS_mx.FieldByName(u"hkje").setCurrency(m_bills[row].paid);
        CDS_mx.FieldByName(u"yhje").setCurrency(m_bills[row].discount);
        CDS_mx.Post();
    }
    // Puts the cursor back where it was, as the loop leaves it on the last bill. With no current
    // record there is nothing to return to.
    if (current > 0) {
        CDS_mx.setRecNo(current);
    }
}

// Ticks or unticks one bill through sales::tick, as the tick-all box does, and refreshes the grid.
// A row outside the list is ignored.
void TF_SK_SKD::tickBill(int row, bool on)
{
    if (row < 0 || row >= m_bills.size()) {
        return;
    }
    sales::tick(m_bills[row], on);
    showBills();
}

// Stores both amounts as given, without comparing them with the debt. In the by-bill way SaveClick
// puts the list to byBillsRefusal before it uses them.
void TF_SK_SKD::setBillAmounts(int row, Currency paid, Currency discount)
{
    // Amounts go only on ticked bills.
    if (row < 0 || row >= m_bills.size() || !m_bills[row].ticked) {
        return;
    }
    m_bills[row].paid = paid;
    m_bills[row].discount = discount;
    showBills();
}

// A click on the tick column flips the bill. A click on the paid or discount column of a ticked
// bill asks for a new amount; other cells do nothing.
void TF_SK_SKD::cellClicked(int row, int column)
{
    if (row < 0 || row >= m_bills.size()) {
        return;
    }
    if (column == Ticked) {
        tickBill(row, !m_bills[row].ticked);
        return;
    }
    if ((column != Paid && column != Discount) || !m_bills[row].ticked) {
        return;
    }
    // The reference stays valid during the input because nothing here adds or removes bills.
    const sales::OpenBill &bill = m_bills[row];
    const Currency now = column == Paid ? bill.paid : bill.discount;
    const std::optional<QString> typed = core::dialogs().input(column == Paid ? u"本单还款"_s : u"本单优惠"_s,
                                                               u"单据号["_s + bill.id + u"]："_s, now.toString(2));
    // Cancelling the input and typing something that is not an amount both leave the bill
    // unchanged, the second without a message.
    if (!typed) {
        return;
    }
    const std::optional<Currency> amount = Currency::parse(typed->trimmed());
    if (!amount) {
        return;
    }
    // The amount that was not edited is passed back as it is. With 100.00 paid and no discount,
    // typing 5 in the discount column stores 100.00 and 5.00.
    column == Paid ? setBillAmounts(row, *amount, bill.discount) : setBillAmounts(row, bill.paid, *amount);
}

// Runs in a fixed order: required choices, totals for the way of paying, confirmation, server
// call, printing. Each refusal or failure returns with the dialog still open and the entries kept,
// so the operator can correct and save again.
void TF_SK_SKD::SaveClick()
{
    // Returns nothing, which lets the checks below write return refuse(...) in a void method. The
    // focus goes to the input at fault, or stays put when nullptr is passed.
    auto refuse = [](const QString &text, QWidget *focus) {
        core::dialogs().inform(text);
        if (focus) {
            focus->setFocus();
        }
    };
    if (KhID.isEmpty()) {
        return refuse(u"请选择客户！"_s, AdvEdit1);
    }
    if (AdvComboBox_fkfs->currentText().isEmpty()) {
        return refuse(u"请选择付款方式！"_s, AdvComboBox_fkfs);
    }
    if (AdvComboBox_jbr->currentText().isEmpty()) {
        return refuse(u"请选择经办人！"_s, AdvComboBox_jbr);
    }
    const bool prepayment = RadioButton3->isChecked();
    sales::VoucherTotals totals;
    if (RadioButton2->isChecked()) {
        if (const std::optional<QString> refusal = sales::byBillsRefusal(m_bills)) {
            return refuse(*refusal, nullptr);
        }
        // The totals come from the bills themselves, so the header cannot differ from the ticked
        // lines it is sent with.
        totals = sales::totalsOf(m_bills);
        if (!m_bills.isEmpty() && totals.ticked == 0) {
            return refuse(QString::fromUtf16(sales::noBillTicked), nullptr);
        }
    } else if (RadioButton1->isChecked()) {
        // Spreads the two typed amounts over the open bills before totals are taken. Amounts that
        // cannot be read arrive here as zero.
        if (const std::optional<QString> refusal =
                sales::allocateByAmount(m_bills, amountOf(AdvEdit_fkje), amountOf(AdvEdit_yhje2))) {
            return refuse(*refusal, AdvEdit_fkje);
        }
        // Puts the allocation into the grid and its table before the question is asked, so the
        // operator can see it and the server receives it.
        showBills();
        totals = sales::totalsOf(m_bills);
    } else {
        // A prepayment has an amount but no bills: modeChanged cleared the ticks when this way was
        // chosen, and the discount keeps its initial value.
        totals.amount = amountOf(AdvEdit_yfje);
    }
    if (!core::dialogs().ask(sales::confirmationText(totals.amount, totals.discount, AdvComboBox_fkfs->currentText(),
                                                     AdvComboBox_jbr->currentText()),
                             u"系统提示"_s)) {
        return;
    }
    // Created after the question, so the wait cursor covers the server call and the printing but
    // not the time the operator takes to answer.
    const core::WaitCursor wait;
    const QString date = DateTimePicker1->date().toString(u"yyyy-MM-dd"_s);
    // Passed by position. The name is the text of the edit while the code is KhID, and the
    // prepayment flag tells this voucher from one that pays bills.
    sales::fillReceiptHeader(CDS_DJ, {KhID, AdvEdit1->text(), totals.amount, totals.discount,
                                      AdvComboBox_fkfs->currentText(), AdvComboBox_jbr->currentText(), date,
                                      AdvEdit_bz->text(), U_Public::U_Name, prepayment, KhOrHy});
    // Header and bills travel in the same call. CDS_mx is sent whole, including unticked bills,
    // whose fk_zt is false.
    if (!core::callServer(core::prefix::standard, [&](TServerMethods1Client &server) {
            return server.Update_Khzw(U_Public::Client_Database, U_Public::Result_Str, CDS_DJ.packet(),
                                      CDS_mx.packet());
        })) {
        return;
    }
    // Printing waits until the server call has succeeded, so a voucher that was not stored is not
    // printed.
    if (CheckBox1->isChecked()) {
        U_Record::TPrint_Khskd record;
        record.bz = AdvEdit_bz->text();
        record.Skje = totals.amount;
        record.khmc = AdvEdit1->text();
        record.ygmc = AdvComboBox_jbr->currentText();
        record.fkfs = AdvComboBox_fkfs->currentText();
        record.u_name = U_Public::U_Name;
        record.rq = date;
        U_Print::Print_Khskd(record);
    }
    accept();
}
