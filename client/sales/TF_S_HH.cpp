/*
 * Runs one sales exchange bill, in which a customer hands parts back and takes others. Two line
 * tabs, one per direction, own the entered lines and ask this screen for the current customer
 * through a callback. When a tab's total changes, the screen shows both sums, proposes the paid
 * amount from the payment method and recomputes the debt. Saving checks the entry, packs the
 * header and sends it with both sets of lines in one server call, then clears the form for the
 * next bill. The sign and difference rules live in the `sales::` exchange functions, which entry,
 * saving and printing share.
 */
#include "sales/TF_S_HH.h"

#include "base/U_Public.h"
#include "base/client_settings.h"
#include "base/dialogs.h"
#include "base/row_reader.h"
#include "base/server_call.h"
#include "base/wait_cursor.h"
#include "grids/U_Public_grid.h"
#include "grids/data_grid.h"
#include "grids/grid_layout.h"
#include "kit/form_rows.h"
#include "kit/tool_buttons.h"
#include "lookups/U_Public_lookups.h"
#include "lookups/U_Public_settings.h"
#include "printing/U_Print.h"
#include "printing/U_Record.h"
#include "purchasing/stock_bill_entry.h"
#include "sales/sale_lines.h"
#include "sales/sale_save.h"
#include "sales/sales_exchange.h"
#include "transport/TServerMethods1Client.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>
#include <master_data/master_data_entries.h>
#include <pickers/pickers_entries.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString formName = u"F_S_HH"_s; // settings and grid-layout section
constexpr int salesRights = 3;
constexpr int returnedPriceRight = 4; // 退货时修改退货价
constexpr int issuedPriceRight = 2;   // 销售时修改销售价
constexpr int dateRight = 23;         // 修改销售单退货单日期
// These indexes must match the order of the addTab calls in the constructor. F2, F3 and the
// empty-bill check in save() pick their page by them.
constexpr int returnedTab = 0;
constexpr int issuedTab = 1;

// The values are positional, and most are strings, so two swapped entries would still compile. The
// F2 in the caption has to agree with the shortcut made in the constructor.
ExchangeLineTab::Side returnedSide()
{
    return {u"CDS_XSTH"_s,
            u"DBGridEh1"_s,
            u"PopupMenu1"_s,
            u"AdvEdit_tm_t"_s,
            u"条码(F2)："_s,
            u"AdvComboBox_ck_t"_s,
            u"退回仓库："_s,
            u"退回仓库"_s,
            u"_t"_s,
            returnedPriceRight,
            false};
}

// Mirror of returnedSide() for the parts going out. It differs in names and captions, in the F3
// key, in the right passed for price changes and in the last flag.
ExchangeLineTab::Side issuedSide()
{
    return {u"CDS_XS"_s,
            u"DBGridEh2"_s,
            u"PopupMenu2"_s,
            u"AdvEdit_tm_s"_s,
            u"条码(F3)："_s,
            u"AdvComboBox_ck_s"_s,
            u"换出仓库："_s,
            u"换出仓库"_s,
            u"_s"_s,
            issuedPriceRight,
            true};
}

QPushButton *addButton(QWidget *parent, const QString &name)
{
    auto *b = new QPushButton(u"+"_s, parent);
    b->setObjectName(name);
    b->setFixedWidth(28);
    return b;
}

// An amount that fromDouble cannot convert becomes a default Currency, so filling the print record
// never has to deal with a missing value.
Currency money(double value)
{
    return Currency::fromDouble(value).value_or(Currency());
}

} // namespace

// Members initialise in declaration order, so the class must declare the two tabs before the
// datasets taken from their lines(). The callbacks capture `this` while the header fields do not
// exist yet: customer() reads AdvEdit_khmc, which buildHeader() creates, so a tab must not call
// back while it is being constructed.
TF_S_HH::TF_S_HH(QWidget *parent)
    : core::TabScreen(parent), TabSheet_t(new ExchangeLineTab(
                                   returnedSide(), [this] { return customer(); }, [this] { save(); })),
      TabSheet_s(new ExchangeLineTab(
          issuedSide(), [this] { return customer(); }, [this] { save(); })),
      CDS_XSTH(TabSheet_t->lines()), CDS_XS(TabSheet_s->lines())
{
    setObjectName(formName);
    setWindowTitle(u"销售换货"_s);
    CDS_HH_DJ.setObjectName(u"CDS_HH_DJ"_s);
    // These four are further pointers to widgets the tabs already made; nothing is created here.
    // They let the screen clear, focus and preselect the fields without going through the tab.
    AdvEdit_tm_t = TabSheet_t->AdvEdit_tm;
    AdvEdit_tm_s = TabSheet_s->AdvEdit_tm;
    AdvComboBox_ck_t = TabSheet_t->AdvComboBox_ck;
    AdvComboBox_ck_s = TabSheet_s->AdvComboBox_ck;

    auto *main = new QVBoxLayout(this);
    buildHeader(main);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    // The tabs were created without a parent; addTab puts them under the tab widget, which then
    // destroys them with the screen.
    PageControl1->addTab(TabSheet_t, u"选择要退回的配件"_s);
    PageControl1->addTab(TabSheet_s, u"选择要换出的配件"_s);
    main->addWidget(PageControl1, 1);
    buildAmounts(main);
    buildSaveRow(main);
    // Connected after buildAmounts(), because totalsChanged() writes to the amount fields made
    // there.
    for (ExchangeLineTab *tab : {TabSheet_t, TabSheet_s}) {
        connect(tab, &ExchangeLineTab::totalChanged, this, [this] { totalsChanged(); });
    }
    // The widget-with-children context makes the key work only while focus is inside this screen,
    // so another screen can use the same key for itself.
    connect(new QShortcut(Qt::Key_F2, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut), &QShortcut::activated,
            this, [this] { showLinesTab(returnedTab); });
    connect(new QShortcut(Qt::Key_F3, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut), &QShortcut::activated,
            this, [this] { showLinesTab(issuedTab); });
    // Comes last because it fills, selects and restores widgets that the build steps above create.
    openSettings();
}

// Creates the customer and bill fields and lays them out in two rows of caption and field pairs.
// The combo boxes stay empty here; openSettings() fills them.
void TF_S_HH::buildHeader(QVBoxLayout *into)
{
    AdvEdit_khmc = new QLineEdit(this);
    AdvEdit_khmc->setObjectName(u"AdvEdit_khmc"_s);
    AdvEdit_khmc->setToolTip(u"可以输入客户编号、名称或名称简拼查询"_s);
    AdvEdit_khmc->setMinimumWidth(160);
    // Enter, Space or a double-click in the name open the customer picker.
    AdvEdit_khmc->installEventFilter(this);
    connect(AdvEdit_khmc, &QLineEdit::returnPressed, this, [this] { findCustomer(); });
    SpeedButton_kh = new QPushButton(u"查找客户"_s, this);
    SpeedButton_kh->setObjectName(u"SpeedButton_kh"_s);
    connect(SpeedButton_kh, &QPushButton::clicked, this, [this] { findCustomer(); });
    AdvEdit_lxdh = kit::readOnlyField(this, u"AdvEdit_lxdh"_s);
    AdvEdit_lxr = kit::readOnlyField(this, u"AdvEdit_lxr"_s);
    AdvEdit_khqk = kit::readOnlyField(this, u"AdvEdit_khqk"_s);
    Label_khqk = kit::rightCaption(this, u"客户欠款："_s);
    Label_khqk->setObjectName(u"Label_khqk"_s);

    DateTimePicker_djrq = new QDateEdit(QDate::currentDate(), this);
    DateTimePicker_djrq->setObjectName(u"DateTimePicker_djrq"_s);
    DateTimePicker_djrq->setDisplayFormat(u"yyyy-MM-dd"_s);
    DateTimePicker_djrq->setCalendarPopup(true);
    AdvComboBox_jbr = new QComboBox(this);
    AdvComboBox_jbr->setObjectName(u"AdvComboBox_jbr"_s);
    SpeedButton_jbr = addButton(this, u"SpeedButton_jbr"_s);
    connect(SpeedButton_jbr, &QPushButton::clicked, this, [this] { addHandler(); });
    AdvComboBox_fkfs = new QComboBox(this);
    AdvComboBox_fkfs->setObjectName(u"AdvComboBox_fkfs"_s);
    SpeedButton_fkfs = addButton(this, u"SpeedButton_fkfs"_s);
    connect(SpeedButton_fkfs, &QPushButton::clicked, this, [this] { addPaymentMethod(); });
    CheckBox_hkrq = new QCheckBox(u"还款日期"_s, this);
    CheckBox_hkrq->setObjectName(u"CheckBox_hkrq"_s);
    DateTimePicker_hkrq = new QDateEdit(QDate::currentDate().addMonths(1), this);
    DateTimePicker_hkrq->setObjectName(u"DateTimePicker_hkrq"_s);
    DateTimePicker_hkrq->setDisplayFormat(u"yyyy-MM-dd"_s);
    DateTimePicker_hkrq->setCalendarPopup(true);
    DateTimePicker_hkrq->setEnabled(false);
    // toggled also fires when code changes the box, so the untick in NextSheet() disables the date
    // again without a separate call.
    connect(CheckBox_hkrq, &QCheckBox::toggled, DateTimePicker_hkrq, &QWidget::setEnabled);

    auto withButton = [](QWidget *field, QWidget *button) {
        auto *row = new QHBoxLayout;
        row->setSpacing(2);
        row->addWidget(field, 1);
        row->addWidget(button);
        return row;
    };
    auto *rows = new QGridLayout;
    rows->addWidget(kit::rightCaption(this, u"客户名称："_s), 0, 0);
    rows->addLayout(withButton(AdvEdit_khmc, SpeedButton_kh), 0, 1);
    rows->addWidget(kit::rightCaption(this, u"联系电话："_s), 0, 2);
    rows->addWidget(AdvEdit_lxdh, 0, 3);
    rows->addWidget(kit::rightCaption(this, u"联系人："_s), 0, 4);
    rows->addWidget(AdvEdit_lxr, 0, 5);
    rows->addWidget(Label_khqk, 0, 6);
    rows->addWidget(AdvEdit_khqk, 0, 7);
    rows->addWidget(kit::rightCaption(this, u"单据日期："_s), 1, 0);
    rows->addWidget(DateTimePicker_djrq, 1, 1);
    rows->addWidget(kit::rightCaption(this, u"经办人："_s), 1, 2);
    rows->addLayout(withButton(AdvComboBox_jbr, SpeedButton_jbr), 1, 3);
    rows->addWidget(kit::rightCaption(this, u"付款方式："_s), 1, 4);
    rows->addLayout(withButton(AdvComboBox_fkfs, SpeedButton_fkfs), 1, 5);
    auto *repayment = new QHBoxLayout;
    repayment->addWidget(CheckBox_hkrq);
    repayment->addWidget(DateTimePicker_hkrq, 1);
    rows->addLayout(repayment, 1, 6, 1, 2);
    // Captions sit in the even columns and fields in the odd ones; stretching just the odd ones
    // gives spare width to the fields.
    for (int column : {1, 3, 5, 7}) {
        rows->setColumnStretch(column, 1);
    }
    into->addLayout(rows);
}

// Creates the money row. Paid and discount are the two amounts the user can type; the others are
// read-only and filled by code.
void TF_S_HH::buildAmounts(QVBoxLayout *into)
{
    // Every money field starts as "0.00", so valueOf() has a number to read before the first line
    // is entered.
    auto moneyField = [this](const QString &name, bool readOnly) {
        auto *field = new QLineEdit(this);
        field->setObjectName(name);
        field->setReadOnly(readOnly);
        field->setAlignment(Qt::AlignRight);
        show2(field, 0);
        return field;
    };
    AdvEdit_tje = moneyField(u"AdvEdit_tje"_s, true);
    AdvEdit_sje = moneyField(u"AdvEdit_sje"_s, true);
    AdvEdit8 = moneyField(u"AdvEdit8"_s, true);
    AdvEdit_ssje = moneyField(u"AdvEdit_ssje"_s, false);
    AdvEdit_yhje = moneyField(u"AdvEdit_yhje"_s, false);
    AdvEdit_qkje = moneyField(u"AdvEdit_qkje"_s, true);
    AdvEdit_yfk = moneyField(u"AdvEdit_yfk"_s, true);
    AdvEdit_yfk->setEnabled(false);
    CheckBox_yfk = new QCheckBox(u"扣除预付款："_s, this);
    CheckBox_yfk->setObjectName(u"CheckBox_yfk"_s);
    CheckBox_yfk->setEnabled(false);
    Label_ssje = kit::rightCaption(this, u"实收金额："_s);
    Label_ssje->setObjectName(u"Label_ssje"_s);
    auto *differenceLabel = kit::rightCaption(this, u"应收金额："_s);
    // The difference is hidden but still in use: totalsChanged() writes it to AdvEdit8 and
    // Load_PrintData() reads it back for the printed bill, so the field cannot simply be dropped.
    differenceLabel->hide();
    AdvEdit8->hide();

    auto *row = new QHBoxLayout;
    auto add = [&](QWidget *label, QWidget *field) {
        row->addWidget(label);
        row->addWidget(field, 1);
    };
    add(kit::rightCaption(this, u"退回总额："_s), AdvEdit_tje);
    add(kit::rightCaption(this, u"换出总额："_s), AdvEdit_sje);
    add(differenceLabel, AdvEdit8);
    add(Label_ssje, AdvEdit_ssje);
    add(kit::rightCaption(this, u"优惠金额："_s), AdvEdit_yhje);
    add(kit::rightCaption(this, u"欠款金额："_s), AdvEdit_qkje);
    add(CheckBox_yfk, AdvEdit_yfk);
    // textEdited fires for typing but not for setText. The rule can therefore fill these fields
    // without setting off a recalculation, and code that fills them has to call recomputeDebt()
    // itself.
    connect(AdvEdit_ssje, &QLineEdit::textEdited, this, [this] { recomputeDebt(); });
    connect(AdvEdit_yhje, &QLineEdit::textEdited, this, [this] { recomputeDebt(); });
    // Enter moves paid → discount → handler.
    connect(AdvEdit_ssje, &QLineEdit::returnPressed, this, [this] { AdvEdit_yhje->setFocus(); });
    connect(AdvEdit_yhje, &QLineEdit::returnPressed, this, [this] { AdvComboBox_jbr->setFocus(); });
    into->addLayout(row);
}

void TF_S_HH::buildSaveRow(QVBoxLayout *into)
{
    AdvEdit_bz = new QLineEdit(this);
    AdvEdit_bz->setObjectName(u"AdvEdit_bz"_s);
    CheckBox2 = new QCheckBox(u"保存后打印单据"_s, this);
    CheckBox2->setObjectName(u"CheckBox2"_s);
    // The quit button names Esc in its caption but registers no key, because FormKeyDown() handles
    // Escape. F5 is registered here and runs the same save() as the button.
    const kit::ToolRow tools =
        kit::toolButtons(*this, {
                                    {u"Button_print", u"打印", {}, [this] { printBill(); }},
                                    {u"BitBtn_save", u"保存(F5)", Qt::Key_F5, [this] { save(); }},
                                    {u"BitBtn_quit", u"退出(Esc)", {}, [this] { close(); }},
                                });
    // The indexes follow the order of the list above; inserting a button there shifts them.
    Button_print = tools.buttons[0];
    BitBtn_save = tools.buttons[1];
    BitBtn_quit = tools.buttons[2];
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(u"备注："_s, this));
    // The remark spans the row up to the button panel.
    row->addWidget(AdvEdit_bz, 1);
    row->addSpacing(10);
    row->addWidget(CheckBox2);
    for (QPushButton *b : tools.buttons) {
        row->addWidget(b);
    }
    into->addLayout(row);
}

// Fills the lists, then selects the remembered entries, since an entry can be selected only once
// it is in its list. SelectKH() may switch the handler to the customer's salesman, so it runs
// before the remembered handler is chosen.
void TF_S_HH::openSettings()
{
    U_Public::SetDBGrid(this);
    PageControl1->setCurrentIndex(returnedTab);
    core::IniFile ini(u"SysSetup.ini"_s);
    CheckBox2->setChecked(ini.readBool(formName, u"CheckBox2"_s, true));
    // clicked, like activated on the combo boxes below, reports user actions only, so restoring a
    // stored value does not write it back.
    connect(CheckBox2, &QCheckBox::clicked, this, [this](bool on) { remember(u"CheckBox2"_s, on ? u"1"_s : u"0"_s); });
    for (QComboBox *warehouse : {AdvComboBox_ck_t, AdvComboBox_ck_s}) {
        warehouse->addItems(U_Public::Ware_Name);
        // The settings key is the combo's object name. It must equal the keys read further down,
        // or the remembered warehouse is written under one name and looked up under another.
        connect(warehouse, &QComboBox::activated, this,
                [this, warehouse] { remember(warehouse->objectName(), warehouse->currentText()); });
    }
    U_Public::Load_Ygxx(AdvComboBox_jbr, 0, U_Public::Setup_ygxx);
    U_Public::Load_Settlement(AdvComboBox_fkfs, Settlement_qk, 1);
    connect(AdvComboBox_jbr, &QComboBox::activated, this,
            [this] { remember(u"AdvComboBox_jbr"_s, AdvComboBox_jbr->currentText()); });
    connect(AdvComboBox_fkfs, &QComboBox::activated, this, [this] { paymentMethodChanged(); });
    AdvEdit_lxr->clear();
    AdvEdit_lxdh->clear();
    SelectKH(QString());
    StockBillEntry::selectText(AdvComboBox_ck_t, ini.readString(formName, u"AdvComboBox_ck_t"_s));
    StockBillEntry::selectText(AdvComboBox_ck_s, ini.readString(formName, u"AdvComboBox_ck_s"_s));
    // A non-empty Ht_Myyg takes precedence over the handler remembered in the settings;
    // NextSheet() applies it again after a saved bill.
    StockBillEntry::selectText(AdvComboBox_jbr, U_Public::Ht_Myyg.isEmpty()
                                                    ? ini.readString(formName, u"AdvComboBox_jbr"_s)
                                                    : U_Public::Ht_Myyg);
    StockBillEntry::selectText(AdvComboBox_fkfs, ini.readString(formName, u"AdvComboBox_fkfs"_s));
    DateTimePicker_djrq->setEnabled(core::hasRight(salesRights, dateRight));
    grids::restoreGridLayouts(*this, formName);
}

void TF_S_HH::remember(const QString &key, const QString &value)
{
    core::IniFile(u"SysSetup.ini"_s).writeString(formName, key, value);
}

double TF_S_HH::valueOf(QLineEdit *field) const
{
    return field->text().trimmed().toDouble();
}

// Writes two decimals with a point, the form valueOf() reads. The field then holds the rounded
// value: 3.14159 is shown as 3.14 and read back as 3.14.
void TF_S_HH::show2(QLineEdit *field, double value) const
{
    field->setText(QString::number(value, 'f', 2));
}

// Built afresh at each call, so a tab that asks after the customer was changed gets the new id,
// name and price level.
ExchangeLineTab::Customer TF_S_HH::customer() const
{
    return {KhID, AdvEdit_khmc->text(), khmrsj};
}

// --- customer

void TF_S_HH::SelectKH(const QString &kh)
{
    // Loads a customer into the header. A failed query and an empty result are treated alike: id,
    // address, price level and fields are cleared and the balance stays 0. The emptied KhID is
    // what makes save() refuse the bill.
    const core::WaitCursor wait;
    ClientDataSet row;
    double balance = 0;
    if (U_Public::Select_SQL(sales::customerSql(kh), row) && !row.IsEmpty()) {
        row.First();
        KhID = rows::text(row, u"C_ID");
        AdvEdit_khmc->setText(rows::text(row, u"C_Name"));
        AdvEdit_lxr->setText(rows::text(row, u"C_Linkman"));
        khmrsj = int(rows::integer(row, u"mrsj"));
        lxdz = rows::text(row, u"C_Address");
        AdvEdit_lxdh->setText(rows::text(row, u"C_Tel"));
        // The handler already selected stays unless the customer has a salesman of their own.
        if (const QString salesman = rows::text(row, u"C_Personnel_Name"); !salesman.isEmpty()) {
            StockBillEntry::selectText(AdvComboBox_jbr, salesman);
        }
        balance = rows::number(row, u"C_Money");
    } else {
        KhID.clear();
        lxdz.clear();
        khmrsj = 0;
        for (QLineEdit *field : {AdvEdit_khmc, AdvEdit_lxdh, AdvEdit_lxr}) {
            field->clear();
        }
    }
    // The field shows the size of the balance and the caption carries its sign: -150 appears as
    // "客户预付：" with 150.00. Load_PrintData() compares this caption to recover the sign, so the
    // wording must be changed in both places.
    Label_khqk->setText(balance < 0 ? u"客户预付："_s : u"客户欠款："_s);
    show2(AdvEdit_khqk, std::abs(balance));
}

void TF_S_HH::findCustomer()
{
    // An empty result leaves the current customer untouched. The inner block ends this wait cursor
    // before SelectKH() sets its own.
    std::optional<pickers::ChosenCustomer> chosen;
    {
        const core::WaitCursor wait;
        chosen = pickers::selectCustomer(pickers::CustomerPick{});
    }
    if (chosen) {
        SelectKH(chosen->code);
    }
}

bool TF_S_HH::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == AdvEdit_khmc) {
        // The event type is tested first, so the cast is reached for key presses only. Returning
        // true below swallows the event, which means a space opens the picker and is not typed
        // into the name.
        const bool space = event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space;
        if (space || event->type() == QEvent::MouseButtonDblClick) {
            findCustomer();
            return true;
        }
    }
    return core::TabScreen::eventFilter(watched, event);
}

void TF_S_HH::addHandler()
{
    const QString name = master_data::addStaff(false);
    if (name.isEmpty()) {
        return;
    }
    // Looking the name up first keeps a handler who is already listed from appearing twice.
    if (AdvComboBox_jbr->findText(name) < 0) {
        AdvComboBox_jbr->addItem(name);
    }
    StockBillEntry::selectText(AdvComboBox_jbr, name);
}

void TF_S_HH::addPaymentMethod()
{
    const std::optional<master_data::PaymentMethod> method = master_data::addPaymentMethod();
    if (!method) {
        return;
    }
    if (AdvComboBox_fkfs->findText(method->name) < 0) {
        AdvComboBox_fkfs->addItem(method->name);
    }
    // The on-account flag has to be stored before paymentMethodChanged() runs, because
    // differenceRule() looks it up by the method's name. For a name already in the map, insert
    // replaces the old flag.
    Settlement_qk.insert(method->name, method->onAccountSales);
    StockBillEntry::selectText(AdvComboBox_fkfs, method->name);
    // Called directly because a selection made by code does not emit activated.
    paymentMethodChanged();
}

// --- lines

void TF_S_HH::showLinesTab(int index)
{
    // Moves to the page and puts the cursor in its barcode field, so the next code can be entered
    // without using the mouse.
    PageControl1->setCurrentIndex(index);
    (index == returnedTab ? AdvEdit_tm_t : AdvEdit_tm_s)->setFocus();
}

// --- amounts

sales::ExchangeTotals TF_S_HH::totals() const
{
    // Sums come from the tabs and not from the text fields, so calculations use them before they
    // are rounded for display.
    return {TabSheet_t->total(), TabSheet_s->total()};
}

void TF_S_HH::totalsChanged()
{
    const sales::ExchangeTotals t = totals();
    show2(AdvEdit_tje, t.returned);
    show2(AdvEdit_sje, t.issued);
    // Stops here when neither sum has moved, so an edit that leaves the sums alone keeps a paid
    // amount the user typed. With 100 returned and 150 issued, a typed 40 survives such an edit;
    // raising issued to 180 goes on to the rule and replaces the 40.
    if (t.returned == m_returned && t.issued == m_issued) {
        return;
    }
    m_returned = t.returned;
    m_issued = t.issued;
    show2(AdvEdit8, sales::exchangeDifference(t));
    differenceRule();
}

// Sets the caption of the paid field and overwrites its amount with what the rule gives for these
// totals and this payment method. The discount is left as typed and enters through
// recomputeDebt(), which must come last because it reads the new paid amount.
void TF_S_HH::differenceRule()
{
    const sales::ExchangeTotals t = totals();
    const bool onAccount = U_Public::isOnAccount(Settlement_qk, AdvComboBox_fkfs->currentText());
    Label_ssje->setText(sales::paidCaption(t));
    show2(AdvEdit_ssje, sales::paidByRule(t, onAccount));
    recomputeDebt();
}

// Derives the debt from the live totals and the two editable fields. It has to run after any
// change to them made by code.
void TF_S_HH::recomputeDebt()
{
    show2(AdvEdit_qkje, sales::exchangeDebt(totals(), valueOf(AdvEdit_ssje), valueOf(AdvEdit_yhje)));
}

// Choosing a method reapplies the rule even with unchanged totals, so a paid amount typed earlier
// is replaced.
void TF_S_HH::paymentMethodChanged()
{
    remember(u"AdvComboBox_fkfs"_s, AdvComboBox_fkfs->currentText());
    differenceRule();
}

// --- save

bool TF_S_HH::save()
{
    // Reports the problem, puts the focus where it can be corrected and returns false, so each
    // check in save() can end with a single return. save() stops at the first failed check and
    // returns true only when the server has accepted the bill.
    auto refuse = [](const char16_t *text, QWidget *focus) {
        core::dialogs().inform(QString::fromUtf16(text), u"系统信息"_s);
        focus->setFocus();
        return false;
    };
    // Lines on one side are enough; the bill is refused only when both sides are empty.
    if (CDS_XSTH.IsEmpty() && CDS_XS.IsEmpty()) {
        // The page has to be shown before its grid is given the focus.
        PageControl1->setCurrentIndex(returnedTab);
        return refuse(sales::exchangeNoLines, TabSheet_t->grid);
    }
    if (KhID.isEmpty()) {
        return refuse(sales::exchangeNoCustomer, AdvEdit_khmc);
    }
    if (AdvComboBox_jbr->currentText().isEmpty()) {
        return refuse(sales::exchangeNoHandler, AdvComboBox_jbr);
    }
    if (AdvComboBox_fkfs->currentText().isEmpty()) {
        return refuse(sales::exchangeNoPaymentMethod, AdvComboBox_fkfs);
    }
    // Works on the raw text, since valueOf() would quietly turn an unreadable amount into 0.
    for (QLineEdit *amount : {AdvEdit_ssje, AdvEdit_yhje}) {
        if (const QString why = sales::typedAmountRefusal(amount->text()); !why.isEmpty()) {
            core::dialogs().inform(why, u"系统信息"_s);
            amount->setFocus();
            return false;
        }
    }
    // Tests the rounded amount on display, so a remainder such as -0.004 reads back as zero and
    // raises no question.
    if (valueOf(AdvEdit_qkje) < 0) {
        const sales::SignedAmounts a = sales::signedAmounts(totals(), valueOf(AdvEdit_ssje), valueOf(AdvEdit_yhje));
        // A negative debt means different things by direction. A shown -10 raises the customer's
        // balance by 10 when the shop is paying back, which is refused as too large a refund. When
        // the customer is paying, it lowers the balance by 10, and the user may confirm that.
        if (sales::customerDebtChange(a) >= 0) {
            return refuse(sales::exchangeRefundAboveDifference, AdvEdit_ssje);
        }
        if (!core::dialogs().ask(QString::fromUtf16(sales::exchangeNegativeDebt), u"系统提示"_s)) {
            return false;
        }
    }
    // Stored once the checks have passed but before the server answers, so it is kept even if the
    // save then fails.
    remember(u"KH"_s, KhID);
    return SaveXS();
}

// Packs the form into CDS_HH_DJ. SaveXS() must call it before taking that dataset's packet, or the
// header sent would not match the screen.
void TF_S_HH::InsertData()
{
    sales::ExchangeHeader h;
    h.customerId = KhID;
    h.customerName = AdvEdit_khmc->text();
    // The chosen day is combined with the present time of day, so a bill dated to another day
    // still carries a clock time.
    h.billTime = QDateTime(DateTimePicker_djrq->date(), QTime::currentTime());
    h.returnedWarehouse = AdvComboBox_ck_t->currentText();
    h.issuedWarehouse = AdvComboBox_ck_s->currentText();
    h.handler = AdvComboBox_jbr->currentText();
    h.paymentMethod = AdvComboBox_fkfs->currentText();
    h.remark = AdvEdit_bz->text();
    h.operatorName = U_Public::U_Name;
    h.operatorId = U_Public::Uses_ID;
    h.branchId = U_Public::Chain_ID;
    // The header takes signed amounts, while the screen shows paid and debt relative to whoever is
    // paying.
    h.amounts = sales::signedAmounts(totals(), valueOf(AdvEdit_ssje), valueOf(AdvEdit_yhje));
    sales::fillExchangeHeader(CDS_HH_DJ, h);
}

bool TF_S_HH::SaveXS()
{
    const core::WaitCursor wait;
    QString djid;
    InsertData();
    // No status means the call gave no answer; a status other than 0 is a refusal whose text is in
    // Result_Str. Both return before NextSheet(), so the entered lines stay on screen for another
    // try.
    const std::optional<int> status = core::callStatus([&](TServerMethods1Client &server) {
        return server.Update_Xshh(U_Public::Client_Database, U_Public::Result_Str, djid, CDS_HH_DJ.packet(),
                                  CDS_XSTH.packet(), CDS_XS.packet());
    });
    if (!status) {
        return false;
    }
    if (*status != 0) {
        core::dialogs().plain(core::prefix::hint + U_Public::Result_Str);
        return false;
    }
    // Prints by the bill number the call put into djid, not from the form's fields.
    if (CheckBox2->isChecked()) {
        U_Print::Print_Xsck_Cx(djid, false);
    }
    NextSheet();
    return true;
}

// Resets the form after a successful save. Payment method and warehouses are not reset here, so
// the next bill starts with the same ones.
void TF_S_HH::NextSheet()
{
    DateTimePicker_djrq->setDate(QDate::currentDate());
    DateTimePicker_hkrq->setDate(QDate::currentDate().addMonths(1));
    CheckBox_hkrq->setChecked(false);
    TabSheet_t->emptyLines();
    TabSheet_s->emptyLines();
    AdvEdit_tm_s->clear();
    AdvEdit_bz->clear();
    AdvEdit_tm_t->clear();
    show2(AdvEdit_yhje, 0);
    // The discount was just set by code, which emits no textEdited, so the debt has to be brought
    // up to date here.
    recomputeDebt();
    if (!U_Public::Ht_Myyg.isEmpty()) {
        StockBillEntry::selectText(AdvComboBox_jbr, U_Public::Ht_Myyg);
    }
    SelectKH(QString());
}

// --- printing

void TF_S_HH::Load_PrintData(U_Record::TPrintck &Print_Rec)
{
    // Fills the record from what is on screen, whether or not it was saved. The bill number is
    // therefore cleared.
    const sales::ExchangeTotals t = totals();
    Print_Rec.khid = KhID;
    Print_Rec.khmc = AdvEdit_khmc->text();
    Print_Rec.lxr = AdvEdit_lxr->text();
    Print_Rec.lxdh = AdvEdit_lxdh->text();
    Print_Rec.lxdz = lxdz;
    Print_Rec.djrq = DateTimePicker_djrq->date().toString(u"yyyy-MM-dd"_s);
    Print_Rec.djid.clear();
    Print_Rec.ckmc = Print_Rec.ckmc_s = AdvComboBox_ck_s->currentText();
    Print_Rec.ckmc_t = AdvComboBox_ck_t->currentText();
    Print_Rec.jbr = AdvComboBox_jbr->currentText();
    Print_Rec.fkfs = AdvComboBox_fkfs->currentText();
    Print_Rec.jrrq = QDateTime::currentDateTime().toString(u"yyyy-MM-dd hh:mm:ss"_s);
    Print_Rec.bz = AdvEdit_bz->text();
    Print_Rec.czy = U_Public::U_Name;
    Print_Rec.fph.clear();
    Print_Rec.hh_tje = money(t.returned);
    Print_Rec.hh_sje = money(t.issued);
    // The record states the direction of payment separately: 1 when the shop pays the customer
    // back, 0 otherwise.
    Print_Rec.hhfkzt = sales::shopPaysBack(t) ? 1 : 0;
    Print_Rec.yfje = money(valueOf(AdvEdit8));
    Print_Rec.sfje = money(valueOf(AdvEdit_ssje));
    Print_Rec.yhje = money(valueOf(AdvEdit_yhje));
    Print_Rec.qkje = money(valueOf(AdvEdit_qkje));
    Print_Rec.yfk = Currency();
    // The balance after this bill moves by what the customer owes on it, which is the shown debt
    // only when the customer pays; when the shop pays back, what it still owes lowers the balance.
    const sales::SignedAmounts signedOnes = sales::signedAmounts(t, valueOf(AdvEdit_ssje), valueOf(AdvEdit_yhje));
    // AdvEdit_khqk holds no sign, so the caption test supplies it: "客户预付：" with 150.00 passes
    // false, marking the 150 as the customer's credit.
    Print_Rec.khqk = sales::printedBalance(money(valueOf(AdvEdit_khqk)), Label_khqk->text() == u"客户欠款："_s,
                                           money(sales::customerDebtChange(signedOnes)), Currency());
}

void TF_S_HH::printBill()
{
    if (CDS_XS.IsEmpty()) {
        return;
    }
    U_Record::TPrintck record;
    Load_PrintData(record);
    U_Print::Print_Xshh(record, CDS_XSTH, CDS_XS, true);
}

// --- keys and closing

void TF_S_HH::FormKeyDown(QKeyEvent *event)
{
    // Escape is dealt with here and not passed on to the base class. close() leads to
    // closeEvent(), so the question about unsaved lines is still asked.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    core::TabScreen::FormKeyDown(event);
}

// Asks first if either side still holds lines; a refusal ignores the event and keeps the screen
// open. After a successful save the lines have been emptied, so no question appears. Grid layouts
// are stored only when closing goes ahead, under the section openSettings() restores them from.
void TF_S_HH::closeEvent(QCloseEvent *event)
{
    if ((!CDS_XSTH.IsEmpty() || !CDS_XS.IsEmpty()) &&
        !core::dialogs().ask(u"有配件正在换货是否确认要退出?"_s, u"系统提示"_s)) {
        event->ignore();
        return;
    }
    grids::saveGridLayouts(*this, formName);
    core::TabScreen::closeEvent(event);
}
